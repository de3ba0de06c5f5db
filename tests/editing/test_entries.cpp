// What each entry kind stores when the user types or chooses, what its field
// shows afterwards and how often the page's change callback runs; and that
// loading stores nothing.
#include <gtest/gtest.h>

#include <functional>

#include "common/special_values.h"
#include "editor_fixture.h"

namespace {

using namespace edtest;
using TCall = TTestElement::TCall;

// Fixes the settings that the expected texts depend on: the decimal separator and the project
// folder, both global.
class Entries : public EditorEnv {
 protected:
  void SetUp() override {
    EditorEnv::SetUp();
    // Fields therefore show "12.5", while the element's log writes "12,5" for the same value.
    SetProcessDecimalSeparator('.');
    // File entries compare chosen paths with this folder. Folder() ends with a separator, as the
    // tests append file names to it directly.
    TFileLoad::ProjectPath = Folder();
  }
  void TearDown() override {
    // Static, so it would otherwise carry over into the tests that follow.
    TFileLoad::ProjectPath.clear();
    EditorEnv::TearDown();
  }
};

TEST_F(Entries, TypedTextsAndDialogsStoreThroughTheSetters) {
  struct Case {
    const char* Name;
    // Performs the user's action. Dialog answers have to be queued in here before the click that
    // opens the dialog.
    std::function<void(TTestPage&, TFakeDialogs&)> Act;
    // The expected setter calls in order; an empty list means that nothing may be stored.
    std::vector<std::string> Calls;
    std::function<QString(TTestPage&)> Shown;  // a field's text afterwards
    QString Expected;
    // How often OnChanged has to run, which is independent of whether a setter was called.
    int Changes;
  };
  // A path below the project folder, for the case that shortens it.
  const std::string Inside = Folder() + "pic.png";
  const auto TypeEnter = [](QLineEdit* F, const char* T) {
    Type(F, QString::fromUtf8(T));
    Enter(F);
  };
  TFLFont Chosen;
  Chosen.Name = "DejaVu Serif";
  Chosen.Size = 14;
  // A rejected text still counts as a change: "abc" calls no setter, stays in the field and gives
  // Changes 1. A stored value is read back, so 25 is sent but 10 is shown. The paired kinds
  // differ: Pos stores just the edited X, RPair with a bad second field stores nothing and
  // restores both, while Range stores its valid side, Lo=1, and leaves the "x" standing. A
  // cancelled colour dialog counts as one change, a cancelled font dialog as none.
  const Case Cases[] = {
      {"real with comma",
       [&](TTestPage& P, auto&) { TypeEnter(P.Real->ValueField, "12,5"); },
       {"Real=12,5"},
       [](TTestPage& P) { return P.Real->ValueField->text(); },
       "12.5",
       1},
      {"real with point",
       [&](TTestPage& P, auto&) { TypeEnter(P.Real->ValueField, "12.5"); },
       {"Real=12,5"},
       [](TTestPage& P) { return P.Real->ValueField->text(); },
       "12.5",
       1},
      {"letters in an integer field",
       [&](TTestPage& P, auto&) { TypeEnter(P.Count->ValueField, "abc"); },
       {},
       [](TTestPage& P) { return P.Count->ValueField->text(); },
       "abc",
       1},
      {"a setter that clamps",
       [&](TTestPage& P, auto&) { TypeEnter(P.Count->ValueField, "25"); },
       {"Count=25"},
       [](TTestPage& P) { return P.Count->ValueField->text(); },
       "10",
       1},
      {"a pair with only X edited",
       [&](TTestPage& P, auto&) { TypeEnter(P.Pos->FirstField, "-7"); },
       {"X=-7"},
       [](TTestPage& P) { return P.Pos->SecondField->text(); },
       "20",
       1},
      {"a real pair with a bad second field",
       [&](TTestPage& P, auto&) { TypeEnter(P.RPair->SecondField, "q"); },
       {},
       [](TTestPage& P) { return P.RPair->FirstField->text() + ' ' + P.RPair->SecondField->text(); },
       "1.5 2.5",
       1},
      {"side by side with one valid field",
       [&](TTestPage& P, auto&) { TypeEnter(P.Range->SecondField, "x"); },
       {"Lo=1"},
       [](TTestPage& P) { return P.Range->SecondField->text(); },
       "x",
       1},
      {"colour in hexadecimal",
       [&](TTestPage& P, auto&) { TypeEnter(P.Color->Field, "$FF"); },
       {"Color=$000000FF"},
       [](TTestPage& P) { return QString::fromStdString(ColorToText(P.Color->Swatch->BrushColor())); },
       "$000000FF",
       1},
      {"colour by name",
       [&](TTestPage& P, auto&) { TypeEnter(P.Color->Field, "red"); },
       {},
       [](TTestPage& P) { return P.Color->Field->text(); },
       "red",
       1},
      {"font size 0",
       [&](TTestPage& P, auto&) { TypeEnter(P.Font->SizeField, "0"); },
       {"Font=DejaVu Sans/9/$20000000"},
       [](TTestPage& P) { return P.Font->SizeField->text(); },
       "9",
       1},
      {"font size 12pt",
       [&](TTestPage& P, auto&) { TypeEnter(P.Font->SizeField, "12pt"); },
       {"Font=DejaVu Sans/10/$20000000"},
       [](TTestPage& P) { return P.Font->SizeField->text(); },
       "10",
       1},
      {"font name typed",
       [&](TTestPage& P, auto&) { TypeEnter(P.Font->NameField, "Mono"); },
       {"Font=Mono/10/$20000000"},
       [](TTestPage& P) { return P.Font->NameField->text(); },
       "Mono",
       1},
      {"colour dialog confirmed",
       [&](TTestPage& P, TFakeDialogs& D) {
         // Queued before the click, because an empty queue would cancel the dialog. The field then
         // shows the colour with eight digits, $00123456.
         D.Colors.push_back(0x123456);
         P.Color->Arrow->Click();
       },
       {"Color=$00123456"},
       [](TTestPage& P) { return P.Color->Field->text(); },
       "$00123456",
       1},
      {"colour dialog cancelled",
       [&](TTestPage& P, auto&) { P.Color->Arrow->Click(); },
       {},
       [](TTestPage& P) { return P.Color->Field->text(); },
       "$0000FF00",
       1},
      {"font dialog confirmed",
       [&](TTestPage& P, TFakeDialogs& D) {
         // Replaces the whole font. Chosen sets no colour, so the log ends with the default
         // $20000000.
         D.Fonts.push_back(Chosen);
         P.Font->Arrow->Click();
       },
       {"Font=DejaVu Serif/14/$20000000"},
       [](TTestPage& P) { return P.Font->NameField->text(); },
       "DejaVu Serif",
       1},
      {"font dialog cancelled",
       [&](TTestPage& P, auto&) { P.Font->Arrow->Click(); },
       {},
       [](TTestPage& P) { return P.Font->NameField->text(); },
       "DejaVu Sans",
       0},
      {"font colour confirmed",
       [&](TTestPage& P, TFakeDialogs& D) {
         // Only the colour may change: name and size are logged as DejaVu Sans and 10, as before.
         D.Colors.push_back(0x0000FF);
         ClickOn(P.Font->Swatch, {5, 5});
       },
       {"Font=DejaVu Sans/10/$000000FF"},
       [](TTestPage& P) { return QString::fromStdString(ColorToText(P.Font->Swatch->BrushColor())); },
       "$000000FF",
       1},
      {"font colour cancelled",
       [&](TTestPage& P, auto&) {
         // Nothing is queued, so the dialog is cancelled. The swatch shows black, $00000000,
         // although the font holds the default colour $20000000.
         ClickOn(P.Font->Swatch, {5, 5});
       },
       {},
       [](TTestPage& P) { return QString::fromStdString(ColorToText(P.Font->Swatch->BrushColor())); },
       "$00000000",
       0},
      {"picture in the project folder",
       [&](TTestPage& P, TFakeDialogs& D) {
         // Chosen in the dialog, a file in the project folder is stored by its bare name, pic.png.
         // The same kind of path typed into the field is stored in full, as the later case with
         // typed.png shows.
         D.Files.push_back(QString::fromStdString(Inside));
         P.Picture->Arrow->Click();
       },
       {"File=pic.png"},
       [](TTestPage& P) { return P.Picture->Field->text(); },
       "pic.png",
       1},
      {"a file elsewhere",
       [&](TTestPage& P, TFakeDialogs& D) {
         // Outside the project folder the full path is kept.
         D.Files.push_back(QStringLiteral("/elsewhere/pic.png"));
         P.OpenFile->Arrow->Click();
       },
       {"File=/elsewhere/pic.png"},
       [](TTestPage& P) { return P.OpenFile->Field->text(); },
       "/elsewhere/pic.png",
       1},
      {"file dialog cancelled",
       [&](TTestPage& P, auto&) { P.SaveFile->Arrow->Click(); },
       {},
       [](TTestPage& P) { return P.SaveFile->Field->text(); },
       "a.png",
       0},
      {"a name typed in the project folder",
       [&](TTestPage& P, auto&) { TypeEnter(P.Picture->Field, (Folder() + "typed.png").c_str()); },
       {"File=" + std::string(Folder() + "typed.png")},
       [](TTestPage& P) { return P.Picture->Field->text(); },
       QString::fromStdString(Folder() + "typed.png"),
       1},
      {"curve colour confirmed",
       [&](TTestPage& P, TFakeDialogs& D) {
         // The swatch opens the colour dialog, whereas the arrow of the same entry opens the
         // sub-listing.
         D.Colors.push_back(0xABCDEF);
         ClickOn(P.Curve4->Swatch, {5, 5});
       },
       {"Color=$00ABCDEF"},
       [](TTestPage& P) { return QString::fromStdString(ColorToText(P.Curve4->Swatch->BrushColor())); },
       "$00ABCDEF",
       1},
      {"curve colour cancelled",
       [&](TTestPage& P, auto&) {
         // A cancel here is no change, unlike the one at the arrow of the colour entry.
         ClickOn(P.Curve4->Swatch, {5, 5});
       },
       {},
       [](TTestPage& P) { return QString::fromStdString(ColorToText(P.Curve4->Swatch->BrushColor())); },
       "$0000FF00",
       0},
      {"the third choice",
       [&](TTestPage& P, auto&) {
         // Each key press moves one choice and stores at once, so going from 0 to 2 logs Mode=1
         // and Mode=2 and counts two changes.
         P.Choice->Choice->setFocus();
         QTest::keyClick(P.Choice->Choice, Qt::Key_Down);
         QTest::keyClick(P.Choice->Choice, Qt::Key_Down);
       },
       {"Mode=1", "Mode=2"},
       [](TTestPage& P) { return P.Choice->Choice->currentText(); },
       "drei",
       2},
      {"the check box",
       [&](TTestPage& P, auto&) { P.Check->Check->click(); },
       {"Flag=1"},
       [](TTestPage& P) { return P.Text->Field->text(); },
       "hello",
       1},
      {"the show box of an input, not its text",
       [&](TTestPage& P, auto&) { P.InBox->Check->click(); },
       {"Flag=1"},
       [](TTestPage& P) { return P.InBox->Field->text(); },
       "hello",
       1},
      {"a text stored untrimmed",
       [&](TTestPage& P, auto&) { TypeEnter(P.Text->Field, " a b "); },
       {"Text= a b "},
       [](TTestPage& P) { return P.Text->Field->text(); },
       " a b ",
       1},
  };
  // The page is shared by all cases, but each gets a new element, so values and log start from the
  // defaults.
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TTestElement Element;
    Show(&Element);
    // Reset after Show, so that only the action is counted.
    Page.Changes = 0;
    C.Act(Page, Dialogs);
    // A field that still has the focus keeps its edit until it is left.
    Page.Main->ScrollBox->setFocus();
    EXPECT_EQ(Element.Stores(), C.Calls);
    EXPECT_EQ(C.Shown(Page), C.Expected);
    EXPECT_EQ(Page.Changes, C.Changes);
    // Detaches the page from Element before it goes out of scope at the end of the round.
    TPropertyEditor::Clear();
  }
}

TEST_F(Entries, DialogsOpenWithTheirSettings) {
  TTestElement Element;
  Element.Color = 0x00AA00;
  // The default colour is no real colour that a dialog could start with, hence the black expected
  // below.
  Element.Font.Color = clDefault;
  Show(&Element);
  // No answers are queued in this test, so each dialog records what it was offered and is
  // cancelled.
  Page.Color->Arrow->Click();
  Page.Font->Arrow->Click();
  ClickOn(Page.Font->Swatch, {5, 5});
  Page.Picture->Arrow->Click();
  Page.OpenFile->Arrow->Click();
  // In click order: first the colour entry, then the swatch of the font.
  ASSERT_EQ(Dialogs.ColorsOffered.size(), 2u);
  EXPECT_EQ(Dialogs.ColorsOffered[0], 0x00AA00);
  // The font's default colour offers black.
  EXPECT_EQ(Dialogs.ColorsOffered[1], clBlack);
  ASSERT_EQ(Dialogs.FontsOffered.size(), 1u);
  EXPECT_EQ(Dialogs.FontsOffered[0], Element.Font);
  ASSERT_EQ(Dialogs.FilesOffered.size(), 2u);
  EXPECT_EQ(Dialogs.FilesOffered[0].Title, QStringLiteral("Bilddatei auswählen"));
  EXPECT_EQ(Dialogs.FilesOffered[0].Filter, QStringLiteral("Bildformate|*.png;*.bmp;*.jpg;*.jpeg|"));
  EXPECT_TRUE(Dialogs.FilesOffered[0].MustExist);
  EXPECT_EQ(Dialogs.FilesOffered[0].InitialDir, QString::fromStdString(Folder()));
  EXPECT_EQ(Dialogs.FilesOffered[1].Title, QStringLiteral("Datei Öffnen"));
  EXPECT_TRUE(Dialogs.FilesOffered[1].Filter.isEmpty());
  // Without a project the dialog opens where the program stood when the entry was made.
  TFileLoad::ProjectPath.clear();
  Page.SaveFile->Arrow->Click();
  ASSERT_EQ(Dialogs.FilesOffered.size(), 3u);
  EXPECT_EQ(Dialogs.FilesOffered[2].Title, QStringLiteral("Dateiname"));
  EXPECT_TRUE(Dialogs.FilesOffered[2].Save);
  EXPECT_EQ(Dialogs.FilesOffered[2].InitialDir, QDir::currentPath());
  // Six dialogs were opened and cancelled, and none of them may have stored anything.
  EXPECT_TRUE(Element.Calls.empty());
}

TEST_F(Entries, LoadingCallsNoSetter) {
  TTestElement Element;
  // Values other than the defaults make the boxes and the list change state while loading. The
  // signals this causes must not reach a setter.
  Element.Flag = true;
  Element.Disabled = true;
  Element.Mode = 2;
  Show(&Element);
  // Loads the page a second time, which is why at least two loads are expected below.
  TPropertyEditor::Refresh();
  // Goes two levels down, into the curve page and the page nested in it. The two BackClick calls
  // return to the main page, where the table is opened next.
  Page.Curve4->Arrow->Click();
  Page.NestedLister->Arrow->Click();
  TEESubListing::BackClick();
  TEESubListing::BackClick();
  Page.TableLister->Arrow->Click();
  EXPECT_TRUE(Element.Calls.empty());
  EXPECT_EQ(Page.Changes, 0);
  EXPECT_GE(Page.Loads, 2);
  // And what was loaded is shown.
  EXPECT_EQ(Page.Text->Field->text(), QStringLiteral("hello"));
  // The element is disabled, so the active box is clear.
  EXPECT_FALSE(Page.Title->Check->isChecked());
  EXPECT_EQ(Page.Choice->Choice->currentIndex(), 2);
  EXPECT_TRUE(Page.Check->Check->isChecked());
  EXPECT_EQ(Page.Pos->FirstField->text(), QStringLiteral("10"));
  EXPECT_EQ(Page.Color->Field->text(), QStringLiteral("$0000FF00"));
}

TEST_F(Entries, TheActiveBoxDisablesTheEntriesBelowTheLine) {
  TTestElement Element;
  Show(&Element);
  // Disabled is false at first, and the box shows the inverse.
  ASSERT_TRUE(Page.Title->Check->isChecked());
  Page.Title->Check->click();
  EXPECT_EQ(Element.Stores(), std::vector<std::string>{"Disabled=1"});
  // The entries down to the line stay usable, so the page can be switched on again.
  EXPECT_TRUE(Page.Line->isEnabled());
  EXPECT_FALSE(Page.Text->isEnabled());
  EXPECT_FALSE(Page.Choice->isEnabled());
  // The caption turns grey to mark the inactive page.
  EXPECT_EQ(Page.Title->Caption->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
  // Another object that is active enables them again; the description stays disabled.
  TTestElement Other;
  // Loading the new object has to undo the disabling, which came from the first object's value.
  Show(&Other);
  EXPECT_TRUE(Page.Text->isEnabled());
  EXPECT_TRUE(Page.Choice->isEnabled());
  EXPECT_FALSE(Page.Descr->isEnabled());
  // The lone \r and the \r\n of the caption have each become a single line break.
  EXPECT_EQ(Page.Descr->Memo->toPlainText(), QStringLiteral("Zeile eins\nZeile zwei\nZeile drei"));
}

TEST_F(Entries, AFieldThatWasNotEditedStoresNothing) {
  TTestElement Element;
  Show(&Element);
  // The field has the focus and shows 10, but nothing is typed.
  Page.Pos->FirstField->setFocus(Qt::TabFocusReason);
  // Meanwhile the element moves (arrow keys in edit mode).
  Element.X = 55;
  // Leaving the field must not store its old 10 over the 55 set meanwhile.
  QTest::keyClick(Page.Pos->FirstField, Qt::Key_Tab);
  // Clearing the editor is a second occasion on which a pending edit could be stored.
  TPropertyEditor::Clear();
  EXPECT_TRUE(Element.Calls.empty());
  EXPECT_EQ(Element.X, 55);
}

// An entry keeps the first 32 characters of its caption (10 of a field's
// label), one beyond the Basic Multilingual Plane counting as one.
TEST(EntryCaptions, CopiesCountCharacters) {
  // Builds a string of N copies of S.
  const auto QTimes = [](const char* S, int N) { return QString::fromStdString(Times(S, N)); };
  // This sign takes two UTF-16 units in a QString, so 32 characters are 64 units; a cut at 32
  // units would keep only 16 signs.
  EXPECT_EQ(EECaption(QTimes("🌡", 40)), QTimes("🌡", 32));
  // One unit per character, so here both ways of counting agree.
  EXPECT_EQ(EECaption(QTimes("温", 40)), QTimes("温", 32));
  // 33 characters are cut to 32. Counting units would end after 31 letters and half of the first
  // sign, leaving a broken character.
  EXPECT_EQ(EECaption(QTimes("a", 31) + QTimes("🌡", 2)), QTimes("a", 31) + QTimes("🌡", 1));
  // The short limit counts the same way: 10 of 12 signs remain.
  EXPECT_EQ(EECaption(QTimes("🌡", 12), EEShortCaptionLength), QTimes("🌡", 10));
  // 13 characters are below the limit and come back unchanged.
  EXPECT_EQ(EECaption(QStringLiteral("Anzahl Stufen")), QStringLiteral("Anzahl Stufen"));
}

}  // namespace

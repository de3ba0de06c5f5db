// The pages of the LED, blink LED, remote label, picture and in/out
// forwarder on real instruments in edit mode: their rows and captions, the
// entries shown and greyed out per setting, the keys an edit saves, and the
// callbacks that keep the frames and the page in step with the instrument.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "core/uFileLoader.h"
#include "core/uIndexedPropertyIndex.h"
#include "editing/pages/uEEBlinkLED.h"
#include "editing/pages/uEEInOut.h"
#include "editing/pages/uEELED.h"
#include "editing/pages/uEEPicture.h"
#include "editing/pages/uEERemoteLabel.h"
#include "editing/page_test_helpers.h"
#include "editing/uEELXControls.h"
#include "editing/uEEPage.h"
#include "editing/uEditMode.h"
#include "instruments/kinds/blinkled/uLXBlinkLED.h"
#include "instruments/kinds/inout/uLXInOut.h"
#include "instruments/kinds/led/uLXLED.h"
#include "instruments/kinds/picture/uLXPicture.h"
#include "instruments/kinds/remotelabel/uLXRemoteLabel.h"
#include "shell/EditFixture.h"
#include "shell/uFileHandling.h"
#include "shell/uLanguage.h"
#include "shell/uSheet.h"
#include "editing/editor_fixture.h"

namespace {

// The caption an entry shows: its first label.
QString LedsCaptionOf(const TEEEintrag* E) {
  // Qt lists children in the order they were added, so the label added first wins over later ones.
  // An entry without a label gives a null string, which fails any comparison with a real caption.
  for (QObject* O : E->children())
    if (auto* L = qobject_cast<QLabel*>(O)) return L->text();
  return {};
}

// The key lines of a section of a saved project; the first section of that
// name (the tests place one instrument of a kind).
std::map<std::string, std::string> LedsSection(const std::string& File, const std::string& Section) {
  // Walks the file line by line: skips until the wanted header, collects key lines, and stops at
  // the next header. A section that does not occur gives an empty map, so callers check for
  // emptiness or for a key before they rely on the result.
  std::map<std::string, std::string> Keys;
  std::istringstream In(File);
  std::string Line;
  bool Inside = false;
  while (std::getline(In, Line)) {
    // getline cuts at the line feed only. A carriage return left at the end would make a header
    // such as LXLED fail the character check below and would stick to the values.
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    // A header is a line without a blank made of capitals and digits alone, such as LXLED. A key
    // written without a value, like a bare ledOff, has small letters and so does not end the
    // section. The test for an empty line is needed because all_of is true for an empty range.
    const bool Header = !Line.empty() && Line.find(' ') == std::string::npos &&
                        std::all_of(Line.begin(), Line.end(),
                                    [](char C) { return std::isupper(uint8_t(C)) || std::isdigit(uint8_t(C)); });
    // The cast in the lambda above keeps bytes beyond ASCII, as in UTF-8 captions, from reaching
    // isupper as negative values, which is undefined.
    if (Header) {
      // Ending at the next header keeps a second instrument of the same kind from overwriting the
      // keys of the first.
      if (Inside) break;
      Inside = Line == Section;
      continue;
    }
    if (!Inside) continue;
    const size_t Blank = Line.find(' ');
    // The line is cut at its first blank: "ledColor3 $000000FF" gives the key ledColor3 and the
    // value $000000FF, and further blanks stay in the value. Without a blank, substr takes the
    // whole line as key and the value is empty. A key that occurs twice keeps its last value.
    Keys[Line.substr(0, Blank)] = Blank == std::string::npos ? "" : Line.substr(Blank + 1);
  }
  return Keys;
}

// Shared ground of the tests: places instruments, opens their pages by a real click, types into
// rows and compares the selection frame with the instrument. The pages are global objects, so a
// test finds them as the previous page use left them and has to open an instrument before it reads
// a row's state.
class LedPages : public edtest::TPageEnv {
 protected:
  void SetUp() override {
    EditEnv::SetUp();
    // The real hooks: the fixture counts them otherwise.
    SetEEDialogs(&Dialogs);
    // The start-up registered the pages the cases use.
    const std::vector<TEEPage*> Registered = EELXControls.Registered();
    // The casts bring five different page classes to their common base so one list can hold them.
    // A failed assertion here skips the test body, while TearDown still runs.
    for (TEEPage* P : {static_cast<TEEPage*>(&EELED()), static_cast<TEEPage*>(&EEBlinkLED()),
                       static_cast<TEEPage*>(&EERemoteLabel()), static_cast<TEEPage*>(&EEPicture()),
                       static_cast<TEEPage*>(&EEInOut())})
      ASSERT_NE(std::find(Registered.begin(), Registered.end(), P), Registered.end()) << P->Name;
  }
  void TearDown() override {
    // The page is cleared first, while the dialogs and the rest of the environment still exist.
    TPropertyEditor::Clear();
    // The hook points at a member of this fixture, so it is reset before the fixture is destroyed
    // and the pointer would dangle.
    SetEEDialogs(nullptr);
    EditEnv::TearDown();
  }

  // A new instrument of kind K on the active sheet.
  template <class K>
  static K* Place(int X = 120, int Y = 100) {
    // The cast is unchecked: K's ElemCreate has to return a K. Tests that place several
    // instruments pass positions that keep them apart, since Open finds its instrument by a click
    // on its middle.
    auto* E = static_cast<K*>(K::ElemCreate());
    E->SetPositionX(X);
    E->SetPositionY(Y);
    Comp(E)->UpdateSnapshot();
    return E;
  }
  // A click on the instrument shows its page.
  static void Open(TLXElement* E) {
    // Starting from an empty selection makes the clicked instrument the first one selected, which
    // is the one FrameRect looks at.
    TEditPanel::ClearSelection();
    Click(Mid(E));
    // Runs the events the click left in the queue, so that the page is up to date before a test
    // reads it.
    QCoreApplication::processEvents();
  }
  // Row N of the page as its table counts (from 1).
  static TEEEintrag* Row(TEEPage* P, int N) { return P->Listing()->Entries.at(size_t(N - 1)); }
  // Typed as the user types, then Enter.
  static void TypeInto(QLineEdit* F, const QString& Text) {
    // An assertion in this helper leaves the helper only; the calling test goes on and fails at
    // its own checks. The enabled check below names the real cause when a row is greyed out, as a
    // disabled field takes no keys.
    ASSERT_NE(F, nullptr);
    ASSERT_TRUE(F->isEnabled());
    TypeEnter(F, Text);
  }
  // Takes the first line edit found in the row. For rows with two fields, such as position and
  // size, the tests pass FirstField or SecondField themselves.
  static void TypeInto(TEEEintrag* E, const QString& Text) { TypeInto(E->findChild<QLineEdit*>(), Text); }
  static QString FieldText(TEEEintrag* E) {
    auto* F = E->findChild<QLineEdit*>();
    return F ? F->text() : QString();
  }
  static QRect FrameRect() {
    // Gives a null rectangle when nothing is selected or no frame exists; ExpectFrameAround tests
    // for that before it compares anything.
    return SelectionCount > 0 && SelectionFrames[0] ? SelectionFrames[0]->geometry() : QRect();
  }
  // The frame drawn around the instrument as it is now.
  static void ExpectFrameAround(TLXElement* E) {
    // The frame is larger than the instrument by a margin the test does not fix. Equal centres
    // together with containment show that the margin is the same on opposite sides, so a frame
    // left at an old place or size fails.
    const QRect F = FrameRect();
    ASSERT_FALSE(F.isNull());
    EXPECT_EQ(Comp(E)->geometry(), E->geometry());
    EXPECT_EQ(F.center(), E->geometry().center());
    EXPECT_TRUE(F.contains(E->geometry()));
  }

  std::string SaveAndRead(const char* Name) { return SavedFile(Path(Name)); }
  // A PNG fixture in the project folder.
  QString Png(const char* Name, int W, int H) {
    // A new QImage has undefined pixels, hence the fill. The tests depend on the width and height
    // alone, not on the colour.
    QImage Img(W, H, QImage::Format_RGB32);
    Img.fill(Qt::darkCyan);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(Img.save(Path(Name)));
    return Path(Name);
  }

  // Answers for file dialogs are queued in its Files list before the click that asks for one.
  edtest::TFakeDialogs Dialogs;
};

// ---------------------------------------------------------------- rows and captions

TEST_F(LedPages, EachPageHasItsRowsDescriptionAndExactCaptions) {
  struct Case {
    const char* Kind;
    TEEPage* Page;
    size_t Rows;
    int DescrHeight;
    std::vector<std::pair<int, const char*>> Captions;  // row, caption
    std::vector<std::pair<int, const char*>> Boxes;     // row, box text
  };
  // Rows count from 1. On the LED page colour n stands in row n + 10, so colour 3 is row 13 and
  // colour 10 is row 20; on the picture page file n stands in row n + 11, so file 10 is row 21. A
  // row added above these shifts the fixed row numbers used throughout the tests.
  const Case Cases[] = {
      {"LED",
       &EELED(),
       27,
       160,
       {{1, "LED-Anzeige"},
        {3, "Name"},
        {6, "Position"},
        {7, "Abmaße"},
        {9, "Anzahl Farben"},
        {10, "Nachtfarbe (=0)"},
        {11, "LeuchtFarbe (=1)"},
        {13, "LeuchtFarbe (=3)"},
        {20, "LeuchtFarbe (=10)"},
        {22, "Schriftart"},
        {23, "Rahmenfarbe"},
        {24, "Rahmenbreite"}},
       {{3, "zeigen"}}},
      {"blink LED",
       &EEBlinkLED(),
       19,
       180,
       {{1, "Blink-LED"}, {9, "Nachtfarbe  (=0)"}, {10, "LeuchtFarbe (=1)"}, {12, "Einschaltdauer/Sek."}},
       {{3, "zeigen"}}},
      {"remote label",
       &EERemoteLabel(),
       17,
       100,
       {{1, "Fernanzeige"}, {3, "Name"}, {9, "Initialwert"}, {12, "Hintergrundfarbe"}},
       {}},
      {"picture",
       &EEPicture(),
       30,
       220,
       {{1, "Bildanzeige"},
        {6, "Bildmodus"},
        {9, "Abmaße"},
        {11, "Anzahl Bilder"},
        {12, "Bilddatei (=1)"},
        {21, "Bilddatei (=10)"},
        {23, "Anfangswert"}},
       {{3, "zeigen"}}},
      {"in/out",
       &EEInOut(),
       14,
       160,
       {{1, "Eingabe/Ausgabe"}, {3, "Name"}, {7, "Position"}, {10, "Beim Ausführen"}, {11, "Sendeanimation"}},
       {{3, "zeigen"}, {10, "ausblenden"}, {11, "zeigen"}}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Kind);
    ASSERT_NE(C.Page->Listing(), nullptr);
    ASSERT_EQ(C.Page->Listing()->Entries.size(), C.Rows);
    // The description is the last row but one: with 27 rows it is row 26. The checked cast proves
    // the type, which the plain casts after the loop then rely on.
    auto* D = dynamic_cast<TEEEBeschreibung*>(Row(C.Page, int(C.Rows) - 1));
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->height(), C.DescrHeight);
    EXPECT_FALSE(D->Memo->toPlainText().contains(QStringLiteral("Windows")));
    for (const auto& [N, Text] : C.Captions) EXPECT_EQ(LedsCaptionOf(Row(C.Page, N)), QString::fromUtf8(Text)) << N;
    for (const auto& [N, Text] : C.Boxes) {
      auto* Box = Row(C.Page, N)->findChild<QCheckBox*>();
      ASSERT_NE(Box, nullptr) << N;
      EXPECT_EQ(Box->text(), QString::fromUtf8(Text)) << N;
    }
  }
  // The view modes in their order, and the two description line breaks.
  auto* Modes = Row(&EEPicture(), 6)->findChild<QComboBox*>();
  ASSERT_NE(Modes, nullptr);
  QStringList Items;
  for (int I = 0; I < Modes->count(); ++I) Items << Modes->itemText(I);
  // The order matters beyond looks: other tests choose a mode by using its vmFit to vmOrig value
  // as the position in this box.
  EXPECT_EQ(Items.join(QLatin1Char('|')),
            QString::fromUtf8("Einpassen|Strecken|Feste Breite|Feste Höhe|Originalgröße"));
  EXPECT_EQ(static_cast<TEEEBeschreibung*>(Row(&EERemoteLabel(), 16))->Memo->toPlainText().count(QLatin1Char('\n')), 1);
  EXPECT_EQ(static_cast<TEEEBeschreibung*>(Row(&EEPicture(), 29))->Memo->toPlainText().count(QLatin1Char('\n')), 1);
  // Output row of the forwarder after its input.
  EXPECT_TRUE(EEEntryIsKind(Row(&EEInOut(), 4), TEERowKind::Input));
  EXPECT_TRUE(EEEntryIsKind(Row(&EEInOut(), 5), TEERowKind::Output));
}

// Switches the language while no page is on show and checks that captions change, numbers stay,
// and the surplus entries are hidden again.
TEST_F(LedPages, CaptionsFollowTheLanguageWithTheirNumbers) {
  struct Case {
    const char* Code;
    const char *Off, *BlinkOff, *Third, *File2;
  };
  // German comes last, so the loop ends in the language whose captions the row test compares. The
  // two blanks in the blink LED's off colour caption are part of the expected text.
  const Case Cases[] = {{"en", "Off colour (=0)", "Off colour  (=0)", "Light colour (=3)", "Picture file (=2)"},
                        {"zh", "熄灭颜色 (=0)", "熄灭颜色  (=0)", "点亮颜色 (=3)", "图片文件 (=2)"},
                        {"de", "Nachtfarbe (=0)", "Nachtfarbe  (=0)", "LeuchtFarbe (=3)", "Bilddatei (=2)"}};
  TEEListing* Led = EELED().Listing();
  // A page shown with more items before the switch.
  auto* L = Place<TLXLED>();
  // With four colours shown first, finding just colour 1 after the switch proves that the entries
  // were reset and not merely left alone.
  L->SetColorQty(4);
  Open(L);
  ASSERT_EQ(ShownItems(EELED().ColorEntries()), (std::vector<int>{1, 2, 3, 4}));
  // Takes the page off show while the instrument keeps its four colours; otherwise the switch
  // would happen with an LED loaded.
  TPropertyEditor::Clear();
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Code);
    ASSERT_TRUE(Language->SetLanguage(C.Code));
    // The listing has to remain the same object across a language switch, so pointers to it stay
    // usable; its rows are fetched anew for every check.
    EXPECT_EQ(EELED().Listing(), Led);
    EXPECT_EQ(LedsCaptionOf(Row(&EELED(), 10)), QString::fromUtf8(C.Off));
    EXPECT_EQ(LedsCaptionOf(Row(&EEBlinkLED(), 9)), QString::fromUtf8(C.BlinkOff));
    // The entry lists count from 0 and the captions from 1, so index 2 is colour 3 and index 1 in
    // the next check is file 2.
    EXPECT_EQ(LedsCaptionOf(EELED().ColorEntries()[2]), QString::fromUtf8(C.Third));
    EXPECT_EQ(LedsCaptionOf(EEPicture().FileEntries()[1]), QString::fromUtf8(C.File2));
    // Rebuilt while not on show: the first colour and the first file only.
    EXPECT_EQ(ShownItems(EELED().ColorEntries()), (std::vector<int>{1}));
    EXPECT_EQ(ShownItems(EEPicture().FileEntries()), (std::vector<int>{1}));
  }
}

// Opening a page fills its fields, and a field that reports this filling as an edit would write to
// an untouched instrument. The probe counts such setter calls and the getters that refuse the
// instrument's kind.
TEST_F(LedPages, AFreshInstrumentLoadsWithoutStoringAndEveryAccessorFitsItsKind) {
  TLXElement* Kinds[] = {Place<TLXLED>(), Place<TLXBlinkLED>(200), Place<TLXRemoteLabel>(300), Place<TLXPicture>(420),
                         Place<TLXInOut>(660)};
  TEEListing* Pages[] = {EELED().Listing(), EEBlinkLED().Listing(), EERemoteLabel().Listing(), EEPicture().Listing(),
                         EEInOut().Listing()};
  for (size_t I = 0; I < std::size(Kinds); ++I) {
    SCOPED_TRACE(I);
    // Reset for each instrument, so a count is charged to the page being opened and not to an
    // earlier one.
    EEAccessorProbe = {};
    Open(Kinds[I]);
    ASSERT_EQ(CurrentListing, Pages[I]);
    ASSERT_EQ(CurrentElement.Get(), Kinds[I]);
    EXPECT_FALSE(Pages[I]->ScrollBox->isHidden());
    EXPECT_EQ(EEAccessorProbe.SetterCalls, 0);
    EXPECT_EQ(EEAccessorProbe.GetterRefusals, 0);
    ExpectStacked(Pages[I]);
  }
}

// ---------------------------------------------------------------- shown and greyed out

TEST_F(LedPages, TheLEDShowsAsManyColoursAsItUses) {
  auto* L = Place<TLXLED>();
  // Set before the page opens, so the first checks cover loading; the loop below covers typing.
  L->SetColorQty(3);
  Open(L);
  // Loaded with three colours: the off colour and 1 to 3.
  EXPECT_EQ(ShownItems(EELED().ColorEntries()), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(Row(&EELED(), 10)->isHidden());
  ExpectStacked(EELED().Listing());
  struct Case {
    const char* Typed;
    int Stored;
    std::vector<int> Shown;
  };
  // The cases build on each other: 3 grows to 5, 0 is raised to 1, 12 is cut to 10, and 3 shrinks
  // the list again. Reordering them changes what the position checks below compare.
  const Case Cases[] = {
      {"5", 5, {1, 2, 3, 4, 5}}, {"0", 1, {1}}, {"12", 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {"3", 3, {1, 2, 3}}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Typed);
    // Row 22 lies below the ten colour rows, so its top moves when colours appear or vanish. It is
    // read before typing to have the old place.
    const int FontTop = Row(&EELED(), 22)->y();
    TypeInto(Row(&EELED(), 9), QString::fromLatin1(C.Typed));
    EXPECT_EQ(L->ColorQty, C.Stored);
    // The field has to show the stored number, not the typed one: after 12 it reads 10.
    EXPECT_EQ(FieldText(Row(&EELED(), 9)), QString::number(C.Stored));
    EXPECT_EQ(ShownItems(EELED().ColorEntries()), C.Shown);
    ExpectStacked(EELED().Listing());
    // The entries below move with the colours shown.
    if (C.Stored == 1) {
      EXPECT_LT(Row(&EELED(), 22)->y(), FontTop);
    }
    if (C.Stored == 5) {
      EXPECT_GT(Row(&EELED(), 22)->y(), FontTop);
    }
  }
  // Another LED with one colour hides the surplus at once.
  auto* One = Place<TLXLED>(300);
  // The page still shows three colours from the LED before, so loading has to hide two of them.
  Open(One);
  EXPECT_EQ(ShownItems(EELED().ColorEntries()), (std::vector<int>{1}));
  ExpectStacked(EELED().Listing());
  // The facade's callback is the count entry's rule.
  EELED().ColorQtyChanged(L);
  // The first LED still holds 3 from the last case although the page shows the other one; the
  // callback goes by the instrument it is given.
  EXPECT_EQ(ShownItems(EELED().ColorEntries()), (std::vector<int>{1, 2, 3}));
}

// Checks both ways a mode reaches the size fields: chosen on the page, and already set when the
// page loads.
TEST_F(LedPages, ThePictureGreysOutTheSizeItsViewModeComputes) {
  const QString File = Png("p120x80.png", 120, 80);
  auto* P = Place<TLXPicture>();
  IndexedPropertyIndex = 1;
  // The slot written is the one named by the global index set just before, so the two lines belong
  // together.
  P->SetPicFile(File.toStdString());
  P->SetPicQty(2);
  Open(P);
  EXPECT_EQ(ShownItems(EEPicture().FileEntries()), (std::vector<int>{1, 2}));
  TEEEIntPaar* Size = EEPicture().SizeEntry();
  ASSERT_NE(Size, nullptr);
  struct Case {
    int Mode;
    bool WidthOn, HeightOn;
  };
  // Fit comes again at the end, after the mode that greys both fields, to show that they are
  // enabled again.
  const Case Cases[] = {{TLXPicture::vmFit, true, true},       {TLXPicture::vmStretch, true, true},
                        {TLXPicture::vmFixWidth, true, false}, {TLXPicture::vmFixHeight, false, true},
                        {TLXPicture::vmOrig, false, false},    {TLXPicture::vmFit, true, true}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Mode);
    Choose(Row(&EEPicture(), 6), C.Mode);
    EXPECT_EQ(int(P->ViewMode), C.Mode);
    EXPECT_EQ(Size->FirstField->isEnabled(), C.WidthOn);
    EXPECT_EQ(Size->SecondField->isEnabled(), C.HeightOn);
    // The greyed field shows the size the mode computed.
    if (!C.WidthOn) {
      // A greyed field cannot be typed into, but it must not keep an outdated number either.
      EXPECT_EQ(Size->FirstField->text(), QString::number(P->width()));
    }
    if (!C.HeightOn) {
      EXPECT_EQ(Size->SecondField->text(), QString::number(P->height()));
    }
    ExpectFrameAround(P);
    ExpectStacked(EEPicture().Listing());
  }
  // In "orig" the picture is its file's size plus the frame.
  Choose(Row(&EEPicture(), 6), TLXPicture::vmOrig);
  EXPECT_EQ(P->size(), QSize(120 + 2 * P->FrameWidth, 80 + 2 * P->FrameWidth));
  // Loaded in a mode, the fields are set as the mode wants them.
  TPropertyEditor::Clear();
  // Set on the instrument while no page shows it, so only loading can bring the fields into the
  // right state.
  P->SetViewMode(TLXPicture::vmFixWidth);
  Open(P);
  EXPECT_TRUE(Size->FirstField->isEnabled());
  EXPECT_FALSE(Size->SecondField->isEnabled());
  EXPECT_EQ(Size->SecondField->text(), QString::number(P->height()));
  // A width typed in "Feste Breite" shows the height it computes at once.
  TypeInto(Size->FirstField, QStringLiteral("300"));
  EXPECT_EQ(P->width(), 300);
  // The frame is not scaled, so it comes off before the ratio 80 to 120 is applied and is added
  // back afterwards. With a frame of 3 the inner width is 294, the inner height 196 and the whole
  // height 202.
  EXPECT_EQ(P->height(), 2 * P->FrameWidth + (300 - 2 * P->FrameWidth) * 2 / 3);
  EXPECT_EQ(Size->SecondField->text(), QString::number(P->height()));
  ExpectFrameAround(P);
  Choose(Row(&EEPicture(), 6), TLXPicture::vmFixHeight);
  TypeInto(Size->SecondField, QStringLiteral("100"));
  EXPECT_EQ(P->height(), 100);
  EXPECT_EQ(Size->FirstField->text(), QString::number(P->width()));
  EXPECT_FALSE(Size->FirstField->isEnabled());
  ExpectFrameAround(P);
  // A count typed shows that many files.
  TypeInto(Row(&EEPicture(), 11), QStringLiteral("4"));
  EXPECT_EQ(ShownItems(EEPicture().FileEntries()), (std::vector<int>{1, 2, 3, 4}));
  ExpectStacked(EEPicture().Listing());
  TypeInto(Row(&EEPicture(), 11), QStringLiteral("0"));
  // A count of 0 is raised to 1, so one file entry stays on show.
  EXPECT_EQ(P->PicQty, 1);
  EXPECT_EQ(ShownItems(EEPicture().FileEntries()), (std::vector<int>{1}));
  ExpectStacked(EEPicture().Listing());
}

// Switching an instrument inactive and active again greys and restores the whole page. Restoring
// must not enable a size field that the view mode, or the forwarder itself, keeps greyed.
TEST_F(LedPages, GreyedFieldsStayGreyedThroughTheActiveBox) {
  auto* IO = Place<TLXInOut>();
  auto* P = Place<TLXPicture>(400);
  const QString File = Png("p.png", 120, 80);
  IndexedPropertyIndex = 1;
  P->SetPicFile(File.toStdString());
  struct Case {
    const char* Name;
    TLXElement* E;
    TEEPage* Page;
    int Mode;  // picture view mode, -1 for none
    bool WidthOn, HeightOn;
  };
  // The three picture cases share one instrument, whose mode is replaced before each opening. The
  // forwarder has no view mode, hence -1; its height is never open to typing.
  const Case Cases[] = {{"in/out", IO, &EEInOut(), -1, true, false},
                        {"picture fixWidth", P, &EEPicture(), TLXPicture::vmFixWidth, true, false},
                        {"picture fixHeight", P, &EEPicture(), TLXPicture::vmFixHeight, false, true},
                        {"picture orig", P, &EEPicture(), TLXPicture::vmOrig, false, false}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    if (C.Mode >= 0) P->SetViewMode(C.Mode);
    Open(C.E);
    ASSERT_EQ(CurrentListing, C.Page->Listing());
    // The two pages keep their size row under different ids.
    auto* Size = dynamic_cast<TEEEIntPaar*>(
        C.Page->KeptOne(C.Page == &EEInOut() ? int(TEEInOut::IdSize) : int(TEEPicture::IdSize)));
    ASSERT_NE(Size, nullptr);
    auto* Active = static_cast<TEEETitelActive*>(Row(C.Page, 1));
    auto* Descr = Row(C.Page, int(C.Page->Listing()->Entries.size()) - 1);
    // Each click toggles the box, and the instrument starts active, so the first click switches it
    // off and the second on. Ending active leaves the shared picture ready for the next case.
    for (bool On : {false, true}) {
      Active->Check->click();
      EXPECT_EQ(C.E->Disabled, !On);
      EXPECT_EQ(Size->isEnabled(), On);
      EXPECT_EQ(Size->FirstField->isEnabled(), On && C.WidthOn);
      EXPECT_EQ(Size->SecondField->isEnabled(), On && C.HeightOn);
      // The description stays disabled in both states, so restoring the page must not simply
      // enable every row.
      EXPECT_FALSE(Descr->isEnabled());
    }
  }
}

// ---------------------------------------------------------------- edits and saved keys

TEST_F(LedPages, AnEditSavesItsOwnKeyAndNoOther) {
  auto* L = Place<TLXLED>();
  // Four colours and three files put the entries edited below, colour 3 and file 2, on show.
  L->SetColorQty(4);
  auto* P = Place<TLXPicture>(300);
  P->SetPicQty(3);
  auto* R = Place<TLXRemoteLabel>(560);
  auto* B = Place<TLXBlinkLED>(700);
  auto* IO = Place<TLXInOut>(120, 300);
  const QString Pic2 = Png("pic2.png", 40, 30);
  struct Case {
    const char* Name;
    TLXElement* E;
    std::string Section;
    std::function<void()> Edit;
    std::map<std::string, std::string> Changed;
  };
  // The expected values are as saved, which can differ from what is typed: $0000FF is written with
  // eight digits as $000000FF, and an on time of 0,05 is stored as 0,1.
  const Case Cases[] = {
      {"LED colour 3",
       L,
       "LXLED",
       [] { TypeInto(EELED().ColorEntries()[2], QStringLiteral("$0000FF")); },
       {{"ledColor3", "$000000FF"}}},
      {"LED off colour",
       L,
       "LXLED",
       [] { TypeInto(Row(&EELED(), 10), QStringLiteral("$123456")); },
       {{"ledOff", "$00123456"}}},
      {"picture file 2",
       P,
       "LXPICTURE",
       [this, &Pic2] {
         // The answer is queued before the click, because the click opens the dialog that takes
         // it. The picture lies in the project folder and is saved by its bare name.
         Dialogs.Files.push_back(Pic2);
         ClickScrolledTo(static_cast<TEEEBildDatei*>(EEPicture().FileEntries()[1])->Arrow);
       },
       {{"picFile2", "\"pic2.png\""}}},
      {"picture initial value",
       P,
       "LXPICTURE",
       [] { TypeInto(Row(&EEPicture(), 23), QStringLiteral("2,5")); },
       {{"init", "2,5"}}},
      {"remote label text",
       R,
       "LXREMOTELABEL",
       [] { TypeInto(Row(&EERemoteLabel(), 9), QStringLiteral("Eins")); },
       {{"initVal", "\"Eins\""}}},
      {"blink LED on time",
       B,
       "LXBLINKLED",
       [] { TypeInto(Row(&EEBlinkLED(), 12), QStringLiteral("0,05")); },
       {{"onTime", "0,1"}}},
      {"forwarder animation",
       IO,
       "LXINOUT",
       [] { static_cast<TEEEAuswahlFeld*>(Row(&EEInOut(), 11))->Check->click(); },
       {{"showAnim", "true"}}},
      {"forwarder output",
       IO,
       "LXINOUT",
       [] { TypeInto(Row(&EEInOut(), 5), QStringLiteral("#7")); },
       {{"outSource", "\"#7\""}}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Open(C.E);
    // Taken anew for each case, since earlier edits stay in the instruments; the LED, the picture
    // and the forwarder are each edited twice.
    const auto Before = LedsSection(SaveAndRead("before.visu"), C.Section);
    ASSERT_FALSE(Before.empty());
    // Opened again so that the edit meets the right page whatever saving did to the selection.
    Open(C.E);
    C.Edit();
    const auto After = LedsSection(SaveAndRead("after.visu"), C.Section);
    std::map<std::string, std::string> Changed;
    // Collects keys that are new or have another value; the second loop adds keys that vanished.
    // Comparing the whole map then catches a missing change as well as a side effect on another
    // key.
    for (const auto& [Key, Value] : After)
      if (!Before.count(Key) || Before.at(Key) != Value) Changed[Key] = Value;
    for (const auto& [Key, Value] : Before)
      if (!After.count(Key)) Changed[Key] = "<gone>";
    EXPECT_EQ(Changed, C.Changed);
  }
}

// ---------------------------------------------------------------- callbacks

TEST_F(LedPages, PositionAndSizeRowsRedrawTheFrames) {
  struct Case {
    const char* Name;
    TLXElement* E;
    TEEPage* Page;
    int PosRow, SizeRow;
  };
  // Position and size sit lower on the picture and forwarder pages, which have further rows above
  // them.
  const Case Cases[] = {{"LED", Place<TLXLED>(40, 60), &EELED(), 6, 7},
                        {"blink LED", Place<TLXBlinkLED>(140, 60), &EEBlinkLED(), 6, 7},
                        {"remote label", Place<TLXRemoteLabel>(240, 60), &EERemoteLabel(), 6, 7},
                        {"picture", Place<TLXPicture>(460, 60), &EEPicture(), 8, 9},
                        {"in/out", Place<TLXInOut>(40, 340), &EEInOut(), 7, 8}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Open(C.E);
    ASSERT_EQ(CurrentListing, C.Page->Listing());
    const QRect Was = FrameRect();
    auto* Pos = static_cast<TEEEIntPaar*>(Row(C.Page, C.PosRow));
    // The LED at 40, 60 is typed to 80 and 84, so its frame has to move by exactly 40 and 24.
    TypeInto(Pos->FirstField, QString::number(C.E->x() + 40));
    TypeInto(Pos->SecondField, QString::number(C.E->y() + 24));
    EXPECT_EQ(FrameRect().topLeft(), Was.topLeft() + QPoint(40, 24));
    ExpectFrameAround(C.E);
    auto* Size = static_cast<TEEEIntPaar*>(Row(C.Page, C.SizeRow));
    // Only the width is typed, as the forwarder's height field is greyed. The frame has to grow by
    // the same 30, its margin unchanged.
    TypeInto(Size->FirstField, QString::number(C.E->width() + 30));
    EXPECT_EQ(FrameRect().width(), Was.width() + 30);
    ExpectFrameAround(C.E);
  }
}

// The forwarder is 60 high with its name shown and 40 without. The height field is greyed, so it
// has to be refreshed when the name's box is switched.
TEST_F(LedPages, TheForwardersNameSwitchShowsTheNewHeight) {
  auto* IO = Place<TLXInOut>();
  Open(IO);
  TEEEIntPaar* Size = EEInOut().SizeEntry();
  ASSERT_NE(Size, nullptr);
  EXPECT_EQ(Size->SecondField->text(), QStringLiteral("60"));
  EXPECT_FALSE(Size->SecondField->isEnabled());
  auto* Name = static_cast<TEEEZeichenUAuswahl*>(Row(&EEInOut(), 3));
  struct Case {
    bool Shown;
    int Height;
  };
  // Each click toggles the box, starting from shown. The third case leaves the name hidden, which
  // the checks after the loop expect with 40.
  for (const Case C : {Case{false, 40}, Case{true, 60}, Case{false, 40}}) {
    SCOPED_TRACE(C.Shown);
    Name->Check->click();
    EXPECT_EQ(IO->ShowDenom, C.Shown);
    EXPECT_EQ(IO->height(), C.Height);
    EXPECT_EQ(Size->SecondField->text(), QString::number(C.Height));
    ExpectFrameAround(IO);
  }
  // A new name keeps the height.
  TypeInto(Name->Field, QStringLiteral("Weiter"));
  EXPECT_EQ(Size->SecondField->text(), QStringLiteral("40"));
  // The facade's callback is the name entry's rule.
  IO->SetShowDenom(true);
  // The setter was called directly and not through the name row, so the callback is run by hand to
  // bring the field to the new height.
  EEInOut().ShowDenomChanged(IO);
  EXPECT_EQ(Size->SecondField->text(), QStringLiteral("60"));
}

// The dependency runs one way: setting the LED colour also sets the off colour, while setting the
// off colour leaves the LED colour as it is.
TEST_F(LedPages, TheBlinkLEDShowsTheDimmedOffColourAtOnce) {
  auto* B = Place<TLXBlinkLED>();
  Open(B);
  TypeInto(Row(&EEBlinkLED(), 10), QStringLiteral("$0000FF"));
  EXPECT_EQ(B->LedColor, TColor(0x0000FF));
  // The low byte falls from 255 to 25, hex 19, about a tenth; the other two are 0 and stay 0.
  EXPECT_EQ(B->LedOffColor, TColor(0x000019));
  EXPECT_EQ(FieldText(Row(&EEBlinkLED(), 9)), QStringLiteral("$00000019"));
  // The off colour typed alone leaves the LED colour.
  TypeInto(Row(&EEBlinkLED(), 9), QStringLiteral("$000100"));
  EXPECT_EQ(B->LedOffColor, TColor(0x000100));
  EXPECT_EQ(FieldText(Row(&EEBlinkLED(), 10)), QStringLiteral("$000000FF"));
}

// In the original size mode a new file changes the instrument's size, so one choice in the dialog
// has to update the size fields and the frame too.
TEST_F(LedPages, ANewPictureFileShowsTheNewSizeAndFrames) {
  // Saving first gives the project a folder, the same one the picture is written to, so the file
  // is stored by its bare name.
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("pictures.visu")));
  const QString File = Png("p120x80.png", 120, 80);
  auto* P = Place<TLXPicture>();
  P->SetViewMode(TLXPicture::vmOrig);
  Open(P);
  TEEEIntPaar* Size = EEPicture().SizeEntry();
  const QRect Was = FrameRect();
  Dialogs.Files.push_back(File);
  ClickScrolledTo(static_cast<TEEEBildDatei*>(EEPicture().FileEntries()[0])->Arrow);
  const int F = P->FrameWidth;
  // File slots count from 1 while the page's entry list counts from 0, so entry 0 fills slot 1.
  EXPECT_EQ(P->PicFiles[1], "p120x80.png");
  EXPECT_EQ(P->size(), QSize(120 + 2 * F, 80 + 2 * F));
  EXPECT_EQ(Size->FirstField->text(), QString::number(120 + 2 * F));
  EXPECT_EQ(Size->SecondField->text(), QString::number(80 + 2 * F));
  EXPECT_FALSE(Size->FirstField->isEnabled());
  EXPECT_FALSE(Size->SecondField->isEnabled());
  EXPECT_NE(FrameRect().size(), Was.size());
  ExpectFrameAround(P);
}

// ---------------------------------------------------------------- a user's trial

TEST_F(LedPages, ThreeColoursTypedOnAnLEDAreSavedWithCtrlS) {
  // The project gets its file name here, so Ctrl+S later writes to that file without asking for
  // one.
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("trial.visu")));
  auto* L = Place<TLXLED>();
  Open(L);
  ASSERT_EQ(CurrentListing, EELED().Listing());
  TypeInto(Row(&EELED(), 9), QStringLiteral("3"));
  EXPECT_EQ(ShownItems(EELED().ColorEntries()), (std::vector<int>{1, 2, 3}));
  // Leaves the page as a user would, by clicking beside the instrument. The sheet then takes the
  // focus, so the shortcut is not sent to a field of the page.
  Click(EmptySpot());
  ASSERT_EQ(SelectionCount, 0);
  ActiveSheet->setFocus();
  Key(Qt::Key_S, Qt::ControlModifier);
  // Reads the file from disk instead of using SaveAndRead, which would save again and hide a
  // shortcut that did nothing.
  const auto Led = LedsSection(mainwintest::ReadFile(Path("trial.visu")), "LXLED");
  // Fatal, because at() on the next line would throw if the key were absent.
  ASSERT_TRUE(Led.count("colorQty"));
  EXPECT_EQ(Led.at("colorQty"), "3");
  EXPECT_TRUE(Led.count("ledColor3"));
  // Colours beyond the count are not written: with 3 colours the keys end at ledColor3.
  EXPECT_FALSE(Led.count("ledColor4"));
}

// ---------------------------------------------------------------- pictures

TEST_F(LedPages, Pictures) {
  // Writes screenshots for viewing and compares nothing; without the variable the test counts as
  // skipped, not failed.
  const QString Folder = qEnvironmentVariable("LUMATRA_SHOTS");
  if (Folder.isEmpty()) GTEST_SKIP() << "LUMATRA_SHOTS names no folder";
  auto* L = Place<TLXLED>();
  L->SetColorQty(3);
  for (const char* Code : {"de", "zh"}) {
    Language->SetLanguage(Code);
    // Opened again after each language switch, so the picture shows the page loaded with the LED
    // and its three colours.
    Open(L);
    MainForm->PanelProperties->grab().save(Folder + QStringLiteral("/led_page_%1.png").arg(QLatin1String(Code)));
  }
  Language->SetLanguage("de");
  // Saved first, so the file shows as the bare name it is stored as.
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("shots.visu")));
  Png("shot.png", 120, 80);
  auto* P = Place<TLXPicture>(400);
  IndexedPropertyIndex = 1;
  P->SetPicFile("shot.png");
  // Fixed width is chosen so that the picture shows one size field open and the other greyed.
  P->SetViewMode(TLXPicture::vmFixWidth);
  Open(P);
  MainForm->PanelProperties->grab().save(Folder + QStringLiteral("/picture_page_fixwidth.png"));
}

}  // namespace

// The pages of the button, the tone generator, the console and the numeric
// display, on real instruments of the Edit page with the real property editor.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>

#include "core/uPoCatalog.h"
#include "editing/pages/uEEBeep.h"
#include "editing/pages/uEEButton.h"
#include "editing/pages/uEEConsole.h"
#include "editing/pages/uEENumericDisp.h"
#include "editing/page_test_helpers.h"
#include "editing/uEditMode.h"
#include "instruments/kinds/beep/uLXBeep.h"
#include "instruments/kinds/button/uLXButton.h"
#include "instruments/kinds/console/uLXConsole.h"
#include "instruments/kinds/numericdisp/uLXNumericDisp.h"
#include "shell/EditFixture.h"
#include "shell/uFileHandling.h"
#include "shell/uLanguage.h"

namespace {

// Shared set-up for tests that drive a page as a user does: an instrument is placed and clicked,
// which brings up its page, and entries are then found by KeptOne id or by their index in
// Listing()->Entries. The page objects come from accessors such as EEButton() and outlive a single
// selection, so a test must select its own instrument before it types or clicks on a page.
class ControlsPages : public edtest::TPageEnv {
 protected:
  void SetUp() override {
    // The qualified call runs EditEnv's set-up directly, so a SetUp added to TPageEnv would not
    // run for these tests.
    EditEnv::SetUp();
    // The real property editor behind edit mode.
  }

  // An instrument of kind K on the sheet, selected by a click, its page shown.
  template <class K>
  K* PlaceAndOpen(int X, int Y) {
    // PlaceAt gets the position in sheet coordinates; the click below uses Mid(E) instead of X and
    // Y, so it still hits the instrument if its size changes.
    K* E = PlaceAt<K>(X, Y);
    QCoreApplication::processEvents();
    Click(Mid(E));
    // Lets events queued by the click run, so a caller can compare CurrentListing and read the
    // page's fields right after this returns.
    QCoreApplication::processEvents();
    return E;
  }

  // A click on a box as the user makes it, scrolled into view first.
  static void ClickOnBox(QCheckBox* Box) {
    // A fatal assertion only leaves the function it stands in. With a null box the click is
    // skipped, but the calling test goes on and fails at its next expectation.
    ASSERT_NE(Box, nullptr);
    // The point lies 6 pixels from the left edge at half height, where a left-to-right check box
    // draws its square. The hit therefore does not depend on the text, which is empty on the title
    // rows.
    ClickScrolledTo(Box, QPoint(6, Box->height() / 2));
  }
  // The result is null when the id belongs to another kind of entry. Most callers use it
  // unchecked, so a new caller must pass the id of a position or size row.
  static TEEEIntPaar* PairOf(TEEPage& P, int Id) { return dynamic_cast<TEEEIntPaar*>(P.KeptOne(Id)); }
  // Relies on the title with its on/off box being entry 0 of the page, as the caption tables below
  // have it for all four pages.
  static TEEETitelActive* ActiveBox(TEEPage& P) { return dynamic_cast<TEEETitelActive*>(P.Listing()->Entries[0]); }
  static QString Saved(const QString& File) { return QString::fromStdString(SavedFile(File)); }
};

// ---------------------------------------------------------------- the page tables

TEST_F(ControlsPages, EachPageHasItsRowsCaptionsAndDescription) {
  struct TCaption {
    size_t Row;
    // Null and "" differ here: null demands a row without a check box, while "" demands a check
    // box that has no text.
    const char *Caption, *Box;  // Box null: the row has no check box
  };
  struct Case {
    TEEPage* Page;
    // Counts every entry of the page, the description included, which stands second from the end.
    // With 20 rows it is entry 18.
    size_t Rows;
    int DescrHeight;
    std::vector<TCaption> Captions;
    // The test gathers the items of every choice box on the page into one list, so an empty list
    // also proves that the page has no choice box.
    std::vector<const char*> Items;  // of the one choice on the page
  };
  const Case Cases[] = {
      {&EEButton(),
       20,
       140,
       {{0, "Taster", ""},
        {2, "Name", "zeigen"},
        {3, "Ausgang", "Zeigen"},
        {5, "Position", nullptr},
        {6, "Abmaße", nullptr},
        {8, "Modus", nullptr},
        {9, "Ausgabetext (S):", nullptr},
        {10, "Ausgabewert (F):", nullptr},
        {12, "Sendeanimation", "zeigen"},
        {14, "Schriftart", nullptr},
        {15, "Rahmenfarbe", nullptr},
        {16, "Rahmenbreite", nullptr}},
       {"Standard (F1)", "Ein-Aus-Signal (F1+F0)", "Freitext Zeichen (S)", "Freitext Zahl (F)"}},
      {&EEBeep(),
       18,
       240,
       {{0, "Signalton", ""},
        {2, "Name", "zeigen"},
        {3, "Eingang", nullptr},
        {6, "Abmaße", nullptr},
        {8, "Modus", nullptr},
        {10, "Signaldauer (Sek)", nullptr},
        {11, "Tonfrequenz (Hz)", nullptr},
        {13, "Beim Ausführen", "ausblenden"},
        {14, "Tonausgabe", "zeigen"}},
       {"Dauerton", "Intervallton", "Einzelimpuls"}},
      {&EEConsole(),
       23,
       160,
       {{0, "Konsoleninstrument", ""},
        {2, "Name", "zeigen"},
        {3, "Eingang", "Zeigen"},
        {8, "Zeilenpuffer", nullptr},
        {10, "Nummerierung", "zeigen"},
        {11, "Zeitstempel", "zeigen"},
        {12, "Zeitformat", nullptr},
        {13, "Trennzeichen", nullptr},
        {15, "Schriftart", nullptr},
        {16, "Schriftfarbe 2", nullptr},
        {17, "Hintergrundfarbe", nullptr}},
       {"Sekunden, relativ", "Datum und Uhrzeit", "Uhrzeit"}},
      {&EENumericDisp(),
       19,
       140,
       {{0, "Numerische Digitalanzeige", ""},
        {2, "Name", "zeigen"},
        {3, "Eingang", "Zeigen"},
        {4, "Einheit", "zeigen"},
        {9, "Nachkommastellen", nullptr},
        {10, "Feste Kommastellen", ""},
        {13, "Hintergrundfarbe", nullptr}},
       {}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Page->Name);
    ASSERT_NE(C.Page->Listing(), nullptr);
    const auto& E = C.Page->Listing()->Entries;
    // Fatal, because the rows below are reached by index and a shorter page would be read past its
    // end.
    ASSERT_EQ(E.size(), C.Rows);
    EXPECT_EQ(C.Page->Rows.size(), C.Rows);  // no families on these pages
    for (const TCaption& T : C.Captions) {
      SCOPED_TRACE(T.Row);
      EXPECT_EQ(CaptionOf(E[T.Row]), QString::fromUtf8(T.Caption));
      auto* Box = E[T.Row]->findChild<QCheckBox*>();
      // Compares presence with presence, so a missing box and a surplus one both fail. Being
      // fatal, it also protects the reading of T.Box below.
      ASSERT_EQ(Box != nullptr, T.Box != nullptr);
      if (Box) {
        EXPECT_EQ(Box->text(), QString::fromUtf8(T.Box));
      }
    }
    // The cast checks the kind of the second-last entry; a row added after the description would
    // make it fail here rather than at the height.
    auto* Descr = dynamic_cast<TEEEBeschreibung*>(E[C.Rows - 2]);
    ASSERT_NE(Descr, nullptr);
    EXPECT_EQ(Descr->height(), C.DescrHeight);
    // Collected in page order and compared as a whole, so a missing, extra or swapped item fails.
    QStringList Items;
    for (TEEEintrag* Entry : E)
      if (auto* Box = dynamic_cast<TEEEAuswahlbox*>(Entry))
        for (int I = 0; I < Box->Choice->count(); ++I) Items << Box->Choice->itemText(I);
    QStringList Expected;
    for (const char* S : C.Items) Expected << QString::fromUtf8(S);
    EXPECT_EQ(Items, Expected);
  }
  // Captions whose keys are easily mistaken.
  EXPECT_EQ(std::string(EEBeep().Rows[14].Caption->Key()), "ulxbeep.sbeepanim");
  // The keys are compared because the caption test above sees only the German text; a wrong key
  // with the same German wording would show up only in another language.
  EXPECT_EQ(std::string(EEConsole().Rows[8].Caption->Key()), "ulxconsole.ckonszeilenpuffer");
  EXPECT_EQ(std::string(EENumericDisp().Rows[9].Caption->Key()), "ulxnumericdisp.snumidecimal");
  EXPECT_EQ(std::string(EENumericDisp().Rows[10].Caption->Key()), "ulxnumericdisp.snumifixeddecim");
  // The table above expects a check box with empty text in this row, so the row has a box although
  // its second caption is null.
  EXPECT_EQ(EENumericDisp().Rows[10].Second, nullptr);
}

TEST_F(ControlsPages, TheHelpTextsKeepTheirLineBreaksAndClaimNoWindowsOnlyFunction) {
  struct Case {
    TEEPage* Page;
    // Null means that this page has no line break to look for; the search for "Windows" still runs
    // on it.
    const char* Break;  // the text around the line break
  };
  const Case Cases[] = {{&EEButton(), "gesendet.\nBsp: Mit Ausgang \"#5\""},
                        {&EEBeep(), nullptr},
                        {&EEConsole(), "untereinnander auf. \nDie Nummerierung"},
                        {&EENumericDisp(), "formatiert sein \nBsp: Eingang"}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Page->Name);
    const auto& E = C.Page->Listing()->Entries;
    // The cast is unchecked and leans on the description being second from the end, which the page
    // table test proves with a dynamic_cast.
    const QString Text = static_cast<TEEEBeschreibung*>(E[E.size() - 2])->Memo->toPlainText();
    if (C.Break) {
      EXPECT_TRUE(Text.contains(QString::fromUtf8(C.Break))) << Text.toStdString();
    }
    EXPECT_FALSE(Text.contains(QStringLiteral("Windows"))) << Text.toStdString();
  }
  // The tone plays here, so no catalogue says it works on Windows only.
  for (const char* Code : CatalogueCodes) {
    SCOPED_TRACE(Code);
    // The catalogues are fetched by name without switching the language, so every language is
    // checked while the page itself stays as it is.
    const TPoCatalog* Cat = BuiltInCatalogue(std::string("Lumatra.") + Code);
    ASSERT_NE(Cat, nullptr);
    // Looked up by the same key the program uses for this help text, so a renamed key gives null
    // and fails instead of passing unnoticed.
    const TPoCatalog::TEntry* Help = Cat->Entry(ulxbeep::sbeepdescr.Key());
    ASSERT_NE(Help, nullptr);
    EXPECT_EQ(Help->Translation.find("Windows"), std::string::npos);
    // The source text is searched as well as the translation, since either of them could still
    // carry the old statement.
    EXPECT_EQ(Help->Source.find("Windows"), std::string::npos);
  }
}

TEST_F(ControlsPages, AFreshInstrumentLoadsWithoutStoringAndEveryAccessorFitsItsKind) {
  // The instruments come straight from ElemCreate and are neither placed nor clicked. ShowListing
  // gets them directly, so the counts below belong to loading the page and not to selecting on the
  // sheet.
  const std::vector<std::pair<TEEPage*, TLXElement*>> Cases{{&EEButton(), TLXButton::ElemCreate()},
                                                            {&EEBeep(), TLXBeep::ElemCreate()},
                                                            {&EEConsole(), TLXConsole::ElemCreate()},
                                                            {&EENumericDisp(), TLXNumericDisp::ElemCreate()}};
  for (const auto& [P, E] : Cases) {
    SCOPED_TRACE(P->Name);
    EXPECT_EQ(E->GetEditListing(), P->Listing());
    // Reset for each kind just before loading, so a count left by the previous kind cannot spoil
    // this one.
    EEAccessorProbe = {};
    TPropertyEditor::ShowListing(P->Listing(), E);
    // Filling a field must not be taken for typing. If it were, merely looking at an instrument
    // could write its values back, perhaps rounded or limited.
    EXPECT_EQ(EEAccessorProbe.SetterCalls, 0);
    // A refusal means that an entry's accessor did not accept the instrument it was given, as when
    // a row is bound to another kind.
    EXPECT_EQ(EEAccessorProbe.GetterRefusals, 0);
    TPropertyEditor::Clear();
  }
}

TEST_F(ControlsPages, ALanguageSwitchRecaptionsTheChoicesAndTheTexts) {
  struct Case {
    const char* Code;
    const char *Mode2, *Sound, *Buffer;
  };
  // German comes last, so the loop ends in the language in which the other tests of this fixture
  // write their captions.
  const Case Cases[] = {{"en", "Free text (S)", "Sound output", "Line buffer"},
                        {"zh", "自定义文本 (S)", "声音输出", "行缓冲"},
                        {"de", "Freitext Zeichen (S)", "Tonausgabe", "Zeilenpuffer"}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Code);
    ASSERT_TRUE(Language->SetLanguage(C.Code));
    // Fetched again after every switch, so the check does not depend on the entry being the same
    // widget as before.
    auto* Mode = dynamic_cast<TEEEAuswahlbox*>(EEButton().KeptOne(TEEButton::IdMode));
    ASSERT_NE(Mode, nullptr);
    // The new texts must replace the old items; if they were appended, the count would be 8 after
    // one switch.
    EXPECT_EQ(Mode->Choice->count(), 4);
    EXPECT_EQ(Mode->Choice->itemText(2), QString::fromUtf8(C.Mode2));
    EXPECT_EQ(CaptionOf(EEBeep().Listing()->Entries[14]), QString::fromUtf8(C.Sound));
    EXPECT_EQ(CaptionOf(EEConsole().Listing()->Entries[8]), QString::fromUtf8(C.Buffer));
  }
}

// ---------------------------------------------------------------- what each mode shows

TEST_F(ControlsPages, TheButtonModeShowsTheTextOrTheNumberRow) {
  struct Case {
    int Mode;
    bool Text, Number;
  };
  // Neighbouring rows always differ in mode, so every step is a real change. Mode 3 stands at both
  // ends, which shows the number row again after it has been hidden.
  const Case Cases[] = {{3, false, true}, {0, false, false}, {2, true, false}, {1, false, false}, {3, false, true}};
  auto* B = PlaceAndOpen<TLXButton>(100, 100);
  ASSERT_EQ(CurrentListing, ButtonListing);
  TEEButton& P = EEButton();
  // Chosen on the page.
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Mode);
    Choose(P.KeptOne(TEEButton::IdMode), C.Mode);
    // Starts at a value that is no mode, so a GetMode that writes nothing cannot pass for mode 0.
    int Stored = -1;
    B->GetMode(Stored);
    EXPECT_EQ(Stored, C.Mode);
    // isHidden tells whether the row itself was hidden. isVisible would also be false when only a
    // parent is not shown, and would then say nothing about the mode.
    EXPECT_EQ(!P.KeptOne(TEEButton::IdFreeText)->isHidden(), C.Text);
    EXPECT_EQ(!P.KeptOne(TEEButton::IdFreeNumber)->isHidden(), C.Number);
    // Both rows stay enabled while one is hidden: the mode works through visibility alone, and
    // greying is left to the on/off box.
    EXPECT_TRUE(P.KeptOne(TEEButton::IdFreeText)->isEnabled());
    EXPECT_TRUE(P.KeptOne(TEEButton::IdFreeNumber)->isEnabled());
    // Checked after each change, because a row that appears or vanishes moves the rows below it.
    ExpectStacked(ButtonListing);
  }
  // Loaded with an instrument of each mode.
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Mode);
    // Here the mode is set on the instrument and the page is loaded afresh, so the rows must
    // follow from loading and not from the choice box's callback.
    B->SetMode(C.Mode);
    TPropertyEditor::Clear();
    TPropertyEditor::ShowListing(ButtonListing, B);
    EXPECT_EQ(P.KeptOne(TEEButton::IdMode)->findChild<QComboBox*>()->currentIndex(), C.Mode);
    EXPECT_EQ(!P.KeptOne(TEEButton::IdFreeText)->isHidden(), C.Text);
    EXPECT_EQ(!P.KeptOne(TEEButton::IdFreeNumber)->isHidden(), C.Number);
    ExpectStacked(ButtonListing);
  }
  // The facade's own call follows the instrument as well.
  B->Mode = TLXButton::bmFreeText;
  // The loop ended with mode 3, so the number row is shown. Mode was written directly to the
  // field, and this call must now swap both rows from what it reads in B.
  P.ModeChanged(B);
  EXPECT_FALSE(P.KeptOne(TEEButton::IdFreeText)->isHidden());
  EXPECT_TRUE(P.KeptOne(TEEButton::IdFreeNumber)->isHidden());
}

TEST_F(ControlsPages, TheToneGeneratorsModeShowsTheSignalDuration) {
  struct Case {
    int Mode;
    bool Duration;
  };
  // The visibility flips at every step: shown for 2, hidden for 0, shown for 1, hidden for 0. A
  // row that ignores the mode therefore fails at once.
  const Case Cases[] = {{2, true}, {0, false}, {1, true}, {0, false}};
  auto* G = PlaceAndOpen<TLXBeep>(100, 100);
  ASSERT_EQ(CurrentListing, BeepListing);
  TEEBeep& P = EEBeep();
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Mode);
    Choose(P.KeptOne(TEEBeep::IdMode), C.Mode);
    EXPECT_EQ(G->Mode.load(), C.Mode);
    EXPECT_EQ(!P.KeptOne(TEEBeep::IdOnTime)->isHidden(), C.Duration);
    ExpectStacked(BeepListing);
  }
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Mode);
    // Second pass over the same table, this time through loading the page instead of choosing on
    // it.
    G->SetMode(C.Mode);
    TPropertyEditor::Clear();
    TPropertyEditor::ShowListing(BeepListing, G);
    EXPECT_EQ(!P.KeptOne(TEEBeep::IdOnTime)->isHidden(), C.Duration);
    ExpectStacked(BeepListing);
  }
  G->SetMode(TLXBeep::bmImpuls);
  // The loop ended in mode 0 with the row hidden, so the row can be visible afterwards only if the
  // new mode reached the page.
  P.ModeChanged(G);
  EXPECT_FALSE(P.KeptOne(TEEBeep::IdOnTime)->isHidden());
}

// ---------------------------------------------------------------- callbacks

TEST_F(ControlsPages, EachPositionAndSizeRowRedrawsTheFramesOnce) {
  struct Case {
    const char* Kind;
    // Returns the common base type, so four different template instances fit in one table. The
    // placing is delayed until the case runs, because each one also changes the selection and the
    // page shown.
    std::function<TLXElement*()> Place;
    TEEPage* Page;
    int Position, Size;
  };
  // The four places lie well apart, as the instruments of earlier cases stay on the sheet and a
  // click must hit the new one.
  const std::vector<Case> Cases{
      {"button", [this] { return PlaceAndOpen<TLXButton>(40, 40); }, &EEButton(), TEEButton::IdPosition,
       TEEButton::IdSize},
      {"beep", [this] { return PlaceAndOpen<TLXBeep>(400, 40); }, &EEBeep(), TEEBeep::IdPosition, TEEBeep::IdSize},
      {"console", [this] { return PlaceAndOpen<TLXConsole>(40, 300); }, &EEConsole(), TEEConsole::IdPosition,
       TEEConsole::IdSize},
      {"numeric", [this] { return PlaceAndOpen<TLXNumericDisp>(400, 300); }, &EENumericDisp(),
       TEENumericDisp::IdPosition, TEENumericDisp::IdSize}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Kind);
    TLXElement* E = C.Place();
    ASSERT_EQ(CurrentListing, C.Page->Listing());
    // Exactly one selected instrument is needed, since SelectionFrames[0] is taken below as the
    // frame of E.
    ASSERT_EQ(Selected(), std::vector<TLXElement*>{E});
    const QRect FrameBefore = SelectionFrames[0]->geometry();
    // Position: X and then Y, each a redraw of its own.
    const QPoint At = E->pos();
    // The counter runs on through the whole program, so only the difference from this reading
    // counts.
    int Runs = TEditPanel::DrawSelectionRuns;
    TypeEnter(PairOf(*C.Page, C.Position)->FirstField, QString::number(At.x() + 60));
    EXPECT_EQ(E->x(), At.x() + 60);
    // None would leave the frame at the old place, and two would mean that the setter and the
    // page's callback both redraw.
    EXPECT_EQ(TEditPanel::DrawSelectionRuns - Runs, 1);
    // Measured as a shift, so the frame's margin does not matter: an instrument typed from x 40 to
    // x 100 must take its frame 60 pixels along.
    EXPECT_EQ(SelectionFrames[0]->x() - FrameBefore.x(), 60);
    Runs = TEditPanel::DrawSelectionRuns;
    TypeEnter(PairOf(*C.Page, C.Position)->SecondField, QString::number(At.y() + 30));
    EXPECT_EQ(E->y(), At.y() + 30);
    EXPECT_EQ(TEditPanel::DrawSelectionRuns - Runs, 1);
    EXPECT_EQ(SelectionFrames[0]->y() - FrameBefore.y(), 30);
    // Size: the width.
    const int Width = E->width();
    Runs = TEditPanel::DrawSelectionRuns;
    TypeEnter(PairOf(*C.Page, C.Size)->FirstField, QString::number(Width + 40));
    EXPECT_EQ(E->width(), Width + 40);
    EXPECT_EQ(TEditPanel::DrawSelectionRuns - Runs, 1);
    EXPECT_EQ(SelectionFrames[0]->width() - FrameBefore.width(), 40);
    // Empties selection and page, so the next case has to bring up its own page and cannot pass on
    // what is left from this one.
    TEditPanel::ClearSelection();
    TPropertyEditor::Clear();
  }
}

TEST_F(ControlsPages, TheToneGeneratorsNameBoxShowsTheNewHeight) {
  auto* G = PlaceAndOpen<TLXBeep>(100, 100);
  TEEBeep& P = EEBeep();
  TEEEIntPaar* Size = PairOf(P, TEEBeep::IdSize);
  auto* Name = dynamic_cast<TEEEZeichenUAuswahl*>(P.KeptOne(TEEBeep::IdName));
  ASSERT_NE(Size, nullptr);
  ASSERT_NE(Name, nullptr);
  // The loop expects the first click to switch the name off, so the box has to start ticked.
  ASSERT_TRUE(G->ShowDenom);
  const int Tall = G->height();
  EXPECT_EQ(Size->SecondField->text(), QString::number(Tall));
  const int FrameTall = SelectionFrames[0]->height();
  // Each value is the state after the click, not before it: the first click hides the name, the
  // second brings it back.
  for (bool Show : {false, true}) {
    SCOPED_TRACE(Show);
    const int Runs = TEditPanel::DrawSelectionRuns;
    ClickOnBox(Name->Check);
    EXPECT_EQ(G->ShowDenom, Show);
    if (Show) {
      EXPECT_EQ(G->height(), Tall);
    } else {
      EXPECT_LT(G->height(), Tall);
    }
    EXPECT_EQ(Size->SecondField->text(), QString::number(G->height()));
    EXPECT_EQ(TEditPanel::DrawSelectionRuns - Runs, 1);
    // The frame must change by as much as the instrument: by the same negative amount with the
    // name hidden, and by 0 once it is back.
    EXPECT_EQ(SelectionFrames[0]->height() - FrameTall, G->height() - Tall);
  }
  // The name typed keeps the height shown as it is.
  TypeEnter(Name->Field, QStringLiteral("Hupe"));
  EXPECT_EQ(G->Denom, "Hupe");
  EXPECT_EQ(Size->SecondField->text(), QString::number(G->height()));
  // The facade's call does the same as the box.
  G->SetShowDenom(false);
  // The name was hidden on the instrument, past the check box, so this call has to bring the size
  // field up to the current height.
  P.NameChanged(G);
  EXPECT_EQ(Size->SecondField->text(), QString::number(G->height()));
}

TEST_F(ControlsPages, MaskedAndHelpFieldsStayDisabledThroughActiveOffAndOn) {
  auto* G = PlaceAndOpen<TLXBeep>(100, 100);
  TEEBeep& P = EEBeep();
  TEEEIntPaar* Size = PairOf(P, TEEBeep::IdSize);
  const auto& E = P.Listing()->Entries;
  auto* Help = E[E.size() - 2];
  // Tests the page in one state of the on/off box. Width and mode follow the box, while height and
  // help text must stay disabled in both states; switching on by enabling every field would break
  // that.
  auto Check = [&](bool Active) {
    EXPECT_EQ(G->Disabled, !Active);
    EXPECT_EQ(Size->FirstField->isEnabled(), Active);
    EXPECT_FALSE(Size->SecondField->isEnabled());
    EXPECT_FALSE(Help->isEnabled());
    EXPECT_EQ(P.KeptOne(TEEBeep::IdMode)->isEnabled(), Active);
  };
  {
    SCOPED_TRACE("loaded");
    Check(true);
  }
  TEEETitelActive* Active = ActiveBox(P);
  ClickOnBox(Active->Check);
  {
    SCOPED_TRACE("off");
    Check(false);
  }
  // The decisive step, as enabling is where a masked field could be opened by mistake.
  ClickOnBox(Active->Check);
  {
    SCOPED_TRACE("on again");
    Check(true);
  }
  // The height cannot be typed: keys into the greyed field change nothing.
  const int Height = G->height();
  // The keys are sent straight to the field, so even input that reaches it without a mouse click
  // must leave the height alone.
  QTest::keyClicks(Size->SecondField, QStringLiteral("99"));
  QTest::keyClick(Size->SecondField, Qt::Key_Return);
  EXPECT_EQ(G->height(), Height);
  // The other pages keep their help greyed through the box as well.
  const std::vector<std::pair<TEEPage*, std::function<TLXElement*()>>> Others{
      {&EEButton(), [this] { return PlaceAndOpen<TLXButton>(400, 40); }},
      {&EEConsole(), [this] { return PlaceAndOpen<TLXConsole>(40, 300); }},
      {&EENumericDisp(), [this] { return PlaceAndOpen<TLXNumericDisp>(400, 300); }}};
  for (const auto& [Other, Place] : Others) {
    SCOPED_TRACE(Other->Name);
    TLXElement* O = Place();
    ASSERT_EQ(CurrentListing, Other->Listing());
    ClickOnBox(ActiveBox(*Other)->Check);
    // The second click undoes the first, so each instrument ends enabled, and entry 2, the name
    // row, must be usable again.
    ClickOnBox(ActiveBox(*Other)->Check);
    EXPECT_FALSE(O->Disabled);
    const auto& OE = Other->Listing()->Entries;
    EXPECT_TRUE(OE[2]->isEnabled());
    EXPECT_FALSE(OE[OE.size() - 2]->isEnabled());
  }
}

// ---------------------------------------------------------------- bindings

TEST_F(ControlsPages, ValuesTypedOnThePagesAreSavedWithTheProject) {
  auto* B = PlaceAndOpen<TLXButton>(100, 100);
  TEEButton& PB = EEButton();
  // Chosen first because the number row is hidden in the other modes, and a user could not type
  // into it there.
  Choose(PB.KeptOne(TEEButton::IdMode), TLXButton::bmFreeNumber);
  TypeEnter(static_cast<TEEEEinfachFeld*>(PB.KeptOne(TEEButton::IdFreeNumber))->ValueField, QStringLiteral("2,5"));
  EXPECT_EQ(B->FreeNumber, 2.5);

  auto* G = PlaceAndOpen<TLXBeep>(100, 200);
  ASSERT_EQ(CurrentListing, BeepListing);
  TEEBeep& PG = EEBeep();
  Choose(PG.KeptOne(TEEBeep::IdMode), TLXBeep::bmPulsed);
  TypeEnter(static_cast<TEEEEinfachFeld*>(PG.KeptOne(TEEBeep::IdOnTime))->ValueField, QStringLiteral("0,3"));
  // 0.3 has no exact binary form, so the comparison allows rounding; 2.5 above is exact and can be
  // compared directly.
  EXPECT_DOUBLE_EQ(G->OnTime, 0.3);
  const auto& GE = PG.Listing()->Entries;
  // Rows without a kept id are reached by index, as numbered in the page table test: 11 is the
  // frequency, 13 the hiding in run mode, 14 the sound animation.
  TypeEnter(static_cast<TEEEEinfachFeld*>(GE[11])->ValueField, QStringLiteral("800"));
  EXPECT_EQ(G->Frequency, 800);
  ClickOnBox(GE[13]->findChild<QCheckBox*>());
  EXPECT_TRUE(G->HideInRun);
  ClickOnBox(GE[14]->findChild<QCheckBox*>());
  EXPECT_FALSE(G->ShowAnim);

  auto* K = PlaceAndOpen<TLXConsole>(400, 40);
  ASSERT_EQ(CurrentListing, ConsoleListing);
  const auto& KE = EEConsole().Listing()->Entries;
  TypeEnter(static_cast<TEEEEinfachFeld*>(KE[8])->ValueField, QStringLiteral("50"));
  EXPECT_EQ(K->MaxLineQty, 50);
  ClickOnBox(KE[11]->findChild<QCheckBox*>());
  EXPECT_TRUE(K->Timestamp.load());
  // The enum value serves as the item index, so the order of the choice's items and that of the
  // enum must stay the same.
  Choose(KE[12], TLXConsole::tmTime);
  EXPECT_EQ(K->TimeMode.load(), TLXConsole::tmTime);
  TypeEnter(static_cast<TEEEZeichenfeld*>(KE[13])->Field, QStringLiteral("|"));
  EXPECT_EQ(K->Separator, "|");

  auto* N = PlaceAndOpen<TLXNumericDisp>(400, 300);
  ASSERT_EQ(CurrentListing, NumericDispListing);
  const auto& NE = EENumericDisp().Listing()->Entries;
  TypeEnter(static_cast<TEEEEinfachFeld*>(NE[9])->ValueField, QStringLiteral("3"));
  EXPECT_EQ(N->Decimal, 3);
  ClickOnBox(EENumericDisp().KeptOne(TEENumericDisp::IdFixedDecimal)->findChild<QCheckBox*>());
  EXPECT_TRUE(N->FixedDecimal);
  TypeEnter(static_cast<TEEEZeichenUAuswahl*>(NE[4])->Field, QStringLiteral("V"));
  EXPECT_EQ(N->Unit, "V");

  // Saved once after all four instruments are set, so the file must hold the values of each of
  // them together.
  const QString File = Saved(Path("controls.visu"));
  // Fractions are cut before the separator, as in "freeNumber 2" for 2.5 and "onTime 0" for 0.3,
  // so their decimals are not tested here. The modes must appear as words, not as numbers.
  for (const char* Line : {"mode freeNumber", "freeNumber 2", "mode pulsed", "onTime 0", "frequency 800",
                           "maxLineQty 50", "timestamp true", "timeMode time", "decimal 3", "fixedDecimal true"})
    EXPECT_TRUE(File.contains(QString::fromLatin1(Line))) << Line << "\n" << File.toStdString();
}

}  // namespace

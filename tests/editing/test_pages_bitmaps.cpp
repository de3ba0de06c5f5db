// The property pages of the bitmap slider, bitmap button and bitmap switch,
// operated on real instruments in edit mode: their rows, the free text and
// number that follow the mode, the greyed size that follows the first
// picture, and what a language switch keeps.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "core/uPoCatalog.h"
#include "editing/pages/uEEBMPButton.h"
#include "editing/pages/uEEBMPSlider.h"
#include "editing/pages/uEEBMPSwitch.h"
#include "editing/page_test_helpers.h"
#include "editing/uEELXControls.h"
#include "editing/uEditMode.h"
#include "instruments/kinds/bmpbutton/uLXBMPButton.h"
#include "instruments/kinds/bmpslider/uLXBMPSlider.h"
#include "instruments/kinds/bmpswitch/uLXBMPSwitch.h"
#include "shell/EditFixture.h"
#include "shell/uFileHandling.h"
#include "shell/uLanguage.h"
#include "shell/uSheet.h"

namespace {

using K = TEERowKind;

// The three pages as the page tables list them.
struct TBmpPageCase {
  const char* Name;
  // The tests compare this address with the one the page accessor returns, so it has to point at
  // the shared page itself and not at a copy.
  TEEPage* Page;
  // Factory of the matching instrument. It returns the base type, so a caller that needs the
  // concrete class has to cast.
  TLXElement* (*Create)();
  // Typed by hand and not taken from Kinds, so a row added to or dropped from one of the two makes
  // the table test fail.
  size_t RowCount;
  int DescrHeight;
  std::vector<TEERowKind> Kinds;
};

// These eight rows fill entries 0 to 7 of the three pages. The tests rely on that order by number:
// entry 2 is the name row that carries the reload hook, entry 5 the position and entry 6 the
// greyed size. Inserting a row here shifts those numbers and all the ones further down.
const std::vector<TEERowKind> BmpPageHeadKinds{K::TitleActive, K::Line,    K::TextCheck, K::OutputCheck,
                                               K::Line,        K::IntPair, K::IntPair,   K::Line};
// The description is the last row but one, which is why the tests reach it as size() - 2 whatever
// the length of the page.
const std::vector<TEERowKind> BmpPageTailKinds{K::Line,     K::Check, K::Line,        K::Font, K::Color,
                                               K::IntField, K::Line,  K::Description, K::Line};

// Joins head, middle and tail in page order. The button's eight middle rows give 8 + 8 + 9 = 25,
// the switch's nine give 26 and the slider's fifteen give 32, the row counts in the cases below.
std::vector<TEERowKind> BmpPageKinds(std::vector<TEERowKind> Middle) {
  std::vector<TEERowKind> All = BmpPageHeadKinds;
  All.insert(All.end(), Middle.begin(), Middle.end());
  All.insert(All.end(), BmpPageTailKinds.begin(), BmpPageTailKinds.end());
  return All;
}

// The middle rows start at entry 8. On the button and the switch the first picture is therefore
// entry 13 (mode, text, number, line and subtitle come before it), on the slider it is entry 11
// (orientation, line and subtitle).
std::vector<TBmpPageCase> BmpPageCases() {
  return {
      {"slider", &EEBMPSlider(), &TLXBmpSlider::ElemCreate, 32, 120,
       BmpPageKinds({K::Choice, K::Line, K::SubTitle, K::PictureFile, K::PictureFile, K::PictureFile, K::PictureFile,
                     K::Line, K::IntPair, K::IntField, K::Line, K::IntField, K::RealPair, K::IntField, K::Check})},
      {"button", &EEBMPButton(), &TLXBmpButton::ElemCreate, 25, 200,
       BmpPageKinds(
           {K::Choice, K::Text, K::RealField, K::Line, K::SubTitle, K::PictureFile, K::PictureFile, K::PictureFile})},
      {"switch", &EEBMPSwitch(), &TLXBmpSwitch::ElemCreate, 26, 180,
       BmpPageKinds({K::Choice, K::Text, K::RealField, K::Line, K::SubTitle, K::PictureFile, K::PictureFile,
                     K::PictureFile, K::PictureFile})}};
}

class BmpPagesEnv : public edtest::TPageEnv {
 protected:
  void SetUp() override { EditEnv::SetUp(); }
  // The captions expected in these tests are German, so the language goes back to "de" for the
  // next test even when this one switched it. It happens before the base class takes its
  // environment down.
  void TearDown() override {
    Language->SetLanguage("de");
    EditEnv::TearDown();
  }

  // T is not checked against Create: the static_cast trusts the caller to name the class the
  // factory builds, or a base of it.
  template <class T>
  static T* Place(TLXElement* (*Create)(), int X = 200, int Y = 150) {
    auto* E = static_cast<T*>(Create());
    E->move(X, Y);
    Comp(E)->UpdateSnapshot();
    return E;
  }
  // Opens the instrument's page as a user does: a click on it.
  static void Open(TLXElement* E) {
    // Being a void helper, this can use ASSERT, but a failed one leaves Open alone and the calling
    // test runs on. The events are processed before the checks so that work queued by the click is
    // done by then.
    Click(Mid(E));
    QCoreApplication::processEvents();
    ASSERT_EQ(SelectionCount, 1);
    ASSERT_EQ(CurrentListing, E->GetEditListing());
    ASSERT_FALSE(MainForm->PanelProperties->isHidden());
  }

  // Picks a list entry as a user would. QComboBox emits activated only for user interaction, so
  // setCurrentIndex alone would not reach a handler connected to that signal; it is emitted by
  // hand after the index is set.
  static void Choose(TEEEintrag* E, int Index) {
    auto* Box = dynamic_cast<TEEEAuswahlbox*>(E);
    ASSERT_NE(Box, nullptr);
    Box->Choice->setCurrentIndex(Index);
    emit Box->Choice->activated(Index);
  }
  // Serves any row with two whole numbers, not just the size: the tests also use it for the
  // position (entry 5) and the slider's end offsets (entry 16). It yields null for a row of
  // another kind.
  static TEEEIntPaar* SizeOf(TEEEintrag* E) { return dynamic_cast<TEEEIntPaar*>(E); }
  // A row that is no number pair gives two empty strings, so a comparison with real numbers fails
  // instead of dereferencing null.
  static std::pair<QString, QString> Shown(TEEEintrag* E) {
    TEEEIntPaar* P = SizeOf(E);
    if (!P) return {};
    return {P->FirstField->text(), P->SecondField->text()};
  }
  static std::pair<QString, QString> SizeText(const TLXElement* E) {
    return {QString::number(E->width()), QString::number(E->height())};
  }
  // Writes a plain picture of the given size and returns its full path. QImage picks the file
  // format from the suffix of Name. The check is an EXPECT because ASSERT does not compile in a
  // function that returns a value.
  QString WriteBmpPicture(const QString& Name, QSize Size) {
    QImage Img(Size, QImage::Format_RGB32);
    Img.fill(Qt::darkCyan);
    EXPECT_TRUE(Img.save(Path(Name)));
    return Path(Name);
  }

  // Counts the page's reloads through its name row, and keeps the selection
  // frame's size each reload saw.
  struct TReloads {
    int Count = 0;
    std::vector<QSize> FrameAtLoad;
  };
  // Takes over the OnLoaded hook of entry 2. The lambda holds R by reference, so StopWatching has
  // to run before R goes out of scope. Watching again with the same R goes on counting from its
  // present values. Without a selection frame the invalid size QSize() is recorded, which equals
  // no drawn frame.
  static void WatchReloads(TEEListing* L, TReloads& R) {
    L->Entries[2]->OnLoaded = [&R](TFLObject*) {
      ++R.Count;
      R.FrameAtLoad.push_back(SelectionFrames[0] ? SelectionFrames[0]->size() : QSize());
    };
  }
  // Clears the hook; it does not put back one that was set before WatchReloads.
  static void StopWatching(TEEListing* L) { L->Entries[2]->OnLoaded = nullptr; }
};

// ---------------------------------------------------------------- the tables

TEST_F(BmpPagesEnv, EachPageHasTheRowsCaptionsAndHeightsOfItsTable) {
  for (const TBmpPageCase& C : BmpPageCases()) {
    SCOPED_TRACE(C.Name);
    ASSERT_NE(C.Page->Listing(), nullptr);
    const auto& E = C.Page->Listing()->Entries;
    ASSERT_EQ(E.size(), C.RowCount);
    // Checked before the loop because the loop indexes Kinds by the page's rows; a shorter list
    // would be read past its end.
    ASSERT_EQ(C.Kinds.size(), C.RowCount);
    for (size_t I = 0; I < E.size(); ++I)
      EXPECT_TRUE(EEEntryIsKind(E[I], C.Kinds[I])) << "row " << I + 1 << " is no " << EERowKindName(C.Kinds[I]);
    EXPECT_EQ(E[E.size() - 2]->height(), C.DescrHeight);
    // The size is shown, never typed.
    TEEEIntPaar* Size = SizeOf(E[6]);
    ASSERT_NE(Size, nullptr);
    EXPECT_FALSE(Size->FirstField->isEnabled());
    EXPECT_FALSE(Size->SecondField->isEnabled());
    EXPECT_EQ(Size->FirstLabel->text(), QStringLiteral("Breite"));
    EXPECT_EQ(Size->SecondLabel->text(), QString::fromUtf8("Höhe"));
    EXPECT_EQ(SizeOf(E[5])->FirstLabel->text(), QStringLiteral("X ="));
    // The picture group's title is plain, not bold like the page title.
    const auto Sub = std::find_if(E.begin(), E.end(), [](TEEEintrag* X) { return EEEntryIsKind(X, K::SubTitle); });
    ASSERT_NE(Sub, E.end());
    auto* SubTitle = static_cast<TEEESubTitel*>(*Sub);
    EXPECT_FALSE(SubTitle->Caption->font().bold());
    // Entry 0 is the page title, checked as the bold counterpart, so the subtitle test cannot pass
    // merely because no caption is bold.
    EXPECT_TRUE(static_cast<TEEETitelActive*>(E[0])->Caption->font().bold());
    EXPECT_EQ(slxbmpdarstellung.Q(), QString::fromUtf8("Bitmapdateien für Instrumentendarstellung"));
    EXPECT_EQ(SubTitle->Caption->text(), EECaption(slxbmpdarstellung.Q()));
    // No description claims a function is for Windows only.
    for (const char* Code : {"de", "en", "zh"}) {
      const TPoCatalog* Cat = BuiltInCatalogue(std::string("Lumatra.") + Code);
      ASSERT_NE(Cat, nullptr);
      for (const TEERow& R : C.Page->Rows)
        if (R.Kind == K::Description) {
          ASSERT_NE(Cat->Entry(R.Caption->Key()), nullptr);
          EXPECT_EQ(QString::fromStdString(R.Caption->Str()).indexOf(QStringLiteral("Windows")), -1);
        }
    }
    EXPECT_EQ(static_cast<TEEEBeschreibung*>(E[E.size() - 2])->Memo->toPlainText().indexOf(QStringLiteral("Windows")),
              -1);
  }
  // The texts a careless build gets wrong.
  const auto& S = EEBMPSlider().Listing()->Entries;
  // Entry 13 is the third of the slider's four pictures, which take entries 11 to 14.
  EXPECT_EQ(LabelText(S[13]), QStringLiteral("Hintergr. markiert"));
  auto* Offsets = SizeOf(S[16]);
  ASSERT_NE(Offsets, nullptr);
  EXPECT_EQ(Offsets->Caption->text(), QStringLiteral("Versatz Anschlag"));
  EXPECT_EQ(Offsets->FirstLabel->text(), QStringLiteral("unterer"));
  EXPECT_EQ(Offsets->SecondLabel->text(), QStringLiteral("oberer"));
  auto* Range = dynamic_cast<TEEERealPaar*>(S[20]);
  ASSERT_NE(Range, nullptr);
  EXPECT_EQ(Range->FirstLabel->text(), QStringLiteral("Min"));
  EXPECT_EQ(Range->SecondLabel->text(), QStringLiteral("Max"));
  auto* Fixed = dynamic_cast<TEEEAuswahlFeld*>(S[22]);
  ASSERT_NE(Fixed, nullptr);
  EXPECT_EQ(Fixed->Caption->text(), QStringLiteral("Feste Kommastellen"));
  // This row carries its text in the caption on the left, so the box itself has none. Entry 24
  // below is the other way to do it, with the word on the box.
  EXPECT_TRUE(Fixed->Check->text().isEmpty());
  auto* Anim = dynamic_cast<TEEEAuswahlFeld*>(S[24]);
  ASSERT_NE(Anim, nullptr);
  EXPECT_EQ(Anim->Check->text(), QStringLiteral("zeigen"));
  EXPECT_EQ(EEBMPSlider().ChoiceList(), (QStringList{QStringLiteral("Horizontal"), QStringLiteral("Vertikal")}));
  EXPECT_EQ(EEBMPButton().ChoiceList(),
            (QStringList{QStringLiteral("Standard (F1)"), QStringLiteral("Ein-Aus-Signal (F1+F0)"),
                         QStringLiteral("Freitext Zeichen (S)"), QStringLiteral("Freitext Zahl (F)")}));
  EXPECT_EQ(EEBMPSwitch().ChoiceList(),
            (QStringList{QStringLiteral("Standard (F)"), QStringLiteral("Freitext Zeichen (S)"),
                         QStringLiteral("Freitext Zahl (F)")}));
  EXPECT_EQ(LabelText(EEBMPButton().FreeTextEntry()), QStringLiteral("Ausgabetext (S):"));
  EXPECT_EQ(LabelText(EEBMPSwitch().FreeNumberEntry()), QStringLiteral("Ausgabewert (F):"));
  EXPECT_EQ(LabelText(EEBMPButton().FirstPictureEntry()), QString::fromUtf8("Taster ungedrückt"));
  EXPECT_EQ(LabelText(EEBMPSwitch().FirstPictureEntry()), QStringLiteral("Schaltstellung 0"));
  EXPECT_EQ(LabelText(EEBMPSlider().FirstPictureEntry()), QStringLiteral("Hintergrund"));
}

TEST_F(BmpPagesEnv, BuildAllRunsButtonSwitchThenSlider) {
  std::vector<std::string> Names;
  // Filters the registry down to the three pages but keeps its order, so other pages may be
  // registered between them without breaking the test.
  for (TEEPage* P : EELXControls.Registered())
    if (P == &EEBMPButton() || P == &EEBMPSwitch() || P == &EEBMPSlider()) Names.push_back(P->Name);
  EXPECT_EQ(Names, (std::vector<std::string>{"TEEBMPButton", "TEEBMPSwitch", "TEEBMPSlider"}));
  // Each kind finds its own page.
  for (const TBmpPageCase& C : BmpPageCases()) {
    SCOPED_TRACE(C.Name);
    // The instrument is neither placed nor selected: GetEditListing has to answer without a page
    // being open. It is deleted at once so that the next kind starts without it.
    TLXElement* E = C.Create();
    EXPECT_EQ(E->GetEditListing(), C.Page->Listing());
    delete E;
  }
}

// ---------------------------------------------------------------- the mode rows

TEST_F(BmpPagesEnv, TheFreeRowOfTheModeShowsRightUnderModus) {
  struct Case {
    const char* Kind;
    int Mode;
    bool Text, Number;
  };
  // Button modes run from 0 to 3 and switch modes from 0 to 2, so the same number means different
  // things: mode 1 shows no free row on the button but the text row on the switch. Mode 7 lies
  // outside the list and has to show neither row. It comes last, after a switch case, so the
  // button page is opened again for it.
  const Case Cases[] = {{"button", 0, false, false}, {"button", 1, false, false}, {"button", 2, true, false},
                        {"button", 3, false, true},  {"switch", 0, false, false}, {"switch", 1, true, false},
                        {"switch", 2, false, true},  {"button", 7, false, false}};
  auto* Button = Place<TLXBmpButton>(&TLXBmpButton::ElemCreate, 100, 100);
  auto* Switch = Place<TLXBmpSwitch>(&TLXBmpSwitch::ElemCreate, 400, 100);
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Kind << " mode " << C.Mode);
    const bool IsButton = std::string(C.Kind) == "button";
    TLXBmpModeElement* E = IsButton ? static_cast<TLXBmpModeElement*>(Button) : Switch;
    TEEPage& P = IsButton ? static_cast<TEEPage&>(EEBMPButton()) : EEBMPSwitch();
    // The mode is set on the instrument and not through the page, so the rows have to follow from
    // loading the page. The click on an empty spot drops the selection first, which makes Open a
    // fresh selection even when the same instrument was open before.
    E->SetMode(C.Mode);
    Click(EmptySpot());
    Open(E);
    // Both pages are asked with the button page's ids, so the switch page has to keep its mode and
    // free rows under the same ones.
    TEEEintrag* Mode = P.KeptOne(TEEBMPButton::IdMode);
    TEEEintrag* Text = P.KeptOne(TEEBMPButton::IdFreeText);
    TEEEintrag* Number = P.KeptOne(TEEBMPButton::IdFreeNumber);
    // isHidden reports the row's own hidden state. isVisible would also be false when a parent is
    // not on screen.
    EXPECT_EQ(!Text->isHidden(), C.Text);
    EXPECT_EQ(!Number->isHidden(), C.Number);
    // Both free rows are expected at this same y. In button mode 3 the hidden text row must take
    // no space, so the number row moves up to where the text row stands in mode 2.
    const int Under = Mode->y() + Mode->height();
    if (C.Text) {
      EXPECT_EQ(Text->y(), Under);
    }
    if (C.Number) {
      EXPECT_EQ(Number->y(), Under);
    }
    ExpectStacked(P.Listing());
  }
  // Picked on the page: "Freitext Zahl (F)" then "Standard (F1)" closes the gap.
  Click(EmptySpot());
  Open(Button);
  Choose(EEBMPButton().ModeEntry(), 3);
  EXPECT_EQ(Button->Mode, TLXBmpButton::bmFreeNumber);
  EXPECT_FALSE(EEBMPButton().FreeNumberEntry()->isHidden());
  EXPECT_TRUE(EEBMPButton().FreeTextEntry()->isHidden());
  auto* Number = dynamic_cast<TEEERealFeld*>(EEBMPButton().FreeNumberEntry());
  ASSERT_NE(Number, nullptr);
  // Typed with the decimal comma: "7,5" has to arrive in the instrument as 7.5.
  TypeEnter(Number->ValueField, QStringLiteral("7,5"));
  EXPECT_DOUBLE_EQ(Button->FreeNumber, 7.5);
  Choose(EEBMPButton().ModeEntry(), 0);
  EXPECT_EQ(Button->Mode, TLXBmpButton::bmStandard);
  EXPECT_TRUE(EEBMPButton().FreeNumberEntry()->isHidden());
  EXPECT_TRUE(EEBMPButton().FreeTextEntry()->isHidden());
  ExpectStacked(EEBMPButton().Listing());
  // The switch's text typed on the page is saved with its mode.
  Click(EmptySpot());
  Open(Switch);
  Choose(EEBMPSwitch().ModeEntry(), 1);
  auto* Text = dynamic_cast<TEEEZeichenfeld*>(EEBMPSwitch().FreeTextEntry());
  ASSERT_NE(Text, nullptr);
  ASSERT_FALSE(Text->isHidden());
  TypeEnter(Text->Field, QStringLiteral("LAMP"));
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("bmp.visu")));
  QFile F(Path("bmp.visu"));
  // Opened without QIODevice::Text, so the bytes are compared as they were written, with a bare
  // line feed between the mode and the text that follows it.
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  const QByteArray Saved = F.readAll();
  EXPECT_TRUE(Saved.contains("mode freeText\nfreeText \"LAMP\"")) << Saved.toStdString();
}

// ---------------------------------------------------------------- typed and shown

TEST_F(BmpPagesEnv, AFirstPictureRedrawsThenReloadsTheGreyedSize) {
  struct Case {
    const char* Name;
    TLXElement* (*Create)();
    TEEPage* Page;
    int Row;  // the first picture's entry
    TEEEintrag* First;
  };
  const Case Cases[] = {{"button", &TLXBmpButton::ElemCreate, &EEBMPButton(), 13, EEBMPButton().FirstPictureEntry()},
                        {"switch", &TLXBmpSwitch::ElemCreate, &EEBMPSwitch(), 13, EEBMPSwitch().FirstPictureEntry()},
                        {"slider", &TLXBmpSlider::ElemCreate, &EEBMPSlider(), 11, EEBMPSlider().FirstPictureEntry()}};
  const QString Picture = WriteBmpPicture(QStringLiteral("wide.png"), QSize(120, 50));
  int X = 100;
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TLXElement* E = Place<TLXElement>(C.Create, X, 120);
    // The instruments stay on the sheet, so they are set at x = 100, 350 and 600, where a click on
    // the middle of one does not land on its predecessor.
    X += 250;
    Click(EmptySpot());
    Open(E);
    TEEListing* L = C.Page->Listing();
    // Ties the fixed row number to the page's own idea of its first picture. If rows are inserted
    // above it, this stops the test before it types into the wrong field.
    ASSERT_EQ(L->Entries[size_t(C.Row)], C.First);
    const QSize FrameBefore = SelectionFrames[0]->size();
    // The expected end size is 120 + 2 * 6 = 132 by 50 + 2 * 6 = 62. An instrument that began with
    // it would pass without having changed.
    ASSERT_NE(E->size(), QSize(132, 62));
    TReloads Reloads;
    WatchReloads(L, Reloads);
    auto* Pic = dynamic_cast<TEEEBildDatei*>(L->Entries[size_t(C.Row)]);
    ASSERT_NE(Pic, nullptr);
    TypeEnter(Pic->Field, Picture);
    StopWatching(L);
    // The picture plus the frame of 6 on each side.
    EXPECT_EQ(E->size(), QSize(132, 62));
    EXPECT_EQ(Shown(L->Entries[6]), (std::pair<QString, QString>{"132", "62"}));
    // One reload, and the frames were already drawn round the new size.
    ASSERT_EQ(Reloads.Count, 1);
    // The frame size was recorded inside the reload. Differing from the old size and matching the
    // final one shows that the redraw came first; with the order reversed the reload would have
    // seen FrameBefore.
    EXPECT_NE(Reloads.FrameAtLoad[0], FrameBefore);
    EXPECT_EQ(Reloads.FrameAtLoad[0], SelectionFrames[0]->size());
    EXPECT_FALSE(SizeOf(L->Entries[6])->FirstField->isEnabled());
    // The second picture changes no size and reloads nothing.
    WatchReloads(L, Reloads);
    auto* Second = dynamic_cast<TEEEBildDatei*>(L->Entries[size_t(C.Row) + 1]);
    ASSERT_NE(Second, nullptr);
    TypeEnter(Second->Field, Picture);
    StopWatching(L);
    EXPECT_EQ(Reloads.Count, 1);
  }
}

TEST_F(BmpPagesEnv, OrientationAndStepsShowWhatTheSliderTook) {
  auto* S = Place<TLXBmpSlider>(&TLXBmpSlider::ElemCreate);
  Open(S);
  TEEListing* L = EEBMPSlider().Listing();
  // The choice below picks index 0, Horizontal. A slider that was horizontal already would leave
  // nothing to observe.
  ASSERT_TRUE(S->IsVert);
  // A stale size in the greyed fields is replaced by the reload.
  SizeOf(L->Entries[6])->FirstField->setText(QStringLiteral("0"));
  TReloads Reloads;
  WatchReloads(L, Reloads);
  Choose(EEBMPSlider().OrientationEntry(), 0);
  StopWatching(L);
  EXPECT_FALSE(S->IsVert);
  EXPECT_EQ(Reloads.Count, 1);
  ASSERT_EQ(Reloads.FrameAtLoad.size(), 1u);
  EXPECT_EQ(Reloads.FrameAtLoad[0], SelectionFrames[0]->size());
  // Compared with the instrument's actual size, so the stale "0" typed above has to be gone after
  // the reload.
  EXPECT_EQ(Shown(L->Entries[6]), SizeText(S));
  auto* Orientation = dynamic_cast<TEEEAuswahlbox*>(EEBMPSlider().OrientationEntry());
  EXPECT_EQ(Orientation->Choice->currentText(), QStringLiteral("Horizontal"));
  // No page limit on the steps: the slider keeps what it is given, the field shows it.
  auto* Steps = dynamic_cast<TEEEIntFeld*>(L->Entries[19]);
  ASSERT_NE(Steps, nullptr);
  EXPECT_EQ(LabelText(Steps), QStringLiteral("Schritte Schieber"));
  TypeEnter(Steps->ValueField, QStringLiteral("0"));
  EXPECT_EQ(S->SlideSteps, 0);
  EXPECT_EQ(Steps->ValueField->text(), QStringLiteral("0"));
  // The end offsets go to their own settings.
  auto* Offsets = SizeOf(L->Entries[16]);
  // Two different values, one of them negative, so swapped fields or a lost sign would show up in
  // the checks.
  TypeEnter(Offsets->FirstField, QStringLiteral("3"));
  TypeEnter(Offsets->SecondField, QStringLiteral("-4"));
  EXPECT_EQ(S->EndOffset1, 3);
  EXPECT_EQ(S->EndOffset2, -4);
  // The decimals are clamped by the slider and shown as clamped.
  auto* Decimals = dynamic_cast<TEEEIntFeld*>(L->Entries[21]);
  ASSERT_NE(Decimals, nullptr);
  // 25 lies above the slider's limit and comes back as 20. The second check needs the field to be
  // refreshed from the instrument after the entry, or it would still read 25.
  TypeEnter(Decimals->ValueField, QStringLiteral("25"));
  EXPECT_EQ(S->Decimal, 20);
  EXPECT_EQ(Decimals->ValueField->text(), QStringLiteral("20"));
}

TEST_F(BmpPagesEnv, ThePositionRedrawsTheFrameWithoutAReload) {
  auto* B = Place<TLXBmpButton>(&TLXBmpButton::ElemCreate, 150, 150);
  Open(B);
  TEEListing* L = EEBMPButton().Listing();
  const QPoint Before = SelectionFrames[0]->pos();
  TReloads Reloads;
  WatchReloads(L, Reloads);
  TypeEnter(SizeOf(L->Entries[5])->FirstField, QStringLiteral("260"));
  StopWatching(L);
  EXPECT_EQ(B->x(), 260);
  // Measured as a difference, because the frame need not start at the instrument's own x: moving
  // from 150 to 260 has to shift it by 110.
  EXPECT_EQ(SelectionFrames[0]->x() - Before.x(), 110);
  EXPECT_EQ(Reloads.Count, 0);
}

// ---------------------------------------------------------------- the "active" box

TEST_F(BmpPagesEnv, TheSizeStaysGreyedWhenTheInstrumentIsActiveAgain) {
  int X = 100;
  for (const TBmpPageCase& C : BmpPageCases()) {
    SCOPED_TRACE(C.Name);
    TLXElement* E = Place<TLXElement>(C.Create, X, 120);
    X += 250;
    Click(EmptySpot());
    Open(E);
    const auto& Entries = C.Page->Listing()->Entries;
    auto* Active = static_cast<TEEETitelActive*>(Entries[0]);
    TEEEIntPaar* Size = SizeOf(Entries[6]);
    // The box toggles: this click makes the instrument inactive and the next one active again.
    // Re-enabling the rows must bring back the position (entry 5) but not the size (entry 6),
    // whose fields are greyed for their own reason.
    Active->Check->click();
    EXPECT_TRUE(E->Disabled);
    EXPECT_FALSE(Entries[5]->isEnabled());
    Active->Check->click();
    EXPECT_FALSE(E->Disabled);
    EXPECT_TRUE(Entries[5]->isEnabled());
    EXPECT_TRUE(SizeOf(Entries[5])->FirstField->isEnabled());
    EXPECT_FALSE(Size->FirstField->isEnabled());
    EXPECT_FALSE(Size->SecondField->isEnabled());
    // The description is also expected to be disabled while the instrument is active.
    EXPECT_FALSE(Entries[Entries.size() - 2]->isEnabled());
    // Shown again for an inactive instrument and then activated: still greyed.
    E->SetDisabled(true);
    Click(EmptySpot());
    Open(E);
    Active->Check->click();
    EXPECT_FALSE(Size->FirstField->isEnabled());
    EXPECT_FALSE(Size->SecondField->isEnabled());
  }
}

// ---------------------------------------------------------------- a language switch

TEST_F(BmpPagesEnv, ALanguageSwitchTranslatesTheChoicesAndKeepsTheBindings) {
  auto* B = Place<TLXBmpButton>(&TLXBmpButton::ElemCreate);
  Open(B);
  TEEEintrag* ModeBefore = EEBMPButton().ModeEntry();
  ASSERT_TRUE(Language->SetLanguage("en"));
  // The same row object has to survive the switch: translation changes texts in place, and a
  // rebuilt row would leave pointers to the old one behind.
  EXPECT_EQ(EEBMPButton().ModeEntry(), ModeBefore);
  EXPECT_EQ(EEBMPButton().ChoiceList(),
            (QStringList{QStringLiteral("Standard (F1)"), QStringLiteral("On-off signal (F1+F0)"),
                         QStringLiteral("Free text (S)"), QStringLiteral("Free number (F)")}));
  // The slider and switch pages are not open at this point, yet their choices have to be
  // translated too.
  EXPECT_EQ(EEBMPSlider().ChoiceList(), (QStringList{QStringLiteral("Horizontal"), QStringLiteral("Vertical")}));
  EXPECT_EQ(EEBMPSwitch().ChoiceList().front(), QStringLiteral("Standard (F)"));
  EXPECT_EQ(LabelText(EEBMPButton().FreeTextEntry()), QStringLiteral("Output text (S):"));
  // The page on show keeps working: the mode still picks the free row.
  EXPECT_EQ(CurrentListing, BmpButtonListing);
  // Index 2 is the free text under its new caption; the modes go by position in the list, so
  // translating the captions must not change what a choice sets.
  Choose(EEBMPButton().ModeEntry(), 2);
  EXPECT_EQ(B->Mode, TLXBmpButton::bmFreeText);
  EXPECT_FALSE(EEBMPButton().FreeTextEntry()->isHidden());
  EXPECT_TRUE(EEBMPButton().FreeNumberEntry()->isHidden());
  ExpectStacked(BmpButtonListing);
}

// ---------------------------------------------------------------- pictures

TEST_F(BmpPagesEnv, Pictures) {
  // Writes pictures for viewing and compares nothing with a stored image. It is skipped unless the
  // variable names a folder, which has to exist, since saving a pixmap does not create one.
  const QString Folder = qEnvironmentVariable("LUMATRA_SHOTS");
  if (Folder.isEmpty()) GTEST_SKIP() << "LUMATRA_SHOTS names no folder";
  auto* B = Place<TLXBmpButton>(&TLXBmpButton::ElemCreate);
  // This mode brings up the free number row, so the picture shows it with the value 12.5.
  B->SetMode(TLXBmpButton::bmFreeNumber);
  B->SetFreeNumber(12.5);
  for (const char* Code : {"de", "en"}) {
    ASSERT_TRUE(Language->SetLanguage(Code));
    // Selecting the button anew after the language switch gives a page loaded in that language,
    // and the picture is taken from it. The files are named by code, for example
    // bmpbutton_page_de.png.
    Click(EmptySpot());
    Open(B);
    ASSERT_FALSE(EEBMPButton().FreeNumberEntry()->isHidden());
    MainForm->PanelProperties->grab().save(Folder + QStringLiteral("/bmpbutton_page_%1.png").arg(QLatin1String(Code)));
  }
}

}  // namespace

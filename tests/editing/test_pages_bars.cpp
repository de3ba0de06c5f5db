// The pages of the bargraph, the multi-LED and the string send, on the real
// main window in edit mode: their rows, the rows the bargraph's mode shows,
// what a typed value does to the instrument and the page, and the keys the
// rows store under.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "editing/pages/uEEBarGraph.h"
#include "editing/pages/uEEMultiLED.h"
#include "editing/pages/uEEStringSend.h"
#include "editing/page_test_helpers.h"
#include "editing/uEELXControls.h"
#include "editing/uEditMode.h"
#include "instruments/kinds/bargraph/uLXBargraph.h"
#include "instruments/kinds/multiled/uLXMultiLED.h"
#include "instruments/kinds/stringsend/uLXStringSend.h"
#include "shell/EditFixture.h"
#include "shell/uFileHandling.h"
#include "shell/uLanguage.h"
#include "shell/uSheet.h"

namespace {

// Counts the selection frame's redraws. Each redraw raises the frame; a
// hidden sibling raised after it makes the next raise count again.
class TBarsRedrawCounter final : public QObject {
 public:
  // The frame needs a parent widget, in which the sibling is placed next to it. The log is kept by
  // reference and must outlive the counter.
  TBarsRedrawCounter(QWidget* Frame, std::string& Log) : FFrame(Frame), FLog(Log) {
    FSibling = new QWidget(Frame->parentWidget());
    FSibling->hide();
    FSibling->raise();
    Frame->installEventFilter(this);
  }
  ~TBarsRedrawCounter() override {
    // Either widget may have been deleted along with its parent by now. The guarded pointers are
    // then null, so the filter is left alone and the delete does nothing.
    if (FFrame) FFrame->removeEventFilter(this);
    delete FSibling;
  }

 protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::ZOrderChange) {
      FLog += 'D';
      FSibling->raise();
    }
    // The event is only watched; returning false lets the frame handle it as usual.
    return false;
  }

 private:
  QPointer<QWidget> FFrame;
  QPointer<QWidget> FSibling;
  std::string& FLog;
};

// The three pages keep their name row under one id.
constexpr int BarsNameRow = TEEBarGraph::IdName;
// Watch and TearDown find the name row of any of the three pages by this one id, so a differing id
// must stop the build.
static_assert(BarsNameRow == TEEMultiLED::IdName && BarsNameRow == TEEStringSend::IdName);

class BarsPages : public edtest::TPageEnv {
 protected:
  void SetUp() override { EditEnv::SetUp(); }
  void TearDown() override {
    // The counter goes first, while the frame it filters still exists. The load callbacks go next:
    // they capture this fixture, but the pages are reached through global functions and outlast
    // it.
    Redraws.reset();
    for (TEEPage* P : {static_cast<TEEPage*>(&EEBarGraph()), static_cast<TEEPage*>(&EEMultiLED()),
                       static_cast<TEEPage*>(&EEStringSend())})
      if (TEEEintrag* E = P->KeptOne(BarsNameRow)) E->OnLoaded = nullptr;
    EditEnv::TearDown();
  }

  // Places E and clicks it as a user does: it is selected and its page shown.
  void Pick(TLXElement* E, int X = 200, int Y = 150) {
    // The instrument has to be in its place before the click, because the click aims at its
    // middle. The checks afterwards make sure that this very instrument was hit and that its own
    // page came up.
    E->move(X, Y);
    Comp(E)->UpdateSnapshot();
    Click(Mid(E));
    ASSERT_EQ(SelectionCount, 1);
    ASSERT_EQ(SelectedComps[0]->Element.data(), E);
    ASSERT_EQ(CurrentListing, E->GetEditListing());
  }
  // From now on Log gets 'D' for each redraw of the selection frame and 'R'
  // for each reload of the page (seen on its name row, which no rule loads).
  void Watch(TEEPage& Page) {
    // Needs a selected instrument, since the first selection frame is watched. Clearing the log
    // here leaves out the load that the selection itself caused.
    Log.clear();
    Redraws = std::make_unique<TBarsRedrawCounter>(SelectionFrames[0].data(), Log);
    Page.KeptOne(BarsNameRow)->OnLoaded = [this](TFLObject*) { Log += 'R'; };
  }

  // Rows are counted from 1 here, as in the case tables of this file, so row 1 is the title. A
  // number past the end throws instead of reading a wrong entry.
  static TEEEintrag* Row(TEEPage& Page, size_t N) { return Page.Listing()->Entries.at(N - 1); }
  // Null is returned after a failed check, because a function with a result cannot use the fatal
  // assertions. Callers that go on to use the row should check it first.
  template <class T>
  static T* RowAs(TEEPage& Page, size_t N) {
    auto* E = dynamic_cast<T*>(Row(Page, N));
    EXPECT_NE(E, nullptr) << "row " << N;
    return E;
  }
  static QString BoxText(TEEEintrag* E) {
    auto* B = E->findChild<QCheckBox*>();
    return B ? B->text() : QString();
  }
  // Saves the project to the same file on every call and returns its whole text, so the latest
  // state replaces the one before.
  std::string Saved() {
    EXPECT_TRUE(FileHandling->SaveAsFile(PathStd("bars.visu")));
    QFile F(Path("bars.visu"));
    EXPECT_TRUE(F.open(QIODevice::ReadOnly));
    return F.readAll().toStdString();
  }

  // Declared before the counter, which refers to it: members are destroyed in reverse order, so
  // the log goes last.
  std::string Log;
  std::unique_ptr<TBarsRedrawCounter> Redraws;
};

TLXBargraph* BarsNewBarGraph() { return static_cast<TLXBargraph*>(TLXBargraph::ElemCreate()); }
TLXMultiLED* BarsNewMultiLED() { return static_cast<TLXMultiLED*>(TLXMultiLED::ElemCreate()); }
TLXStringSend* BarsNewStringSend() { return static_cast<TLXStringSend*>(TLXStringSend::ElemCreate()); }

// ---------------------------------------------------------------- the tables

TEST_F(BarsPages, EachPageHasItsRowsCaptionsAndDescription) {
  struct Case {
    TEEPage* Page;
    size_t Rows;
    int DescrHeight;
    const char* Title;
  };
  const Case Cases[] = {{&EEBarGraph(), 35, 140, "Balkenanzeige"},
                        {&EEMultiLED(), 21, 200, "LED-Leiste"},
                        {&EEStringSend(), 18, 120, "Zeichenausgabe"}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Page->Name);
    ASSERT_NE(C.Page->Listing(), nullptr);
    const auto& E = C.Page->Listing()->Entries;
    // The checks below pick rows by fixed numbers, so a table of another length ends the test
    // here.
    ASSERT_EQ(E.size(), C.Rows);
    EXPECT_EQ(LabelText(E[0]), QString::fromUtf8(C.Title));
    // The description is the last row but one, with only a line after it.
    auto* Descr = dynamic_cast<TEEEBeschreibung*>(E[C.Rows - 2]);
    ASSERT_NE(Descr, nullptr);
    EXPECT_EQ(Descr->height(), C.DescrHeight);
    // A help sentence about another system would be false here.
    EXPECT_FALSE(Descr->Memo->toPlainText().contains(QStringLiteral("Windows")));
  }
  TEEBarGraph& B = EEBarGraph();
  // The glow rows: one caption twice, told apart by their boxes.
  EXPECT_EQ(LabelText(Row(B, 24)), QStringLiteral("Leuchteffekt"));
  EXPECT_EQ(BoxText(Row(B, 24)), QStringLiteral("Leuchtfarbe"));
  EXPECT_EQ(LabelText(Row(B, 25)), QStringLiteral("Leuchteffekt"));
  EXPECT_EQ(BoxText(Row(B, 25)), QStringLiteral("Schattenfarbe"));
  EXPECT_EQ(LabelText(Row(B, 27)), QStringLiteral("Leuchtfarbe"));
  EXPECT_EQ(LabelText(Row(B, 28)), QStringLiteral("Schattenfarbe"));
  // "Randabstand" labels its fields without blanks, "Position" with.
  auto* Margin = RowAs<TEEEIntPaar>(B, 20);
  ASSERT_NE(Margin, nullptr);
  EXPECT_EQ(Margin->Caption->text(), QStringLiteral("Randabstand"));
  EXPECT_EQ(Margin->FirstLabel->text(), QStringLiteral("X="));
  EXPECT_EQ(Margin->SecondLabel->text(), QStringLiteral("Y="));
  auto* Pos = RowAs<TEEEIntPaar>(B, 11);
  ASSERT_NE(Pos, nullptr);
  EXPECT_EQ(Pos->FirstLabel->text(), QStringLiteral("X ="));
  auto* Range = RowAs<TEEERealPaar>(B, 16);
  ASSERT_NE(Range, nullptr);
  EXPECT_EQ(Range->FirstLabel->text(), QStringLiteral("Min"));
  EXPECT_EQ(Range->SecondLabel->text(), QStringLiteral("Max"));
  auto* Mode = RowAs<TEEEAuswahlbox>(B, 8);
  ASSERT_NE(Mode, nullptr);
  ASSERT_EQ(Mode->Choice->count(), 3);
  EXPECT_EQ(Mode->Choice->itemText(2), QStringLiteral("Ein- und Ausgang"));
  EXPECT_EQ(LabelText(Row(EEMultiLED(), 16)), QStringLiteral("Hintergrundfarbe"));
  EXPECT_EQ(LabelText(Row(EEMultiLED(), 11)), QStringLiteral("Bitbreite"));
  EXPECT_EQ(LabelText(Row(EEStringSend(), 13)), QStringLiteral("Farbe Schriftfeld"));
  // The string send has no row for its text: nothing on its page edits it.
  auto* S = BarsNewStringSend();
  // A text that appears nowhere else on the page, so finding it in a field would mean that some
  // row reads it.
  S->SetEditText("keep");
  Pick(S);
  for (auto* F : EEStringSend().Listing()->ScrollBox->findChildren<QLineEdit*>())
    EXPECT_NE(F->text(), QStringLiteral("keep"));
}

// Every row binds an accessor of its own kind: a fresh instrument's page
// loads in full and stores nothing.
TEST_F(BarsPages, ShowingAFreshInstrumentReadsEveryRowAndStoresNothing) {
  const std::vector<TLXElement*> Fresh{BarsNewBarGraph(), BarsNewMultiLED(), BarsNewStringSend()};
  for (TLXElement* E : Fresh) {
    SCOPED_TRACE(E->metaObject()->className());
    // Reset before the instrument is picked, because picking is what loads the page.
    EEAccessorProbe = {};
    Pick(E);
    EXPECT_EQ(EEAccessorProbe.SetterCalls, 0);
    EXPECT_EQ(EEAccessorProbe.GetterRefusals, 0);
    ExpectStacked(CurrentListing);
    // The selection lets go of the instrument before it is freed.
    TEditPanel::ClearSelection();
    E->Free();
  }
}

// Each row stores under the key its table binds: typed on the page, saved.
TEST_F(BarsPages, TypedValuesAreSavedUnderTheirKeys) {
  struct Case {
    const char* Kind;
    size_t Row;
    int Field;  // which line edit of the row; -1: tick its box
    const char* Typed;
    const char* Saved;
  };
  // The cases build on one another, as the instruments are kept throughout. Typing 7 as the first
  // margin leaves the second at 5; the next case types 4 there and expects the 7 to be still in
  // place.
  const Case Cases[] = {
      {"bar", 3, 0, "Tank", "denom \"Tank\""},
      {"bar", 5, 0, "#9", "outSource \"#9\""},
      {"bar", 6, 0, "bar", "unit \"bar\""},
      {"bar", 16, 0, "-5", "minScale -5"},
      {"bar", 16, 1, "250", "maxScale 250"},
      {"bar", 18, 0, "12", "stepQty 12"},
      {"bar", 19, 0, "3", "stepClearance 3"},
      {"bar", 20, 0, "7", "clearance x=7 y=5"},
      {"bar", 20, 1, "4", "clearance x=7 y=4"},
      {"bar", 22, -1, "", "showAnim true"},
      {"bar", 25, -1, "", "effectB true"},
      {"bar", 29, 0, "$00123456", "scaleBckGndColor $00123456"},
      {"bar", 30, 0, "$00ABCDEF", "bckGndColor $00ABCDEF"},
      {"led", 16, 0, "$00112233", "backGndColor $00112233"},
      {"led", 12, 0, "$00445566", "ledOffColor $00445566"},
      {"led", 18, 0, "3", "framewidth 3"},
      {"send", 3, 0, "Befehl", "denom \"Befehl\""},
      {"send", 4, 0, "#4", "source \"#4\""},
      {"send", 13, 0, "$00ABABAB", "editBackColor $00ABABAB"},
  };
  TLXBargraph* B = BarsNewBarGraph();
  // Both boxes start unticked, so that one click turns them on and "true" appears in the file.
  B->SetEffectB(false);
  B->SetShowAnim(false);
  TLXMultiLED* M = BarsNewMultiLED();
  TLXStringSend* S = BarsNewStringSend();
  // Placed apart, so that a click in the middle of one does not hit another.
  B->move(50, 50), M->move(300, 50), S->move(50, 300);
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Kind << " row " << C.Row);
    const std::string K = C.Kind;
    TLXElement* E = K == "bar" ? static_cast<TLXElement*>(B) : K == "led" ? static_cast<TLXElement*>(M) : S;
    TEEPage& Page = K == "bar"   ? static_cast<TEEPage&>(EEBarGraph())
                    : K == "led" ? static_cast<TEEPage&>(EEMultiLED())
                                 : static_cast<TEEPage&>(EEStringSend());
    // Picked where it already is, which brings its page back after a case for another kind.
    Pick(E, E->x(), E->y());
    TEEEintrag* R = Row(Page, C.Row);
    if (C.Field < 0) {
      auto* Box = R->findChild<QCheckBox*>();
      ASSERT_NE(Box, nullptr);
      ASSERT_FALSE(Box->isChecked());
      Box->click();
    } else {
      const auto Fields = R->findChildren<QLineEdit*>();
      ASSERT_GT(Fields.size(), C.Field);
      TypeEnter(Fields[C.Field], QString::fromUtf8(C.Typed));
    }
    // Searches the whole project file for key and value together, so a value stored under a
    // neighbouring key does not pass.
    EXPECT_NE(Saved().find(C.Saved), std::string::npos) << C.Saved;
  }
}

// ---------------------------------------------------------------- the bargraph's mode

TEST_F(BarsPages, TheBarGraphModeShowsItsChannelRows) {
  TEEBarGraph& P = EEBarGraph();
  TLXBargraph* B = BarsNewBarGraph();
  // Set on the instrument before its page is shown, which tests the rule on loading; the cases
  // below test it on choosing.
  B->SetMode(1);
  Pick(B);
  // Loaded in mode out: the output row only.
  EXPECT_TRUE(P.InputEntry()->isHidden());
  EXPECT_FALSE(P.OutputEntry()->isHidden());
  struct Case {
    int Mode;
    bool In, Out;
  };
  // Chosen on the page; 7 is no mode and leaves the rows of mode 0.
  const Case Cases[] = {{1, false, true}, {2, true, true}, {0, true, false}, {7, true, false}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Mode);
    if (C.Mode <= 2) {
      Choose(P.KeptOne(TEEBarGraph::IdMode), C.Mode);
      // Starts with a number that is no mode, so the comparison fails if the getter leaves it
      // untouched.
      int M = -1;
      B->GetMode(M);
      EXPECT_EQ(M, C.Mode);
    } else {
      // The box offers only 0 to 2. The 7 therefore goes straight to the instrument, and the page
      // is told to load again.
      B->SetMode(C.Mode);
      TPropertyEditor::Refresh();
    }
    EXPECT_EQ(!P.InputEntry()->isHidden(), C.In);
    EXPECT_EQ(!P.OutputEntry()->isHidden(), C.Out);
    ExpectStacked(P.Listing());
  }
  // Mode 2 puts the unit row below both channel rows.
  Choose(P.KeptOne(TEEBarGraph::IdMode), 2);
  // Each row must begin exactly where the one above it ends. A row shown without moving the rest
  // down would overlap them.
  EXPECT_EQ(Row(P, 6)->y(), P.OutputEntry()->y() + P.OutputEntry()->height());
  EXPECT_EQ(P.OutputEntry()->y(), P.InputEntry()->y() + P.InputEntry()->height());
}

// ---------------------------------------------------------------- typed, then shown

TEST_F(BarsPages, TheScaleLabelsResizeTheBarGraphAndThePageShowsIt) {
  TEEBarGraph& P = EEBarGraph();
  TLXBargraph* B = BarsNewBarGraph();
  struct Case {
    int Orientation;
    bool Wider;  // vertical: wider; horizontal: taller
  };
  for (const Case C : {Case{1, true}, Case{0, false}}) {
    SCOPED_TRACE(C.Orientation);
    // Orientation and hidden labels are set before the size is noted, so the growth measured later
    // comes from the labels alone.
    B->SetOrientation(C.Orientation);
    B->SetShowMarks(false);
    Pick(B);
    const QSize Before = B->size();
    Watch(P);
    RowAs<TEEEAuswahlFeld>(P, 14)->Check->click();
    EXPECT_TRUE(B->ShowMarks);
    // One redraw and then one reload. The reload has to happen, as the size row would otherwise
    // still show the old numbers.
    EXPECT_EQ(Log, "DR");
    // Upright, the bar makes room for the labels at the side and grows by their width. Lying down,
    // it grows by their height. The other dimension must not change.
    const QSize Grown = C.Wider ? QSize(Before.width() + B->LabelWidth, Before.height())
                                : QSize(Before.width(), Before.height() + B->LabelHeight);
    EXPECT_EQ(B->size(), Grown);
    // With labels of size zero the comparison above would hold without any growth.
    EXPECT_GT(C.Wider ? B->LabelWidth : B->LabelHeight, 0);
    auto* Size = dynamic_cast<TEEEIntPaar*>(P.KeptOne(TEEBarGraph::IdSize));
    ASSERT_NE(Size, nullptr);
    EXPECT_EQ(Size->FirstField->text(), QString::number(Grown.width()));
    EXPECT_EQ(Size->SecondField->text(), QString::number(Grown.height()));
    TEditPanel::ClearSelection();
  }
}

TEST_F(BarsPages, EachRowRedrawsAndReloadsAsItsRuleSays) {
  struct Case {
    const char* Kind;
    size_t Row;
    const char* Typed;  // null: tick the box
    const char* Log;
  };
  // An empty log means that the value is stored without any further step. Two letters also fix the
  // order: "DR" redraws before it reloads, "RD" the other way round.
  const Case Cases[] = {
      // Bargraph: the caption rows and the orientation resize it.
      {"bar", 3, "Tank", "DR"},
      {"bar", 4, nullptr, "DR"},
      {"bar", 11, "240", "D"},
      {"bar", 12, "60", "D"},
      {"bar", 6, "m", ""},
      {"bar", 18, "20", ""},
      // Multi-LED: the caption flags reload the page, then redraw.
      {"led", 4, nullptr, "RD"},
      {"led", 6, nullptr, "RD"},
      {"led", 8, "230", "D"},
      {"led", 13, "$000000FF", "R"},
      {"led", 11, "9", ""},
      // String send: only position and size redraw.
      {"send", 6, "260", "D"},
      {"send", 7, "150", "D"},
      {"send", 3, "x", ""},
      {"send", 4, "#2", ""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Kind << " row " << C.Row);
    const std::string K = C.Kind;
    // Every case gets a fresh instrument, so a box ticked or a size typed in one case cannot
    // change the result of the next.
    TLXElement* E = K == "bar"   ? static_cast<TLXElement*>(BarsNewBarGraph())
                    : K == "led" ? static_cast<TLXElement*>(BarsNewMultiLED())
                                 : static_cast<TLXElement*>(BarsNewStringSend());
    TEEPage& Page = K == "bar"   ? static_cast<TEEPage&>(EEBarGraph())
                    : K == "led" ? static_cast<TEEPage&>(EEMultiLED())
                                 : static_cast<TEEPage&>(EEStringSend());
    Pick(E);
    // Comes after the selection, whose own redraw and load would otherwise be in the log.
    Watch(Page);
    TEEEintrag* R = Row(Page, C.Row);
    if (C.Typed) {
      auto* F = R->findChild<QLineEdit*>();
      ASSERT_NE(F, nullptr);
      TypeEnter(F, QString::fromUtf8(C.Typed));
    } else {
      auto* Box = R->findChild<QCheckBox*>();
      ASSERT_NE(Box, nullptr);
      Box->click();
    }
    EXPECT_EQ(Log, C.Log);
    // The counter lets go of the frame before the selection is cleared and the instrument freed.
    Redraws.reset();
    TEditPanel::ClearSelection();
    E->Free();
  }
}

TEST_F(BarsPages, TheMultiLEDNameGrowsItByOneCaptionLineAndTheFrameFollows) {
  TEEMultiLED& P = EEMultiLED();
  TLXMultiLED* M = BarsNewMultiLED();
  // With all three captions off, switching on the name adds exactly one line, and the height can
  // be predicted.
  M->SetShowDenom(false);
  M->SetShowSource(false);
  M->SetShowValue(false);
  M->SetDenom("Bits");
  Pick(M);
  const int Before = M->height();
  const int Line = M->CaptionLabel->height();
  ASSERT_GT(Line, 0);
  Watch(P);
  RowAs<TEEEZeichenUAuswahl>(P, 3)->Check->click();
  EXPECT_TRUE(M->ShowDenom);
  EXPECT_EQ(Log, "RD");
  EXPECT_EQ(M->height(), Before + Line);
  auto* Size = dynamic_cast<TEEEIntPaar*>(P.KeptOne(TEEMultiLED::IdSize));
  ASSERT_NE(Size, nullptr);
  EXPECT_EQ(Size->SecondField->text(), QString::number(Before + Line));
  // The frame lies around the instrument's new outline.
  const QRect Frame = SelectionFrames[0]->geometry();
  // The frame is larger than the instrument by the same amount in both directions. A frame left at
  // the old height would break this, because the instrument has grown by one line.
  EXPECT_EQ(Frame.height() - Comp(M)->height(), Frame.width() - Comp(M)->width());
  EXPECT_EQ(Comp(M)->height(), Before + Line);
  EXPECT_TRUE(Frame.contains(Comp(M)->geometry()));
  // Off again: back to the old height.
  RowAs<TEEEZeichenUAuswahl>(P, 3)->Check->click();
  EXPECT_EQ(M->height(), Before);
  // Switching off has to reload the size row as well, not only shrink the instrument.
  EXPECT_EQ(Size->SecondField->text(), QString::number(Before));
}

TEST_F(BarsPages, CountFieldsShowWhatTheSettersKept) {
  struct Case {
    const char* Kind;
    const char* Typed;
    int Kept;
  };
  // The bargraph keeps at least one step; the multi-LED 2..32 LEDs.
  const Case Cases[] = {{"bar", "0", 1},   {"bar", "-4", 1},  {"bar", "25", 25}, {"led", "1", 2},
                        {"led", "40", 32}, {"led", "12", 12}, {"led", "-3", 2}};
  TLXBargraph* B = BarsNewBarGraph();
  TLXMultiLED* M = BarsNewMultiLED();
  // Far enough apart that each can be clicked where it stands while both stay on the sheet.
  B->move(50, 50), M->move(300, 50);
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Kind << " " << C.Typed);
    const bool Bar = std::string(C.Kind) == "bar";
    Pick(Bar ? static_cast<TLXElement*>(B) : M, Bar ? 50 : 300, 50);
    // The step count is row 18 of the bargraph, the number of LEDs row 11 of the multi-LED.
    auto* Field = Bar ? RowAs<TEEEIntFeld>(EEBarGraph(), 18) : RowAs<TEEEIntFeld>(EEMultiLED(), 11);
    ASSERT_NE(Field, nullptr);
    TypeEnter(Field->ValueField, QString::fromLatin1(C.Typed));
    int N = 0;
    if (Bar)
      B->GetStepQty(N);
    else
      M->GetBits(N);
    EXPECT_EQ(N, C.Kept);
    // The field must show the kept number and not the typed one: after 40 for the multi-LED it
    // reads 32, after -4 for the bargraph 1.
    EXPECT_EQ(Field->ValueField->text(), QString::number(C.Kept));
  }
}

TEST_F(BarsPages, TheMultiLEDLightColourShowsItsDarkenedOffColour) {
  TEEMultiLED& P = EEMultiLED();
  TLXMultiLED* M = BarsNewMultiLED();
  Pick(M);
  // The light colour also darkens the off colour; the page shows both.
  auto* Light = RowAs<TEEEFarbe>(P, 13);
  auto* Off = RowAs<TEEEFarbe>(P, 12);
  ASSERT_NE(Light, nullptr);
  ASSERT_NE(Off, nullptr);
  TypeEnter(Light->Field, QStringLiteral("$0000FF"));
  TColor C = 0;
  M->GetLedOffColor(C);
  // The full 0xFF, or 255, of the light colour becomes 0x66, or 102, which is two fifths of it.
  // Nothing was typed into the row of the off colour.
  EXPECT_EQ(C, TColor(0x66));
  EXPECT_EQ(Off->Field->text(), QStringLiteral("$00000066"));
  // Six digits were typed; the field shows the stored colour again with eight.
  EXPECT_EQ(Light->Field->text(), QStringLiteral("$000000FF"));
}

// ---------------------------------------------------------------- languages

TEST_F(BarsPages, AfterALanguageSwitchThePagesSpeakItAndStillStore) {
  TLXBargraph* B = BarsNewBarGraph();
  Pick(B);
  // The switch happens while the bargraph's page is on show, and its rows are used afterwards
  // without picking the instrument again.
  ASSERT_TRUE(Language->SetLanguage("en"));
  TEEBarGraph& P = EEBarGraph();
  EXPECT_EQ(LabelText(Row(P, 1)), QStringLiteral("Bar display"));
  EXPECT_EQ(BoxText(Row(P, 25)), QStringLiteral("Shadow colour"));
  EXPECT_EQ(RowAs<TEEEAuswahlbox>(P, 8)->Choice->itemText(2), QStringLiteral("Input and output"));
  EXPECT_EQ(LabelText(Row(EEMultiLED(), 11)), QStringLiteral("Bit width"));
  EXPECT_EQ(LabelText(Row(EEStringSend(), 1)), QStringLiteral("Text output"));
  // The rows keep their bindings and rules.
  Choose(P.KeptOne(TEEBarGraph::IdMode), 0);
  // New captions alone would not prove much. Choosing a mode here and typing a number below show
  // that rule and accessor still work.
  EXPECT_TRUE(P.OutputEntry()->isHidden());
  TypeEnter(RowAs<TEEEIntFeld>(P, 18)->ValueField, QStringLiteral("8"));
  int Steps = 0;
  B->GetStepQty(Steps);
  EXPECT_EQ(Steps, 8);
  // The captions expected elsewhere are German, so the language is set back.
  Language->SetLanguage("de");
}

TEST_F(BarsPages, Pictures) {
  const QString Folder = qEnvironmentVariable("LUMATRA_SHOTS");
  if (Folder.isEmpty()) GTEST_SKIP() << "LUMATRA_SHOTS names no folder";
  TLXBargraph* B = BarsNewBarGraph();
  // The mode with both channels, so that the picture has the input and the output row in it.
  B->SetMode(2);
  B->SetDenom("Tank");
  B->SetSource("#1");
  B->SetOutSource("#2");
  Pick(B);
  for (const char* Code : {"de", "en"}) {
    Language->SetLanguage(Code);
    // Loads the page again after the switch, so that the picture is taken of the current values.
    TPropertyEditor::Refresh();
    MainForm->PanelProperties->grab().save(Folder +
                                           QStringLiteral("/bargraph_page_inout_%1.png").arg(QLatin1String(Code)));
  }
  Language->SetLanguage("de");
}

}  // namespace

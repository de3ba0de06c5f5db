// The property pages of the analog display, the time chart and the XY chart
// on real instruments in edit mode: their tables and captions, what the
// counts and the mode show, which saved value an indexed sub-page edits,
// the redraws, a user's first session and the pictures.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <set>

#include "editing/pages/uEEAnalogDisp.h"
#include "editing/pages/uEEChartPages.h"
#include "editing/pages/uEETimeChart.h"
#include "editing/pages/uEEXYChart.h"
#include "editing/page_test_helpers.h"
#include "editing/uEELXControls.h"
#include "instruments/kinds/analogdisp/uLXAnalogDisp.h"
#include "instruments/kinds/timechart/uLXTimeChart.h"
#include "instruments/kinds/xychart/uLXXYChart.h"
#include "shell/EditFixture.h"
#include "shell/uFileHandling.h"
#include "shell/uLanguage.h"

namespace {

// Counts how often the selection frame is placed around its instrument:
// after each placing the frame is put aside, so the next one shows again.
class TChartRedrawCount : public QObject {
 public:
  // The frame is moved aside before the filter goes in, so this first move is not seen and Count
  // starts at 0. A counter made after the instrument was selected therefore leaves out the placing
  // that the selection itself caused.
  explicit TChartRedrawCount(QWidget* AFrame) : Frame(AFrame) {
    Aside();
    Frame->installEventFilter(this);
  }
  // Frame is a QPointer, so it reads null if the frame was deleted before the counter, and the
  // filter is then not touched.
  ~TChartRedrawCount() override {
    if (Frame) Frame->removeEventFilter(this);
  }
  int Count = 0;
  // Called at each placing, before it is put aside.
  std::function<void()> OnPlaced;

 protected:
  // Qt sends the Move event after the position has changed, so pos() is already the new place.
  // Aside() moves the frame again from inside the filter; that nested event finds the frame at
  // AsidePos and is not counted. Count is raised before OnPlaced runs. Returning false lets the
  // frame handle its event as usual.
  bool eventFilter(QObject* O, QEvent* E) override {
    if (O == Frame && E->type() == QEvent::Move && Frame->pos() != AsidePos) {
      ++Count;
      if (OnPlaced) OnPlaced();
      Aside();
    }
    return false;
  }

 private:
  // Qt reports a move only when the position changes. Without this step a second placing at the
  // same spot would send no event and a double redraw would count as one.
  void Aside() { Frame->move(AsidePos); }
  QPointer<QWidget> Frame;
  const QPoint AsidePos{-900, -900};
};

// Works the pages as a user does, with clicks and typed keys, and reads the outcome back from the
// widgets, from the instruments' getters or from the saved project. Pick comes first in a case,
// then Type, ClickArrow and Back act on the page it brought up.
class ChartPages : public edtest::TPageEnv {
 protected:
  // A failed ASSERT here keeps gtest from running the test body, so no case works on a missing
  // listing.
  void SetUp() override {
    EditEnv::SetUp();
    ASSERT_NE(AnalogDispListing, nullptr);
    ASSERT_NE(TimeChartListing, nullptr);
    ASSERT_NE(XYChartListing, nullptr);
  }

  // Clicked in edit mode: selected, its page on show.
  void Pick(TLXElement* E) {
    // The click only starts the selection; events still waiting are run before the checks. An
    // ASSERT in a helper ends that helper alone, so the calling test goes on after a failure here.
    Click(Mid(E));
    QCoreApplication::processEvents();
    ASSERT_EQ(CurrentElement.Get(), static_cast<TFLObject*>(E));
    ASSERT_EQ(CurrentListing, E->GetEditListing());
  }

  // Gives null when the entry has fewer than N + 1 fields, which Type turns into a failed
  // assertion. N counts from 0: on a size row, 1 is the height.
  static QLineEdit* FieldOf(TEEEintrag* E, int N = 0) {
    // Only the entry's own children count; a field nested in some deeper widget would otherwise
    // shift the numbering.
    const QList<QLineEdit*> F = E->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
    return N < F.size() ? F[N] : nullptr;
  }
  // Typed into the entry's n-th field and Enter pressed.
  static void Type(TEEEintrag* E, const QString& Text, int N = 0) {
    QLineEdit* F = FieldOf(E, N);
    ASSERT_NE(F, nullptr);
    F->setFocus();
    // The old text is selected so that the first key replaces it. Without this a typed "3" would
    // be added to the number already in the field.
    F->selectAll();
    QTest::keyClicks(F, Text);
    QTest::keyClick(F, Qt::Key_Return);
  }
  static void ClickArrow(TEEEintrag* E) {
    // Two kinds of entry carry an arrow and they have no common member for it here, so each is
    // tried in turn. Another kind of entry leaves Arrow null and fails the assertion.
    TRibbonButton* Arrow = nullptr;
    if (auto* L = dynamic_cast<TEEESubLister*>(E)) Arrow = L->Arrow;
    if (auto* C = dynamic_cast<TEEEEingColSub*>(E)) Arrow = C->Arrow;
    ASSERT_NE(Arrow, nullptr);
    QTest::mouseClick(Arrow, Qt::LeftButton, {}, QPoint(5, 5));
  }
  static void Back() {
    ASSERT_TRUE(BackButton);
    QTest::mouseClick(BackButton, Qt::LeftButton, {}, QPoint(5, 5));
  }
  // The labels of an entry in creation order.
  static QStringList LabelsOf(TEEEintrag* E) {
    // Callers that want only the labels after the first one cut it off with mid(1).
    QStringList S;
    for (QLabel* L : E->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) S << L->text();
    return S;
  }
  // The project file's lines as the program saves it now.
  std::set<std::string> SavedLines() {
    const QString File = Path(QStringLiteral("charts.visu"));
    // Trimming takes off indentation and line ends, so a line is compared by its key and value
    // alone. A set also drops order and repeated lines: a value written under a key that already
    // has the same line elsewhere would not show.
    std::set<std::string> Lines;
    for (const QByteArray& L : QByteArray::fromStdString(SavedFile(File)).split('\n'))
      Lines.insert(L.trimmed().toStdString());
    return Lines;
  }
  // Lines of After that Before lacks (both charts' lines in one set: the
  // cases type values no other line holds).
  static std::vector<std::string> NewLines(const std::set<std::string>& Before, const std::set<std::string>& After) {
    // set_difference needs both ranges sorted, which std::set provides. A changed value gives one
    // entry, its new line, because the old line is only in Before and is not reported.
    std::vector<std::string> D;
    std::set_difference(After.begin(), After.end(), Before.begin(), Before.end(), std::back_inserter(D));
    return D;
  }
  // Cuts at the first blank: "axis1YMin -7" gives "axis1YMin". A line without a blank comes back
  // whole, since find then returns npos.
  static std::string KeyOf(const std::string& Line) { return Line.substr(0, Line.find(' ')); }
};

// ---------------------------------------------------------------- the page table

TEST_F(ChartPages, EachPageHasItsRowsSubPagesAndDescriptionHeights) {
  // An empty SubRows stands for a page without sub-pages, and a description height of 0 for a
  // listing without a description entry.
  struct Case {
    TEEPage* Page;
    size_t Rows;
    int MainDescr;
    std::vector<size_t> SubRows;  // curve, axis settings, X axis, Y axis, control
    int CurveDescr, ControlDescr;
  };
  const Case Cases[] = {{&EEAnalogDisp(), 37, 200, {}, 0, 0},
                        {&EETimeChart(), 42, 200, {8, 12, 14, 15, 5}, 0, 340},
                        {&EEXYChart(), 42, 180, {9, 12, 14, 15, 5}, 140, 300}};
  // Takes the first description entry of the listing and gives 0 if there is none, which is what
  // the time chart's curve page must return.
  auto DescrHeight = [](const std::vector<TEEEintrag*>& Entries) {
    for (TEEEintrag* E : Entries)
      if (auto* D = dynamic_cast<TEEEBeschreibung*>(E)) return D->height();
    return 0;
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Page->Name);
    ASSERT_EQ(C.Page->Listing()->Entries.size(), C.Rows);
    EXPECT_EQ(DescrHeight(C.Page->Listing()->Entries), C.MainDescr);
    // An ASSERT, because the loop below and the fixed indices 0 to 4 after it read SubPages() by
    // position.
    ASSERT_EQ(C.Page->SubPages().size(), C.SubRows.size());
    for (size_t I = 0; I < C.SubRows.size(); ++I) EXPECT_EQ(C.Page->SubPages()[I]->Entries.size(), C.SubRows[I]) << I;
    // The analog display has no sub-pages, so S[0] to S[4] would lie outside the vector.
    if (C.SubRows.empty()) continue;
    const auto& S = C.Page->SubPages();
    EXPECT_EQ(DescrHeight(S[0]->Entries), C.CurveDescr);
    EXPECT_EQ(DescrHeight(S[4]->Entries), C.ControlDescr);
    // Where each sub-page goes back to.
    TEEListing* Main = C.Page->Listing();
    EXPECT_EQ(S[0]->BackTarget, Main);
    EXPECT_EQ(S[1]->BackTarget, Main);
    // The X and Y axis pages go back to the axis settings, not to the main page. That is why the
    // cases below press Back twice to leave a Y axis.
    EXPECT_EQ(S[2]->BackTarget, S[1]);
    EXPECT_EQ(S[3]->BackTarget, S[1]);
    EXPECT_EQ(S[4]->BackTarget, Main);
    // The id of a lister row on the axis settings also finds the sub-page which that row opens.
    EXPECT_EQ(C.Page->SubPage(ee_chart::IdXLister), S[2]);
    EXPECT_EQ(C.Page->SubPage(ee_chart::IdYListers), S[3]);
  }
}

TEST_F(ChartPages, TheCaptionsASloppyBuildGetsWrong) {
  TEEPage& T = EETimeChart();
  TEEPage& X = EEXYChart();
  TEEPage& A = EEAnalogDisp();
  const auto& TE = T.Listing()->Entries;
  const auto& XE = X.Listing()->Entries;
  const auto& AE = A.Listing()->Entries;
  // Kept counts its rows from 0 while the captions count from 1, so row 9 is curve 10.
  EXPECT_EQ(CaptionOf(T.Kept(TEETimeChart::IdCurves)[0]), QStringLiteral("Eingang Kurve 1"));
  EXPECT_EQ(CaptionOf(T.Kept(TEETimeChart::IdCurves)[9]), QStringLiteral("Eingang Kurve 10"));
  EXPECT_EQ(CaptionOf(X.Kept(TEEXYChart::IdCurves)[0]), QStringLiteral("Eingang Y1"));
  EXPECT_EQ(CaptionOf(X.KeptOne(TEEXYChart::IdSourceX)), QStringLiteral("Eingang X"));
  EXPECT_EQ(CaptionOf(T.Kept(ee_chart::IdYListers)[0]), QStringLiteral("Einstellungen Y-Achse  1"));
  EXPECT_EQ(CaptionOf(X.Kept(ee_chart::IdYListers)[5]), QStringLiteral("Einstellungen Y-Achse 6"));
  // A lister's label shows its whole caption, the number at its end too.
  for (const TEEPage* P : {&T, &X})
    for (TEEEintrag* E : P->Kept(ee_chart::IdYListers)) {
      QLabel* L = static_cast<TEEESubLister*>(E)->Caption;
      // A QLabel narrower than its size hint cuts its text off, and the number at the end would be
      // the first part to go.
      EXPECT_GE(L->width(), L->sizeHint().width()) << L->text().toStdString();
    }
  EXPECT_EQ(CaptionOf(T.KeptOne(ee_chart::IdXLister)), QStringLiteral("Einstellungen Zeitachse"));
  EXPECT_EQ(CaptionOf(X.KeptOne(ee_chart::IdXLister)), QStringLiteral("Einstellungen X-Achse"));
  // Position labels: lower case on the time chart only.
  EXPECT_EQ(LabelsOf(T.KeptOne(TEETimeChart::IdPosition)).mid(1), (QStringList{"x =", "y ="}));
  EXPECT_EQ(LabelsOf(X.KeptOne(TEEXYChart::IdPosition)).mid(1), (QStringList{"X =", "Y ="}));
  EXPECT_EQ(LabelsOf(A.KeptOne(TEEAnalogDisp::IdPosition)).mid(1), (QStringList{"X =", "Y ="}));
  EXPECT_EQ(LabelsOf(T.KeptOne(TEETimeChart::IdSpacing)).mid(1), (QStringList{"Zeit X", "Wert Y"}));
  EXPECT_EQ(LabelsOf(X.KeptOne(TEEXYChart::IdSpacing)).mid(1), (QStringList{"X", "Y"}));
  EXPECT_EQ(CaptionOf(T.SubPages()[0]->Entries[3]), QStringLiteral("Kurvenfabe"));
  EXPECT_EQ(CaptionOf(X.SubPages()[0]->Entries[3]), QStringLiteral("Kurvenfabe"));
  // "zeigen" on the kinds' own rows, "Zeigen" on the entry kinds'.
  auto BoxOf = [](TEEEintrag* E) {
    auto* B = E->findChild<QCheckBox*>();
    return B ? B->text() : QStringLiteral("<none>");
  };
  EXPECT_EQ(BoxOf(AE[2]), QStringLiteral("zeigen"));
  EXPECT_EQ(BoxOf(AE[4]), QStringLiteral("Zeigen"));
  EXPECT_EQ(BoxOf(TE[2]), QStringLiteral("zeigen"));
  EXPECT_EQ(BoxOf(XE[28]), QStringLiteral("zeigen"));
  EXPECT_EQ(CaptionOf(AE[14]), QStringLiteral("Feste Kommastellen"));
  EXPECT_EQ(BoxOf(AE[14]), QString());
  EXPECT_EQ(BoxOf(T.KeptOne(ee_chart::IdXFixedDecimal)), QString());
  EXPECT_EQ(BoxOf(X.KeptOne(ee_chart::IdYFixedDecimal)), QString());
  EXPECT_EQ(BoxOf(T.KeptOne(ee_chart::IdYLeft)), QStringLiteral("linksseitig"));
  // The help texts keep their line breaks, typos and no Windows remark.
  auto Memo = [](TEEEintrag* E) { return static_cast<TEEEBeschreibung*>(E)->Memo->toPlainText(); };
  // Memo casts without a check, so the indices used here (35, 40 and 4 on the control page) must
  // be the description entries. A row added above one of them means the index has to move along.
  EXPECT_TRUE(Memo(AE[35]).contains(QStringLiteral("(Modus Augang)")));
  EXPECT_TRUE(Memo(AE[35]).contains(QStringLiteral(" \nBsp: Eingang")));
  EXPECT_TRUE(Memo(TE[40]).contains(QStringLiteral("mit mit")));
  EXPECT_TRUE(Memo(TE[40]).contains(QStringLiteral("möglich.\nBsp:")));
  EXPECT_TRUE(Memo(T.SubPages()[4]->Entries[4]).contains(QStringLiteral("#7\n\nDie Diagrammgrenzen")));
  EXPECT_TRUE(Memo(X.SubPages()[4]->Entries[4]).contains(QStringLiteral("verhalten sich gleich")));
  for (const TEEPage* P : {&A, &T, &X})
    for (TEEEintrag* E : P->Listing()->Entries)
      if (auto* D = dynamic_cast<TEEEBeschreibung*>(E)) {
        EXPECT_FALSE(D->Memo->toPlainText().contains("Windows"));
      }
}

// The captions are built from the catalogue text and the number, and both charts do it
// differently. The time chart adds a blank of its own to the one the text ends in, the XY chart
// adds none.
TEST_F(ChartPages, InEveryCatalogueAYListerEndsInABlankAndItsNumber) {
  for (const char* Code : {"de", "en", "zh"}) {
    SCOPED_TRACE(Code);
    // The texts compared below are read from the catalogue after this switch, so each round checks
    // the pages against the language then set.
    ASSERT_TRUE(Language->SetLanguage(Code));
    for (int N = 1; N <= 6; ++N) {
      const QString Time = CaptionOf(EETimeChart().Kept(ee_chart::IdYListers)[size_t(N - 1)]);
      const QString XY = CaptionOf(EEXYChart().Kept(ee_chart::IdYListers)[size_t(N - 1)]);
      // For N = 1 this is the catalogue text, a blank and "1". With the blank that ends the text
      // itself, the number has two blanks before it.
      EXPECT_EQ(Time, ulxtimechart::smchyachseinst.Q() + QLatin1Char(' ') + QString::number(N));
      EXPECT_EQ(XY, ulxxychart::sxychyachseinst.Q() + QString::number(N));
      // The catalogue's text ends in its blank: two before the time chart's number, one before the XY chart's.
      EXPECT_TRUE(Time.endsWith(QStringLiteral("  ") + QString::number(N))) << Time.toStdString();
      EXPECT_TRUE(XY.endsWith(QLatin1Char(' ') + QString::number(N))) << XY.toStdString();
      // The check above would also accept two blanks, since such a caption ends in a blank and the
      // number as well. Only both checks together prove that there is exactly one.
      EXPECT_FALSE(XY.endsWith(QStringLiteral("  ") + QString::number(N))) << XY.toStdString();
    }
    EXPECT_EQ(CaptionOf(EEXYChart().KeptOne(TEEXYChart::IdSourceX)), slxin.Q() + QStringLiteral(" X"));
  }
  // The other cases compare German captions written out in full, so the language is put back.
  Language->SetLanguage("de");
}

// ---------------------------------------------------------------- visibility

TEST_F(ChartPages, TheAnalogModeShowsItsRowsAndEnablesTheSliderSteps) {
  auto* A = PlaceAt<TLXAnalogDisp>(40, 40);
  Pick(A);
  TEEAnalogDisp& P = EEAnalogDisp();
  struct Case {
    int Mode;
    bool In, Out;
  };
  // Mode 0 shows the input rows, 1 the output rows and 2 both. Mode 0 comes twice, once after 1
  // and once after 2, so that rows are seen both to appear and to go away again.
  const Case Cases[] = {{1, false, true}, {0, true, false}, {2, true, true}, {0, true, false}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Mode);
    Choose(P.KeptOne(TEEAnalogDisp::IdMode), C.Mode);
    // Starts at a value that is no mode, so a getter that writes nothing cannot pass for mode 0.
    int Mode = -1;
    A->GetMode(Mode);
    EXPECT_EQ(Mode, C.Mode);
    // isHidden looks at the row's own flag alone. isVisible would also depend on the widgets
    // around it and could be false for a row the mode does show.
    EXPECT_EQ(!P.KeptOne(TEEAnalogDisp::IdName)->isHidden(), C.In);
    EXPECT_EQ(!P.KeptOne(TEEAnalogDisp::IdInput)->isHidden(), C.In);
    EXPECT_EQ(!P.KeptOne(TEEAnalogDisp::IdOutName)->isHidden(), C.Out);
    EXPECT_EQ(!P.KeptOne(TEEAnalogDisp::IdOutput)->isHidden(), C.Out);
    // The slider steps stay on the page in every mode; without an output they are only disabled.
    EXPECT_FALSE(P.KeptOne(TEEAnalogDisp::IdSteps)->isHidden());
    EXPECT_EQ(P.KeptOne(TEEAnalogDisp::IdSteps)->isEnabled(), C.Out);
    ExpectStacked(P.Listing());
  }
  // Shown afresh, the page takes the instrument's mode at load.
  A->SetMode(1);
  // The mode was set on the instrument itself, past the page. Clearing the editor and picking the
  // instrument again makes the page load afresh, so the rows must follow the loaded mode without a
  // choice made in the combo box.
  TPropertyEditor::Clear();
  Pick(A);
  EXPECT_TRUE(P.KeptOne(TEEAnalogDisp::IdInput)->isHidden());
  EXPECT_TRUE(P.KeptOne(TEEAnalogDisp::IdSteps)->isEnabled());
}

TEST_F(ChartPages, TheActiveBoxKeepsTheModeGreyAndTheDescriptionDisabled) {
  auto* A = PlaceAt<TLXAnalogDisp>(40, 40);
  // Set before the page is loaded, so the steps are disabled from the start and the box has a grey
  // row that it must leave grey.
  A->SetMode(0);
  Pick(A);
  TEEAnalogDisp& P = EEAnalogDisp();
  auto* Active = static_cast<TEEETitelActive*>(P.Listing()->Entries[0]);
  TEEEintrag* Descr = P.Listing()->Entries[35];
  ASSERT_FALSE(P.KeptOne(TEEAnalogDisp::IdSteps)->isEnabled());
  Active->Check->click();
  EXPECT_TRUE(A->Disabled);
  // Switching the instrument back on must not simply enable every row: the mode row comes back,
  // but the steps stay disabled in mode 0 and so does the description.
  Active->Check->click();
  EXPECT_FALSE(A->Disabled);
  EXPECT_TRUE(P.KeptOne(TEEAnalogDisp::IdMode)->isEnabled());
  EXPECT_FALSE(P.KeptOne(TEEAnalogDisp::IdSteps)->isEnabled());
  EXPECT_FALSE(Descr->isEnabled());
  // In an output mode the steps come back with the box.
  Choose(P.KeptOne(TEEAnalogDisp::IdMode), 2);
  Active->Check->click();
  // Mode 2 has an output and would enable the steps, yet a disabled instrument keeps them grey.
  // The next click shows that this was the box's doing and not the mode's.
  EXPECT_FALSE(P.KeptOne(TEEAnalogDisp::IdSteps)->isEnabled());
  Active->Check->click();
  EXPECT_TRUE(P.KeptOne(TEEAnalogDisp::IdSteps)->isEnabled());
  EXPECT_FALSE(Descr->isEnabled());
}

TEST_F(ChartPages, TheCountsShowTheirRowsAtOnce) {
  // Each entry of Typed goes into the same chart one after another, so a smaller number after a
  // larger one also checks that rows go away. Numbers outside the range are limited: 12 curves
  // become 10, 9 axes become 6 and 0 axes become 1.
  struct Case {
    const char* Name;
    std::function<TLXElement*()> Make;
    TEEPage* Page;
    int CountId, FamilyId;
    bool OnAxisPage;
    std::vector<std::pair<const char*, int>> Typed;  // text, rows shown (and the field after)
  };
  const Case Cases[] = {
      {"time chart curves",
       [] { return PlaceAt<TLXTimeChart>(40, 40); },
       &EETimeChart(),
       TEETimeChart::IdCurveQty,
       TEETimeChart::IdCurves,
       false,
       {{"3", 3}, {"12", 10}}},
      {"XY chart curves",
       [] { return PlaceAt<TLXXYChart>(40, 40); },
       &EEXYChart(),
       TEEXYChart::IdCurveQty,
       TEEXYChart::IdCurves,
       false,
       {{"3", 3}, {"5", 5}}},
      {"time chart Y axes",
       [] { return PlaceAt<TLXTimeChart>(40, 40); },
       &EETimeChart(),
       ee_chart::IdAxisQty,
       ee_chart::IdYListers,
       true,
       {{"1", 1}, {"2", 2}, {"9", 6}, {"0", 1}}},
      {"XY chart Y axes",
       [] { return PlaceAt<TLXXYChart>(40, 40); },
       &EEXYChart(),
       ee_chart::IdAxisQty,
       ee_chart::IdYListers,
       true,
       {{"2", 2}, {"1", 1}}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TLXElement* E = C.Make();
    Pick(E);
    TEEListing* L = C.Page->Listing();
    if (C.OnAxisPage) {
      // The time chart's id is used for the XY chart too, so the case counts on both pages keeping
      // their axis settings row under the same id.
      ClickArrow(C.Page->KeptOne(TEETimeChart::IdAxes));
      L = C.Page->SubPages()[1];
      ASSERT_EQ(OpenSubListing, L);
    }
    for (const auto& [Text, Rows] : C.Typed) {
      SCOPED_TRACE(Text);
      Type(C.Page->KeptOne(C.CountId), QString::fromLatin1(Text));
      // Builds the numbers that must be on show, counted from 1: for "12" typed as the curve count
      // these are 1 to 10, with no gaps.
      std::vector<int> Expected;
      for (int N = 1; N <= Rows; ++N) Expected.push_back(N);
      EXPECT_EQ(ShownItems(C.Page->Kept(C.FamilyId)), Expected);
      // The field must show the limited count and not the text typed: after "9" for the Y axes it
      // reads 6.
      EXPECT_EQ(FieldOf(C.Page->KeptOne(C.CountId))->text(), QString::number(Rows));
      ExpectStacked(L);
    }
    // The next round starts from nothing: no sub-page open, no page loaded and no instrument
    // selected.
    TEESubListing::HideAll();
    TPropertyEditor::Clear();
    TEditPanel::ClearSelection();
  }
}

TEST_F(ChartPages, AfterALanguageSwitchThePagesKeepTheirRulesAndBindings) {
  auto* T = PlaceAt<TLXTimeChart>(40, 40);
  auto* A = PlaceAt<TLXAnalogDisp>(400, 40);
  // The language changes before anything is picked, so all that follows runs on pages that have
  // been through the switch: captions, the rows that follow a count, the arrows and the values
  // behind the fields.
  ASSERT_TRUE(Language->SetLanguage("en"));
  Pick(T);
  TEETimeChart& P = EETimeChart();
  EXPECT_EQ(CaptionOf(P.Kept(TEETimeChart::IdCurves)[1]), ulxtimechart::smchin.Q() + QStringLiteral(" 2"));
  Type(P.KeptOne(TEETimeChart::IdCurveQty), QStringLiteral("2"));
  EXPECT_EQ(ShownItems(P.Kept(TEETimeChart::IdCurves)), (std::vector<int>{1, 2}));
  ClickArrow(P.Kept(TEETimeChart::IdCurves)[1]);
  EXPECT_EQ(CaptionOf(OpenSubListing->Entries[0]), ulxtimechart::smchkurveneinst.Q() + QStringLiteral(" 2"));
  Type(P.KeptOne(ee_chart::IdCurveStrength), QStringLiteral("7"));
  // The curve getters take no number; they read the curve that this global names. It is set here
  // so that the check does not depend on where the page left it.
  IndexedPropertyIndex = 2;
  int Strength = 0;
  T->GetCurveStrength(Strength);
  EXPECT_EQ(Strength, 7);
  TEESubListing::HideAll();
  TEditPanel::ClearSelection();
  Pick(A);
  Choose(EEAnalogDisp().KeptOne(TEEAnalogDisp::IdMode), 1);
  EXPECT_TRUE(EEAnalogDisp().KeptOne(TEEAnalogDisp::IdInput)->isHidden());
  EXPECT_TRUE(EEAnalogDisp().KeptOne(TEEAnalogDisp::IdSteps)->isEnabled());
  Language->SetLanguage("de");
}

// ---------------------------------------------------------------- indexed sub-pages

TEST_F(ChartPages, AnIndexedSubPageEditsItsOwnSavedValue) {
  auto* T = PlaceAt<TLXTimeChart>(40, 40);
  auto* X = PlaceAt<TLXXYChart>(400, 40);
  // The cases below go up to Y axis 3 and curve 4, so these must exist first. The axis count also
  // matters for the typed curve axis 2, which would fall back to axis 1 on a chart with one axis.
  for (TLXChartKind* C : std::initializer_list<TLXChartKind*>{T, X}) C->SetAxisQty(3);
  T->SetCurveQty(4);
  X->SetCurveQty(4);
  TEETimeChart& TP = EETimeChart();
  TEEXYChart& XP = EEXYChart();
  // A null Text means that only the title of the opened sub-page is checked, a null Title that the
  // edited row belongs to no numbered sub-page.
  struct Case {
    const char* Name;
    TLXElement* Chart;
    TEEPage* Page;
    std::function<void()> Open;  // from the main page to the edited entry's page
    std::function<TEEEintrag*()> Entry;
    const char* Text;
    std::string Key;
    const char* Title;  // the opened sub-page's title, if indexed
  };
  // The returned function copies its arguments, as it runs long after this call has ended. N is
  // the number shown on the page, so curve 4 is row 3.
  auto OpenCurve = [](TEEPage* P, int Id, int N) { return [=] { ClickArrow(P->Kept(Id)[size_t(N - 1)]); }; };
  // A Y axis page is two clicks away: first the axis settings, then the lister of axis N.
  auto OpenY = [](TEEPage* P, int AxesId, int N) {
    return [=] {
      ClickArrow(P->KeptOne(AxesId));
      ClickArrow(P->Kept(ee_chart::IdYListers)[size_t(N - 1)]);
    };
  };
  const Case Cases[] = {
      {"time curve 4 axis", T, &TP, OpenCurve(&TP, TEETimeChart::IdCurves, 4),
       [&] { return TP.KeptOne(ee_chart::IdCurveAxis); }, "2", "curve4axis", "Einstellungen Kurve 4"},
      {"time curve 4 colour", T, &TP, OpenCurve(&TP, TEETimeChart::IdCurves, 4),
       [&] { return TP.KeptOne(ee_chart::IdCurveColor); }, "$FF", "curve4Color", "Einstellungen Kurve 4"},
      {"time axis decimals", T, &TP,
       [&] {
         ClickArrow(TP.KeptOne(TEETimeChart::IdAxes));
         ClickArrow(TP.KeptOne(ee_chart::IdXLister));
       },
       [&] { return TP.KeptOne(ee_chart::IdXDecimal); }, "4", "axisXDecimal", nullptr},
      {"Y axis 2 decimals", T, &TP, OpenY(&TP, TEETimeChart::IdAxes, 2),
       [&] { return TP.KeptOne(ee_chart::IdYDecimal); }, "5", "axis2Decimal", "Einstellungen Y-Achse  2"},
      {"XY curve 4 input", X, &XP, OpenCurve(&XP, TEEXYChart::IdCurves, 4),
       [&] { return XP.KeptOne(ee_chart::IdCurveInput); }, "#44", "sourceY4", "Einstellungen Kurve 4"},
      {"XY Y axis 3 title", X, &XP, OpenY(&XP, TEEXYChart::IdAxes, 3), [&] { return XP.KeptOne(ee_chart::IdYTitle); },
       nullptr, "", "Einstellungen Y-Achse 3"},
      // Right after Y axis 3 was on show, the main page's range is axis 1's.
      {"time main Y range", T, &TP,
       [&] {
         // OpenY only returns the function; the second pair of brackets runs it. The two Backs
         // lead over the axis settings to the main page, where the number 3 must no longer take
         // effect.
         OpenY(&TP, TEETimeChart::IdAxes, 3)();
         Back();
         Back();
       },
       [&] { return TP.KeptOne(TEETimeChart::IdScaleY); }, "-7", "axis1YMin", nullptr},
      {"XY main Y range", X, &XP,
       [&] {
         OpenY(&XP, TEEXYChart::IdAxes, 3)();
         Back();
         Back();
       },
       [&] { return XP.KeptOne(TEEXYChart::IdScaleY); }, "-9", "axis1YMin", nullptr},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TPropertyEditor::Clear();
    TEditPanel::ClearSelection();
    // Taken before the page is opened, so a value changed merely by opening it would also turn up
    // as a new line and fail the case.
    const std::set<std::string> Before = SavedLines();
    Pick(C.Chart);
    C.Open();
    if (C.Title) {
      ASSERT_NE(OpenSubListing, nullptr);
      EXPECT_EQ(CaptionOf(OpenSubListing->Entries[0]), QString::fromUtf8(C.Title));
    }
    if (!C.Text) continue;
    TEEEintrag* E = C.Entry();
    // Here isVisible is wanted: it is true only if the widgets around the row are on show too, so
    // it also proves that the right sub-page is open.
    ASSERT_TRUE(E->isVisible());
    Type(E, QString::fromLatin1(C.Text));
    std::vector<std::string> Changed;
    for (const std::string& L : NewLines(Before, SavedLines())) Changed.push_back(KeyOf(L));
    // The list must hold this one key and nothing else. A value written to the wrong curve or axis
    // shows up as another key, a second value changed along with it as an extra one.
    EXPECT_EQ(Changed, std::vector<std::string>{C.Key});
  }
  TEESubListing::HideAll();
}

// A range end typed on the page drags the other end along at the span as
// typed, and the file gets the clean decimal: -100,3 as the minimum of
// -4500,6..-4500 makes the maximum -99,7, not -99,6999999999996.
TEST_F(ChartPages, ARangeEndTypedOnThePageKeepsTheTypedSpan) {
  auto* T = PlaceAt<TLXTimeChart>(40, 40);
  auto* X = PlaceAt<TLXXYChart>(400, 40);
  TEETimeChart& TP = EETimeChart();
  TEEXYChart& XP = EEXYChart();
  // The entry with this caption on a page's main listing.
  const auto Row = [](TEEPage& P, const TResString& Caption) -> TEEEintrag* {
    // Finds a row by its caption in the current language. Without a match the result is null,
    // which the loop below asserts against before typing.
    for (TEEEintrag* E : P.Listing()->Entries)
      if (CaptionOf(E) == QString::fromStdString(Caption.Str())) return E;
    return nullptr;
  };
  struct Case {
    const char* Name;
    TLXChartKind* Chart;
    std::function<TEEEintrag*()> Entry;
    std::function<void(double)> SetMin, SetMax;
    std::function<std::pair<double, double>()> Range;
    std::string MinKey, MaxKey;
  };
  const Case Cases[] = {
      {"time chart X", T, [&] { return Row(TP, ulxtimechart::smchscalex); }, [&](double V) { T->SetScaleTMin(V); },
       [&](double V) { T->SetScaleTMax(V); },
       [&] {
         return std::pair{T->TMin(), T->TMax()};
       },
       "scaleTMin", "scaleTMax"},
      {"time chart Y", T, [&] { return TP.KeptOne(TEETimeChart::IdScaleY); }, [&](double V) { T->SetScaleYMin(V); },
       [&](double V) { T->SetScaleYMax(V); },
       [&] {
         return std::pair{T->YMin(1), T->YMax(1)};
       },
       "axis1YMin", "axis1YMax"},
      {"X/Y chart X", X, [&] { return Row(XP, ulxxychart::sxychscalex); }, [&](double V) { X->SetScaleXMin(V); },
       [&](double V) { X->SetScaleXMax(V); },
       [&] {
         return std::pair{X->XMin(), X->XMax()};
       },
       "scaleXMin", "scaleXMax"},
      {"X/Y chart Y", X, [&] { return XP.KeptOne(TEEXYChart::IdScaleY); }, [&](double V) { X->SetScaleYMin(V); },
       [&](double V) { X->SetScaleYMax(V); },
       [&] {
         return std::pair{X->YMin(1), X->YMax(1)};
       },
       "axis1YMin", "axis1YMax"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TPropertyEditor::Clear();
    TEditPanel::ClearSelection();
    // Gives a range with a span of 0.6 that doubles do not hold exactly: -4500 minus -4500.6 comes
    // out slightly above 0.6. The surplus would show in the dragged end if it were added as it is.
    C.SetMin(-4500.6);
    C.SetMax(-4500);
    Pick(C.Chart);
    TEEEintrag* E = C.Entry();
    ASSERT_NE(E, nullptr);
    Type(E, QStringLiteral("-100,3"), 0);
    // Compared without a tolerance: -100.3 lies above the old maximum of -4500, so the maximum
    // moves to -100.3 + 0.6 and must be the very double that -99.7 is.
    EXPECT_EQ(C.Range(), (std::pair{-100.3, -99.7}));
    std::set<std::string> Lines = SavedLines();
    EXPECT_EQ(Lines.count(C.MaxKey + " -99,7"), 1u);
    // The maximum below the minimum drags the minimum back.
    Type(E, QStringLiteral("-5000,9"), 1);
    // The new maximum of -5000.9 is below the minimum of -100.3, so the minimum becomes -5000.9 -
    // 0.6 = -5001.5. This also shows that the span outlived the first drag unchanged.
    EXPECT_EQ(C.Range(), (std::pair{-5001.5, -5000.9}));
    Lines = SavedLines();
    EXPECT_EQ(Lines.count(C.MinKey + " -5001,5"), 1u);
  }
}

TEST_F(ChartPages, BackTwiceFromAYAxisEndsOnTheMainPage) {
  for (TEEPage* P : std::initializer_list<TEEPage*>{&EETimeChart(), &EEXYChart()}) {
    SCOPED_TRACE(P->Name);
    // Both branches need the cast, because the two chart pointers have no common type that the
    // conditional operator would find by itself.
    TLXElement* C = P == &EETimeChart() ? static_cast<TLXElement*>(PlaceAt<TLXTimeChart>(40, 40))
                                        : static_cast<TLXElement*>(PlaceAt<TLXXYChart>(40, 40));
    static_cast<TLXChartKind*>(C)->SetAxisQty(2);
    TEditPanel::ClearSelection();
    Pick(C);
    ClickArrow(P->KeptOne(TEETimeChart::IdAxes));
    ASSERT_EQ(OpenSubListing, P->SubPages()[1]);
    EXPECT_EQ(ShownItems(P->Kept(ee_chart::IdYListers)), (std::vector<int>{1, 2}));
    // Row 1 is Y axis 2, the last one shown with an axis count of 2.
    ClickArrow(P->Kept(ee_chart::IdYListers)[1]);
    ASSERT_EQ(OpenSubListing, P->SubPages()[3]);
    Back();
    EXPECT_EQ(OpenSubListing, P->SubPages()[1]);
    EXPECT_FALSE(P->SubPages()[1]->ScrollBox->isHidden());
    Back();
    // On the main page no sub-page counts as open, and the loop at the end checks that none has
    // been left on show behind it.
    EXPECT_EQ(OpenSubListing, nullptr);
    EXPECT_EQ(CurrentListing, P->Listing());
    EXPECT_FALSE(P->Listing()->ScrollBox->isHidden());
    for (TEESubListing* S : P->SubPages()) EXPECT_TRUE(S->ScrollBox->isHidden());
  }
}

// ---------------------------------------------------------------- redraws

TEST_F(ChartPages, PositionRowsRedrawOnceAndTheOrientationRedrawsThenRefreshes) {
  // The three instruments stand apart from each other, so the click in the middle of one selects
  // that one.
  auto* A = PlaceAt<TLXAnalogDisp>(40, 40);
  auto* T = PlaceAt<TLXTimeChart>(400, 40);
  auto* X = PlaceAt<TLXXYChart>(40, 300);
  struct Case {
    const char* Name;
    TLXElement* E;
    TEEEintrag* Row;
    int Field;
    const char* Text;
  };
  const Case Cases[] = {
      {"analog position", A, EEAnalogDisp().KeptOne(TEEAnalogDisp::IdPosition), 0, "60"},
      {"analog size", A, EEAnalogDisp().KeptOne(TEEAnalogDisp::IdSize), 1, "150"},
      {"time chart position", T, EETimeChart().KeptOne(TEETimeChart::IdPosition), 1, "50"},
      {"time chart size", T, EETimeChart().KeptOne(TEETimeChart::IdSize), 0, "320"},
      {"XY chart position", X, EEXYChart().KeptOne(TEEXYChart::IdPosition), 0, "70"},
      {"XY chart size", X, EEXYChart().KeptOne(TEEXYChart::IdSize), 1, "210"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TEditPanel::ClearSelection();
    Pick(C.E);
    ASSERT_EQ(SelectionCount, 1);
    // Made after Pick, so the placing done by the selection is not counted, and gone at the end of
    // the round together with its filter. With one instrument selected, the first frame is the one
    // around it.
    TChartRedrawCount Redraws(SelectionFrames[0]);
    Type(C.Row, QString::fromLatin1(C.Text), C.Field);
    EXPECT_EQ(Redraws.Count, 1);
  }
  // The orientation: the frame is placed around the turned instrument
  // first, then the page reloads and shows the new size.
  TEditPanel::ClearSelection();
  Pick(A);
  TChartRedrawCount Redraws(SelectionFrames[0]);
  QLineEdit* Height = FieldOf(EEAnalogDisp().KeptOne(TEEAnalogDisp::IdSize), 1);
  std::vector<QString> HeightAtRedraw;
  // Notes what the height field says at the moment the frame is placed. The old text there and the
  // new one at the end prove the order: first the redraw, then the reload of the page.
  Redraws.OnPlaced = [&] { HeightAtRedraw.push_back(Height->text()); };
  const QString HeightBefore = Height->text();
  Choose(EEAnalogDisp().KeptOne(TEEAnalogDisp::IdOrientation), 1);
  int Orientation = 0;
  A->GetOrientation(Orientation);
  EXPECT_EQ(Orientation, 1);
  EXPECT_EQ(Redraws.Count, 1);
  // Checked before the first entry is read; an empty vector would have none.
  ASSERT_EQ(HeightAtRedraw.size(), 1u);
  EXPECT_EQ(HeightAtRedraw[0], HeightBefore);
  EXPECT_EQ(Height->text(), QString::number(A->height()));
}

// ---------------------------------------------------------------- a new user's session

TEST_F(ChartPages, ANewUserSetsUpATimeChartAndSavesItWithCtrlS) {
  // The project gets its file name first, and the shortcut at the end has to write to that same
  // file.
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("trial.visu")));
  auto* T = PlaceAt<TLXTimeChart>(60, 60);
  Pick(T);
  TEETimeChart& P = EETimeChart();
  Type(P.KeptOne(TEETimeChart::IdCurveQty), QStringLiteral("4"));
  EXPECT_EQ(T->CurveQty.load(), 4);
  EXPECT_TRUE(P.Kept(TEETimeChart::IdCurves)[3]->isVisible());
  // The Y axes first: an axis number beyond the axis count binds axis 1.
  ClickArrow(P.KeptOne(TEETimeChart::IdAxes));
  Type(P.KeptOne(ee_chart::IdAxisQty), QStringLiteral("2"));
  ASSERT_TRUE(P.Kept(ee_chart::IdYListers)[1]->isVisible());
  ClickArrow(P.Kept(ee_chart::IdYListers)[1]);
  auto* Left = static_cast<TEEEAuswahlFeld*>(P.KeptOne(ee_chart::IdYLeft));
  // The click turns the box over, and the saved "axis2Left false" below shows that it was on
  // before. The box belongs to Y axis 2, whose page was opened just above.
  Left->Check->click();
  Back();
  Back();
  ASSERT_EQ(CurrentListing, P.Listing());
  ClickArrow(P.Kept(TEETimeChart::IdCurves)[3]);
  EXPECT_EQ(CaptionOf(OpenSubListing->Entries[0]), QStringLiteral("Einstellungen Kurve 4"));
  Type(P.KeptOne(ee_chart::IdCurveColor), QStringLiteral("$FF"));
  Type(P.KeptOne(ee_chart::IdCurveAxis), QStringLiteral("2"));
  Back();
  // The chart changed at once.
  IndexedPropertyIndex = 4;
  TColor Color = 0;
  // Reads curve 4, the number set two lines above.
  T->GetCurveColor(Color);
  EXPECT_EQ(Color, TColor(0xFF));
  EXPECT_EQ(T->AxisNumberOf(4), 2);
  EXPECT_EQ(T->AxisQty, 2);
  // Series and their Y axes count from 0 inside the chart, so curve 4 on axis 2 is Series[3] on
  // axis 1.
  EXPECT_EQ(T->Series[3]->YAxis(), 1);
  // Edit mode keeps the keys while something is selected: the user clicks
  // beside the chart first.
  Click(EmptySpot());
  ASSERT_EQ(SelectionCount, 0);
  // The shortcut goes to whatever has the focus, so the sheet takes it first, as it would from a
  // real click.
  ActiveSheet->setFocus(Qt::MouseFocusReason);
  Key(Qt::Key_S, Qt::ControlModifier);
  const std::string Saved = mainwintest::ReadFile(Path("trial.visu"));
  for (const char* Line : {"curve4Color $000000FF", "curve4axis 2", "axisQty 2", "axis2Left false"})
    EXPECT_NE(Saved.find(Line), std::string::npos) << Line << "\n" << Saved;
}

// The font rows show a face "default" as such and the size the chart draws
// with, for both charts alike; a typed size changes the drawn caption and
// reads back, a typed face leaves the size to the system.
TEST_F(ChartPages, TheFontRowsShowDefaultAndTheSizeTheCaptionIsDrawnIn) {
  auto* T = PlaceAt<TLXTimeChart>(40, 40);
  auto* X = PlaceAt<TLXXYChart>(40, 300);
  const struct {
    const char* Kind;
    TLXElement* Chart;
    QLabel* Caption;
  } Cases[] = {{"time chart", T, T->NameLabel}, {"XY chart", X, X->CaptionLabel}};
  QStringList Shown;
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Kind);
    Pick(C.Chart);
    TEEEFont* Row = nullptr;
    for (TEEEintrag* E : CurrentListing->Entries)
      if (auto* F = qobject_cast<TEEEFont*>(E); F && F->CaptionCopy == slxfont.Q()) Row = F;
    ASSERT_NE(Row, nullptr);
    // Taken from the font of the label on the chart, not from the saved setting, so the row is
    // held against what is really drawn.
    const std::string DrawnSize = std::to_string(FontToFL(C.Caption->font(), clDefault).Size);
    EXPECT_EQ(Row->NameField->text().toStdString(), "default");
    EXPECT_EQ(Row->SizeField->text().toStdString(), DrawnSize);
    // Equality alone would also hold if both sides were 0, so the size must be a real one.
    EXPECT_GT(Row->SizeField->text().toInt(), 0);
    Shown << Row->NameField->text() + QLatin1Char(' ') + Row->SizeField->text();
    // So do the axis fonts, which are drawn in the chart's own.
    int AxisRows = 0;
    for (TEESubListing* Sub : CurrentListing->SubListings) {
      // The curve and axis sub-pages read their values through this number, so it must name an
      // existing curve and axis before Show loads the page.
      IndexedPropertyIndex = 1;
      Sub->Show();
      for (TEEEintrag* E : Sub->Entries)
        if (auto* F = qobject_cast<TEEEFont*>(E)) {
          ++AxisRows;
          EXPECT_EQ(F->NameField->text().toStdString(), "default") << F->CaptionCopy.toStdString();
          EXPECT_EQ(F->SizeField->text().toStdString(), DrawnSize) << F->CaptionCopy.toStdString();
        }
      TEESubListing::HideAll();
    }
    // Without this count the loop would also pass if it had met no font row at all.
    EXPECT_GE(AxisRows, 4);
    TFLFont Font;
    // Sets the number back from the sub-pages before the chart's own font is edited. In the row,
    // field 0 is the face and field 1 the size.
    IndexedPropertyIndex = 0;
    Type(Row, QStringLiteral("DejaVu Serif"), 0);
    ASSERT_TRUE(Row->Getter(C.Chart, Font));
    EXPECT_EQ(Font.Name, "DejaVu Serif");
    EXPECT_EQ(Font.Size, 0);
    // QFontInfo tells the font the system really uses, in pixels, so the comparison holds whether
    // the size was asked for in points or left open.
    const int Before = QFontInfo(C.Caption->font()).pixelSize();
    Type(Row, QStringLiteral("20"), 1);
    EXPECT_GT(QFontInfo(C.Caption->font()).pixelSize(), Before);
    ASSERT_TRUE(Row->Getter(C.Chart, Font));
    EXPECT_EQ(Font.Size, 20);
    // Picked once more so that the size is also checked after a fresh pick, not only just after it
    // was typed.
    Pick(C.Chart);
    EXPECT_EQ(Row->SizeField->text().toStdString(), "20");
  }
  // value() gives an empty string for a missing entry instead of reading past the list. Both
  // charts must have shown the same face and size before anything was typed.
  EXPECT_EQ(Shown.value(0).toStdString(), Shown.value(1).toStdString());
}

// The axis count is left as it is on a new chart. The typed 2 is taken back to 1 both in the field
// and in the chart, so the page never shows an axis that the curve does not use.
TEST_F(ChartPages, AnAxisNumberBeyondTheAxisCountShowsAxisOne) {
  auto* T = PlaceAt<TLXTimeChart>(60, 60);
  T->SetCurveQty(2);
  Pick(T);
  ClickArrow(EETimeChart().Kept(TEETimeChart::IdCurves)[1]);
  TEEEintrag* Axis = EETimeChart().KeptOne(ee_chart::IdCurveAxis);
  Type(Axis, QStringLiteral("2"));
  EXPECT_EQ(FieldOf(Axis)->text(), QStringLiteral("1"));
  EXPECT_EQ(T->AxisNumberOf(2), 1);
  TEESubListing::HideAll();
}

// ---------------------------------------------------------------- pictures

TEST_F(ChartPages, Pictures) {
  const QString Folder = qEnvironmentVariable("LUMATRA_SHOTS");
  // The pictures are made only on request; without the variable the case counts as skipped, not as
  // passed. The folder has to exist, as saving a picture does not create it.
  if (Folder.isEmpty()) GTEST_SKIP() << "LUMATRA_SHOTS names no folder";
  auto* A = PlaceAt<TLXAnalogDisp>(40, 40);
  A->SetMode(1);
  Pick(A);
  MainForm->PanelProperties->grab().save(Folder + QStringLiteral("/analog_page_output.png"));
  auto* T = PlaceAt<TLXTimeChart>(400, 40);
  T->SetAxisQty(2);
  // Ten is the most curves the page can list, so the picture shows the main page at its longest.
  T->SetCurveQty(10);
  TEditPanel::ClearSelection();
  Pick(T);
  MainForm->PanelProperties->grab().save(Folder + QStringLiteral("/timechart_page_10_curves.png"));
  ClickArrow(EETimeChart().KeptOne(TEETimeChart::IdAxes));
  MainForm->PanelProperties->grab().save(Folder + QStringLiteral("/timechart_axis_settings_2_axes.png"));
  TEESubListing::HideAll();
}

}  // namespace

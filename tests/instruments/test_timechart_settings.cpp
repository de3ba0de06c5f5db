// The time chart's section in the project file: limits of the settings, the
// indexed entries switched with the curve and axis counts, and a round trip.
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "instruments/timechart_fixture.h"

namespace {

using TimeChartSettings = TimeChartEnv;

// Loads one "LXTIMECHART" section made of Lines and returns the new chart.
TLXTimeChart* Load(const std::vector<std::string>& Lines) {
  return chartenv::LoadSection<TLXTimeChart>("LXTIMECHART", Lines);
}

using chartenv::Indexed;

// Lines are loaded in the order given, and that order matters: a count such as axisQty decides
// which of the indexed entries after it are accepted. Check then looks at the finished chart.
struct EdgeRow {
  const char* Name;
  std::vector<std::string> Lines;
  std::function<void(TLXTimeChart*)> Check;
};

// Each row loads a chart of its own and frees it, so no row sees the settings of another. Values
// out of range are expected to be clamped or to fall back to a default, not to make the load fail.
TEST_F(TimeChartSettings, EdgeCasesOfTheSection) {
  const EdgeRow Table[] = {
      {"three curves",
       {"curveQty 3"},
       [](TLXTimeChart* C) {
         // Curves count from 1 in the file and from 0 in Series: with three curves, Series[0] to
         // Series[2] are active and the other seven are not.
         for (int N = 1; N <= 10; ++N) EXPECT_EQ(C->Series[size_t(N - 1)]->Active, N <= 3) << N;
       }},
      {"curve count clamped", {"curveQty 12"}, [](TLXTimeChart* C) { EXPECT_EQ(C->CurveQty.load(), 10); }},
      {"Y axis 2's minimum above its maximum",
       {"axisQty 2", "axis2YMin 15"},
       [](TLXTimeChart* C) {
         // The value just set wins and the other end follows at the old span: a minimum of 15 with
         // a span of 10 puts the maximum at 15 + 10 = 25.
         EXPECT_EQ(C->YMin(2), 15);
         EXPECT_EQ(C->YMax(2), 25);
         EXPECT_EQ(C->YSpan(2), 10);
         // The plot's own Y coordinate runs from 0 to 1 for every Y axis, so the transform must
         // follow the moved range: 15 lands on 0 and 25 on 1.
         EXPECT_DOUBLE_EQ(C->YAxes[1]->Transform.AxisToGraph(15), 0);
         EXPECT_DOUBLE_EQ(C->YAxes[1]->Transform.AxisToGraph(25), 1);
         EXPECT_EQ(C->YMarkSources[1]->DefaultExtentMax(), 25);
       }},
      {"time maximum below the minimum",
       {"scaleTMax -5"},
       [](TLXTimeChart* C) {
         // The same rule from the other end: the maximum stays at -5 and the span of 20 puts the
         // minimum at -5 - 20 = -25. The window and the marks have to move along.
         EXPECT_EQ(C->TMin(), -25);
         EXPECT_EQ(C->TMax(), -5);
         EXPECT_EQ(C->WinMin(), -25);
         EXPECT_EQ(TimeChartEnv::Seconds(C, C->XMarkSource->DefaultExtentMin()), -25);
       }},
      {"curve 4 on an axis beyond the count",
       {"curveQty 4", "axisQty 2", "curve4axis 3"},
       [](TLXTimeChart* C) {
         // Axis 3 does not exist with a count of 2, so the curve falls back to the first axis,
         // which the getter numbers 1 and the series 0.
         EXPECT_EQ(Indexed(C, &TLXTimeChart::GetCurveAxis, 4), 1);
         EXPECT_EQ(C->Series[3]->YAxis(), 0);
       }},
      {"axis count lowered from 3 to 2",
       {"curveQty 2", "axisQty 3", "curve1axis 3", "curve2axis 2", "axisQty 2"},
       [](TLXTimeChart* C) {
         // Curve 1 could take axis 3 only because the count was 3 at that point. Lowering the
         // count sends it back to axis 1, while curve 2 keeps axis 2, which is still in use.
         EXPECT_EQ(Indexed(C, &TLXTimeChart::GetCurveAxis, 1), 1);
         EXPECT_EQ(Indexed(C, &TLXTimeChart::GetCurveAxis, 2), 2);
         EXPECT_EQ(C->Series[0]->YAxis(), 0);
         EXPECT_TRUE(C->YAxes[1]->Visible);
         EXPECT_FALSE(C->YAxes[2]->Visible);
       }},
      {"dutycycle too short", {"dutycycle 0.001"}, [](TLXTimeChart* C) { EXPECT_EQ(C->Dutycycle.load(), 0.01); }},
      {"dutycycle too long", {"dutycycle 120"}, [](TLXTimeChart* C) { EXPECT_EQ(C->Dutycycle.load(), 60); }},
      {"decimals too many",
       {"axisXDecimal 25", "axis1Decimal 25"},
       [](TLXTimeChart* C) {
         // Decimals[0] belongs to the time axis, Decimals[1] to Y axis 1. Both are limited to
         // 0..20.
         EXPECT_EQ(C->Decimals[0], 20);
         EXPECT_EQ(C->Decimals[1], 20);
       }},
      {"decimals negative",
       {"axisXDecimal -1", "axis1Decimal -1"},
       [](TLXTimeChart* C) {
         EXPECT_EQ(C->Decimals[0], 0);
         EXPECT_EQ(C->Decimals[1], 0);
       }},
      {"spacing of an axis beyond the count",
       {"axisQty 4", "axis4YSpacing 7", "axis5YSpacing 9"},
       [](TLXTimeChart* C) {
         // With four axes the entry for axis 4 is taken and the one for axis 5 is ignored, so axis
         // 5 keeps the default of 5 intervals in the setting as well as in its mark source.
         EXPECT_EQ(Indexed(C, &TLXTimeChart::GetAxisYSpacing, 4), 7);
         EXPECT_EQ(Indexed(C, &TLXTimeChart::GetAxisYSpacing, 5), 5);
         EXPECT_EQ(C->YMarkSources[4]->IntervalCount(), 5);
       }},
      {"spacing of at least 1, as the file gives it",
       {"spacingX 0", "axis1YSpacing 5000"},
       [](TLXTimeChart* C) {
         // Only the lower end is limited: 0 becomes 1, but 5000 intervals are kept.
         EXPECT_EQ(C->XMarkSource->IntervalCount(), 1);
         EXPECT_EQ(C->YMarkSources[0]->IntervalCount(), 5000);
         EXPECT_EQ(Indexed(C, &TLXTimeChart::GetAxisYSpacing, 1), 5000);
       }},
      {"a Y range wider than the doubles span is kept and draws nothing",
       {"axis1YMax 1.7E308", "axis1YMin -1.7E308"},
       [](TLXTimeChart* C) {
         // Both ends are valid doubles, but their difference of 3.4E308 overflows to infinity. The
         // transform then yields NaN and the axis has no labels, while the settings stay as typed.
         EXPECT_EQ(C->YMin(1), -1.7e308);
         EXPECT_EQ(C->YMax(1), 1.7e308);
         EXPECT_TRUE(std::isnan(C->YAxes[0]->Transform.AxisToGraph(0)));
         EXPECT_TRUE(chartenv::AxisLabels(C, *C->YAxes[0]).empty());
       }},
      {"a time range wider than the doubles span is kept and draws nothing",
       {"scaleTMax 1.7E308", "scaleTMin -1.7E308"},
       [](TLXTimeChart* C) {
         EXPECT_EQ(C->TMin(), -1.7e308);
         EXPECT_EQ(C->TMax(), 1.7e308);
         // An unusable time range takes the labels off the Y axis too, although that axis has an
         // ordinary range.
         EXPECT_TRUE(chartenv::AxisLabels(C, *C->XAxis).empty());
         EXPECT_TRUE(chartenv::AxisLabels(C, *C->YAxes[0]).empty());
       }},
      {"curve settings",
       {"curveQty 2", "curve2Color $00FF00", "curve2Strength 99", "source2 \"#4*2\""},
       [](TLXTimeChart* C) {
         // A TColor holds red in its lowest byte and blue in its third, so $00FF00 is green in
         // either order. The strength of 99 is limited to a line width of 50.
         EXPECT_EQ(Indexed(C, &TLXTimeChart::GetCurveColor, 2), 0x00FF00);
         EXPECT_EQ(C->Series[1]->Color, QColor(0, 0xFF, 0));
         EXPECT_EQ(C->Series[1]->LineWidth, 50);
         // Curve 1 is the chart element itself; curves 2 to 10 are sub-elements, so curve N is
         // found at CurveElem[N - 2].
         EXPECT_EQ(C->CurveElem[0]->Source, "#4*2");
       }},
      {"axis side and titles",
       {"axisQty 2", "axis2Left false", "axis2Titel \"Druck\"", "axis2ShowLabel true"},
       [](TLXTimeChart* C) {
         EXPECT_FALSE(C->YAxes[1]->Left);
         EXPECT_EQ(C->YAxes[1]->Title, QStringLiteral("Druck"));
         EXPECT_TRUE(C->YAxes[1]->TitleVisible);
       }},
      {"fonts of the time axis and the caption",
       {"font name=\"DejaVu Sans\" size=11 color=$0000FF style=bold", "xAxisTitleFont color=$00FF00"},
       [](TLXTimeChart* C) {
         // The one font entry reaches the time axis, the Y axis marks and the caption, while the
         // axis title takes its colour from its own entry. $0000FF is red here, as the low byte is
         // red.
         EXPECT_EQ(C->XAxis->MarkFont.pointSize(), 11);
         EXPECT_TRUE(C->XAxis->MarkFont.bold());
         EXPECT_EQ(C->XAxis->MarkColor, QColor(0xFF, 0, 0));
         EXPECT_EQ(C->YAxes[0]->MarkColor, QColor(0xFF, 0, 0));
         EXPECT_EQ(C->XAxis->TitleColor, QColor(0, 0xFF, 0));
         EXPECT_EQ(C->NameLabel->font().pointSize(), 11);
         TFLFont F;
         C->GetFont(F);
         EXPECT_EQ(F.Color, 0x0000FF);
       }},
  };
  for (const EdgeRow& Row : Table) {
    SCOPED_TRACE(Row.Name);
    TLXTimeChart* C = Load(Row.Lines);
    ASSERT_NE(C, nullptr);
    Row.Check(C);
    C->Free();
  }
}

TEST_F(TimeChartSettings, ADefaultChartHasTheDescribedSetUp) {
  TLXTimeChart* C = NewChart();
  EXPECT_EQ(C->Kind, 3u);
  EXPECT_EQ(C->TypeName, "LXTimeChart");
  EXPECT_EQ(C->ChannelMode, uint32_t(cmNumericIn));
  // The curves are evaluated by the sampling timer and so do not register for channel changes. The
  // control element below does, since it has to react when its channel receives something.
  EXPECT_FALSE(C->RegisterDeps);
  EXPECT_TRUE(C->IsDisplay);
  EXPECT_TRUE(C->IsStream);
  EXPECT_EQ(C->LXFileLoadSet, TimeChartSchema);
  for (int N = 2; N <= 10; ++N) {
    const TLXElement* E = C->CurveElem[size_t(N - 2)];
    EXPECT_EQ(E->TypeName, "LXTimeChrtCH" + std::to_string(N));
    EXPECT_TRUE(E->IsNested);
    EXPECT_FALSE(E->RegisterDeps);
    EXPECT_EQ(E->ChannelMode, uint32_t(cmNumericIn));
  }
  EXPECT_EQ(C->ControlElem->TypeName, "LXTimeChCntrlCH");
  EXPECT_EQ(C->ControlElem->ChannelMode, uint32_t(cmNumericText));
  EXPECT_TRUE(C->ControlElem->RegisterDeps);
  // The same colour as the TColor 0x1C46F0: 0xF0 = 240 red, 0x46 = 70 green, 0x1C = 28 blue.
  EXPECT_EQ(C->Series[0]->Color, QColor(240, 70, 28));
  EXPECT_EQ(C->Series[9]->Color, QColor(0, 255, 255));
  EXPECT_TRUE(C->XAxis->GridVisible);
  EXPECT_TRUE(C->YAxes[0]->GridVisible);
  EXPECT_FALSE(C->YAxes[1]->Visible);
  EXPECT_EQ(C->XAxis->MarkSource, C->XMarkSource.get());
  // The plot counts in seconds.
  EXPECT_EQ(C->Chart->FullExtent(), (TChartRect{0, 20, 0, 1}));
  EXPECT_TRUE(C->XAxis->Data.Plain());
  EXPECT_EQ(C->XMarkSource->DefaultExtentMax(), 20);

  // Date mode: the time axis takes the date-time marks and a window from now.
  C->SetUseTimeDate(true);
  EXPECT_EQ(C->XAxis->MarkSource, C->TimeMarkSource.get());
  const TChartRect R = C->Chart->FullExtent();
  // Dates count in days, so 1.0 / 86400 allows one second, and the width times 86400 is again the
  // 20 s of the plain window.
  EXPECT_NEAR(R.XMin, C->StartDate, 1.0 / 86400);
  EXPECT_NEAR((R.XMax - R.XMin) * 86400, 20, 1e-3);
}

bool Has(const std::vector<std::string>& Keys, const std::string& Key) {
  return std::find(Keys.begin(), Keys.end(), Key) != Keys.end();
}

TEST_F(TimeChartSettings, TwoChartsOfTwoAndFiveCurvesRoundTrip) {
  TLXTimeChart* A = NewChart();
  A->SetDenom("Zwei");
  A->SetCurveQty(2);
  TLXTimeChart* B = NewChart();
  B->SetDenom("Fuenf");
  B->SetCurveQty(5);
  B->SetAxisQty(3);
  for (int N = 1; N <= 5; ++N) SetCurve(B, N, "#" + std::to_string(N) + "*2");
  SetCurve(A, 2, "#9");
  // The indexed setters take their curve or axis from this global, so it must be set before them:
  // 5 is curve 5 here, 3 below is axis 3. Curve 5 can go on axis 3 only because the axis count was
  // raised first.
  IndexedPropertyIndex = 5;
  B->SetCurveAxis(3);
  B->SetCurveColor(0x123456);
  IndexedPropertyIndex = 3;
  B->SetAxisYMax(50);
  B->SetAxisTitel("Strom");
  B->SetScaleTMax(60);
  B->SetControlSource("#7");
  A->move(10, 20);
  B->move(320, 20);

  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  TestHost()->RegisterProjectFile();
  TFileLoad::ProjectFile = Dir.filePath("charts.visu").toStdString();
  ASSERT_TRUE(TFileLoad::SaveProject());

  // Each section holds exactly the per-curve and per-axis entries in use.
  QFile F(QString::fromStdString(TFileLoad::ProjectFile));
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  std::vector<std::vector<std::string>> Keys;
  // Collects the keys of each chart section, a key being the text up to the first space: "curveQty
  // 2" gives "curveQty". Lines ahead of the first chart section are skipped.
  for (const QByteArray& Raw : F.readAll().split('\n')) {
    const std::string Line = Raw.toStdString();
    if (Line == "LXTIMECHART")
      Keys.emplace_back();
    else if (TFileLoad::IsHeader(Line) || Keys.empty() || Line.empty())
      continue;
    else
      Keys.back().push_back(Line.substr(0, Line.find(' ')));
  }
  ASSERT_EQ(Keys.size(), 2u) << "sub-elements have no section of their own";
  const std::pair<int, int> Counts[] = {{2, 1}, {5, 3}};
  for (size_t I = 0; I < 2; ++I) {
    SCOPED_TRACE(I);
    const auto& K = Keys[I];
    for (int N = 1; N <= 10; ++N) {
      const std::string S = std::to_string(N);
      const bool In = N <= Counts[I].first;
      EXPECT_EQ(Has(K, "source" + S), In) << N;
      EXPECT_EQ(Has(K, "curve" + S + "Color"), In) << N;
      EXPECT_EQ(Has(K, "curve" + S + "Strength"), In) << N;
      EXPECT_EQ(Has(K, "curve" + S + "axis"), In) << N;
    }
    for (int N = 1; N <= 6; ++N) {
      const std::string S = std::to_string(N);
      const bool In = N <= Counts[I].second;
      for (const char* Suffix : {"Titel", "ShowLabel", "Left", "YMin", "YMax", "YSpacing", "Decimal", "FixDecimal",
                                 "color", "ScaleFont", "TitelFont"})
        EXPECT_EQ(Has(K, "axis" + S + Suffix), In) << N << Suffix;
    }
    // Four entries per curve and eleven per axis: 46 keys for the first chart, 80 for the second.
    // The exact number also catches duplicates and unexpected keys, which the lookups above would
    // miss.
    EXPECT_EQ(K.size(), size_t(32 - 4 + 4 * Counts[I].first - 1 + 11 * Counts[I].second));
  }
  // The curve count has to stand ahead of the per-curve entries, and a curve's axis after the axis
  // count, or loading would drop or reset them.
  EXPECT_EQ(Keys[0][2], "curveQty");
  EXPECT_EQ(Keys[0].back(), "curve2axis");

  // Both originals go before loading, so that the charts found afterwards are the loaded ones
  // alone, in the order they were saved.
  A->Free();
  B->Free();
  TestHost()->FirstSheetFree = true;
  ASSERT_TRUE(TFileLoad::LoadProjectFrom(TFileLoad::ProjectFile, Dir.path().toStdString() + "/"));
  const auto Loaded = Charts();
  ASSERT_EQ(Loaded.size(), 2u);
  TLXTimeChart* A2 = Loaded[0];
  TLXTimeChart* B2 = Loaded[1];
  EXPECT_EQ(A2->Denom, "Zwei");
  EXPECT_EQ(A2->CurveQty.load(), 2);
  EXPECT_EQ(A2->CurveElem[0]->Source, "#9");
  EXPECT_EQ(A2->pos(), QPoint(10, 20));
  EXPECT_EQ(B2->CurveQty.load(), 5);
  EXPECT_EQ(B2->AxisQty, 3);
  for (int N = 1; N <= 5; ++N) {
    // GetCurveSource also reads the global index. Going through it covers curve 1, which has no
    // entry in CurveElem.
    IndexedPropertyIndex = uint32_t(N);
    std::string S;
    B2->GetCurveSource(S);
    EXPECT_EQ(S, "#" + std::to_string(N) + "*2");
  }
  EXPECT_EQ(Indexed(B2, &TLXTimeChart::GetCurveAxis, 5), 3);
  EXPECT_EQ(Indexed(B2, &TLXTimeChart::GetCurveColor, 5), 0x123456);
  EXPECT_EQ(B2->YMax(3), 50);
  EXPECT_EQ(Indexed(B2, &TLXTimeChart::GetAxisTitel, 3), "Strom");
  EXPECT_EQ(B2->TMax(), 60);
  EXPECT_EQ(B2->ControlElem->Source, "#7");
  EXPECT_EQ(B2->pos(), QPoint(320, 20));

  // A copy carries every setting but the position.
  auto* Copy = static_cast<TLXTimeChart*>(B2->Clone());
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->CurveQty.load(), 5);
  EXPECT_EQ(Indexed(Copy, &TLXTimeChart::GetCurveAxis, 5), 3);
  EXPECT_EQ(Copy->YMax(3), 50);
  // The source stands at (320, 20); the copy starts at the origin.
  EXPECT_EQ(Copy->pos(), QPoint(0, 0));
  // The hooks are static and outlive this test, so they are put back to their defaults for the
  // tests that follow.
  TFileLoad::Hooks = TFileLoadHooks();
}

}  // namespace

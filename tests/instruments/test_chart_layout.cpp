// Both charts' axes as their painter lays them out: marks over X ranges as
// wide as the doubles hold and the end labels of crowded axes.
#include <QFontMetrics>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "instruments/kinds/timechart/uLXTimeChart.h"
#include "instruments/xychart_fixture.h"

namespace {

// Both kinds are registered with the X/Y chart's set-up.
using ChartLayout = XYChartEnv;
using TLines = std::vector<std::string>;
using TAxisMarks = TChartView::TAxisMarks;

// A section's line "Key Value", the value to the last bit.
std::string Line(const std::string& Key, double Value) {
  char Text[32];
  std::snprintf(Text, sizeof Text, " %.17g", Value);
  return Key + Text;
}

// A chart of one kind loaded from the lines of its section; the X range
// goes in under the kind's own keys.
struct TKind {
  const char* Name;
  std::function<TLXChartKind*(const TLines&)> Load;
  const char *XMinKey, *XMaxKey;
  TLines XRange(double Lo, double Hi, int Count) const {
    return {Line(XMinKey, Lo), Line(XMaxKey, Hi), "spacingX " + std::to_string(Count)};
  }
};
const TKind TimeKind{"time chart",
                     [](const TLines& L) { return chartenv::LoadSection<TLXTimeChart>("LXTIMECHART", L); }, "scaleTMin",
                     "scaleTMax"};
const TKind XYKind{"X/Y chart", [](const TLines& L) { return chartenv::LoadSection<TLXXYChart>("LXXYCHART", L); },
                   "scaleXMin", "scaleXMax"};
const TKind* const Kinds[] = {&XYKind, &TimeKind};

TLines operator+(TLines A, const TLines& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

std::string Size(int W, int H) { return "size x=" + std::to_string(W) + " y=" + std::to_string(H); }

// The lines of Y axis N: its range in Count intervals.
TLines YAxis(int N, double Lo, double Hi, int Count) {
  const std::string A = "axis" + std::to_string(N);
  return {Line(A + "YMin", Lo), Line(A + "YMax", Hi), A + "YSpacing " + std::to_string(Count)};
}

std::vector<std::string> ShownTexts(const TAxisMarks& AM) {
  std::vector<std::string> Out;
  for (const TChartView::TAxisLabel& L : AM.Labels) Out.push_back(AM.Marks[L.Mark].Text);
  return Out;
}

// ------------------------------------------------------------------ X ranges as wide as the doubles hold

struct WideRow {
  double Lo, Hi;
  int Count;
  std::vector<std::string> Labels;  // as shown; empty: not named
};

// Every mark of the X axis ticked on its pixel (against long double
// arithmetic) and labelled.
void ExpectEveryXMarkOnItsPixel(const TKind& Kind, const WideRow& Row) {
  SCOPED_TRACE(testing::Message() << Kind.Name << " X " << Row.Lo << ".." << Row.Hi << " in " << Row.Count);
  TLXChartKind* C = Kind.Load(TLines{Size(600, 250)} + Kind.XRange(Row.Lo, Row.Hi, Row.Count));
  ASSERT_NE(C, nullptr);
  const QRect Plot = C->Chart->PlotRect();
  const TChartRect V = C->Chart->ViewExtent();
  const TAxisMarks& AM = C->Chart->AxisLayout(*C->XAxis);
  EXPECT_EQ(AM.Marks.size(), size_t(Row.Count + 1));
  ASSERT_EQ(AM.Ticks.size(), AM.Marks.size());
  EXPECT_EQ(AM.Labels.size(), AM.Marks.size());
  if (!Row.Labels.empty()) {
    EXPECT_EQ(ShownTexts(AM), Row.Labels);
  }
  for (const TChartView::TAxisTick& T : AM.Ticks) {
    const long double G = C->XAxis->Transform.AxisToGraph(AM.Marks[T.Mark].Value);
    const long double Want =
        Plot.left() + (G - V.XMin) / (static_cast<long double>(V.XMax) - V.XMin) * (Plot.width() - 1);
    EXPECT_EQ(T.At, std::lround(static_cast<double>(Want))) << AM.Marks[T.Mark].Text;
  }
  C->Free();
}

const WideRow WideRows[] = {
    {0, 1e306, 4, {"0", "2.5E305", "5E305", "7.5E305", "1E306"}},
    {0, 1e307, 4, {"0", "2.5E306", "5E306", "7.5E306", "1E307"}},
    {0, 1.7e308, 4, {}},
    {-8e307, 8e307, 4, {}},
    {-1e308, 7e307, 5, {}},
};

TEST_F(ChartLayout, TheWidestXRangesShowEveryMark) {
  for (const TKind* Kind : Kinds)
    for (const WideRow& Row : WideRows) ExpectEveryXMarkOnItsPixel(*Kind, Row);
}

// ------------------------------------------------------------------ crowded axes

// The labels an axis shows: at least one, in mark order, the first and the
// last that have a text among the marks in view, none two overlapping (a Y
// axis) or closer than a space (the X axis).
void ExpectTheEndsAndNoClash(const TAxisMarks& AM, bool X, int Space) {
  std::vector<size_t> Labelled;
  for (const TChartView::TAxisTick& T : AM.Ticks)
    if (!AM.Marks[T.Mark].Text.empty()) Labelled.push_back(T.Mark);
  ASSERT_FALSE(Labelled.empty());
  ASSERT_FALSE(AM.Labels.empty());
  EXPECT_EQ(AM.Labels.front().Mark, Labelled.front());
  EXPECT_EQ(AM.Labels.back().Mark, Labelled.back());
  for (size_t I = 0; I < AM.Labels.size(); ++I) {
    const QRect& A = AM.Labels[I].Box;
    if (I > 0) {
      EXPECT_GT(AM.Labels[I].Mark, AM.Labels[I - 1].Mark);
    }
    for (size_t J = 0; J < I; ++J) {
      const QRect& B = AM.Labels[J].Box;
      if (X)
        EXPECT_TRUE(A.left() > B.right() + Space || B.left() > A.right() + Space) << I << ", " << J;
      else
        EXPECT_FALSE(A.intersects(B)) << I << ", " << J;
    }
  }
}

// Hundreds of intervals on the X axis and on Y axes on both sides, on
// charts from small to large.
void ExpectCrowdedAxesKeepTheirEnds(const TKind& Kind) {
  const int Counts[] = {100, 137, 250, 500, 999, 1000};
  const QSize Sizes[] = {{600, 100}, {480, 170}, {800, 300}, {1300, 350}, {2000, 400}};
  for (const int Count : Counts)
    for (const QSize S : Sizes) {
      SCOPED_TRACE(testing::Message() << Kind.Name << " " << S.width() << " x " << S.height() << " in " << Count);
      TLXChartKind* C = Kind.Load(TLines{Size(S.width(), S.height()), "axisQty 2", "axis2Left false"} +
                                  Kind.XRange(0, 1, Count) + YAxis(1, 0, 1, Count) + YAxis(2, -7, 300, Count));
      ASSERT_NE(C, nullptr);
      ASSERT_GT(C->Chart->PlotRect().width(), 100);
      const int Space = QFontMetrics(C->XAxis->MarkFont).horizontalAdvance(QLatin1Char(' '));
      ExpectTheEndsAndNoClash(C->Chart->AxisLayout(*C->XAxis), true, Space);
      for (int N = 0; N < 2; ++N) {
        SCOPED_TRACE(testing::Message() << "Y axis " << N + 1);
        ExpectTheEndsAndNoClash(C->Chart->AxisLayout(*C->YAxes[size_t(N)]), false, 0);
      }
      C->Free();
      if (::testing::Test::HasFailure()) return;
    }
}

TEST_F(ChartLayout, CrowdedAxesKeepTheirEndLabels) {
  for (const TKind* Kind : Kinds) ExpectCrowdedAxesKeepTheirEnds(*Kind);
}

// Y 0..1 in 999 on 800 x 300: the bottom row reads 0, not 0.001001001001.
TEST_F(ChartLayout, TheBottomOfADenseAxisReadsItsEnd) {
  for (const TKind* Kind : Kinds) {
    SCOPED_TRACE(Kind->Name);
    TLXChartKind* C = Kind->Load(TLines{Size(800, 300)} + YAxis(1, 0, 1, 999));
    ASSERT_NE(C, nullptr);
    C->Chart->PlotRect();
    const std::vector<std::string> Shown = ShownTexts(C->Chart->AxisLayout(*C->YAxes[0]));
    ASSERT_GE(Shown.size(), 2u);
    EXPECT_EQ(Shown.front(), "0");
    EXPECT_EQ(Shown.back(), "1");
    C->Free();
  }
}

// X 0..3600 in 7 at widths where 3600 and 3085.71428571429 would stand
// closer than a space: the end shows, the label before it gives way.
TEST_F(ChartLayout, TheLastXLabelShowsAtEveryWidth) {
  TLXChartKind* C = XYKind.Load(XYKind.XRange(0, 3600, 7));
  ASSERT_NE(C, nullptr);
  int Crowded = 0;
  for (int Width = 480; Width <= 550; ++Width) {
    SCOPED_TRACE(Width);
    C->resize(Width, 250);
    C->Chart->PlotRect();
    const std::vector<std::string> Shown = ShownTexts(C->Chart->AxisLayout(*C->XAxis));
    ASSERT_GE(Shown.size(), 2u);
    EXPECT_EQ(Shown.front(), "0");
    EXPECT_EQ(Shown.back(), "3600");
    Crowded += Shown[Shown.size() - 2] != "3085.71428571429";
  }
  EXPECT_GT(Crowded, 0) << "widths where the last two labels clash";
  C->Free();
}

}  // namespace

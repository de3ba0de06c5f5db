#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/uDateTime.h"
#include "instruments/chart/uDateTimeChartSource.h"
#include "instruments/chart/uFixedIntervalChartSource.h"

namespace {

// S divides DefMin..DefMax into Count intervals.
void Divide(TFixedIntervalChartSource& S, double DefMin, double DefMax, int Count,
            TIntervalMode Mode = TIntervalMode::imDecimal) {
  S.SetDefaultExtentMin(DefMin);
  S.SetDefaultExtentMax(DefMax);
  S.SetIntervalCount(Count);
  S.IntervalMode = Mode;
}

std::string Num(double V) {
  char B[64];
  std::snprintf(B, sizeof B, "%.12g", V);
  return B;
}

struct FixedCase {
  const char* What;
  double DefMin, DefMax;
  int Count;
  TIntervalMode Mode;
  double Min, Max;
  std::vector<double> Values;  // empty: no marks at all
  double Factor;
};

TEST(FixedIntervalChartSource, MarksOfTheReferenceCases) {
  const auto Dec = TIntervalMode::imDecimal, Half = TIntervalMode::imIntervalHalving;
  const FixedCase Cases[] = {
      {"unzoomed 0..20", 0, 20, 5, Dec, 0, 20, {0, 4, 8, 12, 16, 20}, 1},
      {"zoomed to a tenth: factors 5 then 2", 0, 20, 5, Dec, 0, 2, {0, 0.4, 0.8, 1.2, 1.6, 2}, 10},
      {"first mark below the view", 0, 20, 5, Dec, 3, 13, {2, 4, 6, 8, 10, 12}, 2},
      {"widened tenfold", 0, 10, 5, Dec, 0, 100, {0, 20, 40, 60, 80, 100}, 0.1},
      {"widened by doubling", 0, 10, 5, Half, 0, 100, {0, 16, 32, 48, 64, 80, 96}, 0.125},
      {"zero view", 0, 10, 5, Dec, 5, 5, {}, 0},
      {"inverted view", 0, 10, 5, Dec, 10, 0, {}, 0},
      {"default extent of zero width", 10, 10, 5, Dec, 0, 10, {}, 0},
      {"inverted default extent", 10, 0, 5, Dec, 0, 10, {}, 0},
      {"ratio exactly the double 0.7 still refines", 0, 10, 5, Dec, 0, 7, {0, 1, 2, 3, 4, 5, 6, 7}, 2},
      {"ratio exactly the double 0.7 still halves", 0, 10, 5, Half, 0, 7, {0, 1, 2, 3, 4, 5, 6, 7}, 2},
      {"ratio exactly the double 1.3 still widens", 0, 10, 5, Dec, 0, 13, {0, 4, 8, 12}, 0.5},
      {"ratio exactly the double 1.3 still doubles", 0, 10, 5, Half, 0, 13, {0, 4, 8, 12}, 0.5},
      {"more than 1000 marks: one at the first grid point", 0, 10, 2000, Dec, 0, 10, {0}, 1},
      {"offset reference grid", 1, 11, 5, Dec, 0.5, 11, {1, 3, 5, 7, 9, 11}, 1},
      // Marks counted from the first grid point and rounded to 12 places,
      // also for a step below 1: the end of the range stays a mark.
      {"a third of 0..1", 0, 1, 3, Dec, 0, 1, {0, 0.333333333333, 0.666666666667, 1}, 1},
      {"0..10 in 3", 0, 10, 3, Dec, 0, 10, {0, 3.333333333333, 6.666666666667, 10}, 1},
      {"0..100 in 7",
       0,
       100,
       7,
       Dec,
       0,
       100,
       {0, 14.285714285714, 28.571428571429, 42.857142857143, 57.142857142857, 71.428571428571, 85.714285714286, 100},
       1},
      {"-10..50 in 6", -10, 50, 6, Dec, -10, 50, {-10, 0, 10, 20, 30, 40, 50}, 1},
      {"-1..1 in 6",
       -1,
       1,
       6,
       Dec,
       -1,
       1,
       {-1, -0.666666666667, -0.333333333333, 0, 0.333333333333, 0.666666666667, 1},
       1},
      {"0..10 in 3 zoomed to 0..1", 0, 10, 3, Dec, 0, 1, {0, 0.333333333333, 0.666666666667, 1}, 10},
      {"0..10 in 3 widened to 0..100", 0, 10, 3, Dec, 0, 100, {0, 33.333333333333, 66.666666666667, 100}, 0.1},
      {"10..10.3 in 3", 10, 10.3, 3, Dec, 10, 10.3, {10, 10.1, 10.2, 10.3}, 1},
      // A step below 1E-10: marks as they are, labels to 15 digits.
      {"a step of 4e-13", 0, 2e-12, 5, Dec, 0, 2e-12, {0, 4e-13, 8e-13, 1.2e-12, 1.6e-12, 2e-12}, 1},
      {"a range of 1e-20", 0, 1e-20, 5, Dec, 0, 1e-20, {0, 2e-21, 4e-21, 6e-21, 8e-21, 1e-20}, 1},
      {"zoomed far below 1e-12", 0, 20, 5, Dec, 0, 2e-13, {0, 4e-14, 8e-14, 1.2e-13, 1.6e-13, 2e-13}, 1e14},
  };
  for (const FixedCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TFixedIntervalChartSource S;
    Divide(S, C.DefMin, C.DefMax, C.Count, C.Mode);
    std::vector<double> Factors;
    const TChartMarkSource* Asked = nullptr;
    S.CustomFormatMethod = [&](const TChartMarkSource& Src, double V, double F) {
      Asked = &Src;
      Factors.push_back(F);
      return Num(V);
    };
    std::vector<TChartMark> Marks{{42, "kept"}};
    S.GetMarks(C.Min, C.Max, "%g", Marks);
    if (C.Values.empty()) {
      // No marks: the list is not touched.
      ASSERT_EQ(Marks.size(), 1u);
      EXPECT_EQ(Marks[0].Text, "kept");
      continue;
    }
    ASSERT_EQ(Marks.size(), C.Values.size());
    EXPECT_EQ(Asked, &S);
    for (size_t i = 0; i < Marks.size(); ++i) {
      EXPECT_DOUBLE_EQ(Marks[i].Value, C.Values[i]) << i;
      EXPECT_EQ(Marks[i].Text, Num(C.Values[i])) << i;
      EXPECT_DOUBLE_EQ(Factors[i], C.Factor) << i;
    }
  }
}

TEST(FixedIntervalChartSource, RepeatedAdditionIsRoundedToTwelvePlaces) {
  TFixedIntervalChartSource S;
  S.SetDefaultExtentMax(20);
  std::vector<TChartMark> Marks;
  S.GetMarks(0, 2, "%g", Marks);
  ASSERT_EQ(Marks.size(), 6u);
  EXPECT_EQ(Marks[3].Value, 1.2);  // exactly, not 1.2000000000000002
}

// Mark I of 0..1 in Count intervals is I / Count to 12 places, however
// many marks come before it; the end is a mark.
TEST(FixedIntervalChartSource, ManyMarksAreCountedNotSummed) {
  for (const int64_t Count : {7, 49, 300, 999}) {
    SCOPED_TRACE(Count);
    TFixedIntervalChartSource S;
    S.SetDefaultExtentMax(1);
    S.SetIntervalCount(int(Count));
    std::vector<TChartMark> Marks;
    S.GetMarks(0, 1, "%g", Marks);
    ASSERT_EQ(Marks.size(), size_t(Count) + 1);
    constexpr int64_t Places = 1000000000000;
    for (int64_t I = 0; I <= Count; ++I)
      ASSERT_EQ(Marks[size_t(I)].Value, double((I * Places + Count / 2) / Count) / 1e12) << I;
  }
}

struct ExactCase {
  const char* What;
  double DefMin, DefMax;
  int Count;
  double Min, Max;
  std::vector<double> Values;  // each mark as its label function is handed it
  double Factor;
};

// Each label is its mark's exact value rounded once, to 12 places or 15
// digits, whichever is coarser (15 digits alone for a step below 1E-10);
// an end on the grid is a mark. Each expected value is the double a user
// gets who types it.
TEST(FixedIntervalChartSource, EveryMarkIsItsExactValueRoundedOnce) {
  const ExactCase Cases[] = {
      {"0..3600 in 7",
       0,
       3600,
       7,
       0,
       3600,
       {0, 514.285714285714, 1028.57142857143, 1542.85714285714, 2057.14285714286, 2571.42857142857, 3085.71428571429,
        3600},
       1},
      {"-1e4..1e4 in 11",
       -1e4,
       1e4,
       11,
       -1e4,
       1e4,
       {-10000, -8181.81818181818, -6363.63636363636, -4545.45454545455, -2727.27272727273, -909.090909090909,
        909.090909090909, 2727.27272727273, 4545.45454545455, 6363.63636363636, 8181.81818181818, 10000},
       1},
      {"-1e6..1e6 in 7",
       -1e6,
       1e6,
       7,
       -1e6,
       1e6,
       {-1000000, -714285.714285714, -428571.428571429, -142857.142857143, 142857.142857143, 428571.428571429,
        714285.714285714, 1000000},
       1},
      {"0..0.9 in 3", 0, 0.9, 3, 0, 0.9, {0, 0.3, 0.6, 0.9}, 1},
      {"123.456..123.789 in 3", 123.456, 123.789, 3, 123.456, 123.789, {123.456, 123.567, 123.678, 123.789}, 1},
      {"a step of 1E-11/3: 15 digits",
       0,
       1e-11,
       3,
       0,
       1e-11,
       {0, 3.33333333333333e-12, 6.66666666666667e-12, 1e-11},
       1},
      {"a step below 1E-10 beside 1",
       1,
       1.0000000001,
       3,
       1,
       1.0000000001,
       {1, 1.00000000003333, 1.00000000006667, 1.0000000001},
       1},
      {"15 digits far above 1E12",
       1.234e20,
       1.235e20,
       3,
       1.234e20,
       1.235e20,
       {1.234e20, 1.23433333333333e20, 1.23466666666667e20, 1.235e20},
       1},
      {"a half at the 13th place rounds up", 0, 1.0000000000005, 1, 0, 1.0000000000005, {0, 1.000000000001}, 1},
      {"and down below zero", -1.0000000000005, 0, 1, -1.0000000000005, 0, {-1.000000000001, 0}, 1},
      // The reference 0..10 as the XY chart's Y axes keep it.
      {"0..0.9 of 0..10 in 10", 0, 10, 10, 0, 0.9, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}, 10},
      {"-0.9..0 of 0..10 in 10", 0, 10, 10, -0.9, 0, {-0.9, -0.8, -0.7, -0.6, -0.5, -0.4, -0.3, -0.2, -0.1, 0}, 10},
      {"2..7 of 0..10 in 5", 0, 10, 5, 2, 7, {2, 3, 4, 5, 6, 7}, 2},
      {"-1e9..1e9 of 0..10 in 4", 0, 10, 4, -1e9, 1e9, {-1e9, -5e8, 0, 5e8, 1e9}, 5e-9},
      // 0.07 x 10 is 0.7 itself, so both ladders take the same factors.
      {"0..0.07 of 0..10 in 5", 0, 10, 5, 0, 0.07, {0, 0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07}, 200},
      {"0..0.7 of 0..10 in 5", 0, 10, 5, 0, 0.7, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}, 20},
  };
  for (const ExactCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TFixedIntervalChartSource S;
    Divide(S, C.DefMin, C.DefMax, C.Count);
    std::vector<double> Handed, Factors;
    S.CustomFormatMethod = [&](const TChartMarkSource&, double V, double F) {
      Handed.push_back(V);
      Factors.push_back(F);
      return std::string("x");
    };
    std::vector<TChartMark> Marks;
    S.GetMarks(C.Min, C.Max, "%g", Marks);
    ASSERT_EQ(Marks.size(), C.Values.size());
    for (size_t i = 0; i < Marks.size(); ++i) {
      EXPECT_EQ(Handed[i], C.Values[i]) << i;
      EXPECT_EQ(Factors[i], C.Factor) << i;
      // The mark stands at 12 places: within the 15 digits of its label.
      EXPECT_NEAR(Marks[i].Value, C.Values[i], 1e-14 * std::max(1.0, std::fabs(C.Values[i]))) << i;
    }
  }
}

// The marks of the view Min..Max: where each stands, and the value its
// label function is handed.
struct TShown {
  std::vector<double> Values, Labels;
};
TShown Shown(TFixedIntervalChartSource& S, double Min, double Max) {
  TShown Out;
  S.CustomFormatMethod = [&](const TChartMarkSource&, double V, double) {
    Out.Labels.push_back(V);
    return std::string("x");
  };
  std::vector<TChartMark> Marks;
  S.GetMarks(Min, Max, "%g", Marks);
  for (const TChartMark& M : Marks) Out.Values.push_back(M.Value);
  return Out;
}

struct MappedCase {
  const char* What;
  double DefMin, DefMax;
  int Count;
  double Start;  // as typed
  long Spans;
  double Width;  // as typed; 0: no map
  std::vector<double> Values, Labels;
};

// A window moved on by whole spans, or counted back from its end, is
// labelled exactly as its start as typed plus whole spans; the marks stand
// where the default extent puts them.
TEST(FixedIntervalChartSource, AMappedExtentIsLabelledAsItsWindowMovedOn) {
  const MappedCase Cases[] = {
      {"-10000.3..-10000 moved on 33335 spans",
       -10000.3,
       -10000,
       3,
       -10000.3,
       33335,
       0.3,
       {-10000.3, -10000.2, -10000.1, -10000},
       {0.2, 0.3, 0.4, 0.5}},
      {"-1000000..-999999 in 7 moved on 1000005 spans",
       -1000000,
       -999999,
       7,
       -1000000,
       1000005,
       1,
       {-1000000, -999999.857142857143, -999999.714285714286, -999999.571428571429, -999999.428571428571,
        -999999.285714285714, -999999.142857142857, -999999},
       {5, 5.142857142857, 5.285714285714, 5.428571428571, 5.571428571429, 5.714285714286, 5.857142857143, 6}},
      {"a window counted back from its end",
       -1,
       0,
       4,
       1e9,
       2,
       0.001,
       {-1, -0.75, -0.5, -0.25, 0},
       {1000000000.002, 1000000000.00225, 1000000000.0025, 1000000000.00275, 1000000000.003}},
      // Ends of one double.
      {"a window too narrow for its ends", -1, 0, 2, 1.25, 4, 1e-20, {-1, -0.5, 0}, {1.25, 1.25, 1.25}},
      {"no map: the marks themselves", 0, 10, 2, 7, 3, 0, {0, 5, 10}, {0, 5, 10}},
  };
  for (const MappedCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TFixedIntervalChartSource S;
    Divide(S, C.DefMin, C.DefMax, C.Count);
    if (C.Width != 0) S.SetLabelMap(TypedDecimal(C.Start) + C.Spans * TypedDecimal(C.Width), TypedDecimal(C.Width));
    const TShown Got = Shown(S, C.DefMin, C.DefMax);
    EXPECT_EQ(Got.Values, C.Values);
    EXPECT_EQ(Got.Labels, C.Labels);
  }
}

struct ZeroCase {
  const char* What;
  double DefMin, DefMax;
  int Count;
  double From, Width;  // the label map, none where Width is 0
  std::vector<double> Values, Labels;
};

// Where labels go to 12 places, a mark whose label lies within 1E-12 of 0
// reads 0, and the marks after it count on from there: the first mark, one
// in the middle, one that then passes the view's end; in the window a label
// map gives. Finer steps keep their exact marks.
TEST(FixedIntervalChartSource, ALabelWithin1E12OfZeroReadsZero) {
  const ZeroCase Cases[] = {
      {"the first mark", 1e-12, 3.000000000001, 3, 0, 0, {0, 1, 2, 3}, {0, 1, 2, 3}},
      {"the first mark, the last then past the end", -5e-13, 2.9999999999995, 3, 0, 0, {0, 1, 2}, {0, 1, 2}},
      {"exactly 1E-12 below", -1e-12, 2.999999999999, 3, 0, 0, {0, 1, 2}, {0, 1, 2}},
      {"a mark in the middle", -0.9999999999995, 2.0000000000005, 3, 0, 0, {-1, 0, 1, 2}, {-1, 0, 1, 2}},
      {"beyond 1E-12: kept",
       2e-12,
       3.000000000002,
       3,
       0,
       0,
       {2e-12, 1.000000000002, 2.000000000002, 3.000000000002},
       {2e-12, 1.000000000002, 2.000000000002, 3.000000000002}},
      {"a step below 1E-10: exact",
       0,
       1e-13,
       5,
       0,
       0,
       {0, 2e-14, 4e-14, 6e-14, 8e-14, 1e-13},
       {0, 2e-14, 4e-14, 6e-14, 8e-14, 1e-13}},
      {"a label of a mapped window", 0, 3, 3, -5e-13, 3, {1e-12, 1.000000000001, 2.000000000001}, {0, 1, 2}},
  };
  for (const ZeroCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TFixedIntervalChartSource S;
    Divide(S, C.DefMin, C.DefMax, C.Count);
    if (C.Width != 0) S.SetLabelMap(TypedDecimal(C.From), TypedDecimal(C.Width));
    const TShown Got = Shown(S, C.DefMin, C.DefMax);
    EXPECT_EQ(Got.Values, C.Values);
    EXPECT_EQ(Got.Labels, C.Labels);
  }
}

// The marks of a range are kept between paints; every setting that decides
// them counts anew, and the labels are asked for at every call.
TEST(FixedIntervalChartSource, AskedAgainItFollowsEverySetting) {
  TFixedIntervalChartSource S;
  S.SetDefaultExtentMax(10);
  int Asked = 0;
  S.CustomFormatMethod = [&](const TChartMarkSource&, double V, double) {
    ++Asked;
    return Num(V);
  };
  const auto Texts = [&](double Min, double Max) {
    std::vector<TChartMark> Marks;
    S.GetMarks(Min, Max, "%g", Marks);
    std::vector<std::string> Out;
    for (const TChartMark& M : Marks) Out.push_back(M.Text);
    return Out;
  };
  using L = std::vector<std::string>;
  EXPECT_EQ(Texts(0, 10), (L{"0", "2", "4", "6", "8", "10"}));
  EXPECT_EQ(Texts(0, 10), (L{"0", "2", "4", "6", "8", "10"}));
  EXPECT_EQ(Asked, 12);
  EXPECT_EQ(Texts(0, 5), (L{"0", "1", "2", "3", "4", "5"}));
  S.SetIntervalCount(2);
  EXPECT_EQ(Texts(0, 10), (L{"0", "5", "10"}));
  S.SetDefaultExtentMin(-10);
  EXPECT_EQ(Texts(-10, 10), (L{"-10", "0", "10"}));
  S.IntervalMode = TIntervalMode::imIntervalHalving;
  EXPECT_EQ(Texts(-10, 190), (L{"-10", "70", "150"}));
  S.IntervalMode = TIntervalMode::imDecimal;
  EXPECT_EQ(Texts(-10, 190), (L{"-10", "90", "190"}));
  S.SetLabelMap(2, 1);
  EXPECT_EQ(Texts(-10, 10), (L{"2", "2.5", "3"}));
  S.ClearLabelMap();
  S.SetDefaultExtentMax(20);
  EXPECT_EQ(Texts(-10, 20), (L{"-10", "5", "20"}));
}

// Ranges at the ends of the doubles: a bounded number of finite marks in
// order, none past the view, each label a finite number.
TEST(FixedIntervalChartSource, RangesAtTheEndsOfTheDoublesStayFinite) {
  constexpr double Top = std::numeric_limits<double>::max(), Least = std::numeric_limits<double>::denorm_min();
  struct Row {
    const char* What;
    double DefMin, DefMax;
    int Count;
    TIntervalMode Mode;
    double Min, Max;
    size_t Marks;
  };
  const auto Dec = TIntervalMode::imDecimal, Half = TIntervalMode::imIntervalHalving;
  const Row Table[] = {
      {"every double in 7", -Top, Top, 7, Dec, -Top, Top, 8},
      {"the least subnormals", 0, 3 * Least, 3, Dec, 0, 3 * Least, 4},
      {"the whole range zoomed to the least", -Top, Top, 5, Dec, 0, Least, 7},
      {"halved as far as it goes", -Top, Top, 5, Half, 0, Least, 1},
      {"the least range widened to every double", 0, Least, 4, Dec, -Top, Top, 3},
      {"far from zero", 1e300, 1.00000000000001e300, 4, Dec, 1e300, 1.00000000000001e300, 5},
  };
  for (const Row& R : Table) {
    SCOPED_TRACE(R.What);
    TFixedIntervalChartSource S;
    Divide(S, R.DefMin, R.DefMax, R.Count, R.Mode);
    std::vector<TChartMark> Marks;
    S.GetMarks(R.Min, R.Max, "%.17g", Marks);
    EXPECT_EQ(Marks.size(), R.Marks);
    for (size_t i = 0; i < Marks.size(); ++i) {
      EXPECT_TRUE(std::isfinite(Marks[i].Value)) << i;
      EXPECT_LE(Marks[i].Value, R.Max) << i;
      // Marks closer than the doubles there stand on one double.
      if (i > 0) {
        EXPECT_LE(Marks[i - 1].Value, Marks[i].Value) << i;
      }
      EXPECT_TRUE(std::isfinite(std::strtod(Marks[i].Text.c_str(), nullptr))) << Marks[i].Text;
    }
  }
}

TEST(FixedIntervalChartSource, LabelsWithoutFunctionOrWithEmptyText) {
  TFixedIntervalChartSource S;
  EXPECT_EQ(S.IntervalCount(), 5);
  EXPECT_EQ(S.DefaultExtentMin(), 0);
  EXPECT_EQ(S.DefaultExtentMax(), 5);
  EXPECT_EQ(S.Count(), 5);
  std::vector<TChartMark> Marks;
  S.GetMarks(0, 5, "%.2f", Marks);
  ASSERT_EQ(Marks.size(), 6u);
  EXPECT_EQ(Marks[1].Text, "1.00");
  // A format that is not one floating conversion is shown as it stands.
  Marks.clear();
  S.GetMarks(0, 5, "%s%n", Marks);
  EXPECT_EQ(Marks[1].Text, "%s%n");
  // An empty label gives marks without text.
  S.CustomFormatMethod = [](const TChartMarkSource&, double, double) { return std::string(); };
  Marks.assign(9, TChartMark{7, "stale"});
  S.GetMarks(0, 5, "%g", Marks);
  ASSERT_EQ(Marks.size(), 6u);
  for (size_t i = 0; i < Marks.size(); ++i) {
    EXPECT_TRUE(Marks[i].Text.empty());
    EXPECT_DOUBLE_EQ(Marks[i].Value, static_cast<double>(i));
  }
}

TEST(FixedIntervalChartSource, CountsCannotBeSet) {
  TFixedIntervalChartSource S;
  try {
    S.SetXCount(2);
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& E) {
    EXPECT_STREQ(E.what(), "Cannot set XCount");
  }
  try {
    S.SetYCount(2);
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& E) {
    EXPECT_STREQ(E.what(), "Cannot set YCount");
  }
}

// Sets a fixed time zone for one test and restores the old one.
class FixedZone {
 public:
  FixedZone() {
    const char* Tz = std::getenv("TZ");
    FHad = Tz != nullptr;
    if (Tz) FOld = Tz;
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
  }
  ~FixedZone() {
    if (FHad)
      setenv("TZ", FOld.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool FHad = false;
  std::string FOld;
};

TEST(DateTimeIntervalChartSource, StepAndFirstLabelsByViewSpan) {
  FixedZone Berlin;
  struct Case {
    const char* What;
    double SpanDays;
    TDateTimeStep Unit;
    int Multiple;
    std::vector<std::string> First;  // the first labels
  };
  const double Sec = 1.0 / 86400;
  // Views start on Saturday 2026-03-14 10:00:00.250.
  const Case Cases[] = {
      {"one second: 200 ms", 1 * Sec, TDateTimeStep::Millisecond, 200, {"0.400", "0.600"}},
      {"20 ms: 5 ms", 0.02 * Sec, TDateTimeStep::Millisecond, 5, {"0.250", "0.255"}},
      {"one minute: 10 s (tie with 15 s)", 60 * Sec, TDateTimeStep::Second, 10, {"00.10", "00.20"}},
      {"ten seconds: 2 s", 10 * Sec, TDateTimeStep::Second, 2, {"00.02", "00.04"}},
      {"one hour: 10 min", 3600 * Sec, TDateTimeStep::Minute, 10, {"10:10", "10:20"}},
      {"one day: 6 h", 1, TDateTimeStep::Hour, 6, {"14. 12:00", "14. 18:00"}},
      {"ten days: 2 days", 10, TDateTimeStep::Day, 2, {"15.03.", "17.03."}},
      {"thirty days: weeks from Monday", 30, TDateTimeStep::Week, 1, {"16.03.", "23.03."}},
      {"200 days: months", 200, TDateTimeStep::Month, 1, {"04.2026", "05.2026"}},
      {"two years: 6 months", 730, TDateTimeStep::Month, 6, {"07.2026", "01.2027"}},
      {"ten years: 2 years", 3652, TDateTimeStep::Year, 2, {"2028", "2030"}},
      {"300 years: 50 years", 300 * 365.2425, TDateTimeStep::Year, 50, {"2050", "2100"}},
  };
  const double Start = EncodeDateTime({2026, 3, 14, 10, 0, 0, 250});
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    TDateTimeIntervalChartSource S;
    const auto Step = S.StepFor(C.SpanDays);
    EXPECT_EQ(Step.Unit, C.Unit);
    EXPECT_EQ(Step.Multiple, C.Multiple);
    std::vector<TChartMark> Marks;
    S.GetMarks(Start, Start + C.SpanDays, "", Marks);
    ASSERT_GE(Marks.size(), C.First.size());
    for (size_t i = 0; i < C.First.size(); ++i) EXPECT_EQ(Marks[i].Text, C.First[i]) << i;
    for (const TChartMark& M : Marks) {
      EXPECT_GE(M.Value, Start);
      EXPECT_LE(M.Value, Start + C.SpanDays);
    }
  }
}

TEST(DateTimeIntervalChartSource, CountFormatsAndEmptyViews) {
  TDateTimeIntervalChartSource S;
  EXPECT_EQ(S.Formats[static_cast<int>(TDateTimeStep::Hour)], "dd\".\" hh\":\"00");
  EXPECT_EQ(S.Formats[static_cast<int>(TDateTimeStep::Year)], "yyyy");
  // More wanted intervals give a finer step.
  S.Count = 12;
  EXPECT_EQ(S.StepFor(1).Unit, TDateTimeStep::Hour);
  EXPECT_EQ(S.StepFor(1).Multiple, 2);
  S.Formats[static_cast<int>(TDateTimeStep::Hour)] = "hh";
  std::vector<TChartMark> Marks{{1, "kept"}};
  const double Day = EncodeDateTime({2026, 1, 1});
  S.GetMarks(Day, Day, "", Marks);
  S.GetMarks(Day + 1, Day, "", Marks);
  S.GetMarks(NAN, Day, "", Marks);
  ASSERT_EQ(Marks.size(), 1u);
  EXPECT_EQ(Marks[0].Text, "kept");
  S.GetMarks(Day, Day + 1, "", Marks);
  ASSERT_EQ(Marks.size(), 13u);
  EXPECT_EQ(Marks[1].Text, "02");
}

}  // namespace

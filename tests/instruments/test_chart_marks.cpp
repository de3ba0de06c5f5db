// Every axis of both charts against the exact mark rule: thousands of
// ranges typed with up to four significant digits, through the call the
// chart's painter makes, unzoomed and zoomed, and the time axis's windows
// moved on by whole spans; and the ranges users met, by name.
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "instruments/chart_marks_fixture.h"

namespace {

using namespace chartmarks;

using TimeChartMarks = TimeChartEnv;
using XYChartMarks = XYChartEnv;

// A view within Lo..Hi: a typed pair inside (so ratios and ends fall on
// exact decimals) or any band of the range.
TRange ZoomOf(std::mt19937_64& R, TRange Full) {
  const auto Within = [&] { return Full.Lo + (Full.Hi - Full.Lo) * double(R() % 1001) / 1000; };
  double A = Within(), B = Within();
  if (R() % 2) {
    char Text[48];
    std::snprintf(Text, sizeof Text, "%.3e", A);
    A = std::strtod(Text, nullptr);
    std::snprintf(Text, sizeof Text, "%.3e", B);
    B = std::strtod(Text, nullptr);
  }
  if (A > B) std::swap(A, B);
  if (!(A < B)) B = Full.Hi;
  if (!(A < B)) A = Full.Lo;
  return {A, B};
}

constexpr int RangesPerAxis = 300;

// Typed ranges on the X axis and Y axes 1..6 of C in turn, each checked
// against the oracle on Reference(axis, range), unzoomed and zoomed; both
// ends are marks where the range is the reference. SetX sets the X axis.
void SweepAxes(TLXChartKind* C, uint64_t Seed, const std::function<void(TRange, int)>& SetX,
               const std::function<TRange(int, TRange)>& Reference) {
  std::mt19937_64 R(Seed);
  C->resize(400, 250);
  C->SetAxisQty(6);
  int Failures = 0;
  for (int Row = 0; Row < 7 * RangesPerAxis && Failures < 10; ++Row) {
    const int Axis = Row % 7;  // 0: X
    const TRange Typed = TypedRange(R);
    const int Count = 1 + int(R() % 12);
    SCOPED_TRACE(testing::Message() << "axis " << Axis << ": " << Typed.Lo << ".." << Typed.Hi << " in " << Count);
    const TChartAxis& A = Axis == 0 ? *C->XAxis : *C->YAxes[size_t(Axis - 1)];
    if (Axis == 0)
      SetX(Typed, Count);
    else
      SetYAxis(C, Axis, Typed, Count);
    const TRange Ref = Reference(Axis, Typed);
    const ::testing::AssertionResult Full =
        MatchesOracle(C, A, markoracle::Marks(Ref.Lo, Ref.Hi, Count, Dec, Typed.Lo, Typed.Hi));
    EXPECT_TRUE(Full);
    if (Ref.Lo == Typed.Lo && Ref.Hi == Typed.Hi) {
      std::vector<TChartMark> Got;
      C->Chart->AxisMarks(A, Got);
      ASSERT_FALSE(Got.empty());
      EXPECT_EQ(Got.front().Value, Typed.Lo);
      EXPECT_EQ(Got.back().Value, Typed.Hi);
    }

    TRange View;
    const TChartRect F = C->Chart->FullExtent();
    if (Axis == 0) {
      View = ZoomOf(R, Typed);
      C->Chart->SetViewExtent({View.Lo, View.Hi, F.YMin, F.YMax});
    } else {
      const TRange Band = ZoomOf(R, {-0.2, 1.2});
      C->Chart->SetViewExtent({F.XMin, F.XMax, Band.Lo, Band.Hi});
      View = AxisRange(A, Band.Lo, Band.Hi);
    }
    SCOPED_TRACE(testing::Message() << "zoomed to " << View.Lo << ".." << View.Hi);
    const ::testing::AssertionResult Zoomed =
        MatchesOracle(C, A, markoracle::Marks(Ref.Lo, Ref.Hi, Count, Dec, View.Lo, View.Hi));
    EXPECT_TRUE(Zoomed);
    C->Chart->ZoomFull();
    Failures += !Full + !Zoomed;
  }
}

// Time chart: the X axis in relative mode and Y axes 1 to 6, each with its
// range as its reference.
TEST_F(TimeChartMarks, EveryAxisMatchesTheExactRule) {
  TLXTimeChart* C = NewChart();
  SweepAxes(
      C, 20261217,
      [&](TRange R, int Count) {
        SetRange(
            C->TMax(), R, [&](double V) { C->SetScaleTMin(V); }, [&](double V) { C->SetScaleTMax(V); });
        C->SetSpacingX(Count);
        ASSERT_TRUE(C->XAxis->Data.Plain());
      },
      [](int, TRange Typed) { return Typed; });
  C->Free();
}

// XY chart: the X axis's reference is its range; the Y axes keep 0..10.
TEST_F(XYChartMarks, EveryAxisMatchesTheExactRule) {
  TLXXYChart* C = NewChart();
  SweepAxes(
      C, 17122026,
      [&](TRange R, int Count) {
        SetRange(
            C->XMax(), R, [&](double V) { C->SetScaleXMin(V); }, [&](double V) { C->SetScaleXMax(V); });
        C->SetSpacingX(Count);
      },
      [](int Axis, TRange Typed) {
        return Axis == 0 ? Typed : TRange{0, 10};
      });
  C->Free();
}

// The time axis's window moved on by 1, 10, 1000 and a million spans from
// typed starts (from a window that lies before time 0, that many beyond
// the spans that bring it there): every label is the start plus whole
// spans plus whole steps, exactly.
TEST_F(TimeChartMarks, AMovedWindowIsItsStartPlusWholeSpans) {
  std::mt19937_64 R(1217);
  // One chart: each new range starts its window anew.
  TLXTimeChart* C = NewChart();
  C->resize(400, 250);
  int Failures = 0, Moved = 0;
  for (int Row = 0; Row < 400 && Failures < 10; ++Row) {
    const TRange Typed = TypedRange(R);
    const double Span = Typed.Hi - Typed.Lo;
    const double Moves[] = {1, 10, 1000, 1000000};
    double Spans = Moves[Row % 4];
    // A window before time 0 first moves on to it.
    if (Typed.Hi < 0) Spans += std::ceil(-Typed.Hi / Span);
    const double Clock = Typed.Hi + (Spans - 0.5) * Span;
    // Where the doubles beside the clock hold the span finely.
    if (!(Spans < 1e15) || !(Clock >= 0) || !(Span > 1e-9 * Clock)) continue;
    const int Count = 1 + int(R() % 12);
    SCOPED_TRACE(testing::Message() << Typed.Lo << ".." << Typed.Hi << " in " << Count << " moved on " << Spans
                                    << " spans to " << Clock << " s");
    SetRange(
        C->TMax(), Typed, [&](double V) { C->SetScaleTMin(V); }, [&](double V) { C->SetScaleTMax(V); });
    C->SetSpacingX(Count);
    ClockAt(C, Clock);
    ASSERT_NEAR((C->WinMin() - Typed.Lo) / Span, Spans, std::max(0.25, Spans * 1e-9)) << "moved by whole spans";
    const ::testing::AssertionResult Labels =
        MatchesOracle(C, *C->XAxis,
                      markoracle::Marks(Typed.Lo, Typed.Hi, Count, Dec, Typed.Lo, Typed.Hi, markoracle::Typed(Typed.Lo),
                                        markoracle::Typed(Typed.Hi) - markoracle::Typed(Typed.Lo), Spans),
                      true);
    EXPECT_TRUE(Labels);
    Failures += !Labels;
    ++Moved;
  }
  C->Free();
  // Most typed windows reach their times.
  EXPECT_GE(Moved, 350);
}

// The ranges users met, by name: each axis's labels as shown, with "," as
// the separator.
struct NamedRow {
  const char* Name;
  bool XY;
  int Axis;  // 0: X
  double Lo, Hi;
  int Count;
  std::vector<std::string> Labels;
};

using L = std::vector<std::string>;
const NamedRow NamedRows[] = {
    {"time chart Y 0..0,9 in 3", false, 1, 0, 0.9, 3, {"0", "0,3", "0,6", "0,9"}},
    {"time chart Y 123,456..123,789 in 3", false, 1, 123.456, 123.789, 3, {"123,456", "123,567", "123,678", "123,789"}},
    {"time chart Y 0..3600 in 7",
     false,
     1,
     0,
     3600,
     7,
     {"0", "514,285714285714", "1028,57142857143", "1542,85714285714", "2057,14285714286", "2571,42857142857",
      "3085,71428571429", "3600"}},
    {"time chart Y -1E6..1E6 in 7",
     false,
     2,
     -1e6,
     1e6,
     7,
     {"-1000000", "-714285,714285714", "-428571,428571429", "-142857,142857143", "142857,142857143", "428571,428571429",
      "714285,714285714", "1000000"}},
    {"X/Y chart Y 0..0,9 in 10",
     true,
     1,
     0,
     0.9,
     10,
     {"0", "0,1", "0,2", "0,3", "0,4", "0,5", "0,6", "0,7", "0,8", "0,9"}},
    {"X/Y chart Y -0,9..0 in 10",
     true,
     1,
     -0.9,
     0,
     10,
     {"-0,9", "-0,8", "-0,7", "-0,6", "-0,5", "-0,4", "-0,3", "-0,2", "-0,1", "0"}},
    {"X/Y chart Y 2..7 in 5", true, 3, 2, 7, 5, {"2", "3", "4", "5", "6", "7"}},
    {"X/Y chart Y -1E9..1E9 in 4",
     true,
     1,
     -1e9,
     1e9,
     4,
     {"-1000000000", "-500000000", "0", "500000000", "1000000000"}},
    {"X/Y chart Y 0..0,07 in 5: a step of 0,01 as 0..0,7 takes 0,1",
     true,
     1,
     0,
     0.07,
     5,
     {"0", "0,01", "0,02", "0,03", "0,04", "0,05", "0,06", "0,07"}},
    {"X/Y chart X 0..3600 in 7",
     true,
     0,
     0,
     3600,
     7,
     {"0", "514,285714285714", "1028,57142857143", "1542,85714285714", "2057,14285714286", "2571,42857142857",
      "3085,71428571429", "3600"}},
    {"X/Y chart X -1E6..1E6 in 7",
     true,
     0,
     -1e6,
     1e6,
     7,
     {"-1000000", "-714285,714285714", "-428571,428571429", "-142857,142857143", "142857,142857143", "428571,428571429",
      "714285,714285714", "1000000"}},
    {"X/Y chart X -1E4..1E4 in 11",
     true,
     0,
     -1e4,
     1e4,
     11,
     {"-10000", "-8181,81818181818", "-6363,63636363636", "-4545,45454545455", "-2727,27272727273", "-909,090909090909",
      "909,090909090909", "2727,27272727273", "4545,45454545455", "6363,63636363636", "8181,81818181818", "10000"}},
    // Within 1E-12 of zero reads 0, and the marks count on from there.
    {"time chart Y 1E-12..3,000000000001 in 3", false, 1, 1e-12, 3.000000000001, 3, {"0", "1", "2", "3"}},
    {"X/Y chart X -5E-13..2,9999999999995 in 3", true, 0, -5e-13, 2.9999999999995, 3, {"0", "1", "2"}},
    {"X/Y chart X 0..1E-13 in 5: exact below steps of 1E-10",
     true,
     0,
     0,
     1e-13,
     5,
     {"0", "2E-14", "4E-14", "6E-14", "8E-14", "1E-13"}},
    {"X/Y chart X 0..1E-11 in 3: an even grid",
     true,
     0,
     0,
     1e-11,
     3,
     {"0", "3,33333333333333E-12", "6,66666666666667E-12", "1E-11"}},
};

TEST_F(TimeChartMarks, TheRangesUsersMetShowBothEndsAndCleanLabels) {
  for (const NamedRow& Row : NamedRows) {
    if (Row.XY) continue;
    SCOPED_TRACE(Row.Name);
    TLXTimeChart* C = NewChart();
    C->SetAxisQty(Row.Axis);
    SetYAxis(C, Row.Axis, {Row.Lo, Row.Hi}, Row.Count);
    EXPECT_EQ(chartenv::AxisLabels(C, *C->YAxes[size_t(Row.Axis - 1)]), Row.Labels);
    C->Free();
  }
}

TEST_F(XYChartMarks, TheRangesUsersMetShowBothEndsAndCleanLabels) {
  UseSeparator(',');
  for (const NamedRow& Row : NamedRows) {
    if (!Row.XY) continue;
    SCOPED_TRACE(Row.Name);
    TLXXYChart* C = NewChart();
    if (Row.Axis == 0) {
      SetRange(
          C->XMax(), {Row.Lo, Row.Hi}, [&](double V) { C->SetScaleXMin(V); }, [&](double V) { C->SetScaleXMax(V); });
      C->SetSpacingX(Row.Count);
      EXPECT_EQ(chartenv::AxisLabels(C, *C->XAxis), Row.Labels);
    } else {
      C->SetAxisQty(Row.Axis);
      SetYAxis(C, Row.Axis, {Row.Lo, Row.Hi}, Row.Count);
      EXPECT_EQ(chartenv::AxisLabels(C, *C->YAxes[size_t(Row.Axis - 1)]), Row.Labels);
    }
    C->Free();
  }
}

struct MovedRow {
  const char* Name;
  double TMin, TMax;
  int Count;
  double Clock;  // seconds
  std::vector<std::string> Labels;
};

// Windows far from 0 moved on to the clock, as a relative time chart at
// 400 px shows them; a window whose start came over the control channel.
TEST_F(TimeChartMarks, MovedWindowsFarFromZeroReadCleanly) {
  const MovedRow Table[] = {
      {"-10000,3..-10000 in 3 at 22,05 s", -10000.3, -10000, 3, 22.05, {"21,8", "21,9", "22", "22,1"}},
      {"-10000,3..-10000 in 3 at 12,25 s", -10000.3, -10000, 3, 12.25, {"12,2", "12,3", "12,4", "12,5"}},
      {"-5000,3..-5000 in 3 at 11,9 s", -5000.3, -5000, 3, 11.9, {"11,8", "11,9", "12", "12,1"}},
      {"-1000000..-999999 in 7 at 1,5 s",
       -1000000,
       -999999,
       7,
       1.5,
       {"1", "1,142857142857", "1,285714285714", "1,428571428571", "1,571428571429", "1,714285714286", "1,857142857143",
        "2"}},
      {"-1000000..-999999 in 7 after a day",
       -1000000,
       -999999,
       7,
       86400.5,
       {"86400", "86400,1428571429", "86400,2857142857", "86400,4285714286", "86400,5714285714", "86400,7142857143",
        "86400,8571428571", "86401"}},
  };
  for (const MovedRow& Row : Table) {
    SCOPED_TRACE(Row.Name);
    TLXTimeChart* C = NewChart();
    C->resize(400, 250);
    C->SetScaleTMin(Row.TMin);
    C->SetScaleTMax(Row.TMax);
    C->SetSpacingX(Row.Count);
    ClockAt(C, Row.Clock);
    EXPECT_EQ(chartenv::AxisLabels(C, *C->XAxis), Row.Labels);
    C->Free();
  }
  // "xmin" over the control channel: the window -10000,3..20 moves on
  // 10020,3 s at a time.
  TLXTimeChart* C = NewChart();
  C->SetSpacingX(3);
  ASSERT_TRUE(C->RunControl("xmin", -10000.3));
  ASSERT_EQ(C->TMin(), -10000.3);
  ClockAt(C, 5000);
  EXPECT_EQ(chartenv::AxisLabels(C, *C->XAxis), (L{"20", "3360,1", "6700,2", "10040,3"}));
  C->Free();
}

}  // namespace

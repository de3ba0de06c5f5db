// A range set anew keeps the decimals it was typed with: a new end that
// drags the other one along, a zoom released after the window moved on and
// its range changed, and ranges of any magnitude from a project file, each
// checked against the exact mark rule on the typed window plus whole spans.
#include <QTest>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/uConvert.h"
#include "instruments/chart_marks_fixture.h"

namespace {

using namespace chartmarks;
using ChartWindows = XYChartEnv;
using markoracle::TAxis;
using markoracle::Typed;

TLXTimeChart* NewTimeChart() { return static_cast<TLXTimeChart*>(TLXTimeChart::ElemCreate()); }

// A range as typed, exactly.
struct TExact {
  mpq_class Lo, Hi;
  mpq_class Span() const { return Hi - Lo; }
};

TExact ExactOf(TRange R) { return {Typed(R.Lo), Typed(R.Hi)}; }

// The range after a new minimum (or maximum) V as a user reads the rule:
// where the other end would leave no span, it moves along at the span as
// typed.
TExact AfterEnd(const TExact& R, bool Min, double V) {
  const mpq_class T = Typed(V);
  if (Min) return {T, R.Hi > T ? R.Hi : mpq_class(T + R.Span())};
  return {R.Lo < T ? R.Lo : mpq_class(T - R.Span()), T};
}

double Nearest(const mpq_class& X) { return markoracle::Nearest(X); }

// A new end for a range: a start of 1 to 4 digits at 1E-3..1E9, either sign.
struct TNewEnd {
  bool Min;
  double V;
};
TNewEnd NewEndOf(std::mt19937_64& R) {
  const bool Min = R() % 2;
  return {Min, TypedValue(R, -3 + int(R() % 13))};
}

// Whether a new end left the other one where it was.
bool Drags(const TExact& Was, const TNewEnd& E) {
  const mpq_class T = Typed(E.V);
  return E.Min ? !(Was.Hi > T) : !(Was.Lo < T);
}

// The marks of an axis whose reference is its range Lo..Hi, shown whole.
markoracle::TMarks Whole(const TExact& R, int Count) {
  return markoracle::Marks(TAxis{R.Lo, R.Hi, Count, Dec, R.Lo, R.Hi, false, 0, 0});
}

// The time axis's marks for the typed window R moved on by Spans of its span.
markoracle::TMarks MovedOn(const TExact& R, int Count, const mpq_class& Spans) {
  return markoracle::Marks(TAxis{R.Lo, R.Hi, Count, Dec, R.Lo, R.Hi, true, R.Lo + Spans * R.Span(), R.Span()});
}

// Where the clock stands half a span into the window moved on Spans; NaN
// where the doubles beside it do not hold the span finely.
double ClockIn(const TExact& R, const mpq_class& Spans) {
  const double Clock = Nearest(R.Hi + (Spans - mpq_class(1, 2)) * R.Span());
  const double Span = Nearest(R.Span());
  return Clock >= 0 && Span > 1e-9 * Clock && std::isfinite(Clock) ? Clock : NAN;
}

// The whole spans that bring a window ending before 0 to time 0.
mpq_class SpansToZero(const TExact& R) {
  if (R.Hi >= 0) return 0;
  const mpq_class Q = -R.Hi / R.Span();
  mpz_class K;
  mpz_cdiv_q(K.get_mpz_t(), Q.get_num_mpz_t(), Q.get_den_mpz_t());
  return mpq_class(K);
}

// Sets a new end of a chart's X range: by its control word, or by its
// setter as the page and the file do.
template <class C>
void SetXEnd(C* Chart, const TNewEnd& E, bool Control, void (C::*Min)(const double&), void (C::*Max)(const double&)) {
  if (Control)
    ASSERT_TRUE(Chart->RunControl(E.Min ? "xmin" : "xmax", E.V));
  else
    (Chart->*(E.Min ? Min : Max))(E.V);
}

void SetTimeEnd(TLXTimeChart* C, const TNewEnd& E, bool Control) {
  SetXEnd(C, E, Control, &TLXTimeChart::SetScaleTMin, &TLXTimeChart::SetScaleTMax);
}

// The time axis's window set anew by "xmin" and "xmax" (and as the page
// sets it), dragging the other end or not, then moved on 1, 10, 1000 and a
// million spans: every label is the typed window's plus whole spans.
TEST_F(ChartWindows, ATimeWindowSetAnewMovesOnAsTyped) {
  std::mt19937_64 R(93);
  TLXTimeChart* C = NewTimeChart();
  C->resize(400, 250);
  int Failures = 0, Moved = 0, Dragged = 0;
  for (int Row = 0; Row < 400 && Failures < 10; ++Row) {
    const TRange First = TypedRange(R);
    const TNewEnd End = NewEndOf(R);
    const int Count = 1 + int(R() % 12);
    SetRange(
        C->TMax(), First, [&](double V) { C->SetScaleTMin(V); }, [&](double V) { C->SetScaleTMax(V); });
    C->SetSpacingX(Count);
    SetTimeEnd(C, End, Row % 3 != 0);
    const TExact Window = AfterEnd(ExactOf(First), End.Min, End.V);
    const mpq_class Spans = SpansToZero(Window) + std::vector<int>{1, 10, 1000, 1000000}[size_t(Row % 4)];
    SCOPED_TRACE(testing::Message() << First.Lo << ".." << First.Hi << " in " << Count << ", "
                                    << (End.Min ? "xmin " : "xmax ") << End.V << ", moved on " << Spans.get_d()
                                    << " spans");
    ASSERT_EQ(C->TMin(), Nearest(Window.Lo));
    ASSERT_EQ(C->TMax(), Nearest(Window.Hi));
    Dragged += Drags(ExactOf(First), End);
    const double Clock = ClockIn(Window, Spans);
    if (std::isnan(Clock)) continue;
    ClockAt(C, Clock);
    const ::testing::AssertionResult Labels = MatchesOracle(C, *C->XAxis, MovedOn(Window, Count, Spans), true);
    EXPECT_TRUE(Labels);
    EXPECT_EQ(C->WinMin(), Nearest(Window.Lo + Spans * Window.Span()));
    Failures += !Labels;
    ++Moved;
  }
  C->Free();
  // Both kinds of new end, and most windows reach their times.
  EXPECT_GE(Dragged, 80);
  EXPECT_LE(Dragged, 320);
  EXPECT_GE(Moved, 300);
}

// An axis's range set anew: the X/Y chart's X axis and the Y axes of both
// charts, each end by its control word (X and Y axis 1) or its setter.
TEST_F(ChartWindows, EveryRangeSetAnewKeepsItsTypedSpan) {
  std::mt19937_64 R(1793);
  TLXTimeChart* T = NewTimeChart();
  TLXXYChart* X = NewChart();
  for (TLXChartKind* C : {static_cast<TLXChartKind*>(T), static_cast<TLXChartKind*>(X)}) {
    C->resize(400, 250);
    C->SetAxisQty(6);
  }
  int Failures = 0, Dragged = 0, Unshown = 0;
  for (int Row = 0; Row < 600 && Failures < 10; ++Row) {
    const bool OnXY = Row % 2;
    TLXChartKind* C = OnXY ? static_cast<TLXChartKind*>(X) : T;
    const int Axis = OnXY ? Row / 2 % 7 : 1 + Row / 2 % 6;  // 0: the X/Y chart's X axis
    const TRange First = TypedRange(R);
    const TNewEnd End = NewEndOf(R);
    const int Count = 1 + int(R() % 12);
    const bool Control = R() % 2 && Axis <= 1;
    SCOPED_TRACE(testing::Message() << (OnXY ? "X/Y chart" : "time chart") << " axis " << Axis << ": " << First.Lo
                                    << ".." << First.Hi << " in " << Count << ", " << (End.Min ? "min " : "max ")
                                    << End.V << (Control ? " by its control word" : ""));
    const TExact Range = AfterEnd(ExactOf(First), End.Min, End.V);
    Dragged += Drags(ExactOf(First), End);
    const TChartAxis* A = nullptr;
    markoracle::TMarks Want;
    if (Axis == 0) {
      SetRange(
          X->XMax(), First, [&](double V) { X->SetScaleXMin(V); }, [&](double V) { X->SetScaleXMax(V); });
      X->SetSpacingX(Count);
      SetXEnd(X, End, Control, &TLXXYChart::SetScaleXMin, &TLXXYChart::SetScaleXMax);
      ASSERT_EQ(X->XMin(), Nearest(Range.Lo));
      ASSERT_EQ(X->XMax(), Nearest(Range.Hi));
      A = X->XAxis;
      Want = Whole(Range, Count);
    } else {
      SetYAxis(C, Axis, First, Count);
      if (Control)
        ASSERT_TRUE(C->RunControl(End.Min ? "ymin" : "ymax", End.V));
      else
        chartenv::SetIndexed(C, End.Min ? &TLXChartKind::SetAxisYMin : &TLXChartKind::SetAxisYMax, Axis, End.V);
      ASSERT_EQ(C->YMin(Axis), Nearest(Range.Lo));
      ASSERT_EQ(C->YMax(Axis), Nearest(Range.Hi));
      A = C->YAxes[size_t(Axis - 1)];
      // The X/Y chart's Y axes keep the reference 0..10 and show the range.
      Want = OnXY ? markoracle::Marks(TAxis{0, 10, Count, Dec, Range.Lo, Range.Hi, false, 0, 0}) : Whole(Range, Count);
    }
    // Ends the doubles do not tell apart (a span of 1E-9 beside 1E9) show
    // nothing while they stand; and a chart whose X axis cannot show its
    // range shows none of its axes.
    if (Nearest(Range.Lo) < Nearest(Range.Hi)) {
      const ::testing::AssertionResult Labels = MatchesOracle(C, *A, Want);
      EXPECT_TRUE(Labels);
      Failures += !Labels;
    } else {
      ++Unshown;
      EXPECT_TRUE(chartenv::AxisLabels(C, *A).empty());
      if (Axis == 0)
        SetRange(
            X->XMax(), {0, 20}, [&](double V) { X->SetScaleXMin(V); }, [&](double V) { X->SetScaleXMax(V); });
      EXPECT_FALSE(chartenv::AxisLabels(X, *X->XAxis).empty());
    }
  }
  T->Free();
  X->Free();
  EXPECT_LE(Unshown, 60);
  EXPECT_GE(Dragged, 100);
  EXPECT_LE(Dragged, 500);
}

// An X/Y chart's Y axis (reference 0..10) whose new end drags the other
// one along by the span 1 - 1E-20 of the range 1E-20..1, to an end of 21
// digits: its marks end at that end, not at the shortest decimal of its
// double, a grid point just beyond it. By the control word and by the
// setter the page uses; the getters and the file keep the end's double.
TEST_F(ChartWindows, AYEndDraggedToMoreDigitsThanADoubleHoldsCountsExactly) {
  UseSeparator(',');
  struct Row {
    const char* What;
    int Axis;
    bool Min, Control;
    double V;
    double Lo, Hi;  // the ends' doubles
    std::vector<std::string> Labels;
  };
  const Row Table[] = {
      {"ymin 5: the maximum at 6 - 1E-20", 1, true, true, 5, 5, 6, {"5", "5,2", "5,4", "5,6", "5,8"}},
      {"axis 3's maximum -3: the minimum at -4 + 1E-20",
       3,
       false,
       false,
       -3,
       -4,
       -3,
       {"-3,8", "-3,6", "-3,4", "-3,2", "-3"}},
  };
  for (const Row& R : Table) {
    SCOPED_TRACE(R.What);
    const std::string Key = "axis" + std::to_string(R.Axis);
    TLXXYChart* X = LoadSection({"axisQty 3", Key + "YMin 1E-20", Key + "YMax 1"});
    ASSERT_NE(X, nullptr);
    X->resize(400, 250);
    if (R.Control)
      ASSERT_TRUE(X->RunControl(R.Min ? "ymin" : "ymax", R.V));
    else
      chartenv::SetIndexed(X, R.Min ? &TLXChartKind::SetAxisYMin : &TLXChartKind::SetAxisYMax, R.Axis, R.V);
    const TExact Range = AfterEnd(ExactOf({1e-20, 1}), R.Min, R.V);
    const mpq_class& Dragged = R.Min ? Range.Hi : Range.Lo;
    ASSERT_NE(Typed(Nearest(Dragged)), Dragged);
    const TChartAxis& Axis = *X->YAxes[size_t(R.Axis - 1)];
    EXPECT_TRUE(MatchesOracle(X, Axis, markoracle::Marks(TAxis{0, 10, 5, Dec, Range.Lo, Range.Hi, false, 0, 0})));
    EXPECT_EQ(chartenv::AxisLabels(X, Axis), R.Labels);
    EXPECT_EQ(X->YMin(R.Axis), R.Lo);
    EXPECT_EQ(X->YMax(R.Axis), R.Hi);
    EXPECT_EQ(chartenv::Indexed(X, &TLXChartKind::GetAxisYMin, R.Axis), R.Lo);
    EXPECT_EQ(chartenv::Indexed(X, &TLXChartKind::GetAxisYMax, R.Axis), R.Hi);
    const std::string Saved = SavedSection("LXXYCHART");
    for (const std::string& Line : {Key + "YMin " + FloatToStrComma(R.Lo), Key + "YMax " + FloatToStrComma(R.Hi)})
      EXPECT_NE(Saved.find("\n" + Line + "\n"), std::string::npos) << Line << " in\n" << Saved;
    X->Free();
  }
}

// The ranges of the examples users met, set anew by a peer on the control
// channel: each chart's labels as shown, with "," as the separator.
TEST_F(ChartWindows, ARangeDraggedByThePeerReadsCleanly) {
  UseSeparator(',');
  TLXTimeChart* T = NewTimeChart();
  T->resize(400, 250);
  T->SetControlSource("#7");
  T->SetScaleTMin(-4500.6);
  T->SetScaleTMax(-4500);
  T->SetSpacingX(3);
  T->SetDutycycle(0.1);
  TLXXYChart* X = NewChart();
  X->resize(400, 250);
  X->SetControlSource("#8");
  X->SetScaleXMin(-5772.15);
  X->SetScaleXMax(-5771.55);
  X->SetSpacingX(3);
  CompileAndInit();
  ClockAt(T, 9.6);
  ASSERT_TRUE(Receive("#7F-100,3;"));
  ASSERT_TRUE(Receive("#7Sxmin;"));
  EXPECT_EQ(T->TMax(), -99.7);
  ClockAt(T, 9.7);
  EXPECT_EQ(chartenv::AxisLabels(T, *T->XAxis), (std::vector<std::string>{"9,5", "9,7", "9,9", "10,1"}));
  ClockAt(T, 40.6);
  EXPECT_EQ(chartenv::AxisLabels(T, *T->XAxis), (std::vector<std::string>{"40,1", "40,3", "40,5", "40,7"}));
  // "xmax" drags the minimum back at the span as typed.
  ASSERT_TRUE(Receive("#7F5000,3;"));
  ASSERT_TRUE(Receive("#7Sxmin;"));
  ASSERT_TRUE(Receive("#7F-8,1;"));
  ASSERT_TRUE(Receive("#7Sxmax;"));
  EXPECT_EQ(T->TMin(), -8.7);
  ClockAt(T, 50.05);
  EXPECT_EQ(chartenv::AxisLabels(T, *T->XAxis), (std::vector<std::string>{"49,5", "49,7", "49,9", "50,1"}));

  ASSERT_TRUE(Receive("#8F-66,9;"));
  ASSERT_TRUE(Receive("#8Sxmin;"));
  EXPECT_EQ(X->XMax(), -66.3);
  EXPECT_EQ(chartenv::AxisLabels(X, *X->XAxis), (std::vector<std::string>{"-66,9", "-66,7", "-66,5", "-66,3"}));
  T->Free();
  X->Free();
}

// A zoom held while the window moves on and its range changes, then
// released: the window is the new typed one, moved on by the seconds the
// old spans collected and then by whole spans of the new span.
TEST_F(ChartWindows, AZoomReleasedAfterARangeChangeMovesOnAsTyped) {
  std::mt19937_64 R(2093);
  TLXTimeChart* C = NewTimeChart();
  C->resize(400, 250);
  int Failures = 0, Released = 0;
  for (int Row = 0; Row < 200 && Failures < 10; ++Row) {
    const TRange First = TypedRange(R);
    const TNewEnd End = NewEndOf(R);
    const int Count = 1 + int(R() % 12);
    const TExact Old = ExactOf(First), New = AfterEnd(Old, End.Min, End.V);
    const mpq_class Held = SpansToZero(Old) + std::vector<int>{1, 10, 1000}[size_t(Row % 3)];
    const double Before = ClockIn(Old, Held);
    if (std::isnan(Before)) continue;
    // The new window moved on by the seconds held, then on to a later time.
    const TExact Shifted{New.Lo + Held * Old.Span(), New.Hi + Held * Old.Span()};
    const mpq_class Reach = (mpq_class(Before) - Shifted.Hi) / New.Span();
    mpz_class Spans;
    mpz_cdiv_q(Spans.get_mpz_t(), Reach.get_num_mpz_t(), Reach.get_den_mpz_t());
    const mpq_class Later = std::max(mpq_class(Spans), mpq_class(0)) + std::vector<int>{1, 7, 100}[size_t(Row % 3)];
    const double After = ClockIn(Shifted, Later);
    if (std::isnan(After) || !(After >= Before)) continue;
    SCOPED_TRACE(testing::Message() << First.Lo << ".." << First.Hi << " in " << Count << " zoomed for " << Held.get_d()
                                    << " spans, then " << (End.Min ? "xmin " : "xmax ") << End.V << " and "
                                    << Later.get_d() << " spans");
    SetRange(
        C->TMax(), First, [&](double V) { C->SetScaleTMin(V); }, [&](double V) { C->SetScaleTMax(V); });
    C->SetSpacingX(Count);
    // Zoomed before the window first moves: what it collects is all that carries over.
    C->Chart->SetViewExtent({C->Chart->FullExtent().XMin, C->Chart->FullExtent().XMax, 0.2, 0.8});
    ClockAt(C, Before);
    SetTimeEnd(C, End, true);
    ClockAt(C, After);
    EXPECT_EQ(C->PendingShift(), Nearest(Held * Old.Span() + Later * New.Span()));
    C->Chart->ZoomFull();
    ClockAt(C, After);
    const ::testing::AssertionResult Labels =
        MatchesOracle(C, *C->XAxis,
                      markoracle::Marks(TAxis{New.Lo, New.Hi, Count, Dec, New.Lo, New.Hi, true,
                                              Shifted.Lo + Later * New.Span(), New.Span()}),
                      true);
    EXPECT_TRUE(Labels);
    Failures += !Labels;
    ++Released;
  }
  C->Free();
  EXPECT_GE(Released, 100);
}

// The case a user met, with the mouse: a rectangle zoom at 5 s, at 24 s a
// new range on the control channel with a span held back, a click that
// releases the zoom at 32 s.
TEST_F(ChartWindows, AZoomReleasedByAClickShowsTheTypedWindow) {
  UseSeparator(',');
  TLXTimeChart* C = NewTimeChart();
  C->resize(400, 250);
  C->show();
  C->SetControlSource("#7");
  C->SetSpacingX(3);
  C->SetDutycycle(0.1);
  CompileAndInit();
  TimeChartEnv::Sample(C, 5, 4);
  const QRect Plot = C->Chart->PlotRect();
  QTest::mousePress(C->Chart, Qt::LeftButton, {}, Plot.topLeft() + QPoint(40, 20));
  QTest::mouseMove(C->Chart, Plot.topLeft() + QPoint(120, 90));
  QTest::mouseRelease(C->Chart, Qt::LeftButton, {}, Plot.topLeft() + QPoint(120, 90));
  ASSERT_TRUE(C->Zoomed());
  TimeChartEnv::Sample(C, 19, 4);
  EXPECT_EQ(C->PendingShift(), 20) << "one span held back";
  for (const char* Command : {"#7F-8192,3;", "#7Sxmin;", "#7F-8192;", "#7Sxmax;"}) ASSERT_TRUE(Receive(Command));
  TimeChartEnv::Sample(C, 8, 4);
  QTest::mouseClick(C->Chart, Qt::LeftButton, {}, Plot.center());
  ASSERT_FALSE(C->Zoomed());
  ClockAt(C, 32);
  EXPECT_EQ(chartenv::AxisLabels(C, *C->XAxis), (std::vector<std::string>{"31,8", "31,9", "32", "32,1"}));
  C->Free();
}

// A project's ranges at 1E15..1E300, both charts, X and Y: loaded as
// written (a minimum beyond the maximum first takes the maximum along, at
// a span the doubles there do not show), saved back as written, and every
// axis's marks the exact rule's, both ends among them where the reference
// is the range.
TEST_F(ChartWindows, RangesOfAnyMagnitudeLoadAndSaveAsWritten) {
  UseSeparator(',');
  std::mt19937_64 R(1015);
  const auto Value = [&](int Exponent, bool Negative) {
    char Text[48];
    std::snprintf(Text, sizeof Text, "%s%de%d", Negative ? "-" : "", 1 + int(R() % 99), Exponent - 1);
    return std::strtod(Text, nullptr);
  };
  for (int Row = 0; Row < 60; ++Row) {
    // Up to 1E298, and ends up to eight powers of ten above: within the doubles.
    const int Exponent = 15 + int(R() % 284);
    const bool Negative = R() % 3 == 0;
    // Two ends within one power of ten or far apart, each chart's X and Y axis 1.
    std::vector<TRange> Ranges;
    for (int I = 0; I < 4; ++I) {
      double A = Value(Exponent, Negative), B = Value(Exponent + (R() % 2 ? 0 : 1 + int(R() % 8)), Negative);
      if (A == B) B = -A;
      Ranges.push_back({std::min(A, B), std::max(A, B)});
    }
    // Each chart's X range, then its Y axis 1's, as the file writes them.
    const std::string Keys[] = {"scaleTMin", "scaleTMax", "axis1YMin", "axis1YMax",
                                "scaleXMin", "scaleXMax", "axis1YMin", "axis1YMax"};
    std::vector<std::string> Lines;
    for (size_t I = 0; I < 8; ++I) {
      const TRange& Of = Ranges[I / 2];
      Lines.push_back(Keys[I] + " " + FloatToStrComma(I % 2 ? Of.Hi : Of.Lo));
    }
    const auto Section = [&](const std::string& Head, size_t First) {
      return Head + Lines[First] + "\n" + Lines[First + 1] + "\naxisQty 1\n" + Lines[First + 2] + "\n" +
             Lines[First + 3] + "\n";
    };
    const std::string Time = Section("LXTIMECHART\nsource1 \"\"\n", 0), XY = Section("LXXYCHART\n", 4);
    SCOPED_TRACE(Time + XY);
    ASSERT_TRUE(LoadProjectText("LXSHEET\n" + Time + XY));
    const auto Times = ElementsOf<TLXTimeChart>();
    const auto XYs = ElementsOf<TLXXYChart>();
    ASSERT_EQ(Times.size(), 1u);
    ASSERT_EQ(XYs.size(), 1u);
    TLXTimeChart* T = Times[0];
    TLXXYChart* X = XYs[0];
    T->resize(500, 300);
    X->resize(500, 300);
    EXPECT_EQ(T->TMin(), Ranges[0].Lo);
    EXPECT_EQ(T->TMax(), Ranges[0].Hi);
    EXPECT_EQ(T->YMin(1), Ranges[1].Lo);
    EXPECT_EQ(T->YMax(1), Ranges[1].Hi);
    EXPECT_EQ(X->XMin(), Ranges[2].Lo);
    EXPECT_EQ(X->XMax(), Ranges[2].Hi);
    EXPECT_EQ(X->YMin(1), Ranges[3].Lo);
    EXPECT_EQ(X->YMax(1), Ranges[3].Hi);
    const std::string Saved[] = {SavedSection("LXTIMECHART"), SavedSection("LXXYCHART")};
    for (size_t I = 0; I < 8; ++I)
      EXPECT_NE(Saved[I / 4].find("\n" + Lines[I] + "\n"), std::string::npos) << Lines[I] << " in\n" << Saved[I / 4];
    const TExact TimeX = ExactOf(Ranges[0]), TimeY = ExactOf(Ranges[1]), XYX = ExactOf(Ranges[2]),
                 XYY = ExactOf(Ranges[3]);
    EXPECT_TRUE(MatchesOracle(T, *T->XAxis, Whole(TimeX, 5)));
    EXPECT_TRUE(MatchesOracle(T, *T->YAxes[0], Whole(TimeY, 5)));
    EXPECT_TRUE(MatchesOracle(X, *X->XAxis, Whole(XYX, 5)));
    EXPECT_TRUE(MatchesOracle(X, *X->YAxes[0], markoracle::Marks(TAxis{0, 10, 5, Dec, XYY.Lo, XYY.Hi, false, 0, 0})));
    for (const auto& [C, A, Lo, Hi] :
         {std::tuple<TLXChartKind*, const TChartAxis*, double, double>{T, T->XAxis, Ranges[0].Lo, Ranges[0].Hi},
          {T, T->YAxes[0], Ranges[1].Lo, Ranges[1].Hi},
          {X, X->XAxis, Ranges[2].Lo, Ranges[2].Hi}}) {
      std::vector<TChartMark> Marks;
      C->Chart->AxisMarks(*A, Marks);
      ASSERT_FALSE(Marks.empty());
      EXPECT_EQ(Marks.front().Value, Lo);
      EXPECT_EQ(Marks.back().Value, Hi);
    }
    T->Free();
    X->Free();
  }
}

}  // namespace

// The XY chart: sampling from a peer, the display pass, the control channel,
// ranges, axes, marks and labels, caption, compile state and the mouse tools.
#include <QApplication>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <limits>

#include "core/uDataLossNotify.h"
#include "instruments/xychart_fixture.h"

namespace {

using XYChart = XYChartEnv;
using TPoints = XYChartEnv::TPoints;

// The quiet NaN and the infinities are what the scale commands get as refused values in
// ValuesThatAreNotNumbersChangeNoScale.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// ---------------------------------------------------------------- sampling

struct SampleStep {
  // May hold several commands in one string. The channel awaited below is the last one in it, so
  // the ones before it have been sent ahead of it.
  const char* Sent;
  int WaitChannel;  // the step is through once this channel holds WaitValue
  double WaitValue;
  // The whole content of the curves after the step, not just what the step adds: nothing is
  // cleared between steps, so the lists grow from row to row.
  TPoints Curve1, Curve2;
};

// An X value makes the point; a Y value is only remembered until then. In the second step 5 and 7
// arrive first, then X = 1 adds (1, 5) and (1, 7). The third step sends X alone and reuses 5 and
// 7. The last sends Y alone and adds nothing, which is why a peer has to send X last.
TEST_F(XYChart, APeerSendsTheYValuesFirstAndXLast) {
  OpenPort();
  TLXXYChart* C = NewChart();
  C->SetCurveQty(2);
  C->SetSource("#1");
  SetY(C, 1, "#2");
  SetY(C, 2, "#3");
  ConnectPeer();

  const SampleStep Steps[] = {
      {"#1F3;", 1, 3, {{3, 0}}, {{3, 0}}},  // before any Y value
      {"#2F5;#3F7;#1F1;", 1, 1, {{3, 0}, {1, 5}}, {{3, 0}, {1, 7}}},
      {"#1F2;", 1, 2, {{3, 0}, {1, 5}, {2, 5}}, {{3, 0}, {1, 7}, {2, 7}}},
      {"#2F6;", 2, 6, {{3, 0}, {1, 5}, {2, 5}}, {{3, 0}, {1, 7}, {2, 7}}},  // a Y value alone
  };
  for (const SampleStep& Step : Steps) {
    SCOPED_TRACE(Step.Sent);
    ASSERT_TRUE(Peer.SendString(Step.Sent));
    // The text comes over a socket, so its arrival is polled for up to ten seconds instead of
    // being expected at once. The channel is read under ValueLock because this thread is not the
    // only one using it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          std::lock_guard<std::recursive_mutex> Lock(Terminal->ValueLock);
          return Terminal->Kanal[size_t(Step.WaitChannel)].Value == Step.WaitValue;
        },
        10000));
    // Received rows reach the curves with the display pass, so the points are compared after an
    // explicit one.
    C->UpdateDisplay();
    EXPECT_EQ(Points(C, 1), Step.Curve1);
    EXPECT_EQ(Points(C, 2), Step.Curve2);
    EXPECT_EQ(C->PointCount(3), 0) << "hidden curves get no points";
  }
}

// A pending row has one Y value per curve in use when it arrived, so a row taken with one curve
// cannot serve three. Raising the count therefore discards what is pending, while points already
// in the curves stay.
TEST_F(XYChart, PointsArriveWithTheDisplayPassAndARaisedCountDropsPendingRows) {
  TLXXYChart* C = NewChart();
  C->SetSource("#1");
  SetY(C, 1, "#2");
  SetY(C, 2, "#2*2");
  SetY(C, 3, "#2*3");
  CompileAndInit();
  // Y goes first: the X value on the next line takes the 5 as it stands in channel 2.
  Receive("#2F5;");
  Receive("#1F1;");
  EXPECT_EQ(C->PointCount(1), 0);
  EXPECT_TRUE(C->DisplayPending.load());
  C->SetCurveQty(3);
  C->UpdateDisplay();
  EXPECT_EQ(C->PointCount(1), 0) << "the row of the old width is gone";
  EXPECT_FALSE(C->DisplayPending.load());
  // Channel 2 still holds 5, so this one X value yields 5, 10 and 15 through the three Y
  // expressions.
  Receive("#1F2;");
  C->UpdateDisplay();
  EXPECT_EQ(Points(C, 1), (TPoints{{2, 5}}));
  EXPECT_EQ(Points(C, 2), (TPoints{{2, 10}}));
  EXPECT_EQ(Points(C, 3), (TPoints{{2, 15}}));
  // Lowering the count hides curves; their points stay for later.
  C->SetCurveQty(1);
  EXPECT_FALSE(C->Series[1]->Active);
  // Curve 3 comes back with the one point it had before it was hidden, so hiding must not clear a
  // series.
  C->SetCurveQty(3);
  EXPECT_EQ(C->PointCount(3), 1);
}

struct LossRow {
  int Rows;
  // Expected once more than 999 rows pile up without a display pass; exactly 999 still fit.
  bool Loss;
};

// No display pass runs between the values of a row, so they all pile up as pending. The chart and
// the global notifier are shared by the rows of the table, hence the clearing and the reset at the
// start of each.
TEST_F(XYChart, APassTakesAtMost999RowsAndMoreRaiseTheReceiveLoss) {
  const LossRow Table[] = {{998, false}, {999, false}, {1000, true}, {1500, true}};
  TLXXYChart* C = NewChart();
  C->SetSource("#1");
  CompileAndInit();
  for (const LossRow& Row : Table) {
    SCOPED_TRACE(Row.Rows);
    C->ClearCurves();
    DataLossNotify.Reset();
    for (int I = 1; I <= Row.Rows; ++I) Receive("#1F" + std::to_string(I) + ";");
    // The loss is noted while receiving, before any display pass. ShowPending then carries it over
    // to Raised, which is why the two are checked in this order.
    EXPECT_EQ(DataLossNotify.RecvLoss.load(), Row.Loss);
    DataLossNotify.ShowPending();
    EXPECT_EQ(DataLossNotify.Raised[dlnRecvLoss], Row.Loss);
    C->UpdateDisplay();
    ASSERT_EQ(C->PointCount(1), std::min(Row.Rows, 999));
    // It is the newest rows that are lost, not the oldest. With 1000 or 1500 sent, the point at
    // index 998 is X = 999, the last one that fitted. With 998 sent there is no such index, so the
    // first point is checked instead and must be 1.
    EXPECT_EQ(C->Series[0]->X(998 < Row.Rows ? 998 : 0), 998 < Row.Rows ? 999 : 1);
  }
  EXPECT_EQ(DataLossNoticeText(dlnRecvLoss).Str(), "Paketverlust (Empfang)");
  // The notifier is global, so a loss left standing here would carry over into the tests that
  // follow.
  DataLossNotify.Reset();
}

// The trim happens in one go when the limit is passed, not point by point. With a limit of 1000000
// and a trim of 100000, the point after the millionth leaves 900001 points, the first of them at X
// = 100000.
TEST_F(XYChart, ACurveBeyondAMillionPointsDropsItsOldestTenthAtOnce) {
  TLXXYChart* C = NewChart();
  C->SetSource("#1");
  CompileAndInit();
  // Filled directly, since a pass takes at most 999 rows from the channel. X equals the index, so
  // the first X left over tells how many points were dropped.
  for (size_t I = 0; I < TLXXYChart::MaxPoints; ++I) C->Series[0]->Add(double(I), 1);
  // A negative X occurs nowhere in the filling, so the last point can be recognised as the one
  // just received.
  Receive("#1F-1;");
  C->UpdateDisplay();
  ASSERT_EQ(size_t(C->PointCount(1)), TLXXYChart::MaxPoints + 1 - TLXXYChart::TrimPoints);
  EXPECT_EQ(C->Series[0]->X(0), double(TLXXYChart::TrimPoints));
  EXPECT_EQ(C->Series[0]->X(C->Series[0]->Count() - 1), -1);
}

// The reset has to deal with three things: points already in the curve, a row still pending and a
// view that is zoomed. If the pending row survived, X = 5 would show up beside X = 6 at the end.
TEST_F(XYChart, TheValueResetEmptiesTheCurvesAndRestoresTheScales) {
  TLXXYChart* C = NewChart();
  C->SetSource("#1");
  CompileAndInit();
  Receive("#1F4;");
  C->UpdateDisplay();
  Receive("#1F5;");  // still pending at the reset
  C->Chart->SetViewExtent({1, 2, 0.1, 0.2});
  C->ResetToInitial();
  EXPECT_EQ(C->PointCount(1), 0);
  // The X range is in X units, but the vertical extent is the common band 0..1 that the Y axes are
  // mapped onto, so 0..1 is right although Y axis 1 runs to 10.
  EXPECT_EQ(C->Chart->FullExtent(), (TChartRect{0, 20, 0, 1}));
  // The next X value starts the curve again.
  Receive("#1F6;");
  C->UpdateDisplay();
  EXPECT_EQ(Points(C, 1), (TPoints{{6, 0}}));
}

// ---------------------------------------------------------------- control channel

struct XYControlRow {
  const char* Number;  // sent first on the control channel
  const char* Text;    // then this text
  // Runs on a chart of its own that held three points before the command, so a row does not depend
  // on the ones before it.
  std::function<void(TLXXYChart*)> Check;
};

// The getter hands its value back through a reference; this wrapper lets it stand in an
// expectation.
int SpacingX(const TLXXYChart* C) {
  int V = 0;
  C->GetSpacingX(V);
  return V;
}
int SpacingY(const TLXXYChart* C) {
  int V = 0;
  C->GetSpacingY(V);
  return V;
}

// Words match whatever their case, but only as a whole: a leading blank, a shortened word or an
// empty text does nothing. The number sent before the word is its argument; for the clearing words
// it has no effect on the result checked.
TEST_F(XYChart, ControlWordsOnTheControlChannel) {
  const auto Cleared = [](TLXXYChart* C) { EXPECT_EQ(C->PointCount(1), 0); };
  const auto Untouched = [](TLXXYChart* C) {
    EXPECT_EQ(C->PointCount(1), 3);
    EXPECT_EQ(C->XMax(), 20);
    EXPECT_EQ(SpacingX(C), 5);
  };
  // An end set past the other one pushes that one along at the old width: xmin 30 on 0..20 gives
  // 30..50, and ymax -4 on 0..10 gives -14..-4. An end that stays on its side moves alone, as XMax
  // 200 does. Spacings take a comma or a point, lose their fraction (3,9 becomes 3) and are held
  // between 1 and INT32_MAX.
  const XYControlRow Table[] = {
      {"7", "CLEAR", Cleared},
      {"7", "Clear", Cleared},
      {"7", "clearAll", Cleared},
      {"7", " clear", Untouched},
      {"7", "clr", Untouched},
      {"7", "", Untouched},
      {"7", "Reset", Cleared},
      {"200", "XMax",
       [](TLXXYChart* C) {
         EXPECT_EQ(C->XMin(), 0);
         EXPECT_EQ(C->XMax(), 200);
         EXPECT_EQ(C->Chart->FullExtent().XMax, 200);
       }},
      {"30", "xmin",
       [](TLXXYChart* C) {
         EXPECT_EQ(C->XMin(), 30);
         EXPECT_EQ(C->XMax(), 50);
       }},
      {"15", "ymin",
       [](TLXXYChart* C) {
         EXPECT_EQ(C->YMin(1), 15);
         EXPECT_EQ(C->YMax(1), 25);
       }},
      {"-4", "YMAX",
       [](TLXXYChart* C) {
         EXPECT_EQ(C->YMin(1), -14);
         EXPECT_EQ(C->YMax(1), -4);
       }},
      {"3,9", "xspacing", [](TLXXYChart* C) { EXPECT_EQ(SpacingX(C), 3); }},
      {"2.9", "yspacing", [](TLXXYChart* C) { EXPECT_EQ(SpacingY(C), 2); }},
      {"1E12", "xspacing", [](TLXXYChart* C) { EXPECT_EQ(SpacingX(C), INT32_MAX); }},
      {"-3", "yspacing", [](TLXXYChart* C) { EXPECT_EQ(SpacingY(C), 1); }},
      // Kept at any magnitude: the other end at 1e308 + 20, one double with
      // the new end, until the next setting gives the range a width there.
      {"1E308", "xmin",
       [](TLXXYChart* C) {
         EXPECT_EQ(C->XMin(), 1e308);
         EXPECT_EQ(C->XMax(), 1e308);
         // The span is kept apart from the two doubles: their difference would be 0 here, and the
         // width of 20 would be lost for the next setting.
         EXPECT_EQ(C->XSpan(), 20);
       }},
      {"-1E308", "xmax",
       [](TLXXYChart* C) {
         EXPECT_EQ(C->XMin(), -1e308);
         EXPECT_EQ(C->XMax(), -1e308);
       }},
  };
  for (const XYControlRow& Row : Table) {
    SCOPED_TRACE(std::string(Row.Number) + " then \"" + Row.Text + "\"");
    TLXXYChart* C = NewChart();
    C->SetControlSource("#7");
    C->SetSource("#1");
    CompileAndInit();
    // Without a valid control definition the rows that expect no change would pass for the wrong
    // reason.
    ASSERT_TRUE(C->ControlElement->DefValid);
    for (const char* X : {"#1F1;", "#1F2;", "#1F3;"}) Receive(X);
    C->UpdateDisplay();
    // Three points must be there first, or an empty curve would prove nothing about the clearing
    // words.
    ASSERT_EQ(C->PointCount(1), 3);
    // Delivered on the GUI thread: the command runs at once.
    ASSERT_TRUE(chartenv::ReceiveControl(Row.Number, Row.Text));
    Row.Check(C);
    // Each chart goes before the next is made, so that no earlier one still listens on channels 1
    // and 7.
    C->Free();
  }
}

// RunControl reports whether the word is known, not whether the value was taken: a scale word with
// NaN or an infinity returns true and changes nothing, an unknown word returns false. One chart
// serves all the combinations, so a change by any of them would show in the checks after it.
TEST_F(XYChart, ValuesThatAreNotNumbersChangeNoScale) {
  TLXXYChart* C = NewChart();
  for (const char* Word : {"xmin", "xmax", "ymin", "ymax", "xspacing", "yspacing"})
    for (double V : {NaN, Inf, -Inf}) {
      SCOPED_TRACE(Word);
      EXPECT_TRUE(C->RunControl(Word, V));
      EXPECT_EQ(C->XMin(), 0);
      EXPECT_EQ(C->XMax(), 20);
      EXPECT_EQ(C->YMin(1), 0);
      EXPECT_EQ(C->YMax(1), 10);
      EXPECT_EQ(SpacingX(C), 5);
      EXPECT_EQ(SpacingY(C), 5);
    }
  EXPECT_FALSE(C->RunControl("hello", 1));
}

// The row with X = 1 is pending when the command comes. It has to be moved into the curve before
// the clearing, or the next display pass would add it to the emptied curve. The final list holding
// only X = 2 shows that it is gone.
TEST_F(XYChart, ResetMovesThePendingRowsBeforeItClears) {
  TLXXYChart* C = NewChart();
  C->SetControlSource("#7");
  C->SetSource("#1");
  CompileAndInit();
  Receive("#1F1;");
  C->Chart->SetViewExtent({1, 2, 0.1, 0.2});
  Receive("#7Sreset;");
  EXPECT_EQ(C->PointCount(1), 0);
  EXPECT_FALSE(C->DisplayPending.load());
  EXPECT_EQ(C->Chart->FullExtent(), (TChartRect{0, 20, 0, 1}));
  Receive("#1F2;");
  C->UpdateDisplay();
  EXPECT_EQ(Points(C, 1), (TPoints{{2, 0}}));
}

// Each command must carry the number the channel held when its word arrived. By the time the GUI
// thread runs them the channel holds -1, and a late read would use that for both ends. As queued,
// xmax 100 makes 0..100 and xmin 50 then makes 50..100.
TEST_F(XYChart, CommandsFromAPortThreadKeepTheirValueAndOrder) {
  TLXXYChart* C = NewChart();
  C->SetControlSource("#7");
  CompileAndInit();
  // The channel moves on before the GUI thread gets to the commands.
  chartenv::ReceiveOnAPortThread({"#7F100;", "#7Sxmax;", "#7F50;", "#7Sxmin;", "#7F-1;"});
  EXPECT_EQ(C->XMax(), 20) << "nothing runs on the port thread";
  // Waiting turns the event loop, which lets the queued commands run. XMin is awaited because its
  // command was sent last; XMax is then already set.
  ASSERT_TRUE(QTest::qWaitFor([&] { return C->XMin() == 50; }, 10000));
  EXPECT_EQ(C->XMax(), 100);
}

// ---------------------------------------------------------------- ranges and axes

struct RangeRow {
  // Applied in this order to a new chart, with X at 0..20 and each Y axis at 0..10. The order
  // matters, since a later line may push along an end that an earlier one set.
  std::vector<std::string> Lines;
  int Axis;  // 0 = X
  double Lo, Hi;
  double Span = NAN;  // where not Hi - Lo: the span as typed
};

// The width kept is the one in force at that moment, not the default. "scaleXMin 5" leaves 5..20,
// 15 wide, so "scaleXMax 3" gives -12..3. On axis 3, a minimum of 2 leaves a width of 8, so a
// maximum of 1 gives -7..1.
TEST_F(XYChart, RangesDragTheOtherEndAlongAtTheirWidth) {
  const RangeRow Table[] = {
      {{"scaleXMin 30"}, 0, 30, 50},
      {{"scaleXMin 30", "scaleXMax 10"}, 0, -10, 10},
      {{"scaleXMin 5", "scaleXMax 3"}, 0, -12, 3},
      // Every finite end is kept: a span beyond the doubles, and ends the
      // doubles do not tell apart.
      {{"scaleXMax 1E308", "scaleXMin -1E308"}, 0, -1e308, 1e308, INFINITY},
      {{"scaleXMax 20", "scaleXMin 1E308"}, 0, 1e308, 1e308, 20},
      {{"scaleXMin 3e17", "scaleXMax 4e17"}, 0, 3e17, 4e17},
      {{"scaleXMax -1E20", "scaleXMin -3E20"}, 0, -3e20, -1e20},
      {{"axis1YMin 10"}, 1, 10, 20},
      {{"axis1YMax -5"}, 1, -15, -5},
      {{"axisQty 3", "axis3YMin 2", "axis3YMax 1"}, 3, -7, 1},
  };
  for (const RangeRow& Row : Table) {
    SCOPED_TRACE(Row.Lines.back());
    TLXXYChart* C = LoadSection(Row.Lines);
    ASSERT_NE(C, nullptr);
    if (Row.Axis == 0) {
      EXPECT_EQ(C->XMin(), Row.Lo);
      EXPECT_EQ(C->XMax(), Row.Hi);
      // NAN in the table stands for the plain difference of the ends. The other rows name the
      // span, because the difference in doubles would be 0 there or is beyond their range.
      EXPECT_EQ(C->XSpan(), std::isnan(Row.Span) ? Row.Hi - Row.Lo : Row.Span);
      EXPECT_EQ(C->Chart->FullExtent(), (TChartRect{Row.Lo, Row.Hi, 0, 1}));
      // The X mark source takes the range as its reference, unlike the Y sources below.
      EXPECT_EQ(C->XMarkSource->DefaultExtentMin(), Row.Lo);
      EXPECT_EQ(C->XMarkSource->DefaultExtentMax(), Row.Hi);
    } else {
      const size_t I = size_t(Row.Axis - 1);
      EXPECT_EQ(C->YMin(Row.Axis), Row.Lo);
      EXPECT_EQ(C->YMax(Row.Axis), Row.Hi);
      // The Y sources keep their reference whatever the range.
      EXPECT_EQ(C->YMarkSources[I]->DefaultExtentMin(), 0);
      EXPECT_EQ(C->YMarkSources[I]->DefaultExtentMax(), 10);
    }
    C->Free();
  }
}

// Every Y axis is drawn in the same vertical band 0..1, so each needs a transform of its own that
// takes its lower end to 0 and its upper end to 1. The ranges cover the awkward cases: negative
// ends, a width of 0.001, and 10 units beginning at a million.
TEST_F(XYChart, TransformsMapEveryYRangeOntoTheBand) {
  TLXXYChart* C = LoadSection({"axisQty 6", "axis2YMin -50", "axis3YMax 1E-3", "axis4YMin 1E6", "axis5YMax -2",
                               "axis6YMin 0.5", "axis6YMax 0.75"});
  ASSERT_NE(C, nullptr);
  for (int N = 1; N <= 6; ++N) {
    SCOPED_TRACE(N);
    const TLinearAxisTransform& T = C->YAxes[size_t(N - 1)]->Transform;
    const double Lo = C->YMin(N), Hi = C->YMax(N);
    EXPECT_NEAR(T.AxisToGraph(Lo), 0, 1e-12);
    EXPECT_NEAR(T.AxisToGraph(Hi), 1, 1e-12);
    // The tolerance grows with the upper end, since the rounding error of the way back does: about
    // 0.001 for axis 4 near a million, 1e-9 for axis 3.
    EXPECT_NEAR(T.GraphToAxis(0.5), (Lo + Hi) / 2, 1e-9 * std::max(1.0, std::abs(Hi)));
  }
  EXPECT_EQ(C->Chart->FullExtent(), (TChartRect{0, 20, 0, 1}));
}

struct AxisRow {
  const char* Name;
  // Loaded in this order; several rows depend on a count being set before the lines that refer to
  // it.
  std::vector<std::string> Lines;
  std::function<void(TLXXYChart*)> Check;
};

TEST_F(XYChart, AxisCountCurveAxesAndSpacings) {
  using C = TLXXYChart;
  // Counts outside their range are clamped, to 1..6 axes and 1..10 curves, and decimals to 0..20.
  // A setting that names an axis beyond the current count is ignored, so the earlier value stays.
  const AxisRow Table[] = {
      {"seven axes",
       {"axisQty 7"},
       [](C* Ch) {
         EXPECT_EQ(Ch->AxisQty, 6);
         for (int N = 1; N <= 6; ++N) EXPECT_TRUE(Ch->YAxes[size_t(N - 1)]->Visible) << N;
       }},
      {"no axis",
       {"axisQty 0"},
       [](C* Ch) {
         EXPECT_EQ(Ch->AxisQty, 1);
         EXPECT_TRUE(Ch->YAxes[0]->Visible);
         EXPECT_FALSE(Ch->YAxes[1]->Visible);
       }},
      {"three axes lowered to one and raised again",
       {"curveQty 3", "axisQty 3", "curve1axis 3", "curve2axis 2", "curve3axis 1", "axisQty 1", "axisQty 3"},
       [](C* Ch) {
         for (int N = 1; N <= 3; ++N) {
           // Lowering the count moved curves 1 and 2 to axis 1, and raising it again does not
           // bring their old axes back.
           EXPECT_EQ(Indexed(Ch, &C::GetCurveAxis, N), 1) << N;
           EXPECT_EQ(Ch->Series[size_t(N - 1)]->YAxis(), 0) << N;
         }
         EXPECT_TRUE(Ch->YAxes[2]->Visible);
       }},
      {"a curve on an axis beyond the count",
       {"curveQty 2", "axisQty 2", "curve1axis 2", "curve2axis 4"},
       [](C* Ch) {
         EXPECT_EQ(Indexed(Ch, &C::GetCurveAxis, 1), 2);
         // The series counts axes from 0, the setting from 1.
         EXPECT_EQ(Ch->Series[0]->YAxis(), 1);
         EXPECT_EQ(Indexed(Ch, &C::GetCurveAxis, 2), 1);
       }},
      {"spacing of an axis beyond the count",
       {"axisQty 2", "axis4YSpacing 3", "axis2YSpacing 0"},
       [](C* Ch) {
         // Axis 4 is beyond the count of 2, so it keeps the default of 5, while the 0 for axis 2
         // is taken and raised to 1.
         EXPECT_EQ(Indexed(Ch, &C::GetAxisYSpacing, 4), 5);
         EXPECT_EQ(Ch->YMarkSources[3]->IntervalCount(), 5);
         EXPECT_EQ(Indexed(Ch, &C::GetAxisYSpacing, 2), 1);
         EXPECT_EQ(Ch->YMarkSources[1]->IntervalCount(), 1);
       }},
      {"spacings of at least 1, as the file gives them",
       {"spacingX 5000", "axis1YSpacing -2"},
       [](C* Ch) {
         EXPECT_EQ(Ch->XMarkSource->IntervalCount(), 5000);
         EXPECT_EQ(Ch->YMarkSources[0]->IntervalCount(), 1);
       }},
      {"decimals clamped",
       {"axisXDecimal 25", "axis1Decimal -1"},
       [](C* Ch) {
         // Index 0 holds the decimals of the X axis, index N those of Y axis N.
         EXPECT_EQ(Ch->Decimals[0], 20);
         EXPECT_EQ(Ch->Decimals[1], 0);
       }},
      {"curve count clamped up", {"curveQty 0"}, [](C* Ch) { EXPECT_EQ(Ch->CurveQty, 1); }},
      {"curve count clamped down",
       {"curveQty 15"},
       [](C* Ch) {
         EXPECT_EQ(Ch->CurveQty, 10);
         EXPECT_TRUE(Ch->Series[9]->Active);
       }},
      {"an axis on the right with its title",
       {"axisQty 2", "axis2Left false", "axis2Titel \"Druck\"", "axis2ShowLabel true", "axis2color $00FF00"},
       [](C* Ch) {
         EXPECT_FALSE(Ch->YAxes[1]->Left);
         EXPECT_EQ(Ch->YAxes[1]->Title, QStringLiteral("Druck"));
         EXPECT_TRUE(Ch->YAxes[1]->TitleVisible);
         EXPECT_EQ(Ch->YAxes[1]->AxisColor, QColor(0, 0xFF, 0));
       }},
      {"the main font on the X and first Y marks",
       {"font name=\"DejaVu Sans\" size=11 color=$0000FF style=bold"},
       [](C* Ch) {
         EXPECT_EQ(Ch->XAxis->MarkFont.pointSize(), 11);
         EXPECT_TRUE(Ch->YAxes[0]->MarkFont.bold());
         // $0000FF is red: the lowest byte of a colour in the file is its red part.
         EXPECT_EQ(Ch->XAxis->MarkColor, QColor(0xFF, 0, 0));
         EXPECT_EQ(Ch->CaptionLabel->font().pointSize(), 11);
         // The other Y axes do not follow the main font; they keep the size of the widget's own
         // font.
         EXPECT_EQ(Ch->YAxes[1]->MarkFont.pointSize(), Ch->font().pointSize());
       }},
      {"points without lines",
       {"lineVisible false"},
       [](C* Ch) {
         for (const TChartSeries* S : Ch->Series) EXPECT_FALSE(S->LineVisible);
         // Starts as the opposite of the expected value, so a getter that wrote nothing would be
         // noticed.
         bool B = true;
         Ch->GetLineVisible(B);
         EXPECT_FALSE(B);
       }},
  };
  for (const AxisRow& Row : Table) {
    SCOPED_TRACE(Row.Name);
    TLXXYChart* Ch = LoadSection(Row.Lines);
    ASSERT_NE(Ch, nullptr);
    Row.Check(Ch);
    Ch->Free();
  }
}

// ---------------------------------------------------------------- marks and labels

// The marks an axis shows for the view's band, with "," as the separator.
std::vector<std::string> Labels(TLXXYChart* C, int Axis) {
  // Axis 0 is the X axis; Y axes count from 1 here but from 0 in the array.
  return chartenv::AxisLabels(C, Axis == 0 ? *C->XAxis : *C->YAxes[size_t(Axis - 1)]);
}

using TLabels = std::vector<std::string>;

struct XYMarkRow {
  const char* Name;
  std::vector<std::string> Lines;
  double ZoomTo;  // 0: the full view; else X 0..ZoomTo
  int Axis;
  TLabels Expected;
};

// Label text depends on both the range and the zoom. The separator is set first, so that the
// expected texts hold whatever the system's own is.
TEST_F(XYChart, MarksFollowTheRangesAndLabelsTheDecimals) {
  UseSeparator(',');
  // Zooming in by ten adds a decimal place: 0..2 out of 0..20 with one decimal shows two, and 0..1
  // against the reference 0..10 with two shows three. Fixed decimals keep the trailing zeros,
  // otherwise they are dropped. Surplus digits are cut, not rounded: 0..7 in two steps has its
  // middle mark at 3.5, which reads as 3.
  const XYMarkRow Table[] = {
      {"a new chart", {}, 0, 0, {"0", "4", "8", "12", "16", "20"}},
      {"X up to 100", {"scaleXMax 100"}, 0, 0, {"0", "20", "40", "60", "80", "100"}},
      {"Y 0..10", {}, 0, 1, {"0", "2", "4", "6", "8", "10"}},
      {"Y 0..100", {"axis1YMax 100"}, 0, 1, {"0", "20", "40", "60", "80", "100"}},
      {"zoomed to 0..2",
       {"scaleXMin 0", "scaleXMax 20", "axisXDecimal 1"},
       2,
       0,
       {"0", "0,4", "0,8", "1,2", "1,6", "2"}},
      {"zoomed to 0..2, fixed",
       {"scaleXMin 0", "scaleXMax 20", "axisXDecimal 1", "axisXFixDecimal true"},
       2,
       0,
       {"0,00", "0,40", "0,80", "1,20", "1,60", "2,00"}},
      // The Y sources keep the reference 0..10: a range of 0..1 is a zoom by 10.
      {"Y axis 2 with its own decimals",
       {"axisQty 2", "axis2YMax 1", "axis2Decimal 2", "axis2FixDecimal true"},
       0,
       2,
       {"0,000", "0,200", "0,400", "0,600", "0,800", "1,000"}},
      {"no decimals, cut", {"scaleXMax 7", "axisXDecimal 0", "spacingX 2"}, 0, 0, {"0", "3", "7"}},
      // Counted marks end on the range's end.
      {"Y 0..10 in 3", {"axis1YSpacing 3"}, 0, 1, {"0", "3,333333333333", "6,666666666667", "10"}},
      {"Y 0..100 in 7",
       {"axis1YMax 100", "axis1YSpacing 7"},
       0,
       1,
       {"0", "14,285714285714", "28,571428571429", "42,857142857143", "57,142857142857", "71,428571428571",
        "85,714285714286", "100"}},
  };
  for (const XYMarkRow& Row : Table) {
    SCOPED_TRACE(Row.Name);
    TLXXYChart* C = LoadSection(Row.Lines);
    ASSERT_NE(C, nullptr);
    // Only X is zoomed; 0..1 is the full vertical band.
    if (Row.ZoomTo > 0) C->Chart->SetViewExtent({0, Row.ZoomTo, 0, 1});
    EXPECT_EQ(Labels(C, Row.Axis), Row.Expected);
    C->Free();
  }
}

struct ExtentLabelRow {
  double XMin, XMax;
  // The number of steps, so one label more than this is expected.
  int Spacing;
  TLabels Expected;
};

// Each mark is counted from the first and rounded to 12 decimal places,
// whatever the step's first digit: a third of 0..1 reads as twelve threes,
// and the end of the range reads as it was set.
TEST_F(XYChart, MarksOfAnExtentAreRoundedToTwelvePlaces) {
  UseSeparator(',');
  const ExtentLabelRow Table[] = {
      {0, 1, 3, {"0", "0,333333333333", "0,666666666667", "1"}},
      {0,
       0.1,
       7,
       {"0", "0,014285714286", "0,028571428571", "0,042857142857", "0,057142857143", "0,071428571429", "0,085714285714",
        "0,1"}},
      {-1, 1, 6, {"-1", "-0,666666666667", "-0,333333333333", "0", "0,333333333333", "0,666666666667", "1"}},
      {0, 100, 3, {"0", "33,333333333333", "66,666666666667", "100"}},
      {0, 1, 4, {"0", "0,25", "0,5", "0,75", "1"}},
      {0, 0.001, 3, {"0", "0,000333333333", "0,000666666667", "0,001"}},
      {5, 6, 10, {"5", "5,1", "5,2", "5,3", "5,4", "5,5", "5,6", "5,7", "5,8", "5,9", "6"}},
      {0, 10, 3, {"0", "3,333333333333", "6,666666666667", "10"}},
      {0,
       100,
       7,
       {"0", "14,285714285714", "28,571428571429", "42,857142857143", "57,142857142857", "71,428571428571",
        "85,714285714286", "100"}},
      {-10, 50, 6, {"-10", "0", "10", "20", "30", "40", "50"}},
  };
  for (const ExtentLabelRow& Row : Table) {
    SCOPED_TRACE(testing::Message() << Row.XMin << ".." << Row.XMax << " / " << Row.Spacing);
    TLXXYChart* C = NewChart();
    // The upper end goes first: each XMax in the table is above the default lower end of 0, and
    // each XMin is below its XMax, so neither call pushes the other end along. For 5..6 the range
    // goes from 0..20 to 0..6 and then to 5..6.
    C->SetScaleXMax(Row.XMax);
    C->SetScaleXMin(Row.XMin);
    C->SetSpacingX(Row.Spacing);
    EXPECT_EQ(Labels(C, 0), Row.Expected);
    C->Free();
  }
}

// The source passed in decides whose decimals apply. Nothing is labelled for an axis beyond the
// current count or for a source that is none of the chart's own.
TEST_F(XYChart, AnAxisOutOfUseLabelsNothing) {
  TLXXYChart* C = NewChart();
  EXPECT_EQ(C->FormatMark(*C->YMarkSources[2], 4, 1), "");
  C->SetAxisQty(3);
  EXPECT_EQ(C->FormatMark(*C->YMarkSources[2], 4, 1), "4");
  TFixedIntervalChartSource Stranger;
  EXPECT_EQ(C->FormatMark(Stranger, 4, 1), "");
}

// ---------------------------------------------------------------- caption and state

struct CaptionRow {
  bool ShowName, ShowUnit;
  const char* Denom;
  const char* Unit;
  // An empty string is not the same as null: the label is then visible without text and still
  // takes up its height.
  const char* Caption;  // null: hidden
};

TEST_F(XYChart, TheCaptionAndTheChartsPlace) {
  // The unit brings its " in " along, even without a name before it, and an empty unit brings
  // nothing. A unit is cut to ten characters, so "Grad Celsius" ends as "Grad Celsi".
  const CaptionRow Table[] = {
      {true, true, "Temp", "\u00B0C", "Temp in \u00B0C"}, {true, true, "Temp", "", "Temp"},
      {false, true, "Temp", "\u00B0C", " in \u00B0C"},    {true, false, "", "\u00B0C", ""},
      {false, false, "Temp", "\u00B0C", nullptr},         {true, true, "Ofen", "Grad Celsius", "Ofen in Grad Celsi"},
  };
  for (const CaptionRow& Row : Table) {
    SCOPED_TRACE(Row.Caption ? Row.Caption : "hidden");
    TLXXYChart* C = NewChart();
    EXPECT_EQ(C->Chart->geometry(), QRect(6, 6, 288, 188));
    C->SetDenom(Row.Denom);
    C->SetUnit(Row.Unit);
    C->SetShowName(Row.ShowName);
    C->SetShowUnit(Row.ShowUnit);
    if (!Row.Caption) {
      EXPECT_FALSE(C->CaptionLabel->isVisibleTo(C));
      EXPECT_EQ(C->CaptionHeight, 0);
      EXPECT_EQ(C->Chart->geometry(), QRect(6, 6, 288, 188));
    } else {
      EXPECT_TRUE(C->CaptionLabel->isVisibleTo(C));
      EXPECT_EQ(C->CaptionLabel->text(), QString::fromUtf8(Row.Caption));
      // The height depends on the font, so it is read from the chart and the other positions are
      // worked out from it. With a height of 15 the plot would begin at y = 26 and be 167 high.
      const int H = C->CaptionHeight;
      ASSERT_GT(H, 0);
      EXPECT_EQ(C->CaptionLabel->geometry(), QRect(12, 9, 282, H));
      EXPECT_EQ(C->Chart->geometry(), QRect(6, 6 + H + 5, 288, 200 - 12 - H - 6));
    }
    C->Free();
  }
}

struct XYCompileStateRow {
  const char* Name;
  bool Disabled;
  int CurveQty;
  const char* X;
  std::vector<std::string> Ys;
  const char* Control;
  TColor Frame;
};

// Grey means nothing to compile or disabled, green that it compiled, red that it failed. The state
// looks at X and the curves in use only: a failing hidden curve or a failing control channel
// leaves the frame green. An empty Y is fine as long as X is set, but a valid Y without X is a
// failure.
TEST_F(XYChart, TheFrameShowsTheStateOfXAndTheCurvesInUse) {
  const XYCompileStateRow Table[] = {
      {"all empty", false, 2, "", {"", ""}, "", 0xC0C0C0},
      {"all empty but the control", false, 2, "", {"", ""}, "#7", 0xC0C0C0},
      {"X and one Y", false, 2, "#1", {"#2", ""}, "", 0x85C47D},
      {"X alone", false, 1, "#1", {""}, "", 0x85C47D},
      {"Y without X", false, 1, "", {"#2"}, "", 0x2222BD},
      {"a Y fails", false, 2, "#1", {"#2", "#2+"}, "", 0x2222BD},
      {"the failing Y is hidden", false, 1, "#1", {"#2", "#2+"}, "", 0x85C47D},
      {"the control fails", false, 1, "#1", {"#2"}, "#7+", 0x85C47D},
      {"X fails", false, 1, "#1+", {"#2"}, "", 0x2222BD},
      {"disabled", true, 1, "#1+", {""}, "", 0xC0C0C0},
  };
  for (const XYCompileStateRow& Row : Table) {
    SCOPED_TRACE(Row.Name);
    TLXXYChart* C = NewChart();
    C->SetSource(Row.X);
    // The Y sources are set before the count, so curves that end up hidden have theirs too, which
    // the row with the hidden failing Y needs.
    for (size_t N = 0; N < Row.Ys.size(); ++N) SetY(C, int(N) + 1, Row.Ys[N]);
    C->SetCurveQty(Row.CurveQty);
    C->SetControlSource(Row.Control);
    C->SetDisabled(Row.Disabled);
    CompileAndInit();
    EXPECT_EQ(chartenv::CompileStateColor(C), Row.Frame);
    C->Free();
  }
}

// Pins the defaults the other tests build on: a size of 300 x 200, X at 0..20, one curve and one
// axis in use. The ten curve inputs and six axes exist from the start, so raising a count only has
// to bring them into use.
TEST_F(XYChart, ANewChartHasTheDescribedSetUp) {
  TLXXYChart* C = NewChart();
  EXPECT_EQ(C->Kind, 4u);
  EXPECT_EQ(C->TypeName, "LXXYChart");
  EXPECT_EQ(C->ChannelMode, uint32_t(cmNumericIn));
  EXPECT_TRUE(C->IsDisplay);
  EXPECT_FALSE(C->IsStream);
  EXPECT_EQ(C->LXFileLoadSet, XYChartSchema);
  EXPECT_EQ(C->size(), QSize(300, 200));
  TColor Back = 0;
  C->GetBckGndColor(Back);
  EXPECT_EQ(Back, 0xF0F0F0);
  for (int N = 1; N <= 10; ++N) {
    const TLXElement* E = C->YInputs[size_t(N - 1)];
    EXPECT_EQ(E->TypeName, "LXXYChrtCH" + std::to_string(N));
    EXPECT_TRUE(E->IsNested);
    EXPECT_EQ(E->ChannelMode, uint32_t(cmNumericIn));
    const TChartSeries* S = C->Series[size_t(N - 1)];
    EXPECT_EQ(S->Active, N == 1);
    // Points stay in the order they came, not sorted by X, because an XY curve may run backwards
    // or cross itself.
    EXPECT_EQ(S->Order(), TChartOrder::Arrival);
    EXPECT_EQ(S->PointSize, 2);
    EXPECT_TRUE(S->LineVisible);
  }
  EXPECT_EQ(C->Series[0]->Color, QColor(0xF0, 0x46, 0x1C));
  EXPECT_EQ(C->Series[5]->Color, QColor(0x40, 0, 0));
  EXPECT_EQ(C->Series[9]->Color, QColor(0, 0xFF, 0xFF));
  EXPECT_EQ(C->ControlElement->TypeName, "LXXYChControlCH");
  EXPECT_EQ(C->ControlElement->ChannelMode, uint32_t(cmNumericText));
  EXPECT_TRUE(C->XAxis->GridVisible);
  EXPECT_TRUE(C->YAxes[0]->GridVisible);
  for (int N = 2; N <= 6; ++N) {
    EXPECT_FALSE(C->YAxes[size_t(N - 1)]->Visible);
    EXPECT_FALSE(C->YAxes[size_t(N - 1)]->GridVisible);
  }
  EXPECT_EQ(C->XAxis->GridColor, QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(C->Chart->Model().BackColor, QColor(Qt::white));
  EXPECT_EQ(C->Chart->FullExtent(), (TChartRect{0, 20, 0, 1}));
  // A new chart's X source keeps the reference 0..10 until the range is set.
  EXPECT_EQ(C->XMarkSource->DefaultExtentMax(), 10);
  EXPECT_EQ(C->GetEditListing(), nullptr);
}

// ---------------------------------------------------------------- mouse tools

struct MouseRow {
  const char* Name;
  // At turns fractions of the plot into a pixel, (0, 0) being the bottom left corner and (1, 1)
  // the top right, so gestures do not depend on the plot's size.
  std::function<void(QWidget* Chart, const std::function<QPoint(double, double)>& At)> Gesture;
  bool Zoomed;
  double XMin, XMax, YMin, YMax;  // X and Y axis 1 units; NaN: not checked
};

// Ctrl is always held. A Delta of 120 is one notch of a usual wheel, and its sign gives the
// direction. sendEvent returns after the event has been handled, so the view can be checked
// straight away.
void Wheel(QWidget* W, QPoint P, int Delta) {
  QWheelEvent E(QPointF(P), QPointF(W->mapToGlobal(P)), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::ControlModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(W, &E);
}

// The pointer goes by way of the midpoint, so the tool sees movement before it reaches the end.
// Mods are given with the press and the release only.
void Drag(QWidget* W, Qt::MouseButton Button, Qt::KeyboardModifiers Mods, QPoint From, QPoint To) {
  QTest::mousePress(W, Button, Mods, From);
  QTest::mouseMove(W, (From + To) / 2);
  QTest::mouseMove(W, To);
  QTest::mouseRelease(W, Button, Mods, To);
}

TEST_F(XYChart, TheMouseToolsZoomAndPanTheView) {
  // With both axes at 0..100 a fraction of the plot reads as a percentage. One notch in scales the
  // width by 0.75 about the pointer: 50 - 37.5 to 50 + 37.5. One notch out divides by it, giving
  // about -16.7..116.7, which counts as zoomed too. Panning moves the content with the pointer: a
  // tenth to the right and a tenth down shows X -10..90 and Y 10..110. With Ctrl the vertical part
  // of the drag is ignored.
  const MouseRow Table[] = {
      {"a rectangle zooms",
       [](QWidget* W, const auto& At) { Drag(W, Qt::LeftButton, {}, At(0.25, 0.75), At(0.75, 0.25)); }, true, 25, 75,
       25, 75},
      {"a click restores",
       [](QWidget* W, const auto& At) {
         Drag(W, Qt::LeftButton, {}, At(0.25, 0.75), At(0.75, 0.25));
         QTest::mouseClick(W, Qt::LeftButton, {}, At(0.5, 0.5));
       },
       false, 0, 100, 0, 100},
      {"Ctrl and the wheel", [](QWidget* W, const auto& At) { Wheel(W, At(0.5, 0.5), 120); }, true, 12.5, 87.5, 12.5,
       87.5},
      {"the wheel back", [](QWidget* W, const auto& At) { Wheel(W, At(0.5, 0.5), -120); }, true, 50 - 50 / 0.75,
       50 + 50 / 0.75, 50 - 50 / 0.75, 50 + 50 / 0.75},
      {"a right drag pans",
       [](QWidget* W, const auto& At) { Drag(W, Qt::RightButton, {}, At(0.5, 0.5), At(0.6, 0.4)); }, true, -10, 90, 10,
       110},
      {"Ctrl and a right drag pan across only",
       [](QWidget* W, const auto& At) { Drag(W, Qt::RightButton, Qt::ControlModifier, At(0.5, 0.5), At(0.3, 0.3)); },
       true, 20, 120, 0, 100},
  };
  for (const MouseRow& Row : Table) {
    SCOPED_TRACE(Row.Name);
    TLXXYChart* C = LoadSection({"scaleXMax 100", "axis1YMax 100", "size 500,400"});
    ASSERT_NE(C, nullptr);
    C->show();
    // The window has to be on screen before the plot's rectangle is read, since the gestures are
    // aimed by it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(C->window()));
    const QRect Plot = C->Chart->PlotRect();
    const auto At = [&Plot](double Fx, double Fy) {
      // The first and last pixels stand for 0 and 1, hence the width less one: in a plot 401
      // pixels wide, 0.25 is 100 pixels from the left.
      return QPoint(Plot.left() + int(std::lround(Fx * (Plot.width() - 1))),
                    Plot.bottom() - int(std::lround(Fy * (Plot.height() - 1))));
    };
    Row.Gesture(C->Chart, At);
    EXPECT_EQ(C->Chart->IsZoomed(), Row.Zoomed);
    const TChartRect V = C->Chart->ViewExtent();
    const TLinearAxisTransform& Y = C->YAxes[0]->Transform;
    // One pixel of slack: the gestures are given in whole pixels.
    const double PX = 100.0 / (Plot.width() - 1) * 1.01, PY = 100.0 / (Plot.height() - 1) * 1.01;
    EXPECT_NEAR(V.XMin, Row.XMin, PX);
    EXPECT_NEAR(V.XMax, Row.XMax, PX);
    // The view's vertical extent is in the band 0..1, so it goes through the transform of axis 1
    // before it is compared with the table.
    EXPECT_NEAR(Y.GraphToAxis(V.YMin), Row.YMin, PY);
    EXPECT_NEAR(Y.GraphToAxis(V.YMax), Row.YMax, PY);
    C->Free();
  }
}

// The picture is taken between press and release, while the rectangle is still drawn over the
// plot.
TEST_F(XYChart, TheZoomRectangleShowsWhileDragging) {
  TLXXYChart* C = LoadSection({"size 500,400"});
  ASSERT_NE(C, nullptr);
  C->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(C->window()));
  const QRect Plot = C->Chart->PlotRect();
  const QPoint From = Plot.topLeft() + QPoint(40, 40), To = Plot.topLeft() + QPoint(200, 150);
  QTest::mousePress(C->Chart, Qt::LeftButton, {}, From);
  QTest::mouseMove(C->Chart, To);
  const QImage Img = C->Chart->grab().toImage();
  // Halfway between the two corners, so the row probed crosses the left edge well away from the
  // top and bottom edges.
  const int Y = (From.y() + To.y()) / 2;
  // Two pixels wide on the left edge, nothing beside it.
  EXPECT_EQ(PixelColor(Img, From.x(), Y), 0u);
  EXPECT_EQ(PixelColor(Img, From.x() - 1, Y), 0u);
  EXPECT_EQ(PixelColor(Img, From.x() + 2, Y), 0xFFFFFFu);
  EXPECT_EQ(PixelColor(Img, From.x() - 3, Y), 0xFFFFFFu);
  // Ends the drag before the chart is freed.
  QTest::mouseRelease(C->Chart, Qt::LeftButton, {}, To);
  C->Free();
}

}  // namespace

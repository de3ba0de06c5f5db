// The time chart: sampling by hand, the display pass and its scrolling, the
// control channel and the mark labels.
#include <functional>

#include "core/uConvert.h"
#include "core/uDataLossNotify.h"
#include "instruments/timechart_fixture.h"
#include "instruments/watchdog.h"
#include "widgets/uDrawHelpers.h"

namespace {

using TimeChart = TimeChartEnv;

double PointX(TLXTimeChart* C, int Curve, size_t I) { return C->Series[size_t(Curve - 1)]->X(I); }
double PointY(TLXTimeChart* C, int Curve, size_t I) { return C->Series[size_t(Curve - 1)]->Y(I); }
int SpacingX(TLXTimeChart* C) {
  int V = 0;
  C->GetSpacingX(V);
  return V;
}
int SpacingY(TLXTimeChart* C) {
  int V = 0;
  C->GetSpacingY(V);
  return V;
}

TEST_F(TimeChart, OneTickEvaluatesEveryCurveAtTheSameTime) {
  TLXTimeChart* C = NewChart();
  C->SetCurveQty(3);
  SetCurve(C, 1, "#1*2");
  SetCurve(C, 2, "#2+1");
  SetCurve(C, 3, "#1+");  // does not compile: keeps its last value
  C->CurveElem[1]->Value.store(7);
  CompileAndInit();
  EXPECT_TRUE(C->DefValid);
  EXPECT_FALSE(C->CurveElem[1]->DefValid);
  // Curves are sampled, not notified.
  EXPECT_FALSE(InChannelLists(C));
  EXPECT_FALSE(InChannelLists(C->CurveElem[0]));

  Receive("#1F3;");
  Receive("#2F4;");
  C->TimerTick(200);
  Receive("#1F4;");
  C->TimerTick(400);
  EXPECT_DOUBLE_EQ(C->CurrentSampleTime(), 0.4);
  EXPECT_EQ(C->PointCount(1), 0) << "points arrive with the display pass";
  C->UpdateDisplay();

  ASSERT_EQ(C->PointCount(1), 2);
  ASSERT_EQ(C->PointCount(2), 2);
  ASSERT_EQ(C->PointCount(3), 2);
  EXPECT_EQ(C->PointCount(4), 0);
  for (int N = 1; N <= 3; ++N) {
    EXPECT_DOUBLE_EQ(PointX(C, N, 0), 0.2);
    EXPECT_DOUBLE_EQ(PointX(C, N, 1), 0.4);
  }
  EXPECT_EQ(PointY(C, 1, 0), 6);
  EXPECT_EQ(PointY(C, 1, 1), 8);
  EXPECT_EQ(PointY(C, 2, 0), 5);
  EXPECT_EQ(PointY(C, 3, 0), 7);
  EXPECT_EQ(PointY(C, 3, 1), 7);
  EXPECT_TRUE(C->DisplayPending.load()) << "the 400-ms pass comes back every time";
}

TEST_F(TimeChart, AFullBufferDropsRowsAndRaisesTheReceiveLoss) {
  TLXTimeChart* C = NewChart();
  DataLossNotify.Reset();
  for (int I = 1; I <= TLXTimeChart::BufferRows + 5; ++I) C->TimerTick(I * 200);
  EXPECT_TRUE(DataLossNotify.RecvLoss.load());
  C->UpdateDisplay();
  // What the buffer held got through; the rest is lost.
  EXPECT_GE(C->PointCount(1), TLXTimeChart::BufferRows - 1);
  EXPECT_LT(C->PointCount(1), TLXTimeChart::BufferRows + 5);
}

TEST_F(TimeChart, ACurveBeyondItsLimitLosesItsOldestPoints) {
  TLXTimeChart* C = NewChart();
  for (int I = 0; I < TLXTimeChart::MaxPoints; ++I) C->Series[0]->Add(I * 0.001, 1);
  C->UpdateDisplay();  // nothing waiting: no trimming either
  EXPECT_EQ(C->PointCount(1), TLXTimeChart::MaxPoints);
  C->TimerTick(200000);
  C->UpdateDisplay();
  EXPECT_EQ(C->PointCount(1), TLXTimeChart::MaxPoints + 1 - TLXTimeChart::TrimPoints);
  EXPECT_DOUBLE_EQ(PointX(C, 1, 0), TLXTimeChart::TrimPoints * 0.001);
}

struct ScrollRow {
  const char* Name;
  double TMax;
  double Seconds;
  int PassEvery;  // ticks between display passes
  double WinMin, WinMax;
  double Before = 0;  // sampling time already passed
};

TEST_F(TimeChart, TheWindowCatchesUpByWholeSpansInOnePass) {
  const ScrollRow Table[] = {
      {"default chart for 25 s", 20, 25, 10, 20, 40},
      {"default chart for 19 s", 20, 19, 10, 0, 20},
      {"exactly at the edge", 20, 20, 100, 0, 20},
      {"a short span, one pass after 5 s", 0.3, 5, 25, 4.8, 5.1},
      {"59 s in a single pass", 20, 59, 295, 40, 60},
      // A range set far back (from a file or the control channel): the
      // window catches up in one pass, counted while a double counts the
      // spans, else in seconds.
      {"a range 5E13 spans back", -1e15, 1, 5, 0, 20},
      {"a range more spans back than a double counts", -1e17, 1, 5, 0, 20},
      // More whole spans than a double counts one by one, or than it holds:
      // the window ends on the sample time.
      {"a span of 1e-300 after 1 s", 1e-300, 1, 5, 1, 1},
      {"a span of 1E-310 after 1 s", 1e-310, 1, 5, 1, 1},
      {"a span of 5E-324 after 1 s", 5e-324, 1, 5, 1, 1},
      {"a span of 1E-310 after 10^15 s", 1e-310, 1, 1, 1e15 + 1.25, 1e15 + 1.25, 1e15},
  };
  TWatchdog Guard("the window's catching up", std::chrono::seconds(60));
  for (const ScrollRow& Row : Table) {
    SCOPED_TRACE(Row.Name);
    TLXTimeChart* C = NewChart();
    C->SetScaleTMax(Row.TMax);
    C->SampleTime.store(Row.Before);
    Sample(C, Row.Seconds, Row.PassEvery);
    EXPECT_NEAR(C->WinMin(), Row.WinMin, 1e-9);
    EXPECT_NEAR(C->WinMax(), Row.WinMax, 1e-9);
    EXPECT_NEAR(Seconds(C, C->Chart->FullExtent().XMax), Row.WinMax, 1e-9);
    EXPECT_GE(C->WinMax(), C->CurrentSampleTime() - 1e-9);
    C->Free();
  }
}

// A flat curve, sampled at its period with the chart painted between the
// display passes, is one unbroken band of markers across the window that
// crosses 55 s: every column from its first sample to its last holds the
// same rows of the curve's colour.
TEST_F(TimeChart, AFlatCurveIsOneUnbrokenBandAcrossTheWindow) {
  struct Row {
    const char* Value;
    int Width, Height;
  };
  const Row Rows[] = {{"5", 300, 200}, {"4", 300, 200}, {"0.37", 400, 250}, {"9.9", 480, 300}, {"6", 333, 177}};
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << R.Value << " on " << R.Width << " x " << R.Height);
    TLXTimeChart* C = NewChart();
    C->resize(R.Width, R.Height);
    SetCurve(C, 1, R.Value);
    CompileAndInit();
    for (int Pass = 0; Pass < 148; ++Pass) {
      Sample(C, 0.4, 2);
      C->Chart->grab();
    }
    ASSERT_DOUBLE_EQ(C->WinMin(), 40);
    const QRgb Curve = TColorToQColor(chartenv::Indexed(C, &TLXChartKind::GetCurveColor, 1)).rgb();
    const QImage Img = C->Chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect Plot = C->Chart->PlotRect();
    auto RowsAt = [&](int X) {
      std::vector<int> Ys;
      for (int Y = Plot.top(); Y <= Plot.bottom(); ++Y)
        if (Img.pixel(X, Y) == Curve) Ys.push_back(Y);
      return Ys;
    };
    int First = -1, Last = -1;
    for (int X = Plot.left(); X <= Plot.right(); ++X) {
      if (RowsAt(X).empty()) continue;
      if (First < 0) First = X;
      Last = X;
    }
    const auto Column = [&](double T) { return Plot.left() + int((T - 40) / 20 * (Plot.width() - 1)); };
    ASSERT_LE(First, Column(41));
    ASSERT_GE(Last, Column(58));
    const std::vector<int> Band = RowsAt(First);
    EXPECT_GE(Band.size(), 3u) << "markers around the line";
    for (int X = First; X <= Last; ++X) ASSERT_EQ(RowsAt(X), Band) << "column " << X << " of " << First << ".." << Last;
    C->Free();
  }
}

// Sampled for 1.25 s, a flat curve's newest point stands at the right end of
// a window of 1E-9 s (whole spans of it as typed reach 1.25 s exactly), with
// a line across the plot from the points behind it, five intervals of grid
// and marks that all read 1 with no decimals. A span the doubles cannot tell
// from nothing beside 1.25 s draws the very same picture.
TEST_F(TimeChart, ASpanFarBelowTheTimeDrawsWhatASpanOf1E9Draws) {
  const auto Picture = [](double Span) {
    TLXTimeChart* C = NewChart();
    C->SetScaleTMax(Span);
    C->SetDutycycle(0.25);
    IndexedPropertyIndex = 0;
    C->SetDecimals(0);
    SetCurve(C, 1, "5");
    CompileAndInit();
    Sample(C, 1.25, 5);
    EXPECT_EQ(C->WinMax(), 1.25);
    QImage Img = C->Chart->grab().toImage();
    C->Free();
    return Img;
  };
  const QImage Reference = Picture(1e-9);
  const QRgb Curve = TColorToQColor(0x1C46F0).rgb(), Grid = qRgb(0x80, 0x80, 0x80);
  int CurvePixels = 0, GridPixels = 0;
  for (int Y = 0; Y < Reference.height(); ++Y)
    for (int X = 0; X < Reference.width(); ++X) {
      CurvePixels += Reference.pixel(X, Y) == Curve;
      GridPixels += Reference.pixel(X, Y) == Grid;
    }
  ASSERT_GT(CurvePixels, 200) << "a line across the plot";
  ASSERT_GT(GridPixels, 4 * 100) << "grid lines";
  for (const char* Span : {"1E-20", "1E-200", "1E-310", "5E-324"}) {
    SCOPED_TRACE(Span);
    EXPECT_TRUE(Picture(std::strtod(Span, nullptr)) == Reference);
  }
}

TEST_F(TimeChart, AZoomedViewCollectsTheShiftAndAppliesItAllOnceRestored) {
  TLXTimeChart* C = NewChart();
  C->resize(400, 300);
  C->Chart->SetViewExtent({PlotAt(C, 2), PlotAt(C, 8), 0.2, 0.8});
  Sample(C, 50, 10);
  EXPECT_EQ(C->WinMin(), 0);
  EXPECT_EQ(C->WinMax(), 20);
  EXPECT_DOUBLE_EQ(C->PendingShift(), 40);
  EXPECT_DOUBLE_EQ(Seconds(C, C->Chart->ViewExtent().XMin), 2) << "the zoomed view stays where the user put it";

  C->Chart->ZoomFull();
  Sample(C, 0.2);
  EXPECT_DOUBLE_EQ(C->WinMin(), 40);
  EXPECT_DOUBLE_EQ(C->WinMax(), 60);
  EXPECT_EQ(C->PendingShift(), 0);
  EXPECT_DOUBLE_EQ(Seconds(C, C->Chart->ViewExtent().XMin), 40);

  // A new range moves the window, not the times a zoomed view shows.
  C->Chart->SetViewExtent({PlotAt(C, 42), PlotAt(C, 48), 0.2, 0.8});
  C->SetScaleTMax(100);
  EXPECT_EQ(C->WinMax(), 100);
  EXPECT_DOUBLE_EQ(Seconds(C, C->Chart->ViewExtent().XMin), 42);
  EXPECT_DOUBLE_EQ(Seconds(C, C->Chart->ViewExtent().XMax), 48);
}

TEST_F(TimeChart, ResetEmptiesTheCurvesAndStartsTimeAgain) {
  TLXTimeChart* C = NewChart();
  Sample(C, 25);
  ASSERT_GT(C->PointCount(1), 0);
  C->ResetToInitial();
  EXPECT_EQ(C->PointCount(1), 0);
  EXPECT_EQ(C->CurrentSampleTime(), 0);
  EXPECT_EQ(C->WinMin(), 0);
  EXPECT_EQ(C->WinMax(), 20);
  // The first tick after the reset counts from 0, whatever it carried before.
  C->TimerTick(200);
  EXPECT_DOUBLE_EQ(C->SampleTime.load(), 0.2);
}

TEST_F(TimeChart, ANewPeriodTakesEffectAtTheNextConnect) {
  TLXTimeChart* C = NewChart();
  C->StreamStart();
  EXPECT_EQ(C->SampleTimer->Interval.load(), 200);
  C->SetDutycycle(0.0125);
  EXPECT_EQ(C->SampleTimer->Interval.load(), 200);
  C->StreamStop();
  EXPECT_FALSE(C->SampleTimer->Enabled.load());
  C->StreamStart();
  EXPECT_EQ(C->SampleTimer->Interval.load(), 13) << "rounded to the nearest millisecond";
  C->StreamStop();
}

TEST_F(TimeChart, InDateModeSamplesCarryTheClockTime) {
  TLXTimeChart* C = NewChart();
  C->SetUseTimeDate(true);
  const TDateTime Before = Now();
  C->TimerTick(200);
  C->UpdateDisplay();
  ASSERT_EQ(C->PointCount(1), 1);
  EXPECT_GE(PointX(C, 1, 0), Before);
  EXPECT_LE(PointX(C, 1, 0), Now());
  // The window stands on the restart's moment, in days.
  EXPECT_NEAR(C->Chart->FullExtent().XMin, C->StartDate, 1.0 / 86400);
}

// ---------------------------------------------------------------- control channel

struct ControlRow {
  const char* Number;  // sent first on the control channel
  const char* Text;    // then this text
  std::function<void(TLXTimeChart*)> Check;
};

TEST_F(TimeChart, ControlWordsOnTheControlChannel) {
  const ControlRow Table[] = {
      {"200", "XMAX",
       [](TLXTimeChart* C) {
         EXPECT_EQ(C->TMax(), 200);
         EXPECT_EQ(C->TMin(), 0);
         EXPECT_EQ(C->WinMax(), 200);
       }},
      {"-5", "xmax",
       [](TLXTimeChart* C) {
         EXPECT_EQ(C->TMin(), -25);
         EXPECT_EQ(C->TMax(), -5);
       }},
      {"7", "clearall",
       [](TLXTimeChart* C) {
         EXPECT_EQ(C->PointCount(1), 0);
         EXPECT_DOUBLE_EQ(C->CurrentSampleTime(), 1.0) << "clear keeps the time";
       }},
      {"7", "",
       [](TLXTimeChart* C) {
         EXPECT_EQ(C->PointCount(1), 5);
         EXPECT_EQ(C->TMax(), 20);
       }},
      {"7", "hello",
       [](TLXTimeChart* C) {
         EXPECT_EQ(C->PointCount(1), 5);
         EXPECT_EQ(C->TMax(), 20);
       }},
      {"1E12", "xspacing", [](TLXTimeChart* C) { EXPECT_EQ(SpacingX(C), INT32_MAX); }},
      {"-3", "yspacing", [](TLXTimeChart* C) { EXPECT_EQ(SpacingY(C), 1); }},
      {"2.9", "XSpacing", [](TLXTimeChart* C) { EXPECT_EQ(SpacingX(C), 2); }},
      {"1E300", "xmin",
       [](TLXTimeChart* C) {
         EXPECT_EQ(C->TMin(), 1e300) << "kept at any magnitude";
         EXPECT_EQ(C->TMax(), 1e300) << "the maximum at 1e300 + 20, the same double";
         EXPECT_EQ(C->TSpan(), 20);
       }},
      {"15", "ymin",
       [](TLXTimeChart* C) {
         EXPECT_EQ(C->YMin(1), 15);
         EXPECT_EQ(C->YMax(1), 25);
       }},
      {"-1.7E308", "ymax",
       [](TLXTimeChart* C) {
         EXPECT_EQ(C->YMin(1), -1.7e308);
         EXPECT_EQ(C->YMax(1), -1.7e308);
         EXPECT_EQ(C->YSpan(1), 10);
       }},
      {"3", "Reset now",
       [](TLXTimeChart* C) {
         EXPECT_EQ(C->PointCount(1), 0);
         EXPECT_EQ(C->CurrentSampleTime(), 0);
       }},
  };
  for (const ControlRow& Row : Table) {
    SCOPED_TRACE(std::string(Row.Number) + " then \"" + Row.Text + "\"");
    TLXTimeChart* C = NewChart();
    C->SetControlSource("#7");
    SetCurve(C, 1, "#1");
    CompileAndInit();
    ASSERT_TRUE(C->ControlElem->DefValid);
    Sample(C, 1.0);
    ASSERT_EQ(C->PointCount(1), 5);
    // Delivered on the GUI thread: the command runs at once.
    ASSERT_TRUE(chartenv::ReceiveControl(Row.Number, Row.Text));
    Row.Check(C);
    C->Free();
  }
}

TEST_F(TimeChart, AResetSentByTheGuiThreadItselfRunsAtOnce) {
  TLXTimeChart* C = NewChart();
  C->SetControlSource("#7");
  CompileAndInit();
  Sample(C, 1.0);
  ASSERT_EQ(C->PointCount(1), 5);
  // As typed into an entry field on channel 7: the GUI thread sends, holds
  // the value lock while the text is delivered, and must not wait for itself.
  Terminal->SetConnected(true);
  Terminal->SendString(7, "reset");
  Terminal->SetConnected(false);
  EXPECT_EQ(C->PointCount(1), 0);
  EXPECT_EQ(C->CurrentSampleTime(), 0);
}

TEST_F(TimeChart, CommandsFromAPortThreadKeepTheirValueAndOrder) {
  TLXTimeChart* C = NewChart();
  C->SetControlSource("#7");
  CompileAndInit();
  // The channel moves on before the GUI thread gets to the commands.
  chartenv::ReceiveOnAPortThread({"#7F100;", "#7Sxmax;", "#7F50;", "#7Sxmin;", "#7F-1;"});
  EXPECT_EQ(C->TMax(), 20) << "nothing runs on the port thread";
  ASSERT_TRUE(QTest::qWaitFor([&] { return C->TMin() == 50; }, 10000));
  EXPECT_EQ(C->TMax(), 100);
}

TEST_F(TimeChart, ACommandQueuedForADeletedChartIsDropped) {
  TLXTimeChart* C = NewChart();
  C->SetControlSource("#7");
  CompileAndInit();
  chartenv::ReceiveOnAPortThread({"#7F100;", "#7Sxmax;"});
  C->Free();
  // A second chart, so that there is something to see when the queue ran.
  TLXTimeChart* D = NewChart();
  D->SetControlSource("#7");
  CompileAndInit();
  chartenv::ReceiveOnAPortThread({"#7F100;", "#7Sxmax;"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return D->TMax() == 100; }, 10000));
}

// ---------------------------------------------------------------- labels and frame

struct MarkRow {
  int Axis;  // 0 time axis, 1..6 Y axes
  int Decimals;
  bool Fixed;
  double Value;
  double Factor;
  std::string Label;  // with "," for the decimal separator
};

TEST_F(TimeChart, MarkLabelsFollowDecimalsAndZoom) {
  const MarkRow Table[] = {
      {1, 20, false, 2.5, 1, "2,5"},
      {1, 2, true, 5, 1, "5,00"},
      {1, 2, false, 1.23456, 1, "1,23"},
      {1, 2, false, 1.23456, 10, "1,234"},
      {1, 2, false, 1.23456, 100, "1,2345"},
      {1, 0, false, 1.75, 1, "1"},
      {0, 1, true, 12, 1, "12,0"},
      {0, 1, true, 12, 0.5, "12,0"},
      {3, 2, true, 1, 1, ""},  // axis 3 is not in use
  };
  TLXTimeChart* C = NewChart();
  for (const MarkRow& Row : Table) {
    SCOPED_TRACE(Row.Label);
    IndexedPropertyIndex = uint32_t(Row.Axis);
    C->SetDecimals(Row.Decimals);
    C->SetFixedDecimals(Row.Fixed);
    const TChartMarkSource& Source =
        Row.Axis == 0 ? *C->XMarkSource : *C->YMarkSources[size_t(std::max(Row.Axis, 1) - 1)];
    std::string Expected = Row.Label;
    for (char& Ch : Expected)
      if (Ch == ',') Ch = ProcessDecimalSeparator();
    EXPECT_EQ(C->FormatMark(Source, Row.Value, Row.Factor), Expected);
  }
}

// The time axis's labels over the view as the chart shows them, with ","
// for the decimal separator.
std::vector<std::string> XLabels(TLXTimeChart* C) { return chartenv::AxisLabels(C, *C->XAxis); }

struct SpanLabelRow {
  double TMin, TMax;
  int Spacing;
  double Duty;
  double Before;  // sample time injected before one tick and a display pass; < 0: neither
  std::vector<std::string> Labels;
};

// Every span is labelled in whole seconds and tenths as a user reads them,
// at the start and after the window moved on; a span too narrow for the
// doubles beside the time labels each of its marks with the time itself.
TEST_F(TimeChart, TheTimeAxisLabelsItsWindowAsAUserReadsIt) {
  using L = std::vector<std::string>;
  const L Narrow(6, "1,25");
  const SpanLabelRow Table[] = {
      {0, 12, 3, 0.2, -1, {"0", "4", "8", "12"}},
      {0, 12, 3, 0.2, 12, {"12", "16", "20", "24"}},
      {0, 20, 5, 0.2, -1, {"0", "4", "8", "12", "16", "20"}},
      {0, 20, 5, 0.2, 41, {"40", "44", "48", "52", "56", "60"}},
      {0, 30, 3, 0.2, -1, {"0", "10", "20", "30"}},
      {0, 30, 3, 0.2, 30, {"30", "40", "50", "60"}},
      {0, 60, 6, 0.2, -1, {"0", "10", "20", "30", "40", "50", "60"}},
      {0, 60, 6, 0.2, 3601, {"3600", "3610", "3620", "3630", "3640", "3650", "3660"}},
      {0, 120, 6, 0.2, -1, {"0", "20", "40", "60", "80", "100", "120"}},
      {0, 120, 6, 0.2, 1199.9, {"1200", "1220", "1240", "1260", "1280", "1300", "1320"}},
      {0, 600, 6, 0.2, -1, {"0", "100", "200", "300", "400", "500", "600"}},
      {0, 600, 6, 0.2, 86400, {"86400", "86500", "86600", "86700", "86800", "86900", "87000"}},
      {0, 3600, 4, 0.2, -1, {"0", "900", "1800", "2700", "3600"}},
      {0, 3600, 4, 0.2, 1e6, {"997200", "998100", "999000", "999900", "1000800"}},
      {0, 0.5, 5, 0.2, -1, {"0", "0,1", "0,2", "0,3", "0,4", "0,5"}},
      {0, 0.5, 5, 0.2, 5, {"5", "5,1", "5,2", "5,3", "5,4", "5,5"}},
      {500,
       3500,
       7,
       0.2,
       -1,
       // Counted from 500, the marks end on 3500.
       {"500", "928,571428571429", "1357,14285714286", "1785,71428571429", "2214,28571428571", "2642,85714285714",
        "3071,42857142857", "3500"}},
      // The next window reads as the first, moved on by its span.
      {500,
       3500,
       7,
       0.2,
       3500,
       {"3500", "3928,57142857143", "4357,14285714286", "4785,71428571429", "5214,28571428571", "5642,85714285714",
        "6071,42857142857", "6500"}},
      // Both ends of the window one double (or nearly) beside 1.25 s.
      {0, 1e-20, 5, 0.25, 1, Narrow},
      {0, 1e-310, 5, 0.25, 1, Narrow},
      {0, 5e-324, 5, 0.25, 1, Narrow},
  };
  TWatchdog Guard("the labels' display passes", std::chrono::seconds(60));
  for (const SpanLabelRow& Row : Table) {
    SCOPED_TRACE(testing::Message() << Row.TMin << ".." << Row.TMax << " / " << Row.Spacing << " after " << Row.Before);
    TLXTimeChart* C = NewChart();
    C->resize(400, 300);
    C->SetScaleTMax(Row.TMax);
    C->SetScaleTMin(Row.TMin);
    C->SetSpacingX(Row.Spacing);
    C->SetDutycycle(Row.Duty);
    if (Row.Before >= 0) {
      C->SampleTime.store(Row.Before);
      C->TimerTick(int64_t(std::llround((Row.Before + Row.Duty) * 1000)));
      C->UpdateDisplay();
    }
    EXPECT_EQ(XLabels(C), Row.Labels);
    C->Free();
  }
}

// A time in tenths of a second as a label reads it.
std::string Tenths(int64_t T) {
  const uint64_t A = T < 0 ? uint64_t(-T) : uint64_t(T);
  std::string S = (T < 0 ? "-" : "") + std::to_string(A / 10);
  if (A % 10 != 0) S += "," + std::to_string(A % 10);
  return S;
}

// The sampling clock set to T tenths of a second (the timer's elapsed time
// and the sample time), one sample taken there.
void TickAt(TLXTimeChart* C, int64_t T) {
  C->SampleTime.store(double(T) / 10 - C->Dutycycle.load());
  C->TimerTick(T * 100);
}

// Samples every tenth of a second from Now on to Until (tenths), with a
// display pass every 0.4 s as the 400-ms pass makes them.
void RunUntil(TLXTimeChart* C, int64_t& Now, int64_t Until) {
  while (Now < Until) {
    for (int I = 0; I < 4 && Now < Until; ++I) TickAt(C, ++Now);
    C->UpdateDisplay();
  }
}

struct LongRunRow {
  int64_t FromTenths;  // the window as typed, in tenths of a second
  int SpanTenths;
  int Intervals;
  int64_t ClockTenths = 0;  // where the sampling clock starts
};

// Charts sampled every tenth of a second with a display pass every 0.4 s,
// as a peer feeds them for days: at every moment looked at, the window's
// labels and its end mark read as the first window's, moved on by whole
// spans, wherever the window starts. Up to an hour every pass is made;
// later times are reached by setting the clock to a minute before and
// passing on from there. A mark between whole tenths reads as its value.
TEST_F(TimeChart, TheWindowsLabelsStayAsTheFirstWindowsForDays) {
  const LongRunRow Table[] = {
      {0, 3, 3},
      {0, 6, 6},
      {0, 7, 7},
      {0, 11, 11},
      {0, 600, 6},
      {100, 3, 3},
      {200, 3, 3},
      {500, 3, 3},
      {-1003, 3, 3},
      {1, 3, 3},
      {0, 100, 3},
      {0, 1000, 7},
      {10000000000, 3, 3, 10000000000},
  };
  const int64_t Minute = 600, Hour = 60 * Minute, Day = 24 * Hour;
  const int64_t Moments[] = {2, 20, Minute, 2 * Minute + 13, 10 * Minute, Hour, Day + 7, 3 * Day + 1234};
  for (const LongRunRow& Row : Table) {
    SCOPED_TRACE(testing::Message() << Tenths(Row.FromTenths) << " + " << Tenths(Row.SpanTenths) << " in "
                                    << Row.Intervals);
    TLXTimeChart* C = NewChart();
    C->resize(400, 250);
    const double TMin = double(Row.FromTenths) / 10, TMax = double(Row.FromTenths + Row.SpanTenths) / 10;
    // Each end set where the other lets it stand.
    if (TMax > C->TMin()) {
      C->SetScaleTMax(TMax);
      C->SetScaleTMin(TMin);
    } else {
      C->SetScaleTMin(TMin);
      C->SetScaleTMax(TMax);
    }
    ASSERT_EQ(C->TMin(), TMin);
    ASSERT_EQ(C->TMax(), TMax);
    C->SetSpacingX(Row.Intervals);
    C->SetDutycycle(0.1);
    int64_t Now = Row.ClockTenths;
    for (const int64_t After : Moments) {
      const int64_t Moment = Row.ClockTenths + After;
      SCOPED_TRACE(testing::Message() << "at " << Tenths(Moment) << " s");
      if (Moment - Now > Hour) {
        Now = Moment - Minute;
        TickAt(C, Now);
        C->UpdateDisplay();
      }
      RunUntil(C, Now, Moment);
      const int64_t Spans = std::llround((C->WinMin() * 10 - double(Row.FromTenths)) / Row.SpanTenths);
      const int64_t From = Row.FromTenths + Spans * Row.SpanTenths;
      const std::vector<std::string> Labels = XLabels(C);
      ASSERT_EQ(Labels.size(), size_t(Row.Intervals) + 1);
      for (int K = 0; K <= Row.Intervals; ++K) {
        const int64_t Tenth = Row.SpanTenths * K;
        if (Tenth % Row.Intervals == 0) {
          EXPECT_EQ(Labels[size_t(K)], Tenths(From + Tenth / Row.Intervals)) << K;
        } else {
          bool OK = false;
          const double Shown = StrToFloatCheck(Labels[size_t(K)], OK);
          EXPECT_TRUE(OK) << Labels[size_t(K)];
          EXPECT_NEAR(Shown, (double(From) + double(Tenth) / Row.Intervals) / 10, 1e-9) << K;
        }
      }
      if (Spans > 0) {
        EXPECT_LE(From, Now) << "moved on no further than the newest sample";
      }
      EXPECT_GE(From + Row.SpanTenths, Now) << "the window holds the newest sample";
    }
    C->Free();
  }
}

// Spans collected while the user looks at a zoomed view move the window all
// at once when the view is restored, and its labels read as the first
// window's; a new range while zoomed keeps what was collected as seconds.
TEST_F(TimeChart, ACollectedShiftKeepsTheLabelsAndANewRangeKeepsItsSeconds) {
  TLXTimeChart* C = NewChart();
  C->resize(400, 250);
  C->SetScaleTMax(0.3);
  C->SetSpacingX(3);
  C->SetDutycycle(0.1);
  C->Chart->SetViewExtent({PlotAt(C, 0.05), PlotAt(C, 0.25), 0.2, 0.8});
  int64_t Now = 0;
  RunUntil(C, Now, 6001);
  EXPECT_EQ(C->WinMax(), 0.3) << "the window stays while zoomed";
  EXPECT_NEAR(C->PendingShift(), 600, 1e-9);
  C->Chart->ZoomFull();
  RunUntil(C, Now, Now + 1);
  EXPECT_EQ(XLabels(C), (std::vector<std::string>{"600", "600,1", "600,2", "600,3"}));

  // 0..20, zoomed for 50 s: 40 s collected. A range of 30 s set meanwhile
  // takes them as they are: the window moves to 40..70, then on by 30 s.
  C->SetScaleTMin(0);
  C->SetScaleTMax(20);
  C->ResetToInitial();
  C->Chart->SetViewExtent({PlotAt(C, 2), PlotAt(C, 8), 0.2, 0.8});
  Now = 0;
  RunUntil(C, Now, 500);
  EXPECT_DOUBLE_EQ(C->PendingShift(), 40);
  C->SetScaleTMax(30);
  EXPECT_EQ(C->WinMin(), 0);
  EXPECT_EQ(C->WinMax(), 30);
  EXPECT_DOUBLE_EQ(C->PendingShift(), 40);
  C->Chart->ZoomFull();
  RunUntil(C, Now, Now + 1);
  EXPECT_EQ(C->WinMin(), 40);
  EXPECT_EQ(C->WinMax(), 70);
  RunUntil(C, Now, 750);
  EXPECT_EQ(C->WinMin(), 70);
  EXPECT_EQ(C->WinMax(), 100);
  EXPECT_EQ(XLabels(C), (std::vector<std::string>{"70", "80", "90", "100"}));
  C->Free();
}

// The grid lines stand on the pixels of their seconds: 20 intervals of
// 1.5 s over 10..40 s, on charts of every width around 800 pixels (every
// twentieth plot width puts a line half a pixel off its neighbours).
TEST_F(TimeChart, TheGridStandsOnThePixelsOfItsSeconds) {
  TLXTimeChart* C = NewChart();
  C->SetScaleTMax(40);
  C->SetScaleTMin(10);
  C->SetSpacingX(20);
  for (int Width = 780; Width < 820; ++Width) {
    SCOPED_TRACE(Width);
    C->resize(Width, 300);
    const QImage Img = C->Chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect Plot = C->Chart->PlotRect();
    std::vector<int> Expected, Found;
    // Inside the frame: the first and last lines lie on the plot's edges.
    for (int K = 1; K < 20; ++K)
      Expected.push_back(int(std::lround(Plot.left() + (1.5 * K) * (Plot.width() - 1) / 30)));
    // Along a row between the Y axis's grid lines.
    for (int X = Plot.left() + 1; X < Plot.right(); ++X)
      if (Img.pixel(X, Plot.top() + 3) == qRgb(0x80, 0x80, 0x80)) Found.push_back(X);
    EXPECT_EQ(Found, Expected);
  }
  C->Free();
}

struct CompileStateRow {
  const char* Name;
  bool Disabled;
  int CurveQty;
  std::vector<std::string> Definitions;
  TColor Frame;
};

TEST_F(TimeChart, TheFrameShowsTheStateOfAllCurvesInUse) {
  const CompileStateRow Table[] = {
      {"all empty", false, 3, {"", "", ""}, 0xC0C0C0},
      {"valid and empty", false, 3, {"", "#1", ""}, 0x85C47D},
      {"one fails", false, 3, {"#1", "#1+", ""}, 0x2222BD},
      {"the failing curve is not in use", false, 1, {"#1", "#1+"}, 0x85C47D},
      {"disabled", true, 1, {"#1+"}, 0xC0C0C0},
  };
  for (const CompileStateRow& Row : Table) {
    SCOPED_TRACE(Row.Name);
    TLXTimeChart* C = NewChart();
    for (size_t N = 0; N < Row.Definitions.size(); ++N) SetCurve(C, int(N) + 1, Row.Definitions[N]);
    C->SetCurveQty(Row.CurveQty);
    C->SetDisabled(Row.Disabled);
    CompileAndInit();
    EXPECT_EQ(chartenv::CompileStateColor(C), Row.Frame);
    C->Free();
  }
}

TEST_F(TimeChart, CaptionAndLayout) {
  TLXTimeChart* C = NewChart();
  EXPECT_EQ(C->size(), QSize(300, 200));
  EXPECT_EQ(C->Chart->geometry(), QRect(6, 6, 288, 188));
  C->SetDenom("Ofen");
  C->SetUnit("Grad Celsius");  // cut to 10 characters
  EXPECT_EQ(C->Unit, "Grad Celsi");
  EXPECT_FALSE(C->NameLabel->isVisibleTo(C));
  C->SetShowName(true);
  C->SetShowUnit(true);
  EXPECT_EQ(C->NameLabel->text(), QStringLiteral("Ofen in Grad Celsi"));
  EXPECT_TRUE(C->NameLabel->isVisibleTo(C));
  ASSERT_GT(C->LabelHeight, 0);
  EXPECT_EQ(C->Chart->geometry(), QRect(6, 6 + C->LabelHeight + 5, 288, 200 - 12 - C->LabelHeight - 6));
  C->SetShowName(false);
  C->SetUnit("");
  EXPECT_EQ(C->NameLabel->text(), QString());
  C->SetShowUnit(false);
  EXPECT_EQ(C->LabelHeight, 0);
  EXPECT_EQ(C->Chart->geometry(), QRect(6, 6, 288, 188));
}

}  // namespace

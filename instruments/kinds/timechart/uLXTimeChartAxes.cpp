// The time chart's own parts of the chart control: the time axis and its
// window, the caption label; the settings schema.
#include <algorithm>
#include <cmath>

#include "core/uConvert.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/chart/uChartMath.h"
#include "instruments/kinds/timechart/uLXTimeChart.h"
#include "widgets/uDrawHelpers.h"

namespace {

constexpr double SecondsPerDay = 86400.0;

QColor ToQColor(TColor C) { return TColorToQColor(C, QPalette::WindowText); }

}  // namespace

// ---------------------------------------------------------------- set-up

void TLXTimeChart::BuildChart() {
  TLXChartKind::BuildChart(TChartOrder::RisingX);
  TimeMarkSource = std::make_unique<TDateTimeIntervalChartSource>();
  TimeMarkSource->Count = FSpacing[0];
  ApplyXMarks();
  SetTimeWindow();
}

void TLXTimeChart::ApplyXMarks() {
  XAxis->MarkSource = UseTimeDate.load() ? static_cast<TChartMarkSource*>(TimeMarkSource.get())
                                         : static_cast<TChartMarkSource*>(XMarkSource.get());
  RepaintChart();
}

void TLXTimeChart::YRangeChanged(int Axis) {
  YMarkSources[size_t(Axis - 1)]->SetDefaultExtent(YRangeOf(Axis).Lo(), YRangeOf(Axis).Hi());
}

void TLXTimeChart::XSpacingChanged(int Count) { TimeMarkSource->Count = Count; }

// ---------------------------------------------------------------- view

// The seconds of the window serve as the plot's units (its marks worked out
// and rounded over them, as a user reads them) where the window spans at
// least 2^26 of the doubles beside its ends: then even a thousand steps of
// marks add up to within a fraction of a pixel of a plot 10000 pixels wide.
bool TLXTimeChart::HoldsWindow(double From, double To) {
  const double Width = To - From;
  const double Edge = std::max(std::fabs(From), std::fabs(To));
  const double Ulp = UlpOf(Edge);
  return std::isfinite(Width) && std::isfinite(Ulp) && Width >= std::ldexp(Ulp, 26);
}

void TLXTimeChart::SetTimeWindow() {
  // A shift collected in the old span stays what it was in seconds.
  FPendingRest = HeldBack();
  FPendingSpans = 0;
  FStart = FRange.Lo();
  FWidth = FRange.Span();
  FSpans = 0;
  ShowWindow();
}

void TLXTimeChart::ShowWindow() {
  const mpq_class From = WindowFrom();
  const double WinLo = NearestDouble(From), WinHi = NearestDouble(From + FWidth);
  const bool Holds = HoldsWindow(WinLo, WinHi);
  const double StartMin = NearestDouble(FStart), StartMax = NearestDouble(FStart + FWidth);
  const TChartDataScale Was = XAxis->Data;
  TChartRect R = Chart->FullExtent();
  if (UseTimeDate.load()) {
    const double Start = StartDate * SecondsPerDay;
    XAxis->Data = TChartDataScale();
    R.XMin = std::round(Start + WinLo) / SecondsPerDay;
    R.XMax = std::round(Start + WinHi) / SecondsPerDay;
  } else if (FSpans > 0 && Holds && HoldsWindow(StartMin, StartMax)) {
    // A window moved on by whole spans is plotted and marked as the first
    // one, its labels those of the window: they read as the first window's
    // moved on, whatever the span and however long the chart has run.
    XAxis->Data = {NearestDouble(FSpans * FWidth), 1};
    R.XMin = StartMin;
    R.XMax = StartMax;
    XMarkSource->SetDefaultExtent(FStart, FStart + FWidth);
    XMarkSource->SetLabelMap(From, FWidth);
  } else if (Holds || !std::isfinite(WinHi - WinLo)) {
    // (A window wider than the doubles reach is refused by the view: nothing
    // is plotted while it stands.)
    XAxis->Data = TChartDataScale();
    R.XMin = WinLo;
    R.XMax = WinHi;
    XMarkSource->SetDefaultExtent(From, From + FWidth);
    XMarkSource->ClearLabelMap();
  } else {
    // Too narrow for the doubles beside the time: the plot counts in windows
    // back from its right end, so the window and its marks stay whole.
    XAxis->Data = {WinHi, NearestDouble(FWidth)};
    R.XMin = -1;
    R.XMax = 0;
    XMarkSource->SetDefaultExtent(-1, 0);
    XMarkSource->SetLabelMap(From, FWidth);
  }
  R.YMin = 0;
  R.YMax = 1;
  Chart->SetFullExtent(R);
  // A zoomed view stays on the times it shows, whatever the window's units now.
  if (Chart->IsZoomed() && !(XAxis->Data == Was)) {
    TChartRect V = Chart->ViewExtent();
    V.XMin = XAxis->Data.ToAxis(Was.FromAxis(V.XMin));
    V.XMax = XAxis->Data.ToAxis(Was.FromAxis(V.XMax));
    Chart->SetViewExtent(V);
  }
  RepaintChart();
}

bool TLXTimeChart::Zoomed() const { return Chart->IsZoomed(); }

void TLXTimeChart::AddRows() {
  const int Qty = CurveQty.load();
  Row.resize(size_t(Qty) + 1);
  bool OK = false;
  std::span<const double> Values;
  while (SampleBuffer->Get(Values, OK)) {
    const size_t Width = std::min(Values.size(), Row.size());
    std::copy_n(Values.begin(), Width, Row.begin());
    for (size_t N = 1; N < Width; ++N) Series[N - 1]->Add(Row[0], Row[N]);
  }
  RepaintChart();
}

void TLXTimeChart::TrimCurve(int Curve) {
  if (Curve < 1 || Curve > MaxCurves) return;
  TChartSeries* S = Series[size_t(Curve - 1)];
  if (S->Count() >= size_t(TrimPoints)) S->DeleteFront(size_t(TrimPoints));
}

void TLXTimeChart::PanelResize(QObject*) { PlaceChart(NameLabel, LabelHeight); }

void TLXTimeChart::LanguageChanged() {
  TimeMarkSource->LoadFormats();
  // The caption's joining word is translated too.
  if (ShowName || ShowUnit) RefreshCaption();
  RepaintChart();
}

// ---------------------------------------------------------------- curve and axis settings

void TLXTimeChart::ApplyCurveQty() {
  const int Qty = CurveQty.load();
  for (int N = 1; N <= MaxCurves; ++N) Series[size_t(N - 1)]->Active = N <= Qty;
  SampleBuffer->SetWidth(Qty + 1);
  Row.assign(size_t(Qty) + 1, 0.0);
  RepaintChart();
}

void TLXTimeChart::ActivateCurveEntries() { MarkCurveEntries(CurveQty.load()); }

void TLXTimeChart::GetFont(TFLFont& F) const { F = FCaptionFont; }

void TLXTimeChart::SetFont(const TFLFont& F) {
  FCaptionFont = F;
  SetScaleFonts(F);
  SetControlFont(NameLabel, F);
  RefreshCaption();
  PanelResize(this);
  RepaintChart();
  NotifyChanged();
}

void TLXTimeChart::SetBckGndColor(const TColor& C) {
  Chart->Model().Color = ToQColor(C);
  RepaintChart();
  TLXElement::SetBckGndColor(C);
}

void TLXTimeChart::SetCurveBackColor(const TColor& C) {
  FCurveBackColor = C;
  Chart->Model().BackColor = ToQColor(C);
  RepaintChart();
  NotifyChanged();
}

// ---------------------------------------------------------------- schema

void TLXTimeChart::BuildSchema() {
  using C = TLXTimeChart;
  TimeChartSchema = TFLSet::Create("LXTIMECHART", [] { return static_cast<TFLObject*>(ElemCreate()); });
  AddDisabledEntry();
  AddDenomEntry();
  TFLEInteger::Create("curveQty")->Bind<C>(&C::GetCurveQty, &C::SetCurveQty);
  for (int N = 1; N <= MaxCurves; ++N)
    chartkind::AddIndexed<C, TFLEString>("source" + std::to_string(N), N, &C::GetCurveSource, &C::SetCurveSource,
                                         N == 1);
  chartkind::AddCurveLookEntries<C>();
  chartkind::AddCaptionEntries<C>();
  TFLEReal::Create("dutycycle")->Bind<C>(&C::GetDutycycle, &C::SetDutycycle);
  TFLEBool::Create<C>("useTimeDate", &C::GetUseTimeDate, &C::SetUseTimeDate);
  chartkind::AddLookEntries<C>();
  TFLEReal::Create("scaleTMin")->Bind<C>(&C::GetScaleTMin, &C::SetScaleTMin);
  TFLEReal::Create("scaleTMax")->Bind<C>(&C::GetScaleTMax, &C::SetScaleTMax);
  chartkind::AddXAxisScaleEntries<C>();
  chartkind::AddAxisEntries<C>();
}

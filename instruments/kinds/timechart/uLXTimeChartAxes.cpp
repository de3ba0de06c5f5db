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
  SetTimeWindow(TMin, TMax);
}

void TLXTimeChart::ApplyXMarks() {
  XAxis->MarkSource = UseTimeDate.load() ? static_cast<TChartMarkSource*>(TimeMarkSource.get())
                                         : static_cast<TChartMarkSource*>(XMarkSource.get());
  RepaintChart();
}

void TLXTimeChart::YRangeChanged(int Axis) {
  auto& Marks = YMarkSources[size_t(Axis - 1)];
  Marks->SetDefaultExtentMin(YMin[size_t(Axis - 1)]);
  Marks->SetDefaultExtentMax(YMax[size_t(Axis - 1)]);
}

void TLXTimeChart::XSpacingChanged(int Count) { TimeMarkSource->Count = Count; }

// ---------------------------------------------------------------- view

double TLXTimeChart::WindowWidth(double From, double To) const {
  const double Width = To - From;
  // Off from the span by no more than the rounding of the ends: the span is
  // the truth (beside a large time the ends may even be one double).
  if (!std::isfinite(Width) || !(Width > 0) || std::fabs(Width - TSpan) <= 2 * (UlpOf(From) + UlpOf(To))) return TSpan;
  return Width;
}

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

// The span as its ends were typed: where the difference of the doubles is
// off from a decimal of 15 significant digits (of the larger end) by no
// more than the rounding of the ends, that decimal. Counted on by 10.3 - 10
// = 0.3000000000000007 instead, a window's labels carry 7e-16 a span; a
// span the ends give exactly (2^-30 from 0) stays as it is.
double TLXTimeChart::SpanAsTyped(double From, double To, double Span) {
  const double Edge = std::max(std::fabs(From), std::fabs(To));
  if (!std::isfinite(Span) || !std::isfinite(Edge) || !(Edge > 0)) return Span;
  const double Typed = RoundToPlaces(Span, std::clamp(14 - int(std::floor(std::log10(Edge))), 0, 22));
  return Typed > 0 && std::fabs(Typed - Span) <= UlpOf(From) + UlpOf(To) ? Typed : Span;
}

void TLXTimeChart::SetTimeWindow(double From, double To) {
  // A shift collected in the old span stays what it was in seconds.
  FPendingRest += FPendingSpans * FStep;
  FPendingSpans = 0.0;
  FStartMin = From;
  FStartMax = To;
  FStep = SpanAsTyped(From, To, TSpan);
  FSpans = 0.0;
  CountWindow();
  ShowWindow();
}

void TLXTimeChart::ShowWindow() {
  const double From = WinMin, To = WinMax;
  const bool Holds = HoldsWindow(From, To);
  const TChartDataScale Was = XAxis->Data;
  TChartRect R = Chart->FullExtent();
  if (UseTimeDate.load()) {
    const double Start = StartDate * SecondsPerDay;
    XAxis->Data = TChartDataScale();
    R.XMin = std::round(Start + From) / SecondsPerDay;
    R.XMax = std::round(Start + To) / SecondsPerDay;
  } else if (FSpans > 0 && Holds && HoldsWindow(FStartMin, FStartMax)) {
    // A window moved on by whole spans is plotted and marked as the first
    // one, its labels shifted by the spans: they read as the first
    // window's, whatever the span and however long the chart has run.
    XAxis->Data = {FSpans * FStep, 1};
    R.XMin = FStartMin;
    R.XMax = FStartMax;
    XMarkSource->SetDefaultExtentMin(FStartMin);
    XMarkSource->SetDefaultExtentMax(FStartMax);
  } else if (Holds) {
    XAxis->Data = TChartDataScale();
    R.XMin = From;
    R.XMax = To;
    XMarkSource->SetDefaultExtentMin(From);
    XMarkSource->SetDefaultExtentMax(To);
  } else {
    // Too narrow for the doubles beside the time: the plot counts in windows
    // back from its right end, so the window and its marks stay whole.
    XAxis->Data = {To, WindowWidth(From, To)};
    R.XMin = -1;
    R.XMax = 0;
    XMarkSource->SetDefaultExtentMin(-1);
    XMarkSource->SetDefaultExtentMax(0);
  }
  // A window moved on, or counted back from its end, is labelled exactly as
  // its start plus whole spans: in doubles, -10000.3 + 33375 x 0.3 is
  // 12.200000000000728.
  const bool Counted = FSpans > 0 || !Holds;
  XMarkSource->SetLabelMap(FStartMin, FStartMax, FSpans, Counted ? FStep : 0);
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

// The XY chart's chart control: series, axes, ranges, mark sources and
// labels; the settings that change them; the settings schema.
#include <algorithm>
#include <cmath>

#include "core/uConvert.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/xychart/uLXXYChart.h"
#include "widgets/uDrawHelpers.h"

namespace {

constexpr TColor clGrid = 0x808080;
constexpr double DefaultMarkExtent = 10.0;  // reference extent of a new chart's sources

// Line and point colours of the ten curves ($BBGGRR).
constexpr std::array<TColor, TLXXYChart::MaxCurves> CurveColors{0x1C46F0, 0x926221, 0x0F8815, 0x4E34A7, 0x05CCFE,
                                                                0x000040, 0x6A6A6A, 0x8000FF, 0xFF8000, 0xFFFF00};

QColor ToQColor(TColor C) { return TColorToQColor(C, QPalette::WindowText); }

// "axis1Titel" ... "axis6TitelFont": the per-axis family ("axisX..." is not).
bool IsAxisKey(const std::string& Key) {
  return Key.size() > 4 && Key.compare(0, 4, "axis") == 0 && Key[4] >= '1' && Key[4] <= '9';
}

// "sourceY1", "curve1Color", "curve1Strength", "curve1axis" and the others.
bool IsCurveKey(const std::string& Key) {
  if (Key.compare(0, 7, "sourceY") == 0) return true;
  return Key.size() > 5 && Key.compare(0, 5, "curve") == 0 && Key[5] >= '0' && Key[5] <= '9';
}

// One entry of a numbered family; only the first item's is saved at first.
template <class E, class G, class S>
void AddIndexed(const std::string& Key, int N, G Get, S Set, bool Saved) {
  E* Entry = E::Create(Key)->template Bind<TLXXYChart>(Get, Set);
  Entry->Index = N;
  Entry->Indexed = true;
  Entry->Save = Saved;
}

std::unique_ptr<TFixedIntervalChartSource> NewMarkSource(int Count, TCustomFormatMethod Format) {
  auto Source = std::make_unique<TFixedIntervalChartSource>();
  Source->IntervalMode = TIntervalMode::imDecimal;
  Source->SetIntervalCount(Count);
  Source->SetDefaultExtentMin(0);
  Source->SetDefaultExtentMax(DefaultMarkExtent);
  Source->CustomFormatMethod = std::move(Format);
  return Source;
}

}  // namespace

// ---------------------------------------------------------------- set-up

void TLXXYChart::BuildChart() {
  YMin.fill(0.0);
  YMax.fill(10.0);
  YSpan.fill(10.0);
  Decimals.fill(MaxDecimals);
  FixedDecimals.fill(false);
  FSpacing.fill(5);
  FAxisLeft.fill(true);
  FAxisColor.fill(clBlack);
  FCurveColor = CurveColors;
  FCurveStrength.fill(1);
  FCurveAxis.fill(1);

  Chart = new TChartView(this);
  // The element is shown already: a child added now stays hidden unless told.
  Chart->show();
  TChartModel& M = Chart->Model();
  M.Color = ToQColor(0xF0F0F0);
  M.BackColor = ToQColor(FCurveBackColor);
  const auto Format = [this](const TChartMarkSource& Source, double Value, double ZoomFactor) {
    return FormatMarkText(Source, Value, ZoomFactor);
  };
  XAxis = &M.XAxis;
  XAxis->Visible = true;
  XAxis->GridVisible = true;
  XAxis->GridColor = ToQColor(clGrid);
  XAxis->HideOverlappingMarks = true;
  XMarkSource = NewMarkSource(FSpacing[0], Format);
  XAxis->MarkSource = XMarkSource.get();
  for (int N = 1; N <= MaxAxes; ++N) {
    TChartAxis* A = &M.YAxes[size_t(N - 1)];
    YAxes[size_t(N - 1)] = A;
    A->Visible = N == 1;
    A->GridVisible = N == 1;
    A->GridColor = ToQColor(clGrid);
    A->HideOverlappingMarks = true;
    A->TitleDistance = 1;
    YMarkSources[size_t(N - 1)] = NewMarkSource(FSpacing[size_t(N)], Format);
    A->MarkSource = YMarkSources[size_t(N - 1)].get();
  }
  for (int N = 1; N <= MaxCurves; ++N) {
    TChartSeries* S = M.AddSeries(TChartOrder::Arrival);
    S->Active = N == 1;
    S->LineVisible = true;
    S->PointsVisible = true;
    S->PointSize = 2;
    S->Color = ToQColor(FCurveColor[size_t(N - 1)]);
    S->LineWidth = FCurveStrength[size_t(N - 1)];
    S->SetYAxis(0);
    Series[size_t(N - 1)] = S;
  }
  for (int K = 0; K <= MaxAxes; ++K) ApplyAxisLook(K);
  // The X source keeps its reference 0..10 until the range is first set.
  Chart->SetFullExtent({XMin, XMax, 0, 1});
}

void TLXXYChart::ApplyAxisLook(int K) {
  TChartAxis* A = K == 0 ? XAxis : YAxes[size_t(K - 1)];
  const QFont Base = font();
  A->Title = QString::fromStdString(FAxisTitle[size_t(K)]);
  A->TitleVisible = FAxisShowTitle[size_t(K)];
  A->TitleFont = FLToFont(FAxisTitleFont[size_t(K)], Base);
  A->TitleColor = ToQColor(FAxisTitleFont[size_t(K)].Color);
  A->MarkFont = FLToFont(FAxisScaleFont[size_t(K)], Base);
  A->MarkColor = ToQColor(FAxisScaleFont[size_t(K)].Color);
  A->AxisColor = ToQColor(FAxisColor[size_t(K)]);
  if (K > 0) A->Left = FAxisLeft[size_t(K - 1)];
}

// ---------------------------------------------------------------- ranges

bool TLXXYChart::MinimumRule(double V, double& Lo, double& Hi, double& Span) {
  const double NewHi = Hi > V ? Hi : V + Span;
  const double NewSpan = NewHi - V;
  if (!std::isfinite(V) || !std::isfinite(NewHi) || !std::isfinite(NewSpan) || !(NewSpan > 0)) return false;
  Lo = V;
  Hi = NewHi;
  Span = NewSpan;
  return true;
}

bool TLXXYChart::MaximumRule(double V, double& Lo, double& Hi, double& Span) {
  const double NewLo = Lo < V ? Lo : V - Span;
  const double NewSpan = V - NewLo;
  if (!std::isfinite(V) || !std::isfinite(NewLo) || !std::isfinite(NewSpan) || !(NewSpan > 0)) return false;
  Lo = NewLo;
  Hi = V;
  Span = NewSpan;
  return true;
}

void TLXXYChart::SetScaleXMin(const double& V) {
  if (!MinimumRule(V, XMin, XMax, XSpan)) return;
  ApplyXRange();
  NotifyChanged();
}

void TLXXYChart::SetScaleXMax(const double& V) {
  if (!MaximumRule(V, XMin, XMax, XSpan)) return;
  ApplyXRange();
  NotifyChanged();
}

void TLXXYChart::ApplyXRange() {
  TChartRect R = Chart->FullExtent();
  R.XMin = XMin;
  R.XMax = XMax;
  R.YMin = 0;
  R.YMax = 1;
  Chart->SetFullExtent(R);
  XMarkSource->SetDefaultExtentMin(XMin);
  XMarkSource->SetDefaultExtentMax(XMax);
  RepaintChart();
}

void TLXXYChart::SetYMinOf(int Axis, double V) {
  const size_t I = size_t(Axis - 1);
  if (!MinimumRule(V, YMin[I], YMax[I], YSpan[I])) return;
  ApplyAxisScales();
  NotifyChanged();
}

void TLXXYChart::SetYMaxOf(int Axis, double V) {
  const size_t I = size_t(Axis - 1);
  if (!MaximumRule(V, YMin[I], YMax[I], YSpan[I])) return;
  ApplyAxisScales();
  NotifyChanged();
}

void TLXXYChart::GetAxisYMin(double& V) const {
  if (const int N = AxisIndex()) V = YMin[size_t(N - 1)];
}

void TLXXYChart::SetAxisYMin(const double& V) {
  if (const int N = AxisIndex()) SetYMinOf(N, V);
}

void TLXXYChart::GetAxisYMax(double& V) const {
  if (const int N = AxisIndex()) V = YMax[size_t(N - 1)];
}

void TLXXYChart::SetAxisYMax(const double& V) {
  if (const int N = AxisIndex()) SetYMaxOf(N, V);
}

void TLXXYChart::SetScaleYMin(const double& V) { SetYMinOf(1, V); }

void TLXXYChart::SetScaleYMax(const double& V) { SetYMaxOf(1, V); }

void TLXXYChart::ApplyAxisScales() {
  for (int N = 1; N <= MaxCurves; ++N) {
    int32_t& A = FCurveAxis[size_t(N - 1)];
    if (A > AxisQty) A = 1;
    Series[size_t(N - 1)]->SetYAxis(A - 1);
  }
  for (int N = 1; N <= MaxAxes; ++N) {
    const size_t I = size_t(N - 1);
    const double Span = YMax[I] - YMin[I];
    YAxes[I]->Transform.Scale = 1.0 / Span;
    YAxes[I]->Transform.Offset = -YMin[I] / Span;
  }
  RepaintChart();
}

// ---------------------------------------------------------------- intervals and labels

void TLXXYChart::SetSpacing(int K, int V) {
  const int Count = std::clamp(V, 1, MaxSpacing);
  FSpacing[size_t(K)] = Count;
  (K == 0 ? XMarkSource : YMarkSources[size_t(K - 1)])->SetIntervalCount(Count);
  RepaintChart();
}

void TLXXYChart::SetSpacingX(const int& V) {
  SetSpacing(0, V);
  NotifyChanged();
}

void TLXXYChart::SetSpacingY(const int& V) {
  SetSpacing(1, V);
  NotifyChanged();
}

void TLXXYChart::GetAxisYSpacing(int& V) const {
  if (const int N = AxisIndex()) V = FSpacing[size_t(N)];
}

void TLXXYChart::SetAxisYSpacing(const int& V) {
  const int N = AxisIndex();
  if (N == 0 || N > AxisQty) return;
  SetSpacing(N, V);
  NotifyChanged();
}

void TLXXYChart::GetDecimals(int& V) const {
  const uint32_t N = IndexedPropertyIndex;
  if (N <= uint32_t(MaxAxes)) V = Decimals[N];
}

void TLXXYChart::SetDecimals(const int& V) {
  const uint32_t N = IndexedPropertyIndex;
  if (N > uint32_t(MaxAxes)) return;
  int D = V;
  ClampInt(D, 0, MaxDecimals);
  if (D == Decimals[N]) return;
  Decimals[N] = D;
  RepaintChart();
  NotifyChanged();
}

void TLXXYChart::GetFixedDecimals(bool& B) const {
  const uint32_t N = IndexedPropertyIndex;
  if (N <= uint32_t(MaxAxes)) B = FixedDecimals[N];
}

void TLXXYChart::SetFixedDecimals(const bool& B) {
  const uint32_t N = IndexedPropertyIndex;
  if (N > uint32_t(MaxAxes) || B == FixedDecimals[N]) return;
  FixedDecimals[N] = B;
  RepaintChart();
  NotifyChanged();
}

std::string TLXXYChart::FormatMarkText(const TChartMarkSource& Source, double Value, double ZoomFactor) const {
  int K = -1;
  if (&Source == XMarkSource.get()) {
    K = 0;
  } else {
    for (int N = 1; N <= AxisQty; ++N)
      if (&Source == YMarkSources[size_t(N - 1)].get()) K = N;
  }
  if (K < 0) return std::string();
  const int Extra = std::max(0, DecimalExponent(ZoomFactor));
  return FormatDecimals(FloatToStrGeneral(Value), Decimals[size_t(K)] + Extra, FixedDecimals[size_t(K)]);
}

// ---------------------------------------------------------------- axis count and looks

void TLXXYChart::GetAxisQty(int& V) {
  V = AxisQty;
  UpdateAxisVisibility();
}

void TLXXYChart::SetAxisQty(const int& V) {
  const int Qty = std::clamp(V, 1, MaxAxes);
  if (Qty == AxisQty) return;
  AxisQty = Qty;
  UpdateAxisVisibility();
  ApplyAxisScales();
  NotifyChanged();
}

void TLXXYChart::UpdateAxisVisibility() {
  for (int N = 2; N <= MaxAxes; ++N) YAxes[size_t(N - 1)]->Visible = N <= AxisQty;
  if (LXFileLoadSet)
    for (auto& Entry : LXFileLoadSet->Entries)
      if (Entry->Indexed && IsAxisKey(Entry->Key)) Entry->Save = Entry->Index <= AxisQty;
  RepaintChart();
}

void TLXXYChart::MarkCurveEntries() {
  if (!LXFileLoadSet) return;
  for (auto& Entry : LXFileLoadSet->Entries)
    if (Entry->Indexed && IsCurveKey(Entry->Key)) Entry->Save = Entry->Index <= CurveQty;
}

void TLXXYChart::GetAxisTitel(std::string& S) const {
  if (const int N = AxisIndex()) S = FAxisTitle[size_t(N)];
}

void TLXXYChart::SetAxisTitel(const std::string& S) {
  if (const int N = AxisIndex()) {
    FAxisTitle[size_t(N)] = S;
    ApplyAxisLook(N);
    RepaintChart();
    NotifyChanged();
  }
}

void TLXXYChart::GetAxisShowLabel(bool& B) const {
  if (const int N = AxisIndex()) B = FAxisShowTitle[size_t(N)];
}

void TLXXYChart::SetAxisShowLabel(const bool& B) {
  if (const int N = AxisIndex()) {
    FAxisShowTitle[size_t(N)] = B;
    ApplyAxisLook(N);
    RepaintChart();
    NotifyChanged();
  }
}

void TLXXYChart::GetAxisLeft(bool& B) const {
  if (const int N = AxisIndex()) B = FAxisLeft[size_t(N - 1)];
}

void TLXXYChart::SetAxisLeft(const bool& B) {
  if (const int N = AxisIndex()) {
    FAxisLeft[size_t(N - 1)] = B;
    ApplyAxisLook(N);
    RepaintChart();
    NotifyChanged();
  }
}

void TLXXYChart::GetAxisColor(TColor& C) const {
  if (const int N = AxisIndex()) C = FAxisColor[size_t(N)];
}

void TLXXYChart::SetAxisColor(const TColor& C) {
  if (const int N = AxisIndex()) {
    FAxisColor[size_t(N)] = C;
    ApplyAxisLook(N);
    RepaintChart();
    NotifyChanged();
  }
}

void TLXXYChart::GetAxisScaleFont(TFLFont& F) const {
  if (const int N = AxisIndex()) F = FAxisScaleFont[size_t(N)];
}

void TLXXYChart::SetAxisScaleFont(const TFLFont& F) {
  if (const int N = AxisIndex()) {
    FAxisScaleFont[size_t(N)] = F;
    ApplyAxisLook(N);
    RepaintChart();
    NotifyChanged();
  }
}

void TLXXYChart::GetAxisTitelFont(TFLFont& F) const {
  if (const int N = AxisIndex()) F = FAxisTitleFont[size_t(N)];
}

void TLXXYChart::SetAxisTitelFont(const TFLFont& F) {
  if (const int N = AxisIndex()) {
    FAxisTitleFont[size_t(N)] = F;
    ApplyAxisLook(N);
    RepaintChart();
    NotifyChanged();
  }
}

void TLXXYChart::SetXAxisTitle(const std::string& S) {
  FAxisTitle[0] = S;
  ApplyAxisLook(0);
  RepaintChart();
  NotifyChanged();
}

void TLXXYChart::SetShowXAchsLabel(const bool& B) {
  FAxisShowTitle[0] = B;
  ApplyAxisLook(0);
  RepaintChart();
  NotifyChanged();
}

void TLXXYChart::SetXAxisColor(const TColor& C) {
  FAxisColor[0] = C;
  ApplyAxisLook(0);
  RepaintChart();
  NotifyChanged();
}

void TLXXYChart::SetXAxisLabelFont(const TFLFont& F) {
  FAxisScaleFont[0] = F;
  ApplyAxisLook(0);
  RepaintChart();
  NotifyChanged();
}

void TLXXYChart::SetXAxisTitleFont(const TFLFont& F) {
  FAxisTitleFont[0] = F;
  ApplyAxisLook(0);
  RepaintChart();
  NotifyChanged();
}

// ---------------------------------------------------------------- schema

void TLXXYChart::BuildSchema() {
  using C = TLXXYChart;
  const TElementKindInfo* Info = FindElementKind("LXXYChart");
  XYChartSchema = TFLSet::Create(Info ? Info->Section : std::string_view("LXXYCHART"),
                                 [] { return static_cast<TFLObject*>(ElemCreate()); });
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry(sKeySourceX);
  TFLEInteger::Create("curveQty")->Bind<C>(&C::GetCurveQty, &C::SetCurveQty);
  for (int N = 1; N <= MaxCurves; ++N)
    AddIndexed<TFLEString>("sourceY" + std::to_string(N), N, &C::GetSourceY, &C::SetSourceY, N == 1);
  for (int N = 1; N <= MaxCurves; ++N)
    AddIndexed<TFLEColor>("curve" + std::to_string(N) + "Color", N, &C::GetCurveColor, &C::SetCurveColor, N == 1);
  for (int N = 1; N <= MaxCurves; ++N)
    AddIndexed<TFLEInteger>("curve" + std::to_string(N) + "Strength", N, &C::GetCurveStrength, &C::SetCurveStrength,
                            N == 1);
  TFLEString::Create("unit")->Bind<C>(&C::GetUnit, &C::SetUnit);
  AddPositionEntry();
  AddSizeEntry();
  TFLEBool::Create<C>("showName", &C::GetShowName, &C::SetShowName);
  TFLEBool::Create<C>("showUnit", &C::GetShowUnit, &C::SetShowUnit);
  TFLEString::Create("controlSource")->Bind<C>(&C::GetControlSource, &C::SetControlSource);
  TFLEFont::Create("font")->Bind<C>(&C::GetFont, &C::SetFont);
  TFLEColor::Create("bckGndColor")->Bind<C>(&TLXElement::GetBckGndColor, &C::SetBckGndColor);
  TFLEColor::Create("curveBackColor")->Bind<C>(&C::GetCurveBackColor, &C::SetCurveBackColor);
  AddFrameColorEntry();
  AddFrameWidthEntry();
  TFLEString::Create("xAxisTitle")->Bind<C>(&C::GetXAxisTitle, &C::SetXAxisTitle);
  TFLEBool::Create<C>("showXAchsLabel", &C::GetShowXAchsLabel, &C::SetShowXAchsLabel);
  TFLEReal::Create("scaleXMin")->Bind<C>(&C::GetScaleXMin, &C::SetScaleXMin);
  TFLEReal::Create("scaleXMax")->Bind<C>(&C::GetScaleXMax, &C::SetScaleXMax);
  TFLEInteger::Create("spacingX")->Bind<C>(&C::GetSpacingX, &C::SetSpacingX);
  AddIndexed<TFLEInteger>("axisXDecimal", 0, &C::GetDecimals, &C::SetDecimals, true);
  AddIndexed<TFLEBool>("axisXFixDecimal", 0, &C::GetFixedDecimals, &C::SetFixedDecimals, true);
  TFLEBool::Create<C>("lineVisible", &C::GetLineVisible, &C::SetLineVisible);
  TFLEColor::Create("xAxisColor")->Bind<C>(&C::GetXAxisColor, &C::SetXAxisColor);
  TFLEFont::Create("xAxisLabelFont")->Bind<C>(&C::GetXAxisLabelFont, &C::SetXAxisLabelFont);
  TFLEFont::Create("xAxisTitleFont")->Bind<C>(&C::GetXAxisTitleFont, &C::SetXAxisTitleFont);
  TFLEInteger::Create("axisQty")->Bind<C>(&C::GetAxisQty, &C::SetAxisQty);
  for (int N = 1; N <= MaxAxes; ++N) {
    const std::string A = "axis" + std::to_string(N);
    const bool On = N == 1;
    AddIndexed<TFLEString>(A + "Titel", N, &C::GetAxisTitel, &C::SetAxisTitel, On);
    AddIndexed<TFLEBool>(A + "ShowLabel", N, &C::GetAxisShowLabel, &C::SetAxisShowLabel, On);
    AddIndexed<TFLEBool>(A + "Left", N, &C::GetAxisLeft, &C::SetAxisLeft, On);
    AddIndexed<TFLEReal>(A + "YMin", N, &C::GetAxisYMin, &C::SetAxisYMin, On);
    AddIndexed<TFLEReal>(A + "YMax", N, &C::GetAxisYMax, &C::SetAxisYMax, On);
    AddIndexed<TFLEInteger>(A + "YSpacing", N, &C::GetAxisYSpacing, &C::SetAxisYSpacing, On);
    AddIndexed<TFLEInteger>(A + "Decimal", N, &C::GetDecimals, &C::SetDecimals, On);
    AddIndexed<TFLEBool>(A + "FixDecimal", N, &C::GetFixedDecimals, &C::SetFixedDecimals, On);
    AddIndexed<TFLEColor>(A + "color", N, &C::GetAxisColor, &C::SetAxisColor, On);
    AddIndexed<TFLEFont>(A + "ScaleFont", N, &C::GetAxisScaleFont, &C::SetAxisScaleFont, On);
    AddIndexed<TFLEFont>(A + "TitelFont", N, &C::GetAxisTitelFont, &C::SetAxisTitelFont, On);
  }
  for (int N = 1; N <= MaxCurves; ++N)
    AddIndexed<TFLEInteger>("curve" + std::to_string(N) + "axis", N, &C::GetCurveAxis, &C::SetCurveAxis, N == 1);
}

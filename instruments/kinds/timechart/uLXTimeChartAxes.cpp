// The time chart's chart control: series, axes, mark sources and the
// settings that change them; the settings schema.
#include <algorithm>
#include <cmath>

#include "core/uConvert.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/timechart/uLXTimeChart.h"
#include "widgets/uDrawHelpers.h"

namespace {

constexpr double SecondsPerDay = 86400.0;
constexpr TColor clGrid = 0x808080;

QColor ToQColor(TColor C) { return TColorToQColor(C, QPalette::WindowText); }

// A file font on top of Base: a face "default" or a size 0 keeps Base's.
QFont ToQFont(const TFLFont& FL, QFont Base) {
  if (!FL.Name.empty() && FL.Name != "default") Base.setFamily(QString::fromStdString(FL.Name));
  if (FL.Size > 0) Base.setPointSize(FL.Size);
  Base.setBold(FL.Bold);
  Base.setItalic(FL.Italic);
  Base.setStrikeOut(FL.StrikeOut);
  Base.setUnderline(FL.Underline);
  return Base;
}

bool IsAxisKey(const std::string& Key) {
  return Key.size() > 4 && Key.compare(0, 4, "axis") == 0 && Key[4] >= '1' && Key[4] <= '9';
}

bool IsCurveKey(const std::string& Key) {
  if (Key.compare(0, 6, "source") == 0) return true;
  return Key.size() > 5 && Key.compare(0, 5, "curve") == 0 && Key[5] >= '0' && Key[5] <= '9';
}

// One entry of a numbered family; entries above the first start inactive.
template <class E, class G, class S>
void AddIndexed(const std::string& Key, int N, G Get, S Set, bool Active) {
  E* Entry = E::Create(Key)->template Bind<TLXTimeChart>(Get, Set);
  Entry->Index = N;
  Entry->Indexed = true;
  Entry->Save = Active;
}

}  // namespace

// ---------------------------------------------------------------- set-up

void TLXTimeChart::BuildChart() {
  Chart = new TChartView(this);
  // The element is shown already: a child added now stays hidden unless told.
  Chart->show();
  TChartModel& M = Chart->Model();
  M.Color = ToQColor(0xF0F0F0);
  M.BackColor = ToQColor(FCurveBackColor);
  XAxis = &M.XAxis;
  XAxis->GridVisible = true;
  XAxis->GridColor = ToQColor(clGrid);
  XMarkSource = std::make_unique<TFixedIntervalChartSource>();
  TimeMarkSource = std::make_unique<TDateTimeIntervalChartSource>();
  const auto Format = [this](const TChartMarkSource& Source, double Value, double Factor) {
    return FormatMark(Source, Value, Factor);
  };
  XMarkSource->SetIntervalCount(FSpacing[0]);
  XMarkSource->SetDefaultExtentMin(0);
  XMarkSource->SetDefaultExtentMax(10);
  XMarkSource->CustomFormatMethod = Format;
  TimeMarkSource->Count = FSpacing[0];
  for (int N = 1; N <= MaxAxes; ++N) {
    TChartAxis* A = &M.YAxes[size_t(N - 1)];
    YAxis[size_t(N - 1)] = A;
    A->Visible = N == 1;
    A->GridVisible = N == 1;
    A->GridColor = ToQColor(clGrid);
    A->TitleDistance = 1;
    auto& Marks = YMarkSource[size_t(N - 1)];
    Marks = std::make_unique<TFixedIntervalChartSource>();
    Marks->SetIntervalCount(FSpacing[size_t(N)]);
    Marks->SetDefaultExtentMin(YMin[size_t(N - 1)]);
    Marks->SetDefaultExtentMax(YMax[size_t(N - 1)]);
    Marks->CustomFormatMethod = Format;
    A->MarkSource = Marks.get();
  }
  for (int N = 1; N <= MaxCurves; ++N) {
    TChartSeries* S = M.AddSeries(TChartOrder::RisingX);
    S->Active = N == 1;
    S->PointsVisible = true;
    S->PointSize = 2;
    S->SetYAxis(0);
    Series[size_t(N - 1)] = S;
  }
  for (int K = 0; K <= MaxAxes; ++K) ApplyAxisLook(K);
  for (int N = 1; N <= MaxCurves; ++N) {
    Series[size_t(N - 1)]->Color = ToQColor(FCurveColor[size_t(N - 1)]);
    Series[size_t(N - 1)]->LineWidth = FCurveStrength[size_t(N - 1)];
  }
  ApplyXMarks();
  SetTimeWindow(TMin, TMax);
}

void TLXTimeChart::ApplyAxisLook(int K) {
  TChartAxis* A = K == 0 ? XAxis : YAxis[size_t(K - 1)];
  const QFont Base = font();
  A->Title = QString::fromStdString(FAxisTitle[size_t(K)]);
  A->TitleVisible = FAxisShowTitle[size_t(K)];
  A->TitleFont = ToQFont(FAxisTitleFont[size_t(K)], Base);
  A->TitleColor = ToQColor(FAxisTitleFont[size_t(K)].Color);
  A->MarkFont = ToQFont(FAxisScaleFont[size_t(K)], Base);
  A->MarkColor = ToQColor(FAxisScaleFont[size_t(K)].Color);
  A->AxisColor = ToQColor(FAxisColor[size_t(K)]);
  if (K > 0) A->Left = FAxisLeft[size_t(K - 1)];
}

void TLXTimeChart::ApplyXMarks() {
  XAxis->MarkSource = UseTimeDate.load() ? static_cast<TChartMarkSource*>(TimeMarkSource.get())
                                         : static_cast<TChartMarkSource*>(XMarkSource.get());
  RepaintChart();
}

void TLXTimeChart::ApplyYExtent(int Axis) {
  auto& Marks = YMarkSource[size_t(Axis - 1)];
  Marks->SetDefaultExtentMin(YMin[size_t(Axis - 1)]);
  Marks->SetDefaultExtentMax(YMax[size_t(Axis - 1)]);
}

void TLXTimeChart::SetSpacing(int K, int V) {
  const int Count = std::clamp(V, 1, MaxSpacing);
  FSpacing[size_t(K)] = Count;
  if (K == 0) {
    XMarkSource->SetIntervalCount(Count);
    TimeMarkSource->Count = Count;
  } else {
    YMarkSource[size_t(K - 1)]->SetIntervalCount(Count);
  }
  RepaintChart();
}

void TLXTimeChart::RepaintChart() {
  if (Chart) Chart->update();
}

// ---------------------------------------------------------------- view

void TLXTimeChart::SetTimeWindow(double From, double To) {
  WinMin = From;
  WinMax = To;
  TChartRect R = Chart->FullExtent();
  if (UseTimeDate.load()) {
    const double Start = StartDate * SecondsPerDay;
    R.XMin = std::round(Start + From) / SecondsPerDay;
    R.XMax = std::round(Start + To) / SecondsPerDay;
  } else {
    R.XMin = From;
    R.XMax = To;
    XMarkSource->SetDefaultExtentMin(From);
    XMarkSource->SetDefaultExtentMax(To);
  }
  R.YMin = 0;
  R.YMax = 1;
  Chart->SetFullExtent(R);
  RepaintChart();
}

bool TLXTimeChart::Zoomed() const { return Chart->IsZoomed(); }

int TLXTimeChart::PointCount(int Curve) const {
  if (Curve < 1 || Curve > MaxCurves) return 0;
  return int(Series[size_t(Curve - 1)]->Count());
}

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

void TLXTimeChart::ClearCurves() {
  for (TChartSeries* S : Series) S->Clear();
  RepaintChart();
}

void TLXTimeChart::TrimCurve(int Curve) {
  if (Curve < 1 || Curve > MaxCurves) return;
  TChartSeries* S = Series[size_t(Curve - 1)];
  if (S->Count() >= size_t(TrimPoints)) S->DeleteFront(size_t(TrimPoints));
}

void TLXTimeChart::UpdateAxisTransforms() {
  for (int N = 1; N <= MaxCurves; ++N) {
    if (FCurveAxis[size_t(N - 1)] > AxisQty) FCurveAxis[size_t(N - 1)] = 1;
    Series[size_t(N - 1)]->SetYAxis(FCurveAxis[size_t(N - 1)] - 1);
  }
  for (int N = 1; N <= MaxAxes; ++N) {
    const size_t I = size_t(N - 1);
    const double Span = YMax[I] - YMin[I];
    YAxis[I]->Transform.Scale = 1.0 / Span;
    YAxis[I]->Transform.Offset = -YMin[I] / Span;
  }
  RepaintChart();
}

void TLXTimeChart::PanelResize(QObject*) {
  if (!Chart || !NameLabel) return;
  const int F = FrameWidth;
  NameLabel->setGeometry(F + 6, F + 3, width() - 2 * F - 6, NameLabel->height());
  if (LabelHeight != 0)
    Chart->setGeometry(F, F + LabelHeight + 5, width() - 2 * F, height() - 2 * F - LabelHeight - 6);
  else
    Chart->setGeometry(F, F, width() - 2 * F, height() - 2 * F);
}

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

void TLXTimeChart::ApplyAxisQty() {
  for (int N = 2; N <= MaxAxes; ++N) YAxis[size_t(N - 1)]->Visible = N <= AxisQty;
  if (LXFileLoadSet)
    for (auto& Entry : LXFileLoadSet->Entries)
      if (Entry->Indexed && IsAxisKey(Entry->Key)) Entry->Save = Entry->Index <= AxisQty;
  RepaintChart();
}

void TLXTimeChart::ActivateCurveEntries() {
  if (!LXFileLoadSet) return;
  const int Qty = CurveQty.load();
  for (auto& Entry : LXFileLoadSet->Entries)
    if (Entry->Indexed && IsCurveKey(Entry->Key)) Entry->Save = Entry->Index <= Qty;
}

void TLXTimeChart::SetCurveColor(const TColor& C) {
  const int N = CurveIndex();
  if (N == 0) return;
  FCurveColor[size_t(N - 1)] = C;
  Series[size_t(N - 1)]->Color = ToQColor(C);
  RepaintChart();
  NotifyChanged();
}

void TLXTimeChart::SetCurveStrength(const int& V) {
  const int N = CurveIndex();
  if (N == 0) return;
  FCurveStrength[size_t(N - 1)] = std::clamp(V, 1, 50);
  Series[size_t(N - 1)]->LineWidth = FCurveStrength[size_t(N - 1)];
  RepaintChart();
  NotifyChanged();
}

void TLXTimeChart::SetCurveAxis(const int& V) {
  const int N = CurveIndex();
  if (N == 0) return;
  FCurveAxis[size_t(N - 1)] = AxisIndexOf(V);
  Series[size_t(N - 1)]->SetYAxis(FCurveAxis[size_t(N - 1)] - 1);
  RepaintChart();
  NotifyChanged();
}

void TLXTimeChart::SetAxisTitel(const std::string& S) {
  if (const int N = AxisIndex()) {
    FAxisTitle[size_t(N)] = S;
    ApplyAxisLook(N);
    RepaintChart();
    NotifyChanged();
  }
}

void TLXTimeChart::SetAxisShowLabel(const bool& B) {
  if (const int N = AxisIndex()) {
    FAxisShowTitle[size_t(N)] = B;
    ApplyAxisLook(N);
    RepaintChart();
    NotifyChanged();
  }
}

void TLXTimeChart::SetAxisLeft(const bool& B) {
  if (const int N = AxisIndex()) {
    FAxisLeft[size_t(N - 1)] = B;
    ApplyAxisLook(N);
    RepaintChart();
    NotifyChanged();
  }
}

void TLXTimeChart::SetAxisColor(const TColor& C) {
  if (const int N = AxisIndex()) {
    FAxisColor[size_t(N)] = C;
    ApplyAxisLook(N);
    RepaintChart();
    NotifyChanged();
  }
}

void TLXTimeChart::SetAxisScaleFont(const TFLFont& F) {
  if (const int N = AxisIndex()) {
    FAxisScaleFont[size_t(N)] = F;
    ApplyAxisLook(N);
    RepaintChart();
    NotifyChanged();
  }
}

void TLXTimeChart::SetAxisTitelFont(const TFLFont& F) {
  if (const int N = AxisIndex()) {
    FAxisTitleFont[size_t(N)] = F;
    ApplyAxisLook(N);
    RepaintChart();
    NotifyChanged();
  }
}

void TLXTimeChart::SetXAxisTitle(const std::string& S) {
  FAxisTitle[0] = S;
  ApplyAxisLook(0);
  RepaintChart();
  NotifyChanged();
}

void TLXTimeChart::SetShowXAchsLabel(const bool& B) {
  FAxisShowTitle[0] = B;
  ApplyAxisLook(0);
  RepaintChart();
  NotifyChanged();
}

void TLXTimeChart::SetXAxisColor(const TColor& C) {
  FAxisColor[0] = C;
  ApplyAxisLook(0);
  RepaintChart();
  NotifyChanged();
}

void TLXTimeChart::SetXAxisLabelFont(const TFLFont& F) {
  FAxisScaleFont[0] = F;
  ApplyAxisLook(0);
  RepaintChart();
  NotifyChanged();
}

void TLXTimeChart::SetXAxisTitleFont(const TFLFont& F) {
  FAxisTitleFont[0] = F;
  ApplyAxisLook(0);
  RepaintChart();
  NotifyChanged();
}

void TLXTimeChart::SetFont(const TFLFont& F) {
  FCaptionFont = F;
  FAxisScaleFont[0] = F;
  FAxisScaleFont[1] = F;
  ApplyAxisLook(0);
  ApplyAxisLook(1);
  NameLabel->setFont(ToQFont(F, font()));
  QPalette Pal = NameLabel->palette();
  Pal.setColor(QPalette::WindowText, ToQColor(F.Color));
  NameLabel->setPalette(Pal);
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
    AddIndexed<TFLEString>("source" + std::to_string(N), N, &C::GetCurveSource, &C::SetCurveSource, N == 1);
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
  TFLEReal::Create("dutycycle")->Bind<C>(&C::GetDutycycle, &C::SetDutycycle);
  TFLEBool::Create<C>("useTimeDate", &C::GetUseTimeDate, &C::SetUseTimeDate);
  TFLEString::Create("controlSource")->Bind<C>(&C::GetControlSource, &C::SetControlSource);
  TFLEFont::Create("font")->Bind<C>(&C::GetFont, &C::SetFont);
  TFLEColor::Create("bckGndColor")->Bind<C>(&TLXElement::GetBckGndColor, &C::SetBckGndColor);
  TFLEColor::Create("curveBackColor")->Bind<C>(&C::GetCurveBackColor, &C::SetCurveBackColor);
  AddFrameColorEntry();
  AddFrameWidthEntry();
  TFLEString::Create("xAxisTitle")->Bind<C>(&C::GetXAxisTitle, &C::SetXAxisTitle);
  TFLEBool::Create<C>("showXAchsLabel", &C::GetShowXAchsLabel, &C::SetShowXAchsLabel);
  TFLEReal::Create("scaleTMin")->Bind<C>(&C::GetScaleTMin, &C::SetScaleTMin);
  TFLEReal::Create("scaleTMax")->Bind<C>(&C::GetScaleTMax, &C::SetScaleTMax);
  TFLEInteger::Create("spacingX")->Bind<C>(&C::GetSpacingX, &C::SetSpacingX);
  AddIndexed<TFLEInteger>("axisXDecimal", 0, &C::GetDecimals, &C::SetDecimals, true);
  AddIndexed<TFLEBool>("axisXFixDecimal", 0, &C::GetFixedDecimals, &C::SetFixedDecimals, true);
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

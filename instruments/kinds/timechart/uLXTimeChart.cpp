#include "instruments/kinds/timechart/uLXTimeChart.h"

#include <algorithm>
#include <cmath>

#include "core/uConvert.h"
#include "core/uDataLossNotify.h"
#include "core/uTerminal.h"
#include "core/uTextScan.h"
#include "instruments/base/uControlDispatch.h"
#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uDrawHelpers.h"

TFLSet* TimeChartSchema = nullptr;

namespace {

constexpr std::string_view sTypeName = "LXTimeChart";
constexpr std::string_view sCurveTypeName = "LXTimeChrtCH";
constexpr std::string_view sControlTypeName = "LXTimeChCntrlCH";
constexpr TColor clChartBack = 0xF0F0F0;
constexpr TColor clCompileEmpty = 0xC0C0C0;
constexpr size_t MaxUnitLength = 10;

// Line and point colours of the ten curves ($BBGGRR).
constexpr std::array<TColor, TLXTimeChart::MaxCurves> CurveColors{0x1C46F0, 0x926221, 0x0F8815, 0x4E34A7, 0x05CCFE,
                                                                  0x000040, 0x6A6A6A, 0x8000FF, 0xFF8000, 0xFFFF00};

// The control words in the order they are tried.
constexpr std::array<std::string_view, 8> ControlWords{"clear", "reset", "xmin",     "xmax",
                                                       "ymin",  "ymax",  "xspacing", "yspacing"};

bool Finite(double V) { return std::isfinite(V); }

// A control value as a spacing: truncated toward zero, and kept within
// 1..MaxSpacing before the conversion, which would be undefined beyond int.
int SpacingOf(double V) {
  const double T = std::trunc(V);
  if (T < 1) return 1;
  if (T > TLXTimeChart::MaxSpacing) return TLXTimeChart::MaxSpacing;
  return int(T);
}

}  // namespace

// ---------------------------------------------------------------- life

TLXTimeChart::TLXTimeChart(QWidget* AOwner) : TLXElement(AOwner) {
  Kind = 3;
  TypeName = std::string(sTypeName);
  ChannelMode = cmNumericIn;
  RegisterDeps = false;
  LXFileLoadSet = TimeChartSchema;
  resize(300, 200);
  YMin.fill(0.0);
  YMax.fill(10.0);
  YSpan.fill(10.0);
  Decimals.fill(MaxDecimals);
  FixDecimals.fill(false);
  FSpacing.fill(5);
  FAxisLeft.fill(true);
  FAxisColor.fill(clBlack);
  FCurveStrength.fill(1);
  FCurveAxis.fill(1);
  FCurveColor = CurveColors;
  Frame->SetBrushColor(clChartBack);

  NameLabel = new QLabel(this);
  NameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  NameLabel->setGeometry(8, 8, width() - 16, height() - 16);
  NameLabel->setText(QStringLiteral("name"));
  NameLabel->hide();

  BuildChart();
  LanguageChanged();

  for (int N = 2; N <= MaxCurves; ++N) {
    TLXElement* Curve = CreateNested(cmNumericIn, std::string(sCurveTypeName) + std::to_string(N));
    Curve->RegisterDeps = false;
    CurveElem[size_t(N - 2)] = Curve;
  }
  ControlElem = CreateNested<TAttachedLXElement>(cmNumericText, sControlTypeName);
  ControlElem->OnText = [this](TLXElement* Sender) { ControlText(Sender); };

  UpdateAxisTransforms();
  SampleBuffer = std::make_unique<TDoubleArrayBuffer>(BufferRows);
  SampleBuffer->OnFull = [](TBufferBase* Sender) { DataLossNotify.SetRecvLoss(Sender); };
  SampleBuffer->SetWidth(2);
  Sample.assign(2, 0.0);
  Row.assign(2, 0.0);
  IsStream = true;
  SampleTimer = std::make_unique<TThreadedTimer>();
  SampleTimer->Interval = int(std::lround(Dutycycle.load() * 1000));
  SampleTimer->OnTimer = [this](int64_t Elapsed) { TimerTick(Elapsed); };
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
  IsDisplay = true;
  DisplayPending = true;
}

TLXTimeChart::~TLXTimeChart() {
  FTearingDown = true;
  // The sampling thread reads the sub-elements and writes the buffer.
  SampleTimer.reset();
  // The axes refer to the mark sources, which go with the members.
  delete Chart;
  Chart = nullptr;
  ControlElem->OnText = nullptr;
  for (TLXElement*& Curve : CurveElem) {
    delete Curve;
    Curve = nullptr;
  }
  delete ControlElem;
  ControlElem = nullptr;
}

TLXElement* TLXTimeChart::ElemCreate() {
  return new TLXTimeChart(ActiveSheetOwner());
}

// ---------------------------------------------------------------- sampling

void TLXTimeChart::TimerTick(int64_t Elapsed) {
  // A restart asked for by the GUI thread lands before this step counts.
  if (FSampleTimeReset.load()) {
    SampleTime.store(0.0);
    FSampleTimeReset.store(false);
  }
  SampleTime.store(SampleTime.load() + Dutycycle.load());
  const int Qty = std::clamp(CurveQty.load(), 1, MaxCurves);
  Sample.resize(size_t(Qty) + 1);
  Sample[0] = UseTimeDate.load() ? Now() : double(Elapsed) / 1000.0;
  for (int N = 1; N <= Qty; ++N) {
    TLXElement* E = N == 1 ? static_cast<TLXElement*>(this) : CurveElem[size_t(N - 2)];
    if (Terminal) Terminal->CalculateElement(E);
    Sample[size_t(N)] = E->Value.load();
  }
  SampleBuffer->Add(Sample);
}

double TLXTimeChart::CurrentSampleTime() const { return FSampleTimeReset.load() ? 0.0 : SampleTime.load(); }

// ---------------------------------------------------------------- display pass

void TLXTimeChart::UpdateDisplay() {
  // Stays pending: the 400-ms pass comes here every time.
  bool OK = false;
  if (!SampleBuffer->Swap(OK)) return;
  AddRows();
  for (int N = 1; N <= MaxCurves; ++N)
    if (PointCount(N) > MaxPoints) TrimCurve(N);
  ShiftWindow();
  NotifyUpdateHook();
}

void TLXTimeChart::ShiftWindow() {
  const double Current = CurrentSampleTime();
  // Whole spans that bring Edge to or past Current, in one step.
  const auto SpansFrom = [this, Current](double Edge) {
    if (!(Edge < Current) || !(TSpan > 0)) return 0.0;
    double K = std::ceil((Current - Edge) / TSpan);
    if (!Finite(K) || K < 1) K = 1;
    while (Edge + K * TSpan < Current) K += 1;
    return K * TSpan;
  };
  if (Zoomed()) {
    PendingShift += SpansFrom(WinMax + PendingShift);
    return;
  }
  double Shift = PendingShift;
  PendingShift = 0.0;
  Shift += SpansFrom(WinMax + Shift);
  if (Shift > 0) SetTimeWindow(WinMin + Shift, WinMax + Shift);
}

// ---------------------------------------------------------------- stream and reset

void TLXTimeChart::StreamStart() {
  SampleTimer->Interval = int(std::lround(Dutycycle.load() * 1000));
  SampleTimer->SetEnabled(true);
  if (UseTimeDate.load()) RestartTimeWindow();
}

void TLXTimeChart::StreamStop() { SampleTimer->SetEnabled(false); }

void TLXTimeChart::ResetToInitial() {
  TLXElement::ResetToInitial();
  SampleTimer->Reset();
  UpdateDisplay();
  ClearCurves();
  RestartTimeWindow();
  UpdateAxisTransforms();
}

void TLXTimeChart::RestartTimeWindow() {
  StartDate = Now();
  FSampleTimeReset.store(true);
  PendingShift = 0.0;
  SetTimeWindow(TMin, TMax);
}

// ---------------------------------------------------------------- control channel

void TLXTimeChart::ControlText(TLXElement* Sender) {
  if (Sender == nullptr || FTearingDown) return;
  // Captured here, with the value the text goes with: by the time the GUI
  // thread runs the command, the channel may hold the next number.
  std::string Text = Sender->GetText();
  const double V = Sender->Value.load();
  bool Known = false;
  for (std::string_view Word : ControlWords)
    if (MatchAtNoCase(Text, Word, 1)) Known = true;
  if (!Known) return;
  DispatchControl(this, [this, Text = std::move(Text), V] {
    RunControl(Text, V);
    NotifyUpdateHook();
  });
}

bool TLXTimeChart::RunControl(const std::string& Text, double V) {
  size_t Word = ControlWords.size();
  for (size_t I = 0; I < ControlWords.size(); ++I)
    if (MatchAtNoCase(Text, ControlWords[I], 1)) {
      Word = I;
      break;
    }
  switch (Word) {
    case 0:
      ClearCurves();
      break;
    case 1:
      SampleTimer->Reset();
      RestartTimeWindow();
      UpdateDisplay();
      ClearCurves();
      UpdateDisplay();
      break;
    case 2:
      SetScaleTMin(V);
      break;
    case 3:
      SetScaleTMax(V);
      break;
    case 4:
      SetScaleYMin(V);
      break;
    case 5:
      SetScaleYMax(V);
      break;
    case 6:
      if (Finite(V)) SetSpacingX(SpacingOf(V));
      break;
    case 7:
      if (Finite(V)) SetSpacingY(SpacingOf(V));
      break;
    default:
      return false;
  }
  return true;
}

// ---------------------------------------------------------------- caption and layout

void TLXTimeChart::UpdateCaption() { RefreshCaption(); }
void TLXTimeChart::DefinitionChanged() { RefreshCaption(); }

void TLXTimeChart::RefreshCaption() {
  if (ShowName || ShowUnit) {
    std::string Caption;
    if (ShowName) Caption = Denom;
    if (ShowUnit && !Unit.empty()) Caption += ulxtimechart::scaptionunit.Str() + Unit;
    NameLabel->setText(QString::fromStdString(Caption));
    LabelHeight = GetTextHeight(NameLabel->font());
    NameLabel->resize(NameLabel->width(), LabelHeight);
    NameLabel->show();
  } else {
    LabelHeight = 0;
    NameLabel->hide();
  }
  PanelResize(this);
}

void TLXTimeChart::ShowCompileState() {
  if (IsNested) return;
  TColor Color = clCompileInvalid;
  if (Disabled) {
    Color = clCompileEmpty;
  } else {
    bool AllEmpty = DefEmpty;
    bool AllOk = DefValid || DefEmpty;
    for (int N = 2; N <= CurveQty.load(); ++N) {
      const TLXElement* E = CurveElem[size_t(N - 2)];
      AllEmpty = AllEmpty && E->DefEmpty;
      AllOk = AllOk && (E->DefValid || E->DefEmpty);
    }
    if (AllEmpty)
      Color = clCompileEmpty;
    else if (AllOk)
      Color = clCompileValid;
  }
  Frame->SetPenColor(Color);
}

TLXElement* TLXTimeChart::Clone() { return CloneInto(ElemCreate()); }

// The property page comes with the editor.
TEEListing* TLXTimeChart::GetEditListing() { return nullptr; }

// ---------------------------------------------------------------- mark labels

std::string TLXTimeChart::FormatMark(const TChartMarkSource& Source, double Value, double Factor) const {
  int K = -1;
  if (&Source == XMarkSource.get()) {
    K = 0;
  } else {
    for (int N = 1; N <= AxisQty; ++N)
      if (&Source == YMarkSource[size_t(N - 1)].get()) K = N;
  }
  if (K < 0) return std::string();
  const int Extra = std::max(0, DecimalExponent(Factor));
  return FormatDecimals(FloatToStrGeneral(Value), Decimals[size_t(K)] + Extra, FixDecimals[size_t(K)]);
}

// ---------------------------------------------------------------- index helpers

int TLXTimeChart::CurveIndex() {
  const uint32_t N = IndexedPropertyIndex;
  return N >= 1 && N <= uint32_t(MaxCurves) ? int(N) : 0;
}

int TLXTimeChart::AxisIndex() {
  const uint32_t N = IndexedPropertyIndex;
  return N >= 1 && N <= uint32_t(MaxAxes) ? int(N) : 0;
}

int TLXTimeChart::AxisNumberOf(int Curve) const {
  const int A = FCurveAxis[size_t(Curve - 1)];
  return A >= 1 && A <= AxisQty ? A : 1;
}

int TLXTimeChart::AxisIndexOf(int Number) const { return Number >= 1 && Number <= AxisQty ? Number : 1; }

// ---------------------------------------------------------------- curves

void TLXTimeChart::GetCurveQty(int& V) {
  V = CurveQty.load();
  ActivateCurveEntries();
}

void TLXTimeChart::SetCurveQty(const int& V) {
  if (V == CurveQty.load()) return;
  CurveQty.store(std::clamp(V, 1, MaxCurves));
  ApplyCurveQty();
  ActivateCurveEntries();
}

void TLXTimeChart::GetCurveSource(std::string& S) const {
  const int N = CurveIndex();
  if (N == 1)
    S = Source;
  else if (N >= 2)
    S = CurveElem[size_t(N - 2)]->Source;
}

void TLXTimeChart::SetCurveSource(const std::string& S) {
  const int N = CurveIndex();
  if (N == 0) return;
  if (N == 1)
    Source = CutText(S, MaxSourceLength);
  else
    CurveElem[size_t(N - 2)]->Source = CutText(S, MaxSourceLength);
  DefinitionChanged();
  NotifyChanged();
}

void TLXTimeChart::GetControlSource(std::string& S) const { S = ControlElem->Source; }

void TLXTimeChart::SetControlSource(const std::string& S) { ControlElem->Source = CutText(S, MaxSourceLength); }

void TLXTimeChart::GetCurveColor(TColor& C) const {
  if (const int N = CurveIndex()) C = FCurveColor[size_t(N - 1)];
}

void TLXTimeChart::GetCurveStrength(int& V) const {
  if (const int N = CurveIndex()) V = FCurveStrength[size_t(N - 1)];
}

void TLXTimeChart::GetCurveAxis(int& V) const {
  if (const int N = CurveIndex()) V = AxisNumberOf(N);
}

// ---------------------------------------------------------------- axes

void TLXTimeChart::GetAxisQty(int& V) {
  V = AxisQty;
  ApplyAxisQty();
}

void TLXTimeChart::SetAxisQty(const int& V) {
  const int Qty = std::clamp(V, 1, MaxAxes);
  if (Qty == AxisQty) return;
  AxisQty = Qty;
  ApplyAxisQty();
  UpdateAxisTransforms();
  NotifyChanged();
}

void TLXTimeChart::GetAxisTitel(std::string& S) const {
  if (const int N = AxisIndex()) S = FAxisTitle[size_t(N)];
}

void TLXTimeChart::GetAxisShowLabel(bool& B) const {
  if (const int N = AxisIndex()) B = FAxisShowTitle[size_t(N)];
}

void TLXTimeChart::GetAxisLeft(bool& B) const {
  if (const int N = AxisIndex()) B = FAxisLeft[size_t(N - 1)];
}

void TLXTimeChart::GetAxisYMin(double& V) const {
  if (const int N = AxisIndex()) V = YMin[size_t(N - 1)];
}

void TLXTimeChart::GetAxisYMax(double& V) const {
  if (const int N = AxisIndex()) V = YMax[size_t(N - 1)];
}

void TLXTimeChart::GetAxisYSpacing(int& V) const {
  if (const int N = AxisIndex()) V = FSpacing[size_t(N)];
}

void TLXTimeChart::GetAxisColor(TColor& C) const {
  if (const int N = AxisIndex()) C = FAxisColor[size_t(N)];
}

void TLXTimeChart::GetAxisScaleFont(TFLFont& F) const {
  if (const int N = AxisIndex()) F = FAxisScaleFont[size_t(N)];
}

void TLXTimeChart::GetAxisTitelFont(TFLFont& F) const {
  if (const int N = AxisIndex()) F = FAxisTitleFont[size_t(N)];
}

void TLXTimeChart::GetDecimals(int& V) const {
  const uint32_t N = IndexedPropertyIndex;
  if (N <= uint32_t(MaxAxes)) V = Decimals[N];
}

void TLXTimeChart::GetFixedDecimals(bool& B) const {
  const uint32_t N = IndexedPropertyIndex;
  if (N <= uint32_t(MaxAxes)) B = FixDecimals[N];
}

// Y ranges: a new end that would leave no positive span moves the other end
// by the old span; a range that still has no finite positive span (a value
// from a peer or a file far beyond the doubles' precision) is refused.
void TLXTimeChart::SetYRange(int Axis, double Min, double Max) {
  const double Span = Max - Min;
  if (!Finite(Min) || !Finite(Max) || !Finite(Span) || !(Span > 0)) return;
  const size_t I = size_t(Axis - 1);
  YMin[I] = Min;
  YMax[I] = Max;
  YSpan[I] = Span;
  ApplyYExtent(Axis);
  UpdateAxisTransforms();
  NotifyChanged();
}

void TLXTimeChart::SetAxisYMin(const double& V) {
  if (const int N = AxisIndex()) {
    const size_t I = size_t(N - 1);
    SetYRange(N, V, YMax[I] > V ? YMax[I] : V + YSpan[I]);
  }
}

void TLXTimeChart::SetAxisYMax(const double& V) {
  if (const int N = AxisIndex()) {
    const size_t I = size_t(N - 1);
    SetYRange(N, YMin[I] < V ? YMin[I] : V - YSpan[I], V);
  }
}

void TLXTimeChart::SetScaleYMin(const double& V) { SetYRange(1, V, YMax[0] > V ? YMax[0] : V + YSpan[0]); }

void TLXTimeChart::SetScaleYMax(const double& V) { SetYRange(1, YMin[0] < V ? YMin[0] : V - YSpan[0], V); }

void TLXTimeChart::SetAxisYSpacing(const int& V) {
  const int N = AxisIndex();
  if (N == 0 || N > AxisQty) return;
  SetSpacing(N, V);
  NotifyChanged();
}

void TLXTimeChart::SetSpacingY(const int& V) {
  SetSpacing(1, V);
  NotifyChanged();
}

void TLXTimeChart::SetSpacingX(const int& V) {
  SetSpacing(0, V);
  NotifyChanged();
}

void TLXTimeChart::SetDecimals(const int& V) {
  const uint32_t N = IndexedPropertyIndex;
  if (N > uint32_t(MaxAxes)) return;
  int D = V;
  ClampInt(D, 0, MaxDecimals);
  if (D == Decimals[N]) return;
  Decimals[N] = D;
  RepaintChart();
  NotifyChanged();
}

void TLXTimeChart::SetFixedDecimals(const bool& B) {
  const uint32_t N = IndexedPropertyIndex;
  if (N > uint32_t(MaxAxes) || B == FixDecimals[N]) return;
  FixDecimals[N] = B;
  RepaintChart();
  NotifyChanged();
}

// ---------------------------------------------------------------- time range

void TLXTimeChart::SetScaleTMin(const double& V) {
  const double NewMax = TMax > V ? TMax : V + TSpan;
  const double Span = NewMax - V;
  if (!Finite(V) || !Finite(NewMax) || !Finite(Span) || !(Span > 0)) return;
  TMin = V;
  TMax = NewMax;
  TSpan = Span;
  if (UseTimeDate.load())
    RestartTimeWindow();
  else
    SetTimeWindow(TMin, TMax);
  NotifyChanged();
}

void TLXTimeChart::SetScaleTMax(const double& V) {
  const double NewMin = TMin < V ? TMin : V - TSpan;
  const double Span = V - NewMin;
  if (!Finite(V) || !Finite(NewMin) || !Finite(Span) || !(Span > 0)) return;
  TMin = NewMin;
  TMax = V;
  TSpan = Span;
  if (UseTimeDate.load())
    RestartTimeWindow();
  else
    SetTimeWindow(TMin, TMax);
  NotifyChanged();
}

void TLXTimeChart::SetDutycycle(const double& V) {
  if (std::isnan(V)) return;
  Dutycycle.store(std::clamp(V, MinDutycycle, MaxDutycycle));
  NotifyChanged();
}

void TLXTimeChart::SetUseTimeDate(const bool& B) {
  if (B == UseTimeDate.load()) return;
  UseTimeDate.store(B);
  ApplyTimeMode();
  NotifyChanged();
}

void TLXTimeChart::ApplyTimeMode() {
  ClearCurves();
  SampleTimer->Reset();
  ApplyXMarks();
  RestartTimeWindow();
}

// ---------------------------------------------------------------- caption settings

void TLXTimeChart::SetUnit(const std::string& S) {
  Unit = CutText(S, MaxUnitLength);
  RefreshCaption();
  NotifyChanged();
}

void TLXTimeChart::SetShowName(const bool& B) {
  ShowName = B;
  RefreshCaption();
  NotifyChanged();
}

void TLXTimeChart::SetShowUnit(const bool& B) {
  ShowUnit = B;
  RefreshCaption();
  NotifyChanged();
}

// ---------------------------------------------------------------- registration

void TLXTimeChart::Register() {
  RegisterElementKind(sTypeName, &TLXTimeChart::ElemCreate, &TLXTimeChart::BuildSchema);
}

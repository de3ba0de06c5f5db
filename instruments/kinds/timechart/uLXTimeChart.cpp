/*
 * Samples one to ten formulas on a timer's thread and draws them against a time axis that moves on
 * by whole window widths. TimerTick evaluates the curves and puts one row, time first, into
 * SampleBuffer; on the GUI thread UpdateDisplay swaps the buffer, adds the rows, trims long curves
 * and lets ShiftWindow catch up with the sample time. A restart is a request the GUI thread leaves
 * in FSampleTimeReset and the next tick carries out. New ranges, time modes and resets lead to
 * SetTimeWindow, which lays the window out afresh.
 */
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

namespace {

constexpr std::string_view sTypeName = "LXTimeChart";
constexpr std::string_view sCurveTypeName = "LXTimeChrtCH";
constexpr std::string_view sControlTypeName = "LXTimeChCntrlCH";

bool Finite(double V) { return std::isfinite(V); }

}  // namespace

// ---------------------------------------------------------------- life

TLXTimeChart::TLXTimeChart(QWidget* AOwner) : TLXChartKind(AOwner) {
  Kind = 3;
  TypeName = std::string(sTypeName);
  ChannelMode = cmNumericIn;
  RegisterDeps = false;
  LXFileLoadSet = TimeChartSchema;
  resize(300, 200);

  NameLabel = new QLabel(this);
  NameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  NameLabel->setGeometry(8, 8, width() - 16, height() - 16);
  NameLabel->setText(QStringLiteral("name"));
  NameLabel->hide();

  // BuildChart creates TimeMarkSource, which LanguageChanged uses at once; NameLabel must exist by
  // then too, as a caption refresh draws into it.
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

TLXElement* TLXTimeChart::ElemCreate() { return new TLXTimeChart(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXTimeChart)

// ---------------------------------------------------------------- sampling

void TLXTimeChart::TimerTick(int64_t Elapsed) {
  // A restart asked for by the GUI thread lands before this step counts.
  if (FSampleTimeReset.load()) {
    SampleTime.store(0.0);
    // Cleared after the store: a reader that finds the flag down finds the 0 as well, not the time
    // before the restart.
    FSampleTimeReset.store(false);
  }
  // SampleTime counts configured periods and moves the window on; the row's own x value comes from
  // the clock or from the timer's milliseconds (1500 gives 1.5).
  SampleTime.store(SampleTime.load() + Dutycycle.load());
  // Read once, so that the row's size and the loop agree even if the GUI thread changes the count
  // meanwhile.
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
  // After AddRows, so that the new points count: a curve at 100001 points drops its oldest 5000
  // and keeps 95001.
  for (int N = 1; N <= MaxCurves; ++N)
    if (PointCount(N) > MaxPoints) TrimCurve(N);
  ShiftWindow();
  NotifyUpdateHook();
}

// The gap divided by the width, rounded up in exact arithmetic: an end at 20, a time of 45 and a
// width of 20 give 25/20, so 2 spans. A time equal to the end gives 0. FWidth must not be zero
// here.
mpz_class TLXTimeChart::SpansToReach(const mpq_class& End, const mpq_class& Current) const {
  mpz_class K = 0;
  if (!(End < Current)) return K;
  const mpq_class Q = (Current - End) / FWidth;
  mpz_cdiv_q(K.get_mpz_t(), Q.get_num_mpz_t(), Q.get_den_mpz_t());
  return K;
}

void TLXTimeChart::ShiftWindow() {
  const double Now = CurrentSampleTime();
  // An infinite or NaN double has no exact fraction, so it must not reach mpq_class.
  if (!Finite(Now)) return;
  // The spans that reach the time, counted from the end the window has once
  // the shift collected is applied; collected too while the view is zoomed.
  FPendingSpans += SpansToReach(WindowFrom() + HeldBack() + FWidth, mpq_class(Now));
  // While zoomed the window stands still and the shift stays collected; the first pass after the
  // zoom ends applies it in one go. With a window of 0..20 and a time of 45, two spans wait and
  // the window then becomes 40..60.
  if (Zoomed() || HeldBack() == 0) return;
  // The window moves on by the shift; seconds collected in a span since
  // changed move the start itself.
  FStart += FPendingRest;
  FSpans += FPendingSpans;
  FPendingRest = 0;
  FPendingSpans = 0;
  ShowWindow();
}

// ---------------------------------------------------------------- stream and reset

void TLXTimeChart::StreamStart() {
  // SetDutycycle leaves the timer alone; the period is taken up here, 0.2 s becoming 200 ms.
  SampleTimer->Interval = int(std::lround(Dutycycle.load() * 1000));
  SampleTimer->SetEnabled(true);
  if (UseTimeDate.load()) RestartTimeWindow();
}

void TLXTimeChart::StreamStop() { SampleTimer->SetEnabled(false); }

void TLXTimeChart::ResetToInitial() {
  TLXElement::ResetToInitial();
  SampleTimer->Reset();
  // Moves the waiting rows into the curves before these are cleared; the other way round, samples
  // from before the reset would turn up on the emptied chart.
  UpdateDisplay();
  ClearCurves();
  RestartTimeWindow();
  UpdateAxisTransforms();
}

void TLXTimeChart::RestartTimeWindow() {
  StartDate = Now();
  FSampleTimeReset.store(true);
  // Dropped before SetTimeWindow, which would otherwise carry the collected shift into the new
  // window as seconds.
  FPendingSpans = 0;
  FPendingRest = 0;
  SetTimeWindow();
}

// ---------------------------------------------------------------- control channel

void TLXTimeChart::ControlReset() {
  SampleTimer->Reset();
  // Comes first so that CurrentSampleTime reads 0 and the display pass below does not shift the
  // new window to the time reached before the reset.
  RestartTimeWindow();
  UpdateDisplay();
  ClearCurves();
  UpdateDisplay();
}

// ---------------------------------------------------------------- caption and layout

void TLXTimeChart::RefreshCaption() {
  LabelHeight = ShowCaption(NameLabel, ulxtimechart::scaptionunit);
  PanelResize(this);
}

void TLXTimeChart::ShowCompileState() {
  // Curve 1 is the chart's own formula, which may stay empty.
  ShowCompileColor(DefValid || DefEmpty, std::span(CurveElem).first(size_t(CurveQty.load() - 1)));
}

TLXElement* TLXTimeChart::Clone() {
  auto* Copy = static_cast<TLXTimeChart*>(CloneInto(ElemCreate()));
  TimeChartEditElement = Copy;
  return Copy;
}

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

// ---------------------------------------------------------------- time range

void TLXTimeChart::SetScaleTMin(const double& V) {
  if (!FRange.SetMin(V)) return;
  ApplyTimeRange();
}

void TLXTimeChart::SetScaleTMax(const double& V) {
  if (!FRange.SetMax(V)) return;
  ApplyTimeRange();
}

void TLXTimeChart::ApplyTimeRange() {
  // Clock times are plotted from StartDate, so a new range starts from now and drops a collected
  // shift; in seconds the sample time runs on and the shift is kept.
  if (UseTimeDate.load())
    RestartTimeWindow();
  else
    SetTimeWindow();
  NotifyChanged();
}

void TLXTimeChart::SetDutycycle(const double& V) {
  // std::clamp hands a NaN back unchanged, so it is turned away first. The limits make 0.01 of 0
  // and 60 of 100.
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
  // The points so far have x values in the other unit, days for clock times and seconds otherwise,
  // and would not fit the new axis.
  ClearCurves();
  SampleTimer->Reset();
  ApplyXMarks();
  RestartTimeWindow();
}

// ---------------------------------------------------------------- registration

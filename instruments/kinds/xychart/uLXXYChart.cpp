/*
 * Turns each delivered X value into one row of doubles, X first and the curves' Y values after it,
 * and plots the rows later on the GUI thread. SetValue fills RowIn and adds it to Samples;
 * UpdateDisplay swaps the buffer, and AddRows spreads each row over Series by way of RowOut.
 * RowIn, RowOut and the buffer's rows are all CurveQty + 1 wide, so ApplyCurveQty changes the
 * three together.
 */
#include "instruments/kinds/xychart/uLXXYChart.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/uConvert.h"
#include "core/uDataLossNotify.h"
#include "core/uTerminal.h"
#include "core/uTextScan.h"
#include "instruments/base/uControlDispatch.h"
#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uDrawHelpers.h"

namespace {

constexpr std::string_view sTypeName = "LXXYChart";
constexpr std::string_view sInputTypeName = "LXXYChrtCH";
constexpr std::string_view sControlTypeName = "LXXYChControlCH";

// The channel store's value lock, when there is a store: RowIn and the
// sample width change only under it.
std::unique_lock<std::recursive_mutex> ValueGuard() {
  // Without a Terminal the returned lock owns no mutex, so callers need no branch of their own.
  // The mutex is recursive: a thread already holding the value lock may come through here again.
  return Terminal ? std::unique_lock<std::recursive_mutex>(Terminal->ValueLock)
                  : std::unique_lock<std::recursive_mutex>();
}

}  // namespace

// ---------------------------------------------------------------- life

TLXXYChart::TLXXYChart(QWidget* AOwner) : TLXChartKind(AOwner) {
  ApplyKindInfo(*this, sTypeName);
  LXFileLoadSet = XYChartSchema;

  CaptionLabel = new TKindLabel(this);
  CaptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  CaptionLabel->setGeometry(FrameWidth + 6, FrameWidth + 3, width() - 2 * FrameWidth - 6, 0);
  CaptionLabel->hide();

  BuildChart(TChartOrder::Arrival);
  // The X source keeps its reference 0..10 until the range is first set.
  Chart->SetFullExtent({XMin(), XMax(), 0, 1});
  // All MaxCurves inputs exist from the start, whatever CurveQty is, so a new count creates and
  // deletes none. Curve N sits in slot N - 1: curve 1 is YInputs[0], named LXXYChrtCH1.
  for (int N = 1; N <= MaxCurves; ++N)
    YInputs[size_t(N - 1)] = CreateNested(cmNumericIn, std::string(sInputTypeName) + std::to_string(N));
  ControlElement = CreateNested<TAttachedLXElement>(cmNumericText, sControlTypeName);
  ControlElement->OnText = [this](TLXElement* Sender) { ControlText(Sender); };

  Samples = std::make_unique<TRealArrayBuffer>(BufferRows);
  Samples->OnFull = [](TBufferBase* Sender) { DataLossNotify.SetRecvLoss(Sender); };
  Samples->SetWidth(CurveQty + 1);
  RowIn.assign(size_t(CurveQty) + 1, 0.0);
  RowOut.assign(size_t(CurveQty) + 1, 0.0);
  UpdateAxisTransforms();
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
  IsDisplay = true;
}

TLXXYChart::~TLXXYChart() {
  // The axes refer to the mark sources, which go with the members.
  delete Chart;
  Chart = nullptr;
  // The handler captures this, so it is unhooked before the elements are deleted.
  ControlElement->OnText = nullptr;
  for (TLXElement*& Input : YInputs) {
    delete Input;
    Input = nullptr;
  }
  delete ControlElement;
  ControlElement = nullptr;
}

TLXElement* TLXXYChart::ElemCreate() { return new TLXXYChart(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXXYChart)

// ---------------------------------------------------------------- sampling

void TLXXYChart::SetValue(double AValue) {
  TLXElement::SetValue(AValue);
  // Read back from Value, so the row holds what the base class stored rather than the raw
  // argument. With two curves the row is {X, Y1, Y2}, where Y1 comes from YInputs[0].
  RowIn[0] = Value.load();
  for (size_t N = 1; N < RowIn.size(); ++N) RowIn[N] = YInputs[N - 1]->Value.load();
  Samples->Add(RowIn);
  // Marked again once the row is in: a pass that cleared the mark between
  // the store and the row would otherwise leave the row waiting.
  DisplayPending.store(true);
}

void TLXXYChart::UpdateDisplay() {
  TLXElement::UpdateDisplay();
  bool OK = false;
  // A false from Swap ends the pass with the series untouched and no repaint.
  if (!Samples->Swap(OK)) return;
  AddRows();
}

void TLXXYChart::AddRows() {
  std::span<const double> Row;
  bool OK = false;
  while (Samples->Get(Row, OK)) {
    // The smaller width bounds both the copy and the series index: a row of three values against a
    // RowOut of two yields X and Y1 alone.
    const size_t Width = std::min(Row.size(), RowOut.size());
    std::copy_n(Row.begin(), Width, RowOut.begin());
    for (size_t N = 1; N < Width; ++N) Series[N - 1]->Add(RowOut[0], RowOut[N]);
  }
  // Trimmed once per pass, after the loop, so a series may exceed MaxPoints while rows are being
  // added. At 1000001 points the oldest 100000 go and 900001 stay, which spares a deletion at
  // every new point.
  for (TChartSeries* S : Series)
    if (S->Count() > MaxPoints) S->DeleteFront(TrimPoints);
  RepaintChart();
}

void TLXXYChart::ResetCurves() {
  ApplyXRange();
  // Rows still waiting are plotted first so that ClearCurves removes them too; the second pass
  // picks up what arrived in the meantime.
  UpdateDisplay();
  ClearCurves();
  UpdateDisplay();
}

void TLXXYChart::ResetToInitial() {
  {
    // SetValue writes RowIn, which belongs to the value lock.
    auto Guard = ValueGuard();
    SetValue(InitialValue);
  }
  // SetValue has just queued a row with the initial value. It has to reach the series before
  // ClearCurves, or it would show up as a point after the reset.
  UpdateDisplay();
  UpdateDisplay();
  ClearCurves();
  ApplyXRange();
  UpdateAxisTransforms();
}

// ---------------------------------------------------------------- caption and layout

void TLXXYChart::RefreshCaption() {
  // The height must be stored before PanelResize, which hands it to PlaceChart.
  CaptionHeight = ShowCaption(CaptionLabel, ulxxychart::scaptionunit);
  PanelResize(this);
}

void TLXXYChart::PanelResize(QObject*) { PlaceChart(CaptionLabel, CaptionHeight); }

void TLXXYChart::LanguageChanged() {
  // The caption's joining word is translated too.
  if (ShowName || ShowUnit) RefreshCaption();
}

void TLXXYChart::ShowCompileState() {
  // The chart's own formula gives X: every curve needs it.
  ShowCompileColor(DefValid, std::span(YInputs).first(size_t(CurveQty)));
}

TLXElement* TLXXYChart::Clone() {
  auto* Copy = static_cast<TLXXYChart*>(CloneInto(ElemCreate()));
  // From here on the property page is bound to the copy, not to the element it was cloned from.
  XYChartEditElement = Copy;
  return Copy;
}

// ---------------------------------------------------------------- curves

void TLXXYChart::MarkCurveEntries() { TLXChartKind::MarkCurveEntries(CurveQty); }

void TLXXYChart::GetCurveQty(int& V) {
  V = CurveQty;
  MarkCurveEntries();
}

void TLXXYChart::SetCurveQty(const int& V) {
  if (V == CurveQty) return;
  // Out-of-range counts are clamped, not refused: 0 gives one curve.
  const int Qty = std::clamp(V, 1, MaxCurves);
  CurveQty = Qty;
  ApplyCurveQty();
  MarkCurveEntries();
}

void TLXXYChart::ApplyCurveQty() {
  // Curves beyond the count are merely switched off. Their inputs keep their Source, so a higher
  // count later finds it again.
  for (int N = 1; N <= MaxCurves; ++N) Series[size_t(N - 1)]->Active = N <= CurveQty;
  {
    // Rows of the old width are dropped with the width.
    auto Guard = ValueGuard();
    // Width and RowIn change under one lock, since SetValue on the delivering thread sizes its
    // loop by RowIn and adds that row to Samples.
    Samples->SetWidth(CurveQty + 1);
    RowIn.assign(size_t(CurveQty) + 1, 0.0);
  }
  RowOut.assign(size_t(CurveQty) + 1, 0.0);
  RepaintChart();
}

void TLXXYChart::GetSourceY(std::string& S) const {
  // With no curve selected (index 0) S keeps what the caller passed in.
  if (const int N = CurveIndex()) S = YInputs[size_t(N - 1)]->Source;
}

void TLXXYChart::SetSourceY(const std::string& S) {
  const int N = CurveIndex();
  if (N == 0) return;
  YInputs[size_t(N - 1)]->Source = CutText(S, MaxSourceLength);
  DefinitionChanged();
  NotifyChanged();
}

void TLXXYChart::GetControlSource(std::string& S) const { S = ControlElement->Source; }

void TLXXYChart::SetControlSource(const std::string& S) { ControlElement->Source = CutText(S, MaxSourceLength); }

// The first series speaks for all, because SetLineVisible writes the same flag to every series,
// inactive ones included.
void TLXXYChart::GetLineVisible(bool& B) const { B = Series[0]->LineVisible; }

void TLXXYChart::SetLineVisible(const bool& B) {
  for (TChartSeries* S : Series) S->LineVisible = B;
  RepaintChart();
  NotifyChanged();
}

// ---------------------------------------------------------------- looks

void TLXXYChart::GetFont(TFLFont& F) const { F = CaptionLabel->GetFLFont(); }

void TLXXYChart::SetFont(const TFLFont& F) {
  SetScaleFonts(F);
  // The label gets its font before RefreshCaption works out the caption height again.
  CaptionLabel->SetFLFont(F);
  RefreshCaption();
  PanelResize(this);
  RepaintChart();
  NotifyChanged();
}

void TLXXYChart::SetBckGndColor(const TColor& C) {
  Chart->Model().Color = TColorToQColor(C, QPalette::Window);
  RepaintChart();
  TLXElement::SetBckGndColor(C);
}

void TLXXYChart::SetCurveBackColor(const TColor& C) {
  FCurveBackColor = C;
  Chart->Model().BackColor = TColorToQColor(C, QPalette::Base);
  RepaintChart();
  NotifyChanged();
}

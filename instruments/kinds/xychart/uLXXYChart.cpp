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

TFLSet* XYChartSchema = nullptr;

namespace {

constexpr std::string_view sTypeName = "LXXYChart";
constexpr std::string_view sInputTypeName = "LXXYChrtCH";
constexpr std::string_view sControlTypeName = "LXXYChControlCH";
constexpr TColor clChartBack = 0xF0F0F0;
constexpr TColor clCompileEmpty = 0xC0C0C0;
constexpr size_t MaxUnitLength = 10;

// The control words in the order they are tried.
constexpr std::array<std::string_view, 8> ControlWords{"clear", "reset", "xmin",     "xmax",
                                                       "ymin",  "ymax",  "xspacing", "yspacing"};

// The channel store's value lock, when there is a store: RowIn and the
// sample width change only under it.
std::unique_lock<std::recursive_mutex> ValueGuard() {
  return Terminal ? std::unique_lock<std::recursive_mutex>(Terminal->ValueLock)
                  : std::unique_lock<std::recursive_mutex>();
}

// A control value as an interval count: truncated toward zero, and kept
// within 1..MaxSpacing before the conversion, which would be undefined
// beyond int.
int SpacingOf(double V) {
  const double T = std::trunc(V);
  if (T < 1) return 1;
  if (T > TLXXYChart::MaxSpacing) return TLXXYChart::MaxSpacing;
  return int(T);
}

}  // namespace

// ---------------------------------------------------------------- life

TLXXYChart::TLXXYChart(QWidget* AOwner) : TLXElement(AOwner) {
  ApplyKindInfo(*this, sTypeName);
  LXFileLoadSet = XYChartSchema;
  Frame->SetBrushColor(clChartBack);

  CaptionLabel = new TKindLabel(this);
  CaptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  CaptionLabel->setGeometry(FrameWidth + 6, FrameWidth + 3, width() - 2 * FrameWidth - 6, 0);
  CaptionLabel->hide();

  BuildChart();
  for (int N = 1; N <= MaxCurves; ++N)
    YInputs[size_t(N - 1)] = CreateNested(cmNumericIn, std::string(sInputTypeName) + std::to_string(N));
  ControlElement = CreateNested<TAttachedLXElement>(cmNumericText, sControlTypeName);
  ControlElement->OnText = [this](TLXElement* Sender) { ControlText(Sender); };

  Samples = std::make_unique<TRealArrayBuffer>(BufferRows);
  Samples->OnFull = [](TBufferBase* Sender) { DataLossNotify.SetRecvLoss(Sender); };
  Samples->SetWidth(CurveQty + 1);
  RowIn.assign(size_t(CurveQty) + 1, 0.0);
  RowOut.assign(size_t(CurveQty) + 1, 0.0);
  ApplyAxisScales();
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
  IsDisplay = true;
}

TLXXYChart::~TLXXYChart() {
  // The axes refer to the mark sources, which go with the members.
  delete Chart;
  Chart = nullptr;
  ControlElement->OnText = nullptr;
  for (TLXElement*& Input : YInputs) {
    delete Input;
    Input = nullptr;
  }
  delete ControlElement;
  ControlElement = nullptr;
}

TLXElement* TLXXYChart::ElemCreate() { return new TLXXYChart(ActiveSheetOwner()); }

void TLXXYChart::Register() { RegisterElementKind(sTypeName, &TLXXYChart::ElemCreate, &TLXXYChart::BuildSchema); }

// ---------------------------------------------------------------- sampling

void TLXXYChart::SetValue(double AValue) {
  TLXElement::SetValue(AValue);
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
  if (!Samples->Swap(OK)) return;
  AddRows();
  NotifyUpdateHook();
}

void TLXXYChart::AddRows() {
  std::span<const double> Row;
  bool OK = false;
  while (Samples->Get(Row, OK)) {
    const size_t Width = std::min(Row.size(), RowOut.size());
    std::copy_n(Row.begin(), Width, RowOut.begin());
    for (size_t N = 1; N < Width; ++N) Series[N - 1]->Add(RowOut[0], RowOut[N]);
  }
  for (TChartSeries* S : Series)
    if (S->Count() > MaxPoints) S->DeleteFront(TrimPoints);
  RepaintChart();
}

int TLXXYChart::PointCount(int Curve) const {
  if (Curve < 1 || Curve > MaxCurves) return 0;
  return int(Series[size_t(Curve - 1)]->Count());
}

void TLXXYChart::ClearCurves() {
  for (TChartSeries* S : Series) S->Clear();
  RepaintChart();
}

void TLXXYChart::ResetCurves() {
  ApplyXRange();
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
  UpdateDisplay();
  UpdateDisplay();
  ClearCurves();
  ApplyXRange();
  ApplyAxisScales();
}

// ---------------------------------------------------------------- control channel

void TLXXYChart::ControlText(TLXElement* Sender) {
  if (Sender == nullptr) return;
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

bool TLXXYChart::RunControl(const std::string& Text, double V) {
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
      ResetCurves();
      break;
    case 2:
      SetScaleXMin(V);
      break;
    case 3:
      SetScaleXMax(V);
      break;
    case 4:
      SetScaleYMin(V);
      break;
    case 5:
      SetScaleYMax(V);
      break;
    case 6:
      if (std::isfinite(V)) SetSpacingX(SpacingOf(V));
      break;
    case 7:
      if (std::isfinite(V)) SetSpacingY(SpacingOf(V));
      break;
    default:
      return false;
  }
  return true;
}

// ---------------------------------------------------------------- caption and layout

void TLXXYChart::UpdateCaption() { UpdateCaptionLabel(); }
void TLXXYChart::DefinitionChanged() { UpdateCaptionLabel(); }

void TLXXYChart::UpdateCaptionLabel() {
  if (!ShowName && !ShowUnit) {
    CaptionHeight = 0;
    CaptionLabel->hide();
  } else {
    std::string Caption;
    if (ShowName) Caption = Denom;
    if (ShowUnit && !Unit.empty()) Caption += ulxxychart::scaptionunit.Str() + Unit;
    CaptionLabel->setText(QString::fromStdString(Caption));
    CaptionHeight = GetTextHeight(CaptionLabel->font());
    CaptionLabel->resize(CaptionLabel->width(), CaptionHeight);
    CaptionLabel->show();
  }
  PanelResize(this);
}

void TLXXYChart::PanelResize(QObject*) {
  if (!Chart || !CaptionLabel) return;
  const int F = FrameWidth;
  CaptionLabel->setGeometry(F + 6, F + 3, width() - 2 * F - 6, CaptionLabel->height());
  if (CaptionHeight == 0)
    Chart->setGeometry(F, F, width() - 2 * F, height() - 2 * F);
  else
    Chart->setGeometry(F, F + CaptionHeight + 5, width() - 2 * F, height() - 2 * F - CaptionHeight - 6);
}

void TLXXYChart::LanguageChanged() {
  // The caption's joining word is translated too.
  if (ShowName || ShowUnit) UpdateCaptionLabel();
}

void TLXXYChart::ShowCompileState() {
  if (IsNested) return;
  TColor Color = clCompileInvalid;
  if (Disabled) {
    Color = clCompileEmpty;
  } else {
    bool AllEmpty = DefEmpty;
    bool AllOk = DefValid;
    for (int N = 1; N <= CurveQty; ++N) {
      const TLXElement* E = YInputs[size_t(N - 1)];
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

TLXElement* TLXXYChart::Clone() {
  auto* Copy = static_cast<TLXXYChart*>(CloneInto(ElemCreate()));
  XYChartEditElement = Copy;
  return Copy;
}

TEEListing* TLXXYChart::GetEditListing() {
  return XYChartListing ? XYChartListing : TLXElement::GetEditListing();
}

// ---------------------------------------------------------------- index helpers

int TLXXYChart::CurveIndex() {
  const uint32_t N = IndexedPropertyIndex;
  return N >= 1 && N <= uint32_t(MaxCurves) ? int(N) : 0;
}

int TLXXYChart::AxisIndex() {
  const uint32_t N = IndexedPropertyIndex;
  return N >= 1 && N <= uint32_t(MaxAxes) ? int(N) : 0;
}

// ---------------------------------------------------------------- curves

void TLXXYChart::GetCurveQty(int& V) {
  V = CurveQty;
  MarkCurveEntries();
}

void TLXXYChart::SetCurveQty(const int& V) {
  if (V == CurveQty) return;
  const int Qty = std::clamp(V, 1, MaxCurves);
  CurveQty = Qty;
  ApplyCurveQty();
  MarkCurveEntries();
}

void TLXXYChart::ApplyCurveQty() {
  for (int N = 1; N <= MaxCurves; ++N) Series[size_t(N - 1)]->Active = N <= CurveQty;
  {
    // Rows of the old width are dropped with the width.
    auto Guard = ValueGuard();
    Samples->SetWidth(CurveQty + 1);
    RowIn.assign(size_t(CurveQty) + 1, 0.0);
  }
  RowOut.assign(size_t(CurveQty) + 1, 0.0);
  RepaintChart();
}

void TLXXYChart::GetSourceY(std::string& S) const {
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

void TLXXYChart::GetCurveColor(TColor& C) const {
  if (const int N = CurveIndex()) C = FCurveColor[size_t(N - 1)];
}

void TLXXYChart::SetCurveColor(const TColor& C) {
  const int N = CurveIndex();
  if (N == 0) return;
  FCurveColor[size_t(N - 1)] = C;
  Series[size_t(N - 1)]->Color = TColorToQColor(C, QPalette::WindowText);
  RepaintChart();
  NotifyChanged();
}

void TLXXYChart::GetCurveStrength(int& V) const {
  if (const int N = CurveIndex()) V = FCurveStrength[size_t(N - 1)];
}

void TLXXYChart::SetCurveStrength(const int& V) {
  const int N = CurveIndex();
  if (N == 0) return;
  FCurveStrength[size_t(N - 1)] = std::clamp(V, 1, MaxStrength);
  Series[size_t(N - 1)]->LineWidth = FCurveStrength[size_t(N - 1)];
  RepaintChart();
  NotifyChanged();
}

void TLXXYChart::GetCurveAxis(int& V) const {
  const int N = CurveIndex();
  if (N == 0) return;
  const int A = FCurveAxis[size_t(N - 1)];
  V = A >= 1 && A <= AxisQty ? A : 1;
}

void TLXXYChart::SetCurveAxis(const int& V) {
  const int N = CurveIndex();
  if (N == 0) return;
  FCurveAxis[size_t(N - 1)] = V >= 1 && V <= AxisQty ? V : 1;
  Series[size_t(N - 1)]->SetYAxis(FCurveAxis[size_t(N - 1)] - 1);
  RepaintChart();
  NotifyChanged();
}

void TLXXYChart::GetLineVisible(bool& B) const { B = Series[0]->LineVisible; }

void TLXXYChart::SetLineVisible(const bool& B) {
  for (TChartSeries* S : Series) S->LineVisible = B;
  RepaintChart();
  NotifyChanged();
}

// ---------------------------------------------------------------- caption settings

void TLXXYChart::SetShowName(const bool& B) {
  ShowName = B;
  UpdateCaptionLabel();
  NotifyChanged();
}

void TLXXYChart::SetUnit(const std::string& S) {
  Unit = CutText(S, MaxUnitLength);
  UpdateCaptionLabel();
  NotifyChanged();
}

void TLXXYChart::SetShowUnit(const bool& B) {
  ShowUnit = B;
  UpdateCaptionLabel();
  NotifyChanged();
}

void TLXXYChart::GetFont(TFLFont& F) const { F = CaptionLabel->GetFLFont(); }

void TLXXYChart::SetFont(const TFLFont& F) {
  FAxisScaleFont[0] = F;
  FAxisScaleFont[1] = F;
  ApplyAxisLook(0);
  ApplyAxisLook(1);
  CaptionLabel->SetFLFont(F);
  UpdateCaptionLabel();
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

void TLXXYChart::RepaintChart() {
  if (Chart) Chart->update();
}

/*
 * Holds what the chart instruments share: one X axis, several Y axes and ten curves in a
 * TChartView, with their looks, ranges, mark spacing and control words. BuildChart must come
 * before the setters that touch axes, curves or mark sources, because they write through pointers
 * it fills. A look setter stores its value in a member array, copies it to the chart, repaints and
 * calls NotifyChanged. Indexed settings find their curve or axis through the shared
 * IndexedPropertyIndex, which has to be set before the call. Control texts are checked in
 * ControlText and carried out by RunControl through DispatchControl.
 */
#include "instruments/kinds/uChartKind.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/uConvert.h"
#include "core/uTextScan.h"
#include "instruments/base/uControlDispatch.h"
#include "widgets/uDrawHelpers.h"

namespace {

constexpr TColor clGrid = 0x808080;
constexpr TColor clChartBack = 0xF0F0F0;
constexpr TColor clCompileEmpty = 0xC0C0C0;
constexpr size_t MaxUnitLength = 10;

// Line and point colours of the ten curves ($BBGGRR).
constexpr std::array<TColor, TLXChartKind::MaxCurves> CurveColors{0x1C46F0, 0x926221, 0x0F8815, 0x4E34A7, 0x05CCFE,
                                                                  0x000040, 0x6A6A6A, 0x8000FF, 0xFF8000, 0xFFFF00};

// The control words in the order they are tried.
constexpr std::array<std::string_view, 8> ControlWords{"clear", "reset", "xmin",     "xmax",
                                                       "ymin",  "ymax",  "xspacing", "yspacing"};

QColor ToQColor(TColor C) { return TColorToQColor(C, QPalette::WindowText); }

// "axis1Titel" ... "axis6TitelFont": the per-axis family ("axisX..." is not).
bool IsAxisKey(const std::string& Key) {
  // The length test comes first so that Key[4] exists.
  return Key.size() > 4 && Key.compare(0, 4, "axis") == 0 && Key[4] >= '1' && Key[4] <= '9';
}

// The numbered sources ("source1", "sourceY1"), "curve1Color" and the others.
bool IsCurveKey(const std::string& Key) {
  if (Key.compare(0, 6, "source") == 0) return true;
  // One digit is enough to decide: "curve10Color" matches through its 1.
  return Key.size() > 5 && Key.compare(0, 5, "curve") == 0 && Key[5] >= '0' && Key[5] <= '9';
}

// A control value as an interval count: truncated toward zero, at least 1,
// and kept within int before the conversion, which would be undefined
// beyond it.
int SpacingOf(double V) {
  // 7.9 gives 7, 0.4 and -3 give 1, and 5e9 gives 2147483647. The value must be finite: NaN would
  // pass both comparisons and reach the conversion.
  const double T = std::trunc(V);
  if (T < 1) return 1;
  if (T > INT32_MAX) return INT32_MAX;
  return int(T);
}

std::unique_ptr<TFixedIntervalChartSource> NewMarkSource(int Count, double Min, double Max,
                                                         TCustomFormatMethod Format) {
  auto Source = std::make_unique<TFixedIntervalChartSource>();
  Source->IntervalMode = TIntervalMode::imDecimal;
  Source->SetIntervalCount(Count);
  Source->SetDefaultExtentMin(Min);
  Source->SetDefaultExtentMax(Max);
  Source->CustomFormatMethod = std::move(Format);
  return Source;
}

}  // namespace

TLXChartKind::TLXChartKind(QWidget* AOwner) : TLXElement(AOwner) {
  // Decimals, spacing and the axis looks keep X in slot 0 and Y axis N in slot N. FAxisLeft,
  // FYRange and the curve arrays have no X slot and keep number N in slot N - 1. These defaults
  // must stand before BuildChart copies them into the chart.
  Decimals.fill(MaxDecimals);
  FixedDecimals.fill(false);
  FSpacing.fill(5);
  FAxisLeft.fill(true);
  FAxisColor.fill(clBlack);
  FCurveColor = CurveColors;
  FCurveStrength.fill(1);
  FCurveAxis.fill(1);
  Frame->SetBrushColor(clChartBack);
}

// ---------------------------------------------------------------- set-up

void TLXChartKind::BuildChart(TChartOrder Order) {
  Chart = new TChartView(this);
  // The element is shown already: a child added now stays hidden unless told.
  Chart->show();
  // XAxis, YAxes and Series will point into this model, so they are valid only as long as Chart
  // lives.
  TChartModel& M = Chart->Model();
  M.Color = ToQColor(clChartBack);
  M.BackColor = ToQColor(FCurveBackColor);
  // One formatter serves all the mark sources; FormatMark tells them apart by address. It captures
  // this, so the sources must not be used after the element is gone.
  const auto Format = [this](const TChartMarkSource& Source, double Value, double Factor) {
    return FormatMark(Source, Value, Factor);
  };
  XAxis = &M.XAxis;
  XAxis->Visible = true;
  XAxis->GridVisible = true;
  XAxis->GridColor = ToQColor(clGrid);
  XAxis->HideOverlappingMarks = true;
  // A new chart's reference extent; the kinds move it with their X range.
  XMarkSource = NewMarkSource(FSpacing[0], 0, 10, Format);
  // The axis gets a plain pointer while the member keeps ownership, so replacing XMarkSource means
  // setting this pointer again.
  XAxis->MarkSource = XMarkSource.get();
  for (int N = 1; N <= MaxAxes; ++N) {
    const size_t I = size_t(N - 1);
    TChartAxis* A = &M.YAxes[I];
    YAxes[I] = A;
    // Y axis 1 alone starts visible and with grid lines. ApplyAxisQty shows further axes later but
    // leaves their grids off.
    A->Visible = N == 1;
    A->GridVisible = N == 1;
    A->GridColor = ToQColor(clGrid);
    A->HideOverlappingMarks = true;
    A->TitleDistance = 1;
    YMarkSources[I] = NewMarkSource(FSpacing[size_t(N)], YMin(N), YMax(N), Format);
    A->MarkSource = YMarkSources[I].get();
  }
  for (int N = 1; N <= MaxCurves; ++N) {
    TChartSeries* S = M.AddSeries(Order);
    // All the curves are made up front and the first is switched on, so later code can index
    // Series without asking how many are in use.
    S->Active = N == 1;
    S->LineVisible = true;
    S->PointsVisible = true;
    S->PointSize = 2;
    S->Color = ToQColor(FCurveColor[size_t(N - 1)]);
    S->LineWidth = FCurveStrength[size_t(N - 1)];
    // The series counts Y axes from 0 while FCurveAxis counts from 1; 0 here matches the default
    // of 1 there.
    S->SetYAxis(0);
    Series[size_t(N - 1)] = S;
  }
  // Comes last because ApplyAxisLook goes through XAxis and YAxes, which are filled by now. The
  // loop includes 0 for X and MaxAxes for the last Y axis.
  for (int K = 0; K <= MaxAxes; ++K) ApplyAxisLook(K);
}

void TLXChartKind::ApplyAxisLook(int K) {
  // K is 0 for X and the axis number for Y, so K = 3 reaches YAxes[2].
  TChartAxis* A = K == 0 ? XAxis : YAxes[size_t(K - 1)];
  const QFont Base = font();
  A->Title = QString::fromStdString(FAxisTitle[size_t(K)]);
  A->TitleVisible = FAxisShowTitle[size_t(K)];
  A->TitleFont = FLToFont(FAxisTitleFont[size_t(K)], Base);
  A->TitleColor = ToQColor(FAxisTitleFont[size_t(K)].Color);
  A->MarkFont = FLToFont(FAxisScaleFont[size_t(K)], Base);
  A->MarkColor = ToQColor(FAxisScaleFont[size_t(K)].Color);
  A->AxisColor = ToQColor(FAxisColor[size_t(K)]);
  // Only a Y axis has a side to choose, and its slot is one lower than in the other look arrays.
  if (K > 0) A->Left = FAxisLeft[size_t(K - 1)];
}

void TLXChartKind::SetScaleFonts(const TFLFont& F) {
  // Sets X and Y axis 1 together; the further Y axes keep their own fonts. Repainting and
  // NotifyChanged are left to the caller.
  FAxisScaleFont[0] = F;
  FAxisScaleFont[1] = F;
  ApplyAxisLook(0);
  ApplyAxisLook(1);
}

void TLXChartKind::RepaintChart() {
  // Before BuildChart there is no view to update.
  if (Chart) Chart->update();
}

// ---------------------------------------------------------------- curves

void TLXChartKind::ClearCurves() {
  for (TChartSeries* S : Series) S->Clear();
  RepaintChart();
}

int TLXChartKind::PointCount(int Curve) const {
  // Curves count from 1; a number outside the range has no points rather than being an error.
  if (Curve < 1 || Curve > MaxCurves) return 0;
  return int(Series[size_t(Curve - 1)]->Count());
}

void TLXChartKind::MarkCurveEntries(int Qty) {
  // Limits the written curve entries to the curves in use: with Qty 3, indexes up to 3 are saved
  // and 4 is not. Save is assigned both ways, so raising the count switches entries back on.
  if (!LXFileLoadSet) return;
  for (auto& Entry : LXFileLoadSet->Entries)
    if (Entry->Indexed && IsCurveKey(Entry->Key)) Entry->Save = Entry->Index <= Qty;
}

void TLXChartKind::GetCurveColor(TColor& C) const {
  // With an index that names no curve, C keeps what the caller put in it; the other indexed
  // getters behave the same way.
  if (const int N = CurveIndex()) C = FCurveColor[size_t(N - 1)];
}

void TLXChartKind::SetCurveColor(const TColor& C) {
  const int N = CurveIndex();
  // An index outside the curves changes nothing and sends no notification.
  if (N == 0) return;
  FCurveColor[size_t(N - 1)] = C;
  Series[size_t(N - 1)]->Color = ToQColor(C);
  RepaintChart();
  NotifyChanged();
}

void TLXChartKind::GetCurveStrength(int& V) const {
  if (const int N = CurveIndex()) V = FCurveStrength[size_t(N - 1)];
}

void TLXChartKind::SetCurveStrength(const int& V) {
  const int N = CurveIndex();
  if (N == 0) return;
  FCurveStrength[size_t(N - 1)] = std::clamp(V, 1, MaxStrength);
  // Taken from the stored, clamped value, so a request of 0 draws with width 1 and reads back as
  // 1.
  Series[size_t(N - 1)]->LineWidth = FCurveStrength[size_t(N - 1)];
  RepaintChart();
  NotifyChanged();
}

void TLXChartKind::GetCurveAxis(int& V) const {
  if (const int N = CurveIndex()) V = AxisNumberOf(N);
}

void TLXChartKind::SetCurveAxis(const int& V) {
  const int N = CurveIndex();
  if (N == 0) return;
  // With three axes, 2 is stored as 2 and passed to the series as 1, while 5 falls back to axis 1.
  FCurveAxis[size_t(N - 1)] = AxisIndexOf(V);
  Series[size_t(N - 1)]->SetYAxis(FCurveAxis[size_t(N - 1)] - 1);
  RepaintChart();
  NotifyChanged();
}

// ---------------------------------------------------------------- control channel

void TLXChartKind::ControlText(TLXElement* Sender) {
  // Once teardown has begun no new command may be dispatched, since it would work on this element.
  if (Sender == nullptr || FTearingDown) return;
  // Captured here, with the value the text goes with: by the time the GUI
  // thread runs the command, the channel may hold the next number.
  std::string Text = Sender->GetText();
  const double V = Sender->Value.load();
  bool Known = false;
  for (std::string_view Word : ControlWords)
    if (MatchAtNoCase(Text, Word, 1)) Known = true;
  // Texts that match no control word stop here, so ordinary channel traffic causes no dispatch.
  if (!Known) return;
  // The command carries its own text and number and does not go back to Sender.
  DispatchControl(this, [this, Text = std::move(Text), V] { RunControl(Text, V); });
}

bool TLXChartKind::RunControl(const std::string& Text, double V) {
  // Starts one past the last word, so a text without a match falls into default and returns false.
  // The case numbers are positions in ControlWords ("ymax" is 5), so table and switch must be
  // changed together. The first matching word wins.
  size_t Word = ControlWords.size();
  for (size_t I = 0; I < ControlWords.size(); ++I)
    if (MatchAtNoCase(Text, ControlWords[I], 1)) {
      Word = I;
      break;
    }
  switch (Word) {
    case 0: ClearCurves(); break;
    case 1: ControlReset(); break;
    case 2: ControlXMin(V); break;
    case 3: ControlXMax(V); break;
    case 4: SetScaleYMin(V); break;
    case 5: SetScaleYMax(V); break;
    case 6:
      // NaN and infinity are dropped here because SpacingOf needs a finite value; the spacing then
      // stays as it was.
      if (std::isfinite(V)) SetSpacingX(SpacingOf(V));
      break;
    case 7:
      if (std::isfinite(V)) SetSpacingY(SpacingOf(V));
      break;
    default: return false;
  }
  return true;
}

// ---------------------------------------------------------------- caption

void TLXChartKind::UpdateCaption() { RefreshCaption(); }
void TLXChartKind::DefinitionChanged() { RefreshCaption(); }

void TLXChartKind::SetUnit(const std::string& S) {
  Unit = CutText(S, MaxUnitLength);
  RefreshCaption();
  NotifyChanged();
}

void TLXChartKind::SetShowName(const bool& B) {
  ShowName = B;
  RefreshCaption();
  NotifyChanged();
}

void TLXChartKind::SetShowUnit(const bool& B) {
  ShowUnit = B;
  RefreshCaption();
  NotifyChanged();
}

void TLXChartKind::ShowCompileColor(bool OwnOk, std::span<TLXElement* const> Inputs) {
  // A nested element leaves its frame alone.
  if (IsNested) return;
  TColor Color = clCompileInvalid;
  if (Disabled) {
    Color = clCompileEmpty;
  } else {
    // The empty colour needs this definition and all inputs to be empty. The valid colour needs
    // OwnOk and each input valid or empty: one valid and one empty input still pass, one faulty
    // input leaves the invalid colour set above. Disabled overrides both.
    bool AllEmpty = DefEmpty;
    bool AllOk = OwnOk;
    for (const TLXElement* E : Inputs) {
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

int TLXChartKind::ShowCaption(QLabel* Label, const TResString& Joint) {
  // The result is the height PlaceChart takes as LabelHeight; 0 tells it that the chart may use
  // the whole area inside the frame.
  if (!ShowName && !ShowUnit) {
    Label->hide();
    return 0;
  }
  std::string Caption;
  if (ShowName) Caption = Denom;
  // An empty unit adds no joint either, so the name stands alone.
  if (ShowUnit && !Unit.empty()) Caption += Joint.Str() + Unit;
  Label->setText(QString::fromStdString(Caption));
  const int Height = GetTextHeight(Label->font());
  // PlaceChart reuses the label's height, so it has to be set here first.
  Label->resize(Label->width(), Height);
  Label->show();
  return Height;
}

void TLXChartKind::PlaceChart(QLabel* Label, int LabelHeight) {
  if (!Chart || !Label) return;
  // For an element of 200 by 100 with a frame of 2 and a label height of 15, the chart gets (2,
  // 22, 196, 75), ending one pixel above the lower frame. Without a caption it gets (2, 2, 196,
  // 96).
  const int F = FrameWidth;
  Label->setGeometry(F + 6, F + 3, width() - 2 * F - 6, Label->height());
  if (LabelHeight == 0)
    Chart->setGeometry(F, F, width() - 2 * F, height() - 2 * F);
  else
    Chart->setGeometry(F, F + LabelHeight + 5, width() - 2 * F, height() - 2 * F - LabelHeight - 6);
}

// ---------------------------------------------------------------- index helpers

int TLXChartKind::CurveIndex() {
  const uint32_t N = IndexedPropertyIndex;
  // Compared while still unsigned, so a huge index cannot turn negative in the conversion. 0 means
  // no curve, which lets callers test and use the number in one if.
  return N >= 1 && N <= uint32_t(MaxCurves) ? int(N) : 0;
}

int TLXChartKind::AxisIndex() {
  const uint32_t N = IndexedPropertyIndex;
  return N >= 1 && N <= uint32_t(MaxAxes) ? int(N) : 0;
}

int TLXChartKind::AxisNumberOf(int Curve) const {
  const int A = FCurveAxis[size_t(Curve - 1)];
  // Falls back to axis 1 for the answer only; the stored number is corrected in
  // UpdateAxisTransforms.
  return A >= 1 && A <= AxisQty ? A : 1;
}

int TLXChartKind::AxisIndexOf(int Number) const { return Number >= 1 && Number <= AxisQty ? Number : 1; }

// ---------------------------------------------------------------- axis count and transforms

void TLXChartKind::GetAxisQty(int& V) {
  V = AxisQty;
  // Reading the count also refreshes the Save flags of the axis entries, so they fit this
  // element's count.
  ApplyAxisQty();
}

void TLXChartKind::SetAxisQty(const int& V) {
  const int Qty = std::clamp(V, 1, MaxAxes);
  // Compared after clamping, so a request beyond MaxAxes changes nothing when the count is already
  // there.
  if (Qty == AxisQty) return;
  AxisQty = Qty;
  ApplyAxisQty();
  // Must follow the new AxisQty, because it moves curves off the axes that have just gone.
  UpdateAxisTransforms();
  NotifyChanged();
}

void TLXChartKind::ApplyAxisQty() {
  // Starts at 2 because axis 1 is shown by BuildChart and the count never falls below 1.
  for (int N = 2; N <= MaxAxes; ++N) YAxes[size_t(N - 1)]->Visible = N <= AxisQty;
  if (LXFileLoadSet)
    for (auto& Entry : LXFileLoadSet->Entries)
      if (Entry->Indexed && IsAxisKey(Entry->Key)) Entry->Save = Entry->Index <= AxisQty;
  RepaintChart();
}

void TLXChartKind::UpdateAxisTransforms() {
  for (int N = 1; N <= MaxCurves; ++N) {
    int32_t& A = FCurveAxis[size_t(N - 1)];
    // Going from four axes to two puts a curve on axis 3 onto axis 1. The old number is
    // overwritten, so raising the count again does not bring it back.
    if (A > AxisQty) A = 1;
    Series[size_t(N - 1)]->SetYAxis(A - 1);
  }
  for (int N = 1; N <= MaxAxes; ++N) {
    const size_t I = size_t(N - 1);
    // Transform and mark source must take the same range together, or the marks would no longer
    // fit the curves. Hidden axes are brought up to date too, ready for a larger AxisQty.
    YAxes[I]->Transform = TLinearAxisTransform::OntoUnit(YMin(N), YMax(N));
    YMarkSources[I]->SetAxisRange(FYRange[I].Lo(), FYRange[I].Hi());
  }
  RepaintChart();
}

// ---------------------------------------------------------------- ranges

void TLXChartKind::SetYMinOf(int Axis, double V) {
  // False ends the call without recalculating, repainting or notifying.
  if (!FYRange[size_t(Axis - 1)].SetMin(V)) return;
  // Runs before the transforms are rebuilt, so a range altered in YRangeChanged is still picked
  // up.
  YRangeChanged(Axis);
  UpdateAxisTransforms();
  NotifyChanged();
}

void TLXChartKind::SetYMaxOf(int Axis, double V) {
  if (!FYRange[size_t(Axis - 1)].SetMax(V)) return;
  YRangeChanged(Axis);
  UpdateAxisTransforms();
  NotifyChanged();
}

void TLXChartKind::GetAxisYMin(double& V) const {
  if (const int N = AxisIndex()) V = YMin(N);
}

void TLXChartKind::SetAxisYMin(const double& V) {
  if (const int N = AxisIndex()) SetYMinOf(N, V);
}

void TLXChartKind::GetAxisYMax(double& V) const {
  if (const int N = AxisIndex()) V = YMax(N);
}

void TLXChartKind::SetAxisYMax(const double& V) {
  if (const int N = AxisIndex()) SetYMaxOf(N, V);
}

// Works on the same stored range as the indexed setting of axis 1; the control words "ymin" and
// "ymax" end here and in SetScaleYMax.
void TLXChartKind::SetScaleYMin(const double& V) { SetYMinOf(1, V); }

void TLXChartKind::SetScaleYMax(const double& V) { SetYMaxOf(1, V); }

// ---------------------------------------------------------------- intervals and labels

void TLXChartKind::SetSpacing(int K, int V) {
  // Kept as given: the mark source draws a single mark for more than 1000.
  const int Count = std::max(V, 1);
  // The corrected count is what gets stored, so 0 or -4 reads back as 1.
  FSpacing[size_t(K)] = Count;
  if (K == 0) {
    XMarkSource->SetIntervalCount(Count);
    // Gives the kind the count actually in use, not the raw request. NotifyChanged is left to the
    // calling setters.
    XSpacingChanged(Count);
  } else {
    YMarkSources[size_t(K - 1)]->SetIntervalCount(Count);
  }
  RepaintChart();
}

void TLXChartKind::SetSpacingX(const int& V) {
  SetSpacing(0, V);
  NotifyChanged();
}

void TLXChartKind::SetSpacingY(const int& V) {
  SetSpacing(1, V);
  NotifyChanged();
}

void TLXChartKind::GetAxisYSpacing(int& V) const {
  if (const int N = AxisIndex()) V = FSpacing[size_t(N)];
}

void TLXChartKind::SetAxisYSpacing(const int& V) {
  const int N = AxisIndex();
  // A spacing for an axis beyond AxisQty is ignored, so the axis count must be set before the
  // spacings of the higher axes.
  if (N == 0 || N > AxisQty) return;
  SetSpacing(N, V);
  NotifyChanged();
}

void TLXChartKind::GetDecimals(int& V) const {
  const uint32_t N = IndexedPropertyIndex;
  // Here index 0 is valid and means X, unlike in AxisIndex, where 0 means no axis.
  if (N <= uint32_t(MaxAxes)) V = Decimals[N];
}

void TLXChartKind::SetDecimals(const int& V) {
  const uint32_t N = IndexedPropertyIndex;
  if (N > uint32_t(MaxAxes)) return;
  int D = V;
  ClampInt(D, 0, MaxDecimals);
  // Tested after clamping: a value above MaxDecimals causes no repaint or notification if the
  // maximum is already set.
  if (D == Decimals[N]) return;
  Decimals[N] = D;
  RepaintChart();
  NotifyChanged();
}

void TLXChartKind::GetFixedDecimals(bool& B) const {
  const uint32_t N = IndexedPropertyIndex;
  if (N <= uint32_t(MaxAxes)) B = FixedDecimals[N];
}

void TLXChartKind::SetFixedDecimals(const bool& B) {
  const uint32_t N = IndexedPropertyIndex;
  // The range test stands first because it guards the array access after it.
  if (N > uint32_t(MaxAxes) || B == FixedDecimals[N]) return;
  FixedDecimals[N] = B;
  RepaintChart();
  NotifyChanged();
}

std::string TLXChartKind::FormatMark(const TChartMarkSource& Source, double Value, double Factor) const {
  int K = -1;
  // The source's address decides which axis settings apply: 0 for X, N for Y axis N. Y axes beyond
  // AxisQty are not searched, so their marks get an empty text.
  if (&Source == XMarkSource.get()) {
    K = 0;
  } else {
    for (int N = 1; N <= AxisQty; ++N)
      if (&Source == YMarkSources[size_t(N - 1)].get()) K = N;
  }
  if (K < 0) return std::string();
  // A positive exponent of the factor adds that many places: 2 decimals and an exponent of 3 allow
  // 5. A negative one takes none away.
  const int Extra = std::max(0, DecimalExponent(Factor));
  return FormatDecimals(FloatToStrGeneral(Value), Decimals[size_t(K)] + Extra, FixedDecimals[size_t(K)]);
}

// ---------------------------------------------------------------- axis looks

template <class Field, class T>
void TLXChartKind::SetLook(Field& F, int K, size_t I, const T& V) {
  F[I] = V;
  ApplyAxisLook(K);
  RepaintChart();
  NotifyChanged();
}

// X has slot 0 in these arrays, so axis and slot are both 0 and IndexedPropertyIndex plays no
// part.
void TLXChartKind::SetXAxisTitle(const std::string& S) { SetLook(FAxisTitle, 0, 0, S); }
void TLXChartKind::SetShowXAchsLabel(const bool& B) { SetLook(FAxisShowTitle, 0, 0, B); }
void TLXChartKind::SetXAxisColor(const TColor& C) { SetLook(FAxisColor, 0, 0, C); }
void TLXChartKind::SetXAxisLabelFont(const TFLFont& F) { SetLook(FAxisScaleFont, 0, 0, F); }
void TLXChartKind::SetXAxisTitleFont(const TFLFont& F) { SetLook(FAxisTitleFont, 0, 0, F); }

void TLXChartKind::SetAxisTitel(const std::string& S) {
  // Slot 0 cannot be reached this way: index 0 gives no axis, so the X title is left alone.
  if (const int N = AxisIndex()) SetLook(FAxisTitle, N, size_t(N), S);
}

void TLXChartKind::SetAxisShowLabel(const bool& B) {
  if (const int N = AxisIndex()) SetLook(FAxisShowTitle, N, size_t(N), B);
}

void TLXChartKind::SetAxisLeft(const bool& B) {
  if (const int N = AxisIndex()) SetLook(FAxisLeft, N, size_t(N - 1), B);
}

void TLXChartKind::SetAxisColor(const TColor& C) {
  if (const int N = AxisIndex()) SetLook(FAxisColor, N, size_t(N), C);
}

void TLXChartKind::SetAxisScaleFont(const TFLFont& F) {
  if (const int N = AxisIndex()) SetLook(FAxisScaleFont, N, size_t(N), F);
}

void TLXChartKind::SetAxisTitelFont(const TFLFont& F) {
  if (const int N = AxisIndex()) SetLook(FAxisTitleFont, N, size_t(N), F);
}

void TLXChartKind::GetAxisTitel(std::string& S) const {
  if (const int N = AxisIndex()) S = FAxisTitle[size_t(N)];
}

void TLXChartKind::GetAxisShowLabel(bool& B) const {
  if (const int N = AxisIndex()) B = FAxisShowTitle[size_t(N)];
}

void TLXChartKind::GetAxisLeft(bool& B) const {
  // Reads one slot lower than the neighbouring getters, matching SetAxisLeft.
  if (const int N = AxisIndex()) B = FAxisLeft[size_t(N - 1)];
}

void TLXChartKind::GetAxisColor(TColor& C) const {
  if (const int N = AxisIndex()) C = FAxisColor[size_t(N)];
}

void TLXChartKind::GetAxisScaleFont(TFLFont& F) const {
  if (const int N = AxisIndex()) F = FAxisScaleFont[size_t(N)];
}

void TLXChartKind::GetAxisTitelFont(TFLFont& F) const {
  if (const int N = AxisIndex()) F = FAxisTitleFont[size_t(N)];
}

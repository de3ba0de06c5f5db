#pragma once
#include <QLabel>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/uFLFont.h"
#include "core/uFileLoader.h"
#include "core/uResString.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/chart/uChartView.h"
#include "instruments/chart/uFixedIntervalChartSource.h"
#include "instruments/chart/uTypedRange.h"

// What the chart kinds (time chart, XY chart) share: the chart control with
// one X axis and up to six Y axes, each mapped onto the plot's fixed band
// 0..1; up to ten curves; the axis and curve looks, Y ranges, intervals and
// decimals with their accessors; the control words; the caption layout.
//
// Everything here runs on the GUI thread, but for ControlText (the
// delivering thread).
class TLXChartKind : public TLXElement {
  Q_OBJECT

 public:
  static constexpr int MaxCurves = 10;
  static constexpr int MaxAxes = 6;
  static constexpr int MaxDecimals = 20;
  static constexpr int MaxStrength = 50;

  explicit TLXChartKind(QWidget* AOwner);

  void UpdateCaption() override;
  void DefinitionChanged() override;
  // Name and unit to the caption label, and the layout after it.
  virtual void RefreshCaption() = 0;

  // ---- fields
  TChartView* Chart = nullptr;
  int32_t AxisQty = 1;
  std::array<TChartSeries*, MaxCurves> Series{};
  TChartAxis* XAxis = nullptr;
  std::array<TChartAxis*, MaxAxes> YAxes{};
  // Index 0 is the X axis, n is Y axis n.
  std::array<int32_t, MaxAxes + 1> Decimals{};
  std::array<bool, MaxAxes + 1> FixedDecimals{};
  std::unique_ptr<TFixedIntervalChartSource> XMarkSource;
  std::array<std::unique_ptr<TFixedIntervalChartSource>, MaxAxes> YMarkSources;
  std::string Unit;
  bool ShowName = false;
  bool ShowUnit = false;

  // ---- operations
  // The control sub-element stored a text; on the delivering thread.
  void ControlText(TLXElement* Sender);
  // Runs the first control word Text begins with, with the control value V
  // (GUI thread). False when Text begins with none.
  bool RunControl(const std::string& Text, double V);
  void ClearCurves();
  int PointCount(int Curve) const;
  // The label of a mark of one of the seven fixed-interval sources.
  std::string FormatMark(const TChartMarkSource& Source, double Value, double Factor) const;
  // Curves to their Y axes (one beyond AxisQty falls back to axis 1) and
  // the Y ranges onto the plot's band.
  void UpdateAxisTransforms();
  // Y axes beyond AxisQty hidden, their entries not saved.
  void ApplyAxisQty();

  // Index helpers: the Y axis (1..AxisQty) curve n is drawn against, and
  // the axis a number binds to (1 for a number outside 1..AxisQty).
  int AxisNumberOf(int Curve) const;
  int AxisIndexOf(int Number) const;

  // ---- accessors; the indexed ones read IndexedPropertyIndex
  void GetCurveColor(TColor& C) const;
  void SetCurveColor(const TColor& C);
  void GetCurveStrength(int& V) const;
  void SetCurveStrength(const int& V);
  void GetCurveAxis(int& V) const;
  void SetCurveAxis(const int& V);
  void GetUnit(std::string& S) const { S = Unit; }
  void SetUnit(const std::string& S);
  void GetShowName(bool& B) const { B = ShowName; }
  void SetShowName(const bool& B);
  void GetShowUnit(bool& B) const { B = ShowUnit; }
  void SetShowUnit(const bool& B);
  void GetCurveBackColor(TColor& C) const { C = FCurveBackColor; }
  void GetXAxisTitle(std::string& S) const { S = FAxisTitle[0]; }
  void SetXAxisTitle(const std::string& S);
  void GetShowXAchsLabel(bool& B) const { B = FAxisShowTitle[0]; }
  void SetShowXAchsLabel(const bool& B);
  void GetXAxisColor(TColor& C) const { C = FAxisColor[0]; }
  void SetXAxisColor(const TColor& C);
  void GetXAxisLabelFont(TFLFont& F) const { F = FAxisScaleFont[0]; }
  void SetXAxisLabelFont(const TFLFont& F);
  void GetXAxisTitleFont(TFLFont& F) const { F = FAxisTitleFont[0]; }
  void SetXAxisTitleFont(const TFLFont& F);
  void GetSpacingX(int& V) const { V = FSpacing[0]; }
  void SetSpacingX(const int& V);
  void GetDecimals(int& V) const;
  void SetDecimals(const int& V);
  void GetFixedDecimals(bool& B) const;
  void SetFixedDecimals(const bool& B);
  void GetAxisQty(int& V);
  void SetAxisQty(const int& V);
  void GetAxisTitel(std::string& S) const;
  void SetAxisTitel(const std::string& S);
  void GetAxisShowLabel(bool& B) const;
  void SetAxisShowLabel(const bool& B);
  void GetAxisLeft(bool& B) const;
  void SetAxisLeft(const bool& B);
  void GetAxisYMin(double& V) const;
  void SetAxisYMin(const double& V);
  void GetAxisYMax(double& V) const;
  void SetAxisYMax(const double& V);
  void GetAxisYSpacing(int& V) const;
  void SetAxisYSpacing(const int& V);
  void GetAxisColor(TColor& C) const;
  void SetAxisColor(const TColor& C);
  void GetAxisScaleFont(TFLFont& F) const;
  void SetAxisScaleFont(const TFLFont& F);
  void GetAxisTitelFont(TFLFont& F) const;
  void SetAxisTitelFont(const TFLFont& F);
  // Y axis 1, for the property page and the control commands.
  void GetScaleYMin(double& V) const { V = YMin(1); }
  void SetScaleYMin(const double& V);
  void GetScaleYMax(double& V) const { V = YMax(1); }
  void SetScaleYMax(const double& V);
  void GetSpacingY(int& V) const { V = FSpacing[1]; }
  void SetSpacingY(const int& V);

  // Y axis n's range as typed (1..6), and its doubles.
  const TTypedRange& YRangeOf(int Axis) const { return FYRange[size_t(Axis - 1)]; }
  double YMin(int Axis) const { return YRangeOf(Axis).LoValue(); }
  double YMax(int Axis) const { return YRangeOf(Axis).HiValue(); }
  double YSpan(int Axis) const { return YRangeOf(Axis).SpanValue(); }

 protected:
  // The chart control with its axes, mark sources and series in the
  // curves' order.
  void BuildChart(TChartOrder Order);
  // Title, fonts and colour of axis K (0 = X axis) to the control.
  void ApplyAxisLook(int K);
  // The font of the X axis's and Y axis 1's marks.
  void SetScaleFonts(const TFLFont& F);
  // Interval count of axis K (0 = X axis), at least 1.
  void SetSpacing(int K, int V);
  void RepaintChart();
  // Shows name and unit in Label (or hides it); its height, 0 when hidden.
  int ShowCaption(QLabel* Label, const TResString& Joint);
  // Label over the chart, the chart in the rest of the frame.
  void PlaceChart(QLabel* Label, int LabelHeight);
  // Marks the numbered curve entries up to Qty to be saved.
  void MarkCurveEntries(int Qty);
  // The frame's colour for the compile state: OwnOk for the chart's own
  // formula, and the hidden curve inputs in use.
  void ShowCompileColor(bool OwnOk, std::span<TLXElement* const> Inputs);

  // The kinds' own parts of the shared operations.
  virtual void ControlReset() = 0;
  virtual void ControlXMin(double V) = 0;
  virtual void ControlXMax(double V) = 0;
  virtual void XSpacingChanged(int) {}
  virtual void YRangeChanged(int) {}

  // The curve (1..10) or Y axis (1..6) number IndexedPropertyIndex selects, or 0.
  static int CurveIndex();
  static int AxisIndex();

  TColor FCurveBackColor = 0xFFFFFF;
  // Index 0: the X axis; 1..6: the Y axes.
  std::array<std::string, MaxAxes + 1> FAxisTitle;
  std::array<bool, MaxAxes + 1> FAxisShowTitle{};
  std::array<TColor, MaxAxes + 1> FAxisColor{};
  std::array<TFLFont, MaxAxes + 1> FAxisScaleFont;
  std::array<TFLFont, MaxAxes + 1> FAxisTitleFont;
  // Set by the range rules only (SetMin, SetMax).
  std::array<TTypedRange, MaxAxes> FYRange{{{0, 10}, {0, 10}, {0, 10}, {0, 10}, {0, 10}, {0, 10}}};
  std::array<int32_t, MaxAxes + 1> FSpacing{};
  std::array<bool, MaxAxes> FAxisLeft{};
  std::array<TColor, MaxCurves> FCurveColor{};
  std::array<int32_t, MaxCurves> FCurveStrength{};
  std::array<int32_t, MaxCurves> FCurveAxis{};  // 1..AxisQty
  std::atomic<bool> FTearingDown{false};

 private:
  // Stores a look setting of axis K at F[I] and shows it.
  template <class Field, class T>
  void SetLook(Field& F, int K, size_t I, const T& V);
  void SetYMinOf(int Axis, double V);
  void SetYMaxOf(int Axis, double V);
};

namespace chartkind {

// One entry of a numbered family; only the first item's is saved at first.
template <class C, class E, class G, class S>
void AddIndexed(const std::string& Key, int N, G Get, S Set, bool Saved) {
  E* Entry = E::Create(Key)->template Bind<C>(Get, Set);
  Entry->Index = N;
  Entry->Indexed = true;
  Entry->Save = Saved;
}

// "curve1Color" ... "curve10Strength".
template <class C>
void AddCurveLookEntries() {
  for (int N = 1; N <= C::MaxCurves; ++N)
    AddIndexed<C, TFLEColor>("curve" + std::to_string(N) + "Color", N, &C::GetCurveColor, &C::SetCurveColor, N == 1);
  for (int N = 1; N <= C::MaxCurves; ++N)
    AddIndexed<C, TFLEInteger>("curve" + std::to_string(N) + "Strength", N, &C::GetCurveStrength, &C::SetCurveStrength,
                               N == 1);
}

// From "unit" to "showUnit".
template <class C>
void AddCaptionEntries() {
  TFLEString::Create("unit")->Bind<C>(&C::GetUnit, &C::SetUnit);
  AddPositionEntry();
  AddSizeEntry();
  TFLEBool::Create<C>("showName", &C::GetShowName, &C::SetShowName);
  TFLEBool::Create<C>("showUnit", &C::GetShowUnit, &C::SetShowUnit);
}

// From "controlSource" to "showXAchsLabel".
template <class C>
void AddLookEntries() {
  TFLEString::Create("controlSource")->Bind<C>(&C::GetControlSource, &C::SetControlSource);
  TFLEFont::Create("font")->Bind<C>(&C::GetFont, &C::SetFont);
  TFLEColor::Create("bckGndColor")->Bind<C>(&TLXElement::GetBckGndColor, &C::SetBckGndColor);
  TFLEColor::Create("curveBackColor")->Bind<C>(&C::GetCurveBackColor, &C::SetCurveBackColor);
  AddFrameColorEntry();
  AddFrameWidthEntry();
  TFLEString::Create("xAxisTitle")->Bind<C>(&C::GetXAxisTitle, &C::SetXAxisTitle);
  TFLEBool::Create<C>("showXAchsLabel", &C::GetShowXAchsLabel, &C::SetShowXAchsLabel);
}

// After the kind's own X range: "spacingX" and the X axis's decimals.
template <class C>
void AddXAxisScaleEntries() {
  TFLEInteger::Create("spacingX")->Bind<C>(&C::GetSpacingX, &C::SetSpacingX);
  AddIndexed<C, TFLEInteger>("axisXDecimal", 0, &C::GetDecimals, &C::SetDecimals, true);
  AddIndexed<C, TFLEBool>("axisXFixDecimal", 0, &C::GetFixedDecimals, &C::SetFixedDecimals, true);
}

// From "xAxisColor" to the end: the X axis's looks, the Y axes, the curves' axes.
template <class C>
void AddAxisEntries() {
  TFLEColor::Create("xAxisColor")->Bind<C>(&C::GetXAxisColor, &C::SetXAxisColor);
  TFLEFont::Create("xAxisLabelFont")->Bind<C>(&C::GetXAxisLabelFont, &C::SetXAxisLabelFont);
  TFLEFont::Create("xAxisTitleFont")->Bind<C>(&C::GetXAxisTitleFont, &C::SetXAxisTitleFont);
  TFLEInteger::Create("axisQty")->Bind<C>(&C::GetAxisQty, &C::SetAxisQty);
  for (int N = 1; N <= C::MaxAxes; ++N) {
    const std::string A = "axis" + std::to_string(N);
    const bool On = N == 1;
    AddIndexed<C, TFLEString>(A + "Titel", N, &C::GetAxisTitel, &C::SetAxisTitel, On);
    AddIndexed<C, TFLEBool>(A + "ShowLabel", N, &C::GetAxisShowLabel, &C::SetAxisShowLabel, On);
    AddIndexed<C, TFLEBool>(A + "Left", N, &C::GetAxisLeft, &C::SetAxisLeft, On);
    AddIndexed<C, TFLEReal>(A + "YMin", N, &C::GetAxisYMin, &C::SetAxisYMin, On);
    AddIndexed<C, TFLEReal>(A + "YMax", N, &C::GetAxisYMax, &C::SetAxisYMax, On);
    AddIndexed<C, TFLEInteger>(A + "YSpacing", N, &C::GetAxisYSpacing, &C::SetAxisYSpacing, On);
    AddIndexed<C, TFLEInteger>(A + "Decimal", N, &C::GetDecimals, &C::SetDecimals, On);
    AddIndexed<C, TFLEBool>(A + "FixDecimal", N, &C::GetFixedDecimals, &C::SetFixedDecimals, On);
    AddIndexed<C, TFLEColor>(A + "color", N, &C::GetAxisColor, &C::SetAxisColor, On);
    AddIndexed<C, TFLEFont>(A + "ScaleFont", N, &C::GetAxisScaleFont, &C::SetAxisScaleFont, On);
    AddIndexed<C, TFLEFont>(A + "TitelFont", N, &C::GetAxisTitelFont, &C::SetAxisTitelFont, On);
  }
  for (int N = 1; N <= C::MaxCurves; ++N)
    AddIndexed<C, TFLEInteger>("curve" + std::to_string(N) + "axis", N, &C::GetCurveAxis, &C::SetCurveAxis, N == 1);
}

}  // namespace chartkind

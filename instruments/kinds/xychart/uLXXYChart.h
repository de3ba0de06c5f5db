#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/uBuffer.h"
#include "core/uFLFont.h"
#include "core/uResString.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/chart/uChartView.h"
#include "instruments/chart/uFixedIntervalChartSource.h"
#include "instruments/kinds/uKindParts.h"

namespace ulxxychart {
// Between the name and the unit in the caption ("Temp in °C").
inline TResString scaptionunit{"ulxxychart.scaptionunit", " in "};
}  // namespace ulxxychart

class TLXXYChart;

// The settings schema of every XY chart ("LXXYCHART"), its property page
// (null until the editor builds it) and the element the page is bound to.
extern TFLSet* XYChartSchema;
inline TEEListing* XYChartListing = nullptr;
inline TLXXYChart* XYChartEditElement = nullptr;

// Plots up to ten curves of points (x, y): the chart's own formula gives X,
// each curve's hidden input its Y. Every X value adds one point to every
// shown curve, with the Y values received last. One X axis and up to six Y
// axes, each mapped onto the plot's fixed band 0..1.
//
// Threads: SetValue runs on the delivering thread under the channel store's
// value lock; it writes RowIn and hands it to Samples. RowIn is touched only
// under that lock, also on the GUI thread. The control sub-element's text
// arrives on the delivering thread; ControlText captures the command with
// the control value and hands it to the GUI thread without waiting.
// Everything else runs on the GUI thread.
class TLXXYChart : public TLXElement {
  Q_OBJECT

 public:
  static constexpr int MaxCurves = 10;
  static constexpr int MaxAxes = 6;
  static constexpr int BufferRows = 1000;
  static constexpr int MaxSpacing = 1000;
  static constexpr int MaxDecimals = 20;
  static constexpr int MaxStrength = 50;
  // Per curve; one step beyond drops the oldest tenth at once.
  static constexpr size_t MaxPoints = 1000000;
  static constexpr size_t TrimPoints = MaxPoints / 10;

  explicit TLXXYChart(QWidget* AOwner);
  ~TLXXYChart() override;

  static TLXElement* ElemCreate();
  static void BuildSchema();
  // Registers the kind with the element base.
  static void Register();

  // ---- fields
  TChartView* Chart = nullptr;
  int32_t CurveQty = 1;
  int32_t AxisQty = 1;
  std::array<TChartSeries*, MaxCurves> Series{};
  std::array<TLXElement*, MaxCurves> YInputs{};
  TAttachedLXElement* ControlElement = nullptr;
  std::unique_ptr<TRealArrayBuffer> Samples;
  std::vector<double> RowIn;   // under the value lock
  std::vector<double> RowOut;  // GUI thread
  TKindLabel* CaptionLabel = nullptr;
  int32_t CaptionHeight = 0;
  std::string Unit;
  bool ShowName = false;
  bool ShowUnit = false;

  // Axes: index 0 of Decimals and FixedDecimals is the X axis, n is Y axis n.
  double XMin = 0.0, XMax = 20.0, XSpan = 20.0;
  std::array<double, MaxAxes> YMin{}, YMax{}, YSpan{};
  std::array<int32_t, MaxAxes + 1> Decimals{};
  std::array<bool, MaxAxes + 1> FixedDecimals{};
  TChartAxis* XAxis = nullptr;
  std::array<TChartAxis*, MaxAxes> YAxes{};
  std::unique_ptr<TFixedIntervalChartSource> XMarkSource;
  std::array<std::unique_ptr<TFixedIntervalChartSource>, MaxAxes> YMarkSources;

  // ---- virtual operations of the element base
  void SetValue(double AValue) override;
  void UpdateDisplay() override;
  void ResetToInitial() override;
  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;
  TEEListing* GetEditListing() override;
  void LanguageChanged() override;
  void ShowCompileState() override;

  // ---- operations
  // The control sub-element stored a text; on the delivering thread.
  void ControlText(TLXElement* Sender);
  // Runs the first control word Text begins with, with the control value V
  // (GUI thread). False when Text begins with none.
  bool RunControl(const std::string& Text, double V);
  void ClearCurves();
  void ResetCurves();
  void ApplyCurveQty();
  void MarkCurveEntries();
  void UpdateAxisVisibility();
  void ApplyXRange();
  void ApplyAxisScales();
  void UpdateCaptionLabel();
  // The label of a mark of one of the seven mark sources.
  std::string FormatMarkText(const TChartMarkSource& Source, double Value, double ZoomFactor) const;
  int PointCount(int Curve) const;

  // ---- accessors; the indexed ones read IndexedPropertyIndex
  void GetCurveQty(int& V);
  void SetCurveQty(const int& V);
  void GetSourceY(std::string& S) const;
  void SetSourceY(const std::string& S);
  void GetCurveColor(TColor& C) const;
  void SetCurveColor(const TColor& C);
  void GetCurveStrength(int& V) const;
  void SetCurveStrength(const int& V);
  void GetCurveAxis(int& V) const;
  void SetCurveAxis(const int& V);
  void GetControlSource(std::string& S) const;
  void SetControlSource(const std::string& S);
  void GetLineVisible(bool& B) const;
  void SetLineVisible(const bool& B);
  void GetShowName(bool& B) const { B = ShowName; }
  void SetShowName(const bool& B);
  void GetUnit(std::string& S) const { S = Unit; }
  void SetUnit(const std::string& S);
  void GetShowUnit(bool& B) const { B = ShowUnit; }
  void SetShowUnit(const bool& B);
  void GetFont(TFLFont& F) const;
  void SetFont(const TFLFont& F);
  void SetBckGndColor(const TColor& C);
  void GetCurveBackColor(TColor& C) const { C = FCurveBackColor; }
  void SetCurveBackColor(const TColor& C);

  void GetScaleXMin(double& V) const { V = XMin; }
  void SetScaleXMin(const double& V);
  void GetScaleXMax(double& V) const { V = XMax; }
  void SetScaleXMax(const double& V);
  void GetAxisYMin(double& V) const;
  void SetAxisYMin(const double& V);
  void GetAxisYMax(double& V) const;
  void SetAxisYMax(const double& V);
  void GetScaleYMin(double& V) const { V = YMin[0]; }
  void SetScaleYMin(const double& V);
  void GetScaleYMax(double& V) const { V = YMax[0]; }
  void SetScaleYMax(const double& V);
  void GetSpacingX(int& V) const { V = FSpacing[0]; }
  void SetSpacingX(const int& V);
  void GetSpacingY(int& V) const { V = FSpacing[1]; }
  void SetSpacingY(const int& V);
  void GetAxisYSpacing(int& V) const;
  void SetAxisYSpacing(const int& V);
  void GetDecimals(int& V) const;
  void SetDecimals(const int& V);
  void GetFixedDecimals(bool& B) const;
  void SetFixedDecimals(const bool& B);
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
  void GetAxisQty(int& V);
  void SetAxisQty(const int& V);
  void GetAxisTitel(std::string& S) const;
  void SetAxisTitel(const std::string& S);
  void GetAxisShowLabel(bool& B) const;
  void SetAxisShowLabel(const bool& B);
  void GetAxisLeft(bool& B) const;
  void SetAxisLeft(const bool& B);
  void GetAxisColor(TColor& C) const;
  void SetAxisColor(const TColor& C);
  void GetAxisScaleFont(TFLFont& F) const;
  void SetAxisScaleFont(const TFLFont& F);
  void GetAxisTitelFont(TFLFont& F) const;
  void SetAxisTitelFont(const TFLFont& F);

 private:
  void BuildChart();
  // Title, fonts and colours of axis K (0 = X axis) to the control.
  void ApplyAxisLook(int K);
  // The range rules; false (nothing changed) for a value that is not finite
  // or a result without a finite positive span.
  static bool MinimumRule(double V, double& Lo, double& Hi, double& Span);
  static bool MaximumRule(double V, double& Lo, double& Hi, double& Span);
  void SetYMinOf(int Axis, double V);
  void SetYMaxOf(int Axis, double V);
  // Interval count of axis K (0 = X axis), kept within 1..MaxSpacing.
  void SetSpacing(int K, int V);
  void AddRows();
  void RepaintChart();
  // The curve (1..10) or Y axis (1..6) number IndexedPropertyIndex selects, or 0.
  static int CurveIndex();
  static int AxisIndex();

  TColor FCurveBackColor = 0xFFFFFF;
  std::array<TColor, MaxCurves> FCurveColor{};
  std::array<int32_t, MaxCurves> FCurveStrength{};
  std::array<int32_t, MaxCurves> FCurveAxis{};  // 1..AxisQty
  std::array<std::string, MaxAxes + 1> FAxisTitle;
  std::array<bool, MaxAxes + 1> FAxisShowTitle{};
  std::array<TColor, MaxAxes + 1> FAxisColor{};
  std::array<TFLFont, MaxAxes + 1> FAxisScaleFont;
  std::array<TFLFont, MaxAxes + 1> FAxisTitleFont;
  std::array<int32_t, MaxAxes + 1> FSpacing{};
  std::array<bool, MaxAxes> FAxisLeft{};
};

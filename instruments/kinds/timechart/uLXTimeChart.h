#pragma once
#include <QLabel>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/uBuffer.h"
#include "core/uDateTime.h"
#include "core/uFLFont.h"
#include "core/uResString.h"
#include "core/uThreadedTimer.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/chart/uChartView.h"
#include "instruments/chart/uDateTimeChartSource.h"
#include "instruments/chart/uFixedIntervalChartSource.h"

namespace ulxtimechart {
// Between the name and the unit in the caption ("Temperatur in °C").
inline TResString scaptionunit{"ulxtimechart.scaptionunit", " in "};
}  // namespace ulxtimechart

// The settings schema of every time chart ("LXTIMECHART").
extern TFLSet* TimeChartSchema;

// Records up to ten formulas over time as curves against a scrolling time
// axis, with up to six Y axes.
//
// Threads: the sampling timer's thread runs TimerTick; it evaluates the
// curves through the channel store (value lock), owns Sample and SampleTime
// and hands rows to the GUI thread through SampleBuffer. The control
// sub-element's text arrives on whatever thread delivers it; ControlText
// captures the command with the control value and hands it to the GUI thread
// without waiting (DispatchControl). Everything else runs on the GUI thread.
class TLXTimeChart : public TLXElement {
  Q_OBJECT

 public:
  static constexpr int MaxCurves = 10;
  static constexpr int MaxAxes = 6;
  static constexpr int MaxPoints = 100000;  // per curve, before trimming
  static constexpr int TrimPoints = 5000;
  static constexpr int BufferRows = 100;
  static constexpr int MaxSpacing = 1000;
  static constexpr int MaxDecimals = 20;
  static constexpr double MinDutycycle = 0.01;
  static constexpr double MaxDutycycle = 60.0;

  explicit TLXTimeChart(QWidget* AOwner);
  // Stops and joins the sampling timer before anything it reads goes.
  ~TLXTimeChart() override;

  static TLXElement* ElemCreate();
  static void BuildSchema();
  // Registers the kind with the element base.
  static void Register();

  // ---- fields
  TChartView* Chart = nullptr;
  std::atomic<int32_t> CurveQty{1};
  int32_t AxisQty = 1;
  std::array<TChartSeries*, MaxCurves> Series{};
  std::array<TLXElement*, MaxCurves - 1> CurveElem{};  // curves 2..10
  TAttachedLXElement* ControlElem = nullptr;
  std::unique_ptr<TDateTimeIntervalChartSource> TimeMarkSource;
  TChartAxis* XAxis = nullptr;
  std::array<TChartAxis*, MaxAxes> YAxis{};
  std::array<double, MaxAxes> YMin{}, YMax{}, YSpan{};
  std::array<int32_t, MaxAxes + 1> Decimals{};  // 0 = time axis
  std::array<bool, MaxAxes + 1> FixDecimals{};
  std::unique_ptr<TFixedIntervalChartSource> XMarkSource;
  std::array<std::unique_ptr<TFixedIntervalChartSource>, MaxAxes> YMarkSource;
  QLabel* NameLabel = nullptr;
  std::atomic<double> Dutycycle{0.2};
  // Written by the sampling thread only; read anywhere.
  std::atomic<double> SampleTime{0.0};
  double TMin = 0.0, TMax = 20.0;
  double WinMin = 0.0, WinMax = 20.0;
  double TSpan = 20.0;
  double PendingShift = 0.0;
  TDateTime StartDate = 0.0;
  std::unique_ptr<TDoubleArrayBuffer> SampleBuffer;
  std::vector<double> Sample;  // sampling thread only
  std::vector<double> Row;     // GUI thread only
  std::unique_ptr<TThreadedTimer> SampleTimer;
  std::string Unit;
  bool ShowName = false;
  bool ShowUnit = false;
  int32_t LabelHeight = 0;
  std::atomic<bool> UseTimeDate{false};

  // ---- virtual operations of the element base
  void UpdateDisplay() override;
  void ResetToInitial() override;
  void StreamStart() override;
  void StreamStop() override;
  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;
  TEEListing* GetEditListing() override;
  void LanguageChanged() override;
  void ShowCompileState() override;

  // ---- operations
  // The sampling step, on the timer's thread (tests call it by hand).
  void TimerTick(int64_t Elapsed);
  // The control sub-element stored a text; on the delivering thread.
  void ControlText(TLXElement* Sender);
  // Runs one control word with the control value V; GUI thread. False when
  // the text begins with no command word.
  bool RunControl(const std::string& Text, double V);
  void ClearCurves();
  void RestartTimeWindow();
  void SetTimeWindow(double From, double To);
  // Curve n (1..10): deletes its oldest TrimPoints points when it holds that many.
  void TrimCurve(int Curve);
  void RefreshCaption();
  void UpdateAxisTransforms();
  // Label of a mark of one of the fixed-interval sources.
  std::string FormatMark(const TChartMarkSource& Source, double Value, double Factor) const;
  // The sample time as the GUI thread sees it: 0 while a restart waits for
  // the sampling thread.
  double CurrentSampleTime() const;
  int PointCount(int Curve) const;
  // Whether the user has zoomed or panned the view.
  bool Zoomed() const;

  // ---- accessors; the indexed ones read IndexedPropertyIndex
  void GetCurveQty(int& V);
  void SetCurveQty(const int& V);
  void ApplyCurveQty();
  void ActivateCurveEntries();
  void GetAxisQty(int& V);
  void SetAxisQty(const int& V);
  void ApplyAxisQty();
  void GetCurveSource(std::string& S) const;
  void SetCurveSource(const std::string& S);
  void GetControlSource(std::string& S) const;
  void SetControlSource(const std::string& S);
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
  void GetDutycycle(double& V) const { V = Dutycycle.load(); }
  void SetDutycycle(const double& V);
  void GetUseTimeDate(bool& B) const { B = UseTimeDate.load(); }
  void SetUseTimeDate(const bool& B);
  void ApplyTimeMode();
  void GetFont(TFLFont& F) const { F = FCaptionFont; }
  void SetFont(const TFLFont& F);
  void SetBckGndColor(const TColor& C);
  void GetCurveBackColor(TColor& C) const { C = FCurveBackColor; }
  void SetCurveBackColor(const TColor& C);
  void GetXAxisTitle(std::string& S) const { S = FAxisTitle[0]; }
  void SetXAxisTitle(const std::string& S);
  void GetShowXAchsLabel(bool& B) const { B = FAxisShowTitle[0]; }
  void SetShowXAchsLabel(const bool& B);
  void GetScaleTMin(double& V) const { V = TMin; }
  void SetScaleTMin(const double& V);
  void GetScaleTMax(double& V) const { V = TMax; }
  void SetScaleTMax(const double& V);
  void GetSpacingX(int& V) const { V = FSpacing[0]; }
  void SetSpacingX(const int& V);
  void GetDecimals(int& V) const;
  void SetDecimals(const int& V);
  void GetFixedDecimals(bool& B) const;
  void SetFixedDecimals(const bool& B);
  void GetXAxisColor(TColor& C) const { C = FAxisColor[0]; }
  void SetXAxisColor(const TColor& C);
  void GetXAxisLabelFont(TFLFont& F) const { F = FAxisScaleFont[0]; }
  void SetXAxisLabelFont(const TFLFont& F);
  void GetXAxisTitleFont(TFLFont& F) const { F = FAxisTitleFont[0]; }
  void SetXAxisTitleFont(const TFLFont& F);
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
  void GetScaleYMin(double& V) const { V = YMin[0]; }
  void SetScaleYMin(const double& V);
  void GetScaleYMax(double& V) const { V = YMax[0]; }
  void SetScaleYMax(const double& V);
  void GetSpacingY(int& V) const { V = FSpacing[1]; }
  void SetSpacingY(const int& V);

  // Index helpers: the Y axis (1..AxisQty) curve n is drawn against, and
  // the axis a number binds to (1 for a number outside 1..AxisQty).
  int AxisNumberOf(int Curve) const;
  int AxisIndexOf(int Number) const;

 private:
  void BuildChart();
  // Title, fonts and colour of axis k (0 = time axis) to the control.
  void ApplyAxisLook(int Axis);
  // The time axis's mark source for the time mode.
  void ApplyXMarks();
  void ApplyYExtent(int Axis);
  void SetYRange(int Axis, double Min, double Max);
  void SetSpacing(int Axis, int V);
  void RepaintChart();
  void ShiftWindow();
  void AddRows();
  // The curve number (1..10) IndexedPropertyIndex selects, or 0.
  static int CurveIndex();
  // The Y axis number (1..6) IndexedPropertyIndex selects, or 0.
  static int AxisIndex();

  TFLFont FCaptionFont;
  TColor FCurveBackColor = 0xFFFFFF;
  // Index 0: the time axis; 1..6: the Y axes.
  std::array<std::string, MaxAxes + 1> FAxisTitle;
  std::array<bool, MaxAxes + 1> FAxisShowTitle{};
  std::array<TColor, MaxAxes + 1> FAxisColor{};
  std::array<TFLFont, MaxAxes + 1> FAxisScaleFont;
  std::array<TFLFont, MaxAxes + 1> FAxisTitleFont;
  std::array<int32_t, MaxAxes + 1> FSpacing{};
  std::array<bool, MaxAxes> FAxisLeft{};
  std::array<TColor, MaxCurves> FCurveColor{};
  std::array<int32_t, MaxCurves> FCurveStrength{};
  std::array<int32_t, MaxCurves> FCurveAxis{};  // 1..6
  // A restart asks the sampling thread to put SampleTime back to 0.
  std::atomic<bool> FSampleTimeReset{false};
  std::atomic<bool> FTearingDown{false};
};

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
#include "instruments/chart/uDateTimeChartSource.h"
#include "instruments/kinds/uChartKind.h"

namespace ulxtimechart {
// Between the name and the unit in the caption ("Temperatur in °C").
inline TResString scaptionunit{"ulxtimechart.scaptionunit", " in "};
}  // namespace ulxtimechart

class TLXTimeChart;

// The settings schema of every time chart ("LXTIMECHART"), its property page
// (null until the editor builds it) and the element the page is bound to.
inline TFLSet* TimeChartSchema = nullptr;
inline TEEListing* TimeChartListing = nullptr;
inline TLXTimeChart* TimeChartEditElement = nullptr;

// Records up to ten formulas over time as curves against a scrolling time
// axis, with up to six Y axes.
//
// Threads: the sampling timer's thread runs TimerTick; it evaluates the
// curves through the channel store (value lock), owns Sample and SampleTime
// and hands rows to the GUI thread through SampleBuffer. The control
// sub-element's text arrives on whatever thread delivers it; ControlText
// captures the command with the control value and hands it to the GUI thread
// without waiting (DispatchControl). Everything else runs on the GUI thread.
class TLXTimeChart : public TLXChartKind {
  Q_OBJECT

 public:
  static constexpr int MaxPoints = 100000;  // per curve, before trimming
  static constexpr int TrimPoints = 5000;
  static constexpr int BufferRows = 100;
  static constexpr double MinDutycycle = 0.01;
  static constexpr double MaxDutycycle = 60.0;

  explicit TLXTimeChart(QWidget* AOwner);
  // Stops and joins the sampling timer before anything it reads goes.
  ~TLXTimeChart() override;

  static TLXElement* ElemCreate();
  static void BuildSchema();

  // ---- fields
  std::atomic<int32_t> CurveQty{1};
  std::array<TLXElement*, MaxCurves - 1> CurveElem{};  // curves 2..10
  TAttachedLXElement* ControlElem = nullptr;
  std::unique_ptr<TDateTimeIntervalChartSource> TimeMarkSource;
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
  int32_t LabelHeight = 0;
  std::atomic<bool> UseTimeDate{false};

  // ---- virtual operations of the element base
  void UpdateDisplay() override;
  void ResetToInitial() override;
  void StreamStart() override;
  void StreamStop() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;
  void LanguageChanged() override;
  void ShowCompileState() override;

  // ---- operations
  // The sampling step, on the timer's thread (tests call it by hand).
  void TimerTick(int64_t Elapsed);
  void RestartTimeWindow();
  void SetTimeWindow(double From, double To);
  // Curve n (1..10): deletes its oldest TrimPoints points when it holds that many.
  void TrimCurve(int Curve);
  void RefreshCaption() override;
  // The sample time as the GUI thread sees it: 0 while a restart waits for
  // the sampling thread.
  double CurrentSampleTime() const;
  // Whether the user has zoomed or panned the view.
  bool Zoomed() const;

  // ---- accessors; the indexed ones read IndexedPropertyIndex
  void GetCurveQty(int& V);
  void SetCurveQty(const int& V);
  void ApplyCurveQty();
  void ActivateCurveEntries();
  void GetCurveSource(std::string& S) const;
  void SetCurveSource(const std::string& S);
  void GetControlSource(std::string& S) const;
  void SetControlSource(const std::string& S);
  void GetDutycycle(double& V) const { V = Dutycycle.load(); }
  void SetDutycycle(const double& V);
  void GetUseTimeDate(bool& B) const { B = UseTimeDate.load(); }
  void SetUseTimeDate(const bool& B);
  void ApplyTimeMode();
  // The caption label's font: the face and size it is drawn in.
  void GetFont(TFLFont& F) const;
  void SetFont(const TFLFont& F);
  void SetBckGndColor(const TColor& C);
  void SetCurveBackColor(const TColor& C);
  void GetScaleTMin(double& V) const { V = TMin; }
  void SetScaleTMin(const double& V);
  void GetScaleTMax(double& V) const { V = TMax; }
  void SetScaleTMax(const double& V);

 protected:
  void ControlReset() override;
  void ControlXMin(double V) override { SetScaleTMin(V); }
  void ControlXMax(double V) override { SetScaleTMax(V); }
  // The time mode's source counts the same intervals.
  void XSpacingChanged(int Count) override;
  // The Y sources follow the range.
  void YRangeChanged(int Axis) override;

 private:
  void BuildChart();
  // The time axis's mark source for the time mode.
  void ApplyXMarks();
  void ApplyTimeRange();
  void ShiftWindow();
  // Plots WinMin..WinMax.
  void ShowWindow();
  // WinMin and WinMax from the start and the spans counted since.
  void CountWindow();
  // The window moves by Seconds, and the spans are counted from there.
  void MoveStart(double Seconds);
  void AddSpans(double K);
  static double SpansToReach(double Base, double Spans, double Step, double Current);
  static double SecondsToReach(double Edge, double Current);
  static double SpanAsTyped(double From, double To, double Span);
  // Whether the doubles around From..To hold the window finely enough to plot it in seconds.
  static bool HoldsWindow(double From, double To);
  // The width of the window From..To, TSpan where the doubles do not resolve it.
  double WindowWidth(double From, double To) const;
  void AddRows();

  // Every whole double up to here and the next one are exact.
  static constexpr double ExactCount = 4503599627370496.0;  // 2^52

  // The window is counted, not summed, so that no rounding builds up over
  // hours of moving on: WinMin = FStartMin + FSpans x FStep, WinMax likewise
  // from FStartMax. The start is the window last set from outside (a
  // restart, a new range), FStep its span as typed.
  double FStartMin = 0.0, FStartMax = 20.0, FStep = 20.0;
  double FSpans = 0.0;
  // PendingShift as whole spans of FStep, and seconds collected in a span
  // since changed.
  double FPendingSpans = 0.0, FPendingRest = 0.0;

  TFLFont FCaptionFont;
  // A restart asks the sampling thread to put SampleTime back to 0.
  std::atomic<bool> FSampleTimeReset{false};
};

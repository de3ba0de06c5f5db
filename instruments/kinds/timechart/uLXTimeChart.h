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
  // The window anew at the range as typed.
  void SetTimeWindow();
  // Curve n (1..10): deletes its oldest TrimPoints points when it holds that many.
  void TrimCurve(int Curve);
  void RefreshCaption() override;
  // The sample time as the GUI thread sees it: 0 while a restart waits for
  // the sampling thread.
  double CurrentSampleTime() const;
  // Whether the user has zoomed or panned the view.
  bool Zoomed() const;

  // The doubles of the range as typed, of the window and of the shift
  // collected while zoomed, each the nearest to its exact value.
  double TMin() const { return FRange.LoValue(); }
  double TMax() const { return FRange.HiValue(); }
  double TSpan() const { return FRange.SpanValue(); }
  double WinMin() const { return NearestDouble(WindowFrom()); }
  double WinMax() const { return NearestDouble(WindowFrom() + FWidth); }
  double PendingShift() const { return NearestDouble(HeldBack()); }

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
  void GetScaleTMin(double& V) const { V = TMin(); }
  void SetScaleTMin(const double& V);
  void GetScaleTMax(double& V) const { V = TMax(); }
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
  // Plots the window and marks its axis.
  void ShowWindow();
  // The window's start: FStart moved on by FSpans spans.
  mpq_class WindowFrom() const { return FStart + FSpans * FWidth; }
  // The shift collected while zoomed, in seconds.
  mpq_class HeldBack() const { return FPendingRest + FPendingSpans * FWidth; }
  // The whole spans K >= 0 that bring a window's end End to or past Current.
  mpz_class SpansToReach(const mpq_class& End, const mpq_class& Current) const;
  // Whether the doubles around From..To hold the window finely enough to plot it in seconds.
  static bool HoldsWindow(double From, double To);
  void AddRows();

  // Set by the range rules only (SetMin, SetMax).
  TTypedRange FRange{0, 20};
  // The window FStart + FSpans x FWidth .. that + FWidth, counted, never
  // summed in doubles: after hours of moving on, or from a start far back,
  // its labels read the typed window plus whole spans. FStart and FWidth
  // are the range as typed when the window was last set from outside (a
  // restart, a new range).
  mpq_class FStart{0}, FWidth{20};
  mpz_class FSpans{0};
  // Collected while zoomed: whole spans, and seconds from spans of a width
  // changed since.
  mpz_class FPendingSpans{0};
  mpq_class FPendingRest{0};

  TFLFont FCaptionFont;
  // A restart asks the sampling thread to put SampleTime back to 0.
  std::atomic<bool> FSampleTimeReset{false};
};

#pragma once
#include "instruments/chart/uChartMarkSource.h"

enum class TIntervalMode { imDecimal, imIntervalHalving };

// Marks on a fixed grid: the default extent divided into IntervalCount equal
// intervals; zooming refines the step from that reference by 10, 5 and 2 (or
// halves it), so the unzoomed axis always shows the reference grid.
class TFixedIntervalChartSource : public TChartMarkSource {
 public:
  TFixedIntervalChartSource();

  TIntervalMode IntervalMode = TIntervalMode::imDecimal;
  TCustomFormatMethod CustomFormatMethod;  // label function; empty: Fmt

  // The setters only store; the owner repaints the chart.
  int IntervalCount() const { return FIntervalCount; }
  void SetIntervalCount(int Value) { FIntervalCount = Value; }
  double DefaultExtentMin() const { return FDefaultExtentMin; }
  void SetDefaultExtentMin(double Value) { FDefaultExtentMin = Value; }
  double DefaultExtentMax() const { return FDefaultExtentMax; }
  void SetDefaultExtentMax(double Value) { FDefaultExtentMax = Value; }

  // The source holds no data points; its count is the interval count.
  int Count() const { return FIntervalCount; }
  // Always throw std::logic_error ("Cannot set XCount" / "Cannot set YCount").
  void SetXCount(int Value);
  void SetYCount(int Value);

  void GetMarks(double Min, double Max, const std::string& Fmt, std::vector<TChartMark>& Marks) override;

  // The step for base step B and zoom ratio Z by Mode (exposed for tests).
  static double StepFor(TIntervalMode Mode, double B, double Z);
  // The step in use where the label function is handed ZoomFactor.
  double StepAt(double ZoomFactor) const;
  // A value on a grid of Step as a mark shows it: 0 within the rounding,
  // rounded to 12 decimal places where that keeps the step.
  static double RoundMark(double V, double Step);

 private:
  int FIntervalCount = 5;
  double FDefaultExtentMin = 0;
  double FDefaultExtentMax = 5;
};

#pragma once
#include <utility>
#include <vector>

#include "instruments/chart/uChartMarkSource.h"

enum class TIntervalMode { imDecimal, imIntervalHalving };

// Marks on a fixed grid: the default extent divided into IntervalCount equal
// intervals; zooming refines the step from that reference by 10, 5 and 2 (or
// halves it), so the unzoomed axis always shows the reference grid.
//
// The grid is worked out exactly, on the decimals the doubles were typed as
// (the shortest decimal that reads back as the same double: 0.9 for 0.9),
// so an end that lies on the grid is a mark and no label carries the
// rounding of a sum. A mark stands at its value rounded to 12 decimal
// places; its label reads the value rounded once, to 12 places or to 15
// significant digits, whichever is coarser. A step below 1E-10, which 12
// places would visibly move, keeps its marks exact and its labels to the
// 15 digits alone.
class TFixedIntervalChartSource : public TChartMarkSource {
 public:
  TFixedIntervalChartSource();
  ~TFixedIntervalChartSource() override;

  TIntervalMode IntervalMode = TIntervalMode::imDecimal;
  TCustomFormatMethod CustomFormatMethod;  // label function; empty: Fmt

  // The setters only store; the owner repaints the chart.
  int IntervalCount() const { return FIntervalCount; }
  void SetIntervalCount(int Value) { FIntervalCount = Value; }
  double DefaultExtentMin() const { return FDefaultExtentMin; }
  void SetDefaultExtentMin(double Value) { FDefaultExtentMin = Value; }
  double DefaultExtentMax() const { return FDefaultExtentMax; }
  void SetDefaultExtentMax(double Value) { FDefaultExtentMax = Value; }

  // Where the axis's units are not its labels' (a time window moved on by
  // whole spans, or counted in windows back from its end): the default
  // extent is labelled as the window StartMin..StartMax, taken as typed,
  // moved on by Spans (a count) of its own width, worked out exactly. Where
  // the window is too narrow for its ends to be two doubles, Span is its
  // width. A Span of 0 labels the marks themselves, as a new source does.
  void SetLabelMap(double StartMin, double StartMax, double Spans, double Span);

  // The source holds no data points; its count is the interval count.
  int Count() const { return FIntervalCount; }
  // Always throw std::logic_error ("Cannot set XCount" / "Cannot set YCount").
  void SetXCount(int Value);
  void SetYCount(int Value);

  void GetMarks(double Min, double Max, const std::string& Fmt, std::vector<TChartMark>& Marks) override;

 private:
  // What the marks of one range are worked out from; the last range's
  // marks are kept, and only labelled anew, while none of it changes.
  struct TKey {
    double DefMin, DefMax, Min, Max;
    int Count;
    TIntervalMode Mode;
    double StartMin, StartMax, Spans, Span;
    bool operator==(const TKey&) const = default;
  };
  void WorkOut(const TKey& K);

  int FIntervalCount = 5;
  double FDefaultExtentMin = 0;
  double FDefaultExtentMax = 5;
  double FStartMin = 0, FStartMax = 0, FSpans = 0, FSpan = 0;

  bool FWorkedOut = false;
  TKey FKey{};
  bool FAny = false;                              // false: the range has no marks, the list stays
  double FFactor = 1;                             // the zoom factor handed to the label function
  std::vector<std::pair<double, double>> FMarks;  // each mark's value and the value its label reads
};

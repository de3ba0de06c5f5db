#pragma once
#include <cmath>
#include <utility>
#include <vector>

#include "instruments/chart/uChartMarkSource.h"
#include "instruments/chart/uTypedRange.h"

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
// 15 digits alone. Where labels go to 12 places, one within 1E-12 of zero
// reads 0 and the marks after it count on from there.
class TFixedIntervalChartSource : public TChartMarkSource {
 public:
  TFixedIntervalChartSource();
  ~TFixedIntervalChartSource() override;

  TIntervalMode IntervalMode = TIntervalMode::imDecimal;
  TCustomFormatMethod CustomFormatMethod;  // label function; empty: Fmt

  // The setters only store; the owner repaints the chart.
  int IntervalCount() const { return FIntervalCount; }
  void SetIntervalCount(int Value);
  // The reference's ends as doubles; a double set is taken as typed.
  double DefaultExtentMin() const { return FDef.LoValue; }
  void SetDefaultExtentMin(double Value);
  double DefaultExtentMax() const { return FDef.HiValue; }
  void SetDefaultExtentMax(double Value);
  // The reference exact, as an owner that keeps its range so has it.
  void SetDefaultExtent(const mpq_class& Min, const mpq_class& Max);

  // The range the axis shows unzoomed, exact: a view's end that is one of
  // its ends' doubles (or the reference's) is taken as that end. A range
  // worked out as 3E17 + 20 is plotted at 3E17, but counts as what it is.
  void SetAxisRange(const mpq_class& Lo, const mpq_class& Hi);

  // Where the axis's units are not its labels' (a time window moved on by
  // whole spans, or counted in windows back from its end): the default
  // extent is labelled as the window From..From + Width.
  void SetLabelMap(const mpq_class& From, const mpq_class& Width);
  // The marks label themselves again, as a new source's do.
  void ClearLabelMap();

  // The source holds no data points; its count is the interval count.
  int Count() const { return FIntervalCount; }
  // Always throw std::logic_error ("Cannot set XCount" / "Cannot set YCount").
  void SetXCount(int Value);
  void SetYCount(int Value);

  void GetMarks(double Min, double Max, const std::string& Fmt, std::vector<TChartMark>& Marks) override;

 private:
  // What the marks of one view are worked out from: the view, and a count
  // of the settings' changes. The last view's marks are kept, and only
  // labelled anew, while none of it changes.
  struct TKey {
    double Min, Max;
    int Count;
    TIntervalMode Mode;
    unsigned Settings;
    bool operator==(const TKey&) const = default;
  };
  void WorkOut(double Min, double Max);
  // A view's end, exact.
  mpq_class ViewEnd(double V) const;
  void Changed() { ++FSettings; }

  // Two exact ends and the doubles they are plotted at.
  struct TEnds {
    mpq_class Lo, Hi;
    double LoValue = NAN, HiValue = NAN;
    // False where they were these already.
    bool Set(const mpq_class& L, const mpq_class& H);
    // The end whose double V is, or null.
    const mpq_class* At(double V) const;
  };

  int FIntervalCount = 5;
  TEnds FDef{0, 5, 0, 5};
  TEnds FRange;  // none until set
  bool FMapped = false;
  mpq_class FMapFrom, FMapWidth;

  unsigned FSettings = 0;
  bool FWorkedOut = false;
  TKey FKey{};
  bool FAny = false;                              // false: the range has no marks, the list stays
  double FFactor = 1;                             // the zoom factor handed to the label function
  std::vector<std::pair<double, double>> FMarks;  // each mark's value and the value its label reads
};

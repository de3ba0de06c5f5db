#pragma once
#include <functional>
#include <string>
#include <vector>

// One mark of an axis: where it stands (in axis units) and its label; an
// empty label draws the tick without text.
struct TChartMark {
  double Value = 0;
  std::string Text;
};

// Decides where the marks of an axis stand and what they say. The view asks
// it once per paint with the visible range in axis units (after the inverse
// of the axis's transform), lowest first.
class TChartMarkSource {
 public:
  virtual ~TChartMarkSource() = default;
  // Fills Marks for the visible range Min..Max. Fmt is the axis's number
  // format (printf style with one floating conversion, e.g. "%.9g"). A source
  // that has no marks for the range leaves Marks as it is.
  virtual void GetMarks(double Min, double Max, const std::string& Fmt, std::vector<TChartMark>& Marks) = 0;
};

// The per-mark label callback: the asking source, the mark's value in axis
// units and the zoom factor (nominal step / step in use, 1 when unzoomed).
using TCustomFormatMethod = std::function<std::string(const TChartMarkSource& Source, double Value, double ZoomFactor)>;

// Value formatted by Fmt when Fmt holds exactly one floating conversion
// (%e, %f, %g with flags, width and precision); otherwise Fmt itself.
std::string FormatChartValue(const std::string& Fmt, double Value);

#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "instruments/chart/uChartMarkSource.h"

// The chart's model: one X (time) axis, six Y axes and any number of line
// series. All series are drawn in plot units; each axis maps its own units
// onto plot units by a linear transform (plot = axis x Scale + Offset), so
// several Y ranges share one plot (e.g. every Y range onto 0..1).

struct TLinearAxisTransform {
  double Scale = 1;
  double Offset = 0;
  // Set by OntoUnit: the band's ends map back onto Lo and Hi themselves.
  bool Ranged = false;
  double Lo = 0, Hi = 1;
  double AxisToGraph(double A) const { return A * Scale + Offset; }
  double GraphToAxis(double G) const { return Ranged ? std::lerp(Lo, Hi, G) : (G - Offset) / Scale; }

  // Lo..Hi onto the plot's band 0..1, so that an unzoomed axis shows its
  // range as typed: 0.9, not the 0.8999999999999999 of (1 - Offset) / Scale.
  // Ends the doubles cannot tell apart map nothing anywhere (NaN): the axis
  // shows no marks and its curves no points.
  static TLinearAxisTransform OntoUnit(double Lo, double Hi) {
    const double Span = Hi - Lo;
    if (Span == 0 || !std::isfinite(Span)) return {NAN, NAN, false, Lo, Hi};
    return {1 / Span, -Lo / Span, true, Lo, Hi};
  }
};

// How a series' values become axis units: (V - Origin) / Unit. A time axis
// keeps its window exact this way however narrow it is beside the time
// itself (a span of 1E-310 s after a second of sampling), where the window's
// ends as plain values would be one and the same double.
struct TChartDataScale {
  double Origin = 0;
  double Unit = 1;
  bool Plain() const { return Origin == 0 && Unit == 1; }
  double ToAxis(double V) const { return (V - Origin) / Unit; }
  double FromAxis(double A) const { return A * Unit + Origin; }
  bool operator==(const TChartDataScale&) const = default;
};

// A rectangle in plot units.
struct TChartRect {
  double XMin = 0, XMax = 1, YMin = 0, YMax = 1;
  bool operator==(const TChartRect&) const = default;
};

class TChartAxis {
 public:
  bool Visible = true;
  bool Left = true;      // Y axes: at the left (true) or right side of the plot
  TChartDataScale Data;  // series values to axis units (the marks' units)
  TLinearAxisTransform Transform;

  QString Title;
  bool TitleVisible = false;
  QFont TitleFont;  // Y titles are drawn turned by 90 degrees
  QColor TitleColor = Qt::black;
  int TitleDistance = 1;  // pixels between title and mark labels

  QFont MarkFont;
  QColor MarkColor = Qt::black;  // mark label text
  QColor AxisColor = Qt::black;  // axis line and ticks
  bool GridVisible = false;
  QColor GridColor = QColor(0x80, 0x80, 0x80);
  // The first and the last label always show (where they clash, the first
  // alone); one between them that would overlap a label shown before it or
  // the last is not drawn, on the X axis also one that would come closer to
  // such a label than a space.
  bool HideOverlappingMarks = true;

  // Not owned; without a source the axis draws its line but no marks.
  TChartMarkSource* MarkSource = nullptr;
  std::string MarkFormat = "%.9g";  // handed to the source as Fmt
};

// How a series' points follow one another in X: rising X lets the view find
// the visible part by bisection; arrival order (any X) is walked in full.
enum class TChartOrder { RisingX, Arrival };

class TChartSeries {
 public:
  explicit TChartSeries(TChartOrder Order = TChartOrder::RisingX) : FOrder(Order) {}

  bool Active = true;      // inactive series are not drawn
  QColor Color = Qt::red;  // line and point fill
  int LineWidth = 1;
  bool LineVisible = true;
  bool PointsVisible = true;
  int PointSize = 2;  // marker half size: a square of 2 x PointSize + 1 pixels

  // Y axis index 0..5 (0 = Y axis 1); may change at any time.
  int YAxis() const { return FYAxis; }
  void SetYAxis(int Index);

  TChartOrder Order() const { return FOrder; }
  // True while every stored X is finite and not below its predecessor, so
  // bisection is valid (always false for arrival order).
  bool Sorted() const { return FOrder == TChartOrder::RisingX && FSorted; }

  void Add(double X, double Y);
  void Clear();
  // Deletes the N oldest points (all when N >= Count) in one step.
  void DeleteFront(size_t N);
  size_t Count() const { return FX.size() - FStart; }
  double X(size_t I) const { return FX[FStart + I]; }
  double Y(size_t I) const { return FY[FStart + I]; }
  const double* XData() const { return FX.data() + FStart; }
  const double* YData() const { return FY.data() + FStart; }
  // Changes whenever points are taken away (Clear, DeleteFront), so a
  // drawing kept of the points so far knows it cannot just be added to.
  uint64_t Generation() const { return FGeneration; }

 private:
  TChartOrder FOrder;
  uint64_t FGeneration = 0;
  int FYAxis = 0;
  bool FSorted = true;
  size_t FStart = 0;  // trimmed points stay in front until compaction
  std::vector<double> FX, FY;
};

constexpr int kChartYAxes = 6;

class TChartModel {
 public:
  TChartModel();

  TChartAxis XAxis;                           // the bottom (time) axis
  std::array<TChartAxis, kChartYAxes> YAxes;  // index 0 = Y axis 1

  QColor Color = QColor(0xF0, 0xF0, 0xF0);  // around the plot
  QColor BackColor = Qt::white;             // plot area

  TChartSeries* AddSeries(TChartOrder Order = TChartOrder::RisingX);
  size_t SeriesCount() const { return FSeries.size(); }
  TChartSeries& Series(size_t I) { return *FSeries[I]; }
  const TChartSeries& Series(size_t I) const { return *FSeries[I]; }

  // The Y axis a series is drawn against (axis 1 for an index out of range).
  const TChartAxis& AxisOf(const TChartSeries& S) const;

 private:
  std::vector<std::unique_ptr<TChartSeries>> FSeries;
};

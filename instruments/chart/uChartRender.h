#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "instruments/chart/uChartModel.h"

class QPainter;

// Maps plot units onto the pixels of the plot rectangle.
struct TChartMapping {
  TChartRect View;  // visible plot units
  QRect Plot;       // pixels
  double XToPixel(double G) const { return Plot.left() + Share(G, View.XMin, View.XMax, Plot.width() - 1); }
  double YToPixel(double G) const { return Plot.bottom() - Share(G, View.YMin, View.YMax, Plot.height() - 1); }

  // G's place in Min..Max times Pixels. Multiplied first, as it always was
  // (the pixels of ordinary ranges stay what they were); where the product
  // overflows (a range wider than about DBL_MAX / Pixels), divided first.
  static double Share(double G, double Min, double Max, int Pixels) {
    const double P = (G - Min) * Pixels / (Max - Min);
    return std::isfinite(P) ? P : (G - Min) / (Max - Min) * Pixels;
  }
};

// Draws the visible part of one series (line, then point markers) against
// its axes into Layer, the transparent picture of the plot (M.Plot is the
// layer's own rectangle at 0, 0). With Reduce, runs of consecutive points in one pixel column are
// cut to their first, lowest, highest and last point, and markers of a run
// are merged into as few rectangles as cover the same pixels: the picture
// stays the same. Non-finite points break the line and draw no marker.
// One-pixel lines are drawn by our own loops; a long batch of them is shared
// out to up to eight threads (kept from paint to paint), all done before
// returning.
void DrawChartSeries(QImage& Layer, const TChartSeries& S, const TChartAxis& XAxis, const TChartAxis& YAxis,
                     const TChartMapping& M, bool Reduce);

// One-pixel segments between pixel centres (coordinates within 2^18 of the
// layer) and filled rectangles, all in the one premultiplied Pixel; the work
// is cut into Slices column strips and Slices row bands shared over the worker
// threads. The picture does not depend on the number of slices.
struct TChartSegment {
  int X0, Y0, X1, Y1;
};
void RasterChartSegments(QImage& Layer, const std::vector<TChartSegment>& Segs, const std::vector<QRect>& Fill,
                         QRgb Pixel, int Slices);

// The curves of a model kept at the plot's resolution from paint to paint:
// for every pixel the number of the series drawn there last, so a repaint
// only looks up colours. Points appended to an arrival-order series with a
// one-pixel line (or none) are added on; a change of the view, the plot
// size, an axis transform, a series' switches or its points taken away
// draws all afresh. The picture is the one DrawChartSeries gives for the
// series in order.
namespace chartrender {
struct TTileCounts;
}
class TChartCurveCache {
 public:
  TChartCurveCache();
  ~TChartCurveCache();

  // Draws the curves with P, the plot's top left corner at At (M.Plot is at
  // 0, 0 with the plot's size). False, with nothing drawn, while a series
  // cannot be kept this way (a thick line of a translucent colour, blended
  // over what lies below): then draw each with DrawChartSeries. Besides a
  // byte a pixel, it holds a strip of rows of colours, never the plot's
  // picture whole.
  bool Paint(QPainter& P, QPoint At, const TChartModel& Model, const TChartMapping& M);

 private:
  struct TSeriesState {
    const TChartSeries* S;
    bool Active, Lines;
    int LineWidth;
    bool Points;
    int PointSize;
    double YScale, YOffset;
    TChartDataScale YData;
    bool Sorted;
    uint64_t Generation;
    size_t Count;
    bool SameDrawing(const TSeriesState& O) const {
      return S == O.S && Active == O.Active && Lines == O.Lines && LineWidth == O.LineWidth && Points == O.Points &&
             PointSize == O.PointSize && YScale == O.YScale && YOffset == O.YOffset && YData == O.YData &&
             Sorted == O.Sorted && Generation == O.Generation;
    }
  };
  static bool Holds(const TChartSeries& S);
  static TSeriesState StateOf(const TChartModel& Model, size_t I);

  bool FValid = false;
  QSize FSize;
  TChartRect FView;
  double FXScale = 0, FXOffset = 0;
  TChartDataScale FXData;
  std::vector<TSeriesState> FStates;
  std::vector<uint8_t> FOwners;  // series number + 1 per pixel, 0 for none
  std::unique_ptr<chartrender::TTileCounts> FTiles;
  QImage FStroke;  // a thick line, before it is taken into FOwners (a byte a pixel)
  QImage FStrip;   // rows of colours on their way out
};

#pragma once
#include <QRect>
#include <QRgb>
#include <vector>

#include "instruments/chart/uChartModel.h"

class QImage;

// Maps plot units onto the pixels of the plot rectangle.
struct TChartMapping {
  TChartRect View;  // visible plot units
  QRect Plot;  // pixels
  double XToPixel(double G) const {
    return Plot.left() + (G - View.XMin) * (Plot.width() - 1) / (View.XMax - View.XMin);
  }
  double YToPixel(double G) const {
    return Plot.bottom() - (G - View.YMin) * (Plot.height() - 1) / (View.YMax - View.YMin);
  }
};

// Draws the visible part of one series (line, then point markers) against
// its axes into Layer, the transparent picture of the plot (M.Plot is the
// layer's own rectangle at 0, 0). With Reduce, runs of consecutive points in one pixel column are
// cut to their first, lowest, highest and last point, and markers of a run
// are merged into as few rectangles as cover the same pixels: the picture
// stays the same. Non-finite points break the line and draw no marker.
// One-pixel lines are drawn by our own loops; a long batch of them is shared
// out to up to four threads (kept from paint to paint), all done before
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

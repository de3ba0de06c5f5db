#pragma once
// Where the points of a series go once mapped to pixels: polylines cut to
// their column runs, square markers merged per column, and the paths of a
// curve drawn afresh band by band.
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "instruments/chart/uChartTileMask.h"

namespace chartrender {

// Takes polylines point by point, cutting column runs when reducing: Out
// gets Point(X, Y) for each vertex and Break() where the pen lifts.
template <class TOut>
class TLineSink {
 public:
  TLineSink(TOut& Out, bool Reduce) : FOut(Out), FReduce(Reduce) {}
  void Add(int X, int Y) {
    ++FInCount;
    if (!FReduce) {
      Put(X, Y);
      return;
    }
    if (FRunLen > 0 && X == FRunX) {
      FMin = std::min(FMin, Y);
      FMax = std::max(FMax, Y);
      FLast = Y;
      ++FRunLen;
      return;
    }
    FlushRun();
    FRunX = X;
    FFirst = FMin = FMax = FLast = Y;
    FRunLen = 1;
  }
  // Pen up: the next point starts a new polyline.
  void Break() {
    FlushRun();
    // A line whose points all fell on one pixel still draws that pixel.
    if (FReduce && FPut == 1 && FInCount > 1) Put(FPutX, FPutY);
    FOut.Break();
    FPut = 0;
    FInCount = 0;
  }

 private:
  void Put(int X, int Y) {
    FOut.Point(X, Y);
    FPutX = X;
    FPutY = Y;
    ++FPut;
  }
  void Emit(int Y) {
    if (FPut == 0 || FPutX != FRunX || FPutY != Y) Put(FRunX, Y);
  }
  void FlushRun() {
    if (FRunLen == 0) return;
    Emit(FFirst);
    if (FRunLen > 1) {
      Emit(FMin);
      Emit(FMax);
      Emit(FLast);
    }
    FRunLen = 0;
  }

  TOut& FOut;
  bool FReduce;
  size_t FInCount = 0, FPut = 0;
  int FPutX = 0, FPutY = 0;
  int FRunX = 0, FFirst = 0, FMin = 0, FMax = 0, FLast = 0;
  size_t FRunLen = 0;
};

// Polylines whole, each handed on at its end.
template <class F>
struct TPolylineOut {
  std::vector<QPoint>& Pts;
  F Polyline;
  void Point(int X, int Y) { Pts.push_back(QPoint(X, Y)); }
  void Break() {
    if (Pts.size() > 1) Polyline(Pts);
    Pts.clear();
  }
};

// Square point markers, collected and drawn after the line; when reducing,
// the markers of a column run are merged into the rectangles that cover
// exactly the same pixels.
class TMarkerSink {
 public:
  TMarkerSink(int Half, const QRect& Plot, bool Reduce, std::vector<uint8_t>& Rows, std::vector<QRect>& Rects)
      : FHalf(Half), FReduce(Reduce), FRows(Rows), FRects(Rects) {
    FRects.clear();
    FX0 = Plot.left() - Half;
    FX1 = Plot.right() + Half;
    FY0 = Plot.top() - Half;
    FY1 = Plot.bottom() + Half;
    if (Reduce) FRows.assign(static_cast<size_t>(FY1 - FY0 + 1), 0);
  }
  void Add(int X, int Y) {
    if (X < FX0 || X > FX1 || Y < FY0 || Y > FY1) return;  // wholly clipped
    if (!FReduce) {
      FRects.push_back(QRect(X - FHalf, Y - FHalf, 2 * FHalf + 1, 2 * FHalf + 1));
      return;
    }
    if (FRunOpen && X != FRunX) Flush();
    if (!FRunOpen) {
      FRunOpen = true;
      FRunX = X;
      FLo = FHi = Y;
    }
    FLo = std::min(FLo, Y);
    FHi = std::max(FHi, Y);
    FRows[static_cast<size_t>(Y - FY0)] = 1;
  }
  // The rectangles to fill, all runs closed.
  const std::vector<QRect>& Rects() {
    Flush();
    return FRects;
  }

 private:
  void Flush();

  int FHalf;
  bool FReduce;
  int FX0, FX1, FY0, FY1;
  std::vector<uint8_t>& FRows;
  std::vector<QRect>& FRects;
  bool FRunOpen = false;
  int FRunX = 0, FLo = 0, FHi = 0;
};

// A part of a curve mapped to pixels for drawing afresh band by band: its
// polyline (a vertex with X = kPenUp lifts the pen) and its marker centres.
struct TPixelPoint {
  int32_t X, Y;
};
constexpr int32_t kPenUp = INT32_MIN;

struct TPixelPath {
  std::vector<TPixelPoint> Line, Marks;
  // Filed by band of rows: the segments (index of their second vertex) and
  // the markers reaching each band.
  std::vector<std::vector<uint32_t>> SegOf, MarkOf;
  int Half = 0;  // of a marker
  void Clear(int MarkHalf) {
    Line.clear();
    Marks.clear();
    Half = MarkHalf;
  }
  // As the out of a TLineSink.
  void Point(int X, int Y) { Line.push_back({X, Y}); }
  void Break() {
    if (!Line.empty() && Line.back().X != kPenUp) Line.push_back({kPenUp, kPenUp});
  }
  // Files segments and markers by the bands of a picture Height rows high.
  // Inline: a mapping task ends with it.
  void File(int Height) {
    const int Bands = ((Height - 1) >> kBandShift) + 1;
    if (SegOf.size() < static_cast<size_t>(Bands)) {
      SegOf.resize(static_cast<size_t>(Bands));
      MarkOf.resize(static_cast<size_t>(Bands));
    }
    for (int B = 0; B < Bands; ++B) {
      SegOf[static_cast<size_t>(B)].clear();
      MarkOf[static_cast<size_t>(B)].clear();
    }
    auto Spread = [&](int Y0, int Y1, uint32_t I, std::vector<std::vector<uint32_t>>& Of) {
      if (Y1 < 0 || Y0 >= Height) return;
      for (int B = std::max(Y0, 0) >> kBandShift, B1 = std::min(Y1, Height - 1) >> kBandShift; B <= B1; ++B)
        Of[static_cast<size_t>(B)].push_back(I);
    };
    for (size_t I = 1; I < Line.size(); ++I) {
      const TPixelPoint A = Line[I - 1], B = Line[I];
      if (A.X != kPenUp && B.X != kPenUp)
        Spread(std::min(A.Y, B.Y), std::max(A.Y, B.Y), static_cast<uint32_t>(I), SegOf);
    }
    for (size_t I = 0; I < Marks.size(); ++I)
      Spread(Marks[I].Y - Half, Marks[I].Y + Half, static_cast<uint32_t>(I), MarkOf);
  }
};

// The marker centres of a path whose squares reach the plot; a marker on the
// pixel of the one before adds nothing.
struct TPathMarks {
  TPixelPath& Path;
  int Half, X0, X1, Y0, Y1;
  TPathMarks(TPixelPath& P, int H, const QRect& Plot)
      : Path(P), Half(H), X0(Plot.left() - H), X1(Plot.right() + H), Y0(Plot.top() - H), Y1(Plot.bottom() + H) {}
  void Add(int X, int Y) {
    if (X < X0 || X > X1 || Y < Y0 || Y > Y1) return;
    if (!Path.Marks.empty() && Path.Marks.back().X == X && Path.Marks.back().Y == Y) return;
    Path.Marks.push_back({X, Y});
  }
};

}  // namespace chartrender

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
#include <span>
#include <vector>

#include "instruments/chart/uChartClip.h"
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

// Items (segments or markers) filed by the bands of rows they reach, all in
// one array: band B's are Items[Start[B] .. Start[B + 1]). Counted first, so
// each item goes straight to its place and the array is no longer than what
// the largest filing needed.
struct TBandIndex {
  std::vector<uint32_t> Items, Start;
  std::vector<int32_t> Next;  // per band: the count's change, then where its next item goes
  // Files the items From .. To - 1 in a picture Height rows high;
  // Rows(I, Y0, Y1) gives the rows item I reaches, false for none.
  template <class F>
  void File(uint32_t From, uint32_t To, int Height, F Rows) {
    const int Bands = ((Height - 1) >> kBandShift) + 1;
    auto Reach = [&](uint32_t I, int& B0, int& B1) {
      int Y0, Y1;
      if (!Rows(I, Y0, Y1) || Y1 < 0 || Y0 >= Height) return false;
      B0 = std::max(Y0, 0) >> kBandShift;
      B1 = std::min(Y1, Height - 1) >> kBandShift;
      return true;
    };
    Next.assign(static_cast<size_t>(Bands) + 1, 0);
    int B0, B1;
    for (uint32_t I = From; I < To; ++I)
      if (Reach(I, B0, B1)) {
        ++Next[static_cast<size_t>(B0)];
        --Next[static_cast<size_t>(B1) + 1];
      }
    Start.resize(static_cast<size_t>(Bands) + 1);
    int32_t In = 0, At = 0;
    for (size_t B = 0; B < static_cast<size_t>(Bands); ++B) {
      In += Next[B];
      Start[B] = static_cast<uint32_t>(At);
      Next[B] = At;
      At += In;
    }
    Start[static_cast<size_t>(Bands)] = static_cast<uint32_t>(At);
    if (Items.size() < static_cast<size_t>(At)) {
      Items.clear();  // nothing to copy: allocated to size
      Items.resize(static_cast<size_t>(At));
    }
    for (uint32_t I = From; I < To; ++I)
      if (Reach(I, B0, B1))
        for (int B = B0; B <= B1; ++B) Items[static_cast<size_t>(Next[static_cast<size_t>(B)]++)] = I;
  }
  // The items of band B.
  std::span<const uint32_t> Of(int B) const {
    const size_t Bi = static_cast<size_t>(B);
    return {Items.data() + Start[Bi], Items.data() + Start[Bi + 1]};
  }
};

// A part of a curve mapped to pixels for drawing afresh band by band: its
// polyline (a vertex with X = kPenUp lifts the pen) and its marker centres.
struct TPixelPoint {
  int32_t X, Y;
};
constexpr int32_t kPenUp = INT32_MIN;

struct TPixelPath {
  std::vector<TPixelPoint> Line, Marks;
  // The SegmentSlope of the segment ending at each vertex.
  std::vector<int64_t> Slopes;
  // The segments (index of their second vertex) and the markers by band.
  TBandIndex SegsOf, MarksOf;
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
  // Files segments and markers by the bands of a picture Height rows high,
  // with the slopes of the segments.
  void File(int Height) {
    if (Slopes.size() < Line.size()) {
      Slopes.clear();  // nothing to copy: allocated to size
      Slopes.resize(Line.size());
    }
    for (size_t I = 1; I < Line.size(); ++I) {
      const TPixelPoint A = Line[I - 1], B = Line[I];
      if (A.X != kPenUp && B.X != kPenUp) Slopes[I] = SegmentSlope({A.X, A.Y, B.X, B.Y});
    }
    SegsOf.File(1, static_cast<uint32_t>(Line.size()), Height, [&](uint32_t I, int& Y0, int& Y1) {
      const TPixelPoint A = Line[I - 1], B = Line[I];
      if (A.X == kPenUp || B.X == kPenUp) return false;
      Y0 = std::min(A.Y, B.Y);
      Y1 = std::max(A.Y, B.Y);
      return true;
    });
    MarksOf.File(0, static_cast<uint32_t>(Marks.size()), Height, [&](uint32_t I, int& Y0, int& Y1) {
      Y0 = Marks[I].Y - Half;
      Y1 = Marks[I].Y + Half;
      return true;
    });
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

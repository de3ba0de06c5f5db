#pragma once
// The chart's pixels as plain memory, segments clipped to them, and the
// one-pixel runs drawn straight in: the lowest floor of the curve drawing
// (uChartRender.cpp and its helpers alone use it).
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "instruments/chart/uChartRender.h"

namespace chartrender {

// The layer's pixels, fetched once (scanLine() would check for sharing on
// every call): colours of a picture (uint32_t) or series numbers of an
// owner map (uint8_t).
template <class T>
struct TPixelsOf {
  T* Bits;
  qsizetype Stride;  // in pixels
  int W, H;
  T* Row(int Y) const { return Bits + Y * Stride; }
};
using TPixels = TPixelsOf<uint32_t>;
using TOwners = TPixelsOf<uint8_t>;

inline TPixels PixelsOf(QImage& Image) {
  return {reinterpret_cast<uint32_t*>(Image.bits()), Image.bytesPerLine() / 4, Image.width(), Image.height()};
}

// A colour overwrites what was there, as the series drawn later covers the
// earlier ones; a series number only raises the pixel's number, so the
// highest (the series drawn last) wins in whatever order they come.
inline void Put(uint32_t& P, uint32_t V) { P = V; }
inline void Put(uint8_t& P, uint8_t V) { P = std::max(P, V); }

// Pixels this far outside the plot are clipped away in floating point before
// they become integers, so huge values neither overflow nor bend a line.
constexpr double kGuard = 1 << 18;

struct TGuardBox {
  double X0, Y0, X1, Y1;
  bool Holds(double X, double Y) const { return X >= X0 && X <= X1 && Y >= Y0 && Y <= Y1; }
};

// Liang-Barsky: clips A..B to the box; false when nothing is left.
bool ClipSegment(const TGuardBox& Box, double& AX, double& AY, double& BX, double& BY);

// Fills the rows Top..Bottom of the rectangles.
template <class T>
void FillRects(const TPixelsOf<T>& Layer, const std::vector<QRect>& Rects, int Top, int Bottom, T Pixel) {
  const QRect Clip(0, Top, Layer.W, Bottom - Top + 1);
  for (const QRect& R : Rects) {
    if (R.top() > Bottom || R.bottom() < Top) continue;
    const QRect C = R & Clip;
    for (int Y = C.top(); Y <= C.bottom(); ++Y) {
      T* Row = Layer.Row(Y);
      for (int X = C.left(); X <= C.right(); ++X) Put(Row[X], Pixel);
    }
  }
}

// One-pixel lines straight into the layer. A segment walks its major axis
// u (x when it is wider than high, else y) upwards; its minor coordinate is
// v(u) = V0 + floor(DV (u - U0) / DU + 1/2), carried in 32.32 fixed point
// (one addition a step). A pixel depends only on its segment, never on
// clipping, so slices drawn apart give the same picture, and a segment covers
// both its end pixels.
using TSegment = TChartSegment;

// The pixels of one segment inside a run of its major axis: u = U0 .. U1,
// v = (VFix + (u - U0) Slope) >> 32.
struct TRun {
  int U0, U1;
  int64_t VFix, Slope;
};

// Cuts a segment down to the pixels inside Clip (left, top, right, bottom,
// all included). Returns false when nothing is left.
struct TClip {
  int X0, Y0, X1, Y1;
};
bool SegmentRun(TSegment S, const TClip& Clip, bool& XMajor, TRun& R);

// Work is cut along each segment's major axis: runs of wide segments into
// column strips, of tall ones into row bands. Cutting along the major axis
// needs no division, and each strip or band writes only its own pixels.
// Columns and rows cross, so the two kinds are drawn one after the other.
template <class T>
void DrawRun(const TPixelsOf<T>& Layer, bool XMajor, TRun R, T Pixel) {
  // Taken by value: a pixel store could alias the run's int fields, and
  // reloading them each step would stall the loop.
  int64_t VFix = R.VFix;
  const int64_t Slope = R.Slope, U1 = R.U1;
  T* const Bits = Layer.Bits;
  const qsizetype Stride = Layer.Stride;
  if (XMajor) {
    for (int64_t U = R.U0; U <= U1; ++U, VFix += Slope) Put(Bits[(VFix >> 32) * Stride + U], Pixel);
  } else {
    T* Row = Bits + R.U0 * Stride;
    for (int64_t U = R.U0; U <= U1; ++U, VFix += Slope, Row += Stride) Put(Row[VFix >> 32], Pixel);
  }
}

}  // namespace chartrender

#pragma once
// The chart's pixels as plain memory, segments clipped to them, and the
// one-pixel runs drawn straight in: the lowest floor of the curve drawing
// (uChartRender.cpp and its helpers alone use it).
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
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

// Pixels left, top, right, bottom, all included.
struct TClip {
  int X0, Y0, X1, Y1;
};

// floor(A / B) and ceil(A / B) for B > 0 and |A| < 2^53, where a quotient in
// double precision is off by one at most: a 64-bit integer division is the
// slow part of cutting a line to a band.
inline int64_t FloorDivNear(int64_t A, int64_t B) {
  int64_t Q = static_cast<int64_t>(static_cast<double>(A) / static_cast<double>(B));  // truncated
  while (Q * B > A) --Q;
  while ((Q + 1) * B <= A) ++Q;
  return Q;
}
inline int64_t CeilDivNear(int64_t A, int64_t B) { return -FloorDivNear(-A, B); }

// The slope of a segment along its major axis (u rising) in 32.32 fixed
// point, rounded towards 0. The division here is the slow part of drawing a
// line: a line drawn in bands is given it once for all its bands.
inline int64_t SegmentSlope(TSegment S) {
  const int64_t DX = S.X1 - S.X0, DY = S.Y1 - S.Y0;
  const bool XMajor = std::llabs(DX) >= std::llabs(DY);
  int64_t DU = XMajor ? DX : DY, DV = XMajor ? DY : DX;
  if (DU < 0) {
    DU = -DU;
    DV = -DV;
  }
  // |DV| <= DU < 2^20: 0 only for DV = 0
  return DU == 0 ? 0 : DV >= 0 ? FloorDivNear(DV << 32, DU) : -FloorDivNear(-DV << 32, DU);
}

// Cuts a segment of the given slope down to the pixels inside Clip. Returns
// false when nothing is left.
inline bool SegmentRun(TSegment S, int64_t Slope, const TClip& Clip, bool& XMajor, TRun& R) {
  const int64_t DX = S.X1 - S.X0, DY = S.Y1 - S.Y0;
  XMajor = std::llabs(DX) >= std::llabs(DY);
  int U0 = XMajor ? S.X0 : S.Y0, V0 = XMajor ? S.Y0 : S.X0, U1 = XMajor ? S.X1 : S.Y1, V1 = XMajor ? S.Y1 : S.X1;
  if ((XMajor ? DX : DY) < 0) {
    std::swap(U0, U1);
    std::swap(V0, V1);
  }
  const int UFirst = XMajor ? Clip.X0 : Clip.Y0, UEnd = XMajor ? Clip.X1 : Clip.Y1;
  const int VFirst = XMajor ? Clip.Y0 : Clip.X0, VEnd = XMajor ? Clip.Y1 : Clip.X1;
  int64_t Us = std::max(U0, UFirst), Ue = std::min(U1, UEnd);
  const int64_t VBase = (int64_t(V0) << 32) + (int64_t(1) << 31);
  // v(u) runs monotonically from V0 towards V1 (never past it, the slope
  // being rounded towards 0), so the pixels inside the clip form one run of
  // u, found in the same fixed point: exact, whatever the slope and length.
  // An end inside the clip bounds nothing on its side.
  if (V0 < VFirst || V0 > VEnd || V1 < VFirst || V1 > VEnd) {
    // v(u) inside: Lo <= fix <= Hi
    const int64_t Lo = int64_t(VFirst) * (int64_t(1) << 32), Hi = int64_t(VEnd + 1) * (int64_t(1) << 32) - 1;
    if (Slope == 0) return false;  // level, and so wholly outside
    if (Slope > 0) {
      if (V0 < VFirst) Us = std::max(Us, U0 + CeilDivNear(Lo - VBase, Slope));
      if (V1 > VEnd) Ue = std::min(Ue, U0 + FloorDivNear(Hi - VBase, Slope));
    } else {
      if (V0 > VEnd) Us = std::max(Us, U0 + CeilDivNear(VBase - Hi, -Slope));
      if (V1 < VFirst) Ue = std::min(Ue, U0 + FloorDivNear(VBase - Lo, -Slope));
    }
  }
  if (Us > Ue) return false;
  R = {static_cast<int>(Us), static_cast<int>(Ue), VBase + Slope * (Us - U0), Slope};
  return true;
}
inline bool SegmentRun(TSegment S, const TClip& Clip, bool& XMajor, TRun& R) {
  return SegmentRun(S, SegmentSlope(S), Clip, XMajor, R);
}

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

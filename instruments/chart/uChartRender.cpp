#include "instruments/chart/uChartRender.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include <sched.h>

namespace {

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

TPixels PixelsOf(QImage& Image) {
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
bool ClipSegment(const TGuardBox& Box, double& AX, double& AY, double& BX, double& BY) {
  double T0 = 0, T1 = 1;
  const double DX = BX - AX, DY = BY - AY;
  const double Ps[4] = {-DX, DX, -DY, DY};
  const double Qs[4] = {AX - Box.X0, Box.X1 - AX, AY - Box.Y0, Box.Y1 - AY};
  for (int i = 0; i < 4; ++i) {
    if (Ps[i] == 0) {
      if (Qs[i] < 0) return false;
      continue;
    }
    const double T = Qs[i] / Ps[i];
    if (Ps[i] < 0) {
      if (T > T1) return false;
      T0 = std::max(T0, T);
    } else {
      if (T < T0) return false;
      T1 = std::min(T1, T);
    }
  }
  const double NAX = AX + T0 * DX, NAY = AY + T0 * DY;
  BX = AX + T1 * DX;
  BY = AY + T1 * DY;
  AX = NAX;
  AY = NAY;
  return true;
}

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
  void Flush() {
    if (!FRunOpen) return;
    FRunOpen = false;
    const int Size = 2 * FHalf + 1;
    int Start = 0, Prev = 0;
    bool Open = false;  // rows may be negative: above the plot
    for (int Y = FLo; Y <= FHi; ++Y) {
      uint8_t& Row = FRows[static_cast<size_t>(Y - FY0)];
      if (!Row) continue;
      Row = 0;
      if (!Open) {
        Open = true;
        Start = Prev = Y;
      } else if (Y - Prev <= Size) {
        Prev = Y;
      } else {
        FRects.push_back(QRect(FRunX - FHalf, Start - FHalf, Size, Prev - Start + Size));
        Start = Prev = Y;
      }
    }
    if (Open) FRects.push_back(QRect(FRunX - FHalf, Start - FHalf, Size, Prev - Start + Size));
  }

  int FHalf;
  bool FReduce;
  int FX0, FX1, FY0, FY1;
  std::vector<uint8_t>& FRows;
  std::vector<QRect>& FRects;
  bool FRunOpen = false;
  int FRunX = 0, FLo = 0, FHi = 0;
};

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

// floor(A / B) and ceil(A / B) for B > 0 and |A| < 2^53, where a quotient in
// double precision is off by one at most: a 64-bit integer division is the
// slow part of cutting a line to a band.
int64_t FloorDivNear(int64_t A, int64_t B) {
  int64_t Q = static_cast<int64_t>(static_cast<double>(A) / static_cast<double>(B));  // truncated
  while (Q * B > A) --Q;
  while ((Q + 1) * B <= A) ++Q;
  return Q;
}
int64_t CeilDivNear(int64_t A, int64_t B) { return -FloorDivNear(-A, B); }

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
bool SegmentRun(TSegment S, const TClip& Clip, bool& XMajor, TRun& R) {
  int64_t DX = S.X1 - S.X0, DY = S.Y1 - S.Y0;
  XMajor = std::llabs(DX) >= std::llabs(DY);
  int U0 = XMajor ? S.X0 : S.Y0, V0 = XMajor ? S.Y0 : S.X0, U1 = XMajor ? S.X1 : S.Y1, V1 = XMajor ? S.Y1 : S.X1;
  int64_t DU = XMajor ? DX : DY, DV = XMajor ? DY : DX;
  if (DU < 0) {
    std::swap(U0, U1);
    std::swap(V0, V1);
    DU = -DU;
    DV = -DV;
  }
  const int UFirst = XMajor ? Clip.X0 : Clip.Y0, UEnd = XMajor ? Clip.X1 : Clip.Y1;
  const int VFirst = XMajor ? Clip.Y0 : Clip.X0, VEnd = XMajor ? Clip.Y1 : Clip.X1;
  int64_t Us = std::max(U0, UFirst), Ue = std::min(U1, UEnd);
  // |DV| <= DU < 2^20: 0 only for DV = 0; rounded towards 0
  const int64_t Slope = DU == 0 ? 0 : DV >= 0 ? FloorDivNear(DV << 32, DU) : -FloorDivNear(-DV << 32, DU);
  const int64_t VBase = (int64_t(V0) << 32) + (int64_t(1) << 31);
  // v(u) runs monotonically from V0 to V1, so the pixels inside the clip
  // form one run of u, found in the same fixed point: exact, whatever the
  // slope and length.
  if (std::min(V0, V1) < VFirst || std::max(V0, V1) > VEnd) {
    // v(u) inside: Lo <= fix <= Hi
    const int64_t Lo = int64_t(VFirst) * (int64_t(1) << 32), Hi = int64_t(VEnd + 1) * (int64_t(1) << 32) - 1;
    if (Slope == 0) return false;  // level, and so wholly outside
    if (Slope > 0) {
      Us = std::max(Us, U0 + CeilDivNear(Lo - VBase, Slope));
      Ue = std::min(Ue, U0 + FloorDivNear(Hi - VBase, Slope));
    } else {
      Us = std::max(Us, U0 + CeilDivNear(VBase - Hi, -Slope));
      Ue = std::min(Ue, U0 + FloorDivNear(VBase - Lo, -Slope));
    }
  }
  if (Us > Ue) return false;
  R = {static_cast<int>(Us), static_cast<int>(Ue), VBase + Slope * (Us - U0), Slope};
  return true;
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

// While the curves are drawn last to first into an owner map, a pixel once
// set is final (every series still to come is drawn below it). Counting the
// set pixels of each 16 x 16 tile, and the full tiles of each 32 x 32 block,
// lets a line skip what is already full: thousands of random lines fill the
// middle of a plot long before the last of them is drawn.
constexpr int kTileShift = 4, kTile = 1 << kTileShift;
constexpr int kBlockShift = 5, kBlock = 1 << kBlockShift;
// A curve drawn afresh is drawn in bands of rows at once, each one row of
// blocks high: more bands than threads even out the work where the curves
// crowd into part of the plot.
constexpr int kBandShift = kBlockShift;
}  // namespace

struct TTileCounts {
  // Set pixels per tile and full tiles per block, each counted up from what
  // the layer's edge cuts away, so that full is always the same number.
  std::vector<uint16_t> N, B;
  // Per row of blocks, a bit for each full block: whether a stretch of
  // blocks is all full is a mask test.
  std::vector<uint64_t> FullBits;
  int Cols = 0, BCols = 0, Words = 0;
  static constexpr int kFullTile = kTile * kTile, kFullBlock = (kBlock / kTile) * (kBlock / kTile);
  void Reset(int W, int H) {
    Cols = (W + kTile - 1) >> kTileShift;
    const int Rows = (H + kTile - 1) >> kTileShift;
    BCols = (W + kBlock - 1) >> kBlockShift;
    const int BRows = (H + kBlock - 1) >> kBlockShift;
    Words = (BCols + 63) >> 6;
    N.assign(static_cast<size_t>(Cols) * static_cast<size_t>(Rows), 0);
    B.assign(static_cast<size_t>(BCols) * static_cast<size_t>(BRows), kFullBlock);
    FullBits.assign(static_cast<size_t>(Words) * static_cast<size_t>(BRows), 0);
    for (int R = 0; R < Rows; ++R)
      for (int C = 0; C < Cols; ++C) {
        const int TW = std::min(kTile, W - (C << kTileShift)), TH = std::min(kTile, H - (R << kTileShift));
        N[static_cast<size_t>(R * Cols + C)] = static_cast<uint16_t>(kFullTile - TW * TH);
        --BlockAt(C << kTileShift, R << kTileShift);
      }
  }
  uint16_t& BlockAt(int X, int Y) { return B[static_cast<size_t>((Y >> kBlockShift) * BCols + (X >> kBlockShift))]; }
  void Set(int X, int Y) {
    if (++N[static_cast<size_t>((Y >> kTileShift) * Cols + (X >> kTileShift))] == kFullTile &&
        ++BlockAt(X, Y) == kFullBlock) {
      const int BX = X >> kBlockShift;
      FullBits[static_cast<size_t>((Y >> kBlockShift) * Words + (BX >> 6))] |= uint64_t(1) << (BX & 63);
    }
  }
  bool Full(int X, int Y) const {
    return N[static_cast<size_t>((Y >> kTileShift) * Cols + (X >> kTileShift))] == kFullTile;
  }
  bool BlockFull(int X, int Y) const {
    return B[static_cast<size_t>((Y >> kBlockShift) * BCols + (X >> kBlockShift))] == kFullBlock;
  }
  // The bits of word W of a row that stand for the columns C0..C1.
  static uint64_t WordMask(int W, int C0, int C1) {
    const int Lo = W == C0 >> 6 ? C0 & 63 : 0, Hi = W == C1 >> 6 ? C1 & 63 : 63;
    return (~uint64_t(0) >> (63 - Hi)) & (~uint64_t(0) << Lo);
  }
  // Calls F(C) for each block C of the columns C0..C1 in row R that is not full.
  template <class F>
  void EachOpenBlock(int R, int C0, int C1, F Fn) const {
    const uint64_t* Row = FullBits.data() + static_cast<size_t>(R) * static_cast<size_t>(Words);
    for (int W = C0 >> 6; W <= C1 >> 6; ++W) {
      uint64_t Open = ~Row[W] & WordMask(W, C0, C1);
      for (; Open; Open &= Open - 1) Fn((W << 6) + __builtin_ctzll(Open));
    }
  }
  // Every block touching the pixels X0..X1 x Y0..Y1 (inside the layer) full.
  bool AllFull(int X0, int Y0, int X1, int Y1) const {
    const int C0 = X0 >> kBlockShift, C1 = X1 >> kBlockShift;
    for (int R = Y0 >> kBlockShift; R <= Y1 >> kBlockShift; ++R) {
      const uint64_t* Row = FullBits.data() + static_cast<size_t>(R) * static_cast<size_t>(Words);
      for (int W = C0 >> 6; W <= C1 >> 6; ++W) {
        const uint64_t Want = WordMask(W, C0, C1);
        if ((Row[W] & Want) != Want) return false;
      }
    }
    return true;
  }
};

namespace {

inline void PutFirst(uint8_t& P, uint8_t V, TTileCounts& T, int X, int Y) {
  if (P) return;
  P = V;
  T.Set(X, Y);
}

// DrawRun for an owner map drawn last to first. A stretch of the run inside
// one column (or row) of blocks or tiles touches at most two of them, as the
// run moves at most one pixel across per step; when both are full the
// stretch is skipped.
void DrawRunFirst(const TOwners& Layer, bool XMajor, TRun R, uint8_t Id, TTileCounts& T) {
  int64_t VFix = R.VFix;
  const int64_t Slope = R.Slope, U1 = R.U1;
  uint8_t* const Bits = Layer.Bits;
  const qsizetype Stride = Layer.Stride;
  // Full at (u, v) along the run: tiles (Block false) or blocks.
  auto Full = [&](bool Block, int64_t U, int V) {
    const int Ui = static_cast<int>(U);
    if (Block) return XMajor ? T.BlockFull(Ui, V) : T.BlockFull(V, Ui);
    return XMajor ? T.Full(Ui, V) : T.Full(V, Ui);
  };
  auto Skips = [&](bool Block, int64_t U, int64_t UE) {
    return Full(Block, U, static_cast<int>(VFix >> 32)) &&
           Full(Block, U, static_cast<int>((VFix + Slope * (UE - U)) >> 32));
  };
  for (int64_t U = R.U0; U <= U1;) {
    const int64_t BE = std::min<int64_t>(U1, U | (kBlock - 1));
    if (Skips(true, U, BE)) {
      VFix += Slope * (BE - U + 1);
      U = BE + 1;
      continue;
    }
    while (U <= BE) {
      const int64_t UE = std::min<int64_t>(BE, U | (kTile - 1));
      if (Skips(false, U, UE)) {
        VFix += Slope * (UE - U + 1);
        U = UE + 1;
        continue;
      }
      for (; U <= UE; ++U, VFix += Slope) {
        const int V = static_cast<int>(VFix >> 32), Uc = static_cast<int>(U);
        if (XMajor)
          PutFirst(Bits[V * Stride + U], Id, T, Uc, V);
        else
          PutFirst(Bits[U * Stride + V], Id, T, V, Uc);
      }
    }
  }
}

// Fills C (inside the layer) where nothing is set yet.
void FillRectFirst(const TOwners& Layer, const QRect& C, uint8_t Id, TTileCounts& T) {
  bool AllFull = true;  // a marker spans a few tiles at most
  for (int TY = C.top() >> kTileShift; AllFull && TY <= C.bottom() >> kTileShift; ++TY)
    for (int TX = C.left() >> kTileShift; AllFull && TX <= C.right() >> kTileShift; ++TX)
      AllFull = T.Full(TX << kTileShift, TY << kTileShift);
  if (AllFull) return;
  for (int Y = C.top(); Y <= C.bottom(); ++Y) {
    uint8_t* Row = Layer.Row(Y);
    for (int X = C.left(); X <= C.right(); ++X) PutFirst(Row[X], Id, T, X, Y);
  }
}

void FillRectsFirst(const TOwners& Layer, const std::vector<QRect>& Rects, int Top, int Bottom, uint8_t Id,
                    TTileCounts& T) {
  const QRect Clip(0, Top, Layer.W, Bottom - Top + 1);
  for (const QRect& R : Rects) {
    if (R.top() > Bottom || R.bottom() < Top) continue;
    const QRect C = R & Clip;
    if (!C.isEmpty()) FillRectFirst(Layer, C, Id, T);
  }
}

// Slices per thread: more slices than threads even out the work when the
// lines crowd into one region of the plot or a thread is held up.
constexpr unsigned kSlicesPerThread = 2;
// At most this many slices, whatever is asked.
constexpr unsigned kMaxSlices = 64;

// Threads kept for the whole run: starting threads on every paint costs
// more than a small batch of slices takes to draw. The caller draws slices
// too, so a batch finishes even while the workers are still waking up.
class TWorkerPool {
 public:
  static TWorkerPool& Instance() {
    static TWorkerPool Pool;
    return Pool;
  }
  ~TWorkerPool() {
    {
      std::lock_guard<std::mutex> L(FLock);
      FStop = true;
    }
    FWake.notify_all();
    for (std::thread& T : FThreads) T.join();
  }
  // Threads drawing a batch, the caller's included.
  unsigned Threads() const { return static_cast<unsigned>(FThreads.size()) + 1; }
  // Runs Task(0) .. Task(Count - 1), spread over the threads; returns when
  // all are done. The first exception a task throws is thrown here, once
  // the batch is over.
  void Run(unsigned Count, const std::function<void(unsigned)>& Task) {
    std::lock_guard<std::mutex> Batch(FBatchLock);
    std::unique_lock<std::mutex> L(FLock);
    FTask = &Task;
    FNext = 0;
    FCount = Count;
    FError = nullptr;
    FWake.notify_all();
    while (FNext < FCount) RunOne(L);
    FDone.wait(L, [this] { return FBusy == 0; });
    FTask = nullptr;
    if (FError) std::rethrow_exception(std::exchange(FError, nullptr));
  }

 private:
  TWorkerPool() {
    unsigned Cpus = std::max(1u, std::thread::hardware_concurrency());
    cpu_set_t Set;
    if (sched_getaffinity(0, sizeof Set, &Set) == 0) Cpus = std::max(1, CPU_COUNT(&Set));
    const unsigned Workers = std::min(kMaxThreads, Cpus) - 1;
    try {
      for (unsigned i = 0; i < Workers; ++i) FThreads.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // Fewer threads: the slices are shared among those there are.
    }
  }
  void Work() {
    std::unique_lock<std::mutex> L(FLock);
    for (;;) {
      FWake.wait(L, [this] { return FStop || FNext < FCount; });
      if (FStop) return;
      RunOne(L);
    }
  }
  // Takes the next task of the batch and runs it outside the lock.
  void RunOne(std::unique_lock<std::mutex>& L) {
    const unsigned I = FNext++;
    ++FBusy;
    const std::function<void(unsigned)>* Task = FTask;
    L.unlock();
    std::exception_ptr Error;
    try {
      (*Task)(I);
    } catch (...) {
      Error = std::current_exception();
    }
    L.lock();
    if (Error && !FError) FError = Error;
    if (--FBusy == 0) FDone.notify_all();
  }

  static constexpr unsigned kMaxThreads = 8;
  std::mutex FBatchLock;  // one batch at a time
  std::mutex FLock;
  std::condition_variable FWake, FDone;
  const std::function<void(unsigned)>* FTask = nullptr;
  unsigned FNext = 0, FCount = 0, FBusy = 0;
  std::exception_ptr FError;
  bool FStop = false;
  std::vector<std::thread> FThreads;
};

// Buffers kept from paint to paint: a large series would otherwise take
// fresh pages from the system (and fault them in) on every paint.
struct TScratch {
  std::vector<QPoint> Line;
  std::vector<TSegment> Segs;
  std::vector<QRect> Rects;
  std::vector<uint8_t> Rows;
  // Runs cut to strips (wide segments) or bands (tall ones), by the chunk of
  // the segment list that filed them: Filed[(Chunk * 2 + Tall) * Slices + Slice].
  std::vector<std::vector<TRun>> Filed;
  std::vector<uint8_t> SliceOfColumn, SliceOfRow;
};

TScratch& Scratch() {
  thread_local TScratch S;
  return S;
}

// Buffers of the pieces of one series collected at once by the pool.
std::vector<TScratch>& PieceScratch() {
  thread_local std::vector<TScratch> S;
  return S;
}

// A series this long is mapped to pixels in pieces, one per task.
constexpr size_t kPiecePoints = size_t(1) << 16;

// Draws Segs in Slices column strips and Slices row bands, then the
// rectangles Fill (point markers of the same colour: the order does not
// matter). Three steps, each shared over the threads: the segment list, cut
// into chunks, is clipped and its runs filed per strip and band; then the
// strips draw the wide segments; then the bands the tall ones and the
// rectangles' rows.
// With Tiles (an owner map drawn last to first), pixels already set stay
// and full tiles are skipped; the slices then follow block borders, so each
// tile's and block's count is kept by one thread at a time.
template <class T>
void RasterSlices(const TPixelsOf<T>& Layer, const std::vector<TSegment>& Segs, const std::vector<QRect>& Fill, T Pixel,
                  unsigned Slices, TTileCounts* Tiles = nullptr) {
  auto Run = [&](bool XMajor, const TRun& R) {
    if constexpr (std::is_same_v<T, uint8_t>) {
      if (Tiles) return DrawRunFirst(Layer, XMajor, R, Pixel, *Tiles);
    }
    DrawRun(Layer, XMajor, R, Pixel);
  };
  auto Rects = [&](int Top, int Bottom) {
    if constexpr (std::is_same_v<T, uint8_t>) {
      if (Tiles) return FillRectsFirst(Layer, Fill, Top, Bottom, Pixel, *Tiles);
    }
    FillRects(Layer, Fill, Top, Bottom, Pixel);
  };
  const int W = Layer.W, H = Layer.H;
  if (W < 1 || H < 1) return;
  Slices = std::clamp(Slices, 1u, kMaxSlices);
  if (Slices == 1) {
    TRun R;
    bool XMajor;
    for (const TSegment& S : Segs)
      if (SegmentRun(S, {0, 0, W - 1, H - 1}, XMajor, R)) Run(XMajor, R);
    Rects(0, H - 1);
    return;
  }
  TScratch& Sc = Scratch();
  const unsigned Chunks = Slices;
  if (Sc.Filed.size() < size_t(Chunks) * 2 * Slices) Sc.Filed.resize(size_t(Chunks) * 2 * Slices);
  for (std::vector<TRun>& F : Sc.Filed) F.clear();
  const int Align = Tiles ? ~(kBlock - 1) : ~0;
  auto Edge = [Slices, Align](int Size, unsigned I) {
    return I == Slices ? Size : static_cast<int>(static_cast<int64_t>(Size) * I / Slices) & Align;
  };
  auto Map = [&](std::vector<uint8_t>& Of, int Size) {
    Of.resize(static_cast<size_t>(Size));
    for (unsigned I = 0; I < Slices; ++I) std::fill(Of.begin() + Edge(Size, I), Of.begin() + Edge(Size, I + 1), I);
  };
  Map(Sc.SliceOfColumn, W);
  Map(Sc.SliceOfRow, H);
  auto Filed = [&](unsigned Chunk, bool Tall, unsigned Slice) -> std::vector<TRun>& {
    return Sc.Filed[(size_t(Chunk) * 2 + Tall) * Slices + Slice];
  };
  auto FileChunk = [&](unsigned Chunk) {
    const size_t From = Segs.size() * Chunk / Chunks, To = Segs.size() * (Chunk + 1) / Chunks;
    TRun R;
    bool XMajor;
    for (size_t I = From; I < To; ++I) {
      if (!SegmentRun(Segs[I], {0, 0, W - 1, H - 1}, XMajor, R)) continue;
      const std::vector<uint8_t>& Of = XMajor ? Sc.SliceOfColumn : Sc.SliceOfRow;
      const int Size = XMajor ? W : H;
      const unsigned P0 = Of[static_cast<size_t>(R.U0)], P1 = Of[static_cast<size_t>(R.U1)];
      if (P0 == P1) {
        Filed(Chunk, !XMajor, P0).push_back(R);
        continue;
      }
      for (unsigned P = P0; P <= P1; ++P) {
        const int A = std::max(R.U0, Edge(Size, P)), B = std::min(R.U1, Edge(Size, P + 1) - 1);
        if (A <= B) Filed(Chunk, !XMajor, P).push_back({A, B, R.VFix + R.Slope * (A - R.U0), R.Slope});
      }
    }
  };
  auto DrawSlice = [&](bool Tall, unsigned Slice) {
    for (unsigned Chunk = 0; Chunk < Chunks; ++Chunk)
      for (const TRun& R : Filed(Chunk, Tall, Slice)) Run(!Tall, R);
    if (Tall && !Fill.empty()) Rects(Edge(H, Slice), Edge(H, Slice + 1) - 1);
  };
  TWorkerPool& Pool = TWorkerPool::Instance();
  if (!Segs.empty()) {
    Pool.Run(Chunks, FileChunk);
    Pool.Run(Slices, [&](unsigned Slice) { DrawSlice(false, Slice); });
  }
  Pool.Run(Slices, [&](unsigned Slice) { DrawSlice(true, Slice); });
}

// Long work is shared out over the pool's threads.
template <class T>
void RasterSegments(const TPixelsOf<T>& Layer, const std::vector<TSegment>& Segs, const std::vector<QRect>& Fill,
                    T Pixel, TTileCounts* Tiles = nullptr) {
  int64_t Work = 0;
  for (const TSegment& S : Segs) Work += std::max(std::abs(S.X1 - S.X0), std::abs(S.Y1 - S.Y0)) + 1;
  for (const QRect& R : Fill) Work += R.height();  // a short row fills about as fast as a line pixel
  if (Work < (1 << 20)) {
    RasterSlices(Layer, Segs, Fill, Pixel, 1, Tiles);
    return;
  }
  RasterSlices(Layer, Segs, Fill, Pixel, TWorkerPool::Instance().Threads() * kSlicesPerThread, Tiles);
}

// The index range [First, Last) worth drawing: for sorted X the visible
// part plus one point either side (the lines leaving the plot).
void VisibleRange(const TChartSeries& S, const TChartAxis& XAxis, const TChartMapping& M, size_t& First, size_t& Last) {
  First = 0;
  Last = S.Count();
  if (!S.Sorted() || Last == 0) return;
  double A0 = XAxis.Transform.GraphToAxis(M.View.XMin), A1 = XAxis.Transform.GraphToAxis(M.View.XMax);
  if (std::isnan(A0) || std::isnan(A1)) return;
  if (A0 > A1) std::swap(A0, A1);
  const double* X = S.XData();
  const size_t N = S.Count();
  size_t Lo = static_cast<size_t>(std::lower_bound(X, X + N, A0) - X);
  size_t Hi = static_cast<size_t>(std::upper_bound(X, X + N, A1) - X);
  First = Lo > 0 ? Lo - 1 : 0;
  Last = Hi < N ? Hi + 1 : N;
}

// Line and marker switches of a series, and whether it draws at all.
struct TSeriesParts {
  bool Lines, Points;
};
bool SeriesParts(const TChartSeries& S, const TChartMapping& M, TSeriesParts& Parts) {
  if (!S.Active || S.Count() == 0) return false;
  if (!(M.View.XMax > M.View.XMin) || !(M.View.YMax > M.View.YMin) || M.Plot.width() < 1 || M.Plot.height() < 1)
    return false;
  Parts.Lines = S.LineVisible && S.LineWidth > 0;
  Parts.Points = S.PointsVisible && S.PointSize >= 0;
  return Parts.Lines || Parts.Points;
}

// Maps the points [First, Last) of a series to pixels: the line's vertices
// to Line (a TLineSink), the marker centres to Marks (Add(X, Y)). A segment
// depends only on its two points, so a range that starts at the last point
// of an earlier range adds on to that one's segments.
template <class TLine, class TMarks>
void WalkSeries(const TChartSeries& S, const TChartAxis& XAxis, const TChartAxis& YAxis, const TChartMapping& M,
                TSeriesParts Parts, size_t First, size_t Last, TLine& Line, TMarks& Marks) {
  const bool Lines = Parts.Lines, Points = Parts.Points;
  const double* XD = S.XData();
  const double* YD = S.YData();
  const TGuardBox Box{M.Plot.left() - kGuard, M.Plot.top() - kGuard, M.Plot.right() + kGuard, M.Plot.bottom() + kGuard};
  // Axis units straight to pixels: the axis transform folded into the view mapping.
  const double XScale = (M.Plot.width() - 1) / (M.View.XMax - M.View.XMin);
  const double YScale = (M.Plot.height() - 1) / (M.View.YMax - M.View.YMin);
  const double XA = XAxis.Transform.Scale * XScale;
  const double XB = M.Plot.left() + (XAxis.Transform.Offset - M.View.XMin) * XScale;
  const double YA = -YAxis.Transform.Scale * YScale;
  const double YB = M.Plot.bottom() - (YAxis.Transform.Offset - M.View.YMin) * YScale;
  // Rounding inside the guard box, without a library call per point.
  constexpr double Bias = 1 << 22;
  auto ToInt = [](double V) { return static_cast<int>(V + 0.5 + Bias) - static_cast<int>(Bias); };

  bool HavePrev = false, PrevInside = false;
  double PX = 0, PY = 0;
  for (size_t i = First; i < Last; ++i) {
    const double X = XD[i] * XA + XB, Y = YD[i] * YA + YB;
    if (!std::isfinite(X) || !std::isfinite(Y)) {
      if (Lines) Line.Break();
      HavePrev = false;
      continue;
    }
    const bool Inside = Box.Holds(X, Y);
    if (Inside) {
      const int Xi = ToInt(X), Yi = ToInt(Y);
      if (Points) Marks.Add(Xi, Yi);
      if (Lines && (!HavePrev || PrevInside)) {
        Line.Add(Xi, Yi);
        HavePrev = PrevInside = true;
        PX = X;
        PY = Y;
        continue;
      }
    }
    if (Lines && HavePrev) {
      // A segment leaving or entering the guard box: draw its clipped part.
      double AX = PX, AY = PY, BX = X, BY = Y;
      if (!PrevInside) Line.Break();
      if (ClipSegment(Box, AX, AY, BX, BY)) {
        if (!PrevInside) Line.Add(ToInt(AX), ToInt(AY));
        if (Inside) {
          BX = X;
          BY = Y;
        }
        Line.Add(ToInt(BX), ToInt(BY));
      }
      if (!Inside) Line.Break();
    }
    HavePrev = true;
    PrevInside = Inside;
    PX = X;
    PY = Y;
  }
  if (Lines) Line.Break();
}

// WalkSeries into segments: one-pixel lines go to Sc.Segs and markers to
// Rects (both in Sc), thick lines straight to Thick.
void CollectSeries(const TChartSeries& S, const TChartAxis& XAxis, const TChartAxis& YAxis, const TChartMapping& M,
                   TSeriesParts Parts, size_t First, size_t Last, bool Reduce, QPainter* Thick, TScratch& Sc,
                   const std::vector<QRect>*& Rects) {
  std::vector<TSegment>& Segs = Sc.Segs;
  Segs.clear();
  auto Polyline = [&](const std::vector<QPoint>& Pts) {
    if (Thick) {
      Thick->drawPolyline(Pts.data(), static_cast<int>(Pts.size()));
      return;
    }
    for (size_t i = 1; i < Pts.size(); ++i) Segs.push_back({Pts[i - 1].x(), Pts[i - 1].y(), Pts[i].x(), Pts[i].y()});
  };
  Sc.Line.clear();
  TPolylineOut<decltype(Polyline)> Out{Sc.Line, Polyline};
  TLineSink Line(Out, Reduce);
  TMarkerSink Marks(S.PointSize, M.Plot, Reduce, Sc.Rows, Sc.Rects);
  WalkSeries(S, XAxis, YAxis, M, Parts, First, Last, Line, Marks);
  static const std::vector<QRect> NoRects;
  Rects = Parts.Points ? &Marks.Rects() : &NoRects;
}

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

// The pieces of one curve in a batch drawn afresh, and its number.
struct TBandCurve {
  uint8_t Id;
  size_t From, To;  // its paths
};

// Draws a batch of curves, the first on top, into one band of rows of an
// owner map, each pixel only where none is set yet. Bands share no tile or
// block, so they can be drawn at once.
void DrawBandFirst(const TOwners& O, int Band, const std::vector<TBandCurve>& Curves, const TPixelPath* Paths,
                   TTileCounts& T) {
  const int Top = Band << kBandShift, Bottom = std::min(Top + (1 << kBandShift), O.H) - 1, Right = O.W - 1;
  const TClip Clip{0, Top, Right, Bottom};
  const size_t B = static_cast<size_t>(Band);
  for (const TBandCurve& Curve : Curves) {
    if (T.AllFull(0, Top, Right, Bottom)) return;
    const uint8_t Id = Curve.Id;
    for (size_t P = Curve.From; P < Curve.To; ++P) {
      const TPixelPath& Path = Paths[P];
      const TPixelPoint* V = Path.Line.data();
      for (const uint32_t I : Path.SegOf[B]) {
        const TPixelPoint A = V[I - 1], E = V[I];
        TRun R;
        bool XMajor;
        if (!SegmentRun({A.X, A.Y, E.X, E.Y}, Clip, XMajor, R)) continue;
        if (!XMajor) {
          DrawRunFirst(O, false, R, Id, T);
          continue;
        }
        // A wide run keeps to the band's one row of blocks: only the blocks
        // not yet full are walked.
        T.EachOpenBlock(Top >> kBlockShift, R.U0 >> kBlockShift, R.U1 >> kBlockShift, [&](int C) {
          const int U0 = std::max(R.U0, C << kBlockShift), U1 = std::min(R.U1, (C << kBlockShift) + kBlock - 1);
          DrawRunFirst(O, true, {U0, U1, R.VFix + R.Slope * (U0 - R.U0), R.Slope}, Id, T);
        });
      }
      const int H = Path.Half;
      for (const uint32_t K : Path.MarkOf[B]) {
        const TPixelPoint C = Path.Marks[K];
        const QRect R = QRect(C.X - H, C.Y - H, 2 * H + 1, 2 * H + 1) & QRect(0, Top, O.W, Bottom - Top + 1);
        if (!R.isEmpty()) FillRectFirst(O, R, Id, T);
      }
    }
  }
}

// Curves drawn afresh are taken in batches of about this many points: the
// bands of a batch even out over the threads, and the scratch holds the
// pixels of one batch only.
constexpr size_t kBatchPoints = size_t(1) << 22;

// The paths of the curves drawn afresh, piece by piece.
std::vector<TPixelPath>& PathScratch() {
  thread_local std::vector<TPixelPath> S;
  return S;
}

}  // namespace

void DrawChartSeries(QImage& Layer, const TChartSeries& S, const TChartAxis& XAxis, const TChartAxis& YAxis,
                     const TChartMapping& M, bool Reduce) {
  TSeriesParts Parts;
  if (!SeriesParts(S, M, Parts)) return;
  size_t First, Last;
  VisibleRange(S, XAxis, M, First, Last);
  std::unique_ptr<QPainter> Thick;
  if (Parts.Lines && S.LineWidth > 1) {
    // Round ends and joins: the stroke is the union of its segments, so
    // cutting column runs leaves it as it is.
    Thick = std::make_unique<QPainter>(&Layer);
    Thick->setPen(QPen(S.Color, S.LineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    Thick->setBrush(Qt::NoBrush);
  }
  TScratch& Sc = Scratch();
  const std::vector<QRect>* Rects = nullptr;
  CollectSeries(S, XAxis, YAxis, M, Parts, First, Last, Reduce, Thick.get(), Sc, Rects);
  Thick.reset();
  // Markers go over the line; being of its colour, they may be drawn along with it.
  RasterSegments(PixelsOf(Layer), Sc.Segs, *Rects, qPremultiply(S.Color.rgba()));
}

namespace {

// Piece P of N of the points [First, Last), for mapping pieces at once: each
// piece after the first starts at the last point of the one before, so the
// segment between them is drawn.
std::pair<size_t, size_t> PieceOf(size_t First, size_t Last, size_t P, size_t N) {
  const size_t A = First + (Last - First) * P / N, B = First + (Last - First) * (P + 1) / N;
  return {P == 0 ? A : A - 1, B};
}

// Points appended since the last paint, each series raising what it covers.
void AddOnCurves(const TOwners& O, const TChartModel& Model, const TChartMapping& M, const std::vector<size_t>& From) {
  TScratch& Sc = Scratch();
  TWorkerPool& Pool = TWorkerPool::Instance();
  for (size_t I = 0; I < Model.SeriesCount(); ++I) {
    const TChartSeries& S = Model.Series(I);
    TSeriesParts Parts;
    if (From[I] >= S.Count() || !SeriesParts(S, M, Parts)) continue;
    const size_t First = From[I], Last = S.Count();
    const std::vector<QRect>* Rects = nullptr;
    const unsigned Pieces =
        static_cast<unsigned>(std::min<size_t>(Pool.Threads() * kSlicesPerThread, (Last - First) / kPiecePoints));
    if (Pieces > 1) {
      // The point two pieces share draws its marker twice, which changes
      // nothing in an owner map.
      std::vector<TScratch>& Piece = PieceScratch();
      if (Piece.size() < Pieces) Piece.resize(Pieces);
      Pool.Run(Pieces, [&](unsigned P) {
        const auto [A, B] = PieceOf(First, Last, P, Pieces);
        const std::vector<QRect>* PieceRects = nullptr;
        CollectSeries(S, Model.XAxis, Model.AxisOf(S), M, Parts, A, B, true, nullptr, Piece[P], PieceRects);
        if (PieceRects != &Piece[P].Rects) Piece[P].Rects.clear();
      });
      Sc.Segs.clear();
      Sc.Rects.clear();
      for (unsigned P = 0; P < Pieces; ++P) {
        Sc.Segs.insert(Sc.Segs.end(), Piece[P].Segs.begin(), Piece[P].Segs.end());
        Sc.Rects.insert(Sc.Rects.end(), Piece[P].Rects.begin(), Piece[P].Rects.end());
      }
      Rects = &Sc.Rects;
    } else {
      CollectSeries(S, Model.XAxis, Model.AxisOf(S), M, Parts, First, Last, true, nullptr, Sc, Rects);
    }
    RasterSegments(O, Sc.Segs, *Rects, static_cast<uint8_t>(I + 1));
  }
}

// All series afresh, last to first, each only where none drawn later lies,
// skipping what is full. The one-pixel curves of a batch are mapped to
// pixels in pieces at once, then drawn in bands of rows at once.
void DrawCurvesAfresh(const TOwners& O, const TChartModel& Model, const TChartMapping& M, TTileCounts& Tiles,
                      QImage& Stroke) {
  Tiles.Reset(O.W, O.H);
  TWorkerPool& Pool = TWorkerPool::Instance();
  std::vector<TPixelPath>& Paths = PathScratch();
  struct TPiece {
    size_t Series, First, Last;
    TSeriesParts Parts;
  };
  std::vector<TPiece> Pieces;
  std::vector<TBandCurve> Curves;
  size_t BatchPoints = 0;
  auto DrawBatch = [&] {
    if (Pieces.empty()) return;
    if (Paths.size() < Pieces.size()) Paths.resize(Pieces.size());
    Pool.Run(static_cast<unsigned>(Pieces.size()), [&](unsigned K) {
      const TPiece& P = Pieces[K];
      const TChartSeries& S = Model.Series(P.Series);
      TPixelPath& Path = Paths[K];
      Path.Clear(S.PointSize);
      TLineSink Line(Path, true);
      TPathMarks Marks(Path, S.PointSize, M.Plot);
      WalkSeries(S, Model.XAxis, Model.AxisOf(S), M, P.Parts, P.First, P.Last, Line, Marks);
      Path.File(O.H);
    });
    Pool.Run(static_cast<unsigned>(((O.H - 1) >> kBandShift) + 1),
             [&](unsigned Band) { DrawBandFirst(O, static_cast<int>(Band), Curves, Paths.data(), Tiles); });
    Pieces.clear();
    Curves.clear();
    BatchPoints = 0;
  };
  for (size_t K = Model.SeriesCount(); K-- > 0;) {
    const TChartSeries& S = Model.Series(K);
    TSeriesParts Parts;
    if (!SeriesParts(S, M, Parts)) continue;
    size_t First, Last;
    VisibleRange(S, Model.XAxis, M, First, Last);
    const uint8_t Id = static_cast<uint8_t>(K + 1);
    if (!(Parts.Lines && S.LineWidth > 1)) {
      const size_t N = std::max<size_t>(1, (Last - First) / kPiecePoints);
      Curves.push_back({Id, Pieces.size(), Pieces.size() + N});
      for (size_t P = 0; P < N; ++P) {
        const auto [A, B] = PieceOf(First, Last, P, N);
        Pieces.push_back({K, A, B, Parts});
      }
      BatchPoints += Last - First;
      if (BatchPoints >= kBatchPoints) DrawBatch();
      continue;
    }
    DrawBatch();
    // A thick line goes through QPainter, as in DrawChartSeries, but onto a
    // clear picture of its own: without smoothing, and opaque, it covers its
    // pixels whole whatever lies below, so where it drew is where it owns.
    if (Stroke.size() != QSize(O.W, O.H)) Stroke = QImage(O.W, O.H, QImage::Format_ARGB32_Premultiplied);
    Stroke.fill(Qt::transparent);
    TScratch& Sc = Scratch();
    const std::vector<QRect>* Rects = nullptr;
    {
      QPainter Thick(&Stroke);
      Thick.setPen(QPen(S.Color, S.LineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      Thick.setBrush(Qt::NoBrush);
      CollectSeries(S, Model.XAxis, Model.AxisOf(S), M, Parts, First, Last, true, &Thick, Sc, Rects);
    }
    const TPixels Drawn = PixelsOf(Stroke);
    for (int Y = 0; Y < Drawn.H; ++Y) {
      const uint32_t* Row = Drawn.Row(Y);
      uint8_t* To = O.Row(Y);
      for (int X = 0; X < Drawn.W; ++X)
        if (Row[X]) PutFirst(To[X], Id, Tiles, X, Y);
    }
    RasterSegments(O, Sc.Segs, *Rects, Id, &Tiles);
  }
  DrawBatch();
}

}  // namespace

TChartCurveCache::TChartCurveCache() : FTiles(std::make_unique<TTileCounts>()) {}
TChartCurveCache::~TChartCurveCache() = default;

bool TChartCurveCache::Holds(const TChartSeries& S) {
  return !S.Active || S.Count() == 0 || !S.LineVisible || S.LineWidth <= 1 || S.Color.alpha() == 255;
}

TChartCurveCache::TSeriesState TChartCurveCache::StateOf(const TChartModel& Model, size_t I) {
  const TChartSeries& S = Model.Series(I);
  const TChartAxis& Y = Model.AxisOf(S);
  const bool Lines = S.LineVisible && S.LineWidth > 0;
  return {&S,
          S.Active,
          Lines,
          S.LineWidth,
          S.PointsVisible,
          S.PointSize,
          Y.Transform.Scale,
          Y.Transform.Offset,
          S.Sorted(),
          S.Generation(),
          S.Count()};
}

bool TChartCurveCache::Paint(QImage& Layer, const TChartModel& Model, const TChartMapping& M) {
  const size_t N = Model.SeriesCount();
  bool Fits = N < 256 && Layer.format() == QImage::Format_ARGB32_Premultiplied && Layer.size() == M.Plot.size() &&
              M.Plot.topLeft() == QPoint(0, 0);
  for (size_t I = 0; Fits && I < N; ++I) Fits = Holds(Model.Series(I));
  if (!Fits) {
    FValid = false;
    FOwners = {};
    return false;
  }
  std::vector<TSeriesState> Now(N);
  for (size_t I = 0; I < N; ++I) Now[I] = StateOf(Model, I);
  const TLinearAxisTransform& XT = Model.XAxis.Transform;
  const bool Same = FValid && FSize == Layer.size() && FView == M.View && FXScale == XT.Scale &&
                    FXOffset == XT.Offset && FStates.size() == N;
  // Only points appended in arrival order can be added to what is drawn:
  // for rising X the visible range moves as points come.
  std::vector<size_t> From(N, 0);
  bool Grown = Same;
  for (size_t I = 0; Grown && I < N; ++I) {
    const TSeriesState &Was = FStates[I], &Is = Now[I];
    if (Was.Count == Is.Count && Was.SameDrawing(Is)) {
      From[I] = Is.Count;  // nothing new
    } else if (Was.SameDrawing(Is) && !Is.Sorted && !(Is.Lines && Is.LineWidth > 1) && Was.Count < Is.Count) {
      From[I] = Was.Count > 0 ? Was.Count - 1 : 0;
    } else {
      Grown = false;
    }
  }
  const TPixelsOf<uint8_t> Owners{nullptr, Layer.width(), Layer.width(), Layer.height()};
  if (!Grown) FOwners.assign(static_cast<size_t>(Layer.width()) * static_cast<size_t>(Layer.height()), 0);
  TPixelsOf<uint8_t> O = Owners;
  O.Bits = FOwners.data();
  if (Grown)
    AddOnCurves(O, Model, M, From);
  else
    DrawCurvesAfresh(O, Model, M, *FTiles, FStroke);
  FValid = true;
  FSize = Layer.size();
  FView = M.View;
  FXScale = XT.Scale;
  FXOffset = XT.Offset;
  FStates = std::move(Now);
  // The colours are looked up at every paint: a new colour needs no drawing.
  uint32_t Colour[256] = {};
  for (size_t I = 0; I < N; ++I) Colour[I + 1] = qPremultiply(Model.Series(I).Color.rgba());
  const TPixels Out = PixelsOf(Layer);
  for (int Y = 0; Y < Out.H; ++Y) {
    const uint8_t* From8 = O.Row(Y);
    uint32_t* Row = Out.Row(Y);
    for (int X = 0; X < Out.W; ++X) Row[X] = Colour[From8[X]];
  }
  return true;
}

void RasterChartSegments(QImage& Layer, const std::vector<TChartSegment>& Segs, const std::vector<QRect>& Fill,
                         QRgb Pixel, int Slices) {
  RasterSlices(PixelsOf(Layer), Segs, Fill, uint32_t(Pixel), static_cast<unsigned>(std::max(Slices, 1)));
}

/*
 * Draws line segments and filled rectangles of one pixel value into a layer, sharing large jobs
 * among the threads of one pool. A sliced job runs as three batches: segments are cut and filed by
 * slice, then runs along x are drawn in column slices, then runs along y and the fills in row
 * slices. Each batch ends before the next starts, as column and row slices cross.
 */
#include "instruments/chart/uChartWorkers.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <type_traits>
#include <utility>

#include <sched.h>

#include "instruments/chart/uChartTileMask.h"

namespace chartrender {

TWorkerPool& TWorkerPool::Instance() {
  static TWorkerPool Pool;
  return Pool;
}

TWorkerPool::~TWorkerPool() {
  {
    std::lock_guard<std::mutex> L(FLock);
    // Set under the lock, so that a worker about to wait cannot miss the wake-up and leave join()
    // hanging.
    FStop = true;
  }
  FWake.notify_all();
  for (std::thread& T : FThreads) T.join();
}

// The caller takes indices too, so a batch finishes even without workers. A second caller waits
// for FBatchLock; a task must not call Run, or it would wait for its own batch. Task may be kept
// by pointer because Run returns only after the last index is done.
void TWorkerPool::Run(unsigned Count, const std::function<void(unsigned)>& Task) {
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

TWorkerPool::TWorkerPool() {
  unsigned Cpus = std::max(1u, std::thread::hardware_concurrency());
  cpu_set_t Set;
  // The affinity mask counts the CPUs this thread may use: with 2 of 16 allowed, one worker
  // starts, the caller of Run being the other thread.
  if (sched_getaffinity(0, sizeof Set, &Set) == 0) Cpus = std::max(1, CPU_COUNT(&Set));
  const unsigned Workers = std::min(kMaxThreads, Cpus) - 1;
  try {
    for (unsigned i = 0; i < Workers; ++i) FThreads.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // Fewer threads: the slices are shared among those there are.
  }
}

void TWorkerPool::Work() {
  std::unique_lock<std::mutex> L(FLock);
  for (;;) {
    FWake.wait(L, [this] { return FStop || FNext < FCount; });
    if (FStop) return;
    RunOne(L);
  }
}

// Needs L held and FNext < FCount, and returns with L held. FBusy rises before the unlock, so Run
// cannot see zero while this index is unfinished. An error does not stop the other indices; the
// first is kept for Run.
void TWorkerPool::RunOne(std::unique_lock<std::mutex>& L) {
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

TScratch& Scratch() {
  thread_local TScratch S;
  return S;
}

template <class T>
void RasterSlices(const TPixelsOf<T>& Layer, const std::vector<TSegment>& Segs, const std::vector<QRect>& Fill, T Pixel,
                  unsigned Slices, TTileCounts* Tiles) {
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
  // Tasks must reach this scratch through the reference: Scratch() called on a worker would return
  // that thread's own.
  TScratch& Sc = Scratch();
  const unsigned Chunks = Slices;
  if (Sc.Filed.size() < size_t(Chunks) * 2 * Slices) Sc.Filed.resize(size_t(Chunks) * 2 * Slices);
  for (std::vector<TRun>& F : Sc.Filed) F.clear();
  const int Align = Tiles ? ~(kBlock - 1) : ~0;
  // First pixel of slice I: 100 pixels in 3 slices give 0, 33, 66 and 100. With Tiles, inner edges
  // round down to a multiple of kBlock so that no block is split between slices; a slice may then
  // be empty.
  auto Edge = [Slices, Align](int Size, unsigned I) {
    return I == Slices ? Size : static_cast<int>(static_cast<int64_t>(Size) * I / Slices) & Align;
  };
  auto Map = [&](std::vector<uint8_t>& Of, int Size) {
    Of.resize(static_cast<size_t>(Size));
    for (unsigned I = 0; I < Slices; ++I) std::fill(Of.begin() + Edge(Size, I), Of.begin() + Edge(Size, I + 1), I);
  };
  Map(Sc.SliceOfColumn, W);
  Map(Sc.SliceOfRow, H);
  // Each chunk has its own lists, so filing tasks need no lock.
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
        // With an edge at 33, a run from 10 to 50 becomes 10 to 32 and 33 to 50, the second
        // starting at VFix + 23 * Slope to continue the same line.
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

template <class T>
void RasterSegments(const TPixelsOf<T>& Layer, const std::vector<TSegment>& Segs, const std::vector<QRect>& Fill,
                    T Pixel, TTileCounts* Tiles) {
  int64_t Work = 0;
  // 1000 segments, each spanning 1000 pixels, count 1,001,000, just below 1 << 20, and stay on the
  // calling thread.
  for (const TSegment& S : Segs) Work += std::max(std::abs(S.X1 - S.X0), std::abs(S.Y1 - S.Y0)) + 1;
  for (const QRect& R : Fill) Work += R.height();  // a short row fills about as fast as a line pixel
  if (Work < (1 << 20)) {
    RasterSlices(Layer, Segs, Fill, Pixel, 1, Tiles);
    return;
  }
  RasterSlices(Layer, Segs, Fill, Pixel, TWorkerPool::Instance().Threads() * kSlicesPerThread, Tiles);
}

template void RasterSlices(const TPixelsOf<uint32_t>&, const std::vector<TSegment>&, const std::vector<QRect>&,
                           uint32_t, unsigned, TTileCounts*);
template void RasterSlices(const TPixelsOf<uint8_t>&, const std::vector<TSegment>&, const std::vector<QRect>&, uint8_t,
                           unsigned, TTileCounts*);
template void RasterSegments(const TPixelsOf<uint32_t>&, const std::vector<TSegment>&, const std::vector<QRect>&,
                             uint32_t, TTileCounts*);
template void RasterSegments(const TPixelsOf<uint8_t>&, const std::vector<TSegment>&, const std::vector<QRect>&,
                             uint8_t, TTileCounts*);

}  // namespace chartrender

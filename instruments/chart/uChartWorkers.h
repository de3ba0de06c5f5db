#pragma once
// The threads that draw a long batch of lines at once, and the batch cut
// into strips and bands for them.
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "instruments/chart/uChartClip.h"

namespace chartrender {

struct TTileCounts;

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
  static TWorkerPool& Instance();
  ~TWorkerPool();
  // Threads drawing a batch, the caller's included.
  unsigned Threads() const { return static_cast<unsigned>(FThreads.size()) + 1; }
  // Runs Task(0) .. Task(Count - 1), spread over the threads; returns when
  // all are done. The first exception a task throws is thrown here, once
  // the batch is over.
  void Run(unsigned Count, const std::function<void(unsigned)>& Task);

 private:
  TWorkerPool();
  void Work();
  // Takes the next task of the batch and runs it outside the lock.
  void RunOne(std::unique_lock<std::mutex>& L);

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

// This thread's buffers.
TScratch& Scratch();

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
                  unsigned Slices, TTileCounts* Tiles = nullptr);

// Long work is shared out over the pool's threads.
template <class T>
void RasterSegments(const TPixelsOf<T>& Layer, const std::vector<TSegment>& Segs, const std::vector<QRect>& Fill,
                    T Pixel, TTileCounts* Tiles = nullptr);

}  // namespace chartrender

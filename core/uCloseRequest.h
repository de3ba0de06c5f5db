#pragma once
#include <atomic>

// The program was asked to end: by a signal or by its window's close, at
// whatever moment, also while a load, a save, a question or a message box
// waits, or while a port's connect blocks the GUI thread. What runs then
// finishes (a load stops at its next section, a save runs to its end, a
// connect under way gives up), and nothing new starts after it: no project
// loads, no port opens, no recording begins.
//
// Asked by the GUI thread, or by a signal handler on whichever thread the
// signal lands (a lock-free store is safe there); read by the GUI thread.
class TCloseRequest {
 public:
  static bool Asked() { return FAsked.load(); }
  static void Ask() { FAsked.store(true); }
  // At the program's end, so that a next start in the same process (a
  // test's) begins without it; never as a start begins: a signal that came
  // before the start-up ran belongs to that start.
  static void Clear() { FAsked.store(false); }
  // For a wait of the GUI thread that the close is to end.
  static const std::atomic<bool>* Flag() { return &FAsked; }

 private:
  static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
  static inline std::atomic<bool> FAsked{false};
};

#pragma once

// The program was asked to end: by a signal or by its window's close, at
// whatever moment, also while a load, a save, a question or a message box
// waits. What runs then finishes (a load stops at its next section, a save
// runs to its end), and nothing new starts after it: no project loads, no
// port opens, no recording begins. GUI thread only.
class TCloseRequest {
 public:
  static bool Asked() { return FAsked; }
  static void Ask() { FAsked = true; }
  // A new start begins without it (and so does each test's).
  static void Clear() { FAsked = false; }

 private:
  static inline bool FAsked = false;
};

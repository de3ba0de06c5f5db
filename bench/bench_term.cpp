// The terminal page's 100 ms tick at its worst: a full half of raw bytes,
// escapes and marks drained into a byte view that already holds 35,000
// cells, then the view repainted while it shows its last lines.
#include <QScrollBar>

#include "BenchGoals.h"
#include "ports/uPortMonitor.h"
#include "shell/uTermBox.h"
#include "shell/uTermSheet.h"

namespace {

void FillHalf(TPortMonitor& M) {
  int I = 0;
  // 999 bytes: what a half of 1000 takes (its last slot takes overflow).
  for (int Used = 0; Used < TPortMonitor::CharCapacity - 1; ++I) {
    const int Left = TPortMonitor::CharCapacity - 1 - Used;
    if (I % 40 == 0 && Left >= 2) {
      M.AddPacketMark();
      Used += 2;
    } else if (I % 25 == 0 && Left >= 2) {
      M.AddChar(255);
      Used += 2;
    } else {
      M.AddChar(uint8_t(I % 7 == 0 ? 13 : 32 + I % 90));
      ++Used;
    }
  }
}

void BM_TermUpdate(benchmark::State& state) {
  TPortMonitor Monitor;
  TTerminalSheet Sheet(nullptr);
  TTermBox Box(nullptr);
  TTerm Term(&Sheet, &Box, Monitor);
  const int Bar = Box.ScrollBar->sizeHint().width();
  Box.show();
  // Wide enough for 35,000 cells in 200 lines, then narrowed to the view.
  Box.resize(TTermBox::CellWidth * 175 + Bar, 500);
  for (int I = 0; I < TTermBox::MaxCells; ++I) Box.AddChar(uint8_t(33 + I % 90));
  Box.resize(700 + Bar, 500);
  if (Box.Count != TTermBox::MaxCells || Box.Area->width() != 700) state.SkipWithError("view not set up");
  for (auto _ : state) {
    state.PauseTiming();
    FillHalf(Monitor);
    state.ResumeTiming();
    Term.Update();
    Box.ScrollBar->setValue(Box.ScrollBar->maximum());
    Box.Area->repaint();
  }
  state.counters["cells"] = Box.Count;
}
BENCHMARK(BM_TermUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

LUMATRA_GOAL("terminal drain of a full half and repaint", "ms", 10, false, benchgoals::MillisecondsOf("BM_TermUpdate"));

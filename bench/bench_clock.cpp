#include <string>

#include "BenchGoals.h"
#include "core/uVirtualTickCount64.h"

// The clock is read on every tick of every threaded timer and by the ports.
static void BM_TickCount(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TVirtualTickcount64::GetTickCount64());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickCount);

LUMATRA_GOAL("tick count read", "reads/s", 1e7, true, benchgoals::CounterOf("BM_TickCount", "items_per_second"));

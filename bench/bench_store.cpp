// Heap taken by the channel store with every channel holding a text of 255
// bytes, as received through ProcessCommand.
#include <algorithm>
#include <memory>
#include <string>

#include "BenchGoals.h"
#include "core/uTerminal.h"

namespace {

constexpr size_t TextLength = 255;

void BM_StoreFullOfTexts(benchmark::State& state) {
  std::string Value(TextLength, 'x');
  for (size_t I = 0; I < TextLength; ++I) Value[I] = char('a' + I % 26);
  double Bytes = 0, Peak = 0;
  for (auto _ : state) {
    const size_t Before = benchgoals::HeapInUse();
    size_t Highest = Before;
    auto Store = std::make_unique<TTerminal>();
    for (uint32_t Channel = 1; Channel < TTerminal::ChannelCount; ++Channel) {
      if (!Store->ProcessCommand("#" + std::to_string(Channel) + "S" + Value + ";", nullptr, false)) {
        state.SkipWithError("text not stored");
        return;
      }
      Highest = std::max(Highest, benchgoals::HeapInUse());
    }
    // Channel 0 never stores a received text (it goes to the console), but
    // a text of the program's own may stand there: count it as full too.
    Store->Kanal[0].Text = Value;
    for (const TKanal& K : Store->Kanal)
      if (K.Text.size() != TextLength) state.SkipWithError("text missing");
    const size_t After = benchgoals::HeapInUse();
    Highest = std::max(Highest, After);
    Bytes = double(After - Before);
    Peak = double(Highest - Before);
    Store.reset();
  }
  state.counters["store_bytes"] = Bytes;
  state.counters["peak_bytes"] = Peak;
}
BENCHMARK(BM_StoreFullOfTexts)->Iterations(3);

}  // namespace

// The store itself takes about 150 bytes a channel and each text about 270
// with malloc's share: some 410 KiB. The goal of 1 MiB allows for twice
// that, so a store that starts keeping more per channel shows at once.
LUMATRA_GOAL("channel store with 1,000 texts of 255 bytes, peak heap", "KiB", 1024, false,
             benchgoals::CounterOf("BM_StoreFullOfTexts/iterations:3", "peak_bytes", 1.0 / 1024));

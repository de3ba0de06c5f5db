// The property pages and the channel table in the real main window on the
// offscreen platform: a language switch's rebuild of every page, showing the
// largest page, and the channel table of a project that uses 999 channels.
#include <QCoreApplication>

#include "BenchGoals.h"
#include "BenchWindow.h"
#include "editing/uChannelTable.h"
#include "editing/uEELXControls.h"
#include "editing/uEEPage.h"
#include "instruments/kinds/numericdisp/uLXNumericDisp.h"
#include "shell/uSheet.h"
#include "shell/uSheetBckgnd.h"

namespace {

std::vector<TEEPage*> AllPages() {
  std::vector<TEEPage*> Pages{&TSheetBckgnd::EditPage()};
  for (TEEPage* P : EELXControls.Registered()) Pages.push_back(P);
  return Pages;
}

void BM_PagesBuild(benchmark::State& state) {
  TBenchWindow W;
  for (auto _ : state) {
    // What a language switch runs: every registered page, then the background's.
    EELXControls.BuildAll();
    TSheetBckgnd::BuildEditListing();
  }
}
BENCHMARK(BM_PagesBuild)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PageShow(benchmark::State& state) {
  TBenchWindow W;
  TEEPage* Largest = nullptr;
  for (TEEPage* P : AllPages())
    if (P->Listing() && (!Largest || P->Listing()->Entries.size() > Largest->Listing()->Entries.size())) Largest = P;
  if (!Largest) {
    state.SkipWithError("no page");
    return;
  }
  TFLObject* Object = ActiveSheet->Background.get();
  if (Largest != &TSheetBckgnd::EditPage()) Object = TLXNumericDisp::ElemCreate();
  for (auto _ : state) {
    TPropertyEditor::ShowListing(Largest->Listing(), Object);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_PageShow)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_ChannelTableShow(benchmark::State& state) {
  TBenchWindow W;
  // 111 displays, each reading nine channels: channels 1 to 999.
  for (int I = 0; I < 111; ++I) {
    TLXElement* E = TLXNumericDisp::ElemCreate();
    std::string Source;
    for (int K = 1; K <= 9; ++K) Source += (K > 1 ? "+#" : "#") + std::to_string(I * 9 + K);
    E->Source = Source;
  }
  for (auto _ : state) {
    ChannelTable->Show();
    QCoreApplication::processEvents();
  }
  if (ChannelTable->SetList.Items.size() != 999) state.SkipWithError("not 999 rows");
}
BENCHMARK(BM_ChannelTableShow)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

LUMATRA_GOAL("pages_build: build and re-caption all registered pages", "ms", 200, false,
             benchgoals::MillisecondsOf("BM_PagesBuild/iterations:20"));
LUMATRA_GOAL("page_show: ShowListing of the largest page", "ms", 10, false,
             benchgoals::MillisecondsOf("BM_PageShow/iterations:50"));
LUMATRA_GOAL("channel_table_show: Show with 999 channels", "ms", 300, false,
             benchgoals::MillisecondsOf("BM_ChannelTableShow/iterations:10"));

// Saving and loading a project whose sheet carries a 10 MB name, in the real
// main window: a hostile file must not freeze the window while its tab is
// measured and drawn.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "BenchGoals.h"
#include "BenchWindow.h"
#include "core/uFileLoader.h"
#include "core/uSettingLoader.h"
#include "shell/uCmdArgs.h"
#include "shell/uFileHandling.h"
#include "shell/uGlobal.h"
#include "shell/uMainForm.h"
#include "shell/uSheetTabs.h"

namespace {

constexpr size_t NameBytes = 10 * 1024 * 1024;

// The started program, shown on the offscreen platform, with one sheet of
// that name saved in a temporary folder.
struct TWindowWithHugeName : TBenchWindow {
  std::string File;
  TWindowWithHugeName() {
    QCoreApplication::processEvents();
    File = Dir.path().toStdString() + "/huge.visu";
    SheetTabs->SetTabCaption(0, QString(qsizetype(NameBytes), QLatin1Char('n')));
  }
  bool NameIntact() const {
    return SheetTabs && SheetTabs->TabCount() == 1 && SheetTabs->GetTabCaption(0).size() == qsizetype(NameBytes);
  }
};

void BM_SaveHugeSheetName(benchmark::State& state) {
  TWindowWithHugeName Window;
  for (auto _ : state)
    if (!FileHandling->SaveAsFile(Window.File)) state.SkipWithError("project not saved");
}
BENCHMARK(BM_SaveHugeSheetName)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadHugeSheetName(benchmark::State& state) {
  TWindowWithHugeName Window;
  if (!FileHandling->SaveAsFile(Window.File)) {
    state.SkipWithError("project not saved");
    return;
  }
  for (auto _ : state) {
    if (!FileHandling->OpenFile(Window.File)) state.SkipWithError("project not loaded");
    // The window paints the loaded tab before the next load.
    QCoreApplication::processEvents();
  }
  if (!Window.NameIntact()) state.SkipWithError("sheet name read back wrong");
}
BENCHMARK(BM_LoadHugeSheetName)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// Either includes the progress bar's 200 ms at 100 %; measuring and drawing
// the whole name took 12 s to save and 29 s to load.
LUMATRA_GOAL("save a project with a 10 MB sheet name", "ms", 500, false,
             benchgoals::MillisecondsOf("BM_SaveHugeSheetName/iterations:3"));
LUMATRA_GOAL("load a project with a 10 MB sheet name", "ms", 500, false,
             benchgoals::MillisecondsOf("BM_LoadHugeSheetName/iterations:3"));

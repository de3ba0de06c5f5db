// A project of one instrument at the largest size, 9000 x 9000, opened for
// the Run page as the command line opens it with -runmode, until the window
// has painted, in the real main window on the offscreen platform. The heap
// held after the load shows whether a picture of the instrument's size
// stayed. (The Edit page entered with one: bench_editmode.)
#include <malloc.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <string>

#include "BenchGoals.h"
#include "BenchWindow.h"
#include "instruments/base/uLXElementBasis.h"
#include "shell/uFileHandling.h"
#include "shell/uSheet.h"
#include "shell/uSheetSelect.h"
#include "widgets/uTabBar.h"

namespace {

constexpr const char* Largest = "position x=0 y=0\nsize x=9000 y=9000\n";

// The project file with Body after its sheet's section; empty when it could
// not be written. A picture "pic.png" lies beside it.
std::string WriteProject(const TBenchWindow& W, const std::string& Body) {
  const QString Folder = W.Dir.path() + QLatin1Char('/');
  QImage Pic(64, 48, QImage::Format_RGB32);
  Pic.fill(Qt::darkCyan);
  if (!Pic.save(Folder + QStringLiteral("pic.png"))) return {};
  std::string Text = "LXGENERAL\nversion \"V1.8\"\nLXSHEET\nname \"Blatt 1\"\n" + Body;
  const std::string Pics = "\"" + Folder.toStdString() + "pic.png\"";
  for (size_t At; (At = Text.find("$PIC")) != std::string::npos;) Text.replace(At, 4, Pics);
  QFile F(Folder + QStringLiteral("large.visu"));
  if (!F.open(QIODevice::WriteOnly) || F.write(Text.data(), qint64(Text.size())) != qint64(Text.size())) return {};
  return (Folder + QStringLiteral("large.visu")).toStdString();
}

size_t TopLevelCount() {
  size_t N = 0;
  for (TLXElement* E : ActiveSheet->ElementList) N += !E->IsNested;
  return N;
}

// Times the command line's load of the project with Body for the Run page,
// from an empty project on the Edit page where the program starts.
void RunPageLoad(benchmark::State& state, const std::string& Body) {
  TBenchWindow W;
  const std::string File = WriteProject(W, Body);
  if (File.empty()) {
    state.SkipWithError("project not written");
    return;
  }
  double Held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TabBar->SelectTab(TSheetSelect::PageEdit);
    FileHandling->New();
    QCoreApplication::processEvents();
    malloc_trim(0);
    const size_t Empty = benchgoals::HeapInUse();
    state.ResumeTiming();
    TCmdArgs::Args = {File, "-runmode"};
    TCmdArgs::Proceed();
    QCoreApplication::processEvents();
    state.PauseTiming();
    Held = double(benchgoals::HeapInUse()) - double(Empty);
    state.ResumeTiming();
  }
  // Body is an instrument's section, or the sheet's own lines.
  const size_t Instruments = Body.rfind("LX", 0) == 0 ? 1 : 0;
  if (TabBar->TabIndex != uint32_t(TSheetSelect::PageRun) || TopLevelCount() != Instruments)
    state.SkipWithError("not loaded for the Run page");
  state.counters["held_MB"] = Held / (1024 * 1024);
}

void BM_LoadStringSend100(benchmark::State& state) {
  RunPageLoad(state, "LXSTRINGSEND\nposition x=0 y=0\nsize x=200 y=100\nshowName true\n");
}
BENCHMARK(BM_LoadStringSend100)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadStringSend(benchmark::State& state) {
  RunPageLoad(state, std::string("LXSTRINGSEND\n") + Largest + "showName true\nframewidth 1\n");
}
BENCHMARK(BM_LoadStringSend)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadNumericOut(benchmark::State& state) {
  RunPageLoad(state, std::string("LXNUMERICOUT\n") + Largest + "showName true\nshowUnit true\nunit \"mm\"\n");
}
BENCHMARK(BM_LoadNumericOut)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadButton(benchmark::State& state) { RunPageLoad(state, std::string("LXBUTTON\n") + Largest); }
BENCHMARK(BM_LoadButton)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadNumericDisp(benchmark::State& state) {
  RunPageLoad(state, std::string("LXNUMERICDISP\n") + Largest + "showName true\n");
}
BENCHMARK(BM_LoadNumericDisp)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadRemoteLabel(benchmark::State& state) { RunPageLoad(state, std::string("LXREMOTELABEL\n") + Largest); }
BENCHMARK(BM_LoadRemoteLabel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadPicture(benchmark::State& state) {
  RunPageLoad(state, std::string("LXPICTURE\n") + Largest + "viewMode stretch\npicFile1 $PIC\n");
}
BENCHMARK(BM_LoadPicture)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bitmap kinds take the size of their picture and a frame of at most 100.
void BM_LoadBmpButton(benchmark::State& state) {
  RunPageLoad(state, "LXBMPBUTTON\nposition x=0 y=0\nfileImageUp $PIC\nframewidth 2147483647\n");
}
BENCHMARK(BM_LoadBmpButton)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadBmpSwitch(benchmark::State& state) {
  RunPageLoad(state, "LXBmpSwitch\nposition x=0 y=0\nfileImage1 $PIC\nframewidth 2147483647\n");
}
BENCHMARK(BM_LoadBmpSwitch)->Unit(benchmark::kMillisecond)->Iterations(3);

// The sheet's picture stretched to 9000 x 9000 is scaled once, when painted,
// as far as the sheet shows it.
void BM_LoadBackground(benchmark::State& state) {
  RunPageLoad(state, "picFile $PIC\npicMode stretch\npicWidth 9000\npicHeight 9000\n");
}
BENCHMARK(BM_LoadBackground)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

LUMATRA_GOAL("large_kinds: open a 9000 x 9000 string send for the Run page", "ms", 600, false,
             benchgoals::MillisecondsOf("BM_LoadStringSend/iterations:3"));
LUMATRA_GOAL("large_kinds: 9000 x 9000 string send over a 100-high one", "x", 1.5, false,
             benchgoals::TimeRatio("BM_LoadStringSend/iterations:3", "BM_LoadStringSend100/iterations:3"));
LUMATRA_GOAL("large_kinds: heap held by a 9000 x 9000 string send on the Run page", "MB", 16, false,
             benchgoals::CounterOf("BM_LoadStringSend/iterations:3", "held_MB"));
LUMATRA_GOAL("large_kinds: open a 9000 x 9000 numeric output for the Run page", "ms", 600, false,
             benchgoals::MillisecondsOf("BM_LoadNumericOut/iterations:3"));
LUMATRA_GOAL("large_kinds: heap held by a 9000 x 9000 numeric output on the Run page", "MB", 16, false,
             benchgoals::CounterOf("BM_LoadNumericOut/iterations:3", "held_MB"));
LUMATRA_GOAL("large_kinds: open a 9000 x 9000 button for the Run page", "ms", 600, false,
             benchgoals::MillisecondsOf("BM_LoadButton/iterations:3"));
LUMATRA_GOAL("large_kinds: open a 9000 x 9000 numeric display for the Run page", "ms", 600, false,
             benchgoals::MillisecondsOf("BM_LoadNumericDisp/iterations:3"));
LUMATRA_GOAL("large_kinds: open a 9000 x 9000 remote label for the Run page", "ms", 600, false,
             benchgoals::MillisecondsOf("BM_LoadRemoteLabel/iterations:3"));
LUMATRA_GOAL("large_kinds: open a 9000 x 9000 stretched picture for the Run page", "ms", 600, false,
             benchgoals::MillisecondsOf("BM_LoadPicture/iterations:3"));
LUMATRA_GOAL("large_kinds: open a bitmap button with the widest frame for the Run page", "ms", 600, false,
             benchgoals::MillisecondsOf("BM_LoadBmpButton/iterations:3"));
LUMATRA_GOAL("large_kinds: open a bitmap switch with the widest frame for the Run page", "ms", 600, false,
             benchgoals::MillisecondsOf("BM_LoadBmpSwitch/iterations:3"));
LUMATRA_GOAL("large_kinds: open a sheet with its picture stretched to 9000 x 9000 for the Run page", "ms", 600, false,
             benchgoals::MillisecondsOf("BM_LoadBackground/iterations:3"));

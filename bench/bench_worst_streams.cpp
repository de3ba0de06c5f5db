// Opening a project of one instrument of 9000 x 9000 pixels and showing it on
// the Run page, as a user does, until the window has painted: the console,
// tray icon, file recorder, lookup table, in/out forwarder and tone
// generator, each once with its keys at their far ends (the numeric ones at
// the largest value their file line takes; the lookup table and the in/out
// forwarder have none besides size and place, so their options are all on)
// and once with the keys a new instrument has. Neither may cost what the
// keys say: the time stays that of the plain instrument, and the memory the
// process takes on the way stays within one picture of the instrument's
// size.
#include <malloc.h>

#include <QCoreApplication>
#include <QImage>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchGoals.h"
#include "BenchWindow.h"
#include "instruments/base/uLXElementBasis.h"
#include "shell/uFileHandling.h"
#include "shell/uMainForm.h"
#include "shell/uSheet.h"
#include "shell/uSheetSelect.h"
#include "widgets/uTabBar.h"

namespace {

constexpr int Side = 9000;
constexpr double PictureMB = double(Side) * Side * 4 / (1024 * 1024);

struct TKindCase {
  const char* Section;
  const char* Extremes;  // the kind's keys at their far ends
};

constexpr TKindCase Cases[] = {
    {"LXCONSOLE",
     "maxLineQty 2147483647\nordinal true\ntimestamp true\ntimeMode dateTime\nshowName true\nshowSource true\n"
     "font name=\"default\" size=2147483647 color=$00ECFFFF\nframewidth 2147483647\n"},
    {"LXTrayIcon", "iconQty 2147483647\niconFile0 \"p.png\"\nofflineIconFile \"p.png\"\n"},
    {"LXFILEREC", "channelQty 2147483647\nordinal true\ntimestamp true\nshowDenom true\nshowSource true\n"},
    {"LXLUT", "filename \"t.txt\"\ninterpolate true\nshowDenom true\n"},
    {"LXINOUT", "outSource \"#2\"\nshowDenom true\nshowAnim true\n"},
    {"LXBEEP", "mode pulsed\nonTime 1E300\nfrequency 2147483647\nshowDenom true\n"},
};

// The project of one instrument of the case in Folder; with its keys at
// their extremes or plain.
std::string WriteProject(const QString& Folder, const TKindCase& Case, bool Extreme) {
  const std::string Dir = Folder.toStdString() + "/";
  QImage Picture(16, 12, QImage::Format_RGB32);
  Picture.fill(Qt::darkCyan);
  Picture.save(QString::fromStdString(Dir + "p.png"));
  std::ofstream(Dir + "t.txt") << "0 0\n1 10\n";
  const std::string File = Dir + Case.Section + (Extreme ? "-extreme.visu" : "-plain.visu");
  std::ofstream(File) << "LXSHEET\nname \"Blatt 1\"\n"
                      << Case.Section << "\nsource \"#1\"\nposition x=0 y=0\nsize x=" << Side << " y=" << Side
                      << "\n"
                      << (Extreme ? Case.Extremes : "");
  return File;
}

// A line "Key: N kB" of the process's status, in MB.
double StatusMB(const std::string& Key) {
  std::ifstream In("/proc/self/status");
  for (std::string Line; std::getline(In, Line);)
    if (Line.rfind(Key + ":", 0) == 0) {
      std::istringstream Value(Line.substr(Key.size() + 1));
      double KB = 0;
      Value >> KB;
      return KB / 1024;
    }
  return 0;
}

void BM_KindAtExtremes(benchmark::State& state) {
  const TKindCase& Case = Cases[state.range(0)];
  const bool Extreme = state.range(1) != 0;
  TBenchWindow W;
  const std::string File = WriteProject(W.Dir.path(), Case, Extreme);
  double PeakMB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FileHandling->New();
    QCoreApplication::processEvents();
    malloc_trim(0);
    // The peak of the resident memory starts again from here.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double Before = StatusMB("VmRSS");
    state.ResumeTiming();
    if (!FileHandling->OpenFile(File)) state.SkipWithError("project not loaded");
    TabBar->SelectTab(TSheetSelect::PageRun);
    QCoreApplication::processEvents();
    MainForm->repaint();
    PeakMB = StatusMB("VmHWM") - Before;
    if (!ActiveSheet || ActiveSheet->ElementList.empty() || ActiveSheet->ElementList.front()->width() != Side)
      state.SkipWithError("the instrument was not loaded at its size");
  }
  state.counters["peak_MB"] = PeakMB;
}
BENCHMARK(BM_KindAtExtremes)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(Cases) - 1, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

std::string Run(size_t Kind, bool Extreme) {
  return "BM_KindAtExtremes/" + std::to_string(Kind) + "/" + (Extreme ? "1" : "0") + "/iterations:2";
}

// Two goals per kind, in the order of the cases.
const bool GoalsRegistered = [] {
  const char* Names[] = {"console", "tray icon", "file recorder", "lookup table", "in/out forwarder", "tone generator"};
  static_assert(std::size(Names) == std::size(Cases));
  for (size_t I = 0; I < std::size(Cases); ++I) {
    const std::string Name = std::string(Names[I]) + " at 9000 x 9000, keys at their extremes: ";
    benchgoals::Goals().push_back({Name + "open on the Run page and paint, over plain keys", "x", 2, false,
                                   benchgoals::TimeRatio(Run(I, true), Run(I, false))});
    benchgoals::Goals().push_back({Name + "memory taken on the way, in pictures of its size", "x", 1.25, false,
                                   benchgoals::CounterOf(Run(I, true), "peak_MB", 1 / PictureMB)});
  }
  return true;
}();

}  // namespace

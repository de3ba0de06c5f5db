// Opening a project of real instruments of mixed kinds in the real main
// window, as the open command does it, until the window has painted; and
// the heap one instrument of such a project takes once it is shown.
#include <malloc.h>

#include <QCoreApplication>
#include <QFile>
#include <string>
#include <vector>

#include "BenchGoals.h"
#include "BenchWindow.h"
#include "instruments/base/uLXElementKinds.h"
#include "shell/uFileHandling.h"
#include "shell/uSheet.h"

namespace {

// One instrument of every kind a sheet shows; the tray icon is the
// program's own, not one of many.
std::vector<std::string_view> MixedKinds() {
  std::vector<std::string_view> Kinds;
  for (const TElementKindInfo& K : ElementKinds)
    if (K.TypeName != "LXTrayIcon" && ElementFactory(K.TypeName)) Kinds.push_back(K.TypeName);
  return Kinds;
}

std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> Out;
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Text.find('\n', Start);
    if (End == std::string::npos) End = Text.size();
    Out.push_back(Text.substr(Start, End - Start));
    Start = End + 1;
  }
  return Out;
}

// A project file of Count instruments: the program saves one of every kind,
// and their sections are repeated with positions spread over the sheet
// (instruments overlap; places beyond 9000 would be ignored). With PerSheet
// above 0 a new sheet begins after every PerSheet instruments.
std::string MixedProjectText(const QString& Folder, int Count, int PerSheet) {
  for (std::string_view Kind : MixedKinds()) ElementFactory(Kind)();
  const std::string Template = (Folder + QStringLiteral("/template.visu")).toStdString();
  FileHandling->SaveAsFile(Template);
  QFile F(QString::fromStdString(Template));
  if (!F.open(QIODevice::ReadOnly)) return {};
  std::string Head;
  std::vector<std::vector<std::string>> Sections;
  bool InSheet = false;
  for (const std::string& L : Lines(F.readAll().toStdString())) {
    if (L.rfind("LX", 0) == 0) {
      if (InSheet || L.rfind("LXSHEET", 0) == 0) Sections.emplace_back();
      InSheet = InSheet || L.rfind("LXSHEET", 0) == 0;
    }
    if (Sections.empty())
      Head += L + "\n";
    else
      Sections.back().push_back(L);
  }
  std::string Text = Head;
  for (const std::string& L : Sections.front()) Text += L + "\n";
  const size_t Kinds = Sections.size() - 1;
  for (int I = 0; I < Count; ++I) {
    if (PerSheet > 0 && I > 0 && I % PerSheet == 0)
      for (const std::string& L : Sections.front()) Text += L + "\n";
    for (const std::string& L : Sections[1 + size_t(I) % Kinds]) {
      if (L.rfind("position ", 0) == 0)
        Text += "position x=" + std::to_string(I % 40 * 200) + " y=" + std::to_string(I / 40 % 45 * 200) + "\n";
      else
        Text += L + "\n";
    }
  }
  FileHandling->New();
  return Text;
}

std::string WriteMixedProject(const TBenchWindow& W, int Count, int PerSheet = 0) {
  const std::string Text = MixedProjectText(W.Dir.path(), Count, PerSheet);
  const QString Name = W.Dir.path() + QStringLiteral("/mixed.visu");
  QFile F(Name);
  if (Text.empty() || !F.open(QIODevice::WriteOnly) || F.write(Text.data(), qint64(Text.size())) != qint64(Text.size()))
    return {};
  return Name.toStdString();
}

size_t TopLevelCount() {
  size_t N = 0;
  for (TSheet* Sheet : SheetList)
    for (TLXElement* E : Sheet->ElementList) N += !E->IsNested;
  return N;
}

// Times opening File from an empty project, once per iteration; false when
// File could not be written.
bool TimeLoads(benchmark::State& state, const std::string& File) {
  if (File.empty()) {
    state.SkipWithError("project not written");
    return false;
  }
  for (auto _ : state) {
    state.PauseTiming();
    FileHandling->New();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    if (!FileHandling->OpenFile(File)) state.SkipWithError("project not loaded");
    QCoreApplication::processEvents();
  }
  return true;
}

void BM_LoadMixed(benchmark::State& state) {
  const int Count = int(state.range(0));
  TBenchWindow W;
  const std::string File = WriteMixedProject(W, Count);
  if (!TimeLoads(state, File)) return;
  if (TopLevelCount() != size_t(Count)) state.SkipWithError("not every instrument loaded");
  state.counters["instruments"] = double(Count);
}
BENCHMARK(BM_LoadMixed)->Unit(benchmark::kMillisecond)->Arg(1000)->Iterations(3);
BENCHMARK(BM_LoadMixed)->Unit(benchmark::kMillisecond)->Arg(2000)->Arg(4000)->Arg(10000)->Iterations(1);

// Many sheets of few instruments: sheets and their tabs are added as
// linearly as instruments.
void BM_LoadSheets(benchmark::State& state) {
  const int Sheets = int(state.range(0));
  constexpr int PerSheet = 2;
  TBenchWindow W;
  const std::string File = WriteMixedProject(W, Sheets * PerSheet, PerSheet);
  if (!TimeLoads(state, File)) return;
  if (SheetList.size() != size_t(Sheets)) state.SkipWithError("not every sheet loaded");
  state.counters["sheets"] = double(Sheets);
}
BENCHMARK(BM_LoadSheets)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(4000)->Iterations(1);

// The heap of a loaded project less that of the empty one, per instrument,
// with the Edit page painted as the open command leaves it.
void BM_HeapPerInstrument(benchmark::State& state) {
  constexpr int Count = 500;
  TBenchWindow W;
  const std::string File = WriteMixedProject(W, Count);
  if (File.empty()) {
    state.SkipWithError("project not written");
    return;
  }
  double PerInstrument = 0;
  for (auto _ : state) {
    FileHandling->New();
    QCoreApplication::processEvents();
    malloc_trim(0);
    const size_t Empty = benchgoals::HeapInUse();
    if (!FileHandling->OpenFile(File)) state.SkipWithError("project not loaded");
    QCoreApplication::processEvents();
    PerInstrument = (double(benchgoals::HeapInUse()) - double(Empty)) / Count;
  }
  if (TopLevelCount() != size_t(Count)) state.SkipWithError("not every instrument loaded");
  state.counters["bytes_per_instrument"] = PerInstrument;
}
BENCHMARK(BM_HeapPerInstrument)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

LUMATRA_GOAL("load_mixed: open a project of 1,000 instruments of mixed kinds", "ms", 1000, false,
             benchgoals::MillisecondsOf("BM_LoadMixed/1000/iterations:3"));
LUMATRA_GOAL("load_mixed: open a project of 10,000 instruments of mixed kinds", "ms", 10000, false,
             benchgoals::MillisecondsOf("BM_LoadMixed/10000/iterations:1"));
LUMATRA_GOAL("load_mixed: time for 10,000 instruments over time for 1,000", "x", 12, false,
             benchgoals::TimeRatio("BM_LoadMixed/10000/iterations:1", "BM_LoadMixed/1000/iterations:3"));
LUMATRA_GOAL("load_mixed: heap per instrument of mixed kinds, shown in edit mode", "KB", 52, false,
             benchgoals::CounterOf("BM_HeapPerInstrument/iterations:1", "bytes_per_instrument", 1.0 / 1024));

// The file recorder at ten columns (capturing a row; writing a pass of 100
// rows into its file) in the started main window, and lookups in a table of
// 100,000 rows, evenly and unevenly spaced, with and without interpolation.
#include <QCoreApplication>

#include <random>
#include <string>
#include <vector>

#include "BenchGoals.h"
#include "BenchWindow.h"
#include "instruments/kinds/filerec/uLXFileRec.h"
#include "instruments/kinds/lut/uLXLUT.h"

namespace {

constexpr int RowsPerPass = 100;

struct TWindowWithRecorder : TBenchWindow {
  TLXFileRec* Rec = nullptr;
  TWindowWithRecorder() {
    Rec = static_cast<TLXFileRec*>(TLXFileRec::ElemCreate());
    Rec->SetChannelQty(TLXFileRec::MaxColumns);
    Rec->SetFile(Dir.filePath(QStringLiteral("bench.dat")).toStdString());
    Rec->SetOrdinal(true);
    Rec->SetTimestamp(true);
    // Columns are addressed from 1, so the loop runs up to and including MaxColumns. Column 5
    // holds text and the others a fraction that does not end in decimal (column 1 gets 1.25 +
    // 333.333... = 334.58333...), so each row mixes both kinds of formatting.
    for (int N = 1; N <= TLXFileRec::MaxColumns; ++N) {
      TLXElement* C = Rec->Columns[size_t(N)];
      C->DefValid = true;
      if (N == 5)
        C->SetText("valve open");
      else
        C->SetValue(N * 1.25 + 1000.0 / 3);
    }
    // Started last, once file, columns and row prefixes are set.
    Rec->StreamStart();
  }
  // Runs before the base class is destroyed, so the stream stops while the window and its Dir
  // still exist.
  ~TWindowWithRecorder() { Rec->StreamStop(); }
};

// Times SetValue alone: after every 100th row the clock is paused while UpdateDisplay writes the
// queued rows, so the queue stays bounded and the cost of pausing is spread over 100 rows.
void BM_FileRecCaptureRow(benchmark::State& state) {
  TWindowWithRecorder W;
  int InPass = 0;
  double V = 0;
  for (auto _ : state) {
    W.Rec->SetValue(V += 0.5);
    if (++InPass == RowsPerPass) {
      state.PauseTiming();
      W.Rec->UpdateDisplay();
      InPass = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FileRecCaptureRow);

// The reverse of the capture benchmark: queueing is untimed and one iteration is one written pass,
// so its time can be held against the goal directly.
void BM_FileRecWritePass(benchmark::State& state) {
  TWindowWithRecorder W;
  double V = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int I = 0; I < RowsPerPass; ++I) W.Rec->SetValue(V += 0.5);
    state.ResumeTiming();
    W.Rec->UpdateDisplay();
  }
  if (W.Rec->FileFailed) state.SkipWithError("the file could not be written");
}
BENCHMARK(BM_FileRecWritePass)->Unit(benchmark::kMillisecond);

constexpr int TableRows = 100000;
constexpr int Lookups = 1000000;

// A table of 100,000 rows and a million arguments over its whole range and
// a little beyond.
struct TTableAndArguments {
  TLUTTable Table;
  std::vector<double> Args;
  explicit TTableAndArguments(bool Even) {
    // The fixed seed repeats the same table and arguments on every run.
    std::mt19937 Rng(11);
    std::uniform_real_distribution<double> U(0, 1);
    double X = -50;
    for (int I = 0; I < TableRows; ++I) {
      Table.X.push_back(X);
      Table.Y.push_back(std::sin(I * 0.001));
      // Uneven: mostly narrow gaps with some very wide ones between.
      const double R = U(Rng);
      // The 0.01 keeps X strictly ascending even when R is 0. R = 0.1 gives a gap of 0.011, R =
      // 0.5 gives 0.635, and R near 1 almost 10.01. R is drawn for even tables too, so the
      // arguments start at the same point of the random sequence.
      X += Even ? 0.25 : 0.01 + 10 * R * R * R * R;
    }
    // Needs the complete rows, so it follows the loop; it runs before any timing starts.
    Table.BuildFastIndex();
    // The even table spans -50 to 24949.75, so roughly 80 of the million arguments fall outside it
    // and exercise the ends.
    std::uniform_real_distribution<double> A(Table.X.front() - 1, Table.X.back() + 1);
    for (int I = 0; I < Lookups; ++I) Args.push_back(A(Rng));
  }
};

void BM_LUTLookups(benchmark::State& state) {
  const TTableAndArguments T(state.range(0) != 0);
  const bool Interpolate = state.range(1) != 0;
  for (auto _ : state) {
    double Sum = 0;
    for (double X : T.Args) Sum += T.Table.Lookup(X, Interpolate);
    // Summing and keeping the result stops the compiler from dropping the lookups.
    benchmark::DoNotOptimize(Sum);
  }
}
// Four runs, one per combination. The argument names become part of the run names, such as
// "BM_LUTLookups/even:1/interpolate:0", which the goals below must match exactly.
BENCHMARK(BM_LUTLookups)
    ->ArgNames({"even", "interpolate"})
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

LUMATRA_GOAL("file recorder: capturing a row of 10 columns", "us", 2, false,
             [](const benchgoals::Results& R, double& F) {
               const bool Ok = benchgoals::TimeOf("BM_FileRecCaptureRow")(R, F);
               // This benchmark reports in the default nanoseconds, while the goal is in
               // microseconds: 1500 becomes 1.5.
               F /= 1000;
               return Ok;
             });
LUMATRA_GOAL("file recorder: writing a pass of 100 rows of 10 columns", "ms", 2, false,
             benchgoals::MillisecondsOf("BM_FileRecWritePass"));
LUMATRA_GOAL("lookup table: 1,000,000 lookups, 100,000 rows evenly spaced", "ms", 150, false,
             benchgoals::MillisecondsOf("BM_LUTLookups/even:1/interpolate:0"));
LUMATRA_GOAL("lookup table: 1,000,000 interpolated lookups, 100,000 rows evenly spaced", "ms", 150, false,
             benchgoals::MillisecondsOf("BM_LUTLookups/even:1/interpolate:1"));
LUMATRA_GOAL("lookup table: 1,000,000 lookups, 100,000 rows unevenly spaced", "ms", 150, false,
             benchgoals::MillisecondsOf("BM_LUTLookups/even:0/interpolate:0"));
LUMATRA_GOAL("lookup table: 1,000,000 interpolated lookups, 100,000 rows unevenly spaced", "ms", 150, false,
             benchgoals::MillisecondsOf("BM_LUTLookups/even:0/interpolate:1"));

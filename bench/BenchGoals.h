#pragma once
// A small layer over Google Benchmark: each benchmark program declares goals,
// and after the run prints one line per goal that a script can read:
//   name: FIGURE UNIT (goal GOAL) met|MISSED
#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace benchgoals {

// What a finished run measured, by benchmark name.
struct Measured {
  double RealTimeNs = 0;  // real time per iteration
  double CpuTimeNs = 0;   // CPU time per iteration
  std::map<std::string, double> Counters;
};
using Results = std::map<std::string, Measured>;

struct Goal {
  std::string Name;  // printed name
  std::string Unit;
  double Target = 0;
  bool AtLeast = true;  // figure >= target (else figure <= target)
  // Computes the figure from the results; returns false when a run is missing.
  std::function<bool(const Results&, double&)> Figure;
  // Optional text printed after the unit, e.g. a yardstick of the same run.
  std::function<std::string(const Results&)> Beside = nullptr;
};

std::vector<Goal>& Goals();

struct Register {
  explicit Register(Goal g) { Goals().push_back(std::move(g)); }
};

// The counter Key of benchmark Bench (e.g. "items_per_second").
std::function<bool(const Results&, double&)> CounterOf(std::string Bench, std::string Key, double Scale = 1);
// Real time per iteration of Bench in nanoseconds.
std::function<bool(const Results&, double&)> TimeOf(std::string Bench);
// The same in milliseconds.
std::function<bool(const Results&, double&)> MillisecondsOf(std::string Bench);
// CPU time per iteration of Bench in milliseconds (the whole process's with
// MeasureProcessCPUTime, the benchmark thread's otherwise).
std::function<bool(const Results&, double&)> CpuMillisecondsOf(std::string Bench);
// " (label FIGURE UNIT)" from the counter Key of benchmark Bench, or nothing.
std::function<std::string(const Results&)> CounterText(std::string Label, std::string Bench, std::string Key,
                                                       std::string Unit);
// Real time of A divided by real time of B.
std::function<bool(const Results&, double&)> TimeRatio(std::string A, std::string B);

// One round of two timed sides in turns, A first in even rounds and B first
// in odd ones, so that neither side always runs in the other's wake. Each
// side gives its own time; the pair is (A's, B's).
template <class TimeA, class TimeB>
std::pair<double, double> TimeInTurns(size_t Round, TimeA&& A, TimeB&& B) {
  if (Round % 2 == 0) {
    const double First = A();
    return {First, B()};
  }
  const double First = B();
  return {A(), First};
}

// The median of Values, which it reorders; 0 for none.
double Median(std::vector<double>& Values);

// Bytes handed out by malloc in every arena, small blocks and mmapped ones alike.
size_t HeapInUse();

int Main(int argc, char** argv);

}  // namespace benchgoals

#define LUMATRA_BENCH_CONCAT2(a, b) a##b
#define LUMATRA_BENCH_CONCAT(a, b) LUMATRA_BENCH_CONCAT2(a, b)
#define LUMATRA_GOAL(...)                                                       \
  static ::benchgoals::Register LUMATRA_BENCH_CONCAT(lumatra_goal_, __LINE__) { \
    ::benchgoals::Goal { __VA_ARGS__ }                                          \
  }

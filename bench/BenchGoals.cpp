/*
 * Runs the benchmarks, files each run's per-iteration figures under its full name, then judges
 * every registered goal against them. The factories only build closures: names are captured when a
 * goal is registered, and the lookup waits until Main calls Figure after the run. A lookup that
 * fails returns false, which Main counts as a missed goal. The exit code is 0 with all goals met,
 * 1 for unrecognised arguments and 2 for a missed goal.
 */
#include "BenchGoals.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>

namespace benchgoals {

double Median(std::vector<double>& Values) {
  if (Values.empty()) return 0;
  // Only the middle element has to land in its sorted place, so no full sort is needed. An even
  // count yields the upper middle: {4, 1, 3, 2} gives index 2, hence 3.
  std::nth_element(Values.begin(), Values.begin() + std::ptrdiff_t(Values.size() / 2), Values.end());
  return Values[Values.size() / 2];
}

size_t HeapInUse() {
  const struct mallinfo2 Info = mallinfo2();
  return Info.uordblks + Info.hblkhd;
}

std::vector<Goal>& Goals() {
  // Built on first call, so goals registered by static objects in other source files find it ready
  // whatever their initialisation order.
  static std::vector<Goal> goals;
  return goals;
}

std::function<bool(const Results&, double&)> CounterOf(std::string Bench, std::string Key, double Scale) {
  return [=](const Results& r, double& out) {
    auto it = r.find(Bench);
    if (it == r.end()) return false;
    auto c = it->second.Counters.find(Key);
    if (c == it->second.Counters.end()) return false;
    // Scale converts units: 4194304 bytes times 1/1048576 gives 4 MiB.
    out = c->second * Scale;
    return true;
  };
}

std::string Pretty(double v);

std::function<std::string(const Results&)> CounterText(std::string Label, std::string Bench, std::string Key,
                                                       std::string Unit) {
  auto figure = CounterOf(Bench, Key);
  return [=](const Results& r) {
    double v = 0;
    if (!figure(r, v)) return std::string();
    return " (" + Label + " " + Pretty(v) + (Unit.empty() ? "" : " " + Unit) + ")";
  };
}

std::function<bool(const Results&, double&)> TimeOf(std::string Bench) {
  return [=](const Results& r, double& out) {
    auto it = r.find(Bench);
    if (it == r.end()) return false;
    out = it->second.RealTimeNs;
    return true;
  };
}

std::function<bool(const Results&, double&)> MillisecondsOf(std::string Bench) {
  return [Time = TimeOf(std::move(Bench))](const Results& r, double& out) {
    if (!Time(r, out)) return false;
    out /= 1e6;
    return true;
  };
}

std::function<bool(const Results&, double&)> CpuMillisecondsOf(std::string Bench) {
  return [=](const Results& r, double& out) {
    auto it = r.find(Bench);
    if (it == r.end()) return false;
    out = it->second.CpuTimeNs / 1e6;
    return true;
  };
}

std::function<bool(const Results&, double&)> TimeRatio(std::string A, std::string B) {
  return [=](const Results& r, double& out) {
    auto a = r.find(A), b = r.find(B);
    // A zero divisor counts as no figure, so no infinity reaches the comparison with the target.
    if (a == r.end() || b == r.end() || b->second.RealTimeNs <= 0) return false;
    out = a->second.RealTimeNs / b->second.RealTimeNs;
    return true;
  };
}

std::string Pretty(double v) {
  char buf[64];
  // Two decimals would turn 0.004 into 0.00, so small values take three significant digits, as do
  // negative ones; exact zero stays 0.00.
  if (v != 0 && (v >= 1e6 || v < 0.01))
    std::snprintf(buf, sizeof buf, "%.3g", v);
  else
    std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

namespace {

// Passes everything to the console and keeps the plain iteration runs.
class Collector : public benchmark::ConsoleReporter {
 public:
  Results Runs;
  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      Measured m;
      // The adjusted times come in the run's own unit. For milliseconds the multiplier is 1e3, so
      // toNs is 1e6 and 2.5 ms is stored as 2500000.
      const double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      m.RealTimeNs = run.GetAdjustedRealTime() * toNs;
      m.CpuTimeNs = run.GetAdjustedCPUTime() * toNs;
      for (const auto& [key, counter] : run.counters) m.Counters[key] = counter.value;
      // The name includes arguments and fixed iteration counts, such as "/iterations:50", and
      // goals must spell it exactly. A later run of the same name replaces the earlier one.
      Runs[run.benchmark_name()] = m;
    }
  }
};

}  // namespace

int Main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  bool allMet = true;
  for (const Goal& g : Goals()) {
    double figure = 0;
    if (!g.Figure(collector.Runs, figure)) {
      // Its benchmark failed, skipped itself or was filtered out: a goal
      // nobody measured is not met.
      allMet = false;
      std::printf("%s: no figure %s (goal %s %s) MISSED\n", g.Name.c_str(), g.Unit.c_str(),
                  g.AtLeast ? ">=" : "<=", Pretty(g.Target).c_str());
      continue;
    }
    const bool met = g.AtLeast ? figure >= g.Target : figure <= g.Target;
    allMet = allMet && met;
    const std::string beside = g.Beside ? g.Beside(collector.Runs) : std::string();
    std::printf("%s: %s %s%s (goal %s %s) %s\n", g.Name.c_str(), Pretty(figure).c_str(), g.Unit.c_str(), beside.c_str(),
                g.AtLeast ? ">=" : "<=", Pretty(g.Target).c_str(), met ? "met" : "MISSED");
  }
  std::fflush(stdout);
  return allMet ? 0 : 2;
}

}  // namespace benchgoals

// Receiving a command into a channel with one formula receiver, and formula
// evaluation beside muparser on the same expressions.
#include <muParser.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchGoals.h"
#include "FormulaBench.h"
#include "core/uTerminal.h"

namespace {

// The one receiver: its formula and the value it was handed last.
BenchFormula* Receiver = nullptr;
volatile double Delivered = 0;

void BM_ProcessCommand(benchmark::State& state) {
  auto store = std::make_unique<TTerminal>();
  Terminal = store.get();
  BenchFormula formula("(#1+#2)*0.5");
  if (!formula.Valid) {
    state.SkipWithError("formula did not compile");
    return;
  }
  Receiver = &formula;
  // As the program reads channels: straight from the store.
  TInterpreter::UseChannelSlots(&Terminal->Kanal[0].Value, sizeof(TKanal));
  Terminal->Hooks.Calculate = [](TLXElement*) { Delivered = Receiver->Evaluate(); };
  Terminal->AddReceiver(1, reinterpret_cast<TLXElement*>(&formula));
  const std::string command = "#1F12,3;";
  for (auto _ : state) {
    if (!Terminal->ProcessCommand(command, nullptr, true)) state.SkipWithError("command not delivered");
  }
  state.SetItemsProcessed(state.iterations());
  Terminal = nullptr;
}
BENCHMARK(BM_ProcessCommand);

// The same expressions in both languages; channels 1..3 stand for a, b, c.
struct Expression {
  const char* Ours;
  const char* Mu;
};
constexpr Expression Expressions[] = {
    {"#1*#2+#3", "a*b+c"},
    {"(#1+#2)*0.5-sin(#3)", "(a+b)*0.5-sin(c)"},
    {"sqrt(#1*#1+#2*#2)", "sqrt(a*a+b*b)"},
    {"if(#1>#2;#1;#2)", "a>b ? a : b"},
};
double Channels[4] = {0, 1.5, 2.25, 0.75};

// Our formula reading Channels; false (the run skipped) when it did not compile.
bool ReadyOurs(const BenchFormula& formula, benchmark::State& state) {
  if (!formula.Valid) {
    state.SkipWithError("formula did not compile");
    return false;
  }
  TInterpreter::UseChannelSlots(Channels, sizeof(double));
  return true;
}

void ReadyMu(mu::Parser& parser, const Expression& e) {
  parser.DefineVar("a", &Channels[1]);
  parser.DefineVar("b", &Channels[2]);
  parser.DefineVar("c", &Channels[3]);
  parser.SetExpr(e.Mu);
}

void BM_Formula(benchmark::State& state) {
  const Expression& e = Expressions[state.range(0)];
  BenchFormula formula(e.Ours);
  if (!ReadyOurs(formula, state)) return;
  for (auto _ : state) {
    Channels[1] += 1e-9;  // keeps the values live
    benchmark::DoNotOptimize(formula.Evaluate());
  }
}
BENCHMARK(BM_Formula)->DenseRange(0, 3);

void BM_MuParser(benchmark::State& state) {
  const Expression& e = Expressions[state.range(0)];
  mu::Parser parser;
  ReadyMu(parser, e);
  for (auto _ : state) {
    Channels[1] += 1e-9;
    benchmark::DoNotOptimize(parser.Eval());
  }
}
BENCHMARK(BM_MuParser)->DenseRange(0, 3);

// Both evaluators in turns inside one benchmark: each iteration is one round
// of a batch of ours and a batch of muparser's (the order alternating), and
// the counter "ratio" is the median of the rounds' time ratios, so that a
// loaded machine slows both sides alike.
void BM_FormulaVsMuParser(benchmark::State& state) {
  const Expression& e = Expressions[state.range(0)];
  BenchFormula formula(e.Ours);
  if (!ReadyOurs(formula, state)) return;
  mu::Parser parser;
  ReadyMu(parser, e);
  if (formula.Evaluate() != parser.Eval()) {
    state.SkipWithError("the evaluators disagree");
    return;
  }
  constexpr int Batch = 2000;
  using Clock = std::chrono::steady_clock;
  auto timeBatch = [&](auto Eval) {
    const auto t0 = Clock::now();
    for (int i = 0; i < Batch; ++i) {
      Channels[1] += 1e-9;
      benchmark::DoNotOptimize(Eval());
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
  };
  auto timeOurs = [&] { return timeBatch([&] { return formula.Evaluate(); }); };
  auto timeMu = [&] { return timeBatch([&] { return parser.Eval(); }); };
  std::vector<double> ratios;
  ratios.reserve(1 << 16);
  for (auto _ : state) {
    const auto [ours, mu] = benchgoals::TimeInTurns(ratios.size(), timeOurs, timeMu);
    if (mu > 0) ratios.push_back(ours / mu);
  }
  if (ratios.size() < 9) return;  // a calibration run; the measured run has thousands
  state.counters["ratio"] = benchgoals::Median(ratios);
  state.counters["rounds"] = static_cast<double>(ratios.size());
}
BENCHMARK(BM_FormulaVsMuParser)->DenseRange(0, 3);

}  // namespace

// A command parsed, stored and its one receiver's formula evaluated.
LUMATRA_GOAL("ProcessCommand with one formula receiver", "commands/s", 25e6, true,
             benchgoals::CounterOf("BM_ProcessCommand", "items_per_second"));
LUMATRA_GOAL("formula a*b+c vs muparser", "x muparser time", 1.0, false,
             benchgoals::CounterOf("BM_FormulaVsMuParser/0", "ratio"));
LUMATRA_GOAL("formula (a+b)*0.5-sin(c) vs muparser", "x muparser time", 1.0, false,
             benchgoals::CounterOf("BM_FormulaVsMuParser/1", "ratio"));
LUMATRA_GOAL("formula sqrt(a*a+b*b) vs muparser", "x muparser time", 1.0, false,
             benchgoals::CounterOf("BM_FormulaVsMuParser/2", "ratio"));
LUMATRA_GOAL("formula if-choice vs muparser", "x muparser time", 1.0, false,
             benchgoals::CounterOf("BM_FormulaVsMuParser/3", "ratio"));

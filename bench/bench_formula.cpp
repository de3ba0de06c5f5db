// Receiving a command into a channel with one formula receiver, and formula
// evaluation beside muparser on the same expressions.
#include <muParser.h>

#include <memory>
#include <string>

#include "BenchGoals.h"
#include "FormulaBench.h"
#include "core/uTerminal.h"

namespace {

// The one receiver: its formula and the value it was handed last.
BenchFormula* Receiver = nullptr;
volatile double Delivered = 0;

double ReadChannel(int Channel) { return Terminal->Kanal[static_cast<size_t>(Channel)].Value; }

void BM_ProcessCommand(benchmark::State& state) {
  auto store = std::make_unique<TTerminal>();
  Terminal = store.get();
  BenchFormula formula("(#1+#2)*0.5");
  if (!formula.Valid) {
    state.SkipWithError("formula did not compile");
    return;
  }
  Receiver = &formula;
  TInterpreter::ChannelValue = ReadChannel;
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

void BM_Formula(benchmark::State& state) {
  const Expression& e = Expressions[state.range(0)];
  BenchFormula formula(e.Ours);
  if (!formula.Valid) {
    state.SkipWithError("formula did not compile");
    return;
  }
  TInterpreter::ChannelValue = [](int Channel) { return Channels[Channel & 3]; };
  for (auto _ : state) {
    Channels[1] += 1e-9;  // keeps the values live
    benchmark::DoNotOptimize(formula.Evaluate());
  }
}
BENCHMARK(BM_Formula)->DenseRange(0, 3);

void BM_MuParser(benchmark::State& state) {
  const Expression& e = Expressions[state.range(0)];
  mu::Parser parser;
  parser.DefineVar("a", &Channels[1]);
  parser.DefineVar("b", &Channels[2]);
  parser.DefineVar("c", &Channels[3]);
  parser.SetExpr(e.Mu);
  for (auto _ : state) {
    Channels[1] += 1e-9;
    benchmark::DoNotOptimize(parser.Eval());
  }
}
BENCHMARK(BM_MuParser)->DenseRange(0, 3);

}  // namespace

// About a fifth of the 17.6 M/s measured when it was set, so that a
// fivefold slowdown shows.
LUMATRA_GOAL("ProcessCommand with one formula receiver", "commands/s", 3.5e6, true,
             benchgoals::CounterOf("BM_ProcessCommand", "items_per_second"));
LUMATRA_GOAL("formula a*b+c vs muparser", "x muparser time", 2, false,
             benchgoals::TimeRatio("BM_Formula/0", "BM_MuParser/0"));
LUMATRA_GOAL("formula (a+b)*0.5-sin(c) vs muparser", "x muparser time", 2, false,
             benchgoals::TimeRatio("BM_Formula/1", "BM_MuParser/1"));
LUMATRA_GOAL("formula sqrt(a*a+b*b) vs muparser", "x muparser time", 2, false,
             benchgoals::TimeRatio("BM_Formula/2", "BM_MuParser/2"));
LUMATRA_GOAL("formula if-choice vs muparser", "x muparser time", 2, false,
             benchgoals::TimeRatio("BM_Formula/3", "BM_MuParser/3"));

// Compiles arbitrary definitions as a formula instrument does and evaluates
// the valid ones with arbitrary channel values.
//
// Input: the definition, optionally followed by a zero byte and the channel
// values as 8-byte doubles; the first is the instrument's value before the
// evaluation ("ans"), the others fill channels 0..999 in turn. Without values
// channel n holds n / 4.
// A memory-function kind ("memo": its argument of the previous evaluation)
// and a published function ("pubsum": the sum of any number of arguments)
// are registered, so their lookup and calls run too.
// Checks: the lexer lists only channels 0..999 and the interpreter reads only
// those; a definition compiles the same twice; a valid definition never pops
// an empty stack and leaves it empty, unless a push overflowed it (a reported
// error that drops the value); the compact steps (reading channels from their
// slots) and the token form (reading them through the hook) give the same
// result bits, the same reports, the same stack and the same memory-function
// state. Two NaNs count as equal: which operand's payload an operation keeps
// may differ where the compiler swapped the operands of a commutative one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/uFunctions.h"
#include "core/uInterpreter.h"
#include "core/uLexer.h"
#include "core/uLists.h"
#include "core/uParser.h"
#include "core/uToken.h"

namespace {

struct TCompiled {
  TTokenList Tokens;
  TIntList Channels;
  TCodeList Code;
  bool Valid = false;
};

class TMemo : public TFunctionDefins {
 public:
  TMemo() {
    Name = "memo";
    MinArgs = MaxArgs = 1;
    Method = {[](void* Self, uint32_t) {
                auto* M = static_cast<TMemo*>(Self);
                const double Now = UPNStack.Pop();
                UPNStack.Push(M->Last);
                M->Last = Now;
              },
              this};
  }
  double Last = 0;
};

class TPubSum : public TFunctionDefins {
 public:
  TPubSum() {
    Name = "PubSum";
    Variadic = true;
    Method = {[](void*, uint32_t ArgCount) {
                double Sum = 0;
                for (uint32_t I = 0; I < ArgCount; ++I) Sum += UPNStack.Pop();
                UPNStack.Push(Sum);
              },
              nullptr};
  }
};

TMemo MemoKind;
TPubSum PubSum;
const std::vector<TFunctionDefins*> Published = {&PubSum};
std::vector<std::unique_ptr<TMemo>> MemoInstances;

double ChannelValues[1000];
int OverflowReports = 0;
int EmptyReports = 0;

double ReadChannel(int Channel) {
  if (Channel < 0 || Channel > 999) std::abort();
  return ChannelValues[Channel];
}

void Setup() {
  InitOperatorTable();
  InitFunctionTable();
  TInterpreter::Init();
  TInterpreter::ChannelValue = ReadChannel;
  FormulaErrorHook = [](const std::string& Text) {
    if (Text.compare(0, StackMsgOverflow.size(), StackMsgOverflow) == 0) ++OverflowReports;
    if (Text.compare(0, StackMsgEmpty.size(), StackMsgEmpty) == 0) ++EmptyReports;
  };
  TLexer::MemFunctionFactories.push_back({&MemoKind, [] {
                                            MemoInstances.push_back(std::make_unique<TMemo>());
                                            return MemoInstances.back().get();
                                          }});
  TLexer::PublishedFunctions = &Published;
}

void Compile(TCompiled& C, const std::string& Definition) {
  TLexer::Tokens = &C.Tokens;
  TLexer::Clear();
  TLexer::Channels = &C.Channels;
  C.Channels.Clear();
  TLexer::Source = Definition;
  TLexer::Tokenize();
  C.Valid = TLexer::Valid;
  C.Code.Clear();
  if (!C.Valid) return;
  TParser::Tokens = &C.Tokens;
  TParser::Code = &C.Code;
  TParser::Parse();
  C.Valid = TParser::Valid;
}

bool SameValue(double A, double B) {
  if (std::isnan(A) || std::isnan(B)) return std::isnan(A) && std::isnan(B);
  uint64_t X, Y;
  std::memcpy(&X, &A, 8);
  std::memcpy(&Y, &B, 8);
  return X == Y;
}

std::vector<double> MemoState() {
  std::vector<double> State;
  for (const auto& M : MemoInstances) State.push_back(M->Last);
  return State;
}

void Evaluate(const TCompiled& C, double Current) {
  const std::vector<double> MemoBefore = MemoState();

  OverflowReports = EmptyReports = 0;
  TInterpreter::Code = &C.Code;
  TInterpreter::CurrentValue = Current;
  TInterpreter::UseChannelSlots(ChannelValues, sizeof(double));
  TInterpreter::Interprete();
  TInterpreter::ChannelValue = ReadChannel;
  if (OverflowReports == 0 && (EmptyReports != 0 || UPNStack.Count != 0)) std::abort();
  const double Compact = TInterpreter::Result;
  const int32_t CompactCount = UPNStack.Count;
  const int CompactOverflows = OverflowReports, CompactEmpties = EmptyReports;
  const std::vector<double> MemoAfter = MemoState();

  for (size_t I = 0; I < MemoInstances.size(); ++I) MemoInstances[I]->Last = MemoBefore[I];
  OverflowReports = EmptyReports = 0;
  TInterpreter::CurrentValue = Current;
  TInterpreter::InterpreteTokens();
  if (!SameValue(Compact, TInterpreter::Result) || CompactCount != UPNStack.Count ||
      CompactOverflows != OverflowReports || CompactEmpties != EmptyReports)
    std::abort();
  const std::vector<double> MemoTokens = MemoState();
  for (size_t I = 0; I < MemoAfter.size(); ++I)
    if (!SameValue(MemoAfter[I], MemoTokens[I])) std::abort();
  TInterpreter::Result = Compact;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Ready = (Setup(), true);
  (void)Ready;
  const std::string_view Input(reinterpret_cast<const char*>(Data), Size);
  const size_t Split = Input.find('\0');
  const std::string Definition(Input.substr(0, Split));

  double Current = 0;
  for (int I = 0; I < 1000; ++I) ChannelValues[I] = I / 4.0;
  if (Split != std::string_view::npos) {
    const std::string_view Tail = Input.substr(Split + 1);
    const size_t Count = Tail.size() / 8;
    for (size_t I = 0; I < Count; ++I) {
      double V;
      std::memcpy(&V, Tail.data() + 8 * I, 8);
      if (I == 0)
        Current = V;
      else
        for (size_t N = I - 1; N < 1000; N += Count - 1) ChannelValues[N] = V;
    }
  }

  MemoInstances.clear();
  {
    TCompiled C;
    Compile(C, Definition);
    for (int I = 0; I < C.Channels.Count; ++I)
      if (C.Channels.Items[size_t(I)] < 0 || C.Channels.Items[size_t(I)] > 999) std::abort();

    TCompiled Again;
    Compile(Again, Definition);
    if (Again.Valid != C.Valid || Again.Code.Count() != C.Code.Count()) std::abort();

    if (C.Valid) {
      Evaluate(C, Current);
      Evaluate(C, TInterpreter::Result);
    }
  }
  MemoInstances.clear();
  return 0;
}

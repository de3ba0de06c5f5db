#include "core/uInterpreter.h"

#include <cmath>
#include <limits>

#include "core/uLexer.h"
#include "core/uParser.h"

TUPNStack UPNStack;

const TCodeList* TInterpreter::Code = nullptr;
double TInterpreter::CurrentValue = 0.0;
double TInterpreter::Result = 0.0;

namespace {

double NoChannelValue(int) { return 0.0; }

// In "and" and "xor" a NaN counts as true: only a value at or below the
// threshold is false there.
inline bool TrueOrNaN(double X) { return !(X <= 0.000001); }

inline double FromBool(bool B) { return B ? 1.0 : 0.0; }

inline double BitOp(uint32_t Op, double A, double B) {
  uint64_t X, Y;
  if (!FormulaIntBits(A, X) || !FormulaIntBits(B, Y)) return FormulaNaN;
  uint64_t R = Op == opBitAnd ? (X & Y) : Op == opBitOr ? (X | Y) : (X ^ Y);
  return static_cast<double>(static_cast<int64_t>(R));
}

// Every operator of the table once: its name in TCodeStep and its value from
// the left operand A and the right operand B. Both the operations stored in
// the table and the interpreter's own dispatch are made from this list.
// clang-format off
#define LUMATRA_OPERATORS(X)                              \
  X(Equal, FromBool(A == B))                              \
  X(NotEqual, FromBool(!(A == B)))                        \
  X(LessEqual, FromBool(A <= B))                          \
  X(Less, FromBool(A < B))                                \
  X(GreaterEqual, FromBool(A >= B))                       \
  X(Greater, FromBool(A > B))                             \
  X(Add, A + B)                                           \
  X(Sub, A - B)                                           \
  X(Mul, A * B)                                           \
  X(Div, A / B)                                           \
  X(Power, FormulaPower(A, B))                            \
  X(Mod, FormulaMod(A, B))                                \
  X(And, FromBool(TrueOrNaN(A) && TrueOrNaN(B)))          \
  X(Or, FromBool(FormulaTrue(A) || FormulaTrue(B)))       \
  X(Xor, FromBool(TrueOrNaN(A) != TrueOrNaN(B)))          \
  X(BitAnd, BitOp(opBitAnd, A, B))                        \
  X(BitOr, BitOp(opBitOr, A, B))                          \
  X(BitXor, BitOp(opBitXor, A, B))
// clang-format on

}  // namespace

double (*TInterpreter::ChannelValue)(int Channel) = NoChannelValue;

void TUPNStack::ReportOverflow() { FormulaError("-", StackMsgOverflow, 1); }

double TUPNStack::ReportEmpty() {
  FormulaError("-", StackMsgEmpty, 1);
  return 0.0;
}

double FormulaPower(double A, double B) {
  if (B == 0.0) return 1.0;
  if (A == 0.0 && B > 0.0) return 0.0;
  const double Mag = std::fabs(B);
  if (Mag <= 2147483647.0 && B == std::trunc(B)) {
    // The same product as |b| multiplications, in log2(|b|) steps.
    auto E = static_cast<uint32_t>(Mag);
    double R = 1.0, X = A;
    for (;;) {
      if (E & 1u) R *= X;
      E >>= 1;
      if (E == 0) break;
      X *= X;
    }
    return B < 0.0 ? 1.0 / R : R;
  }
  return std::exp(B * std::log(A));
}

double FormulaMod(double A, double B) {
  const double IB = std::trunc(B);
  if (IB == 0.0) return FormulaNaN;
  // + 0.0 turns the -0 of e.g. -0.5 mod 2 into the 0 integer arithmetic gives.
  return std::fmod(std::trunc(A), IB) + 0.0;
}

bool FormulaIntBits(double X, uint64_t& Bits) {
  if (!std::isfinite(X)) return false;
  const double T = std::trunc(X);
  constexpr double Two63 = 9223372036854775808.0;
  constexpr double Two64 = 18446744073709551616.0;
  if (T >= -Two63 && T < Two63) {
    Bits = static_cast<uint64_t>(static_cast<int64_t>(T));
    return true;
  }
  // Beyond 2^63 every double is a multiple of 2^11, so these steps are exact.
  double M = std::fmod(T, Two64);
  if (M < 0.0) M += Two64;
  Bits = static_cast<uint64_t>(M);
  return true;
}

#define LUMATRA_PROC(Name, Expr)     \
  void Proc##Name() {                \
    const double B = UPNStack.Pop(); \
    const double A = UPNStack.Pop(); \
    UPNStack.Push(Expr);             \
  }
LUMATRA_OPERATORS(LUMATRA_PROC)
#undef LUMATRA_PROC

void TInterpreter::Init() { UPNStack.Clear(); }

const char* TInterpreter::FSlots = nullptr;
size_t TInterpreter::FStride = 0;

void TInterpreter::UseChannelSlots(const double* First, size_t StrideBytes) {
  FSlots = reinterpret_cast<const char*>(First);
  FStride = StrideBytes;
  ChannelValue = nullptr;
}

void TInterpreter::DropChannelSlots(const void* Begin, const void* End) {
  const auto* B = static_cast<const char*>(Begin);
  const auto* E = static_cast<const char*>(End);
  if (FSlots != nullptr && FSlots >= B && FSlots < E) FSlots = nullptr;
}

inline double TInterpreter::ReadChannel(uint32_t Channel) {
  if (ChannelValue != nullptr) return ChannelValue(static_cast<int>(Channel));
  if (FSlots != nullptr) return *reinterpret_cast<const double*>(FSlots + Channel * FStride);
  return 0.0;
}

double TInterpreter::Operate(TCodeStep::TKind Kind, double A, double B) {
  switch (Kind) {
#define LUMATRA_CASE(Name, Expr) \
  case TCodeStep::Op##Name: return (Expr);
    LUMATRA_OPERATORS(LUMATRA_CASE)
#undef LUMATRA_CASE
    default: return FormulaNaN;
  }
}

void TInterpreter::InterpreteTokens() {
  UPNStack.Clear();
  if (Code != nullptr) {
    for (int I = 0; I < Code->Count(); ++I) {
      const TToken* T = (*Code)[I];
      switch (T->TokenType) {
        case ttInteger: UPNStack.Push(static_cast<const TIntToken*>(T)->Value); break;
        case ttReal: UPNStack.Push(static_cast<const TRealToken*>(T)->Value); break;
        case ttChannel:
          UPNStack.Push(ReadChannel(static_cast<uint32_t>(static_cast<const TChannelToken*>(T)->Channel)));
          break;
        case ttOperator:
          if (auto Proc = static_cast<const TOperatorToken*>(T)->Proc) Proc();
          break;
        case ttFunction: {
          auto* F = static_cast<const TFunctionToken*>(T);
          if (F->Method) F->Method(F->ArgCount);
          break;
        }
        default: break;
      }
    }
  }
  Result = UPNStack.Count > 0 ? UPNStack.Pop() : 0.0;
}

// The stack top lives in a local while literals, channels, the table's
// operators and the inline built-ins run; a function or an operation of its
// own works on UPNStack, so the count is handed over around such calls.
// Every fast path needs the operands on the stack and, where the token form
// would push, room for the push; otherwise the step does what the tokens do.
// One loop for channels read from slots, one for a reading routine.
template <bool FromSlots>
static void RunSteps(const TCodeStep* P, const TCodeStep* End, double (*Read)(int), const char* Slots, size_t Stride) {
  TUPNStack& S = UPNStack;
  double* const Items = S.Items;
  int32_t N = 0;
  S.Count = 0;
  auto Channel = [&](uint32_t C) -> double {
    if constexpr (FromSlots)
      return *reinterpret_cast<const double*>(Slots + C * Stride);
    else
      return Read(static_cast<int>(C));
  };
  // The step's own function or operation, working on UPNStack.
  auto RunMethod = [&] {
    S.Count = N;
    P->Method(P->Arg);
    N = S.Count;
  };
  auto RunProc = [&] {
    S.Count = N;
    P->Proc();
    N = S.Count;
  };
  // A fused step the slow way: its operands pushed as the tokens push them
  // (a full stack reports and drops), then the operation's own procedure.
  auto PushAndRunProc = [&](auto... Operands) {
    S.Count = N;
    (S.Push(Operands), ...);
    N = S.Count;
    RunProc();
  };
  // Both operands on the stack.
#define LUMATRA_BINARY(Expr)                     \
  if (N >= 2) [[likely]] {                       \
    const double A = Items[N - 1], B = Items[N]; \
    Items[--N] = (Expr);                         \
  } else {                                       \
    RunProc();                                   \
  }                                              \
  break;
  // The right operand from the step itself.
#define LUMATRA_FUSED(Expr, Operand)                    \
  {                                                     \
    const double B = (Operand);                         \
    if (N >= 1 && N < TUPNStack::MaxItems) [[likely]] { \
      const double A = Items[N];                        \
      Items[N] = (Expr);                                \
    } else {                                            \
      PushAndRunProc(B);                                \
    }                                                   \
  }                                                     \
  break;
  // Both operands read by the step: the left channel first.
#define LUMATRA_FUSED2(Expr)                                \
  {                                                         \
    const double A = Channel(P->Arg), B = Channel(P->Arg2); \
    if (N < TUPNStack::MaxItems - 1) [[likely]] {           \
      Items[++N] = (Expr);                                  \
    } else {                                                \
      PushAndRunProc(A, B);                                 \
    }                                                       \
  }                                                         \
  break;
  for (; P != End; ++P) {
    switch (P->Kind) {
      case TCodeStep::PushValue:
      case TCodeStep::PushChannel: {
        const double V = P->Kind == TCodeStep::PushValue ? P->Value : Channel(P->Arg);
        if (N < TUPNStack::MaxItems) [[likely]] {
          Items[++N] = V;
        } else {
          S.Count = N;
          S.Push(V);
        }
        break;
      }
      case TCodeStep::Function:
        if (P->Method) RunMethod();
        break;
      case TCodeStep::Operator:
        if (P->Proc != nullptr) RunProc();
        break;
      case TCodeStep::FnSqrt:
        if (N >= 1) [[likely]] {
          const double X = Items[N];
          Items[N] = X >= 0.0 ? std::sqrt(X) : FormulaNaN;
          break;
        }
        RunMethod();
        break;
      case TCodeStep::FnSin:
        if (N >= 1) [[likely]] {
          Items[N] = std::sin(Items[N]);
          break;
        }
        RunMethod();
        break;
      case TCodeStep::FnIf2:
        if (N >= 2) [[likely]] {
          const double Then = Items[N];
          N -= 1;
          Items[N] = FormulaTrue(Items[N]) ? Then : 0.0;
          break;
        }
        RunMethod();
        break;
      case TCodeStep::FnIf3:
        if (N >= 3) [[likely]] {
          const double Else = Items[N], Then = Items[N - 1];
          N -= 2;
          Items[N] = FormulaTrue(Items[N]) ? Then : Else;
          break;
        }
        RunMethod();
        break;
#define LUMATRA_CASE(Name, Expr)                                    \
  case TCodeStep::Op##Name##CC: LUMATRA_FUSED2(Expr)                \
  case TCodeStep::Op##Name: LUMATRA_BINARY(Expr)                    \
  case TCodeStep::Op##Name##C: LUMATRA_FUSED(Expr, Channel(P->Arg)) \
  case TCodeStep::Op##Name##V: LUMATRA_FUSED(Expr, P->Value)
        LUMATRA_OPERATORS(LUMATRA_CASE)
#undef LUMATRA_CASE
    }
  }
  S.Count = N;
}
#undef LUMATRA_BINARY
#undef LUMATRA_FUSED
#undef LUMATRA_FUSED2

void TInterpreter::Interprete() {
  const TCodeStep *P = nullptr, *End = nullptr;
  if (Code != nullptr) {
    P = Code->Steps();
    End = Code->StepsEnd();
  }
  if (ChannelValue != nullptr)
    RunSteps<false>(P, End, ChannelValue, nullptr, 0);
  else if (FSlots != nullptr)
    RunSteps<true>(P, End, nullptr, FSlots, FStride);
  else
    RunSteps<false>(P, End, NoChannelValue, nullptr, 0);
  TUPNStack& S = UPNStack;
  Result = S.Count > 0 ? S.Items[S.Count--] : 0.0;
}

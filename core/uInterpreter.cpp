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

// A table operator on the two top values; with fewer values its own
// operation runs, which reports the empty stack.
#define LUMATRA_BINARY(Expr)                        \
  if (N >= 2) [[likely]] {                          \
    const double A = Items[N - 1], B = Items[N];    \
    Items[--N] = (Expr);                            \
  } else {                                          \
    S.Count = N;                                    \
    P->Proc();                                      \
    N = S.Count;                                    \
  }                                                 \
  break;

// The stack top lives in a local while literals, channels and the table's
// operators run; a function or an operator's own operation works on UPNStack,
// so the count is handed over around such calls.
void TInterpreter::Interprete() {
  TUPNStack& S = UPNStack;
  double* const Items = S.Items;
  const auto Read = ChannelValue;
  int32_t N = 0;
  S.Count = 0;
  if (Code != nullptr) {
    for (const TCodeStep *P = Code->Steps(), *End = Code->StepsEnd(); P != End; ++P) {
      switch (P->Kind) {
        case TCodeStep::PushValue:
        case TCodeStep::PushChannel: {
          const double V = P->Kind == TCodeStep::PushValue ? P->Value : Read(static_cast<int>(P->Arg));
          if (N < TUPNStack::MaxItems) [[likely]] {
            Items[++N] = V;
          } else {
            S.Count = N;
            S.Push(V);
          }
          break;
        }
        case TCodeStep::Function:
          S.Count = N;
          if (P->Method) P->Method(P->Arg);
          N = S.Count;
          break;
        case TCodeStep::Operator:
          S.Count = N;
          if (P->Proc != nullptr) P->Proc();
          N = S.Count;
          break;
#define LUMATRA_CASE(Name, Expr) \
  case TCodeStep::Op##Name:      \
    LUMATRA_BINARY(Expr)
        LUMATRA_OPERATORS(LUMATRA_CASE)
#undef LUMATRA_CASE
      }
    }
  }
  S.Count = N;
  Result = N > 0 ? S.Pop() : 0.0;
}
#undef LUMATRA_BINARY

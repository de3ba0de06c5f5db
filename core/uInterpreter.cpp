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

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// In "and" and "xor" a NaN counts as true: only a value at or below the
// threshold is false there.
inline bool TrueOrNaN(double X) { return !(X <= 0.000001); }

inline double FromBool(bool B) { return B ? 1.0 : 0.0; }

inline double BitOp(uint32_t Op, double A, double B) {
  uint64_t X, Y;
  if (!FormulaIntBits(A, X) || !FormulaIntBits(B, Y)) return NaN;
  uint64_t R = Op == opBitAnd ? (X & Y) : Op == opBitOr ? (X | Y) : (X ^ Y);
  return static_cast<double>(static_cast<int64_t>(R));
}

// The result of a binary operator; false for an id without an operation.
inline bool Apply(uint32_t Op, double A, double B, double& R) {
  switch (Op) {
    case opEqual: R = FromBool(A == B); return true;
    case opNotEqual: R = FromBool(!(A == B)); return true;
    case opLessEqual: R = FromBool(A <= B); return true;
    case opLess: R = FromBool(A < B); return true;
    case opGreaterEqual: R = FromBool(A >= B); return true;
    case opGreater: R = FromBool(A > B); return true;
    case opAdd: R = A + B; return true;
    case opSub: R = A - B; return true;
    case opMul: R = A * B; return true;
    case opDiv: R = A / B; return true;
    case opPower: R = FormulaPower(A, B); return true;
    case opMod: R = FormulaMod(A, B); return true;
    case opAnd: R = FromBool(TrueOrNaN(A) && TrueOrNaN(B)); return true;
    case opOr: R = FromBool(FormulaTrue(A) || FormulaTrue(B)); return true;
    case opXor: R = FromBool(TrueOrNaN(A) != TrueOrNaN(B)); return true;
    case opBitAnd:
    case opBitOr:
    case opBitXor: R = BitOp(Op, A, B); return true;
    default: return false;
  }
}

template <uint32_t Op>
void Binary() {
  const double B = UPNStack.Pop();
  const double A = UPNStack.Pop();
  double R = 0.0;
  Apply(Op, A, B, R);
  UPNStack.Push(R);
}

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
  if (IB == 0.0) return NaN;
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

void ProcEqual() { Binary<opEqual>(); }
void ProcNotEqual() { Binary<opNotEqual>(); }
void ProcLessEqual() { Binary<opLessEqual>(); }
void ProcLess() { Binary<opLess>(); }
void ProcGreaterEqual() { Binary<opGreaterEqual>(); }
void ProcGreater() { Binary<opGreater>(); }
void ProcAdd() { Binary<opAdd>(); }
void ProcSub() { Binary<opSub>(); }
void ProcMul() { Binary<opMul>(); }
void ProcDiv() { Binary<opDiv>(); }
void ProcPower() { Binary<opPower>(); }
void ProcMod() { Binary<opMod>(); }
void ProcAnd() { Binary<opAnd>(); }
void ProcOr() { Binary<opOr>(); }
void ProcXor() { Binary<opXor>(); }
void ProcBitAnd() { Binary<opBitAnd>(); }
void ProcBitOr() { Binary<opBitOr>(); }
void ProcBitXor() { Binary<opBitXor>(); }

void TInterpreter::Init() { UPNStack.Clear(); }

void TInterpreter::Interprete() {
  TUPNStack& S = UPNStack;
  S.Clear();
  if (Code != nullptr) {
    for (const TCodeStep *P = Code->Steps(), *End = Code->StepsEnd(); P != End; ++P) {
      switch (P->Kind) {
        case TCodeStep::PushValue:
          S.Push(P->Value);
          break;
        case TCodeStep::PushChannel:
          S.Push(ChannelValue(static_cast<int>(P->Arg)));
          break;
        case TCodeStep::Operator:
          // Works in place on the two top values; the operator's own
          // operation handles a short stack (and reports it).
          if (S.Count >= 2 && Apply(P->Arg, S.Items[S.Count - 1], S.Items[S.Count], S.Items[S.Count - 1]))
            --S.Count;
          else if (P->Proc != nullptr)
            P->Proc();
          break;
        case TCodeStep::Function:
          if (P->Method) P->Method(P->Arg);
          break;
      }
    }
  }
  Result = S.Count > 0 ? S.Pop() : 0.0;
}

/*
 * Implements the built-in formula functions and the table that offers them by name.
 * InitFunctionTable must fill the table first; the interpreter then calls a function with its
 * argument count, and the function takes its operands from the shared UPNStack and leaves one
 * result there. Operands come off in reverse, so the first Pop yields the last argument. RunSteps
 * in the interpreter has inline forms of if, sqrt and sin, so a change to those here must be made
 * there too.
 */
#include "core/uFunctions.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <memory>

#include "core/uConvert.h"
#include "core/uInterpreter.h"

TFunctionDefins* FunctionDefins[MaxFunctionDefins + 1] = {};
int FunctionCount = 0;

std::atomic<int> TFunctionBase::SheetCount{0};
std::atomic<int> TFunctionBase::ShownSheet{0};
std::function<void(int Index)> TFunctionBase::SheetSelectHook;

namespace {

constexpr double PiValue = 3.141592653589793;
constexpr double EulerValue = 2.718281828459045;

// Owns the built-in definitions at the same indexes as FunctionDefins, whose raw pointers free
// nothing.
std::unique_ptr<TFunctionDefins> Owned[MaxFunctionDefins + 1];

inline double Pop() { return UPNStack.Pop(); }
inline void Push(double V) { UPNStack.Push(V); }

// RoundHalfUp for every double: from 2^52 on every double is whole already,
// and NaN and the infinities stay as they are.
double RoundHalfUpValue(double X) {
  // Written as a negated less-than so that NaN, which fails every ordered comparison, also returns
  // here and never reaches RoundHalfUp.
  if (!(std::fabs(X) < 4503599627370496.0)) return X;
  return static_cast<double>(RoundHalfUp(X));
}

// The low Width bits of the integer part of X; NaN without an integer part.
template <int Width, bool Signed>
void IntWidth() {
  uint64_t Bits;
  if (!FormulaIntBits(Pop(), Bits)) {
    Push(FormulaNaN);
    return;
  }
  // Excess bits are cut off, so values wrap around instead of saturating: uint8(300) gives 44.
  const uint64_t Low = Bits & ((uint64_t{1} << Width) - 1);
  // With the top kept bit set, a signed result is Low minus 2^Width: int8(200) has bit 7 set and
  // gives 200 - 256 = -56.
  if (Signed && (Low >> (Width - 1)) != 0)
    Push(static_cast<double>(static_cast<int64_t>(Low) - (int64_t{1} << Width)));
  else
    Push(static_cast<double>(Low));
}

// Formulas may be evaluated on different threads, so this uses localtime_r with its own buffer
// instead of localtime's shared one.
std::tm LocalNow() {
  const std::time_t Now = std::time(nullptr);
  std::tm Tm{};
  localtime_r(&Now, &Tm);
  return Tm;
}

}  // namespace

void TFunctionBase::Min(void*, uint32_t ArgCount) {
  // The last argument is the start value: a NaN there stands, a NaN elsewhere
  // never compares smaller and is passed over.
  double R = Pop();
  for (uint32_t I = 1; I < ArgCount; ++I) {
    const double X = Pop();
    if (X < R) R = X;
  }
  Push(R);
}

// Mirrors Min, including its treatment of NaN, so argument order matters: max(NaN, 3) is 3, but
// max(3, NaN) is NaN.
void TFunctionBase::Max(void*, uint32_t ArgCount) {
  double R = Pop();
  for (uint32_t I = 1; I < ArgCount; ++I) {
    const double X = Pop();
    if (X > R) R = X;
  }
  Push(R);
}

void TFunctionBase::Pi(void*, uint32_t) { Push(PiValue); }

void TFunctionBase::Sheet(void*, uint32_t) {
  const double X = std::trunc(Pop());
  int Shown = ShownSheet.load();
  // NaN fails both comparisons. The range test has to precede the cast, since converting an
  // out-of-range double to int is undefined.
  if (SheetSelectHook && X >= 1.0 && X <= static_cast<double>(SheetCount.load())) {
    const int Index = static_cast<int>(X) - 1;
    if (Index != Shown) {
      // Stored before the hook runs, so a following call for the same sheet posts nothing more.
      // For sheet(3) with index 0 shown, the hook gets 2 and the result is 3.
      ShownSheet.store(Index);
      SheetSelectHook(Index);
      Shown = Index;
    }
  }
  Push(static_cast<double>(Shown) + 1.0);
}

// Both branch values are already computed when this runs; it only picks one. Without a third
// argument a false condition gives 0.
void TFunctionBase::If(void*, uint32_t ArgCount) {
  const double Else = ArgCount >= 3 ? Pop() : 0.0;
  const double Then = Pop();
  const double Cond = Pop();
  Push(FormulaTrue(Cond) ? Then : Else);
}

void TFunctionBase::Sin(void*, uint32_t) { Push(std::sin(Pop())); }
void TFunctionBase::Cos(void*, uint32_t) { Push(std::cos(Pop())); }
void TFunctionBase::Tan(void*, uint32_t) { Push(std::tan(Pop())); }

void TFunctionBase::ArcSin(void*, uint32_t) {
  const double X = Pop();
  Push(X >= -1.0 && X <= 1.0 ? std::asin(X) : FormulaNaN);
}

void TFunctionBase::ArcCos(void*, uint32_t) {
  const double X = Pop();
  Push(X >= -1.0 && X <= 1.0 ? std::acos(X) : FormulaNaN);
}

void TFunctionBase::ArcTan(void*, uint32_t) { Push(std::atan(Pop())); }
void TFunctionBase::Deg(void*, uint32_t) { Push(Pop() * 180.0 / PiValue); }
void TFunctionBase::Rad(void*, uint32_t) { Push(Pop() * PiValue / 180.0); }

void TFunctionBase::Sqrt(void*, uint32_t) {
  const double X = Pop();
  Push(X >= 0.0 ? std::sqrt(X) : FormulaNaN);
}

// The degree comes first: nroot(3, 8) pops X = 8, then N = 3, and computes 8^(1/3), about 2. A
// negative X gives NaN even for an odd degree.
void TFunctionBase::NRoot(void*, uint32_t) {
  const double X = Pop();
  const double N = Pop();
  Push(X < 0.0 ? FormulaNaN : FormulaPower(X, 1.0 / N));
}

void TFunctionBase::Eule(void*, uint32_t) { Push(EulerValue); }

void TFunctionBase::Log(void*, uint32_t) {
  const double X = Pop();
  // Zero gives NaN here and in Ln, not the minus infinity of the library logarithms.
  Push(X > 0.0 ? std::log10(X) : FormulaNaN);
}

void TFunctionBase::Ln(void*, uint32_t) {
  const double X = Pop();
  Push(X > 0.0 ? std::log(X) : FormulaNaN);
}

void TFunctionBase::Abs(void*, uint32_t) { Push(std::fabs(Pop())); }

void TFunctionBase::DateTime(void*, uint32_t) {
  const std::tm T = LocalNow();
  Push((T.tm_year + 1900) * 1e10 + (T.tm_mon + 1) * 1e8 + T.tm_mday * 1e6 + T.tm_hour * 1e4 + T.tm_min * 100.0 +
       T.tm_sec);
}

void TFunctionBase::Date(void*, uint32_t) {
  const std::tm T = LocalNow();
  Push((T.tm_year + 1900) * 10000.0 + (T.tm_mon + 1) * 100.0 + T.tm_mday);
}

void TFunctionBase::Time(void*, uint32_t) {
  const std::tm T = LocalNow();
  // Packs the fields as decimal digits: 14:07:09 becomes 140709, and 00:05:00 becomes 500 because
  // leading zeros vanish.
  Push(T.tm_hour * 10000.0 + T.tm_min * 100.0 + T.tm_sec);
}

void TFunctionBase::Null(void*, uint32_t ArgCount) {
  for (uint32_t I = 0; I < ArgCount; ++I) Pop();
  Push(0.0);
}

void TFunctionBase::Ans(void*, uint32_t) { Push(TInterpreter::CurrentValue); }

void TFunctionBase::Round(void*, uint32_t ArgCount) {
  if (ArgCount < 2) {
    Push(RoundHalfUpValue(Pop()));
    return;
  }
  const double N = Pop();
  const double X = Pop();
  // The number of places rounds half to even (the default rounding mode).
  const double P = FormulaPower(10.0, std::nearbyint(N));
  // round(2.345, 1) has P = 10: 23.45 becomes 23, then 2.3. A negative count makes P a fraction,
  // so round(1234, -2) rounds to hundreds.
  Push(RoundHalfUpValue(X * P) / P);
}

// NaN fails the comparison and gives 0, so it counts as true here, as in the interpreter's "and"
// and "xor".
void TFunctionBase::Not(void*, uint32_t) { Push(Pop() <= 0.000001 ? 1.0 : 0.0); }

void TFunctionBase::BitNot(void*, uint32_t) {
  const double N = std::trunc(Pop());
  uint64_t Bits;
  // The Pop stands first in the condition so that it runs even when N is NaN; behind the isnan
  // test it could be skipped and leave an operand on the stack.
  if (!FormulaIntBits(Pop(), Bits) || std::isnan(N)) {
    Push(FormulaNaN);
    return;
  }
  const int Width = N < 1.0 ? 1 : N > 32.0 ? 32 : static_cast<int>(N);
  // bitnot(5, 8) gives ~5 & 255 = 250; the result is never negative.
  Push(static_cast<double>(~Bits & ((uint64_t{1} << Width) - 1)));
}

void TFunctionBase::Int8(void*, uint32_t) { IntWidth<8, true>(); }
void TFunctionBase::Int16(void*, uint32_t) { IntWidth<16, true>(); }
void TFunctionBase::Int32(void*, uint32_t) { IntWidth<32, true>(); }
void TFunctionBase::UInt8(void*, uint32_t) { IntWidth<8, false>(); }
void TFunctionBase::UInt16(void*, uint32_t) { IntWidth<16, false>(); }
void TFunctionBase::UInt32(void*, uint32_t) { IntWidth<32, false>(); }

void InitFunctionTable() {
  struct Entry {
    const char* Name;
    TFunctionMethod::TCode Code;
    bool Variadic;
    uint32_t MinArgs, MaxArgs;
  };
  // Matching order: the first name standing at the text wins, so "datetime"
  // comes before "date" and "time".
  static const Entry Entries[] = {
      {"min", TFunctionBase::Min, true, 1, 0},        {"max", TFunctionBase::Max, true, 1, 0},
      {"pi", TFunctionBase::Pi, false, 0, 0},         {"sheet", TFunctionBase::Sheet, false, 1, 0},
      {"if", TFunctionBase::If, true, 2, 3},          {"sin", TFunctionBase::Sin, false, 1, 0},
      {"cos", TFunctionBase::Cos, false, 1, 0},       {"tan", TFunctionBase::Tan, false, 1, 0},
      {"arcsin", TFunctionBase::ArcSin, false, 1, 0}, {"arccos", TFunctionBase::ArcCos, false, 1, 0},
      {"arctan", TFunctionBase::ArcTan, false, 1, 0}, {"deg", TFunctionBase::Deg, false, 1, 0},
      {"rad", TFunctionBase::Rad, false, 1, 0},       {"sqrt", TFunctionBase::Sqrt, false, 1, 0},
      {"nroot", TFunctionBase::NRoot, false, 2, 0},   {"eule", TFunctionBase::Eule, false, 0, 0},
      {"log", TFunctionBase::Log, false, 1, 0},       {"ln", TFunctionBase::Ln, false, 1, 0},
      {"abs", TFunctionBase::Abs, false, 1, 0},       {"datetime", TFunctionBase::DateTime, false, 0, 0},
      {"date", TFunctionBase::Date, false, 0, 0},     {"time", TFunctionBase::Time, false, 0, 0},
      {"null", TFunctionBase::Null, true, 1, 0},      {"ans", TFunctionBase::Ans, false, 0, 0},
      {"round", TFunctionBase::Round, true, 1, 2},    {"not", TFunctionBase::Not, false, 1, 0},
      {"bitnot", TFunctionBase::BitNot, false, 2, 0}, {"int8", TFunctionBase::Int8, false, 1, 0},
      {"int16", TFunctionBase::Int16, false, 1, 0},   {"int32", TFunctionBase::Int32, false, 1, 0},
      {"uint8", TFunctionBase::UInt8, false, 1, 0},   {"uint16", TFunctionBase::UInt16, false, 1, 0},
      {"uint32", TFunctionBase::UInt32, false, 1, 0},
  };
  // The strict comparison keeps at least the last entry null, which the end-of-table rule needs.
  static_assert(std::size(Entries) < MaxFunctionDefins, "Internal Error: Functions-Array too small");
  for (auto& P : Owned) P.reset();
  for (auto& P : FunctionDefins) P = nullptr;
  int I = 0;
  for (const Entry& E : Entries) {
    auto Def = std::make_unique<TFunctionDefins>();
    Def->Method = TFunctionMethod{E.Code, nullptr};
    Def->Name = E.Name;
    Def->Variadic = E.Variadic;
    Def->MinArgs = E.MinArgs;
    Def->MaxArgs = E.MaxArgs;
    ++I;
    FunctionDefins[I] = Def.get();
    Owned[I] = std::move(Def);
  }
  FunctionCount = I;
}

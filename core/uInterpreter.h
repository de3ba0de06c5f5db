#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "core/uToken.h"

// The formula language's "no value".
inline constexpr double FormulaNaN = std::numeric_limits<double>::quiet_NaN();

// The interpreter of compiled formulas, the one value stack every operator and
// formula function works on, and the operator operations.
//
// All arithmetic is IEEE double arithmetic with every floating-point exception
// masked (the default on Linux): division by zero gives an infinity, invalid
// operations give NaN, and these values flow on. Booleans are 1.0 and 0.0.

inline constexpr std::string_view StackMsgEmpty = "Cant perform pop operation from empty UPNstack!";
inline constexpr std::string_view StackMsgOverflow = "Overflow of UPNStack, max 1000 Items";

class TUPNStack {
 public:
  static constexpr int32_t MaxItems = 1000;

  // A push onto a full stack is reported and the value dropped.
  void Push(double Value) {
    if (Count < MaxItems) [[likely]]
      Items[++Count] = Value;
    else
      ReportOverflow();
  }
  // A pop from an empty stack is reported and gives 0.0.
  double Pop() {
    if (Count > 0) [[likely]]
      return Items[Count--];
    return ReportEmpty();
  }
  void Clear() { Count = 0; }

  double Items[MaxItems + 1] = {};  // 1..MaxItems; item 1 is the bottom
  int32_t Count = 0;

 private:
  static void ReportOverflow();
  static double ReportEmpty();
};

// The single value stack. Every evaluation runs under the channel store's
// value lock, which also guards this stack and the interpreter's state.
extern TUPNStack UPNStack;

// No instances; the state is class-level.
class TInterpreter {
 public:
  TInterpreter() = delete;

  // The caller (Calculate) sets Code and CurrentValue, calls Interprete and
  // reads Result, all under the channel store's value lock, on whichever
  // thread delivers the value.
  static const TCodeList* Code;
  static double CurrentValue;  // the instrument's value before this evaluation ("ans")
  static double Result;

  // Reads the value of channel Channel (0..999) at this moment; the default
  // gives 0.0 for every channel. When it is null, channels are read straight
  // from the slots given to UseChannelSlots (0.0 without slots). Set before
  // any thread evaluates; read under the value lock.
  static double (*ChannelValue)(int Channel);

  // Channel n's value lives at First + n * StrideBytes. Clears ChannelValue.
  static void UseChannelSlots(const double* First, size_t StrideBytes);
  // Forgets slots that lie in [Begin, End) (their owner goes away): channels
  // read 0.0 until new slots or a new ChannelValue are installed.
  static void DropChannelSlots(const void* Begin, const void* End);

  static void Init();  // empties UPNStack
  // Runs the compact steps of Code.
  static void Interprete();
  // Runs the tokens of Code one by one; gives the same result and the same
  // reports as Interprete.
  static void InterpreteTokens();

  // A table operator of kind Kind (TCodeStep::OpEqual..OpBitXor) on a and b,
  // exactly as evaluation computes it.
  static double Operate(TCodeStep::TKind Kind, double A, double B);

 private:
  // The slots of UseChannelSlots; read under the value lock like ChannelValue.
  static const char* FSlots;
  static size_t FStride;
  static double ReadChannel(uint32_t Channel);
};

// A value counts as true when it is greater than 0.000001.
inline bool FormulaTrue(double X) { return X > 0.000001; }

// a ^ b: 1 when b = 0; 0 when a = 0 and b > 0; for a whole b of magnitude at
// most 2147483647, a multiplied by itself |b| times (by repeated squaring),
// the reciprocal for b < 0; otherwise e ^ (b * ln a), NaN for a < 0.
double FormulaPower(double A, double B);

// a mod b: the remainder of the integer part of a divided by the integer part
// of b, with the sign of a; NaN when the integer part of b is 0. Computed on
// the truncated doubles, which is exact for every finite value: integer parts
// beyond 64 bits keep their true remainder. NaN or an infinite a gives NaN;
// an infinite b gives the integer part of a.
double FormulaMod(double A, double B);

// The integer part of X (truncated towards zero) as a 64-bit two's-complement
// pattern. Integer parts beyond the signed 64-bit range keep their low 64 bits
// (the value modulo 2^64). NaN and the infinities have no integer part: the
// result is false and the bitwise operators, "bitnot" and the integer-width
// functions give NaN for them.
bool FormulaIntBits(double X, uint64_t& Bits);

// The operator operations stored in OperatorTable: each pops b, then a, and
// pushes one result.
void ProcEqual();
void ProcNotEqual();
void ProcLessEqual();
void ProcLess();
void ProcGreaterEqual();
void ProcGreater();
void ProcAdd();
void ProcSub();
void ProcMul();
void ProcDiv();
void ProcPower();
void ProcMod();
void ProcAnd();
void ProcOr();
void ProcXor();
void ProcBitAnd();
void ProcBitOr();
void ProcBitXor();

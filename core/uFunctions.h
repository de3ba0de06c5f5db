#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// The built-in formula functions and the definition record that every formula
// function uses (built-ins, memory functions, published functions).

// A function method: a routine plus the object it works on. Called with the
// argument count; it pops that many values from UPNStack (the last argument
// first) and pushes exactly one result.
struct TFunctionMethod {
  using TCode = void (*)(void* Self, uint32_t ArgCount);
  TCode Code = nullptr;
  void* Self = nullptr;
  void operator()(uint32_t ArgCount) const { Code(Self, ArgCount); }
  explicit operator bool() const { return Code != nullptr; }
};

// The definition of one formula function. Descendants (memory functions,
// published functions) bind Method to themselves; the destructor is virtual
// only so that the owners of such descendants can free them through this type.
class TFunctionDefins {
 public:
  TFunctionDefins() = default;
  TFunctionDefins(const TFunctionDefins&) = delete;
  TFunctionDefins& operator=(const TFunctionDefins&) = delete;
  virtual ~TFunctionDefins() = default;

  TFunctionMethod Method;
  std::string Name;  // lower case, at most 20 bytes
  bool Variadic = false;
  uint32_t MinArgs = 0;  // the exact count, or the smallest for a variadic one
  uint32_t MaxArgs = 0;  // the largest for a variadic one; 0: no upper limit
};

constexpr int MaxFunctionDefins = 100;
// Entries 1..MaxFunctionDefins; entry 0 is unused. An empty entry (null) ends
// the filled part.
extern TFunctionDefins* FunctionDefins[MaxFunctionDefins + 1];
extern int FunctionCount;

// Builds the table once (global initialization). Calling it again rebuilds it
// with fresh definitions; tokens made from the old ones must be gone by then.
void InitFunctionTable();

// The built-in functions: class methods with no instance (Self is unused).
class TFunctionBase {
 public:
  TFunctionBase() = delete;

  static void Min(void* Self, uint32_t ArgCount);
  static void Max(void* Self, uint32_t ArgCount);
  static void Pi(void* Self, uint32_t ArgCount);
  static void Sheet(void* Self, uint32_t ArgCount);
  static void If(void* Self, uint32_t ArgCount);
  static void Sin(void* Self, uint32_t ArgCount);
  static void Cos(void* Self, uint32_t ArgCount);
  static void Tan(void* Self, uint32_t ArgCount);
  static void ArcSin(void* Self, uint32_t ArgCount);
  static void ArcCos(void* Self, uint32_t ArgCount);
  static void ArcTan(void* Self, uint32_t ArgCount);
  static void Deg(void* Self, uint32_t ArgCount);
  static void Rad(void* Self, uint32_t ArgCount);
  static void Sqrt(void* Self, uint32_t ArgCount);
  static void NRoot(void* Self, uint32_t ArgCount);
  static void Eule(void* Self, uint32_t ArgCount);
  static void Log(void* Self, uint32_t ArgCount);
  static void Ln(void* Self, uint32_t ArgCount);
  static void Abs(void* Self, uint32_t ArgCount);
  static void DateTime(void* Self, uint32_t ArgCount);
  static void Date(void* Self, uint32_t ArgCount);
  static void Time(void* Self, uint32_t ArgCount);
  static void Null(void* Self, uint32_t ArgCount);
  static void Ans(void* Self, uint32_t ArgCount);
  static void Round(void* Self, uint32_t ArgCount);
  static void Not(void* Self, uint32_t ArgCount);
  static void BitNot(void* Self, uint32_t ArgCount);
  static void Int8(void* Self, uint32_t ArgCount);
  static void Int16(void* Self, uint32_t ArgCount);
  static void Int32(void* Self, uint32_t ArgCount);
  static void UInt8(void* Self, uint32_t ArgCount);
  static void UInt16(void* Self, uint32_t ArgCount);
  static void UInt32(void* Self, uint32_t ArgCount);

  // "sheet" runs on whichever thread evaluates, under the value lock, so it
  // never touches widgets and never waits for the GUI thread. The sheet code
  // keeps these two copies up to date (GUI thread) and installs the hook,
  // which must only post the switch to the GUI thread (index counted from 0).
  //
  // sheet(x): n := the integer part of x. When a hook is installed, 1 <= n <=
  // SheetCount and n - 1 differs from ShownSheet, the switch to index n - 1 is
  // posted through SheetSelectHook and ShownSheet := n - 1 at once. The result
  // is ShownSheet + 1 afterwards: the sheet that will be shown once the posted
  // switch has run, counted from 1 (sheet(0) only reads it). NaN and values
  // beyond the sheets switch nothing.
  static std::atomic<int> SheetCount;  // number of sheets, 0 until known
  static std::atomic<int> ShownSheet;  // index of the shown sheet, from 0
  static std::function<void(int Index)> SheetSelectHook;
};

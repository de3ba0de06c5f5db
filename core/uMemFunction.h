#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/uFunctions.h"

// The memory functions: formula functions that remember something from one
// evaluation of a definition to the next ("last", "z", "seqmin", "seqmax",
// "count", "floatavg"). Every occurrence in a definition gets an instance of
// its own, made by the lexer through the kind's factory.

class TMemFunction;

// One per kind; the lexer matches Name and calls Factory for every occurrence.
class TMemFunctionDefins : public TFunctionDefins {
 public:
  TMemFunction* (*Factory)() = nullptr;
};

// An instance. Method is bound to the instance's own FunctionCall, so the
// function token the lexer makes calls exactly this instance.
class TMemFunction : public TFunctionDefins {
 public:
  // Pops the arguments from UPNStack and pushes one result.
  virtual void FunctionCall(uint32_t ArgCount) = 0;
  // Puts the state back to its start value.
  virtual void Reset() = 0;

  // Makes both lists and registers the six kinds once, and (again on every
  // call) hands the kinds to the lexer. Run at start-up before any compile.
  static void Init();
  // Frees every instance. Only while no evaluation runs (not connected):
  // compiled code that called an instance must not run afterwards.
  static void FreeAll();
  // Resets every instance in creation order, under the channel store's value
  // lock when the store exists, so that a running evaluation never sees a
  // half-reset state.
  static void ResetAll();

 protected:
  // Appends the new instance to MemFunctionInstances (which owns it).
  TMemFunction();
  // Binds Method to this instance and copies name and argument counts.
  void AssignDefins(const TFunctionDefins& Kind);
  template <class T>
  static TMemFunction* Make(const TMemFunctionDefins* Kind);
};

// The six kinds in the lexer's matching order; made once by Init.
extern std::vector<std::unique_ptr<TMemFunctionDefins>> MemFunctionKinds;
// Every instance made since the last FreeAll, in creation order.
extern std::vector<std::unique_ptr<TMemFunction>> MemFunctionInstances;

class TMemFctLast : public TMemFunction {
 public:
  static void Register();
  static TMemFunction* CreateInstance();
  void FunctionCall(uint32_t ArgCount) override;
  void Reset() override { LastValue = 0.0; }
  double LastValue = 0.0;
};

class TMemFctZ : public TMemFunction {
 public:
  static void Register();
  static TMemFunction* CreateInstance();
  void FunctionCall(uint32_t ArgCount) override;
  void Reset() override { LastValue = 0.0; }
  double LastValue = 0.0;
};

class TMemFctSeqMin : public TMemFunction {
 public:
  static void Register();
  static TMemFunction* CreateInstance();
  void FunctionCall(uint32_t ArgCount) override;
  void Reset() override;
  double MinValue;
  TMemFctSeqMin() { Reset(); }
};

class TMemFctSeqMax : public TMemFunction {
 public:
  static void Register();
  static TMemFunction* CreateInstance();
  void FunctionCall(uint32_t ArgCount) override;
  void Reset() override;
  double MaxValue;
  TMemFctSeqMax() { Reset(); }
};

class TMemFctCount : public TMemFunction {
 public:
  static void Register();
  static TMemFunction* CreateInstance();
  void FunctionCall(uint32_t ArgCount) override;
  void Reset() override { Counter = 0.0; }
  double Counter = 0.0;
};

// floatavg(x; n): the moving average of the last w = trunc(n) values of x,
// over a window that starts filled with zeros. A window of w <= 0 (or NaN)
// gives 0. The window is limited to MaxWindow values, so that a size read
// from a channel cannot ask for more memory than that: a larger w (or an
// infinite one) works as MaxWindow.
//
// The average is kept as the running (compensated) sum of x / w over the
// finite values of the window, plus counts of the NaNs and infinities in it,
// so that such a value spoils the result only while it is inside the window.
// The sum is recomputed from the window each time the position wraps round,
// so that rounding errors do not pile up over a long run.
class TMemFctFloatAvg : public TMemFunction {
 public:
  static constexpr int32_t MaxWindow = 100000;

  static void Register();
  static TMemFunction* CreateInstance();
  void FunctionCall(uint32_t ArgCount) override;
  void Reset() override;

  std::vector<double> Window;
  int32_t WindowSize = 0;
  int32_t WindowPos = 0;
  double Average = 0.0;

 private:
  double Sum = 0.0;   // of x / WindowSize over the finite values of Window
  double Comp = 0.0;  // what the additions to Sum rounded away
  int32_t NaNCount = 0;
  int32_t PosInfCount = 0;
  int32_t NegInfCount = 0;
  void Add(double X, int Sign);
  void AddToSum(double V);
  void Recount();
  double Current() const;
};

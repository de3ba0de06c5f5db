/*
 * Provides the formula functions that remember something between evaluations. Init registers one
 * kind per function and hands the lexer a factory for each; whenever the lexer meets such a name,
 * the factory creates an instance with its own state and binds it to its kind. During evaluation
 * the instance's FunctionCall pops its arguments from UPNStack, updates its state and pushes one
 * result. ResetAll restarts the state of the existing instances, while FreeAll destroys them.
 */
#include "core/uMemFunction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "core/uInterpreter.h"
#include "core/uLexer.h"
#include "core/uTerminal.h"

std::vector<std::unique_ptr<TMemFunctionDefins>> MemFunctionKinds;
// Owns the instances made for all formulas; they stay until FreeAll.
std::vector<std::unique_ptr<TMemFunction>> MemFunctionInstances;

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

inline double Pop() { return UPNStack.Pop(); }
inline void Push(double V) { UPNStack.Push(V); }

// Leaves exactly the one argument the kind takes; extra ones (none reach
// here through the parser) are dropped.
double PopArg(uint32_t ArgCount) {
  // The last argument lies on top and is the one used.
  const double X = Pop();
  for (uint32_t I = 1; I < ArgCount; ++I) Pop();
  return X;
}

void RegisterKind(const char* Name, uint32_t Args, TMemFunction* (*Factory)()) {
  auto Kind = std::make_unique<TMemFunctionDefins>();
  Kind->Name = Name;
  Kind->Variadic = false;
  Kind->MinArgs = Args;
  Kind->MaxArgs = Args;
  Kind->Factory = Factory;
  MemFunctionKinds.push_back(std::move(Kind));
}

// The kind registered under Name (Init has run).
const TMemFunctionDefins* KindOf(const char* Name) {
  for (const auto& K : MemFunctionKinds)
    if (K->Name == Name) return K.get();
  return nullptr;
}

}  // namespace

TMemFunction::TMemFunction() = default;

void TMemFunction::AssignDefins(const TFunctionDefins& Kind) {
  // Evaluation calls through a plain function pointer, so the object travels along as Self. Method
  // holds this object's address, which is why an instance must stay where it was created.
  Method.Code = [](void* Self, uint32_t ArgCount) { static_cast<TMemFunction*>(Self)->FunctionCall(ArgCount); };
  Method.Self = this;
  Name = Kind.Name;
  Variadic = Kind.Variadic;
  MinArgs = Kind.MinArgs;
  MaxArgs = Kind.MaxArgs;
}

template <class T>
TMemFunction* TMemFunction::Make(const TMemFunctionDefins* Kind) {
  auto* Instance = new T;
  MemFunctionInstances.emplace_back(Instance);
  if (Kind != nullptr) Instance->AssignDefins(*Kind);
  return Instance;
}

void TMemFunction::Init() {
  // The kinds are created once, because the factories and KindOf hand out pointers to them. The
  // lexer's list is rebuilt on each call.
  if (MemFunctionKinds.empty()) {
    TMemFctLast::Register();
    TMemFctZ::Register();
    TMemFctSeqMin::Register();
    TMemFctSeqMax::Register();
    TMemFctCount::Register();
    TMemFctFloatAvg::Register();
  }
  TLexer::MemFunctionFactories.clear();
  for (const auto& K : MemFunctionKinds) {
    TMemFunction* (*Factory)() = K->Factory;
    TLexer::MemFunctionFactories.push_back({K.get(), [Factory]() -> TFunctionDefins* { return Factory(); }});
  }
}

// Nothing may call an instance after this; the kinds stay registered, so new ones can still be
// made.
void TMemFunction::FreeAll() { MemFunctionInstances.clear(); }

void TMemFunction::ResetAll() {
  std::unique_lock<std::recursive_mutex> Lock;
  // Keeps an evaluation on another thread from running between two resets. The mutex is recursive,
  // so a caller may already hold it.
  if (Terminal != nullptr) Lock = std::unique_lock(Terminal->ValueLock);
  for (const auto& I : MemFunctionInstances) I->Reset();
}

// "last" and "z": the argument of the previous evaluation.
void TMemFctLast::Register() { RegisterKind("last", 1, CreateInstance); }
TMemFunction* TMemFctLast::CreateInstance() { return Make<TMemFctLast>(KindOf("last")); }
void TMemFctLast::FunctionCall(uint32_t ArgCount) {
  const double X = PopArg(ArgCount);
  // The old value has to be pushed before X replaces it: after a call with 5, a call with 7
  // returns 5.
  Push(LastValue);
  LastValue = X;
}

void TMemFctZ::Register() { RegisterKind("z", 1, CreateInstance); }
TMemFunction* TMemFctZ::CreateInstance() { return Make<TMemFctZ>(KindOf("z")); }
void TMemFctZ::FunctionCall(uint32_t ArgCount) {
  const double X = PopArg(ArgCount);
  Push(LastValue);
  LastValue = X;
}

// A NaN argument fails both comparisons and leaves the extreme unchanged.
void TMemFctSeqMin::Register() { RegisterKind("seqmin", 1, CreateInstance); }
TMemFunction* TMemFctSeqMin::CreateInstance() { return Make<TMemFctSeqMin>(KindOf("seqmin")); }
// Starting at infinity lets the first finite argument become the minimum; until then the result is
// infinity.
void TMemFctSeqMin::Reset() { MinValue = Inf; }
void TMemFctSeqMin::FunctionCall(uint32_t ArgCount) {
  const double X = PopArg(ArgCount);
  if (X < MinValue) MinValue = X;
  Push(MinValue);
}

void TMemFctSeqMax::Register() { RegisterKind("seqmax", 1, CreateInstance); }
TMemFunction* TMemFctSeqMax::CreateInstance() { return Make<TMemFctSeqMax>(KindOf("seqmax")); }
void TMemFctSeqMax::Reset() { MaxValue = -Inf; }
void TMemFctSeqMax::FunctionCall(uint32_t ArgCount) {
  const double X = PopArg(ArgCount);
  if (X > MaxValue) MaxValue = X;
  Push(MaxValue);
}

void TMemFctCount::Register() { RegisterKind("count", 0, CreateInstance); }
TMemFunction* TMemFctCount::CreateInstance() { return Make<TMemFctCount>(KindOf("count")); }
void TMemFctCount::FunctionCall(uint32_t ArgCount) {
  for (uint32_t I = 0; I < ArgCount; ++I) Pop();
  Counter += 1.0;
  Push(Counter);
}

void TMemFctFloatAvg::Register() { RegisterKind("floatavg", 2, CreateInstance); }
TMemFunction* TMemFctFloatAvg::CreateInstance() { return Make<TMemFctFloatAvg>(KindOf("floatavg")); }

void TMemFctFloatAvg::Reset() {
  // WindowSize and WindowPos are kept: with all slots at zero it does not matter which one is
  // replaced next.
  std::fill(Window.begin(), Window.end(), 0.0);
  Average = 0.0;
  Sum = Comp = 0.0;
  NaNCount = PosInfCount = NegInfCount = 0;
}

// Counts X into (Sign 1) or out of (Sign -1) the running state.
void TMemFctFloatAvg::Add(double X, int Sign) {
  // NaN and infinities are only counted, because once added to Sum they could not be subtracted
  // again. Finite values are divided before adding, so that large ones do not overflow the sum; a
  // value must therefore leave with the same WindowSize it entered with.
  if (std::isnan(X))
    NaNCount += Sign;
  else if (X == Inf)
    PosInfCount += Sign;
  else if (X == -Inf)
    NegInfCount += Sign;
  else
    AddToSum(Sign * (X / WindowSize));
}

// Neumaier's compensated sum: what a large value's addition rounds away is
// kept in Comp, so that taking the large value out again leaves the small
// ones intact.
void TMemFctFloatAvg::AddToSum(double V) {
  // With Sum = 1 and V = 1e17 the 1 is rounded away in T and saved in Comp. Adding -1e17 later
  // brings Sum to 0, and Sum + Comp is still 1.
  const double T = Sum + V;
  if (std::fabs(Sum) >= std::fabs(V))
    Comp += (Sum - T) + V;
  else
    Comp += (V - T) + Sum;
  Sum = T;
}

// Rebuilds the state from the stored values, which removes rounding errors gathered by adding and
// taking out.
void TMemFctFloatAvg::Recount() {
  Sum = Comp = 0.0;
  NaNCount = PosInfCount = NegInfCount = 0;
  for (double X : Window) Add(X, 1);
}

double TMemFctFloatAvg::Current() const {
  // One NaN in the window, or infinities of both signs, make the average NaN; infinities of one
  // sign decide it alone.
  if (NaNCount > 0 || (PosInfCount > 0 && NegInfCount > 0)) return std::numeric_limits<double>::quiet_NaN();
  if (PosInfCount > 0) return Inf;
  if (NegInfCount > 0) return -Inf;
  return Sum + Comp;
}

void TMemFctFloatAvg::FunctionCall(uint32_t ArgCount) {
  // The window length is the second argument and so lies on top of the averaged value.
  double N = ArgCount >= 2 ? Pop() : 0.0;
  for (uint32_t I = 2; I < ArgCount; ++I) Pop();
  const double X = ArgCount >= 1 ? Pop() : 0.0;
  // trunc(n) <= 0, and NaN, give 0 without touching the window.
  if (!(N >= 1.0)) {
    Push(0.0);
    return;
  }
  // The limit is applied before the cast, since converting a double beyond the int32_t range is
  // undefined. Fractions are cut: 3.9 gives a window of 3.
  const int32_t W = N >= MaxWindow ? MaxWindow : static_cast<int32_t>(N);
  // A new length discards the history and fills the other slots with zeros, which count in the
  // average: length 4 and value 8 give 2, and a following 4 gives 3.
  if (W != WindowSize) {
    WindowSize = W;
    Window.assign(static_cast<size_t>(W), 0.0);
    Sum = Comp = 0.0;
    NaNCount = PosInfCount = NegInfCount = 0;
    Window[0] = X;
    Add(X, 1);
    WindowPos = W == 1 ? 0 : 1;
  } else {
    double& Slot = Window[static_cast<size_t>(WindowPos)];
    // Slot holds the oldest value, which must be taken out before X overwrites it.
    Add(Slot, -1);
    Slot = X;
    Add(X, 1);
    if (++WindowPos >= WindowSize) {
      WindowPos = 0;
      // Once per round through the window, so the cost of the full recount is spread over
      // WindowSize calls.
      Recount();
    }
  }
  Average = Current();
  Push(Average);
}

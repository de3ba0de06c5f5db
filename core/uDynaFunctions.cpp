/*
 * Lets formulas call functions registered at run time: the lexer searches the shared list, and a
 * call goes through Method to FunctionCall, which replaces the arguments on UPNStack with one
 * result.
 */
#include "core/uDynaFunctions.h"

#include <limits>

#include "core/uInterpreter.h"
#include "core/uLexer.h"
#include "core/uTextScan.h"

std::vector<TFunctionDefins*> DynaFunctionList;

TDynaFunctionDefins::TDynaFunctionDefins() {
  Method.Code = [](void* Self, uint32_t ArgCount) { static_cast<TDynaFunctionDefins*>(Self)->FunctionCall(ArgCount); };
  // Method keeps this object's address, so a definition must not move while it can be called.
  Method.Self = this;
  Variadic = false;
  MinArgs = 1;
  MaxArgs = 1;
}

void TDynaFunctionDefins::FunctionCall(uint32_t ArgCount) {
  const double X = UPNStack.Pop();
  for (uint32_t I = 1; I < ArgCount; ++I) UPNStack.Pop();
  UPNStack.Push(OwnerCallback ? OwnerCallback(X) : std::numeric_limits<double>::quiet_NaN());
}

void InitDynaFunctionList() {
  DynaFunctionList.clear();
  // The lexer gets the list's address, so later additions and clearing need no new hand-over.
  TLexer::PublishedFunctions = &DynaFunctionList;
}

void AddDynaFunction(TDynaFunctionDefins* Definition) { DynaFunctionList.push_back(Definition); }

void ClearDynaFunctions() { DynaFunctionList.clear(); }

std::string DynaFunctionName(std::string_view Denom) { return CutText(Denom, MaxDynaFunctionName); }

bool DynaFunctionNameCallable(std::string_view Name) {
  return !Name.empty() && Name.front() != ' ' && Name.front() != '\t';
}

bool DynaFunctionNamesCollide(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  // Folds only A-Z, whatever the locale; other bytes must match exactly.
  auto Lower = [](char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; };
  for (size_t I = 0; I < A.size(); ++I)
    if (Lower(A[I]) != Lower(B[I])) return false;
  return true;
}

/*
 * Works out at a compile which lookup tables formulas can call by name. Rebuild drops the former
 * functions, prepares each enabled table and has Register sort the valid ones into unique and
 * colliding names. Publish enters the unique ones only after the whole walk, since a later table
 * can still spoil an earlier name.
 */
#include "instruments/base/uDynaFunctionManager.h"

#include <algorithm>

#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementBasis.h"

std::vector<TDynaFunctionManager::TTable> TDynaFunctionManager::Candidates;
std::vector<TDynaFunctionManager::TTable> TDynaFunctionManager::Collisions;

namespace {

bool Collides(const std::vector<TDynaFunctionManager::TTable>& List, const std::string& Name) {
  return std::any_of(List.begin(), List.end(), [&](const TDynaFunctionManager::TTable& T) {
    return DynaFunctionNamesCollide(DynaFunctionName(T.Element->Denom), Name);
  });
}

}  // namespace

void TDynaFunctionManager::Init() {
  Candidates.clear();
  Collisions.clear();
}

void TDynaFunctionManager::Rebuild() {
  ClearDynaFunctions();
  Init();
  ForEachSheetElement([](TLXElement* E) {
    if (E->Kind != LookupTableKind || E->Disabled) return;
    auto* Owner = dynamic_cast<TLUTFunctionOwner*>(E);
    if (Owner == nullptr) return;
    Owner->PrepareLUT();
    if (Owner->TableValid) Register({E, Owner});
  });
  Publish();
}

void TDynaFunctionManager::Register(const TTable& Table) {
  const std::string Name = DynaFunctionName(Table.Element->Denom);
  if (!DynaFunctionNameCallable(Name)) {
    Table.Element->DefValid = false;
    return;
  }
  // With three tables of one name, the second moves the first out of Candidates and both land in
  // Collisions. The third finds the name only here; without this test it would pass as unique.
  if (Collides(Collisions, Name)) {
    Collisions.push_back(Table);
    return;
  }
  const auto Earlier = std::find_if(Candidates.begin(), Candidates.end(), [&](const TTable& T) {
    return DynaFunctionNamesCollide(DynaFunctionName(T.Element->Denom), Name);
  });
  if (Earlier != Candidates.end()) {
    Collisions.push_back(*Earlier);
    Candidates.erase(Earlier);
    Collisions.push_back(Table);
    return;
  }
  Candidates.push_back(Table);
}

void TDynaFunctionManager::Publish() {
  for (const TTable& T : Candidates) {
    T.Owner->FunctionDef.Name = DynaFunctionName(T.Element->Denom);
    AddDynaFunction(&T.Owner->FunctionDef);
    T.Element->DefValid = true;
  }
  for (const TTable& T : Collisions) T.Element->DefValid = false;
  // The lists hold raw element pointers, so they are emptied before elements can be freed.
  Init();
}

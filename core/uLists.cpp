/*
 * Implements growable lists that keep a public Count beside their storage; code that changes Items
 * directly must update Count too.
 */
#include "core/uLists.h"

#include <algorithm>
#include <unordered_set>

TIntList::TIntList(int Size) : Items(size_t(std::max(0, Size)), 0), Count(int(Items.size())) {}

int TIntList::Add(int32_t Value) {
  Items.push_back(Value);
  Count = int(Items.size());
  return Count;
}

void TIntList::Clear() {
  Items.clear();
  Count = 0;
}

void TPtrList::Add(void* Item) {
  Items.push_back(Item);
  Count = int(Items.size());
}

void TPtrList::Clear() {
  Items.clear();
  Count = 0;
}

void TPtrList::Merge(const TPtrList& A, const TPtrList& B) {
  // Built aside: A or B may be this list.
  std::vector<void*> Merged(A.Items);
  // Only A's items are looked up, so repeats within B survive: {1, 2} and {3, 3, 2} give {1, 2, 3,
  // 3}.
  const std::unordered_set<void*> InA(A.Items.begin(), A.Items.end());
  for (void* P : B.Items)
    if (!InA.count(P)) Merged.push_back(P);
  Items = std::move(Merged);
  Count = int(Items.size());
}

// A step below 1 would never make room for the next value.
TRealList::TRealList(int GrowStep) : GrowStep(std::max(1, GrowStep)) {}

void TRealList::Add(double Value) {
  // GrowStep is public and may have changed since construction, hence the second lower bound.
  if (int(Items.size()) <= Count) Items.resize(size_t(Count) + size_t(std::max(1, GrowStep)));
  Items[size_t(Count)] = Value;
  ++Count;
}

void TRealList::Trim() { Items.resize(size_t(Count)); }

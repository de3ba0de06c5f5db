#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Small growable lists. No locking: the owner serialises access.

// Integers; Count always equals Items.size().
class TIntList {
 public:
  explicit TIntList(int Size = 0);
  std::vector<int32_t> Items;
  int Count = 0;
  // Returns the new Count.
  int Add(int32_t Value);
  void Clear();
};

// Object references (instruments); Count always equals Items.size().
class TPtrList {
 public:
  TPtrList() = default;
  std::vector<void*> Items;
  int Count = 0;
  // No test for duplicates: callers test first.
  void Add(void* Item);
  void Clear();
  // This list becomes A's items followed by those of B that A does not hold,
  // in B's order. A or B may be this list itself.
  void Merge(const TPtrList& A, const TPtrList& B);
  template <class T>
  T* Item(int Index) const {
    return static_cast<T*>(Items[size_t(Index)]);
  }
};

// Doubles; Items.size() is the capacity and may exceed Count.
class TRealList {
 public:
  explicit TRealList(int GrowStep);
  std::vector<double> Items;
  int Count = 0;
  int GrowStep;
  void Add(double Value);
  // Cuts the capacity down to Count.
  void Trim();
};

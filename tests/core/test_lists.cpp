/*
 * Checks three growable lists, of integers, of untyped pointers and of reals, through their Items
 * and Count. The integer and pointer lists keep Count equal to the size of Items. The real list
 * grows Items in steps, so there only Count tells how many values are stored until Trim cuts off
 * the spare room. Merge is tested as a union that keeps the order of both sources.
 */
#include <gtest/gtest.h>

#include "core/uLists.h"

TEST(IntList, CreateWithSizeGivesZerosAndAddReturnsNewCount) {
  TIntList L(3);
  EXPECT_EQ(L.Items, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(L.Count, 3);
  EXPECT_EQ(L.Add(-7), 4);
  EXPECT_EQ(L.Items.back(), -7);
  EXPECT_EQ(L.Count, int(L.Items.size()));
  L.Clear();
  EXPECT_EQ(L.Count, 0);
  EXPECT_TRUE(L.Items.empty());
  EXPECT_EQ(L.Add(5), 1);
}

TEST(IntList, DefaultIsEmpty) {
  TIntList L;
  EXPECT_EQ(L.Count, 0);
  EXPECT_TRUE(L.Items.empty());
}

TEST(PtrList, AddKeepsDuplicatesAndClearEmpties) {
  int X = 0;
  TPtrList L;
  EXPECT_EQ(L.Count, 0);
  L.Add(&X);
  L.Add(&X);
  EXPECT_EQ(L.Count, 2);
  EXPECT_EQ(L.Item<int>(1), &X);
  L.Clear();
  EXPECT_EQ(L.Count, 0);
  EXPECT_TRUE(L.Items.empty());
}

TEST(PtrList, Merge) {
  int E[4];
  void* e1 = &E[1];
  void* e2 = &E[2];
  void* e3 = &E[3];
  auto Make = [](std::vector<void*> Items) {
    TPtrList L;
    for (void* P : Items) L.Add(P);
    return L;
  };
  struct Case {
    const char* Name;
    std::vector<void*> A, B, Want;
  };
  const Case Cases[] = {
      {"B's duplicates not in A stay", {e1, e2}, {e2, e3, e3}, {e1, e2, e3, e3}},
      {"both empty", {}, {}, {}},
      {"A empty", {}, {e3, e1}, {e3, e1}},
      {"B empty", {e2, e1}, {}, {e2, e1}},
      {"A's duplicates stay", {e1, e1}, {e1, e2}, {e1, e1, e2}},
      {"B inside A", {e3, e2, e1}, {e1, e3}, {e3, e2, e1}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const TPtrList A = Make(C.A), B = Make(C.B);
    TPtrList R = Make({e3, e3, e3, e3, e3});  // old items are replaced
    R.Merge(A, B);
    EXPECT_EQ(R.Items, C.Want);
    EXPECT_EQ(R.Count, int(C.Want.size()));
    EXPECT_EQ(A.Items, C.A);
    EXPECT_EQ(B.Items, C.B);
  }
}

TEST(PtrList, MergeIntoOneOfItsSources) {
  int E[3];
  TPtrList A, B;
  A.Add(&E[0]);
  B.Add(&E[1]);
  B.Add(&E[0]);
  B.Add(&E[2]);
  // The target is also a source, so its old items must be read before they are replaced. Clearing
  // A first would lose its leading item and give E[1], E[0], E[2].
  A.Merge(A, B);
  EXPECT_EQ(A.Items, (std::vector<void*>{&E[0], &E[1], &E[2]}));
  EXPECT_EQ(A.Count, 3);
  B.Merge(A, B);
  EXPECT_EQ(B.Items, (std::vector<void*>{&E[0], &E[1], &E[2]}));
}

TEST(RealList, GrowsInStepsAndTrims) {
  TRealList L(1000);
  EXPECT_EQ(L.Count, 0);
  EXPECT_TRUE(L.Items.empty());
  for (int I = 0; I < 1001; ++I) L.Add(I * 0.5);
  // With a step of 1000, value 1001 needs a second step, which leaves 999 unused places behind
  // Count.
  EXPECT_EQ(L.Items.size(), 2000u);
  EXPECT_EQ(L.Count, 1001);
  EXPECT_EQ(L.Items[1000], 500.0);
  L.Trim();
  EXPECT_EQ(L.Items.size(), 1001u);
  EXPECT_EQ(L.Count, 1001);
  EXPECT_EQ(L.Items[0], 0.0);
  EXPECT_EQ(L.Items[1000], 500.0);
  // Full after trimming: the next value grows it again by one step.
  L.Add(1.0);
  EXPECT_EQ(L.Items.size(), 2001u);
  EXPECT_EQ(L.Count, 1002);
}

TEST(RealList, StepBelowOneStillStores) {
  // A step of 0 taken literally would add no room, and the first Add would write past the end of
  // Items.
  TRealList L(0);
  for (int I = 0; I < 5; ++I) L.Add(I);
  EXPECT_EQ(L.Count, 5);
  EXPECT_EQ(L.Items[4], 4.0);
}

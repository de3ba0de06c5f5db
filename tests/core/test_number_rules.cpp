// The shared number rules at their edges: the item choice of the LED-like
// kinds, rounding halves to even and the checked cut to an integer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/uNumberRules.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumberRules, ChooseIndexTakesTheNextHigherItem) {
  struct Row {
    double Value;
    int Qty;
    int Index;
  };
  const Row Rows[] = {
      {0, 4, 0},        {-5, 4, 0},       {0.000001, 4, 1}, {0.0000005, 4, 0}, {0.5, 4, 1},   {1, 4, 1},
      {1.000001, 4, 1}, {1.000002, 4, 2}, {2, 4, 2},        {2.5, 4, 3},       {3, 4, 3},     {3.5, 4, 3},
      {1000, 4, 3},     {1e300, 4, 3},    {-1e300, 4, 0},   {kInf, 4, 3},      {-kInf, 4, 0}, {kNaN, 4, 3},
      {5, 1, 0},        {kNaN, 1, 0},     {5, 0, 0},        {-1, -3, 0},       {0.7, 2, 1},   {3e9, 11, 10},
  };
  for (const Row& R : Rows) EXPECT_EQ(ChooseIndex(R.Value, R.Qty), R.Index) << R.Value << " of " << R.Qty;
}

// Ties go to the even neighbour, so 1.5 and 2.5 both give 2. 2^63 is exact as a double but one
// above the largest int64_t, so it has to end at max; NaN gives 0.
TEST(NumberRules, RoundHalfEvenAtItsEdges) {
  struct Row {
    double X;
    int64_t R;
  };
  const Row Rows[] = {
      {0.5, 0},
      {-0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {-2.5, -2},
      {-1.5, -2},
      {2.4999999, 2},
      {2.5000001, 3},
      {-0.4, 0},
      {100.0, 100},
      {0.1 * 1000, 100},
      {kNaN, 0},
      {1e300, std::numeric_limits<int64_t>::max()},
      {-1e300, std::numeric_limits<int64_t>::min()},
      {kInf, std::numeric_limits<int64_t>::max()},
      {-kInf, std::numeric_limits<int64_t>::min()},
      {9223372036854775808.0, std::numeric_limits<int64_t>::max()},
      {-9223372036854775808.0, std::numeric_limits<int64_t>::min()},
  };
  for (const Row& R : Rows) EXPECT_EQ(RoundHalfEven(R.X), R.R) << R.X;
}

// 2147483647.9 is above the largest int32_t, yet cuts to exactly that number. A plain C++ cast of
// NaN or 1e300 would be undefined, hence the fixed results 0 and max.
TEST(NumberRules, TruncToIntCutsTowardsZeroAndClamps) {
  struct Row {
    double X;
    int32_t R;
  };
  const Row Rows[] = {
      {2.9, 2},
      {-2.9, -2},
      {0.5, 0},
      {-0.5, 0},
      {2147483647.9, 2147483647},
      {-2147483648.9, std::numeric_limits<int32_t>::min()},
      {1e300, std::numeric_limits<int32_t>::max()},
      {-1e300, std::numeric_limits<int32_t>::min()},
      {kInf, std::numeric_limits<int32_t>::max()},
      {kNaN, 0},
  };
  for (const Row& R : Rows) EXPECT_EQ(TruncToInt(R.X), R.R) << R.X;
}

}  // namespace

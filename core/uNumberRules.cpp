#include "core/uNumberRules.h"

#include <cmath>
#include <limits>

int ChooseIndex(double Value, int Qty) {
  if (Qty < 1) return 0;
  const int Last = Qty - 1;
  const double X = Value - 0.000001;
  // NaN fails every comparison, so the search runs through to the last.
  if (std::isnan(X) || X >= double(Last)) return Last;
  if (X < 0) return 0;
  // The smallest whole number above X, which is below Last here.
  return int(std::floor(X)) + 1;
}

int64_t RoundHalfEven(double X) {
  if (std::isnan(X)) return 0;
  // 2^63 is exact as a double; everything from there on is out of range.
  if (X >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (X < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  // Explicit, so the result does not hang on the floating-point rounding mode.
  double R = std::floor(X);
  const double Rest = X - R;
  if (Rest > 0.5 || (Rest == 0.5 && std::fmod(R, 2.0) != 0.0)) R += 1.0;
  if (R >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  return int64_t(R);
}

int32_t TruncToInt(double X) {
  if (std::isnan(X)) return 0;
  const double T = std::trunc(X);
  if (T >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (T <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(T);
}

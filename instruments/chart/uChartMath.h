#pragma once
#include <cmath>
#include <cstdint>

// Integer division rounded towards minus infinity, for any signs.
inline int64_t FloorDiv(int64_t A, int64_t B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0))); }

// V rounded to Places decimal places (0 to 22, where powers of ten are
// exact), halves away from zero.
inline double RoundToPlaces(double V, int Places) {
  const double Scale = std::pow(10.0, Places);
  const double Scaled = V * Scale;
  // Beyond 2^53 every double is whole already at this scale.
  if (!std::isfinite(Scaled) || std::fabs(Scaled) >= 9007199254740992.0) return V;
  return std::round(Scaled) / Scale;
}

// The gap from |V| to the next double up (infinite at the largest).
inline double UlpOf(double V) { return std::nextafter(std::fabs(V), HUGE_VAL) - std::fabs(V); }

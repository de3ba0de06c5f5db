#pragma once
#include <cmath>
#include <cstdint>

// Integer division rounded towards minus infinity, for any signs.
inline int64_t FloorDiv(int64_t A, int64_t B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0))); }

// The gap from |V| to the next double up (infinite at the largest).
inline double UlpOf(double V) { return std::nextafter(std::fabs(V), HUGE_VAL) - std::fabs(V); }

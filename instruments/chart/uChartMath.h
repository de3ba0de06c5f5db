#pragma once
#include <cstdint>

// Integer division rounded towards minus infinity, for any signs.
inline int64_t FloorDiv(int64_t A, int64_t B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0))); }

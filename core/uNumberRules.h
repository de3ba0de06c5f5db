#pragma once
#include <cstdint>

// Number rules that several instrument kinds share. None of them leaves
// NaN or an out-of-range value to a plain cast, whose result C++ leaves
// undefined.

// Which of Qty items (0 .. Qty - 1) a value selects: x = Value - 0.000001,
// the first index i from 0 upwards with x < i, else the last one. So 0 and
// below select 0, a fraction the next higher index, a whole number n item n.
// NaN selects the last item; Qty below 1 gives 0.
int ChooseIndex(double Value, int Qty);

// Nearest integer, halves to the even neighbour (2.5 -> 2, -0.5 -> 0).
// NaN gives 0; beyond the 64-bit range the nearest end of it.
int64_t RoundHalfEven(double X);

// Cut towards zero (2.9 -> 2, -2.9 -> -2). NaN gives 0; beyond the 32-bit
// range the nearest end of it.
int32_t TruncToInt(double X);

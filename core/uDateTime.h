#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Points in time as the files and the formula language count them: days since
// 1899-12-30 00:00 with the time of day as the fraction.
using TDateTime = double;

struct TDateTimeParts {
  int Year = 1899, Month = 12, Day = 30;
  int Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};

TDateTime EncodeDateTime(const TDateTimeParts& Parts);
// Rounded to the millisecond. Before 1899-12-30 the fraction still counts
// forward from midnight of the day (-1.25 is 1899-12-29 06:00).
TDateTimeParts DecodeDateTime(TDateTime Value);
// The local time now.
TDateTime Now();
// Milliseconds since 1970-01-01 UTC, as local time.
TDateTime DateTimeFromMSecsSinceEpoch(int64_t MSecs);

// Formats with the letters d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss, z,
// zzz (case does not matter; m is always the month); text between single or
// double quotes is copied without its quotes, and every other character as
// it stands.
std::string FormatDateTime(std::string_view Format, TDateTime Value);

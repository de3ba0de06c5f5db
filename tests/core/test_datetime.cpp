// Day numbers since 1899-12-30 and the format letters of dates and times.
#include <gtest/gtest.h>

#include <cmath>

#include "core/uDateTime.h"

namespace {

// Checks the conversion of a date and time to a double and back, and the text FormatDateTime makes
// of such a value. The whole part counts days and the fraction is the time of day, so 12:00 adds
// 0.5.
TEST(DateTime, DayNumbersCountFrom18991230) {
  const struct {
    TDateTimeParts Parts;
    double Value;
  } Cases[] = {
      {{1899, 12, 30, 0, 0, 0, 0}, 0.0},     {{1900, 1, 1, 0, 0, 0, 0}, 2.0},
      {{1899, 12, 29, 6, 0, 0, 0}, -1.25},  // the fraction counts forward
      {{2000, 2, 29, 12, 0, 0, 0}, 36585.5}, {{2026, 12, 13, 18, 0, 0, 0}, 46369.75},
  };
  for (const auto& C : Cases) {
    EXPECT_DOUBLE_EQ(EncodeDateTime(C.Parts), C.Value) << C.Value;
    // For -1.25 the whole part -1 is 29 December, and the 0.25 behind it is read without its sign
    // as 06:00.
    const TDateTimeParts P = DecodeDateTime(C.Value);
    EXPECT_EQ(std::make_tuple(P.Year, P.Month, P.Day, P.Hour, P.Minute),
              std::make_tuple(C.Parts.Year, C.Parts.Month, C.Parts.Day, C.Parts.Hour, C.Parts.Minute))
        << C.Value;
  }
  // Milliseconds survive the round trip; 23:59:59.9996 rounds into the next day.
  const TDateTimeParts P = DecodeDateTime(EncodeDateTime({2024, 3, 1, 13, 7, 9, 42}));
  EXPECT_EQ(std::make_tuple(P.Second, P.MilliSecond), std::make_tuple(9, 42));
  // 0.4 ms before midnight rounds up to a full second, and the carry must run through to the day:
  // 31 December, 00:00.
  const TDateTimeParts Q = DecodeDateTime(1.0 - 0.0004 / 86400.0);
  EXPECT_EQ(std::make_tuple(Q.Day, Q.Hour, Q.MilliSecond), std::make_tuple(31, 0, 0));
  // Converting NaN to an integer is undefined in C++, so it needs a defined date of its own.
  EXPECT_EQ(DecodeDateTime(NAN).Year, 1899);
}

// The length of a run sets the padding: d gives 7, dd gives 07. Minutes are n because m is the
// month. Quoted text and characters without a meaning are copied.
TEST(DateTime, FormatLetters) {
  const TDateTime T = EncodeDateTime({2024, 3, 7, 8, 5, 9, 42});
  const struct {
    const char* Format;
    const char* Want;
  } Cases[] = {
      {"DD.MM.YYYY", "07.03.2024"},
      {"d.m.yy", "7.3.24"},
      {"hh:nn.ss", "08:05.09"},
      {"h:n:s", "8:5:9"},
      {"hh:nn:ss.zzz", "08:05:09.042"},
      {"z", "42"},
      {"'day' d \"of\" m", "day 7 of 3"},
      {"'unclosed", "unclosed"},
      {"dddd", "0707"},  // runs of more than two repeat the pair
      {"", ""},
      {"x-y/", "x-24/"},
  };
  for (const auto& C : Cases) EXPECT_EQ(FormatDateTime(C.Format, T), C.Want) << C.Format;
}

}  // namespace

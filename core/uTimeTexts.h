#pragma once
#include <cstdint>
#include <string>

#include "core/uDateTime.h"

// The time texts of the recording instruments, in the formats the start-up
// sets (FormatSettings) and with the run-time decimal separator.

enum : int32_t { TimeModeRelative = 0, TimeModeDateTime = 1, TimeModeTime = 2 };

// Seconds with two decimals from whole milliseconds, halves up.
std::string FormatRelativeTime(int64_t Ms, char DecimalSeparator);

// A time column: relative milliseconds as seconds ("12.35"), a date-time as
// date "/" time, or the time of day; an unknown mode gives an empty text.
std::string FormatTimeCell(int32_t Mode, double Time);

// The line that opens a recording run: "--- <date> <time> ---".
std::string FormatStartLine(TDateTime Time);

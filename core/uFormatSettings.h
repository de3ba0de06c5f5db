#pragma once
#include <string>

// The process-wide formats of dates, times and thousands, as the start-up
// sets them; the file recorder formats its start lines and time columns
// with them. GUI thread writes once at start-up; readers only read.
struct TFormatSettings {
  std::string LongTimeFormat = "hh:nn:ss";
  char ThousandSeparator = ',';
  std::string ShortDateFormat = "YYYY-MM-DD";
};

extern TFormatSettings FormatSettings;

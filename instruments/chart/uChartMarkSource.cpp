#include "instruments/chart/uChartMarkSource.h"

#include <cstdio>
#include <cstring>

// Only a format with one floating conversion is handed to snprintf, so no
// format text can read arguments that are not there.
static bool OneFloatConversion(const std::string& Fmt) {
  int Conversions = 0;
  for (size_t i = 0; i < Fmt.size(); ++i) {
    if (Fmt[i] != '%') continue;
    ++i;
    if (i < Fmt.size() && Fmt[i] == '%') continue;
    while (i < Fmt.size() && std::strchr("-+ #0", Fmt[i])) ++i;
    while (i < Fmt.size() && Fmt[i] >= '0' && Fmt[i] <= '9') ++i;
    if (i < Fmt.size() && Fmt[i] == '.') {
      ++i;
      while (i < Fmt.size() && Fmt[i] >= '0' && Fmt[i] <= '9') ++i;
    }
    if (i >= Fmt.size() || !std::strchr("eEfFgG", Fmt[i])) return false;
    ++Conversions;
  }
  return Conversions == 1;
}

std::string FormatChartValue(const std::string& Fmt, double Value) {
  if (!OneFloatConversion(Fmt)) return Fmt;
  char Buf[512];
  const int N = std::snprintf(Buf, sizeof Buf, Fmt.c_str(), Value);
  if (N < 0) return std::string();
  return std::string(Buf, static_cast<size_t>(N) < sizeof Buf ? static_cast<size_t>(N) : sizeof Buf - 1);
}

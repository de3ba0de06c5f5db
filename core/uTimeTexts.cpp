/*
 * Turns times into display text: relative times by whole-number arithmetic on milliseconds, dates
 * and times of day through FormatDateTime with the shared FormatSettings.
 */
#include "core/uTimeTexts.h"

#include "core/uConvert.h"
#include "core/uFormatSettings.h"

std::string FormatRelativeTime(int64_t Ms, char DecimalSeparator) {
  const bool Negative = Ms < 0;
  // Negating in unsigned arithmetic gives the right magnitude for the smallest int64_t too, which
  // has no positive counterpart.
  const uint64_t Abs = Negative ? uint64_t(0) - uint64_t(Ms) : uint64_t(Ms);
  // Hundredths, halves away from zero, in whole numbers only.
  const uint64_t Hundredths = (Abs + 5) / 10;
  std::string Frac = std::to_string(Hundredths % 100);
  if (Frac.size() < 2) Frac.insert(0, 1, '0');
  // The sign goes when the value rounds to zero: with a point as separator, -4 gives "0.00" and -5
  // gives "-0.01".
  return (Negative && Hundredths ? "-" : "") + std::to_string(Hundredths / 100) + DecimalSeparator + Frac;
}

std::string FormatTimeCell(int32_t Mode, double Time) {
  switch (Mode) {
    case TimeModeRelative: return FormatRelativeTime(RoundHalfUp(Time), ProcessDecimalSeparator());
    case TimeModeDateTime:
      return FormatDateTime(FormatSettings.ShortDateFormat, Time) + "/" +
             FormatDateTime(FormatSettings.LongTimeFormat, Time);
    case TimeModeTime: return FormatDateTime(FormatSettings.LongTimeFormat, Time);
    default: return {};
  }
}

std::string FormatStartLine(TDateTime Time) {
  return "--- " + FormatDateTime(FormatSettings.ShortDateFormat, Time) + " " +
         FormatDateTime(FormatSettings.LongTimeFormat, Time) + " ---";
}

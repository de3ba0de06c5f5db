/*
 * Converts between calendar fields, day-count values and text. Encoding and decoding both go
 * through a count of days from 1970-01-01, which EpochDay shifts to the 1899 origin. The time of
 * day is a fraction pointing away from zero, so decoding splits off the whole days first.
 * FormatDateTime decodes once, then walks the format run by run.
 */
#include "core/uDateTime.h"

#include <QDateTime>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

constexpr int64_t MSecsPerDay = 86400000;

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t Y, int M, int D) {
  // The year starts in March here: January and February become months 10 and 11 of the year
  // before, which puts the leap day last.
  Y -= M <= 2;
  // Division truncates toward zero, so the shift makes negative years round down: year -1 falls in
  // era -1, not 0.
  const int64_t Era = (Y >= 0 ? Y : Y - 399) / 400;
  const int64_t Yoe = Y - Era * 400;
  const int64_t Doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const int64_t Doe = Yoe * 365 + Yoe / 4 - Yoe / 100 + Doy;
  return Era * 146097 + Doe - 719468;
}

void CivilFromDays(int64_t Z, int& Y, int& M, int& D) {
  Z += 719468;
  const int64_t Era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const int64_t Doe = Z - Era * 146097;
  const int64_t Yoe = (Doe - Doe / 1460 + Doe / 36524 - Doe / 146096) / 365;
  const int64_t Doy = Doe - (365 * Yoe + Yoe / 4 - Yoe / 100);
  const int64_t Mp = (5 * Doy + 2) / 153;
  D = int(Doy - (153 * Mp + 2) / 5 + 1);
  M = int(Mp < 10 ? Mp + 3 : Mp - 9);
  Y = int(Yoe + Era * 400 + (M <= 2));
}

// Comes to -25569, so 1970-01-01 encodes as day 25569.
const int64_t EpochDay = DaysFromCivil(1899, 12, 30);

std::string Padded(int Value, int Width) {
  char Buf[16];
  std::snprintf(Buf, sizeof Buf, "%0*d", Width, Value);
  return Buf;
}

}  // namespace

TDateTime EncodeDateTime(const TDateTimeParts& P) {
  const double Days = double(DaysFromCivil(P.Year, P.Month, P.Day) - EpochDay);
  const double Fraction = ((P.Hour * 60.0 + P.Minute) * 60.0 + P.Second + P.MilliSecond / 1000.0) / 86400.0;
  // Before the epoch the whole days count backwards and the fraction forwards.
  return Days >= 0 ? Days + Fraction : Days - Fraction;
}

TDateTimeParts DecodeDateTime(TDateTime Value) {
  TDateTimeParts P;
  // NaN, infinities and values beyond about 8200 years either way return the default fields,
  // 1899-12-30 00:00, and never reach the integer conversions.
  if (!std::isfinite(Value) || std::fabs(Value) > 3.0e6) return P;
  double Whole = std::trunc(Value);
  int64_t Ms = std::llround(std::fabs(Value - Whole) * double(MSecsPerDay));
  if (Ms >= MSecsPerDay) {  // rounded up into the next day
    Ms -= MSecsPerDay;
    Whole += Value >= 0 ? 1 : -1;
  }
  CivilFromDays(int64_t(Whole) + EpochDay, P.Year, P.Month, P.Day);
  P.Hour = int(Ms / 3600000);
  P.Minute = int(Ms / 60000 % 60);
  P.Second = int(Ms / 1000 % 60);
  P.MilliSecond = int(Ms % 1000);
  return P;
}

TDateTime DateTimeFromMSecsSinceEpoch(int64_t MSecs) {
  const QDateTime T = QDateTime::fromMSecsSinceEpoch(MSecs);
  const QDate D = T.date();
  const QTime Tm = T.time();
  // Filled by position, so the order must follow the fields of TDateTimeParts.
  return EncodeDateTime({D.year(), D.month(), D.day(), Tm.hour(), Tm.minute(), Tm.second(), Tm.msec()});
}

TDateTime Now() { return DateTimeFromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch()); }

std::string FormatDateTime(std::string_view Format, TDateTime Value) {
  const TDateTimeParts P = DecodeDateTime(Value);
  std::string Out;
  size_t I = 0;
  while (I < Format.size()) {
    const char C = Format[I];
    if (C == '\'' || C == '"') {
      const size_t End = Format.find(C, I + 1);
      // Without a closing quote, the rest of the format is copied as text.
      const size_t Stop = End == std::string_view::npos ? Format.size() : End;
      Out.append(Format.substr(I + 1, Stop - I - 1));
      I = Stop == Format.size() ? Stop : Stop + 1;
      continue;
    }
    const char L = char(std::tolower(static_cast<unsigned char>(C)));
    size_t Run = 1;
    while (I + Run < Format.size() && std::tolower(static_cast<unsigned char>(Format[I + Run])) == L) ++Run;
    switch (L) {
      case 'd':
        // A longer run is taken in pieces: on day 5, "ddd" writes "05" and then "5".
        Run = std::min<size_t>(Run, 2);
        Out += Padded(P.Day, int(Run));
        break;
      case 'm':
        Run = std::min<size_t>(Run, 2);
        Out += Padded(P.Month, int(Run));
        break;
      case 'h':
        Run = std::min<size_t>(Run, 2);
        Out += Padded(P.Hour, int(Run));
        break;
      case 'n':
        Run = std::min<size_t>(Run, 2);
        Out += Padded(P.Minute, int(Run));
        break;
      case 's':
        Run = std::min<size_t>(Run, 2);
        Out += Padded(P.Second, int(Run));
        break;
      case 'z':
        // Two letters count as two single fields: "zz" at 7 ms writes "77".
        Run = Run >= 3 ? 3 : 1;
        Out += Padded(P.MilliSecond, Run == 3 ? 3 : 1);
        break;
      case 'y':
        if (Run >= 4) {
          Run = 4;
          Out += Padded(P.Year, 4);
        } else {
          // One to three letters are consumed as one field, so "yyy" in 2024 writes "24" once.
          Out += Padded(P.Year % 100, 2);
        }
        break;
      default:
        Out += C;
        // Takes one character at a time, so repeats and their upper or lower case survive.
        Run = 1;
        break;
    }
    I += Run;
  }
  return Out;
}

/*
 * Places and labels the marks of a time axis. GetMarks hands the view's length to StepFor, which
 * picks from the ladder the step whose interval count is nearest Count, and then walks that step's
 * boundaries through the view. Months and years vary in length, so they are walked by month index
 * through the calendar; shorter units are walked in whole milliseconds. Labels come from Formats,
 * which the constructor fills through LoadFormats.
 */
#include "instruments/chart/uDateTimeChartSource.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/uDateTime.h"
#include "instruments/chart/uChartMath.h"

namespace {

constexpr double kMsPerDay = 86400000.0;
constexpr double kDaysPerYear = 365.2425;
// Bounds the walk when a large Count asks for very many marks: those past the first 1000 are not
// made.
constexpr int kMaxMarks = 1000;

struct TLadderStep {
  TDateTimeStep Unit;
  int Multiple;
};

// Length of one unit in days (months and years on average).
double UnitDays(TDateTimeStep U) {
  switch (U) {
    case TDateTimeStep::Millisecond: return 1 / kMsPerDay;
    case TDateTimeStep::Second: return 1 / 86400.0;
    case TDateTimeStep::Minute: return 1 / 1440.0;
    case TDateTimeStep::Hour: return 1 / 24.0;
    case TDateTimeStep::Day: return 1;
    case TDateTimeStep::Week: return 7;
    case TDateTimeStep::Month: return kDaysPerYear / 12;
    case TDateTimeStep::Year: return kDaysPerYear;
  }
  return 1;
}

// Runs from finest to coarsest and is built on the first call. StepFor relies on that order to let
// the finer step win a tie.
const std::vector<TLadderStep>& Ladder() {
  static const std::vector<TLadderStep> L = [] {
    std::vector<TLadderStep> R;
    for (int M : {1, 2, 5, 10, 20, 50, 100, 200, 500}) R.push_back({TDateTimeStep::Millisecond, M});
    for (int M : {1, 2, 5, 10, 15, 30}) R.push_back({TDateTimeStep::Second, M});
    for (int M : {1, 2, 5, 10, 15, 30}) R.push_back({TDateTimeStep::Minute, M});
    for (int M : {1, 2, 3, 6, 12}) R.push_back({TDateTimeStep::Hour, M});
    for (int M : {1, 2}) R.push_back({TDateTimeStep::Day, M});
    for (int M : {1, 2}) R.push_back({TDateTimeStep::Week, M});
    for (int M : {1, 2, 3, 6}) R.push_back({TDateTimeStep::Month, M});
    // 1, 2, 5, 10, 20, 50 ... years, as far as a TDateTime reaches.
    for (int M = 1; M <= 5000; M *= 10)
      for (int K : {1, 2, 5}) R.push_back({TDateTimeStep::Year, M * K});
    return R;
  }();
  return L;
}

}  // namespace

TDateTimeIntervalChartSource::TDateTimeIntervalChartSource() { LoadFormats(); }

void TDateTimeIntervalChartSource::LoadFormats() {
  // In the order of TDateTimeStep, since GetMarks indexes Formats by the unit's value.
  const TResString* Strings[kDateTimeStepCount] = {&sChFormatMs,  &sChFormatSec,  &sChFormatMin,   &sChFormatHour,
                                                   &sChFormatDay, &sChFormatWeek, &sChFormatMonth, &sChFormatYear};
  for (int i = 0; i < kDateTimeStepCount; ++i) Formats[i] = Strings[i]->Str();
}

// Nearest interval count wins; on a tie the finer step.
TDateTimeIntervalChartSource::TStep TDateTimeIntervalChartSource::StepFor(double Span) const {
  const double Want = Count < 1 ? 1 : Count;
  TStep Best{TDateTimeStep::Millisecond, 1};
  double BestDiff = INFINITY;
  for (const TLadderStep& L : Ladder()) {
    // A day with Count 3 makes 4 intervals of 6 h or 2 of 12 h, both 1 off, so the 6 h met first
    // stays.
    const double Diff = std::fabs(Span / (UnitDays(L.Unit) * L.Multiple) - Want);
    if (Diff < BestDiff - 1e-6) {  // rounding of the span must not break a tie
      BestDiff = Diff;
      Best = {L.Unit, L.Multiple};
    }
  }
  return Best;
}

void TDateTimeIntervalChartSource::GetMarks(double Min, double Max, const std::string&,
                                            std::vector<TChartMark>& Marks) {
  // Negated so that a NaN end is turned away too. The early returns leave Marks as it came in.
  if (!(Min < Max) || !std::isfinite(Min) || !std::isfinite(Max)) return;
  // Beyond year 9999 or before year 1 there is no calendar to mark.
  if (Min < -693593 || Max > 2958466) return;
  const TStep St = StepFor(Max - Min);
  const std::string& Fmt = Formats[static_cast<int>(St.Unit)];
  std::vector<TChartMark> Out;
  auto Push = [&](double V) { Out.push_back({V, FormatDateTime(Fmt, V)}); };

  if (St.Unit == TDateTimeStep::Month || St.Unit == TDateTimeStep::Year) {
    const TDateTimeParts P = DecodeDateTime(Min);
    const int Months = St.Unit == TDateTimeStep::Month ? St.Multiple : 12 * St.Multiple;
    // Month index from year 0; the first boundary at or after Min.
    int64_t Index = static_cast<int64_t>(P.Year) * 12 + (P.Month - 1);
    if (EncodeDateTime({P.Year, P.Month, 1}) < Min) ++Index;
    // Rounds up to a multiple of Months. For 2024-02-15 and 3 months, Index 24289 has gone up to
    // 24290, as 1 February lies before Min, and becomes 24291, April 2024.
    Index = FloorDiv(Index + Months - 1, Months) * Months;
    for (int n = 0; n < kMaxMarks; ++n, Index += Months) {
      const TDateTimeParts B{static_cast<int>(FloorDiv(Index, 12)),
                             static_cast<int>(Index - FloorDiv(Index, 12) * 12) + 1, 1};
      if (B.Year > 9999) break;
      const double V = EncodeDateTime(B);
      if (V > Max) break;
      Push(V);
    }
  } else {
    // Before 1899-12-30 a TDateTime's fraction runs the other way; no live
    // recording reaches back there.
    if (Min < 0) return;
    // Whole milliseconds keep the sum exact over many steps; adding up fractions of a day would
    // gather rounding errors.
    const int64_t Step = static_cast<int64_t>(std::llround(UnitDays(St.Unit) * kMsPerDay)) * St.Multiple;
    // Weeks start on Monday; day 2 (1900-01-01) was one.
    const int64_t Offset = St.Unit == TDateTimeStep::Week ? 2 * static_cast<int64_t>(kMsPerDay) : 0;
    const int64_t Lo = static_cast<int64_t>(std::ceil(Min * kMsPerDay));
    const int64_t Hi = static_cast<int64_t>(std::floor(Max * kMsPerDay));
    // The first boundary at or after Lo. Counted in days, a weekly step with Lo 5 and Offset 2
    // gives 1 * 7 + 2 = 9, Monday 1900-01-08.
    int64_t T = FloorDiv(Lo - Offset + Step - 1, Step) * Step + Offset;
    for (int n = 0; n < kMaxMarks && T <= Hi; ++n, T += Step) Push(static_cast<double>(T) / kMsPerDay);
  }
  // A view with no boundary in it leaves the caller's marks as they were.
  if (!Out.empty()) Marks = std::move(Out);
}

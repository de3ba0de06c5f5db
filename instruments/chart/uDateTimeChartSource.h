#pragma once
#include <array>
#include <string>

#include "core/uResString.h"
#include "instruments/chart/uChartMarkSource.h"

// Date-time formats of the time axis per step (FormatDateTime letters).
inline const TResString sChFormatMs{"ulxtimechart.schformatms", "s\".\"zzz"};
inline const TResString sChFormatSec{"ulxtimechart.schformatsec", "nn\".\"ss"};
inline const TResString sChFormatMin{"ulxtimechart.schformatmin", "hh\":\"nn"};
inline const TResString sChFormatHour{"ulxtimechart.schformathour", "dd\".\" hh\":\"00"};
inline const TResString sChFormatDay{"ulxtimechart.schformatday", "dd\".\"mm\".\""};
inline const TResString sChFormatWeek{"ulxtimechart.schformatweek", "dd\".\"mm\".\""};
inline const TResString sChFormatMonth{"ulxtimechart.schformatmonth", "mm\".\"yyyy"};
inline const TResString sChFormatYear{"ulxtimechart.schformatyear", "yyyy"};

enum class TDateTimeStep { Millisecond, Second, Minute, Hour, Day, Week, Month, Year };
constexpr int kDateTimeStepCount = 8;

// Marks of a time axis whose values are TDateTime (local days since
// 1899-12-30). Ladder: 1, 2, 5, 10, 20, 50, 100, 200, 500 ms; 1, 2, 5, 10,
// 15, 30 s and min; 1, 2, 3, 6, 12 h; 1, 2 days; 1, 2 weeks; 1, 2, 3, 6
// months; 1, 2, 5, 10, 20, 50 ... years. The step whose interval count over
// the view is nearest Count wins; marks stand on local calendar boundaries
// (weeks start on Monday, months and years on their first day).
class TDateTimeIntervalChartSource : public TChartMarkSource {
 public:
  TDateTimeIntervalChartSource();

  int Count = 5;                                        // wanted number of intervals, at least 1 is used
  std::array<std::string, kDateTimeStepCount> Formats;  // by TDateTimeStep

  // Formats from the resource strings in the current language.
  void LoadFormats();

  struct TStep {
    TDateTimeStep Unit = TDateTimeStep::Second;
    int Multiple = 1;
  };
  // The step chosen for a view of Span days.
  TStep StepFor(double Span) const;

  // Min, Max in days; labels by the chosen step's format.
  void GetMarks(double Min, double Max, const std::string& Fmt, std::vector<TChartMark>& Marks) override;
};

#include "instruments/chart/uDateTimeChartSource.h"

TDateTimeIntervalChartSource::TDateTimeIntervalChartSource() { LoadFormats(); }

void TDateTimeIntervalChartSource::LoadFormats() {
  const TResString* Strings[kDateTimeStepCount] = {&sChFormatMs,  &sChFormatSec,  &sChFormatMin,   &sChFormatHour,
                                                   &sChFormatDay, &sChFormatWeek, &sChFormatMonth, &sChFormatYear};
  for (int i = 0; i < kDateTimeStepCount; ++i) Formats[i] = Strings[i]->Str();
}

TDateTimeIntervalChartSource::TStep TDateTimeIntervalChartSource::StepFor(double) const { return {}; }

void TDateTimeIntervalChartSource::GetMarks(double, double, const std::string&, std::vector<TChartMark>&) {}

#include "editing/pages/uEEPages.h"

#include "editing/uEELXControls.h"

// Each kind's page file offers one function that registers its facade.
// Keep one declaration and one call per line: the list grows kind by kind.
void RegisterAnalogDispPage();
void RegisterTimeChartPage();
void RegisterXYChartPage();

void RegisterAllPages() {
  RegisterAnalogDispPage();
  RegisterTimeChartPage();
  RegisterXYChartPage();
}

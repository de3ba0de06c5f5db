#include "editing/pages/uEEPages.h"

#include "editing/uEELXControls.h"

// Each kind's page file offers one function that registers its facade.
// Keep one declaration and one call per line: the list grows kind by kind.
void RegisterEEBarGraph();
void RegisterEEMultiLED();
void RegisterEEStringSend();

void RegisterAllPages() {
  RegisterEEBarGraph();
  RegisterEEMultiLED();
  RegisterEEStringSend();
}

#include "editing/pages/uEEPages.h"

#include "editing/uEELXControls.h"

// Each kind's page file offers one function that registers its facade.
// Keep one declaration and one call per line: the list grows kind by kind.
void RegisterFileRecPage();
void RegisterLUTPage();
void RegisterClockPage();

void RegisterAllPages() {
  RegisterFileRecPage();
  RegisterLUTPage();
  RegisterClockPage();
}

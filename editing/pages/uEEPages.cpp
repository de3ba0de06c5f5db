#include "editing/pages/uEEPages.h"

#include "editing/uEELXControls.h"

// Each kind's page file offers one function that registers its facade.
// Keep one declaration and one call per line: the list grows kind by kind.
void RegisterRemoteLabelPage();
void RegisterLEDPage();
void RegisterBlinkLEDPage();
void RegisterPicturePage();
void RegisterInOutPage();
void RegisterSwitchPage();
void RegisterNumericOutPage();
void RegisterTrayIconPage();
void RegisterBMPButtonPage();
void RegisterBMPSwitchPage();
void RegisterBMPSliderPage();
void RegisterBarGraphPage();
void RegisterMultiLEDPage();
void RegisterStringSendPage();
void RegisterButtonPage();
void RegisterBeepPage();
void RegisterConsolePage();
void RegisterNumericDispPage();
void RegisterAnalogDispPage();
void RegisterTimeChartPage();
void RegisterXYChartPage();
void RegisterFileRecPage();
void RegisterLUTPage();
void RegisterClockPage();

void RegisterAllPages() {
  RegisterRemoteLabelPage();
  RegisterLEDPage();
  RegisterBlinkLEDPage();
  RegisterPicturePage();
  RegisterInOutPage();
  RegisterSwitchPage();
  RegisterNumericOutPage();
  RegisterTrayIconPage();
  RegisterBMPButtonPage();
  RegisterBMPSwitchPage();
  RegisterBMPSliderPage();
  RegisterBarGraphPage();
  RegisterMultiLEDPage();
  RegisterStringSendPage();
  RegisterButtonPage();
  RegisterBeepPage();
  RegisterConsolePage();
  RegisterNumericDispPage();
  RegisterAnalogDispPage();
  RegisterTimeChartPage();
  RegisterXYChartPage();
  RegisterFileRecPage();
  RegisterLUTPage();
  RegisterClockPage();
}

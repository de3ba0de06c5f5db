#include "editing/uEELXControls.h"

#include <algorithm>

#include "editing/uEEPage.h"
#include "editing/uEditMode.h"

TEELXControls EELXControls;

const std::vector<std::string>& TEELXControls::BuilderOrder() {
  static const std::vector<std::string> Order{
      "TEEAnalogDisp", "TEENumericDisp", "TEETimeChart",  "TEEXYChart",   "TEERemoteLabel", "TEEStringSend",
      "TEEButton",     "TEELED",         "TEEBlinkLED",   "TEEFileRec",   "TEEPicture",     "TEESwitch",
      "TEEInOut",      "TEEBarGraph",    "TEENumericOut", "TEEClock",     "TEEBeep",        "TEEMultiLED",
      "TEELUT",        "TEEBMPButton",   "TEEBMPSwitch",  "TEEBMPSlider", "TEETrayIcon",    "TEEConsole"};
  return Order;
}

void TEELXControls::Register(TEEPage* Page) {
  if (!Page) return;
  std::erase_if(FPages, [Page](TEEPage* P) { return P->Name == Page->Name; });
  FPages.push_back(Page);
}

void TEELXControls::Unregister(TEEPage* Page) { std::erase(FPages, Page); }

std::vector<TEEPage*> TEELXControls::Registered() const {
  std::vector<TEEPage*> InOrder;
  for (const std::string& Name : BuilderOrder())
    for (TEEPage* P : FPages)
      if (P->Name == Name) InOrder.push_back(P);
  return InOrder;
}

void TEELXControls::BuildAll() {
  for (TEEPage* P : Registered()) P->BuildPage();
}

void TEELXControls::RedrawSelection(TFLObject*) { TEditPanel::DrawSelection(); }

void TEELXControls::RedrawSelectionAndRefresh(TFLObject*) {
  TEditPanel::DrawSelection();
  TPropertyEditor::Refresh();
}

void TEELXControls::RefreshEditor(TFLObject*) { TPropertyEditor::Refresh(); }

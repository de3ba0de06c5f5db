// The main window offers the numeric display, the LEDs and the remote label
// once they are built in, and its menu items place them on the sheet.
#include <QAction>
#include <QMenu>

#include "MainWinFixture.h"
#include "instruments/kinds/beep/uLXBeep.h"
#include "instruments/kinds/blinkled/uLXBlinkLED.h"
#include "instruments/kinds/console/uLXConsole.h"
#include "instruments/kinds/led/uLXLED.h"
#include "instruments/kinds/numericdisp/uLXNumericDisp.h"
#include "instruments/kinds/remotelabel/uLXRemoteLabel.h"

using namespace mainwintest;

namespace {

using KindMenus = MainWinEnv;

TEST_F(KindMenus, DisplayKindsAreChoosable) {
  struct Row {
    const char* Item;
    QMenu* TMainForm::*Menu;
    bool (*IsKind)(TLXElement*);
  };
  const Row Rows[] = {
      {"ButtonAddDigital", &TMainForm::Popup_AnalogDigital,
       [](TLXElement* E) { return dynamic_cast<TLXNumericDisp*>(E) != nullptr; }},
      {"ButtonAddLed", &TMainForm::Popup_Optische, [](TLXElement* E) { return dynamic_cast<TLXLED*>(E) != nullptr; }},
      {"MenuItem_LXBlinkLED", &TMainForm::Popup_Optische,
       [](TLXElement* E) { return dynamic_cast<TLXBlinkLED*>(E) != nullptr; }},
      {"ButtonAddRemoteLabel", &TMainForm::Popup_Textinstrum,
       [](TLXElement* E) { return dynamic_cast<TLXRemoteLabel*>(E) != nullptr; }},
      {"MenuItem_LXConsole", &TMainForm::Popup_Textinstrum,
       [](TLXElement* E) { return dynamic_cast<TLXConsole*>(E) != nullptr; }},
      {"MenuItem_LXBeep", &TMainForm::Popup_Optische, [](TLXElement* E) { return dynamic_cast<TLXBeep*>(E) != nullptr; }},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Item);
    auto* Action = MainForm->findChild<QAction*>(QString::fromLatin1(R.Item));
    ASSERT_NE(Action, nullptr);
    Q_EMIT (MainForm->*R.Menu)->aboutToShow();
    EXPECT_TRUE(Action->isEnabled());
    const size_t Count = ActiveSheet->ElementList.size();
    Action->trigger();
    ASSERT_EQ(ActiveSheet->ElementList.size(), Count + 1);
    TLXElement* E = ActiveSheet->ElementList.back();
    EXPECT_TRUE(R.IsKind(E));
    EXPECT_EQ(E->parentWidget(), ActiveSheet->Client());
  }
}

}  // namespace

// The bargraph and the tray icon are choosable once built in.
#include <QAction>
#include <QMenu>

#include "MainWinFixture.h"
#include "instruments/kinds/bargraph/uLXBargraph.h"
#include "instruments/kinds/trayicon/uLXTrayIcon.h"

using namespace mainwintest;

namespace {

using BarTrayMenus = MainWinEnv;

// Finds each menu item by its object name, announces the menu as opening it would, triggers the
// item and checks what the active sheet gained. Both kinds bring a hidden output along, so the
// list grows by two.
TEST_F(BarTrayMenus, KindsAreChoosable) {
  struct Row {
    const char* Item;
    QMenu* TMainForm::*Menu;
    bool (*IsKind)(TLXElement*);
    size_t Elements;  // with the kind's hidden output
  };
  const Row Rows[] = {
      {"ButtonAddBargraph", &TMainForm::Popup_AnalogDigital,
       [](TLXElement* E) { return dynamic_cast<TLXBargraph*>(E) != nullptr; }, 2},
      {"MenuItem_LXTRAYICON", &TMainForm::Popup_Erweitert,
       [](TLXElement* E) { return dynamic_cast<TLXTrayIcon*>(E) != nullptr; }, 2},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Item);
    auto* Action = MainForm->findChild<QAction*>(QString::fromLatin1(R.Item));
    ASSERT_NE(Action, nullptr);
    Q_EMIT(MainForm->*R.Menu)->aboutToShow();
    EXPECT_TRUE(Action->isEnabled());
    // Taken before the trigger, it is also the new instrument's index: on an empty sheet the
    // instrument lands at 0 and its output at 1.
    const size_t Count = ActiveSheet->ElementList.size();
    Action->trigger();
    ASSERT_EQ(ActiveSheet->ElementList.size(), Count + R.Elements);
    EXPECT_TRUE(R.IsKind(ActiveSheet->ElementList[Count]));
  }
}

}  // namespace

// The instrument menus offer the kinds that are built and place them on the
// active sheet.
#include <QAction>
#include <QMenu>

#include "MainWinFixture.h"
#include "instruments/kinds/analogdisp/uLXAnalogDisp.h"
#include "instruments/kinds/button/uLXButton.h"

namespace {

using namespace mainwintest;
using BuiltKinds = MainWinEnv;

// Drives each item the way a user would: the menu announces that it opens, the action is then
// found enabled, and triggering it must grow the active sheet.
TEST_F(BuiltKinds, MenuItemsPlaceTheirInstrumentOnTheActiveSheet) {
  const struct {
    QMenu* TMainForm::*Menu;
    const char* Item;
    const char* TypeName;
  } Cases[] = {{&TMainForm::Popup_AnalogDigital, "ButtonAddGraph", "LXAnalogDisp"},
               {&TMainForm::Popup_Schaltinstrum, "ButtonAddButton", "LXButton"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Item);
    auto* Item = MainForm->findChild<QAction*>(QString::fromLatin1(C.Item));
    ASSERT_NE(Item, nullptr);
    Q_EMIT(MainForm->*C.Menu)->aboutToShow();
    EXPECT_TRUE(Item->isEnabled());
    // The old size doubles as the index of the first element added: with 3 elements before, the
    // new instrument is at index 3, whatever sub-elements follow it.
    const size_t Count = ActiveSheet->ElementList.size();
    Item->trigger();
    ASSERT_GT(ActiveSheet->ElementList.size(), Count);
    TLXElement* Made = ActiveSheet->ElementList[Count];
    EXPECT_EQ(Made->TypeName, C.TypeName);
    EXPECT_EQ(Made->parentWidget(), ActiveSheet->Client());
  }
}

}  // namespace

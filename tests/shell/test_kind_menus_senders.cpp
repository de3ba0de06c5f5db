// The switch bar, the string send and the numeric output are choosable once
// built in.
#include <QAction>
#include <QMenu>

#include "MainWinFixture.h"
#include "instruments/kinds/numericout/uLXNumericOut.h"
#include "instruments/kinds/stringsend/uLXStringSend.h"
#include "instruments/kinds/switch/uLXSwitch.h"

using namespace mainwintest;

namespace {

using SenderMenus = MainWinEnv;

// The rows share one sheet, so each counts from what the row before it left behind. A failed
// ASSERT ends the whole test, and the trace names the row it happened in.
TEST_F(SenderMenus, KindsAreChoosable) {
  struct Row {
    const char* Item;
    QMenu* TMainForm::*Menu;
    bool (*IsKind)(TLXElement*);
    size_t Elements;  // with the kind's hidden sub-elements
  };
  const Row Rows[] = {
      {"ButtonAddSwitch", &TMainForm::Popup_Schaltinstrum,
       [](TLXElement* E) { return dynamic_cast<TLXSwitch*>(E) != nullptr; }, 2},
      {"ButtonAddStringSend", &TMainForm::Popup_Textinstrum,
       [](TLXElement* E) { return dynamic_cast<TLXStringSend*>(E) != nullptr; }, 1},
      {"MenuItem_LXNumericOut", &TMainForm::Popup_AnalogDigital,
       [](TLXElement* E) { return dynamic_cast<TLXNumericOut*>(E) != nullptr; }, 1},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Item);
    auto* Action = MainForm->findChild<QAction*>(QString::fromLatin1(R.Item));
    ASSERT_NE(Action, nullptr);
    // The signal is emitted by hand because no menu is opened here; the enabled state is read only
    // after its handlers have run.
    Q_EMIT(MainForm->*R.Menu)->aboutToShow();
    EXPECT_TRUE(Action->isEnabled());
    const size_t Count = ActiveSheet->ElementList.size();
    Action->trigger();
    // The new instrument comes first and its sub-elements follow, so the old count is its index: a
    // switch takes 4 elements to 6 and is number 4.
    ASSERT_EQ(ActiveSheet->ElementList.size(), Count + R.Elements);
    TLXElement* E = ActiveSheet->ElementList[Count];
    EXPECT_TRUE(R.IsKind(E));
    EXPECT_EQ(E->parentWidget(), ActiveSheet->Client());
  }
}

}  // namespace

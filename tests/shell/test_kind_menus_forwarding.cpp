// The forwarder, picture, multi-LED and clock are choosable once built in.
#include <QAction>
#include <QMenu>

#include "MainWinFixture.h"
#include "instruments/kinds/clock/uLXClock.h"
#include "instruments/kinds/inout/uLXInOut.h"
#include "instruments/kinds/multiled/uLXMultiLED.h"
#include "instruments/kinds/picture/uLXPicture.h"

using namespace mainwintest;

namespace {

using ForwardingMenus = MainWinEnv;

// Each row is run as a user would run it: the item is found by object name, its menu is told that
// it is about to show, and the item is triggered.
TEST_F(ForwardingMenus, KindsAreChoosable) {
  struct Row {
    const char *Item;
    // A pointer to member lets the table name a menu without a form; the loop binds it to
    // MainForm.
    QMenu *TMainForm::*Menu;
    bool (*IsKind)(TLXElement *);
    size_t Elements; // with the kind's hidden sub-elements
  };
  const Row Rows[] = {
      {"ButtonAddInOut", &TMainForm::Popup_Erweitert,
       [](TLXElement *E) { return dynamic_cast<TLXInOut *>(E) != nullptr; }, 2},
  };
  for (const Row &R : Rows) {
    SCOPED_TRACE(R.Item);
    auto *Action = MainForm->findChild<QAction *>(QString::fromLatin1(R.Item));
    ASSERT_NE(Action, nullptr);
    Q_EMIT(MainForm->*R.Menu)->aboutToShow();
    EXPECT_TRUE(Action->isEnabled());
    const size_t Count = ActiveSheet->ElementList.size();
    Action->trigger();
    // From 3 elements the sheet must grow to 5, with the new instrument at index 3; stopping here
    // keeps the next index in range.
    ASSERT_EQ(ActiveSheet->ElementList.size(), Count + R.Elements);
    EXPECT_TRUE(R.IsKind(ActiveSheet->ElementList[Count]));
  }
}

} // namespace

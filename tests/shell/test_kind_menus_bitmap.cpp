// The bitmap slider, button and switch are choosable from their menu and
// land on the active sheet.
#include <QAction>
#include <QMenu>

#include "MainWinFixture.h"
#include "instruments/base/uLXElementBasis.h"

using namespace mainwintest;

namespace {

using BitmapMenus = MainWinEnv;

// Triggers each bitmap item after announcing its menu and checks the type, size and parent of what
// appears on the active sheet. Kinds are told apart by their TypeName string, so the test needs
// only the base element header.
TEST_F(BitmapMenus, KindsAreChoosable) {
  const struct {
    const char* Item;
    const char* TypeName;
    QSize Size;
  } Rows[] = {{"MenuItem_LXBmpButton", "LXBmpButton", {98, 40}},
              {"MenuItem_LXBmpSwitch", "LXBmpSwitch", {55, 88}},
              {"MenuItem_LXBmpSlider", "LXBmpSlider", {72, 231}}};
  for (const auto& R : Rows) {
    SCOPED_TRACE(R.Item);
    auto* Action = MainForm->findChild<QAction*>(QString::fromLatin1(R.Item));
    ASSERT_NE(Action, nullptr);
    Q_EMIT MainForm->Popup_BmpInstr->aboutToShow();
    EXPECT_TRUE(Action->isEnabled());
    const size_t Count = ActiveSheet->ElementList.size();
    Action->trigger();
    ASSERT_EQ(ActiveSheet->ElementList.size(), Count + 1);
    // The last entry is the instrument itself, because these kinds add exactly one element and no
    // hidden ones.
    TLXElement* Made = ActiveSheet->ElementList.back();
    EXPECT_EQ(Made->TypeName, R.TypeName);
    EXPECT_EQ(Made->size(), R.Size);
    EXPECT_EQ(Made->parentWidget(), ActiveSheet->Client());
  }
}

}  // namespace

// The file recorder and the lookup table are choosable from their menu.
#include <QAction>
#include <QMenu>

#include "MainWinFixture.h"
#include "instruments/kinds/filerec/uLXFileRec.h"
#include "instruments/kinds/lut/uLXLUT.h"

using namespace mainwintest;

namespace {

using FileKindMenus = MainWinEnv;

// Triggers both items of the same menu in turn and checks the kind of element made and how far the
// active sheet's list grows. The sheet is not emptied in between, so each pass counts from the
// length it finds.
TEST_F(FileKindMenus, KindsAreChoosable) {
  struct Row {
    const char* Item;
    bool (*IsKind)(TLXElement*);
    size_t Elements;  // with the kind's hidden sub-elements
  };
  const Row Rows[] = {
      {"ButtonAddFileRec", [](TLXElement* E) { return dynamic_cast<TLXFileRec*>(E) != nullptr; }, 10},
      {"MenuItem_LXLUT", [](TLXElement* E) { return dynamic_cast<TLXLUT*>(E) != nullptr; }, 1},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Item);
    auto* Action = MainForm->findChild<QAction*>(QString::fromLatin1(R.Item));
    ASSERT_NE(Action, nullptr);
    Q_EMIT MainForm->Popup_Erweitert->aboutToShow();
    EXPECT_TRUE(Action->isEnabled());
    const size_t Count = ActiveSheet->ElementList.size();
    Action->trigger();
    // From an empty sheet the recorder brings the list to 10, and the table then to 11.
    ASSERT_EQ(ActiveSheet->ElementList.size(), Count + R.Elements);
    EXPECT_TRUE(R.IsKind(ActiveSheet->ElementList[Count]));
  }
}

}  // namespace

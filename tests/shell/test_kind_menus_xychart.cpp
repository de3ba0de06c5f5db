// The XY chart is choosable once built in, and its chart shows on the sheet.
#include <QAction>
#include <QMenu>

#include "MainWinFixture.h"
#include "instruments/kinds/xychart/uLXXYChart.h"

using namespace mainwintest;

namespace {

using XYChartMenu = MainWinEnv;

TEST_F(XYChartMenu, TheItemPlacesAnXYChartOnTheActiveSheet) {
  auto* Item = MainForm->findChild<QAction*>(QStringLiteral("ButtonAddXYChart"));
  ASSERT_NE(Item, nullptr);
  EXPECT_EQ(Item->text(), QStringLiteral("XY-Diagramm"));
  Q_EMIT MainForm->Popup_Diagramme->aboutToShow();
  ASSERT_TRUE(Item->isEnabled());
  const size_t Count = ActiveSheet->ElementList.size();
  Item->trigger();
  // The chart, then its ten curve inputs and its control sub-element.
  ASSERT_EQ(ActiveSheet->ElementList.size(), Count + 12);
  auto* Chart = dynamic_cast<TLXXYChart*>(ActiveSheet->ElementList[Count]);
  ASSERT_NE(Chart, nullptr);
  EXPECT_EQ(Chart->parentWidget(), ActiveSheet->Client());
  EXPECT_EQ(Chart->size(), QSize(300, 200));
  EXPECT_FALSE(Chart->Chart->isHidden()) << "shown along with the chart";
}

}  // namespace

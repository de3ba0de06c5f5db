// The chart items place their chart on the sheet the user sees, with the
// plot showing.
#include <QAction>
#include <QMenu>
#include <QTest>

#include "MainWinFixture.h"
#include "instruments/kinds/timechart/uLXTimeChart.h"
#include "instruments/kinds/xychart/uLXXYChart.h"

using namespace mainwintest;

namespace {

using ChartMenus = MainWinEnv;

// Shows the main window, then triggers each chart item and checks that the chart and the plot
// inside it are really visible. A chart brings many hidden sub-elements, so the new one is found
// at the list's old length and not at its end.
TEST_F(ChartMenus, TheItemsPlaceAChartWhosePlotShows) {
  struct Row {
    const char* Item;
    const char* Caption;
    size_t Elements;  // with the chart's hidden sub-elements
    // Returns the plot inside the chart, or null if the element is of another kind, which the
    // assertion below then reports.
    std::function<TChartView*(TLXElement*)> PlotOf;
  };
  const Row Rows[] = {
      {"ButtonAddTimeChart", "Zeitdiagramm", 11,
       [](TLXElement* E) {
         auto* C = dynamic_cast<TLXTimeChart*>(E);
         return C ? C->Chart : nullptr;
       }},
      {"ButtonAddXYChart", "XY-Diagramm", 12,
       [](TLXElement* E) {
         auto* C = dynamic_cast<TLXXYChart*>(E);
         return C ? C->Chart : nullptr;
       }},
  };
  // Has to come first: a Qt widget counts as visible only when its ancestors are shown as well, so
  // the visibility checks would fail in a hidden window.
  MainForm->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm, 10000));
  ASSERT_TRUE(ActiveSheet->Client()->isVisible());
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Item);
    auto* Item = MainForm->findChild<QAction*>(QString::fromLatin1(R.Item));
    ASSERT_NE(Item, nullptr);
    EXPECT_EQ(Item->text(), QString::fromUtf8(R.Caption));
    Q_EMIT MainForm->Popup_Diagramme->aboutToShow();
    ASSERT_TRUE(Item->isEnabled());
    const size_t Count = ActiveSheet->ElementList.size();
    Item->trigger();
    ASSERT_EQ(ActiveSheet->ElementList.size(), Count + R.Elements);
    TLXElement* Chart = ActiveSheet->ElementList[Count];
    EXPECT_EQ(Chart->parentWidget(), ActiveSheet->Client());
    EXPECT_EQ(Chart->size(), QSize(300, 200));
    TChartView* Plot = R.PlotOf(Chart);
    ASSERT_NE(Plot, nullptr);
    EXPECT_TRUE(Chart->isVisible());
    EXPECT_TRUE(Plot->isVisible()) << "a child added to a shown instrument stays hidden unless told";
  }
}

}  // namespace

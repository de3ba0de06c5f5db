// A time chart with three curves on two Y axes, for a person to look at.
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>

#include "ShotFolder.h"
#include "instruments/kinds/timechart/uLXTimeChart.h"

namespace {

// Sets up a chart, feeds it computed curves and saves it without the sheet around it. Setters for
// a single axis or curve act on the number held in a global index, so that index has to be set
// before each group of them.
TEST(TimeChartShots, ThreeCurvesOnTwoAxes) {
  QWidget Sheet;
  Sheet.resize(660, 420);
  auto* C = new TLXTimeChart(&Sheet);
  C->setGeometry(10, 10, 640, 400);
  C->SetDenom("Kessel");
  C->SetUnit("\u00B0C");
  C->SetShowName(true);
  C->SetShowUnit(true);
  C->SetCurveQty(3);
  C->SetAxisQty(2);
  C->SetXAxisTitle("Zeit [s]");
  C->SetShowXAchsLabel(true);
  IndexedPropertyIndex = 1;
  C->SetAxisYMin(-20);
  C->SetAxisYMax(80);
  C->SetAxisTitel("Temperatur [\u00B0C]");
  C->SetAxisShowLabel(true);
  IndexedPropertyIndex = 2;
  C->SetAxisYMax(4);
  C->SetAxisTitel("Druck [bar]");
  C->SetAxisShowLabel(true);
  C->SetAxisLeft(false);
  C->SetAxisColor(0x926221);
  C->SetDecimals(1);
  C->SetFixedDecimals(true);
  // The index counts from 1, while Series counts from 0: this is the curve filled through
  // Series[2].
  IndexedPropertyIndex = 3;
  C->SetCurveAxis(2);
  C->SetCurveStrength(2);
  C->SetScaleTMax(30);

  // Thirty seconds at the default period.
  for (int I = 0; I <= 150; ++I) {
    // Runs from 0 to 150 * 0.2 = 30, the time span set above.
    const double T = I * 0.2;
    C->Series[0]->Add(T, 30 + 25 * std::sin(T / 4));
    C->Series[1]->Add(T, 20 + 30 * std::cos(T / 7) + 3 * std::sin(T * 2));
    // Swings between 0.8 and 3.2, below the second axis's maximum of 4.
    C->Series[2]->Add(T, 2 + 1.2 * std::sin(T / 3 + 1));
  }
  Sheet.show();
  const QString File = ShotFile(QStringLiteral("timechart_three_curves_two_axes"));
  EXPECT_TRUE(C->grab().save(File, "PNG")) << File.toStdString();
}

}  // namespace

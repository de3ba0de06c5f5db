#include <QTest>

#include "instruments/kinds/switch/uSwitch.h"
#include "instruments/kinds_fixture.h"

namespace {

TColor GreyOf(int G) { return TColor(G) | TColor(G) << 8 | TColor(G) << 16; }

TEST(Switch, OffFaceIsARaisedGradient) {
  TSwitch S(nullptr);
  S.resize(60, 20);
  S.DrawOff();
  const QImage& I = S.OffPicture;
  ASSERT_EQ(I.size(), QSize(60, 20));
  // Upper band rows 1..7 from 245 to 221, lower band rows 8..18 from 220 to 205.
  const struct { int Row, Grey; } Rows[] = {{1, 245}, {2, 241}, {7, 221}, {8, 220}, {9, 219}, {11, 216}, {18, 205}};
  for (const auto& R : Rows) {
    SCOPED_TRACE(R.Row);
    EXPECT_EQ(PixelColor(I, 1, R.Row), GreyOf(R.Grey));
    EXPECT_EQ(PixelColor(I, 58, R.Row), GreyOf(R.Grey));
  }
  constexpr TColor White = 0xFFFFFF, Edge = 0xA0A0A0;
  const struct {
    int X, Y;
    TColor Color;
  } Edges[] = {{0, 0, White},  {58, 0, White}, {0, 18, White}, {59, 0, Edge},
               {59, 18, Edge}, {0, 19, Edge},  {59, 19, Edge}};
  for (const auto& E : Edges) EXPECT_EQ(PixelColor(I, E.X, E.Y), E.Color) << E.X << "," << E.Y;

  // Five pixels high: both bands at their minimum, the lower one is row 3.
  S.resize(30, 5);
  S.DrawOff();
  EXPECT_EQ(PixelColor(S.OffPicture, 5, 1), GreyOf(245));
  EXPECT_EQ(PixelColor(S.OffPicture, 5, 2), GreyOf(221));
  EXPECT_EQ(PixelColor(S.OffPicture, 5, 3), GreyOf(220));
  EXPECT_EQ(PixelColor(S.OffPicture, 5, 4), Edge);
}

TEST(Switch, OnFaceIsSunkenLightBlue) {
  TSwitch S(nullptr);
  S.resize(60, 20);
  S.DrawOn();
  const struct {
    int X, Y;
    TColor Color;
  } Pixels[] = {
      {30, 10, 0xFAB387},                                         // the face
      {0, 0, 0xB09C82},   {58, 0, 0xB09C82},  {0, 18, 0xB09C82},  // outer top and left
      {59, 0, 0xF5EDE2},  {59, 19, 0xF5EDE2}, {0, 19, 0xF5EDE2},  // outer right and bottom
      {1, 1, 0xB8A78F},   {57, 1, 0xB8A78F},  {1, 17, 0xB8A78F},  // inner top and left
      {58, 1, 0xEBDBC7},  {58, 18, 0xEBDBC7}, {1, 18, 0xEBDBC7},  // inner right and bottom
  };
  for (const auto& P : Pixels) EXPECT_EQ(PixelColor(S.OnPicture, P.X, P.Y), P.Color) << P.X << "," << P.Y;
}

TEST(Switch, PaintShowsTheFaceOfTheStateAtTheCurrentSize) {
  QWidget Top;
  Top.resize(200, 100);
  auto* S = new TSwitch(&Top);
  S->setGeometry(10, 10, 80, 24);
  S->SetCaption(QStringLiteral("Ein"));
  Top.show();
  QImage Shot = S->grab().toImage();
  EXPECT_EQ(PixelColor(Shot, 5, 1), GreyOf(245));
  // The caption is drawn in the middle.
  bool Dark = false;
  for (int X = 25; X < 55; ++X)
    for (int Y = 5; Y < 20; ++Y) Dark = Dark || qGray(Shot.pixel(X, Y)) < 100;
  EXPECT_TRUE(Dark);
  S->SetChecked(true);
  EXPECT_TRUE(S->IsOn);
  EXPECT_EQ(S->State, TSwitch::stOn);
  S->resize(40, 30);
  Shot = S->grab().toImage();
  EXPECT_EQ(Shot.size(), QSize(40, 30));
  EXPECT_EQ(PixelColor(Shot, 39, 29), 0xF5EDE2u);
  EXPECT_EQ(PixelColor(Shot, 3, 3), 0xFAB387u);
}

TEST(Switch, ClicksAreReportedAndNeverToggle) {
  QWidget Top;
  auto* S = new TSwitch(&Top);
  S->setGeometry(0, 0, 60, 20);
  Top.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Top));
  int Clicks = 0, Signals = 0;
  S->OnClick = [&](TSwitch* Sender) {
    EXPECT_EQ(Sender, S);
    ++Clicks;
  };
  QObject::connect(S, &TSwitch::clicked, [&] { ++Signals; });
  QTest::mouseClick(S, Qt::LeftButton);
  EXPECT_EQ(Clicks, 1);
  EXPECT_FALSE(S->IsOn);
  EXPECT_EQ(S->State, TSwitch::stOff);
  // A quick double click is two clicks.
  RealDoubleClick(S);
  EXPECT_EQ(Clicks, 3);
  EXPECT_EQ(Signals, 3);
  // Also when the second press comes as the double-click event alone.
  QTest::mouseClick(S, Qt::LeftButton);
  QTest::mouseDClick(S, Qt::LeftButton);
  QTest::mouseRelease(S, Qt::LeftButton);
  EXPECT_EQ(Clicks, 5);
  // A release outside, or another button, is no click.
  QTest::mousePress(S, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(S, Qt::LeftButton, {}, QPoint(90, 5));
  QTest::mouseClick(S, Qt::RightButton);
  EXPECT_EQ(Clicks, 5);
}

TEST(Switch, SettingTheSameStateDoesNotRepaint) {
  TSwitch S(nullptr);
  EXPECT_FALSE(S.Checked());
  S.SetOn(false);
  EXPECT_EQ(S.RepaintsAsked, 0);
  S.SetOn(true);
  EXPECT_EQ(S.RepaintsAsked, 1);
  S.SetChecked(true);
  EXPECT_EQ(S.RepaintsAsked, 1);
  S.SetOn(false);
  EXPECT_EQ(S.State, TSwitch::stOff);
  EXPECT_EQ(S.RepaintsAsked, 2);
}

}  // namespace

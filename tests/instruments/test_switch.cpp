#include <QTest>

#include "instruments/kinds/switch/uSwitch.h"
#include "instruments/kinds_fixture.h"
#include "widgets/uCanvasLine.h"

namespace {

TColor GreyOf(int G) { return TColor(G) | TColor(G) << 8 | TColor(G) << 16; }

// The face as a paint of the whole control draws it.
QImage Face(TSwitch& S) { return S.grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST(Switch, OffFaceIsARaisedGradient) {
  TSwitch S(nullptr);
  S.resize(60, 20);
  const QImage I = Face(S);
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
  const QImage Low = Face(S);
  EXPECT_EQ(PixelColor(Low, 5, 1), GreyOf(245));
  EXPECT_EQ(PixelColor(Low, 5, 2), GreyOf(221));
  EXPECT_EQ(PixelColor(Low, 5, 3), GreyOf(220));
  EXPECT_EQ(PixelColor(Low, 5, 4), Edge);
}

TEST(Switch, OnFaceIsSunkenLightBlue) {
  TSwitch S(nullptr);
  S.resize(60, 20);
  S.SetOn(true);
  const QImage I = Face(S);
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
  for (const auto& P : Pixels) EXPECT_EQ(PixelColor(I, P.X, P.Y), P.Color) << P.X << "," << P.Y;
}

// A switch of any size, in either state, paints the part asked for and
// keeps no picture of its size; a face painted whole in bands is the face
// of every row.
TEST(Switch, LargeSwitchesPaintTheirPartsWithoutAPictureOfTheirSize) {
  constexpr TColor OnFace = 0xFAB387, Edge = 0xA0A0A0;
  const struct {
    int W, H;
    bool On;
    int X, Y;
    TColor Color;
  } Rows[] = {
      {9000, 9000, false, 4500, 1, GreyOf(245)},
      {9000, 9000, false, 4500, 8998, GreyOf(205)},
      {9000, 9000, false, 8999, 4500, Edge},
      {9000, 9000, true, 4500, 4500, OnFace},
      {9000, 9000, true, 8998, 4500, TColor(0xEBDBC7)},
      {1, 9000, false, 0, 8999, Edge},
      {9000, 1, true, 4500, 0, TColor(0xF5EDE2)},
      {9000, 2, false, 4500, 0, 0xFFFFFF},
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(std::to_string(R.W) + "x" + std::to_string(R.H) + (R.On ? " on" : " off"));
    TSwitch S(nullptr);
    S.resize(R.W, R.H);
    S.SetOn(R.On);
    QImage Part(3, 3, QImage::Format_RGB32);
    Part.fill(Qt::black);
    const int Left = std::max(R.X - 1, 0), Top = std::max(R.Y - 1, 0);
    S.render(&Part, QPoint(), QRegion(Left, Top, 3, 3));
    EXPECT_EQ(PixelColor(Part, R.X - Left, R.Y - Top), R.Color);
    for (const QImage* Kept : {&S.OffPicture, &S.OnPicture}) EXPECT_LE(Kept->sizeInBytes(), BandPixels * 4);
  }
  TSwitch S(nullptr);
  S.resize(1100, 1000);  // about a band of 953 rows and one more
  const QImage Whole = Face(S);
  const int U = int(998 * 0.4), L = 998 - U;
  for (int Y = 1; Y <= 998; ++Y) {
    const int G = Y <= U ? 245 + ((Y - 1) * -24) / (U - 1) : 220 + ((Y - U - 1) * -15) / (L - 1);
    ASSERT_EQ(PixelColor(Whole, 500, Y), GreyOf(G)) << Y;
  }
  EXPECT_LE(S.OffPicture.sizeInBytes(), BandPixels * 4);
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

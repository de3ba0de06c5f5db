#include <QTest>
#include <cmath>
#include <set>

#include "instruments/kinds/analogdisp/uAnalogDisp.h"
#include "instruments/kinds/analogdisp/uLXAnalogDisp.h"
#include "instruments/kinds_fixture.h"
#include "widgets/uCanvasLine.h"
#include "widgets/uDrawHelpers.h"

namespace {

constexpr TColor Black = 0x000000;
constexpr TColor White = 0xFFFFFF;
constexpr TColor Red = 0x0000FF;

// A bare scale as its instrument sets it up, drawn at W x H.
struct Scale {
  TAnalogDisp D{nullptr};
  Scale(int W, int H, uint32_t Mode, bool Vert = false) {
    D.resize(W, H);
    D.Mode = Mode;
    D.IsVert = Vert;
    D.Spacing = 4;
    D.Subspacing = 5;
    D.Thickness = 3.0;
    D.SubThickness = 2.0;
    D.SlideSteps = 20;
    const int Len = Vert ? H : W;
    D.ScaleStart = Len / 8;
    D.ScaleEnd = (7 * Len) / 8;
  }
  // The picture as a paint of the whole control draws it.
  QImage Draw() { return D.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};
// A mode outside the three draws the ticks alone.
constexpr uint32_t TicksOnly = 3;

// The black columns of one row.
std::set<int> BlackColumns(const QImage& I, int Y) {
  std::set<int> S;
  for (int X = 0; X < I.width(); ++X)
    if (PixelColor(I, X, Y) == Black) S.insert(X);
  return S;
}

TEST(AnalogScale, TicksLieWhereTheDivisionsPutThem) {
  Scale S(200, 40, TicksOnly);
  const QImage I = S.Draw();
  struct Tick {
    int X;
    int Top, Bottom;  // rows the tick covers at its centre column
  };
  // Main ticks 3 pixels wide from y = 4 to H - 4 (square caps reach one
  // further), sub ticks 2 wide from 6 to H - 6.
  const Tick Ticks[] = {{25, 3, 36}, {62, 3, 36}, {100, 3, 36}, {137, 3, 36}, {175, 3, 36},
                        {32, 5, 34}, {40, 5, 34}, {47, 5, 34},  {55, 5, 34}};
  for (const Tick& T : Ticks) {
    SCOPED_TRACE(T.X);
    EXPECT_EQ(PixelColor(I, T.X, T.Top), Black);
    EXPECT_EQ(PixelColor(I, T.X, T.Bottom), Black);
    EXPECT_EQ(PixelColor(I, T.X, T.Top - 1), White);
    EXPECT_EQ(PixelColor(I, T.X, T.Bottom + 1), White);
  }
  // The whole first division at mid height: main ticks 3 wide, sub ticks 2.
  std::set<int> Want{24, 25, 26, 31, 32, 39, 40, 46, 47, 54, 55, 61, 62, 63};
  std::set<int> Got;
  for (int X : BlackColumns(I, 20))
    if (X <= 63) Got.insert(X);
  EXPECT_EQ(Got, Want);
}

TEST(AnalogScale, NeedleIsCentredWithHalvesToEven) {
  Scale S(200, 40, TAnalogDisp::mdIn);
  S.D.SetNeedlePos(0.75);  // 150 * 0.75 = 112.5 -> 112, +25
  const QImage I = S.Draw();
  // 2 * ((3 + 2) div 2) + 1 = 5 columns of needle colour at the top row.
  for (int X = 130; X <= 145; ++X) {
    SCOPED_TRACE(X);
    EXPECT_EQ(PixelColor(I, X, 0) == Red, X >= 135 && X <= 139);
  }
  // The centre line between y = 4 and H - 3 is mixed with what lay under it
  // (the black main tick at 137): 40 % red.
  const TColor Mixed = MixColor(Red, Black, 0.4);
  EXPECT_EQ(PixelColor(I, 137, 20), Mixed);
  EXPECT_EQ(PixelColor(I, 137, 4), Mixed);
  EXPECT_EQ(PixelColor(I, 137, 36), Mixed);
  EXPECT_EQ(PixelColor(I, 137, 3), Red);
  EXPECT_EQ(PixelColor(I, 137, 37), Red);
  EXPECT_EQ(PixelColor(I, 136, 20), Red);
}

TEST(AnalogScale, HandleColumnsAndCentreLine) {
  Scale S(200, 40, TAnalogDisp::mdOut);
  S.D.SetSliderPos(0.5);  // x = 100
  const QImage I = S.Draw();
  const struct {
    int X;
    TColor Color;
  } Columns[] = {{96, 0xC3C3C3},  {97, 0xB4B4B4},  {98, 0xA4A4A4}, {100, 0xA4A4A4},
                 {102, 0xA4A4A4}, {103, 0x8C8C8C}, {104, 0x818181}};
  for (const auto& C : Columns) {
    SCOPED_TRACE(C.X);
    EXPECT_EQ(PixelColor(I, C.X, 1), C.Color);
    EXPECT_EQ(PixelColor(I, C.X, 38), C.Color);
    EXPECT_EQ(PixelColor(I, C.X, 0), White);
  }
  EXPECT_EQ(PixelColor(I, 95, 20), White);
  EXPECT_EQ(PixelColor(I, 105, 20), White);
  // Centre line from y = 4 to H - 4, its two ends dotted.
  EXPECT_EQ(PixelColor(I, 100, 4), 0x606060);
  EXPECT_EQ(PixelColor(I, 100, 20), 0x606060);
  EXPECT_EQ(PixelColor(I, 100, 35), 0x606060);
  EXPECT_EQ(PixelColor(I, 100, 3), 0x8C8C8C);
  EXPECT_EQ(PixelColor(I, 100, 36), 0x8C8C8C);
  // No needle in mode out.
  for (int X = 0; X < 200; ++X) ASSERT_NE(PixelColor(I, X, 0), Red) << X;
}

TEST(AnalogScale, VerticalScaleRunsFromTheBottomUp) {
  Scale S(40, 200, TAnalogDisp::mdIn, true);
  S.D.SetNeedlePos(0.0);
  QImage I = S.Draw();
  // Main ticks across the scale at y = 25 + (i * 150) div 4.
  for (int Y : {25, 62, 100, 137}) {
    SCOPED_TRACE(Y);
    EXPECT_EQ(PixelColor(I, 20, Y), Black);
    EXPECT_EQ(PixelColor(I, 3, Y), Black);  // square caps
    EXPECT_EQ(PixelColor(I, 2, Y), White);
  }
  // Position 0 sits on the bottom tick, position 1 on the top one.
  EXPECT_EQ(PixelColor(I, 0, 175), Red);
  EXPECT_EQ(PixelColor(I, 0, 173), Red);
  EXPECT_EQ(PixelColor(I, 0, 172), White);
  S.D.SetNeedlePos(1.0);
  I = S.Draw();
  EXPECT_EQ(PixelColor(I, 0, 25), Red);
  EXPECT_EQ(PixelColor(I, 0, 175), White);
  EXPECT_EQ(PixelColor(I, 20, 25), MixColor(Red, Black, 0.4));
  // The handle lies across the scale, in rows.
  Scale H(40, 200, TAnalogDisp::mdOut, true);
  H.D.SetSliderPos(0.5);  // y = 175 - 75
  I = H.Draw();
  EXPECT_EQ(PixelColor(I, 1, 96), 0xC3C3C3);
  EXPECT_EQ(PixelColor(I, 1, 104), 0x818181);
  EXPECT_EQ(PixelColor(I, 20, 100), 0x606060);
  EXPECT_EQ(PixelColor(I, 3, 100), 0x8C8C8C);
}

TEST(AnalogScale, NoDivisionsLeaveOnlyTheEndTick) {
  for (int Spacing : {0, -3}) {
    SCOPED_TRACE(Spacing);
    Scale S(200, 40, TicksOnly);
    S.D.Spacing = Spacing;
    S.D.Subspacing = 0;
    EXPECT_EQ(BlackColumns(S.Draw(), 20), (std::set<int>{174, 175, 176}));
  }
  // Fewer than two sub-divisions: no sub ticks.
  Scale S(200, 40, TicksOnly);
  S.D.Subspacing = 1;
  EXPECT_EQ(BlackColumns(S.Draw(), 20),
            (std::set<int>{24, 25, 26, 61, 62, 63, 99, 100, 101, 136, 137, 138, 174, 175, 176}));
}

// The ticks as the divisions put them, one line per tick.
QImage TicksOneByOne(const TAnalogDisp& D) {
  QImage I(D.width(), D.height(), QImage::Format_RGB32);
  I.fill(TColorToQColor(D.BackColor));
  TCanvasLine C(I);
  C.PenColor = TColorToQColor(D.ScaleColor);
  const int W = D.width(), H = D.height();
  const int P0 = D.IsVert ? D.ScaleStart : W / 8;
  const int L = D.IsVert ? D.ScaleEnd - D.ScaleStart : (7 * W) / 8 - W / 8;
  auto Tick = [&](int P, int Inset, double Pen) {
    C.PenWidth = int(std::clamp<int64_t>(RoundHalfEven(Pen), INT32_MIN, INT32_MAX));
    if (D.IsVert)
      C.Line(Inset, P, W - Inset, P);
    else
      C.Line(P, Inset, P, H - Inset);
  };
  for (int I0 = 0; I0 < D.Spacing; ++I0) {
    const int P = P0 + (I0 * L) / D.Spacing;
    Tick(P, 4, D.Thickness);
    for (int J = 1; J < D.Subspacing; ++J) Tick(P + ((J * L) / D.Spacing) / D.Subspacing, 6, D.SubThickness);
  }
  Tick(P0 + L, 4, D.Thickness);
  return I;
}

// More divisions than pixels draw each pixel once, and the picture is the
// one of every tick drawn.
TEST(AnalogScale, DenseDivisionsDrawThePictureOfEveryTick) {
  const struct {
    bool Vert;
    int Spacing, Subspacing;
    double Thickness, SubThickness;
  } Cases[] = {
      {false, 4, 5, 3, 2},
      {false, 300, 7, 3, 2},
      {false, 30, 10, 1, 4},
      {false, 7, 100, 5, 1},
      {false, 150, 150, 2, 2},
      {true, 300, 3, 3, 2},
      {true, 20, 40, 1, 3},
      {true, 151, 2, 0, -4},
      {false, 1, 1000, 9, 0},
      {true, 1000, 1, -2, 2},
      // Pens wider than the scale, thinner than a pixel, at the ends of the range.
      {false, 4, 5, 2147483647, 2},
      {true, 30, 10, 3, 2147483647},
      {false, 300, 7, 1e300, -1e300},
      {false, 7, 3, -2147483648.0, 2147483647},
      {true, 4, 200, 401, 79},
      {false, 2, 2, 1e-300, 0.5},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Spacing) + "/" + std::to_string(C.Subspacing) + (C.Vert ? " vert" : ""));
    Scale S(C.Vert ? 40 : 200, C.Vert ? 200 : 40, TicksOnly, C.Vert);
    S.D.Spacing = C.Spacing;
    S.D.Subspacing = C.Subspacing;
    S.D.Thickness = C.Thickness;
    S.D.SubThickness = C.SubThickness;
    EXPECT_EQ(S.Draw(), TicksOneByOne(S.D));
  }
}

// A paint draws the part it is asked for, a band of rows at a time, and
// keeps no picture of the control's size: every part as the whole shows
// it, the whole as the ticks drawn one by one show it.
TEST(AnalogScale, PartsAndBandsDrawTheWholePicture) {
  Scale S(2400, 1800, TicksOnly);
  S.D.Spacing = 37;
  S.D.Subspacing = 3;
  S.D.Thickness = 7;
  const QImage Whole = S.Draw();
  EXPECT_EQ(Whole, TicksOneByOne(S.D));
  EXPECT_LE(S.D.Bitmap.sizeInBytes(), BandPixels * 4);
  S.D.Mode = TAnalogDisp::mdInOut;
  S.D.SetNeedlePos(0.4);
  S.D.SetSliderPos(0.6);
  const QImage Both = S.Draw();
  const QRect Parts[] = {{0, 0, 2400, 1800}, {800, 430, 900, 30}, {1000, 0, 100, 1800},
                         {1495, 900, 3, 3},  {2399, 1799, 1, 1},  {0, 436, 2400, 2}};
  for (const QRect& R : Parts) {
    SCOPED_TRACE(std::to_string(R.x()) + "," + std::to_string(R.y()));
    QImage Part(R.size(), QImage::Format_RGB32);
    S.D.render(&Part, QPoint(), QRegion(R));
    EXPECT_EQ(Part, Both.copy(R));
    EXPECT_LE(S.D.Bitmap.sizeInBytes(), BandPixels * 4);
  }
  // The needle's centre line takes its colour from what lies under it.
  EXPECT_EQ(PixelColor(Both, 300 + 720, 900), MixColor(Red, White, 0.4));
  EXPECT_EQ(PixelColor(Both, 300 + 720 + 4, 900), Red);
}

TEST(AnalogScale, NeedlePositionsAreCleanedAndRepaintedOnlyOnChange) {
  Scale S(200, 40, TAnalogDisp::mdIn);
  S.D.SetNeedlePos(1.5);
  EXPECT_EQ(S.D.NeedlePos, 1.0);
  EXPECT_EQ(PixelColor(S.Draw(), 173, 0), Red);  // 175 - 2
  S.D.SetNeedlePos(std::nan(""));
  EXPECT_EQ(S.D.NeedlePos, 0.0);
  EXPECT_EQ(PixelColor(S.Draw(), 23, 0), Red);
  S.D.SetNeedlePos(-2.0);
  EXPECT_EQ(S.D.NeedlePos, 0.0);
  S.D.SetNeedlePos(0.3);
  const int Asked = S.D.RepaintsAsked;
  S.D.SetNeedlePos(0.3);
  EXPECT_EQ(S.D.RepaintsAsked, Asked);
  S.D.SetNeedlePos(0.31);
  EXPECT_EQ(S.D.RepaintsAsked, Asked + 1);
}

// ---------------------------------------------------------------- the mouse on a real instrument

class AnalogMouse : public KindEnv {
 protected:
  void SetUp() override {
    KindEnv::SetUp();
    A = Make<TLXAnalogDisp>("LXAnalogDisp");
    ASSERT_NE(A, nullptr);
    A->setGeometry(10, 10, 400, 60);
    A->SetMode(TAnalogDisp::mdOut);
  }
  // The point at Fraction of the scale, at mid height.
  QPoint At(double Fraction) const {
    const TAnalogDisp* S = A->Scale;
    return QPoint(int(std::lround(S->ScaleStart + Fraction * (S->ScaleEnd - S->ScaleStart))), S->height() / 2);
  }
  TLXAnalogDisp* A = nullptr;
};

TEST_F(AnalogMouse, PressSnapsToTheSlideSteps) {
  const struct {
    double Fraction, Pos;
  } Cases[] = {{0.47, 0.45}, {0.48, 0.5}, {0.0, 0.0}, {1.0, 1.0}, {0.024, 0.0}, {0.026, 0.05}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Fraction);
    QTest::mousePress(A->Scale, Qt::LeftButton, {}, At(C.Fraction));
    EXPECT_DOUBLE_EQ(A->Scale->SliderPos, C.Pos);
    EXPECT_TRUE(A->Scale->Dragging);
    QTest::mouseRelease(A->Scale, Qt::LeftButton, {}, At(C.Fraction));
    EXPECT_FALSE(A->Scale->Dragging);
  }
}

TEST_F(AnalogMouse, RightButtonEndsADragWithoutSending) {
  QTest::mousePress(A->Scale, Qt::LeftButton, {}, At(0.3));
  QTest::mousePress(A->Scale, Qt::RightButton, {}, At(0.3));
  EXPECT_FALSE(A->Scale->Dragging);
  QTest::mouseRelease(A->Scale, Qt::LeftButton, {}, At(0.6));
  QTest::mouseRelease(A->Scale, Qt::RightButton, {}, At(0.6));
  EXPECT_EQ(A->OutElement->Value.load(), 0.0);
  EXPECT_TRUE(FlashesOn(A).empty());
  EXPECT_DOUBLE_EQ(A->Scale->SliderPos, 0.3);
}

TEST_F(AnalogMouse, ReleaseBesideTheScaleSpringsBackAndSendsNothing) {
  A->OutElement->Value.store(20.0);
  QTest::mousePress(A->Scale, Qt::LeftButton, {}, At(0.7));
  EXPECT_DOUBLE_EQ(A->Scale->SliderPos, 0.7);
  const QPoint Above(At(0.7).x(), -8);
  QTest::mouseMove(A->Scale, Above);
  EXPECT_DOUBLE_EQ(A->Scale->SliderPos, 0.2);
  EXPECT_TRUE(A->Scale->Dragging);  // the drag goes on beside the scale
  QTest::mouseMove(A->Scale, At(0.6));
  EXPECT_DOUBLE_EQ(A->Scale->SliderPos, 0.6);
  QTest::mouseRelease(A->Scale, Qt::LeftButton, {}, QPoint(At(0.6).x(), A->Scale->height() + 5));
  EXPECT_DOUBLE_EQ(A->Scale->SliderPos, 0.2);
  EXPECT_EQ(A->OutElement->Value.load(), 20.0);
  EXPECT_TRUE(FlashesOn(A).empty());
}

TEST_F(AnalogMouse, ModeInIgnoresTheMouse) {
  A->SetMode(TAnalogDisp::mdIn);
  QTest::mousePress(A->Scale, Qt::LeftButton, {}, At(0.5));
  EXPECT_FALSE(A->Scale->Dragging);
  EXPECT_EQ(A->Scale->SliderPos, 0.0);
  QTest::mouseRelease(A->Scale, Qt::LeftButton, {}, At(0.5));
  EXPECT_TRUE(FlashesOn(A).empty());
}

TEST_F(AnalogMouse, WithoutSlideStepsTheValueUnderThePointerIsTaken) {
  A->SetSlideSpacing(0);
  A->SetShowNumeric(true);
  const QPoint P = At(0.47);
  QTest::mousePress(A->Scale, Qt::LeftButton, {}, P);
  QTest::mouseRelease(A->Scale, Qt::LeftButton, {}, P);
  const TAnalogDisp* S = A->Scale;
  const double Exact = double(P.x() - S->ScaleStart) / double(S->ScaleEnd - S->ScaleStart);
  EXPECT_DOUBLE_EQ(S->SliderPos, Exact);
  // Disconnected: the value is kept, nothing goes out, the flash is yellow.
  EXPECT_DOUBLE_EQ(A->OutElement->Value.load(), 100.0 * Exact);
  EXPECT_EQ(FlashesOn(A), std::vector<int>{2});
  // The output value label follows the handle.
  EXPECT_EQ(A->OutValueLabel->text().toStdString(), A->NumberText(100.0 * Exact));
}

}  // namespace

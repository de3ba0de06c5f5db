// The bitmap slider: its layout, what a release sends to a peer over TCP,
// its marked pictures and its settings.
#include <QTest>

#include "instruments/bmp_fixture.h"
#include "instruments/kinds/bmpslider/uLXBMPSlider.h"
#include "widgets/uImageBox.h"

namespace {

using BmpSlider = KindEnv;

TLXBmpSlider* NewSlider() { return static_cast<TLXBmpSlider*>(TLXBmpSlider::ElemCreate()); }

TEST_F(BmpSlider, NewSliderFollowsItsBarPicture) {
  TLXBmpSlider* S = NewSlider();
  EXPECT_EQ(S->Kind, 21u);
  EXPECT_EQ(S->TypeName, "LXBmpSlider");
  EXPECT_EQ(S->ChannelMode, uint32_t(cmOutput));
  EXPECT_FALSE(S->IsDisplay);
  EXPECT_TRUE(S->ShowAnim.load());
  EXPECT_EQ(S->Denom, "Schieberegler");
  EXPECT_EQ(S->Frame->BrushColor(), TColor(0x707070));
  EXPECT_EQ(S->BarImage->Picture().size(), QSize(60, 219));
  EXPECT_EQ(S->HandleImage->Picture().size(), QSize(30, 71));
  EXPECT_EQ(S->BarMarkedImage->Picture().size(), QSize(60, 219));
  EXPECT_EQ(S->HandleMarkedImage->Picture().size(), QSize(30, 71));
  EXPECT_EQ(S->CaptionLabel->geometry(), QRect(6, 6, 60, 219));
  EXPECT_TRUE(S->CaptionLabel->text().isEmpty());
  EXPECT_FALSE(S->BarMarkedImage->isVisibleTo(S));
  EXPECT_FALSE(S->HandleMarkedImage->isVisibleTo(S));
  // Nothing but the label takes the mouse.
  EXPECT_EQ(S->childAt(30, 100), S->CaptionLabel);
}

TEST_F(BmpSlider, LayoutFollowsOrientationOffsetsAndFrame) {
  struct Row {
    const char* What;
    int Orientation, Frame, End1, End2, Axial;
    QSize Size;
    int TrackStart, TrackEnd;
    int Across;  // handle left (vertical) or top (horizontal)
  };
  const Row Rows[] = {
      {"vertical", 1, 6, 0, 0, 0, {72, 231}, 41, 189, 21},
      {"horizontal", 0, 6, 0, 0, 0, {72, 231}, 21, 51, 80},
      {"vertical, lower stop up", 1, 6, 5, 0, 0, {72, 231}, 41, 184, 21},
      {"vertical, upper stop up", 1, 6, 0, 5, 0, {72, 231}, 36, 189, 21},
      {"horizontal, both stops", 0, 6, 4, 3, 0, {72, 231}, 25, 54, 80},
      {"vertical, handle shifted", 1, 6, 0, 0, 7, {72, 231}, 41, 189, 28},
      {"horizontal, handle shifted", 0, 6, 0, 0, -5, {72, 231}, 21, 51, 75},
      {"wide frame", 1, 10, 0, 0, 0, {80, 239}, 45, 193, 25},
      {"stops meeting", 1, 6, 148, 0, 0, {72, 231}, 41, 42, 21},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.What);
    TLXBmpSlider* S = NewSlider();
    S->SetFrameWidth(R.Frame);
    S->SetOrientation(R.Orientation);
    S->SetEndOffset1(R.End1);
    S->SetEndOffset2(R.End2);
    S->SetAxialOffset(R.Axial);
    EXPECT_EQ(S->size(), R.Size);
    EXPECT_EQ(S->TrackStart, R.TrackStart);
    EXPECT_EQ(S->TrackEnd, R.TrackEnd);
    EXPECT_EQ(S->BarImage->pos(), QPoint(R.Frame, R.Frame));
    EXPECT_EQ(R.Orientation ? S->HandleImage->x() : S->HandleImage->y(), R.Across);
    EXPECT_EQ(S->HandleMarkedImage->pos(), S->HandleImage->pos());
    EXPECT_EQ(S->CaptionLabel->geometry(), QRect(R.Frame, R.Frame, 60, 219));
  }
}

TEST_F(BmpSlider, HandleStandsWhereItsPositionSays) {
  TLXBmpSlider* S = NewSlider();
  struct Row {
    double Pos;
    int VertTop, HorzLeft;
  };
  for (const Row& R : {Row{0, 154, 6}, Row{0.5, 80, 21}, Row{1, 6, 36}}) {
    SCOPED_TRACE(R.Pos);
    S->SlidePos = R.Pos;
    S->SetOrientation(1);
    EXPECT_EQ(S->HandleImage->y(), R.VertTop);
    EXPECT_EQ(S->HandleImage->x(), 21);
    S->SetOrientation(0);
    EXPECT_EQ(S->HandleImage->x(), R.HorzLeft);
    EXPECT_EQ(S->HandleImage->y(), 80);
  }
}

TEST_F(BmpSlider, StepsDecimalsAndRangeAreKeptSound) {
  TLXBmpSlider* S = NewSlider();
  struct Row {
    int Given, Decimal, Steps;
  };
  for (const Row& R : {Row{25, 20, 25}, Row{-1, 0, 1}, Row{0, 0, 1}, Row{3, 3, 3}, Row{20, 20, 20}}) {
    SCOPED_TRACE(R.Given);
    S->SetDecimal(R.Given);
    S->SetSlideSteps(R.Given);
    EXPECT_EQ(S->Decimal, R.Decimal);
    EXPECT_EQ(S->SlideSteps, R.Steps);
  }
  // A new range moves nothing.
  S->SlidePos = 0.5;
  S->SetOrientation(1);
  S->SetMinScale(-50);
  S->SetMaxScale(-50);
  EXPECT_EQ(S->SlidePos, 0.5);
  EXPECT_EQ(S->HandleImage->y(), 80);
}

}  // namespace

// The bitmap slider: its layout, what a release sends to a peer over TCP,
// its marked pictures and its settings.
#include <QTest>

#include "instruments/bmp_fixture.h"
#include "instruments/kinds/bmpslider/uLXBMPSlider.h"
#include "widgets/uImageBox.h"

namespace {

using BmpSlider = KindEnv;

// The static_cast is not checked at run time, so this relies on ElemCreate of this class having
// made a TLXBmpSlider.
TLXBmpSlider* NewSlider() { return static_cast<TLXBmpSlider*>(TLXBmpSlider::ElemCreate()); }

// With no picture file set, the slider already carries four built-in pictures. The label takes its
// size from the bar, 60 x 219, and its position from the frame width, 6.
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
  // isVisibleTo asks whether the picture would show if the slider itself were shown, so the answer
  // counts although this slider never is.
  EXPECT_FALSE(S->BarMarkedImage->isVisibleTo(S));
  EXPECT_FALSE(S->HandleMarkedImage->isVisibleTo(S));
  // Nothing but the label takes the mouse.
  EXPECT_EQ(S->childAt(30, 100), S->CaptionLabel);
}

// The track is the path of the handle's centre. Vertical, with the 71 high handle, it starts at 71
// / 2 + 6 = 41 and ends at 219 + 41 - 71 = 189. Horizontal, with the 30 wide handle, it runs from
// 30 / 2 + 6 = 21 to 60 + 21 - 30 = 51. Across the track the handle is centred on the bar: 6 + (60
// - 30) / 2 = 21, or 6 + (219 - 71) / 2 = 80.
TEST_F(BmpSlider, LayoutFollowsOrientationOffsetsAndFrame) {
  struct Row {
    const char* What;
    int Orientation, Frame, End1, End2, Axial;
    QSize Size;
    int TrackStart, TrackEnd;
    int Across;  // handle left (vertical) or top (horizontal)
  };
  // Y grows downwards, so vertical end offsets are subtracted: the first moves TrackEnd (189 - 5 =
  // 184), the second TrackStart (41 - 5 = 36). Horizontal ones are added, the first to TrackStart
  // (21 + 4 = 25), the second to TrackEnd (51 + 3 = 54). An offset of 148 would put both ends at
  // 41, and the end is held one pixel further, at 42. The extreme offsets count as 9000 in the
  // layout: 41 - 9000 = -8959 and 21 + 9000 = 9021.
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
      // Kept as given; the layout goes no further than the largest instrument.
      {"offsets at the top", 1, 6, 2147483647, 2147483647, 2147483647, {72, 231}, -8959, -8811, 9021},
      {"offsets at the bottom",
       0,
       6,
       -2147483647 - 1,
       -2147483647 - 1,
       -2147483647 - 1,
       {72, 231},
       -8979,
       -8949,
       -8920},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.What);
    TLXBmpSlider* S = NewSlider();
    S->SetFrameWidth(R.Frame);
    S->SetOrientation(R.Orientation);
    S->SetEndOffset1(R.End1);
    S->SetEndOffset2(R.End2);
    S->SetAxialOffset(R.Axial);
    EXPECT_EQ(S->EndOffset1, R.End1);
    EXPECT_EQ(S->EndOffset2, R.End2);
    EXPECT_EQ(S->AxialOffset, R.Axial);
    EXPECT_EQ(S->size(), R.Size);
    EXPECT_EQ(S->TrackStart, R.TrackStart);
    EXPECT_EQ(S->TrackEnd, R.TrackEnd);
    EXPECT_EQ(S->BarImage->pos(), QPoint(R.Frame, R.Frame));
    // This is the coordinate across the track, which AxialOffset shifts. The one along the track
    // depends on SlidePos and has its own test.
    EXPECT_EQ(R.Orientation ? S->HandleImage->x() : S->HandleImage->y(), R.Across);
    // The marked handle is laid over the plain one, so the two must move together even while the
    // marked one is hidden.
    EXPECT_EQ(S->HandleMarkedImage->pos(), S->HandleImage->pos());
    EXPECT_EQ(S->CaptionLabel->geometry(), QRect(R.Frame, R.Frame, 60, 219));
  }
}

// SlidePos is the fraction of the track from 0 to 1. Vertical, 0 is at the bottom: the top edge is
// 189 - int(148 * Pos) - 35, so 0.5 gives 189 - 74 - 35 = 80. Horizontal, 0 is at the left: 21 +
// 30 * 0.5 - 15 = 21.
TEST_F(BmpSlider, HandleStandsWhereItsPositionSays) {
  TLXBmpSlider* S = NewSlider();
  struct Row {
    double Pos;
    int VertTop, HorzLeft;
  };
  for (const Row& R : {Row{0, 154, 6}, Row{0.5, 80, 21}, Row{1, 6, 36}}) {
    SCOPED_TRACE(R.Pos);
    S->SlidePos = R.Pos;
    // SlidePos was assigned directly, so it is the layout run by SetOrientation that brings the
    // handle to it.
    S->SetOrientation(1);
    EXPECT_EQ(S->HandleImage->y(), R.VertTop);
    EXPECT_EQ(S->HandleImage->x(), 21);
    S->SetOrientation(0);
    EXPECT_EQ(S->HandleImage->x(), R.HorzLeft);
    EXPECT_EQ(S->HandleImage->y(), 80);
  }
}

// A press rounds down to a whole step: half the track with 25 steps is 12.5, which becomes 12 /
// 25, and with 3 steps 1.5 becomes 1 / 3. A single step leaves just the two ends, so half the
// track falls to 0.
TEST_F(BmpSlider, StepsDecimalsAndRangeAreKeptSound) {
  TLXBmpSlider* S = NewSlider();
  // Steps are kept as given; below 1 the handle snaps as to one step. A
  // press at half the track (label y 115).
  struct Row {
    int Given, Decimal;
    double Pos;
  };
  const Row Rows[] = {{25, 20, 12.0 / 25},    {-1, 0, 0},    {0, 0, 0},
                      {3, 3, 1.0 / 3},        {20, 20, 0.5}, {2147483647, 20, 1073741823.0 / 2147483647},
                      {-2147483647 - 1, 0, 0}};
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Given);
    // The same number goes to both setters to show the difference: Decimal is limited to 0 to 20,
    // SlideSteps keeps even a negative number.
    S->SetDecimal(R.Given);
    S->SetSlideSteps(R.Given);
    EXPECT_EQ(S->Decimal, R.Decimal);
    EXPECT_EQ(S->SlideSteps, R.Given);
    S->LabelMouseDown(Qt::LeftButton, 30, 115);
    // The right press ends the drag that the left press began, so the next row starts without one.
    // The position reached by the left press stays.
    S->LabelMouseDown(Qt::RightButton, 30, 115);
    EXPECT_DOUBLE_EQ(S->SlidePos, R.Pos);
  }
  // A new range moves nothing.
  S->SlidePos = 0.5;
  // The handle is placed for 0.5 before the range changes, so the check of Y 80 below shows that
  // the range setters left it there.
  S->SetOrientation(1);
  S->SetMinScale(-50);
  // Both ends are now equal, a range of zero width. A position worked out again from a value would
  // have nothing to divide by.
  S->SetMaxScale(-50);
  EXPECT_EQ(S->SlidePos, 0.5);
  EXPECT_EQ(S->HandleImage->y(), 80);
}

// Which marked pictures show: "bar", "handle", "bar+handle" or "".
std::string Marked(TLXBmpSlider* S) {
  std::string Got;
  if (S->BarMarkedImage->isVisibleTo(S)) Got = "bar";
  if (S->HandleMarkedImage->isVisibleTo(S)) Got += Got.empty() ? "handle" : "+handle";
  return Got;
}

// The bar's file decides. With the built-in bar both marked pictures show, whatever the handle is.
// With a user's bar each marked picture shows just when it has a file of its own, so a built-in
// highlight does not cover a bar it was not drawn for.
TEST_F(BmpSlider, MarkedPicturesWhileThePointerIsOver) {
  const std::string Bar = WritePicture(Dir, QStringLiteral("bar.png"), QSize(40, 160), Qt::darkBlue).toStdString();
  const std::string Handle = WritePicture(Dir, QStringLiteral("handle.png"), QSize(20, 40), Qt::yellow).toStdString();
  const std::string BarM = WritePicture(Dir, QStringLiteral("barm.png"), QSize(40, 160), Qt::blue).toStdString();
  const std::string HandleM = WritePicture(Dir, QStringLiteral("hm.png"), QSize(20, 40), Qt::white).toStdString();
  struct Row {
    const char* What;
    std::string Files[4];
    const char* Over;
  };
  const Row Rows[] = {
      {"built-in", {"", "", "", ""}, "bar+handle"},
      {"user bar alone", {Bar, "", "", ""}, ""},
      {"user bar and handle", {Bar, Handle, "", ""}, ""},
      {"user bar, marked bar", {Bar, "", BarM, ""}, "bar"},
      {"user bar, marked handle", {Bar, "", "", HandleM}, "handle"},
      // The built-in marked handle over the user's handle.
      {"user handle alone", {"", Handle, "", ""}, "bar+handle"},
      {"all the user's", {Bar, Handle, BarM, HandleM}, "bar+handle"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.What);
    TLXBmpSlider* S = NewSlider();
    S->move(200, 40);
    S->show();
    S->SetFileImage1(R.Files[0]);
    S->SetFileImage2(R.Files[1]);
    S->SetFileImage3(R.Files[2]);
    S->SetFileImage4(R.Files[3]);
    // The pointer may still be over this spot from the row before, so it is moved off to give each
    // row the same start.
    WindowMouse::Away(S);
    EXPECT_EQ(Marked(S), "");
    WindowMouse::Move(S->CaptionLabel, QPoint(10, 10));
    EXPECT_TRUE(S->MouseOver);
    EXPECT_EQ(Marked(S), R.Over);
    EXPECT_EQ(S->HandleMarkedImage->pos(), S->HandleImage->pos());
    WindowMouse::Away(S);
    EXPECT_EQ(Marked(S), "");
    // Dragged off the slider: the marked pictures stay until the release.
    WindowMouse::Move(S->CaptionLabel, QPoint(10, 10));
    WindowMouse::Press(S->CaptionLabel, Qt::LeftButton, QPoint(10, 10));
    // Qt keeps sending mouse events to the widget that was pressed until the button is released,
    // so the label still gets this move outside itself.
    WindowMouse::Move(S->CaptionLabel, QPoint(-100, 10));
    EXPECT_EQ(Marked(S), R.Over);
    WindowMouse::Release(S->CaptionLabel, Qt::LeftButton, QPoint(-100, 10));
    EXPECT_EQ(Marked(S), "");
    // Each row places its slider at the same spot. One left standing would lie under or over the
    // next and could take its mouse events.
    S->Free();
  }
}

TEST_F(BmpSlider, UserPicturesSetSizeAndTrack) {
  TLXBmpSlider* S = NewSlider();
  S->SetFileImage2(WritePicture(Dir, QStringLiteral("handle.png"), QSize(20, 40), Qt::yellow).toStdString());
  // a = 40 / 2 + 6: the track runs from 26 to 219 + 26 - 40.
  EXPECT_EQ(S->size(), QSize(72, 231));
  EXPECT_EQ(S->TrackStart, 26);
  EXPECT_EQ(S->TrackEnd, 205);
  // Centred across the bar, 6 + (60 - 20) / 2 = 26. At position 0 the handle's centre is on
  // TrackEnd, so its top is 205 - 40 / 2 = 185.
  EXPECT_EQ(S->HandleImage->geometry(), QRect(26, 185, 20, 40));
  S->SetFileImage1(WritePicture(Dir, QStringLiteral("bar.png"), QSize(200, 50), Qt::darkBlue).toStdString());
  S->SetOrientation(0);
  EXPECT_EQ(S->size(), QSize(212, 62));
  EXPECT_EQ(S->CaptionLabel->geometry(), QRect(6, 6, 200, 50));
  // Horizontal, the handle's width counts: 20 / 2 + 6 = 16 to 200 + 16 - 20 = 196. The handle's
  // top is 6 + (50 - 40) / 2 = 11.
  EXPECT_EQ(S->TrackStart, 16);
  EXPECT_EQ(S->TrackEnd, 196);
  EXPECT_EQ(S->HandleImage->geometry(), QRect(6, 11, 20, 40));
  // A bare name is looked up in the project's folder.
  TFileLoad::ProjectPath = Dir.path().toStdString() + "/";
  WritePicture(Dir, QStringLiteral("short.png"), QSize(30, 100), Qt::darkGreen);
  S->SetFileImage1("short.png");
  EXPECT_EQ(S->size(), QSize(42, 112));
  // The setting keeps the bare name and not the path it was found under.
  EXPECT_EQ(S->FileImage1, "short.png");
}

TEST_F(BmpSlider, Pictures) {
  TLXBmpSlider* S = NewSlider();
  S->move(200, 40);
  S->SetShowDenom(true);
  S->show();
  WindowMouse::Away(S);
  Shot(S, QStringLiteral("bmpslider"));
  WindowMouse::Move(S->CaptionLabel, QPoint(30, 100));
  Shot(S, QStringLiteral("bmpslider_hovered"));
  WindowMouse::Press(S->CaptionLabel, Qt::LeftButton, QPoint(30, 60));
  Shot(S, QStringLiteral("bmpslider_pressed"));
  WindowMouse::Release(S->CaptionLabel, Qt::LeftButton, QPoint(30, 60));
  // The release at label Y 60 gives t = (189 - 60) / 148 = 0.87, which is 17.4 of the default 20
  // steps, so 17 / 20 = 0.85.
  EXPECT_EQ(S->SlidePos, 0.85);
  TLXBmpSlider* H = NewSlider();
  H->move(300, 40);
  H->SetOrientation(0);
  H->SetFileImage1(
      WritePicture(Dir, QStringLiteral("bar.png"), QSize(200, 40), QColor(0x30, 0x40, 0x60)).toStdString());
  H->SetFileImage2(
      WritePicture(Dir, QStringLiteral("handle.png"), QSize(16, 36), QColor(0xE0, 0xC0, 0x40)).toStdString());
  H->SlidePos = 0.5;
  // Assigning SlidePos does not move the picture, so the handle has to be placed by hand before
  // the shot.
  H->PlaceHandle();
  H->show();
  Shot(H, QStringLiteral("bmpslider_user_horizontal"));
  // The track runs from 14 to 198, so the 16 wide handle covers X 98 to 113 at 0.5. X 106 lies on
  // it and X 20 on the bare bar.
  EXPECT_EQ(PixelAt(H, 106, 26), MakeTColor(0xE0, 0xC0, 0x40));
  EXPECT_EQ(PixelAt(H, 20, 26), MakeTColor(0x30, 0x40, 0x60));
}

// A slider on channel 5 placed well inside the window, and a peer.
class BmpSliderNet : public BmpNetEnv {
 protected:
  TLXBmpSlider* Place() {
    TLXBmpSlider* S = NewSlider();
    S->move(200, 40);
    // The channel set here is the "#5" that opens each telegram expected below.
    S->SetSource("#5");
    S->show();
    return S;
  }
  // A left press on the label, a move to At and the release there.
  static void Drag(TLXBmpSlider* S, QPoint From, QPoint At) {
    WindowMouse::Press(S->CaptionLabel, Qt::LeftButton, From);
    WindowMouse::Move(S->CaptionLabel, At);
    WindowMouse::Release(S->CaptionLabel, Qt::LeftButton, At);
  }
};

// Y 116 gives t = 73 / 148, or 9.86 of 20 steps, so step 9 and 45 go out, and the handle's top is
// 189 - 66 - 35 = 88. A release past an end of the track, as at -40 or 300, still counts and is
// held to that end.
TEST_F(BmpSliderNet, ReleaseSendsTheStepAtOrBelowThePointer) {
  TLXBmpSlider* S = Place();
  ConnectPeer();
  struct Row {
    int Y;
    const char* Sent;
    int HandleTop;
  };
  // Label Y 115 is element Y 121: t = (189 - 115) / 148 = 0.5.
  const Row Rows[] = {{115, "#5F50;", 80}, {116, "#5F45;", 88}, {-40, "#5F100;", 6},
                      {300, "#5F0;", 154}, {40, "#5F100;", 6},  {188, "#5F0;", 154}};
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Y);
    // Flashes of the row before would otherwise add to this row's single one.
    ClearFlashes(S);
    Drag(S, QPoint(30, 100), QPoint(30, R.Y));
    // Looked at before the wait for the peer, which runs the event loop.
    EXPECT_EQ(FlashesOn(S), std::vector<int>{1});
    EXPECT_EQ(SentSoFar(), R.Sent);
    EXPECT_EQ(S->HandleImage->y(), R.HandleTop);
    EXPECT_FALSE(S->Dragging);
  }
  // Sending leaves Value alone: the number that went out is not written back to it.
  EXPECT_EQ(S->Value.load(), 0.0);
}

// The peer hears of the release alone. Presses and moves change just the handle, however far it
// travels. SentSoFar gives what has arrived since its last call, so the second "#5F50;" is a
// telegram of its own.
TEST_F(BmpSliderNet, ClickSendsOnceAndMovesSendNothing) {
  TLXBmpSlider* S = Place();
  ConnectPeer();
  WindowMouse::Press(S->CaptionLabel, Qt::LeftButton, QPoint(30, 115));
  EXPECT_TRUE(S->Dragging);
  EXPECT_EQ(S->HandleImage->y(), 80);  // the handle follows at once
  EXPECT_EQ(SentSoFar(), "");
  WindowMouse::Move(S->CaptionLabel, QPoint(30, 60));
  WindowMouse::Move(S->CaptionLabel, QPoint(30, 140));
  EXPECT_EQ(SentSoFar(), "");
  WindowMouse::Move(S->CaptionLabel, QPoint(30, 115));
  WindowMouse::Release(S->CaptionLabel, Qt::LeftButton, QPoint(30, 115));
  EXPECT_EQ(SentSoFar(), "#5F50;");
  // A click where the handle already is sends again, exactly once.
  WindowMouse::Press(S->CaptionLabel, Qt::LeftButton, QPoint(30, 115));
  WindowMouse::Release(S->CaptionLabel, Qt::LeftButton, QPoint(30, 115));
  EXPECT_EQ(SentSoFar(), "#5F50;");
}

// A right press during a drag cancels it: the left release that follows finds no drag and sends
// nothing, although it is at another height.
TEST_F(BmpSliderNet, RightPressEndsTheDrag) {
  TLXBmpSlider* S = Place();
  ConnectPeer();
  WindowMouse::Press(S->CaptionLabel, Qt::LeftButton, QPoint(30, 115));
  WindowMouse::Press(S->CaptionLabel, Qt::RightButton, QPoint(30, 115));
  EXPECT_FALSE(S->Dragging);
  WindowMouse::Release(S->CaptionLabel, Qt::LeftButton, QPoint(30, 40));
  WindowMouse::Release(S->CaptionLabel, Qt::RightButton, QPoint(30, 40));
  EXPECT_EQ(SentSoFar(), "");
  EXPECT_EQ(S->HandleImage->y(), 80);  // left where the drag ended
  // The right button alone starts nothing.
  WindowMouse::Press(S->CaptionLabel, Qt::RightButton, QPoint(30, 40));
  WindowMouse::Release(S->CaptionLabel, Qt::RightButton, QPoint(30, 40));
  EXPECT_EQ(SentSoFar(), "");
  EXPECT_TRUE(FlashesOn(S).empty());
}

// Beside means off the label across the track, in X for a vertical slider and in Y for a
// horizontal one. Such a release takes the drag back: the handle returns to the last value sent,
// which is 0 before the first send, and that value goes out again, held to the range.
TEST_F(BmpSliderNet, ReleaseBesideTheSliderSendsTheLastValueAgain) {
  struct Row {
    const char* What;
    int Orientation;
    double Min, Max;
    int FirstY;  // a release on the slider first; 0: none
    QPoint Beside;
    const char* Sent;
    double Pos;
  };
  const Row Rows[] = {
      {"after 50", 1, 0, 100, 115, QPoint(-20, 20), "#5F50;", 0.5},
      {"right of it", 1, 0, 100, 115, QPoint(80, 200), "#5F50;", 0.5},
      {"nothing sent yet", 1, 0, 100, 0, QPoint(-20, 20), "#5F0;", 0},
      // The value before the first send lies below the range: the handle
      // stays on the track and the range's lower end goes out.
      {"below the range", 1, 10, 20, 0, QPoint(-20, 20), "#5F10;", 0},
      {"above the range", 1, -20, -10, 0, QPoint(-20, 20), "#5F-10;", 1},
      // Without a range the handle stays where the drag left it.
      {"no range", 1, 7, 7, 0, QPoint(-20, 20), "#5F7;", 0.5},
      {"horizontal, below", 0, 0, 100, 0, QPoint(20, 240), "#5F0;", 0},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.What);
    // The last value sent stays with a slider, so the rows that expect none need a new one.
    TLXBmpSlider* S = Place();
    S->SetOrientation(R.Orientation);
    S->SetMinScale(R.Min);
    S->SetMaxScale(R.Max);
    ConnectPeer();
    if (R.FirstY) {
      Drag(S, QPoint(30, 100), QPoint(30, R.FirstY));
      EXPECT_EQ(SentSoFar(), "#5F50;");
    }
    // Pressed in the middle of the track, released beside the slider.
    Drag(S, R.Orientation ? QPoint(30, 115) : QPoint(30, 109), R.Beside);
    EXPECT_EQ(SentSoFar(), R.Sent);
    EXPECT_EQ(S->SlidePos, R.Pos);
    // 148 is the track's length and 35 is half the handle's 71, rounded down: position 1 gives 189
    // - 148 - 35 = 6.
    const int Top = S->TrackEnd - int(148 * R.Pos) - 35;
    if (R.Orientation) {
      EXPECT_EQ(S->HandleImage->y(), Top);
    }
    // Both ends are closed and the received text is dropped, so that the next row connects afresh
    // and reads just its own telegram.
    Terminal->Disconnect();
    Peer.CloseSocket();
    Received.clear();
    S->Free();
  }
}

// The value is Min + (Max - Min) * step / Steps. At Y 130 four steps give t * 4 = 1.59, so step 1
// and -1 + 2 / 4 = -0.5. Decimal is an upper limit, so no zero is added there, while FixedDecimal
// fills up to it: 50 with 3 decimals is "50,000". With 20 decimals allowed, a third still ends
// after 15 digits.
TEST_F(BmpSliderNet, DecimalsAndSeparatorShapeTheNumber) {
  struct Row {
    const char* What;
    double Min, Max;
    int Steps, Decimal;
    bool Fixed;
    char Separator;
    int Y;
    const char* Sent;
  };
  // Y 130: t = 59 / 148, the first of three steps.
  const Row Rows[] = {
      {"a third, 2 decimals, comma", 0, 1, 3, 2, false, ',', 130, "#5F0,33;"},
      {"a third, all decimals", 0, 1, 3, 20, false, '.', 130, "#5F0.333333333333333;"},
      {"a third, none", 0, 1, 3, 0, false, '.', 130, "#5F0;"},
      {"padded", 0, 100, 20, 3, true, ',', 115, "#5F50,000;"},
      {"negative range", -1, 1, 4, 2, false, '.', 130, "#5F-0.5;"},
  };
  TLXBmpSlider* S = Place();
  ConnectPeer();
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.What);
    // The number is turned into text at the release, so the separator and the settings have to be
    // in place before the drag.
    UseSeparator(R.Separator);
    S->SetMinScale(R.Min);
    S->SetMaxScale(R.Max);
    S->SetSlideSteps(R.Steps);
    S->SetDecimal(R.Decimal);
    S->SetFixedDecimal(R.Fixed);
    Drag(S, QPoint(30, 100), QPoint(30, R.Y));
    EXPECT_EQ(SentSoFar(), R.Sent);
  }
}

}  // namespace

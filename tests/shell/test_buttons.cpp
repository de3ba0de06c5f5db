/*
 * Checks the icon button, the ribbon button and the frame panel by driving real widgets with
 * simulated input and comparing state fields and grabbed pixels with expected values. The two
 * button fixtures build a small top window, hook OnClick to a counter and park the pointer off the
 * buttons, so a test starts from the resting state. A test then moves, presses or releases and
 * reads the colours, the bevel or the counter. Pixel positions follow from the fixture's geometry,
 * so changing a size or a picture offset means recalculating them.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include "ShellTestUtil.h"
#include "shell/uControlPictures.h"
#include "widgets/IconButton.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uFramePanel.h"
#include "widgets/uRibbonButton.h"

using namespace shelltest;

namespace {

// A 27 x 27 picture: Ground all over, a black square in the middle.
QImage SquarePicture(QColor Ground) {
  // RGB32 carries no alpha channel, so any transparency seen later must come from the colour given
  // to SetAlpha. The square covers pixels 9 to 17 both ways, with its centre at 13,13.
  QImage Img(27, 27, QImage::Format_RGB32);
  Img.fill(Ground);
  QPainter P(&Img);
  P.fillRect(9, 9, 9, 9, Qt::black);
  return Img;
}

// ---------------------------------------------------------------------------
// Icon button

class IconButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Top.resize(200, 100);
    Button = new TIconButton(&Top);
    Button->setGeometry(10, 10, 29, 29);
    Button->SetColor(clSilver);
    Button->SetAlpha(clSilver);
    Button->SetPicture(SquarePicture(QColor(0xC0, 0xC0, 0xC0)));
    Button->OnClick = [this] { ++Clicks; };
    ASSERT_TRUE(ShowActive(Top));
    // The button covers 10 to 38 both ways, so 150,80 is well outside it and the hover colour is
    // not yet on.
    Move(&Top, QPoint(150, 80));
  }

  QWidget Top;
  TIconButton* Button = nullptr;
  int Clicks = 0;
};

TEST_F(IconButtonTest, HoverPressAndReleaseChangeThePanelAndClick) {
  Move(Button, QPoint(14, 14));
  EXPECT_EQ(Button->Color(), TIconButton::HoverPanelColor);
  // SavedColor keeps the panel's own colour while Color() reports the hover colour; it is what
  // must come back when the pointer leaves.
  EXPECT_EQ(Button->SavedColor, clSilver);

  Press(Button, QPoint(14, 14));
  EXPECT_EQ(Button->Color(), TIconButton::DownPanelColor);
  EXPECT_EQ(Button->BevelOuter, TIconButton::TBevel::Lowered);
  // The click belongs to the release, not to the press.
  EXPECT_EQ(Clicks, 0);

  Release(Button, QPoint(14, 14));
  // The pointer is still on the button, so the release goes back to the hover colour and not to
  // the resting one.
  EXPECT_EQ(Button->Color(), TIconButton::HoverPanelColor);
  EXPECT_EQ(Button->BevelOuter, TIconButton::TBevel::None);
  EXPECT_EQ(Clicks, 1);

  Move(&Top, QPoint(150, 80));
  EXPECT_EQ(Button->Color(), clSilver);
}

TEST_F(IconButtonTest, AReleaseOutsideDoesNotClickAndTheColourComesBack) {
  Move(Button, QPoint(14, 14));
  Press(Button, QPoint(14, 14));
  Move(&Top, QPoint(150, 80));
  Release(&Top, QPoint(150, 80));
  // The colour is checked after this further move, so the test does not pin what the panel shows
  // between the release and the next pointer event.
  Move(&Top, QPoint(160, 80));
  EXPECT_EQ(Clicks, 0);
  EXPECT_EQ(Button->Color(), clSilver);
  EXPECT_EQ(Button->BevelOuter, TIconButton::TBevel::None);
}

TEST_F(IconButtonTest, OnlyTheLeftButtonClicks) {
  Move(Button, QPoint(14, 14));
  Click(Button, QPoint(14, 14), Qt::RightButton);
  EXPECT_EQ(Clicks, 0);
  EXPECT_EQ(Button->Color(), TIconButton::HoverPanelColor);
}

TEST_F(IconButtonTest, TheAlphaColourOfThePictureShowsThePanelColour) {
  QImage Shot = Button->grab().toImage();
  // With a one-pixel edge, 3,3 is picture pixel 2,2, which is ground, and 14,14 is the square's
  // centre. At rest the ground and the panel are both silver, so this check cannot tell
  // transparency from opacity; the hover and press checks below do.
  EXPECT_EQ(Px(Shot, 3, 3), Rgb(clSilver));
  EXPECT_EQ(Px(Shot, 14, 14), qRgb(0, 0, 0));

  Move(Button, QPoint(14, 14));
  Shot = Button->grab().toImage();
  EXPECT_EQ(Px(Shot, 3, 3), Rgb(TIconButton::HoverPanelColor));
  EXPECT_EQ(Px(Shot, 14, 14), qRgb(0, 0, 0));

  Press(Button, QPoint(14, 14));
  Shot = Button->grab().toImage();
  EXPECT_EQ(Px(Shot, 3, 3), Rgb(TIconButton::DownPanelColor));
  EXPECT_EQ(Px(Shot, 0, 0), Rgb(ColorToRGB(clBtnShadow)));  // lowered edge
  EXPECT_EQ(Px(Shot, 28, 28), Rgb(ColorToRGB(clBtnHighlight)));
  Release(Button, QPoint(14, 14));
}

TEST_F(IconButtonTest, AnotherAlphaKeepsThePictureOpaque) {
  // This colour does not occur in the picture, so no pixel of it becomes transparent and the
  // silver ground hides the hover colour.
  Button->SetAlpha(0x00FF00);
  Move(Button, QPoint(14, 14));
  const QImage Shot = Button->grab().toImage();
  EXPECT_EQ(Px(Shot, 3, 3), Rgb(clSilver));
  EXPECT_EQ(Px(Shot, 0, 0), Rgb(TIconButton::HoverPanelColor));  // the edge outside the picture
}

TEST_F(IconButtonTest, ThePictureIsStretchedToTheButtonLessItsEdge) {
  Button->resize(57, 57);
  // One pixel of edge on either side: 57 - 2 = 55. The square scales to roughly 19 to 37 in button
  // coordinates, so 28,28 falls in it and 10,10 on the ground.
  EXPECT_EQ(Button->Bitmap.size(), QSize(55, 55));
  const QImage Shot = Button->grab().toImage();
  EXPECT_EQ(Px(Shot, 28, 28), qRgb(0, 0, 0));
  EXPECT_EQ(Px(Shot, 10, 10), Rgb(clSilver));
}

TEST_F(IconButtonTest, ADisabledButtonDoesNotClick) {
  Button->setEnabled(false);
  Click(Button, QPoint(14, 14));
  EXPECT_EQ(Clicks, 0);
}

TEST(IconButtonPictures, EveryButtonPictureLoadsFromTheResources) {
  for (const char* Name : {"new", "open", "save", "saveas", "extras", "connect", "disconnect", "stopfullwindow",
                           "stopfullscreen", "close"}) {
    const QImage Img = ControlPicture(QString::fromLatin1(Name));
    ASSERT_EQ(Img.size(), QSize(27, 27)) << Name;
    EXPECT_EQ(Px(Img, 0, 0), Rgb(clSilver)) << Name;  // the transparent ground
    // Bare silver ground is 0xC0, so the limit of 0xA0 demands that something darker is drawn on
    // it.
    EXPECT_LT(DarkestIn(Img, Img.rect()), 0xA0) << Name;
  }
  EXPECT_TRUE(ControlPicture(QStringLiteral("nosuchpicture")).isNull());
}

// ---------------------------------------------------------------------------
// Ribbon button

struct Scheme {
  TColor Top, Bottom, Frame;
  // Lets one EXPECT_EQ compare the three colours of a state together.
  bool operator==(const Scheme&) const = default;
};

class RibbonButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Top.resize(300, 150);
    Top.setFont(TestFont());
    Button = new TRibbonButton(&Top);
    Button->move(10, 10);
    Button->SetCaption(QStringLiteral("Verbinden"));
    Button->OnClick = [this] { ++Clicks; };
    Other = new TRibbonButton(&Top);
    Other->move(150, 10);
    ASSERT_TRUE(ShowActive(Top));
    // Keeps the focus away from Button, whose focus frame would otherwise replace the outer pixels
    // that the paint test expects at rest.
    Other->setFocus();
    Move(&Top, QPoint(5, 140));
  }

  // The Cur colours are those the mouse state has selected; comparing them with the three sets
  // below tells which state the button is in.
  Scheme Current() const { return {Button->CurTop, Button->CurBottom, Button->CurFrame}; }
  Scheme Normal() const { return {Button->NormalTop, Button->NormalBottom, Button->NormalFrame}; }
  Scheme Hover() const { return {Button->HoverTop, Button->HoverBottom, Button->HoverFrame}; }
  Scheme Down() const { return {Button->DownTop, Button->DownBottom, Button->DownFrame}; }

  QWidget Top;
  TRibbonButton* Button = nullptr;
  TRibbonButton* Other = nullptr;
  int Clicks = 0;
};

TEST_F(RibbonButtonTest, StartsWithTheConstructorsColoursAndSize) {
  EXPECT_EQ(Button->size(), QSize(100, 50));
  // The extra parentheses are needed because the preprocessor would split the macro's arguments at
  // the commas inside the braces.
  EXPECT_EQ(Normal(), (Scheme{0xEEEEEE, 0xE2E2E2, 0xB4B4B4}));
  EXPECT_EQ(Hover(), (Scheme{0xFEF1E0, 0xFEEFDA, 0xD0A886}));
  EXPECT_EQ(Down(), (Scheme{0xFDE2BD, 0xFDDCB0, 0xD0A886}));
  EXPECT_EQ(Button->FocusFrame, 0xD99D00);
  EXPECT_EQ(Current(), Normal());
  EXPECT_EQ(Button->CustomColor(), 0xE4E4E4);
  EXPECT_EQ(Button->Alpha(), 0);
}

TEST_F(RibbonButtonTest, TheCustomColourDerivesTheWholeScheme) {
  // Deriving anew could shift the scheme: in the derived case below the normal bottom equals the
  // custom colour, while here 0xE4E4E4 goes with a bottom of 0xE2E2E2.
  Button->SetCustomColor(0xE4E4E4);  // the value it has: nothing changes
  EXPECT_EQ(Normal(), (Scheme{0xEEEEEE, 0xE2E2E2, 0xB4B4B4}));
  EXPECT_EQ(Hover(), (Scheme{0xFEF1E0, 0xFEEFDA, 0xD0A886}));

  Move(Button, QPoint(50, 25));
  Button->SetCustomColor(0xF0E9E3);
  EXPECT_EQ(Button->CustomColor(), 0xF0E9E3);
  // The expected numbers fit a top 40% of the way from the bottom to white, and a frame at 60% of
  // the top, both rounded down. For the last byte, 0xE3 is 227, 227 + 0.4 * 28 gives 238 (0xEE),
  // and 0.6 * 238 gives 142 (0x8E).
  EXPECT_EQ(Normal(), (Scheme{0xF6F1EE, 0xF0E9E3, 0x93908E}));
  EXPECT_EQ(Hover(), (Scheme{0xF6EDE2, 0xF1E1CF, 0xB3936D}));
  EXPECT_EQ(Down(), (Scheme{0xF9DEBF, 0xF5C995, 0xDD9741}));
  EXPECT_EQ(Button->FocusFrame, 0xD99D00);
  EXPECT_EQ(Current(), Normal());  // also under the pointer
}

TEST_F(RibbonButtonTest, MouseStatesFollowThePointerAndTheButton) {
  Move(Button, QPoint(50, 25));
  EXPECT_TRUE(Button->Hover);
  EXPECT_EQ(Current(), Hover());

  Press(Button, QPoint(50, 25));
  EXPECT_TRUE(Button->Pressed);
  EXPECT_EQ(Current(), Down());
  EXPECT_TRUE(Button->hasFocus());

  Release(Button, QPoint(50, 25));
  EXPECT_FALSE(Button->Pressed);
  EXPECT_EQ(Current(), Hover());
  EXPECT_EQ(Clicks, 1);

  Move(&Top, QPoint(5, 140));
  EXPECT_FALSE(Button->Hover);
  EXPECT_EQ(Current(), Normal());
}

TEST_F(RibbonButtonTest, APressMovedOutAndReleasedOutsideEndsNormalWithoutClick) {
  Move(Button, QPoint(50, 25));
  Press(Button, QPoint(50, 25));
  Move(Button, QPoint(120, 25));  // captured: the button still gets the moves
  EXPECT_FALSE(Button->Hover);
  EXPECT_EQ(Current(), Normal());
  Move(Button, QPoint(60, 25));
  // Coming back with the mouse button still held restores the down colours, not the hover colours.
  EXPECT_EQ(Current(), Down());
  Move(Button, QPoint(50, 70));
  Release(Button, QPoint(50, 70));
  EXPECT_EQ(Clicks, 0);
  EXPECT_FALSE(Button->Pressed);
  EXPECT_EQ(Current(), Normal());
}

TEST_F(RibbonButtonTest, EveryPressOfADoubleClickCounts) {
  Move(Button, QPoint(50, 25));
  // Qt delivers the second press of a double click as a double-click event, and its release must
  // still count as a click.
  QTest::mouseDClick(WindowOf(Button), Qt::LeftButton, {}, InWindow(Button, QPoint(50, 25)));
  EXPECT_EQ(Clicks, 2);
  EXPECT_EQ(Current(), Hover());
}

TEST_F(RibbonButtonTest, EnterOnTheFocusedButtonShowsDownColoursAndClicks) {
  Button->setFocus();
  ASSERT_TRUE(Button->hasFocus());
  // Row 2 lies inside the focus frame: a tenth of the bottom colour in the top colour.
  const auto Row2 = [&] { return Px(Button->grab().toImage(), 50, 2); };

  // The keyboard clicks on the key press, unlike the mouse, which clicks on the release.
  QTest::keyPress(Button, Qt::Key_Return);
  EXPECT_TRUE(Button->KeyPressed);
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(Row2(), Rgb(BlendColor(Button->DownTop, Button->DownBottom, 0.9)));
  EXPECT_EQ(Current(), Normal());  // only the look changes

  QTest::keyRelease(Button, Qt::Key_Shift);  // any key going up ends it
  EXPECT_FALSE(Button->KeyPressed);
  EXPECT_EQ(Row2(), Rgb(BlendColor(Button->NormalTop, Button->NormalBottom, 0.9)));

  QTest::keyClick(Button, Qt::Key_Enter);  // keypad Enter
  EXPECT_EQ(Clicks, 2);
  QTest::keyClick(Button, Qt::Key_Space);
  QTest::keyClick(Button, Qt::Key_A);
  EXPECT_EQ(Clicks, 2);
}

TEST_F(RibbonButtonTest, LosingTheFocusWhileEnterIsHeldEndsThePressedLook) {
  Button->setFocus();
  QTest::keyPress(Button, Qt::Key_Return);
  ASSERT_TRUE(Button->KeyPressed);
  // The key's release would now go to Other, so Button has to drop KeyPressed on losing the focus
  // or it would stay drawn as pressed.
  Other->setFocus();
  EXPECT_FALSE(Button->KeyPressed);
  EXPECT_EQ(Px(Button->grab().toImage(), 50, 1), Rgb(Button->NormalTop));
}

TEST_F(RibbonButtonTest, PaintsGradientFrameAndFocusFrame) {
  QImage Shot = Button->grab().toImage();
  // 100 x 50 at rest: rows of known colours, frame all round.
  struct Row {
    int y;
    TColor C;
  };
  for (const Row& R : {Row{1, 0xEEEEEE}, Row{2, 0xECECEC}, Row{3, 0xECECEC}, Row{4, 0xEBEBEB}, Row{9, 0xEBEBEB},
                       Row{20, 0xE9E9E9}, Row{48, 0xE2E2E2}})
    EXPECT_EQ(Px(Shot, 95, R.y), Rgb(R.C)) << R.y;
  for (QPoint P : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 49), QPoint(99, 49), QPoint(50, 0), QPoint(50, 49)})
    EXPECT_EQ(Px(Shot, P.x(), P.y()), Rgb(0xB4B4B4)) << P.x() << "," << P.y();

  Button->setFocus();
  Shot = Button->grab().toImage();
  EXPECT_EQ(Px(Shot, 0, 0), Rgb(0xD99D00));
  // The inner ring mixes 0.3 of the focus colour into the top colour, and the bottom right corner
  // uses the top colour too, not the gradient's bottom.
  EXPECT_EQ(Px(Shot, 1, 1), Rgb(BlendColor(0xD99D00, 0xEEEEEE, 0.3)));
  EXPECT_EQ(Px(Shot, 98, 48), Rgb(BlendColor(0xD99D00, 0xEEEEEE, 0.3)));
}

TEST_F(RibbonButtonTest, CaptionPlacesAndTheDisabledGrey) {
  const QRect Left(30, 15, 60, 20);  // TextLeft 30, vertically centred
  QImage Shot = Button->grab().toImage();
  EXPECT_LT(DarkestIn(Shot, Left), 0x60);
  // The resting background gets no darker than 0xE2, so a value above 0xD0 means no text pixel
  // lies there.
  EXPECT_GT(DarkestIn(Shot, QRect(2, 2, 27, 46)), 0xD0);  // nothing left of TextLeft

  Button->setEnabled(false);
  Shot = Button->grab().toImage();
  // Disabled text must fall between the two limits: lighter than the normal caption, yet still
  // darker than the background.
  EXPECT_GE(DarkestIn(Shot, Left), 0x80);
  EXPECT_LT(DarkestIn(Shot, Left), 0xC0);
  Button->setEnabled(true);

  // Without AlignHorz the caption is centred across and TextTop sets its height, so the area above
  // row 28 must be empty.
  Button->AlignHorz = false;
  Button->TextTop = 30;
  Shot = Button->grab().toImage();
  EXPECT_LT(DarkestIn(Shot, QRect(15, 30, 70, 18)), 0x60);
  EXPECT_GT(DarkestIn(Shot, QRect(2, 2, 96, 26)), 0xD0);
}

TEST_F(RibbonButtonTest, ThePictureIsDrawnWithItsAlphaColourTransparent) {
  // An empty caption keeps text from covering the pixels checked below.
  Button->SetCaption(QString());
  Button->SetPicture(SquarePicture(Qt::magenta));
  Button->SetAlpha(QColorToTColor(Qt::magenta));
  QImage Shot = Button->grab().toImage();
  EXPECT_EQ(Px(Shot, 1 + 13, 1 + 13), qRgb(0, 0, 0));                   // PicLeft 1, PicTop 1
  // The blend takes 0.9 of the first colour: 0.9 * 238 + 0.1 * 226 = 236.8, which becomes 236
  // (0xEC), the value row 3 has in the paint test.
  EXPECT_EQ(Px(Shot, 4, 3), Rgb(BlendColor(0xEEEEEE, 0xE2E2E2, 0.9)));  // row 3, under the picture

  Button->AlignHorz = false;  // centred across
  Shot = Button->grab().toImage();
  // (100 - 27) / 2 is 36 in whole numbers, so the square's centre moves from column 14 to 49.
  EXPECT_EQ(Px(Shot, (100 - 27) / 2 + 13, 14), qRgb(0, 0, 0));
  EXPECT_NE(Px(Shot, 14, 14), qRgb(0, 0, 0));

  Button->SetAlpha(0);  // black is transparent now, magenta shows
  Shot = Button->grab().toImage();
  EXPECT_EQ(Px(Shot, (100 - 27) / 2 + 2, 3), qRgb(255, 0, 255));
  EXPECT_NE(Px(Shot, (100 - 27) / 2 + 13, 14), qRgb(0, 0, 0));
}

// ---------------------------------------------------------------------------
// Frame panel

TEST(FramePanel, PaintsADoubleFrameBeneathItsChildren) {
  QWidget Top;
  Top.resize(200, 100);
  auto* Panel = new TFramePanel(&Top);
  Panel->setGeometry(10, 10, 120, 60);
  Panel->SetColor(0xE0F0FF);
  auto* Child = new QWidget(Panel);
  // Without this a plain QWidget does not fill itself with its palette's Window colour, and the
  // red pixel would be missing.
  Child->setAutoFillBackground(true);
  QPalette Pal = Child->palette();
  Pal.setColor(QPalette::Window, Qt::red);
  Child->setPalette(Pal);
  Child->setGeometry(50, 20, 10, 10);
  Top.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Top, 10000));

  const QImage Shot = Panel->grab().toImage();
  const QRgb Outer = Rgb(TFramePanel::OuterFrameColor), White = qRgb(255, 255, 255), Fill = Rgb(0xE0F0FF);
  struct Point {
    int x, y;
    QRgb C;
  };
  // The 120 x 60 panel has its outer ring at 0 and 119 or 59, the white ring one pixel further in,
  // and the fill from 2 on. Point 55,25 lies inside the child, which covers 50 to 59 across and 20
  // to 29 down, so red there shows that the panel does not paint over it.
  for (const Point& P : {Point{0, 0, Outer}, Point{119, 59, Outer}, Point{60, 0, Outer}, Point{0, 30, Outer},
                         Point{1, 1, White}, Point{118, 58, White}, Point{1, 30, White}, Point{60, 58, White},
                         Point{118, 1, White}, Point{2, 2, Fill}, Point{117, 57, Fill}, Point{55, 25, qRgb(255, 0, 0)}})
    EXPECT_EQ(Px(Shot, P.x, P.y), P.C) << P.x << "," << P.y;
}

}  // namespace

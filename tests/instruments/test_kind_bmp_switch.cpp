// The bitmap switch: its pictures, its marked pictures under the pointer
// and what its clicks send to a peer over TCP.
#include "instruments/bmp_fixture.h"
#include "instruments/kinds/bmpswitch/uLXBMPSwitch.h"
#include "widgets/uImageBox.h"

namespace {

using BmpSwitch = KindEnv;

// As in the cast's contract, the pointer is taken for a TLXBmpSwitch without a check at run time.
TLXBmpSwitch* NewSwitch() { return static_cast<TLXBmpSwitch*>(TLXBmpSwitch::ElemCreate()); }

// The visible pictures, bottom to top: "0", "1", "0m", "1m".
std::string Shown(TLXBmpSwitch* S) {
  std::string Got;
  // The order of this list fixes the order of the names, so a marked picture over its plain one
  // reads "0+0m".
  const std::pair<TImageBox*, const char*> All[] = {
      {S->Pos0Image, "0"}, {S->Pos1Image, "1"}, {S->Pos0MarkedImage, "0m"}, {S->Pos1MarkedImage, "1m"}};
  for (const auto& [Box, Name] : All)
    if (Box->isVisibleTo(S)) Got += Got.empty() ? Name : std::string("+") + Name;
  return Got;
}

void Click(TLXBmpSwitch* S) {
  // The point lies inside the label of the built-in 43 x 76 picture. A much smaller position-0
  // picture would leave it outside, and the click would not count.
  WindowMouse::Press(S->CaptionLabel, Qt::LeftButton, QPoint(20, 30));
  WindowMouse::Release(S->CaptionLabel, Qt::LeftButton, QPoint(20, 30));
}

// The position-0 picture plus the frame on both sides gives the size: 43 + 2 * 6 = 55 by 76 + 2 *
// 6 = 88. The four pictures and the label share one rectangle, so switching between them moves
// nothing.
TEST_F(BmpSwitch, NewSwitchFollowsItsPositionZeroPicture) {
  TLXBmpSwitch* S = NewSwitch();
  EXPECT_EQ(S->Kind, 20u);
  EXPECT_EQ(S->TypeName, "LXBmpSwitch");
  EXPECT_EQ(S->ChannelMode, uint32_t(cmOutput));
  EXPECT_EQ(S->Denom, "Schalter");
  EXPECT_FALSE(S->ShowDenom);
  EXPECT_TRUE(S->CaptionLabel->text().isEmpty());
  EXPECT_EQ(S->size(), QSize(55, 88));
  for (TImageBox* Box : {S->Pos0Image, S->Pos1Image, S->Pos0MarkedImage, S->Pos1MarkedImage}) {
    EXPECT_EQ(Box->geometry(), QRect(6, 6, 43, 76));
    EXPECT_EQ(Box->Picture().size(), QSize(43, 76));
  }
  EXPECT_EQ(S->CaptionLabel->geometry(), QRect(6, 6, 43, 76));
  EXPECT_EQ(S->CaptionLabel->alignment(), Qt::AlignCenter);
  EXPECT_EQ(Shown(S), "0");
  EXPECT_TRUE(S->IsPos0);
  // A larger position-0 picture sizes the switch; the others are cut to it.
  S->SetFileImage1(WritePicture(Dir, QStringLiteral("big.png"), QSize(70, 40), Qt::gray).toStdString());
  EXPECT_EQ(S->size(), QSize(82, 52));
  EXPECT_EQ(S->Pos1Image->geometry(), QRect(6, 6, 70, 40));
  EXPECT_EQ(S->CaptionLabel->geometry(), QRect(6, 6, 70, 40));
  // The frame is counted again around the user's picture: 70 + 2 = 72 by 40 + 2 = 42.
  S->SetFrameWidth(1);
  EXPECT_EQ(S->size(), QSize(72, 42));
  EXPECT_EQ(S->Pos0MarkedImage->geometry(), QRect(1, 1, 70, 40));
}

// The position-0 file decides for both positions. While it is built in, both marked pictures show.
// Once the user gives one, a marked picture shows just when it has a file of its own, which is why
// "user position 0 with marked 1" is marked in position 1 alone. The plain picture stays visible
// beneath.
TEST_F(BmpSwitch, MarkedPictureFollowsThePointer) {
  const std::string Off = WritePicture(Dir, QStringLiteral("off.png"), QSize(43, 76), Qt::darkGray).toStdString();
  const std::string OffM = WritePicture(Dir, QStringLiteral("offm.png"), QSize(43, 76), Qt::cyan).toStdString();
  const std::string OnM = WritePicture(Dir, QStringLiteral("onm.png"), QSize(43, 76), Qt::magenta).toStdString();
  struct Row {
    const char* What;
    std::string File1, File3, File4;
    const char *Over0, *Over1;
  };
  const Row Rows[] = {
      {"built-in", "", "", "", "0+0m", "1+1m"},
      {"user position 0 alone", Off, "", "", "0", "1"},
      {"user position 0 with both marked", Off, OffM, OnM, "0+0m", "1+1m"},
      {"user position 0 with marked 1", Off, "", OnM, "0", "1+1m"},
      {"built-in position 0, user marked 0", "", OffM, "", "0+0m", "1+1m"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.What);
    TLXBmpSwitch* S = NewSwitch();
    S->move(100, 100);
    S->show();
    S->SetFileImage1(R.File1);
    S->SetFileImage3(R.File3);
    S->SetFileImage4(R.File4);
    WindowMouse::Away(S);
    EXPECT_EQ(Shown(S), "0");
    WindowMouse::Move(S->CaptionLabel, QPoint(20, 30));
    EXPECT_EQ(Shown(S), R.Over0);
    // The pointer stays on the switch, so the click has to change the marked picture together with
    // the plain one.
    Click(S);
    EXPECT_EQ(Shown(S), R.Over1);
    WindowMouse::Away(S);
    EXPECT_EQ(Shown(S), "1");
    WindowMouse::Move(S->CaptionLabel, QPoint(20, 30));
    Click(S);
    EXPECT_EQ(Shown(S), R.Over0);
    // Held and dragged off: the label hears of the leave after the release,
    // which is no click.
    WindowMouse::Press(S->CaptionLabel, Qt::LeftButton, QPoint(20, 30));
    // The button is still down, so Qt keeps the mouse with the label and the marked picture stays
    // until the release.
    WindowMouse::Move(S->CaptionLabel, QPoint(-80, 30));
    EXPECT_EQ(Shown(S), R.Over0);
    WindowMouse::Release(S->CaptionLabel, Qt::LeftButton, QPoint(-80, 30));
    EXPECT_EQ(Shown(S), "0");
    // The next row puts its switch at the same spot, where this one would get in the way of the
    // mouse.
    S->Free();
  }
}

// Setting a file while its position is the one shown must change the picture without another
// click, and must not switch back to position 0.
TEST_F(BmpSwitch, NewPictureOfTheShownPositionShowsAtOnce) {
  TLXBmpSwitch* S = NewSwitch();
  S->move(100, 100);
  S->show();
  CompileAndInit();
  Click(S);
  // With the pointer still over the switch, the built-in marked picture would cover the new one
  // and spoil both the list of names and the pixel.
  WindowMouse::Away(S);
  EXPECT_EQ(Shown(S), "1");
  S->SetFileImage2(WritePicture(Dir, QStringLiteral("on.png"), QSize(43, 76), Qt::green).toStdString());
  EXPECT_EQ(Shown(S), "1");
  EXPECT_EQ(PixelAt(S, 20, 40), MakeTColor(0, 255, 0));
  Shot(S, QStringLiteral("bmpswitch_user_on"));
}

TEST_F(BmpSwitch, Pictures) {
  TLXBmpSwitch* S = NewSwitch();
  S->move(100, 100);
  S->SetShowDenom(true);
  S->show();
  CompileAndInit();
  WindowMouse::Away(S);
  Shot(S, QStringLiteral("bmpswitch"));
  WindowMouse::Move(S->CaptionLabel, QPoint(20, 30));
  Shot(S, QStringLiteral("bmpswitch_hovered"));
  Click(S);
  WindowMouse::Away(S);
  EXPECT_EQ(Shown(S), "1");
  Shot(S, QStringLiteral("bmpswitch_on"));
  TLXBmpSwitch* U = NewSwitch();
  U->move(200, 100);
  U->SetFileImage1(WritePicture(Dir, QStringLiteral("off.png"), QSize(60, 30), QColor(0x80, 0x20, 0x20)).toStdString());
  U->SetFileImage2(WritePicture(Dir, QStringLiteral("on.png"), QSize(60, 30), QColor(0x20, 0x80, 0x20)).toStdString());
  U->show();
  Shot(U, QStringLiteral("bmpswitch_user"));
  // A new switch stands at position 0, so the colour of its first file is expected. The point lies
  // within the 60 x 30 picture behind the frame of 6.
  EXPECT_EQ(PixelAt(U, 30, 20), MakeTColor(0x80, 0x20, 0x20));
}

// A switch on channel 5 and a peer.
class BmpSwitchNet : public BmpNetEnv {
 protected:
  TLXBmpSwitch* Place() {
    TLXBmpSwitch* S = NewSwitch();
    S->move(100, 100);
    S->SetSource("#5");
    S->show();
    return S;
  }
};

// The new position, 1 or 0, is appended as a digit. Free text gets it at the end and goes out with
// S: "LAMP" becomes "LAMP1". A free number is multiplied by ten and the digit added, so 12 gives
// 121 and 120, 0.5 gives 6 and 5, and 0.25 gives 3.5 and 2.5.
TEST_F(BmpSwitchNet, ClicksSendTheNewPosition) {
  struct Row {
    const char* What;
    uint32_t Mode;
    const char* Text;
    double Number;
    char Separator;
    const char *First, *Second;
  };
  const Row Rows[] = {
      {"standard", TLXBmpSwitch::swStandard, "", 0, '.', "#5F1;", "#5F0;"},
      {"text", TLXBmpSwitch::swFreeText, "LAMP", 0, '.', "#5SLAMP1;", "#5SLAMP0;"},
      {"empty text", TLXBmpSwitch::swFreeText, "", 0, '.', "#5S1;", "#5S0;"},
      {"number", TLXBmpSwitch::swFreeNumber, "", 12, '.', "#5F121;", "#5F120;"},
      {"half", TLXBmpSwitch::swFreeNumber, "", 0.5, '.', "#5F6;", "#5F5;"},
      {"fraction, comma", TLXBmpSwitch::swFreeNumber, "", 0.25, ',', "#5F3,5;", "#5F2,5;"},
  };
  TLXBmpSwitch* S = Place();
  ConnectPeer();
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.What);
    UseSeparator(R.Separator);
    S->SetMode(int(R.Mode));
    S->SetFreeText(R.Text);
    S->SetFreeNumber(R.Number);
    // Two clicks in each row bring the switch back to position 0, so each row starts from the same
    // position on the one switch.
    Click(S);
    EXPECT_FALSE(S->IsPos0);
    EXPECT_EQ(SentSoFar(), R.First);
    Click(S);
    EXPECT_TRUE(S->IsPos0);
    EXPECT_EQ(SentSoFar(), R.Second);
  }
  // Press and release alone, the right button and a release beside the
  // switch send nothing and leave the position.
  WindowMouse::Press(S->CaptionLabel, Qt::RightButton, QPoint(20, 30));
  WindowMouse::Release(S->CaptionLabel, Qt::RightButton, QPoint(20, 30));
  WindowMouse::Press(S->CaptionLabel, Qt::LeftButton, QPoint(20, 30));
  // Y 200 is below the 76 high label. The press was on the switch, but a click needs the release
  // there too.
  WindowMouse::Release(S->CaptionLabel, Qt::LeftButton, QPoint(20, 200));
  EXPECT_TRUE(S->IsPos0);
  EXPECT_EQ(SentSoFar(), "");
  // Two quick clicks are two clicks.
  S->SetMode(TLXBmpSwitch::swStandard);
  // Qt reports the second press of a quick pair as a double click and not as a plain press. It has
  // to toggle and send all the same, or the switch would stop at position 1.
  RealDoubleClick(S->CaptionLabel);
  EXPECT_TRUE(S->IsPos0);
  EXPECT_EQ(SentSoFar(), "#5F1;#5F0;");
}

// The position changes with or without a connection, and what was not sent is not made up for
// later. After the unsent 1, the next click goes back to 0 and the peer gets that 0 as its first
// telegram.
TEST_F(BmpSwitchNet, DisconnectedClickTogglesAndSendsNothing) {
  TLXBmpSwitch* S = Place();
  CompileAndInit();
  Click(S);
  EXPECT_FALSE(S->IsPos0);
  // The click that could not be sent leaves a single flash, with the value 2.
  EXPECT_EQ(FlashesOn(S), std::vector<int>{2});
  // The device missed that; the next click sends the position it toggles to.
  ConnectPeer();
  Click(S);
  EXPECT_TRUE(S->IsPos0);
  EXPECT_EQ(SentSoFar(), "#5F0;");
}

}  // namespace

// The bitmap button: its pictures as the pointer and the buttons go, and
// what each mode sends to a peer over TCP.
#include "instruments/bmp_fixture.h"
#include "instruments/kinds/bmpbutton/uLXBMPButton.h"
#include "widgets/uImageBox.h"

namespace {

using BmpButton = KindEnv;

// The static_cast is not checked at run time, so ElemCreate has to deliver a TLXBmpButton here.
// The caller gets a plain pointer.
TLXBmpButton* NewButton() { return static_cast<TLXBmpButton*>(TLXBmpButton::ElemCreate()); }

// Which of the three pictures is visible: "up", "down", "over", or a list
// when it is not exactly one.
std::string Shown(TLXBmpButton* B) {
  // isVisibleTo(B) asks whether a box would be seen if B itself were shown, so this works before
  // show() too, as the next test needs. Several visible boxes are joined: up and over together
  // give "up+over", none gives an empty string. A match with "up" therefore also proves that the
  // other two are hidden.
  std::string S;
  const std::pair<TImageBox*, const char*> All[] = {{B->UpImage, "up"}, {B->DownImage, "down"}, {B->OverImage, "over"}};
  for (const auto& [Box, Name] : All)
    if (Box->isVisibleTo(B)) S += S.empty() ? Name : std::string("+") + Name;
  return S;
}

TEST_F(BmpButton, NewButtonFollowsItsUpPicture) {
  TLXBmpButton* B = NewButton();
  EXPECT_EQ(B->Kind, 19u);
  EXPECT_EQ(B->TypeName, "LXBmpButton");
  EXPECT_EQ(B->LXFileLoadSet->Name, "LXBMPBUTTON");
  EXPECT_EQ(B->ChannelMode, uint32_t(cmOutput));
  EXPECT_FALSE(B->IsDisplay);
  EXPECT_EQ(B->Denom, "Taster");
  EXPECT_TRUE(B->ShowDenom);
  EXPECT_EQ(B->CaptionLabel->text(), QStringLiteral("Taster"));
  EXPECT_EQ(B->CaptionLabel->alignment(), Qt::AlignCenter);
  // The element is its up picture plus the frame on both sides: 86 + 2 * 6 = 98 wide and 28 + 2 *
  // 6 = 40 high.
  EXPECT_EQ(B->size(), QSize(98, 40));
  for (TImageBox* Box : {B->UpImage, B->DownImage, B->OverImage}) {
    EXPECT_EQ(Box->geometry(), QRect(6, 6, 86, 28));
    EXPECT_EQ(Box->Picture().size(), QSize(86, 28));
  }
  EXPECT_EQ(B->CaptionLabel->geometry(), QRect(6, 6, 86, 28));
  EXPECT_EQ(Shown(B), "up");
  // A thinner frame shrinks the element and leaves the picture's size alone: 86 + 2 * 2 = 90 by 28
  // + 2 * 2 = 32, with every box starting at (2, 2).
  B->SetFrameWidth(2);
  EXPECT_EQ(B->size(), QSize(90, 32));
  EXPECT_EQ(B->DownImage->geometry(), QRect(2, 2, 86, 28));
  struct Row {
    bool Denom, Source;
    const char* Caption;
  };
  // The caption joins name and source with " >> ". With the name switched off the arrow stays in
  // front of the source, and with both off the caption is empty.
  B->SetSource("#5");
  for (const Row& R : {Row{true, true, "Taster >> #5"}, Row{false, true, ">> #5"}, Row{true, false, "Taster"},
                       Row{false, false, ""}}) {
    B->SetShowDenom(R.Denom);
    B->SetShowSource(R.Source);
    EXPECT_EQ(B->CaptionLabel->text(), QString::fromUtf8(R.Caption));
  }
}

// With the pointer moved through the window system: Qt holds the label's
// leave back while a button is held on it.
TEST_F(BmpButton, PicturesFollowPointerAndButtons) {
  // The sizes differ on purpose of the check: the element must take its size from the up picture
  // alone. With 120x50 it becomes 132x62, and neither the 60x20 over picture nor a 120x50 down
  // picture on its own may change it.
  const QString Up = WritePicture(Dir, QStringLiteral("up.png"), QSize(120, 50), Qt::darkGreen);
  const QString Down = WritePicture(Dir, QStringLiteral("down.png"), QSize(120, 50), Qt::darkRed);
  const QString Over = WritePicture(Dir, QStringLiteral("over.png"), QSize(60, 20), Qt::yellow);
  struct Step {
    // Press and Release act at the last position a move step set, so a Release after LeaveFrame
    // happens outside the element. LeaveFrame goes beyond the frame, OffLabel stops inside it.
    enum { Enter, Leave, Press, Release, RightPress, RightRelease, LeaveFrame, OffLabel } Do;
    const char* Shows;
  };
  struct Row {
    const char* What;
    QString Up, Down, Over;
    QSize Size;
    std::vector<Step> Steps;
  };
  // The right button shows the down picture just as the left one does, whether or not the mode
  // sends anything for it.
  const std::vector<Step> Usual = {{Step::Enter, "over"},      {Step::Press, "down"},        {Step::Release, "over"},
                                   {Step::RightPress, "down"}, {Step::RightRelease, "over"}, {Step::Leave, "up"}};
  // Pressed and dragged off: the down picture stays while the button is
  // held, the release there brings back the up picture.
  const std::vector<Step> DraggedOff = {
      {Step::Enter, "over"}, {Step::Press, "down"}, {Step::LeaveFrame, "down"}, {Step::Release, "up"}};
  // Into the frame around the label: still over the element.
  const std::vector<Step> IntoFrame = {{Step::Enter, "over"}, {Step::OffLabel, "over"}, {Step::Leave, "up"}};
  // Once the user gives an up picture, the built-in down and over pictures are no longer used: a
  // missing one is replaced by the picture shown without it. So up and over alone show "over"
  // during a press, and up alone shows "up" throughout.
  const Row Rows[] = {
      {"built-in", {}, {}, {}, {98, 40}, Usual},
      {"built-in, dragged off", {}, {}, {}, {98, 40}, DraggedOff},
      {"built-in, into the frame", {}, {}, {}, {98, 40}, IntoFrame},
      {"user up alone",
       Up,
       {},
       {},
       {132, 62},
       {{Step::Enter, "up"}, {Step::Press, "up"}, {Step::Release, "up"}, {Step::Leave, "up"}}},
      {"user up and down",
       Up,
       Down,
       {},
       {132, 62},
       {{Step::Enter, "up"}, {Step::Press, "down"}, {Step::Release, "up"}, {Step::Leave, "up"}}},
      {"user up and over",
       Up,
       {},
       Over,
       {132, 62},
       {{Step::Enter, "over"}, {Step::Press, "over"}, {Step::Release, "over"}, {Step::Leave, "up"}}},
      // A built-in up picture with the user's down picture: the user's is shown.
      {"user down alone", {}, Down, {}, {98, 40}, Usual},
  };
  // Each row builds its own button and frees it at the end, so no picture or pressed state carries
  // over to the next row.
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.What);
    TLXBmpButton* B = NewButton();
    B->move(100, 100);
    B->show();
    // Rows without a user picture pass an empty name, which stands for the built-in one. The
    // setters run after show(), so the size must also follow on a visible element.
    B->SetFileImageUp(R.Up.toStdString());
    B->SetFileImageDown(R.Down.toStdString());
    B->SetFileImageOver(R.Over.toStdString());
    EXPECT_EQ(B->size(), R.Size);
    EXPECT_EQ(B->CaptionLabel->size(), R.Size - QSize(12, 12));
    // The row before had its button at the same place and may have left the pointer there. Without
    // this the new button could start hovered and not show "up".
    WindowMouse::Away(B);
    EXPECT_EQ(Shown(B), "up");
    QWidget* L = B->CaptionLabel;
    const QPoint Mid = L->rect().center();
    QPoint Last = Mid;
    for (const Step& S : R.Steps) {
      switch (S.Do) {
        case Step::Enter:
          WindowMouse::Move(L, Mid);
          Last = Mid;
          break;
        // Last is not changed here, so a step list that presses after Leave would need an Enter
        // first.
        case Step::Leave: WindowMouse::Away(B); break;
        case Step::Press: WindowMouse::Press(L, Qt::LeftButton, Last); break;
        case Step::Release: WindowMouse::Release(L, Qt::LeftButton, Last); break;
        case Step::RightPress: WindowMouse::Press(L, Qt::RightButton, Last); break;
        case Step::RightRelease: WindowMouse::Release(L, Qt::RightButton, Last); break;
        case Step::LeaveFrame:
          // The label starts 6 pixels inside the element, so label x -60 is element x -54, well
          // outside.
          Last = QPoint(-60, Mid.y());
          WindowMouse::Move(L, Last);
          break;
        case Step::OffLabel:
          // Label x -3 is element x 3, inside the 6 pixel frame.
          Last = QPoint(-3, Mid.y());  // in the frame
          WindowMouse::Move(L, Last);
          break;
      }
      // The index is counted from 0 and comes from the address of S, so S must stay a reference
      // into R.Steps. A copy would make the subtraction meaningless.
      EXPECT_EQ(Shown(B), S.Shows) << "after step " << (&S - R.Steps.data());
    }
    B->Free();
  }
}

TEST_F(BmpButton, Pictures) {
  TLXBmpButton* B = NewButton();
  B->move(100, 100);
  B->show();
  WindowMouse::Away(B);
  Shot(B, QStringLiteral("bmpbutton"));
  WindowMouse::Move(B->CaptionLabel, QPoint(20, 10));
  // Checking the picture before each shot makes sure the hovered and pressed shots are taken in
  // the state they are named after.
  EXPECT_EQ(Shown(B), "over");
  Shot(B, QStringLiteral("bmpbutton_hovered"));
  WindowMouse::Press(B->CaptionLabel, Qt::LeftButton, QPoint(20, 10));
  EXPECT_EQ(Shown(B), "down");
  Shot(B, QStringLiteral("bmpbutton_pressed"));
  WindowMouse::Release(B->CaptionLabel, Qt::LeftButton, QPoint(20, 10));
  TLXBmpButton* U = NewButton();
  // The first button ends at x = 100 + 98 = 198, so the two do not overlap.
  U->move(250, 100);
  U->SetFileImageUp(
      WritePicture(Dir, QStringLiteral("up.png"), QSize(120, 50), QColor(0x20, 0x60, 0x20)).toStdString());
  U->SetDenom("Eigenes Bild");
  U->show();
  Shot(U, QStringLiteral("bmpbutton_user"));
  // Point (10, 10) is 4 pixels inside the picture, near its corner and clear of the centred
  // caption, while (2, 2) is still in the 6 pixel frame.
  EXPECT_EQ(PixelAt(U, 10, 10), MakeTColor(0x20, 0x60, 0x20));
  EXPECT_EQ(PixelAt(U, 2, 2), TColor(0xC0C0C0));  // the frame
}

// A button on channel 5 and a peer.
class BmpButtonNet : public BmpNetEnv {};

TEST_F(BmpButtonNet, EveryModeSendsOnItsOwnEvents) {
  TLXBmpButton* B = NewButton();
  B->move(100, 100);
  B->SetSource("#5");
  // Both free values are set for all modes, so the standard rows also show that they are ignored
  // there: "#5F1;" and not "#5F7;".
  B->SetFreeText("go");
  B->SetFreeNumber(7);
  B->show();
  ConnectPeer();
  QWidget* L = B->CaptionLabel;
  const QPoint On = L->rect().center();
  // Left of the label and its frame, so a release here is no longer over the button.
  const QPoint Off(-80, On.y());
  enum Event { LeftClick, RightClick, LeftPress, LeftRelease, LeftDragOff, RightDragOff };
  struct Row {
    uint32_t Mode;
    Event Do;
    const char* Sent;
  };
  // The row order matters: LeftPress leaves the button held and the LeftRelease row below it lets
  // go. Standard and the free modes send once, when the left button is released over the element,
  // and dragging off cancels it. Double notify sends 1 on press and 0 on release for either
  // button, and the 0 goes out even when the release is outside.
  const Row Rows[] = {
      {TLXBmpButton::bmStandard, LeftClick, "#5F1;"},
      {TLXBmpButton::bmStandard, RightClick, ""},
      {TLXBmpButton::bmStandard, LeftPress, ""},
      {TLXBmpButton::bmStandard, LeftRelease, "#5F1;"},
      {TLXBmpButton::bmStandard, LeftDragOff, ""},
      {TLXBmpButton::bmStandard, RightDragOff, ""},
      {TLXBmpButton::bmDoubleNotify, LeftClick, "#5F1;#5F0;"},
      {TLXBmpButton::bmDoubleNotify, RightClick, "#5F1;#5F0;"},
      {TLXBmpButton::bmDoubleNotify, LeftPress, "#5F1;"},
      {TLXBmpButton::bmDoubleNotify, LeftRelease, "#5F0;"},
      {TLXBmpButton::bmDoubleNotify, LeftDragOff, "#5F1;#5F0;"},
      {TLXBmpButton::bmDoubleNotify, RightDragOff, "#5F1;#5F0;"},
      {TLXBmpButton::bmFreeText, LeftClick, "#5Sgo;"},
      {TLXBmpButton::bmFreeText, RightClick, ""},
      {TLXBmpButton::bmFreeText, LeftPress, ""},
      {TLXBmpButton::bmFreeText, LeftRelease, "#5Sgo;"},
      {TLXBmpButton::bmFreeText, LeftDragOff, ""},
      {TLXBmpButton::bmFreeText, RightDragOff, ""},
      {TLXBmpButton::bmFreeNumber, LeftClick, "#5F7;"},
      {TLXBmpButton::bmFreeNumber, RightClick, ""},
      {TLXBmpButton::bmFreeNumber, LeftPress, ""},
      {TLXBmpButton::bmFreeNumber, LeftRelease, "#5F7;"},
      {TLXBmpButton::bmFreeNumber, LeftDragOff, ""},
      {TLXBmpButton::bmFreeNumber, RightDragOff, ""},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << "mode " << R.Mode << ", event " << int(R.Do));
    B->SetMode(int(R.Mode));
    // This brings the pointer back after a drag off. In a LeftRelease row the button is still
    // held, and the move stays on the label, so the click remains valid.
    WindowMouse::Move(L, On);
    switch (R.Do) {
      case LeftClick:
      case RightClick: {
        const Qt::MouseButton Button = R.Do == LeftClick ? Qt::LeftButton : Qt::RightButton;
        WindowMouse::Press(L, Button, On);
        WindowMouse::Release(L, Button, On);
        break;
      }
      case LeftPress: WindowMouse::Press(L, Qt::LeftButton, On); break;
      case LeftRelease:  // of the press in the row before
        WindowMouse::Release(L, Qt::LeftButton, On);
        break;
      case LeftDragOff:
      case RightDragOff: {
        const Qt::MouseButton Button = R.Do == LeftDragOff ? Qt::LeftButton : Qt::RightButton;
        WindowMouse::Press(L, Button, On);
        WindowMouse::Move(L, Off);
        WindowMouse::Release(L, Button, Off);
        break;
      }
    }
    // The expected text covers one row only: after "#5F1;" for the press, the release row expects
    // just "#5F0;". So the sent text has to be fetched in every row, also where nothing is
    // expected.
    EXPECT_EQ(SentSoFar(), R.Sent);
  }
}

TEST_F(BmpButtonNet, FreeValuesGoOutAsTheyAre) {
  TLXBmpButton* B = NewButton();
  B->move(100, 100);
  B->SetSource("#5");
  B->show();
  ConnectPeer();
  struct Row {
    const char* What;
    uint32_t Mode;
    const char* Text;
    double Number;
    char Separator;
    const char* Sent;
  };
  // The number uses the current decimal separator, so 2.5 goes out as "2,5", and -0.125 keeps all
  // its decimals. An empty text still sends a command, and blanks are sent without quotes.
  const Row Rows[] = {
      {"number, comma", TLXBmpButton::bmFreeNumber, "", 2.5, ',', "#5F2,5;"},
      {"number, point", TLXBmpButton::bmFreeNumber, "", -0.125, '.', "#5F-0.125;"},
      {"empty text", TLXBmpButton::bmFreeText, "", 0, '.', "#5S;"},
      {"text with blanks", TLXBmpButton::bmFreeText, "Tor auf", 0, '.', "#5STor auf;"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.What);
    // Set before the press, since the number is written with the separator in force when it is
    // sent.
    UseSeparator(R.Separator);
    B->SetMode(int(R.Mode));
    B->SetFreeText(R.Text);
    B->SetFreeNumber(R.Number);
    WindowMouse::Press(B->CaptionLabel, Qt::LeftButton, QPoint(10, 10));
    WindowMouse::Release(B->CaptionLabel, Qt::LeftButton, QPoint(10, 10));
    EXPECT_EQ(SentSoFar(), R.Sent);
  }
}

// Disconnected, the pictures still follow and a double notify flashes twice.
TEST_F(BmpButtonNet, DisconnectedPressAndReleaseEachFlash) {
  TLXBmpButton* B = NewButton();
  B->move(100, 100);
  B->SetSource("#5");
  B->SetMode(TLXBmpButton::bmDoubleNotify);
  B->show();
  // There is no ConnectPeer here, so the element is compiled and set up while the connection is
  // still missing.
  CompileAndInit();
  WindowMouse::Away(B);
  WindowMouse::Move(B->CaptionLabel, QPoint(10, 10));
  WindowMouse::Press(B->CaptionLabel, Qt::LeftButton, QPoint(10, 10));
  EXPECT_EQ(Shown(B), "down");
  WindowMouse::Release(B->CaptionLabel, Qt::LeftButton, QPoint(10, 10));
  EXPECT_EQ(Shown(B), "over");
  // One entry for the press and one for the release; 2 is the flash of a command that found no
  // connection.
  EXPECT_EQ(FlashesOn(B), (std::vector<int>{2, 2}));
}

}  // namespace

// The switch bar: its layout, what a click sends per mode over a real port,
// what a peer's control values and the value reset do to the switches, and
// its project-file section.
#include <QTest>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "core/uConvert.h"
#include "instruments/kinds/switch/uLXSwitch.h"
#include "instruments/kinds_fixture.h"
#include "instruments/sender_net_fixture.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uGuiDispatcher.h"

namespace {

using SwitchBar = KindEnv;

// The null check lets a failed creation reach the caller's assertion instead of crashing here.
TLXSwitch* NewBar(int Qty = 2) {
  auto* S = MakeKind<TLXSwitch>("LXSwitch");
  if (S) S->SetSwitchQty(Qty);
  return S;
}

// Takes only the switches in use. The bar keeps all its switch widgets at any count and hides the
// rest, so their geometry would mislead.
std::vector<QRect> SwitchBounds(const TLXSwitch* S) {
  std::vector<QRect> R;
  for (int I = 0; I < S->SwitchQty; ++I) R.push_back(S->Switches[size_t(I)]->geometry());
  return R;
}

// Goes through all the switches, not just the first SwitchQty, so that one left visible by mistake
// is counted. isVisibleTo also works while the bar itself is not on screen.
int VisibleSwitches(const TLXSwitch* S) {
  int N = 0;
  for (const TSwitch* W : S->Switches) N += W->isVisibleTo(S) ? 1 : 0;
  return N;
}

// The value reset of the main window: every element of the sheet, the
// hidden sub-elements included.
void ResetValues() {
  for (TLXElement* E : TestHost()->Active->ElementList) E->ResetToInitial();
}

// Pins the state the other tests start from: two switches, switch 0 pressed, and a hidden nested
// element that receives the control values.
TEST_F(SwitchBar, NewBarHasTwoSwitchesWithSwitchZeroPressed) {
  TLXSwitch* S = NewBar();
  ASSERT_NE(S, nullptr);
  EXPECT_EQ(S->size(), QSize(120, 50));
  EXPECT_EQ(S->Kind, 7u);
  EXPECT_EQ(S->ChannelMode, uint32_t(cmOutput));
  EXPECT_FALSE(S->IsDisplay);
  EXPECT_EQ(S->InitialValue, 1);
  EXPECT_EQ(S->Frame->BrushColor(), TColor(0xEEEEEE));
  EXPECT_TRUE(S->ShowAnim.load());
  EXPECT_EQ(S->Switches[0]->Caption(), QStringLiteral("Aus"));
  EXPECT_EQ(S->Switches[1]->Caption(), QStringLiteral("Ein"));
  EXPECT_TRUE(S->Switches[2]->Caption().isEmpty());
  EXPECT_EQ(S->PressedBits(), 1u);
  EXPECT_EQ(VisibleSwitches(S), 2);
  for (int I = 0; I < TLXSwitch::MaxSwitches; ++I) EXPECT_EQ(S->Switches[size_t(I)]->Tag, I);
  // Inside the 6 pixel inset, 120 - 12 = 108 is split into two widths of 54, and 50 - 12 = 38 is
  // the height.
  EXPECT_EQ(SwitchBounds(S), (std::vector<QRect>{{6, 6, 54, 38}, {60, 6, 54, 38}}));
  ASSERT_NE(S->ControlElement, nullptr);
  EXPECT_EQ(S->ControlElement->TypeName, "LXSwitchCntrlCH");
  EXPECT_EQ(S->ControlElement->ChannelMode, uint32_t(cmNumericIn));
  EXPECT_TRUE(S->ControlElement->IsNested);
  EXPECT_FALSE(S->ControlElement->isVisibleTo(S));
}

// The count is held between 1 and 10, and a change of count divides the same inner width anew
// without resizing the bar.
TEST_F(SwitchBar, CountIsClampedAndTheFirstSwitchesTakeTheRest) {
  TLXSwitch* S = NewBar();
  // A width of 112 leaves 100 inside the insets, which makes the shares easy to follow.
  S->resize(112, 50);
  struct Row {
    int Set, Qty;
    std::vector<int> Widths;
  };
  // 100 / 7 is 14 with 2 left over, so the first two switches are 15 wide: 2 * 15 + 5 * 14 = 100.
  // The counts 0 and 14 are clamped to 1 and 10.
  const Row Rows[] = {
      {3, 3, {34, 33, 33}},
      {0, 1, {100}},
      {14, 10, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},
      {4, 4, {25, 25, 25, 25}},
      {7, 7, {15, 15, 14, 14, 14, 14, 14}},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Set);
    S->SetSwitchQty(R.Set);
    EXPECT_EQ(S->SwitchQty, R.Qty);
    EXPECT_EQ(VisibleSwitches(S), R.Qty);
    std::vector<int> Widths;
    // Follows the left edge from switch to switch, so a gap or an overlap fails even when the
    // widths are right.
    int Left = 6;
    for (const QRect& B : SwitchBounds(S)) {
      Widths.push_back(B.width());
      EXPECT_EQ(B.left(), Left);
      EXPECT_EQ(B.top(), 6);
      EXPECT_EQ(B.height(), 38);
      Left += B.width();
    }
    EXPECT_EQ(Widths, R.Widths);
  }
}

// Turning the bar recomputes its outer size from the switch size, keeps the top left corner, and
// gives back the old size when turned again.
TEST_F(SwitchBar, OrientationKeepsEachSwitchsSize) {
  TLXSwitch* S = NewBar(3);
  // 132 - 12 = 120 gives three switches of 40 x 30. As a column they need 40 + 12 = 52 by 3 * 30 +
  // 12 = 102.
  S->setGeometry(10, 20, 132, 42);
  ASSERT_EQ(S->Switches[0]->size(), QSize(40, 30));
  S->SetIsVert(1);
  EXPECT_EQ(S->geometry(), QRect(10, 20, 52, 102));
  EXPECT_EQ(SwitchBounds(S), (std::vector<QRect>{{6, 6, 40, 30}, {6, 36, 40, 30}, {6, 66, 40, 30}}));
  S->SetIsVert(1);  // the same value changes nothing
  EXPECT_EQ(S->size(), QSize(52, 102));
  S->SetIsVert(0);
  EXPECT_EQ(S->geometry(), QRect(10, 20, 132, 42));
  EXPECT_EQ(SwitchBounds(S), (std::vector<QRect>{{6, 6, 40, 30}, {46, 6, 40, 30}, {86, 6, 40, 30}}));
  // A column shares out the spare pixels like a row.
  S->SetIsVert(1);
  // 104 - 12 = 92 is 30 for each of the three with 2 left over, so the upper two switches are 31
  // high.
  S->resize(52, 104);
  EXPECT_EQ(SwitchBounds(S), (std::vector<QRect>{{6, 6, 40, 31}, {6, 37, 40, 31}, {6, 68, 40, 30}}));
}

// Unlike the string send, the bar grows by the caption line and shrinks by it again, so the
// switches keep their size. An error in one direction would add up over the rows.
TEST_F(SwitchBar, CaptionLineAddsToTheHeightAndGoesAgainExactly) {
  TLXSwitch* S = NewBar();
  S->SetDenom("Valve");
  S->SetSource("#5");
  const int Line = GetTextHeight(S->CaptionLabel->font()) + 4;
  struct Row {
    bool Denom, Source;
    const char* Text;
  };
  // The equals sign comes with the source, so it stays when the name is hidden. Between the second
  // and third row both flags are off for a moment, so the line is removed and added again.
  const Row Rows[] = {{true, true, "Valve=#5"}, {true, false, "Valve"}, {false, true, "=#5"}, {false, false, ""}};
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Text);
    S->SetShowDenom(R.Denom);
    S->SetShowSource(R.Source);
    const bool Shown = R.Denom || R.Source;
    EXPECT_EQ(S->CaptionLabel->text().toStdString(), R.Text);
    EXPECT_EQ(S->CaptionLabel->isVisibleTo(S), Shown);
    EXPECT_EQ(S->CaptionHeight, Shown ? Line : 0);
    // Measured from the original 50 and not from the row before, so height that piles up is
    // noticed.
    EXPECT_EQ(S->height(), 50 + S->CaptionHeight);
    if (Shown) {
      EXPECT_EQ(S->CaptionLabel->pos(), QPoint(10, 8));
    }
    // The switches keep their place below the caption and their size.
    EXPECT_EQ(S->Switches[0]->geometry(), QRect(6, 6 + S->CaptionHeight, 54, 38));
  }
  // Name shown in a column: the column grows downwards the same way.
  S->SetSwitchQty(3);
  S->SetIsVert(1);
  const QSize Column = S->size();
  S->SetShowDenom(true);
  EXPECT_EQ(S->size(), Column + QSize(0, Line));
  S->SetShowDenom(false);
  EXPECT_EQ(S->size(), Column);
}

// The caption setter and getter take their switch from the global IndexedPropertyIndex, which must
// be set before each call. An index at or above the count is ignored.
TEST_F(SwitchBar, CaptionsOnlyForSwitchesInUse) {
  TLXSwitch* S = NewBar(3);
  struct Row {
    uint32_t Index;
    const char* Text;
    bool Taken;
  };
  const Row Rows[] = {{2, "Drei", true}, {3, "Vier", false}, {9, "Zehn", false}, {1000, "x", false}};
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Index);
    IndexedPropertyIndex = R.Index;
    S->SetCaption(R.Text);
    std::string Got;
    // Index 1000 lies beyond the ten switches, so only the setter is tried with it; the caption is
    // read back for indexes within the array.
    if (R.Index < 10) {
      S->GetCaption(Got);
      EXPECT_EQ(Got == R.Text, R.Taken);
    }
  }
}

// ---------------------------------------------------------------- sending

class SwitchBarNet : public SenderNetEnv {};

// The number after F depends on the mode: the switch's index for smXor, the index times 10 plus 1
// for on or 0 for off for smSwitchbar, and all pressed bits for smDipSwitch.
TEST_F(SwitchBarNet, ClicksSendPerMode) {
  TLXSwitch* S = NewBar(4);
  S->SetSource("#5");
  ConnectPeer();
  struct Click {
    int Switch;
    const char* Sent;  // nothing for an empty text
    uint32_t Pressed;
  };
  struct Row {
    int Mode;
    std::vector<Click> Clicks;
  };
  // Traced from switch 0 pressed: clicking 2 sends 2, and clicking it again changes nothing and
  // sends nothing. As a switch bar, 2 goes on as 21 and off as 20, and 0 goes on as 01, written 1.
  // The dip switches then hold 0b0011, so clicking 1 leaves 1 and clicking 2 gives 0b0101, which
  // is 5.
  const Row Rows[] = {
      {TLXSwitch::smXor, {{2, "#5F2;", 0b0100}, {2, "", 0b0100}, {1, "#5F1;", 0b0010}}},
      // Each mode starts from the switches the one before left.
      {TLXSwitch::smSwitchbar, {{2, "#5F21;", 0b0110}, {2, "#5F20;", 0b0010}, {0, "#5F1;", 0b0011}}},
      {TLXSwitch::smDipSwitch, {{1, "#5F1;", 0b0001}, {2, "#5F5;", 0b0101}}},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Mode);
    S->SetMode(R.Mode);
    // Joins the row's expected commands, so that one read checks their order as well.
    std::string Want;
    for (const Click& C : R.Clicks) {
      QTest::mouseClick(S->Switches[size_t(C.Switch)], Qt::LeftButton);
      EXPECT_EQ(S->PressedBits(), C.Pressed) << C.Switch;
      Want += C.Sent;
    }
    // A click that sends nothing shows in the bytes that follow it.
    EXPECT_EQ(ReadUntil(Want), Want);
  }
}

// A click changes the switches whether or not a command goes out; the flash alone tells how the
// send ended.
TEST_F(SwitchBarNet, SwitchesChangeAlsoWhenNothingCanBeSent) {
  TLXSwitch* Off = NewBar(3);
  Off->SetSource("#5");
  TLXSwitch* Bad = NewBar(3);
  Bad->SetSource("#5+#6");
  TLXSwitch* Empty = NewBar(3);
  TLXSwitch* Quiet = NewBar(3);
  Quiet->SetSource("#5+#6");
  Quiet->SetShowAnim(false);
  CompileAndInit();
  // Clicked before ConnectPeer, so the flash is the one for no connection, yet switch 2 takes over
  // from switch 0.
  QTest::mouseClick(Off->Switches[2], Qt::LeftButton);
  EXPECT_EQ(FlashesOn(Off), std::vector<int>{2});
  EXPECT_EQ(Off->PressedBits(), 0b100u);

  auto* Good = NewBar(3);
  Good->SetSource("#5");
  ConnectPeer();
  struct Row {
    TLXSwitch* Bar;
    std::vector<int> Flashes;
  };
  // An empty source flashes 3 just like the formula, and Quiet has the formula too but its
  // animation is off.
  for (const Row& R : {Row{Bad, {3}}, Row{Empty, {3}}, Row{Quiet, {}}, Row{Good, {1}}}) {
    // In this mode the click adds switch 1 to the pressed switch 0, giving 0b011. The good bar
    // therefore sends 3.
    R.Bar->SetMode(TLXSwitch::smDipSwitch);
    QTest::mouseClick(R.Bar->Switches[1], Qt::LeftButton);
    EXPECT_EQ(FlashesOn(R.Bar), R.Flashes);
    EXPECT_EQ(R.Bar->PressedBits(), 0b011u);
  }
  // Only the good bar's command went out.
  EXPECT_EQ(ReadUntil("#5F3;"), "#5F3;");
}

// ---------------------------------------------------------------- control channel

// The control definition "#7+sqrt(#8)" lets a thread deliver any number,
// NaN included, through the channel store.
class SwitchBarControl : public SwitchBar {
 protected:
  // With the initial value 0 a reset leaves nothing pressed, except for the radio buttons, where
  // switch 0 is pressed.
  TLXSwitch* Bar(int Mode) {
    TLXSwitch* S = NewBar(4);
    S->SetMode(Mode);
    S->SetControlSource("#7+sqrt(#8)");
    S->SetInitVal(0);
    return S;
  }

  // Delivers V from a thread of its own, as a port's receive thread does,
  // and waits until the GUI thread has worked through what it was handed.
  static void Deliver(double V) {
    std::thread Port([V] {
      // The root of -1 makes the whole formula NaN, whatever #7 holds.
      if (std::isnan(V)) {
        Terminal->ProcessCommand("#7F0;", nullptr, false);
        Terminal->ProcessCommand("#8F-1;", nullptr, true);
      } else {
        // Sets #8 back to 0, since it may still hold the -1 of an earlier NaN; the formula then
        // gives V itself.
        Terminal->ProcessCommand("#8F0;", nullptr, false);
        Terminal->ProcessCommand("#7F" + FloatToStrSep(V) + ";", nullptr, true);
      }
    });
    // Once the thread has ended, the value has been handed over, so the marker posted below lines
    // up behind it.
    Port.join();
    // Handed-over work runs in order: after this marker, the value has run.
    std::atomic<bool> Done{false};
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(GuiPost([&Done] { Done = true; }));
    ASSERT_TRUE(QTest::qWaitFor([&Done] { return Done.load(); }, 10000));
  }
};

// Three bars with the same control definition get each value, so one delivery shows how every mode
// reads it.
TEST_F(SwitchBarControl, PeerSetsTheSwitchesTheWayTheModeSends) {
  const double NaN = std::nan("");
  struct Row {
    double Value;
    uint32_t Xor, Switchbar, Dip;  // pressed switches after it, from a reset to 0
  };
  // 35 means switch 3 with a last digit other than 0, so the switch bar presses it, while 30
  // releases it. The dip switches keep the low four bits: 35 is 0b100011 and gives 0b0011. The
  // radio buttons ignore an index beyond the last switch, and NaN and 1e12 change no bar.
  const Row Rows[] = {
      {2.9999995, 0b1000, 0b0001, 0b0011}, {7, 0b0001, 0b0001, 0b0111},     {31, 0b0001, 0b1000, 0b1111},
      {35, 0b0001, 0b1000, 0b0011},        {30, 0b0001, 0b0000, 0b1110},    {NaN, 0b0001, 0b0000, 0b0000},
      {1e12, 0b0001, 0b0000, 0b0000},      {-1e12, 0b0001, 0b0000, 0b0000},
  };
  TLXSwitch* Xor = Bar(TLXSwitch::smXor);
  TLXSwitch* Sb = Bar(TLXSwitch::smSwitchbar);
  TLXSwitch* Dip = Bar(TLXSwitch::smDipSwitch);
  CompileAndInit();
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Value);
    // Each row starts from the reset state, so a value that is ignored shows as that state and not
    // as the result of the row before.
    ResetValues();
    Deliver(R.Value);
    EXPECT_EQ(Xor->PressedBits(), R.Xor);
    EXPECT_EQ(Sb->PressedBits(), R.Switchbar);
    EXPECT_EQ(Dip->PressedBits(), R.Dip);
    // Only the radio buttons remember a selection.
    EXPECT_EQ(Xor->SelectedSwitch, R.Xor == 0b1000 ? 3 : 0);
    EXPECT_EQ(Sb->SelectedSwitch, 0);
  }
}

// From switches a reset has pressed, so that a value taken for switch 0
// would show in every mode.
TEST_F(SwitchBarControl, ValuesBelowZeroChangeNothing) {
  struct Row {
    double Value;
    uint32_t Xor, Switchbar, Dip;
  };
  // 7 is 0b0111. The radio buttons take the highest set bit, switch 2, and the other two modes
  // press all three switches.
  constexpr uint32_t Xor = 0b0100, Pressed = 0b0111;  // "initVal" 7
  // -0.0000011 is already outside the allowance and is ignored. -0.0000005 counts as 0, which
  // selects switch 0, switches off switch 0 alone, or clears all the bits, depending on the mode.
  const Row Rows[] = {
      {-1, Xor, Pressed, Pressed},
      {-0.5, Xor, Pressed, Pressed},
      {-0.0000011, Xor, Pressed, Pressed},
      {-1e12, Xor, Pressed, Pressed},
      // Within the rounding allowance a hair below 0 is 0, as 2.9999995 is 3.
      {-0.0000005, 0b0001, 0b0110, 0b0000},
  };
  TLXSwitch* Bars[] = {Bar(TLXSwitch::smXor), Bar(TLXSwitch::smSwitchbar), Bar(TLXSwitch::smDipSwitch)};
  for (TLXSwitch* S : Bars) S->SetInitVal(7);
  CompileAndInit();
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Value);
    ResetValues();
    // Checks the starting state first; otherwise a reset that did nothing could pass for a value
    // that was ignored.
    ASSERT_EQ(Bars[0]->PressedBits(), Xor);
    ASSERT_EQ(Bars[2]->PressedBits(), Pressed);
    Deliver(R.Value);
    EXPECT_EQ(Bars[0]->PressedBits(), R.Xor);
    EXPECT_EQ(Bars[0]->SelectedSwitch, R.Xor == Xor ? 2 : 0);
    EXPECT_EQ(Bars[1]->PressedBits(), R.Switchbar);
    EXPECT_EQ(Bars[2]->PressedBits(), R.Dip);
  }
}

// The modes share one reading of the initial value as bits, but the radio buttons reduce it to a
// single switch.
TEST_F(SwitchBarControl, ResetReadsTheInitialValueAsBits) {
  TLXSwitch* S = Bar(TLXSwitch::smXor);
  struct Row {
    int Mode, InitVal;
    uint32_t Pressed;
    int Selected;
  };
  // 5 is 0b0101, so the radio buttons choose switch 2. 16 has no bit among the four switches, so
  // they fall back to switch 0. A negative value is not read bit by bit: -3 presses switch 0
  // alone. With 0 the dip switches are all released, but the radio buttons still have one pressed.
  const Row Rows[] = {
      {TLXSwitch::smXor, 0, 0b0001, 0},        {TLXSwitch::smXor, -3, 0b0001, 0},
      {TLXSwitch::smXor, 3, 0b0010, 1},        {TLXSwitch::smXor, 5, 0b0100, 2},
      {TLXSwitch::smXor, 16, 0b0001, 0},       {TLXSwitch::smDipSwitch, 0, 0b0000, 0},
      {TLXSwitch::smDipSwitch, -3, 0b0001, 0}, {TLXSwitch::smDipSwitch, 3, 0b0011, 1},
      {TLXSwitch::smDipSwitch, 5, 0b0101, 2},  {TLXSwitch::smSwitchbar, 13, 0b1101, 3},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(std::to_string(R.Mode) + " " + std::to_string(R.InitVal));
    // Presses switches 1 and 3 first. No row expects that pattern, so a reset that changes nothing
    // fails in each of them. The dip switch mode is needed here because it takes the number as
    // bits.
    S->SetMode(TLXSwitch::smDipSwitch);
    S->ApplyControl(0b1010);
    S->SetMode(R.Mode);
    S->SetInitVal(R.InitVal);
    ResetValues();
    EXPECT_EQ(S->PressedBits(), R.Pressed);
    EXPECT_EQ(S->SelectedSwitch, R.Selected);
  }
  // The radio buttons: a later click moves from the switch the reset chose.
  S->SetMode(TLXSwitch::smXor);
  S->SetInitVal(5);
  ResetValues();
  // Switch 2 must be released by this click, which works only if the reset has also updated the
  // remembered selection.
  QTest::mouseClick(S->Switches[1], Qt::LeftButton);
  EXPECT_EQ(S->PressedBits(), 0b0010u);
}

class SwitchBarThreads : public SenderNetEnv {};

// A peer sets the switches through the port's receive thread while the GUI
// thread clicks them and sends; meant to run under the thread sanitizer.
TEST_F(SwitchBarThreads, PeerAndUserSwitchAtOnce) {
  auto* S = NewBar(4);
  S->SetMode(TLXSwitch::smDipSwitch);
  S->SetSource("#5");
  S->SetControlSource("#7");
  ConnectPeer();
  std::atomic<bool> PeerDone{false};
  std::thread PeerThread([&] {
    // Cycles through 0 to 15, which are all the patterns that four switches can show.
    for (int I = 0; I < 300; ++I) Peer.SendString("#7F" + std::to_string(I % 16) + ";");
    PeerDone = true;
  });
  int Clicks = 0;
  // qWaitFor runs the event loop between calls of the condition, so each poll adds one click while
  // the peer's values are worked through in between. It ends once the peer is done and more than
  // 50 clicks were made.
  const bool Finished = QTest::qWaitFor(
      [&] {
        QTest::mouseClick(S->Switches[size_t(Clicks++ % 4)], Qt::LeftButton);
        return PeerDone.load() && Clicks > 50;
      },
      30000);
  // Joined before the assertion, because leaving the test with a joinable std::thread would end
  // the program.
  PeerThread.join();
  ASSERT_TRUE(Finished);
  // The user has stopped: the peer's next value is the one that stays.
  ASSERT_TRUE(Peer.SendString("#7F5;"));
  // 5 is 0b0101. The value arrives through another thread, so the state is polled and not read at
  // once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return S->PressedBits() == 0b0101u; }, 10000)) << S->PressedBits();
  // Clicks went out all along.
  EXPECT_NE(ReadUntil("#5F").find("#5F"), std::string::npos);
}

// ---------------------------------------------------------------- project file

TEST_F(SwitchBar, EveryKeySurvivesARoundTripAndAClone) {
  // Three switches, so that exactly three caption lines are expected in the section.
  TLXSwitch* S = NewBar(3);
  S->SetDisabled(true);
  S->SetDenom("Ventile");
  S->SetSource("#5");
  S->SetShowDenom(true);
  S->SetShowSource(true);
  S->SetIsVert(1);
  S->SetMode(TLXSwitch::smDipSwitch);
  // Set after the orientation and the caption flags, since both of them change the size.
  S->setGeometry(30, 40, 80, 150);
  for (uint32_t I = 0; I < 3; ++I) {
    IndexedPropertyIndex = I;
    S->SetCaption("K" + std::to_string(I));
  }
  TFLFont F;
  S->GetFont(F);
  F.Size = 11;
  F.Color = 0x0000C0;
  S->SetFont(F);
  S->SetBckGndColor(0x102030);
  S->SetFrameColor(0x405060);
  S->SetFrameWidth(4);
  S->SetShowAnim(false);
  S->SetControlSource("#7*2");
  S->SetInitVal(5);
  const std::vector<std::string> Lines = SaveProjectLines();
  // The order of the keys matters when loading: orientation and caption flags resize the bar, so
  // they come before size, and captions are taken only for switches in use, so they come after
  // switchQty.
  EXPECT_EQ(SectionKeys(Lines, "LXSWITCH"),
            (std::vector<std::string>{"disabled",    "denom",      "source",   "showDenom",     "showSource",
                                      "orientation", "mode",       "position", "size",          "switchQty",
                                      "caption0",    "caption1",   "caption2", "font",          "bckGndColor",
                                      "frameColor",  "framewidth", "showAnim", "controlSource", "initVal"}));
  const std::string First = Save(QStringLiteral("a.visu"));
  // Looks for the written text itself, since a round trip alone would also pass with a wrong
  // spelling used for both saving and loading.
  for (const char* Line :
       {"orientation vert\nmode dipSwitch\n", "size x=80 y=150\nswitchQty 3\n",
        "caption0 \"K0\"\ncaption1 \"K1\"\ncaption2 \"K2\"\n", "controlSource \"#7*2\"\ninitVal 5\n"})
    EXPECT_NE(First.find(Line), std::string::npos) << Line << "\n" << First;
  Load(QStringLiteral("a.visu"));
  auto Bars = ElementsOf<TLXSwitch>();
  ASSERT_EQ(Bars.size(), 1u);
  TLXSwitch* G = Bars[0];
  EXPECT_EQ(G->size(), QSize(80, 150));
  EXPECT_EQ(G->Switches[2]->Caption(), QStringLiteral("K2"));
  EXPECT_EQ(G->ControlElement->Source, "#7*2");
  EXPECT_EQ(Save(QStringLiteral("b.visu")), First);
  TLXElement* Copy = G->Clone();
  EXPECT_EQ(SwitchEditElement, Copy);
  // The copy takes the original's position and the original is freed, so the saved file can be
  // equal to the first one to the byte.
  Copy->move(G->pos());
  G->Free();
  EXPECT_EQ(Save(QStringLiteral("c.visu")), First);
}

// Loads a caption beyond the count and a bar with a single switch, then checks both what was taken
// and what is written.
TEST_F(SwitchBar, CaptionLinesFollowTheCount) {
  ASSERT_TRUE(
      LoadProjectText("LXSWITCH\nswitchQty 3\ncaption0 \"A\"\ncaption1 \"B\"\ncaption2 \"C\"\ncaption5 \"F\"\n"
                      "LXSWITCH\nswitchQty 1\n"));
  auto Bars = ElementsOf<TLXSwitch>();
  ASSERT_EQ(Bars.size(), 2u);
  EXPECT_EQ(Bars[0]->Switches[2]->Caption(), QStringLiteral("C"));
  // With three switches in use the line for caption5 is dropped, so the text would not appear if
  // the count were raised later.
  EXPECT_TRUE(Bars[0]->Switches[5]->Caption().isEmpty());
  const std::vector<std::string> Lines = SaveProjectLines();
  std::vector<std::string> Captions;
  // rfind with position 0 matches only at the start of a line, so other lines that contain the
  // word are left out.
  for (const std::string& L : Lines)
    if (L.rfind("caption", 0) == 0) Captions.push_back(L);
  // Each bar writes the captions of its own count.
  EXPECT_EQ(Captions,
            (std::vector<std::string>{"caption0 \"A\"", "caption1 \"B\"", "caption2 \"C\"", "caption0 \"Aus\""}));
}

TEST_F(SwitchBar, Pictures) {
  // The index is also passed to SetMode as the mode, so the names have to stay in the order of the
  // mode numbers.
  const char* Modes[] = {"xor", "switchbar", "dipswitch"};
  for (int M = 0; M < 3; ++M)
    for (int Vert = 0; Vert < 2; ++Vert) {
      TLXSwitch* S = NewBar(4);
      S->SetMode(M);
      S->SetDenom("Pumpe");
      S->SetShowDenom(true);
      for (uint32_t I = 0; I < 4; ++I) {
        IndexedPropertyIndex = I;
        S->SetCaption(std::string(1, char('A' + I)));
      }
      S->resize(240, 60);
      // Turned after the resize, so the column takes over the switch size of the 240 x 60 row.
      S->SetIsVert(Vert);
      // Each mode needs its own number to press switch 2: 21 is switch 2 on, 2 is its index, and 5
      // is 0b0101, which presses switch 0 as well.
      S->ApplyControl(M == TLXSwitch::smSwitchbar ? 21 : M == TLXSwitch::smXor ? 2 : 5);
      // Switch 2 is pressed in every mode, switch 1 in none.
      EXPECT_EQ(PixelAt(S->Switches[2], 3, 3), TColor(0xFAB387));
      EXPECT_NE(PixelAt(S->Switches[1], 3, 3), TColor(0xFAB387));
      Shot(S, QStringLiteral("switchbar_%1_%2")
                  .arg(QLatin1String(Modes[M]), Vert ? QStringLiteral("column") : QStringLiteral("row")));
    }
}

}  // namespace

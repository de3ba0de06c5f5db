/*
 * Checks whether an element may send and which coloured flash reports the outcome. CanSend covers
 * the refusals and flashes by itself, while ShowSendAnim flashes according to what the terminal's
 * send returned. The remaining tests follow one flash through its life: its start position, its
 * steps, its end, the early death of its target, and a request from another thread.
 */
#include <QTest>
#include <optional>

#include "instruments/element_fixture.h"

namespace {

bool PortCarries = false;
// Ignores the channel number, so one flag answers for whichever channel a test sends on.
bool HasPortFor(uint32_t) { return PortCarries; }

class ElementSend : public ElementEnv {
 protected:
  void SetUp() override {
    ElementEnv::SetUp();
    // Only possible after the base set-up, which creates the Terminal.
    Terminal->Hooks.HasPortFor = &HasPortFor;
    PortCarries = false;
  }
};

// Flash kinds of the bars on a target, in creation order (by colour).
std::vector<int> FlashesOn(QWidget* Target) {
  std::vector<int> Kinds;
  for (TAnim* A : Target->findChildren<TAnim*>(Qt::FindDirectChildrenOnly)) {
    // TColor holds red in the low byte, so 0x0000FF is red and 0x00FFFF yellow. A colour outside
    // the three gives 0.
    const TColor C = A->Shape->BrushColor();
    Kinds.push_back(C == 0x008000 ? 1 : C == 0x00FFFF ? 2 : C == 0x0000FF ? 3 : 0);
  }
  return Kinds;
}

struct SendCase {
  const char* What;
  bool Connected, Valid, ShowAnim, Carries;
  bool CanSend;
  std::vector<int> Flashes;  // after the check and, when it passed, the send
};

TEST_F(ElementSend, SendCheckAndFlashDecisionTable) {
  const SendCase Cases[] = {
      {"disconnected: yellow", false, true, true, true, false, {2}},
      {"disconnected, invalid: still yellow", false, false, true, true, false, {2}},
      {"disconnected, flash off: nothing", false, true, false, true, false, {}},
      {"invalid definition: red", true, false, true, true, false, {3}},
      {"invalid definition, flash off: nothing", true, false, false, true, false, {}},
      {"port carries the channel: green", true, true, true, true, true, {1}},
      {"no port carries the channel: yellow", true, true, true, false, true, {2}},
      {"sent, flash off: nothing", true, true, false, true, true, {}},
  };
  for (const SendCase& C : Cases) {
    SCOPED_TRACE(C.What);
    auto* E = new TTestAnimElement();
    E->resize(100, 40);
    E->DefValid = C.Valid;
    E->OutChannel = 12;
    E->ShowAnim = C.ShowAnim;
    Terminal->SetConnected(C.Connected);
    PortCarries = C.Carries;
    const bool Can = E->CanSend();
    EXPECT_EQ(Can, C.CanSend);
    // With no port for the channel the check still passes, and only the result of the send turns
    // the flash yellow.
    if (Can) E->ShowSendAnim(Terminal->SendFloat(E->OutChannel, 1.0));
    // No events run between the flash and this line, so its timer cannot have removed it yet.
    EXPECT_EQ(FlashesOn(E), C.Flashes);
    Terminal->SetConnected(false);
    E->Free();
  }
}

TEST_F(ElementSend, FlashRunsAlongTheTopEdgeAndFreesItself) {
  auto* E = new TTestAnimElement();
  E->resize(200, 40);
  auto* A = new TAnim(E, E->width(), TAnim::BarHeight, akSent);
  // The flash deletes itself and its bar; QPointers turn null then, where raw pointers would
  // dangle.
  QPointer<TAnim> Guard = A;
  QPointer<TShape> Bar = A->Shape;
  EXPECT_EQ(Bar->geometry(), QRect(120, 0, 40, 6));
  EXPECT_FALSE(Bar->PenVisible());
  EXPECT_EQ(A->Step, 13);
  std::vector<int> Positions;
  struct TMoves : QObject {
    std::vector<int>* Out;
    bool eventFilter(QObject* O, QEvent* Ev) override {
      if (Ev->type() == QEvent::Move) Out->push_back(static_cast<QWidget*>(O)->x());
      return false;
    }
  } Moves;
  Moves.Out = &Positions;
  // Installed once the bar is in place, so the start at 120 is not recorded and the first entry is
  // 120 + 13 = 133.
  Bar->installEventFilter(&Moves);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Guard.isNull(); }, 5000));
  EXPECT_TRUE(Bar.isNull());
  // After 198 the next step would be 211, beyond the width of 200, and the flash ends.
  EXPECT_EQ(Positions, (std::vector<int>{133, 146, 159, 172, 185, 198}));
}

TEST_F(ElementSend, FlashDetailsAtTheEdges) {
  auto* Narrow = new TTestAnimElement();
  Narrow->resize(50, 20);
  auto* A = new TAnim(Narrow, Narrow->width(), 6, 7);  // no such kind
  // The bar starts 80 pixels before the right edge, as above: 200 - 80 = 120, and here 50 - 80 =
  // -30.
  EXPECT_EQ(A->Shape->x(), -30);
  EXPECT_EQ(A->Shape->BrushColor(), clWhite);
  // Two flashes on one target run side by side.
  new TAnim(Narrow, Narrow->width(), 6, akSent);
  EXPECT_EQ(Narrow->findChildren<TAnim*>().size(), 2);
  // A target freed during the flash takes the flash along.
  QPointer<TAnim> Guard = A;
  Narrow->Free();
  EXPECT_TRUE(Guard.isNull());
  // Runs the event loop for three more ticks, in which a timer left behind would act on freed
  // objects.
  QTest::qWait(3 * TAnim::TickInterval);
}

TEST_F(ElementSend, FlashFromAnotherThreadGoesThroughTheRunSheet) {
  auto* E = new TTestAnimElement();
  E->resize(120, 30);
  Terminal->SetConnected(false);
  std::optional<bool> Result;
  std::thread Sender([&] { Result = E->CanSend(); });
  // Joining first makes it sound to read Result here and shows that CanSend returns without
  // waiting for the GUI thread.
  Sender.join();
  EXPECT_EQ(Result, false);
  EXPECT_TRUE(FlashesOn(E).empty());  // nothing drawn on the sending thread
  ProcessPosted();
  EXPECT_EQ(FlashesOn(E), std::vector<int>{2});
}

}  // namespace

// The blink LED under a real event loop: flashes, the remembered value, the
// values that never trigger, and a burst from another thread.
#include <QThread>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "instruments/kinds_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

class BlinkLED : public KindEnv {
 protected:
  void SetUp() override {
    KindEnv::SetUp();
    Led = static_cast<TLXBlinkLED*>(TLXBlinkLED::ElemCreate());
    double OnTime = 0.1;
    Led->SetOnTime(OnTime);
    // Runs after the LED's own handler: the state each tick left, and the
    // times the LED itself took at its changes of state.
    QObject::connect(Led->BlinkTimer, &QTimer::timeout, Led, [this] {
      Ticks.push_back({Led->BlinkState.load(), Led->Frame->BrushColor(), Led->EnteredAt});
    });
    Terminal->SetConnected(true);
  }
  void TearDown() override {
    Terminal->SetConnected(false);
    KindEnv::TearDown();
  }

  // A value as the channel store hands it over.
  void Deliver(double V) {
    std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
    Led->SetValue(V);
  }

  struct Tick {
    int32_t State;
    TColor Brush;
    std::array<Clock::time_point, 3> EnteredAt;
  };

  // Runs the event loop until the LED is idle with nothing posted and its
  // timer has ticked at least once (or TimeoutMs passed, against a hang);
  // the flash states seen on the way.
  std::vector<int32_t> Watch(int TimeoutMs = 10000) {
    std::vector<int32_t> Seen{Led->BlinkState.load()};
    const auto End = Clock::now() + std::chrono::milliseconds(TimeoutMs);
    while (Clock::now() < End) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      const int32_t S = Led->BlinkState.load();
      if (S != Seen.back()) Seen.push_back(S);
      if (S == TLXBlinkLED::bsIdle && !Led->TriggerPosted.load() && !Led->BlinkTimer->isActive() && !Ticks.empty())
        break;
      QThread::usleep(200);
    }
    return Seen;
  }

  // Runs the event loop until the posted trigger has lit the LED.
  void UntilLit() {
    const auto End = Clock::now() + std::chrono::seconds(10);
    while (Led->BlinkState.load() != TLXBlinkLED::bsLit && Clock::now() < End)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }

  std::vector<int32_t> TickStates() const {
    std::vector<int32_t> Out;
    for (const Tick& T : Ticks) Out.push_back(T.State);
    return Out;
  }
  // How long the LED stayed in a state, by its own times: from entering
  // From to entering To, as the tick that entered To recorded them.
  static long long Ms(const Tick& T, int32_t From, int32_t To) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(T.EnteredAt[size_t(To)] - T.EnteredAt[size_t(From)])
        .count();
  }

  TLXBlinkLED* Led = nullptr;
  std::vector<Tick> Ticks;
};

// The on time is 100 ms; a coarse timer may be 5% early, so a phase lasts
// at least 90 ms by the LED's own clock however late a tick runs.
TEST_F(BlinkLED, OneValueGivesOneFlash) {
  EXPECT_EQ(Led->BlinkTimer->interval(), 100);
  EXPECT_EQ(Led->Frame->BrushColor(), 0x001900);
  Deliver(1);
  EXPECT_TRUE(Led->TriggerPosted.load());
  EXPECT_EQ(Led->BlinkState.load(), TLXBlinkLED::bsIdle) << "lit on the GUI thread, not here";
  UntilLit();
  EXPECT_EQ(Led->BlinkState.load(), TLXBlinkLED::bsLit);
  EXPECT_EQ(Led->Frame->BrushColor(), 0x00FF00);
  EXPECT_TRUE(Led->BlinkTimer->isActive());
  EXPECT_EQ(Watch().back(), TLXBlinkLED::bsIdle);
  ASSERT_EQ(TickStates(), (std::vector<int32_t>{TLXBlinkLED::bsDark, TLXBlinkLED::bsIdle}));
  EXPECT_EQ(Ticks[0].Brush, 0x001900);
  EXPECT_EQ(Ticks[1].Brush, 0x001900);
  EXPECT_GE(Ms(Ticks[0], TLXBlinkLED::bsLit, TLXBlinkLED::bsDark), 90) << "lit for the on time";
  EXPECT_GE(Ms(Ticks[1], TLXBlinkLED::bsDark, TLXBlinkLED::bsIdle), 90) << "then dark as long";
  EXPECT_FALSE(Led->Retrigger.load());
}

// A tick held up by a busy GUI thread ends its phase late; the next phase
// still lasts its full time from there.
TEST_F(BlinkLED, ALateTickDoesNotShortenTheNextPhase) {
  Deliver(1);
  UntilLit();
  ASSERT_EQ(Led->BlinkState.load(), TLXBlinkLED::bsLit);
  // The GUI thread busy past the lit time, by the LED's own clock.
  while (Clock::now() - Led->EnteredAt[TLXBlinkLED::bsLit] < std::chrono::milliseconds(170)) std::this_thread::yield();
  Deliver(1);  // one more flash after the pause
  EXPECT_EQ(Watch().back(), TLXBlinkLED::bsIdle);
  ASSERT_EQ(TickStates(),
            (std::vector<int32_t>{TLXBlinkLED::bsDark, TLXBlinkLED::bsLit, TLXBlinkLED::bsDark, TLXBlinkLED::bsIdle}));
  EXPECT_GE(Ms(Ticks[0], TLXBlinkLED::bsLit, TLXBlinkLED::bsDark), 170);
  EXPECT_GE(Ms(Ticks[1], TLXBlinkLED::bsDark, TLXBlinkLED::bsLit), 90);
  EXPECT_GE(Ms(Ticks[2], TLXBlinkLED::bsLit, TLXBlinkLED::bsDark), 90);
  EXPECT_GE(Ms(Ticks[3], TLXBlinkLED::bsDark, TLXBlinkLED::bsIdle), 90);
}

// 25 values from another thread while lit and 25 in the pause. The GUI
// thread waits for the sender each time, so the phase cannot end under it.
TEST_F(BlinkLED, BurstFromAnotherThreadGivesExactlyOneMoreFlash) {
  auto Burst = [this](double V) {
    std::thread Sender([this, V] {
      for (int I = 0; I < 25; ++I) Deliver(V);
    });
    Sender.join();
  };
  Deliver(1);
  UntilLit();
  ASSERT_EQ(Led->BlinkState.load(), TLXBlinkLED::bsLit);
  Burst(1);
  const auto End = Clock::now() + std::chrono::seconds(10);
  while (Led->BlinkState.load() != TLXBlinkLED::bsDark && Clock::now() < End)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  ASSERT_EQ(Led->BlinkState.load(), TLXBlinkLED::bsDark);
  Burst(2);
  EXPECT_EQ(Watch().back(), TLXBlinkLED::bsIdle);
  ASSERT_EQ(TickStates(),
            (std::vector<int32_t>{TLXBlinkLED::bsDark, TLXBlinkLED::bsLit, TLXBlinkLED::bsDark, TLXBlinkLED::bsIdle}));
  // The second flash starts when the pause is over, on the timer's tick.
  EXPECT_EQ(Ticks[1].Brush, 0x00FF00);
  EXPECT_GE(Ms(Ticks[1], TLXBlinkLED::bsDark, TLXBlinkLED::bsLit), 90);
  EXPECT_GE(Ms(Ticks[2], TLXBlinkLED::bsLit, TLXBlinkLED::bsDark), 90);
}

TEST_F(BlinkLED, SmallValuesAndDisconnectedValuesNeverTrigger) {
  for (double V : {0.0, -3.0, 0.0000005, 0.000001, -std::numeric_limits<double>::infinity()}) {
    Deliver(V);
    EXPECT_FALSE(Led->TriggerPosted.load()) << V;
    ProcessPosted();
    EXPECT_EQ(Led->BlinkState.load(), TLXBlinkLED::bsIdle) << V;
  }
  Terminal->SetConnected(false);
  Deliver(5);
  ProcessPosted();
  EXPECT_EQ(Led->BlinkState.load(), TLXBlinkLED::bsIdle);
  EXPECT_FALSE(Led->Retrigger.load());

  Terminal->SetConnected(true);
  for (double V : {0.000002, std::numeric_limits<double>::quiet_NaN()}) {
    Deliver(V);
    EXPECT_TRUE(Led->TriggerPosted.load()) << V;
    ProcessPosted();
    EXPECT_EQ(Led->BlinkState.load(), TLXBlinkLED::bsLit) << V;
    EXPECT_EQ(Watch().back(), TLXBlinkLED::bsIdle);
  }
}

TEST_F(BlinkLED, ResetDoesNotEndAFlashAndADeletedLedStopsItsTimer) {
  Deliver(1);
  ProcessPosted();
  ASSERT_EQ(Led->BlinkState.load(), TLXBlinkLED::bsLit);
  Led->ResetToInitial();
  EXPECT_EQ(Led->BlinkState.load(), TLXBlinkLED::bsLit);
  EXPECT_TRUE(Led->BlinkTimer->isActive());
  // A trigger posted for a LED that is gone is dropped.
  Led->BlinkState.store(TLXBlinkLED::bsIdle);
  Led->Retrigger.store(false);
  Led->TriggerPosted.store(false);
  Deliver(1);
  Led->Free();
  Led = nullptr;
  ProcessPosted();
}

TEST_F(BlinkLED, OnTimeIsClampedAndSetsTheInterval) {
  struct Row {
    double In, Kept;
    int Interval;
  };
  const Row Rows[] = {{0.05, 0.1, 100},      {20000, 10000, 10000000}, {0.5, 0.5, 500},
                      {0.2504, 0.2504, 250}, {0.2506, 0.2506, 251},    {-1, 0.1, 100}};
  for (const Row& R : Rows) {
    double V = R.In;
    Led->SetOnTime(V);
    EXPECT_DOUBLE_EQ(V, R.Kept) << R.In;
    EXPECT_DOUBLE_EQ(Led->OnTime, R.Kept) << R.In;
    EXPECT_EQ(Led->BlinkTimer->interval(), R.Interval) << R.In;
  }
}

TEST_F(BlinkLED, ColourSetters) {
  Terminal->SetConnected(false);
  // The property page's setter dims the LED colour into the off colour.
  Led->SetLedColorAndOff(0x0000FF);
  EXPECT_EQ(Led->LedColor, 0x0000FF);
  EXPECT_EQ(Led->LedOffColor, 0x000019);
  EXPECT_EQ(Led->Frame->BrushColor(), 0x000019);
  EXPECT_EQ(PixelAt(Led, 25, 8), 0x000019);
  // The file's setters keep each colour as given and show it at once.
  Led->SetLedOffColor(0x202020);
  EXPECT_EQ(Led->Frame->BrushColor(), 0x202020);
  Led->SetLedColor(0x00FFFF);
  EXPECT_EQ(Led->LedOffColor, 0x202020);
  EXPECT_EQ(Led->Frame->BrushColor(), 0x202020);
}

}  // namespace

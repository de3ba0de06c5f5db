// The blink LED under a real event loop: flashes, the remembered value, the
// values that never trigger, and a burst from another thread.
#include <QThread>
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
    // Runs after the LED's own handler: the state each tick left, and when.
    QObject::connect(Led->BlinkTimer, &QTimer::timeout, Led,
                     [this] { Ticks.push_back({Led->BlinkState.load(), Led->Frame->BrushColor(), Clock::now()}); });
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

  struct Step {
    int32_t State;
    TColor Brush;
    Clock::time_point At;
  };

  // Runs the event loop until the LED is idle with nothing posted (or
  // TimeoutMs passed) and records every change of the flash state.
  std::vector<Step> Watch(int TimeoutMs = 10000) {
    std::vector<Step> Steps;
    int32_t Last = Led->BlinkState.load();
    Steps.push_back({Last, Led->Frame->BrushColor(), Clock::now()});
    const auto End = Clock::now() + std::chrono::milliseconds(TimeoutMs);
    while (Clock::now() < End) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      const int32_t S = Led->BlinkState.load();
      if (S != Last) {
        Steps.push_back({S, Led->Frame->BrushColor(), Clock::now()});
        Last = S;
      }
      if (S == TLXBlinkLED::bsIdle && !Led->TriggerPosted.load() && !Led->BlinkTimer->isActive() && Steps.size() > 1)
        break;
      QThread::usleep(200);
    }
    return Steps;
  }

  static std::vector<int32_t> States(const std::vector<Step>& Steps) {
    std::vector<int32_t> Out;
    for (const Step& S : Steps) Out.push_back(S.State);
    return Out;
  }
  static long long Ms(Clock::time_point A, Clock::time_point B) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(B - A).count();
  }

  TLXBlinkLED* Led = nullptr;
  std::vector<Step> Ticks;
};

TEST_F(BlinkLED, OneValueGivesOneFlash) {
  EXPECT_EQ(Led->BlinkTimer->interval(), 100);
  EXPECT_EQ(Led->Frame->BrushColor(), 0x001900);
  const auto Sent = Clock::now();
  Deliver(1);
  EXPECT_TRUE(Led->TriggerPosted.load());
  EXPECT_EQ(Led->BlinkState.load(), TLXBlinkLED::bsIdle) << "lit on the GUI thread, not here";
  const std::vector<Step> Steps = Watch();
  ASSERT_EQ(States(Steps), (std::vector<int32_t>{0, 1, 2, 0}));
  EXPECT_EQ(Steps[1].Brush, 0x00FF00);
  EXPECT_EQ(Steps[2].Brush, 0x001900);
  EXPECT_EQ(Steps[3].Brush, 0x001900);
  // Lit for the on time, then dark as long (a coarse timer may be 5% early).
  ASSERT_EQ(Ticks.size(), 2u);
  EXPECT_EQ(Ticks[0].State, TLXBlinkLED::bsDark);
  EXPECT_EQ(Ticks[1].State, TLXBlinkLED::bsIdle);
  EXPECT_GE(Ms(Sent, Ticks[0].At), 90);
  EXPECT_GE(Ms(Ticks[0].At, Ticks[1].At), 90);
  EXPECT_FALSE(Led->Retrigger.load());
}

TEST_F(BlinkLED, BurstFromAnotherThreadGivesExactlyOneMoreFlash) {
  Deliver(1);
  std::atomic<bool> Failed{false};
  std::thread Sender([this, &Failed] {
    auto WaitState = [this](int32_t Want) {
      const auto End = Clock::now() + std::chrono::seconds(10);
      while (Led->BlinkState.load() != Want)
        if (Clock::now() > End) return false;
        else std::this_thread::yield();
      return true;
    };
    // 25 values while lit, 25 in the pause.
    if (!WaitState(TLXBlinkLED::bsLit)) Failed = true;
    for (int I = 0; I < 25; ++I) Deliver(1);
    if (!WaitState(TLXBlinkLED::bsDark)) Failed = true;
    for (int I = 0; I < 25; ++I) Deliver(2);
  });
  const std::vector<Step> Steps = Watch();
  Sender.join();
  ASSERT_FALSE(Failed.load());
  ASSERT_EQ(States(Steps), (std::vector<int32_t>{0, 1, 2, 1, 2, 0}));
  // The second flash starts when the pause is over, on the timer's tick.
  ASSERT_EQ(Ticks.size(), 4u);
  EXPECT_EQ(Ticks[1].State, TLXBlinkLED::bsLit);
  EXPECT_EQ(Ticks[1].Brush, 0x00FF00);
  EXPECT_GE(Ms(Ticks[0].At, Ticks[1].At), 90);
  EXPECT_EQ(Steps[3].Brush, 0x00FF00);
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
    EXPECT_EQ(States(Watch()).back(), TLXBlinkLED::bsIdle);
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
  const Row Rows[] = {{0.05, 0.1, 100},     {20000, 10000, 10000000}, {0.5, 0.5, 500},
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

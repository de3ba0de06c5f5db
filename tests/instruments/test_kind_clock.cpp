// The clock: its interval, the long timer and the sends through a real port.
#include <QTest>
#include <algorithm>
#include <chrono>

#include "core/uTerminalRun.h"
#include "instruments/base/uAnim.h"
#include "instruments/base/uCompileAndInit.h"
#include "instruments/kinds/clock/uLXClock.h"
#include "instruments/kind_net_fixture.h"
#include "ports/uBlockSocket.h"
#include "ports/uLXPorts.h"
#include "ports/uPortKinds.h"
#include "ports/uTCPConnectionPort.h"

namespace {

using ClockKind = KindEnv;

TEST_F(ClockKind, IntervalIsClampedAndRoundedToWholeMilliseconds) {
  struct Row {
    double In, Kept;
    int64_t PeriodMs;
  };
  // Input outside 0.1 s to 2592000 s (30 days) is pulled to the nearer end: 0.05 becomes 0.1. Only
  // the timer gets whole milliseconds: 1.0004 stays in Interval but runs as 1000 ms. The
  // 2592000000 ms of the longest interval do not fit a signed 32-bit int, hence the int64_t.
  const Row Rows[] = {
      {0.05, 0.1, 100},      {3000000, 2592000, 2592000000LL}, {1.0004, 1.0004, 1000}, {2.5, 2.5, 2500},
      {0.0015e3, 1.5, 1500},
  };
  auto *C = static_cast<TLXClock *>(TLXClock::ElemCreate());
  EXPECT_EQ(C->Timer->Interval(), 1000);
  for (const Row &R : Rows) {
    SCOPED_TRACE(R.In);
    C->SetInterval(R.In);
    EXPECT_DOUBLE_EQ(C->Interval, R.Kept);
    EXPECT_EQ(C->Timer->Interval(), R.PeriodMs);
  }
  // Decimals is held within 0 to 20, so 25 becomes 20 and -1 becomes 0.
  for (const auto &[In, Kept] : {std::pair{25, 20}, {-1, 0}, {7, 7}}) {
    C->SetDecimal(In);
    EXPECT_EQ(C->Decimals, Kept) << In;
  }
}

TEST_F(ClockKind, LongTimerFiresAfterThirtyDaysOnItsClock) {
  TLongTimer T(nullptr);
  int64_t Fake = 1000;
  int Fired = 0;
  // The timer reads Fake in place of a real clock, so thirty days pass without waiting.
  T.Now = [&Fake] { return Fake; };
  T.OnTimer = [&Fired] { ++Fired; };
  constexpr int64_t kDay = 24LL * 3600 * 1000;
  T.SetInterval(TLXClock::PeriodMs(TLXClock::MaxInterval));
  ASSERT_EQ(T.Interval(), 30 * kDay);
  T.Start();
  // A QTimer interval is an int of milliseconds, which ends near 24.8 days, so the period is run
  // in chunks of at most MaxChunkMs.
  EXPECT_EQ(T.ChunkMs(), TLongTimer::MaxChunkMs) << "one QTimer run cannot hold 30 days";
  for (int Day = 1; Day < 30; ++Day) {
    Fake = 1000 + Day * kDay;
    // ChunkElapsed is called by hand where the end of a chunk would call it. Days 1 to 29 all lie
    // before the deadline at 1000 + 30 days, so the timer may only start another chunk.
    T.ChunkElapsed();
    EXPECT_EQ(Fired, 0) << Day;
  }
  Fake = 1000 + 30 * kDay - 5;
  T.ChunkElapsed();
  EXPECT_EQ(Fired, 0);
  // The last chunk is cut to what is left, here 5 ms; a full chunk would overshoot the deadline.
  EXPECT_EQ(T.ChunkMs(), 5);
  Fake += 5;
  T.ChunkElapsed();
  EXPECT_EQ(Fired, 1);
  // The next period runs from the deadline, not from when the tick ran.
  Fake += 60 * kDay - 1;
  // The time is now 1000 + 90 days - 1 ms. Deadlines counted from the deadline lie at 60 and 90
  // days, so exactly one is due, however late this call comes.
  T.ChunkElapsed();
  EXPECT_EQ(Fired, 2);
  T.Stop();
  // A chunk that ends after Stop must not fire.
  T.ChunkElapsed();
  EXPECT_EQ(Fired, 2);
}

TEST_F(ClockKind, LayoutFollowsTheShowFlags) {
  auto *C = static_cast<TLXClock *>(TLXClock::ElemCreate());
  EXPECT_EQ(C->size(), QSize(160, 60));
  EXPECT_EQ(C->Denom, "Taktausgabe");
  EXPECT_EQ(C->FormulaElement->TypeName, "LXClockFormelCh");
  EXPECT_FALSE(C->FormulaElement->RegisterDeps);
  EXPECT_TRUE(C->ShowAnim.load());
  C->SetInSource("#1+1");
  C->SetSource("#2");
  EXPECT_EQ(C->OutputLabel->text(), QStringLiteral(">> #2"));
  EXPECT_EQ(C->FormulaLabel->text(), QStringLiteral("#1+1"));
  EXPECT_EQ(C->NameLabel->width(), 129);
  struct Row {
    bool In, Out, Value;
    int Height, OutputTop;
    const char *Formula;
  };
  // Formula or value, whichever is shown, keeps the upper row: without both the clock shrinks to
  // 40 and the output label moves up to 20. The formula text ends in "=" only while the value is
  // shown behind it.
  const Row Rows[] = {
      {true, true, true, 60, 40, "#1+1="},  {false, true, true, 60, 40, ""},     {false, true, false, 40, 20, ""},
      {true, false, false, 40, 40, "#1+1"}, {true, true, false, 60, 40, "#1+1"},
  };
  for (const Row &R : Rows) {
    SCOPED_TRACE(R.Formula);
    C->SetShowInSource(R.In);
    C->SetShowOutSource(R.Out);
    C->SetShowOutValue(R.Value);
    EXPECT_EQ(C->height(), R.Height);
    EXPECT_EQ(C->OutputLabel->y(), R.OutputTop);
    EXPECT_EQ(C->FormulaLabel->text(), QString::fromLatin1(R.Formula));
  }
  Shot(C, QStringLiteral("clock"));
}

TEST_F(ClockKind, HiddenClockSendsWithoutAFlash) {
  InitFormulaBindings();
  auto *C = static_cast<TLXClock *>(TLXClock::ElemCreate());
  C->SetInSource("2+3");
  C->SetSource("#4");
  C->SetShowOutValue(true);
  CompileAndInit();
  ASSERT_TRUE(C->DefValid);
  // The clock and its nested formula element carry separate definitions, and both have to compile
  // before a tick can send.
  ASSERT_TRUE(C->FormulaElement->DefValid);
  Terminal->SetConnected(true);
  for (const bool Hidden : {false, true}) {
    SCOPED_TRACE(Hidden);
    // Flashes left by the round before are removed, so the count below belongs to this tick alone.
    for (TAnim *A : C->findChildren<TAnim *>()) delete A;
    C->SetHideInRun(Hidden);
    C->Tick();
    EXPECT_EQ(C->findChildren<TAnim *>().size(), Hidden ? 0u : 1u);
    std::lock_guard<std::recursive_mutex> Lock(Terminal->ValueLock);
    EXPECT_EQ(Terminal->Kanal[4].Value, 5);
  }
  EXPECT_EQ(C->ValueLabel->text(), QStringLiteral("5"));
  Terminal->SetConnected(false);
}

TEST_F(ClockKind, EveryKeySurvivesARoundTrip) {
  // The comma set here is why the file is expected to hold "interval 2,5".
  UseSeparator(',');
  auto *C = static_cast<TLXClock *>(TLXClock::ElemCreate());
  C->SetDisabled(true);
  C->SetDenom("Takt");
  C->SetInSource("#1*2");
  C->SetSource("#6");
  C->SetShowDenom(false);
  C->SetShowInSource(false);
  C->SetShowOutSource(false);
  C->setGeometry(5, 6, 170, 40);
  C->SetInterval(2.5);
  C->SetHideInRun(true);
  C->SetShowAnim(false);
  C->SetShowOutValue(true);
  C->SetDecimal(3);
  const std::string First = Save(QStringLiteral("a.visu"));
  EXPECT_NE(First.find("LXCLOCK\ndisabled true\ndenom \"Takt\"\ninSource "
                       "\"#1*2\"\noutSource \"#6\"\nshowDenom false\n"
                       "showInSource false\nshowOutSource false\nposition x=5 "
                       "y=6\nsize x=170 y=40\ninterval 2,5\n"
                       "hideInRun true\nshowAnim false\n"),
            std::string::npos)
      << First;
  Load(QStringLiteral("a.visu"));
  ASSERT_EQ(TestHost()->Active->ElementList.size(), 2u);
  auto *G = dynamic_cast<TLXClock *>(TestHost()->Active->ElementList[0]);
  ASSERT_NE(G, nullptr);
  // Loading has to pass the interval on to the timer, not just fill the field: 2.5 s gives 2500
  // ms.
  EXPECT_EQ(G->Timer->Interval(), 2500);
  EXPECT_FALSE(G->ShowOutValue) << "not kept in the file";
  // The 3 set above is not kept in the file either, so the loaded clock is back at 20.
  EXPECT_EQ(G->Decimals, 20);
  EXPECT_EQ(Save(QStringLiteral("b.visu")), First);
  TLXElement *Copy = G->Clone();
  EXPECT_EQ(ClockEditElement, Copy);
  // The position is part of the saved text, so the copy takes the original's place; once the
  // original is freed, the third save must equal the first.
  Copy->move(G->pos());
  G->Free();
  EXPECT_EQ(Save(QStringLiteral("c.visu")), First);
}

// A TCP connection port to a peer on 127.0.0.1.
class ClockNet : public KindNetEnv {
 protected:
  void SetUp() override {
    KindNetEnv::SetUp();
    // With these hooks a connection starts and stops the streams of the elements, which the send
    // at the connect depends on.
    Terminal->RunHooks->StartStreams = [] { TLXElement::StartStreams(); };
    Terminal->RunHooks->StopStreams = [] { TLXElement::StopStreams(); };
    OpenPort();
  }

  TLXClock *Make(const char *In, const char *Out) {
    auto *C = static_cast<TLXClock *>(TLXClock::ElemCreate());
    C->SetInSource(In);
    C->SetSource(Out);
    C->SetInterval(0.1);
    return C;
  }

  // Reads until Count commands in all have come (or 10 s passed, against a
  // hang).
  void ReadUntil(int Count) {
    const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Each command ends in ';', and Got is never emptied, so Count is the total since the test
    // began: ReadUntil(3) after ReadUntil(1) waits for two more.
    while (std::count(Got.begin(), Got.end(), ';') < Count && std::chrono::steady_clock::now() < End) {
      QCoreApplication::processEvents();
      Got += Peer.RecvPacket(5);
    }
  }

  std::string Got;
};

// The clock's own time is moved by hand; each send carries the value of
// channel 4 at that moment, so a send at the wrong time shows in the text.
TEST_F(ClockNet, FirstSendAtTheConnectNextOneIntervalLater) {
  TLXClock *C = Make("#4", "#3");
  // Neither of these ever sends.
  Make("", "#8");
  // One clock has no formula, the other no output channel. Anything they sent would land in Got
  // and break the exact comparisons below.
  Make("4", "");
  int64_t Now = 1000;
  C->Timer->Now = [&Now] { return Now; };
  auto Channel4 = [](double V) {
    std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
    Terminal->Kanal[4].Value = V;
  };
  CompileAndInit();
  // Channel 4 is filled before the connect, because the first send reads it right there.
  Channel4(1);
  Terminal->Connect();
  ASSERT_TRUE(Terminal->Connected.load());
  AcceptPeer();
  ReadUntil(1);
  EXPECT_EQ(Got, "#3F1;") << "the first at the connect itself";
  // One row per step of the clock: the time it reaches, and the value
  // channel 4 holds then.
  const std::pair<int64_t, double> Steps[] = {{1099, 2}, {1100, 3}, {1199, 4}, {1200, 5}};
  // Starting at 1000 with 100 ms periods, sends are due at 1100 and 1200. Nothing may leave at
  // 1099 or 1199, so the values 2 and 4 must not turn up in the text.
  for (const auto &[At, V] : Steps) {
    // The value is set before the time moves on, since a send during ChunkElapsed reads the
    // channel at once.
    Channel4(V);
    Now = At;
    C->Timer->ChunkElapsed();
  }
  ReadUntil(3);
  EXPECT_EQ(Got, "#3F1;#3F3;#3F5;");
}

}  // namespace

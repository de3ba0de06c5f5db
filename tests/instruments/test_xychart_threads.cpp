// The XY chart among threads: a real TCP peer drives the samples and the
// control channel while the GUI thread sends, resets and deletes. Meant to
// run under the thread and address sanitizers as well.
#include <QPointer>
#include <atomic>
#include <thread>

#include "instruments/watchdog.h"
#include "instruments/xychart_fixture.h"

namespace {

using XYChartThreads = XYChartEnv;

TEST_F(XYChartThreads, APeerSetsTheScaleWhileTheGuiThreadSends) {
  TLXXYChart* C = NewChart();
  C->SetControlSource("#7");
  C->SetSource("#1");
  SetY(C, 1, "#2");
  CompileAndInit();
  TTCPBlockSocket Peer;
  ASSERT_TRUE(chartenv::ConnectPeer(Peer));

  // An even count makes the last round take the 200 branch below. With 301 the scale would end at
  // 300 and the wait could not succeed.
  constexpr int Rounds = 300;
  std::atomic<bool> PeerDone{false};
  std::thread PeerThread([&] {
    // Samples and commands interleaved; the scale ends at 200.
    for (int I = 1; I <= Rounds; ++I)
      Peer.SendString("#2F" + std::to_string(I) + ";#1F" + std::to_string(I) + ";" +
                      (I % 2 ? "#7F300;#7SXMax;" : "#7F200;#7SxMAX;"));
    PeerDone = true;
  });
  int Sent = 0;
  // The limit is already 200 after round 2, so that value alone proves nothing. The finished peer
  // and the full point count show that the last round has arrived.
  const bool Reached = chartenv::SendUntil(C, Sent, [&] {
    return PeerDone.load() && Sent > 10 && C->PointCount(1) == Rounds && C->XMax() == 200 &&
           Terminal->Kanal[7].Value == 200;
  });
  // Not an ASSERT: returning here would destroy a joinable thread, which ends the whole program.
  EXPECT_TRUE(Reached) << "XMax " << C->XMax() << ", points " << C->PointCount(1);
  PeerThread.join();
  // Both channels got the same number in each round, so a point mixed from two rounds shows as X
  // != Y.
  for (const auto& [X, Y] : Points(C, 1)) EXPECT_EQ(X, Y);
}

TEST_F(XYChartThreads, ResetsAndCountChangesWhileValuesArriveKeepEveryRowWhole) {
  TLXXYChart* C = NewChart();
  C->SetSource("#1");
  for (int N = 1; N <= 10; ++N) SetY(C, N, "#2*" + std::to_string(N));
  CompileAndInit();
  chartenv::TPortFeeder Port([](int I) {
    const std::string V = std::to_string(I % 500);
    Receive("#2F" + V + ";");
    Receive("#1F" + V + ";");
  });
  TWatchdog Guard("resets while values arrive", std::chrono::seconds(60));
  for (int Round = 0; Round < 60; ++Round) {
    // Runs through 1 to 10 repeatedly. Round 59 gives 10, so all ten curves are in use for the
    // final check.
    C->SetCurveQty(1 + Round % 10);
    if (Round % 7 == 0) C->ResetToInitial();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          C->UpdateDisplay();
          return C->PointCount(1) > 0;
        },
        10000));
  }
  Port.Stop();
  C->UpdateDisplay();
  // Curve N reads "#2*N" and both channels carry the same value: for 7, curve 3 must hold (7, 21).
  for (int N = 1; N <= 10; ++N)
    for (const auto& [X, Y] : Points(C, N)) ASSERT_EQ(Y, X * N) << "curve " << N;
}

TEST_F(XYChartThreads, AChartIsDeletedWhileValuesAndCommandsArrive) {
  for (int Round = 0; Round < 3; ++Round) {
    SCOPED_TRACE(Round);
    TLXXYChart* C = NewChart();
    C->SetCurveQty(3);
    C->SetSource("#1");
    SetY(C, 2, "#1*2");
    C->SetControlSource("#7");
    CompileAndInit();
    chartenv::TPortFeeder Port(chartenv::ValueAndSpacingCommand);
    // YInputs counts from 0, so index 1 is curve 2, whose source was set above.
    ASSERT_NO_FATAL_FAILURE(chartenv::FreeWhileFed(C, Port, {C->YInputs[1], C->ControlElement}));
  }
}

}  // namespace

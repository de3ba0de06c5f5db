// The time chart among threads: a real TCP peer drives the control channel
// while the GUI thread sends, and a chart is deleted while it samples. Meant
// to run under the thread and address sanitizers as well.
#include <QPointer>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "instruments/timechart_fixture.h"
#include "instruments/watchdog.h"
#include "ports/uBlockSocket.h"
#include "ports/uLXPorts.h"

namespace {

class TimeChartThreads : public TimeChartEnv {
 protected:
  void SetUp() override {
    TimeChartEnv::SetUp();
    TLXPort::Install(*Terminal);
  }
  void TearDown() override {
    Terminal->Disconnect();
    TLXPort::DisconnectAll();
    TLXPort::FreeAll();
    TLXPort::Hooks = TPortHooks();
    TimeChartEnv::TearDown();
  }
};

TEST_F(TimeChartThreads, APeerSetsTheScaleWhileTheGuiThreadSends) {
  TLXTimeChart* C = NewChart();
  C->SetControlSource("#7");
  SetCurve(C, 1, "#8");
  C->SetDutycycle(0.01);
  CompileAndInit();
  TTCPBlockSocket Peer;
  ASSERT_TRUE(chartenv::ConnectPeer(Peer));
  C->StreamStart();  // sampling takes the value lock too

  constexpr int Rounds = 200;
  std::atomic<bool> PeerDone{false};
  std::thread PeerThread([&] {
    // The scale moves between two ends and ends at 200.
    for (int I = 0; I < Rounds; ++I) Peer.SendString(I % 2 ? "#7F200;#7SXMax;" : "#7F300;#7SXMax;");
    PeerDone = true;
  });
  int Sent = 0;
  const bool Reached = chartenv::SendUntil(
      C, Sent, [&] { return PeerDone.load() && Sent > Rounds && C->TMax() == 200 && Terminal->Kanal[7].Value == 200; });
  EXPECT_TRUE(Reached) << "TMax " << C->TMax() << ", sent " << Sent;
  PeerThread.join();
  C->StreamStop();
  EXPECT_GT(C->PointCount(1), 0);
  EXPECT_EQ(C->TMin(), 0);
}

TEST_F(TimeChartThreads, ASamplingChartIsDeletedWhileValuesArrive) {
  for (int Round = 0; Round < 3; ++Round) {
    SCOPED_TRACE(Round);
    TLXTimeChart* C = NewChart();
    C->SetCurveQty(3);
    SetCurve(C, 1, "#1");
    SetCurve(C, 2, "#1*2");
    SetCurve(C, 3, "#1*3");
    C->SetControlSource("#7");
    C->SetDutycycle(0.01);
    CompileAndInit();

    chartenv::TPortFeeder Port(chartenv::ValueAndSpacingCommand);
    C->StreamStart();
    ASSERT_NO_FATAL_FAILURE(chartenv::FreeWhileFed(C, Port, {C->CurveElem[0], C->ControlElem}));
    for (TLXElement* E : TestHost()->Active->ElementList)
      EXPECT_EQ(E->TypeName.rfind("LXTimeCh", 0), std::string::npos);
  }
}

TEST_F(TimeChartThreads, ResetWhileSamplingLosesNoRestart) {
  TLXTimeChart* C = NewChart();
  C->SetDutycycle(0.01);
  CompileAndInit();
  C->StreamStart();
  // Ticks every 10 ms, each counting a minute: a lost restart shows at once.
  C->SetDutycycle(60);
  for (int I = 0; I < 3; ++I) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return C->CurrentSampleTime() > 6000; }, 10000));
    C->ResetToInitial();
    EXPECT_EQ(C->WinMax(), 20);
    EXPECT_LT(C->CurrentSampleTime(), 3000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return C->CurrentSampleTime() > 0; }, 10000));
    EXPECT_LT(C->CurrentSampleTime(), 3000);
  }
  C->StreamStop();
}

}  // namespace

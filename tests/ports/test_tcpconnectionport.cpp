#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "ports/net_fixture.h"

using namespace nettest;

namespace {

// A TCP connection port from an ephemeral loopback port to a peer listening
// on loopback.
class TCPConnectionTest : public NetPortTest {
 protected:
  std::unique_ptr<TTCPBlockSocket> Listener = std::make_unique<TTCPBlockSocket>();
  std::string PeerPort;
  TTCPConnection* Port = nullptr;

  void SetUp() override {
    NetPortTest::SetUp();
    ASSERT_TRUE(Listener->BindListen("127.0.0.1", "0"));
    PeerPort = std::to_string(Listener->LocalAddress().Port);
    Port = TTCPConnection::NewPort();
    Port->LocalIP = "127.0.0.1";
    Port->LocalPort = "0";
    Port->ClientIP = "127.0.0.1";
    Port->ClientPort = PeerPort;
  }

  // The peer's side of the next connection the port makes.
  std::unique_ptr<TTCPBlockSocket> AcceptPeer(int TimeoutMs = 10000) {
    auto Peer = std::make_unique<TTCPBlockSocket>();
    const int H = Listener->Accept(TimeoutMs);
    EXPECT_GE(H, 0) << Listener->LastError();
    if (H >= 0) Peer->Adopt(H);
    return Peer;
  }

  void Open() {
    Port->Connect();
    ASSERT_TRUE(Port->Connected.load());
    Port->StartReceive();
  }
};

TEST_F(TCPConnectionTest, CarriesCommandsBothWaysAndTakesSplitOnes) {
  Open();
  auto Peer = AcceptPeer();
  EXPECT_EQ(Peer->RemoteAddress(), Port->GetThread()->LocalAddress());
  Port->Send("#1F1;");
  EXPECT_EQ(ReceiveBytes(*Peer, 5), "#1F1;");
  ASSERT_TRUE(Peer->SendString("#2F2;#3F"));
  ASSERT_TRUE(ValueBecomes(2, 2));
  WaitFor([] { return false; }, 150);
  ASSERT_TRUE(Peer->SendString("3;"));
  EXPECT_TRUE(ValueBecomes(3, 3));
  EXPECT_FALSE(Port->HasFailed());
}

TEST_F(TCPConnectionTest, NoPeerWithoutReconnectFailsRed) {
  Port->ClientPort = FreeTCPPort();
  Port->Connect();
  EXPECT_FALSE(Port->Connected.load());
  EXPECT_EQ(Port->GetThread(), nullptr);
  EXPECT_TRUE(Port->IndicatorVisible);
  EXPECT_EQ(Port->IndicatorColor, TLXPort::IndicatorFailed);
}

TEST_F(TCPConnectionTest, NoPeerWithReconnectOpensAndConnectsOnceThePeerListens) {
  Listener.reset();
  Port->ClientPort = PeerPort;  // nobody listens there now
  Port->AutoReconnect = true;
  Open();
  EXPECT_EQ(Port->IndicatorColor, TLXPort::IndicatorOk);
  EXPECT_FALSE(Port->HasFailed());
  WaitFor([] { return false; }, 300);  // a few refused attempts
  EXPECT_FALSE(Port->HasFailed());
  Listener = std::make_unique<TTCPBlockSocket>();
  ASSERT_TRUE(Listener->BindListen("127.0.0.1", PeerPort));
  auto Peer = AcceptPeer();
  ASSERT_TRUE(Peer->SendString("#4F4;"));
  EXPECT_TRUE(ValueBecomes(4, 4));
  ASSERT_TRUE(WaitFor([&] { return !Port->GetThread()->NeedReconnect.load(); }));
  Port->Send("#5F5;");
  EXPECT_EQ(ReceiveBytes(*Peer, 5), "#5F5;");
}

TEST_F(TCPConnectionTest, PeerClosingWithoutReconnectEndsTheRun) {
  TLXPort::SelectMonitor(1);
  Store->Connect();
  ASSERT_TRUE(Store->Connected.load());
  auto Peer = AcceptPeer();
  ASSERT_TRUE(Peer->SendString("#1F7;"));
  ASSERT_TRUE(ValueBecomes(1, 7));
  Peer->CloseSocket();
  // The 100-ms poll finds the failure and, with no port left, ends the run.
  ASSERT_TRUE(WaitFor([&] { return !Store->Connected.load(); }));
  EXPECT_FALSE(Port->Connected.load());
  EXPECT_TRUE(DataLossNotify.ConnLost.load() || DataLossNotify.Raised[dlnConnLost]);
  const std::string Chars = DrainChars();
  EXPECT_EQ(Chars, "#1F7;" + PacketMark() + CloseMark());
}

TEST_F(TCPConnectionTest, APeerRestartIsFollowedWithAFreshStream) {
  Port->AutoReconnect = true;
  Open();
  auto Peer = AcceptPeer();
  ASSERT_TRUE(Peer->SendString("#1F1;#2F"));
  ASSERT_TRUE(ValueBecomes(1, 1));
  // The peer goes away and comes back on the same port.
  Peer->Abort();
  Listener.reset();
  Listener = std::make_unique<TTCPBlockSocket>();
  ASSERT_TRUE(Listener->BindListen("127.0.0.1", PeerPort));
  auto Again = AcceptPeer();
  ASSERT_TRUE(WaitFor([&] { return Port->GetThread()->Reconnects.load() >= 1; }));
  // The half command of the old connection is not finished by the new one.
  ASSERT_TRUE(Again->SendString("2;#3F3;"));
  ASSERT_TRUE(ValueBecomes(3, 3));
  EXPECT_EQ(Value(2), 0);
  Port->Send("#6F6;");
  EXPECT_EQ(ReceiveBytes(*Again, 5), "#6F6;");
  EXPECT_TRUE(Port->Connected.load());
  EXPECT_FALSE(Port->HasFailed());
}

// Disconnect aborts the connection, so the fixed local port is free again at
// once (a graceful close would hold it for a minute). Either side may close
// first: the port's own Disconnect, or the peer once it saw the end.
TEST_F(TCPConnectionTest, ReconnectsAtOnceFromTheSameLocalPort) {
  Port->LocalPort = FreeTCPPort();
  int Round = 0;
  for (const bool PeerCloses : {true, false, true, false}) {
    ++Round;
    SCOPED_TRACE("round " + std::to_string(Round));
    Port->Connect();
    ASSERT_TRUE(Port->Connected.load()) << "the local port is still held";
    Port->StartReceive();
    auto Peer = AcceptPeer();
    ASSERT_EQ(Peer->RemoteAddress().Port, std::stoi(Port->LocalPort));
    ASSERT_TRUE(Peer->SendString("#8F" + std::to_string(Round) + ";"));
    EXPECT_TRUE(ValueBecomes(8, Round));
    Port->Disconnect();
    EXPECT_TRUE(SeesClose(*Peer));
    if (PeerCloses) Peer.reset();
  }
}

TEST_F(TCPConnectionTest, DisconnectDoesNotWaitForAnUnreachablePeer) {
  TBlackhole Hole;
  ASSERT_TRUE(Hole.Ready);
  Port->ClientPort = Hole.Port;
  Port->AutoReconnect = true;
  Open();  // the first attempt gives up after its limit
  EXPECT_TRUE(Port->GetThread()->NeedReconnect.load());
  WaitFor([] { return false; }, 300);  // the thread is in its next attempt
  const auto Start = Clock::now();
  Port->Disconnect();
  EXPECT_LT(MsSince(Start), uTCPConnectionPort::TTCPThread::ConnectTimeoutMs / 2);
  EXPECT_EQ(Port->GetThread(), nullptr);
}

TEST_F(TCPConnectionTest, ALocalPortInUseIsRetriedWithReconnect) {
  auto Holder = std::make_unique<TTCPBlockSocket>();
  ASSERT_TRUE(Holder->Bind("127.0.0.1", "0"));
  Port->LocalPort = std::to_string(Holder->LocalAddress().Port);
  // Without reconnect the port fails at once.
  Port->Connect();
  EXPECT_FALSE(Port->Connected.load());
  // With it the port opens and keeps trying to bind.
  Port->AutoReconnect = true;
  Open();
  EXPECT_EQ(Port->IndicatorColor, TLXPort::IndicatorOk);
  EXPECT_EQ(Listener->Accept(300), -1);
  Holder.reset();
  auto Peer = AcceptPeer();
  EXPECT_EQ(Peer->RemoteAddress().Port, std::stoi(Port->LocalPort));
  ASSERT_TRUE(Peer->SendString("#8F8;"));
  EXPECT_TRUE(ValueBecomes(8, 8));
}

TEST_F(TCPConnectionTest, APeerThatStopsReadingBreaksTheConnectionNotTheSender) {
  Open();
  auto Peer = AcceptPeer();  // never reads
  const std::string Big = "#1S" + std::string(65536, 'x') + ";";
  long long Longest = 0;
  for (int I = 0; I < 2000 && !Port->HasFailed(); ++I) {
    const auto Start = Clock::now();
    Port->Send(Big);
    Longest = std::max(Longest, MsSince(Start));
    if (I % 16 == 0) WaitFor([] { return false; }, 1);
  }
  EXPECT_TRUE(WaitFor([&] { return Port->HasFailed(); }));
  // A send waits for the peer at most once, not for ever.
  EXPECT_LT(Longest, TTCPConnection::SendTimeoutMs + 10000);
  // Further commands are dropped at once: ten take less than ten time-outs.
  const auto Start = Clock::now();
  for (int I = 0; I < 10; ++I) Port->Send(Big);
  EXPECT_LT(MsSince(Start), 10 * TTCPConnection::SendTimeoutMs);
}

}  // namespace

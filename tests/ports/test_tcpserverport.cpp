#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ports/net_fixture.h"

using namespace nettest;

namespace {

// An open TCP server port on an ephemeral loopback port.
class TCPServerTest : public NetPortTest {
 protected:
  TTCPServer* Port = nullptr;
  std::string ListenPort;

  void SetUp() override {
    NetPortTest::SetUp();
    Port = TTCPServer::NewPort();
    Port->LocalIP = "127.0.0.1";
    Port->LocalPort = "0";
  }

  void Open() {
    Port->Connect();
    ASSERT_TRUE(Port->Connected.load());
    Port->StartReceive();
    ListenPort = std::to_string(Port->ListenAddress().Port);
  }

  // A peer connected and served by its own client thread.
  std::unique_ptr<TTCPBlockSocket> NewPeer() {
    const std::size_t Before = Port->ClientCount();
    auto Peer = std::make_unique<TTCPBlockSocket>();
    EXPECT_TRUE(Peer->Connect("127.0.0.1", ListenPort)) << Peer->LastError();
    EXPECT_TRUE(WaitFor([&] { return Port->ClientCount() > Before; }));
    return Peer;
  }
};

TEST_F(TCPServerTest, TwoPeersBothReceiveAndBothAreHeard) {
  Open();
  auto A = NewPeer();
  auto B = NewPeer();
  Port->Send("#1F1;");
  EXPECT_EQ(ReceiveBytes(*A, 5), "#1F1;");
  EXPECT_EQ(ReceiveBytes(*B, 5), "#1F1;");
  ASSERT_TRUE(A->SendString("#2F2;"));
  ASSERT_TRUE(B->SendString("#3F3;"));
  EXPECT_TRUE(ValueBecomes(2, 2));
  EXPECT_TRUE(ValueBecomes(3, 3));
}

TEST_F(TCPServerTest, ACommandSplitBetweenReadsIsStillTaken) {
  Open();
  auto A = NewPeer();
  ASSERT_TRUE(A->SendString("#1F1;"));
  ASSERT_TRUE(ValueBecomes(1, 1));
  ASSERT_TRUE(A->SendString("#2F"));
  WaitFor([] { return false; }, 150);  // surely two reads
  ASSERT_TRUE(A->SendString("2;/#3F3;"));
  EXPECT_TRUE(ValueBecomes(3, 3));
  EXPECT_EQ(Value(2), 2);
  EXPECT_EQ(Calls(2), 1);
  EXPECT_EQ(Calls(3), 0);  // "/" before "#" across the stream
}

TEST_F(TCPServerTest, APeerLeavingMidCommandEndsOnlyItsThread) {
  TLXPort::SelectMonitor(1);
  Open();
  auto A = NewPeer();
  ASSERT_TRUE(A->SendString("#5F1"));
  WaitFor([] { return false; }, 100);
  A->Abort();
  ASSERT_TRUE(WaitFor([&] { return Port->ClientCount() == 0; }));
  EXPECT_TRUE(Port->Connected.load());
  EXPECT_FALSE(Port->HasFailed());
  // A new peer starts a stream of its own: the old half command stays lost.
  auto B = NewPeer();
  ASSERT_TRUE(B->SendString("2;#6F6;"));
  ASSERT_TRUE(ValueBecomes(6, 6));
  EXPECT_EQ(Value(5), 0);
  Port->Disconnect();
  // A's bytes and close mark, B's bytes, B's close mark, then the listener's.
  const std::string Chars = DrainChars();
  EXPECT_EQ(Chars.substr(0, 4 + 2 + 2), "#5F1" + PacketMark() + CloseMark());
  EXPECT_NE(Chars.find("2;#6F6;" + PacketMark()), std::string::npos);
  EXPECT_EQ(Chars.substr(Chars.size() - 4), CloseMark() + CloseMark());
}

TEST_F(TCPServerTest, TheSixtyFifthPeerIsRefused) {
  Open();
  std::vector<std::unique_ptr<TTCPBlockSocket>> Peers;
  for (std::size_t I = 0; I < TTCPServer::MaxClients; ++I) {
    auto P = std::make_unique<TTCPBlockSocket>();
    ASSERT_TRUE(P->Connect("127.0.0.1", ListenPort));
    Peers.push_back(std::move(P));
  }
  ASSERT_TRUE(WaitFor([&] { return Port->ClientCount() == TTCPServer::MaxClients; }));
  // The system completes the handshake; the port then resets the connection
  // (so quickly at times that the connect itself reports the reset).
  TTCPBlockSocket Extra;
  if (Extra.Connect("127.0.0.1", ListenPort)) {
    Extra.SendString("#9F9;");
    EXPECT_TRUE(SeesClose(Extra));
  }
  EXPECT_EQ(Port->ClientCount(), TTCPServer::MaxClients);
  // Every served peer still works.
  Port->Send("#1F1;");
  for (auto& P : Peers) EXPECT_EQ(ReceiveBytes(*P, 5), "#1F1;");
  // One leaves: room for a new one.
  Peers.front()->Abort();
  ASSERT_TRUE(WaitFor([&] { return Port->ClientCount() == TTCPServer::MaxClients - 1; }));
  auto Late = NewPeer();
  ASSERT_TRUE(Late->SendString("#8F8;"));
  EXPECT_TRUE(ValueBecomes(8, 8));
  EXPECT_EQ(Value(9), 0);
}

TEST_F(TCPServerTest, DisconnectEndsEveryPeerAndTheListener) {
  Open();
  std::vector<std::unique_ptr<TTCPBlockSocket>> Peers;
  for (int I = 0; I < 5; ++I) Peers.push_back(NewPeer());
  const auto Start = Clock::now();
  Port->Disconnect();
  // Only a limit against a hang: the peers' and the listener's waits are woken.
  EXPECT_LT(MsSince(Start), 10000);
  EXPECT_FALSE(Port->Connected.load());
  EXPECT_EQ(Port->ClientCount(), 0u);
  for (auto& P : Peers) EXPECT_TRUE(SeesClose(*P));
  TTCPBlockSocket Late;
  EXPECT_FALSE(Late.Connect("127.0.0.1", ListenPort, nullptr, 2000));
  // Opens again on the same port.
  Port->LocalPort = ListenPort;
  Open();
  auto Again = NewPeer();
  ASSERT_TRUE(Again->SendString("#4F4;"));
  EXPECT_TRUE(ValueBecomes(4, 4));
}

TEST_F(TCPServerTest, AListenOrBindErrorFailsThePort) {
  TTCPBlockSocket Holder;  // listening already
  ASSERT_TRUE(Holder.BindListen("127.0.0.1", "0"));
  const std::pair<std::string, std::string> Cases[] = {
      {"127.0.0.1", std::to_string(Holder.LocalAddress().Port)},
      {"192.0.2.1", "0"},
  };
  for (const auto& [IP, LocalPort] : Cases) {
    SCOPED_TRACE(IP + ":" + LocalPort);
    Port->LocalIP = IP;
    Port->LocalPort = LocalPort;
    Port->Connect();
    EXPECT_FALSE(Port->Connected.load());
    EXPECT_EQ(Port->IndicatorColor, TLXPort::IndicatorFailed);
    EXPECT_EQ(Port->ListenAddress().Port, 0);
  }
}

TEST_F(TCPServerTest, APeerThatStopsReadingIsDroppedWithoutHoldingTheSender) {
  Open();
  auto Stalled = NewPeer();
  auto Reader = NewPeer();
  std::atomic<bool> StopReading{false};
  std::atomic<std::size_t> ReadBytes{0};
  std::thread Draining([&] {
    while (!StopReading.load()) {
      ReadBytes += Reader->RecvPacket(50).size();
      if (Reader->LastError() != SockNoError && Reader->LastError() != SockTimeout) break;
    }
  });
  const std::string Big = "#1S" + std::string(65536, 'x') + ";";
  long long Longest = 0;
  int Sent = 0;
  while (Port->ClientCount() == 2 && Sent < 2000) {
    const auto Start = Clock::now();
    Port->Send(Big);
    Longest = std::max(Longest, MsSince(Start));
    ++Sent;
  }
  EXPECT_EQ(Port->ClientCount(), 1u) << "the stalled peer was never dropped";
  // A send waits once for the stalled peer, not for ever.
  EXPECT_LT(Longest, TTCPServer::SendTimeoutMs + 10000);
  // The command it did not take is lost to it, and the notice says so.
  EXPECT_TRUE(DataLossNotify.SendLoss.load());
  // It is never waited for again: no send runs into its time-out (which would
  // raise the notice again), and five sends take less than five time-outs.
  // The reading peer still gets everything; it catches up first, so that
  // these sends find room with it.
  EXPECT_TRUE(WaitFor([&] { return ReadBytes.load() >= std::size_t(Sent) * Big.size(); }, 20000));
  DataLossNotify.Reset();
  const auto Sending = Clock::now();
  for (int I = 0; I < 5; ++I) Port->Send("#3F3;");
  EXPECT_LT(MsSince(Sending), 5 * TTCPServer::SendTimeoutMs);
  EXPECT_FALSE(DataLossNotify.SendLoss.load());
  Port->Send("#2F2;");
  const std::size_t Want = std::size_t(Sent) * Big.size() + 6 * 5;
  EXPECT_TRUE(WaitFor([&] { return ReadBytes.load() >= Want; }, 20000)) << ReadBytes.load() << " of " << Want;
  StopReading = true;
  Draining.join();
  EXPECT_TRUE(SeesClose(*Stalled, 20000));
}

TEST_F(TCPServerTest, CommandsFlowThroughTheChannelStoreRun) {
  Store->Connect();
  ASSERT_TRUE(Store->Connected.load());
  ListenPort = std::to_string(Port->ListenAddress().Port);
  auto Peer = NewPeer();
  EXPECT_TRUE(Store->SendString(7, "hi"));
  EXPECT_EQ(ReceiveBytes(*Peer, 6), "#7Shi;");
  ASSERT_TRUE(Peer->SendString("#7F3;"));
  EXPECT_TRUE(ValueBecomes(7, 3));
  Store->Disconnect();
  EXPECT_FALSE(Port->Connected.load());
  EXPECT_TRUE(SeesClose(*Peer));
}

}  // namespace

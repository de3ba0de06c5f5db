#include <string>
#include <thread>
#include <vector>

#include "ports/net_fixture.h"

using namespace nettest;

namespace {

// An open UDP port on 127.0.0.1 talking to a peer socket on 127.0.0.1.
class UDPPortTest : public NetPortTest {
 protected:
  TUDPBlockSocket Peer;
  TUDPPort* Port = nullptr;

  void SetUp() override {
    NetPortTest::SetUp();
    ASSERT_TRUE(Peer.Bind("127.0.0.1", "0"));
    Port = TUDPPort::NewPort();
    Port->LocalIP = "127.0.0.1";
    Port->LocalPort = "0";
    Port->ClientIP = "127.0.0.1";
    Port->ClientPort = std::to_string(Peer.LocalAddress().Port);
  }

  void Open() {
    Port->Connect();
    ASSERT_TRUE(Port->Connected.load());
    Port->StartReceive();
    ASSERT_TRUE(Peer.SetRemote("127.0.0.1", std::to_string(Port->GetThread()->Socket.LocalAddress().Port)));
  }

  void FromPeer(const std::string& Datagram) { ASSERT_TRUE(Peer.SendString(Datagram)); }
};

TEST_F(UDPPortTest, EachDatagramIsFramedByItself) {
  Open();
  // A command split over two datagrams is lost; two in one are both taken.
  FromPeer("#5F1");
  FromPeer("2;");
  FromPeer("#1F1;#2F2;");
  ASSERT_TRUE(ValueBecomes(2, 2));
  EXPECT_EQ(Value(1), 1);
  EXPECT_EQ(Value(5), 0);
  // A "/" right before "#" stores without notifying the receivers.
  FromPeer("/#3F3;");
  FromPeer("#4F4;");
  ASSERT_TRUE(ValueBecomes(4, 4));
  EXPECT_EQ(Value(3), 3);
  EXPECT_EQ(Calls(3), 0);
  EXPECT_EQ(Calls(4), 1);
  EXPECT_EQ(Calls(1), 1);
  EXPECT_FALSE(Port->HasFailed());
  // With no traffic the receives time out (110) and the port stays open.
  EXPECT_TRUE(WaitFor([&] { return Port->GetThread()->LastError.load() == 110; }));
  EXPECT_TRUE(Port->Connected.load());
}

TEST_F(UDPPortTest, EverySenderIsHeardButCommandsGoToThePeer) {
  Open();
  const std::string PortText = std::to_string(Port->GetThread()->Socket.LocalAddress().Port);
  // Another host (127.0.0.2 is loopback too): framed like the peer.
  TUDPBlockSocket Stranger;
  ASSERT_TRUE(Stranger.Bind("127.0.0.2", "0"));
  ASSERT_TRUE(Stranger.SetRemote("127.0.0.1", PortText));
  ASSERT_TRUE(Stranger.SendString("#6F6;"));
  ASSERT_TRUE(ValueBecomes(6, 6));
  EXPECT_EQ(Calls(6), 1);
  // The peer's address from another source port: taken as well.
  TUDPBlockSocket SamePeerOtherPort;
  ASSERT_TRUE(SamePeerOtherPort.Bind("127.0.0.1", "0"));
  ASSERT_TRUE(SamePeerOtherPort.SetRemote("127.0.0.1", PortText));
  ASSERT_TRUE(SamePeerOtherPort.SendString("#7F7;"));
  ASSERT_TRUE(ValueBecomes(7, 7));
  FromPeer("#8F8;");
  ASSERT_TRUE(ValueBecomes(8, 8));

  // Commands still go to the configured peer only, not back to a sender.
  Port->Send("#9F9;");
  TSocketAddress From;
  EXPECT_EQ(Peer.RecvPacket(5000, &From), "#9F9;");
  EXPECT_EQ(From.Port, Port->GetThread()->Socket.LocalAddress().Port);
  EXPECT_EQ(Stranger.RecvPacket(200), "");
  EXPECT_EQ(Stranger.LastError(), SockTimeout);
}

TEST_F(UDPPortTest, EachCommandLeavesAsADatagramOfItsOwn) {
  Open();
  const std::vector<std::string> Commands = {"#1F1;", "#2S" + std::string(1000, 'x') + ";", "#3F3;"};
  for (const auto& C : Commands) Port->Send(C);
  for (const auto& C : Commands) EXPECT_EQ(Peer.RecvPacket(5000), C);
}

TEST_F(UDPPortTest, ABindErrorLeavesThePortClosedAndRed) {
  TUDPBlockSocket Holder;  // keeps a port in use
  ASSERT_TRUE(Holder.Bind("127.0.0.1", "0"));
  struct TCase {
    const char* Name;
    std::string IP, LocalPort;
  };
  const TCase Cases[] = {
      {"port in use", "127.0.0.1", std::to_string(Holder.LocalAddress().Port)},
      {"address not on this machine", "192.0.2.1", "0"},
      {"not a port", "127.0.0.1", "70000"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Port->LocalIP = C.IP;
    Port->LocalPort = C.LocalPort;
    Port->Connect();
    EXPECT_FALSE(Port->Connected.load());
    EXPECT_EQ(Port->GetThread(), nullptr);
    EXPECT_TRUE(Port->IndicatorVisible);
    EXPECT_EQ(Port->IndicatorColor, TLXPort::IndicatorFailed);
  }
}

TEST_F(UDPPortTest, MonitoredTrafficAndMarksReachTheTerminalPage) {
  TLXPort::SelectMonitor(1);
  Open();
  FromPeer("x#1F5;y");
  ASSERT_TRUE(ValueBecomes(1, 5));
  Port->Disconnect();
  EXPECT_EQ(DrainChars(), "x#1F5;y" + PacketMark() + CloseMark());
  EXPECT_EQ(DrainCommands(), (std::vector<std::pair<std::string, bool>>{{"'#1F5;'", true}}));
}

TEST_F(UDPPortTest, DisconnectEndsTheThreadAndFreesTheSocket) {
  Open();
  const int LocalPort = Port->GetThread()->Socket.LocalAddress().Port;
  const auto Start = Clock::now();
  Port->Disconnect();
  EXPECT_LT(MsSince(Start), 10000);  // against a hang: the receive is woken
  EXPECT_FALSE(Port->Connected.load());
  EXPECT_EQ(Port->GetThread(), nullptr);
  Port->Send("#1F1;");  // closed: nothing happens
  // The port is free again.
  TUDPBlockSocket Again;
  EXPECT_TRUE(Again.Bind("127.0.0.1", std::to_string(LocalPort)));
}

}  // namespace

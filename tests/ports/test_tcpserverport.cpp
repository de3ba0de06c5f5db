#include <dirent.h>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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

  // A peer connected; whether the port serves it is up to the test.
  std::unique_ptr<TTCPBlockSocket> Dial() {
    auto Peer = std::make_unique<TTCPBlockSocket>();
    EXPECT_TRUE(Peer->Connect("127.0.0.1", ListenPort)) << Peer->LastError();
    return Peer;
  }
};

// Takes every free handle of the process under a lowered open-file limit, so
// that an accept fails for want of one; gives all back when it goes.
class THandleFiller {
 public:
  THandleFiller() {
    getrlimit(RLIMIT_NOFILE, &Saved);
    rlimit Low = Saved;
    Low.rlim_cur = std::min<rlim_t>(Saved.rlim_cur, rlim_t(HighestOpenHandle()) + 64);
    EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &Low), 0);
  }
  ~THandleFiller() {
    for (const int H : Held) ::close(H);
    setrlimit(RLIMIT_NOFILE, &Saved);
  }
  THandleFiller(const THandleFiller&) = delete;
  THandleFiller& operator=(const THandleFiller&) = delete;

  // Takes every free handle, then gives Free of them back.
  void Fill(int Free) {
    for (int H; (H = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) Held.push_back(H);
    EXPECT_TRUE(errno == EMFILE) << errno;
    for (int I = 0; I < Free && !Held.empty(); ++I) {
      ::close(Held.back());
      Held.pop_back();
    }
  }

 private:
  static int HighestOpenHandle() {
    int Highest = 2;
    if (DIR* D = opendir("/proc/self/fd")) {
      while (const dirent* E = readdir(D)) Highest = std::max(Highest, std::atoi(E->d_name));
      closedir(D);
    }
    return Highest;
  }

  rlimit Saved{};
  std::vector<int> Held;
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

// More idle peers than the port serves: each newcomer takes the place of the
// peer idle longest (nothing received since it last sent, or since it was
// accepted), so no number of idle peers keeps a new one out.
TEST_F(TCPServerTest, IdlePeersBeyondTheLimitMakeRoomForANewOne) {
  constexpr std::size_t Limit = 8;
  Port->ClientLimit = Limit;
  Open();
  std::vector<std::unique_ptr<TTCPBlockSocket>> Early;
  for (std::size_t I = 0; I < Limit; ++I) Early.push_back(NewPeer());
  // The first one speaks: now it is the one heard from last.
  ASSERT_TRUE(Early[0]->SendString("#1F1;"));
  ASSERT_TRUE(ValueBecomes(1, 1));
  std::vector<std::unique_ptr<TTCPBlockSocket>> Late;
  for (std::size_t I = 1; I < Limit; ++I) {
    Late.push_back(Dial());
    EXPECT_TRUE(SeesClose(*Early[I])) << "early peer " << I;
  }
  // The last newcomer joins just after its predecessor was dropped.
  ASSERT_TRUE(WaitFor([&] { return Port->ClientCount() == Limit; }));
  Port->Send("#3F3;");
  EXPECT_EQ(ReceiveBytes(*Early[0], 5), "#3F3;");
  for (auto& P : Late) EXPECT_EQ(ReceiveBytes(*P, 5), "#3F3;");

  // Far more idle peers than the limit, then one that speaks at once.
  std::vector<std::unique_ptr<TTCPBlockSocket>> Flood;
  for (std::size_t I = 0; I < 3 * Limit; ++I) Flood.push_back(Dial());
  auto Newest = Dial();
  ASSERT_TRUE(Newest->SendString("#2F2;"));
  EXPECT_TRUE(ValueBecomes(2, 2));
  // Connections are accepted in order: the newest and the last of the flood
  // are served, everyone before them was dropped and closed.
  EXPECT_EQ(Port->ClientCount(), Limit);
  Port->Send("#4F4;");
  EXPECT_EQ(ReceiveBytes(*Newest, 5), "#4F4;");
  const std::size_t FirstServed = Flood.size() - (Limit - 1);
  for (std::size_t I = FirstServed; I < Flood.size(); ++I)
    EXPECT_EQ(ReceiveBytes(*Flood[I], 5), "#4F4;") << "flood peer " << I;
  EXPECT_TRUE(SeesClose(*Early[0]));
  for (auto& P : Late) EXPECT_TRUE(SeesClose(*P));
  for (std::size_t I = 0; I < FirstServed; ++I) EXPECT_TRUE(SeesClose(*Flood[I])) << "flood peer " << I;
}

// With the process out of handles a newcomer still gets in: the longest-idle
// peer gives up its handle. With no peer to spare the connection is refused
// at once, again and again, instead of waiting in the backlog while the
// listener spins; once handles are free peers get in as before.
TEST_F(TCPServerTest, OutOfHandlesTheLongestIdlePeerMakesRoom) {
  Open();
  auto Idle = NewPeer();
  auto Talker = NewPeer();
  ASSERT_TRUE(Talker->SendString("#1F1;"));
  ASSERT_TRUE(ValueBecomes(1, 1));
  {
    THandleFiller Filler;
    Filler.Fill(1);  // the newcomer's own end, nothing for the port
    auto Newcomer = Dial();
    ASSERT_TRUE(Newcomer->SendString("#2F2;"));
    EXPECT_TRUE(ValueBecomes(2, 2));
    EXPECT_TRUE(SeesClose(*Idle));
    EXPECT_EQ(Port->ClientCount(), 2u);
    Port->Send("#3F3;");
    EXPECT_EQ(ReceiveBytes(*Talker, 5), "#3F3;");
    EXPECT_EQ(ReceiveBytes(*Newcomer, 5), "#3F3;");

    Idle.reset();
    Talker.reset();
    Newcomer.reset();
    ASSERT_TRUE(WaitFor([&] { return Port->ClientCount() == 0; }));
    for (int Round = 0; Round < 2; ++Round) {
      SCOPED_TRACE(Round);
      Filler.Fill(1);
      TTCPBlockSocket Refused;
      // The reset may come so quickly that the connect itself reports it.
      if (Refused.Connect("127.0.0.1", ListenPort)) {
        EXPECT_TRUE(SeesClose(Refused));
      }
      EXPECT_EQ(Port->ClientCount(), 0u);
    }
  }
  auto Later = NewPeer();
  ASSERT_TRUE(Later->SendString("#4F4;"));
  EXPECT_TRUE(ValueBecomes(4, 4));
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

// Peers that stop reading are waited for together: many of them cost one
// send time-out, not one each, and all of them are dropped.
TEST_F(TCPServerTest, ManyPeersThatStopReadingCostOneWaitTogether) {
  Open();
  constexpr std::size_t Stalled = 20;
  std::vector<std::unique_ptr<TTCPBlockSocket>> Peers;
  for (std::size_t I = 0; I < Stalled; ++I) {
    auto P = std::make_unique<TTCPBlockSocket>();
    ASSERT_TRUE(P->CreateSocket());
    const int Small = 4096;  // little room on their side: they fill up soon
    setsockopt(P->Handle(), SOL_SOCKET, SO_RCVBUF, &Small, sizeof Small);
    ASSERT_TRUE(P->Connect("127.0.0.1", ListenPort));
    Peers.push_back(std::move(P));
  }
  ASSERT_TRUE(WaitFor([&] { return Port->ClientCount() == Stalled; }));
  const std::string Big = "#1S" + std::string(65536, 'x') + ";";
  long long Longest = 0;
  for (int Sent = 0; Port->ClientCount() > 0 && Sent < 2000; ++Sent) {
    const auto Start = Clock::now();
    Port->Send(Big);
    Longest = std::max(Longest, MsSince(Start));
  }
  EXPECT_EQ(Port->ClientCount(), 0u);
  // One after the other they would take Stalled time-outs in one send.
  EXPECT_LT(Longest, long(Stalled / 2) * TTCPServer::SendTimeoutMs);
  EXPECT_TRUE(DataLossNotify.SendLoss.load());
  for (auto& P : Peers) EXPECT_TRUE(SeesClose(*P));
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

// The error the listener loop's next wait fails with, once (0: none).
std::atomic<int> WaitError{0};

// Waits for real, then fails when an error is armed: what woke the wait
// stays ready and is reported again by the next one.
int WaitThatFails(int Poll, epoll_event* Events, int MaxEvents, int TimeoutMs) {
  const int N = ::epoll_wait(Poll, Events, MaxEvents, TimeoutMs);
  if (N <= 0) return N;
  const int Error = WaitError.exchange(0);
  if (Error == 0) return N;
  errno = Error;
  return -1;
}

// The loop's wait fails: an error that passes is waited out and every peer
// is still heard; any other fails the port, so the run's connection check
// closes it and raises the lost-connection notice. Never a port that shows
// open but hears nobody.
TEST_F(TCPServerTest, AFailedWaitIsWaitedOutOrFailsThePort) {
  struct Case {
    int Error;
    bool Passes;
  };
  const Case Cases[] = {{EINTR, true}, {ENOMEM, true}, {EBADF, false}, {EINVAL, false}};
  Port->WaitEvents = WaitThatFails;
  int Sent = 0;
  for (const Case& C : Cases) {
    SCOPED_TRACE(strerrorname_np(C.Error));
    DataLossNotify.Reset();
    Store->Connect();
    ASSERT_TRUE(Store->Connected.load());
    ListenPort = std::to_string(Port->ListenAddress().Port);
    auto Peer = NewPeer();
    ASSERT_TRUE(Peer->SendString("#1F" + std::to_string(++Sent) + ";"));
    ASSERT_TRUE(ValueBecomes(1, Sent));
    WaitError.store(C.Error);
    // Wakes the wait, which then fails.
    ASSERT_TRUE(Peer->SendString("#1F" + std::to_string(++Sent) + ";"));
    if (C.Passes) {
      EXPECT_TRUE(ValueBecomes(1, Sent));
      auto Later = NewPeer();
      ASSERT_TRUE(Later->SendString("#1F" + std::to_string(++Sent) + ";"));
      EXPECT_TRUE(ValueBecomes(1, Sent));
      EXPECT_TRUE(Port->Connected.load());
      EXPECT_FALSE(Port->HasFailed());
      EXPECT_FALSE(DataLossNotify.ConnLost.load() || DataLossNotify.Raised[dlnConnLost]);
      Store->Disconnect();
    } else {
      // The 100-ms check finds the failure and, with no port left, ends the run.
      EXPECT_TRUE(WaitFor([&] { return !Store->Connected.load(); }));
      EXPECT_FALSE(Port->Connected.load());
      EXPECT_TRUE(DataLossNotify.ConnLost.load() || DataLossNotify.Raised[dlnConnLost]);
      EXPECT_TRUE(SeesClose(*Peer));
    }
    EXPECT_EQ(WaitError.exchange(0), 0);
  }
}

}  // namespace

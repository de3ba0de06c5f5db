#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/waiting.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "ports/loopback_blackhole.h"
#include "ports/name_lookups.h"
#include "ports/uBlockSocket.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The limit of a wait for what is sure to come: ample for a loaded machine.
constexpr int ArriveMs = 10000;

std::string PortOf(const TBlockSocket& S) { return std::to_string(S.LocalAddress().Port); }

// A listener on an ephemeral loopback port, a client connected to it and
// the server side of that connection.
struct TPair {
  TTCPBlockSocket Listener, Client, Server;
  TPair() {
    EXPECT_TRUE(Listener.BindListen("127.0.0.1", "0")) << Listener.LastError();
    EXPECT_TRUE(Client.Connect("127.0.0.1", PortOf(Listener))) << Client.LastError();
    const int H = Listener.Accept(ArriveMs);
    EXPECT_GE(H, 0) << Listener.LastError();
    Server.Adopt(H);
  }
};

// Collects what arrives until Count bytes are there or a receive fails.
std::string ReceiveBytes(TTCPBlockSocket& S, std::size_t Count) {
  std::string Got;
  while (Got.size() < Count) {
    const std::string Chunk = S.RecvPacket(ArriveMs);
    if (S.LastError() != SockNoError) break;
    Got += Chunk;
  }
  return Got;
}

// Runs Call on a thread of its own, shuts Socket down from this thread while
// Call is blocked, and expects Call to end soon with SockAborted.
void ExpectShutdownWakes(const char* What, TBlockSocket& Socket, std::function<int()> Call) {
  SCOPED_TRACE(What);
  std::mutex Lock;
  std::condition_variable Ended;
  std::atomic<bool> Done{false};
  int Error = -1;
  std::thread Worker([&] {
    Error = Call();
    std::lock_guard<std::mutex> G(Lock);
    Done = true;
    Ended.notify_all();
  });
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_FALSE(Done.load()) << "the call did not block";
  Socket.Shutdown();
  {
    std::unique_lock<std::mutex> L(Lock);
    Ended.wait_for(L, std::chrono::seconds(20), [&] { return Done.load(); });
  }
  EXPECT_TRUE(Done.load()) << "Shutdown did not wake the blocked call";
  if (!Done.load()) Socket.Abort();  // only so that the test can end
  Worker.join();
  EXPECT_EQ(Error, SockAborted);
}

}  // namespace

TEST(TCPBlockSocket, CarriesDataBothWaysAndKnowsBothEnds) {
  TPair P;
  ASSERT_TRUE(P.Client.SendString("#1F1;"));
  EXPECT_EQ(P.Server.RecvPacket(ArriveMs), "#1F1;");
  EXPECT_EQ(P.Server.LastError(), SockNoError);

  const std::string Binary("a\0b\xff", 4);
  ASSERT_TRUE(P.Server.SendString(Binary));
  EXPECT_EQ(ReceiveBytes(P.Client, 4), Binary);

  EXPECT_EQ(P.Server.RemoteAddress(), P.Client.LocalAddress());
  EXPECT_EQ(P.Client.RemoteAddress(), P.Server.LocalAddress());
  EXPECT_EQ(P.Client.RemoteAddress().IP, "127.0.0.1");
  EXPECT_EQ(P.Client.RemoteAddress().Port, P.Listener.LocalAddress().Port);
}

TEST(TCPBlockSocket, ConnectsToAHostName) {
  TTCPBlockSocket Listener, Client;
  ASSERT_TRUE(Listener.BindListen("127.0.0.1", "0"));
  EXPECT_TRUE(Client.Connect("localhost", PortOf(Listener))) << Client.LastError();
  EXPECT_EQ(Client.RemoteAddress().IP, "127.0.0.1");
}

TEST(TCPBlockSocket, ConnectsFromItsBoundAddressAgainAfterAnAbort) {
  TTCPBlockSocket Listener, Client;
  ASSERT_TRUE(Listener.BindListen("127.0.0.1", "0"));
  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    ASSERT_TRUE(Client.Bind("127.0.0.1", "0")) << Client.LastError();
    const TSocketAddress Local = Client.LocalAddress();
    ASSERT_TRUE(Client.Connect("127.0.0.1", PortOf(Listener))) << Client.LastError();
    TTCPBlockSocket Server;
    Server.Adopt(Listener.Accept(ArriveMs));
    EXPECT_EQ(Server.RemoteAddress(), Local);
    ASSERT_TRUE(Client.SendString("#1F1;"));
    EXPECT_EQ(Server.RecvPacket(ArriveMs), "#1F1;");
    Client.Abort();
    EXPECT_EQ(Client.Handle(), -1);
  }
}

// An abortive shutdown wakes a receive like Shutdown does, but the close that
// follows resets the connection: the same local port binds again at once
// (after a graceful close it would be held for a minute).
TEST(TCPBlockSocket, AnAbortiveShutdownFreesItsLocalPortAtOnce) {
  TTCPBlockSocket Listener;
  ASSERT_TRUE(Listener.BindListen("127.0.0.1", "0"));
  std::string LocalPort = "0";
  for (int Round = 0; Round < 3; ++Round) {
    SCOPED_TRACE(Round);
    auto Client = std::make_unique<TTCPBlockSocket>();
    ASSERT_TRUE(Client->Bind("127.0.0.1", LocalPort)) << Client->LastError();
    LocalPort = std::to_string(Client->LocalAddress().Port);
    ASSERT_TRUE(Client->Connect("127.0.0.1", PortOf(Listener))) << Client->LastError();
    TTCPBlockSocket Server;
    Server.Adopt(Listener.Accept(ArriveMs));
    int Error = -1;
    std::thread Receiver([&] {
      Client->RecvPacket(10000);
      Error = Client->LastError();
    });
    Client->ShutdownAbortive();
    Receiver.join();
    EXPECT_EQ(Error, SockAborted);
    Client.reset();
    Server.RecvPacket(ArriveMs);
    EXPECT_EQ(Server.LastError(), SockClosedByPeer);
  }
}

TEST(TCPBlockSocket, ReceivesTimeOutWith110AfterTheTimeOut) {
  struct TCase {
    const char* Name;
    std::function<void(TTCPBlockSocket&)> Receive;
  };
  const TCase Cases[] = {
      {"packet", [](TTCPBlockSocket& S) { EXPECT_EQ(S.RecvPacket(150), ""); }},
      {"line", [](TTCPBlockSocket& S) { EXPECT_EQ(S.RecvString(150), ""); }},
      {"counted bytes", [](TTCPBlockSocket& S) { EXPECT_EQ(S.RecvBufferStr(5, 150), ""); }},
  };
  TPair P;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const auto Start = Clock::now();
    C.Receive(P.Server);
    const long long Took = MsSince(Start);
    EXPECT_EQ(P.Server.LastError(), SockTimeout);
    EXPECT_EQ(SockTimeout, 110);
    EXPECT_GE(Took, 140);
    EXPECT_LT(Took, 10000);  // against a hang
  }
  // Waiting for data is no error: false with 0.
  const auto Start = Clock::now();
  EXPECT_FALSE(P.Server.CanRead(150));
  EXPECT_EQ(P.Server.LastError(), SockNoError);
  EXPECT_GE(MsSince(Start), 140);
  // The socket still works after time-outs.
  ASSERT_TRUE(P.Client.SendString("#5F1;"));
  EXPECT_TRUE(P.Server.CanRead(ArriveMs));
  EXPECT_EQ(P.Server.RecvPacket(ArriveMs), "#5F1;");
}

TEST(TCPBlockSocket, PeerClosingGivesAClearErrorAfterItsData) {
  struct TCase {
    const char* Name;
    bool DataArrives;
    std::function<void(TTCPBlockSocket&)> Close;
  };
  const TCase Cases[] = {
      {"graceful close", true, [](TTCPBlockSocket& S) { S.CloseSocket(); }},
      {"abort", true, [](TTCPBlockSocket& S) { S.Abort(); }},
      // Linger 10 ms is 0 s for the system: the close resets the connection.
      {"abort with linger 0", false,
       [](TTCPBlockSocket& S) {
         EXPECT_TRUE(S.SetLinger(true, 10));
         S.Abort();
       }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TPair P;
    ASSERT_TRUE(P.Client.SendString("bye"));
    ASSERT_TRUE(P.Server.CanRead(ArriveMs));  // delivered before the peer goes
    C.Close(P.Client);
    if (C.DataArrives) {
      EXPECT_EQ(ReceiveBytes(P.Server, 3), "bye");
    }
    std::string Rest;
    for (int I = 0; I < 5 && P.Server.LastError() == SockNoError; ++I) Rest = P.Server.RecvPacket(ArriveMs);
    EXPECT_NE(P.Server.LastError(), SockNoError);
    EXPECT_NE(P.Server.LastError(), SockTimeout);
    EXPECT_EQ(Rest, "");
  }
}

TEST(TCPBlockSocket, SendingToAGonePeerFailsWithoutASignal) {
  TPair P;
  ASSERT_TRUE(P.Server.SetLinger(true, 0));
  P.Server.Abort();
  bool Failed = false;
  for (int I = 0; I < 100 && !Failed; ++I) {
    Failed = !P.Client.SendString("#1F1;");
    if (!Failed) std::this_thread::sleep_for(milliseconds(10));
  }
  EXPECT_TRUE(Failed);
  EXPECT_NE(P.Client.LastError(), SockNoError);
  EXPECT_NE(P.Client.LastError(), SockTimeout);
}

TEST(TCPBlockSocket, CommandSplitAcrossTwoSendsArrivesInOrder) {
  TPair P;
  ASSERT_TRUE(P.Client.SendString("#1F1;"));
  ASSERT_TRUE(P.Client.SendString("#2F"));
  std::this_thread::sleep_for(milliseconds(50));
  ASSERT_TRUE(P.Client.SendString("2;"));
  EXPECT_EQ(ReceiveBytes(P.Server, 10), "#1F1;#2F2;");
}

TEST(TCPBlockSocket, LinesAndCountedBytesAcrossSegments) {
  TPair P;
  const char* Segments[] = {"GET / HT", "TP/1.1\r", "\nHost: a\r\n\r\nBO", "DY!rest"};
  for (const char* S : Segments) {
    ASSERT_TRUE(P.Client.SendString(S));
    std::this_thread::sleep_for(milliseconds(20));
  }
  EXPECT_EQ(P.Server.RecvString(ArriveMs), "GET / HTTP/1.1");
  EXPECT_EQ(P.Server.RecvString(ArriveMs), "Host: a");
  EXPECT_EQ(P.Server.RecvString(ArriveMs), "");
  EXPECT_EQ(P.Server.LastError(), SockNoError);
  EXPECT_EQ(P.Server.RecvBufferStr(5, ArriveMs), "BODY!");
  EXPECT_EQ(P.Server.LastError(), SockNoError);
  // What came with the body stays for the next receive.
  EXPECT_TRUE(P.Server.CanRead(0));
  EXPECT_EQ(P.Server.RecvPacket(ArriveMs), "rest");
  EXPECT_EQ(P.Server.RecvBufferStr(0, 100), "");
  EXPECT_EQ(P.Server.LastError(), SockNoError);
}

TEST(TCPBlockSocket, AHalfLineSurvivesATimeOut) {
  TPair P;
  ASSERT_TRUE(P.Client.SendString("GET /"));
  EXPECT_EQ(P.Server.RecvString(150), "");
  EXPECT_EQ(P.Server.LastError(), SockTimeout);
  ASSERT_TRUE(P.Client.SendString(" HTTP/1.0\r\n"));
  EXPECT_EQ(P.Server.RecvString(ArriveMs), "GET / HTTP/1.0");
}

TEST(TCPBlockSocket, LineLengthIsBounded) {
  TPair P;
  const std::string Longest(TTCPBlockSocket::MaxLineLength, 'a');
  const std::string TooLong(TTCPBlockSocket::MaxLineLength + 2, 'x');
  std::thread Sender([&] {
    EXPECT_TRUE(P.Client.SendString(Longest + "\r\n"));
    EXPECT_TRUE(P.Client.SendString(TooLong));
  });
  EXPECT_EQ(P.Server.RecvString(5000), Longest);
  EXPECT_EQ(P.Server.LastError(), SockNoError);
  EXPECT_EQ(P.Server.RecvString(5000), "");
  EXPECT_EQ(P.Server.LastError(), SockLineTooLong);
  Sender.join();
}

TEST(TCPBlockSocket, CountedReadHandsOverWhatArrivedWhenItFails) {
  struct TCase {
    const char* Name;
    bool PeerCloses;
    int Error;
  };
  const TCase Cases[] = {{"time-out", false, SockTimeout}, {"peer closes", true, SockClosedByPeer}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TPair P;
    ASSERT_TRUE(P.Client.SendString("abcd"));
    if (C.PeerCloses) P.Client.CloseSocket();
    EXPECT_EQ(P.Server.RecvBufferStr(10, 300), "abcd");
    EXPECT_EQ(P.Server.LastError(), C.Error);
  }
}

TEST(TCPBlockSocket, ConnectToAClosedPortFailsAtOnce) {
  TTCPBlockSocket Holder, Client;  // holds the port without listening on it
  ASSERT_TRUE(Holder.Bind("127.0.0.1", "0"));
  const int LimitMs = 30000;
  const auto Start = Clock::now();
  EXPECT_FALSE(Client.Connect("127.0.0.1", PortOf(Holder), nullptr, LimitMs));
  EXPECT_EQ(Client.LastError(), ECONNREFUSED);
  EXPECT_LT(MsSince(Start), LimitMs / 3);
}

TEST(TCPBlockSocket, ConnectWaitEndsOnStopShutdownOrTimeOut) {
  TBlackhole Hole;
  if (!Hole.Ready) GTEST_SKIP() << "loopback answered every connection attempt";
  struct TCase {
    const char* Name;
    int TimeoutMs;
    int StopAfterMs;  // -1: never, 0: before the call
    bool ByShutdown;
    int Error;
    long long MinMs;
  };
  const TCase Cases[] = {
      {"stop flag", 20000, 200, false, SockAborted, 150},
      {"stop flag already set", 20000, 0, false, SockAborted, 0},
      {"shutdown", 20000, 200, true, SockAborted, 150},
      {"time-out", 300, -1, false, SockTimeout, 250},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TTCPBlockSocket Client;
    std::atomic<bool> Stop{C.StopAfterMs == 0};
    // Before the stopper starts: its stop cannot come sooner than StopAfterMs.
    const auto Start = Clock::now();
    std::thread Stopper;
    if (C.StopAfterMs > 0)
      Stopper = std::thread([&] {
        std::this_thread::sleep_for(milliseconds(C.StopAfterMs));
        if (C.ByShutdown)
          Client.Shutdown();
        else
          Stop = true;
      });
    EXPECT_FALSE(Client.Connect("127.0.0.1", Hole.Port, &Stop, C.TimeoutMs));
    const long long Took = MsSince(Start);
    EXPECT_EQ(Client.LastError(), C.Error);
    EXPECT_GE(Took, C.MinMs);
    // Well below the 20 s limit of the stopped waits, and below the system's
    // own minutes for an unanswered connect.
    EXPECT_LT(Took, 10000);
    if (Stopper.joinable()) Stopper.join();
  }
}

// Host names are looked up within the limit of the wait: the time a lookup
// takes counts within the connect's time-out, for the bound address and the
// peer's alike, and the stop flag or a shutdown ends a lookup as it ends the
// wait for the peer. The socket runs on the test's clock: no real time is
// waited for, a time-out comes when the test moves the clock on.
TEST(TCPBlockSocket, LookupsOfNamesCountWithinTheConnectsTimeOut) {
  TBlackhole Hole;
  if (!Hole.Ready) GTEST_SKIP() << "loopback answered every connection attempt";
  const int LimitMs = TTCPBlockSocket::DefaultConnectTimeoutMs;
  enum class TThen { Answer, NoAddress, Stop, Shutdown, Nothing };
  struct TCase {
    const char* Name;
    bool BoundByName;  // the held name is the bound address's, else the peer's
    TThen Then;        // once its lookup has taken 4 of the 5 s
    bool TimePasses;   // then the clock reaches the limit
    int Error;
  };
  const TCase Cases[] = {
      {"the peer's name answered, the peer silent", false, TThen::Answer, true, SockTimeout},
      {"the bound name answered, the peer silent", true, TThen::Answer, true, SockTimeout},
      {"the peer's name unanswered", false, TThen::Nothing, true, SockTimeout},
      {"the bound name unanswered", true, TThen::Nothing, true, SockTimeout},
      {"the peer's name has no address", false, TThen::NoAddress, false, SockBadAddress},
      {"stop during the peer's lookup", false, TThen::Stop, false, SockAborted},
      {"shutdown during the bound name's lookup", true, TThen::Shutdown, false, SockAborted},
  };
  int Row = 0;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Names of this row alone: a lookup of an earlier row, released at its
    // end, may still be on its way out, and a name asked meanwhile would
    // join it.
    const std::string Suffix = std::to_string(++Row) + ".lumatra.invalid";
    const std::string Local = "local" + Suffix, Peer = "peer" + Suffix;
    nametest::THeldLookup Held;
    const nametest::TLookupInPlace InPlace(Held.Lookup());
    const std::string& HeldName = C.BoundByName ? Local : Peer;
    // The other name is answered at once.
    Held.Answer(C.BoundByName ? Peer : Local, {"127.0.0.1"});
    std::atomic<long long> Now{1000000};
    TTCPBlockSocket Client;
    Client.SetClock([&Now] { return Now.load(); });
    std::atomic<bool> Stop{false};
    auto Result = std::async(std::launch::async, [&] {
      const auto Limit = Client.WaitLimit(LimitMs, &Stop);
      const bool Made = Client.Bind(Local, "0", Limit) && Client.Connect(Peer, Hole.Port, Limit);
      return Made ? SockNoError : Client.LastError();
    });
    ASSERT_TRUE(Held.WaitAsked(HeldName));
    Now += LimitMs - 1000;
    switch (C.Then) {
      case TThen::Answer: Held.Answer(HeldName, {"127.0.0.1"}); break;
      case TThen::NoAddress: Held.Answer(HeldName, {}); break;
      case TThen::Stop: Stop = true; break;
      case TThen::Shutdown: Client.Shutdown(); break;
      case TThen::Nothing: break;
    }
    if (C.TimePasses) Now += 1000;
    const bool Ended = Result.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    EXPECT_TRUE(Ended) << "still waiting at the limit";
    if (!Ended) {
      Stop = true;
      Held.ReleaseAll();
    }
    EXPECT_EQ(Result.get(), C.Error);
    // Nothing is asked once the time is up.
    if (C.BoundByName && C.Then == TThen::Nothing) {
      EXPECT_EQ(Held.Asked(Peer), 0);
    }
  }
}

TEST(UDPBlockSocket, DatagramsCarryTheSendersAddress) {
  TUDPBlockSocket A, B, Third;
  ASSERT_TRUE(A.Bind("127.0.0.1", "0"));
  ASSERT_TRUE(B.Bind("127.0.0.1", "0"));
  ASSERT_TRUE(Third.Bind("127.0.0.1", "0"));
  ASSERT_TRUE(A.SetRemote("127.0.0.1", PortOf(B)));
  EXPECT_EQ(A.Remote(), B.LocalAddress());

  // Each send is a datagram of its own.
  ASSERT_TRUE(A.SendString("#1F1;"));
  ASSERT_TRUE(A.SendString("#2F2;"));
  TSocketAddress From;
  EXPECT_EQ(B.RecvPacket(ArriveMs, &From), "#1F1;");
  EXPECT_EQ(From, A.LocalAddress());
  EXPECT_EQ(B.RecvPacket(ArriveMs, &From), "#2F2;");
  EXPECT_EQ(B.LastError(), SockNoError);

  // Any sender reaches the socket; receiving leaves the remote address alone.
  ASSERT_TRUE(Third.SetRemote("127.0.0.1", PortOf(A)));
  ASSERT_TRUE(Third.SendString("#3F3;"));
  EXPECT_EQ(A.RecvPacket(ArriveMs, &From), "#3F3;");
  EXPECT_EQ(From, Third.LocalAddress());
  EXPECT_EQ(A.Remote(), B.LocalAddress());

  const std::string Big(60000, 'z');
  ASSERT_TRUE(A.SendString(Big));
  EXPECT_EQ(B.RecvPacket(ArriveMs), Big);
  // An empty datagram is data, not an error.
  ASSERT_TRUE(A.SendString(""));
  EXPECT_EQ(B.RecvPacket(ArriveMs, &From), "");
  EXPECT_EQ(B.LastError(), SockNoError);
  EXPECT_EQ(From, A.LocalAddress());

  const auto Start = Clock::now();
  EXPECT_EQ(B.RecvPacket(150), "");
  EXPECT_EQ(B.LastError(), SockTimeout);
  EXPECT_GE(MsSince(Start), 140);
}

TEST(BlockSocket, RefusedAddressesAndPorts) {
  struct TCase {
    const char* IP;
    const char* Port;
    int Error;
  };
  const TCase Cases[] = {
      {"", "80", SockBadAddress},           {"127.0.0.1", "", SockBadPort},    {"127.0.0.1", "abc", SockBadPort},
      {"127.0.0.1", "65536", SockBadPort},  {"127.0.0.1", "-1", SockBadPort},  {"127.0.0.1", "80x", SockBadPort},
      {"127.0.0.1", "100000", SockBadPort}, {"127.0.0.1", " 80", SockBadPort},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.IP) + " / " + C.Port);
    TTCPBlockSocket Tcp;
    EXPECT_FALSE(Tcp.Connect(C.IP, C.Port));
    EXPECT_EQ(Tcp.LastError(), C.Error);
    TUDPBlockSocket Udp;
    EXPECT_FALSE(Udp.Bind(C.IP, C.Port));
    EXPECT_EQ(Udp.LastError(), C.Error);
    EXPECT_FALSE(Udp.SetRemote(C.IP, C.Port));
    EXPECT_EQ(Udp.LastError(), C.Error);
  }
  TUDPBlockSocket NoRemote;
  EXPECT_FALSE(NoRemote.SendString("#1F1;"));
  EXPECT_EQ(NoRemote.LastError(), EDESTADDRREQ);
}

TEST(BlockSocket, BindingAPortInUseFails) {
  TTCPBlockSocket Listener;
  ASSERT_TRUE(Listener.BindListen("127.0.0.1", "0"));
  const std::string TcpPort = PortOf(Listener);
  TTCPBlockSocket SecondListener, Client;
  EXPECT_FALSE(SecondListener.BindListen("127.0.0.1", TcpPort));
  EXPECT_EQ(SecondListener.LastError(), EADDRINUSE);
  EXPECT_FALSE(Client.Bind("127.0.0.1", TcpPort));
  EXPECT_EQ(Client.LastError(), EADDRINUSE);

  TUDPBlockSocket First, Second;
  ASSERT_TRUE(First.Bind("127.0.0.1", "0"));
  EXPECT_FALSE(Second.Bind("127.0.0.1", PortOf(First)));
  EXPECT_EQ(Second.LastError(), EADDRINUSE);

  // An address that is not this machine's (binding sends nothing).
  TTCPBlockSocket Foreign;
  EXPECT_FALSE(Foreign.BindListen("192.0.2.1", "0"));
  EXPECT_EQ(Foreign.LastError(), EADDRNOTAVAIL);
}

TEST(BlockSocket, ShutdownFromAnotherThreadWakesABlockedCall) {
  {
    TPair P;
    ExpectShutdownWakes("packet receive", P.Server, [&] {
      P.Server.RecvPacket(-1);
      return P.Server.LastError();
    });
    // For good: data that arrives later is not handed out.
    ASSERT_TRUE(P.Client.SendString("late"));
    EXPECT_EQ(P.Server.RecvPacket(1000), "");
    EXPECT_EQ(P.Server.LastError(), SockAborted);
  }
  {
    TPair P;
    ExpectShutdownWakes("line receive", P.Server, [&] {
      P.Server.RecvString(-1);
      return P.Server.LastError();
    });
  }
  {
    TTCPBlockSocket Listener;
    ASSERT_TRUE(Listener.BindListen("127.0.0.1", "0"));
    ExpectShutdownWakes("accept", Listener, [&] {
      EXPECT_EQ(Listener.Accept(-1), -1);
      return Listener.LastError();
    });
  }
  {
    TTCPBlockSocket Listener;
    ASSERT_TRUE(Listener.BindListen("127.0.0.1", "0"));
    ExpectShutdownWakes("wait for a connection", Listener, [&] {
      EXPECT_FALSE(Listener.CanRead(-1));
      return Listener.LastError();
    });
  }
  {
    TUDPBlockSocket Udp;
    ASSERT_TRUE(Udp.Bind("127.0.0.1", "0"));
    ExpectShutdownWakes("datagram receive", Udp, [&] {
      Udp.RecvPacket(-1);
      return Udp.LastError();
    });
  }
}

TEST(BlockSocket, AcceptTimesOutAndHandsOverAWorkingHandle) {
  TTCPBlockSocket Listener;
  ASSERT_TRUE(Listener.BindListen("127.0.0.1", "0"));
  const auto Start = Clock::now();
  EXPECT_EQ(Listener.Accept(150), -1);
  EXPECT_EQ(Listener.LastError(), SockTimeout);
  EXPECT_GE(MsSince(Start), 140);
  EXPECT_FALSE(Listener.CanRead(50));
  EXPECT_EQ(Listener.LastError(), SockNoError);

  TTCPBlockSocket Client, Server;
  ASSERT_TRUE(Client.Connect("127.0.0.1", PortOf(Listener)));
  EXPECT_TRUE(Listener.CanRead(ArriveMs));
  const int H = Listener.Accept(0);
  ASSERT_GE(H, 0);
  EXPECT_NE(::fcntl(H, F_GETFD) & FD_CLOEXEC, 0);
  Server.Adopt(H);
  EXPECT_EQ(Server.Handle(), H);
  ASSERT_TRUE(Server.SendString("#7F7;"));
  EXPECT_EQ(Client.RecvPacket(ArriveMs), "#7F7;");
}

TEST(BlockSocket, ListsThisMachinesIPv4Addresses) {
  const std::vector<std::string> Items = ListLocalAddresses();
  ASSERT_FALSE(Items.empty());
  EXPECT_NE(std::find(Items.begin(), Items.end(), "127.0.0.1"), Items.end());
  EXPECT_EQ(std::set<std::string>(Items.begin(), Items.end()).size(), Items.size());
  for (const std::string& A : Items) {
    in_addr Parsed{};
    EXPECT_EQ(inet_pton(AF_INET, A.c_str(), &Parsed), 1) << A;
  }
}

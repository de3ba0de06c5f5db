#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/child_process.h"
#include "ports/http/uHTTPServer.h"
#include "ports/net_fixture.h"

using namespace nettest;

namespace {

// A started server on an ephemeral loopback port, without a handler unless
// a test gives one.
class HttpServerTest : public ::testing::Test {
 protected:
  std::unique_ptr<THttpServerThread> Server = std::make_unique<THttpServerThread>();
  std::string Port;
  THttpConnectionData Record;

  void Start(int TimeoutMs = THttpServerThread::DefaultTimeoutMs) {
    Server->IP = "127.0.0.1";
    Server->Port = "0";
    Server->Timeout = TimeoutMs;
    ASSERT_TRUE(Server->StartServer());
    Port = std::to_string(Server->ListenAddress().Port);
  }

  // A handler that answers every request with Body.
  void Answer(std::string Body) {
    Server->OnNewConnection = [this](THttpClientServeThread& C) { C.SetData(&Record); };
    Server->RequestHandler = [Body](const std::string&, const std::string&, std::vector<std::string>& Headers,
                                    THttpConnectionData*, const std::string&, std::string& Out, int& Code) {
      Headers = {"Content-type: application/octet-stream"};
      Out = Body;
      Code = 200;
    };
  }

  // For the tests of a full server: fewer places than the default, so that
  // filling them stays light.
  static constexpr std::size_t FewPlaces = 16;

  std::string URL(const std::string& Path = "/") const { return "http://127.0.0.1:" + Port + Path; }

  // curl's output, with its verbose trace on stderr merged in.
  static std::string Curl(const std::vector<std::string>& Args) {
    std::vector<std::string> All = {"curl", "-sS", "-v", "--max-time", "20"};
    All.insert(All.end(), Args.begin(), Args.end());
    return RunProgram(All);
  }

  std::unique_ptr<TTCPBlockSocket> Peer() {
    auto S = std::make_unique<TTCPBlockSocket>();
    EXPECT_TRUE(S->Connect("127.0.0.1", Port)) << S->LastError();
    return S;
  }

  // Everything until the server closes (or TimeoutMs passes).
  static std::string ReadToClose(TTCPBlockSocket& S, int TimeoutMs = 10000) {
    std::string Got;
    const auto Start = Clock::now();
    while (MsSince(Start) < TimeoutMs) {
      Got += S.RecvPacket(50);
      const int E = S.LastError();
      if (E != SockNoError && E != SockTimeout) break;
    }
    return Got;
  }
};

// The response header lines curl received, in order, without the status line.
std::vector<std::string> ReceivedHeaders(const std::string& Trace) {
  std::vector<std::string> Lines;
  std::size_t At = 0;
  while ((At = Trace.find("\n< ", At)) != std::string::npos) {
    At += 3;
    const std::size_t End = Trace.find_first_of("\r\n", At);
    Lines.push_back(Trace.substr(At, End - At));
  }
  if (!Lines.empty()) Lines.erase(Lines.begin());
  return Lines;
}

std::string NameOf(const std::string& Line) { return Line.substr(0, Line.find(':')); }

TEST_F(HttpServerTest, CurlGetsTheDefaultPageWithTheHeadersInOrder) {
  Start();
  const std::string Out = Curl({URL("/abc")});
  EXPECT_NE(Out.find("< HTTP/1.1 200 OK\r\n"), std::string::npos) << Out;
  const std::vector<std::string> Headers = ReceivedHeaders(Out);
  std::vector<std::string> Names;
  for (const auto& H : Headers)
    if (!H.empty()) Names.push_back(NameOf(H));
  EXPECT_EQ(Names, (std::vector<std::string>{"Content-type", "Content-length", "Date", "Server"})) << Out;
  EXPECT_NE(Out.find("< Content-type: Text/Html"), std::string::npos);
  EXPECT_NE(Out.find("< Server: Lumatra Web Visualisation HTTP Server"), std::string::npos);
  EXPECT_NE(Out.find("Request Uri: /abc\n<br>\nHTTP server not fully configured!"), std::string::npos);
}

TEST_F(HttpServerTest, CurlKeepsTheConnectionForASecondRequest) {
  Start();
  const std::string Out = Curl({URL("/1"), URL("/2")});
  EXPECT_NE(Out.find("Request Uri: /2"), std::string::npos) << Out;
  EXPECT_NE(Out.find("Re-using existing connection"), std::string::npos) << Out;
}

TEST_F(HttpServerTest, Http10GetsConnectionClose) {
  Start();
  const std::string Out = Curl({"--http1.0", URL()});
  EXPECT_NE(Out.find("< HTTP/1.0 200 OK"), std::string::npos) << Out;
  EXPECT_NE(Out.find("< Connection: close"), std::string::npos) << Out;
}

TEST_F(HttpServerTest, MethodsOtherThanGetAreNotImplemented) {
  Start();
  const std::vector<std::vector<std::string>> Requests = {{"-d", "hello"}, {"-X", "get"}};
  for (const auto& Args : Requests) {
    SCOPED_TRACE(Args[0] + " " + Args[1]);
    const std::string Out = Curl({Args[0], Args[1], URL()});
    EXPECT_NE(Out.find("< HTTP/1.1 501 Not Implemented"), std::string::npos) << Out;
    EXPECT_NE(Out.find("< Content-length: 0"), std::string::npos) << Out;
    EXPECT_EQ(Out.find("< Content-type"), std::string::npos) << Out;
  }
}

// Requests a peer should not send: each gets a whole reply with our own
// version and header lines, or none at all, and the connection ends after
// it, so that nothing sent behind it is taken for a request.
TEST_F(HttpServerTest, MalformedRequestsGetAFullReplyAndTheConnectionEnds) {
  // Like the web pages: GET only, and a 404 with a body.
  Server->OnNewConnection = [this](THttpClientServeThread& C) { C.SetData(&Record); };
  Server->RequestHandler = [](const std::string& Method, const std::string& URI, std::vector<std::string>& Headers,
                              THttpConnectionData*, const std::string&, std::string& Body, int& Code) {
    Headers.clear();
    if (Method != "GET") {
      Code = 501;
    } else if (URI == "/missing") {
      Body = "not here";
    } else {
      Body = "page " + URI;
      Code = 200;
    }
  };
  Start();
  const std::string Next = "GET /smuggled HTTP/1.1\r\n\r\n";
  std::string ManyHeaders = "GET / HTTP/1.1\r\n";
  for (std::size_t I = 0; I <= THttpRequestReader::MaxHeaderLines; ++I) ManyHeaders += "X-A: b\r\n";
  struct Case {
    const char* Name;
    std::string Request;
    std::string Status;  // the reply's first line; empty: no reply
  };
  const std::vector<Case> Cases = {
      {"length and coding",
       "POST / HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + Next,
       "HTTP/1.1 501 Not Implemented"},
      {"body then a second request", "POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello" + Next,
       "HTTP/1.1 501 Not Implemented"},
      {"404 with a body", "GET /missing HTTP/1.1\r\n\r\n" + Next, "HTTP/1.1 404 Not Found"},
      {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nabc" + Next,
       "HTTP/1.1 400 Bad Request"},
      {"no version", "GET /x\r\n" + Next, "HTTP/1.1 200 OK"},
      {"HTTP/9.9", "GET / HTTP/9.9\r\n\r\n" + Next, "HTTP/1.1 505 HTTP Version Not Supported"},
      {"HTTP/1.1 with a tail", "GET / HTTP/1.1x\r\n\r\n" + Next, "HTTP/1.1 400 Bad Request"},
      {"over-long request line",
       "GET /" + std::string(THttpRequestReader::MaxLineLength + 100, 'a') + " HTTP/1.1\r\n\r\n" + Next,
       "HTTP/1.1 414 URI Too Long"},
      {"endless request line", std::string(200000, 'a'), "HTTP/1.1 414 URI Too Long"},
      {"over-long header",
       "GET / HTTP/1.1\r\nX: " + std::string(THttpRequestReader::MaxLineLength, 'h') + "\r\n\r\n" + Next,
       "HTTP/1.1 431 Request Header Fields Too Large"},
      {"too many headers", ManyHeaders + "\r\n" + Next, "HTTP/1.1 431 Request Header Fields Too Large"},
      {"broken length", "POST / HTTP/1.1\r\nContent-Length: x\r\n\r\n" + Next, "HTTP/1.1 400 Bad Request"},
      {"lower-case protocol", "GET / http/1.1\r\n\r\n" + Next, ""},
      // Header lines that a proxy in front of us might read otherwise: the
      // body would be taken for a request of its own.
      {"blank before the colon", "GET /pages HTTP/1.1\r\nHost: x\r\nContent-Length : 5\r\n\r\nhello" + Next,
       "HTTP/1.1 400 Bad Request"},
      {"blank before the colon of the coding",
       "POST / HTTP/1.1\r\nTransfer-Encoding : chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n" + Next,
       "HTTP/1.1 400 Bad Request"},
      {"tab before the colon", "GET / HTTP/1.1\r\nContent-Length\t: 5\r\n\r\nhello" + Next, "HTTP/1.1 400 Bad Request"},
      {"control character in the name", "GET / HTTP/1.1\r\nContent-Length\x01: 5\r\n\r\nhello" + Next,
       "HTTP/1.1 400 Bad Request"},
      {"header without colon", "GET / HTTP/1.1\r\nContent-Length 5\r\n\r\nhello" + Next, "HTTP/1.1 400 Bad Request"},
      {"continued line", "GET / HTTP/1.1\r\nX-A: b\r\n Content-Length: 5\r\n\r\nhello" + Next,
       "HTTP/1.1 400 Bad Request"},
      {"bare line feed in the head", "GET / HTTP/1.1\r\nX-A: b\nContent-Length: 5\r\n\r\nhello" + Next,
       "HTTP/1.1 400 Bad Request"},
      {"bare carriage return in the head", "GET / HTTP/1.1\r\nX-A: b\rContent-Length: 5\r\n\r\nhello" + Next,
       "HTTP/1.1 400 Bad Request"},
      {"bare line feed in the request line", "GET / HTTP/1.1\nContent-Length: 5\r\n\r\nhello" + Next,
       "HTTP/1.1 400 Bad Request"},
      // Not plainly a length: the request is not answered as if it were fine.
      {"signed length", "GET /pages HTTP/1.1\r\nHost: x\r\nContent-Length: +5\r\n\r\nhello" + Next,
       "HTTP/1.1 400 Bad Request"},
      {"negative length", "GET /pages HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\nhello" + Next,
       "HTTP/1.1 400 Bad Request"},
      {"length list", "GET /pages HTTP/1.1\r\nHost: x\r\nContent-Length: 5, 5\r\n\r\nhello" + Next,
       "HTTP/1.1 400 Bad Request"},
      {"hexadecimal length", "GET /pages HTTP/1.1\r\nHost: x\r\nContent-Length: 0x5\r\n\r\nhello" + Next,
       "HTTP/1.1 400 Bad Request"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto S = Peer();
    ASSERT_TRUE(S->SendString(C.Request));
    const std::string Got = ReadToClose(*S);
    EXPECT_NE(S->LastError(), SockTimeout) << "still open";
    EXPECT_EQ(Got.find("smuggled"), std::string::npos) << Got;
    // One reply at most: nothing behind it was taken for a request.
    EXPECT_EQ(Got.find("HTTP/1.", 1), std::string::npos) << Got;
    if (C.Status.empty()) {
      EXPECT_EQ(Got, "");
      continue;
    }
    EXPECT_EQ(Got.substr(0, C.Status.size() + 2), C.Status + "\r\n") << Got;
    const std::size_t End = Got.find("\r\n\r\n");
    ASSERT_NE(End, std::string::npos) << Got;
    const std::string Head = Got.substr(0, End + 2);
    EXPECT_NE(Head.find("\r\nContent-length: " + std::to_string(Got.size() - End - 4) + "\r\n"), std::string::npos)
        << Got;
    EXPECT_NE(Head.find("\r\nConnection: close\r\n"), std::string::npos) << Got;
    EXPECT_NE(Head.find("\r\nServer: Lumatra Web Visualisation HTTP Server\r\n"), std::string::npos) << Got;
  }
  // The same connection goes on after an ordinary reply.
  auto S = Peer();
  ASSERT_TRUE(S->SendString("GET /a HTTP/1.1\r\n\r\nGET /b HTTP/1.1\r\n\r\n"));
  const std::string Both =
      ReceiveUntil(*S, [](const std::string& G) { return G.find("page /b") != std::string::npos; });
  EXPECT_NE(Both.find("page /a"), std::string::npos) << Both;
  EXPECT_NE(Both.find("page /b"), std::string::npos) << Both;
  EXPECT_EQ(Both.find("Connection: close"), std::string::npos) << Both;
}

TEST_F(HttpServerTest, ALowerCaseProtocolIsClosedWithoutReply) {
  Start();
  auto S = Peer();
  ASSERT_TRUE(S->SendString("GET / http/1.1\r\n\r\n"));
  EXPECT_EQ(ReadToClose(*S), "");
  EXPECT_NE(S->LastError(), SockTimeout);
}

TEST_F(HttpServerTest, AHugeBodyGets413AtOnceAndTheConnectionEnds) {
  // A server waiting for the body would hold the connection for the whole
  // request limit.
  const int LimitMs = 60000;
  Start(LimitMs);
  auto S = Peer();
  const auto Began = Clock::now();
  ASSERT_TRUE(S->SendString("POST / HTTP/1.1\r\nContent-Length: 1000000000\r\n\r\nsome of it"));
  const std::string Got = ReadToClose(*S, LimitMs);
  EXPECT_LT(MsSince(Began), LimitMs / 3);
  EXPECT_EQ(Got.substr(0, 32), "HTTP/1.1 413 Payload Too Large\r\n") << Got;
  EXPECT_NE(Got.find("Connection: close\r\n"), std::string::npos);
  EXPECT_NE(Got.find("Content-length: 0\r\n"), std::string::npos);
}

TEST_F(HttpServerTest, ATrickledRequestIsClosedAtItsDeadline) {
  const int LimitMs = 600;
  Start(LimitMs);
  auto S = Peer();
  // Before the first byte: the server's deadline cannot start earlier.
  const auto Began = Clock::now();
  ASSERT_TRUE(S->SendString("GET / HTTP/1.1\r\n"));
  bool Closed = false;
  // One header byte every 50 ms would go on for ever.
  while (MsSince(Began) < 50 * LimitMs && !Closed) {
    if (!S->SendString("X")) Closed = true;
    S->RecvPacket(50);
    if (S->LastError() != SockTimeout && S->LastError() != SockNoError) Closed = true;
  }
  EXPECT_TRUE(Closed);
  EXPECT_GE(MsSince(Began), LimitMs - 2);  // both sides count whole milliseconds
  EXPECT_LT(MsSince(Began), 25 * LimitMs);
}

// The head of a request has a limit of its own, far below the idle limit
// between requests.
TEST_F(HttpServerTest, AHeadMustArriveWithinItsLimitWhileIdleConnectionsStay) {
  const int IdleLimitMs = 120000, HeadLimitMs = 400;
  Server->HeaderTimeout = HeadLimitMs;
  Start(IdleLimitMs);
  auto Idle = Peer();
  ASSERT_TRUE(Idle->SendString("GET /1 HTTP/1.1\r\n\r\n"));
  ASSERT_NE(ReceiveUntil(*Idle, [](const std::string& G) { return G.find("</html>") != std::string::npos; }), "");
  auto Slow = Peer();
  const auto Began = Clock::now();
  ASSERT_TRUE(Slow->SendString("GET / HTTP/1.1\r\n"));
  bool Closed = false;
  while (MsSince(Began) < IdleLimitMs / 4 && !Closed) {
    if (!Slow->SendString("X")) Closed = true;
    Slow->RecvPacket(50);
    if (Slow->LastError() != SockTimeout && Slow->LastError() != SockNoError) Closed = true;
  }
  EXPECT_TRUE(Closed);
  EXPECT_GE(MsSince(Began), HeadLimitMs - 2);
  // Idle for longer than that, and still served.
  Idle->RecvPacket(0);
  EXPECT_EQ(Idle->LastError(), SockTimeout);
  ASSERT_TRUE(Idle->SendString("GET /2 HTTP/1.1\r\n\r\n"));
  EXPECT_NE(ReceiveUntil(*Idle, [](const std::string& G) { return G.find("</html>") != std::string::npos; })
                .find("Request Uri: /2"),
            std::string::npos);
}

// Peers that each send a byte now and then; they stop when the server
// closes them.
class Tricklers {
 public:
  Tricklers(const std::string& Port, int Count) {
    for (int I = 0; I < Count; ++I) {
      auto S = std::make_unique<TTCPBlockSocket>();
      EXPECT_TRUE(S->Connect("127.0.0.1", Port));
      EXPECT_TRUE(S->SendString("GET / HTTP/1.1\r\nX-Slow: "));
      FPeers.push_back(std::move(S));
    }
    FThread = std::thread([this] {
      do {
        for (auto& S : FPeers) (void)S->SendString("s");
      } while (!FStop.PauseOrStop(100));
    });
  }
  ~Tricklers() {
    FStop.Stop();
    FThread.join();
  }

 private:
  std::vector<std::unique_ptr<TTCPBlockSocket>> FPeers;
  StopSignal FStop;
  std::thread FThread;
};

TEST_F(HttpServerTest, AnOrdinaryRequestIsAnsweredWhileAHundredSlowClientsTrickle) {
  // Limits so long that only making room lets the request in.
  Server->HeaderTimeout = 120000;
  Server->MaxConnections = FewPlaces;
  Answer("{\"pages\":[]}");
  Start(120000);
  Tricklers Slow(Port, 100);
  auto S = Peer();
  ASSERT_TRUE(S->SendString("GET /pages HTTP/1.1\r\n\r\n"));
  // A hang limit, far below the server's limits; an answer normally comes
  // within a second.
  const std::string Got = ReceiveUntil(
      *S, [](const std::string& G) { return G.find("{\"pages\":[]}") != std::string::npos; }, 20000);
  EXPECT_EQ(Got.substr(0, 17), "HTTP/1.1 200 OK\r\n") << Got;
  EXPECT_NE(Got.find("{\"pages\":[]}"), std::string::npos) << Got;
  EXPECT_GT(Server->GaveWayCount(), 0u);
  EXPECT_LE(Server->ConnectionCount(), FewPlaces);
}

TEST_F(HttpServerTest, WhenFullTheLongestIdleConnectionGivesWay) {
  Server->MaxConnections = FewPlaces;
  Start(120000);
  std::vector<std::unique_ptr<TTCPBlockSocket>> Peers;
  Clock::time_point FirstServed;
  for (std::size_t I = 0; I < FewPlaces; ++I) {
    Peers.push_back(Peer());
    ASSERT_TRUE(Peers.back()->SendString("GET / HTTP/1.1\r\n\r\n"));
    ASSERT_NE(ReceiveUntil(*Peers.back(), [](const std::string& G) { return G.find("</html>") != std::string::npos; }),
              "");
    if (I == 0) FirstServed = Clock::now();
  }
  ASSERT_TRUE(WaitFor([&] { return Server->ConnectionCount() == FewPlaces; }));
  auto Newcomer = Peer();
  ASSERT_TRUE(Newcomer->SendString("GET /new HTTP/1.1\r\n\r\n"));
  EXPECT_NE(ReceiveUntil(*Newcomer, [](const std::string& G) { return G.find("</html>") != std::string::npos; })
                .find("Request Uri: /new"),
            std::string::npos);
  // A peer quiet for a moment may be sending its next request: a browser
  // page polls every 500 ms by default, and such a peer keeps its place.
  EXPECT_GE(MsSince(FirstServed), 500);
  // The first one has been idle longest.
  EXPECT_TRUE(SeesClose(*Peers[0]));
  EXPECT_EQ(Server->GaveWayCount(), 1u);
  for (std::size_t I = 1; I < Peers.size(); ++I) {
    Peers[I]->RecvPacket(0);
    EXPECT_EQ(Peers[I]->LastError(), SockTimeout) << I;
  }
}

// Holds every request in the handler until released, then answers
// "done URI;". Going, it releases them and stops the server, which must not
// call the handler after that.
class HeldRequests {
 public:
  explicit HeldRequests(THttpServerThread& Server) : FServer(Server) {
    Server.RequestHandler = [this](const std::string&, const std::string& URI, std::vector<std::string>& Headers,
                                   THttpConnectionData*, const std::string&, std::string& Body, int& Code) {
      std::unique_lock<std::mutex> Guard(FLock);
      ++FHeld;
      FChanged.notify_all();
      FChanged.wait(Guard, [this] { return FRelease; });
      Headers.clear();
      Body = "done " + URI + ";";
      Code = 200;
    };
  }
  ~HeldRequests() {
    Release();
    FServer.StopAndFree();
  }
  // Whether Count requests are held within TimeoutMs.
  bool WaitHeld(int Count, int TimeoutMs) {
    std::unique_lock<std::mutex> Guard(FLock);
    return FChanged.wait_for(Guard, std::chrono::milliseconds(TimeoutMs), [&] { return FHeld == Count; });
  }
  int Held() {
    std::lock_guard<std::mutex> Guard(FLock);
    return FHeld;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> Guard(FLock);
      FRelease = true;
    }
    FChanged.notify_all();
  }

 private:
  THttpServerThread& FServer;
  std::mutex FLock;
  std::condition_variable FChanged;
  int FHeld = 0;
  bool FRelease = false;
};

// Connections in the middle of a request never lose it: a newcomer waits
// until one of them has had its reply, which then says it closes.
TEST_F(HttpServerTest, WhenEveryConnectionIsBusyANewcomerWaitsItsTurn) {
  std::mutex Lock;
  std::vector<THttpClientServeThread*> Connections;  // in the order of acceptance
  Server->OnNewConnection = [&](THttpClientServeThread& C) {
    C.SetData(&Record);
    std::lock_guard<std::mutex> Guard(Lock);
    Connections.push_back(&C);
  };
  HeldRequests Held(*Server);
  Server->MaxConnections = FewPlaces;
  Start(120000);
  std::vector<std::unique_ptr<TTCPBlockSocket>> Peers;
  for (std::size_t I = 0; I < FewPlaces; ++I) {
    Peers.push_back(Peer());
    ASSERT_TRUE(Peers.back()->SendString("GET /" + std::to_string(I) + " HTTP/1.1\r\n\r\n"));
  }
  ASSERT_TRUE(Held.WaitHeld(int(FewPlaces), 20000));
  auto Newcomer = Peer();
  ASSERT_TRUE(Newcomer->SendString("GET /new HTTP/1.1\r\n\r\n"));
  // The first connection is told to make way after its reply; the
  // newcomer is not taken in before that.
  THttpClientServeThread* First = nullptr;
  {
    std::lock_guard<std::mutex> Guard(Lock);
    ASSERT_EQ(Connections.size(), FewPlaces);
    First = Connections[0];
  }
  ASSERT_TRUE(WaitFor([&] { return First->ClosingAfterReply(); }, 20000));
  Newcomer->RecvPacket(0);
  EXPECT_EQ(Newcomer->LastError(), SockTimeout);
  Held.Release();
  for (std::size_t I = 0; I < Peers.size(); ++I) {
    const std::string Want = "done /" + std::to_string(I);
    const std::string Got =
        ReceiveUntil(*Peers[I], [&](const std::string& G) { return G.find(Want) != std::string::npos; });
    EXPECT_NE(Got.find(Want), std::string::npos) << I << ": " << Got;
    // The longest-served one makes way.
    EXPECT_EQ(Got.find("Connection: close") != std::string::npos, I == 0) << I << ": " << Got;
  }
  EXPECT_NE(ReceiveUntil(*Newcomer, [](const std::string& G) { return G.find("done /new") != std::string::npos; })
                .find("done /new"),
            std::string::npos);
}

// The keep-alive connections of some dozens of browsers are served side by
// side: none waits for a place until another closes, and none is told to.
TEST_F(HttpServerTest, TwoHundredKeepAliveConnectionsAreServedAtOnce) {
  constexpr int Peers = 200;
  std::atomic<int> Delayed{0};  // connections whose replies would wait for the peer's acknowledgement
  Server->OnNewConnection = [&](THttpClientServeThread& C) {
    C.SetData(&Record);
    int NoDelay = 0;
    socklen_t Size = sizeof NoDelay;
    if (getsockopt(C.Socket.Handle(), IPPROTO_TCP, TCP_NODELAY, &NoDelay, &Size) != 0 || !NoDelay) ++Delayed;
  };
  // Each request is held until every peer's is in: with fewer places than
  // peers, the last ones would not come in before others closed.
  HeldRequests Held(*Server);
  Start(120000);
  std::vector<std::unique_ptr<TTCPBlockSocket>> Sockets;
  for (int I = 0; I < Peers; ++I) {
    Sockets.push_back(Peer());
    ASSERT_TRUE(Sockets.back()->SendString("GET /" + std::to_string(I) + " HTTP/1.1\r\n\r\n"));
  }
  EXPECT_TRUE(Held.WaitHeld(Peers, 30000)) << Held.Held();
  Held.Release();
  for (int I = 0; I < Peers; ++I) {
    const std::string Want = "done /" + std::to_string(I) + ";";
    const std::string Got =
        ReceiveUntil(*Sockets[std::size_t(I)], [&](const std::string& G) { return G.find(Want) != std::string::npos; });
    EXPECT_NE(Got.find(Want), std::string::npos) << I << ": " << Got;
    EXPECT_EQ(Got.find("Connection: close"), std::string::npos) << I << ": " << Got;
  }
  EXPECT_EQ(Server->GaveWayCount(), 0u);
  EXPECT_EQ(Delayed.load(), 0);
}

// Sets the locale and time zone for one test and restores them.
class ForeignClock {
 public:
  ForeignClock() {
    const char* Tz = std::getenv("TZ");
    FHadTz = Tz != nullptr;
    if (Tz) FTz = Tz;
    FLocale = std::setlocale(LC_ALL, nullptr);
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    FLocaleOk = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  }
  ~ForeignClock() {
    if (FHadTz)
      setenv("TZ", FTz.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    std::setlocale(LC_ALL, FLocale.c_str());
  }
  bool LocaleOk() const { return FLocaleOk; }

 private:
  bool FHadTz = false, FLocaleOk = false;
  std::string FTz, FLocale;
};

TEST_F(HttpServerTest, TheDateLineIsEnglishLocalTimeWithItsOffset) {
  ForeignClock Berlin;
  ASSERT_TRUE(Berlin.LocaleOk());
  Start();
  auto S = Peer();
  const std::time_t Asked = std::time(nullptr);
  ASSERT_TRUE(S->SendString("GET / HTTP/1.0\r\n\r\n"));
  const std::string Got = ReadToClose(*S);
  const std::time_t Received = std::time(nullptr);
  std::smatch M;
  const std::regex Date(
      "\r\nDate: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), ([1-9][0-9]?) "
      "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) ([0-9]{4}) ([0-9]{2}):([0-9]{2}):([0-9]{2}) "
      "([+-])([0-9]{2})([0-9]{2})\r\n");
  ASSERT_TRUE(std::regex_search(Got, M, Date)) << Got;
  // Berlin is one hour ahead of UTC in winter and two in summer.
  const std::string Offset = M[8].str() + M[9].str() + M[10].str();
  EXPECT_TRUE(Offset == "+0100" || Offset == "+0200") << Offset;
  static const std::vector<std::string> Months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm T{};
  T.tm_mday = std::stoi(M[2]);
  T.tm_mon = int(std::find(Months.begin(), Months.end(), M[3].str()) - Months.begin());
  T.tm_year = std::stoi(M[4]) - 1900;
  T.tm_hour = std::stoi(M[5]);
  T.tm_min = std::stoi(M[6]);
  T.tm_sec = std::stoi(M[7]);
  const std::time_t Shown = timegm(&T) - (std::stoi(M[9]) * 3600 + std::stoi(M[10]) * 60);
  // Whole seconds: the reply was dated between the request and its arrival.
  EXPECT_GE(Shown, Asked);
  EXPECT_LE(Shown, Received);
  static const std::vector<std::string> Days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  // The day name belongs to the local date.
  std::tm LocalDay{};
  const std::time_t LocalSeconds = timegm(&T);
  gmtime_r(&LocalSeconds, &LocalDay);
  EXPECT_EQ(M[1].str(), Days[std::size_t(LocalDay.tm_wday)]);
}

TEST_F(HttpServerTest, AClosingReplyOfOneMebibyteArrivesWhole) {
  const std::string Big(1 << 20, 'z');
  Answer(Big);
  Start();
  auto S = Peer();
  // Bytes the server never reads would make a plain close reset the
  // connection; the reader starts late, when the reply is still in flight.
  ASSERT_TRUE(S->SendString("GET /big HTTP/1.1\r\nConnection: close\r\n\r\n" + std::string(20000, 'j')));
  QTest::qWait(300);
  const std::string Got = ReadToClose(*S);
  const std::size_t Body = Got.find("\r\n\r\n");
  ASSERT_NE(Body, std::string::npos);
  EXPECT_EQ(Got.size() - Body - 4, Big.size());
  EXPECT_NE(Got.find("Content-length: 1048576\r\n"), std::string::npos);
  EXPECT_EQ(S->LastError(), SockClosedByPeer);
}

int ThreadCount() {
  int Count = 0;
  if (DIR* D = opendir("/proc/self/task")) {
    while (const dirent* E = readdir(D))
      if (E->d_name[0] != '.') ++Count;
    closedir(D);
  }
  return Count;
}

TEST_F(HttpServerTest, StopWithIdleKeepAliveConnectionsIsQuickAndLeavesNoThread) {
  // A sanitizer starts a helper thread of its own with the first thread.
  std::thread([] {}).join();
  const int Before = ThreadCount();
  Answer("ok");
  // Idle connections would otherwise end only at their idle limit.
  const int IdleLimitMs = 60000;
  Start(IdleLimitMs);
  std::vector<std::unique_ptr<TTCPBlockSocket>> Peers;
  for (int I = 0; I < 5; ++I) {
    Peers.push_back(Peer());
    ASSERT_TRUE(Peers.back()->SendString("GET / HTTP/1.1\r\n\r\n"));
    ASSERT_NE(ReceiveUntil(*Peers.back(), [](const std::string& G) { return G.find("ok") != std::string::npos; }), "");
  }
  ASSERT_EQ(Server->ConnectionCount(), 5u);
  const auto Began = Clock::now();
  Server->StopAndFree();
  EXPECT_LT(MsSince(Began), IdleLimitMs / 3);
  EXPECT_EQ(ThreadCount(), Before);
  for (auto& P : Peers) EXPECT_TRUE(SeesClose(*P));
}

TEST_F(HttpServerTest, ABusyPortMakesTheStartFail) {
  TTCPBlockSocket Holder;
  ASSERT_TRUE(Holder.BindListen("127.0.0.1", "0"));
  Server->IP = "127.0.0.1";
  Server->Port = std::to_string(Holder.LocalAddress().Port);
  EXPECT_FALSE(Server->StartServer());
  EXPECT_FALSE(Server->Running());
}

}  // namespace

#include <dirent.h>
#include <gtest/gtest.h>

#include <QTest>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <memory>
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

TEST_F(HttpServerTest, ARequestWithoutProtocolIsAnsweredThenClosed) {
  Start();
  auto S = Peer();
  ASSERT_TRUE(S->SendString("GET /x\r\n"));
  const std::string Got = ReadToClose(*S);
  EXPECT_EQ(Got.substr(0, 15), " 200 OK\r\n<html>") << Got;
  EXPECT_NE(Got.find("Request Uri: /x"), std::string::npos);
  EXPECT_EQ(S->LastError(), SockClosedByPeer);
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

TEST_F(HttpServerTest, ConnectionsBeyondTheCapAreClosedAtOnce) {
  Start();
  std::vector<std::unique_ptr<TTCPBlockSocket>> Peers;
  for (int I = 0; I < 40; ++I) Peers.push_back(Peer());
  const int Extra = 40 - int(THttpServerThread::MaxConnections);
  std::vector<bool> Closed(Peers.size(), false);
  int ClosedCount = 0;
  WaitFor([&] {
    for (std::size_t I = 0; I < Peers.size(); ++I) {
      if (Closed[I]) continue;
      Peers[I]->RecvPacket(0);
      if (Peers[I]->LastError() != SockTimeout) Closed[I] = true, ++ClosedCount;
    }
    return ClosedCount >= Extra;
  });
  EXPECT_EQ(ClosedCount, Extra);
  EXPECT_EQ(Server->ConnectionCount(), THttpServerThread::MaxConnections);
  // The others are served.
  for (std::size_t I = 0; I < Peers.size(); ++I) {
    if (Closed[I]) continue;
    ASSERT_TRUE(Peers[I]->SendString("GET / HTTP/1.1\r\n\r\n"));
    EXPECT_NE(ReceiveUntil(*Peers[I], [](const std::string& G) { return G.find("</html>") != std::string::npos; })
                  .find("200 OK"),
              std::string::npos);
  }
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
    ASSERT_NE(ReceiveUntil(*Peers.back(), [](const std::string& G) { return G.find("ok") != std::string::npos; }),
              "");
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

#include <gtest/gtest.h>

#include "common/waiting.h"

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "ports/http_test_server.h"
#include "ports/name_lookups.h"
#include "ports/uHTTPClient.h"

namespace {

using Clock = std::chrono::steady_clock;

// The limit of a request that is to be answered: ample for a loaded machine.
constexpr int AnswerMs = 20000;

// Echoes method, target and body, so one server answers every case.
std::unique_ptr<THTTPTestServer> EchoServer() {
  return std::make_unique<THTTPTestServer>([](const THTTPRequest& R) {
    if (R.Target == "/missing") return THTTPResponse{404, "gone"};
    return THTTPResponse{200, R.Method + " " + R.Target + " " + R.Body};
  });
}

TEST(HTTPClient, GetAndPostReturnTheBodyWhateverTheStatus) {
  auto Server = EchoServer();
  ASSERT_TRUE(Server->Ok());
  THTTPClient Client;

  EXPECT_TRUE(Client.Get(Server->URL("/a?b=1"), AnswerMs)) << Client.LastError();
  EXPECT_EQ(Client.StatusCode(), 200);
  EXPECT_EQ(Client.Document(), "GET /a?b=1 ");

  EXPECT_TRUE(Client.Post(Server->URL("/p"), "#5F12;", AnswerMs)) << Client.LastError();
  EXPECT_EQ(Client.Document(), "POST /p #5F12;");

  // An error status is still an answer.
  EXPECT_TRUE(Client.Get(Server->URL("/missing"), AnswerMs));
  EXPECT_EQ(Client.StatusCode(), 404);
  EXPECT_EQ(Client.Document(), "gone");

  const auto Requests = Server->Requests();
  ASSERT_EQ(Requests.size(), 3u);
  EXPECT_EQ(Requests[1].Headers.at("content-type"), "text/plain");
  EXPECT_EQ(Requests[1].Headers.count("expect"), 0u);
  EXPECT_EQ(Requests[0].Headers.count("authorization"), 0u);
}

TEST(HTTPClient, PostBodyKeepsEveryByte) {
  auto Server = EchoServer();
  THTTPClient Client;
  std::string Body;
  for (int I = 0; I < 256; ++I) Body.push_back(char(I));
  ASSERT_TRUE(Client.Post(Server->URL("/bin"), Body, AnswerMs));
  ASSERT_TRUE(Server->WaitForRequests(1, AnswerMs));
  EXPECT_EQ(Server->Requests()[0].Body, Body);
  EXPECT_EQ(Client.Document(), "POST /bin " + Body);
}

TEST(HTTPClient, SendsBasicAuthenticationOnlyWithAUserName) {
  auto Server = EchoServer();
  THTTPClient Client;
  Client.SetCredentials("user", "secret");
  ASSERT_TRUE(Client.Get(Server->URL(), AnswerMs));
  Client.SetCredentials("", "secret");
  ASSERT_TRUE(Client.Get(Server->URL(), AnswerMs));
  const auto Requests = Server->Requests();
  ASSERT_EQ(Requests.size(), 2u);
  EXPECT_EQ(Requests[0].Headers.at("authorization"), "Basic dXNlcjpzZWNyZXQ=");  // user:secret
  EXPECT_EQ(Requests[1].Headers.count("authorization"), 0u);
}

TEST(HTTPClient, KeepsOnlyTheBodyLimit) {
  auto Server = THTTPTestServer::Answering(std::string(300, 'x'));
  THTTPClient Client;
  Client.SetBodyLimit(256);
  ASSERT_TRUE(Client.Get(Server->URL(), AnswerMs));
  EXPECT_EQ(Client.Document(), std::string(256, 'x'));
}

TEST(HTTPClient, ASilentServerTimesOutAfterTheRequestLimit) {
  auto Server = THTTPTestServer::Silent();
  THTTPClient Client;
  const auto Start = Clock::now();
  EXPECT_FALSE(Client.Get(Server->URL(), 400));
  const long long Took = MsSince(Start);
  EXPECT_TRUE(Client.LastTimedOut()) << Client.LastError();
  EXPECT_GE(Took, 390);
  EXPECT_LT(Took, 20000);  // against a hang; curl's own limits are minutes
  EXPECT_TRUE(Server->WaitForRequests(1, AnswerMs));
}

TEST(HTTPClient, NoServerFails) {
  int Port = 0;
  {
    TTCPBlockSocket Probe;  // a port that was free a moment ago
    ASSERT_TRUE(Probe.BindListen("127.0.0.1", "0"));
    Port = Probe.LocalAddress().Port;
  }
  THTTPClient Client;
  EXPECT_FALSE(Client.Get("http://127.0.0.1:" + std::to_string(Port) + "/", 5000));
  EXPECT_FALSE(Client.LastTimedOut());
}

TEST(HTTPClient, OnlyHttpAndHttpsAreFetched) {
  auto Server = EchoServer();
  THTTPClient Client;
  for (const std::string& URL :
       {std::string("file:///etc/hostname"), "ftp://127.0.0.1:" + std::to_string(Server->Port()) + "/",
        "dict://127.0.0.1:" + std::to_string(Server->Port()) + "/"}) {
    EXPECT_FALSE(Client.Post(URL, "#1F1;", 2000)) << URL;
    EXPECT_EQ(Client.LastError(), CURLE_UNSUPPORTED_PROTOCOL) << URL;
  }
  // https really talks TLS (and so fails against a plain server).
  EXPECT_FALSE(Client.Get("https://127.0.0.1:" + std::to_string(Server->Port()) + "/", 1000));
  EXPECT_NE(Client.LastError(), CURLE_UNSUPPORTED_PROTOCOL);
  EXPECT_EQ(Server->RequestCount(), 0u);
}

TEST(HTTPClient, AbortEndsABlockedRequestAtOnceAndBlocksLaterOnes) {
  auto Server = THTTPTestServer::Silent();
  THTTPClient Client;
  bool Result = true;
  Clock::time_point Start;
  const int LimitMs = 60000;
  std::thread Requester([&] { Result = Client.Post(Server->URL(), "#1F1;", LimitMs); });
  ASSERT_TRUE(Server->WaitForRequests(1, 10000));
  Start = Clock::now();
  Client.Abort();
  Requester.join();
  EXPECT_LT(MsSince(Start), LimitMs / 4);
  EXPECT_FALSE(Result);
  EXPECT_TRUE(Client.LastAborted()) << Client.LastError();

  // Sticky until cleared: a request begun after the abort fails at once.
  auto Answering = THTTPTestServer::Answering("ok");
  EXPECT_FALSE(Client.Get(Answering->URL(), 5000));
  EXPECT_TRUE(Client.LastAborted());
  EXPECT_EQ(Answering->RequestCount(), 0u);
  Client.ClearAbort();
  EXPECT_TRUE(Client.Get(Answering->URL(), AnswerMs));
  EXPECT_EQ(Client.Document(), "ok");
}

// The host's name is looked up by the client itself, and libcurl connects
// to the address found: an address other than the system's own for
// "localhost" shows it. An answer serves the requests of the next minute;
// when the name, asked again, has no address here, libcurl looks it up
// itself, and the address found before is not used again.
TEST(HTTPClient, AHostNameIsConnectedToAtTheAddressLookedUp) {
  nametest::TLookupClockInPlace LookupClock;
  nametest::THeldLookup Held;
  const nametest::TLookupInPlace InPlace(Held.Lookup());
  auto Server = EchoServer();  // on 127.0.0.1 only
  const std::string Port = std::to_string(Server->Port());
  THTTPClient Client;

  Held.Answer("named.lumatra.invalid", {"127.0.0.1"});
  ASSERT_TRUE(Client.Get("http://named.lumatra.invalid:" + Port + "/n", AnswerMs)) << Client.LastError();
  EXPECT_EQ(Client.Document(), "GET /n ");
  EXPECT_EQ(Server->Requests().at(0).Headers.at("host"), "named.lumatra.invalid:" + Port);

  Held.Answer("localhost", {"127.0.0.2"});
  EXPECT_FALSE(Client.Get("http://localhost:" + Port + "/", AnswerMs));
  EXPECT_EQ(Client.LastError(), CURLE_COULDNT_CONNECT);
  EXPECT_EQ(Held.Asked("localhost"), 1);
  // The answer serves the next minute, also when nothing answers there.
  Held.Answer("localhost", {});
  LookupClock.Advance(TNameLookup::KeepMs - 1);
  EXPECT_FALSE(Client.Get("http://localhost:" + Port + "/", AnswerMs));
  EXPECT_EQ(Client.LastError(), CURLE_COULDNT_CONNECT);
  EXPECT_EQ(Held.Asked("localhost"), 1);
  LookupClock.Advance(1);
  EXPECT_TRUE(Client.Get("http://localhost:" + Port + "/l", AnswerMs)) << Client.LastError();
  EXPECT_EQ(Client.Document(), "GET /l ");
  EXPECT_EQ(Held.Asked("localhost"), 2);

  // Numbers ask nobody.
  EXPECT_TRUE(Client.Get(Server->URL("/x"), AnswerMs));
  EXPECT_EQ(Held.AskedInAll(), 3);
}

// A lookup that is not answered counts within the request's limit, and ends
// at an abort or at the request's stop flag; the request is then not sent.
TEST(HTTPClient, ALookupEndsAtTheLimitAnAbortOrTheStop) {
  nametest::THeldLookup Held;
  const nametest::TLookupInPlace InPlace(Held.Lookup());
  auto Server = EchoServer();
  const std::string Port = std::to_string(Server->Port());
  THTTPClient Client;
  EXPECT_FALSE(Client.Get("http://limit.lumatra.invalid:" + Port + "/", 300));
  EXPECT_TRUE(Client.LastTimedOut()) << Client.LastError();
  EXPECT_EQ(Held.Asked("limit.lumatra.invalid"), 1);

  for (const bool ByAbort : {true, false}) {
    SCOPED_TRACE(ByAbort ? "abort" : "stop flag");
    const std::string Name = ByAbort ? "abort.lumatra.invalid" : "stop.lumatra.invalid";
    std::atomic<bool> Stop{false};
    // Far beyond CTest's limit: only the abort or the stop can end it.
    auto Result =
        std::async(std::launch::async, [&] { return Client.Get("http://" + Name + ":" + Port + "/", 3600000, &Stop); });
    ASSERT_TRUE(Held.WaitAsked(Name));
    if (ByAbort)
      Client.Abort();
    else
      Stop = true;
    EXPECT_FALSE(Result.get());
    EXPECT_TRUE(Client.LastAborted()) << Client.LastError();
    Client.ClearAbort();
  }
  EXPECT_EQ(Server->RequestCount(), 0u);
  // The stop was this request's only.
  EXPECT_TRUE(Client.Get(Server->URL(), AnswerMs));
}

// The request's stop flag ends a request that a server takes and never
// answers, at once and not at its limit.
TEST(HTTPClient, TheStopFlagEndsARequestTheServerDoesNotAnswer) {
  auto Silent = THTTPTestServer::Silent();
  THTTPClient Client;
  std::atomic<bool> Stop{false};
  auto Result = std::async(std::launch::async, [&] { return Client.Get(Silent->URL(), 3600000, &Stop); });
  ASSERT_TRUE(Silent->WaitForRequests(1, AnswerMs));
  Stop = true;
  EXPECT_FALSE(Result.get());
  EXPECT_TRUE(Client.LastAborted()) << Client.LastError();
  EXPECT_TRUE(Silent->WaitForClosed(1, AnswerMs)) << "the connection is closed";
}

}  // namespace

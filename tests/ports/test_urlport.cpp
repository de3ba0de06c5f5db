#include <memory>
#include <string>
#include <vector>

#include "ports/http_test_server.h"
#include "ports/name_lookups.h"
#include "ports/net_fixture.h"

using namespace nettest;

namespace {

class URLPortTest : public NetPortTest {
 protected:
  TURLPort* Port = nullptr;

  void SetUp() override {
    NetPortTest::SetUp();
    Port = TURLPort::NewPort();
  }

  void Open(const std::string& URL) {
    Port->URL = URL;
    Port->Connect();
    ASSERT_TRUE(Port->Connected.load());
    Port->StartReceive();
  }
};

TEST_F(URLPortTest, AnEmptyURLFailsWithoutShowingTheIndicator) {
  for (const std::string URL : {"", " \t \r\n"}) {
    SCOPED_TRACE("'" + URL + "'");
    Port->URL = URL;
    DataLossNotify.Reset();
    TLXPort::ConnectAll();
    EXPECT_FALSE(Port->Connected.load());
    EXPECT_FALSE(Port->IndicatorVisible);
    EXPECT_TRUE(DataLossNotify.ConnLost.load());
    EXPECT_FALSE(TLXPort::AnyPortConnected);
    EXPECT_EQ(Port->GetThread(), nullptr);
  }
}

TEST_F(URLPortTest, TheURLIsTrimmedAndAnyAnswerToTheTestOpensThePort) {
  auto Server = std::make_unique<THTTPTestServer>([](const THTTPRequest&) { return THTTPResponse{404, "no"}; });
  Port->URL = " \t" + Server->URL("/cmd") + "\t \n";
  Port->Connect();
  EXPECT_TRUE(Port->Connected.load());
  EXPECT_EQ(Port->URL, Server->URL("/cmd"));
  EXPECT_EQ(Port->IndicatorColor, TLXPort::IndicatorOk);
  const auto Requests = Server->Requests();
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].Method, "GET");
  EXPECT_EQ(Requests[0].Target, "/cmd");
}

TEST_F(URLPortTest, ASilentServerOrNoServerFailsTheTest) {
  auto Silent = THTTPTestServer::Silent();
  const auto Start = Clock::now();
  Port->URL = Silent->URL();
  Port->Connect();
  EXPECT_GE(MsSince(Start), 990);
  // The test has a limit of its own, not the posts' one minute.
  EXPECT_LT(MsSince(Start), TURLPort::DefaultTimeoutMs / 4);
  EXPECT_FALSE(Port->Connected.load());
  EXPECT_EQ(Port->IndicatorColor, TLXPort::IndicatorFailed);
  EXPECT_EQ(Port->GetThread(), nullptr);

  Port->URL = "http://127.0.0.1:" + FreeTCPPort() + "/";
  Port->Connect();
  EXPECT_FALSE(Port->Connected.load());
}

// The program's close ends the connection test at once, also while the
// server takes the request and never answers: the port stays closed and
// counts as cut short, not failed.
TEST_F(URLPortTest, ACloseEndsTheTestOfASilentServer) {
  auto Silent = THTTPTestServer::Silent();
  Port->URL = Silent->URL();
  ASSERT_TRUE(nametest::CloseDuring([&] { return Silent->WaitForRequests(1, 60000); }, TLXPort::ConnectAll))
      << "the test's request came";
  EXPECT_FALSE(Port->Connected.load());
  EXPECT_TRUE(Port->ConnectCutShort);
  EXPECT_FALSE(Port->IndicatorVisible);
  EXPECT_FALSE(DataLossNotify.ConnLost.load());
  EXPECT_EQ(Port->GetThread(), nullptr);
}

// The host's name is looked up within the test's second: a name server that
// never answers fails the test at its limit.
TEST_F(URLPortTest, TheTestsLookupCountsWithinItsLimit) {
  nametest::THeldLookup Held;
  const nametest::TLookupInPlace InPlace(Held.Lookup());
  auto Server = THTTPTestServer::Answering("");
  Port->URL = "http://never.lumatra.invalid:" + std::to_string(Server->Port()) + "/";
  Port->Connect();
  EXPECT_EQ(Held.Asked("never.lumatra.invalid"), 1);
  EXPECT_FALSE(Port->Connected.load());
  EXPECT_FALSE(Port->ConnectCutShort);
  EXPECT_EQ(Port->IndicatorColor, TLXPort::IndicatorFailed);
  EXPECT_EQ(Server->RequestCount(), 0u);
}

// A host name reaches the server at the address looked up, for the test and
// for every post.
TEST_F(URLPortTest, AHostNameIsReachedAtItsAddress) {
  nametest::THeldLookup Held;
  const nametest::TLookupInPlace InPlace(Held.Lookup());
  Held.Answer("named.lumatra.invalid", {"127.0.0.1"});
  auto Server = THTTPTestServer::Answering("#5F12;");
  Open("http://named.lumatra.invalid:" + std::to_string(Server->Port()) + "/lx");
  Port->Send("#1F1;");
  EXPECT_TRUE(ValueBecomes(5, 12));
  ASSERT_TRUE(Server->WaitForRequests(2, 10000));
  for (const auto& R : Server->Requests())
    EXPECT_EQ(R.Headers.at("host"), "named.lumatra.invalid:" + std::to_string(Server->Port()));
}

// A name server that answers late is asked once for the test and every post
// of the minute after, and once again after that minute.
TEST_F(URLPortTest, AHostNameIsLookedUpOnceAMinute) {
  nametest::TLookupClockInPlace LookupClock;
  const nametest::TLoopbackNameServer NameServer("127.0.0.1", 200);
  ASSERT_TRUE(NameServer.Ready());
  const nametest::TLookupInPlace InPlace(NameServer.Lookup());
  auto Server = THTTPTestServer::Answering("");
  const std::string Name = "late.lumatra.invalid";
  Open("http://" + Name + ":" + std::to_string(Server->Port()) + "/lx");
  EXPECT_EQ(NameServer.Questions(Name), 1);
  constexpr int Posts = 20;
  for (int I = 0; I < Posts; ++I) Port->Send("#1F" + std::to_string(I) + ";");
  ASSERT_TRUE(Server->WaitForRequests(1 + Posts, 60000));
  EXPECT_EQ(NameServer.Questions(Name), 1);

  LookupClock.Advance(TNameLookup::KeepMs);
  Port->Send("#1F1;");
  ASSERT_TRUE(Server->WaitForRequests(2 + Posts, 60000));
  EXPECT_EQ(NameServer.Questions(Name), 2);
  EXPECT_EQ(Server->Requests().back().Headers.at("host"), Name + ":" + std::to_string(Server->Port()));
}

TEST_F(URLPortTest, EveryCommandIsOnePostAndTheAnswerSetsChannels) {
  auto Server = THTTPTestServer::Answering("#5F12;");
  Port->UserName = "user";
  Port->Password = "secret";
  Open(Server->URL("/lx"));
  for (const std::string C : {"#1F1;", "#2F2;", "#3Sabc;"}) {
    {
      std::lock_guard<std::recursive_mutex> Guard(Store->ValueLock);
      Store->Kanal[5].Value = 0;
    }
    Port->Send(C);
    EXPECT_TRUE(ValueBecomes(5, 12)) << C;
  }
  ASSERT_TRUE(Server->WaitForRequests(4, 10000));
  const auto Requests = Server->Requests();
  ASSERT_EQ(Requests.size(), 4u);
  EXPECT_EQ(Requests[0].Method, "GET");
  const std::vector<std::string> Bodies = {"#1F1;", "#2F2;", "#3Sabc;"};
  for (std::size_t I = 1; I < 4; ++I) {
    EXPECT_EQ(Requests[I].Method, "POST");
    EXPECT_EQ(Requests[I].Target, "/lx");
    EXPECT_EQ(Requests[I].Body, Bodies[I - 1]);
  }
  for (const auto& R : Requests) EXPECT_EQ(R.Headers.at("authorization"), "Basic dXNlcjpzZWNyZXQ=");
  EXPECT_EQ(Calls(5), 3);
}

TEST_F(URLPortTest, OnlyTheFirst256BytesOfAnAnswerAreScanned) {
  // "#6F6;" lies wholly inside the first 256 bytes; "#7F77;" starts at
  // byte 252 and is cut by the limit.
  std::string Body = "#6F6;" + std::string(246, '.');
  ASSERT_EQ(Body.size(), 251u);
  Body += "#7F77;" + std::string(43, '.');
  ASSERT_EQ(Body.size(), 300u);
  auto Server = THTTPTestServer::Answering(Body);
  Open(Server->URL());
  Port->Send("#1F1;");
  ASSERT_TRUE(ValueBecomes(6, 6));
  Port->Send("#1F1;");
  ASSERT_TRUE(Server->WaitForRequests(3, 10000));
  Port->Disconnect();  // the second answer has been handled by now
  EXPECT_EQ(Value(7), 0);
}

TEST_F(URLPortTest, APostWithoutAnswerTimesOutAndTheNextIsPosted) {
  auto Server = std::make_unique<THTTPTestServer>([](const THTTPRequest& R) {
    if (R.Method == "GET" || R.Body == "#2F2;") return THTTPResponse{200, "#4F4;"};
    return THTTPResponse{0, {}};  // never answers
  });
  Port->Timeout = 300;
  Open(Server->URL());
  const auto Start = Clock::now();
  Port->Send("#1F1;");
  Port->Send("#2F2;");
  ASSERT_TRUE(ValueBecomes(4, 4));
  EXPECT_GE(MsSince(Start), 290);
  EXPECT_TRUE(Port->Connected.load());
  EXPECT_FALSE(Port->HasFailed());
}

TEST_F(URLPortTest, DisconnectAbortsAPendingPostAtOnce) {
  auto Server = std::make_unique<THTTPTestServer>([](const THTTPRequest& R) {
    return R.Method == "GET" ? THTTPResponse{200, ""} : THTTPResponse{0, {}};
  });
  Open(Server->URL());
  Port->Send("#1F1;");
  ASSERT_TRUE(Server->WaitForRequests(2, 10000));
  const auto Start = Clock::now();
  Port->Disconnect();
  EXPECT_LT(MsSince(Start), TURLPort::DefaultTimeoutMs / 4);  // the post's limit is one minute
  EXPECT_EQ(Port->GetThread(), nullptr);
}

TEST_F(URLPortTest, AQueuedBatchEndsWithOnePacketMark) {
  auto Server = std::make_unique<THTTPTestServer>([](const THTTPRequest& R) {
    return THTTPResponse{200, R.Method == "GET" ? "" : R.Body};
  });
  TLXPort::SelectMonitor(1);
  Open(Server->URL());
  // Queued before the thread looks: one batch. Hold the thread off by
  // queueing from under the queue's lock.
  {
    std::lock_guard<std::recursive_mutex> Guard(Port->GetThread()->Queue.Lock);
    for (const std::string C : {"#1F1;", "#2F2;", "#3F3;"}) Port->Send(C);
  }
  ASSERT_TRUE(ValueBecomes(3, 3));
  Port->Disconnect();
  EXPECT_EQ(DrainChars(), "#1F1;#2F2;#3F3;" + PacketMark() + CloseMark());
  const std::vector<std::pair<std::string, bool>> Want = {{"'#1F1;'", true}, {"'#2F2;'", true}, {"'#3F3;'", true}};
  EXPECT_EQ(DrainCommands(), Want);
}

TEST_F(URLPortTest, AFullQueueDropsCommandsAndRaisesTheSendLoss) {
  auto Server = THTTPTestServer::Answering("");
  Port->URL = Server->URL();
  Port->Connect();  // the request thread has not started yet
  ASSERT_TRUE(Port->Connected.load());
  for (int I = 0; I < TURLThread::QueueCapacity - 1; ++I) Port->Send("#1F1;");
  EXPECT_FALSE(DataLossNotify.SendLoss.load());
  Port->Send("#1F1;");
  Port->Send("#1F1;");
  EXPECT_TRUE(DataLossNotify.SendLoss.load());
  Port->StartReceive();
  EXPECT_TRUE(Server->WaitForRequests(1 + std::size_t(TURLThread::QueueCapacity - 1), 30000));
  WaitFor([] { return false; }, 100);
  EXPECT_EQ(Server->RequestCount(), std::size_t(TURLThread::QueueCapacity));
}

}  // namespace

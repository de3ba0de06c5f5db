// Ports whose addresses are host names: the connect on the GUI thread looks
// them up within its time, and the program's close ends that wait at once.
#include <functional>
#include <string>

#include "ports/name_lookups.h"
#include "ports/net_fixture.h"

using namespace nettest;
using namespace nametest;

namespace {

using PortLookupTest = NetPortTest;

// The close comes while the port's connect waits for a name server that
// does not answer: the connect ends, the port stays closed and counts as
// cut short, not failed (no red indicator, no lost-connection notice).
TEST_F(PortLookupTest, ACloseWhileANameIsLookedUpEndsTheConnect) {
  const std::string Free = FreeTCPPort();
  const struct {
    const char* Name;
    std::function<TLXPort*(const std::string& Slow)> Make;
  } Cases[] = {
      {"UDP, its own address",
       [&](const std::string& Slow) {
         auto* P = TUDPPort::NewPort();
         P->LocalIP = Slow;
         P->LocalPort = "0";
         return P;
       }},
      {"UDP, the peer's address",
       [&](const std::string& Slow) {
         auto* P = TUDPPort::NewPort();
         P->LocalIP = "127.0.0.1";
         P->LocalPort = "0";
         P->ClientIP = Slow;
         return P;
       }},
      {"TCP server",
       [&](const std::string& Slow) {
         auto* P = TTCPServer::NewPort();
         P->LocalIP = Slow;
         P->LocalPort = Free;
         return P;
       }},
      {"TCP connection, its own address",
       [&](const std::string& Slow) {
         auto* P = TTCPConnection::NewPort();
         P->LocalIP = Slow;
         P->LocalPort = "0";
         P->ClientPort = Free;
         return P;
       }},
      {"TCP connection, the peer's address",
       [&](const std::string& Slow) {
         auto* P = TTCPConnection::NewPort();
         P->LocalPort = "0";
         P->ClientIP = Slow;
         P->ClientPort = Free;
         return P;
       }},
      {"URL",
       [&](const std::string& Slow) {
         auto* P = TURLPort::NewPort();
         P->URL = "http://" + Slow + ":" + Free + "/lx";
         return P;
       }},
  };
  THeldLookup Held;
  const TLookupInPlace InPlace(Held.Lookup());
  int Row = 0;
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // A name of its own: a lookup left by the row before still runs.
    const std::string Slow = "slow" + std::to_string(++Row) + ".lumatra.invalid";
    TLXPort* Port = C.Make(Slow);
    DataLossNotify.Reset();
    EXPECT_TRUE(CloseDuring([&] { return Held.WaitAsked(Slow); }, TLXPort::ConnectAll)) << "the name was looked up";
    EXPECT_FALSE(Port->Connected.load());
    EXPECT_TRUE(Port->ConnectCutShort);
    EXPECT_FALSE(Port->IndicatorVisible);
    EXPECT_FALSE(DataLossNotify.ConnLost.load());
    EXPECT_FALSE(TLXPort::AnyPortConnected);
    delete Port;
  }
}

// Without a close the port gives up at the connect's own time-out, not at
// the name server's: a failure, shown red.
TEST_F(PortLookupTest, AnUnansweredNameFailsTheConnectAtItsTimeOut) {
  THeldLookup Held;
  const TLookupInPlace InPlace(Held.Lookup());
  auto* Port = TTCPConnection::NewPort();
  Port->LocalPort = "0";
  Port->ClientIP = "never.lumatra.invalid";
  Port->Connect();
  EXPECT_EQ(Held.Asked(Port->ClientIP), 1);
  EXPECT_FALSE(Port->Connected.load());
  EXPECT_FALSE(Port->ConnectCutShort);
  EXPECT_EQ(Port->IndicatorColor, TLXPort::IndicatorFailed);
}

}  // namespace

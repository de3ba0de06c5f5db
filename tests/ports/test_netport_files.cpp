/*
 * Checks what a port looks like in a project file and what it is like when new. SavedSection
 * writes one port's section to a real file and returns the text, while Load feeds section text to
 * the loader and returns the port that came out of it. Both work through the static state of
 * TFileLoad and the class-wide port list, so they run one after the other and never nested. The
 * tests walk tables of port kinds, compare saved text character by character, and let each row
 * leave its ports in the list for the rows after it.
 */
#include <QFile>
#include <algorithm>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "ports/net_fixture.h"
#include "ports/uComPort.h"
#include "ports/uPortKinds.h"

using namespace nettest;

namespace {

// Writes the port's section the way the project saver does and reads it back.
std::string SavedSection(TLXPort* Port) {
  // The directory goes away with Dir at the end of the function, so the file has to be read back
  // before that.
  QTemporaryDir Dir;
  TFileLoad::ProjectFile = (Dir.path() + "/p.visu").toStdString();
  if (!TFileLoad::OpenWrite()) return "<not written>";
  // SaveSet takes no argument: the port to be saved is handed over in the global FLObject, which
  // must be set first.
  FLObject = Port;
  Port->Section->SaveSet();
  // Closed before it is read, so that the whole text is in the file. The marker texts equal no
  // expected section, so a failed write shows up in the comparison with its reason.
  if (!TFileLoad::CloseWrite()) return "<not written>";
  QFile File(Dir.path() + "/p.visu");
  if (!File.open(QIODevice::ReadOnly)) return "<unreadable>";
  return File.readAll().toStdString();
}

// The port a loaded section made.
TLXPort* Load(const std::string& Text) {
  // The list may already hold ports, so success means exactly one more than before. A text that
  // makes no port, or more than one, gives nullptr; otherwise the new port is the last in the
  // list.
  const std::size_t Before = TLXPort::PortList.size();
  TFileLoad::SetLines(Text);
  TFileLoad::LoadLines();
  TFileLoad::CloseRead();
  return TLXPort::PortList.size() == Before + 1 ? TLXPort::PortList.back() : nullptr;
}

// One row for each network port kind. Loaded serves twice, as the text to load and as the text
// expected when that port is saved again, so its keys must stand in the order the saver writes
// them.
struct TKindCase {
  const char* Name;
  std::function<TLXPort*()> Make;
  std::string Defaults;  // the section of a new port
  std::string Loaded;    // a section with every value changed
  // Looks at the fields of the one kind; those shared by all kinds are checked in the loop.
  // ASSERT_NE leaves only this function, so the loop still goes on to the next row.
  std::function<void(TLXPort*)> Check;
};

class NetPortFileTest : public NetPortTest {};

TEST_F(NetPortFileTest, SectionsHoldTheirKeysInOrderAndLoadBack) {
  const TKindCase Cases[] = {
      {"UDP", [] { return TUDPPort::NewPort(); },
       "LXUDPPORT\ndisabled false\nip \"192.168.1.10\"\nport \"15005\"\nclientIp \"192.168.1.20\"\n"
       "clientPort \"15005\"\nfilterActive false\nfilterBounds x=50 y=999\n",
       "LXUDPPORT\ndisabled true\nip \"10.0.0.1\"\nport \"1\"\nclientIp \"10.0.0.2\"\nclientPort \"2\"\n"
       "filterActive true\nfilterBounds x=100 y=200\n",
       [](TLXPort* P) {
         auto* U = dynamic_cast<TUDPPort*>(P);
         // The cast shows that the section's first line chose the right class.
         ASSERT_NE(U, nullptr);
         EXPECT_EQ(U->LocalIP, "10.0.0.1");
         EXPECT_EQ(U->LocalPort, "1");
         EXPECT_EQ(U->ClientIP, "10.0.0.2");
         EXPECT_EQ(U->ClientPort, "2");
       }},
      {"URL", [] { return TURLPort::NewPort(); },
       "LXURLPORT\ndisabled false\nurl \"\"\ntimeout 60000\nusername \"\"\npasswort \"\"\n"
       "filterActive false\nfilterBounds x=50 y=999\n",
       "LXURLPORT\ndisabled true\nurl \"https://h/x\"\ntimeout 1500\nusername \"u\"\npasswort \"p w\"\n"
       "filterActive true\nfilterBounds x=100 y=200\n",
       [](TLXPort* P) {
         auto* U = dynamic_cast<TURLPort*>(P);
         ASSERT_NE(U, nullptr);
         EXPECT_EQ(U->URL, "https://h/x");
         EXPECT_EQ(U->Timeout, 1500);
         EXPECT_EQ(U->UserName, "u");
         // The blank inside the quotes shows that a quoted value does not end at the first space.
         EXPECT_EQ(U->Password, "p w");
       }},
      {"TCP server", [] { return TTCPServer::NewPort(); },
       "LXTCPSERVER\ndisabled false\nip \"0.0.0.0\"\nport \"8008\"\nfilterActive false\nfilterBounds x=50 y=999\n",
       "LXTCPSERVER\ndisabled true\nip \"127.0.0.1\"\nport \"9\"\nfilterActive true\nfilterBounds x=100 y=200\n",
       [](TLXPort* P) {
         auto* S = dynamic_cast<TTCPServer*>(P);
         ASSERT_NE(S, nullptr);
         EXPECT_EQ(S->LocalIP, "127.0.0.1");
         EXPECT_EQ(S->LocalPort, "9");
       }},
      {"TCP connection", [] { return TTCPConnection::NewPort(); },
       "LXTCPCONNECTION\ndisabled false\nip \"127.0.0.1\"\nport \"15005\"\nclientIp \"127.0.0.1\"\n"
       "clientPort \"8008\"\nautoReconnect false\nfilterActive false\nfilterBounds x=50 y=999\n",
       "LXTCPCONNECTION\ndisabled true\nip \"10.0.0.1\"\nport \"1\"\nclientIp \"10.0.0.2\"\nclientPort \"2\"\n"
       "autoReconnect true\nfilterActive true\nfilterBounds x=100 y=200\n",
       [](TLXPort* P) {
         auto* C = dynamic_cast<TTCPConnection*>(P);
         ASSERT_NE(C, nullptr);
         EXPECT_EQ(C->LocalIP, "10.0.0.1");
         EXPECT_EQ(C->LocalPort, "1");
         EXPECT_EQ(C->ClientIP, "10.0.0.2");
         EXPECT_EQ(C->ClientPort, "2");
         EXPECT_TRUE(C->AutoReconnect);
       }},
  };
  for (const TKindCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TLXPort* Fresh = C.Make();
    ASSERT_NE(Fresh->Section, nullptr);
    EXPECT_EQ(SavedSection(Fresh), C.Defaults);
    // Fresh is still in the list here, and each row adds two ports, which is why Load compares
    // sizes instead of expecting a single port.
    TLXPort* Loaded = Load(C.Loaded);
    ASSERT_NE(Loaded, nullptr);
    EXPECT_TRUE(Loaded->Disabled.load());
    EXPECT_TRUE(Loaded->FilterActive.load());
    EXPECT_EQ(Loaded->FilterMin.load(), 100);
    EXPECT_EQ(Loaded->FilterMax.load(), 200);
    C.Check(Loaded);
    // Saving the loaded port must give the same text again. This catches a key that is read but
    // not written, or written in another place.
    EXPECT_EQ(SavedSection(Loaded), C.Loaded);
  }
}

// A new port of every kind: its description, its section, the state it
// starts in; the field defaults are the sections above. The socket kinds
// offer this machine's addresses, loopback among them.
TEST_F(NetPortFileTest, NewPortsOfEveryKind) {
  struct TCase {
    const char* Name;
    std::function<TLXPort*()> Make;
    std::string Description;
    std::string_view Section;
    // Null for the kinds that have no list of local addresses to offer; the loop then skips that
    // check.
    std::function<std::vector<std::string>()> LocalAddresses;
  };
  const TCase Cases[] = {
      {"serial", [] { return TComPort::NewPort(); }, "COM5 | 115200", ComPortSectionName, nullptr},
      {"UDP", [] { return TUDPPort::NewPort(); }, "UDP 192.168.1.20 /15005", UDPPortSectionName,
       TUDPPort::ListLocalAddresses},
      {"URL",
       [] {
         // A new port's URL is empty, so one is set to give the description something to show.
         TURLPort* P = TURLPort::NewPort();
         P->URL = "http://example.invalid/x";
         return P;
       },
       "URL http://example.invalid/x", URLPortSectionName, nullptr},
      {"TCP server", [] { return TTCPServer::NewPort(); }, "TCP Server on 0.0.0.0 /8008", TCPServerSectionName,
       TTCPServer::ListLocalAddresses},
      {"TCP connection", [] { return TTCPConnection::NewPort(); }, "TCP 127.0.0.1 /8008", TCPConnectionSectionName,
       TTCPConnection::ListLocalAddresses},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TLXPort* P = C.Make();
    // NewPort itself puts the port at the end of the list.
    EXPECT_EQ(TLXPort::PortList.back(), P);
    EXPECT_EQ(P->GetDescription(), C.Description);
    // The same object is expected, not an equal one: a port points to the section registered under
    // its kind's name.
    EXPECT_EQ(P->Section, TFileLoad::SetNamed(C.Section));
    EXPECT_FALSE(P->Disabled.load());
    EXPECT_FALSE(P->Connected.load());
    EXPECT_FALSE(P->HasFailed());
    EXPECT_FALSE(P->FilterActive.load());
    EXPECT_EQ(P->FilterMin.load(), 50);
    EXPECT_EQ(P->FilterMax.load(), 999);
    if (C.LocalAddresses) {
      const std::vector<std::string> Addresses = C.LocalAddresses();
      EXPECT_NE(std::find(Addresses.begin(), Addresses.end(), "127.0.0.1"), Addresses.end());
    }
  }
  // The serial line's own defaults.
  auto* Serial = dynamic_cast<TComPort*>(TLXPort::PortList.front());
  // The front of the list is the port of the first row, so the serial row must stay first and the
  // list must be empty when the test starts.
  ASSERT_NE(Serial, nullptr);
  EXPECT_EQ(Serial->PortName, "COM5");
  EXPECT_EQ(Serial->Baudrate, 115200);
  EXPECT_EQ(Serial->Databits, 8);
  EXPECT_EQ(Serial->Parity, 'N');
  EXPECT_EQ(Serial->Stopbits, 0);
}

// Connect trims the port's own URL field, not a copy, so a later save writes the short form.
TEST_F(NetPortFileTest, TheTrimmedURLIsWhatTheFileKeeps) {
  TURLPort* Port = TURLPort::NewPort();
  Port->URL = "\t http://127.0.0.1:" + FreeTCPPort() + "/a \r\n";
  Port->Connect();  // nobody answers; the URL is trimmed all the same
  EXPECT_FALSE(Port->Connected.load());
  const std::string Text = SavedSection(Port);
  // The port number differs from run to run, so the two ends are checked apart. A quote right
  // before http means no tab or blank is left in front, and a quote right after /a means none is
  // left behind.
  EXPECT_NE(Text.find("url \"http://127.0.0.1:"), std::string::npos);
  EXPECT_NE(Text.find("/a\"\n"), std::string::npos);
}

}  // namespace

// The start-up registers every port kind's section through RegisterAll, in the
// order of the kinds, so a project file can name any of them.
TEST_F(NetPortFileTest, RegisterAllKnowsEveryPortSection) {
  TFileLoad::Init();
  RegisterAllPortKinds();
  const std::string_view Names[] = {ComPortSectionName, UDPPortSectionName, URLPortSectionName, TCPServerSectionName,
                                    TCPConnectionSectionName};
  // EXPECT rather than ASSERT, so one run names every section that is absent. The order of
  // registration is not checked here.
  for (std::string_view Name : Names) EXPECT_NE(TFileLoad::SetNamed(Name), nullptr) << Name;
}

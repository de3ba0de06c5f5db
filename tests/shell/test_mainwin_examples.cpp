// The example project the run scripts use: what it holds, and a peer's
// command reaching the channel store through it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QLabel>
#include <QTest>

#include "instruments/kinds/beep/uLXBeep.h"
#include "MainWinFixture.h"
#include "ports/uTCPServerPort.h"

namespace {

using namespace mainwintest;
using Examples = MainWinEnv;

const QString TcpDemo = QStringLiteral(QT_TESTCASE_SOURCEDIR "/examples/tcp-demo.visu");

TTCPServer* OnlyTcpServer() {
  return TLXPort::PortList.size() == 1 ? dynamic_cast<TTCPServer*>(TLXPort::PortList.front()) : nullptr;
}

// The example is what the program saves for one sheet and a TCP server on
// 127.0.0.1:8008. LUMATRA_UPDATE_EXAMPLES=1 writes it anew.
TEST_F(Examples, TcpDemoHoldsOneSheetAndATcpServer) {
  if (qEnvironmentVariableIntValue("LUMATRA_UPDATE_EXAMPLES") == 1) {
    FileHandling->New();
    TTCPServer* Server = TTCPServer::NewPort();
    Server->LocalIP = "127.0.0.1";
    Server->LocalPort = "8008";
    auto* Tone = static_cast<TLXBeep*>(TLXBeep::ElemCreate());
    Tone->SetSource("#9");
    Tone->move(24, 24);
    ASSERT_TRUE(FileHandling->SaveAsFile(TcpDemo.toStdString()));
  }
  ASSERT_TRUE(FileHandling->OpenFile(TcpDemo.toStdString()));
  EXPECT_EQ(SheetList.size(), 1u);
  TTCPServer* Server = OnlyTcpServer();
  ASSERT_NE(Server, nullptr);
  EXPECT_EQ(Server->LocalIP, "127.0.0.1");
  EXPECT_EQ(Server->LocalPort, "8008");
  // A tone generator on channel 9 for a person to hear.
  ASSERT_EQ(ActiveSheet->ElementList.size(), 1u);
  auto* Tone = dynamic_cast<TLXBeep*>(ActiveSheet->ElementList[0]);
  ASSERT_NE(Tone, nullptr);
  EXPECT_EQ(Tone->Source, "#9");
  EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("tcp-demo - Lumatra"));

  // Saved again, it reads the same.
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("again.visu")));
  EXPECT_EQ(ReadFile(Path("again.visu")), ReadFile(TcpDemo));
}

TEST_F(Examples, APeersCommandReachesTheChannelStore) {
  ASSERT_TRUE(FileHandling->OpenFile(TcpDemo.toStdString()));
  TTCPServer* Server = OnlyTcpServer();
  ASSERT_NE(Server, nullptr);
  Server->LocalPort = "0";  // any free port, so parallel runs do not meet
  TabBar->SelectTab(TSheetSelect::PageRun);
  MainForm->ButtonConnectClick();
  ASSERT_TRUE(Terminal->Connected.load());
  EXPECT_EQ(MainForm->StatusLabel->text(), QStringLiteral("Verbunden"));

  const int Peer = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(Peer, 0);
  sockaddr_in To{};
  To.sin_family = AF_INET;
  To.sin_port = htons(uint16_t(Server->ListenAddress().Port));
  To.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(Peer, reinterpret_cast<sockaddr*>(&To), sizeof(To)), 0);
  const char Command[] = "#5F12,3;";
  ASSERT_EQ(send(Peer, Command, sizeof(Command) - 1, 0), ssize_t(sizeof(Command) - 1));
  double Value = 0;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
        Value = Terminal->Kanal[5].Value;
        return Value == 12.3;
      },
      10000));
  close(Peer);
  EXPECT_DOUBLE_EQ(Value, 12.3);
  MainForm->ButtonDisconnectClick();
  EXPECT_EQ(MainForm->StatusLabel->text(), QStringLiteral("Getrennt"));
}

}  // namespace

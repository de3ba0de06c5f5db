// The Terminal page after real socket traffic: a loopback peer sends
// datagrams to a UDP port of a project, the program answers, and the page
// shows the bytes, marks, received and sent commands.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCheckBox>
#include <QTableWidget>
#include <QTest>

#include "MainWinFixture.h"
#include "common/free_port.h"
#include "ShotFolder.h"
#include "ports/uPortKinds.h"
#include "ports/uUDPPort.h"
#include "shell/uTermBox.h"
#include "shell/uTermSheet.h"

namespace {

using mainwintest::MainWinEnv;

TEST_F(MainWinEnv, TerminalAfterTraffic) {
  MainForm->resize(1280, 720);
  MainForm->show();
  FileHandling->New();
  const int Peer = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in Me{};
  Me.sin_family = AF_INET;
  Me.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(Peer, reinterpret_cast<sockaddr*>(&Me), sizeof Me), 0);
  socklen_t L = sizeof Me;
  getsockname(Peer, reinterpret_cast<sockaddr*>(&Me), &L);
  auto* Udp = static_cast<TUDPPort*>(NewPortOfKind(TPortKind::UDP));
  Udp->LocalIP = Udp->ClientIP = "127.0.0.1";
  Udp->LocalPort = std::to_string(FreeLoopbackPort(SOCK_DGRAM));
  Udp->ClientPort = std::to_string(ntohs(Me.sin_port));
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("terminal.visu")));
  ASSERT_TRUE(FileHandling->OpenFile(PathStd("terminal.visu")));
  Udp = static_cast<TUDPPort*>(TLXPort::PortList.at(0));

  TabBar->SelectTab(TSheetSelect::PageTerminal);
  MainForm->CheckBox1->setChecked(true);
  MainForm->ButtonConnectClick();
  ASSERT_TRUE(Terminal->Connected.load());
  sockaddr_in To = Me;
  To.sin_port = htons(uint16_t(std::stoi(Udp->LocalPort)));
  const std::string Datagrams[] = {"#5F12,3;", "#6SHallo;\r\n", std::string("raw \xff\x00\x01\x7f bytes", 14),
                                   "#0SKonsole\\n;", "#7F-1,5;#8F2;"};
  for (const std::string& D : Datagrams) {
    ASSERT_EQ(sendto(Peer, D.data(), D.size(), 0, reinterpret_cast<sockaddr*>(&To), sizeof To), ssize_t(D.size()));
    // Each datagram shown before the next, so they stay apart.
    const int Before = TermBox->Count;
    EXPECT_TRUE(QTest::qWaitFor([&] { return TermBox->Count > Before; }, 10000));
  }
  bool OK = false;
  Terminal->Send(20, "#20F1;", OK);
  Terminal->Send(21, "#21SAntwort;", OK);
  auto* Page = static_cast<TTerminalSheet*>(TerminalSheet);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return Page->CommandRecvList->rowCount() >= 5 && Page->CommandSendList->rowCount() >= 2; }, 10000));
  MainForm->ButtonDisconnectClick();  // the receiver stops: a close mark
  QCoreApplication::processEvents();
  close(Peer);
  EXPECT_TRUE(MainForm->grab().save(ShotFile(QStringLiteral("terminal-traffic"))));
}

}  // namespace

// The example project the run scripts use: what it holds, and a peer's
// command reaching the channel store through it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QLabel>
#include <QTest>
#include <cmath>

#include "instruments/kinds/beep/uLXBeep.h"
#include "MainWinFixture.h"
#include "common/tree_paths.h"
#include "instruments/kinds/analogdisp/uLXAnalogDisp.h"
#include "instruments/kinds/button/uLXButton.h"
#include "ports/uTCPServerPort.h"

namespace {

using namespace mainwintest;
using Examples = MainWinEnv;

const QString TcpDemo = QString::fromUtf8(treepaths::SourceDir) + QStringLiteral("/examples/tcp-demo.visu");

TTCPServer* OnlyTcpServer() {
  return TLXPort::PortList.size() == 1 ? dynamic_cast<TTCPServer*>(TLXPort::PortList.front()) : nullptr;
}

template <class T>
T* OnlyElement() {
  T* Found = nullptr;
  for (TLXElement* E : ActiveSheet->ElementList)
    if (auto* K = dynamic_cast<T*>(E)) {
      if (Found) return nullptr;
      Found = K;
    }
  return Found;
}

// The example is what the program saves for one sheet with an analog
// display and slider (needle on channel 5, slider sending on 6), a
// button (channel 7) and a tone generator (channel 9), and a TCP server on
// 127.0.0.1:8008.
// LUMATRA_UPDATE_EXAMPLES=1 writes it anew.
TEST_F(Examples, TcpDemoHoldsOneSheetAndATcpServer) {
  if (qEnvironmentVariableIntValue("LUMATRA_UPDATE_EXAMPLES") == 1) {
    FileHandling->New();
    TTCPServer* Server = TTCPServer::NewPort();
    Server->LocalIP = "127.0.0.1";
    Server->LocalPort = "8008";
    auto* A = static_cast<TLXAnalogDisp*>(TLXAnalogDisp::ElemCreate());
    A->setGeometry(20, 20, 320, 80);
    A->SetDenom("Kanal 5");
    A->SetSource("#5");
    A->SetOutDenom("Kanal 6");
    A->SetOutSource("#6");
    A->SetMode(TAnalogDisp::mdInOut);
    A->SetShowName(true);
    A->SetShowOutName(true);
    A->SetShowNumeric(true);
    A->SetScaleLabeling(true);
    TFLFont Font;
    Font.Name = "DejaVu Sans";
    Font.Size = 10;
    A->SetFont(Font);
    A->setGeometry(20, 20, 320, 120);
    auto* B = static_cast<TLXButton*>(TLXButton::ElemCreate());
    B->setGeometry(20, 160, 120, 50);
    B->SetFont(Font);
    B->SetSource("#7");
    B->SetShowSource(true);
    auto* Tone = static_cast<TLXBeep*>(TLXBeep::ElemCreate());
    Tone->SetSource("#9");
    Tone->move(160, 160);
    ASSERT_TRUE(FileHandling->SaveAsFile(TcpDemo.toStdString()));
  }
  ASSERT_TRUE(FileHandling->OpenFile(TcpDemo.toStdString()));
  EXPECT_EQ(SheetList.size(), 1u);
  auto* A = OnlyElement<TLXAnalogDisp>();
  ASSERT_NE(A, nullptr);
  EXPECT_EQ(A->Source, "#5");
  EXPECT_EQ(A->OutElement->Source, "#6");
  EXPECT_EQ(A->Scale->Mode, uint32_t(TAnalogDisp::mdInOut));
  auto* B = OnlyElement<TLXButton>();
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(B->Source, "#7");
  TTCPServer* Server = OnlyTcpServer();
  ASSERT_NE(Server, nullptr);
  EXPECT_EQ(Server->LocalIP, "127.0.0.1");
  EXPECT_EQ(Server->LocalPort, "8008");
  // A tone generator on channel 9 for a person to hear.
  auto* Tone = OnlyElement<TLXBeep>();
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
  // The display pass moves the example's needle.
  auto* A = OnlyElement<TLXAnalogDisp>();
  ASSERT_NE(A, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(A->Scale->NeedlePos - 0.123) < 1e-12; }, 10000));
  EXPECT_EQ(A->InValueLabel->text().toStdString(), A->NumberText(12.3));
  close(Peer);
  EXPECT_DOUBLE_EQ(Value, 12.3);
  MainForm->ButtonDisconnectClick();
  EXPECT_EQ(MainForm->StatusLabel->text(), QStringLiteral("Getrennt"));
}

}  // namespace

// Each example, opened from a folder of its own and saved with nothing
// changed, comes back byte for byte.
TEST_F(Examples, EveryExampleIsSavedBackAsItCame) {
  for (const char* Name : {"tcp-demo.visu", "webvisu-demo.visu"}) {
    SCOPED_TRACE(Name);
    const std::string Original =
        ReadFile(QString::fromUtf8(treepaths::SourceDir) + QStringLiteral("/examples/") + QLatin1String(Name));
    ASSERT_FALSE(Original.empty());
    ASSERT_TRUE(WriteFile(Path(QLatin1String(Name)), Original));
    ASSERT_TRUE(FileHandling->OpenFile(PathStd(QLatin1String(Name))));
    FileHandling->Save();
    EXPECT_EQ(ReadFile(Path(QLatin1String(Name))), Original);
  }
}

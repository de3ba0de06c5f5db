// The terminal page: the GUI side draining the monitor buffers while a port
// thread fills them, and real traffic from loopback peers into the ports of a
// project in the real main window.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "MainWinFixture.h"
#include "common/free_port.h"
#include "core/uDataLossNotify.h"
#include "instruments/base/uLXElementBasis.h"
#include "ports/uPortKinds.h"
#include "ports/uPortMonitor.h"
#include "ports/uTCPServerPort.h"
#include "ports/uUDPPort.h"
#include "shell/uLanguage.h"
#include "shell/uTermBox.h"
#include "shell/uTermSheet.h"
#include "widgets/uFramePanel.h"
#include "widgets/uRibbonButton.h"

namespace {

// What a drain should show for one monitored item.
struct Shown {
  int Kind;
  uint8_t Code;
  bool operator==(const Shown&) const = default;
};

std::vector<Shown> CellsOf(const TTermBox& Box) {
  std::vector<Shown> Out;
  for (const TTermChar& C : Box.Cells) Out.push_back({C.Kind, C.Code});
  return Out;
}

Shown ForByte(uint8_t B) { return {B < 32 || B == 127 ? int(TTermChar::Control) : int(TTermChar::Character), B}; }

// A page of its own with its own monitor, so the drain is seen alone.
class TermDrainTest : public ::testing::Test {
 protected:
  TPortMonitor Monitor;
  TTerminalSheet Sheet{nullptr};
  TTermBox* Box = new TTermBox(&Sheet);
  TTerm Term{&Sheet, Box, Monitor};

  void SetUp() override {
    // Wide enough that no line is dropped by the tests below.
    Sheet.resize(TTermBox::CellWidth * 200 + 700, 400);
    Sheet.show();
    DataLossNotify.RecvLoss.store(false);
  }
  // Free slots in the writer's half (one slot of each half takes overflow).
  int Room() {
    std::lock_guard<std::recursive_mutex> G(Monitor.CharBuffer.Lock);
    TCharBuffer& B = Monitor.CharBuffer;
    return B.Capacity - 1 - (B.WriterOnA.load() ? B.CountA.load() : B.CountB.load());
  }
};

// A producer thread writes bytes full of 255, 0 and 1, and marks, as fast
// as the halves take them, while the GUI side drains every few ms: every
// item shows once, in order, never a false mark.
TEST_F(TermDrainTest, ADrainWhileAPortThreadWritesShowsTheStreamExactly) {
  std::mt19937 Rng(17);
  std::vector<int> Items;  // 0..255 a byte, 256 packet mark, 257 close mark
  const int Picks[] = {255, 255, 0, 1, 0, 1, 65, 13, 127, 254, 256, 257};
  for (int I = 0; I < 30000; ++I) Items.push_back(Rng() % 3 == 0 ? int(Rng() % 256) : Picks[Rng() % 12]);
  std::vector<Shown> Want;
  for (int It : Items) Want.push_back(It >= 256 ? Shown{TTermChar::Mark, uint8_t(It - 256)} : ForByte(uint8_t(It)));

  std::atomic<bool> Done{false};
  std::thread Producer([&] {
    for (int It : Items) {
      const int Size = It == 255 || It >= 256 ? 2 : 1;
      // Writes only what fits whole, so nothing is dropped; a half often
      // fills to its last byte.
      while (Room() < Size) std::this_thread::yield();
      if (It == 256)
        Monitor.AddPacketMark();
      else if (It == 257)
        Monitor.AddCloseMark();
      else
        Monitor.AddChar(uint8_t(It));
    }
    Done.store(true);
  });
  while (!Done.load() || Monitor.DataPending.load()) {
    Term.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  Producer.join();
  Term.Update();
  EXPECT_FALSE(DataLossNotify.RecvLoss.load());
  EXPECT_FALSE(Term.MarkPending);
  ASSERT_EQ(Box->Count, int(Want.size()));
  EXPECT_TRUE(CellsOf(*Box) == Want);
}

// The edges of one half, each drained on its own.
TEST_F(TermDrainTest, AHalfFilledToTheByteKeepsEveryPairWhole) {
  // 998 bytes leave one slot: a mark does not fit and is dropped whole.
  for (int I = 0; I < 998; ++I) Monitor.AddChar('a');
  Monitor.AddCloseMark();
  EXPECT_TRUE(DataLossNotify.RecvLoss.load());
  Term.Update();
  EXPECT_EQ(Box->Count, 998);
  EXPECT_EQ(Box->Cells.back().Kind, TTermChar::Character);
  // The next byte is shown as itself, not as a mark.
  Monitor.AddChar(1);
  Term.Update();
  ASSERT_EQ(Box->Count, 999);
  EXPECT_TRUE(Box->Cells.back().Kind == TTermChar::Control && Box->Cells.back().Code == 1);

  // 997 bytes and an escaped 255 fill a half exactly.
  Box->Clear();
  DataLossNotify.RecvLoss.store(false);
  for (int I = 0; I < 997; ++I) Monitor.AddChar('b');
  Monitor.AddChar(255);
  EXPECT_EQ(Room(), 0);
  EXPECT_FALSE(DataLossNotify.RecvLoss.load());
  Term.Update();
  ASSERT_EQ(Box->Count, 998);
  EXPECT_TRUE((CellsOf(*Box).back() == Shown{TTermChar::Character, 255}));
}

TEST_F(TermDrainTest, A255AtTheEndOfADrainWaitsForItsPartner) {
  // Written byte by byte, as a writer that splits a pair would.
  Monitor.CharBuffer.Add(char(65));
  Monitor.CharBuffer.Add(char(255));
  Monitor.DataPending.store(true);
  Term.Update();
  EXPECT_EQ(Box->Count, 1);
  EXPECT_TRUE(Term.MarkPending);
  Monitor.CharBuffer.Add(char(0));
  Monitor.DataPending.store(true);
  Term.Update();
  ASSERT_EQ(Box->Count, 2);
  EXPECT_TRUE((CellsOf(*Box)[1] == Shown{TTermChar::Mark, 0}));
  EXPECT_FALSE(Term.MarkPending);
}

TEST_F(TermDrainTest, RowsAreNumberedSinceTheLastClearAndKeepTheNewest51) {
  for (int I = 1; I <= 52; ++I) Term.AddCommandRow("'#1F" + std::to_string(I) + ";'", I % 2 == 0);
  Term.AddCommandRow("", true);  // adds nothing
  QTableWidget* Grid = Sheet.CommandRecvList;
  ASSERT_EQ(Grid->rowCount(), 51);
  EXPECT_EQ(Grid->item(0, 0)->text(), QStringLiteral("2 | '#1F2;'"));
  EXPECT_EQ(Grid->item(0, 1)->text(), QStringLiteral("x"));
  EXPECT_EQ(Grid->item(50, 0)->text(), QStringLiteral("52 | '#1F52;'"));
  Term.AddSentRow("'#2F1;'");
  EXPECT_EQ(Sheet.CommandSendList->item(0, 0)->text(), QStringLiteral("1 | '#2F1;'"));
  Term.Clear();
  EXPECT_EQ(Grid->rowCount(), 0);
  EXPECT_EQ(Sheet.CommandSendList->rowCount(), 0);
  Term.AddCommandRow("'#1F1;'", false);
  EXPECT_EQ(Grid->item(0, 0)->text(), QStringLiteral("1 | '#1F1;'"));
  EXPECT_EQ(Grid->item(0, 1)->text(), QString());
}

// ------------------------------------------------------------ the real window

using mainwintest::MainWinEnv;

class TermPage : public MainWinEnv {
 protected:
  int UdpPeer = -1;
  int TcpPeer = -1;
  TUDPPort* Udp = nullptr;
  TTCPServer* Tcp = nullptr;

  void TearDown() override {
    if (UdpPeer >= 0) close(UdpPeer);
    if (TcpPeer >= 0) close(TcpPeer);
    MainWinEnv::TearDown();
  }

  // A project with a UDP port and a TCP server on loopback, saved and
  // opened again, and an instrument reading channel 5.
  void OpenProject() {
    FileHandling->New();
    auto* U = static_cast<TUDPPort*>(NewPortOfKind(TPortKind::UDP));
    U->LocalIP = U->ClientIP = "127.0.0.1";
    U->LocalPort = std::to_string(FreeLoopbackPort(SOCK_DGRAM));
    U->ClientPort = "9";
    auto* T = static_cast<TTCPServer*>(NewPortOfKind(TPortKind::TCPServer));
    T->LocalIP = "127.0.0.1";
    T->LocalPort = "0";
    ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("term.visu")));
    ASSERT_TRUE(FileHandling->OpenFile(PathStd("term.visu")));
    ASSERT_EQ(TLXPort::PortList.size(), 2u);
    Udp = dynamic_cast<TUDPPort*>(TLXPort::PortList[0]);
    Tcp = dynamic_cast<TTCPServer*>(TLXPort::PortList[1]);
    ASSERT_TRUE(Udp && Tcp);
    auto* Reader = new TLXElement(ActiveSheet);
    Reader->ChannelMode = cmNumericIn;
    Reader->Source = "#5";
  }

  void ConnectPeers() {
    MainForm->ButtonConnectClick();
    ASSERT_TRUE(Terminal->Connected.load());
    UdpPeer = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in Me{};
    Me.sin_family = AF_INET;
    Me.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(UdpPeer, reinterpret_cast<sockaddr*>(&Me), sizeof Me), 0);
    sockaddr_in To = Me;
    To.sin_port = htons(uint16_t(std::stoi(Udp->LocalPort)));
    ASSERT_EQ(connect(UdpPeer, reinterpret_cast<sockaddr*>(&To), sizeof To), 0);
    TcpPeer = socket(AF_INET, SOCK_STREAM, 0);
    To.sin_port = htons(uint16_t(Tcp->ListenAddress().Port));
    ASSERT_EQ(connect(TcpPeer, reinterpret_cast<sockaddr*>(&To), sizeof To), 0);
  }

  // Sends over a peer and waits until the channel store has the value, so
  // every byte of it has passed the monitor.
  void SendAndWait(int Peer, const std::string& Command, int Channel, double Value) {
    ASSERT_EQ(send(Peer, Command.data(), Command.size(), 0), ssize_t(Command.size()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          std::lock_guard<std::recursive_mutex> G(Terminal->ValueLock);
          return Terminal->Kanal[Channel].Value == Value;
        },
        10000))
        << Command;
  }

  static QString Row(int I, int Col = 0) {
    QTableWidgetItem* Item = TermSheetOf()->CommandRecvList->item(I, Col);
    return Item ? Item->text() : QString();
  }
  static TTerminalSheet* TermSheetOf() { return static_cast<TTerminalSheet*>(TerminalSheet); }
  static QString Text() {
    QString S;
    for (const TTermChar& C : TermBox->Cells)
      S += C.Kind == TTermChar::Mark ? QChar(C.Code ? u'|' : u'/') : QChar(C.Code);
    return S;
  }
  static TColor Indicator() { return MainForm->StatusFrame->Color(); }
};

TEST_F(TermPage, ShowsTheChosenPortsTrafficOnly) {
  OpenProject();
  TabBar->SelectTab(TSheetSelect::PageTerminal);
  QComboBox* Choice = MainForm->ComboPortChoice;
  ASSERT_EQ(Choice->count(), 2);
  EXPECT_EQ(Choice->itemText(0), QStringLiteral("1: UDP 127.0.0.1 /9"));
  EXPECT_TRUE(Choice->itemText(1).startsWith(QStringLiteral("2: TCP Server on 127.0.0.1")));
  EXPECT_EQ(Choice->currentIndex(), 0);

  // Off: grey; on while disconnected: yellow; connected: green.
  EXPECT_EQ(Indicator(), TColor(0xB4B4B4));
  MainForm->CheckBox1->setChecked(true);
  EXPECT_TRUE(Term->Active.load());
  EXPECT_TRUE(Udp->Monitor.load());
  EXPECT_EQ(Indicator(), TColor(0x00FFFF));
  ConnectPeers();
  EXPECT_EQ(Indicator(), TColor(0x00FF00));

  // A datagram: its bytes, a packet mark, and a row marked when an
  // instrument took it.
  SendAndWait(UdpPeer, "#5F12,3;", 5, 12.3);
  SendAndWait(UdpPeer, "#6F1;", 6, 1);
  ASSERT_TRUE(QTest::qWaitFor([] { return TermSheetOf()->CommandRecvList->rowCount() == 2; }, 10000));
  EXPECT_EQ(Text(), QStringLiteral("#5F12,3;/#6F1;/"));
  EXPECT_EQ(Row(0), QStringLiteral("1 | '#5F12,3;'"));
  EXPECT_EQ(Row(0, 1), QStringLiteral("x"));
  EXPECT_EQ(Row(1), QStringLiteral("2 | '#6F1;'"));
  EXPECT_EQ(Row(1, 1), QString());
  // The unchosen port's traffic does not show.
  SendAndWait(TcpPeer, "#7F1;", 7, 1);
  Term->Update();
  EXPECT_EQ(Text(), QStringLiteral("#5F12,3;/#6F1;/"));

  // The second port: the page clears and shows only its bytes.
  Choice->setCurrentIndex(1);
  EXPECT_FALSE(Udp->Monitor.load());
  EXPECT_TRUE(Tcp->Monitor.load());
  EXPECT_EQ(TermBox->Count, 0);
  EXPECT_EQ(TermSheetOf()->CommandRecvList->rowCount(), 0);
  SendAndWait(UdpPeer, "#6F2;", 6, 2);
  SendAndWait(TcpPeer, "#8F2;", 8, 2);
  ASSERT_TRUE(QTest::qWaitFor([] { return TermSheetOf()->CommandRecvList->rowCount() == 1; }, 10000));
  EXPECT_EQ(Text(), QStringLiteral("#8F2;/"));
  EXPECT_EQ(Row(0), QStringLiteral("1 | '#8F2;'"));

  // 52 commands after a clear leave the rows 2 to 52.
  MainForm->ButtonClear->OnClick();
  std::string Many;
  for (int I = 1; I <= 52; ++I) Many += "#9F" + std::to_string(I) + ";";
  SendAndWait(TcpPeer, Many, 9, 52);
  ASSERT_TRUE(QTest::qWaitFor([] { return Row(50).startsWith(QStringLiteral("52 | ")); }, 10000));
  EXPECT_EQ(TermSheetOf()->CommandRecvList->rowCount(), 51);
  EXPECT_EQ(Row(0), QStringLiteral("2 | '#9F2;'"));

  // Disconnected but on: yellow; off: grey, and nothing is monitored.
  MainForm->ButtonDisconnectClick();
  EXPECT_EQ(Indicator(), TColor(0x00FFFF));
  MainForm->CheckBox1->setChecked(false);
  EXPECT_EQ(Indicator(), TColor(0xB4B4B4));
  EXPECT_FALSE(Tcp->Monitor.load() || Udp->Monitor.load());
}

// The port choice names the ports in the language chosen; the German
// description is the one the server has always given.
TEST_F(TermPage, ThePortChoiceNamesTheServerInTheLanguageChosen) {
  OpenProject();
  const struct {
    const char* Code;
    const char* Item;
  } Cases[] = {{"zh", "2: TCP \u670D\u52A1\u5668 127.0.0.1 /"},
               {"en", "2: TCP Server on 127.0.0.1 /"},
               {"de", "2: TCP Server on 127.0.0.1 /"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Code);
    Language->SetLanguage(C.Code);
    TabBar->SelectTab(TSheetSelect::PageRun);
    TabBar->SelectTab(TSheetSelect::PageTerminal);
    ASSERT_EQ(MainForm->ComboPortChoice->count(), 2);
    EXPECT_TRUE(MainForm->ComboPortChoice->itemText(1).startsWith(QString::fromUtf8(C.Item)))
        << MainForm->ComboPortChoice->itemText(1).toStdString();
  }
}

TEST_F(TermPage, APortListShorterThanTheChoiceFallsBackToTheFirstPort) {
  OpenProject();
  MainForm->CheckBox1->setChecked(true);
  TabBar->SelectTab(TSheetSelect::PageTerminal);
  MainForm->ComboPortChoice->setCurrentIndex(1);
  ASSERT_EQ(Term->PortIndex, 1);
  TabBar->SelectTab(TSheetSelect::PageEdit);
  // The project now has one port only.
  FileHandling->New();
  NewPortOfKind(TPortKind::UDP);
  TabBar->SelectTab(TSheetSelect::PageTerminal);
  EXPECT_EQ(Term->PortIndex, 0);
  EXPECT_EQ(MainForm->ComboPortChoice->currentIndex(), 0);
  EXPECT_TRUE(TLXPort::PortList[0]->Monitor.load());

  // No port at all: an empty choice and nothing monitored.
  TabBar->SelectTab(TSheetSelect::PageEdit);
  FileHandling->New();
  TabBar->SelectTab(TSheetSelect::PageTerminal);
  EXPECT_EQ(MainForm->ComboPortChoice->count(), 0);
  EXPECT_EQ(Term->PortIndex, 0);
}

}  // namespace

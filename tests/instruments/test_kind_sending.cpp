/*
 * Clicks and drags on buttons and a slider are followed through to the bytes a connected client
 * receives. Each test builds its instruments and sets their sources first, then ConnectPeer
 * compiles the sheet, opens the server port and attaches the client. After that a mouse event
 * sends a command, the flash tells its fate, and Read collects what arrived. Flash 1 means sent, 2
 * that the port did not take it, 3 that the source cannot be sent to. Flashes are checked before
 * the socket is read.
 */
#include <QTest>
#include <chrono>
#include <memory>

#include "instruments/kinds/analogdisp/uLXAnalogDisp.h"
#include "instruments/kinds/button/uLXButton.h"
#include "instruments/kinds_fixture.h"
#include "ports/uBlockSocket.h"
#include "ports/uLXPorts.h"
#include "ports/uTCPServerPort.h"

namespace {

// The kinds send through the real channel store, transmit thread and a TCP
// server port of the project to a client socket of the test.
class KindSend : public KindEnv {
 protected:
  void SetUp() override {
    KindEnv::SetUp();
    TLXPort::Install(*Terminal);
    Server = TTCPServer::NewPort();
    Server->LocalIP = "127.0.0.1";
    // Port 0 lets the system choose a free one, so tests running side by side do not collide. The
    // real number is known once the server listens.
    Server->LocalPort = "0";
  }

  void TearDown() override {
    // The client goes first, then the connection, then the ports and their hooks. The base class
    // comes last, as the ports are tied to its terminal.
    Peer.reset();
    Terminal->Disconnect();
    TLXPort::DisconnectAll();
    TLXPort::FreeAll();
    TLXPort::Hooks = TPortHooks();
    KindEnv::TearDown();
  }

  // Compiles the sheet, connects and attaches the peer.
  void ConnectPeer() {
    CompileAndInit();
    Terminal->Connect();
    ASSERT_TRUE(Terminal->Connected.load());
    Peer = std::make_unique<TTCPBlockSocket>();
    ASSERT_TRUE(Peer->Connect("127.0.0.1", std::to_string(Server->ListenAddress().Port)));
    // A connect that succeeds at the client does not mean that the server has taken the client on.
    // A command sent before that could miss it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Server->ClientCount() == 1; }, 10000));
  }

  // What the peer reads until it holds Count bytes (or 10 s passed).
  std::string Read(size_t Count) {
    // TCP may deliver a command in pieces, so they are gathered. The result can be shorter than
    // Count after the time limit, or longer if more arrived.
    std::string Got;
    const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Got.size() < Count && std::chrono::steady_clock::now() < Until) Got += Peer->RecvPacket(50);
    return Got;
  }

  TTCPServer* Server = nullptr;
  std::unique_ptr<TTCPBlockSocket> Peer;
};

TEST_F(KindSend, SliderSendsWhereTheHandleIsReleased) {
  auto* A = Make<TLXAnalogDisp>("LXAnalogDisp");
  A->setGeometry(0, 0, 400, 60);
  A->SetMode(TAnalogDisp::mdOut);
  A->SetOutSource("#6");
  ConnectPeer();
  const TAnalogDisp* S = A->Scale;
  // The half rounds to the nearest pixel: on a scale from 20 to 380 the point is 20 + int(162.5) =
  // 182. At 0.45 of the way the slider stands for 45.
  const QPoint At(S->ScaleStart + int(0.45 * (S->ScaleEnd - S->ScaleStart) + 0.5), S->height() / 2);
  QTest::mousePress(A->Scale, Qt::LeftButton, {}, At);
  QTest::mouseRelease(A->Scale, Qt::LeftButton, {}, At);
  EXPECT_EQ(FlashesOn(A), std::vector<int>{1});
  EXPECT_EQ(Read(6), "#6F45;");
  EXPECT_EQ(A->OutElement->Value.load(), 45.0);
}

struct ButtonCase {
  const char* What;
  uint32_t Mode;
  Qt::MouseButton Mouse;
  const char* FreeText;
  double FreeNumber;
  char Separator;
  std::string Sent;
  std::vector<int> Flashes;
};

TEST_F(KindSend, ButtonCommandsByMode) {
  auto* B = Make<TLXButton>("LXButton");
  B->SetSource("#5");
  ConnectPeer();
  // Press and release are two commands, 1 and then 0, and so two flashes. An empty text is still
  // sent, as a command without content.
  const ButtonCase Cases[] = {
      {"standard", TLXButton::bmStandard, Qt::LeftButton, "", 0, '.', "#5F1;", {1}},
      {"press and release", TLXButton::bmDoubleNotify, Qt::LeftButton, "", 0, '.', "#5F1;#5F0;", {1, 1}},
      {"right button too", TLXButton::bmDoubleNotify, Qt::RightButton, "", 0, '.', "#5F1;#5F0;", {1, 1}},
      {"empty text", TLXButton::bmFreeText, Qt::LeftButton, "", 0, '.', "#5S;", {1}},
      {"text", TLXButton::bmFreeText, Qt::LeftButton, "an", 0, '.', "#5San;", {1}},
      {"number with comma", TLXButton::bmFreeNumber, Qt::LeftButton, "", 12.5, ',', "#5F12,5;", {1}},
  };
  for (const ButtonCase& C : Cases) {
    SCOPED_TRACE(C.What);
    SetSettingDecimalSeparator(C.Separator);
    B->SetMode(int(C.Mode));
    B->SetFreeText(C.FreeText);
    B->SetFreeNumber(C.FreeNumber);
    ClearFlashes(B);
    QTest::mouseClick(B->Button, C.Mouse);
    EXPECT_EQ(FlashesOn(B), C.Flashes);
    // Reading exactly the expected length also empties the socket for the next case.
    EXPECT_EQ(Read(C.Sent.size()), C.Sent);
  }
}

TEST_F(KindSend, FlashSaysWhatBecameOfTheCommand) {
  auto* Off = Make<TLXButton>("LXButton");
  Off->SetSource("#5");
  auto* Bad = Make<TLXButton>("LXButton");
  Bad->SetSource("#5+#6");
  auto* Filtered = Make<TLXButton>("LXButton");
  Filtered->SetSource("#60");
  auto* Carried = Make<TLXButton>("LXButton");
  Carried->SetSource("#55");
  // The filter lets channels 50 to 59 through: 55 passes, 60 is held back.
  Server->SetFilterActive(true);
  Server->SetFilterMin(50);
  Server->SetFilterMax(59);
  auto* A = Make<TLXAnalogDisp>("LXAnalogDisp");
  A->SetMode(TAnalogDisp::mdOut);
  A->SetOutSource("#6*2");

  CompileAndInit();
  QTest::mouseClick(Off->Button, Qt::LeftButton);
  EXPECT_EQ(FlashesOn(Off), std::vector<int>{2});  // not connected

  ConnectPeer();
  // The order matters: Carried comes last, so a command that slipped through from the other two
  // would be read in front of its own.
  for (TLXButton* B : {Bad, Filtered, Carried}) QTest::mouseClick(B->Button, Qt::LeftButton);
  EXPECT_EQ(FlashesOn(Bad), std::vector<int>{3});
  EXPECT_EQ(FlashesOn(Filtered), std::vector<int>{2});
  EXPECT_EQ(FlashesOn(Carried), std::vector<int>{1});
  // Only the carried command reaches the peer; the one before it did not.
  EXPECT_EQ(Read(6), "#55F1;");

  // The slider makes the same check against its output sub-element.
  A->SendSliderValue(0.5);
  EXPECT_EQ(FlashesOn(A), std::vector<int>{3});
  // The refused command still leaves its value in the sub-element: half of the scale is 50.
  EXPECT_EQ(A->OutElement->Value.load(), 50.0);
}

}  // namespace

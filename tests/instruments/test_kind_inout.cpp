// The in/out forwarder between real TCP peers on 127.0.0.1.
#include <QTest>
#include <chrono>
#include <thread>

#include "core/uTerminalRun.h"
#include "instruments/base/uAnim.h"
#include "instruments/base/uCompileAndInit.h"
#include "instruments/kinds/inout/uLXInOut.h"
#include "instruments/kind_net_fixture.h"
#include "ports/uBlockSocket.h"
#include "ports/uLXPorts.h"
#include "ports/uPortKinds.h"
#include "ports/uTCPConnectionPort.h"

namespace {

using InOut = KindEnv;

// Checks an element that evaluates its input source and passes the result on to an output channel
// through a sub-element. The first three tests need no connection and look at layout, flashes,
// saved text and cloning. The others create forwarders with Make, then call Connect, which
// compiles them and links two ports to test peers; a peer sends messages such as "#1F2,5;" and
// ReadUntil collects what comes back. All forwarders share the static ForwardGuard and
// ForwardedChannels, which must be clear again once a value has been passed on.
TEST_F(InOut, NewForwarderAndItsCaption) {
  auto *F = static_cast<TLXInOut *>(TLXInOut::ElemCreate());
  EXPECT_EQ(F->size(), QSize(160, 60));
  EXPECT_EQ(F->Denom, "E/A-Kanal");
  EXPECT_EQ(F->FrameWidth, 4);
  EXPECT_FALSE(F->ShowAnim.load());
  EXPECT_TRUE(F->IsStream);
  EXPECT_FALSE(F->IsDisplay);
  EXPECT_EQ(F->OutElement->TypeName, "LXInOutLineOut");
  EXPECT_EQ(F->OutElement->ChannelMode, uint32_t(cmOutput));
  EXPECT_EQ(F->ArrowImage->geometry(), QRect(6, 27, 20, 28));
  F->SetSource("#1*2");
  F->SetOutSource("#2");
  EXPECT_EQ(F->InSourceLabel->text(), QStringLiteral("#1*2"));
  EXPECT_EQ(F->OutSourceLabel->text(), QStringLiteral("#2"));
  EXPECT_EQ(F->NameLabel->text(), QStringLiteral("E/A-Kanal"));
  struct Row {
    bool Show;
    int Height, InTop, OutTop, ArrowTop;
  };
  // Hiding the name takes 20 pixels off the height and moves the rest up by as much: the arrow
  // goes from 27 to 7.
  for (const Row &R : {Row{false, 40, 0, 20, 7}, Row{true, 60, 20, 40, 27}}) {
    F->SetShowDenom(R.Show);
    EXPECT_EQ(F->height(), R.Height);
    EXPECT_EQ(F->InSourceLabel->y(), R.InTop);
    EXPECT_EQ(F->OutSourceLabel->y(), R.OutTop);
    EXPECT_EQ(F->ArrowImage->y(), R.ArrowTop);
    // isVisibleTo answers for the label relative to F, so the result does not depend on F being
    // shown on screen.
    EXPECT_EQ(F->NameLabel->isVisibleTo(F), R.Show);
  }
  F->SetSizeX(220);
  EXPECT_EQ(F->OutSourceLabel->width(), 217);
  Shot(F, QStringLiteral("inout"));
}

TEST_F(InOut, DisconnectedFlashesYellowOnlyWithAnOutput) {
  InitFormulaBindings();
  auto *F = static_cast<TLXInOut *>(TLXInOut::ElemCreate());
  F->SetSource("#1");
  F->SetOutSource("#2");
  CompileAndInit();
  F->SetShowAnim(true);
  // No port delivers anything here, so the channel the value is supposed to come from is set by
  // hand.
  Terminal->LastChannel = 1;
  F->SetValue(4);
  // Flashes arrive as posted events and have to be processed before they can be counted.
  ProcessPosted();
  EXPECT_EQ(FlashesOn(F), std::vector<int>{2});
  EXPECT_EQ(F->Value.load(), 4);
  // With no output nothing flashes, whatever showAnim says.
  auto *G = static_cast<TLXInOut *>(TLXInOut::ElemCreate());
  G->SetSource("#1");
  G->SetShowAnim(true);
  G->SetValue(6);
  ProcessPosted();
  EXPECT_TRUE(FlashesOn(G).empty());
  EXPECT_EQ(G->Value.load(), 6);
  EXPECT_FALSE(TLXInOut::ForwardGuard);
  EXPECT_TRUE(TLXInOut::ForwardedChannels.empty());
}

TEST_F(InOut, EveryKeySurvivesARoundTripAndAClone) {
  auto *F = static_cast<TLXInOut *>(TLXInOut::ElemCreate());
  F->SetDisabled(true);
  F->SetDenom("Weiter");
  F->SetSource("#1*2");
  F->SetOutSource("#9");
  F->SetShowDenom(false);
  F->setGeometry(30, 40, 170, 40);
  F->SetHideInRun(true);
  F->SetShowAnim(true);
  const std::string First = Save(QStringLiteral("a.visu"));
  for (const char *Line : {"LXINOUT\ndisabled true\ndenom \"Weiter\"\ninSource "
                           "\"#1*2\"\noutSource \"#9\"\nshowDenom false\n"
                           "position x=30 y=40\nsize x=170 y=40\nhideInRun true\nshowAnim true\n"})
    EXPECT_NE(First.find(Line), std::string::npos) << Line << "\n" << First;
  Load(QStringLiteral("a.visu"));
  // The forwarder and its output sub-element.
  ASSERT_EQ(TestHost()->Active->ElementList.size(), 2u);
  auto *G = dynamic_cast<TLXInOut *>(TestHost()->Active->ElementList[0]);
  ASSERT_NE(G, nullptr);
  EXPECT_EQ(G->OutSourceLabel->text(), QStringLiteral("#9"));
  EXPECT_EQ(G->height(), 40);
  EXPECT_EQ(Save(QStringLiteral("b.visu")), First);
  TLXElement *Copy = G->Clone();
  EXPECT_EQ(InOutEditElement, Copy);
  // The saved text contains the position, so the copy must stand where the original stood for the
  // texts to match.
  Copy->move(G->pos());
  G->Free();
  EXPECT_EQ(Save(QStringLiteral("c.visu")), First);
}

// Two TCP connection ports to peers listening on 127.0.0.1.
class InOutNet : public KindNetEnv {
 protected:
  // The comma separator is what makes "2,5" a number in the messages. A fatal failure here keeps
  // the test body from running, so it never sees a null port.
  void SetUp() override {
    KindNetEnv::SetUp();
    UseSeparator(',');
    for (int I = 0; I < 2; ++I) {
      Ports[I] = PortTo(Listeners[I]);
      ASSERT_NE(Ports[I], nullptr);
    }
  }

  // Call this before Connect, which compiles the sources. An empty Out gives a forwarder without
  // output.
  TLXInOut *Make(const char *In, const char *Out) {
    auto *F = static_cast<TLXInOut *>(TLXInOut::ElemCreate());
    F->SetSource(In);
    F->SetOutSource(Out);
    return F;
  }

  void Connect() {
    CompileAndInit();
    Terminal->Connect();
    ASSERT_TRUE(Terminal->Connected.load());
    for (int I = 0; I < 2; ++I) {
      // The system completes the TCP handshake while the connection waits in the listener's queue,
      // so accepting after Terminal->Connect is early enough.
      const int H = Listeners[I].Accept(10000);
      ASSERT_GE(H, 0);
      Peers[I].Adopt(H);
    }
  }

  // What peer I receives until Want has arrived (or 10 s passed).
  std::string ReadUntil(int I, const std::string &Want) {
    // Returns everything collected so far, not just Want, so comparing for equality also catches
    // unexpected messages ahead of it. On timeout the caller gets whatever has arrived.
    const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Got[I].find(Want) == std::string::npos && std::chrono::steady_clock::now() < End) {
      QCoreApplication::processEvents();
      Got[I] += Peers[I].RecvPacket(50);
    }
    return Got[I];
  }

  TTCPBlockSocket Listeners[2];
  TTCPBlockSocket Peers[2];
  TTCPConnection *Ports[2] = {};
  std::string Got[2];
};

TEST_F(InOutNet, ForwardsNumbersAndTextsAtOnce) {
  Make("#1", "#2");
  Make("#7", "#8");
  Make("#10*2", "#11");
  Connect();
  struct Row {
    const char *Sent;
    const char *Back;
  };
  // The third forwarder sends the result of its formula, not the raw input: 3 comes back as 6 and
  // 4 as 8.
  const Row Rows[] = {
      {"#1F2,5;", "#2F2,5;"},
      {"#7Sabc;", "#8Sabc;"},
      {"#10F3;", "#11F6;"},
      // A text on a formula's channel is not forwarded: the number after it
      // comes back alone.
      {"#10Sx;#10F4;", "#11F8;"},
  };
  for (const Row &R : Rows) {
    SCOPED_TRACE(R.Sent);
    // ReadUntil appends to Got, so without clearing it the previous reply would still be in front
    // of this one.
    Got[0].clear();
    ASSERT_TRUE(Peers[0].SendString(R.Sent));
    EXPECT_EQ(ReadUntil(0, R.Back), R.Back);
  }
}

// In the chain, the first forwarder's output on channel 2 is the second one's input, so a single
// message yields two. In the ring, 20 leads to 21 and 21 back to 20, which must not go round
// again.
TEST_F(InOutNet, ChainPassesThroughAndRingSendsOnce) {
  Make("#1", "#2");
  Make("#2", "#3");
  Make("#20", "#21");
  Make("#21", "#20");
  Connect();
  ASSERT_TRUE(Peers[0].SendString("#1F5;"));
  EXPECT_EQ(ReadUntil(0, "#3F5;"), "#2F5;#3F5;");
  Got[0].clear();
  // The ring stops at the second forwarder; the marker after it shows that
  // nothing came back on channel 20.
  ASSERT_TRUE(Peers[0].SendString("#20F9;#1F1;"));
  EXPECT_EQ(ReadUntil(0, "#3F1;"), "#21F9;#2F1;#3F1;");
}

TEST_F(InOutNet, ForwarderOntoItsOwnChannelLeavesNoGuardBehind) {
  auto *Self = Make("#5", "#5");
  Make("#1", "#5");
  Connect();
  ASSERT_TRUE(Peers[0].SendString("#5F3;#1F7;"));
  // The message on channel 5 produces no reply. The 7 from channel 1 goes out on channel 5 exactly
  // once, although that is also Self's input.
  EXPECT_EQ(ReadUntil(0, "#5F7;"), "#5F7;");
  EXPECT_EQ(Self->Value.load(), 0) << "the silent forwarder stores nothing";
  // Port threads may also be using the guard and the channel list, so both are read under the
  // terminal's value lock.
  std::lock_guard<std::recursive_mutex> Lock(Terminal->ValueLock);
  EXPECT_FALSE(TLXInOut::ForwardGuard);
  EXPECT_TRUE(TLXInOut::ForwardedChannels.empty());
}

TEST_F(InOutNet, WithoutOutputTheValueIsStoredOnly) {
  auto *F = Make("#1*3", "");
  F->SetShowAnim(true);
  Make("#9", "#10");
  Connect();
  ASSERT_TRUE(Peers[0].SendString("#1F2;#9F1;"));
  // The second message serves as a marker: once its reply is here, the one sent before it has been
  // handled and F holds 2*3 = 6.
  EXPECT_EQ(ReadUntil(0, "#10F1;"), "#10F1;");
  EXPECT_EQ(F->Value.load(), 6);
  // Without this, a flash still waiting in the event queue would go unnoticed and the empty list
  // would prove nothing.
  ProcessPosted();
  EXPECT_TRUE(FlashesOn(F).empty());
}

TEST_F(InOutNet, TwoPortsDeliveringAtOnce) {
  auto *A = Make("#1", "#2");
  auto *B = Make("#3", "#4");
  A->SetShowAnim(true);
  B->SetShowAnim(true);
  Connect();
  constexpr int kCount = 300;
  // Sends all values as one string, "#1F1;#1F2;" and so on up to 300, so the last value left on
  // the channel is kCount.
  auto Feed = [this](int I, int Channel) {
    std::string All;
    for (int V = 1; V <= kCount; ++V) All += "#" + std::to_string(Channel) + "F" + std::to_string(V) + ";";
    Peers[I].SendString(All);
  };
  // Both peers send at the same time, so the two ports compete for the shared forwarding state.
  std::thread T0(Feed, 0, 1), T1(Feed, 1, 3);
  T0.join();
  T1.join();
  // The ports' queue may drop a burst this size; the channel store keeps the
  // last forwarded values whatever the ports took.
  auto Forwarded = [](uint32_t Channel) {
    std::lock_guard<std::recursive_mutex> Lock(Terminal->ValueLock);
    return Terminal->Kanal[Channel].Value;
  };
  // qWaitFor keeps the event loop running while it polls, and both channels must hold 300 at the
  // same check.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Forwarded(2) == kCount && Forwarded(4) == kCount; }, 20000));
  EXPECT_EQ(A->Value.load(), kCount);
  EXPECT_EQ(B->Value.load(), kCount);
  // Asks only that something reached the peer, because the number of messages that get through can
  // vary.
  EXPECT_NE(ReadUntil(0, "#2F"), "");
  std::lock_guard<std::recursive_mutex> Lock(Terminal->ValueLock);
  EXPECT_FALSE(TLXInOut::ForwardGuard);
}

}  // namespace

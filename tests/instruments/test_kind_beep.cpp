// The tone generator and the sound stack with a recording stand-in for the
// sound device, on a real event loop and real QTimers.
#include <QTest>
#include <QThread>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "instruments/kinds/beep/uLXBeep.h"
#include "core/uTerminalRun.h"
#include "instruments/sender_net_fixture.h"
#include "instruments/kinds_fixture.h"
#include "instruments/uSoundDevice.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every call with its time; Hz 0 stands for a stop.
class TRecordingDevice final : public TSoundDevice {
 public:
  struct Call {
    int Hz;
    Clock::time_point At;
  };
  void StartTone(int Hz) override { Calls.push_back({Hz, Clock::now()}); }
  void StopTone() override { Calls.push_back({0, Clock::now()}); }
  // What is heard after the last call.
  int Heard() const { return Calls.empty() ? 0 : Calls.back().Hz; }
  std::vector<int> Tones() const {
    std::vector<int> Out;
    for (const Call& C : Calls) Out.push_back(C.Hz);
    return Out;
  }
  std::vector<Call> Calls;
};

class Beep : public KindEnv {
 protected:
  void SetUp() override {
    KindEnv::SetUp();
    auto Dev = std::make_unique<TRecordingDevice>();
    Device = Dev.get();
    SetSoundDevice(std::move(Dev));
    TSoundManager::MessageHook = [this](const std::string& M) { Messages.push_back(M); };
    B = New(500);
    Terminal->SetConnected(true);
  }
  void TearDown() override {
    Terminal->SetConnected(false);
    KindEnv::TearDown();
    TSoundManager::MessageHook = nullptr;
    SetSoundDevice(nullptr);
    if (SoundManager) SoundManager->Count = 0;
  }

  TLXBeep* New(int Hz, double OnTime = 0.1) {
    auto* G = static_cast<TLXBeep*>(TLXBeep::ElemCreate());
    G->SetFrequency(Hz);
    G->SetOnTime(OnTime);
    return G;
  }
  // A value as the channel store hands it over.
  void Deliver(double V, TLXBeep* G = nullptr) {
    std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
    (G ? G : B)->SetValue(V);
  }
  // Runs the event loop until the generator is idle with its timer off.
  bool WaitIdle(int TimeoutMs = 10000) {
    return QTest::qWaitFor([this] { return B->State.load() == TLXBeep::bsIdle && !B->Timer->isActive(); }, TimeoutMs);
  }
  static long long Ms(Clock::time_point A, Clock::time_point Z) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Z - A).count();
  }

  TRecordingDevice* Device = nullptr;
  TLXBeep* B = nullptr;
  std::vector<std::string> Messages;
};

TEST_F(Beep, NewGenerator) {
  EXPECT_EQ(B->Kind, 16u);
  EXPECT_EQ(B->size(), QSize(160, 40));
  EXPECT_EQ(B->Denom, "Tongeber");
  EXPECT_EQ(B->NameLabel->text(), QStringLiteral("Tongeber"));
  EXPECT_EQ(B->NameLabel->geometry(), QRect(28, 0, 157, 20));
  EXPECT_EQ(B->SourceLabel->geometry(), QRect(3, 20, 157, 20));
  EXPECT_EQ(B->Icon->geometry(), QRect(0, 0, 24, 20));
  EXPECT_EQ(B->Icon->pixmap().size(), QSize(24, 20));
  EXPECT_EQ(B->Frame->BrushColor(), TLXBeep::IdleFrame);
  EXPECT_EQ(B->Frame->PenColor(), TLXBeep::IdleFrame);
  EXPECT_FALSE(B->IsDisplay);
  EXPECT_TRUE(B->IsStream);
  EXPECT_FALSE(B->Timer->isActive());
  Shot(B, QStringLiteral("beep_new"));
}

TEST_F(Beep, ContinuousOneOneZeroGivesOneTone) {
  Deliver(1);
  Deliver(1);
  ProcessPosted();
  EXPECT_EQ(B->Frame->BrushColor(), TLXBeep::SoundingFrame);
  EXPECT_EQ(B->State.load(), TLXBeep::bsSounding);
  EXPECT_FALSE(B->Timer->isActive());
  Deliver(0);
  ProcessPosted();
  EXPECT_EQ(Device->Tones(), (std::vector<int>{500, 0}));
  EXPECT_EQ(B->Frame->BrushColor(), TLXBeep::IdleFrame);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(Beep, PulsedAlternatesToneAndPause) {
  int Mode = TLXBeep::bmPulsed;
  B->SetMode(Mode);
  Deliver(1);
  ASSERT_TRUE(QTest::qWaitFor([this] { return Device->Calls.size() >= 6; }, 10000));
  Deliver(0);
  ProcessPosted();
  const auto& C = Device->Calls;
  // Every tone and every pause lasts its 100 ms, by the times at which the
  // generator switched the device; a busy machine may only make it longer.
  for (size_t I = 0; I + 1 < 6; ++I) {
    EXPECT_EQ(C[I].Hz, I % 2 == 0 ? 500 : 0) << I;
    EXPECT_GE(C[I + 1].At - C[I].At, std::chrono::milliseconds(100)) << I << ": " << Ms(C[I].At, C[I + 1].At) << " ms";
  }
  EXPECT_EQ(Device->Heard(), 0);
  EXPECT_FALSE(B->Timer->isActive());
}

TEST_F(Beep, ImpulsMergesValuesIntoOneMoreImpulse) {
  int Mode = TLXBeep::bmImpuls;
  B->SetMode(Mode);
  Deliver(1);
  ProcessPosted();
  Deliver(1);
  Deliver(1);
  EXPECT_TRUE(B->Retrigger.load());
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Device->Tones(), (std::vector<int>{500, 0, 500, 0}));
  // Three on-values before the first trigger is handled merge the same way.
  Device->Calls.clear();
  Deliver(1);
  Deliver(1);
  Deliver(1);
  ProcessPosted();
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Device->Tones(), (std::vector<int>{500, 0, 500, 0}));
}

TEST_F(Beep, Thresholds) {
  struct Row {
    double V;
    bool On;
  };
  const Row Rows[] = {{0.000001, false},
                      {0.0000011, true},
                      {std::numeric_limits<double>::quiet_NaN(), false},
                      {-5, false},
                      {1e300, true}};
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.V);
    Device->Calls.clear();
    Deliver(R.V);
    ProcessPosted();
    EXPECT_EQ(Device->Heard(), R.On ? 500 : 0);
    EXPECT_EQ(B->State.load(), R.On ? TLXBeep::bsSounding : TLXBeep::bsIdle);
    Deliver(0);
    ProcessPosted();
    EXPECT_EQ(Device->Heard(), 0);
  }
}

TEST_F(Beep, DisconnectWhileSoundingSilences) {
  Deliver(1);
  ProcessPosted();
  EXPECT_EQ(B->Frame->BrushColor(), 0xFFFFFFu);
  TLXElement::StopStreams();
  Terminal->SetConnected(false);
  EXPECT_EQ(Device->Tones(), (std::vector<int>{500, 0}));
  EXPECT_EQ(B->Frame->BrushColor(), 0xC0C0C0u);
  EXPECT_EQ(B->Frame->PenColor(), 0xC0C0C0u);
  // Values while disconnected post nothing.
  Deliver(1);
  ProcessPosted();
  EXPECT_EQ(Device->Tones(), (std::vector<int>{500, 0}));
  // Without the frame animation the frame stays grey while sounding.
  Terminal->SetConnected(true);
  TLXElement::StartStreams();
  B->SetShowAnim(false);
  Deliver(1);
  ProcessPosted();
  EXPECT_EQ(Device->Heard(), 500);
  EXPECT_EQ(B->Frame->BrushColor(), 0xC0C0C0u);
}

TEST_F(Beep, SettingsAreClamped) {
  struct Row {
    double OnTime;
    double KeptOnTime;
    int Interval;
    int Hz, KeptHz;
  };
  const Row Rows[] = {{0.05, 0.1, 100, 20000, 15000}, {0.5, 0.5, 500, 100, 120}, {20000, 10000, 10000000, 440, 440}};
  for (const Row& R : Rows) {
    double T = R.OnTime;
    B->SetOnTime(T);
    EXPECT_DOUBLE_EQ(B->OnTime, R.KeptOnTime);
    EXPECT_EQ(B->Timer->interval(), R.Interval);
    int F = R.Hz;
    B->SetFrequency(F);
    EXPECT_EQ(B->Frequency, R.KeptHz);
  }
}

TEST_F(Beep, ShowDenomOffGivesOneLine) {
  B->SetSource("#9");
  B->DefinitionChanged();
  EXPECT_EQ(B->SourceLabel->text(), QStringLiteral("=#9"));
  B->SetShowDenom(false);
  EXPECT_EQ(B->height(), 20);
  EXPECT_EQ(B->NameLabel->text(), QStringLiteral("=#9"));
  EXPECT_FALSE(B->SourceLabel->isVisibleTo(B));
  B->SetShowDenom(true);
  EXPECT_EQ(B->height(), 40);
  EXPECT_EQ(B->NameLabel->text(), QStringLiteral("Tongeber"));
}

TEST_F(Beep, SoundStack) {
  TLXBeep* High = New(1000);
  TLXBeep* Third = New(2000);
  TLXBeep* const G[] = {B, High, Third};
  struct Row {
    const char* Name;
    std::vector<std::pair<char, int>> Ops;
    int Heard;
    int Count;
  };
  const Row Rows[] = {
      {"newest is heard", {{'s', 0}, {'s', 1}}, 1000, 2},
      {"stopping the top brings back the one below", {{'s', 0}, {'s', 1}, {'p', 1}}, 500, 1},
      {"stopping one below leaves the top", {{'s', 0}, {'s', 1}, {'p', 0}}, 1000, 1},
      {"last stop silences", {{'s', 0}, {'p', 0}}, 0, 0},
      {"stop of an absent one changes nothing", {{'s', 1}, {'p', 2}}, 1000, 1},
      {"middle removed", {{'s', 0}, {'s', 1}, {'s', 2}, {'p', 1}, {'p', 2}}, 500, 1},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    SoundManager->Count = 0;
    Device->Calls.clear();
    for (auto [Op, I] : R.Ops) Op == 's' ? SoundManager->StartSound(G[I]) : SoundManager->StopSound(G[I]);
    EXPECT_EQ(Device->Heard(), R.Heard);
    EXPECT_EQ(SoundManager->Count, R.Count);
  }
  EXPECT_TRUE(Messages.empty());
  // The last row left the low one on the stack.
  SoundManager->StartSound(B);
  EXPECT_EQ(SoundManager->Count, 2);
  EXPECT_EQ(Messages, (std::vector<std::string>{"Internal Error: TSoundManager.StartSound: Called twice."}));
  SoundManager->Count = 0;
}

TEST_F(Beep, TwentyFirstReplacesTheTop) {
  std::vector<TLXBeep*> All;
  for (int I = 0; I < 21; ++I) All.push_back(New(200 + I * 10));
  for (TLXBeep* G : All) SoundManager->StartSound(G);
  EXPECT_EQ(SoundManager->Count, 20);
  EXPECT_EQ(SoundManager->Top(), All[20]);
  EXPECT_EQ(SoundManager->IndexOf(All[19]), -1);
  EXPECT_EQ(Device->Heard(), 400);
  // The replaced one is no longer on the stack: its stop changes nothing.
  SoundManager->StopSound(All[19]);
  EXPECT_EQ(Device->Heard(), 400);
  SoundManager->StopSound(All[20]);
  EXPECT_EQ(Device->Heard(), 380);
  EXPECT_EQ(SoundManager->Count, 19);
  SoundManager->Remove(0);
  SoundManager->Remove(20);
  EXPECT_EQ(SoundManager->Count, 19);
  SoundManager->Count = 0;
}

TEST_F(Beep, DestroyedTopGoesBackToTheOneBelow) {
  TLXBeep* High = New(1000);
  Deliver(1);
  Deliver(1, High);
  ProcessPosted();
  ASSERT_EQ(Device->Heard(), 1000);
  High->Free();
  EXPECT_EQ(Device->Heard(), 500);
  EXPECT_EQ(SoundManager->Count, 1);
  EXPECT_EQ(SoundManager->IndexOf(B), 1);
  // The stop of the one below reads only living elements.
  Deliver(0);
  ProcessPosted();
  EXPECT_EQ(Device->Heard(), 0);
  // One that goes while not on top only leaves the stack.
  TLXBeep* Low = New(300);
  High = New(1000);
  SoundManager->StartSound(Low);
  SoundManager->StartSound(High);
  Low->Free();
  EXPECT_EQ(Device->Heard(), 1000);
  EXPECT_EQ(SoundManager->Count, 1);
  SoundManager->StopSound(High);
  EXPECT_EQ(Device->Heard(), 0);
}

TEST_F(Beep, FileKeysInOrderAndClampedOnLoad) {
  B->SetSource("#9");
  int Mode = TLXBeep::bmPulsed;
  B->SetMode(Mode);
  std::string Text = Save(QStringLiteral("beep.lmt"));
  const char* Keys[] = {"disabled", "denom",  "source",    "showDenom", "position", "size",
                        "mode",     "onTime", "frequency", "hideInRun", "showAnim"};
  size_t At = Text.find("LXBEEP");
  ASSERT_NE(At, std::string::npos);
  for (const char* K : Keys) {
    const size_t Next = Text.find(std::string("\n") + K + " ", At);
    ASSERT_NE(Next, std::string::npos) << K << "\n" << Text;
    At = Next + 1;
  }
  EXPECT_EQ(Text.find("frameColor", Text.find("LXBEEP")), std::string::npos);
  // Out-of-range values in a file are clamped.
  auto Replace = [&Text](const std::string& From, const std::string& To) {
    const size_t P = Text.find(From);
    ASSERT_NE(P, std::string::npos) << From << Text;
    Text.replace(P, From.size(), To);
  };
  Replace(Text.find("\nonTime 0,1\n") != std::string::npos ? "\nonTime 0,1\n" : "\nonTime 0.1\n", "\nonTime 0.05\n");
  Replace("\nfrequency 500\n", "\nfrequency 20000\n");
  Replace("\nmode pulsed\n", "\nmode impuls\n");
  QFile F(Dir.filePath(QStringLiteral("beep.lmt")));
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  F.write(Text.data(), qint64(Text.size()));
  F.close();
  Load(QStringLiteral("beep.lmt"));
  auto* L = Only<TLXBeep>();
  ASSERT_NE(L, nullptr);
  EXPECT_DOUBLE_EQ(L->OnTime, 0.1);
  EXPECT_EQ(L->Timer->interval(), 100);
  EXPECT_EQ(L->Frequency, 15000);
  EXPECT_EQ(L->Mode.load(), TLXBeep::bmImpuls);
  EXPECT_EQ(L->Source, "#9");
  B = nullptr;
}

TEST(SpeakerDivisor, Table) {
  const std::pair<int, int> Rows[] = {{500, 2386}, {120, 9943}, {15000, 79}, {1000, 1193}};
  for (auto [Hz, Div] : Rows) EXPECT_EQ(SpeakerDivisor(Hz), Div) << Hz;
}

// The tone generator on channel 9 behind a real TCP connection port, the
// streams started and stopped by the real connect and disconnect.
class BeepNet : public SenderNetEnv {
 protected:
  void SetUp() override {
    SenderNetEnv::SetUp();
    Terminal->RunHooks->StartStreams = [] { TLXElement::StartStreams(); };
    Terminal->RunHooks->StopStreams = [] { TLXElement::StopStreams(); };
    auto Dev = std::make_unique<TRecordingDevice>();
    Device = Dev.get();
    SetSoundDevice(std::move(Dev));
    TSoundManager::MessageHook = [this](const std::string& M) { Messages.push_back(M); };
    B = static_cast<TLXBeep*>(TLXBeep::ElemCreate());
    B->SetSource("#9");
  }
  void TearDown() override {
    SenderNetEnv::TearDown();
    TSoundManager::MessageHook = nullptr;
    SetSoundDevice(nullptr);
    if (SoundManager) SoundManager->Count = 0;
  }

  // The peer's value has been handed to the generator, and its trigger
  // posted, without the GUI thread taking a posted event meanwhile.
  void PeerSendsOn(int V) {
    ASSERT_TRUE(Peer.SendString("#9F" + std::to_string(V) + ";"));
    const auto End = Clock::now() + std::chrono::seconds(10);
    while (B->Value.load() != V && Clock::now() < End) std::this_thread::yield();
    ASSERT_EQ(B->Value.load(), V);
    // The receive thread posts inside the value lock it holds while it hands
    // the value over: once the lock is free, the trigger is queued.
    std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
  }

  TRecordingDevice* Device = nullptr;
  TLXBeep* B = nullptr;
  std::vector<std::string> Messages;
};

TEST_F(BeepNet, ATriggerQueuedAtTheDisconnectSoundsNeitherThenNorAtTheNextConnect) {
  ConnectPeer();
  PeerSendsOn(1);
  Terminal->Disconnect();
  // The GUI thread comes to the trigger only now: no tone while disconnected.
  ProcessPosted();
  EXPECT_TRUE(Device->Calls.empty()) << Device->Tones().size();
  EXPECT_EQ(B->State.load(), TLXBeep::bsIdle);
  EXPECT_EQ(B->Frame->BrushColor(), TLXBeep::IdleFrame);
  EXPECT_EQ(SoundManager->Count, 0);

  // The next connection's first value starts the tone, and only once.
  ConnectPeer();
  PeerSendsOn(2);
  EXPECT_TRUE(QTest::qWaitFor([this] { return Device->Heard() == 500; }, 10000));
  EXPECT_EQ(Device->Tones(), std::vector<int>{500});
  EXPECT_EQ(B->State.load(), TLXBeep::bsSounding);
  EXPECT_TRUE(Messages.empty()) << Messages.front();
  Terminal->Disconnect();
  EXPECT_EQ(Device->Tones(), (std::vector<int>{500, 0}));
}

}  // namespace

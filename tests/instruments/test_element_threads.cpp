// Port-like threads deliver values into elements while the GUI thread
// redraws them and handles what they post. Meant to run under the thread
// sanitizer as well.
#include <QPointer>
#include <atomic>
#include <thread>

#include "instruments/element_fixture.h"

namespace {

// Posts every 64th value for the GUI thread, as instruments do that have
// drawing to do beyond the 400-ms pass.
class TPortElement : public TTestElement {
 public:
  using TTestElement::TTestElement;
  void SetValue(double AValue) override {
    TTestElement::SetValue(AValue);
    if (int64_t(AValue) % 64 == 0) PostAsyncTrigger(int32_t(AValue));
  }
};

// What compiling binds: the element's formula is its one channel.
void CalculateChannel(TLXElement* E) { E->SetValue(Terminal->Kanal[size_t(E->Channels.Items[0])].Value); }
void CalculateChannelText(TLXElement* E) { E->SetText(Terminal->Kanal[size_t(E->Channels.Items[0])].Text); }

TPortElement* Listen(uint32_t Channel) {
  auto* E = new TPortElement();
  E->IsDisplay = true;
  E->Channels.Add(int32_t(Channel));
  Terminal->AddReceiver(Channel, E);
  return E;
}

using ElementThreads = ElementEnv;

TEST_F(ElementThreads, PortThreadsDeliverWhileTheGuiDraws) {
  constexpr int Threads = 4;
  constexpr int Values = 3000;
  Terminal->Hooks.Calculate = &CalculateChannel;
  Terminal->Hooks.CalculateText = &CalculateChannelText;

  std::vector<TPortElement*> Numbers;
  for (int T = 0; T < Threads; ++T) Numbers.push_back(Listen(uint32_t(10 + T)));
  TPortElement* Texts = Listen(20);
  // Shares channel 10 and is deleted while values arrive.
  QPointer<TLXElement> Doomed = Listen(10);
  TLXElement::BuildDisplayList();

  std::atomic<int> Running{Threads + 1};
  std::vector<std::thread> Ports;
  for (int T = 0; T < Threads; ++T) {
    Ports.emplace_back([T, &Running] {
      for (int I = 1; I <= Values; ++I)
        Terminal->ProcessCommand("#" + std::to_string(10 + T) + "F" + std::to_string(I) + ";", nullptr, true);
      --Running;
    });
  }
  Ports.emplace_back([&Running] {
    for (int I = 1; I <= Values; ++I) Terminal->ProcessCommand("#20Stext " + std::to_string(I) + ";", nullptr, true);
    --Running;
  });

  int Passes = 0;
  while (Running.load() > 0) {
    TLXElement::RefreshDisplays();
    QCoreApplication::processEvents();
    if (++Passes == 20 && Doomed) Doomed->Free();
  }
  for (std::thread& P : Ports) P.join();
  if (Doomed) Doomed->Free();
  ProcessPosted();
  TLXElement::RefreshDisplays();

  EXPECT_TRUE(Doomed.isNull());
  for (TPortElement* E : Numbers) {
    EXPECT_EQ(E->LastDrawn, double(Values));
    EXPECT_FALSE(E->Triggers.empty());
    EXPECT_EQ(E->TriggersOffGui, 0);
    // Posted work arrives in the order of posting.
    EXPECT_TRUE(std::is_sorted(E->Triggers.begin(), E->Triggers.end()));
    EXPECT_EQ(E->Triggers.back(), Values - Values % 64);
  }
  EXPECT_EQ(Texts->LastText, "text " + std::to_string(Values));
}

TEST_F(ElementThreads, PostedTriggersFromAnotherThreadRunOnTheGuiThread) {
  auto* Kept = new TTestElement();
  auto* Dropped = new TTestElement();
  std::atomic<bool> Posted{false};
  std::thread Poster([&] {
    EXPECT_TRUE(Kept->PostAsyncTrigger(-7));  // negative values keep their sign
    EXPECT_TRUE(Dropped->PostAsyncTrigger(1));
    EXPECT_TRUE(Kept->PostAsyncTrigger(2));
    Posted = true;
  });
  Poster.join();
  ASSERT_TRUE(Posted.load());
  // Deleted on the GUI thread before its event is handled.
  const uint64_t Serial = Dropped->Serial;
  Dropped->Free();
  EXPECT_EQ(TLXElement::FindBySerial(Serial), nullptr);
  ProcessPosted();
  EXPECT_EQ(Kept->Triggers, (std::vector<int32_t>{-7, 2}));
  EXPECT_EQ(Kept->TriggersOffGui, 0);
}

TEST(ElementPosting, NothingToPostToWithoutARunSheet) {
  ASSERT_EQ(TestHost(), nullptr);
  auto* E = new TTestElement(nullptr);
  EXPECT_FALSE(E->PostAsyncTrigger(1));
  EXPECT_FALSE(TAnim::Post(E, akSent));
  E->Free();
}

}  // namespace

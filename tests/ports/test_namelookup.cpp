#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/waiting.h"
#include "ports/name_lookups.h"
#include "ports/uBlockSocket.h"
#include "ports/uNameLookup.h"

using namespace nametest;

namespace {

// The bound of a wait for what is sure to come: ample for a loaded machine.
constexpr auto Ample = std::chrono::seconds(60);

struct TFound {
  int Error = -1;
  std::vector<std::string> Addresses;
};

// Find on a thread of its own, with a stop flag and no time limit. Waiting
// (when given) is set once it waits: it has joined the lookup of Host.
std::future<TFound> FindLater(const std::string& Host, const std::atomic<bool>& Stop,
                              std::atomic<bool>* Waiting = nullptr) {
  return std::async(std::launch::async, [Host, &Stop, Waiting] {
    TFound F;
    F.Error = TNameLookup::Find(
        Host, AF_INET, F.Addresses,
        [Waiting] {
          if (Waiting) *Waiting = true;
          return -1;
        },
        [&Stop] { return Stop.load(); });
    return F;
  });
}

TEST(NameLookup, NumbersAreTakenAtOnceWithoutALookup) {
  THeldLookup Held;
  const TLookupInPlace InPlace(Held.Lookup());
  const struct {
    const char* Host;
    int Family;
    const char* Address;
  } Cases[] = {
      {"127.0.0.1", AF_INET, "127.0.0.1"}, {"10.1.2.3", AF_UNSPEC, "10.1.2.3"},
      {"127.1", AF_INET, "127.0.0.1"},  // as the C library reads numbers
      {"::1", AF_UNSPEC, "::1"},           {"fe80::1:2", AF_UNSPEC, "fe80::1:2"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Host);
    std::vector<std::string> Addresses;
    // No time at all: an answer can only come without waiting.
    EXPECT_EQ(TNameLookup::Find(
                  C.Host, C.Family, Addresses, [] { return 0; }, [] { return false; }),
              SockNoError);
    EXPECT_EQ(Addresses, std::vector<std::string>{C.Address});
    EXPECT_TRUE(TNameLookup::IsNumeric(C.Host, C.Family));
    EXPECT_EQ(Held.Asked(C.Host), 0);
  }
  std::vector<std::string> Addresses;
  EXPECT_EQ(TNameLookup::Find(
                "", AF_INET, Addresses, [] { return -1; }, [] { return false; }),
            SockBadAddress);
  EXPECT_FALSE(TNameLookup::IsNumeric("::1", AF_INET));
  EXPECT_FALSE(TNameLookup::IsNumeric("localhost", AF_UNSPEC));
}

TEST(NameLookup, TheSystemsLookupAnswersFromItsFiles) {
  std::vector<std::string> Addresses;
  ASSERT_EQ(TNameLookup::Find(
                "localhost", AF_INET, Addresses, [] { return 60000; }, [] { return false; }),
            SockNoError);
  EXPECT_NE(std::find(Addresses.begin(), Addresses.end(), "127.0.0.1"), Addresses.end());
}

// Who waits for a name gives up at its stop or its time while the lookup
// runs on; whoever asks meanwhile waits for that same lookup, and gets its
// answer, once, whatever it is.
TEST(NameLookup, AWaitEndsOnItsStopOrTimeAndALookupServesEveryoneWhoAsks) {
  THeldLookup Held;
  const TLookupInPlace InPlace(Held.Lookup());
  const std::string Name = "held.lumatra.invalid";

  std::atomic<bool> StopFirst{false}, Never{false}, SecondWaits{false};
  auto First = FindLater(Name, StopFirst);
  ASSERT_TRUE(Held.WaitAsked(Name));
  auto Second = FindLater(Name, Never, &SecondWaits);
  ASSERT_TRUE(WaitFor([&] { return SecondWaits.load(); }, 60000));
  StopFirst = true;
  ASSERT_EQ(First.wait_for(Ample), std::future_status::ready);
  EXPECT_EQ(First.get().Error, SockAborted);

  // Its own clock says the time is up at its second look.
  int Looks = 0;
  std::vector<std::string> Addresses;
  EXPECT_EQ(TNameLookup::Find(
                Name, AF_INET, Addresses, [&Looks] { return ++Looks < 2 ? 1 : 0; }, [] { return false; }),
            SockTimeout);
  EXPECT_TRUE(Addresses.empty());

  Held.Answer(Name, {"10.9.8.7"});
  ASSERT_EQ(Second.wait_for(Ample), std::future_status::ready);
  const TFound Got = Second.get();
  EXPECT_EQ(Got.Error, SockNoError);
  EXPECT_EQ(Got.Addresses, std::vector<std::string>{"10.9.8.7"});
  EXPECT_EQ(Held.Asked(Name), 1) << "one lookup for all three";

  // Answered is not remembered: the next wait asks again.
  auto Third = FindLater(Name, Never);
  ASSERT_EQ(Third.wait_for(Ample), std::future_status::ready);
  EXPECT_EQ(Third.get().Addresses, std::vector<std::string>{"10.9.8.7"});
  EXPECT_EQ(Held.Asked(Name), 2);

  // A name without an address.
  Held.Answer("none.lumatra.invalid", {});
  EXPECT_EQ(FindLater("none.lumatra.invalid", Never).get().Error, SockBadAddress);
}

// An answer with addresses serves FindKept for a minute on the pool's clock,
// without a wait and whoever looked it up; a lookup without an address is
// asked again; a new lookup in place forgets what the one before answered.
TEST(NameLookup, AnAnswerIsKeptForAMinuteAndAFailureIsNot) {
  TLookupClockInPlace Clock;
  THeldLookup Held;
  std::optional<TLookupInPlace> InPlace(std::in_place, Held.Lookup());
  const std::string Name = "kept.lumatra.invalid", None = "none.lumatra.invalid";
  const std::vector<std::string> Answer = {"10.1.2.3", "10.1.2.4"};
  Held.Answer(Name, Answer);
  Held.Answer(None, {});
  std::atomic<bool> Never{false};
  // No time at all: only a kept answer can come.
  const auto FindAtOnce = [](const std::string& Host, std::vector<std::string>& Addresses) {
    return TNameLookup::FindKept(
        Host, AF_INET, Addresses, [] { return 0; }, [] { return false; });
  };
  std::vector<std::string> Addresses;

  // Looked up by a plain Find: kept all the same.
  ASSERT_EQ(FindLater(Name, Never).get().Error, SockNoError);
  int Asked = 1;
  EXPECT_EQ(Held.Asked(Name), Asked);
  const struct {
    long long Advance;
    bool Kept;
  } Ages[] = {{0, true}, {TNameLookup::KeepMs - 1, true}, {1, false}, {TNameLookup::KeepMs - 1, true}, {1, false}};
  for (const auto& A : Ages) {
    Clock.Advance(A.Advance);
    SCOPED_TRACE(A.Advance);
    if (A.Kept) {
      EXPECT_EQ(FindAtOnce(Name, Addresses), SockNoError);
    } else {
      EXPECT_EQ(TNameLookup::FindKept(
                    Name, AF_INET, Addresses, [] { return -1; }, [] { return false; }),
                SockNoError);
      EXPECT_EQ(FindAtOnce(Name, Addresses), SockNoError) << "the new answer is kept";
      ++Asked;
    }
    EXPECT_EQ(Addresses, Answer);
    EXPECT_EQ(Held.Asked(Name), Asked);
  }
  // Find asks every time.
  ASSERT_EQ(FindLater(Name, Never).get().Error, SockNoError);
  EXPECT_EQ(Held.Asked(Name), Asked + 1);

  for (int Times = 1; Times <= 2; ++Times) {
    EXPECT_EQ(TNameLookup::FindKept(
                  None, AF_INET, Addresses, [] { return -1; }, [] { return false; }),
              SockBadAddress);
    EXPECT_EQ(Held.Asked(None), Times);
  }

  THeldLookup Other;
  InPlace.emplace(Other.Lookup());
  EXPECT_EQ(FindAtOnce(Name, Addresses), SockTimeout);
}

// No more names are looked up at once than there are threads; a further
// name is looked up once one of them ends.
TEST(NameLookup, NamesBeyondTheThreadsWaitForAThread) {
  THeldLookup Held;
  const TLookupInPlace InPlace(Held.Lookup());
  std::atomic<bool> Never{false};
  std::vector<std::string> Names;
  std::vector<std::future<TFound>> Waits;
  for (int I = 0; I <= TNameLookup::MaxThreads; ++I) {
    Names.push_back("n" + std::to_string(I) + ".lumatra.invalid");
    Waits.push_back(FindLater(Names.back(), Never));
  }
  ASSERT_TRUE(Held.WaitAskedInAll(TNameLookup::MaxThreads));
  EXPECT_EQ(Held.AskedInAll(), TNameLookup::MaxThreads);
  for (const std::string& N : Names) Held.Answer(N, {"10.0.0.1"});
  for (auto& W : Waits) {
    ASSERT_EQ(W.wait_for(Ample), std::future_status::ready);
    EXPECT_EQ(W.get().Error, SockNoError);
  }
  EXPECT_EQ(Held.AskedInAll(), TNameLookup::MaxThreads + 1);
}

}  // namespace

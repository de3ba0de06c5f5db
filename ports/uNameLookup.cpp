#include "ports/uNameLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "ports/uBlockSocket.h"

namespace {

// Addresses of a getaddrinfo answer as numeric texts, each once.
std::vector<std::string> AddressTexts(const addrinfo* List) {
  std::vector<std::string> Texts;
  for (const addrinfo* A = List; A; A = A->ai_next) {
    char Buf[INET6_ADDRSTRLEN] = {};
    const void* Raw = nullptr;
    if (A->ai_family == AF_INET)
      Raw = &reinterpret_cast<const sockaddr_in*>(A->ai_addr)->sin_addr;
    else if (A->ai_family == AF_INET6)
      Raw = &reinterpret_cast<const sockaddr_in6*>(A->ai_addr)->sin6_addr;
    if (!Raw || !inet_ntop(A->ai_family, Raw, Buf, sizeof Buf)) continue;
    if (std::find(Texts.begin(), Texts.end(), Buf) == Texts.end()) Texts.emplace_back(Buf);
  }
  return Texts;
}

int SystemLookup(const std::string& Host, int Family, std::vector<std::string>& Addresses, int Flags) {
  addrinfo Hints{};
  Hints.ai_family = Family;
  Hints.ai_socktype = SOCK_STREAM;  // one entry per address
  Hints.ai_flags = Flags;
  addrinfo* Found = nullptr;
  if (getaddrinfo(Host.c_str(), nullptr, &Hints, &Found) != 0 || !Found) return SockBadAddress;
  Addresses = AddressTexts(Found);
  freeaddrinfo(Found);
  return Addresses.empty() ? SockBadAddress : SockNoError;
}

// One name being looked up, shared by everyone waiting for it.
struct TJob {
  TJob(std::string H, int F) : Host(std::move(H)), Family(F) {}
  const std::string Host;
  const int Family;
  // The rest under the pool's lock.
  int Generation = 0;  // of the lookup that answers it
  int Waiters = 0;     // callers waiting for it
  bool Taken = false;  // a thread looks it up
  bool Done = false;
  int Error = SockBadAddress;
  std::vector<std::string> Addresses;
};

// An answer with addresses and when it came.
struct TKept {
  std::vector<std::string> Addresses;
  long long AtMs = 0;
};

long long SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class TPool {
 public:
  int Find(const std::string& Host, int Family, std::vector<std::string>& Addresses, const std::function<int()>& LeftMs,
           const std::function<bool()>& Stopped, bool UseKept) {
    std::unique_lock<std::mutex> L(Lock);
    if (UseKept) {
      const auto It = Kept.find({Host, Family});
      if (It != Kept.end() && NowMs() - It->second.AtMs < TNameLookup::KeepMs) {
        Addresses = It->second.Addresses;
        return SockNoError;
      }
    }
    const std::shared_ptr<TJob> Job = Ask(Host, Family);
    for (;;) {
      if (Job->Done) {
        Addresses = Job->Addresses;
        return Job->Error;
      }
      L.unlock();
      const bool Stop = Stopped();
      const int Left = LeftMs();
      L.lock();
      if (Job->Done) continue;
      if (Stop || Left == 0) {
        Leave(Job);
        return Stop ? SockAborted : SockTimeout;
      }
      const int Slice = Left < 0 ? TNameLookup::LookSliceMs : std::min(Left, TNameLookup::LookSliceMs);
      Answered.wait_for(L, std::chrono::milliseconds(Slice));
    }
  }

  void SetLookup(TNameLookup::TLookup Fn) {
    std::lock_guard<std::mutex> G(Lock);
    Lookup = std::move(Fn);
    // What the lookup before answered, and what it still answers, is not
    // this one's answer.
    ++Generation;
    Kept.clear();
  }

  void SetClock(TNameLookup::TClock Fn) {
    std::lock_guard<std::mutex> G(Lock);
    Clock = std::move(Fn);
  }

 private:
  // Under Lock: the job of Host, joined or queued.
  std::shared_ptr<TJob> Ask(const std::string& Host, int Family) {
    auto It =
        std::find_if(Jobs.begin(), Jobs.end(), [&](const auto& J) { return J->Host == Host && J->Family == Family; });
    std::shared_ptr<TJob> Job = It != Jobs.end() ? *It : Jobs.emplace_back(std::make_shared<TJob>(Host, Family));
    ++Job->Waiters;
    const auto Untaken = std::count_if(Jobs.begin(), Jobs.end(), [](const auto& J) { return !J->Taken; });
    if (Untaken > Idle && int(Threads.size()) < TNameLookup::MaxThreads) {
      // Counted as free from now on, so that the next name asked before it
      // runs does not start another.
      ++Idle;
      try {
        Threads.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        // No thread now: the name waits for one of the others, or its time.
        --Idle;
      }
    }
    Queued.notify_all();
    return Job;
  }

  // Under Lock: a waiter gives up. A name nobody waits for any more is not
  // looked up when no thread has begun it.
  void Leave(const std::shared_ptr<TJob>& Job) {
    if (--Job->Waiters == 0 && !Job->Taken) std::erase(Jobs, Job);
  }

  void Work() {
    std::unique_lock<std::mutex> L(Lock);
    for (;;) {
      std::shared_ptr<TJob> Job;
      Queued.wait(L, [&] {
        auto It = std::find_if(Jobs.begin(), Jobs.end(), [](const auto& J) { return !J->Taken; });
        if (It != Jobs.end()) Job = *It;
        return Job != nullptr;
      });
      --Idle;
      Job->Taken = true;
      Job->Generation = Generation;
      const TNameLookup::TLookup Fn = Lookup;
      L.unlock();
      std::vector<std::string> Found;
      const int Error = Fn ? (Fn(Job->Host, Job->Family, Found) == 0 && !Found.empty() ? SockNoError : SockBadAddress)
                           : SystemLookup(Job->Host, Job->Family, Found, 0);
      L.lock();
      Job->Error = Error;
      Job->Addresses = std::move(Found);
      Job->Done = true;
      std::erase(Jobs, Job);
      if (Error == SockNoError && Job->Generation == Generation) Keep(*Job);
      ++Idle;
      Answered.notify_all();
    }
  }

  // Under Lock.
  long long NowMs() const { return Clock ? Clock() : SteadyMs(); }

  // Under Lock: Job's answer is kept; answers too old to be used go.
  void Keep(const TJob& Job) {
    const long long Now = NowMs();
    std::erase_if(Kept, [Now](const auto& K) { return Now - K.second.AtMs >= TNameLookup::KeepMs; });
    Kept[{Job.Host, Job.Family}] = TKept{Job.Addresses, Now};
  }

  std::mutex Lock;
  std::condition_variable Answered;  // some job is done
  std::condition_variable Queued;    // a job waits for a thread
  // Guarded by Lock: the names asked and not yet answered, in order of asking.
  std::vector<std::shared_ptr<TJob>> Jobs;
  std::vector<std::thread> Threads;  // never joined: see the header
  int Idle = 0;                      // threads free to take a name
  TNameLookup::TLookup Lookup;
  int Generation = 0;  // counts the lookups put in place
  TNameLookup::TClock Clock;
  std::map<std::pair<std::string, int>, TKept> Kept;  // by name and family
};

TPool& Pool() {
  // Never freed: its threads may outlive every other object of the program.
  static TPool* const P = new TPool;
  return *P;
}

}  // namespace

bool TNameLookup::IsNumeric(const std::string& Host, int Family) {
  std::vector<std::string> Unused;
  return !Host.empty() && SystemLookup(Host, Family, Unused, AI_NUMERICHOST) == SockNoError;
}

namespace {

int FindIn(const std::string& Host, int Family, std::vector<std::string>& Addresses, const std::function<int()>& LeftMs,
           const std::function<bool()>& Stopped, bool UseKept) {
  Addresses.clear();
  if (Host.empty()) return SockBadAddress;
  // Numbers ask no name server: at once, here.
  if (SystemLookup(Host, Family, Addresses, AI_NUMERICHOST) == SockNoError) return SockNoError;
  return Pool().Find(Host, Family, Addresses, LeftMs, Stopped, UseKept);
}

}  // namespace

int TNameLookup::Find(const std::string& Host, int Family, std::vector<std::string>& Addresses,
                      const std::function<int()>& LeftMs, const std::function<bool()>& Stopped) {
  return FindIn(Host, Family, Addresses, LeftMs, Stopped, false);
}

int TNameLookup::FindKept(const std::string& Host, int Family, std::vector<std::string>& Addresses,
                          const std::function<int()>& LeftMs, const std::function<bool()>& Stopped) {
  return FindIn(Host, Family, Addresses, LeftMs, Stopped, true);
}

void TNameLookup::SetLookup(TLookup Lookup) { Pool().SetLookup(std::move(Lookup)); }

void TNameLookup::SetClock(TClock Clock) { Pool().SetClock(std::move(Clock)); }

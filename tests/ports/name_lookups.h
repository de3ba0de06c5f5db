#pragma once
// Lookups of host names for the tests, put in place of the system's
// (TNameLookup::SetLookup): a name server on loopback that never answers,
// asked through the C library's resolver, and a lookup that each test
// answers when it wants.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <resolv.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/uCloseRequest.h"
#include "ports/uNameLookup.h"
#include "tools/silentdns/query_name.h"

namespace nametest {

// Puts a lookup in place for the scope; the system's is back afterwards.
class TLookupInPlace {
 public:
  explicit TLookupInPlace(TNameLookup::TLookup Lookup) { TNameLookup::SetLookup(std::move(Lookup)); }
  ~TLookupInPlace() { TNameLookup::SetLookup(nullptr); }
  TLookupInPlace(const TLookupInPlace&) = delete;
  TLookupInPlace& operator=(const TLookupInPlace&) = delete;
};

// Runs Connect while a thread of the test asks for the program's close as
// soon as Ready holds; the close is taken back afterwards. True when it was
// asked.
inline bool CloseDuring(const std::function<bool()>& Ready, const std::function<void()>& Connect) {
  std::thread Closer([&] {
    if (Ready()) TCloseRequest::Ask();
  });
  Connect();
  Closer.join();
  const bool Asked = TCloseRequest::Asked();
  TCloseRequest::Clear();
  return Asked;
}

// A name server on an ephemeral port of 127.0.0.1, UDP and TCP, that reads
// every query and never answers. It notes the names asked.
class TSilentNameServer {
 public:
  TSilentNameServer() {
    sockaddr_in Sin{};
    Sin.sin_family = AF_INET;
    Sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    FUdp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    socklen_t Len = sizeof Sin;
    if (FUdp < 0 || ::bind(FUdp, reinterpret_cast<sockaddr*>(&Sin), Len) != 0 ||
        ::getsockname(FUdp, reinterpret_cast<sockaddr*>(&Sin), &Len) != 0)
      return;
    // TCP on the same port number, as a name server has it.
    FTcp = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (FTcp < 0 || ::bind(FTcp, reinterpret_cast<sockaddr*>(&Sin), sizeof Sin) != 0 || ::listen(FTcp, 16) != 0) return;
    FAddress = Sin;
    if (::pipe2(FWake, O_CLOEXEC) != 0) return;
    FReader = std::thread([this] { Read(); });
  }
  ~TSilentNameServer() {
    if (FReader.joinable()) {
      (void)!::write(FWake[1], "x", 1);
      FReader.join();
    }
    for (int H : {FUdp, FTcp, FWake[0], FWake[1]})
      if (H >= 0) ::close(H);
  }
  TSilentNameServer(const TSilentNameServer&) = delete;
  TSilentNameServer& operator=(const TSilentNameServer&) = delete;

  bool Ready() const { return FReader.joinable(); }
  // Whether a query for Host has come.
  bool Asked(const std::string& Host) const {
    std::lock_guard<std::mutex> G(FLock);
    return std::find(FNames.begin(), FNames.end(), Host) != FNames.end();
  }

  // The resolver of the C library, asking this server only, with the usual
  // time-outs (5 s, two tries), as /etc/resolv.conf would name it. The
  // server never answers, so no answer is ever taken apart.
  TNameLookup::TLookup Lookup() const {
    const sockaddr_in Server = FAddress;
    return [Server](const std::string& Host, int, std::vector<std::string>&) {
      struct __res_state State {};
      if (res_ninit(&State) != 0) return 1;
      State.nscount = 1;
      State.nsaddr_list[0] = Server;
      State.retrans = 5;
      State.retry = 2;
      unsigned char Answer[512];
      (void)res_nquery(&State, Host.c_str(), C_IN, T_A, Answer, sizeof Answer);
      res_nclose(&State);
      return 1;
    };
  }

 private:
  void Note(const std::string& Host) {
    std::lock_guard<std::mutex> G(FLock);
    FNames.push_back(Host);
  }

  void Read() {
    std::vector<int> Streams;
    for (;;) {
      std::vector<pollfd> P = {{FWake[0], POLLIN, 0}, {FUdp, POLLIN, 0}, {FTcp, POLLIN, 0}};
      for (int S : Streams) P.push_back({S, POLLIN, 0});
      if (::poll(P.data(), P.size(), -1) < 0) continue;
      if (P[0].revents) break;
      unsigned char Buf[4096];
      if (P[1].revents & POLLIN) {
        const ssize_t N = ::recv(FUdp, Buf, sizeof Buf, 0);
        if (N > 0) Note(DnsQueryName(Buf, std::size_t(N)));
      }
      if (P[2].revents & POLLIN) {
        const int C = ::accept4(FTcp, nullptr, nullptr, SOCK_CLOEXEC);
        if (C >= 0) Streams.push_back(C);
      }
      for (std::size_t I = 3; I < P.size(); ++I) {
        if (!P[I].revents) continue;
        // A query over TCP comes after its length in two bytes.
        const ssize_t N = ::recv(P[I].fd, Buf, sizeof Buf, 0);
        if (N > 2) Note(DnsQueryName(Buf + 2, std::size_t(N) - 2));
        if (N <= 0) {
          ::close(P[I].fd);
          std::erase(Streams, P[I].fd);
        }
      }
    }
    for (int S : Streams) ::close(S);
  }

  int FUdp = -1, FTcp = -1, FWake[2] = {-1, -1};
  sockaddr_in FAddress{};
  mutable std::mutex FLock;
  std::vector<std::string> FNames;  // guarded by FLock
  std::thread FReader;
};

// A lookup that holds every name until the test answers it; what it was
// asked is noted. Its state outlives the object, for a lookup thread may
// still run in it: at its end every lookup held and every later one ends
// without an address.
class THeldLookup {
 public:
  THeldLookup() = default;
  ~THeldLookup() { ReleaseAll(); }
  THeldLookup(const THeldLookup&) = delete;
  THeldLookup& operator=(const THeldLookup&) = delete;

  TNameLookup::TLookup Lookup() const {
    return [S = FState](const std::string& Host, int, std::vector<std::string>& Addresses) {
      std::unique_lock<std::mutex> L(S->Lock);
      ++S->Asked[Host];
      S->Changed.notify_all();
      S->Changed.wait(L, [&] { return S->Released || S->Answers.count(Host) != 0; });
      if (S->Answers.count(Host) != 0) Addresses = S->Answers[Host];
      return Addresses.empty() ? 1 : 0;
    };
  }
  // Waits until Host has been asked for Times times (at most TimeoutMs).
  bool WaitAsked(const std::string& Host, int Times = 1, int TimeoutMs = 30000) const {
    std::unique_lock<std::mutex> L(FState->Lock);
    return FState->Changed.wait_for(L, std::chrono::milliseconds(TimeoutMs),
                                    [&] { return FState->Asked[Host] >= Times; });
  }
  int Asked(const std::string& Host) const {
    std::lock_guard<std::mutex> L(FState->Lock);
    return FState->Asked[Host];
  }
  // Lookups begun, of every name.
  int AskedInAll() const {
    std::lock_guard<std::mutex> L(FState->Lock);
    return FState->AskedInAll();
  }
  bool WaitAskedInAll(int Times, int TimeoutMs = 30000) const {
    std::unique_lock<std::mutex> L(FState->Lock);
    return FState->Changed.wait_for(L, std::chrono::milliseconds(TimeoutMs),
                                    [&] { return FState->AskedInAll() >= Times; });
  }
  // Host's lookups, held and later ones, end with these addresses (none:
  // the name has no address).
  void Answer(const std::string& Host, std::vector<std::string> Addresses) {
    std::lock_guard<std::mutex> L(FState->Lock);
    FState->Answers[Host] = std::move(Addresses);
    FState->Changed.notify_all();
  }
  void ReleaseAll() {
    std::lock_guard<std::mutex> L(FState->Lock);
    FState->Released = true;
    FState->Changed.notify_all();
  }

 private:
  struct TState {
    std::mutex Lock;
    std::condition_variable Changed;
    std::map<std::string, int> Asked;
    std::map<std::string, std::vector<std::string>> Answers;
    bool Released = false;
    int AskedInAll() const {
      int N = 0;
      for (const auto& [Host, Times] : Asked) N += Times;
      return N;
    }
  };
  std::shared_ptr<TState> FState = std::make_shared<TState>();
};

}  // namespace nametest

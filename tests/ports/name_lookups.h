#pragma once
// Lookups of host names for the tests, put in place of the system's
// (TNameLookup::SetLookup): a name server on loopback that never answers or
// answers late, asked through the C library's resolver, and a lookup that
// each test answers when it wants.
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
// every query and notes the names asked. Without an address it never
// answers; with one it answers each question over UDP with that IPv4
// address, DelayMs after it came.
class TLoopbackNameServer {
 public:
  explicit TLoopbackNameServer(const std::string& Address = {}, int DelayMs = 0) : FDelayMs(DelayMs) {
    FAnswering = !Address.empty() && ::inet_pton(AF_INET, Address.c_str(), &FAnswer) == 1;
    // TCP on the same port number as UDP, as a name server has it. On a busy
    // machine the number the kernel gives the UDP socket may be in use for
    // TCP already (by some connection's own end): then another is tried.
    for (int Try = 0; Try < 100 && FTcp < 0; ++Try) {
      sockaddr_in Sin{};
      Sin.sin_family = AF_INET;
      Sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      socklen_t Len = sizeof Sin;
      const int Udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      if (Udp < 0) return;
      const int Tcp = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (Tcp >= 0 && ::bind(Udp, reinterpret_cast<sockaddr*>(&Sin), Len) == 0 &&
          ::getsockname(Udp, reinterpret_cast<sockaddr*>(&Sin), &Len) == 0 &&
          ::bind(Tcp, reinterpret_cast<sockaddr*>(&Sin), sizeof Sin) == 0 && ::listen(Tcp, 16) == 0) {
        FUdp = Udp;
        FTcp = Tcp;
        FAddress = Sin;
        break;
      }
      ::close(Udp);
      if (Tcp >= 0) ::close(Tcp);
    }
    if (FTcp < 0 || ::pipe2(FWake, O_CLOEXEC) != 0) return;
    FReader = std::thread([this] { Read(); });
  }
  ~TLoopbackNameServer() {
    if (FReader.joinable()) {
      (void)!::write(FWake[1], "x", 1);
      FReader.join();
    }
    for (int H : {FUdp, FTcp, FWake[0], FWake[1]})
      if (H >= 0) ::close(H);
  }
  TLoopbackNameServer(const TLoopbackNameServer&) = delete;
  TLoopbackNameServer& operator=(const TLoopbackNameServer&) = delete;

  bool Ready() const { return FReader.joinable(); }
  // Whether a query for Host has come.
  bool Asked(const std::string& Host) const { return Questions(Host) > 0; }
  // The queries for Host so far.
  int Questions(const std::string& Host) const {
    std::lock_guard<std::mutex> G(FLock);
    return int(std::count(FNames.begin(), FNames.end(), Host));
  }

  // The resolver of the C library, asking this server only for IPv4
  // addresses, with the usual time-outs (5 s, two tries), as
  // /etc/resolv.conf would name it.
  TNameLookup::TLookup Lookup() const {
    const sockaddr_in Server = FAddress;
    return [Server](const std::string& Host, int, std::vector<std::string>& Addresses) {
      struct __res_state State {};
      if (res_ninit(&State) != 0) return 1;
      State.nscount = 1;
      State.nsaddr_list[0] = Server;
      State.retrans = 5;
      State.retry = 2;
      unsigned char Answer[512];
      const int Size = res_nquery(&State, Host.c_str(), C_IN, T_A, Answer, sizeof Answer);
      res_nclose(&State);
      if (Size > 0) Addresses = AddressesOf(Answer, std::size_t(Size));
      return Addresses.empty() ? 1 : 0;
    };
  }

 private:
  // A query's reply, sent once it is due.
  struct TReply {
    std::chrono::steady_clock::time_point Due;
    sockaddr_in To;
    std::vector<unsigned char> Message;
  };

  // The IPv4 addresses of the A records of a reply.
  static std::vector<std::string> AddressesOf(const unsigned char* M, std::size_t Size) {
    std::vector<std::string> Found;
    const auto SkipName = [&](std::size_t& At) {
      while (At < Size && M[At] != 0) {
        if ((M[At] & 0xC0) == 0xC0) {
          At += 2;
          return;
        }
        At += 1 + M[At];
      }
      ++At;
    };
    if (Size < 12) return Found;
    std::size_t At = 12;
    SkipName(At);
    At += 4;  // type and class of the question
    for (int I = 0, N = M[6] << 8 | M[7]; I < N && At < Size; ++I) {
      SkipName(At);
      if (At + 10 > Size) break;
      const int Type = M[At] << 8 | M[At + 1];
      const std::size_t Length = std::size_t(M[At + 8] << 8 | M[At + 9]);
      At += 10;
      if (At + Length > Size) break;
      char Text[INET_ADDRSTRLEN] = {};
      if (Type == T_A && Length == 4 && ::inet_ntop(AF_INET, M + At, Text, sizeof Text)) Found.emplace_back(Text);
      At += Length;
    }
    return Found;
  }

  // The reply to a query of one question: the question and one A record.
  std::vector<unsigned char> ReplyTo(const unsigned char* Q, std::size_t Size) const {
    std::size_t At = 12;
    while (At < Size && Q[At] != 0) At += 1 + Q[At];
    At += 5;  // the name's end, type and class
    if (Size < 12 || At > Size) return {};
    std::vector<unsigned char> R(Q, Q + At);
    R[2] = 0x80 | (Q[2] & 0x01);  // a response, recursion as asked
    R[3] = 0x80;                  // recursion available, no error
    R[6] = 0, R[7] = 1;           // one answer
    R[8] = R[9] = R[10] = R[11] = 0;
    const unsigned char* A = reinterpret_cast<const unsigned char*>(&FAnswer);
    const unsigned char Record[] = {0xC0, 12, 0, T_A, 0, C_IN, 0, 0, 1, 0x2C, 0, 4, A[0], A[1], A[2], A[3]};
    R.insert(R.end(), std::begin(Record), std::end(Record));
    return R;
  }

  void Note(const std::string& Host) {
    std::lock_guard<std::mutex> G(FLock);
    FNames.push_back(Host);
  }

  void Read() {
    std::vector<int> Streams;
    std::vector<TReply> Replies;
    for (;;) {
      std::vector<pollfd> P = {{FWake[0], POLLIN, 0}, {FUdp, POLLIN, 0}, {FTcp, POLLIN, 0}};
      for (int S : Streams) P.push_back({S, POLLIN, 0});
      const auto Now = std::chrono::steady_clock::now();
      for (auto It = Replies.begin(); It != Replies.end();) {
        if (It->Due > Now) {
          ++It;
          continue;
        }
        (void)::sendto(FUdp, It->Message.data(), It->Message.size(), 0, reinterpret_cast<const sockaddr*>(&It->To),
                       sizeof It->To);
        It = Replies.erase(It);
      }
      int WaitMs = -1;
      for (const TReply& R : Replies) {
        const auto Ms = std::chrono::ceil<std::chrono::milliseconds>(R.Due - Now).count();
        WaitMs = WaitMs < 0 ? int(Ms) : std::min(WaitMs, int(Ms));
      }
      if (::poll(P.data(), P.size(), WaitMs) < 0) continue;
      if (P[0].revents) break;
      unsigned char Buf[4096];
      if (P[1].revents & POLLIN) {
        sockaddr_in From{};
        socklen_t FromLen = sizeof From;
        const ssize_t N = ::recvfrom(FUdp, Buf, sizeof Buf, 0, reinterpret_cast<sockaddr*>(&From), &FromLen);
        if (N > 0) Note(DnsQueryName(Buf, std::size_t(N)));
        if (N > 0 && FAnswering)
          Replies.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(FDelayMs), From,
                             ReplyTo(Buf, std::size_t(N))});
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

  const int FDelayMs;
  bool FAnswering = false;
  in_addr FAnswer{};
  int FUdp = -1, FTcp = -1, FWake[2] = {-1, -1};
  sockaddr_in FAddress{};
  mutable std::mutex FLock;
  std::vector<std::string> FNames;  // guarded by FLock
  std::thread FReader;
};

// The name server that never answers.
using TSilentNameServer = TLoopbackNameServer;

// Puts a clock of the test's in place for the answers the lookups keep; the
// steady clock is back afterwards.
class TLookupClockInPlace {
 public:
  TLookupClockInPlace() {
    TNameLookup::SetClock([Now = FNow] { return Now->load(); });
  }
  ~TLookupClockInPlace() { TNameLookup::SetClock(nullptr); }
  TLookupClockInPlace(const TLookupClockInPlace&) = delete;
  TLookupClockInPlace& operator=(const TLookupClockInPlace&) = delete;
  void Advance(long long Ms) { *FNow += Ms; }

 private:
  std::shared_ptr<std::atomic<long long>> FNow = std::make_shared<std::atomic<long long>>(1000000);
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

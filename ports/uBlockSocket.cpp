/*
 * Wraps IPv4 TCP and UDP sockets so that connecting, accepting and receiving wait in poll against
 * a deadline instead of blocking in the system call. A time-out becomes an absolute deadline once
 * per call, so a signal or an empty wake-up does not prolong the wait. Methods report through
 * their return value and the last error together, because an empty string or false can also be a
 * plain result. Shutdown may come from another thread: it sets a flag and wakes the waiter but
 * leaves closing to the owner. TCP receives share FBuffer, which FillBuffer appends to and the
 * Recv methods take from, so they can be mixed on one connection.
 */
#include "ports/uBlockSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "ports/uNameLookup.h"

namespace {

constexpr std::size_t RecvChunk = 65536;  // larger than any UDP datagram
constexpr int ConnectSliceMs = 50;        // how often a connect looks at its stop flag

std::string AddressText(const sockaddr_in& Sin) {
  char Buf[INET_ADDRSTRLEN] = {};
  if (!inet_ntop(AF_INET, &Sin.sin_addr, Buf, sizeof Buf)) return {};
  return Buf;
}

TSocketAddress ToAddress(const sockaddr_in& Sin) { return {AddressText(Sin), ntohs(Sin.sin_port)}; }

// Decimal 0..65535 only: a wrapped or half-read number would bind or
// connect somewhere else than the settings say.
bool ParsePort(const std::string& Text, uint16_t& Port) {
  // Five digits hold 65535 and keep Value at 99999 or less, so the sum cannot overflow. "00080"
  // gives 80, "000080" is refused here, and "70000" passes the loop but fails the range check
  // after it.
  if (Text.empty() || Text.size() > 5) return false;
  unsigned Value = 0;
  for (char C : Text) {
    if (C < '0' || C > '9') return false;
    Value = Value * 10 + unsigned(C - '0');
  }
  if (Value > 65535) return false;
  Port = uint16_t(Value);
  return true;
}

}  // namespace

std::vector<std::string> ListLocalAddresses() {
  std::vector<std::string> Items;
  ifaddrs* List = nullptr;
  if (getifaddrs(&List) == 0) {
    for (ifaddrs* I = List; I; I = I->ifa_next) {
      // An interface without an address has a null ifa_addr, so this test must come before the
      // family is read.
      if (!I->ifa_addr || I->ifa_addr->sa_family != AF_INET || !(I->ifa_flags & IFF_UP)) continue;
      sockaddr_in Sin{};
      std::memcpy(&Sin, I->ifa_addr, sizeof Sin);
      std::string Text = AddressText(Sin);
      // An interface or address can turn up more than once; the first occurrence keeps its place
      // in the order.
      if (!Text.empty() && std::find(Items.begin(), Items.end(), Text) == Items.end()) Items.push_back(Text);
    }
    freeifaddrs(List);
  }
  // The list is never empty: when the query fails or finds nothing, the wildcard address stands
  // in.
  if (Items.empty()) Items.push_back("0.0.0.0");
  return Items;
}

// ---------------------------------------------------------------- TBlockSocket

TBlockSocket::TBlockSocket(int Type) : FType(Type) {}

TBlockSocket::~TBlockSocket() { ReplaceHandle(-1); }

long long TBlockSocket::NowMs() const {
  // FClock, when set, replaces the steady clock for deadlines, while poll still sleeps in real
  // time; WaitReady therefore asks this clock again before it reports a time-out.
  if (FClock) return FClock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Any negative time-out becomes -1, no limit. Zero gives a deadline of now, which still allows one
// look without waiting.
TBlockSocket::TDeadline TBlockSocket::MakeDeadline(int TimeoutMs) const {
  return TimeoutMs < 0 ? -1 : NowMs() + TimeoutMs;
}

int TBlockSocket::RemainingMs(TDeadline Deadline) const {
  if (Deadline < 0) return -1;
  // A deadline in the past gives 0, and the upper bound of about 12 days keeps the value within
  // int. The -1 above is what poll takes as waiting without end.
  return int(std::clamp<long long>(Deadline - NowMs(), 0, 1 << 30));
}

TBlockSocket::TWaitLimit TBlockSocket::WaitLimit(int TimeoutMs, const std::atomic<bool>* Stop) const {
  return {MakeDeadline(TimeoutMs), Stop};
}

// The swap happens under the lock that Shutdown holds during its system call. Otherwise Shutdown
// could read the old number, have it closed here and reused by the system, and then shut down a
// stranger's descriptor.
void TBlockSocket::ReplaceHandle(int NewHandle) {
  int Old;
  {
    std::lock_guard<std::mutex> Guard(FHandleLock);
    Old = FHandle.exchange(NewHandle);
  }
  if (Old >= 0) ::close(Old);
}

bool TBlockSocket::CreateSocket() {
  if (FShutdown.load()) {
    SetError(SockAborted);
    return false;
  }
  // An existing handle is kept, so SetLinger, Bind and Connect can each call this first, and
  // options set earlier survive.
  if (FHandle.load() >= 0) return true;
  const int H = ::socket(AF_INET, FType | SOCK_CLOEXEC, 0);
  if (H < 0) {
    SetError(errno);
    return false;
  }
  ReplaceHandle(H);
  SetError(SockNoError);
  return true;
}

bool TBlockSocket::SetBlocking(int Handle, bool Blocking) {
  const int Flags = ::fcntl(Handle, F_GETFL);
  if (Flags < 0 || ::fcntl(Handle, F_SETFL, Blocking ? Flags & ~O_NONBLOCK : Flags | O_NONBLOCK) < 0) {
    SetError(errno);
    return false;
  }
  return true;
}

bool TBlockSocket::Resolve(const std::string& IP, const std::string& Port, sockaddr_in& Out, const TWaitLimit& Limit) {
  Out = sockaddr_in{};
  Out.sin_family = AF_INET;
  uint16_t P = 0;
  // The port is checked first, so a bad one fails without waiting for a name lookup.
  if (!ParsePort(Port, P)) {
    SetError(SockBadPort);
    return false;
  }
  Out.sin_port = htons(P);
  std::vector<std::string> Found;
  const int Error = TNameLookup::Find(
      IP, AF_INET, Found, [&] { return RemainingMs(Limit.Deadline); }, [&] { return Stopped(Limit); });
  // The short circuit matters: front() is reached only after a successful lookup, which has to
  // deliver at least one entry. Only the first address found is used.
  if (Error != SockNoError || inet_pton(AF_INET, Found.front().c_str(), &Out.sin_addr) != 1) {
    SetError(Error != SockNoError ? Error : SockBadAddress);
    return false;
  }
  return true;
}

bool TBlockSocket::SetLinger(bool Enable, int LingerMs) {
  if (!CreateSocket()) return false;
  linger L{};
  L.l_onoff = Enable ? 1 : 0;
  // The system counts in whole seconds, so this rounds down: 1500 becomes 1, 999 becomes 0.
  // Enabled with 0, a close discards unsent data and resets a TCP connection.
  L.l_linger = std::max(0, LingerMs) / 1000;
  if (::setsockopt(Handle(), SOL_SOCKET, SO_LINGER, &L, sizeof L) < 0) {
    SetError(errno);
    return false;
  }
  SetError(SockNoError);
  return true;
}

bool TBlockSocket::Bind(const std::string& IP, const std::string& Port, const TWaitLimit& Limit) {
  sockaddr_in Sin{};
  if (!CreateSocket() || !Resolve(IP, Port, Sin, Limit)) return false;
  if (::bind(Handle(), reinterpret_cast<const sockaddr*>(&Sin), sizeof Sin) < 0) {
    SetError(errno);
    return false;
  }
  SetError(SockNoError);
  return true;
}

// Gives 1 when ready, 0 when the deadline has passed and -1 on failure, with the error set only
// for -1. Ready is a hint: the following system call may still find nothing, so the receiving and
// accepting callers loop.
int TBlockSocket::WaitReady(short Events, TDeadline Deadline) {
  for (;;) {
    if (FShutdown.load()) {
      SetError(SockAborted);
      return -1;
    }
    pollfd P{Handle(), Events, 0};
    if (P.fd < 0) {
      SetError(EBADF);
      return -1;
    }
    const int R = ::poll(&P, 1, RemainingMs(Deadline));
    if (R > 0) {
      // Shutting the handle down also makes poll return as ready, so the flag is looked at again
      // before readiness is believed.
      if (FShutdown.load() || (P.revents & POLLNVAL)) {
        SetFailure(EBADF);
        return -1;
      }
      return 1;
    }
    if (R == 0) {
      // Poll can run out before the deadline when the wait was capped or FClock is in use; then
      // the loop waits for the rest. An interrupted poll goes round the same way.
      if (RemainingMs(Deadline) == 0) return 0;
    } else if (errno != EINTR) {
      SetError(errno);
      return -1;
    }
  }
}

// A time-out is no error here: false with SockNoError means nothing came, false with another code
// means the wait failed. The accept loop of the HTTP server pauses only in the second case.
bool TBlockSocket::CanRead(int TimeoutMs) {
  const int R = WaitReady(POLLIN, MakeDeadline(TimeoutMs));
  if (R < 0) return false;
  SetError(SockNoError);
  return R > 0;
}

void TBlockSocket::CloseSocket() {
  int H;
  {
    std::lock_guard<std::mutex> Guard(FHandleLock);
    H = FHandle.exchange(-1);
  }
  if (H < 0) return;
  // After a clean last operation the peer gets an orderly end. Unread bytes are taken out first,
  // since closing over them would make TCP send a reset that can cost the peer data still on its
  // way.
  if (LastError() == SockNoError) {
    ::shutdown(H, SHUT_WR);
    // Bounded, so that a peer that keeps sending cannot hold us here.
    char Sink[4096];
    // Takes at most 64 times 4096, or 262144 bytes, and stops as soon as nothing is waiting.
    for (int I = 0; I < 64 && ::recv(H, Sink, sizeof Sink, MSG_DONTWAIT) > 0; ++I) {
    }
  }
  ::close(H);
}

void TBlockSocket::Abort() { ReplaceHandle(-1); }

void TBlockSocket::Shutdown() {
  // The flag is set before the handle is shut down, so a thread woken by it finds the flag already
  // set. The handle stays open, which keeps its number from being reused while that thread may
  // still use it.
  FShutdown.store(true);
  std::lock_guard<std::mutex> Guard(FHandleLock);
  const int H = FHandle.load();
  if (H >= 0) ::shutdown(H, SHUT_RDWR);
}

void TBlockSocket::ShutdownAbortive() {
  FShutdown.store(true);
  std::lock_guard<std::mutex> Guard(FHandleLock);
  const int H = FHandle.load();
  if (H < 0) return;
  // Lingering for zero seconds turns the later close into a reset; nothing is closed here.
  const linger L{1, 0};
  (void)::setsockopt(H, SOL_SOCKET, SO_LINGER, &L, sizeof L);
  // Wakes a blocked receive; unlike SHUT_WR it sends no FIN.
  ::shutdown(H, SHUT_RD);
}

TSocketAddress TBlockSocket::LocalAddress() const {
  sockaddr_in Sin{};
  socklen_t Len = sizeof Sin;
  // After a bind to port 0 this yields the port the system chose. Without a handle or on failure
  // the address is empty.
  if (Handle() < 0 || ::getsockname(Handle(), reinterpret_cast<sockaddr*>(&Sin), &Len) < 0 || Sin.sin_family != AF_INET)
    return {};
  return ToAddress(Sin);
}

// ------------------------------------------------------------- TTCPBlockSocket

bool TTCPBlockSocket::BindListen(const std::string& IP, const std::string& Port, const TWaitLimit& Limit) {
  if (!CreateSocket()) return false;
  const int On = 1;
  // Must precede the bind: it lets a restarted server take its port while old connections still
  // sit in TIME_WAIT.
  if (::setsockopt(Handle(), SOL_SOCKET, SO_REUSEADDR, &On, sizeof On) < 0) {
    SetError(errno);
    return false;
  }
  if (!Bind(IP, Port, Limit)) return false;
  if (::listen(Handle(), SOMAXCONN) < 0) {
    SetError(errno);
    return false;
  }
  // A connection reset between the wait and accept() must not block Accept.
  if (!SetBlocking(Handle(), false)) return false;
  SetError(SockNoError);
  return true;
}

int TTCPBlockSocket::Accept(int TimeoutMs) {
  const TDeadline Deadline = MakeDeadline(TimeoutMs);
  for (;;) {
    const int R = WaitReady(POLLIN, Deadline);
    if (R < 0) return -1;
    if (R == 0) {
      SetError(SockTimeout);
      return -1;
    }
    // The new handle belongs to the caller. On Linux it does not inherit the listener's
    // non-blocking mode, so sends on it block.
    const int H = ::accept4(Handle(), nullptr, nullptr, SOCK_CLOEXEC);
    if (H >= 0) {
      SetError(SockNoError);
      return H;
    }
    // These mean that the waiting connection vanished or a signal came, so the wait goes on under
    // the same deadline. Others, such as running out of descriptors, go to the caller.
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED) {
      SetFailure(errno);
      return -1;
    }
  }
}

void TTCPBlockSocket::Adopt(int AcceptedHandle) {
  // Bytes left from an earlier connection must not be read as part of the new one.
  FBuffer.clear();
  ReplaceHandle(AcceptedHandle);
  SetError(SockNoError);
}

bool TTCPBlockSocket::Connect(const std::string& IP, const std::string& Port, const TWaitLimit& Limit) {
  sockaddr_in Sin{};
  if (!CreateSocket() || !Resolve(IP, Port, Sin, Limit)) return false;
  FBuffer.clear();
  const int H = Handle();
  if (!SetBlocking(H, false)) return false;
  int Error = SockNoError;
  if (::connect(H, reinterpret_cast<const sockaddr*>(&Sin), sizeof Sin) < 0) {
    Error = errno;
    // A connect interrupted by a signal carries on in the background, so it is awaited like one in
    // progress; calling connect again would not restart it.
    if (Error == EINPROGRESS || Error == EINTR) {
      // Wait in slices so that a stop request ends an attempt towards a peer
      // that never answers.
      for (;;) {
        if (Stopped(Limit)) {
          Error = SockAborted;
          break;
        }
        const int Left = RemainingMs(Limit.Deadline);
        if (Left == 0) {
          Error = SockTimeout;
          break;
        }
        pollfd P{H, POLLOUT, 0};
        // With 120 ms left the waits are 50, 50 and 20 ms, so a stop request is noticed within
        // about 50 ms.
        const int R = ::poll(&P, 1, Left < 0 ? ConnectSliceMs : std::min(Left, ConnectSliceMs));
        if (R < 0 && errno != EINTR) {
          Error = errno;
          break;
        }
        if (R <= 0) continue;
        if (IsShutdown()) {
          Error = SockAborted;
          break;
        }
        socklen_t Len = sizeof Error;
        // Writable only means that the attempt has ended; its outcome is the pending socket error,
        // read into Error. The peer's address is then asked for as proof that a connection exists.
        if (::getsockopt(H, SOL_SOCKET, SO_ERROR, &Error, &Len) < 0) Error = errno;
        if (Error == SockNoError) {
          sockaddr_in Peer{};
          socklen_t PeerLen = sizeof Peer;
          if (::getpeername(H, reinterpret_cast<sockaddr*>(&Peer), &PeerLen) < 0) Error = errno;
        }
        break;
      }
    }
  }
  // SendBuffer counts on a blocking handle, so the mode is restored after a failure too. The first
  // error is the one reported.
  if (!SetBlocking(H, true) && Error == SockNoError) Error = LastError();
  SetError(Error);
  return Error == SockNoError;
}

TSocketAddress TTCPBlockSocket::RemoteAddress() const {
  sockaddr_in Sin{};
  socklen_t Len = sizeof Sin;
  if (Handle() < 0 || ::getpeername(Handle(), reinterpret_cast<sockaddr*>(&Sin), &Len) < 0 || Sin.sin_family != AF_INET)
    return {};
  return ToAddress(Sin);
}

bool TTCPBlockSocket::CanRead(int TimeoutMs) {
  // Poll sees only what the system holds; bytes already in FBuffer would go unnoticed and the
  // caller would wait for data it has.
  if (!FBuffer.empty() && !IsShutdown()) {
    SetError(SockNoError);
    return true;
  }
  return TBlockSocket::CanRead(TimeoutMs);
}

bool TTCPBlockSocket::SendBuffer(const void* Data, std::size_t Length) {
  if (IsShutdown()) {
    SetError(SockAborted);
    return false;
  }
  const char* P = static_cast<const char*>(Data);
  std::size_t Sent = 0;
  while (Sent < Length) {
    // This blocks without a deadline while the peer does not read. MSG_NOSIGNAL turns a broken
    // connection into an error instead of a SIGPIPE that would end the process. On failure part of
    // the data may already have gone out.
    const ssize_t N = ::send(Handle(), P + Sent, Length - Sent, MSG_NOSIGNAL);
    if (N < 0) {
      if (errno == EINTR) continue;
      SetFailure(errno);
      return false;
    }
    Sent += std::size_t(N);
  }
  SetError(SockNoError);
  return true;
}

// True means that at least one byte was appended; on false the bytes already buffered stay as they
// were.
bool TTCPBlockSocket::FillBuffer(TDeadline Deadline) {
  for (;;) {
    const int R = WaitReady(POLLIN, Deadline);
    if (R < 0) return false;
    if (R == 0) {
      SetError(SockTimeout);
      return false;
    }
    const std::size_t Old = FBuffer.size();
    FBuffer.resize(Old + RecvChunk);
    const ssize_t N = ::recv(Handle(), FBuffer.data() + Old, RecvChunk, MSG_DONTWAIT);
    // Saved at once, because the resize below may change errno. With 100 bytes buffered, receiving
    // 20 leaves 120, and a failure restores 100.
    const int Error = errno;
    FBuffer.resize(Old + (N > 0 ? std::size_t(N) : 0));
    if (N > 0) return true;
    if (N == 0) {
      SetFailure(SockClosedByPeer);
      return false;
    }
    if (Error != EAGAIN && Error != EWOULDBLOCK && Error != EINTR) {
      SetFailure(Error);
      return false;
    }
  }
}

std::string TTCPBlockSocket::TakeBuffer(std::size_t Count) {
  Count = std::min(Count, FBuffer.size());
  std::string Result = FBuffer.substr(0, Count);
  FBuffer.erase(0, Count);
  return Result;
}

std::string TTCPBlockSocket::RecvPacket(int TimeoutMs) {
  if (IsShutdown()) {
    SetError(SockAborted);
    return {};
  }
  // Buffered bytes are handed out without waiting; otherwise one successful receive decides how
  // much comes, with no regard to message bounds.
  if (FBuffer.empty() && !FillBuffer(MakeDeadline(TimeoutMs))) return {};
  SetError(SockNoError);
  return std::exchange(FBuffer, {});
}

std::string TTCPBlockSocket::RecvString(int TimeoutMs) {
  if (IsShutdown()) {
    SetError(SockAborted);
    return {};
  }
  // One deadline covers the whole line, however many pieces it comes in. After a time-out the
  // partial line stays in FBuffer for the next call. An empty line also returns an empty string,
  // but with SockNoError.
  const TDeadline Deadline = MakeDeadline(TimeoutMs);
  std::size_t From = 0;
  for (;;) {
    const std::size_t End = FBuffer.find("\r\n", From);
    if (End != std::string::npos) {
      std::string Line = TakeBuffer(End);
      FBuffer.erase(0, 2);
      SetError(SockNoError);
      return Line;
    }
    // The buffer may end in the CR of a line of exactly MaxLineLength.
    if (FBuffer.size() > MaxLineLength + 1) {
      // The bytes stay in the buffer, so a repeated call fails the same way until something else
      // takes them.
      SetError(SockLineTooLong);
      return {};
    }
    // Resumes at the last byte, which may be a CR whose LF is still to come: after "GET\r" the
    // search restarts at 3 and finds the pair once "\n" arrives.
    From = FBuffer.empty() ? 0 : FBuffer.size() - 1;
    if (!FillBuffer(Deadline)) return {};
  }
}

std::string TTCPBlockSocket::RecvBufferStr(std::size_t Length, int TimeoutMs) {
  if (IsShutdown()) {
    SetError(SockAborted);
    return {};
  }
  const TDeadline Deadline = MakeDeadline(TimeoutMs);
  while (FBuffer.size() < Length) {
    // Unlike RecvString, a failure hands over what has come so far and empties the buffer; the
    // short result comes with the error set.
    if (!FillBuffer(Deadline)) return std::exchange(FBuffer, {});
  }
  SetError(SockNoError);
  return TakeBuffer(Length);
}

// ------------------------------------------------------------- TUDPBlockSocket

bool TUDPBlockSocket::SetRemote(const std::string& IP, const std::string& Port, const TWaitLimit& Limit) {
  sockaddr_in Sin{};
  if (!Resolve(IP, Port, Sin, Limit)) return false;
  // The lookup is finished before the lock is taken, so a slow one does not hold up senders. If it
  // fails, the previous remote stays in force.
  std::lock_guard<std::mutex> Guard(FRemoteLock);
  FRemoteSin = Sin;
  FHasRemote = true;
  SetError(SockNoError);
  return true;
}

TSocketAddress TUDPBlockSocket::Remote() const {
  std::lock_guard<std::mutex> Guard(FRemoteLock);
  if (!FHasRemote) return {};
  return ToAddress(FRemoteSin);
}

bool TUDPBlockSocket::SendBuffer(const void* Data, std::size_t Length) {
  if (IsShutdown()) {
    SetError(SockAborted);
    return false;
  }
  sockaddr_in To{};
  {
    std::lock_guard<std::mutex> Guard(FRemoteLock);
    if (!FHasRemote) {
      SetError(EDESTADDRREQ);
      return false;
    }
    // Copied so that the lock is free during the send, and a SetRemote meanwhile cannot mix two
    // addresses.
    To = FRemoteSin;
  }
  if (!CreateSocket()) return false;
  for (;;) {
    // A datagram goes out whole or not at all, so no loop over a remainder is needed as in TCP.
    const ssize_t N = ::sendto(Handle(), Data, Length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&To), sizeof To);
    if (N >= 0) break;
    if (errno != EINTR) {
      SetError(errno);
      return false;
    }
  }
  SetError(SockNoError);
  return true;
}

std::string TUDPBlockSocket::RecvPacket(int TimeoutMs, TSocketAddress* From) {
  const TDeadline Deadline = MakeDeadline(TimeoutMs);
  std::string Data;
  for (;;) {
    const int R = WaitReady(POLLIN, Deadline);
    if (R < 0) return {};
    if (R == 0) {
      SetError(SockTimeout);
      return {};
    }
    // Restored to full size on each pass; RecvChunk exceeds the largest datagram, so none is cut
    // off.
    Data.resize(RecvChunk);
    sockaddr_in Sin{};
    socklen_t Len = sizeof Sin;
    const ssize_t N =
        ::recvfrom(Handle(), Data.data(), Data.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&Sin), &Len);
    if (N >= 0) {
      // A datagram may be empty, so an empty result with SockNoError is a real packet. From is
      // written only when one has arrived.
      Data.resize(std::size_t(N));
      if (From) *From = ToAddress(Sin);
      SetError(SockNoError);
      return Data;
    }
    // Poll can announce a datagram that the system then drops, for instance over a bad checksum;
    // the wait continues.
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      SetFailure(errno);
      return {};
    }
  }
}

#pragma once
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <string>
#include <string_view>
#include <vector>

// Small blocking IPv4 sockets over POSIX for the network ports and the HTTP
// server. Every operation records its result in LastError: 0 when it worked,
// otherwise an errno value (the constants below name the ones callers test).
//
// Time-outs are in milliseconds; a negative time-out waits without limit.
// An address may be a host name: its lookup counts within the call's time
// and ends early on its stop like the rest of the wait (TNameLookup); a call
// that has no time-out of its own waits at most LookupTimeoutMs for it.
//
// Threads: one thread receives (or accepts) on a socket, another may send on
// it at the same time. Shutdown() is the one call meant for any thread: it
// wakes a receive, accept, send or connect that is blocked in another thread,
// which then fails with SockAborted. To stop a thread that works on a socket:
// set the thread's stop flag, call Shutdown(), join the thread, and only then
// close the socket (Abort or CloseSocket) or free it. Closing a socket while
// another thread still uses it could hit a handle number the system has
// already given to someone else.

constexpr int SockNoError = 0;
constexpr int SockTimeout = ETIMEDOUT;         // nothing arrived in time
constexpr int SockClosedByPeer = ECONNRESET;   // the peer closed or reset the connection
constexpr int SockAborted = ECONNABORTED;      // Shutdown() or a stop flag ended the call
constexpr int SockLineTooLong = ENOBUFS;       // a line grew beyond MaxLineLength
constexpr int SockBadAddress = EADDRNOTAVAIL;  // the host is not an IPv4 address nor a known name
constexpr int SockBadPort = EINVAL;            // the port is not a number 0..65535
static_assert(ETIMEDOUT == 110, "callers test the socket time-out as 110");

struct TSocketAddress {
  std::string IP;  // dotted IPv4
  int Port = 0;
  bool operator==(const TSocketAddress&) const = default;
};

// The machine's IPv4 addresses (interfaces that are up, loopback included),
// each once, in the system's order; "0.0.0.0" alone when there is none.
std::vector<std::string> ListLocalAddresses();

class TBlockSocket {
 public:
  TBlockSocket(const TBlockSocket&) = delete;
  TBlockSocket& operator=(const TBlockSocket&) = delete;
  virtual ~TBlockSocket();

  // Longest wait for a host name's address where no other time counts (a
  // bind, a remote address).
  static constexpr int LookupTimeoutMs = 5000;

  using TDeadline = long long;  // milliseconds on the socket's clock; -1 means none
  // What ends a call that waits for a name or a peer: its deadline, its stop
  // flag (set by any thread), or Shutdown(). Calls given one limit share it.
  struct TWaitLimit {
    TDeadline Deadline = -1;
    const std::atomic<bool>* Stop = nullptr;
  };
  // TimeoutMs from now (negative: no limit), and Stop.
  TWaitLimit WaitLimit(int TimeoutMs, const std::atomic<bool>* Stop = nullptr) const;
  // The clock of the socket's time-outs, in milliseconds: the steady clock,
  // or a test's own. Set before the socket is used.
  void SetClock(std::function<long long()> Clock) { FClock = std::move(Clock); }

  // Creates the system socket when there is none yet; Bind, SetLinger and
  // the TCP Connect and BindListen do it themselves.
  bool CreateSocket();
  int Handle() const { return FHandle.load(); }
  int LastError() const { return FLastError.load(); }

  // The system takes whole seconds: 10 ms becomes 0 s (with Enable, close
  // then resets the connection at once).
  bool SetLinger(bool Enable, int LingerMs);
  // IP: dotted IPv4 or a host name; Port: decimal text, "0" picks a free port.
  bool Bind(const std::string& IP, const std::string& Port) { return Bind(IP, Port, WaitLimit(LookupTimeoutMs)); }
  bool Bind(const std::string& IP, const std::string& Port, const TWaitLimit& Limit);

  // True when data (or a connection on a listener) is waiting; false with
  // LastError 0 after the time-out, or false with the error.
  virtual bool CanRead(int TimeoutMs);

  bool SendString(std::string_view Text) { return SendBuffer(Text.data(), Text.size()); }
  virtual bool SendBuffer(const void* Data, std::size_t Length) = 0;

  // Graceful close: when LastError is 0, the sending side is shut down and
  // data waiting to be read is discarded; then the handle is closed.
  void CloseSocket();
  // Closes the handle at once (the linger option decides whether the peer
  // gets a reset).
  void Abort();
  // Any thread: wakes blocked calls; the socket stays unusable for good
  // (every later call fails with SockAborted) until the object is freed.
  void Shutdown();
  // Shutdown that ends the connection without a graceful close: nothing is
  // sent to the peer now, and the close that follows resets the connection
  // (zero linger), so a fixed local port is free again at once instead of
  // waiting out TIME_WAIT.
  void ShutdownAbortive();
  bool IsShutdown() const { return FShutdown.load(); }

  // Where the socket is bound; empty IP and port 0 when it is not.
  TSocketAddress LocalAddress() const;

 protected:
  explicit TBlockSocket(int Type);

  TDeadline MakeDeadline(int TimeoutMs) const;
  int RemainingMs(TDeadline Deadline) const;
  // The limit's stop flag is set, or the socket shut down.
  bool Stopped(const TWaitLimit& Limit) const { return IsShutdown() || (Limit.Stop && Limit.Stop->load()); }

  void SetError(int Code) { FLastError.store(Code); }
  // A call that fails because Shutdown() pulled the socket away reports that.
  void SetFailure(int Code) { SetError(IsShutdown() ? SockAborted : Code); }
  // 1 ready, 0 time-out (LastError untouched), -1 failed (LastError set).
  int WaitReady(short Events, TDeadline Deadline);
  // Replaces the handle (closing the old one) under the handle lock.
  void ReplaceHandle(int NewHandle);
  bool SetBlocking(int Handle, bool Blocking);
  bool Resolve(const std::string& IP, const std::string& Port, sockaddr_in& Out, const TWaitLimit& Limit);

 private:
  long long NowMs() const;

  const int FType;
  std::function<long long()> FClock;
  std::atomic<int> FHandle{-1};
  std::atomic<int> FLastError{0};
  std::atomic<bool> FShutdown{false};
  mutable std::mutex FHandleLock;  // guards handle changes against Shutdown()
};

class TTCPBlockSocket : public TBlockSocket {
 public:
  static constexpr int DefaultConnectTimeoutMs = 5000;
  static constexpr std::size_t MaxLineLength = 65536;  // bytes, without CR LF

  TTCPBlockSocket() : TBlockSocket(SOCK_STREAM) {}

  // Listener: SO_REUSEADDR, bind and listen; fails when either step fails.
  bool BindListen(const std::string& IP, const std::string& Port) {
    return BindListen(IP, Port, WaitLimit(LookupTimeoutMs));
  }
  bool BindListen(const std::string& IP, const std::string& Port, const TWaitLimit& Limit);
  // Waits for a connection and returns its handle, which the caller owns
  // (Adopt it into a socket or close it); -1 with LastError on failure,
  // SockTimeout when none came in time.
  int Accept(int TimeoutMs = -1);
  // Takes over an accepted handle; a handle held before is closed.
  void Adopt(int AcceptedHandle);

  // Waits at most TimeoutMs for the connection to be made or refused; ends
  // early with SockAborted when *Stop becomes true or Shutdown() is called.
  bool Connect(const std::string& IP, const std::string& Port, const std::atomic<bool>* Stop = nullptr,
               int TimeoutMs = DefaultConnectTimeoutMs) {
    return Connect(IP, Port, WaitLimit(TimeoutMs, Stop));
  }
  bool Connect(const std::string& IP, const std::string& Port, const TWaitLimit& Limit);
  TSocketAddress RemoteAddress() const;

  bool CanRead(int TimeoutMs) override;
  // Sends every byte (MSG_NOSIGNAL: a gone peer gives an error, no signal).
  bool SendBuffer(const void* Data, std::size_t Length) override;

  // What is available now, or the first data to arrive within TimeoutMs.
  // "" with SockTimeout, SockClosedByPeer or another error on failure.
  std::string RecvPacket(int TimeoutMs);
  // One line ended by CR LF (returned without it), the whole line within
  // TimeoutMs. Bytes after the line stay for the next receive.
  std::string RecvString(int TimeoutMs);
  // Length bytes within TimeoutMs; on failure the bytes that did arrive,
  // with the error in LastError.
  std::string RecvBufferStr(std::size_t Length, int TimeoutMs);

 private:
  // Appends the next data to arrive to FBuffer; false with LastError set.
  bool FillBuffer(TDeadline Deadline);
  std::string TakeBuffer(std::size_t Count);

  std::string FBuffer;  // received, not yet handed out; receiving thread only
};

class TUDPBlockSocket : public TBlockSocket {
 public:
  TUDPBlockSocket() : TBlockSocket(SOCK_DGRAM) {}

  // Where datagrams go; resolved here, nothing is sent on the network.
  bool SetRemote(const std::string& IP, const std::string& Port) {
    return SetRemote(IP, Port, WaitLimit(LookupTimeoutMs));
  }
  bool SetRemote(const std::string& IP, const std::string& Port, const TWaitLimit& Limit);
  TSocketAddress Remote() const;

  // One datagram to the remote address.
  bool SendBuffer(const void* Data, std::size_t Length) override;
  // One datagram from any sender; From (when given) receives its address.
  std::string RecvPacket(int TimeoutMs, TSocketAddress* From = nullptr);

 private:
  mutable std::mutex FRemoteLock;
  bool FHasRemote = false;
  sockaddr_in FRemoteSin{};
};

#pragma once
#include <sys/epoll.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "ports/uBlockSocket.h"
#include "ports/uCommandFramer.h"
#include "ports/uLXPorts.h"

class TTCPServer;

namespace uTCPServerPort {

// One accepted peer. The listener's loop receives from it; the transmit
// thread sends to it. Both hold it shared, so a peer that one of them drops
// keeps its handle open until the other has let go: a handle number is never
// used after the system may have given it to someone else.
class TTCPClient {
 public:
  explicit TTCPClient(int AcceptedHandle) { Socket.Adopt(AcceptedHandle); }
  TTCPClient(const TTCPClient&) = delete;
  TTCPClient& operator=(const TTCPClient&) = delete;

  TTCPBlockSocket Socket;
  // Listener loop only: the peer's key in the loop, and its framer (the
  // peer's bytes are one stream: a command may come in several reads).
  uint64_t Id = 0;
  TCommandFramer Framer;

  // Any thread: no more sends; the loop removes the peer at its next turn.
  void Drop() { Socket.Shutdown(); }
  bool Dropped() const { return Socket.IsShutdown(); }
};

}  // namespace uTCPServerPort

// The listening socket and the one thread that accepts and receives from
// every peer (epoll), so that the number of peers costs no threads.
class TTCPScanner {
 public:
  // Connections taken per turn of the loop, so that a flood of them cannot
  // starve the peers already in.
  static constexpr int AcceptBatch = 16;
  // How long the listener rests when the system cannot accept or wait at all.
  static constexpr int AcceptPauseMs = 100;
  // The wait of the loop (epoll_wait's arguments and result).
  using TWaitEvents = int (*)(int Poll, epoll_event* Events, int MaxEvents, int TimeoutMs);

  explicit TTCPScanner(TTCPServer* Owner);
  ~TTCPScanner();
  TTCPScanner(const TTCPScanner&) = delete;
  TTCPScanner& operator=(const TTCPScanner&) = delete;

  TTCPServer* const Port;
  TTCPBlockSocket Socket;

  // Opens the listening socket and the loop's handles (GUI thread); sets the
  // port's Connected.
  void Connect();
  void Start();
  // Ends the loop and waits for it (every peer is dropped); then closes the
  // listener and clears the port's Connected.
  void Stop();
  // Any thread: the loop ended because it could no longer wait.
  bool Failed() const { return WaitFailed.load(); }

 private:
  using TClientRef = std::shared_ptr<uTCPServerPort::TTCPClient>;
  using TIdleOrder = std::list<TClientRef>;

  void Execute();
  void AcceptPending();
  // Whether the backlog holds a connection (an accept that fails for want of
  // a handle does not tell).
  bool ConnectionWaiting();
  void Admit(int Handle);
  // Out of handles with no peer to spare: takes the connection with the
  // reserve handle and closes it, so that it does not wait in the backlog
  // and wake the loop again and again.
  void RefuseOne();
  void PauseAccept();
  // Rests after a failed wait; a stop ends the rest at once.
  void PauseWait();
  void Receive(TIdleOrder::iterator It);
  bool DropLongestIdle();
  void Remove(TIdleOrder::iterator It);

  std::atomic<bool> StopFlag{false};
  std::atomic<bool> WaitFailed{false};
  std::thread Worker;
  int Poll = -1;     // epoll set: the listener, the wake-up and every peer
  int Wake = -1;     // eventfd that Stop writes
  int Reserve = -1;  // a spare handle, given up to refuse when out of handles

  // Loop thread only. Peers by how long they have been idle: no bytes
  // received since they were last heard, or since they were accepted when
  // they never sent; the front is the longest idle. The loop moves a peer to
  // the back whenever bytes come from it, so the order is the order of the
  // program's own receive events.
  std::size_t Limit = 0;
  TIdleOrder ByIdle;
  std::unordered_map<uint64_t, TIdleOrder::iterator> ById;
  uint64_t NextId = 2;  // 0 and 1 mark the listener and the wake-up
  long long AcceptResumeMs = -1;
  std::vector<char> Buffer;
  // The port's wait as it was at Connect.
  TWaitEvents WaitEvents = nullptr;
};

// Listens on a local address and port; every command sent goes to every peer.
// A loop that can no longer wait fails the port, as a lost connection does.
class TTCPServer : public TLXPort {
 public:
  static constexpr const char* DefaultLocalIP = "0.0.0.0";
  static constexpr const char* DefaultLocalPort = "8008";
  // Peers served at once: half the open-file limit, at most this many. When
  // full, the longest-idle peer makes room for a new one, so no number of
  // idle peers keeps a new one out.
  static constexpr std::size_t MaxClients = 4096;
  // Longest wait, per command, for the peers that do not take it at once.
  static constexpr int SendTimeoutMs = 500;

  TTCPServer();
  ~TTCPServer() override;

  static TTCPServer* NewPort() { return new TTCPServer(); }
  static void RegisterSection();
  static std::vector<std::string> ListLocalAddresses();
  // The peer limit for the process's current open-file limit.
  static std::size_t DefaultClientLimit();

  // Settings: GUI thread, read by Connect.
  std::string LocalIP = DefaultLocalIP;
  std::string LocalPort = DefaultLocalPort;
  // Peer limit for the next Connect; 0 takes DefaultClientLimit(). Tests set
  // it low; it is neither saved nor shown.
  std::size_t ClientLimit = 0;
  // The listener loop's wait for the next Connect. Tests put in one that
  // fails; it is neither saved nor shown.
  TTCPScanner::TWaitEvents WaitEvents = ::epoll_wait;

  void Connect() override;
  void Disconnect() override;
  void StartReceive() override;
  bool HasFailed() override;
  // Offers Text to every peer without waiting; then waits once, at most
  // SendTimeoutMs, for all that did not take it at once. A peer that has not
  // taken it all by then is dropped (the command is lost to it: send loss).
  void Send(const std::string& Text) override;
  std::string GetDescription() override;

  // Peers being served.
  std::size_t ClientCount();
  // Where the listener is bound (port 0 when closed); for tests and the box.
  TSocketAddress ListenAddress();

  std::string GetLocalIP() const { return LocalIP; }
  void SetLocalIP(const std::string& Value) { LocalIP = Value; }
  std::string GetLocalPort() const { return LocalPort; }
  void SetLocalPort(const std::string& Value) { LocalPort = Value; }

 private:
  friend class TTCPScanner;
  using TClientRef = std::shared_ptr<uTCPServerPort::TTCPClient>;

  // Listener loop: a peer joins or leaves the list that Send walks.
  void AddClient(const TClientRef& Client);
  void RemoveClient(const uTCPServerPort::TTCPClient* Client);
  // Drops every peer and empties the list.
  void DropClients();

  std::unique_ptr<TTCPScanner> Scanner;
  // Serialises senders, so that two commands never interleave on a peer.
  std::mutex SendLock;
  // Guards Clients: the listener loop adds and removes, the transmit thread
  // walks it without waiting on any peer, Disconnect empties it.
  std::mutex ClientLock;
  // In order of acceptance.
  std::vector<TClientRef> Clients;
};

inline constexpr std::string_view TCPServerSectionName = "LXTCPSERVER";

#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ports/uBlockSocket.h"
#include "ports/uLXPorts.h"

class TTCPConnection;

namespace uTCPConnectionPort {

// The thread of an open TCP connection port: it (re)connects and receives;
// its Send runs on the transmit thread. A receive and a send may use the
// socket at the same time; SocketMutex only keeps a send from meeting the
// socket while the thread replaces it during a reconnect.
class TTCPThread {
 public:
  static constexpr int ReceiveTimeoutMs = 20;
  static constexpr int ReconnectPauseMs = 100;
  // Longest wait for one connection attempt; a stop request ends it sooner.
  static constexpr int ConnectTimeoutMs = TTCPBlockSocket::DefaultConnectTimeoutMs;

  explicit TTCPThread(TTCPConnection* Owner);
  // Stops and joins the thread if it still runs; then closes the socket.
  ~TTCPThread();
  TTCPThread(const TTCPThread&) = delete;
  TTCPThread& operator=(const TTCPThread&) = delete;

  TTCPConnection* const Port;
  // The connection must be made again before the next receive.
  std::atomic<bool> NeedReconnect{false};
  // Error code of the last receive or connection attempt.
  std::atomic<int32_t> LastError{0};
  // Successful connections made by the thread (after the first one).
  std::atomic<int> Reconnects{0};

  // Aborts the socket, binds a new one and connects it. OK := connected.
  // The whole attempt, host names' lookups included, takes at most
  // ConnectTimeoutMs; it gives up (LastError SockAborted) once *Stop is set;
  // by default that is the thread's own stop request.
  void DoReconnect(bool& OK, const std::atomic<bool>* Stop = nullptr);
  void Start();
  // Asks the thread to end, wakes it and waits for it.
  void StopAndJoin();
  bool Terminated() const { return StopFlag.load(); }
  // Sends Text within the port's send limit. A send that times out leaves
  // the stream out of step, so the connection is dropped (the thread then
  // reconnects or reports the failure). Commands are lost while the
  // connection is down.
  void Send(std::string_view Text);
  // Where the socket is bound and connected to; empty while down.
  TSocketAddress LocalAddress();

 private:
  void Execute();
  // Sleeps Ms or until asked to stop.
  void Pause(int Ms);

  // The settings as they were at connect.
  const std::string LocalIP, LocalPort, ClientIP, ClientPort;
  const bool AutoReconnect;
  std::mutex SocketMutex;
  // Replaced only by the port's thread (and by Connect before it starts), under SocketMutex.
  std::unique_ptr<TTCPBlockSocket> Socket;
  std::atomic<bool> StopFlag{false};
  std::thread Worker;
};

}  // namespace uTCPConnectionPort

// The client side of TCP: binds a local address and port, connects to one
// peer, frames the byte stream it receives and sends every command to it.
// With AutoReconnect a lost or refused connection is made again every
// 100 ms while the port is open, and the port never counts as failed.
class TTCPConnection : public TLXPort {
 public:
  static constexpr const char* DefaultLocalIP = "127.0.0.1";
  static constexpr const char* DefaultLocalPort = "15005";
  static constexpr const char* DefaultClientIP = "127.0.0.1";
  static constexpr const char* DefaultClientPort = "8008";
  // Longest wait for the peer to take one command.
  static constexpr int SendTimeoutMs = 500;

  TTCPConnection();
  ~TTCPConnection() override;

  static TTCPConnection* NewPort() { return new TTCPConnection(); }
  static void RegisterSection();
  static std::vector<std::string> ListLocalAddresses();

  // Settings: GUI thread, copied by Connect.
  std::string LocalIP = DefaultLocalIP;
  std::string LocalPort = DefaultLocalPort;
  std::string ClientIP = DefaultClientIP;
  std::string ClientPort = DefaultClientPort;
  bool AutoReconnect = false;

  void Connect() override;
  void Disconnect() override;
  void StartReceive() override;
  bool HasFailed() override;
  void Send(const std::string& Text) override;
  std::string GetDescription() override;

  uTCPConnectionPort::TTCPThread* GetThread() const { return Thread.get(); }

  std::string GetLocalIP() const { return LocalIP; }
  void SetLocalIP(const std::string& Value) { LocalIP = Value; }
  std::string GetLocalPort() const { return LocalPort; }
  void SetLocalPort(const std::string& Value) { LocalPort = Value; }
  std::string GetClientIP() const { return ClientIP; }
  void SetClientIP(const std::string& Value) { ClientIP = Value; }
  std::string GetClientPort() const { return ClientPort; }
  void SetClientPort(const std::string& Value) { ClientPort = Value; }
  bool GetAutoReconnect() const { return AutoReconnect; }
  void SetAutoReconnect(bool Value) { AutoReconnect = Value; }

 private:
  std::unique_ptr<uTCPConnectionPort::TTCPThread> Thread;
  // Held by Send while it uses Thread and by Disconnect while it frees it.
  std::mutex SendMutex;
};

inline constexpr std::string_view TCPConnectionSectionName = "LXTCPCONNECTION";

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

class TUDPPort;

// The receive thread of an open UDP port; its Send runs on the transmit
// thread. The socket takes one receiving and one sending thread at the same
// time (the remote address is kept apart from what a receive reports), so
// no lock word is needed between the two.
class TUDPThread {
 public:
  static constexpr int ReceiveTimeoutMs = 10;
  static constexpr int IdleSleepMs = 10;

  explicit TUDPThread(TUDPPort* Owner);
  // Stops and joins the thread if it still runs.
  ~TUDPThread();
  TUDPThread(const TUDPThread&) = delete;
  TUDPThread& operator=(const TUDPThread&) = delete;

  TUDPPort* const Port;
  TUDPBlockSocket Socket;
  // Error code of the last receive (the thread only writes it).
  std::atomic<int32_t> LastError{0};

  void Start();
  // Asks the thread to end, wakes its receive and waits for it; the socket
  // stays open.
  void StopAndJoin();
  bool Terminated() const { return StopFlag.load(); }
  // One datagram to the remote address; gives up when the thread is asked
  // to stop. Send errors are not looked at.
  void Send(std::string_view Text);

 private:
  void Execute();

  std::atomic<bool> StopFlag{false};
  std::thread Worker;
};

// Channel commands in UDP datagrams: bound to a local address and port,
// every command sent as one datagram to the peer, every datagram from any
// sender framed by itself.
class TUDPPort : public TLXPort {
 public:
  // Two addresses of one private network: this machine and its peer.
  static constexpr const char* DefaultLocalIP = "192.168.1.10";
  static constexpr const char* DefaultClientIP = "192.168.1.20";
  static constexpr const char* DefaultPort = "15005";

  TUDPPort();
  ~TUDPPort() override;

  static TUDPPort* NewPort() { return new TUDPPort(); }
  static void RegisterSection();
  // This machine's addresses for the settings frame; "0.0.0.0" when none.
  static std::vector<std::string> ListLocalAddresses();

  // Settings: GUI thread, read by Connect.
  std::string LocalIP = DefaultLocalIP;
  std::string LocalPort = DefaultPort;
  std::string ClientIP = DefaultClientIP;
  std::string ClientPort = DefaultPort;

  void Connect() override;
  void Disconnect() override;
  void StartReceive() override;
  void Send(const std::string& Text) override;
  std::string GetDescription() override;

  TUDPThread* GetThread() const { return Thread.get(); }

  std::string GetLocalIP() const { return LocalIP; }
  void SetLocalIP(const std::string& Value) { LocalIP = Value; }
  std::string GetLocalPort() const { return LocalPort; }
  void SetLocalPort(const std::string& Value) { LocalPort = Value; }
  std::string GetClientIP() const { return ClientIP; }
  void SetClientIP(const std::string& Value) { ClientIP = Value; }
  std::string GetClientPort() const { return ClientPort; }
  void SetClientPort(const std::string& Value) { ClientPort = Value; }

 private:
  std::unique_ptr<TUDPThread> Thread;
  // Held by Send while it uses Thread and by Disconnect while it takes the
  // thread and socket down.
  std::mutex SendMutex;
};

inline constexpr std::string_view UDPPortSectionName = "LXUDPPORT";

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

class TTCPServer;

namespace uTCPServerPort {

// One accepted peer: a thread that receives from it; its Send runs on the
// transmit thread. The socket takes one receiving and one sending thread at
// once, so no lock word keeps them apart. The port owns the object: the
// listener thread removes and joins it once it has ended, the port's
// Disconnect stops and joins every one that is left.
class TTCPThread {
 public:
  static constexpr int ReceiveTimeoutMs = 20;

  TTCPThread(TTCPServer* Owner, int AcceptedHandle);
  // Stops and joins the thread if it still runs; then the socket is closed.
  ~TTCPThread();
  TTCPThread(const TTCPThread&) = delete;
  TTCPThread& operator=(const TTCPThread&) = delete;

  TTCPServer* const Port;
  TTCPBlockSocket Socket;
  const TSocketAddress LocalAddress;
  const TSocketAddress RemoteAddress;
  // Error code of the last receive (the thread only writes it).
  std::atomic<int32_t> LastError{0};

  void Start();
  // Asks the thread to end and wakes its receive (any thread, no wait).
  void RequestStop();
  void Join();
  bool Terminated() const { return StopFlag.load(); }
  // The thread has left its loop (the peer went away or it was stopped).
  bool Finished() const { return Done.load(); }
  // Sends Text within the port's send limit; a failed or timed-out send
  // drops this peer (its thread ends at once), a time-out as send loss.
  void Send(std::string_view Text);

 private:
  void Execute();

  std::atomic<bool> StopFlag{false};
  std::atomic<bool> Done{false};
  std::thread Worker;
};

}  // namespace uTCPServerPort

// The listening socket and its accept loop.
class TTCPScanner {
 public:
  static constexpr int AcceptWaitMs = 1000;

  explicit TTCPScanner(TTCPServer* Owner);
  ~TTCPScanner();
  TTCPScanner(const TTCPScanner&) = delete;
  TTCPScanner& operator=(const TTCPScanner&) = delete;

  TTCPServer* const Port;
  TTCPBlockSocket Socket;

  // Opens the listening socket (GUI thread); sets the port's Connected.
  void Connect();
  void Start();
  // Ends the accept loop and waits for it; then closes the socket and
  // clears the port's Connected.
  void Stop();

 private:
  void Execute();

  std::atomic<bool> StopFlag{false};
  std::thread Worker;
};

// Listens on a local address and port; every accepted peer gets a thread of
// its own, and every command sent goes to every peer.
class TTCPServer : public TLXPort {
 public:
  static constexpr const char* DefaultLocalIP = "0.0.0.0";
  static constexpr const char* DefaultLocalPort = "8008";
  // Peers served at once; further ones are accepted and closed at once.
  static constexpr std::size_t MaxClients = 64;
  // Longest wait for one peer to take a command.
  static constexpr int SendTimeoutMs = 500;

  TTCPServer();
  ~TTCPServer() override;

  static TTCPServer* NewPort() { return new TTCPServer(); }
  static void RegisterSection();
  static std::vector<std::string> ListLocalAddresses();

  // Settings: GUI thread, read by Connect.
  std::string LocalIP = DefaultLocalIP;
  std::string LocalPort = DefaultLocalPort;

  void Connect() override;
  void Disconnect() override;
  void StartReceive() override;
  void Send(const std::string& Text) override;
  std::string GetDescription() override;

  // Peers whose thread still runs.
  std::size_t ClientCount();
  // Where the listener is bound (port 0 when closed); for tests and the box.
  TSocketAddress ListenAddress();

  std::string GetLocalIP() const { return LocalIP; }
  void SetLocalIP(const std::string& Value) { LocalIP = Value; }
  std::string GetLocalPort() const { return LocalPort; }
  void SetLocalPort(const std::string& Value) { LocalPort = Value; }

 private:
  friend class TTCPScanner;
  // Listener thread: a new peer, or its refusal when MaxClients are served.
  void AddClient(int AcceptedHandle);
  // Listener thread: joins and frees the peers whose thread has ended.
  void ReapClients();
  // Disconnect: stops, joins and frees every peer.
  void StopClients();

  std::unique_ptr<TTCPScanner> Scanner;
  // Guards Clients: the listener adds and reaps, the transmit thread sends,
  // Disconnect empties it. Never held while joining a thread.
  std::mutex ClientLock;
  std::vector<std::unique_ptr<uTCPServerPort::TTCPThread>> Clients;
};

inline constexpr std::string_view TCPServerSectionName = "LXTCPSERVER";

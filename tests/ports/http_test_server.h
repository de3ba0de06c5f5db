#pragma once
// A small HTTP/1.1 server on an ephemeral loopback port for the HTTP client
// and URL port tests: one thread per connection, keep-alive, every request
// recorded. It either answers through a handler or never answers at all.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ports/uBlockSocket.h"

struct THTTPRequest {
  std::string Method;
  std::string Target;                          // path and query
  std::map<std::string, std::string> Headers;  // names in lower case
  std::string Body;
};

struct THTTPResponse {
  int Status = 200;  // 0: no answer at all
  std::string Body;
};

class THTTPTestServer {
 public:
  using THandler = std::function<THTTPResponse(const THTTPRequest&)>;

  // Answers every request with the handler's response; without a handler
  // (or for a response of status 0) the server reads the request and never
  // answers.
  explicit THTTPTestServer(THandler Handler);
  ~THTTPTestServer();
  THTTPTestServer(const THTTPTestServer&) = delete;
  THTTPTestServer& operator=(const THTTPTestServer&) = delete;

  static std::unique_ptr<THTTPTestServer> Silent() { return std::make_unique<THTTPTestServer>(nullptr); }
  // Answers every request with 200 and the same body.
  static std::unique_ptr<THTTPTestServer> Answering(std::string Body);

  bool Ok() const { return FPort > 0; }
  int Port() const { return FPort; }
  std::string URL(const std::string& Path = "/") const;

  // Every complete request so far, in arrival order.
  std::vector<THTTPRequest> Requests() const;
  std::size_t RequestCount() const;
  // Waits until Count requests have arrived; false after TimeoutMs.
  bool WaitForRequests(std::size_t Count, int TimeoutMs) const;
  // Connections accepted so far, and how many of them have ended.
  int Connections() const { return FConnections.load(); }
  int ClosedConnections() const { return FClosed.load(); }
  bool WaitForClosed(int Count, int TimeoutMs) const;

  void Stop();

 private:
  struct TConnection {
    TTCPBlockSocket Socket;
    std::thread Thread;
  };
  void AcceptLoop();
  void Serve(TConnection& C);
  bool ReadRequest(TTCPBlockSocket& S, THTTPRequest& Request);

  THandler FHandler;
  TTCPBlockSocket FListener;
  int FPort = 0;
  std::atomic<bool> FStop{false};
  std::thread FAcceptThread;
  std::mutex FConnLock;
  std::vector<std::unique_ptr<TConnection>> FConns;
  mutable std::mutex FLock;
  mutable std::condition_variable FChanged;
  std::vector<THTTPRequest> FRequests;
  std::atomic<int> FConnections{0};
  std::atomic<int> FClosed{0};
};

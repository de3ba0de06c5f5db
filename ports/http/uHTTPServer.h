#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ports/http/uHTTPRequest.h"
#include "ports/uBlockSocket.h"

// A small threaded HTTP/1.x server: one thread accepts, every accepted
// connection gets a thread of its own that reads requests one after the
// other, hands each to the request handler and writes the reply. The server
// knows nothing of pages; without a handler it answers a fixed page.

// What the owner of the server keeps per connection (the page store's record).
class THttpConnectionData {
 public:
  virtual ~THttpConnectionData() = default;
};

// Runs on the connection's thread. Headers holds the request's header lines
// and is to be replaced by the reply's; ResultCode comes in as 404.
using THttpRequestHandler =
    std::function<void(const std::string& Method, const std::string& URI, std::vector<std::string>& Headers,
                       THttpConnectionData* Data, const std::string& RequestBody, std::string& ResponseBody,
                       int& ResultCode)>;

inline constexpr char HttpServerName[] = "Lumatra Web Visualisation HTTP Server";

class THttpServerThread;

class THttpClientServeThread {
 public:
  // Time after the reply to a closing request in which the peer may close
  // first; its late bytes are read and dropped meanwhile.
  static constexpr int DrainMs = 500;
  static constexpr int WakeMs = 200;  // how often a waiting read looks at the stop flag

  THttpClientServeThread(THttpServerThread* Server, int AcceptedHandle);
  // Stops the thread and waits for it; then the socket is closed.
  ~THttpClientServeThread();
  THttpClientServeThread(const THttpClientServeThread&) = delete;
  THttpClientServeThread& operator=(const THttpClientServeThread&) = delete;

  // Called on the connection's thread once its loop has ended and its
  // socket is closed. Set before Start.
  std::function<void()> OnFinished;
  THttpServerThread* const Server;
  TTCPBlockSocket Socket;

  void SetData(THttpConnectionData* Value) { FData = Value; }
  THttpConnectionData* Data() const { return FData; }
  void Start();
  // Any thread: ends the loop soon (a waiting read wakes at once).
  void RequestStop();
  void Join();
  bool Finished() const { return FDone.load(); }

  // The answer without a handler: a short page for GET, 501 otherwise.
  static int DefaultResponse(const std::string& Method, const std::string& URI, std::vector<std::string>& Headers,
                             std::string& Body);

 private:
  void Execute();
  // Sends the reply; false when the connection is to end.
  bool Reply(THttpRequest& Request, int Code, std::string& Body);
  // Shuts the sending side, waits briefly for the peer to close, closes.
  void CloseGracefully();

  THttpConnectionData* FData = nullptr;
  std::atomic<bool> FStop{false};
  std::atomic<bool> FDone{false};
  std::thread FWorker;
};

class THttpServerThread {
 public:
  static constexpr int DefaultTimeoutMs = 10000;
  static constexpr std::size_t MaxConnections = 32;
  static constexpr int AcceptWaitMs = 200;

  THttpServerThread() = default;
  // Stops like StopAndFree when that has not run.
  ~THttpServerThread();
  THttpServerThread(const THttpServerThread&) = delete;
  THttpServerThread& operator=(const THttpServerThread&) = delete;

  // Set before StartServer.
  std::string IP = "0.0.0.0";
  std::string Port = "80";
  int Timeout = DefaultTimeoutMs;  // a whole request must arrive within it; also the idle limit
  THttpRequestHandler RequestHandler;
  std::function<void()> OnInit;  // at the start of StartServer
  std::function<void()> OnStop;  // by StopAndFree, once no connection thread runs any more
  std::function<void()> OnTick;  // server thread, at the start of every pass of the accept loop
  // Server thread, for every accepted connection before its thread starts.
  std::function<void(THttpClientServeThread&)> OnNewConnection;
  // Server thread: the connection's thread has ended and been joined; the
  // object is freed right after.
  std::function<void(THttpClientServeThread&)> OnConnectionClosed;

  // Binds, listens and starts the accept loop; false when binding or
  // listening failed (nothing runs then).
  bool StartServer();
  // Stops the accept loop and every connection and waits for their threads;
  // then OnStop. Never waits for the GUI thread.
  void StopAndFree();
  // The accept loop is asked to end (OnTick's long waits look at it).
  bool Terminated() const { return FStop.load(); }
  bool Running() const { return FRunning.load(); }
  TSocketAddress ListenAddress() const { return FSocket.LocalAddress(); }
  // Connections whose thread still serves.
  std::size_t ConnectionCount();

 private:
  void Execute();
  // Joins and frees the connections that have ended.
  void Reap();

  TTCPBlockSocket FSocket;
  std::atomic<bool> FStop{false};
  std::atomic<bool> FRunning{false};
  bool FStopped = false;
  std::thread FWorker;
  std::mutex FConnLock;  // guards FConnections against ConnectionCount
  std::vector<std::unique_ptr<THttpClientServeThread>> FConnections;
};

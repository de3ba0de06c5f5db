#pragma once
#include <atomic>
#include <condition_variable>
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
using THttpRequestHandler = std::function<void(
    const std::string& Method, const std::string& URI, std::vector<std::string>& Headers, THttpConnectionData* Data,
    const std::string& RequestBody, std::string& ResponseBody, int& ResultCode)>;

class THttpServerThread;

class THttpClientServeThread {
 public:
  // Time after the reply to a closing request in which the peer may close
  // first; its late bytes are read and dropped meanwhile.
  static constexpr int DrainMs = 500;
  static constexpr int WakeMs = 200;  // how often a waiting read looks at the stop flag

  // What the connection waits for; the server picks by it which connection
  // gives way to a new one when all places are taken.
  enum class TPhase {
    Waiting,  // for the first byte of a request
    Reading,  // for the rest of a request
    Serving,  // the handler runs
    Sending,  // the reply goes out
  };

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

  TPhase Phase() const { return TPhase(FPhase.load()); }
  // Steady-clock milliseconds at which the current phase began (for
  // Reading: when the request's first byte came).
  long long PhaseSince() const { return FSince.load(); }
  // Any thread: the connection ends after its next reply ("Connection:
  // close"), or at once when it is waiting for a request.
  void CloseAfterReply() { FCloseAfterReply.store(true); }
  bool ClosingAfterReply() const { return FCloseAfterReply.load(); }
  // Server thread: stops it to make room.
  void GiveWay() {
    FLeaving.store(true);
    RequestStop();
  }
  // It gave way or is closing after its last reply: it no longer takes a place.
  bool Leaving() const { return FLeaving.load(); }

  // The answer without a handler: a short page for GET, 501 otherwise.
  static int DefaultResponse(const std::string& Method, const std::string& URI, std::vector<std::string>& Headers,
                             std::string& Body);

 private:
  void Execute();
  // Waits for the next request; false when the connection is to end without
  // a reply.
  bool ReadRequest(THttpRequestReader& Reader, std::string& Pending);
  bool Send(const std::string& Text, int TimeoutMs);
  // Shuts the sending side, waits briefly for the peer to close, closes.
  void CloseGracefully();
  void SetPhase(TPhase Value, long long Since);

  THttpConnectionData* FData = nullptr;
  std::atomic<bool> FStop{false};
  std::atomic<bool> FDone{false};
  std::atomic<bool> FLeaving{false};
  std::atomic<bool> FCloseAfterReply{false};
  std::atomic<int> FPhase{int(TPhase::Waiting)};
  std::atomic<long long> FSince;
  std::thread FWorker;
};

class THttpServerThread {
 public:
  static constexpr int DefaultTimeoutMs = 10000;
  // A request's line and header lines must all be there this long after
  // its first byte (browsers send them at once); far less than a browser
  // waits for its answer.
  static constexpr int DefaultHeaderTimeoutMs = 2000;
  // Places for connections served at once, a thread each: room for the
  // keep-alive connections of some dozens of browsers, so that none of them
  // waits for a place while the others are served.
  static constexpr std::size_t DefaultMaxConnections = 256;
  static constexpr int AcceptWaitMs = 200;
  // When every place is taken, a connection whose peer has kept it waiting
  // this long in the middle of a request or a reply gives way to a new one.
  static constexpr int GiveWayAfterMs = 100;
  // The same for a connection idle between requests. Its peer may be about
  // to send the next one, which the close would lose: so only a peer quiet
  // for longer than a browser page waits between two polls (500 ms by
  // default).
  static constexpr int IdleGiveWayAfterMs = 1000;

  THttpServerThread() = default;
  // Stops like StopAndFree when that has not run.
  ~THttpServerThread();
  THttpServerThread(const THttpServerThread&) = delete;
  THttpServerThread& operator=(const THttpServerThread&) = delete;

  // Set before StartServer.
  std::string IP = "0.0.0.0";
  std::string Port = "80";
  int Timeout = DefaultTimeoutMs;  // idle limit between requests; a whole request and a reply each within it
  int HeaderTimeout = DefaultHeaderTimeoutMs;  // a request's head within it (and within Timeout)
  std::size_t MaxConnections = DefaultMaxConnections;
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
  // Connections whose thread still serves (those leaving not counted).
  std::size_t ConnectionCount();
  // How many connections have given way to newer ones so far.
  std::size_t GaveWayCount() const { return FGaveWayCount.load(); }

  // Any thread: a connection has ended or changed its phase.
  void Wake();

 private:
  void Execute();
  // Joins and frees the connections that have ended.
  void Reap();
  // With every place taken and a peer waiting to be accepted: makes room
  // when some connection may give way; otherwise says how long to wait
  // before looking again.
  bool MakeRoom(int& WaitMs);

  TTCPBlockSocket FSocket;
  std::atomic<bool> FStop{false};
  std::atomic<bool> FRunning{false};
  std::atomic<std::size_t> FGaveWayCount{0};
  bool FStopped = false;
  std::thread FWorker;
  std::mutex FConnLock;  // guards FConnections against ConnectionCount
  std::vector<std::unique_ptr<THttpClientServeThread>> FConnections;
  std::mutex FWakeLock;  // with FWoken, for Wake
  std::condition_variable FWakeUp;
  bool FWoken = false;
};

#include "ports/http/uHTTPServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "core/uCloseRequest.h"
#include "ports/uSendWithin.h"

namespace {

using Clock = std::chrono::steady_clock;

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

int MsLeft(long long Deadline) { return int(std::clamp<long long>(Deadline - NowMs(), 0, 1 << 30)); }

// Whether bytes wait in the system for a connection's thread. Only looks:
// the socket object belongs to that thread.
bool Unread(int Handle) {
  pollfd P{Handle, POLLIN, 0};
  return Handle >= 0 && ::poll(&P, 1, 0) > 0 && (P.revents & POLLIN);
}

}  // namespace

// ---------------------------------------------------------------- connection

THttpClientServeThread::THttpClientServeThread(THttpServerThread* Owner, int AcceptedHandle)
    : Server(Owner), FSince(NowMs()) {
  Socket.Adopt(AcceptedHandle);
  // A reply goes out in two sends when its body is large; held back until
  // the peer acknowledges the first, it would wait for the peer's delayed
  // acknowledgement (some 40 ms) on every request of a keep-alive peer.
  const int On = 1;
  if (AcceptedHandle >= 0) ::setsockopt(AcceptedHandle, IPPROTO_TCP, TCP_NODELAY, &On, sizeof On);
}

THttpClientServeThread::~THttpClientServeThread() {
  RequestStop();
  Join();
  Socket.Abort();
}

void THttpClientServeThread::Start() {
  if (FWorker.joinable()) return;
  FWorker = std::thread([this] { Execute(); });
}

void THttpClientServeThread::RequestStop() {
  FStop.store(true);
  Socket.Shutdown();
}

void THttpClientServeThread::Join() {
  if (FWorker.joinable()) FWorker.join();
}

void THttpClientServeThread::SetPhase(TPhase Value, long long Since) {
  FSince.store(Since);
  FPhase.store(int(Value));
}

int THttpClientServeThread::DefaultResponse(const std::string& Method, const std::string& URI,
                                            std::vector<std::string>& Headers, std::string& Body) {
  Headers.clear();
  if (Method != "GET") return 501;
  Headers.push_back("Content-type: Text/Html");
  Body = "<html>\n<head></head>\n<body>\nRequest Uri: " + URI +
         "\n<br>\nHTTP server not fully configured!\n</body>\n</html>\n";
  return 200;
}

bool THttpClientServeThread::ReadRequest(THttpRequestReader& Reader, std::string& Pending) {
  const int T = Server->Timeout;
  const int HeadLimit = std::min(T, Server->HeaderTimeout);
  // Waiting for a request is bounded by the idle limit T. From its first
  // byte on, its head must arrive within HeadLimit and all of it within T.
  long long Deadline = NowMs() + T;
  long long Began = 0;
  bool HeadSeen = false;
  for (;;) {
    if (!Pending.empty()) {
      if (!Reader.Started()) {
        Began = NowMs();
        Deadline = Began + HeadLimit;
        SetPhase(TPhase::Reading, Began);
      }
      Pending.erase(0, Reader.Feed(Pending));
      if (Reader.Finished()) return Reader.State() != THttpRequestReader::TState::Drop;
      if (!HeadSeen && Reader.HeadComplete()) {
        HeadSeen = true;
        Deadline = Began + T;
      }
    }
    const int Left = MsLeft(Deadline);
    if (FStop.load() || Left == 0) return false;
    Pending += Socket.RecvPacket(std::min(Left, WakeMs));
    const int Error = Socket.LastError();
    if (Error != SockNoError && Error != SockTimeout) return false;
  }
}

bool THttpClientServeThread::Send(const std::string& Text, int TimeoutMs) {
  return Text.empty() || SendWithin(Socket, Text, TimeoutMs) == SockNoError;
}

void THttpClientServeThread::Execute() {
  const int T = Server->Timeout;
  THttpRequestReader Reader;
  std::string Pending;  // bytes received after the last request
  bool Graceful = false;
  const THttpAnswer Handler = [this](THttpRequest& Request, std::string& Body) {
    int Code = 404;
    if (Server->RequestHandler && FData)
      Server->RequestHandler(Request.Method, Request.URI, Request.Headers, FData, Request.Body, Body, Code);
    else
      Code = DefaultResponse(Request.Method, Request.URI, Request.Headers, Body);
    return Code;
  };
  // The peer is idle from the moment its last reply began to go out: it
  // cannot have had the reply before that, so of two peers served one after
  // the other the first is always the one idle longer, however late this
  // thread comes back from the send.
  long long IdleSince = NowMs();
  while (!FStop.load()) {
    Reader.Reset();
    SetPhase(TPhase::Waiting, IdleSince);
    if (!ReadRequest(Reader, Pending)) break;
    SetPhase(TPhase::Serving, NowMs());
    THttpReply Reply = HttpAnswer(
        Reader, Handler, [this] { return FCloseAfterReply.load(); }, HttpDate(std::time(nullptr)));
    IdleSince = NowMs();
    SetPhase(TPhase::Sending, IdleSince);
    // One send for a small reply, so that it leaves in one segment.
    if (Reply.Body.size() <= 16384) {
      Reply.Head += Reply.Body;
      Reply.Body.clear();
    }
    // A peer that does not take its reply holds the connection no longer
    // than one that does not send its request.
    const long long Deadline = IdleSince + T;
    if (!Send(Reply.Head, MsLeft(Deadline)) || !Send(Reply.Body, MsLeft(Deadline))) break;
    if (Reply.Close) {
      Graceful = true;
      break;
    }
  }
  FLeaving.store(true);
  if (Graceful) {
    // Its place is free while it waits for the peer to close.
    Server->Wake();
    CloseGracefully();
  } else {
    Socket.Abort();
  }
  FDone.store(true);
  if (OnFinished) OnFinished();
  Server->Wake();
}

void THttpClientServeThread::CloseGracefully() {
  // A close with unread data would reset the connection and could cut off
  // the reply at the peer; so the peer gets our end first and a moment to
  // close its own.
  if (Socket.Handle() >= 0) ::shutdown(Socket.Handle(), SHUT_WR);
  const long long Deadline = NowMs() + DrainMs;
  std::size_t Drained = 0;
  while (!FStop.load() && Drained < THttpRequestReader::MaxBody * 16) {
    const int Left = MsLeft(Deadline);
    if (Left == 0) break;
    Drained += Socket.RecvPacket(std::min(Left, 50)).size();
    const int Error = Socket.LastError();
    if (Error != SockNoError && Error != SockTimeout) break;
  }
  Socket.Abort();
}

// ---------------------------------------------------------------- server

THttpServerThread::~THttpServerThread() { StopAndFree(); }

bool THttpServerThread::StartServer() {
  if (OnInit) OnInit();
  if (FWorker.joinable() || FStopped) return false;
  // A host name is looked up within a time-out; the program's end cuts the
  // wait short.
  if (!FSocket.BindListen(IP, Port, FSocket.WaitLimit(TBlockSocket::LookupTimeoutMs, TCloseRequest::Flag()))) {
    FSocket.Abort();
    return false;
  }
  FRunning.store(true);
  FWorker = std::thread([this] { Execute(); });
  return true;
}

void THttpServerThread::StopAndFree() {
  if (FStopped) return;
  FStopped = true;
  FStop.store(true);
  FSocket.Shutdown();
  Wake();
  if (FWorker.joinable()) FWorker.join();
  std::vector<std::unique_ptr<THttpClientServeThread>> All;
  {
    std::lock_guard<std::mutex> Guard(FConnLock);
    All.swap(FConnections);
  }
  for (auto& C : All) C->RequestStop();
  for (auto& C : All) C->Join();
  if (OnStop) OnStop();
  All.clear();
  FSocket.Abort();
  FRunning.store(false);
}

void THttpServerThread::Wake() {
  {
    std::lock_guard<std::mutex> Guard(FWakeLock);
    FWoken = true;
  }
  FWakeUp.notify_all();
}

std::size_t THttpServerThread::ConnectionCount() {
  std::lock_guard<std::mutex> Guard(FConnLock);
  return std::size_t(std::count_if(FConnections.begin(), FConnections.end(),
                                   [](const auto& C) { return !C->Finished() && !C->Leaving(); }));
}

void THttpServerThread::Reap() {
  std::vector<std::unique_ptr<THttpClientServeThread>> Ended;
  {
    std::lock_guard<std::mutex> Guard(FConnLock);
    for (auto It = FConnections.begin(); It != FConnections.end();) {
      if ((*It)->Finished()) {
        Ended.push_back(std::move(*It));
        It = FConnections.erase(It);
      } else {
        ++It;
      }
    }
  }
  for (auto& C : Ended) {
    C->Join();
    if (OnConnectionClosed) OnConnectionClosed(*C);
  }
}

bool THttpServerThread::MakeRoom(int& WaitMs) {
  using TPhase = THttpClientServeThread::TPhase;
  const long long Now = NowMs();
  // The peer that has kept its connection waiting longest gives way: one
  // idle between requests or slow to send its request before one slow to
  // take its reply. A request the connection's thread has not yet read is
  // not its peer's fault.
  THttpClientServeThread* Victim = nullptr;
  THttpClientServeThread* Oldest = nullptr;
  bool Rotating = false;
  long long Soonest = Now + AcceptWaitMs;
  std::lock_guard<std::mutex> Guard(FConnLock);
  for (const auto& C : FConnections) {
    if (C->Finished() || C->Leaving()) continue;
    if (C->ClosingAfterReply()) Rotating = true;
    if (!Oldest) Oldest = C.get();
    const TPhase Phase = C->Phase();
    if (Phase == TPhase::Serving) continue;
    const long long Since = C->PhaseSince();
    const long long Due = Since + (Phase == TPhase::Waiting ? IdleGiveWayAfterMs : GiveWayAfterMs);
    if (Due > Now) {
      Soonest = std::min(Soonest, Due);
      continue;
    }
    if (Phase != TPhase::Sending && Unread(C->Socket.Handle())) continue;
    const auto Rank = [](const THttpClientServeThread* X) { return X->Phase() == TPhase::Sending ? 1 : 0; };
    if (!Victim || Rank(C.get()) < Rank(Victim) || (Rank(C.get()) == Rank(Victim) && Since < Victim->PhaseSince()))
      Victim = C.get();
  }
  if (Victim) {
    Victim->GiveWay();
    FGaveWayCount.fetch_add(1);
    return true;
  }
  // Everyone is busy: the longest-served connection makes way after its
  // current reply, so that keep-alive peers take turns instead of one of
  // them waiting for good.
  if (!Rotating && Oldest) Oldest->CloseAfterReply();
  WaitMs = int(std::clamp<long long>(Soonest - Now, 1, AcceptWaitMs));
  return false;
}

void THttpServerThread::Execute() {
  while (!FStop.load()) {
    if (OnTick) OnTick();
    if (FStop.load()) break;
    Reap();
    std::size_t Alive = 0;
    {
      std::lock_guard<std::mutex> Guard(FConnLock);
      Alive = FConnections.size();
    }
    int WaitMs = AcceptWaitMs;
    // Connections that gave way still end their threads: twice the places
    // bound the threads.
    bool Room = Alive < 2 * MaxConnections;
    if (Room && ConnectionCount() >= MaxConnections) {
      // Full: room is made only for a peer that is there.
      if (!FSocket.CanRead(AcceptWaitMs)) {
        if (FStop.load() || FSocket.IsShutdown()) break;
        if (FSocket.LastError() != SockNoError) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      Room = MakeRoom(WaitMs);
    } else if (!Room) {
      WaitMs = 20;
    }
    if (!Room) {
      if (FStop.load() || FSocket.IsShutdown()) break;
      std::unique_lock<std::mutex> Guard(FWakeLock);
      FWakeUp.wait_for(Guard, std::chrono::milliseconds(WaitMs), [this] { return FWoken || FStop.load(); });
      FWoken = false;
      continue;
    }
    const int Handle = FSocket.Accept(AcceptWaitMs);
    if (Handle < 0) {
      if (FStop.load() || FSocket.IsShutdown()) break;
      if (FSocket.LastError() != SockTimeout) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    auto Connection = std::make_unique<THttpClientServeThread>(this, Handle);
    if (OnNewConnection) OnNewConnection(*Connection);
    THttpClientServeThread* C = Connection.get();
    {
      std::lock_guard<std::mutex> Guard(FConnLock);
      FConnections.push_back(std::move(Connection));
    }
    C->Start();
  }
  FRunning.store(false);
}

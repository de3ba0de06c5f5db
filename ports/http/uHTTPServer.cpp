#include "ports/http/uHTTPServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point Deadline) {
  const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - Clock::now()).count();
  return int(std::max<long long>(0, Left));
}

}  // namespace

// ---------------------------------------------------------------- connection

THttpClientServeThread::THttpClientServeThread(THttpServerThread* Owner, int AcceptedHandle) : Server(Owner) {
  Socket.Adopt(AcceptedHandle);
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

int THttpClientServeThread::DefaultResponse(const std::string& Method, const std::string& URI,
                                            std::vector<std::string>& Headers, std::string& Body) {
  Headers.clear();
  if (Method != "GET") return 501;
  Headers.push_back("Content-type: Text/Html");
  Body = "<html>\n<head></head>\n<body>\nRequest Uri: " + URI +
         "\n<br>\nHTTP server not fully configured!\n</body>\n</html>\n";
  return 200;
}

void THttpClientServeThread::Execute() {
  const int T = Server->Timeout;
  THttpRequestReader Reader;
  std::string Pending;  // bytes received after the last request
  bool Graceful = false;
  while (!FStop.load()) {
    Reader.Reset();
    // The wait for a request is bounded by T; once its first byte is here,
    // the whole request must arrive within T.
    auto Deadline = Clock::now() + std::chrono::milliseconds(T);
    bool Started = false;
    bool Broken = false;
    for (;;) {
      if (!Pending.empty()) {
        if (!Started) Deadline = Clock::now() + std::chrono::milliseconds(T);
        Started = true;
        Pending.erase(0, Reader.Feed(Pending));
        if (Reader.Finished()) break;
      }
      const int Left = MsLeft(Deadline);
      if (FStop.load() || Left == 0) {
        Broken = true;
        break;
      }
      Pending += Socket.RecvPacket(std::min(Left, WakeMs));
      const int Error = Socket.LastError();
      if (Error != SockNoError && Error != SockTimeout) {
        Broken = true;
        break;
      }
    }
    if (Broken || Reader.State() == THttpRequestReader::TState::Drop) break;
    THttpRequest& Request = Reader.Request();
    std::string Body;
    int Code = 404;
    if (Reader.State() == THttpRequestReader::TState::TooLarge) {
      // The body is never read: the reply goes out and the connection ends.
      Request.Headers.clear();
      Request.Close = true;
      Code = 413;
    } else if (Server->RequestHandler && FData) {
      Server->RequestHandler(Request.Method, Request.URI, Request.Headers, FData, Request.Body, Body, Code);
    } else {
      Code = DefaultResponse(Request.Method, Request.URI, Request.Headers, Body);
    }
    if (!Reply(Request, Code, Body)) break;
    if (Request.Close) {
      Graceful = true;
      break;
    }
  }
  if (Graceful)
    CloseGracefully();
  else
    Socket.Abort();
  FDone.store(true);
  if (OnFinished) OnFinished();
}

bool THttpClientServeThread::Reply(THttpRequest& Request, int Code, std::string& Body) {
  std::string Head = Request.Protocol + " " + std::to_string(Code);
  const std::string_view Reason = HttpReason(Code);
  if (!Reason.empty()) Head.append(" ").append(Reason);
  Head += "\r\n";
  if (!Request.Protocol.empty()) {
    std::vector<std::string>& Lines = Request.Headers;
    Lines.push_back("Content-length: " + std::to_string(Body.size()));
    if (Request.Close) Lines.push_back("Connection: close");
    Lines.push_back("Date: " + HttpDate(std::time(nullptr)));
    Lines.push_back(std::string("Server: ") + HttpServerName);
    Lines.emplace_back();
    for (const std::string& Line : Lines) Head.append(Line).append("\r\n");
  }
  // One send for a small reply, so that it leaves in one segment.
  if (Body.size() <= 16384) {
    Head += Body;
    Body.clear();
  }
  if (!Socket.SendString(Head)) return false;
  return Body.empty() || Socket.SendString(Body);
}

void THttpClientServeThread::CloseGracefully() {
  // A close with unread data would reset the connection and could cut off
  // the reply at the peer; so the peer gets our end first and a moment to
  // close its own.
  if (Socket.Handle() >= 0) ::shutdown(Socket.Handle(), SHUT_WR);
  const auto Deadline = Clock::now() + std::chrono::milliseconds(DrainMs);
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
  if (!FSocket.BindListen(IP, Port)) {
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

std::size_t THttpServerThread::ConnectionCount() {
  std::lock_guard<std::mutex> Guard(FConnLock);
  return std::size_t(std::count_if(FConnections.begin(), FConnections.end(),
                                   [](const auto& C) { return !C->Finished(); }));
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

void THttpServerThread::Execute() {
  while (!FStop.load()) {
    if (OnTick) OnTick();
    if (FStop.load()) break;
    const int Handle = FSocket.Accept(AcceptWaitMs);
    Reap();
    if (Handle < 0) {
      if (FStop.load() || FSocket.IsShutdown()) break;
      if (FSocket.LastError() != SockTimeout) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    if (ConnectionCount() >= MaxConnections) {
      ::close(Handle);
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

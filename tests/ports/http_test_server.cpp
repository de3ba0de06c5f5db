/*
 * Runs a loopback HTTP server for tests, with one thread accepting and one more for each
 * connection. A connection thread reads a request, records it, wakes waiting tests, asks the
 * handler and sends the reply, then reads the next request from the same socket. FConnLock covers
 * the connection list, FLock the recorded requests and the waits on FChanged. Stop ends the accept
 * thread first, then the connections.
 */
#include "ports/http_test_server.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include <unistd.h>

namespace {

std::string Lower(std::string Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return char(std::tolower(C)); });
  return Text;
}

std::string Trim(const std::string& Text) {
  const auto B = Text.find_first_not_of(" \t");
  if (B == std::string::npos) return {};
  const auto E = Text.find_last_not_of(" \t");
  return Text.substr(B, E - B + 1);
}

}  // namespace

THTTPTestServer::THTTPTestServer(THandler Handler) : FHandler(std::move(Handler)) {
  // If binding fails, the port stays 0, so Ok() is false and no thread starts.
  if (!FListener.BindListen("127.0.0.1", "0")) return;
  FPort = FListener.LocalAddress().Port;
  FAcceptThread = std::thread([this] { AcceptLoop(); });
}

THTTPTestServer::~THTTPTestServer() { Stop(); }

std::unique_ptr<THTTPTestServer> THTTPTestServer::Answering(std::string Body) {
  return std::make_unique<THTTPTestServer>([Body](const THTTPRequest&) { return THTTPResponse{200, Body}; });
}

std::string THTTPTestServer::URL(const std::string& Path) const {
  return "http://127.0.0.1:" + std::to_string(FPort) + Path;
}

void THTTPTestServer::Stop() {
  FStop.store(true);
  FListener.Shutdown();
  // Once the accept thread has ended, no connection can join the list after the swap below.
  if (FAcceptThread.joinable()) FAcceptThread.join();
  std::vector<std::unique_ptr<TConnection>> Conns;
  {
    std::lock_guard<std::mutex> Guard(FConnLock);
    Conns.swap(FConns);
  }
  // Shutting down every socket before the first join lets all blocked reads end together, instead
  // of one connection at a time.
  for (auto& C : Conns) C->Socket.Shutdown();
  for (auto& C : Conns)
    if (C->Thread.joinable()) C->Thread.join();
}

void THTTPTestServer::AcceptLoop() {
  while (!FStop.load()) {
    const int H = FListener.Accept(-1);
    if (H < 0) {
      if (FListener.IsShutdown()) break;
      continue;
    }
    std::lock_guard<std::mutex> Guard(FConnLock);
    // Stop may have set the flag while Accept was returning; the new socket is then closed without
    // getting a thread.
    if (FStop.load()) {
      ::close(H);
      break;
    }
    auto C = std::make_unique<TConnection>();
    C->Socket.Adopt(H);
    // The pointer stays valid as the list grows, since the vector moves only the unique_ptr and
    // not the connection.
    TConnection* Raw = C.get();
    FConns.push_back(std::move(C));
    ++FConnections;
    Raw->Thread = std::thread([this, Raw] { Serve(*Raw); });
  }
}

bool THTTPTestServer::ReadRequest(TTCPBlockSocket& S, THTTPRequest& Request) {
  const std::string First = S.RecvString(-1);
  if (S.LastError() != SockNoError) return false;
  // "GET /a HTTP/1.1" has its spaces at 3 and 6, so the target is the 2 characters from 4, "/a".
  // With no space, Sp1 + 1 wraps to 0 and the second search fails too.
  const auto Sp1 = First.find(' ');
  const auto Sp2 = First.find(' ', Sp1 + 1);
  if (Sp1 == std::string::npos || Sp2 == std::string::npos) return false;
  Request.Method = First.substr(0, Sp1);
  Request.Target = First.substr(Sp1 + 1, Sp2 - Sp1 - 1);
  for (;;) {
    const std::string Line = S.RecvString(-1);
    if (S.LastError() != SockNoError) return false;
    if (Line.empty()) break;
    const auto Colon = Line.find(':');
    if (Colon == std::string::npos) continue;
    Request.Headers[Lower(Line.substr(0, Colon))] = Trim(Line.substr(Colon + 1));
  }
  // The lower-case key matches whatever case the client sent, because names are stored through
  // Lower. Without this header the body stays empty.
  const auto Length = Request.Headers.find("content-length");
  if (Length != Request.Headers.end()) {
    const std::size_t N = std::stoul(Length->second);
    Request.Body = S.RecvBufferStr(N, -1);
    if (S.LastError() != SockNoError) return false;
  }
  return true;
}

void THTTPTestServer::Serve(TConnection& C) {
  for (;;) {
    THTTPRequest Request;
    if (!ReadRequest(C.Socket, Request)) break;
    {
      // Recorded before the handler runs, so a test can wait for a request that is never answered.
      std::lock_guard<std::mutex> Guard(FLock);
      FRequests.push_back(Request);
    }
    FChanged.notify_all();
    const THTTPResponse R = FHandler ? FHandler(Request) : THTTPResponse{0, {}};
    if (R.Status == 0) {
      // Never answers: waits until the client gives up or the server stops.
      C.Socket.RecvPacket(-1);
      while (C.Socket.LastError() == SockNoError) C.Socket.RecvPacket(-1);
      break;
    }
    const std::string Head = "HTTP/1.1 " + std::to_string(R.Status) + " X\r\nContent-Type: text/plain\r\n" +
                             "Content-Length: " + std::to_string(R.Body.size()) + "\r\n\r\n";
    if (!C.Socket.SendString(Head + R.Body)) break;
  }
  {
    // Counted under FLock so that WaitForClosed can't miss the wake-up between testing its
    // condition and going to sleep.
    std::lock_guard<std::mutex> Guard(FLock);
    ++FClosed;
  }
  FChanged.notify_all();
}

std::vector<THTTPRequest> THTTPTestServer::Requests() const {
  std::lock_guard<std::mutex> Guard(FLock);
  return FRequests;
}

std::size_t THTTPTestServer::RequestCount() const {
  std::lock_guard<std::mutex> Guard(FLock);
  return FRequests.size();
}

bool THTTPTestServer::WaitForRequests(std::size_t Count, int TimeoutMs) const {
  std::unique_lock<std::mutex> Guard(FLock);
  return FChanged.wait_for(Guard, std::chrono::milliseconds(TimeoutMs), [&] { return FRequests.size() >= Count; });
}

bool THTTPTestServer::WaitForClosed(int Count, int TimeoutMs) const {
  std::unique_lock<std::mutex> Guard(FLock);
  return FChanged.wait_for(Guard, std::chrono::milliseconds(TimeoutMs), [&] { return FClosed.load() >= Count; });
}

#include "ports/uTCPServerPort.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "core/uDataLossNotify.h"
#include "ports/uCommandFramer.h"
#include "ports/uNetReceive.h"
#include "ports/uSendWithin.h"

namespace uTCPServerPort {

namespace {

TTCPBlockSocket& Adopted(TTCPBlockSocket& Socket, int Handle) {
  Socket.Adopt(Handle);
  return Socket;
}

}  // namespace

TTCPThread::TTCPThread(TTCPServer* Owner, int AcceptedHandle)
    : Port(Owner),
      LocalAddress(Adopted(Socket, AcceptedHandle).LocalAddress()),
      RemoteAddress(Socket.RemoteAddress()) {}

TTCPThread::~TTCPThread() {
  RequestStop();
  Join();
  Socket.Abort();
}

void TTCPThread::Start() {
  if (Worker.joinable() || StopFlag.load()) return;
  Worker = std::thread([this] { Execute(); });
}

void TTCPThread::RequestStop() {
  StopFlag.store(true);
  Socket.Shutdown();
}

void TTCPThread::Join() {
  if (Worker.joinable()) Worker.join();
}

void TTCPThread::Execute() {
  // The peer's bytes are one stream: a command may come in several reads.
  TCommandFramer Framer;
  while (!StopFlag.load(std::memory_order_relaxed)) {
    const std::string Data = Socket.RecvPacket(ReceiveTimeoutMs);
    const int32_t Error = Socket.LastError();
    LastError.store(Error);
    if (Error == SockTimeout) continue;
    // The peer closed or reset the connection, or we were stopped.
    if (Error != SockNoError) break;
    ReceiveStream(*Port, Framer, Data);
  }
  ReceiveEnded(*Port);
  Done.store(true);
}

void TTCPThread::Send(std::string_view Text) {
  if (StopFlag.load(std::memory_order_relaxed)) return;
  // A peer that does not take the whole command in time is out of step: drop
  // it, so that it is never waited for again. The command is lost to it.
  const int Error = SendWithin(Socket, Text, TTCPServer::SendTimeoutMs);
  if (Error == SockNoError) return;
  if (Error == SockTimeout) DataLossNotify.SetSendLoss(nullptr);
  RequestStop();
}

}  // namespace uTCPServerPort

// ---------------------------------------------------------------- listener

TTCPScanner::TTCPScanner(TTCPServer* Owner) : Port(Owner) {}

TTCPScanner::~TTCPScanner() { Stop(); }

void TTCPScanner::Connect() {
  // Closing an accepted peer resets the connection at once.
  const bool Ok = Socket.SetLinger(true, 0) && Socket.BindListen(Port->LocalIP, Port->LocalPort);
  Port->Connected.store(Ok);
}

void TTCPScanner::Start() {
  if (Worker.joinable() || StopFlag.load()) return;
  Worker = std::thread([this] { Execute(); });
}

void TTCPScanner::Stop() {
  StopFlag.store(true);
  Socket.Shutdown();
  if (Worker.joinable()) Worker.join();
  Socket.Abort();
  Port->Connected.store(false);
}

void TTCPScanner::Execute() {
  while (!StopFlag.load(std::memory_order_relaxed)) {
    const int Handle = Socket.Accept(AcceptWaitMs);
    Port->ReapClients();
    if (Handle < 0) {
      if (StopFlag.load() || Socket.IsShutdown()) break;
      // Out of handles and the like: do not spin while it lasts.
      if (Socket.LastError() != SockTimeout) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    if (StopFlag.load()) {
      ::close(Handle);
      break;
    }
    Port->AddClient(Handle);
  }
  ReceiveEnded(*Port);
}

// ---------------------------------------------------------------- port

TTCPServer::TTCPServer() {
  Section = TFileLoad::SetNamed(TCPServerSectionName);
  if (Hooks.CreateBox) Hooks.CreateBox(*this);
}

TTCPServer::~TTCPServer() {
  if (Hooks.FreeBox) Hooks.FreeBox(*this);
  Disconnect();
}

void TTCPServer::RegisterSection() {
  TFLSet::Create(TCPServerSectionName, [] { return static_cast<TFLObject*>(TTCPServer::NewPort()); });
  AddDisabledEntry();
  TFLEString::Create("ip")->Bind<TTCPServer>(&TTCPServer::GetLocalIP, &TTCPServer::SetLocalIP);
  TFLEString::Create("port")->Bind<TTCPServer>(&TTCPServer::GetLocalPort, &TTCPServer::SetLocalPort);
  AddFilterEntries();
}

std::vector<std::string> TTCPServer::ListLocalAddresses() { return ::ListLocalAddresses(); }

void TTCPServer::Connect() {
  if (Connected.load()) return;
  if (!Scanner) {
    Scanner = std::make_unique<TTCPScanner>(this);
    Scanner->Connect();
  }
  TLXPort::Connect();
}

void TTCPServer::Disconnect() {
  Connected.store(false);
  if (!Scanner) return;
  // No new peer after this; then every peer's thread ends before its socket closes.
  Scanner->Stop();
  Scanner.reset();
  StopClients();
}

void TTCPServer::StartReceive() {
  if (Scanner && Connected.load()) Scanner->Start();
}

void TTCPServer::Send(const std::string& Text) {
  if (!Connected.load()) return;
  std::lock_guard<std::mutex> Guard(ClientLock);
  for (const auto& Client : Clients)
    if (!Client->Finished()) Client->Send(Text);
}

std::string TTCPServer::GetDescription() { return "TCP Server on " + LocalIP + " /" + LocalPort; }

std::size_t TTCPServer::ClientCount() {
  std::lock_guard<std::mutex> Guard(ClientLock);
  return std::size_t(std::count_if(Clients.begin(), Clients.end(), [](const auto& C) { return !C->Finished(); }));
}

TSocketAddress TTCPServer::ListenAddress() { return Scanner ? Scanner->Socket.LocalAddress() : TSocketAddress{}; }

void TTCPServer::AddClient(int AcceptedHandle) {
  std::lock_guard<std::mutex> Guard(ClientLock);
  const auto Live = std::count_if(Clients.begin(), Clients.end(), [](const auto& C) { return !C->Finished(); });
  if (std::size_t(Live) >= MaxClients) {
    // Refused: the inherited zero linger resets the connection.
    ::close(AcceptedHandle);
    return;
  }
  Clients.push_back(std::make_unique<uTCPServerPort::TTCPThread>(this, AcceptedHandle));
  Clients.back()->Start();
}

void TTCPServer::ReapClients() {
  std::vector<std::unique_ptr<uTCPServerPort::TTCPThread>> Ended;
  {
    std::lock_guard<std::mutex> Guard(ClientLock);
    for (auto It = Clients.begin(); It != Clients.end();) {
      if ((*It)->Finished()) {
        Ended.push_back(std::move(*It));
        It = Clients.erase(It);
      } else {
        ++It;
      }
    }
  }
  // Their threads have left their loops: joining them is quick.
  Ended.clear();
}

void TTCPServer::StopClients() {
  std::vector<std::unique_ptr<uTCPServerPort::TTCPThread>> All;
  {
    std::lock_guard<std::mutex> Guard(ClientLock);
    All.swap(Clients);
  }
  for (const auto& Client : All) Client->RequestStop();
  // Each destructor joins its thread before closing the socket.
  All.clear();
}

#include "ports/uTCPConnectionPort.h"

#include <chrono>

#include "core/uCloseRequest.h"
#include "core/uHook.h"
#include "ports/uCommandFramer.h"
#include "ports/uNetReceive.h"
#include "ports/uSendWithin.h"

namespace uTCPConnectionPort {

TTCPThread::TTCPThread(TTCPConnection* Owner)
    : Port(Owner),
      LocalIP(Owner->LocalIP),
      LocalPort(Owner->LocalPort),
      ClientIP(Owner->ClientIP),
      ClientPort(Owner->ClientPort),
      AutoReconnect(Owner->AutoReconnect) {}

TTCPThread::~TTCPThread() {
  StopAndJoin();
  std::lock_guard<std::mutex> Guard(SocketMutex);
  Socket.reset();
}

void TTCPThread::DoReconnect(bool& OK, const std::atomic<bool>* Stop) {
  OK = false;
  {
    // Abort the old connection (reset, so the local port is free for the
    // bind below); a send waiting on it has finished by now.
    std::lock_guard<std::mutex> Guard(SocketMutex);
    if (Socket) Socket->ShutdownAbortive();
    Socket.reset();
  }
  auto Fresh = std::make_unique<TTCPBlockSocket>();
  // One time-out for the whole attempt, the lookups of names included; it
  // ends early when the port is closed meanwhile.
  const auto Limit = Fresh->WaitLimit(ConnectTimeoutMs, Stop ? Stop : &StopFlag);
  const bool Made = Fresh->Bind(LocalIP, LocalPort, Limit) && Fresh->Connect(ClientIP, ClientPort, Limit);
  LastError.store(Fresh->LastError());
  if (!Made) return;
  std::lock_guard<std::mutex> Guard(SocketMutex);
  if (StopFlag.load()) return;
  Socket = std::move(Fresh);
  OK = true;
}

void TTCPThread::Start() {
  if (Worker.joinable() || StopFlag.load()) return;
  Worker = std::thread([this] { Execute(); });
}

void TTCPThread::StopAndJoin() {
  {
    std::lock_guard<std::mutex> Guard(SocketMutex);
    StopFlag.store(true);
    // No graceful close: it would hold the fixed local port in TIME_WAIT
    // for a minute, and a connect right after a disconnect would fail.
    if (Socket) Socket->ShutdownAbortive();
  }
  if (Worker.joinable()) Worker.join();
}

void TTCPThread::Pause(int Ms) {
  const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
  while (!StopFlag.load() && std::chrono::steady_clock::now() < Until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void TTCPThread::Execute() {
  // One byte stream per connection: a command may come in several reads,
  // and a new connection starts afresh.
  TCommandFramer Framer;
  while (!StopFlag.load(std::memory_order_relaxed)) {
    if (NeedReconnect.load()) {
      bool OK = false;
      DoReconnect(OK);
      if (!OK) {
        Pause(ReconnectPauseMs);
        continue;
      }
      Framer = TCommandFramer();
      NeedReconnect.store(false);
      ++Reconnects;
    }
    // Only this thread replaces Socket, so reading it here needs no lock.
    TTCPBlockSocket* S = Socket.get();
    if (!S) {
      NeedReconnect.store(true);
      if (!AutoReconnect) break;
      continue;
    }
    const std::string Data = S->RecvPacket(ReceiveTimeoutMs);
    const int32_t Error = S->LastError();
    LastError.store(Error);
    if (Error == SockTimeout) continue;
    if (Error == SockNoError) {
      ReceiveStream(*Port, Framer, Data);
      continue;
    }
    if (StopFlag.load()) break;
    // The peer closed or reset the connection, or a send gave it up.
    NeedReconnect.store(true);
    if (!AutoReconnect) break;
  }
  ReceiveEnded(*Port);
}

void TTCPThread::Send(std::string_view Text) {
  std::lock_guard<std::mutex> Guard(SocketMutex);
  if (StopFlag.load(std::memory_order_relaxed) || !Socket || NeedReconnect.load()) return;
  const int Error = SendWithin(*Socket, Text, TTCPConnection::SendTimeoutMs);
  // Some of the command may be out: the peer would misread what follows.
  if (Error == SockTimeout) Socket->ShutdownAbortive();
}

TSocketAddress TTCPThread::LocalAddress() {
  std::lock_guard<std::mutex> Guard(SocketMutex);
  return Socket ? Socket->LocalAddress() : TSocketAddress{};
}

}  // namespace uTCPConnectionPort

// ---------------------------------------------------------------- port

TTCPConnection::TTCPConnection() {
  Section = TFileLoad::SetNamed(TCPConnectionSectionName);
  CallIfSet(Hooks.CreateBox, *this);
}

TTCPConnection::~TTCPConnection() {
  CallIfSet(Hooks.FreeBox, *this);
  Disconnect();
}

void TTCPConnection::RegisterSection() {
  TFLSet::Create(TCPConnectionSectionName, [] { return static_cast<TFLObject*>(TTCPConnection::NewPort()); });
  AddDisabledEntry();
  TFLEString::Create("ip")->Bind<TTCPConnection>(&TTCPConnection::GetLocalIP, &TTCPConnection::SetLocalIP);
  TFLEString::Create("port")->Bind<TTCPConnection>(&TTCPConnection::GetLocalPort, &TTCPConnection::SetLocalPort);
  TFLEString::Create("clientIp")->Bind<TTCPConnection>(&TTCPConnection::GetClientIP, &TTCPConnection::SetClientIP);
  TFLEString::Create("clientPort")
      ->Bind<TTCPConnection>(&TTCPConnection::GetClientPort, &TTCPConnection::SetClientPort);
  TFLEBool::Create<TTCPConnection>("autoReconnect", &TTCPConnection::GetAutoReconnect,
                                   &TTCPConnection::SetAutoReconnect);
  AddFilterEntries();
}

std::vector<std::string> TTCPConnection::ListLocalAddresses() { return ::ListLocalAddresses(); }

void TTCPConnection::Connect() {
  if (Connected.load()) return;
  ConnectCutShort = false;
  if (!Thread) {
    auto T = std::make_unique<uTCPConnectionPort::TTCPThread>(this);
    bool Ok = false;
    // The GUI thread waits here, up to the connect's time-out for a peer
    // that does not answer; the program's end cuts the wait short. The
    // port's own thread, once it runs, does not look at the close.
    T->DoReconnect(Ok, TCloseRequest::Flag());
    ConnectCutShort = !Ok && T->LastError.load() == SockAborted;
    T->NeedReconnect.store(!Ok);
    std::lock_guard<std::mutex> Guard(SendMutex);
    Thread = std::move(T);
    // With automatic reconnect the thread keeps trying.
    Connected.store(Ok || AutoReconnect);
  }
  TLXPort::Connect();
}

void TTCPConnection::Disconnect() {
  std::lock_guard<std::mutex> Guard(SendMutex);
  Connected.store(false);
  if (!Thread) return;
  // The thread ends before the socket is closed (the destructor does both).
  Thread->StopAndJoin();
  Thread.reset();
}

void TTCPConnection::StartReceive() {
  if (Thread && Connected.load()) Thread->Start();
}

bool TTCPConnection::HasFailed() {
  if (AutoReconnect || !Thread) return false;
  return Thread->NeedReconnect.load();
}

void TTCPConnection::Send(const std::string& Text) {
  std::lock_guard<std::mutex> Guard(SendMutex);
  if (Connected.load() && Thread) Thread->Send(Text);
}

std::string TTCPConnection::GetDescription() { return "TCP " + ClientIP + " /" + ClientPort; }

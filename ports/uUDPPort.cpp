/*
 * Runs a UDP port as a pair: the port object opens and closes the socket, while a worker thread
 * receives on it. Connect binds and sets the peer, StartReceive then launches the worker, and
 * incoming datagrams go through a command framer into ReceiveChunk. Outgoing text passes from
 * TUDPPort::Send through TUDPThread::Send to the socket. SendMutex keeps a send from meeting a
 * thread object that Disconnect is destroying.
 */
#include "ports/uUDPPort.h"

#include <chrono>

#include "core/uCloseRequest.h"
#include "core/uHook.h"
#include "ports/uCommandFramer.h"
#include "ports/uNetReceive.h"

// ---------------------------------------------------------------- thread

TUDPThread::TUDPThread(TUDPPort* Owner) : Port(Owner) {}

TUDPThread::~TUDPThread() { StopAndJoin(); }

void TUDPThread::Start() {
  // StopFlag is never reset, so a stopped object cannot run again; reopening takes the new one
  // that Connect makes after Disconnect.
  if (Worker.joinable() || StopFlag.load()) return;
  Worker = std::thread([this] { Execute(); });
}

void TUDPThread::StopAndJoin() {
  // The flag goes up before the shutdown, so a receive that wakes with an error finds it set and
  // the loop ends without another sleep.
  StopFlag.store(true);
  Socket.Shutdown();
  if (Worker.joinable()) Worker.join();
}

void TUDPThread::Execute() {
  TCommandFramer Framer;
  while (!StopFlag.load(std::memory_order_relaxed)) {
    // From any sender: a device may answer from another address, and
    // several may report to one port.
    const std::string Data = Socket.RecvPacket(ReceiveTimeoutMs);
    const int32_t Error = Socket.LastError();
    LastError.store(Error);
    if (Error != SockNoError) {
      if (StopFlag.load()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(IdleSleepMs));
      continue;
    }
    ReceiveChunk(*Port, Framer, Data);
  }
  ReceiveEnded(*Port);
}

void TUDPThread::Send(std::string_view Text) {
  if (StopFlag.load(std::memory_order_relaxed)) return;
  Socket.SendString(Text);
}

// ---------------------------------------------------------------- port

TUDPPort::TUDPPort() {
  Section = TFileLoad::SetNamed(UDPPortSectionName);
  CallIfSet(Hooks.CreateBox, *this);
}

TUDPPort::~TUDPPort() {
  CallIfSet(Hooks.FreeBox, *this);
  Disconnect();
}

void TUDPPort::RegisterSection() {
  TFLSet::Create(UDPPortSectionName, [] { return static_cast<TFLObject*>(TUDPPort::NewPort()); });
  AddDisabledEntry();
  TFLEString::Create("ip")->Bind<TUDPPort>(&TUDPPort::GetLocalIP, &TUDPPort::SetLocalIP);
  TFLEString::Create("port")->Bind<TUDPPort>(&TUDPPort::GetLocalPort, &TUDPPort::SetLocalPort);
  TFLEString::Create("clientIp")->Bind<TUDPPort>(&TUDPPort::GetClientIP, &TUDPPort::SetClientIP);
  TFLEString::Create("clientPort")->Bind<TUDPPort>(&TUDPPort::GetClientPort, &TUDPPort::SetClientPort);
  AddFilterEntries();
}

// The leading :: picks the free function; without it this method would call itself.
std::vector<std::string> TUDPPort::ListLocalAddresses() { return ::ListLocalAddresses(); }

void TUDPPort::Connect() {
  if (Connected.load()) return;
  ConnectCutShort = false;
  if (!Thread) {
    auto T = std::make_unique<TUDPThread>(this);
    // Host names are looked up within one time-out; the program's end cuts
    // the wait short.
    const auto Limit = T->Socket.WaitLimit(TBlockSocket::LookupTimeoutMs, TCloseRequest::Flag());
    // One limit covers both calls, and SetRemote is skipped when Bind fails. SendMutex is not held
    // yet: a Send meanwhile sees Connected false and returns.
    const bool Ok = T->Socket.Bind(LocalIP, LocalPort, Limit) && T->Socket.SetRemote(ClientIP, ClientPort, Limit);
    ConnectCutShort = !Ok && T->Socket.LastError() == SockAborted;
    std::lock_guard<std::mutex> Guard(SendMutex);
    Thread = std::move(T);
    Connected.store(Ok);
  }
  TLXPort::Connect();
}

void TUDPPort::Disconnect() {
  // Held through the join, so code run by the worker must not call Send or Disconnect of this
  // port: each side would wait for the other.
  std::lock_guard<std::mutex> Guard(SendMutex);
  Connected.store(false);
  if (!Thread) return;
  // The thread ends before its socket is closed.
  Thread->StopAndJoin();
  Thread->Socket.Abort();
  Thread.reset();
}

void TUDPPort::StartReceive() {
  if (Thread && Connected.load()) Thread->Start();
}

void TUDPPort::Send(const std::string& Text) {
  std::lock_guard<std::mutex> Guard(SendMutex);
  if (Connected.load() && Thread) Thread->Send(Text);
}

std::string TUDPPort::GetDescription() { return "UDP " + ClientIP + " /" + ClientPort; }

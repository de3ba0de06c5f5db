#include "ports/uURLPort.h"

#include <chrono>

#include "core/uCloseRequest.h"
#include "core/uDataLossNotify.h"
#include "core/uHook.h"
#include "ports/uCommandFramer.h"
#include "ports/uNetReceive.h"

std::string TrimURL(std::string_view Text) {
  const auto Blank = [](char C) { return static_cast<unsigned char>(C) <= 32; };
  while (!Text.empty() && Blank(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && Blank(Text.back())) Text.remove_suffix(1);
  return std::string(Text);
}

// ---------------------------------------------------------------- thread

TURLThread::TURLThread(TURLPort* Owner, const std::string& URL, int TimeoutMs)
    : Port(Owner), FURL(URL), FTimeoutMs(TimeoutMs) {
  Queue.OnFull = [](TBufferBase* Sender) { DataLossNotify.SetSendLoss(Sender); };
  HTTP.SetBodyLimit(BodyScanLimit);
}

TURLThread::~TURLThread() { StopAndJoin(); }

void TURLThread::Start() {
  if (Worker.joinable() || StopFlag.load()) return;
  Worker = std::thread([this] { Execute(); });
}

void TURLThread::StopAndJoin() {
  StopFlag.store(true);
  HTTP.Abort();
  if (Worker.joinable()) Worker.join();
}

void TURLThread::Send(const std::string& Text) {
  if (!StopFlag.load(std::memory_order_relaxed)) Queue.Add(Text);
}

void TURLThread::Execute() {
  TCommandFramer Framer;
  while (!StopFlag.load(std::memory_order_relaxed)) {
    bool OK = false;
    if (!Queue.Swap(OK)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(IdleSleepMs));
      continue;
    }
    std::string Command;
    while (!StopFlag.load(std::memory_order_relaxed) && Queue.Get(Command, OK)) {
      // A failed or timed-out POST loses its command; the port stays open.
      if (!HTTP.Post(FURL, Command, FTimeoutMs)) continue;
      if (!HTTP.Document().empty()) ReceiveChunk(*Port, Framer, HTTP.Document(), false);
    }
    // One packet mark for the whole batch.
    ReceivePacketMark(*Port);
  }
  ReceiveEnded(*Port);
}

// ---------------------------------------------------------------- port

TURLPort::TURLPort() {
  Section = TFileLoad::SetNamed(URLPortSectionName);
  CallIfSet(Hooks.CreateBox, *this);
}

TURLPort::~TURLPort() {
  CallIfSet(Hooks.FreeBox, *this);
  Disconnect();
}

void TURLPort::RegisterSection() {
  TFLSet::Create(URLPortSectionName, [] { return static_cast<TFLObject*>(TURLPort::NewPort()); });
  AddDisabledEntry();
  TFLEString::Create("url")->Bind<TURLPort>(&TURLPort::GetURL, &TURLPort::SetURL);
  TFLEInteger::Create("timeout")->Bind<TURLPort>(&TURLPort::GetTimeout, &TURLPort::SetTimeout);
  TFLEString::Create("username")->Bind<TURLPort>(&TURLPort::GetUserName, &TURLPort::SetUserName);
  TFLEString::Create("passwort")->Bind<TURLPort>(&TURLPort::GetPassword, &TURLPort::SetPassword);
  AddFilterEntries();
}

void TURLPort::Connect() {
  if (Connected.load()) return;
  ConnectCutShort = false;
  URL = TrimURL(URL);
  // No URL: the port stays closed and its indicator untouched.
  if (URL.empty()) return;
  if (!Thread) {
    auto T = std::make_unique<TURLThread>(this, URL, Timeout);
    T->HTTP.SetCredentials(UserName, Password);
    // Any HTTP answer within the limit opens the port, whatever its status.
    // The GUI thread waits here, the host name's lookup included; the
    // program's end cuts the wait short. The posts do not look at the close:
    // the disconnect ends them.
    const bool Ok = T->HTTP.Get(URL, ConnectTestTimeoutMs, TCloseRequest::Flag());
    ConnectCutShort = !Ok && T->HTTP.LastAborted();
    std::lock_guard<std::mutex> Guard(SendMutex);
    Thread = std::move(T);
    Connected.store(Ok);
  }
  TLXPort::Connect();
}

void TURLPort::Disconnect() {
  std::lock_guard<std::mutex> Guard(SendMutex);
  Connected.store(false);
  if (!Thread) return;
  Thread->StopAndJoin();
  Thread.reset();
}

void TURLPort::StartReceive() {
  if (Thread && Connected.load()) Thread->Start();
}

void TURLPort::Send(const std::string& Text) {
  std::lock_guard<std::mutex> Guard(SendMutex);
  if (Connected.load() && Thread) Thread->Send(Text);
}

std::string TURLPort::GetDescription() { return "URL " + URL; }

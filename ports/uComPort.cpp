#include "ports/uComPort.h"

#include <chrono>

#include "core/uDataLossNotify.h"
#include "core/uHook.h"
#include "core/uTerminal.h"
#include "ports/uCommandFramer.h"
#include "ports/uPortMonitor.h"

// ---------------------------------------------------------------- thread

TComThread::TComThread(TComPort* Owner, std::unique_ptr<SerialLine> Line) : Port(Owner), Serial(std::move(Line)) {}

TComThread::~TComThread() { StopAndJoin(); }

void TComThread::Start() {
  if (Worker.joinable() || StopFlag.load()) return;
  Worker = std::thread([this] { Execute(); });
}

void TComThread::StopAndJoin() {
  {
    // Under the mutex, so that a waiter cannot miss the wake-up.
    std::lock_guard<std::mutex> Guard(LineMutex);
    StopFlag.store(true);
  }
  // The reader wakes within its receive time-out; a writer waiting for the
  // line gives up.
  LineFree.notify_all();
  if (Worker.joinable()) Worker.join();
}

bool TComThread::TakeLine(TLineUser User) {
  std::unique_lock<std::mutex> Guard(LineMutex);
  if (User == luWriter) ++WritersWaiting;
  LineFree.wait(Guard,
                [&] { return StopFlag.load() || (LineUser == luNone && (User == luWriter || WritersWaiting == 0)); });
  if (User == luWriter) --WritersWaiting;
  if (StopFlag.load()) return false;
  LineUser = User;
  return true;
}

void TComThread::GiveLine() {
  bool Wake = false;
  {
    std::lock_guard<std::mutex> Guard(LineMutex);
    // The reader waits only behind a writer; nobody needs waking after a
    // read unless a writer is queued.
    Wake = LineUser == luWriter || WritersWaiting > 0;
    LineUser = luNone;
  }
  if (Wake) LineFree.notify_all();
}

std::optional<uint8_t> TComThread::ReadChar() {
  for (;;) {
    if (!TakeLine(luReader)) return std::nullopt;
    const std::optional<uint8_t> B = Serial->RecvByte(ReadTimeoutMs);
    const int32_t Error = Serial->LastError();
    GiveLine();
    LastError.store(Error);
    if (Error == SerialLine::ErrNone && B) {
      if (Port->Monitor.load(std::memory_order_relaxed)) PortMonitor.AddChar(*B);
      return B;
    }
    if (Error == SerialLine::ErrTimeout) continue;
    // Hang-up, end of file or I/O error: the line reports 5 for all of them.
    Failed.store(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(ErrorPauseMs));
    return std::nullopt;
  }
}

void TComThread::Execute() {
  TCommandFramer Framer;
  while (!StopFlag.load(std::memory_order_relaxed)) {
    const std::optional<uint8_t> B = ReadChar();
    if (!B) {
      Framer.Drop();
      continue;
    }
    if (!Framer.Put(*B)) continue;
    const bool OK = Terminal != nullptr && Terminal->ProcessCommand(Framer.Frame(), Port, Framer.Notify());
    if (Port->Monitor.load(std::memory_order_relaxed)) PortMonitor.AddCommand("'" + Framer.Frame() + "'", OK);
  }
  if (Port->Monitor.load()) PortMonitor.AddCloseMark();
}

void TComThread::Send(const std::string& Text) {
  // Waiting once for a device that does not read is enough: the transmit
  // thread serves every port, and Disconnect waits for it.
  if (SendFailed.load()) {
    DataLossNotify.SetSendLoss(nullptr);
    return;
  }
  if (!TakeLine(luWriter)) return;
  // Other write errors are not looked at: a dead line shows through the reader.
  const bool TimedOut = !Serial->SendString(Text) && Serial->LastError() == SerialLine::ErrTimeout;
  GiveLine();
  if (!TimedOut) return;
  SendFailed.store(true);
  DataLossNotify.SetSendLoss(nullptr);
}

// ---------------------------------------------------------------- port

TComPort::TComPort() {
  Section = TFileLoad::SetNamed(ComPortSectionName);
  CallIfSet(Hooks.CreateBox, *this);
}

TComPort::~TComPort() {
  CallIfSet(Hooks.FreeBox, *this);
  Disconnect();
}

void TComPort::RegisterSection() {
  TFLSet::Create(ComPortSectionName, [] { return static_cast<TFLObject*>(TComPort::NewPort()); });
  AddDisabledEntry();
  TFLEString::Create("port")->Bind<TComPort>(&TComPort::GetPortName, &TComPort::SetPortName);
  TFLEInteger::Create("baudrate")->Bind<TComPort>(&TComPort::GetBaudrate, &TComPort::SetBaudrate);
  TFLEInteger::Create("databit")->Bind<TComPort>(&TComPort::GetDatabits, &TComPort::SetDatabits);
  TFLEString::Create("parity")->Bind<TComPort>(&TComPort::GetParityText, &TComPort::SetParityText);
  TFLEInteger::Create("stopbit")->Bind<TComPort>(&TComPort::GetStopbits, &TComPort::SetStopbits);
  AddFilterEntries();
}

std::vector<std::string> TComPort::ListDevices(const std::string& SysRoot, const std::string& Dev) {
  return ListSerialDevices(SysRoot, Dev);
}

void TComPort::Connect() {
  if (Connected.load()) return;
  if (!Thread) {
    auto Line = std::make_unique<SerialLine>();
    if (Line->Open(PortName) && Line->Config(Baudrate, Databits, Parity, Stopbits))
      std::this_thread::sleep_for(std::chrono::milliseconds(OpenSettleMs));
    const bool Ok = Line->LastError() == SerialLine::ErrNone;
    Thread = std::make_unique<TComThread>(this, std::move(Line));
    Connected.store(Ok);
  }
  TLXPort::Connect();
}

void TComPort::Disconnect() {
  std::lock_guard<std::mutex> Guard(SendMutex);
  Connected.store(false);
  if (!Thread) return;
  // Stop and join the reader first; only then close and free the line.
  Thread->StopAndJoin();
  // What a device that stopped reading left queued would hold up the close
  // until the driver gives up on it (often half a minute).
  if (Thread->SendFailed.load()) Thread->Serial->DiscardOutput();
  Thread->Serial->Close();
  Thread.reset();
}

void TComPort::StartReceive() {
  if (Thread && Connected.load()) Thread->Start();
}

bool TComPort::HasFailed() {
  if (!Thread) return false;
  return Thread->Failed.load() || Thread->Serial->LastError() == SerialLine::ErrIO;
}

void TComPort::Send(const std::string& Text) {
  std::lock_guard<std::mutex> Guard(SendMutex);
  if (Connected.load() && Thread) Thread->Send(Text);
}

std::string TComPort::GetDescription() { return PortName + " | " + std::to_string(Baudrate); }

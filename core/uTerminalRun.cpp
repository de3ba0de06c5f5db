// The run-time half of the channel store: connect and disconnect, the two
// GUI-thread timers, the transmit thread and the status shown for them.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <string>
#include <utility>

#include "core/uCloseRequest.h"
#include "core/uDataLossNotify.h"
#include "core/uHook.h"
#include "core/uInterpreter.h"
#include "core/uTerminal.h"
#include "core/uTerminalRun.h"

namespace {

bool Ask(const std::function<bool()>& Hook) { return Hook && Hook(); }

}  // namespace

void TTimerDeleter::operator()(QTimer* Timer) const { delete Timer; }

// ---------------------------------------------------------------- transmit thread

TTransmitThread::TTransmitThread(TTerminal& Owner) : Store(Owner) {}

TTransmitThread::~TTransmitThread() { Stop(); }

void TTransmitThread::Start() {
  if (Worker.joinable()) return;
  Worker = std::thread([this] { Execute(); });
}

void TTransmitThread::Stop() {
  {
    std::lock_guard<std::mutex> Guard(WakeMutex);
    StopRequested = true;
  }
  Wake.notify_all();
  if (Worker.joinable()) Worker.join();
}

void TTransmitThread::Execute() {
  std::string Text;
  int32_t Channel = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> Guard(WakeMutex);
      Wake.wait_for(Guard, std::chrono::milliseconds(CycleMs), [this] { return StopRequested; });
      if (StopRequested) return;
    }
    // Termination is looked at once per cycle: a half once taken goes out whole.
    bool OK = false;
    if (!Store.TransmitBuffer.Swap(OK) || !Store.Ports) continue;
    while (Store.TransmitBuffer.Get(Text, Channel, OK)) Store.Ports->SendToAll(uint32_t(Channel), Text);
  }
}

// ---------------------------------------------------------------- store

TTerminal::~TTerminal() {
  // No thread of ours may outlive the store: the transmit thread first, then
  // the ports' receive threads, which hand their commands to this store.
  if (TransmitThread) TransmitThread->Stop();
  TransmitThread.reset();
  if (Connected.load() && Ports) Ports->DisconnectAll();
  Connected.store(false);
  // Formulas read channel values straight from Kanal.
  TInterpreter::DropChannelSlots(Kanal.data(), Kanal.data() + Kanal.size());
}

void TTerminal::ShowStatus(int State) { CallIfSet(RunHooks->ShowStatus, State); }

void TTerminal::Heartbeat() {
  HeartbeatPhase = !HeartbeatPhase;
  CallIfSet(RunHooks->SetAliveColor, HeartbeatPhase ? AliveWhite : AliveBlack);
}

void TTerminal::Connect() {
  if (Connected.load() || ConnectRunning || (Ports && Ports->TestRunning()) || TCloseRequest::Asked()) return;
  ConnectRunning = true;
  DataLossNotify.Reset();
  CallIfSet(RunHooks->HideCompileStates);
  ShowStatus(csConnecting);
  // Paint the connecting state before ports open (opening may block); no
  // user input meanwhile, so nothing can change the ports under us.
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // Commands queued before the connection are dropped.
  TransmitBuffer.Clear();
  TransmitThread = std::make_unique<TTransmitThread>(*this);
  // Without a port list there is no port, and nothing to connect. The
  // program's end, asked meanwhile, closes what opened.
  Connected.store(!TCloseRequest::Asked() && Ports && Ports->ConnectAll());
  if (Connected.load() && TCloseRequest::Asked()) {
    Ports->DisconnectAll();
    Connected.store(false);
  }
  if (Connected.load()) {
    StartRun();
    // Disconnected while the run started (a question waited meanwhile):
    // that disconnect has shown its state.
    if (!Connected.load()) {
      ConnectRunning = false;
      return;
    }
    ShowStatus(csConnected);
    CallIfSet(RunHooks->SetEditTabEnabled, false);
  } else {
    StopRun();
    ShowStatus(csDisconnected);
    if (!TCloseRequest::Asked()) CallIfSet(RunHooks->ShowInterfacePage);
  }
  ConnectRunning = false;
}

void TTerminal::Disconnect() {
  CallIfSet(RunHooks->SetEditTabEnabled, true);
  if (!Connected.load()) return;
  // The transmit thread ends before the ports close, so no command is handed
  // to a port being taken down.
  if (TransmitThread) TransmitThread->Stop();
  if (Ports) Ports->DisconnectAll();
  Connected.store(false);
  StopRun();
  ShowStatus(csDisconnected);
}

void TTerminal::StartRun() {
  if (Ports) Ports->HideIndicators();
  CallIfSet(RunHooks->TermUpdateIndicator);
  // The console and the streams may ask about their files and wait; a
  // disconnect meanwhile has ended the run, and nothing more starts.
  CallIfSet(RunHooks->ConsStart);
  if (!Connected.load()) return;
  if (TransmitThread) TransmitThread->Start();
  if (Ports) Ports->StartAll();
  CallIfSet(RunHooks->StartStreams);
  if (!Connected.load()) return;
  if (!UpdateTimer) {
    UpdateTimer = TTimerPtr(new QTimer());
    UpdateTimer->setInterval(UpdateIntervalMs);
    QObject::connect(UpdateTimer.get(), &QTimer::timeout, [this] { UpdateTimerTick(); });
  }
  if (!PollTimer) {
    PollTimer = TTimerPtr(new QTimer());
    PollTimer->setInterval(PollIntervalMs);
    QObject::connect(PollTimer.get(), &QTimer::timeout, [this] { PollTimerTick(); });
  }
  UpdateTimer->start();
  PollTimer->start();
}

void TTerminal::StopRun() {
  CallIfSet(RunHooks->TermUpdateIndicator);
  CallIfSet(RunHooks->ConsStop);
  // The timers stop first; their handlers run once more so pending displays,
  // notices and page contents are shown one last time.
  if (UpdateTimer) UpdateTimer->stop();
  UpdateTimerTick();
  if (PollTimer) PollTimer->stop();
  PollTimerTick();
  CallIfSet(RunHooks->StopStreams);
  if (TransmitThread) TransmitThread->Stop();
  TransmitThread.reset();
}

void TTerminal::UpdateTimerTick() {
  CallIfSet(RunHooks->RefreshDisplays);
  Heartbeat();
  DataLossNotify.ShowPending();
}

void TTerminal::PollTimerTick() {
  if (Ask(RunHooks->TermPageActive)) CallIfSet(RunHooks->TermUpdate);
  if (Ask(RunHooks->ConsFlushWanted)) CallIfSet(RunHooks->ConsFlush);
  if (Ports && Ports->CheckFailed() && !Ports->AnyConnected()) Disconnect();
}

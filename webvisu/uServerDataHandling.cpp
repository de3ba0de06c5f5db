#include "webvisu/uServerDataHandling.h"

#include <algorithm>
#include <chrono>

#include "widgets/uGuiDispatcher.h"

// ---------------------------------------------------------------- records

TClientThreadData::TClientThreadData(TServerData* AStore, THttpClientServeThread* AThread, std::size_t Pages)
    : Thread(AThread), Store(AStore), PageChanged(Pages) {}

void TServerTiming::ResetStart() {
  using namespace std::chrono;
  ResetStart(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

void TServerTiming::ResetStart(int64_t NowUs) {
  // Two runs within one clock step, or a clock set back, still get stamps
  // of their own; the last one is kept for the whole process, since the
  // timing record itself may be made anew.
  static std::atomic<int64_t> Last{0};
  int64_t Prev = Last.load();
  int64_t Stamp = 0;
  do Stamp = std::max(NowUs, Prev + 1);
  while (!Last.compare_exchange_weak(Prev, Stamp));
  StartStamp.store(Stamp);
}

void TServerTiming::SetRefresh(int Ms) { Refresh.store(std::clamp(Ms, MinRefresh, MaxRefresh)); }

void TServerTiming::SetAjaxTimeout(int Ms) { AjaxTimeout.store(std::clamp(Ms, MinAjaxTimeout, MaxAjaxTimeout)); }

// ---------------------------------------------------------------- store

TServerData::~TServerData() { Clear(); }

void TServerData::SetBusy(bool Value) {
  {
    std::lock_guard<std::mutex> Guard(FBusyLock);
    FBusy.store(Value);
  }
  if (!Value) FBusyCleared.notify_all();
}

void TServerData::Clear() {
  std::lock_guard<std::mutex> Guard(Lock);
  Slots.clear();
}

void TServerData::SetPageCount(int Count) {
  Clear();
  if (Count <= 0) return;
  std::lock_guard<std::mutex> Guard(Lock);
  Slots.reserve(std::size_t(Count));
  for (int I = 0; I < Count; ++I) Slots.push_back(std::make_unique<TElementData>());
}

void TServerData::SetVisible(int Index, bool Visible) {
  if (Index < 0 || Index >= PageCount()) return;
  TElementData& Slot = *Slots[std::size_t(Index)];
  std::lock_guard<std::mutex> Guard(Lock);
  if (Slot.Visible == Visible) return;
  Slot.Visible = Visible;
  if (Visible) Slot.Changed.store(true);
}

void TServerData::SetPosition(int Index, int X, int Y) {
  if (Index < 0 || Index >= PageCount()) return;
  TElementData& Slot = *Slots[std::size_t(Index)];
  std::lock_guard<std::mutex> Guard(Lock);
  Slot.X = X;
  Slot.Y = Y;
}

void TServerData::SetImage(int Index, const QImage& Image) {
  if (Index < 0 || Index >= PageCount()) return;
  TElementData& Slot = *Slots[std::size_t(Index)];
  std::lock_guard<std::mutex> Guard(Lock);
  if (Image.width() >= 1 && Image.height() >= 1) {
    Slot.Image = Image.copy();
    Slot.Width = Image.width();
    Slot.Height = Image.height();
  } else {
    // An empty picture; the size stays as it was.
    Slot.Image = QImage();
  }
  ++Slot.Serial;
}

void TServerData::MarkChanged(int Index) {
  if (Index < 0 || Index >= PageCount()) return;
  Slots[std::size_t(Index)]->Changed.store(true);
}

void TServerData::SignalAll1() {
  Signal1.store(false);
  for (auto& C : Clients) C->Signal1.store(true);
}

void TServerData::SignalAll2() {
  Signal2.store(false);
  for (auto& C : Clients) C->Signal2.store(true);
}

void TServerData::ShutdownClients() {
  // The server has joined every connection thread before this runs.
  Clients.clear();
}

void TServerData::AddClient(THttpClientServeThread& Connection) {
  auto Record = std::make_unique<TClientThreadData>(this, &Connection, Slots.size());
  TClientThreadData* D = Record.get();
  Clients.push_back(std::move(Record));
  Connection.SetData(D);
  Connection.OnFinished = [D] { D->SetFinished(); };
}

void TServerData::ConnectionClosed(THttpClientServeThread& Connection) {
  std::erase_if(Clients, [&](const auto& C) { return C->Thread == &Connection; });
}

void TServerData::ServiceTick() {
  const auto Stop = [this] { return Stopping && Stopping(); };
  for (int I = 0; I < PageCount() && !Stop(); ++I) {
    if (!Slots[std::size_t(I)]->Changed.load()) continue;
    Current = I;
    {
      // The window finishes its updates first; a window that never gets
      // quiet is rendered anyway after BusyWaitMs.
      std::unique_lock<std::mutex> Guard(FBusyLock);
      const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyWaitMs);
      while (FBusy.load() && !Stop() && std::chrono::steady_clock::now() < Until)
        FBusyCleared.wait_for(Guard, std::chrono::milliseconds(WaitSliceMs));
    }
    if (Stop()) return;
    Slots[std::size_t(I)]->Changed.store(false);
    if (!RenderOnGui()) {
      // Not rendered: it stays due.
      Slots[std::size_t(I)]->Changed.store(true);
      return;
    }
    for (auto& C : Clients)
      if (std::size_t(I) < C->PageChanged.size()) C->PageChanged[std::size_t(I)].store(true);
  }
  if (Signal1.load()) SignalAll1();
  if (Signal2.load()) SignalAll2();
}

void TServerData::RenderCurrent() {
  if (!OnRender) return;
  OnRender(Current, WorkImage);
  SetImage(Current, WorkImage);
}

bool TServerData::RenderOnGui() {
  // The GUI thread may be the one stopping the server: this thread then
  // gives up instead of waiting for it, and the render, should it still
  // come, finds itself cancelled.
  struct TCall {
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    bool Cancelled = false;
  };
  auto Call = std::make_shared<TCall>();
  ++RenderRequests;
  const bool Posted = GuiPost([this, Call] {
    std::lock_guard<std::mutex> Guard(Call->Lock);
    if (Call->Cancelled) return;
    RenderCurrent();
    Call->Finished = true;
    Call->Done.notify_all();
  });
  if (!Posted) return false;
  std::unique_lock<std::mutex> Guard(Call->Lock);
  const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(RenderWaitMs);
  while (!Call->Finished) {
    if ((Stopping && Stopping()) || std::chrono::steady_clock::now() >= Until) {
      Call->Cancelled = true;
      return false;
    }
    Call->Done.wait_for(Guard, std::chrono::milliseconds(WaitSliceMs));
  }
  return true;
}

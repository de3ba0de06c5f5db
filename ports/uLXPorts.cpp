/*
 * Keeps the class-wide list of ports and walks it to connect, start, check, send, monitor and test
 * them. A port enters the list in its constructor and leaves it in its destructor. ConnectAll
 * calls each enabled port's own Connect, which is expected to end in the base Connect here, where
 * the indicator is set. Install gives the channel store a small adapter that forwards its calls to
 * these static walks. PortTestRunning lets pending events run between the ports of a test and
 * keeps a second test from starting.
 */
#include "ports/uLXPorts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>

#include "core/uCloseRequest.h"
#include "core/uDataLossNotify.h"
#include "core/uHook.h"
#include "core/uTerminal.h"
#include "core/uTerminalRun.h"
#include "ports/uCommandFramer.h"
#include "ports/uPortMonitor.h"

namespace {}  // namespace

TLXPort::TLXPort() {
  FilterMin.store(50);
  FilterMax.store(999);
  // List order is the order of creation; SelectMonitor's index and SavedItems follow it.
  PortList.push_back(this);
}

// FreeAll's loop relies on this: it deletes the last port until the list is empty.
TLXPort::~TLXPort() { std::erase(PortList, this); }

void TLXPort::Connect() {
  // A failed attempt releases whatever it made (threads, device, sockets).
  if (!Connected.load()) Disconnect();
  // An attempt cut short leaves the indicator as it was.
  if (Connected.load() || !ConnectCutShort) SetIndicator(Connected.load());
  // Lets the page show this port's result before the next one is tried.
  if (PortTestRunning) ProcessPendingEvents();
}

void TLXPort::SetIndicator(bool Ok) {
  // The fields are set before the hook runs, as the hook gets only the port and reads the new
  // state from it.
  IndicatorColor = Ok ? IndicatorOk : IndicatorFailed;
  IndicatorVisible = true;
  CallIfSet(Hooks.IndicatorChanged, *this);
}

void TLXPort::HideIndicator() {
  IndicatorVisible = false;
  CallIfSet(Hooks.IndicatorChanged, *this);
}

void TLXPort::SetDisabled(bool Value) {
  Disabled.store(Value);
  CallIfSet(Hooks.DisabledChanged, *this);
}

void TLXPort::ProcessPendingEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TLXPort::ConnectAll() {
  AnyPortConnected = false;
  // Starts true, so a list with every port disabled ends as a success. One port open and one
  // failed also gives success and keeps the open one; if all enabled ports fail, the result is
  // false.
  bool AllConnected = true;
  for (TLXPort* Port : PortList) {
    if (Port->Disabled.load()) continue;
    // No port opens once the program is to end (a port test lets events run).
    if (TCloseRequest::Asked()) break;
    Port->Connect();
    const bool Ok = Port->Connected.load();
    if (!Ok && !Port->ConnectCutShort) DataLossNotify.ConnLost.store(true);
    AnyPortConnected = AnyPortConnected || Ok;
    AllConnected = AllConnected && Ok;
  }
  // Success also when no port is enabled at all.
  AnyPortConnected = AnyPortConnected || AllConnected;
  if (!AnyPortConnected) DisconnectAll();
}

void TLXPort::DisconnectAll() {
  // Also reaches ports that are not open or were already released by a failed Connect, so a kind's
  // Disconnect must bear being called again.
  for (TLXPort* Port : PortList) Port->Disconnect();
}

void TLXPort::StartAll() {
  for (TLXPort* Port : PortList)
    if (!Port->Disabled.load() && Port->Connected.load()) Port->StartReceive();
}

bool TLXPort::CheckFailed() {
  bool Failed = false;
  for (TLXPort* Port : PortList) {
    // The walk goes on after a failure, so several ports lost at once are all released in one
    // call.
    if (!Port->Connected.load() || !Port->HasFailed()) continue;
    DataLossNotify.ConnLost.store(true);
    Port->Disconnect();
    Failed = true;
  }
  return Failed;
}

bool TLXPort::AnyConnected() {
  return std::any_of(PortList.begin(), PortList.end(), [](TLXPort* P) { return P->Connected.load(); });
}

void TLXPort::SendToAll(uint32_t Channel, const std::string& Text) {
  for (TLXPort* Port : PortList) {
    // HasPortFor must test the same two conditions, or its answer would not match what is sent
    // here.
    if (!Port->Connected.load() || !Port->Carries(Channel)) continue;
    Port->Send(Text);
    if (Port->Monitor.load()) PortMonitor.AddSent("'" + Text + "'");
  }
}

bool TLXPort::HasPortFor(uint32_t Channel) {
  return std::any_of(PortList.begin(), PortList.end(),
                     [Channel](TLXPort* P) { return P->Connected.load() && P->Carries(Channel); });
}

void TLXPort::SelectMonitor(int Index) {
  // With three ports, Index 2 matches I = 1 and clears the other two in the same walk. I + 1 is at
  // least 1, so 0 matches none.
  for (size_t I = 0; I < PortList.size(); ++I) PortList[I]->Monitor.store(int64_t(I) + 1 == Index);
}

void TLXPort::HideIndicators() {
  for (TLXPort* Port : PortList) Port->HideIndicator();
}

void TLXPort::FreeAll() {
  CallIfSet(Hooks.BeforeFreeAll);
  while (!PortList.empty()) delete PortList.back();
  CallIfSet(Hooks.AfterFreeAll);
}

void TLXPort::TestAll() {
  // ConnectAll runs pending events during a test, so this can be entered again before the first
  // test is over.
  if (PortTestRunning) return;
  if (Terminal != nullptr && (Terminal->Connected.load() || Terminal->ConnectRunning)) return;
  PortTestRunning = true;
  // Old results are hidden, and the page gets to show that, before the first port is tried.
  HideIndicators();
  ProcessPendingEvents();
  ConnectAll();
  DisconnectAll();
  PortTestRunning = false;
}

bool TLXPort::IgnoreCtrlChar(uint8_t C, uint8_t Previous) { return TCommandFramer::IgnoreCtrlChar(C, Previous); }

namespace {

// The port list as the channel store's connection run sees it.
class TPortListSet final : public TPortSet {
 public:
  bool ConnectAll() override {
    TLXPort::ConnectAll();
    return TLXPort::AnyPortConnected;
  }
  void DisconnectAll() override { TLXPort::DisconnectAll(); }
  void StartAll() override { TLXPort::StartAll(); }
  void SendToAll(uint32_t Channel, const std::string& Text) override { TLXPort::SendToAll(Channel, Text); }
  bool CheckFailed() override { return TLXPort::CheckFailed(); }
  bool AnyConnected() override { return TLXPort::AnyConnected(); }
  void HideIndicators() override { TLXPort::HideIndicators(); }
  bool TestRunning() override { return TLXPort::PortTestRunning; }
};

// Holds no data of its own and lives as long as the program, so the store can keep the pointer
// Install gives it.
TPortListSet PortListSet;

}  // namespace

void TLXPort::Install(TTerminal& Store) {
  Store.Hooks.HasPortFor = &TLXPort::HasPortFor;
  Store.Ports = &PortListSet;
}

std::vector<TFLSavedItem> TLXPort::SavedItems() {
  std::vector<TFLSavedItem> Items;
  Items.reserve(PortList.size());
  for (TLXPort* Port : PortList) Items.push_back(TFLSavedItem{Port, Port->Section, false});
  return Items;
}

void TLXPort::AddDisabledEntry() {
  // Loading goes through SetDisabled, not straight to the field, so that the port's box follows
  // through the hook.
  TFLEBool::Create<TLXPort>("disabled", &TLXPort::GetDisabled, &TLXPort::SetDisabled);
}

void TLXPort::AddFilterEntries() {
  TFLEBool::Create<TLXPort>("filterActive", &TLXPort::GetFilterActive, &TLXPort::SetFilterActive);
  // One key carries both bounds, the lower first; a new port has 50 and 999.
  TFLEIntXY::Create("filterBounds")
      ->Bind<TLXPort>(&TLXPort::GetFilterMin, &TLXPort::SetFilterMin, &TLXPort::GetFilterMax, &TLXPort::SetFilterMax);
}

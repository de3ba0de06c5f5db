#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/uChannelFilter.h"
#include "core/uFileLoader.h"
#include "core/uTColor.h"

class TLXPort;
class TPortBox;
class TTerminal;

// What the port list calls in the interface page (port boxes, settings
// notebook). Every hook may be left unset; an unset hook does nothing. The
// interface page binds them at start-up, before the first port is made. All
// run on the GUI thread.
struct TPortHooks {
  // Last step of every kind's constructor: make the port's box, put it on the
  // page and store it in Port.PortBox.
  std::function<void(TLXPort& Port)> CreateBox;
  // First step of every kind's destructor: free Port.PortBox.
  std::function<void(TLXPort& Port)> FreeBox;
  // Port.IndicatorVisible or Port.IndicatorColor changed.
  std::function<void(TLXPort& Port)> IndicatorChanged;
  // Port.Disabled changed: the box shows its parts enabled or greyed.
  std::function<void(TLXPort& Port)> DisabledChanged;
  // FreeAll: before (hide the settings notebook, forget the selected box)
  // and after (re-stack the remaining boxes).
  std::function<void()> BeforeFreeAll;
  std::function<void()> AfterFreeAll;
};

// Base of every port kind, and the class-wide list of the project's ports.
// Ports are made only through a kind's NewPort and destroyed only while the
// channel store is disconnected; the list changes only then, so the transmit
// thread may walk it without a lock while connected.
class TLXPort : public TFLObject, public TChannelFilter {
 public:
  static constexpr TColor IndicatorOk = 0x008000;      // green
  static constexpr TColor IndicatorFailed = 0x0000FF;  // red

  TLXPort();
  ~TLXPort() override;
  TLXPort(const TLXPort&) = delete;
  TLXPort& operator=(const TLXPort&) = delete;

  // Takes no part in connecting. File key "disabled".
  std::atomic<bool> Disabled{false};
  // The port is open. Written by the kind's Connect/Disconnect (GUI thread),
  // read by the transmit thread and the senders.
  std::atomic<bool> Connected{false};
  // The port's tile on the interface page (set by Hooks.CreateBox).
  TPortBox* PortBox = nullptr;
  // Raw bytes and commands of this port go to the terminal page.
  std::atomic<bool> Monitor{false};
  // The file set of the port's kind.
  TFLSet* Section = nullptr;
  // The box's connect indicator, as the last connect left it (GUI thread).
  bool IndicatorVisible = false;
  TColor IndicatorColor = IndicatorFailed;
  // The kind's last Connect gave up waiting because the program is to end
  // (TCloseRequest): the port did not fail, so it neither shows red nor
  // raises the connection-lost notice (GUI thread).
  bool ConnectCutShort = false;

  // Kind operations; the base does nothing / reports nothing.
  // The kind opens its device, sets Connected, then calls the base Connect
  // (the common tail).
  virtual void Connect();
  virtual void Disconnect() {}
  virtual void StartReceive() {}
  virtual bool HasFailed() { return false; }
  virtual void Send(const std::string& /*Text*/) {}
  virtual std::string GetDescription() { return std::string(); }

  void SetIndicator(bool Ok);
  void HideIndicator();

  bool GetDisabled() const { return Disabled.load(); }
  void SetDisabled(bool Value);
  bool GetFilterActive() const { return FilterActive.load(); }
  void SetFilterActive(bool Value) { FilterActive.store(Value); }
  int GetFilterMin() const { return FilterMin.load(); }
  void SetFilterMin(int Value) { FilterMin.store(Value); }
  int GetFilterMax() const { return FilterMax.load(); }
  void SetFilterMax(int Value) { FilterMax.store(Value); }

  // ---- class-wide
  // Changed on the GUI thread while disconnected; while connected, the
  // transmit thread and the senders (TransmitLock held) walk it too.
  static inline std::vector<TLXPort*> PortList;
  // Result of the last ConnectAll.
  static inline bool AnyPortConnected = false;
  static inline bool PortTestRunning = false;
  static inline TPortHooks Hooks;

  static void ConnectAll();
  static void DisconnectAll();
  static void StartAll();
  // Disconnects every connected port whose HasFailed is true and raises the
  // connection-lost flag; true when one failed.
  static bool CheckFailed();
  static bool AnyConnected();
  // Transmit thread: hands the command to every connected port whose filter
  // lets the channel pass (a port whose Send does nothing, as the web
  // visualisation's, counts all the same).
  static void SendToAll(uint32_t Channel, const std::string& Text);
  // Whether SendToAll would hand a command on Channel to some port.
  static bool HasPortFor(uint32_t Channel);
  // The port at 1-based Index becomes the monitored one; 0 or an index
  // beyond the list monitors none.
  static void SelectMonitor(int Index);
  static void HideIndicators();
  // Frees every port, last first (the store must be disconnected).
  static void FreeAll();
  // Connection test: opens and closes every enabled port, leaving the
  // indicators showing which opened. Does nothing while the store is
  // connected, connecting or a test runs.
  static void TestAll();
  static bool IgnoreCtrlChar(uint8_t C, uint8_t Previous);
  // Binds the list to the channel store: its port question and its
  // connection run reach the ports through it.
  static void Install(TTerminal& Store);
  // The ports with their file sets, in list order, for the project saver.
  static std::vector<TFLSavedItem> SavedItems();

 protected:
  // The kinds register the file keys every port has: "disabled" first ...
  static void AddDisabledEntry();
  // ... and "filterActive" and "filterBounds" last.
  static void AddFilterEntries();
  // Runs pending events except user input, so no click can change the
  // ports in the middle of a walk over them.
  static void ProcessPendingEvents();
};

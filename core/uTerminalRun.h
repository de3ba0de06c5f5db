#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "core/uTColor.h"

class QTimer;
class TTerminal;

// Owns a GUI timer without making every includer see QTimer.
struct TTimerDeleter {
  void operator()(QTimer* Timer) const;
};
using TTimerPtr = std::unique_ptr<QTimer, TTimerDeleter>;

// Connection states of TTerminal::ShowStatus.
enum TConnectionState : int { csDisconnected = 0, csConnecting = 1, csConnected = 2 };

// Resource strings (key, German text) of the connection states.
inline constexpr std::string_view sTerDisconKey = "uterminal.sterdiscon";
inline constexpr std::string_view sTerDiscon = "Getrennt";
inline constexpr std::string_view sTerConnectingKey = "uterminal.sterconnecting";
inline constexpr std::string_view sTerConnecting = "Verbinden...";
inline constexpr std::string_view sTerConnecKey = "uterminal.sterconnec";
inline constexpr std::string_view sTerConnec = "Verbunden";

// What the main window shows for a connection state.
struct TConnectionStatus {
  int State = csDisconnected;
  TColor ShapeColor = 0xC0C0C0;  // brush of ConnectStatus3
  std::string_view TextKey;      // resource key of StatusLabel's caption
  std::string_view Text;         // its German text
  bool AliveVisible = false;     // the heartbeat panel
};
// The row of the state table for State (0, 1 or 2; others read as 0).
TConnectionStatus ConnectionStatus(int State);

inline constexpr TColor AliveWhite = 0xFFFFFF;
inline constexpr TColor AliveBlack = 0x000000;

// Page indices of the page tab bar.
inline constexpr int PageRun = 0;
inline constexpr int PageEdit = 1;
inline constexpr int PageConsole = 2;
inline constexpr int PageTerminal = 3;
inline constexpr int PageInterface = 4;

// What the connection run calls in the parts around it: element base,
// terminal page, console page, main window and page tab bar. Every hook may
// be left unset: an unset action does nothing, an unset question answers
// false. Bound once at start-up; all run on the GUI thread.
struct TTerminalRunHooks {
  // Element base.
  std::function<void()> HideCompileStates;  // connect: compile-state frames hidden
  std::function<void()> StartStreams;       // streaming instruments start
  std::function<void()> StopStreams;
  std::function<void()> RefreshDisplays;    // redraw display instruments marked pending
  // Terminal page.
  std::function<bool()> TermPageActive;     // the Terminal page is the shown page
  std::function<void()> TermUpdate;         // drain the monitor queue into the page
  std::function<void()> TermUpdateIndicator;
  // Console page.
  std::function<bool()> ConsFlushWanted;    // the Console page is shown or recording
  std::function<void()> ConsStart;
  std::function<void()> ConsStop;
  std::function<void()> ConsFlush;
  // Main window.
  std::function<void(const TConnectionStatus& Status)> ShowStatus;
  std::function<void(TColor Color)> SetAliveColor;
  // Page tab bar.
  std::function<void(bool Enabled)> SetEditTabEnabled;
  std::function<void(int Page)> SelectPage;
};

// Carries queued commands to the ports: every CycleMs it takes the queue's
// filled half and hands each command to the port list. Made at connect,
// started when the run starts, stopped and joined when it ends.
class TTransmitThread {
 public:
  static constexpr int CycleMs = 10;

  explicit TTransmitThread(TTerminal& Store);
  ~TTransmitThread();  // stops and joins
  TTransmitThread(const TTransmitThread&) = delete;
  TTransmitThread& operator=(const TTransmitThread&) = delete;

  void Start();
  // Wakes the thread and waits for its end; a half it took is sent whole.
  void Stop();
  bool Running() const { return Worker.joinable(); }

 private:
  void Execute();

  TTerminal& Store;
  std::mutex WakeMutex;
  std::condition_variable Wake;
  bool StopRequested = false;  // under WakeMutex
  std::thread Worker;
};

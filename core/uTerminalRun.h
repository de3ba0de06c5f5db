#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/uTColor.h"

class TTerminal;

// Connection states of TTerminal::ShowStatus.
enum TConnectionState : int { csDisconnected = 0, csConnecting = 1, csConnected = 2 };

inline constexpr TColor AliveWhite = 0xFFFFFF;
inline constexpr TColor AliveBlack = 0x000000;

// What the connection run needs of the ports. The port list fills it
// (TLXPort::Install); the channel store keeps the connection run, the ports
// keep their list, and neither includes the other.
class TPortSet {
 public:
  virtual ~TPortSet() = default;
  // Opens every enabled port; true when at least one opened or none is
  // enabled.
  virtual bool ConnectAll() = 0;
  virtual void DisconnectAll() = 0;
  // Starts the receive threads of the connected ports.
  virtual void StartAll() = 0;
  // Transmit thread: offers one command to every connected port.
  virtual void SendToAll(uint32_t Channel, const std::string& Text) = 0;
  // Disconnects failed ports; true when one failed.
  virtual bool CheckFailed() = 0;
  virtual bool AnyConnected() = 0;
  virtual void HideIndicators() = 0;
  // A port test is under way (connecting then waits).
  virtual bool TestRunning() = 0;
};

// What the connection run calls in the parts around it: element base,
// terminal page, console page, main window and page tab bar. Every hook may
// be left unset: an unset action does nothing, an unset question answers
// false. Bound once at start-up; all run on the GUI thread.
struct TTerminalRunHooks {
  // Element base.
  std::function<void()> HideCompileStates;  // connect: compile-state frames hidden
  std::function<void()> StartStreams;       // streaming instruments start
  std::function<void()> StopStreams;
  std::function<void()> RefreshDisplays;  // redraw display instruments marked pending
  // Terminal page.
  std::function<bool()> TermPageActive;  // the terminal is switched on ("Terminal aktiv")
  std::function<void()> TermUpdate;      // drain the monitor queue into the page
  std::function<void()> TermUpdateIndicator;
  // Console page.
  std::function<bool()> ConsFlushWanted;  // the console shows or records channel 0
  std::function<void()> ConsStart;
  std::function<void()> ConsStop;
  std::function<void()> ConsFlush;
  // Main window.
  std::function<void(int State)> ShowStatus;  // a TConnectionState
  std::function<void(TColor Color)> SetAliveColor;
  // Page tab bar.
  std::function<void(bool Enabled)> SetEditTabEnabled;
  // A connect that opened no port shows where the ports are set up.
  std::function<void()> ShowInterfacePage;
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

#pragma once
// Runs an outside program (curl, Chromium, wrk) from a test. posix_spawn,
// not fork: ThreadSanitizer refuses a fork in a process that has threads,
// and the tests have the server's threads running.
#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class TChildProcess {
 public:
  TChildProcess() = default;
  // Kills the program if it still runs.
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  // Args[0] is looked up in PATH; stdout and stderr both go to Output.
  // Fds: further descriptors the program gets, as {its number, ours}; ours
  // must not be one of its numbers (take them from 10 up).
  bool Start(const std::vector<std::string>& Args, const std::vector<std::pair<int, int>>& Fds = {});
  // Waits up to TimeoutMs for the program to end, collecting its output and
  // calling Tick (e.g. the event loop) every few milliseconds meanwhile;
  // kills it when the time is up. True when it ended by itself.
  bool Wait(int TimeoutMs, const std::function<void()>& Tick = {});
  // Takes into Output what the program has written so far, without
  // waiting: a program that runs on must not block on a full pipe.
  void Collect();
  bool Running() const { return FPid > 0; }
  // Sends the program the signal Sig; false when it has ended.
  bool Signal(int Sig);
  // Collects its output and looks, without waiting, whether the program
  // still runs; one that has ended gives its exit code from now on.
  bool StillRunning();
  int ExitCode() const { return FExitCode; }
  std::string Output;

 private:
  void Read(int WaitMs);
  bool Reap(bool Block);
  pid_t FPid = -1;
  int FOut = -1;
  int FExitCode = -1;
};

// Runs the program to its end (at most TimeoutMs) and gives its output.
std::string RunProgram(const std::vector<std::string>& Args, int TimeoutMs = 30000,
                       const std::function<void()>& Tick = {});

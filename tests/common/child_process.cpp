/*
 * Spawns a program with stdout and stderr joined in one pipe and gathers its output while it runs.
 * A positive FPid means a child not yet reaped, a non-negative FOut a pipe not yet at its end;
 * either can finish first, so each is tested apart. Start sets both, and Wait and StillRunning
 * then drive Read, which clears FOut at end of file, and Reap, which clears FPid and stores the
 * exit code.
 */
#include "common/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

TChildProcess::~TChildProcess() {
  if (FPid > 0) {
    ::kill(FPid, SIGKILL);
    Reap(true);
  }
  if (FOut >= 0) ::close(FOut);
}

bool TChildProcess::Start(const std::vector<std::string>& Args, const std::vector<std::pair<int, int>>& Fds) {
  if (Args.empty() || FPid > 0) return false;
  int Pipe[2];
  if (::pipe2(Pipe, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 1);
  posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 2);
  // A descriptor made by dup2 loses close-on-exec, so the program keeps these numbers while both
  // original pipe ends close at exec.
  for (const auto& [Its, Ours] : Fds) posix_spawn_file_actions_adddup2(&Actions, Ours, Its);
  std::vector<char*> Argv;
  for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(nullptr);
  const int Error = posix_spawnp(&FPid, Args[0].c_str(), &Actions, nullptr, Argv.data(), environ);
  posix_spawn_file_actions_destroy(&Actions);
  ::close(Pipe[1]);
  if (Error != 0) {
    FPid = -1;
    ::close(Pipe[0]);
    return false;
  }
  FOut = Pipe[0];
  return true;
}

void TChildProcess::Read(int WaitMs) {
  if (FOut < 0) return;
  pollfd P{FOut, POLLIN, 0};
  if (::poll(&P, 1, WaitMs) <= 0) return;
  char Buf[65536];
  const ssize_t N = ::read(FOut, Buf, sizeof Buf);
  if (N > 0) {
    Output.append(Buf, std::size_t(N));
  } else if (N == 0) {
    ::close(FOut);
    FOut = -1;
  }
}

bool TChildProcess::Signal(int Sig) { return FPid > 0 && ::kill(FPid, Sig) == 0; }

bool TChildProcess::StillRunning() {
  Collect();
  return FPid > 0 && !Reap(false);
}

void TChildProcess::Collect() {
  // Had starts at a length Output can't have, so the first pass runs; the loop ends when Read(0)
  // adds nothing or closes the pipe.
  for (std::size_t Had = std::size_t(-1); FOut >= 0 && Output.size() != Had;) {
    Had = Output.size();
    Read(0);
  }
}

bool TChildProcess::Reap(bool Block) {
  int Status = 0;
  const pid_t R = ::waitpid(FPid, &Status, Block ? 0 : WNOHANG);
  // With WNOHANG waitpid gives 0 while the child still runs; FPid then stays for a later try.
  if (R != FPid) return false;
  FPid = -1;
  // A child ended by a signal, such as the SIGKILL after a timeout, has no exit status and gives
  // -1.
  FExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  return true;
}

bool TChildProcess::Wait(int TimeoutMs, const std::function<void()>& Tick) {
  using Clock = std::chrono::steady_clock;
  const auto Until = Clock::now() + std::chrono::milliseconds(TimeoutMs);
  while (FPid > 0 && Clock::now() < Until) {
    if (FOut >= 0)
      Read(5);
    else
      ::usleep(5000);
    if (Tick) Tick();
    Reap(false);
  }
  if (FPid > 0) {
    ::kill(FPid, SIGKILL);
    Reap(true);
    return false;
  }
  // What it wrote before it ended.
  while (FOut >= 0) Read(100);
  return true;
}

std::string RunProgram(const std::vector<std::string>& Args, int TimeoutMs, const std::function<void()>& Tick) {
  TChildProcess P;
  if (!P.Start(Args)) return "cannot start " + (Args.empty() ? std::string() : Args[0]);
  P.Wait(TimeoutMs, Tick);
  return P.Output;
}

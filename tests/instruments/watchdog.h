#pragma once
// Ends the test program when a guarded part has not finished in time: a
// deadlock would otherwise hang the run without saying where.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

class TWatchdog {
 public:
  TWatchdog(const char* What, std::chrono::seconds Limit)
      : FThread([this, What, Limit] {
          std::unique_lock<std::mutex> Guard(FLock);
          if (!FDone.wait_for(Guard, Limit, [this] { return FFinished; })) {
            std::fprintf(stderr, "deadlock: %s did not finish\n", What);
            std::_Exit(3);
          }
        }) {}
  ~TWatchdog() {
    {
      std::lock_guard<std::mutex> Guard(FLock);
      FFinished = true;
    }
    FDone.notify_all();
    FThread.join();
  }

 private:
  std::mutex FLock;
  std::condition_variable FDone;
  bool FFinished = false;
  std::thread FThread;
};

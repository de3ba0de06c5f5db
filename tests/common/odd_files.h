#pragma once
// Files that no reader of the program may take, for the tables of the
// reader tests: a FIFO (its open would wait for a writer), a link to a FIFO,
// a link to /dev/zero, /dev/zero itself, a folder, and a sparse file just
// over the reader's bound (it takes no disk). And names that no writer may
// take, for the writer tests.
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "common/waiting.h"

struct OddFile {
  std::string Name;
  std::string Path;
  bool Fifo = false;  // the path leads to a FIFO
};

// Makes them in Folder, their names ending in Suffix (".png" for a reader
// that goes by the extension); empty when one could not be made.
std::vector<OddFile> MakeOddFiles(const std::string& Folder, int64_t Bound, const std::string& Suffix = "");

// While it lives, a reader that opens one of the FIFOs is counted and given
// a writer that goes away at once, so it sees the end of the file: a test
// then fails where the reader would have waited for ever.
class FifoWatch {
 public:
  explicit FifoWatch(const std::vector<OddFile>& Files);
  ~FifoWatch();
  FifoWatch(const FifoWatch&) = delete;
  FifoWatch& operator=(const FifoWatch&) = delete;
  int Opened() const { return FOpened.load(); }

 private:
  std::vector<std::string> FFifos;
  StopSignal FStop;
  std::atomic<int> FOpened{0};
  std::thread FThread;
};

// Names no writer may take: a FIFO, a folder and a Unix socket, each also
// behind a link (the socket stands for a device, which a test must not risk
// replacing). Every FIFO has a reader held open, so that a writer that opens
// it does not wait but its bytes arrive.
class OddTargets {
 public:
  struct Target {
    std::string Name;
    std::string Path;
  };
  // Makes them in Folder, their names ending in Suffix.
  explicit OddTargets(const std::string& Folder, const std::string& Suffix = "");
  ~OddTargets();
  OddTargets(const OddTargets&) = delete;
  OddTargets& operator=(const OddTargets&) = delete;
  bool Made() const { return FMade; }
  const std::vector<Target>& All() const { return FAll; }
  // What became of the target at Index: empty while it is what it was made,
  // its link unchanged, nothing written into it.
  std::string Changed(size_t Index) const;

 private:
  struct Kept {
    mode_t Type = 0;
    std::string LinkTo;  // empty unless the name is a link
    int Reader = -1;     // the FIFO's read end
  };
  std::vector<Target> FAll;
  std::vector<Kept> FKept;
  int FFifoReader = -1;
  bool FMade = false;
};

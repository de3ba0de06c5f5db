#include "common/odd_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::vector<OddFile> MakeOddFiles(const std::string& Folder, int64_t Bound, const std::string& Suffix) {
  const std::string Base = Folder + "/odd-";
  const std::string Fifo = Base + "fifo" + Suffix;
  const std::string Sparse = Base + "sparse" + Suffix;
  const std::string Dir = Base + "folder" + Suffix;
  if (mkfifo(Fifo.c_str(), 0600) != 0 || mkdir(Dir.c_str(), 0700) != 0 ||
      symlink("/dev/zero", (Base + "zero" + Suffix).c_str()) != 0 ||
      symlink(Fifo.c_str(), (Base + "fifolink" + Suffix).c_str()) != 0)
    return {};
  const int Fd = open(Sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (Fd < 0) return {};
  const bool Sized = ftruncate(Fd, off_t(Bound) + 1) == 0;
  close(Fd);
  if (!Sized) return {};
  return {
      {"a FIFO", Fifo, true},
      {"a link to a FIFO", Base + "fifolink" + Suffix, true},
      {"a link to /dev/zero", Base + "zero" + Suffix, false},
      {"/dev/zero", "/dev/zero", false},
      {"a folder", Dir, false},
      {"a sparse file one byte over the bound", Sparse, false},
  };
}

FifoWatch::FifoWatch(const std::vector<OddFile>& Files) {
  for (const OddFile& F : Files)
    if (F.Fifo) FFifos.push_back(F.Path);
  FThread = std::thread([this] {
    do {
      for (const std::string& Path : FFifos) {
        // Opening the write end without waiting succeeds only while a reader has it open.
        const int Fd = open(Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (Fd < 0) continue;
        ++FOpened;
        close(Fd);
      }
    } while (!FStop.PauseOrStop(2));
  });
}

FifoWatch::~FifoWatch() {
  FStop.Stop();
  FThread.join();
}

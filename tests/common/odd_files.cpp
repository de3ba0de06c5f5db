/*
 * Creates file-system entries that a reader or a writer has to refuse, and tells afterwards what
 * became of them. MakeOddFiles returns the reader cases as a table, which a FifoWatch takes to
 * find the FIFOs; its thread keeps trying their write ends until the destructor stops it.
 * OddTargets does its work in the constructor, filling two vectors side by side, and Changed later
 * compares the entry at one index with what is on disk.
 */
#include "common/odd_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstring>

std::vector<OddFile> MakeOddFiles(const std::string& Folder, int64_t Bound, const std::string& Suffix) {
  const std::string Base = Folder + "/odd-";
  const std::string Fifo = Base + "fifo" + Suffix;
  const std::string Sparse = Base + "sparse" + Suffix;
  const std::string Dir = Base + "folder" + Suffix;
  // These calls fail on a name that exists, so a second run with the same Folder and Suffix gives
  // the empty list.
  if (mkfifo(Fifo.c_str(), 0600) != 0 || mkdir(Dir.c_str(), 0700) != 0 ||
      symlink("/dev/zero", (Base + "zero" + Suffix).c_str()) != 0 ||
      symlink(Fifo.c_str(), (Base + "fifolink" + Suffix).c_str()) != 0)
    return {};
  const int Fd = open(Sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (Fd < 0) return {};
  // A Bound of 1000 gives 1001 bytes: ftruncate sets the length without data being written.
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
        // With no reader the open fails at once (ENXIO), which is the normal case here.
        if (Fd < 0) continue;
        ++FOpened;
        close(Fd);
      }
    } while (!FStop.PauseOrStop(2));
  });
}

FifoWatch::~FifoWatch() {
  // The thread leaves its loop only through FStop, so joining first would wait for ever.
  FStop.Stop();
  FThread.join();
}

namespace {

bool MakeSocket(const std::string& Path) {
  sockaddr_un Addr{};
  Addr.sun_family = AF_UNIX;
  // The terminating zero must fit too, hence >= and the copy of size() + 1 bytes.
  if (Path.size() >= sizeof Addr.sun_path) return false;
  std::memcpy(Addr.sun_path, Path.c_str(), Path.size() + 1);
  const int Fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (Fd < 0) return false;
  // The name stays when the socket is closed.
  const bool Bound = bind(Fd, reinterpret_cast<const sockaddr*>(&Addr), sizeof Addr) == 0;
  close(Fd);
  return Bound;
}

bool FolderEmpty(const std::string& Path) {
  DIR* D = opendir(Path.c_str());
  if (!D) return false;
  int Entries = 0;
  while (const dirent* E = readdir(D))
    if (std::strcmp(E->d_name, ".") != 0 && std::strcmp(E->d_name, "..") != 0) ++Entries;
  closedir(D);
  return Entries == 0;
}

}  // namespace

OddTargets::OddTargets(const std::string& Folder, const std::string& Suffix) {
  const std::string Base = Folder + "/target-";
  struct Kind {
    const char* Name;
    mode_t Type;
  };
  for (const Kind& K : {Kind{"FIFO", S_IFIFO}, Kind{"folder", S_IFDIR}, Kind{"socket", S_IFSOCK}}) {
    const std::string Path = Base + K.Name + Suffix;
    const std::string Link = Base + K.Name + "-link" + Suffix;
    bool OK = false;
    int Reader = -1;
    if (K.Type == S_IFIFO) {
      OK = mkfifo(Path.c_str(), 0600) == 0;
      // O_NONBLOCK lets the read end open without a writer. The member is set at once, so the
      // destructor closes it even when a later step returns early.
      if (OK) Reader = FFifoReader = open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (Reader < 0) return;
    } else if (K.Type == S_IFDIR) {
      OK = mkdir(Path.c_str(), 0700) == 0;
    } else {
      OK = MakeSocket(Path);
    }
    if (!OK || symlink(Path.c_str(), Link.c_str()) != 0) return;
    // Both vectors grow in step, so one index means the same entry in each. A link shares the
    // Reader of its FIFO.
    FAll.push_back({std::string("a ") + K.Name, Path});
    FKept.push_back({K.Type, {}, Reader});
    FAll.push_back({std::string("a link to a ") + K.Name, Link});
    FKept.push_back({K.Type, Path, Reader});
  }
  FMade = true;
}

OddTargets::~OddTargets() {
  if (FFifoReader >= 0) close(FFifoReader);
}

std::string OddTargets::Changed(size_t Index) const {
  const std::string& Path = FAll[Index].Path;
  const Kept& K = FKept[Index];
  if (!K.LinkTo.empty()) {
    char To[PATH_MAX];
    // readlink adds no terminating zero; N is the length.
    const ssize_t N = readlink(Path.c_str(), To, sizeof To);
    if (N < 0 || std::string(To, size_t(N)) != K.LinkTo) return "the link was replaced";
  }
  struct stat St {};
  // stat follows links, so for a link this checks what it leads to.
  if (stat(Path.c_str(), &St) != 0) return "it is gone";
  if ((St.st_mode & S_IFMT) != K.Type) return "it was replaced by another kind of file";
  // Reading drains the FIFO: bytes are reported once, to the FIFO or its link, whichever is asked
  // first.
  char Bytes[4096];
  bool Written = false;
  while (K.Reader >= 0 && read(K.Reader, Bytes, sizeof Bytes) > 0) Written = true;
  if (Written) return "bytes were written into it";
  if (K.Type == S_IFDIR && !FolderEmpty(Path)) return "a file was put into it";
  return {};
}

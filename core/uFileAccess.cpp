#include "core/uFileAccess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace {

bool Acceptable(const struct stat& St, int64_t MaxBytes) { return S_ISREG(St.st_mode) && St.st_size <= MaxBytes; }

}  // namespace

void TFileAccess::IgnoreFileSizeSignal() {
  struct sigaction Ignore {};
  Ignore.sa_handler = SIG_IGN;
  sigemptyset(&Ignore.sa_mask);
  sigaction(SIGXFSZ, &Ignore, nullptr);
}

int TFileAccess::OpenRegular(const std::string& Path, int64_t MaxBytes) {
  struct stat St {};
  // Judged before the open: opening a device may act on it.
  if (Path.empty() || ::stat(Path.c_str(), &St) != 0 || !Acceptable(St, MaxBytes)) return -1;
  int Fd = -1;
  do {
    Fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (Fd < 0 && errno == EINTR);
  if (Fd < 0) return -1;
  // The name may lead elsewhere by now: what was opened counts.
  const int Flags = ::fcntl(Fd, F_GETFL);
  if (::fstat(Fd, &St) != 0 || !Acceptable(St, MaxBytes) || Flags < 0 ||
      ::fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK) != 0) {
    ::close(Fd);
    return -1;
  }
  return Fd;
}

bool TFileAccess::OpenRegular(QFile& File, const std::string& Path, int64_t MaxBytes) {
  const int Fd = OpenRegular(Path, MaxBytes);
  if (Fd < 0) return false;
  if (File.open(Fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
  ::close(Fd);
  return false;
}

bool TFileAccess::ReadRegular(const std::string& Path, int64_t MaxBytes, std::string& Bytes) {
  Bytes.clear();
  const int Fd = OpenRegular(Path, MaxBytes);
  if (Fd < 0) return false;
  struct stat St {};
  if (::fstat(Fd, &St) == 0) Bytes.reserve(size_t(St.st_size));
  char Block[65536];
  bool OK = true;
  for (;;) {
    const ssize_t N = ::read(Fd, Block, sizeof Block);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) {
      OK = N == 0;
      break;
    }
    // A file that grows while it is read is held to the same bound.
    if (int64_t(Bytes.size()) + N > MaxBytes) {
      OK = false;
      break;
    }
    Bytes.append(Block, size_t(N));
  }
  ::close(Fd);
  if (!OK) std::string().swap(Bytes);
  return OK;
}

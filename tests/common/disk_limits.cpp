/*
 * Makes writes run out of room, either by lowering the soft file-size limit or by mounting a small
 * tmpfs and filling it. Each constructor records whether its steps worked, and the destructor
 * undoes the limit or the mount only in that case. The private mount namespace is not undone and
 * stays with the process.
 */
#include "common/disk_limits.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

bool FileSizeLimit::SignalIgnored() {
  struct sigaction Now {};
  return sigaction(SIGXFSZ, nullptr, &Now) == 0 && Now.sa_handler == SIG_IGN;
}

FileSizeLimit::FileSizeLimit(rlim_t Bytes) {
  if (!SignalIgnored() || getrlimit(RLIMIT_FSIZE, &Old) != 0) return;
  rlimit New = Old;
  New.rlim_cur = Bytes;  // the hard limit stays, so the old one can come back
  Set = setrlimit(RLIMIT_FSIZE, &New) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  if (Set) setrlimit(RLIMIT_FSIZE, &Old);
}

SmallTmpfs::SmallTmpfs(const std::string& Folder, const char* Size) : Path(Folder) {
  const auto Refused = [this](const char* Step) { Error = std::string(Step) + ": " + std::strerror(errno); };
  if (unshare(CLONE_NEWNS) != 0) {
    Refused("unshare(CLONE_NEWNS)");
    return;
  }
  // Mounts made from now on stay in this process's namespace.
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    Refused("make / private");
    return;
  }
  const std::string Options = std::string("size=") + Size;
  if (mount("tmpfs", Path.c_str(), "tmpfs", 0, Options.c_str()) != 0) Refused("mount tmpfs");
}

SmallTmpfs::~SmallTmpfs() {
  if (Ok()) umount2(Path.c_str(), MNT_DETACH);
}

bool SmallTmpfs::Fill(const std::string& Name) const {
  const std::string File = Path + "/" + Name;
  const int Fd = open(File.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (Fd < 0) return false;
  const std::vector<char> Block(512, 'x');
  bool Full = false;
  // A failed write (-1) and a short one both count as full. The loop stops at 100000 * 512 =
  // 51200000 bytes, so a file system with more room than that gives false.
  for (int I = 0; I < 100000 && !Full; ++I) Full = write(Fd, Block.data(), Block.size()) < ssize_t(Block.size());
  close(Fd);
  return Full;
}

#include "core/uFileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

bool Acceptable(const struct stat& St, int64_t MaxBytes) { return S_ISREG(St.st_mode) && St.st_size <= MaxBytes; }

// Opens without waiting for the other end of a FIFO; -1 on failure.
int OpenNoWait(const std::string& Path, int Flags) {
  int Fd = -1;
  do {
    Fd = ::open(Path.c_str(), Flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  } while (Fd < 0 && errno == EINTR);
  return Fd;
}

bool SameFile(const struct stat& A, const struct stat& B) { return A.st_dev == B.st_dev && A.st_ino == B.st_ino; }

// The name the system keeps for the open file Fd, while it still leads
// there: a removed file's name says so, and one outside this process's root
// leads elsewhere.
std::string KeptName(int Fd, const struct stat& Opened) {
  char Name[PATH_MAX];
  const std::string Link = "/proc/self/fd/" + std::to_string(Fd);
  const ssize_t N = ::readlink(Link.c_str(), Name, sizeof Name);
  if (N <= 0 || size_t(N) >= sizeof Name || Name[0] != '/') return {};
  std::string Kept(Name, size_t(N));
  struct stat St {};
  if (::stat(Kept.c_str(), &St) != 0 || !SameFile(St, Opened)) return {};
  return Kept;
}

// Whether Name leads to the file Opened for every process alike: a name
// through a link that /proc keeps for one process (/proc/self/cwd,
// /dev/fd/3, a link of one's own to such a link) leads elsewhere for the
// next start, or nowhere.
bool LeadsThereForAll(const std::string& Name, const struct stat& Opened) {
  open_how How {};
  How.flags = O_PATH | O_CLOEXEC;
  How.resolve = RESOLVE_NO_MAGICLINKS;
  int Fd = -1;
  do {
    Fd = int(::syscall(SYS_openat2, AT_FDCWD, Name.c_str(), &How, sizeof How));
  } while (Fd < 0 && errno == EINTR);
  // A system without that check cannot tell such a name: none is kept.
  if (Fd < 0) return false;
  struct stat St {};
  const bool Same = ::fstat(Fd, &St) == 0 && SameFile(St, Opened);
  ::close(Fd);
  return Same;
}

// Path made absolute against the working folder, without "." and ".."
// parts, when that name leads to the file Opened, whichever process looks.
std::string TypedName(const std::string& Path, const struct stat& Opened) {
  const std::string Full = TFileAccess::Absolute(Path);
  if (Full.empty()) return {};
  std::string Name = std::filesystem::path(Full).lexically_normal().native();
  if (Name.empty() || Name.back() == '/' || !LeadsThereForAll(Name, Opened)) return {};
  return Name;
}

// The entry of the folder Dir that is Wanted itself (a link to it is not).
std::string EntryOf(int Dir, const struct stat& Wanted) {
  const int Listed = ::fcntl(Dir, F_DUPFD_CLOEXEC, 0);  // closedir closes it
  DIR* List = Listed >= 0 ? ::fdopendir(Listed) : nullptr;
  if (!List) {
    if (Listed >= 0) ::close(Listed);
    return {};
  }
  std::string Found;
  // Every entry is looked at: an entry's number in the list need not be its
  // file's (a mount point, an overlay).
  while (const dirent* Entry = ::readdir(List)) {
    const std::string_view Name = Entry->d_name;
    if (Name == "." || Name == "..") continue;
    struct stat St {};
    if (::fstatat(Dir, Entry->d_name, &St, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(St, Wanted)) {
      Found = Name;
      break;
    }
  }
  ::closedir(List);
  return Found;
}

// The absolute name of the folder Dir (closed here), ending in "/": each
// folder looked up in its parent up to the root, so that it has no length
// limit. Empty when a folder on the way cannot be listed.
std::string FolderName(int Dir) {
  std::string Name = "/";
  struct stat Here {};
  bool OK = ::fstat(Dir, &Here) == 0;
  while (OK) {
    const int Up = ::openat(Dir, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat Parent {};
    if (Up < 0 || ::fstat(Up, &Parent) != 0) {
      OK = false;
    } else if (SameFile(Parent, Here)) {
      ::close(Up);  // the root is its own parent
      break;
    } else {
      const std::string Part = EntryOf(Up, Here);
      OK = !Part.empty();
      Name.insert(0, "/" + Part);
      Here = Parent;
    }
    ::close(Dir);
    Dir = Up;
  }
  if (Dir >= 0) ::close(Dir);
  return OK ? Name : std::string();
}

// Reads and writes on Fd wait as usual again.
bool WaitAgain(int Fd) {
  const int Flags = ::fcntl(Fd, F_GETFL);
  return Flags >= 0 && ::fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK) == 0;
}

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
  const int Fd = OpenNoWait(Path, O_RDONLY);
  if (Fd < 0) return -1;
  // The name may lead elsewhere by now: what was opened counts.
  if (::fstat(Fd, &St) != 0 || !Acceptable(St, MaxBytes) || !WaitAgain(Fd)) {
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
  return ReadOpened(OpenRegular(Path, MaxBytes), MaxBytes, Bytes);
}

bool TFileAccess::ReadOpened(int Fd, int64_t MaxBytes, std::string& Bytes) {
  Bytes.clear();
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

std::string TFileAccess::WriteTarget(const std::string& Path) {
  std::string Name = Path;
  // No more links than the system itself follows in one name.
  for (int Links = 0; Links <= 40; ++Links) {
    if (Name.empty() || Name.back() == '/') return {};
    const size_t Slash = Name.rfind('/');
    const std::string Folder = Slash == std::string::npos ? std::string() : Name.substr(0, Slash + 1);
    struct stat St {};
    const bool Exists = ::lstat(Name.c_str(), &St) == 0;
    if (!Exists && errno != ENOENT) return {};
    if (Exists && S_ISLNK(St.st_mode)) {
      char Target[PATH_MAX];
      const ssize_t N = ::readlink(Name.c_str(), Target, sizeof Target);
      if (N <= 0 || size_t(N) >= sizeof Target) return {};
      // A relative link leads on from the folder it lies in.
      Name = (Target[0] == '/' ? std::string() : Folder) + std::string(Target, size_t(N));
      continue;
    }
    if (Exists && !S_ISREG(St.st_mode)) return {};
    // The folder with its links resolved here, so that the name means the
    // same to whoever takes it.
    char* Real = ::realpath(Folder.empty() ? "." : Folder.c_str(), nullptr);
    if (!Real) return {};
    std::string Resolved = Real;
    std::free(Real);
    if (Resolved.back() != '/') Resolved += '/';
    return Resolved + Name.substr(Folder.size());
  }
  return {};
}

bool TFileAccess::OpenForWriting(QFile& File, const std::string& Path, bool Append) {
  // Judged before the open: opening a device may act on it.
  const std::string Target = WriteTarget(Path);
  if (Target.empty()) return false;
  const int Fd = OpenNoWait(Target, O_WRONLY | O_CREAT | (Append ? O_APPEND : 0));
  if (Fd < 0) return false;
  // The name may lead elsewhere by now: only a regular file is written to,
  // and emptied only once that is known.
  struct stat St {};
  if (::fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode) || !WaitAgain(Fd) || (!Append && ::ftruncate(Fd, 0) != 0) ||
      !File.open(Fd, Append ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly,
                 QFileDevice::AutoCloseHandle)) {
    ::close(Fd);
    return false;
  }
  return true;
}

std::string TFileAccess::Absolute(const std::string& Path) {
  if (!Path.empty() && Path.front() == '/') return Path;
  char Cwd[PATH_MAX];
  if (!::getcwd(Cwd, sizeof Cwd)) return {};
  return std::string(Cwd) + (Cwd[1] ? "/" : "") + Path;
}

std::string TFileAccess::OpenedName(int Fd, const std::string& Path) {
  struct stat Opened {};
  if (Fd < 0 || Path.empty() || ::fstat(Fd, &Opened) != 0) return {};
  // The name as typed, only cleaned, while it still leads to the file
  // opened: links the user went through stay as the user named them.
  std::string Name = TypedName(Path, Opened);
  if (!Name.empty()) return Name;
  Name = KeptName(Fd, Opened);
  if (!Name.empty()) return Name;
  const size_t Slash = Path.rfind('/');
  const std::string Folder = Slash == std::string::npos ? "." : Path.substr(0, Slash + 1);
  const std::string Entry = Path.substr(Slash == std::string::npos ? 0 : Slash + 1);
  const int Dir = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Dir < 0) return {};
  // The folder is the one the open went through only while the entry in it
  // still is the file opened.
  struct stat St {};
  if (Entry.empty() || ::fstatat(Dir, Entry.c_str(), &St, 0) != 0 || !SameFile(St, Opened)) {
    ::close(Dir);
    return {};
  }
  Name = FolderName(Dir);
  return Name.empty() ? Name : Name + Entry;
}

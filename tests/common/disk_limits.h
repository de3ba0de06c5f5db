#pragma once
// Two ways to make a save run out of room part way, for the tests of
// saving: a lowered file-size limit and a small, full file system.
#include <signal.h>
#include <sys/resource.h>

#include <string>

// Lowers this process's file-size limit to Bytes while it lives. The signal
// SIGXFSZ is left as the program set it: only when the program ignores it
// does a write beyond the limit fail with EFBIG instead of ending the
// process, so Ok() is false (and nothing is lowered) unless it is ignored.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t Bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool Ok() const { return Set; }
  // Whether SIGXFSZ is ignored in this process now.
  static bool SignalIgnored();

 private:
  rlimit Old{};
  bool Set = false;
};

// A tmpfs of the given size, mounted in a mount namespace of this process's
// own (so nothing outside sees it, and it goes with the process). Needs the
// right to mount; Error() says why not otherwise, and the test skips.
class SmallTmpfs {
 public:
  SmallTmpfs(const std::string& Folder, const char* Size);
  ~SmallTmpfs();
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;
  bool Ok() const { return Error.empty(); }
  const std::string& Why() const { return Error; }
  // Fills the file system up with a file named Name; false when it did not fill.
  bool Fill(const std::string& Name) const;

 private:
  std::string Path;
  std::string Error;
};

#pragma once
#include <cstdint>
#include <string>

class QFile;

// How the program touches files whose names the user gives.
class TFileAccess {
 public:
  // Upper bounds of the files the program reads, far above any real file of
  // the kind: a huge or endless file must not take the memory and the window.
  static constexpr int64_t MaxProjectBytes = int64_t(256) << 20;
  static constexpr int64_t MaxSettingsBytes = int64_t(16) << 20;
  static constexpr int64_t MaxTableBytes = int64_t(64) << 20;
  // Qt refuses to decode a picture of more than 256 MB, and no picture file
  // is larger than its decoded picture.
  static constexpr int64_t MaxPictureBytes = int64_t(256) << 20;

  // A write past the file-size limit (ulimit -f) then fails with EFBIG like
  // any other failed write, instead of ending the process with SIGXFSZ.
  static void IgnoreFileSizeSignal();

  // Opens Path for reading when it is a regular file (a link counts as its
  // target) of at most MaxBytes; the descriptor, or -1. Never waits: a FIFO
  // or a device is refused before it could block or act.
  static int OpenRegular(const std::string& Path, int64_t MaxBytes);
  // The same for the readers that take a QIODevice (the picture decoders).
  static bool OpenRegular(QFile& File, const std::string& Path, int64_t MaxBytes);
  // The whole file under the same terms; false also when reading fails or
  // the file grows past MaxBytes meanwhile.
  static bool ReadRegular(const std::string& Path, int64_t MaxBytes, std::string& Bytes);
  // The whole file opened as Fd (OpenRegular), which it closes; -1 reads
  // nothing. False as for ReadRegular.
  static bool ReadOpened(int Fd, int64_t MaxBytes, std::string& Bytes);
  // Path taken against the working folder as the system holds it; empty
  // when the system gives no name for that folder (deeper than PATH_MAX).
  static std::string Absolute(const std::string& Path);
  // The absolute name, without "." and ".." parts, of the file the system
  // opened as Fd for Path (a relative Path taken against the working folder
  // at the open): Path so cleaned while that name leads to the file opened
  // for any process, so the links the user named stay, but none that /proc
  // keeps for this process alone; otherwise the open file's own name,
  // with its links resolved; where the system gives none (a name longer
  // than PATH_MAX, no /proc), Path's folder found by going up from it to
  // the root. Empty when none names the file opened.
  static std::string OpenedName(int Fd, const std::string& Path);

  // The name a writer puts its file at: Path with its links followed, so
  // that they stay and the file behind them is written; a name free of links
  // and of "..". Writers take only a regular file or a name not yet taken in
  // an existing folder (a dangling link leads to such a name). Empty for
  // anything else: a FIFO, a device, a socket, a folder, a loop of links.
  static std::string WriteTarget(const std::string& Path);
  // Opens the WriteTarget of Path for writing at its end (Append) or
  // emptied, creating it when missing; false when it is refused or cannot be
  // opened. Never waits on a FIFO and empties nothing but a regular file.
  static bool OpenForWriting(QFile& File, const std::string& Path, bool Append);
};

// Reading files the user names: only regular files up to a bound, without
// ever waiting on a FIFO or a device. Writing them: only regular files and
// names not yet taken.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

#include "common/odd_files.h"
#include "core/uFileAccess.h"
#include "file_test_support.h"

namespace {

// Exercises TFileAccess on real files in temporary folders. ReadRegular and OpenRegular accept a
// regular file, also through a link, whose size is at most the given bound. WriteTarget turns a
// name into the path that would really be written, or into an empty string as a refusal, and
// OpenForWriting opens a file under the same rules. The odd files come from shared helpers, and
// FifoWatch tells whether one of the FIFOs was opened on the way.
TEST(FileAccess, RegularFilesAreReadUpToTheBound) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  constexpr int64_t Bound = 4096;
  struct Case {
    const char* Name;
    size_t Size;
    bool ViaLink;
    bool Read;
  };
  const Case Cases[] = {
      {"an empty file", 0, false, true},
      {"a small file", 10, false, true},
      {"exactly the bound", size_t(Bound), false, true},
      {"one byte over the bound", size_t(Bound) + 1, false, false},
      {"a link to a small file", 10, true, true},
      {"a link to a file over the bound", size_t(Bound) + 1, true, false},
  };
  int N = 0;
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::string Text(C.Size, 'a');
    // Puts a digit at every seventh place (0 at 0, 7 at 7, 4 at 14), so that shifted content does
    // not compare equal.
    for (size_t I = 0; I < Text.size(); I += 7) Text[I] = char('0' + I % 10);
    const QString File = Dir.filePath(QStringLiteral("f%1").arg(N++));
    ASSERT_TRUE(WriteBytes(File, Text));
    std::string Path = File.toStdString();
    if (C.ViaLink) {
      ASSERT_TRUE(QFile::link(File, File + QStringLiteral(".link")));
      Path += ".link";
    }
    // Starts non-empty to show that a refused read empties the string instead of leaving the old
    // content for the caller.
    std::string Got = "old";
    EXPECT_EQ(TFileAccess::ReadRegular(Path, Bound, Got), C.Read);
    EXPECT_EQ(Got, C.Read ? Text : std::string());
    const int Fd = TFileAccess::OpenRegular(Path, Bound);
    EXPECT_EQ(Fd >= 0, C.Read);
    if (Fd >= 0) {
      // O_NONBLOCK keeps an open from hanging on a FIFO, but a descriptor handed to the caller
      // must not carry it.
      EXPECT_EQ(fcntl(Fd, F_GETFL) & O_NONBLOCK, 0) << "reads wait as usual";
      close(Fd);
    }
  }
  std::string Got;
  EXPECT_FALSE(TFileAccess::ReadRegular(Dir.filePath("missing").toStdString(), Bound, Got));
  EXPECT_FALSE(TFileAccess::ReadRegular("", Bound, Got));
  // The kernel's own files say they are empty and read longer: the bound
  // holds while reading too.
  EXPECT_FALSE(TFileAccess::ReadRegular("/proc/self/maps", 16, Got));
  // What was read before the bound was passed must not stay behind.
  EXPECT_TRUE(Got.empty());
  // The same file under a large bound: a reported size of 0 must not be taken to mean that there
  // is nothing to read.
  EXPECT_TRUE(TFileAccess::ReadRegular("/proc/self/maps", TFileAccess::MaxSettingsBytes, Got));
  EXPECT_FALSE(Got.empty());
}

TEST(FileAccess, OddFilesAreRefusedWithoutWaiting) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const std::vector<OddFile> Odd = MakeOddFiles(Dir.path().toStdString(), 4096);
  ASSERT_FALSE(Odd.empty());
  // Has to exist before the first attempt to open, or an opening could go unnoticed.
  FifoWatch Watch(Odd);
  for (const OddFile& F : Odd) {
    SCOPED_TRACE(F.Name);
    EXPECT_EQ(TFileAccess::OpenRegular(F.Path, 4096), -1);
    std::string Got;
    EXPECT_FALSE(TFileAccess::ReadRegular(F.Path, 4096, Got));
    // The QFile overload must refuse as well and leave the object closed, so that a caller cannot
    // go on with it.
    QFile File;
    EXPECT_FALSE(TFileAccess::OpenRegular(File, F.Path, 4096));
    EXPECT_FALSE(File.isOpen());
  }
  EXPECT_EQ(Watch.Opened(), 0) << "a FIFO was opened";
}

// Where a writer puts its file: links followed as the system follows them,
// so that the link stays; a name to which no file can be written is refused.
TEST(FileAccess, WriteTargetFollowsLinksToAPlainFileOrANewName) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const std::string D = Dir.path().toStdString() + "/";
  // Targets come back with links resolved. If the temporary folder itself lies behind a link, D
  // and Real differ, and only Real matches.
  const std::string Real = QFileInfo(Dir.path()).canonicalFilePath().toStdString() + "/";
  QDir Here(Dir.path());
  ASSERT_TRUE(Here.mkpath(QStringLiteral("sub/inner")));
  ASSERT_TRUE(WriteBytes(Dir.filePath(QStringLiteral("plain")), "old\n"));
  ASSERT_TRUE(WriteBytes(Dir.filePath(QStringLiteral("sub/p")), "old\n"));
  // This FIFO and the plain sub/p tell two readings of deep/../p apart. Shortening the text would
  // give p, the FIFO; following deep to sub/inner and then going up gives sub/p.
  ASSERT_EQ(mkfifo((D + "p").c_str(), 0600), 0);
  // symlink does not check its target, so dangling links and loops can be made. A relative target
  // counts from the link's own folder, which is why sub/up needs "../plain".
  for (const auto& [Link, To] : std::vector<std::pair<std::string, std::string>>{
           {"link", "plain"},
           {"sub/up", "../plain"},
           {"chain", D + "link"},
           {"dangling", "sub/new"},
           {"deep", "sub/inner"},
           {"loop1", "loop2"},
           {"loop2", "loop1"},
       })
    ASSERT_EQ(symlink(To.c_str(), (D + Link).c_str()), 0) << Link;
  struct Case {
    const char* Name;
    std::string Path;
    std::string Target;  // empty: refused
  };
  const Case Cases[] = {
      {"a plain file", D + "plain", Real + "plain"},
      {"a name not yet taken", D + "new", Real + "new"},
      {"a relative link", D + "link", Real + "plain"},
      {"a relative link in a subfolder", D + "sub/up", Real + "plain"},
      {"a chain of links", D + "chain", Real + "plain"},
      {"a link to a name not yet taken", D + "dangling", Real + "sub/new"},
      // The system takes ".." after the linked folder, not after the link.
      {"a name through a linked folder", D + "deep/../p", Real + "sub/p"},
      {"a loop of links", D + "loop1", ""},
      {"a name in a missing folder", D + "missing/x", ""},
      {"a name below a plain file", D + "plain/x", ""},
      {"a folder's name", D + "sub/", ""},
      {"no name", "", ""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(TFileAccess::WriteTarget(C.Path), C.Target);
  }
}

TEST(FileAccess, WritersOpenOnlyRegularFilesAndNewNames) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Plain = Dir.filePath(QStringLiteral("plain"));
  ASSERT_TRUE(WriteBytes(Plain, "old\n"));
  ASSERT_TRUE(QFile::link(Plain, Dir.filePath(QStringLiteral("link"))));
  ASSERT_TRUE(QFile::link(Dir.filePath(QStringLiteral("new")), Dir.filePath(QStringLiteral("dangling"))));
  // File is closed when the lambda returns, so ReadBytes afterwards sees the finished content.
  auto Write = [](const QString& Name, bool Append, const char* Text) {
    QFile File;
    if (!TFileAccess::OpenForWriting(File, Name.toStdString(), Append)) return false;
    EXPECT_EQ(fcntl(int(File.handle()), F_GETFL) & O_NONBLOCK, 0) << "writes wait as usual";
    return File.write(Text) == qint64(strlen(Text)) && File.flush();
  };
  EXPECT_TRUE(Write(Plain, true, "more\n"));
  EXPECT_EQ(ReadBytes(Plain), "old\nmore\n");
  EXPECT_TRUE(Write(Dir.filePath(QStringLiteral("link")), true, "end\n"));
  EXPECT_EQ(ReadBytes(Plain), "old\nmore\nend\n");
  // Without Append the old content goes, but in the file behind the link; the link itself must not
  // be replaced by a new file.
  EXPECT_TRUE(Write(Dir.filePath(QStringLiteral("link")), false, "new\n"));
  EXPECT_EQ(ReadBytes(Plain), "new\n");
  EXPECT_TRUE(QFileInfo(Dir.filePath(QStringLiteral("link"))).isSymLink()) << "the link stays";
  // Writing through a dangling link creates the file it points to.
  EXPECT_TRUE(Write(Dir.filePath(QStringLiteral("dangling")), true, "made\n"));
  EXPECT_EQ(ReadBytes(Dir.filePath(QStringLiteral("new"))), "made\n");
  EXPECT_TRUE(QFileInfo(Dir.filePath(QStringLiteral("dangling"))).isSymLink());

  ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("odd")));
  const OddTargets Odd(Dir.filePath(QStringLiteral("odd")).toStdString());
  ASSERT_TRUE(Odd.Made());
  for (size_t I = 0; I < Odd.All().size(); ++I) {
    SCOPED_TRACE(Odd.All()[I].Name);
    EXPECT_EQ(TFileAccess::WriteTarget(Odd.All()[I].Path), "");
    // Both modes matter: opening to overwrite could truncate the target before a later check
    // refuses it.
    for (bool Append : {true, false}) {
      QFile File;
      EXPECT_FALSE(TFileAccess::OpenForWriting(File, Odd.All()[I].Path, Append));
      EXPECT_FALSE(File.isOpen());
    }
    // Neither resolving the name nor the two attempts to open may have altered the target; an
    // empty text stands for no change.
    EXPECT_EQ(Odd.Changed(I), "");
  }
}

}  // namespace

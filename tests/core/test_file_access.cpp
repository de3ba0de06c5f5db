// Reading files the user names: only regular files up to a bound, without
// ever waiting on a FIFO or a device.
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/odd_files.h"
#include "core/uFileAccess.h"
#include "file_test_support.h"

namespace {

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
    for (size_t I = 0; I < Text.size(); I += 7) Text[I] = char('0' + I % 10);
    const QString File = Dir.filePath(QStringLiteral("f%1").arg(N++));
    ASSERT_TRUE(WriteBytes(File, Text));
    std::string Path = File.toStdString();
    if (C.ViaLink) {
      ASSERT_TRUE(QFile::link(File, File + QStringLiteral(".link")));
      Path += ".link";
    }
    std::string Got = "old";
    EXPECT_EQ(TFileAccess::ReadRegular(Path, Bound, Got), C.Read);
    EXPECT_EQ(Got, C.Read ? Text : std::string());
    const int Fd = TFileAccess::OpenRegular(Path, Bound);
    EXPECT_EQ(Fd >= 0, C.Read);
    if (Fd >= 0) {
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
  EXPECT_TRUE(Got.empty());
  EXPECT_TRUE(TFileAccess::ReadRegular("/proc/self/maps", TFileAccess::MaxSettingsBytes, Got));
  EXPECT_FALSE(Got.empty());
}

TEST(FileAccess, OddFilesAreRefusedWithoutWaiting) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const std::vector<OddFile> Odd = MakeOddFiles(Dir.path().toStdString(), 4096);
  ASSERT_FALSE(Odd.empty());
  FifoWatch Watch(Odd);
  for (const OddFile& F : Odd) {
    SCOPED_TRACE(F.Name);
    EXPECT_EQ(TFileAccess::OpenRegular(F.Path, 4096), -1);
    std::string Got;
    EXPECT_FALSE(TFileAccess::ReadRegular(F.Path, 4096, Got));
    QFile File;
    EXPECT_FALSE(TFileAccess::OpenRegular(File, F.Path, 4096));
    EXPECT_FALSE(File.isOpen());
  }
  EXPECT_EQ(Watch.Opened(), 0) << "a FIFO was opened";
}

}  // namespace

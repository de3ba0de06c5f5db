// Saving the project file when the disk runs out of room part way: the last
// good file stays and the save says it failed. Nothing but a regular file
// is ever replaced.
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/disk_limits.h"
#include "common/odd_files.h"
#include "core/uFileAccess.h"
#include "core/uLineFileWriter.h"
#include "file_test_support.h"

namespace {

class ProjectSave : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFileLoad();
    ASSERT_TRUE(Dir.isValid());
    UseFolder(Dir.path());
    Set = BuildSampleSet("LXSAMPLE", nullptr);
    TFileLoad::Hooks.ProjectContent = [this] {
      TProjectContent C;
      TFLSavedSheet Sheet;
      Sheet.Sheet = {&Samples.front(), Set};
      for (size_t I = 1; I < Samples.size(); ++I) Sheet.Elements.push_back({&Samples[I], Set});
      C.Sheets.push_back(std::move(Sheet));
      return C;
    };
  }
  void TearDown() override { ResetFileLoad(); }

  void UseFolder(const QString& Folder) {
    TFileLoad::ProjectPath = Folder.toStdString() + "/";
    TFileLoad::ProjectFile = TFileLoad::ProjectPath + "project.visu";
  }
  QString File() const { return QString::fromStdString(TFileLoad::ProjectFile); }
  QStringList FilesInFolder() const {
    return QDir(QString::fromStdString(TFileLoad::ProjectPath)).entryList(QDir::Files, QDir::Name);
  }

  // Count sections, each with a caption of CaptionBytes bytes.
  void MakeProject(size_t Count, size_t CaptionBytes) {
    Samples.assign(Count, TSample());
    for (size_t I = 0; I < Count; ++I) Samples[I].Caption = std::string(CaptionBytes, char('a' + I % 26));
  }

  // Saves a small project as the last good file and gives its bytes.
  std::string SaveGoodFile() {
    MakeProject(1, 10);
    if (!TFileLoad::SaveProject()) return std::string();
    return ReadBytes(File());
  }

  // The save fails, the old file stays byte for byte, no temporary file is
  // left beside it and the save has ended.
  void ExpectFailedSaveKeeps(const std::string& Good) {
    TRecordingClose View;
    LoadSaveProgress->View = &View;
    EXPECT_FALSE(TFileLoad::SaveProject());
    LoadSaveProgress->View = nullptr;
    EXPECT_EQ(ReadBytes(File()), Good);
    EXPECT_EQ(FilesInFolder(), QStringList{QStringLiteral("project.visu")});
    EXPECT_FALSE(TFileLoad::Saving);
    EXPECT_EQ(View.Closed, 1);
  }

  struct TRecordingClose : TLoadSaveView {
    int Closed = 0;
    void ShowProgress(std::string_view) override {}
    void ShowPosition(int) override {}
    void CloseProgress() override { ++Closed; }
  };

  QTemporaryDir Dir;
  TFLSet* Set = nullptr;
  std::vector<TSample> Samples;
};

TEST_F(ProjectSave, FileSizeLimitKeepsTheLastGoodFile) {
  TFileAccess::IgnoreFileSizeSignal();  // as the program's start-up does
  struct Case {
    const char* Name;
    size_t Sections, CaptionBytes;
    rlim_t Limit;
    bool JustShort;  // the limit is the whole text less one byte
  };
  // The writes are buffered 16 KB at a time, so where the limit is met decides
  // whether a write, a flush inside a write or only the last flush fails.
  const Case Cases[] = {
      {"limit met in the last buffer", 10, 200, 2000, false},
      {"limit met while the buffer is flushed", 400, 100, 20000, false},
      {"one line longer than the buffer", 1, 100000, 40000, false},
      {"nothing may be written", 3, 10, 0, false},
      {"one byte short", 5, 50, 0, true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Good = SaveGoodFile();
    ASSERT_FALSE(Good.empty());
    MakeProject(C.Sections, C.CaptionBytes);
    rlim_t Limit = C.Limit;
    if (C.JustShort) {
      ASSERT_TRUE(TFileLoad::SaveProject());
      Limit = rlim_t(ReadBytes(File()).size() - 1);
      ASSERT_TRUE(WriteBytes(File(), Good));
    }
    {
      FileSizeLimit Small(Limit);
      ASSERT_TRUE(Small.Ok());
      ExpectFailedSaveKeeps(Good);
    }
    // With room again the same project saves whole.
    ASSERT_TRUE(TFileLoad::SaveProject());
    EXPECT_GT(ReadBytes(File()).size(), Limit);
  }
}

TEST_F(ProjectSave, FullDiskKeepsTheLastGoodFile) {
  const QString Mount = Dir.path() + "/small";
  ASSERT_TRUE(QDir(Dir.path()).mkdir("small"));
  SmallTmpfs Disk(Mount.toStdString(), "16k");
  if (!Disk.Ok()) GTEST_SKIP() << "no small file system to fill: " << Disk.Why();
  UseFolder(Mount);
  const std::string Good = SaveGoodFile();
  ASSERT_FALSE(Good.empty());

  // A project larger than the disk.
  MakeProject(60, 400);
  ExpectFailedSaveKeeps(Good);

  // A small project on a disk filled up by something else.
  ASSERT_TRUE(Disk.Fill("filler"));
  MakeProject(1, 10);
  Samples.front().Caption = "changed";
  EXPECT_FALSE(TFileLoad::SaveProject());
  EXPECT_EQ(ReadBytes(File()), Good);
  EXPECT_EQ(FilesInFolder(), (QStringList{QStringLiteral("filler"), QStringLiteral("project.visu")}));

  // Room again: the save goes through.
  ASSERT_TRUE(QFile::remove(Mount + "/filler"));
  ASSERT_TRUE(TFileLoad::SaveProject());
  EXPECT_NE(ReadBytes(File()).find("changed"), std::string::npos);
}

TEST(LineFileWriter, ReplacesTheFileOnlyOnCommit) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Path = Dir.path() + "/f.txt";
  ASSERT_TRUE(WriteBytes(Path, "old\n"));
  {
    TLineFileWriter W;
    ASSERT_TRUE(W.Open(Path.toStdString()));
    W.Write("new\n");
    // Dropped unless committed.
  }
  EXPECT_EQ(ReadBytes(Path), "old\n");
  TLineFileWriter W;
  ASSERT_TRUE(W.Open(Path.toStdString()));
  W.Write("new\n");
  W.Discard();
  EXPECT_FALSE(W.Commit());
  EXPECT_EQ(ReadBytes(Path), "old\n");
  ASSERT_TRUE(W.Open(Path.toStdString()));
  W.Write("new\n");
  EXPECT_TRUE(W.Commit());
  EXPECT_FALSE(W.IsOpen());
  EXPECT_EQ(ReadBytes(Path), "new\n");
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("f.txt")});
  // A folder that does not exist takes no file.
  EXPECT_FALSE(W.Open((Dir.path() + "/missing/f.txt").toStdString()));
}

// The new text replaces a regular file only, a link's file behind the link;
// before, a FIFO, a socket or a device (behind a link too) was replaced by
// the new file.
TEST(LineFileWriter, ReplacesOnlyRegularFilesAndKeepsLinks) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const OddTargets Odd(Dir.path().toStdString());
  ASSERT_TRUE(Odd.Made());
  TLineFileWriter W;
  for (size_t I = 0; I < Odd.All().size(); ++I) {
    SCOPED_TRACE(Odd.All()[I].Name);
    if (W.Open(Odd.All()[I].Path)) {
      W.Write("new\n");
      EXPECT_FALSE(W.Commit());
    }
    EXPECT_EQ(Odd.Changed(I), "");
  }

  const QString Plain = Dir.filePath(QStringLiteral("plain"));
  const QString Link = Dir.filePath(QStringLiteral("link"));
  const QString Chain = Dir.filePath(QStringLiteral("chain"));
  ASSERT_TRUE(WriteBytes(Plain, "old\n"));
  ASSERT_TRUE(QFile::link(QStringLiteral("plain"), Link));
  ASSERT_TRUE(QFile::link(Link, Chain));
  ASSERT_TRUE(QFile::link(QStringLiteral("made"), Dir.filePath(QStringLiteral("dangling"))));
  struct Case {
    const char* Name;
    QString Path;
    QString Written;  // the file that takes the text
  };
  const Case Cases[] = {
      {"a plain file", Plain, Plain},
      {"a link to it", Link, Plain},
      {"a chain of links to it", Chain, Plain},
      {"a link to a name not yet taken", Dir.filePath(QStringLiteral("dangling")),
       Dir.filePath(QStringLiteral("made"))},
      {"a name not yet taken", Dir.filePath(QStringLiteral("fresh")), Dir.filePath(QStringLiteral("fresh"))},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    ASSERT_TRUE(W.Open(C.Path.toStdString()));
    W.Write(C.Name);
    EXPECT_TRUE(W.Commit());
    EXPECT_EQ(ReadBytes(C.Written), C.Name);
  }
  for (const QString& L : {Link, Chain, Dir.filePath(QStringLiteral("dangling"))})
    EXPECT_TRUE(QFileInfo(L).isSymLink()) << L.toStdString() << ": the link stays";

  // A name taken by a FIFO while the text is written is left to it.
  ASSERT_TRUE(W.Open(Link.toStdString()));
  W.Write("late\n");
  ASSERT_TRUE(QFile::remove(Plain));
  ASSERT_EQ(mkfifo(Plain.toLocal8Bit().constData(), 0600), 0);
  EXPECT_FALSE(W.Commit());
  struct stat St {};
  ASSERT_EQ(stat(Plain.toLocal8Bit().constData(), &St), 0);
  EXPECT_TRUE(S_ISFIFO(St.st_mode));
}

}  // namespace

// Files at the edges the program must survive: a file-size limit reached
// while it writes, and files to read that are no plain files or far too
// large.
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "MainWinFixture.h"
#include "common/disk_limits.h"
#include "common/odd_files.h"
#include "core/uFileAccess.h"
#include "shell/uConsoleSheet.h"
#include "shell/uSheetBckgnd.h"
#include "widgets/uFramePanel.h"

namespace {

using namespace mainwintest;

const QString kSaveError = QStringLiteral("Fehler beim Speichern: Datei kann nicht geöffnet werden.");
const QString kOpenError = QStringLiteral("Fehler beim Öffnen der Datei.");

using OddFiles = MainWinEnv;

// Under `ulimit -f` every writer fails its write and says so, as on a full
// disk, and the program goes on; before, SIGXFSZ ended it.
TEST_F(OddFiles, AFileSizeLimitFailsTheWritersAndTheProgramGoesOn) {
  ASSERT_TRUE(FileSizeLimit::SignalIgnored()) << "the start-up leaves SIGXFSZ able to end the program";
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("demo.visu")));
  const std::string Project = ReadFile(Path("demo.visu"));
  ASSERT_FALSE(Project.empty());
  for (int I = 1; I <= 40; ++I) Terminal->Kanal[I].Comment = "Kommentar " + std::to_string(I);
  TBoxAnswerer Boxes;
  {
    FileSizeLimit Small(rlim_t(Project.size() + 10));
    ASSERT_TRUE(Small.Ok());
    ActiveSheet->setFocus();
    QTest::keyClick(ActiveSheet, Qt::Key_S, Qt::ControlModifier);
  }
  EXPECT_EQ(Boxes.Texts, QStringList{kSaveError});
  EXPECT_EQ(ReadFile(Path("demo.visu")), Project) << "the last good file stays";

  // The console recording at the limit shows red and keeps what fitted.
  FileHandling->New();
  TFileLoad::ProjectPath = Folder();
  Cons->AskEmptyOutside = nullptr;
  Cons->SetRecActive(true);
  {
    FileSizeLimit Small(4096);
    ASSERT_TRUE(Small.Ok());
    Terminal->Connect();
    ASSERT_TRUE(Terminal->Connected.load());
    ASSERT_TRUE(Cons->FileOpen);
    for (int I = 0; I < 30; ++I) Terminal->ProcessCommand("#0S" + std::string(200, 'x') + ";", nullptr, true);
    Terminal->Disconnect();
  }
  EXPECT_TRUE(Cons->RecFailed);
  EXPECT_EQ(MainForm->StatusFrameConsRec->Color(), TColor(0x0000FF));
  EXPECT_EQ(ReadFile(Path("ConsoleLog.txt")).size(), 4096u);
  Cons->SetRecActive(false);

  // The program goes on: without the limit the edits are saved.
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("demo.visu")));
  EXPECT_NE(ReadFile(Path("demo.visu")), Project);
  EXPECT_EQ(Boxes.Texts, QStringList{kSaveError});
}

// A project, a settings file or a background that is no plain file (or is
// far too large) is refused at once with the message of an unreadable file;
// before, a FIFO blocked the window and /dev/zero filled the memory.
TEST_F(OddFiles, OddFilesAreRefusedAtOnce) {
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("demo.visu")));
  ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("project")));
  ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("picture")));
  const std::vector<OddFile> Projects = MakeOddFiles(PathStd("project"), TFileAccess::MaxProjectBytes, ".visu");
  const std::vector<OddFile> Pictures = MakeOddFiles(PathStd("picture"), TFileAccess::MaxPictureBytes, ".png");
  ASSERT_FALSE(Projects.empty());
  ASSERT_FALSE(Pictures.empty());
  FifoWatch WatchProjects(Projects);
  FifoWatch WatchPictures(Pictures);
  TBoxAnswerer Boxes;
  for (const OddFile& F : Projects) {
    SCOPED_TRACE(F.Name);
    Boxes.Texts.clear();
    EXPECT_FALSE(FileHandling->OpenFile(F.Path));
    EXPECT_EQ(Boxes.Texts, QStringList{kOpenError});
    EXPECT_EQ(TFileLoad::ProjectFile, PathStd("demo.visu")) << "the open project stays";
  }
  for (const OddFile& F : Pictures) {
    SCOPED_TRACE(F.Name);
    ActiveSheet->Background->SetPicFile(F.Path);
    EXPECT_TRUE(ActiveSheet->Background->Picture.isNull());
  }
  EXPECT_EQ(WatchProjects.Opened() + WatchPictures.Opened(), 0) << "a FIFO was opened";

  // Plain files behind links still load.
  QImage Red(8, 6, QImage::Format_RGB32);
  Red.fill(Qt::red);
  ASSERT_TRUE(Red.save(Path("red.png"), "PNG"));
  ASSERT_TRUE(QFile::link(Path("red.png"), Path("picture/link.png")));
  ActiveSheet->Background->SetPicFile(PathStd("picture/link.png"));
  EXPECT_EQ(ActiveSheet->Background->Picture.size(), QSize(8, 6));
  ASSERT_TRUE(QFile::link(Path("demo.visu"), Path("project/link.visu")));
  Boxes.Texts.clear();
  EXPECT_TRUE(FileHandling->OpenFile(PathStd("project/link.visu")));
  EXPECT_TRUE(Boxes.Texts.isEmpty());
}

// Saving the project over a name that is no plain file, behind a link too,
// says the file cannot be opened and leaves the name as it was; over a link
// to a plain file it replaces that file and keeps the link. Before, Save as
// replaced a FIFO or a socket by the project file.
TEST_F(OddFiles, ProjectSavesNeverReplaceAnOddFile) {
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("demo.visu")));
  const OddTargets Odd(Dir.path().toStdString(), ".visu");
  ASSERT_TRUE(Odd.Made());
  Terminal->Kanal[1].Comment = "Kommentar";
  TBoxAnswerer Boxes;
  for (size_t I = 0; I < Odd.All().size(); ++I) {
    SCOPED_TRACE(Odd.All()[I].Name);
    Boxes.Texts.clear();
    EXPECT_FALSE(FileHandling->SaveAsFile(Odd.All()[I].Path));
    // Save goes to the name Save as chose.
    ActiveSheet->setFocus();
    QTest::keyClick(ActiveSheet, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Boxes.Texts, (QStringList{kSaveError, kSaveError}));
    EXPECT_EQ(Odd.Changed(I), "");
  }
  ASSERT_TRUE(QFile::link(Path("demo.visu"), Path("link.visu")));
  Boxes.Texts.clear();
  EXPECT_TRUE(FileHandling->SaveAsFile(PathStd("link.visu")));
  EXPECT_TRUE(Boxes.Texts.isEmpty());
  EXPECT_NE(ReadFile(Path("demo.visu")).find("Kommentar"), std::string::npos);
  EXPECT_TRUE(QFileInfo(Path("link.visu")).isSymLink());
}

}  // namespace

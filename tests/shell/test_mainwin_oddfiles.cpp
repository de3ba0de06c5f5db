// Files at the edges the program must survive: a file-size limit reached
// while it writes, and files to read that are no plain files or far too
// large.
#include <QTest>

#include "MainWinFixture.h"
#include "common/disk_limits.h"
#include "shell/uConsoleSheet.h"
#include "widgets/uFramePanel.h"

namespace {

using namespace mainwintest;

const QString kSaveError = QStringLiteral("Fehler beim Speichern: Datei kann nicht geöffnet werden.");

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

}  // namespace

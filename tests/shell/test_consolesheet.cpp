// The console page: channel-0 texts cut into lines, the memo's bound, and
// recording to real files in a temporary folder through the real connection
// run of the main window.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTest>

#include "MainWinFixture.h"
#include "common/disk_limits.h"
#include "common/font_dialog_answer.h"
#include "common/odd_files.h"
#include "shell/uConsoleSheet.h"
#include "widgets/uFramePanel.h"
#include "widgets/uRibbonButton.h"
#include "widgets/uShape.h"

namespace {

using mainwintest::MainWinEnv;
using mainwintest::ReadFile;
using mainwintest::WriteFile;

const QChar LS = QChar::LineSeparator;

class ConsoleLines : public ::testing::Test {
 protected:
  TConsoleSheet Sheet{nullptr};
  TCons Cons{&Sheet};
  void SetUp() override {
    Cons.Active.store(true);
    Cons.Clear();
  }
  QStringList Lines() const {
    QStringList L;
    for (int I = 0; I < Sheet.MemoCons->LineCount(); ++I) L << Sheet.MemoCons->LineText(I);
    return L;
  }
};

TEST_F(ConsoleLines, TextsAreCutIntoLines) {
  const struct {
    const char* Name;
    std::vector<std::string> Texts;
    QStringList Want;
  } Cases[] = {
      {"escape", {"SEins\\n"}, {" Eins", ""}},
      {"then text on the new line", {"SEins\\n", "SZwei"}, {" Eins", "Zwei"}},
      {"CR LF ends two lines", {"SA\r\nB"}, {" A", "", "B"}},
      {"the escape goes before a CR", {"SA\rB\\nC"}, {QStringLiteral(" A") + LS + QStringLiteral("B"), "C"}},
      {"numbers run together", {"F12,3", "F4"}, {" 12,34"}},
      {"no type letter", {"Xabc", "", "#0Sa"}, {" "}},
      {"lower case letters", {"sabc", "f1\\n"}, {" abc1", ""}},
      {"only the letter", {"S"}, {" "}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Cons.Clear();
    for (const std::string& T : C.Texts) Cons.SplitLines(T);
    EXPECT_EQ(Lines(), C.Want);
  }
}

TEST_F(ConsoleLines, TheMemoKeepsTheLast201LinesAndClearLeavesOneBlank) {
  for (int I = 1; I <= 300; ++I) Cons.SplitLines("Sline " + std::to_string(I) + "\\n");
  const QStringList L = Lines();
  ASSERT_EQ(L.size(), 201);
  EXPECT_EQ(L[0], QStringLiteral("line 101"));
  EXPECT_EQ(L[199], QStringLiteral("line 300"));
  EXPECT_EQ(L[200], QString());
  Cons.Clear();
  EXPECT_EQ(Lines(), QStringList{QStringLiteral(" ")});
  Cons.SplitLines("SX");
  EXPECT_EQ(Lines(), QStringList{QStringLiteral(" X")});
}

TEST_F(ConsoleLines, LinesFarPastTheBoundLeaveNothingBehind) {
  // A peer that writes for weeks: what the memo drops must not be kept as
  // its edit history either (the memo is only read).
  constexpr int Count = 50 * TConsoleMemo::MaxLines;
  for (int I = 1; I <= Count; ++I) Cons.SplitLines("Sline " + std::to_string(I) + "\\n");
  const QTextDocument* Doc = Sheet.MemoCons->document();
  EXPECT_EQ(Doc->blockCount(), TConsoleMemo::MaxLines);
  EXPECT_EQ(Doc->availableUndoSteps(), 0);
  EXPECT_EQ(Sheet.MemoCons->LineText(TConsoleMemo::MaxLines - 2), QStringLiteral("line %1").arg(Count));
}

TEST_F(ConsoleLines, TextsAreTakenOnlyWhileShowingOrRecording) {
  Cons.Active.store(false);
  EXPECT_FALSE(Cons.Add("Sa"));
  Cons.RecActive.store(true);
  EXPECT_TRUE(Cons.Add("Sb"));
  Cons.Flush();  // recorded only, and no file is open
  Cons.RecActive.store(false);
  Cons.Active.store(true);
  EXPECT_TRUE(Cons.Add("Sc\\n"));
  Cons.Flush();
  EXPECT_EQ(Lines(), (QStringList{QStringLiteral(" c"), QString()}));
}

// ------------------------------------------------------------ recording

class ConsoleRecording : public MainWinEnv {
 protected:
  void SetUp() override {
    MainWinEnv::SetUp();
    FileHandling->New();  // no port: connecting succeeds at once
    TFileLoad::ProjectPath = Folder();
    Cons->AskEmptyOutside = nullptr;
  }
  void TearDown() override {
    TCons::AskEmptyOutside = nullptr;
    MainWinEnv::TearDown();
  }
  void Receive(const std::string& Command) { Terminal->ProcessCommand(Command, nullptr, true); }
  void Connect() {
    Terminal->Connect();
    ASSERT_TRUE(Terminal->Connected.load());
  }
  static TColor RecIndicator() { return MainForm->StatusFrameConsRec->Color(); }
  static QString Header() { return QStringLiteral(R"(--- \d\d\.\d\d\.\d{4} \d\d:\d\d\.\d\d ---)"); }
  static bool Matches(const std::string& Text, const QString& Pattern) {
    return QRegularExpression(QStringLiteral("\\A") + Pattern + QStringLiteral("\\z"))
        .match(QString::fromStdString(Text))
        .hasMatch();
  }
};

TEST_F(ConsoleRecording, TheFirstRecordingRewritesAndTheNextAppends) {
  ASSERT_TRUE(WriteFile(Path("ConsoleLog.txt"), "old\n"));
  MainForm->CheckBoxConsRec->setChecked(true);
  EXPECT_TRUE(Cons->RecActive.load());
  EXPECT_EQ(RecIndicator(), TColor(0x00FFFF));
  EXPECT_EQ(Cons->RecFileName(), PathStd("ConsoleLog.txt"));

  Connect();
  EXPECT_TRUE(Cons->FileOpen);
  EXPECT_EQ(RecIndicator(), TColor(0x00FF00));
  Receive("#0SEins\\n;");
  Receive("#0F12,3;");
  // Still queued: stopping the run flushes the queue into the file.
  Terminal->Disconnect();
  EXPECT_FALSE(Cons->FileOpen);
  EXPECT_TRUE(Matches(ReadFile(Path("ConsoleLog.txt")), Header() + "\nEins\n12,3"));

  Connect();
  Receive("#0SZwei;");
  Terminal->Disconnect();
  EXPECT_TRUE(Matches(ReadFile(Path("ConsoleLog.txt")), Header() + "\nEins\n12,3\n" + Header() + "\nZwei"));

  // Switching recording on while connected starts it; off stops it.
  MainForm->CheckBoxConsRec->setChecked(false);
  Connect();
  EXPECT_FALSE(Cons->FileOpen);
  MainForm->CheckBoxConsRec->setChecked(true);
  EXPECT_TRUE(Cons->FileOpen);
  Receive("#0SDrei;");
  MainForm->CheckBoxConsRec->setChecked(false);
  EXPECT_FALSE(Cons->FileOpen);
  EXPECT_EQ(RecIndicator(), TColor(0xB4B4B4));
  EXPECT_TRUE(Matches(ReadFile(Path("ConsoleLog.txt")),
                      Header() + "\nEins\n12,3\n" + Header() + "\nZwei\n" + Header() + "\nDrei"));
  Terminal->Disconnect();
}

// Each 100-ms tick leaves the lines it took in the file: a second handle
// reads them right after the tick, while the recording goes on. Before,
// they waited in a 16-KB buffer until it was full or the recording stopped.
TEST_F(ConsoleRecording, EveryTickLeavesItsLinesInTheFile) {
  Cons->SetRecActive(true);
  Connect();
  EXPECT_TRUE(Matches(ReadFile(Path("ConsoleLog.txt")), Header() + "\n")) << "the start line at once";
  std::string Want;
  for (int Tick = 1; Tick <= 3; ++Tick) {
    for (int I = 0; I < 5; ++I) {
      const std::string Line = "Zeile " + std::to_string(Tick) + "." + std::to_string(I);
      Receive("#0S" + Line + "\\n;");
      Want += Line + "\n";
    }
    Receive("#0F" + std::to_string(Tick) + ";");
    Want += std::to_string(Tick);
    Terminal->PollTimerTick();
    EXPECT_TRUE(Matches(ReadFile(Path("ConsoleLog.txt")), Header() + "\n" + QString::fromStdString(Want)))
        << "after tick " << Tick;
    Receive("#0S\\n;");
    Want += "\n";
  }
  Terminal->Disconnect();
  EXPECT_TRUE(Matches(ReadFile(Path("ConsoleLog.txt")), Header() + "\n" + QString::fromStdString(Want)));
  EXPECT_EQ(RecIndicator(), TColor(0x00FFFF));
}

// A tick whose lines cannot reach the file shows red at that tick, not only
// when the recording stops.
TEST_F(ConsoleRecording, ATickThatCannotWriteShowsRedAtOnce) {
  ASSERT_TRUE(FileSizeLimit::SignalIgnored()) << "the start-up leaves SIGXFSZ able to end the program";
  Cons->SetRecActive(true);
  {
    FileSizeLimit Small(100);
    ASSERT_TRUE(Small.Ok());
    Connect();
    Receive("#0Skurz\\n;");
    Terminal->PollTimerTick();
    EXPECT_FALSE(Cons->RecFailed) << "the first tick fits";
    EXPECT_EQ(RecIndicator(), TColor(0x00FF00));
    Receive("#0S" + std::string(200, 'x') + ";");
    Terminal->PollTimerTick();
    EXPECT_TRUE(Cons->RecFailed) << "the second does not";
    EXPECT_EQ(RecIndicator(), TColor(0x0000FF));
    Terminal->Disconnect();
  }
  EXPECT_EQ(RecIndicator(), TColor(0x0000FF));
  EXPECT_TRUE(Matches(ReadFile(Path("ConsoleLog.txt")).substr(0, 33), Header() + "\nkurz\n"));
}

// A backslash is a character of the project's name: the recording lies in
// the project's folder, not in a file named after the part before it.
TEST_F(ConsoleRecording, AProjectNamedWithABackslashRecordsInItsFolder) {
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("rec\\x.visu")));
  FileHandling->New();
  ASSERT_TRUE(FileHandling->OpenFile(PathStd("rec\\x.visu")));
  EXPECT_EQ(TFileLoad::ProjectPath, Folder());
  MainForm->CheckBoxConsRec->setChecked(true);
  EXPECT_EQ(Cons->RecFileName(), PathStd("ConsoleLog.txt"));
  Connect();
  Receive("#0Sda;");
  Terminal->Disconnect();
  EXPECT_TRUE(Matches(ReadFile(Path("ConsoleLog.txt")), Header() + "\nda"));
  EXPECT_FALSE(QFile::exists(Path("rec\\ConsoleLog.txt")));
}

TEST_F(ConsoleRecording, AFileGoneMissingIsCreatedAgainAndAnEmptyNameUsesRecordDat) {
  Cons->FileName.clear();
  EXPECT_EQ(Cons->RecFileName(), PathStd("record.dat"));
  Cons->SetRecActive(true);
  Connect();
  Terminal->Disconnect();
  ASSERT_TRUE(QFile::remove(Path("record.dat")));
  Connect();
  Receive("#0Sda;");
  Terminal->Disconnect();
  EXPECT_TRUE(Matches(ReadFile(Path("record.dat")), Header() + "\nda"));
  EXPECT_EQ(RecIndicator(), TColor(0x00FFFF));
}

TEST_F(ConsoleRecording, AFileThatCannotBeOpenedShowsRed) {
  // A folder that cannot be written to: its name is taken by a file.
  ASSERT_TRUE(WriteFile(Path("blocked"), "x"));
  Cons->FileName = PathStd("blocked/ConsoleLog.txt");
  Cons->SetRecActive(true);
  Connect();
  EXPECT_FALSE(Cons->FileOpen);
  EXPECT_EQ(RecIndicator(), TColor(0x0000FF));
  Receive("#0Sx;");
  Terminal->Disconnect();
  EXPECT_EQ(RecIndicator(), TColor(0x0000FF));
  // A writable name again: the next start records and shows green.
  Cons->FileName = "ok.txt";
  Connect();
  EXPECT_EQ(RecIndicator(), TColor(0x00FF00));
  Terminal->Disconnect();
}

// A record file that is no plain file, behind a link too, is refused and
// shown red, whether the recording would empty it or append to it; a plain
// file behind a link is written and the link stays. Before, a FIFO took the
// recording.
TEST_F(ConsoleRecording, OddFilesAreRefusedAndShowRed) {
  const OddTargets Odd(Dir.path().toStdString());
  ASSERT_TRUE(Odd.Made());
  Cons->SetRecActive(true);
  for (size_t I = 0; I < Odd.All().size(); ++I)
    for (bool Append : {false, true}) {
      SCOPED_TRACE(Odd.All()[I].Name + (Append ? ", appending" : ", emptying"));
      Cons->FileName = Odd.All()[I].Path;
      Cons->AppendNext = Append;
      Connect();
      EXPECT_FALSE(Cons->FileOpen);
      EXPECT_EQ(RecIndicator(), TColor(0x0000FF));
      Receive("#0Sx;");
      Terminal->Disconnect();
      EXPECT_EQ(Odd.Changed(I), "");
    }
  ASSERT_TRUE(WriteFile(Path("plain.txt"), "old\n"));
  ASSERT_TRUE(QFile::link(Path("plain.txt"), Path("link.txt")));
  Cons->FileName = PathStd("link.txt");
  Cons->AppendNext = false;
  for (const char* Text : {"#0Seins;", "#0Szwei;"}) {
    Connect();
    Receive(Text);
    Terminal->Disconnect();
  }
  EXPECT_TRUE(Matches(ReadFile(Path("plain.txt")), Header() + "\neins\n" + Header() + "\nzwei"));
  EXPECT_TRUE(QFileInfo(Path("link.txt")).isSymLink());
  EXPECT_EQ(RecIndicator(), TColor(0x00FFFF));
}

TEST_F(ConsoleRecording, AProjectsFileOutsideItsFolderIsEmptiedOnlyWhenTheUserSaysSo) {
  ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("project")));
  ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("elsewhere")));
  const QString Outside = Path("elsewhere/log.txt");
  ASSERT_TRUE(WriteFile(Outside, "keep\n"));
  Cons->FileName = Outside.toStdString();
  Cons->SetRecActive(true);
  const std::string Project = PathStd("project/p.visu");
  ASSERT_TRUE(FileHandling->SaveAsFile(Project));
  Cons->FileName = TCons::DefaultFileName;
  Cons->SetRecActive(false);

  int Asked = 0;
  TCons::AskEmptyOutside = [&](const QString& File) {
    ++Asked;
    EXPECT_EQ(File, Outside);
    return false;
  };
  ASSERT_TRUE(FileHandling->OpenFile(Project));
  EXPECT_TRUE(Cons->RecActive.load());
  EXPECT_TRUE(MainForm->CheckBoxConsRec->isChecked());
  EXPECT_EQ(Cons->FileName, Outside.toStdString());
  Connect();
  Receive("#0Sneu;");
  Terminal->Disconnect();
  EXPECT_EQ(Asked, 1);
  EXPECT_TRUE(Matches(ReadFile(Outside), "keep\n\n" + Header() + "\nneu"));

  // Opened again in the same run: not asked again.
  ASSERT_TRUE(FileHandling->OpenFile(Project));
  Connect();
  Terminal->Disconnect();
  EXPECT_EQ(Asked, 1);
  EXPECT_TRUE(ReadFile(Outside).starts_with("keep\n"));

  // A file inside the project's folder is rewritten without a question.
  Cons->FileName = PathStd("project/inside.txt");
  Cons->AppendNext = false;
  ASSERT_TRUE(WriteFile(Path("project/inside.txt"), "old\n"));
  Connect();
  Terminal->Disconnect();
  EXPECT_EQ(Asked, 1);
  EXPECT_TRUE(Matches(ReadFile(Path("project/inside.txt")), Header() + "\n"));
}

TEST_F(ConsoleRecording, TheConsoleSwitchesFollowTheProjectAndTheIndicators) {
  MainForm->CheckBoxConsActive->setChecked(true);
  EXPECT_TRUE(Cons->Active.load());
  EXPECT_EQ(MainForm->StatusFrame1->Color(), TColor(0x00FFFF));
  Connect();
  EXPECT_EQ(MainForm->StatusFrame1->Color(), TColor(0x00FF00));
  Receive("#0SHallo\\n;");
  auto* Memo = static_cast<TConsoleSheet*>(ConsoleSheet)->MemoCons;
  ASSERT_TRUE(QTest::qWaitFor([&] { return Memo->LineCount() == 2; }, 10000));
  EXPECT_EQ(Memo->LineText(0), QStringLiteral(" Hallo"));
  Terminal->Disconnect();
  MainForm->CheckBoxConsActive->setChecked(false);
  EXPECT_EQ(MainForm->StatusFrame1->Color(), TColor(0xB4B4B4));
  // Not taken while off: no "x" for it on the terminal page.
  EXPECT_FALSE(Terminal->ProcessCommand("#0Sx;", nullptr, true));

  // The project's general section carries the console's settings.
  MainForm->CheckBoxConsActive->setChecked(true);
  static_cast<TConsoleSheet*>(ConsoleSheet)->SetMemoColor(0x102030);
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("c.visu")));
  MainForm->CheckBoxConsActive->setChecked(false);
  static_cast<TConsoleSheet*>(ConsoleSheet)->SetMemoColor(0x474747);
  ASSERT_TRUE(FileHandling->OpenFile(PathStd("c.visu")));
  EXPECT_TRUE(MainForm->CheckBoxConsActive->isChecked());
  EXPECT_EQ(static_cast<TConsoleSheet*>(ConsoleSheet)->MemoColorValue(), TColor(0x102030));
  EXPECT_EQ(MainForm->ConsBackColor->BrushColor(), TColor(0x102030));
}

TEST_F(ConsoleRecording, AProjectsConsoleFontIsSavedBackAsItCame) {
  auto* Sheet = static_cast<TConsoleSheet*>(ConsoleSheet);
  const QFont System = QApplication::font();
  const struct {
    const char* Line;  // the font line of the file, and of the saved copy
    QString Face;      // what the memo shows
    int Points;
    bool SystemColor;  // the memo's text in the system's colour
  } Cases[] = {
      {R"(name="default" size=0 color=$20000000)", System.family(), QFontInfo(System).pointSize(), true},
      {R"(name="DejaVu Sans" size=11 color=$000000FF style=bold,underline)", "DejaVu Sans", 11, false},
      {R"(name="default" size=12 color=$0000FF00)", System.family(), 12, false},
      {R"(name="DejaVu Serif" size=0 color=$20000000 style=italic)", "DejaVu Serif", QFontInfo(System).pointSize(),
       true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Line);
    const std::string Font = std::string("consoleFont ") + C.Line + "\n";
    ASSERT_TRUE(WriteFile(Path("font.visu"), "LXGENERAL\n" + Font + "LXSHEET\n"));
    ASSERT_TRUE(FileHandling->OpenFile(PathStd("font.visu")));
    EXPECT_EQ(Sheet->MemoCons->font().family(), C.Face);
    EXPECT_EQ(QFontInfo(Sheet->MemoCons->font()).pointSize(), C.Points);
    if (C.SystemColor) {
      EXPECT_EQ(Sheet->MemoCons->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text));
    }
    ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("saved.visu")));
    EXPECT_NE(ReadFile(Path("saved.visu")).find("\n" + Font), std::string::npos) << ReadFile(Path("saved.visu"));
  }
  // A face and a colour chosen on the page are the memo's own again.
  {
    TFontDialogAnswer Answer(
        PickInFontLists({{TFontList::Face, "DejaVu Sans Mono"}, {TFontList::Style, "Book"}, {TFontList::Size, "10"}}));
    MainForm->ButtonConsFont->Click();
  }
  Sheet->ChooseMemoFontColor(0x00ECFFFF);
  EXPECT_EQ(Sheet->MemoFont(), (TFLFont{"DejaVu Sans Mono", 10, 0x00ECFFFF}));
}

// The page's font button opens the font dialog on the memo's font; OK with
// nothing touched and Cancel leave the project's line as it came, a face
// and size left to the system included; a size or style the user picks is
// taken.
TEST_F(ConsoleRecording, TheFontDialogConfirmedUnchangedKeepsTheConsoleFont) {
  auto* Sheet = static_cast<TConsoleSheet*>(ConsoleSheet);
  const TFontDialogAction Size14 = PickInFontLists({{TFontList::Size, "14"}});
  const TFontDialogAction Book = PickInFontLists({{TFontList::Style, "Book"}});
  const struct {
    const char* Line;
    TFontDialogAction Act;
    bool Confirm;
    const char* Want;  // null: the line as it came
  } Cases[] = {
      {R"(name="DejaVu Sans" size=10 color=$20000000)", {}, true, nullptr},
      {R"(name="DejaVu Sans" size=11 color=$000000FF style=bold,underline)", {}, true, nullptr},
      {R"(name="DejaVu Sans Mono" size=10 color=$20000000 style=italic)", {}, true, nullptr},
      {R"(name="default" size=0 color=$20000000)", {}, true, nullptr},
      {R"(name="DejaVu Serif" size=0 color=$20000000 style=italic)", {}, true, nullptr},
      {R"(name="Lucida Console" size=13 color=$00ECFFFF)", {}, true, nullptr},
      {R"(name="default" size=0 color=$20000000)", Size14, false, nullptr},
      {R"(name="default" size=0 color=$20000000)", Size14, true, R"(name="default" size=14 color=$20000000)"},
      {R"(name="default" size=0 color=$20000000 style=bold)", {}, true, nullptr},
      {R"(name="default" size=0 color=$20000000 style=bold)", Book, true, R"(name="default" size=0 color=$20000000)"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Line);
    ASSERT_TRUE(WriteFile(Path("font.visu"), std::string("LXGENERAL\nconsoleFont ") + C.Line + "\nLXSHEET\n"));
    ASSERT_TRUE(FileHandling->OpenFile(PathStd("font.visu")));
    const QFontInfo Shown(Sheet->MemoCons->font());
    {
      TFontDialogAnswer Answer(C.Act, C.Confirm);
      MainForm->ButtonConsFont->Click();
      ASSERT_EQ(Answer.Opened.size(), 1u);
      EXPECT_EQ(Answer.Opened[0].pointSize(), Shown.pointSize());
    }
    ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("saved.visu")));
    const std::string Want = std::string("\nconsoleFont ") + (C.Want ? C.Want : C.Line) + "\n";
    EXPECT_NE(ReadFile(Path("saved.visu")).find(Want), std::string::npos) << ReadFile(Path("saved.visu"));
  }
}

}  // namespace

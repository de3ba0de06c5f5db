// The file recorder: record files in a temporary folder compared byte for
// byte with a fixed clock, runs that append and resets that rewrite, the
// column count and its saved entries, files that cannot be written, and
// values from a peer over a real TCP connection.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <atomic>
#include <chrono>
#include <optional>
#include <regex>
#include <thread>

#include "common/disk_limits.h"
#include "common/odd_files.h"
#include "core/uDataLossNotify.h"
#include "core/uFileAccess.h"
#include "core/uFormatSettings.h"
#include "core/uTerminalRun.h"
#include "instruments/base/uCompileAndInit.h"
#include "instruments/kind_net_fixture.h"
#include "instruments/kinds/filerec/uLXFileRec.h"

namespace {

std::string ReadAll(const QString& Path) {
  QFile F(Path);
  // The marker tells a file that does not exist from one that is empty.
  if (!F.open(QIODevice::ReadOnly)) return "<missing>";
  return F.readAll().toStdString();
}

// ASSERT_TRUE returns from the function it stands in, which therefore has to be void. A failure
// ends this helper, not the test that called it.
void WriteAll(const QString& Path, const std::string& Text) {
  QFile F(Path);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  F.write(Text.data(), qint64(Text.size()));
}

// The line each run begins with, as the fixed clock gives it. It is 28 bytes long with its line
// break, and the file-size limits further down count on that.
constexpr const char* kStart = "--- 01.02.2024 13:05.09 ---\n";

// The recorder with a fixed clock: 01.02.2024 13:05:09 and a tick count the
// test moves.
class FileRecTest : public KindEnv {
 protected:
  void SetUp() override {
    KindEnv::SetUp();
    OldFormats = FormatSettings;
    OldProjectPath = TFileLoad::ProjectPath;
    FormatSettings.ShortDateFormat = "DD.MM.YYYY";
    FormatSettings.LongTimeFormat = "hh:nn.ss";
    // Relative record names are resolved against this folder. The path is joined as plain text, so
    // the slash at the end is needed.
    TFileLoad::ProjectPath = Dir.path().toStdString() + "/";
    TLXFileRec::TickSource = [this] { return Tick.load(); };
    TLXFileRec::ClockSource = [] { return EncodeDateTime({2024, 2, 1, 13, 5, 9, 0}); };
    DataLossNotify.Reset();
  }
  void TearDown() override {
    // The sources and the question are static and hold references into this fixture or into a
    // test's locals, so they are cleared before either is used by another test.
    TLXFileRec::TickSource = nullptr;
    TLXFileRec::ClockSource = nullptr;
    TLXFileRec::AskEmptyOutside = nullptr;
    FormatSettings = OldFormats;
    TFileLoad::ProjectPath = OldProjectPath;
    DataLossNotify.Reset();
    KindEnv::TearDown();
  }

  // A recorder with Qty columns whose definitions count as compiled: the
  // ones named in Empty are empty, the others valid.
  TLXFileRec* MakeRec(const std::string& File, int Qty = 1, std::vector<int> Empty = {}) {
    auto* R = static_cast<TLXFileRec*>(TLXFileRec::ElemCreate());
    R->SetFile(File);
    // A new recorder numbers its rows. That is switched off here so that expected files stay
    // short; tests about numbers switch it on again.
    R->SetOrdinal(false);
    R->SetChannelQty(Qty);
    // The states are set for every column up to MaxColumns, not just the Qty used ones, so a test
    // can break a single column, used or unused, and know the rest is in order.
    for (int N = 1; N <= TLXFileRec::MaxColumns; ++N) {
      const bool IsEmpty = std::find(Empty.begin(), Empty.end(), N) != Empty.end();
      // An empty definition is neither valid nor an error: the recorder still records and leaves
      // that cell empty.
      R->Columns[size_t(N)]->DefValid = !IsEmpty;
      R->Columns[size_t(N)]->DefEmpty = IsEmpty;
    }
    return R;
  }

  // The one recorder of the sheet, or null.
  static TLXFileRec* TheRecorder() {
    const std::vector<TLXFileRec*> All = ElementsOf<TLXFileRec>();
    // Two recorders count as a failure too, so a load that doubled the element would not pass
    // unnoticed.
    return All.size() == 1 ? All[0] : nullptr;
  }

  // A recorder on Path as a loaded project holds it, its definition taken
  // as compiled; null when loading failed.
  TLXFileRec* LoadedRecorderOn(const QString& Path) {
    auto* R = static_cast<TLXFileRec*>(TLXFileRec::ElemCreate());
    R->SetFile(Path.toStdString());
    // The way through a file matters: a name that came with a project can lead to a question
    // before the file is emptied, one set by an edit does not.
    Save(QStringLiteral("asked.visu"));
    Load(QStringLiteral("asked.visu"));
    // Loading replaces the elements of the sheet, so the old pointer is dropped and the recorder
    // looked up again.
    R = TheRecorder();
    if (R) R->DefValid = true;
    return R;
  }

  std::string FileText(const std::string& Name) { return ReadAll(Dir.filePath(QString::fromStdString(Name))); }

  TFormatSettings OldFormats;
  std::string OldProjectPath;
  std::atomic<int64_t> Tick{500000};
};

TEST_F(FileRecTest, LinesAsWritten) {
  struct Cell {
    int Column;
    bool Numeric;
    double Value;
    const char* Text;
  };
  struct Row {
    const char* Name;
    char Sep;
    bool Csv, Ordinal, Timestamp;
    int Mode, Qty;
    std::vector<int> Empty;
    int RowsBefore;           // rows numbered before this one
    int64_t Ms;               // after the start
    std::vector<Cell> Cells;  // column 1 last: it takes the row
    std::string Want;
  };
  // The second row traced: 16 rows came before, so the number is 17; 2350 ms after the start read
  // 2,35; column 1 gives 12,5; column 2 is empty and leaves nothing between two semicolons; column
  // 3 gives "open". CSV changes the separator from a blank to ";" and puts "sep=;" on top. In
  // "a\r\nb" each of the two characters becomes a blank, hence two in "a  b".
  const Row Rows[] = {
      {"minimal", '.', false, false, false, 0, 1, {}, 0, 0, {{1, true, 12.5, ""}}, std::string(kStart) + "12.5\n"},
      {"the example row",
       ',',
       true,
       true,
       true,
       0,
       3,
       {2},
       16,
       2350,
       {{3, false, 0, "open"}, {1, true, 12.5, ""}},
       std::string("sep=;\n") + kStart + "17;2,35;12,5;;open\n"},
      {"date and time",
       '.',
       false,
       true,
       true,
       1,
       1,
       {},
       0,
       0,
       {{1, true, 7, ""}},
       std::string(kStart) + "1 01.02.2024/13:05.09 7\n"},
      {"time of day",
       '.',
       false,
       true,
       true,
       2,
       1,
       {},
       0,
       0,
       {{1, true, 7, ""}},
       std::string(kStart) + "1 13:05.09 7\n"},
      {"relative, plain",
       '.',
       false,
       false,
       true,
       0,
       2,
       {},
       0,
       61005,
       {{2, true, -0.25, ""}, {1, false, 0, "on"}},
       std::string(kStart) + "61.01 on -0.25\n"},
      {"line breaks in a text",
       '.',
       true,
       false,
       false,
       0,
       2,
       {},
       0,
       0,
       {{2, false, 0, "a\r\nb"}, {1, false, 0, "x\ny"}},
       std::string("sep=;\n") + kStart + "x y;a  b\n"},
      {"a text with the separator stays unquoted",
       '.',
       true,
       false,
       false,
       0,
       1,
       {},
       0,
       0,
       {{1, false, 0, "p;q"}},
       std::string("sep=;\n") + kStart + "p;q\n"},
      {"15 significant digits",
       '.',
       false,
       false,
       false,
       0,
       1,
       {},
       0,
       0,
       {{1, true, 1.0 / 3, ""}},
       std::string(kStart) + "0.333333333333333\n"},
  };
  int I = 0;
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    UseSeparator(R.Sep);
    // Each case gets a file of its own, so nothing from the case before can stand in it.
    const std::string File = "lines" + std::to_string(I++) + ".dat";
    TLXFileRec* Rec = MakeRec(File, R.Qty, R.Empty);
    Rec->SetCsvFile(R.Csv);
    Rec->SetOrdinal(R.Ordinal);
    Rec->SetTimestamp(R.Timestamp);
    Rec->SetTimeMode(R.Mode);
    Rec->StreamStart();
    // The count is set after the start and before the first row, which then takes the number
    // RowsBefore + 1.
    Rec->RowCount = R.RowsBefore;
    // Time is moved after the start, so Ms is exactly what a relative stamp has to show: 61005 ms
    // give 61.01.
    Tick += R.Ms;
    // Values of the higher columns are only held until column 1 gets its value; that one completes
    // the row with whatever the others hold at that moment.
    for (const Cell& C : R.Cells) {
      TLXElement* E = Rec->Columns[size_t(C.Column)];
      if (C.Numeric)
        E->SetValue(C.Value);
      else
        E->SetText(C.Text);
    }
    // Stopping writes the rows still waiting, so no pass is needed before the file is read.
    Rec->StreamStop();
    EXPECT_EQ(FileText(File), R.Want);
  }
}

TEST_F(FileRecTest, RunsAppendAndTheValueResetRewrites) {
  UseSeparator(',');
  TLXFileRec* R = MakeRec("runs.csv");
  R->SetOrdinal(true);
  R->SetCsvFile(true);
  R->SetTimestamp(true);
  R->StreamStart();
  for (int V = 1; V <= 2; ++V) {
    Tick += 1000;
    R->SetValue(V);
  }
  R->UpdateDisplay();
  // This half second still belongs to the first run. The time stops at 2500 ms, and the row 100 ms
  // into the next run gets 2,60.
  Tick += 500;
  R->StreamStop();
  Tick += 60000;  // disconnected time does not count
  R->StreamStart();
  Tick += 100;
  R->SetValue(3);
  R->StreamStop();
  // The second run adds its own start line and goes on with number 3, but "sep=;" is written only
  // at the top of a new file.
  const std::string Two = std::string("sep=;\n") + kStart + "1;1,00;1\n2;2,00;2\n" + kStart + "3;2,60;3\n";
  EXPECT_EQ(FileText("runs.csv"), Two);

  // "Werte löschen": the next run starts the file, the numbers and the time anew.
  R->ResetToInitial();
  EXPECT_EQ(FileText("runs.csv"), Two) << "the reset itself writes nothing";
  R->StreamStart();
  // 10 ms after a start that follows a reset read 0,01 and not 2,61, and the row is number 1
  // again.
  Tick += 10;
  R->SetValue(4);
  R->StreamStop();
  EXPECT_EQ(FileText("runs.csv"), std::string("sep=;\n") + kStart + "1;0,01;4\n");
}

TEST_F(FileRecTest, AFileRemovedBetweenRunsIsCreatedAgain) {
  TLXFileRec* R = MakeRec("gone.dat");
  R->SetOrdinal(true);
  R->StreamStart();
  R->SetValue(1);
  R->StreamStop();
  // The second run would normally append. With the file gone it has to create it, while the
  // numbering goes on: the only row is "2 2".
  ASSERT_TRUE(QFile::remove(Dir.filePath(QStringLiteral("gone.dat"))));
  R->StreamStart();
  R->SetValue(2);
  R->StreamStop();
  EXPECT_EQ(FileText("gone.dat"), std::string(kStart) + "2 2\n");
  EXPECT_FALSE(R->FileFailed);
}

TEST_F(FileRecTest, ColumnsAloneAndInvalidDefinitionsWriteNothing) {
  TLXFileRec* Columns = MakeRec("columns.dat", 3);
  TLXFileRec* Invalid = MakeRec("invalid.dat", 2);
  Invalid->DefValid = false;
  // A used column that does not compile stops the recording; one above the
  // count does not.
  TLXFileRec* BadColumn = MakeRec("badcolumn.dat", 2);
  BadColumn->Columns[2]->DefValid = false;
  TLXFileRec* BadUnused = MakeRec("badunused.dat", 2);
  // Column 3 lies above the count of 2, so its bad definition must not stop the recording.
  BadUnused->Columns[3]->DefValid = false;
  for (TLXFileRec* R : {Columns, Invalid, BadColumn, BadUnused}) R->StreamStart();
  // Values reach columns 2 and 3 but never column 1, so no row is completed and the file ends
  // after its start line.
  Columns->Columns[2]->SetValue(1);
  Columns->Columns[3]->SetText("t");
  for (TLXFileRec* R : {Invalid, BadColumn, BadUnused}) R->SetValue(5);
  for (TLXFileRec* R : {Columns, Invalid, BadColumn, BadUnused}) R->StreamStop();
  // The start line is written for each of the four, also where no row can follow.
  EXPECT_EQ(FileText("columns.dat"), kStart);
  EXPECT_EQ(FileText("invalid.dat"), kStart);
  EXPECT_EQ(FileText("badcolumn.dat"), kStart);
  // The unused column's value is not read; column 2, never given a value, is an empty cell.
  EXPECT_EQ(FileText("badunused.dat"), std::string(kStart) + "5 \n");
}

TEST_F(FileRecTest, ValidityOfTheUsedColumnsThroughARealCompile) {
  struct Row {
    const char* Own;
    const char* Second;
    int Qty;
    bool Records;
    TColor Frame;
  };
  // A bad second column counts only while it is used: "#2+" stops the recorder at a count of 2 and
  // is ignored at 1. With both definitions empty nothing is recorded, yet that is no error, so the
  // frame keeps its neutral colour.
  const Row Rows[] = {
      {"#1", "#2", 2, true, clCompileValid},     {"#1", "", 2, true, clCompileValid},
      {"#1", "#2+", 2, false, clCompileInvalid}, {"#1", "#2+", 1, true, clCompileValid},
      {"#1+", "#2", 2, false, clCompileInvalid}, {"", "", 2, false, clElementFrame},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(std::string(R.Own) + " / " + R.Second + " / " + std::to_string(R.Qty));
    TestHost()->Active->ClearElements();
    auto* Rec = static_cast<TLXFileRec*>(TLXFileRec::ElemCreate());
    Rec->SetChannelQty(R.Qty);
    Rec->SetSource(R.Own);
    // The column setter takes its column number from this global, so it has to be set right before
    // the call.
    IndexedPropertyIndex = 2;
    Rec->SetColumnSource(R.Second);
    CompileAndInit();
    Rec->StreamStart();
    // RecordValid is checked before ShowCompileState is called, so it cannot depend on the colours
    // having been shown.
    EXPECT_EQ(Rec->RecordValid.load(), R.Records) << "worked out at the start, compile states shown or not";
    Rec->ShowCompileState();
    EXPECT_EQ(Rec->Frame->PenColor(), R.Frame);
    Rec->StreamStop();
  }
}

TEST_F(FileRecTest, MoreThanAHundredRowsInOnePassAreReportedAndNumberedWithoutGaps) {
  TLXFileRec* R = MakeRec("burst.dat");
  R->SetOrdinal(true);
  R->StreamStart();
  for (int V = 0; V < 100; ++V) R->SetValue(V);
  EXPECT_FALSE(DataLossNotify.RecvLoss.load()) << "a hundred rows fit";
  R->UpdateDisplay();
  // 150 rows without a pass in between exceed the hundred the buffer takes; the rest is dropped
  // and the loss flagged.
  for (int V = 100; V < 250; ++V) R->SetValue(V);
  EXPECT_TRUE(DataLossNotify.RecvLoss.load());
  R->UpdateDisplay();
  R->SetValue(1000);
  R->StreamStop();
  std::vector<std::string> Lines;
  const std::string Text = FileText("burst.dat");
  // Only text that ends in a line break is collected, so a row cut off in the middle would be left
  // out of the count.
  for (size_t At = 0, End; (End = Text.find('\n', At)) != std::string::npos; At = End + 1)
    Lines.push_back(Text.substr(At, End - At));
  // The file holds the start line, 100 rows, then 100 or 101 of the overfull pass, and the row
  // with 1000: 202 or 203 lines.
  ASSERT_GE(Lines.size(), 202u);
  ASSERT_LE(Lines.size(), 203u);
  EXPECT_EQ(Lines[0] + "\n", kStart);
  // Rows are kept in order from the first; the excess is dropped and takes no number.
  for (size_t N = 1; N + 1 < Lines.size(); ++N) EXPECT_EQ(Lines[N], std::to_string(N) + " " + std::to_string(N - 1));
  // The row after the loss takes the next free number. With 202 lines it is "201 1000", although
  // 251 values were sent.
  EXPECT_EQ(Lines.back(), std::to_string(Lines.size() - 1) + " 1000");
}

TEST_F(FileRecTest, AFileThatCannotBeWrittenIsShown) {
  // A write beyond the size limit raises a signal that ends the process by default. Once it is
  // ignored, the write fails with an error instead, which the recorder can show.
  TFileAccess::IgnoreFileSizeSignal();  // as the program's start-up does
  WriteAll(Dir.filePath(QStringLiteral("plain")), "x");
  struct Row {
    const char* Name;
    std::string File;
    bool Buffered;
    rlim_t Limit = 0;  // a file-size limit while recording; 0: none
  };
  const std::string Limited = Dir.filePath(QStringLiteral("limited.dat")).toStdString();
  // The cases fail at different points. The first two cannot be opened. /dev/full opens, but each
  // write to it reports a full device. A limit of 10 cuts the 28-byte start line; a limit of 29
  // lets it through and cuts the two-byte row "1\n" after its first byte.
  const Row Rows[] = {
      {"a folder that is missing", Dir.filePath(QStringLiteral("missing/rec.dat")).toStdString(), true},
      {"a folder that is a file", Dir.filePath(QStringLiteral("plain/rec.dat")).toStdString(), true},
      {"a full device, buffered", "/dev/full", true},
      {"a full device, unbuffered", "/dev/full", false},
      // The start line takes 28 bytes; a write across the limit is cut short.
      {"a file-size limit within the start line, buffered", Limited, true, 10},
      {"a file-size limit within a row, unbuffered", Limited, false, 29},
  };
  for (const Row& Case : Rows) {
    SCOPED_TRACE(Case.Name);
    TLXFileRec* R = MakeRec(Case.File);
    R->SetWriteBuffered(Case.Buffered);
    {
      // The limit applies to the whole process, so it must end with this block; otherwise the good
      // file below could not be written either.
      std::optional<FileSizeLimit> Small;
      if (Case.Limit) {
        Small.emplace(Case.Limit);
        ASSERT_TRUE(Small->Ok());
      }
      // After the failure the run goes on through a value, a pass, another value and the stop,
      // none of which may take the failure away.
      R->StreamStart();
      R->SetValue(1);
      R->UpdateDisplay();
      R->SetValue(2);
      R->StreamStop();
    }
    EXPECT_TRUE(R->FileFailed);
    EXPECT_EQ(R->Frame->PenColor(), clCompileInvalid);
    // On a failure the label shows the full path that was tried, so the user sees where the file
    // was looked for.
    EXPECT_EQ(R->FileLabel->text().toStdString(), Case.File) << "the resolved path";
    EXPECT_EQ(R->FileLabel->FontColor(), clCompileInvalid);
    // Hiding the compile states normally returns the frame to its neutral colour; a write failure
    // has to outlast that.
    R->HideCompileState();
    EXPECT_EQ(R->Frame->PenColor(), clCompileInvalid) << "hiding compile states keeps the failure";

    // A writable file at the next connect takes the failure away.
    R->SetFile("fine.dat");
    R->StreamStart();
    EXPECT_FALSE(R->FileFailed);
    EXPECT_EQ(R->Frame->PenColor(), clElementFrame);
    // With the failure gone, the label shows the name as it was entered instead of the resolved
    // path.
    EXPECT_EQ(R->FileLabel->text(), QStringLiteral("fine.dat"));
    EXPECT_EQ(R->FileLabel->FontColor(), clDefault);
    R->StreamStop();
  }
  TLXFileRec* Failed = MakeRec("/dev/full");
  Failed->StreamStart();
  Failed->SetValue(1);
  Failed->StreamStop();
  Shot(Failed, QStringLiteral("filerec_failed"));
}

// A record file that is no plain file, behind a link too, is shown as
// failed at once and left as it was, in the first run (which empties the
// file) and in later ones (which append); a plain file behind a link is
// written. Before, a FIFO took the rows.
TEST_F(FileRecTest, OddFilesAreRefusedAndShown) {
  const OddTargets Odd(Dir.path().toStdString());
  ASSERT_TRUE(Odd.Made());
  for (size_t I = 0; I < Odd.All().size(); ++I) {
    for (bool Later : {false, true}) {
      SCOPED_TRACE(Odd.All()[I].Name + (Later ? ", a later run" : ", the first run"));
      TLXFileRec* R = MakeRec("first.dat");
      // A complete run to a plain file comes first, so the start on the odd file is a later one,
      // which appends instead of emptying.
      if (Later) {
        R->StreamStart();
        R->StreamStop();
      }
      R->SetFile(Odd.All()[I].Path);
      R->StreamStart();
      R->SetValue(1);
      R->UpdateDisplay();
      R->StreamStop();
      EXPECT_TRUE(R->FileFailed);
      EXPECT_EQ(R->Frame->PenColor(), clCompileInvalid);
      // Changed gives an empty text when the target is as it was before, and otherwise says what
      // differs.
      EXPECT_EQ(Odd.Changed(I), "");
    }
  }
  // The old content sits in the link's target. The first run empties that file through the link,
  // so "old" is gone, and the second run appends to it.
  WriteAll(Dir.filePath(QStringLiteral("plain.dat")), "old\n");
  ASSERT_TRUE(QFile::link(QStringLiteral("plain.dat"), Dir.filePath(QStringLiteral("link.dat"))));
  TLXFileRec* R = MakeRec("link.dat");
  for (int V = 1; V <= 2; ++V) {
    R->StreamStart();
    R->SetValue(V);
    R->StreamStop();
  }
  EXPECT_FALSE(R->FileFailed);
  EXPECT_EQ(FileText("plain.dat"), std::string(kStart) + "1\n" + kStart + "2\n");
  // The link itself has to survive: the recorder writes through it and does not put a new file in
  // its place.
  EXPECT_TRUE(QFileInfo(Dir.filePath(QStringLiteral("link.dat"))).isSymLink());
}

// Every pass leaves its rows in the file, kept open for the whole run or
// opened again at each pass: a second handle reads them right after the
// pass, while the run goes on. Before, the rows of a run kept open waited in
// a 16-KB buffer until it was full or the run ended, and a file opened
// again at each pass got them only at the next pass.
TEST_F(FileRecTest, EveryPassReachesTheFileWhileTheRunGoesOn) {
  for (bool Buffered : {true, false}) {
    SCOPED_TRACE(Buffered ? "kept open" : "opened again at each pass");
    const std::string Name = Buffered ? "open.dat" : "direct.dat";
    TLXFileRec* R = MakeRec(Name);
    R->SetWriteBuffered(Buffered);
    R->StreamStart();
    // No value has come yet, so the start line must have been written out by the start alone.
    EXPECT_EQ(FileText(Name), kStart) << "the start line at once";
    std::string Want = kStart;
    for (int Pass = 1; Pass <= 3; ++Pass) {
      for (int V = 0; V < 7; ++V) {
        // Pass 1 gives 10 to 16, pass 2 gives 20 to 26 and so on, so a row written late or twice
        // can be recognised by its value.
        R->SetValue(Pass * 10 + V);
        Want += std::to_string(Pass * 10 + V) + "\n";
      }
      R->UpdateDisplay();
      EXPECT_EQ(FileText(Name), Want) << "after pass " << Pass;
    }
    // No pass follows this value; only the stop can bring it into the file.
    R->SetValue(99);
    R->StreamStop();
    EXPECT_EQ(FileText(Name), Want + "99\n");
    EXPECT_FALSE(R->FileFailed);
  }
}

// A pass whose rows cannot reach the file shows the failure at that pass,
// not only when the run ends.
TEST_F(FileRecTest, APassThatCannotWriteShowsTheFailureAtOnce) {
  TFileAccess::IgnoreFileSizeSignal();  // as the program's start-up does
  TLXFileRec* R = MakeRec("limited.dat");
  R->SetWriteBuffered(true);
  std::string Want = kStart;
  {
    // 28 + 10 = 38 bytes are allowed. The start line and "1\n" make 30 and fit; "123456789\n"
    // would make 40 and crosses the limit.
    FileSizeLimit Small(rlim_t(std::string(kStart).size() + 10));
    ASSERT_TRUE(Small.Ok());
    R->StreamStart();
    R->SetValue(1);
    R->UpdateDisplay();
    Want += "1\n";
    EXPECT_FALSE(R->FileFailed) << "the first pass fits";
    EXPECT_EQ(FileText("limited.dat"), Want);
    R->SetValue(123456789);
    R->UpdateDisplay();
    // This is checked before the stop, since the failure has to show at the pass in which it
    // happened.
    EXPECT_TRUE(R->FileFailed) << "the second does not";
    EXPECT_EQ(R->Frame->PenColor(), clCompileInvalid);
    EXPECT_EQ(R->FileLabel->FontColor(), clCompileInvalid);
    EXPECT_EQ(R->FileLabel->text().toStdString(), Dir.filePath(QStringLiteral("limited.dat")).toStdString());
    R->StreamStop();
  }
  // Part of the second row may have reached the file before the limit, so only the 30 bytes of the
  // first pass are compared.
  EXPECT_EQ(FileText("limited.dat").substr(0, Want.size()), Want);
}

TEST_F(FileRecTest, AnEmptyNameRecordsToTheDefaultFileInTheProjectFolder) {
  TLXFileRec* R = MakeRec("");
  R->StreamStart();
  // The name is resolved when the run starts, so it is read only after StreamStart.
  EXPECT_EQ(R->ResolvedName, Dir.filePath(QStringLiteral("record.dat")).toStdString());
  R->SetValue(3);
  R->StreamStop();
  EXPECT_EQ(FileText("record.dat"), std::string(kStart) + "3\n");
}

TEST_F(FileRecTest, AProjectFileOutsideTheFolderIsEmptiedOnlyWhenTheUserSaysSo) {
  QTemporaryDir Outside;
  ASSERT_TRUE(Outside.isValid());
  struct Row {
    const char* Name;
    bool InProjectFolder;
    bool FromProject;
    bool Answer;
    int Asked;
    bool Kept;
  };
  const Row Rows[] = {
      {"outside, kept", false, true, false, 1, true},
      {"outside, emptied", false, true, true, 1, false},
      {"inside the project's folder", true, true, false, 0, false},
      {"named by an edit", false, false, false, 0, false},
  };
  int I = 0;
  for (const Row& Case : Rows) {
    SCOPED_TRACE(Case.Name);
    const QString Folder = Case.InProjectFolder ? Dir.path() : Outside.path();
    const QString Path = Folder + QStringLiteral("/old%1.dat").arg(I++);
    WriteAll(Path, "earlier\n");
    int Asked = 0;
    // The question is replaced by a lambda that counts the calls and gives the case's answer; it
    // also checks that the user is shown the full path.
    TLXFileRec::AskEmptyOutside = [&](const QString& File) {
      EXPECT_EQ(File, Path);
      ++Asked;
      return Case.Answer;
    };
    TestHost()->Active->ClearElements();
    auto* R = static_cast<TLXFileRec*>(TLXFileRec::ElemCreate());
    R->SetFile(Path.toStdString());
    Save(QStringLiteral("outside.visu"));
    // Without the load the name counts as entered by the user, who then is not asked, even though
    // the file lies outside the project folder.
    if (Case.FromProject) {
      Load(QStringLiteral("outside.visu"));
      R = TheRecorder();
      ASSERT_NE(R, nullptr);
    }
    R->DefValid = true;
    R->SetOrdinal(false);
    for (int Run = 0; Run < 2; ++Run) {
      // The reset comes before both runs so that the second one would empty the file as well. That
      // shows whether the answer from the first run still holds.
      R->ResetToInitial();  // every run would rewrite
      R->StreamStart();
      R->SetValue(Run);
      R->StreamStop();
    }
    EXPECT_EQ(Asked, Case.Asked) << "asked once";
    // An answer of no protects the file in both runs, so the earlier text and both runs follow one
    // another. In the other cases the second run empties the file again and only its own row, 1,
    // is left.
    const std::string Want = (Case.Kept ? std::string("earlier\n") + kStart + "0\n" : std::string()) + kStart + "1\n";
    EXPECT_EQ(ReadAll(Path), Want);
  }
}

TEST_F(FileRecTest, AConnectionEndedWhileTheUserIsAskedRecordsNothing) {
  QTemporaryDir Outside;
  ASSERT_TRUE(Outside.isValid());
  const QString Path = Outside.filePath(QStringLiteral("kept.dat"));
  WriteAll(Path, "earlier\n");
  TLXFileRec* R = LoadedRecorderOn(Path);
  ASSERT_NE(R, nullptr);
  int Asked = 0;
  TLXFileRec::AskEmptyOutside = [&](const QString&) {
    ++Asked;
    // The stop arrives while StreamStart is still waiting for the answer. When the call continues,
    // it must notice that the run is over and not open the file.
    R->StreamStop();  // the user disconnects meanwhile
    return true;
  };
  R->StreamStart();
  EXPECT_FALSE(R->FileOpen);
  // The file is untouched although the answer was yes, because emptying it belongs to opening it.
  EXPECT_EQ(ReadAll(Path), "earlier\n");
  R->StreamStart();  // the answer is kept
  R->SetValue(2);
  R->StreamStop();
  EXPECT_EQ(Asked, 1);
  // The next start uses the earlier yes without asking: the old text is gone and the first row has
  // number 1.
  EXPECT_EQ(ReadAll(Path), std::string(kStart) + "1 2\n");
}

// The run has begun when the user is asked: rows that come meanwhile count
// from the run's start, more than a pass's hundred are no loss, and the
// answer only keeps or empties what the file held before.
TEST_F(FileRecTest, RowsWhileTheUserIsAskedBelongToTheRun) {
  QTemporaryDir Outside;
  ASSERT_TRUE(Outside.isValid());
  int I = 0;
  for (const bool Empty : {false, true}) {
    SCOPED_TRACE(Empty ? "emptied" : "kept");
    const QString Path = Outside.filePath(QStringLiteral("asked%1.dat").arg(I++));
    WriteAll(Path, "earlier\n");
    TestHost()->Active->ClearElements();
    TLXFileRec* R = LoadedRecorderOn(Path);
    ASSERT_NE(R, nullptr);
    R->SetTimestamp(true);
    DataLossNotify.Reset();
    std::string Want = Empty ? "" : "earlier\n";
    Want += kStart;
    int Row = 0;
    // The lambda runs inside StreamStart, so the rows it feeds in arrive after the run began and
    // before the file is open.
    TLXFileRec::AskEmptyOutside = [&](const QString&) {
      // Three times 60 rows, each batch taken off the buffer before the next.
      for (int Batch = 1; Batch <= 3; ++Batch) {
        Tick += 1500;
        for (int V = 0; V < 60; ++V) {
          R->SetValue(V);
          // The expected text grows along with the values. Batch 2, for example, holds the rows 61
          // to 120, each stamped 3.00.
          Want += std::to_string(++Row) + " " + FormatRelativeTime(1500 * Batch, '.') + " " + std::to_string(V) + "\n";
        }
        // Waiting here lets the event loop run a pass that takes the 60 rows off the buffer.
        // Without it the second batch would bring the buffer to 120 and rows would be lost.
        EXPECT_TRUE(QTest::qWaitFor([&] { return R->RowCount == Row; }, 10000)) << R->RowCount;
      }
      return Empty;
    };
    R->StreamStart();
    EXPECT_TRUE(R->FileOpen);
    Tick += 1500;
    R->SetValue(999);
    R->StreamStop();
    // Three batches and the last step make 4 x 1500 = 6000 ms, and 180 rows came before, so the
    // row reads "181 6.00 999".
    Want += "181 6.00 999\n";
    EXPECT_EQ(ReadAll(Path), Want);
    EXPECT_FALSE(DataLossNotify.RecvLoss.load());
  }
}

TEST_F(FileRecTest, TheColumnCountIsClampedAndOnlyUsedColumnsAreSaved) {
  auto* R = static_cast<TLXFileRec*>(TLXFileRec::ElemCreate());
  // The count is kept within 1 to 10: 0 and -3 become 1, 11 becomes 10.
  const std::pair<int, int> Counts[] = {{0, 1}, {-3, 1}, {11, 10}, {4, 4}, {10, 10}, {1, 1}};
  for (const auto& [In, Want] : Counts) {
    R->SetChannelQty(In);
    EXPECT_EQ(R->ChannelQty.load(), Want) << In;
    // The row buffer must follow each change of the count; it always has one cell more than there
    // are columns.
    EXPECT_EQ(R->RowBuffer->Columns, Want + 1);
  }
  R->SetChannelQty(3);
  // All nine extra columns get a source although only three columns are used, so the saved keys
  // can show that those above the count are left out.
  for (uint32_t N = 2; N <= 10; ++N) {
    IndexedPropertyIndex = N;
    R->SetColumnSource("#" + std::to_string(N));
  }
  EXPECT_TRUE(R->Columns[3]->RegisterDeps);
  EXPECT_FALSE(R->Columns[4]->RegisterDeps) << "unused columns are not registered on their channels";
  const std::vector<std::string> Keys = SectionKeys(SaveProjectLines(), "LXFILEREC");
  // The order is part of the check. "source" belongs to column 1, and nothing above "source3" may
  // appear at a count of 3.
  const std::vector<std::string> Want{"disabled",  "denom",      "channelQty",    "source",  "source2",  "source3",
                                      "showDenom", "showSource", "position",      "size",    "file",     "ordinal",
                                      "timestamp", "timeMode",   "writeBuffered", "csvfile", "hideInRun"};
  EXPECT_EQ(Keys, Want);

  // Whatever a file says, the count stays within 1..10.
  for (const auto& [In, WantQty] : Counts) {
    // The text names column 10 whatever the count says. Its source must be read even at a count of
    // 1, so that it is there again when the count is raised.
    const std::string Text = "LXFILEREC\nchannelQty " + std::to_string(In) + "\nsource10 \"#10\"\n";
    TestHost()->Active->ClearElements();
    ASSERT_TRUE(LoadProjectText(Text)) << Text;
    auto* L = TheRecorder();
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->ChannelQty.load(), WantQty) << In;
    EXPECT_EQ(L->Columns[10]->Source, "#10") << "every column line present is read";
  }
}

TEST_F(FileRecTest, EveryKeySurvivesSaveAndLoadAndClone) {
  auto* R = static_cast<TLXFileRec*>(TLXFileRec::ElemCreate());
  R->SetDisabled(true);
  R->SetDenom("Log");
  R->SetChannelQty(10);
  R->SetSource("#1*2");
  for (uint32_t N = 2; N <= 10; ++N) {
    IndexedPropertyIndex = N;
    // Each column gets a different formula, so columns exchanged on the way through the file would
    // be noticed.
    R->SetColumnSource("#" + std::to_string(N) + "+" + std::to_string(N));
  }
  R->SetShowDenom(false);
  R->SetShowSource(false);
  R->setGeometry(33, 44, 210, 55);
  R->SetFile("sub/out file.csv");
  R->SetOrdinal(false);
  R->SetTimestamp(true);
  R->SetTimeMode(2);
  R->SetWriteBuffered(false);
  R->SetCsvFile(true);
  R->SetHideInRun(true);
  const std::string First = Save(QStringLiteral("a.visu"));
  // The time mode is written as a word, not as the number 2 that was set.
  for (const char* Line : {"channelQty 10", "source10 \"#10+10\"", "file \"sub/out file.csv\"", "timeMode time"})
    EXPECT_NE(First.find(std::string("\n") + Line + "\n"), std::string::npos) << Line;
  Load(QStringLiteral("a.visu"));
  auto* L = TheRecorder();
  ASSERT_NE(L, nullptr);
  EXPECT_EQ(L->ChannelQty.load(), 10);
  EXPECT_EQ(L->Columns[7]->Source, "#7+7");
  EXPECT_EQ(L->FileLabel->text(), QStringLiteral("sub/out file.csv"));
  EXPECT_EQ(Save(QStringLiteral("b.visu")), First);
  TLXElement* Copy = L->Clone();
  EXPECT_EQ(FileRecEditElement, Copy);
  // The copy is moved to the original's place because the position is saved too; with the original
  // freed, the file has to be the same byte for byte.
  Copy->move(L->pos());
  L->Free();
  EXPECT_EQ(Save(QStringLiteral("c.visu")), First);
}

TEST_F(FileRecTest, NewRecorderCaptionAndLabels) {
  auto* R = static_cast<TLXFileRec*>(TLXFileRec::ElemCreate());
  EXPECT_EQ(R->Kind, 10u);
  EXPECT_EQ(R->size(), QSize(160, 40));
  EXPECT_EQ(R->Denom, "Rekorder");
  EXPECT_EQ(R->FileLabel->text(), QStringLiteral("record.dat"));
  EXPECT_EQ(R->Frame->PenColor(), clElementFrame);
  EXPECT_EQ(R->Frame->BrushColor(), clElementFrame);
  EXPECT_EQ(R->Columns[5]->TypeName, "LXFileRecCH5");
  EXPECT_TRUE(R->Columns[5]->IsNested);
  EXPECT_EQ(R->CaptionLabel->geometry(), QRect(28, 0, 157, 20));
  EXPECT_EQ(R->FileLabel->geometry(), QRect(3, 20, 157, 20));
  EXPECT_FALSE(R->Icon->pixmap().isNull()) << "the built-in picture";
  struct Row {
    bool ShowDenom, ShowSource;
    const char* Denom;
    const char* Source;
    const char* Want;
  };
  // The "=" belongs to the source: it appears when a source is shown and not empty, even with no
  // name in front of it, and disappears along with the source.
  const Row Rows[] = {{true, true, "Rec", "#1", "Rec=#1"}, {true, false, "Rec", "#1", "Rec"},
                      {false, true, "Rec", "#1", "=#1"},   {true, true, "", "#1", "=#1"},
                      {true, true, "Rec", "", "Rec"},      {false, false, "Rec", "#1", ""}};
  for (const Row& C : Rows) {
    R->SetShowDenom(C.ShowDenom);
    R->SetShowSource(C.ShowSource);
    R->SetDenom(C.Denom);
    R->SetSource(C.Source);
    EXPECT_EQ(R->CaptionLabel->text().toStdString(), C.Want);
  }
  // 64 characters are wider than the label. Aligned to the right, the end of the name with its
  // extension stays readable; a name that fits goes back to the left.
  R->SetFile(std::string(60, 'f') + ".dat");
  EXPECT_TRUE(R->FileLabel->alignment() & Qt::AlignRight) << "a long name shows its end";
  R->SetFile("short.dat");
  EXPECT_TRUE(R->FileLabel->alignment() & Qt::AlignLeft);
  R->setGeometry(0, 0, 300, 40);
  // The label begins at x = 3 and reaches the right edge: 300 - 3 = 297.
  EXPECT_EQ(R->FileLabel->width(), 297);
  R->SetShowDenom(true);
  R->SetShowSource(true);
  R->SetDenom("Rekorder");
  R->SetSource("#1");
  Shot(R, QStringLiteral("filerec"));
}

// A peer on a real TCP port on 127.0.0.1, the real 400-ms pass and the
// streams started and stopped by the connection.
class FileRecNet : public KindNetEnv {
 protected:
  void SetUp() override {
    KindNetEnv::SetUp();
    OldProjectPath = TFileLoad::ProjectPath;
    TFileLoad::ProjectPath = Dir.path().toStdString() + "/";
    // These hooks let the connection start and stop the recording, so the tests here never call
    // StreamStart themselves.
    Terminal->RunHooks->StartStreams = [] { TLXElement::StartStreams(); };
    Terminal->RunHooks->StopStreams = [] { TLXElement::StopStreams(); };
    OpenPort();
  }
  void TearDown() override {
    TFileLoad::ProjectPath = OldProjectPath;
    KindNetEnv::TearDown();
  }

  // The peer sends "#1F<i>;" for i = 0 .. Count - 1, one value every
  // EveryUs microseconds; then the connection ends once the last one came.
  void SendValues(int Count, int EveryUs) {
    ConnectPeer();
    std::atomic<bool> SentAll{false};
    std::thread Sender([&] {
      // Sending times are reckoned from the first one and not from the end of each send, so a slow
      // send does not lower the rate of those after it.
      auto Next = std::chrono::steady_clock::now();
      for (int I = 0; I < Count; ++I) {
        // Leaving early keeps SentAll false, which tells a failed send from values that were sent
        // but did not arrive.
        if (!Peer.SendString("#1F" + std::to_string(I) + ";")) return;
        Next += std::chrono::microseconds(EveryUs);
        std::this_thread::sleep_until(Next);
      }
      SentAll = true;
    });
    // The wait keeps the event loop running, so passes empty the row buffer while the peer sends.
    // The last value, Count - 1, in channel 1 shows that the whole stream was received.
    const bool Arrived = QTest::qWaitFor(
        [&] {
          std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
          return Terminal->Kanal[1].Value == Count - 1;
        },
        20000);
    // The thread is joined before the assertions: one that failed would return at once, and
    // destroying a thread not yet joined ends the program.
    Sender.join();
    ASSERT_TRUE(SentAll.load());
    ASSERT_TRUE(Arrived);
    // The disconnect ends the stream, which writes the rows still waiting, so the file is complete
    // when the test reads it.
    Terminal->Disconnect();
  }

  // The file's lines after "sep=;" and the start line.
  std::vector<std::string> Rows(const char* Name) {
    std::vector<std::string> Lines;
    const std::string Text = ReadAll(Dir.filePath(QString::fromLatin1(Name)));
    for (size_t At = 0, End; (End = Text.find('\n', At)) != std::string::npos; At = End + 1)
      Lines.push_back(Text.substr(At, End - At));
    EXPECT_EQ(Text.back(), '\n') << "whole lines only";
    if (!Lines.empty() && Lines[0] == "sep=;") Lines.erase(Lines.begin());
    EXPECT_FALSE(Lines.empty());
    if (!Lines.empty()) {
      // The real clock is used here, so only the beginning of the start line can be checked.
      EXPECT_EQ(Lines[0].rfind("--- ", 0), 0u) << Lines[0];
      Lines.erase(Lines.begin());
    }
    return Lines;
  }

  std::string OldProjectPath;
};

TEST_F(FileRecNet, EveryRowOfTwoHundredValuesASecondIsWrittenInOrder) {
  auto* R = static_cast<TLXFileRec*>(TLXFileRec::ElemCreate());
  R->SetSource("#1");
  R->SetFile("net.dat");
  // One value every 5 ms makes about 80 rows in a 400-ms pass, which stays below the hundred the
  // buffer takes, so no row may be lost.
  SendValues(400, 5000);
  const std::vector<std::string> Lines = Rows("net.dat");
  ASSERT_EQ(Lines.size(), 400u);
  // The value after the number tells which command made the row: the first line is "1 0" and the
  // last "400 399".
  for (int I = 0; I < 400; ++I) ASSERT_EQ(Lines[size_t(I)], std::to_string(I + 1) + " " + std::to_string(I)) << I;
  EXPECT_FALSE(DataLossNotify.Raised[dlnRecvLoss]);
}

TEST_F(FileRecNet, TwoThousandValuesASecondRaiseTheNoticeAndLeaveWholeLines) {
  auto* R = static_cast<TLXFileRec*>(TLXFileRec::ElemCreate());
  R->SetSource("#1");
  R->SetFile("fast.csv");
  R->SetCsvFile(true);
  // One value every 0.5 ms makes about 800 rows in a pass, far more than the buffer takes, so a
  // loss is certain and has to be reported.
  SendValues(2000, 500);
  EXPECT_TRUE(DataLossNotify.Raised[dlnRecvLoss]);
  const std::vector<std::string> Lines = Rows("fast.csv");
  ASSERT_FALSE(Lines.empty());
  EXPECT_LT(Lines.size(), 2000u) << "rows beyond a hundred a pass are dropped";
  // A whole line is just a number, a semicolon and a value; a torn or merged line would not match.
  const std::regex Whole("([0-9]+);([0-9]+)");
  // The first value is 0, so the comparison has to start below it.
  long Last = -1;
  for (size_t N = 0; N < Lines.size(); ++N) {
    std::smatch M;
    ASSERT_TRUE(std::regex_match(Lines[N], M, Whole)) << Lines[N];
    // Dropped rows take no number, so the numbers run on from 1 even where values are left out.
    EXPECT_EQ(std::stol(M[1]), long(N + 1)) << "numbered without gaps";
    const long V = std::stol(M[2]);
    // The values may jump where rows were dropped, but each has to be greater than the one before.
    EXPECT_GT(V, Last) << "in order";
    Last = V;
  }
}

}  // namespace

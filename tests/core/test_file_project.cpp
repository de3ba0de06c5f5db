// The project file as a whole: section order, dispatch by section name,
// progress, busy flags, round trips and damaged files.
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <random>

#include "common/odd_files.h"
#include "core/uFileAccess.h"
#include "core/uProjectsettings.h"
#include "file_test_support.h"

namespace {

// A port, sheet or instrument stand-in: one integer setting.
struct TThing : TFLObject {
  int Value = 0;
};

// Runs whole project files through saving and loading in a temporary folder. Sections are read
// into TThing objects owned by Made, so the values in Made show which sections were recognised and
// in what order.
class ProjectFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFileLoad();
    ASSERT_TRUE(Dir.isValid());
    TFileLoad::ProjectFile = Path("project.visu");
    TFileLoad::ProjectPath = Dir.path().toStdString() + "/";
  }
  void TearDown() override { ResetFileLoad(); }

  std::string Path(const char* Name) const { return (Dir.path() + "/" + Name).toStdString(); }

  // A set named Name whose provider makes a new TThing for every section read.
  TFLSet* ThingSet(std::string_view Name) {
    TFLSet* Set = TFLSet::Create(Name, [this] {
      Made.push_back(std::make_unique<TThing>());
      return static_cast<TFLObject*>(Made.back().get());
    });
    // The entry joins the set created last, so this must directly follow the Create above. A
    // second set created in between would receive the entry instead.
    TFLEInteger::Create("value")->Bind<TThing>(&TThing::Value, [](TThing& T, int V) { T.Value = V; });
    return Set;
  }

  // One value per section read, in file order; a 0 stands for a section whose value line was
  // missing or not understood.
  std::vector<int> MadeValues() const {
    std::vector<int> V;
    for (const auto& T : Made) V.push_back(T->Value);
    return V;
  }

  QTemporaryDir Dir;
  std::vector<std::unique_ptr<TThing>> Made;
};

// Collects what the progress view is shown.
struct TRecordingView : TLoadSaveView {
  std::vector<std::string> Captions;
  std::vector<int> Positions;
  int Closed = 0;
  void ShowProgress(std::string_view Caption) override { Captions.emplace_back(Caption); }
  void ShowPosition(int Percent) override { Positions.push_back(Percent); }
  void CloseProgress() override { ++Closed; }
};

TEST_F(ProjectFile, SectionsAreWrittenInProjectOrder) {
  TFLSet* Sheet = ThingSet("LXSHEET");
  TFLSet* Port = ThingSet("LXUDPPORT");
  TFLSet* Button = ThingSet("LXBUTTON");
  // A section with its own writer and no entries. The blanks at the end of the text are cut when
  // the line is written, as the expected file shows.
  TFLSet::Create(sFLChannelCommentSection)->SetCustomIO([] { TFileLoad::WriteLine("1 Sollwert  "); }, nullptr);
  // Registered last and still written first: the order in the file comes from the saver, not from
  // the order of registration.
  TProjectGeneralSettings::Init();
  TThing PortObj, Sheet1, Sheet2, B1, B2, B3, Nested;
  PortObj.Value = 9;
  B2.Value = 2;
  // The hook refers to objects of this test body, so it may run only while the test does;
  // SaveProject calls it for the list of what to write.
  TFileLoad::Hooks.ProjectContent = [&] {
    TProjectContent C;
    C.Ports.push_back({&PortObj, Port});
    // The true marks an element as nested: it gets no section of its own in the file, which is why
    // only three LXBUTTON sections follow, but it still counts as a progress step.
    C.Sheets.push_back({{&Sheet1, Sheet}, {{&B1, Button}, {&Nested, Button, true}, {&B2, Button}, {&B3, Button}}});
    C.Sheets.push_back({{&Sheet2, Sheet}, {}});
    return C;
  };
  TRecordingView View;
  LoadSaveProgress->View = &View;
  ASSERT_TRUE(TFileLoad::SaveProject());
  EXPECT_EQ(ReadBytes(QString::fromStdString(TFileLoad::ProjectFile)),
            "LXGENERAL\n"
            "version \"V1.8\"\n"
            "showCompileState true\n"
            "consoleActive false\n"
            "consoleRecActive false\n"
            "consoleRecFile \"\"\n"
            "consoleFont name=\"default\" size=0 color=$20000000\n"
            "consoleBackColor $00FFFFFF\n"
            "LXCHANNELCOMMENT\n"
            "1 Sollwert\n"
            "LXUDPPORT\nvalue 9\n"
            "LXSHEET\nvalue 0\n"
            "LXBUTTON\nvalue 0\n"
            "LXBUTTON\nvalue 2\n"
            "LXBUTTON\nvalue 0\n"
            "LXSHEET\nvalue 0\n");
  // One port, the general section and four elements (the nested one counts).
  EXPECT_EQ(LoadSaveProgress->StepMax, 1 + 1 + 4);
  EXPECT_EQ(View.Captions, std::vector<std::string>{sFLSaveFile.Str()});
  // The two sheets add no steps, so there are six, and the first position is 16 + 1 = 17.
  EXPECT_EQ(View.Positions.front(), 1 * 100 / 6 + 1);
  EXPECT_EQ(View.Positions.back(), 100);
  EXPECT_EQ(View.Closed, 1);
  EXPECT_FALSE(TFileLoad::Saving);
}

TEST_F(ProjectFile, ElementWithoutSetIsReportedAndSkipped) {
  TFLSet* Sheet = ThingSet("LXSHEET");
  TThing SheetObj, Lost;
  std::vector<std::string> Messages;
  TFileLoad::Hooks.InternalError = [&](const std::string& M) { Messages.push_back(M); };
  TFileLoad::Hooks.ProjectContent = [&] {
    TProjectContent C;
    // An element without a set cannot be written. It is reported through InternalError, and the
    // save carries on and succeeds.
    C.Sheets.push_back({{&SheetObj, Sheet}, {{&Lost, nullptr}}});
    return C;
  };
  ASSERT_TRUE(TFileLoad::SaveProject());
  EXPECT_EQ(ReadBytes(QString::fromStdString(TFileLoad::ProjectFile)), "LXSHEET\nvalue 0\n");
  EXPECT_EQ(Messages, std::vector<std::string>{std::string(sFLNoSetMessage)});
}

TEST_F(ProjectFile, HeaderSelectsTheFirstSetItBeginsWith) {
  ThingSet("LXSHEET");
  TFLSet* Chart = ThingSet("LXTIMECHART");
  // The header line may go on after the set's name, but the name must be there in full and in the
  // same case.
  EXPECT_EQ(TFileLoad::FindSet("LXTIMECHART extra"), Chart);
  EXPECT_EQ(TFileLoad::FindSet("LXTIMECHAR"), nullptr);
  EXPECT_EQ(TFileLoad::FindSet("lxtimechart"), nullptr);
}

struct LoadCase {
  const char* Name;
  const char* Bytes;
  std::vector<int> Values;  // one per section loaded
};

TEST_F(ProjectFile, ReaderSkipsWhatNoSetClaims) {
  // A line starting with LX ends the current section even if no set claims it, so "value 7" is not
  // given to the sheet before it. An indented header or one behind an inner byte-order mark is no
  // header: it is ignored as an unknown line, and the value after it goes to the section still
  // open. That is why "byte-order mark inside" gives a single 2, and why the indented case leaves
  // only the second sheet, with 0.
  const LoadCase Cases[] = {
      {"lines before the first header", "value 1\nhello\nLXSHEET\nvalue 2\n", {2}},
      {"empty lines", "LXSHEET\n\nvalue 1\n\n\nLXSHEET\nvalue 2\n", {1, 2}},
      {"unknown section", "LXSHEET\nvalue 1\nLXNOSUCHTHING\nvalue 7\nLXSHEET\nvalue 3\n", {1, 3}},
      {"CR LF", "LXSHEET\r\nvalue 1\r\nLXSHEET\r\nvalue 2\r\n", {1, 2}},
      {"lone CR", "LXSHEET\rvalue 1\rLXSHEET\rvalue 2", {1, 2}},
      {"mixed and no final line end", "LXSHEET\r\nvalue 1\rLXSHEET\nvalue 2", {1, 2}},
      {"indented header", " LXSHEET\nvalue 1\nLXSHEET\n", {0}},
      {"lower-case header", "lxsheet\nvalue 1\n", {}},
      {"truncated entry", "LXSHEET\nvalue 1\nLXSHEET\nval", {1, 0}},
      {"duplicated key", "LXSHEET\nvalue 1\nvalue 2\n", {2}},
      {"only a header", "LXSHEET", {0}},
      {"nothing", "", {}},
      {"byte-order mark", "\xEF\xBB\xBFLXSHEET\nvalue 1\nLXSHEET\nvalue 2\n", {1, 2}},
      {"byte-order mark with CR LF", "\xEF\xBB\xBFLXSHEET\r\nvalue 1\r\n", {1}},
      {"only a byte-order mark", "\xEF\xBB\xBF", {}},
      // Only the first bytes of the file may be a mark.
      {"byte-order mark inside", "LXSHEET\nvalue 1\n\xEF\xBB\xBFLXSHEET\nvalue 2\n", {2}},
      {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBFLXSHEET\nvalue 1\n", {}},
  };
  ThingSet("LXSHEET");
  for (const LoadCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Drops only the objects of the previous case; the registered set stays in use for all of
    // them.
    Made.clear();
    LoadText(C.Bytes);
    EXPECT_EQ(MadeValues(), C.Values);
  }
}

TEST_F(ProjectFile, ByteOrderMarkIsSkippedAndNeverWritten) {
  TFLSet* Sheet = ThingSet("LXSHEET");
  ASSERT_TRUE(
      WriteBytes(QString::fromStdString(TFileLoad::ProjectFile), "\xEF\xBB\xBFLXSHEET\nvalue 4\nLXSHEET\nvalue 5\n"));
  ASSERT_TRUE(TFileLoad::LoadProject());
  EXPECT_EQ(MadeValues(), (std::vector<int>{4, 5}));
  // Saves the very objects just loaded, so the file must come out with the same sections but
  // without the mark.
  TFileLoad::Hooks.ProjectContent = [&] {
    TProjectContent C;
    for (const auto& T : Made) C.Sheets.push_back({{T.get(), Sheet}, {}});
    return C;
  };
  ASSERT_TRUE(TFileLoad::SaveProject());
  EXPECT_EQ(ReadBytes(QString::fromStdString(TFileLoad::ProjectFile)), "LXSHEET\nvalue 4\nLXSHEET\nvalue 5\n");
}

TEST_F(ProjectFile, SectionWhoseProviderMakesNothingSkipsItsLines) {
  ThingSet("LXSHEET");
  int Asked = 0;
  TFLSet::Create("LXPORT", [&Asked] {
    ++Asked;
    return static_cast<TFLObject*>(nullptr);
  });
  // FAIL returns from the function it stands in, so it needs a setter that returns nothing, as
  // this lambda does.
  TFLEInteger::Create("value")->Bind<TThing>(&TThing::Value, [](TThing&, int) { FAIL() << "setter on nothing"; });
  LoadText("LXPORT\nvalue 5\nLXSHEET\nvalue 6\n");
  // The provider is asked once per header and not again for the lines below it.
  EXPECT_EQ(Asked, 1);
  EXPECT_EQ(MadeValues(), std::vector<int>{6});
}

TEST_F(ProjectFile, CustomSectionGetsEveryNonEmptyLineUpToTheNextHeader) {
  ThingSet("LXSHEET");
  std::vector<std::string> Lines;
  TFLSet::Create("LXCUSTOM")->SetCustomIO(nullptr, [&Lines](std::string& L) { Lines.push_back(L); });
  LoadText("LXCUSTOM\n1 a\n\n 2 b\nvalue 3\nLXSHEET\nvalue 4\n");
  // The custom reader gets the lines raw: the leading blank stays, and "value 3" is passed on
  // although it looks like an entry. Only the empty line is dropped.
  EXPECT_EQ(Lines, (std::vector<std::string>{"1 a", " 2 b", "value 3"}));
  EXPECT_EQ(MadeValues(), std::vector<int>{4});
}

TEST_F(ProjectFile, ProgressFollowsTheHeaders) {
  ThingSet("LXSHEET");
  // Four lines with headers at 1 and 4, so the positions are 5, then 23 + 5 = 28, then 95 + 5 =
  // 100, and 100 once more at the end. The lines in between report nothing.
  ASSERT_TRUE(WriteBytes(QString::fromStdString(TFileLoad::ProjectFile), "LXSHEET\nvalue 1\nx\nLXSHEET\n"));
  TRecordingView View;
  LoadSaveProgress->View = &View;
  ASSERT_TRUE(TFileLoad::LoadProject());
  EXPECT_EQ(View.Captions, std::vector<std::string>{sFLLoadFile.Str()});
  // 5 at the start, then per header LineIndex * 95 / LineCount + 5, then 100.
  EXPECT_EQ(View.Positions, (std::vector<int>{5, 1 * 95 / 4 + 5, 4 * 95 / 4 + 5, 100}));
  EXPECT_EQ(View.Closed, 1);
  EXPECT_FALSE(TFileLoad::Loading);
}

TEST_F(ProjectFile, LoadStartedDuringALoadOrSaveDoesNothing) {
  ThingSet("LXSHEET");
  ASSERT_TRUE(WriteBytes(QString::fromStdString(TFileLoad::ProjectFile), "LXSHEET\nvalue 1\n"));
  // A click processed during a progress update.
  int Inner = 0;
  // Both start as true, so the checks below fail if the inner calls are not refused.
  bool InnerLoad = true, InnerSave = true;
  // The test runs no event loop of its own. The timer can fire only while LoadProject processes
  // events, and Inner being 1 proves that it did.
  QTimer::singleShot(0, [&] {
    ++Inner;
    InnerLoad = TFileLoad::LoadProject();
    InnerSave = TFileLoad::SaveProject();
  });
  ASSERT_TRUE(TFileLoad::LoadProject());
  EXPECT_EQ(Inner, 1);
  EXPECT_FALSE(InnerLoad);
  EXPECT_FALSE(InnerSave);
  EXPECT_EQ(MadeValues(), std::vector<int>{1});
}

TEST_F(ProjectFile, UnreadableFileLeavesTheProjectAsItWas) {
  ThingSet("LXSHEET");
  TFileLoad::ProjectFile = Path("current.visu");
  TFileLoad::ProjectPath = "/old/";
  int Cleared = 0;
  // Clears the file name, as emptying a project may do. A failed load must not get this far, and a
  // successful one must set the new name after this hook, or ProjectFile would end up empty.
  TFileLoad::Hooks.ClearProject = [&Cleared] {
    ++Cleared;
    TFileLoad::ProjectFile.clear();
  };
  ASSERT_TRUE(QDir(Dir.path()).mkdir("folder.visu"));
  // Files that are no plain files or far too large are unreadable too, and
  // are refused at once: a FIFO must not block, /dev/zero must not fill the
  // memory.
  const std::vector<OddFile> Odd = MakeOddFiles(Dir.path().toStdString(), TFileAccess::MaxProjectBytes, ".visu");
  ASSERT_FALSE(Odd.empty());
  // Set up before the first load attempt, so that every opening of a FIFO in the loop counts.
  FifoWatch Watch(Odd);
  // An empty name and one of blanks only belong here too: both must fail like a missing file.
  std::vector<std::string> Unreadable = {Path("missing.visu"), Path("folder.visu"), std::string(), std::string("  ")};
  for (const OddFile& F : Odd) Unreadable.push_back(F.Path);
  for (const std::string& Bad : Unreadable) {
    SCOPED_TRACE(Bad);
    EXPECT_FALSE(TFileLoad::LoadProjectFrom(Bad, "/new/"));
    EXPECT_EQ(Cleared, 0);
    EXPECT_EQ(TFileLoad::ProjectFile, Path("current.visu"));
    EXPECT_EQ(TFileLoad::ProjectPath, "/old/");
    // A flag left set after a failure would block the next load, since a load does nothing while
    // another is running.
    EXPECT_FALSE(TFileLoad::Loading);
  }
  EXPECT_EQ(Watch.Opened(), 0) << "a FIFO was opened";
  // A readable one, here behind a link, empties the project first and takes the new names.
  ASSERT_TRUE(WriteBytes(QString::fromStdString(Path("good.visu")), "LXSHEET\nvalue 8\n"));
  ASSERT_TRUE(QFile::link(QString::fromStdString(Path("good.visu")), QString::fromStdString(Path("link.visu"))));
  EXPECT_TRUE(TFileLoad::LoadProjectFrom(Path("link.visu"), "/new/"));
  EXPECT_EQ(Cleared, 1);
  // The name is kept as the user gave it; the link is not replaced by the file behind it.
  EXPECT_EQ(TFileLoad::ProjectFile, Path("link.visu"));
  EXPECT_EQ(TFileLoad::ProjectPath, "/new/");
  EXPECT_EQ(MadeValues(), std::vector<int>{8});
}

TEST_F(ProjectFile, LoadRunsTheHooksInOrder) {
  ThingSet("LXSHEET");
  ASSERT_TRUE(WriteBytes(QString::fromStdString(TFileLoad::ProjectFile), "LXSHEET\nvalue 1\n"));
  std::vector<std::string> Order;
  TFileLoad::Hooks.BeforeLoad = [&] { Order.push_back("before"); };
  TFileLoad::Hooks.ClearProject = [&] { Order.push_back("clear"); };
  TFileLoad::Hooks.BeginUpdate = [&] { Order.push_back("begin"); };
  // Records how many objects exist at this moment: "end:1" proves that the section was read before
  // EndUpdate ran. ClearProject comes before BeginUpdate and so before anything is read, which
  // keeps it from removing what the load has just made.
  TFileLoad::Hooks.EndUpdate = [&] { Order.push_back("end:" + std::to_string(MadeValues().size())); };
  TFileLoad::Hooks.AfterLoad = [&] { Order.push_back("after"); };
  ASSERT_TRUE(TFileLoad::LoadProject());
  EXPECT_EQ(Order, (std::vector<std::string>{"before", "clear", "begin", "end:1", "after"}));
}

}  // namespace

// The settings file: every key, where it lives, applying it at start-up.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/disk_limits.h"
#include "common/odd_files.h"
#include "core/uConvert.h"
#include "core/uFileAccess.h"
#include "core/uGlobalSettings.h"
#include "file_test_support.h"

namespace {

// The smallest object a project file can create here; its one field shows whether a file was
// really read.
struct TThing : TFLObject {
  int Value = 0;
};

// The settings, the project state and the separators are static or process-wide, so SetUp and
// TearDown both reset them; a value left over would leak into the next test.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    ResetFileLoad();
    // Only the program folder is made. The config folder is left out on purpose, so a save that
    // goes there has to create it.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("prog"));
    TSettingLoad::ProgramFolder = Sub("prog");
    TSettingLoad::ConfigFolder = Sub("config");
    TGlobalSettings::Hooks = TGlobalSettingsHooks();
    TGlobalSettings::Init();
    // Takes the place of the shell's clearing: it drops the objects and the file name and counts
    // the calls, so a test can tell a cleared project from one never touched.
    TFileLoad::Hooks.ClearProject = [this] {
      ++Cleared;
      TFileLoad::ProjectFile.clear();
      Made.clear();
    };
    // Teaches the loader the block LXSHEET. Made owns the object and the loader gets a bare
    // pointer, which stays valid while Made grows because the objects themselves do not move.
    TFLSet::Create("LXSHEET", [this] {
      Made.push_back(std::make_unique<TThing>());
      return static_cast<TFLObject*>(Made.back().get());
    });
    // Binds the key "value" to the field, so "LXSHEET\nvalue 3" ends as one TThing with Value 3.
    TFLEInteger::Create("value")->Bind<TThing>(&TThing::Value, [](TThing& T, int V) { T.Value = V; });
  }
  void TearDown() override {
    TSettingLoad::Init();
    TSettingLoad::ProgramFolder.clear();
    TSettingLoad::ConfigFolder.clear();
    TGlobalSettings::Hooks = TGlobalSettingsHooks();
    // Zero stands for no separator chosen yet, the state a program start has.
    SetProcessDecimalSeparator(0);
    SetSettingDecimalSeparator(0);
    ResetFileLoad();
  }

  std::string Sub(const char* Name) const { return (Dir.path() + "/" + Name).toStdString(); }
  QString ProgramFile() const { return Dir.path() + "/prog/lumatra.settings"; }
  QString ConfigFile() const { return Dir.path() + "/config/lumatra.settings"; }

  // Writes to the program folder, which is read before the config folder. A failed ASSERT leaves
  // only this helper, not the calling test, though the test still counts as failed.
  void LoadFrom(std::string_view Text) {
    ASSERT_TRUE(WriteBytes(ProgramFile(), Text));
    TSettingLoad::LoadSettings();
  }

  QTemporaryDir Dir;
  int Cleared = 0;
  std::vector<std::unique_ptr<TThing>> Made;
};

TEST_F(Settings, EveryKeyIsWrittenInOrder) {
  ASSERT_TRUE(TSettingLoad::SaveSettings());
  // With no hooks bound the language is written as "nn" and the paths are empty. The whole text is
  // compared, so the order of the keys and the line ends are part of the check.
  EXPECT_EQ(ReadBytes(ProgramFile()),
            "LXGLOBALGENERAL\n"
            "lxVersion \"V1.8\"\n"
            "language \"nn\"\n"
            "projectPath \"\"\n"
            "lastProjectFile \"\"\n"
            "decimalSeparator system\n"
            "autoLoadProject false\n"
            "startInRunMode false\n");
  TGlobalSettings::Hooks.GetLanguage = [] { return std::string("zh"); };
  // Cuts the path to its last part, so "/home/u/p/demo.visu" is saved as "demo.visu" next to the
  // full projectPath.
  TGlobalSettings::Hooks.MakeRelative = [](const std::string& P) { return P.substr(P.rfind('/') + 1); };
  TFileLoad::ProjectPath = "/home/u/p/";
  TFileLoad::ProjectFile = "/home/u/p/demo.visu";
  // Index 0 is system, 1 is point and 2 is komma; the file holds the name, not the number.
  GlobalSettings->SetDecimalSeparator(2);
  GlobalSettings->AutoLoadProject = true;
  GlobalSettings->StartInRunMode = true;
  ASSERT_TRUE(TSettingLoad::SaveSettings());
  EXPECT_EQ(ReadBytes(ProgramFile()),
            "LXGLOBALGENERAL\n"
            "lxVersion \"V1.8\"\n"
            "language \"zh\"\n"
            "projectPath \"/home/u/p/\"\n"
            "lastProjectFile \"demo.visu\"\n"
            "decimalSeparator komma\n"
            "autoLoadProject true\n"
            "startInRunMode true\n");
}

TEST_F(Settings, LastProjectIsReopenedWhenAutoLoadIsOn) {
  const std::string Folder = Sub("p") + "/";
  ASSERT_TRUE(QDir(Dir.path()).mkdir("p"));
  ASSERT_TRUE(WriteBytes(QString::fromStdString(Folder + "demo.visu"), "LXSHEET\nvalue 3\n"));
  std::string DialogFolder;
  TGlobalSettings::Hooks.SetDialogFolder = [&](const std::string& F) { DialogFolder = F; };
  // Stands in for the shell's path helper: a bare name lies in the project folder.
  TGlobalSettings::Hooks.MakeAbsolute = [](const std::string& P) {
    // Joining works only if projectPath has been taken over before the hook runs; otherwise the
    // bare name would stay without its folder.
    return P.find('/') == std::string::npos ? TFileLoad::ProjectPath + P : P;
  };
  int RunPage = 0;
  TGlobalSettings::Hooks.SelectRunPage = [&] { ++RunPage; };
  LoadFrom("LXGLOBALGENERAL\nprojectPath \"" + Folder +
           "\"\nlastProjectFile \"demo.visu\"\nautoLoadProject true\nstartInRunMode false\n");
  EXPECT_EQ(TFileLoad::ProjectPath, Folder);
  EXPECT_EQ(DialogFolder, Folder);
  // Reading the settings already yields the full name; opening the project is left to ApplyOnStart
  // below.
  EXPECT_EQ(TFileLoad::ProjectFile, Folder + "demo.visu");
  TGlobalSettings::ApplyOnStart();
  // One LXSHEET block makes one object, and the 3 proves that its value line was applied as well.
  ASSERT_EQ(Made.size(), 1u);
  EXPECT_EQ(Made[0]->Value, 3);
  EXPECT_EQ(TFileLoad::ProjectFile, Folder + "demo.visu");
  // startInRunMode is false, so the run page must not be selected although a project was opened.
  EXPECT_EQ(RunPage, 0);
}

TEST_F(Settings, LastProjectIsForgottenWhenAutoLoadIsOff) {
  ASSERT_TRUE(WriteBytes(Dir.path() + "/demo.visu", "LXSHEET\nvalue 3\n"));
  int RunPage = 0;
  TGlobalSettings::Hooks.SelectRunPage = [&] { ++RunPage; };
  // The full path is given because no MakeAbsolute hook is bound here; the name is then taken as
  // it stands.
  LoadFrom("LXGLOBALGENERAL\nlastProjectFile \"" + Sub("demo.visu") +
           "\"\nautoLoadProject false\nstartInRunMode true\n");
  EXPECT_EQ(TFileLoad::ProjectFile, Sub("demo.visu"));
  TGlobalSettings::ApplyOnStart();
  EXPECT_TRUE(Made.empty());
  // ApplyOnStart drops the name although the file exists. Otherwise the next save would write a
  // project that was never opened.
  EXPECT_EQ(TFileLoad::ProjectFile, "");
  // The run page depends on startInRunMode alone, so it is selected even with no project loaded.
  EXPECT_EQ(RunPage, 1);
  ASSERT_TRUE(TSettingLoad::SaveSettings());
  EXPECT_NE(ReadBytes(ProgramFile()).find("\nlastProjectFile \"\"\n"), std::string::npos);
}

TEST_F(Settings, MissingLastProjectEndsWithAnEmptyProject) {
  // The file named here is never created, so opening it has to fail.
  LoadFrom("LXGLOBALGENERAL\nlastProjectFile \"" + Sub("gone.visu") + "\"\nautoLoadProject true\n");
  TGlobalSettings::ApplyOnStart();
  EXPECT_TRUE(Made.empty());
  EXPECT_EQ(TFileLoad::ProjectFile, "");
  // A lower bound is enough: what counts is that the project was cleared, not how often on the
  // way.
  EXPECT_GE(Cleared, 1);
  // A failed open must also take back the Loading flag, or the program would go on as if still
  // reading.
  EXPECT_FALSE(TFileLoad::Loading);
}

// Point and comma take effect at once; "system" keeps the separator in
// force, which is the system's only while nothing else was chosen.
TEST_F(Settings, DecimalSeparatorTakesEffectAtOnce) {
  struct Case {
    const char* Line;
    int Index;
    char Sep;
  };
  SetProcessDecimalSeparator(0);  // as at start-up: nothing chosen yet
  SetSettingDecimalSeparator(0);
  // Picks the separator the system does not use, so that the second row is a real change on any
  // locale.
  const char Other = SystemDecimalSeparator() == ',' ? '.' : ',';
  const std::string OtherLine = Other == ',' ? "decimalSeparator komma" : "decimalSeparator point";
  // The rows build on one another. With a system point, the second row sets a comma, and the third
  // turns the index back to 0 while the comma stays. Names match in any case, so POINT counts;
  // "comma" is unknown and leaves index 2 from the row before.
  const Case Cases[] = {
      {"decimalSeparator system", 0, SystemDecimalSeparator()},
      {OtherLine.c_str(), Other == ',' ? 2 : 1, Other},
      {"decimalSeparator system", 0, Other},
      {"decimalSeparator komma", 2, ','},
      {"decimalSeparator POINT", 1, '.'},
      {"decimalSeparator Komma", 2, ','},
      {"decimalSeparator comma", 2, ','},  // not a name: unchanged
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Line);
    LoadFrom(std::string("LXGLOBALGENERAL\n") + C.Line + "\n");
    // The index, the stored character, the process separator and the settings separator have to
    // agree after each load, and the formatted number shows that the choice reaches real output.
    EXPECT_EQ(GlobalSettings->DecimalSeparatorIndex, C.Index);
    EXPECT_EQ(GlobalSettings->DecimalSeparator, C.Sep);
    EXPECT_EQ(ProcessDecimalSeparator(), C.Sep);
    EXPECT_EQ(SettingDecimalSeparator(), C.Sep);
    EXPECT_EQ(FloatToStrSep(12.3), std::string("12") + C.Sep + "3");
  }
  // An index outside the known three is ignored, so the 2 left by the last row stays.
  GlobalSettings->SetDecimalSeparator(7);
  EXPECT_EQ(GlobalSettings->DecimalSeparatorIndex, 2);
}

// "nn" means that no language was chosen and calls nothing. "english" reaches the hook as the code
// "en", and a value without quotes is ignored.
TEST_F(Settings, LanguageSwitchesUnlessNoneWasChosen) {
  struct Case {
    const char* Value;
    std::vector<std::string> Switched;
  };
  const Case Cases[] = {
      {"\"nn\"", {}}, {"\"en\"", {"en"}}, {"\"english\"", {"en"}}, {"\"de\"", {"de"}}, {"en", {}},  // not a text
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Value);
    std::vector<std::string> Switched;
    // The hook refers to this round's Switched, so it has to be bound anew each round.
    TGlobalSettings::Hooks.SetLanguage = [&](const std::string& Code) {
      // While the file is read: the lines after it are not applied yet.
      EXPECT_FALSE(GlobalSettings->AutoLoadProject);
      Switched.push_back(Code);
    };
    // The round before left this true; without the reset the check inside the hook would fail from
    // the second round on.
    GlobalSettings->AutoLoadProject = false;
    LoadFrom(std::string("LXGLOBALGENERAL\nlanguage ") + C.Value + "\nautoLoadProject true\n");
    EXPECT_EQ(Switched, C.Switched);
  }
}

TEST_F(Settings, OnlyLinesAtTheStartOfALineCount) {
  // The indented section name opens no section, so the first key is ignored. The second name is at
  // the line start and counts, but then its key is indented.
  LoadFrom(" LXGLOBALGENERAL\nautoLoadProject true\nLXGLOBALGENERAL\n startInRunMode true\n");
  EXPECT_FALSE(GlobalSettings->AutoLoadProject);
  EXPECT_FALSE(GlobalSettings->StartInRunMode);
  // A key under a foreign section is ignored, while blanks after the section name and CR LF ends
  // do no harm. The unknown key foo must not upset what was read before it.
  LoadFrom("garbage\r\nLXOTHER\r\nautoLoadProject true\r\nLXGLOBALGENERAL  \r\nstartInRunMode true\r\nfoo 1\r\n");
  EXPECT_FALSE(GlobalSettings->AutoLoadProject);
  EXPECT_TRUE(GlobalSettings->StartInRunMode);
}

TEST_F(Settings, TextWithLineBreaksStaysOnItsLine) {
  // Written as it is, this path would put a section name and a key on lines of their own, and the
  // next load would switch autoLoadProject on.
  TFileLoad::ProjectPath = "/a\nLXGLOBALGENERAL\r\nautoLoadProject true/";
  ASSERT_TRUE(TSettingLoad::SaveSettings());
  // Emptied so that the check after the load sees what came from the file and not what was left in
  // memory.
  TFileLoad::ProjectPath.clear();
  TSettingLoad::LoadSettings();
  EXPECT_FALSE(GlobalSettings->AutoLoadProject);
  // A folder the file cannot hold as it is: the last one it held stays.
  EXPECT_EQ(TFileLoad::ProjectPath, "");
}

// SetUp makes a fresh folder without a settings file, so loading has to succeed quietly and keep
// what Init set.
TEST_F(Settings, MissingFileLeavesTheDefaults) {
  TSettingLoad::LoadSettings();
  EXPECT_EQ(GlobalSettings->DecimalSeparatorIndex, 0);
  EXPECT_FALSE(GlobalSettings->AutoLoadProject);
  EXPECT_FALSE(GlobalSettings->StartInRunMode);
  EXPECT_EQ(TFileLoad::ProjectFile, "");
}

TEST_F(Settings, FileGoesToTheUsersFolderWhenTheProgramsCannotTakeIt) {
  // Writable program folder: the file lives there and is read from there.
  ASSERT_TRUE(TSettingLoad::SaveSettings());
  EXPECT_TRUE(QFile::exists(ProgramFile()));
  EXPECT_FALSE(QFile::exists(ConfigFile()));
  // Both files now exist and each switches on a different flag. Only the program folder's flag may
  // show up, which proves that the two are not merged.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Sub("config"))));
  ASSERT_TRUE(WriteBytes(ConfigFile(), "LXGLOBALGENERAL\nstartInRunMode true\n"));
  ASSERT_TRUE(WriteBytes(ProgramFile(), "LXGLOBALGENERAL\nautoLoadProject true\n"));
  TSettingLoad::LoadSettings();
  EXPECT_TRUE(GlobalSettings->AutoLoadProject);
  EXPECT_FALSE(GlobalSettings->StartInRunMode);

  // A program folder that cannot be written (here: one that does not exist).
  TSettingLoad::ProgramFolder = Sub("prog/missing");
  // Reading and writing have to choose the same file here, or saved settings would not be found
  // again.
  EXPECT_EQ(TSettingLoad::SettingsFileForWriting(), ConfigFile().toStdString());
  EXPECT_EQ(TSettingLoad::SettingsFileForReading(), ConfigFile().toStdString());
  TSettingLoad::LoadSettings();
  EXPECT_TRUE(GlobalSettings->StartInRunMode);
  QFile::remove(ConfigFile());
  // The whole folder goes, not just the file, so the save below has to create it again.
  QDir(QString::fromStdString(Sub("config"))).removeRecursively();
  ASSERT_TRUE(TSettingLoad::SaveSettings());
  EXPECT_TRUE(QFile::exists(ConfigFile()));
}

TEST_F(Settings, UsersFolderFollowsXdgConfigHome) {
  // A set ConfigFolder would take the place of the environment, so it is emptied to let the
  // variables decide.
  TSettingLoad::ConfigFolder.clear();
  // A null QByteArray means the variable was unset, which differs from set but empty; the restore
  // below needs that difference.
  const QByteArray OldXdg = qgetenv("XDG_CONFIG_HOME");
  const QByteArray OldHome = qgetenv("HOME");
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(Sub("xdg")));
  qputenv("HOME", QByteArray::fromStdString(Sub("home")));
  // The three results are gathered first and checked after the restore, so the changed environment
  // lasts no longer than needed.
  const std::string WithXdg = TSettingLoad::EffectiveConfigFolder();
  qputenv("XDG_CONFIG_HOME", "relative/ignored");
  const std::string WithRelative = TSettingLoad::EffectiveConfigFolder();
  qunsetenv("XDG_CONFIG_HOME");
  const std::string WithoutXdg = TSettingLoad::EffectiveConfigFolder();
  if (OldXdg.isNull())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", OldXdg);
  qputenv("HOME", OldHome);
  EXPECT_EQ(WithXdg, Sub("xdg") + "/lumatra");
  EXPECT_EQ(WithRelative, Sub("home") + "/.config/lumatra");
  EXPECT_EQ(WithoutXdg, Sub("home") + "/.config/lumatra");
}

TEST_F(Settings, FailedSaveKeepsThePreviousFile) {
  // Passing the file size limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write fails with an error that the save can report.
  TFileAccess::IgnoreFileSizeSignal();  // as the program's start-up does
  ASSERT_TRUE(TSettingLoad::SaveSettings());
  const std::string Old = ReadBytes(ProgramFile());
  struct Case {
    const char* Name;
    // Length of the projectPath value, the means to bring the text to the size a case needs.
    size_t PathBytes;
    rlim_t Limit;
  };
  // Small texts fail only when the last buffer is flushed; long lines while written.
  const Case Cases[] = {
      {"limit met in the last buffer", 1000, 600},
      {"one byte short", 1000, 0},  // limit set from the text's size below
      {"line longer than the buffer", 100000, 32 * 1024},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TFileLoad::ProjectPath = std::string(C.PathBytes, 'p');
    rlim_t Limit = C.Limit;
    if (Limit == 0) {
      // Zero asks for a limit taken from the text itself: it is saved once without a limit and
      // measured, and the limit is one byte less, so only the last byte has no room. Then the old
      // file goes back, since the check below compares with it.
      ASSERT_TRUE(TSettingLoad::SaveSettings());
      Limit = rlim_t(ReadBytes(ProgramFile()).size() - 1);
      ASSERT_TRUE(WriteBytes(ProgramFile(), Old));
    }
    bool OK = true;
    {
      // The inner block ends the limit's life before the checks, which would otherwise run under
      // it too.
      FileSizeLimit Small(Limit);
      ASSERT_TRUE(Small.Ok());
      OK = TSettingLoad::SaveSettings();
    }
    EXPECT_FALSE(OK);
    EXPECT_EQ(ReadBytes(ProgramFile()), Old);
    // A lone settings file means that the failed save left no half-written file beside it.
    EXPECT_EQ(QDir(Dir.path() + "/prog").entryList(QDir::Files), QStringList{"lumatra.settings"});
  }

  // Nowhere to write: neither folder can hold the file.
  ASSERT_TRUE(WriteBytes(Dir.path() + "/blocked", "x"));
  TSettingLoad::ProgramFolder = Sub("prog/missing");
  TSettingLoad::ConfigFolder = Sub("blocked") + "/lumatra";
  EXPECT_FALSE(TSettingLoad::SaveSettings());
  EXPECT_EQ(ReadBytes(Dir.path() + "/blocked"), "x");
}

TEST_F(Settings, FullDiskKeepsThePreviousFile) {
  // Set up before the first save, so that the old settings file lies on the small disk too.
  SmallTmpfs Disk(Sub("prog"), "16k");
  if (!Disk.Ok()) GTEST_SKIP() << "no small file system to fill: " << Disk.Why();
  ASSERT_TRUE(TSettingLoad::SaveSettings());
  const std::string Old = ReadBytes(ProgramFile());
  ASSERT_TRUE(Disk.Fill("filler"));
  TFileLoad::ProjectPath = "/home/u/p/";
  // Running out of space is reported as a failure, and the old file must not have been emptied
  // first.
  EXPECT_FALSE(TSettingLoad::SaveSettings());
  EXPECT_EQ(ReadBytes(ProgramFile()), Old);
  // Sorted by name to fix the order. A third entry would be a leftover of the failed save.
  EXPECT_EQ(QDir(Dir.path() + "/prog").entryList(QDir::Files, QDir::Name),
            (QStringList{QStringLiteral("filler"), QStringLiteral("lumatra.settings")}));
  // With room again the same save has to work, so the failure left no lasting state.
  ASSERT_TRUE(QFile::remove(Dir.path() + "/prog/filler"));
  ASSERT_TRUE(TSettingLoad::SaveSettings());
  EXPECT_NE(ReadBytes(ProgramFile()).find("/home/u/p/"), std::string::npos);
}

TEST_F(Settings, ByteOrderMarkIsSkippedAndNeverWritten) {
  // The three bytes of the mark come before the section name. If they were not skipped, the name
  // would not start its line and both keys would be lost.
  LoadFrom("\xEF\xBB\xBFLXGLOBALGENERAL\r\nautoLoadProject true\r\nstartInRunMode true\r\n");
  EXPECT_TRUE(GlobalSettings->AutoLoadProject);
  EXPECT_TRUE(GlobalSettings->StartInRunMode);
  ASSERT_TRUE(TSettingLoad::SaveSettings());
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the file begins with the section name.
  EXPECT_EQ(ReadBytes(ProgramFile()).rfind("LXGLOBALGENERAL\n", 0), 0u);
}

// A settings file that is no plain file or far too large is passed over at
// once like a missing one; a plain one behind a link is read.
TEST_F(Settings, OddFilesAreNotRead) {
  ASSERT_TRUE(QDir(Dir.path()).mkdir("odd"));
  // The size limit is passed on so that a file above what the reader accepts can be among the odd
  // ones.
  const std::vector<OddFile> Odd = MakeOddFiles(Sub("odd"), TFileAccess::MaxSettingsBytes);
  ASSERT_FALSE(Odd.empty());
  // Starts before the first load. Opening a FIFO without a writer would block the program, so a
  // missing value alone is not proof enough.
  FifoWatch Watch(Odd);
  for (const OddFile& F : Odd) {
    SCOPED_TRACE(F.Name);
    // Removes the link of the round before and not its target.
    QFile::remove(ProgramFile());
    ASSERT_TRUE(QFile::link(QString::fromStdString(F.Path), ProgramFile()));
    TSettingLoad::LoadSettings();
    EXPECT_FALSE(GlobalSettings->AutoLoadProject);
  }
  EXPECT_EQ(Watch.Opened(), 0) << "a FIFO was opened";
  ASSERT_TRUE(WriteBytes(Dir.path() + "/odd/plain", "LXGLOBALGENERAL\nautoLoadProject true\n"));
  ASSERT_TRUE(QFile::remove(ProgramFile()));
  // The same kind of link, now to a plain file, shows that the files above were refused for what
  // they are and not for being linked.
  ASSERT_TRUE(QFile::link(Dir.path() + "/odd/plain", ProgramFile()));
  TSettingLoad::LoadSettings();
  EXPECT_TRUE(GlobalSettings->AutoLoadProject);
}

// A settings file that is no plain file, behind a link too, is never
// replaced: the settings go to the user's folder and are read from there.
// Before, the save replaced the FIFO, the socket or the device by its file.
TEST_F(Settings, OddFilesAreNeverReplaced) {
  ASSERT_TRUE(QDir(Dir.path()).mkdir("odd"));
  const OddTargets Odd(Sub("odd"));
  ASSERT_TRUE(Odd.Made());
  for (size_t I = 0; I < Odd.All().size(); ++I) {
    SCOPED_TRACE(Odd.All()[I].Name);
    QFile::remove(ProgramFile());
    // Last round's fallback file has to go, or the load below could succeed without this round's
    // save.
    QFile::remove(ConfigFile());
    ASSERT_TRUE(QFile::link(QString::fromStdString(Odd.All()[I].Path), ProgramFile()));
    // The flag serves as a mark: it is saved as true, switched off in memory, and can come back as
    // true only from the file just written to the config folder.
    GlobalSettings->AutoLoadProject = true;
    EXPECT_TRUE(TSettingLoad::SaveSettings());
    EXPECT_EQ(Odd.Changed(I), "");
    // The program folder must still hold the link itself; a save that renamed its new file over
    // the name would have replaced it.
    EXPECT_TRUE(QFileInfo(ProgramFile()).isSymLink());
    GlobalSettings->AutoLoadProject = false;
    TSettingLoad::LoadSettings();
    EXPECT_TRUE(GlobalSettings->AutoLoadProject) << "read back from the user's folder";
  }
  // A plain file behind the link is replaced and the link stays.
  ASSERT_TRUE(WriteBytes(Dir.path() + "/odd/plain", "old"));
  ASSERT_TRUE(QFile::remove(ProgramFile()));
  ASSERT_TRUE(QFile::link(Dir.path() + "/odd/plain", ProgramFile()));
  ASSERT_TRUE(TSettingLoad::SaveSettings());
  // The new text arrives in the link's target, so a save goes through the link to the file behind
  // it.
  EXPECT_EQ(ReadBytes(Dir.path() + "/odd/plain").rfind("LXGLOBALGENERAL\n", 0), 0u);
  EXPECT_TRUE(QFileInfo(ProgramFile()).isSymLink());
}

}  // namespace

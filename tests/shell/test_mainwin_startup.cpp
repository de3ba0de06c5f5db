// Start-up, the first idle step with a prepared settings file, the command
// line and shut-down of the real main window.
#include <cstdio>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QLabel>
#include <QMenu>

#include "MainWinFixture.h"
#include "core/uFileAccess.h"
#include "core/uFormatSettings.h"
#include "core/uGlobalSettings.h"
#include "core/uLoadSaveProgress.h"
#include "shell/uEmbeddedModalFormManager.h"
#include "shell/uGlobalSettingsForm.h"
#include <QScreen>
#include "shell/uLanguage.h"
#include "shell/uWindowMode.h"
#include "widgets/IconButton.h"
#include "widgets/uRibbonButton.h"
#include "widgets/uShape.h"

namespace {

using namespace mainwintest;
using StartUp = MainWinEnv;

std::vector<std::string> SectionNames() {
  std::vector<std::string> Names;
  for (const auto& Set : FLSetList) Names.push_back(Set->Name);
  return Names;
}

TEST_F(StartUp, BuildsTheWindowAndEndsOnTheEditPage) {
  // Outside tools find the controls by their layout names.
  for (const char* Name : {"Menue",
                           "IconButtonNeu",
                           "IconButtonOeffnen",
                           "IconButtonSaveAs",
                           "IconButtonSave",
                           "TabBar",
                           "ConnectStatus3",
                           "StatusLabel",
                           "Alive",
                           "IconButtonExtras",
                           "MenueBar",
                           "PageRun",
                           "PageEdit",
                           "PageConsole",
                           "PageTerm",
                           "PageInterface",
                           "Panel1",
                           "PanelProperties",
                           "PanelChannelArea",
                           "ScrollBox1",
                           "FullWindowMenu",
                           "FullScreenMenu",
                           "RunSheet",
                           "TerminalSheet",
                           "ConsoleSheet",
                           "InterfaceSheet",
                           "ButtonConnect",
                           "ButtonDisconnect",
                           "ButtonValReset",
                           "EditSimulateRecv",
                           "EditSimulateSend",
                           "PanelRecvSimu",
                           "PanelSendSimu",
                           "CheckBoxCompileState",
                           "LabelNotifyRecvLoss",
                           "LabelNotifySendLoss",
                           "LabelNotifyConnLost",
                           "ButtonInstAD",
                           "ButtonKanalliste",
                           "CheckBoxConsActive",
                           "ComboPortChoice",
                           "BitBtnCom",
                           "BitBtnWebVisu",
                           "ButtonTest",
                           "EmbeddedModalFormManager",
                           "Popup_Extras"})
    EXPECT_NE(MainForm->findChild<QObject*>(QString::fromLatin1(Name)), nullptr) << Name;

  EXPECT_EQ(MainForm->size(), QSize(954, 524));
  EXPECT_EQ(TabBar->geometry(), QRect(120, 0, 954 - 255, 30));
  EXPECT_EQ(TabBar->TabIndex, 1u);
  EXPECT_EQ(MainForm->MenueBar->currentIndex(), 1);
  EXPECT_EQ(ShownPage(), RunSheet);
  EXPECT_TRUE(MainForm->BitBtnWebVisu->isHidden());

  // One empty sheet, one serial port, no project, no language chosen.
  ASSERT_EQ(SheetList.size(), 1u);
  EXPECT_TRUE(ActiveSheet->ElementList.empty());
  EXPECT_TRUE(FirstSheetFree);
  ASSERT_EQ(TLXPort::PortList.size(), 1u);
  EXPECT_NE(FirstComPort(), nullptr);
  EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Lumatra"));
  EXPECT_EQ(Language->Code, "nn");
  EXPECT_TRUE(TFileLoad::ProjectFile.empty());

  // The project file's sections in file order, the settings file's one section.
  const std::vector<std::string> Sections = SectionNames();
  ASSERT_GE(Sections.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(Sections.begin(), Sections.begin() + 8),
            (std::vector<std::string>{"LXSHEET", "LXCHANNELCOMMENT", "LXGENERAL", "LXCOMPORT", "LXUDPPORT", "LXURLPORT",
                                      "LXTCPSERVER", "LXTCPCONNECTION"}));
  ASSERT_EQ(TSettingLoad::SLSetList.size(), 1u);
  EXPECT_EQ(TSettingLoad::SLSetList[0]->Name, "LXGLOBALGENERAL");

  // Disconnected, notices grey, the Edit tab usable.
  EXPECT_EQ(MainForm->StatusLabel->text(), QStringLiteral("Getrennt"));
  EXPECT_EQ(MainForm->ConnectStatus3->BrushColor(), TColor(0xC0C0C0));
  EXPECT_TRUE(MainForm->Alive->isHidden());
  for (QLabel* L : {MainForm->LabelNotifyRecvLoss, MainForm->LabelNotifySendLoss, MainForm->LabelNotifyConnLost})
    EXPECT_FALSE(L->isEnabled());
  EXPECT_TRUE(TabBar->Tabs[1]->isEnabled());
  EXPECT_TRUE(MainForm->CheckBoxCompileState->isChecked());

  EXPECT_EQ(FormatSettings.LongTimeFormat, "hh:nn.ss");
  EXPECT_EQ(FormatSettings.ThousandSeparator, '\'');
  EXPECT_EQ(FormatSettings.ShortDateFormat, "DD.MM.YYYY");
  EXPECT_TRUE(TGlobal::SecondInitPending());
}

TEST_F(StartUp, PagesFollowTheWindowsSize) {
  MainForm->show();
  MainForm->resize(1200, 700);
  EXPECT_EQ(TabBar->width(), 1200 - 255);
  EXPECT_EQ(MainForm->IconButtonExtras->x(), 1200 - 29);
  EXPECT_EQ(MainForm->StatusLabel->x(), 1200 - 130);
  EXPECT_EQ(MainForm->Panel1->geometry(), QRect(0, 121, 1200, 700 - 121));
  EXPECT_EQ(RunSheet->geometry(), QRect(0, 0, 1200, 700 - 121));
  EXPECT_EQ(InterfaceSheet->size(), RunSheet->size());
  EXPECT_EQ(ActiveSheet->geometry(), QRect(0, 0, 1200, 700 - 121 - 21));
  // The property panel reaches from the ribbon to the bottom.
  MainForm->PanelProperties->show();
  MainForm->PanelPropertiesResize();
  EXPECT_EQ(MainForm->PanelProperties->height(), 700 - (30 + 90) + 1);
  EXPECT_EQ(MainForm->PanelProperties->x(), 1200 - 400);
}

TEST_F(StartUp, FirstIdleRunsOnceAfterTheWindowIsShown) {
  ASSERT_TRUE(WriteFile(SettingsFile(), "LXGLOBALGENERAL\nstartInRunMode true\n"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(TGlobal::SecondInitPending()) << "not before the window is shown";
  MainForm->show();
  EXPECT_TRUE(QTest::qWaitFor([] { return !TGlobal::SecondInitPending(); }, 10000));
  // Without a project to load, the Run page is entered with the empty sheet.
  EXPECT_EQ(TabBar->TabIndex, 0u);
  EXPECT_EQ(ShownPage(), RunSheet);

  // A second run does nothing.
  TabBar->SelectTab(TSheetSelect::PageEdit);
  TGlobal::SecondInit();
  EXPECT_EQ(TabBar->TabIndex, 1u);
}

class FirstIdle : public MainWinEnv {
 protected:
  // Saves a project "demo.visu" whose port is named PortName, then empties
  // the program again as a fresh start would have it.
  void MakeProject(const std::string& PortName) {
    FirstComPort()->PortName = PortName;
    ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("demo.visu")));
    FileHandling->New();
    TComPort::NewPort();
    TFileLoad::ProjectPath.clear();
  }
  std::string Settings(bool AutoLoad, bool RunMode, const std::string& Language = "nn") {
    return "LXGLOBALGENERAL\nlxVersion \"V1.8\"\nlanguage \"" + Language + "\"\nprojectPath \"" + Folder() +
           "\"\nlastProjectFile \"demo.visu\"\ndecimalSeparator system\nautoLoadProject " +
           (AutoLoad ? "true" : "false") + "\nstartInRunMode " + (RunMode ? "true" : "false") + "\n";
  }
};

TEST_F(FirstIdle, ReopensTheLastProjectAndEntersTheRunPage) {
  MakeProject("/dev/ttyUSB3");
  ASSERT_TRUE(WriteFile(SettingsFile(), Settings(true, true, "en")));
  TBoxAnswerer Boxes;
  TGlobal::SecondInit();
  EXPECT_EQ(TFileLoad::ProjectFile, PathStd("demo.visu"));
  EXPECT_EQ(TFileLoad::ProjectPath, Folder());
  ASSERT_NE(FirstComPort(), nullptr);
  EXPECT_EQ(FirstComPort()->PortName, "/dev/ttyUSB3");
  EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("demo - Lumatra"));
  EXPECT_EQ(TabBar->TabIndex, 0u);
  EXPECT_EQ(Language->Code, "en");
  EXPECT_TRUE(Boxes.Texts.isEmpty());
}

TEST_F(FirstIdle, WithoutAutoLoadTheLastProjectIsForgotten) {
  MakeProject("/dev/ttyUSB3");
  ASSERT_TRUE(WriteFile(SettingsFile(), Settings(false, false)));
  TGlobal::SecondInit();
  EXPECT_TRUE(TFileLoad::ProjectFile.empty());
  EXPECT_EQ(FirstComPort()->PortName, TComPort::DefaultPortName);
  EXPECT_EQ(TabBar->TabIndex, 1u);
  MainForm->close();
  const std::string Written = ReadFile(SettingsFile());
  EXPECT_NE(Written.find("lastProjectFile \"\"\n"), std::string::npos) << Written;
  EXPECT_NE(Written.find("projectPath \"" + Folder() + "\"\n"), std::string::npos) << Written;
}

TEST_F(FirstIdle, AMissingLastProjectEndsEmptyWithoutMessage) {
  ASSERT_TRUE(WriteFile(SettingsFile(), Settings(true, false)));
  TBoxAnswerer Boxes;
  TGlobal::SecondInit();
  EXPECT_TRUE(TFileLoad::ProjectFile.empty());
  EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Lumatra"));
  EXPECT_EQ(SheetList.size(), 1u);
  EXPECT_TRUE(Boxes.Texts.isEmpty());
}

TEST_F(FirstIdle, CommandLineWinsOverTheSettings) {
  MakeProject("/dev/ttyS2");
  // The last project of the settings is another one; the command line's is opened.
  ASSERT_TRUE(WriteFile(SettingsFile(), Settings(false, false)));
  TCmdArgs::Args = {PathStd("demo.visu"), "-RunMode"};
  TGlobal::SecondInit();
  EXPECT_EQ(TFileLoad::ProjectFile, PathStd("demo.visu"));
  EXPECT_EQ(FirstComPort()->PortName, "/dev/ttyS2");
  EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("demo - Lumatra"));
  EXPECT_EQ(TabBar->TabIndex, 0u);
}

TEST_F(FirstIdle, CommandLineCases) {
  MakeProject("/dev/ttyS2");
  struct Case {
    std::vector<std::string> Args;
    bool Opened;
    uint32_t Page;
    int Messages;
  };
  const std::string Demo = PathStd("demo.visu");
  const Case Cases[] = {
      {{"-runmode"}, false, 1, 0},                        // first argument an option: nothing
      {{Demo, "-runmodeX"}, true, 0, 0},                  // later characters do not matter
      {{PathStd("demo.VISU"), "-runmode"}, false, 0, 0},  // not taken as a project
      {{PathStd("none.visu")}, false, 1, 1},              // cannot be read: message
      {{""}, false, 1, 0},                                // empty first argument
  };
  for (const Case& C : Cases) {
    FileHandling->New();
    TCmdArgs::Args = C.Args;
    TBoxAnswerer Boxes;
    TCmdArgs::Proceed();
    EXPECT_EQ(!TFileLoad::ProjectFile.empty(), C.Opened) << C.Args[0];
    EXPECT_EQ(TabBar->TabIndex, C.Page) << C.Args[0];
    EXPECT_EQ(Boxes.Texts.size(), C.Messages) << C.Args[0];
    if (C.Messages) {
      EXPECT_EQ(Boxes.Texts[0], QStringLiteral("Fehler beim Öffnen der Datei \"") + QString::fromStdString(C.Args[0]) +
                                    QLatin1Char('"'));
    }
  }
}

TEST_F(FirstIdle, LanguageAndWindowOptions) {
  MakeProject("/dev/ttyS2");
  struct Case {
    std::vector<std::string> Args;
    bool Tray;         // a tray icon switched tray mode on before
    const char* Code;  // language afterwards
    int Mode;          // window mode afterwards
    uint32_t Page;
  };
  const std::string Demo = PathStd("demo.visu");
  const Case Cases[] = {
      {{"-LANG=EN"}, false, "en", 0, 1},
      {{"-lang=english"}, false, "en", 0, 1},
      {{"-lang=en", "-lang=de"}, false, "en", 0, 1},
      {{"-lang=de", "-lang=en"}, false, "en", 0, 1},
      {{"-fullscreen", "-fullwindow"}, false, "nn", 2, 1},
      {{"-fullwindow"}, false, "nn", 1, 1},
      {{"-fullscreen"}, true, "nn", 0, 1},  // tray mode refuses full screen
      {{Demo, "-fullwindow", "-runmode"}, false, "nn", 1, 0},
      {{"", "-fullwindow"}, false, "nn", 1, 1},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Args[0] + (C.Args.size() > 1 ? " " + C.Args[1] : ""));
    FileHandling->New();
    TabBar->SelectTab(TSheetSelect::PageEdit);
    Language->Code = "nn";
    WindowMode->TrayMode = C.Tray;
    TCmdArgs::Args = C.Args;
    TCmdArgs::Proceed();
    EXPECT_EQ(Language->Code, C.Code);
    EXPECT_EQ(WindowMode->Mode, C.Mode);
    EXPECT_EQ(MainForm->Menue->isHidden(), C.Mode != 0);
    EXPECT_EQ(TabBar->TabIndex, C.Page);
    WindowMode->StopFullScreen();
    WindowMode->StopFullWindow();
    WindowMode->TrayMode = false;
  }
}

// The folder the system resolves Path to; empty when it finds none.
std::string RealFolder(const std::string& Path) {
  char Buf[PATH_MAX];
  return realpath(Path.c_str(), Buf) ? std::string(Buf) : std::string();
}

// Goes back to the working folder it found when it ends.
class TBackToWorkingFolder {
 public:
  TBackToWorkingFolder() : Fd(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~TBackToWorkingFolder() {
    if (Fd < 0) return;
    EXPECT_EQ(::fchdir(Fd), 0);
    ::close(Fd);
  }
  TBackToWorkingFolder(const TBackToWorkingFolder&) = delete;
  TBackToWorkingFolder& operator=(const TBackToWorkingFolder&) = delete;

 private:
  int Fd;
};

TEST_F(FirstIdle, ARelativeProjectNameIsTakenFromTheWorkingFolder) {
  // Started in B/x/y, beside links that a ".." leads out of.
  const std::string B = QFileInfo(Dir.path()).canonicalFilePath().toStdString();
  for (const char* Sub : {"/x/y/sub", "/x/y/proj", "/x/y/examples", "/x/p", "/proj", "/far/deep/sub", "/far/proj"})
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(B + Sub))) << Sub;
  for (const char* File : {"/x/y/demo.visu", "/x/y/examples/demo.visu", "/x/p/demo.visu", "/x/p3.visu", "/x/y/p3.visu",
                           "/proj/p3.visu", "/far/proj/p3.visu", "/far/deep/p3.visu", "/x/y/rec\\x.visu"})
    ASSERT_TRUE(WriteFile(QString::fromStdString(B + File), "LXSHEET\n")) << File;
  for (const auto& [Target, Link] : {std::pair<std::string, std::string>{B + "/far/deep", "link"},
                                     {"../../far/deep", "rel"},
                                     {"loop", "loop"},
                                     {"../../far/proj/p3.visu", "p4.visu"}})
    ASSERT_EQ(symlink(Target.c_str(), (B + "/x/y/" + Link).c_str()), 0) << Link;
  // A link of one's own to a link that /proc keeps for this process.
  ASSERT_EQ(symlink("/proc/self/cwd", (B + "/x/y/mine").c_str()), 0);
  const TBackToWorkingFolder Back;
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(B + "/x/y")));
  const std::string Here = B + "/x/y/";
  const int HereFd = ::open(Here.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(HereFd, 0);
  const std::string Pid = std::to_string(::getpid());
  const struct {
    std::string Arg;
    std::string Folder;
  } Cases[] = {
      {"demo.visu", Here},
      // A backslash is a character of the name.
      {"rec\\x.visu", Here},
      // Through a link that leads elsewhere for the next start: the file's
      // own folder.
      {"/proc/self/cwd/demo.visu", Here},
      {"/proc/thread-self/cwd/examples/demo.visu", Here + "examples/"},
      {"/proc/" + Pid + "/cwd/demo.visu", Here},
      {"/proc/self/root" + Here + "demo.visu", Here},
      {"/dev/fd/" + std::to_string(HereFd) + "/demo.visu", Here},
      {"mine/demo.visu", Here},
      {"/proc/self/cwd/link/../proj/p3.visu", B + "/far/proj/"},
      {"examples/demo.visu", Here + "examples/"},
      {"../p/demo.visu", B + "/x/p/"},
      {"../p3.visu", B + "/x/"},
      {"../../proj/p3.visu", B + "/proj/"},
      {"./p3.visu", Here},
      {"..//./../proj/p3.visu", B + "/proj/"},
      // Up from where the link leads, not to B/x/y/proj.
      {"link/../proj/p3.visu", B + "/far/proj/"},
      {"rel/../proj/p3.visu", B + "/far/proj/"},
      // No ".." through the link: named as typed, as it leads to the file.
      {"link/sub/../p3.visu", Here + "link/"},
      {"p4.visu", Here},
      {B + "/x/y/../../proj/p3.visu", B + "/proj/"},
      {B + "/x/./y/link/../proj/p3.visu", B + "/far/proj/"},
      // Refused by the system: only made absolute.
      {"/home/first.last/p/demo.visu", "/home/first.last/p/"},
      {"missing/deeper/../p3.visu", Here + "missing/deeper/../"},
      {"loop/../p3.visu", Here + "loop/../"},
      {"./missing/../p3.visu", Here + "./missing/../"},
      {"/../p3.visu", "/../"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Arg);
    const int Fd = TFileAccess::OpenRegular(C.Arg, TFileAccess::MaxProjectBytes);
    std::string File, Folder;
    TCmdArgs::ProjectNames(C.Arg, Fd, File, Folder);
    if (Fd >= 0) ::close(Fd);
    EXPECT_EQ(Folder, C.Folder);
    EXPECT_EQ(File, C.Folder + C.Arg.substr(C.Arg.rfind('/') + 1));
    // Where the system finds the folder, it is the same one.
    const std::string Resolved = RealFolder(TFileHandling::ExtractDir(C.Arg) + ".");
    if (!Resolved.empty()) {
      EXPECT_EQ(RealFolder(Folder), Resolved);
    }
  }
  ::close(HereFd);
}

// Looks Path up one part at a time, so that it may be longer than the
// system takes in one name.
bool StatByParts(const std::string& Path, struct stat& St) {
  if (Path.empty() || Path.front() != '/') return false;
  int Fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (size_t Start = 1; Fd >= 0 && Start < Path.size();) {
    const size_t Slash = std::min(Path.find('/', Start), Path.size());
    const int Next = ::openat(Fd, Path.substr(Start, Slash - Start).c_str(), O_PATH | O_CLOEXEC);
    ::close(Fd);
    Fd = Next;
    Start = Slash + 1;
  }
  const bool OK = Fd >= 0 && ::fstat(Fd, &St) == 0;
  if (Fd >= 0) ::close(Fd);
  return OK;
}

// A folder below Base whose absolute name is longer than any name the
// system takes, made and removed one level at a time.
class TDeepFolder {
 public:
  TDeepFolder(const std::string& Base, size_t Length) : Name(Base) {
    Fds.push_back(::open(Base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    while (Fds.back() >= 0 && Name.size() <= Length) {
      if (::mkdirat(Fds.back(), Part.c_str(), 0755) != 0) {
        Fds.push_back(-1);
        break;
      }
      Fds.push_back(::openat(Fds.back(), Part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      Name += "/" + Part;
    }
  }
  ~TDeepFolder() {
    if (Fd() >= 0)
      for (const std::string& File : Files) ::unlinkat(Fd(), File.c_str(), 0);
    for (size_t I = Fds.size() - 1; I > 0; --I) {
      if (Fds[I] >= 0) ::close(Fds[I]);
      if (Fds[I - 1] >= 0) ::unlinkat(Fds[I - 1], Part.c_str(), AT_REMOVEDIR);
    }
    if (Fds.front() >= 0) ::close(Fds.front());
  }
  TDeepFolder(const TDeepFolder&) = delete;
  TDeepFolder& operator=(const TDeepFolder&) = delete;

  int Fd() const { return Fds.back(); }
  bool Write(const std::string& File, const std::string& Text) {
    const int Out = ::openat(Fd(), File.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (Out < 0) return false;
    Files.push_back(File);
    const bool OK = ::write(Out, Text.data(), Text.size()) == ssize_t(Text.size());
    ::close(Out);
    return OK;
  }
  std::string Name;

 private:
  const std::string Part = std::string(200, 'd');
  std::vector<int> Fds;
  std::vector<std::string> Files;
};

// The file system's checks on this thread as for a user that owns nothing
// here, while it lives: as root, by its file-system user id. Anyone else
// is refused by a folder of mode 000 anyway.
class TAsOtherUser {
 public:
  explicit TAsOtherUser(bool On) : Switched(On && ::geteuid() == 0) {
    if (Switched) ::setfsuid(Nobody);
  }
  ~TAsOtherUser() {
    if (Switched) ::setfsuid(0);
  }
  TAsOtherUser(const TAsOtherUser&) = delete;
  TAsOtherUser& operator=(const TAsOtherUser&) = delete;
  static constexpr uid_t Nobody = 65534;
  // Whether the checks can be made as another user here. setfsuid says
  // nothing when it refuses, as in a user namespace that maps only root
  // (rootless containers); it reports the id in force when asked to set an
  // invalid one.
  static bool Possible() {
    if (::geteuid() != 0) return true;
    const TAsOtherUser As(true);
    return ::setfsuid(uid_t(-1)) == int(Nobody);
  }

 private:
  bool Switched;
};

// A project name on the command line opens the file the system's open()
// opens for it, and where open() refuses the name, the program refuses it
// too, with the message a missing file gets, naming what was typed.
TEST_F(FirstIdle, AProjectNameOpensWhatTheSystemOpensForIt) {
  const std::string B = QFileInfo(Dir.path()).canonicalFilePath().toStdString();
  for (const char* Sub : {"/w/sub", "/far/deep", "/w/noperm"})
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(B + Sub))) << Sub;
  // Another user reaches the working folder but not into noperm (mode 700,
  // owned by root; mode 000 when the test is not root).
  ASSERT_EQ(::chmod(B.c_str(), 0755), 0);
  ASSERT_EQ(::chmod((B + "/w").c_str(), 0755), 0);
  ASSERT_EQ(::chmod((B + "/w/noperm").c_str(), ::geteuid() == 0 ? 0700 : 0), 0);
  // A working folder deeper than the longest name the system takes.
  TDeepFolder Deep(B, PATH_MAX + 160);
  ASSERT_GE(Deep.Fd(), 0) << Deep.Name;
  // Projects told apart by their sheet's name.
  const auto Project = [](const std::string& Sheet) { return "LXSHEET\nname \"" + Sheet + "\"\n"; };
  ASSERT_TRUE(WriteFile(QString::fromStdString(B + "/w/a.visu"), Project("here")));
  ASSERT_TRUE(WriteFile(QString::fromStdString(B + "/far/a.visu"), Project("far")));
  ASSERT_TRUE(WriteFile(QString::fromStdString(B + "/x.visu"), Project("base")));
  ASSERT_TRUE(Deep.Write("a.visu", Project("deep")));
  std::vector<std::pair<struct stat, std::string>> Sheets;
  for (const auto& [File, Sheet] : {std::pair<std::string, std::string>{B + "/w/a.visu", "here"},
                                    {B + "/far/a.visu", "far"},
                                    {B + "/x.visu", "base"}}) {
    Sheets.emplace_back();
    ASSERT_EQ(::stat(File.c_str(), &Sheets.back().first), 0) << File;
    Sheets.back().second = Sheet;
  }
  Sheets.emplace_back();
  ASSERT_EQ(::fstatat(Deep.Fd(), "a.visu", &Sheets.back().first, 0), 0);
  Sheets.back().second = "deep";
  for (const auto& [Target, Link] : {std::pair<std::string, std::string>{B + "/far/deep", "L"}, {"loop", "loop"}})
    ASSERT_EQ(symlink(Target.c_str(), (B + "/w/" + Link).c_str()), 0) << Link;
  const TBackToWorkingFolder Back;
  const std::string Here = B + "/w/";
  std::string UpAndDown, Dots;
  for (int I = 0; I < 600; ++I) UpAndDown += "sub/../";
  for (int I = 0; I < 2100; ++I) Dots += "./";
  struct Row {
    std::string Name;
    bool InDeep = false;  // started in Deep instead of w
    bool Other = false;   // as a user without search permission on noperm
  };
  const Row Rows[] = {
      {"a.visu"},
      {"./a.visu"},
      {"sub/../a.visu"},
      {"sub/./../a.visu"},
      {"L/../a.visu"},  // up from where the link leads
      {"nosuch.visu"},
      {"nosuch/../a.visu"},       // ENOENT
      {"loop/../a.visu"},         // ELOOP
      {"a.visu/../a.visu"},       // ENOTDIR
      {"L/nosuch/../../a.visu"},  // ENOENT behind a link
      {"sub/nosuch/../../a.visu"},
      {Here + "nosuch/../a.visu"},
      {Here + "sub/../a.visu"},
      {"a.visu", false, true},
      {"noperm/../a.visu", false, true},  // EACCES
      {UpAndDown + "a.visu"},             // ENAMETOOLONG, 4,206 characters
      {Dots + "a.visu"},                  // ENAMETOOLONG
      {"a.visu", true},
      // ENOENT there; the same name from the root is a file.
      {B.substr(1) + "/x.visu", true},
  };
  const bool OtherPossible = TAsOtherUser::Possible();
  if (!OtherPossible)
    std::printf(
        "The rows as another user are skipped: setfsuid(%u) does not take effect here "
        "(a user namespace that maps only root?).\n",
        unsigned(TAsOtherUser::Nobody));
  for (const Row& R : Rows) {
    if (R.Other && !OtherPossible) continue;
    SCOPED_TRACE(R.Name.substr(0, 80) + (R.InDeep ? " in the deep folder" : "") + (R.Other ? " as another user" : ""));
    ASSERT_TRUE(R.InDeep ? ::fchdir(Deep.Fd()) == 0 : QDir::setCurrent(QString::fromStdString(Here)));
    FileHandling->New();
    TCmdArgs::Args = {R.Name};
    TBoxAnswerer Boxes;
    struct stat Opened {};
    bool Opens = false;
    {
      const TAsOtherUser As(R.Other);
      const int Fd = ::open(R.Name.c_str(), O_RDONLY);
      Opens = Fd >= 0 && ::fstat(Fd, &Opened) == 0;
      if (Fd >= 0) ::close(Fd);
      if (R.Name.rfind("noperm", 0) == 0) {
        ASSERT_FALSE(Opens) << "needs a user without search permission";
      }
      TCmdArgs::Proceed();
    }
    if (Opens) {
      EXPECT_TRUE(Boxes.Texts.isEmpty()) << Boxes.Texts.join(QLatin1Char('|')).toStdString();
      const std::string& File = TFileLoad::ProjectFile;
      struct stat Loaded {};
      EXPECT_TRUE(StatByParts(File, Loaded) && Loaded.st_dev == Opened.st_dev && Loaded.st_ino == Opened.st_ino)
          << File;
      EXPECT_EQ(File.find("/."), std::string::npos) << File;
      EXPECT_EQ(TFileLoad::ProjectPath, TFileHandling::ExtractDir(File));
      std::string Sheet;
      if (!SheetList.empty()) SheetList.front()->GetName(Sheet);
      std::string Expected;
      for (const auto& [St, Name] : Sheets)
        if (St.st_dev == Opened.st_dev && St.st_ino == Opened.st_ino) Expected = Name;
      EXPECT_EQ(Sheet, Expected);
    } else {
      EXPECT_TRUE(TFileLoad::ProjectFile.empty()) << TFileLoad::ProjectFile;
      // Where the system gives no name for the working folder, the name
      // as typed.
      const std::string Typed = R.Name.front() == '/' || R.InDeep ? R.Name : Here + R.Name;
      EXPECT_EQ(Boxes.Texts.join(QLatin1Char('|')).toStdString(), "Fehler beim Öffnen der Datei \"" + Typed + "\"");
    }
  }
}

TEST_F(FirstIdle, AProjectOpenedByARelativeFolderIsReopenedFromElsewhere) {
  MakeProject("/dev/ttyS2");
  const QString Start = QDir::currentPath();
  const QDir Project(QString::fromStdString(Folder()));
  ASSERT_TRUE(QDir::setCurrent(Project.absoluteFilePath("..")));
  TCmdArgs::Args = {Project.dirName().toStdString() + "/demo.visu"};
  TGlobal::SecondInit();
  EXPECT_EQ(TFileLoad::ProjectFile, PathStd("demo.visu"));
  EXPECT_EQ(TFileLoad::ProjectPath, Folder());
  ASSERT_TRUE(QDir::setCurrent(QDir::rootPath()));
  MainForm->close();
  ASSERT_TRUE(QDir::setCurrent(Start));
  const std::string Written = ReadFile(SettingsFile());
  EXPECT_NE(Written.find("projectPath \"" + Folder() + "\"\n"), std::string::npos) << Written;
  EXPECT_NE(Written.find("lastProjectFile \"demo.visu\"\n"), std::string::npos) << Written;
}

// The settings file writes a control character as a blank: a project whose
// name holds one is opened, but the settings keep naming the last project
// they could hold, so that a later start does not look for a file that
// does not exist.
TEST_F(FirstIdle, ANameTheSettingsCannotHoldLeavesTheLastProjectRemembered) {
  MakeProject("/dev/ttyS2");
  ASSERT_TRUE(WriteFile(SettingsFile(), Settings(true, false)));
  const std::string Odd = Folder() + "new\nfolder/";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Odd)));
  TGlobal::SecondInit();
  ASSERT_EQ(TFileLoad::ProjectFile, PathStd("demo.visu"));
  const struct {
    std::string Name;
    std::string Path, File;  // what the settings name then
  } Rows[] = {
      {Folder() + "new\nline.visu", Folder(), "demo.visu"},
      {Folder() + "tab\tname.visu", Folder(), "demo.visu"},
      {Folder() + "cr\rname.visu", Folder(), "demo.visu"},
      {Folder() + "del\x7fname.visu", Folder(), "demo.visu"},
      {Odd + "p.visu", Folder(), "demo.visu"},
      // A backslash is a character of the name: the folder ends at the last '/'.
      {Folder() + "rec\\x.visu", Folder(), "rec\\x.visu"},
      // Blanks at the end and quotes stay between the quotes.
      {Folder() + "a \"quoted\" name .visu", Folder(), "a \"quoted\" name .visu"},
      {Folder() + "again\nnew.visu", Folder(), "a \"quoted\" name .visu"},
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(R.Name);
    ASSERT_TRUE(WriteFile(QString::fromStdString(R.Name), "LXSHEET\n"));
    TBoxAnswerer Boxes;
    TCmdArgs::Args = {R.Name};
    TCmdArgs::Proceed();
    EXPECT_TRUE(Boxes.Texts.isEmpty());
    EXPECT_EQ(TFileLoad::ProjectFile, R.Name);
    ASSERT_TRUE(TSettingLoad::SaveSettings());
    const std::string Written = ReadFile(SettingsFile());
    EXPECT_NE(Written.find("\nprojectPath \"" + R.Path + "\"\n"), std::string::npos) << Written;
    EXPECT_NE(Written.find("\nlastProjectFile \"" + R.File + "\"\n"), std::string::npos) << Written;
  }
}

// A close before the first idle step (the window shown, its first pass
// not yet run) reads the settings first and writes them back as they were;
// the last project and the command line are skipped.
TEST_F(FirstIdle, AWindowClosedBeforeTheFirstIdleStepKeepsTheSettings) {
  MakeProject("/dev/ttyUSB3");
  const std::string Before = Settings(true, true, "en");
  ASSERT_TRUE(WriteFile(SettingsFile(), Before));
  TCmdArgs::Args = {PathStd("demo.visu"), "-connect"};
  ASSERT_TRUE(TGlobal::SecondInitPending());
  EXPECT_TRUE(MainForm->close());
  EXPECT_FALSE(TGlobal::SecondInitPending());
  EXPECT_EQ(ReadFile(SettingsFile()), Before);
  EXPECT_TRUE(TFileLoad::ProjectFile.empty());
  EXPECT_FALSE(Terminal->Connected.load());
}

TEST_F(FirstIdle, ConnectFromTheCommandLine) {
  ASSERT_FALSE(Pty.SlavePath().empty());
  FirstComPort()->PortName = Pty.SlavePath();
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("demo.visu")));
  TCmdArgs::Args = {PathStd("demo.visu"), "-connect"};
  TGlobal::SecondInit();
  EXPECT_EQ(TabBar->TabIndex, 0u);
  EXPECT_TRUE(Terminal->Connected.load());
  EXPECT_EQ(MainForm->StatusLabel->text(), QStringLiteral("Verbunden"));
  EXPECT_FALSE(TabBar->Tabs[1]->isEnabled());
}

// ---------------------------------------------------------------- shut-down

TEST_F(StartUp, ClosingDisconnectsAndSavesTheSettingsButNotTheProject) {
  TGlobal::SecondInit();
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("demo.visu")));
  const std::string Saved = ReadFile(Path("demo.visu"));
  ConnectToPty();
  FirstComPort()->Baudrate = 9600;  // a change the close must not save

  EXPECT_TRUE(MainForm->close());
  EXPECT_FALSE(Terminal->Connected.load());
  EXPECT_EQ(MainForm->StatusLabel->text(), QStringLiteral("Getrennt"));
  EXPECT_EQ(ReadFile(Path("demo.visu")), Saved);
  EXPECT_EQ(ReadFile(SettingsFile()),
            "LXGLOBALGENERAL\n"
            "lxVersion \"V1.8\"\n"
            "language \"nn\"\n"
            "projectPath \"" +
                Folder() +
                "\"\n"
                "lastProjectFile \"demo.visu\"\n"
                "decimalSeparator system\n"
                "autoLoadProject false\n"
                "startInRunMode false\n");
}

}  // namespace

// ---------------------------------------------------------------- window modes

TEST_F(StartUp, WindowModesMoveTheBarsAndTheHeartbeat) {
  MainForm->show();
  const QRect Pages = MainForm->Panel1->geometry();
  const QPoint AliveHome = MainForm->Alive->pos();
  EXPECT_EQ(AliveHome, QPoint(MainForm->Menue->width() - 36, 6));
  struct Step {
    void (TWindowMode::*Call)();
    int Mode;
    QWidget* TMainForm::*Bar;  // the bar shown afterwards; none in normal mode
  };
  const Step Steps[] = {
      {&TWindowMode::FullWindow, 1, &TMainForm::FullWindowMenu},
      {&TWindowMode::FullScreen, 1, &TMainForm::FullWindowMenu},  // refused: leave first
      {&TWindowMode::StopFullWindow, 0, nullptr},
      {&TWindowMode::FullScreen, 2, &TMainForm::FullScreenMenu},
      {&TWindowMode::FullWindow, 2, &TMainForm::FullScreenMenu},  // refused
      {&TWindowMode::StopFullScreen, 0, nullptr},
  };
  for (const Step& S : Steps) {
    SCOPED_TRACE(testing::Message() << "to mode " << S.Mode);
    (WindowMode->*S.Call)();
    EXPECT_EQ(WindowMode->Mode, S.Mode);
    EXPECT_EQ(MainForm->Menue->isHidden(), S.Mode != 0);
    EXPECT_EQ(MainForm->FullWindowMenu->isHidden(), S.Bar != &TMainForm::FullWindowMenu);
    EXPECT_EQ(MainForm->FullScreenMenu->isHidden(), S.Bar != &TMainForm::FullScreenMenu);
    if (S.Bar) {
      QWidget* Bar = MainForm->*S.Bar;
      EXPECT_EQ(Bar->y(), 0);
      EXPECT_EQ(Bar->geometry().right(), MainForm->width() - 5);
      EXPECT_EQ(MainForm->Alive->parentWidget(), Bar);
      EXPECT_EQ(MainForm->Alive->pos(), QPoint(22, 2));
      EXPECT_EQ(MainForm->Panel1->geometry(), MainForm->rect());
      // A resize keeps the bar in its corner and the heartbeat in the bar.
      MainForm->resize(MainForm->width() + 40, MainForm->height());
      EXPECT_EQ(Bar->geometry().right(), MainForm->width() - 5);
      EXPECT_EQ(MainForm->Alive->pos(), QPoint(22, 2));
      EXPECT_EQ(MainForm->Panel1->geometry(), MainForm->rect());
      MainForm->resize(MainForm->width() - 40, MainForm->height());
    } else {
      EXPECT_EQ(MainForm->Alive->parentWidget(), MainForm->Menue);
      EXPECT_EQ(MainForm->Alive->pos(), AliveHome);
      EXPECT_EQ(MainForm->Panel1->geometry(), Pages);
    }
  }
  EXPECT_FALSE(MainForm->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(StartUp, TheViewButtonsAndTheBarsButtonsSwitchModes) {
  MainForm->show();
  TabBar->SelectTab(TSheetSelect::PageRun);
  QTest::mouseClick(MainForm->ButtonFullWindow, Qt::LeftButton);
  EXPECT_EQ(WindowMode->Mode, 1);
  QTest::mouseClick(MainForm->ButtonStopFullWindow, Qt::LeftButton);
  EXPECT_EQ(WindowMode->Mode, 0);
  QTest::mouseClick(MainForm->ButtonFullScreen, Qt::LeftButton);
  EXPECT_EQ(WindowMode->Mode, 2);
  EXPECT_TRUE(MainForm->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(MainForm->geometry(), MainForm->screen()->geometry());
  QTest::mouseClick(MainForm->ButtonStopFullScreen, Qt::LeftButton);
  EXPECT_EQ(WindowMode->Mode, 0);
  EXPECT_FALSE(MainForm->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(MainForm->size(), QSize(TMainForm::DesignWidth, TMainForm::DesignHeight));
}

TEST_F(StartUp, InTrayModeLosingTheFocusHidesOnlyWithoutADialog) {
  MainForm->show();
  WindowMode->TrayModeOn();
  bool StayedVisible = false;
  QTimer::singleShot(0, MainForm, [&] {
    WindowMode->AppDeactivate();
    StayedVisible = MainForm->isVisible();
    EmbeddedModalFormManager->Close();
  });
  GlobalSettingsItem->ShowModal();
  EXPECT_TRUE(StayedVisible) << "not under its own dialog";
  WindowMode->AppDeactivate();
  EXPECT_FALSE(MainForm->isVisible());
  WindowMode->ShowFromTray();
  EXPECT_TRUE(MainForm->isVisible());
  WindowMode->TrayModeOff();
  WindowMode->AppDeactivate();
  EXPECT_TRUE(MainForm->isVisible());
}

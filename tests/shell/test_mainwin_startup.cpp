// Start-up, the first idle step with a prepared settings file, the command
// line and shut-down of the real main window.
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QLabel>
#include <QMenu>

#include "MainWinFixture.h"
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

TEST_F(FirstIdle, ARelativeProjectNameIsTakenFromTheWorkingFolder) {
  // Started in B/x/y, beside links that a ".." leads out of.
  const std::string B = QFileInfo(Dir.path()).canonicalFilePath().toStdString();
  for (const char* Sub : {"/x/y/sub", "/x/y/proj", "/proj", "/far/deep/sub", "/far/proj"})
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(B + Sub))) << Sub;
  for (const auto& [Target, Link] : {std::pair<std::string, std::string>{B + "/far/deep", "link"},
                                     {"../../far/deep", "rel"},
                                     {"loop", "loop"}})
    ASSERT_EQ(symlink(Target.c_str(), (B + "/x/y/" + Link).c_str()), 0) << Link;
  const QString Start = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(B + "/x/y")));
  const std::string Here = B + "/x/y/";
  const struct {
    std::string Arg;
    std::string Folder;
  } Cases[] = {
      {"demo.visu", Here},
      {"examples/demo.visu", Here + "examples/"},
      {"../p/demo.visu", B + "/x/p/"},
      {"/home/first.last/p/demo.visu", "/home/first.last/p/"},
      {"../p3.visu", B + "/x/"},
      {"../../proj/p3.visu", B + "/proj/"},
      {"./p3.visu", Here},
      {"..//./../proj/p3.visu", B + "/proj/"},
      // Up from where the link leads, not to B/x/y/proj.
      {"link/../proj/p3.visu", B + "/far/proj/"},
      {"rel/../proj/p3.visu", B + "/far/proj/"},
      {"link/sub/../p3.visu", Here + "link/"},  // no ".." through the link: kept
      // Refused by the system: only made absolute.
      {"missing/deeper/../p3.visu", Here + "missing/deeper/../"},
      {"loop/../p3.visu", Here + "loop/../"},
      {"./missing/../p3.visu", Here + "./missing/../"},
      {B + "/x/y/../../proj/p3.visu", B + "/proj/"},
      {B + "/x/./y/link/../proj/p3.visu", B + "/far/proj/"},
      {"/../p3.visu", "/"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Arg);
    std::string File, Folder;
    TCmdArgs::ProjectNames(C.Arg, File, Folder);
    EXPECT_EQ(Folder, C.Folder);
    EXPECT_EQ(File, C.Folder + C.Arg.substr(C.Arg.rfind('/') + 1));
    // Where the system finds the folder, it is the same one.
    const std::string Resolved = RealFolder(TFileHandling::ExtractDir(C.Arg) + ".");
    if (!Resolved.empty()) {
      EXPECT_EQ(RealFolder(Folder), Resolved);
    }
  }
  EXPECT_TRUE(QDir::setCurrent(Start));
}

// A project name on the command line opens the file the system's open()
// opens for it, and where open() refuses the name, the program refuses it
// too, with the message a missing file gets, naming what was typed.
TEST_F(FirstIdle, AProjectNameOpensWhatTheSystemOpensForIt) {
  const std::string B = QFileInfo(Dir.path()).canonicalFilePath().toStdString();
  for (const char* Sub : {"/w/sub", "/far/deep"}) ASSERT_TRUE(QDir().mkpath(QString::fromStdString(B + Sub))) << Sub;
  // Two projects told apart by their sheet's name.
  const auto Project = [](const std::string& Sheet) { return "LXSHEET\nname \"" + Sheet + "\"\n"; };
  ASSERT_TRUE(WriteFile(QString::fromStdString(B + "/w/a.visu"), Project("here")));
  ASSERT_TRUE(WriteFile(QString::fromStdString(B + "/far/a.visu"), Project("far")));
  for (const auto& [Target, Link] : {std::pair<std::string, std::string>{B + "/far/deep", "L"}, {"loop", "loop"}})
    ASSERT_EQ(symlink(Target.c_str(), (B + "/w/" + Link).c_str()), 0) << Link;
  struct stat Far {};
  ASSERT_EQ(::stat((B + "/far/a.visu").c_str(), &Far), 0);
  const QString Start = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(B + "/w")));
  const std::string Here = B + "/w/";
  const std::string Names[] = {
      "a.visu",
      "./a.visu",
      "sub/../a.visu",
      "sub/./../a.visu",
      "L/../a.visu",  // up from where the link leads
      "nosuch.visu",
      "nosuch/../a.visu",        // ENOENT
      "loop/../a.visu",          // ELOOP
      "a.visu/../a.visu",        // ENOTDIR
      "L/nosuch/../../a.visu",   // ENOENT behind a link
      "sub/nosuch/../../a.visu",
      Here + "nosuch/../a.visu",
      Here + "sub/../a.visu",
  };
  for (const std::string& Name : Names) {
    SCOPED_TRACE(Name);
    const int Fd = ::open(Name.c_str(), O_RDONLY);
    struct stat Opened {};
    const bool Opens = Fd >= 0 && ::fstat(Fd, &Opened) == 0;
    if (Fd >= 0) ::close(Fd);
    FileHandling->New();
    TCmdArgs::Args = {Name};
    TBoxAnswerer Boxes;
    TCmdArgs::Proceed();
    if (Opens) {
      EXPECT_TRUE(Boxes.Texts.isEmpty()) << Boxes.Texts.join(QLatin1Char('|')).toStdString();
      struct stat Loaded {};
      ASSERT_EQ(::stat(TFileLoad::ProjectFile.c_str(), &Loaded), 0) << TFileLoad::ProjectFile;
      EXPECT_TRUE(Loaded.st_dev == Opened.st_dev && Loaded.st_ino == Opened.st_ino) << TFileLoad::ProjectFile;
      EXPECT_EQ(TFileLoad::ProjectFile.find("/."), std::string::npos) << TFileLoad::ProjectFile;
      ASSERT_FALSE(SheetList.empty());
      std::string Sheet;
      SheetList.front()->GetName(Sheet);
      EXPECT_EQ(Sheet, Opened.st_ino == Far.st_ino ? "far" : "here");
    } else {
      EXPECT_TRUE(TFileLoad::ProjectFile.empty()) << TFileLoad::ProjectFile;
      const std::string Typed = Name.front() == '/' ? Name : Here + Name;
      EXPECT_EQ(Boxes.Texts.join(QLatin1Char('|')).toStdString(), "Fehler beim Öffnen der Datei \"" + Typed + "\"");
    }
  }
  EXPECT_TRUE(QDir::setCurrent(Start));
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

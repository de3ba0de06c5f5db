// The project commands, the window title and the path helpers.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QMouseEvent>
#include <QTest>

#include "MainWinFixture.h"
#include "common/disk_limits.h"
#include "common/waiting.h"
#include "core/uCloseRequest.h"
#include "core/uGlobalSettings.h"
#include "instruments/kinds/button/uLXButton.h"
#include "widgets/IconButton.h"
#include "shell/uLoadSaveProgressForm.h"
#include "shell/uSheetBckgnd.h"
#include "shell/uSheetTabs.h"
#include "widgets/IconButton.h"

namespace {

using namespace mainwintest;
using Files = MainWinEnv;

// ProjectPath is static, so the test puts its own folder there and restores the old one at the
// end. The folder has a dot in its name on purpose: for "/home/first.last/p/record", which has no
// extension, a search for the last dot would cut inside the folder.
TEST(FilePaths, FoldersAreFoundBySeparator) {
  const std::string Saved = TFileLoad::ProjectPath;
  TFileLoad::ProjectPath = "/home/first.last/p/";
  struct Case {
    const char* Path;
    const char* Dir;
    const char* Relative;
    const char* Absolute;
  };
  // MakeRelative shortens only a file lying directly in the project folder, so "p/sub/pic.png"
  // keeps its full path. MakeAbsolute puts the folder only before a name without a slash:
  // "pic.png" gets it, while "sub/pic.png" has a slash and comes back unchanged. An empty path
  // stays empty in all three.
  const Case Cases[] = {
      {"/home/first.last/p/demo.visu", "/home/first.last/p/", "demo.visu", "/home/first.last/p/demo.visu"},
      {"/home/first.last/p/record", "/home/first.last/p/", "record", "/home/first.last/p/record"},
      {"/home/first.last/p/sub/pic.png", "/home/first.last/p/sub/", "/home/first.last/p/sub/pic.png",
       "/home/first.last/p/sub/pic.png"},
      {"/other/pic.png", "/other/", "/other/pic.png", "/other/pic.png"},
      // A bare name lies in the project's folder, never in the working folder.
      {"pic.png", "", "pic.png", "/home/first.last/p/pic.png"},
      {"record", "", "record", "/home/first.last/p/record"},
      {"sub/pic.png", "sub/", "sub/pic.png", "sub/pic.png"},
      // A backslash is a character of the name, not a separator.
      {"C:\\data\\pic.png", "", "C:\\data\\pic.png", "/home/first.last/p/C:\\data\\pic.png"},
      {"rec\\x.visu", "", "rec\\x.visu", "/home/first.last/p/rec\\x.visu"},
      {"/home/first.last/p/rec\\x.visu", "/home/first.last/p/", "rec\\x.visu", "/home/first.last/p/rec\\x.visu"},
      {"/home/first.last/p/sub\\/pic.png", "/home/first.last/p/sub\\/", "/home/first.last/p/sub\\/pic.png",
       "/home/first.last/p/sub\\/pic.png"},
      {"sub/rec\\", "sub/", "sub/rec\\", "sub/rec\\"},
      {"", "", "", ""},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(TFileHandling::ExtractDir(C.Path), C.Dir) << C.Path;
    EXPECT_EQ(TFileHandling::MakeRelative(C.Path), C.Relative) << C.Path;
    EXPECT_EQ(TFileHandling::MakeAbsolute(C.Path), C.Absolute) << C.Path;
  }
  // What is stored relative is found again.
  EXPECT_EQ(TFileHandling::MakeAbsolute(TFileHandling::MakeRelative("/home/first.last/p/a.b.png")),
            "/home/first.last/p/a.b.png");
  TFileLoad::ProjectPath = Saved;
}

// The cut is at the last dot, so "a.b.visu" keeps "a.b". A name that is nothing but an extension
// leaves an empty string.
TEST(FilePaths, StripExtension) {
  EXPECT_EQ(TFileHandling::StripExtension("demo.visu"), "demo");
  EXPECT_EQ(TFileHandling::StripExtension("demo"), "demo");
  EXPECT_EQ(TFileHandling::StripExtension("a.b.visu"), "a.b");
  EXPECT_EQ(TFileHandling::StripExtension(".visu"), "");
}

TEST(FilePaths, WindowTitle) {
  const std::string Saved = TFileLoad::ProjectFile;
  struct Case {
    const char* File;
    const char* Title;
  };
  // The name is cut to 32 characters, counted as code points and not as bytes or UTF-16 units. The
  // 40 digits lose their last 8. The row with 31 digits and a thermometer is exactly 32 characters
  // but 33 UTF-16 units, so a cut after 32 units would split the surrogate pair.
  const Case Cases[] = {
      {"/home/first.last/p/demo.visu", "demo - Lumatra"},
      {"/home/u/p/demo", "demo - Lumatra"},
      {"/p/0123456789012345678901234567890123456789.visu", "01234567890123456789012345678901 - Lumatra"},
      {"/p/Ölstand-Überwachung.visu", "Ölstand-Überwachung - Lumatra"},
      // 32 characters, one beyond the Basic Multilingual Plane counting as one.
      {"/p/Außentemperatur Südseite Gebäude Nord.visu", "Außentemperatur Südseite Gebäude - Lumatra"},
      {"/p/温度温度温度温度温度温度温度温度温度温度温度温度温度温度温度温度温度温度温度温度.visu",
       "温度温度温度温度温度温度温度温度温度温度温度温度温度温度温度温度 - Lumatra"},
      {"/p/🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡.visu",
       "🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡🌡 - Lumatra"},
      {"/p/0123456789012345678901234567890🌡.visu", "0123456789012345678901234567890🌡 - Lumatra"},
      {"/p/rec\\x.visu", "rec\\x - Lumatra"},
  };
  for (const Case& C : Cases) {
    TFileLoad::ProjectFile = C.File;
    EXPECT_EQ(TFileHandling::WindowTitle(true), QString::fromUtf8(C.Title)) << C.File;
  }
  // ProjectFile still holds the last row's path here, so the argument alone drops the project name
  // from the title.
  EXPECT_EQ(TFileHandling::WindowTitle(false), QStringLiteral("Lumatra"));
  TFileLoad::ProjectFile = Saved;
}

// One project goes through save, save again, new and open. Each stage first changes what the next
// one must set, so that a value left over from before can't pass for one that was written or read.
TEST_F(Files, SaveNewOpenRoundTripWithTitle) {
  ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("first.last")));
  const std::string File = PathStd("first.last/demo.visu");
  FirstComPort()->PortName = "/dev/ttyUSB3";
  SheetTabs->SetTabCaption(0, QStringLiteral("Übersicht"));
  SheetTabs->AddTab();
  SheetTabs->SetTabCaption(1, QStringLiteral("Pumpen"));
  // The second sheet is active while saving; after opening, the first one is shown all the same,
  // so the selection does not come back with the file.
  SheetTabs->SelectTab(1);
  ASSERT_EQ(SheetList.size(), 2u);
  ASSERT_TRUE(FileHandling->SaveAsFile(File));
  EXPECT_EQ(TFileLoad::ProjectFile, File);
  EXPECT_EQ(TFileLoad::ProjectPath, PathStd("first.last/"));
  EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("demo - Lumatra"));
  EXPECT_EQ(ShownTitle(MainForm), QStringLiteral("demo - Lumatra"));
  EXPECT_EQ(TFileHandling::ApplicationTitle(), QStringLiteral("demo - Lumatra"));

  // Saving again writes the same file without asking.
  Terminal->Kanal[5].Comment = "Pumpe";
  // The box is unchecked for the second save and checked again before opening, so finding it
  // unchecked afterwards shows that its state came from the file.
  MainForm->CheckBoxCompileState->setChecked(false);
  FileHandling->Save();
  EXPECT_NE(ReadFile(QString::fromStdString(File)).find("Pumpe"), std::string::npos);
  EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("demo - Lumatra"));

  // New: no ports, no comments, one empty sheet, Edit page, no file.
  TabBar->SelectTab(TSheetSelect::PageInterface);
  // New starts from the Interface page, so ending at tab 1 is its own doing. It forgets the
  // project's file but keeps its folder.
  FileHandling->New();
  EXPECT_TRUE(TFileLoad::ProjectFile.empty());
  EXPECT_EQ(TFileLoad::ProjectPath, PathStd("first.last/"));
  EXPECT_TRUE(TLXPort::PortList.empty());
  EXPECT_TRUE(Terminal->Kanal[5].Comment.empty());
  EXPECT_EQ(SheetList.size(), 1u);
  EXPECT_EQ(SheetTabs->TabCount(), 1);
  EXPECT_EQ(ActiveSheet, SheetList[0]);
  EXPECT_FALSE(ActiveSheet->isHidden());
  EXPECT_TRUE(FirstSheetFree);
  EXPECT_EQ(TabBar->TabIndex, 1u);
  EXPECT_EQ(ShownPage(), RunSheet);
  EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Lumatra"));

  MainForm->CheckBoxCompileState->setChecked(true);
  ASSERT_TRUE(FileHandling->OpenFile(File));
  ASSERT_NE(FirstComPort(), nullptr);
  EXPECT_EQ(FirstComPort()->PortName, "/dev/ttyUSB3");
  EXPECT_EQ(Terminal->Kanal[5].Comment, "Pumpe");
  EXPECT_FALSE(MainForm->CheckBoxCompileState->isChecked());
  EXPECT_EQ(TFileLoad::ProjectFile, File);
  EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("demo - Lumatra"));
  EXPECT_EQ(TabBar->TabIndex, 1u);
  // Both sheets with their names; the first one shown.
  ASSERT_EQ(SheetList.size(), 2u);
  EXPECT_EQ(SheetTabs->GetTabCaption(0), QStringLiteral("Übersicht"));
  EXPECT_EQ(SheetTabs->GetTabCaption(1), QStringLiteral("Pumpen"));
  EXPECT_EQ(SheetTabs->TabIndex, 0);
  EXPECT_EQ(ActiveSheet, SheetList[0]);
  EXPECT_TRUE(SheetList[1]->isHidden());
}

TEST_F(Files, AHugeSheetNameComesBackWhole) {
  // The tab shows only the name's start; the file keeps all of it.
  QString Name;
  // The name becomes 100006 characters long. The counting digits would show a lost or shifted
  // piece, and the ending with its umlaut shows that the tail survives and is encoded properly.
  for (int I = 0; I < 100000; ++I) Name += QString::number(I % 10);
  Name += QStringLiteral("Ende Ü");
  SheetTabs->SetTabCaption(0, Name);
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("huge.visu")));
  FileHandling->New();
  // Makes sure New dropped the long name, as otherwise the comparison after opening would prove
  // nothing.
  ASSERT_NE(SheetTabs->GetTabCaption(0), Name);
  ASSERT_TRUE(FileHandling->OpenFile(PathStd("huge.visu")));
  EXPECT_EQ(SheetTabs->GetTabCaption(0), Name);
}

TEST_F(Files, OpeningEndsDisconnectedOnTheEditPage) {
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("demo.visu")));
  // The connection is made after the save and is still up when the file is opened, so it is the
  // opening that has to end it and leave the Edit tab usable.
  ConnectToPty();
  ASSERT_TRUE(FileHandling->OpenFile(PathStd("demo.visu")));
  EXPECT_FALSE(Terminal->Connected.load());
  EXPECT_EQ(TabBar->TabIndex, 1u);
  EXPECT_TRUE(TabBar->Tabs[1]->isEnabled());
}

// The three paths fail in different ways: nothing there, a folder in place of a file, and no name
// at all. The comment on channel 3 exists only in memory, so an opening that cleared the project
// before finding the file unreadable would lose it for good.
TEST_F(Files, AProjectThatCannotBeReadLeavesTheOpenOneAsItWas) {
  FirstComPort()->PortName = "/dev/ttyS7";
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("demo.visu")));
  Terminal->Kanal[3].Comment = "not saved";
  // A successful opening ends on the Edit page, so staying on tab 0 shows that the failed one did
  // not touch the page.
  TabBar->SelectTab(TSheetSelect::PageRun);
  ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("folder.visu")));
  for (const std::string& Bad : {PathStd("missing.visu"), PathStd("folder.visu"), std::string()}) {
    // A new answerer for each path starts with an empty list, so the comparison demands exactly
    // one message per failure.
    TBoxAnswerer Boxes;
    EXPECT_FALSE(FileHandling->OpenFile(Bad));
    EXPECT_EQ(Boxes.Texts, QStringList{QStringLiteral("Fehler beim Öffnen der Datei.")}) << Bad;
    EXPECT_EQ(TFileLoad::ProjectFile, PathStd("demo.visu"));
    EXPECT_EQ(TFileLoad::ProjectPath, Folder());
    ASSERT_EQ(TLXPort::PortList.size(), 1u);
    EXPECT_EQ(FirstComPort()->PortName, "/dev/ttyS7");
    EXPECT_EQ(Terminal->Kanal[3].Comment, "not saved");
    EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("demo - Lumatra"));
    EXPECT_EQ(TabBar->TabIndex, 0u);
  }
}

TEST_F(Files, AFileThatCannotBeWrittenIsReported) {
  TBoxAnswerer Boxes;
  const std::string File = PathStd("missing/x.visu");
  EXPECT_FALSE(FileHandling->SaveAsFile(File));
  EXPECT_EQ(Boxes.Texts, QStringList{QStringLiteral("Fehler beim Speichern: Datei kann nicht geöffnet werden.")});
  // The box already carries the new name, so the project's file is set by the time the failure is
  // reported.
  EXPECT_EQ(Boxes.Titles, QStringList{QStringLiteral("x - Lumatra")});
  // The chosen name stays the project's file.
  EXPECT_EQ(TFileLoad::ProjectFile, File);
  EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("x - Lumatra"));
}

TEST_F(Files, ASaveThatRunsOutOfRoomIsReportedAndKeepsTheLastGoodFiles) {
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("demo.visu")));
  // Closing writes the settings file, which gives a good copy to compare with later.
  TGlobal::Close();
  const std::string Project = ReadFile(Path("demo.visu"));
  const std::string Settings = ReadFile(SettingsFile());
  ASSERT_FALSE(Project.empty());
  ASSERT_FALSE(Settings.empty());
  // Each text grows past a limit that its old file stays below.
  for (int I = 1; I <= 20; ++I) Terminal->Kanal[I].Comment = "Kommentar " + std::to_string(I);
  TBoxAnswerer Boxes;
  // The result is kept and checked after the block, once the size limit has gone out of scope. It
  // starts as true so that only a real failure makes it false.
  bool SavedAs = true;
  {
    // Ten bytes of headroom let the old text fit but not the new one: 20 comments of at least 11
    // characters add well over 200 bytes.
    FileSizeLimit Small(rlim_t(Project.size() + 10));
    ASSERT_TRUE(Small.Ok());
    SavedAs = FileHandling->SaveAsFile(PathStd("demo.visu"));
    FileHandling->Save();
  }
  // The folder is part of the settings, so 200 more characters push that file past its own limit
  // of ten extra bytes.
  TFileLoad::ProjectPath = Folder() + std::string(200, 'p') + "/";
  {
    FileSizeLimit Small(rlim_t(Settings.size() + 10));
    ASSERT_TRUE(Small.Ok());
    TGlobal::Close();
  }
  EXPECT_FALSE(SavedAs);
  const QString Message = QStringLiteral("Fehler beim Speichern: Datei kann nicht geöffnet werden.");
  // Two messages for three failed writes: SaveAsFile and Save each report theirs, while the
  // settings that fail on closing raise no box.
  EXPECT_EQ(Boxes.Texts, (QStringList{Message, Message}));
  EXPECT_EQ(ReadFile(Path("demo.visu")), Project);
  EXPECT_EQ(ReadFile(SettingsFile()), Settings);
  // The listing must match exactly, so a partly written or temporary file left in the folder would
  // fail the test.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files, QDir::Name),
            (QStringList{QStringLiteral("demo.visu"), QStringLiteral("lumatra.settings")}));
}

// Answers the next file dialog by cancelling it, keeping its title as shown.
QString CancelFileDialog(const std::function<void()>& Command) {
  // The title stays empty when the command opens no file dialog, and callers use that to show that
  // nothing was asked.
  QString Title;
  QTimer Timer;
  Timer.setInterval(5);
  QObject::connect(&Timer, &QTimer::timeout, [&] {
    if (auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      Title = ShownTitle(Dialog);
      Dialog->reject();
    }
  });
  // The timer has to run before the command, which does not return while its modal dialog is open.
  // The timeouts arrive through the dialog's own event loop and reject it from there.
  Timer.start();
  Command();
  return Title;
}

TEST_F(Files, SavingANewProjectAsksForAName) {
  EXPECT_EQ(CancelFileDialog([] { FileHandling->Save(); }), QStringLiteral("Speichern unter"));
  EXPECT_TRUE(TFileLoad::ProjectFile.empty());
  EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).isEmpty());
  // Cancelling must leave the project alone: no file appears after Save, and the port is still
  // there after Open.
  EXPECT_EQ(CancelFileDialog([] { FileHandling->Open(); }), QStringLiteral("Öffnen"));
  EXPECT_EQ(TLXPort::PortList.size(), 1u);

  // With a file, Ctrl+S on the sheets saves without asking.
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("demo.visu")));
  // The dialogs keep their own titles while the window shows the project's.
  EXPECT_EQ(CancelFileDialog([] { FileHandling->Open(); }), QStringLiteral("Öffnen"));
  EXPECT_EQ(CancelFileDialog([] { FileHandling->SaveAs(); }), QStringLiteral("Speichern unter"));
  Terminal->Kanal[8].Comment = "Ventil";
  uint16_t Key = TRunSheet::KeyS;
  // An empty title means that no dialog came up; the comment found in the file then shows that the
  // shortcut really saved.
  EXPECT_EQ(CancelFileDialog([&] { RunSheet->FormKeyDown(ActiveSheet, Key, Qt::ControlModifier); }), QString());
  EXPECT_NE(ReadFile(Path("demo.visu")).find("Ventil"), std::string::npos);
}

// Counts what the main window paints on screen after Start is set and
// before a load has begun.
class TPaintBeforeLoad : public QObject {
 public:
  // Installed on the application object, the filter sees the events of all widgets in the main
  // thread, so children painting for themselves are counted too. It is removed again when the
  // object goes out of scope.
  TPaintBeforeLoad() { qApp->installEventFilter(this); }
  ~TPaintBeforeLoad() override { qApp->removeEventFilter(this); }
  bool Start = false;
  int Paints = 0;

 protected:
  // A widget counts if its top-level window is the main window. The file dialog is a window of its
  // own, so its paints are left out. Returning false passes each event on, so watching changes
  // nothing.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Start && !TFileLoad::Loading && Event->type() == QEvent::Paint && Watched->isWidgetType() &&
        static_cast<QWidget*>(Watched)->window() == MainForm)
      ++Paints;
    return false;
  }
};

TEST_F(Files, TheWindowRepaintsWhereTheOpenDialogWasBeforeTheLoad) {
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("demo.visu")));
  FileHandling->New();
  MainForm->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm, 10000));
  QCoreApplication::processEvents();
  TPaintBeforeLoad Watch;
  QTimer Timer;
  Timer.setInterval(5);
  QObject::connect(&Timer, &QTimer::timeout, [&] {
    if (auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      Dialog->selectFile(Path("demo.visu"));
      // accept is protected in QFileDialog, so it is called by name through the meta-object. The
      // direct connection makes it run at once, before Start is set, so only paints after the
      // dialog was accepted are counted.
      QMetaObject::invokeMethod(Dialog, "accept", Qt::DirectConnection);
      Watch.Start = true;
    }
  });
  Timer.start();
  FileHandling->Open();
  EXPECT_TRUE(Watch.Start);
  // Loading still has to be false for a paint to count, so this fails if the load begins before
  // the main window has had a chance to redraw.
  EXPECT_GT(Watch.Paints, 0);
  EXPECT_EQ(TFileLoad::ProjectFile, PathStd("demo.visu"));
}

TEST_F(Files, LoadingTakesNoUserInput) {
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("demo.visu")));
  int Clicks = 0;
  MainForm->IconButtonNeu->OnClick = [&] { ++Clicks; };
  bool ProgressShown = false;
  // The hook looks at the progress form from inside the load, because by the time OpenFile returns
  // the form is hidden again.
  TFileLoad::Hooks.BeforeLoad = [&] { ProgressShown = FormLoadSave->isVisible() && FormLoadSave->Blocking(); };
  // The events are posted, not sent: they wait in the queue until something processes events, as
  // real input arriving at a bad moment would.
  auto PostInput = [] {
    QWidget* B = MainForm->IconButtonNeu;
    const QPointF At(5, 5);
    QCoreApplication::postEvent(B, new QMouseEvent(QEvent::MouseButtonPress, At, B->mapToGlobal(At), Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(B, new QMouseEvent(QEvent::MouseButtonRelease, At, B->mapToGlobal(At), Qt::LeftButton,
                                                   Qt::NoButton, Qt::NoModifier));
  };
  MainForm->show();

  // The click is queued before the load, which must swallow it. The count of 1 at the end also
  // rules out a late delivery, since a click merely put off would make it 2.
  PostInput();
  ASSERT_TRUE(FileHandling->OpenFile(PathStd("demo.visu")));
  EXPECT_TRUE(ProgressShown);
  EXPECT_FALSE(FormLoadSave->isVisible());
  EXPECT_EQ(Clicks, 0);

  // The same input outside a load is taken.
  PostInput();
  QCoreApplication::processEvents();
  EXPECT_EQ(Clicks, 1);
}

// A project of Count buttons saved to Name; the project is then emptied.
std::string SaveButtons(const std::string& Name, int Count) {
  // The buttons lie in rows of ten, 110 pixels apart across and 60 down: number 23 goes to (330,
  // 120).
  for (int I = 0; I < Count; ++I) TLXButton::ElemCreate()->move(I % 10 * 110, I / 10 * 60);
  EXPECT_TRUE(FileHandling->SaveAsFile(Name));
  FileHandling->New();
  return ReadFile(QString::fromStdString(Name));
}

// Elements nested in another instrument are skipped, so the result can be compared with the number
// of instruments a test created, whatever sub-elements they bring along.
int TopLevelInstruments() {
  int N = 0;
  for (TSheet* Sheet : SheetList)
    for (TLXElement* E : Sheet->ElementList) N += !E->IsNested;
  return N;
}

// From the event loop, asks the main window once to close as soon as When
// holds (Asked then true); the window must refuse while Under goes on.
void AskToCloseWhen(QTimer& Closer, bool& Asked, const char* Under, std::function<bool()> When) {
  // An interval of 0 fires on every pass of the event loop, so the condition is tested whenever
  // the load or save lets events through. The timer keeps a reference to Asked, which must
  // therefore live as long as the timer is running.
  Closer.setInterval(0);
  QObject::connect(&Closer, &QTimer::timeout, [&Asked, Under, When = std::move(When)] {
    if (Asked || !When()) return;
    // Set before the call, so that a timeout arriving while close is running does not ask a second
    // time.
    Asked = true;
    EXPECT_FALSE(MainForm->close()) << "closed under " << Under;
  });
  Closer.start();
}

// The user closes the window while a project loads: the load stops at the
// next section, nothing is asked or written about the half-read project,
// and the window closes once the load has returned.
TEST_F(Files, ACloseRequestDuringALoadStopsItAndCloses) {
  constexpr int Count = 60;
  const std::string Project = PathStd("many.visu");
  const std::string Text = SaveButtons(Project, Count);
  TFileHandling::SetWindowTitle(false);
  MainForm->show();
  QCoreApplication::processEvents();
  TBoxAnswerer Boxes;
  bool Asked = false;
  QTimer Closer;
  // A third of the file read: some instruments are made, more are to come.
  AskToCloseWhen(Closer, Asked, "the running load",
                 [] { return TFileLoad::Loading && TFileLoad::LineIndex >= std::max(1, TFileLoad::LineCount / 3); });

  // A load that was stopped reports failure just as an unreadable file does; LoadStopped tells the
  // two apart.
  EXPECT_FALSE(FileHandling->OpenFile(Project));
  Closer.stop();
  ASSERT_TRUE(Asked);
  EXPECT_TRUE(TFileLoad::LoadStopped);
  EXPECT_FALSE(TFileLoad::Loading);
  // More than none and fewer than 60 shows that the load broke off midway, and was neither refused
  // at the start nor run to its end.
  EXPECT_GT(TopLevelInstruments(), 0);
  EXPECT_LT(TopLevelInstruments(), Count);
  EXPECT_TRUE(TFileLoad::ProjectFile.empty());
  EXPECT_EQ(ShownTitle(MainForm), QStringLiteral("Lumatra"));
  EXPECT_FALSE(FormLoadSave->isVisible());

  // The request was refused during the load, so the closing comes later from the event loop and
  // has to be waited for.
  ASSERT_TRUE(WaitFor([] { return !MainForm->isVisible(); }));
  EXPECT_TRUE(Boxes.Texts.isEmpty()) << Boxes.Texts.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(ReadFile(Path("many.visu")), Text);
  // Closing saved the settings as always; nothing else was written. The file
  // is whole, so it stays the last project.
  QStringList Files = QDir(Dir.path()).entryList(QDir::Files);
  QStringList Want{QStringLiteral("many.visu"), QFileInfo(SettingsFile()).fileName()};
  Files.sort();
  Want.sort();
  EXPECT_EQ(Files, Want);
  const std::string Settings = ReadFile(SettingsFile());
  // Both entries are searched as one piece of text, so they must stand on neighbouring lines. They
  // name the stopped project even though ProjectFile is empty by now.
  EXPECT_NE(Settings.find("\nprojectPath \"" + Folder() + "\"\nlastProjectFile \"many.visu\"\n"), std::string::npos)
      << Settings;
}

// The window is closed while the start reopens the last project: the next
// start with automatic reload opens that project again, whole.
TEST_F(Files, ACloseDuringTheReloadAtStartKeepsTheLastProject) {
  constexpr int Count = 60;
  const std::string Project = PathStd("many.visu");
  SaveButtons(Project, Count);
  // With the folder cleared, the reload can find the project only through the settings file
  // written next.
  TFileLoad::ProjectPath.clear();
  ASSERT_TRUE(WriteFile(SettingsFile(), "LXGLOBALGENERAL\nprojectPath \"" + Folder() +
                                            "\"\nlastProjectFile \"many.visu\"\nautoLoadProject true\n"));
  bool Asked = false;
  QTimer Closer;
  AskToCloseWhen(Closer, Asked, "the reload at start",
                 [] { return TFileLoad::Loading && TFileLoad::LineIndex >= std::max(1, TFileLoad::LineCount / 3); });
  // Showing the window starts the first idle step, which reads the settings.
  MainForm->show();
  // Both conditions are needed, as the window must be gone and the first idle step, inside which
  // the reload runs, must have returned.
  ASSERT_TRUE(WaitFor([] { return !TGlobal::SecondInitPending() && !MainForm->isVisible(); }));
  Closer.stop();
  ASSERT_TRUE(Asked);
  ASSERT_TRUE(TFileLoad::LoadStopped);
  EXPECT_LT(TopLevelInstruments(), Count);
  const std::string Settings = ReadFile(SettingsFile());
  EXPECT_NE(Settings.find("\nlastProjectFile \"many.visu\"\n"), std::string::npos) << Settings;

  // The next start.
  TCloseRequest::Clear();
  // A new process would start without a close request, so the one from this run is dropped before
  // the next start is played through.
  FileHandling->New();
  TFileLoad::ProjectPath.clear();
  // The settings come first, because ApplyOnStart takes the project to reopen from them. All 60
  // buttons must then be back, although the stopped load had made fewer.
  TSettingLoad::LoadSettings();
  TGlobalSettings::ApplyOnStart();
  EXPECT_EQ(TFileLoad::ProjectFile, Project);
  EXPECT_EQ(TopLevelInstruments(), Count);
}

// A close request while the project is saved lets the save finish; then the
// window closes.
TEST_F(Files, ACloseRequestDuringASaveClosesAfterIt) {
  constexpr int Count = 30;
  const std::string Project = PathStd("saved.visu");
  for (int I = 0; I < Count; ++I) TLXButton::ElemCreate()->move(I % 10 * 110, I / 10 * 60);
  MainForm->show();
  QCoreApplication::processEvents();
  bool Asked = false;
  QTimer Closer;
  AskToCloseWhen(Closer, Asked, "the running save", [] { return TFileLoad::Saving; });

  // Unlike a load, a save is not cut short by the request: it returns true, and the window is
  // still visible right afterwards. It closes only once the event loop runs again.
  EXPECT_TRUE(FileHandling->SaveAsFile(Project));
  Closer.stop();
  ASSERT_TRUE(Asked);
  EXPECT_TRUE(MainForm->isVisible());
  ASSERT_TRUE(WaitFor([] { return !MainForm->isVisible(); }));
  // What was saved, as the next start opens it.
  TCloseRequest::Clear();
  FileHandling->New();
  ASSERT_TRUE(FileHandling->OpenFile(Project));
  // Reading the file back shows that it was written in full, with all 30 buttons, despite the
  // request in the middle.
  EXPECT_EQ(TopLevelInstruments(), Count);
}

TEST_F(Files, BackgroundPictureWithABareNameComesFromTheProjectFolder) {
  // If the working folder were the project folder, a lookup in the wrong place would find the
  // picture too.
  ASSERT_NE(QDir::currentPath(), Dir.path());
  QImage Picture(8, 6, QImage::Format_RGB32);
  Picture.fill(Qt::red);
  ASSERT_TRUE(Picture.save(Path("bg.png")));
  // Saving sets ProjectPath to the test's folder, and a bare picture name is resolved against
  // that, so it must come before SetPicFile.
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("demo.visu")));
  ActiveSheet->Background->SetPicFile("bg.png");
  EXPECT_FALSE(ActiveSheet->Background->Picture.isNull());
}

}  // namespace

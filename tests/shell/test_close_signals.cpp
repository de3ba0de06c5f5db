// The program started as a process of its own, recording a peer's values
// with the console and a file recorder: both files hold every line while
// the run goes on, and SIGTERM, SIGINT or SIGHUP (also twice) close the
// program as its window's close does: the recordings complete, the settings
// file written, exit status 0. Before, a signal ended it at once and the
// recordings lost what their buffers held.
#include <arpa/inet.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MainWinFixture.h"
#include "common/child_process.h"
#include "common/tree_paths.h"
#include "common/free_port.h"
#include "common/waiting.h"
#include "core/uCloseRequest.h"
#include "core/uFileLoader.h"
#include "core/uTerminal.h"
#include "ports/loopback_blackhole.h"
#include "ports/name_lookups.h"
#include "ports/uBlockSocket.h"
#include "ports/uLXPorts.h"
#include "shell/uCloseSignals.h"
#include "shell/uEmbeddedModalFormManager.h"
#include "shell/uGlobal.h"
#include "shell/uLanguage.h"
#include "shell/uMainForm.h"
#include "shell/uSheet.h"
#include "shell/uSheetSelect.h"
#include "widgets/uTabBar.h"

namespace {

using mainwintest::ReadFile;

bool Matches(const std::string& Text, const std::string& Pattern) {
  return QRegularExpression(QStringLiteral("\\A") + QString::fromStdString(Pattern) + QStringLiteral("\\z"))
      .match(QString::fromStdString(Text))
      .hasMatch();
}

const std::string kStartLine = R"(--- \d\d\.\d\d\.\d{4} \d\d:\d\d\.\d\d ---\n)";

// A program started by a shell in the background, or under nohup, keeps
// SIGINT or SIGHUP ignored, as the program under test must too: while it is
// started, this process takes the default action for them, so that the
// child does not inherit an ignored signal from the test runner.
class DefaultSignalsForChild {
 public:
  DefaultSignalsForChild() {
    for (size_t I = 0; I < std::size(kSignals); ++I) {
      struct sigaction Default {};
      Default.sa_handler = SIG_DFL;
      sigemptyset(&Default.sa_mask);
      Restore[I] = sigaction(kSignals[I], nullptr, &Old[I]) == 0 && Old[I].sa_handler == SIG_IGN &&
                   sigaction(kSignals[I], &Default, nullptr) == 0;
    }
  }
  ~DefaultSignalsForChild() {
    for (size_t I = 0; I < std::size(kSignals); ++I)
      if (Restore[I]) sigaction(kSignals[I], &Old[I], nullptr);
  }
  DefaultSignalsForChild(const DefaultSignalsForChild&) = delete;
  DefaultSignalsForChild& operator=(const DefaultSignalsForChild&) = delete;

 private:
  static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
  struct sigaction Old[std::size(kSignals)]{};
  bool Restore[std::size(kSignals)] = {};
};

class CloseSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    const QString Built = QString::fromUtf8(treepaths::ProgramFile);
    // The program keeps its settings file beside itself: a copy of it here.
    Program = Dir.filePath(QStringLiteral("lumatra"));
    ASSERT_TRUE(QFile::copy(Built, Program));
  }

  QString Path(const char* Name) const { return Dir.filePath(QString::fromLatin1(Name)); }

  // The project: console recording on, a recorder of channel 1, and a
  // forwarder from channel 2 to channel 3, whose answer tells the peer that
  // everything it sent before has reached the program.
  std::string Project(uint16_t PeerPort) const {
    return "LXGENERAL\nversion \"V1.8\"\nconsoleRecActive true\nconsoleRecFile \"console.txt\"\n"
           "LXTCPCONNECTION\nip \"127.0.0.1\"\nport \"0\"\nclientIp \"127.0.0.1\"\nclientPort \"" +
           std::to_string(PeerPort) +
           "\"\n"
           "LXSHEET\nname \"Blatt 1\"\n"
           "LXFILEREC\nsource \"#1\"\nfile \"rec.dat\"\nposition x=20 y=20\n"
           "LXINOUT\ninSource \"#2\"\noutSource \"#3\"\nposition x=20 y=100\n";
  }

  QTemporaryDir Dir;
  QString Program;
};

TEST_F(CloseSignals, ASignalClosesTheProgramAsItsWindowDoes) {
  const struct {
    const char* Name;
    std::vector<int> Signals;
  } Cases[] = {
      {"SIGTERM", {SIGTERM}},
      {"SIGINT twice", {SIGINT, SIGINT}},
      {"SIGHUP, then SIGTERM while closing", {SIGHUP, SIGTERM}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    for (const char* Old : {"lumatra.settings", "console.txt", "rec.dat"}) QFile::remove(Path(Old));
    TTCPBlockSocket Listener;
    ASSERT_TRUE(Listener.BindListen("127.0.0.1", "0"));
    QFile F(Path("signals.visu"));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
    F.write(Project(Listener.LocalAddress().Port).c_str());
    F.close();

    TChildProcess Lumatra;
    {
      const DefaultSignalsForChild Default;
      ASSERT_TRUE(Lumatra.Start({Program.toStdString(), Path("signals.visu").toStdString(), "-runmode", "-connect"}));
    }
    // A sanitizer build on a busy machine takes its time: the bounds only stop a hang.
    const int H = Listener.Accept(60000);
    ASSERT_GE(H, 0) << "the program connected\n" << Lumatra.Output;
    TTCPBlockSocket Peer;
    Peer.Adopt(H);
    // The port opens before the recordings start: what comes in between is
    // not recorded. Both start lines are in their files at once.
    ASSERT_TRUE(WaitFor(
        [&] {
          return !Lumatra.StillRunning() ||
                 (Matches(ReadFile(Path("console.txt")), kStartLine) && Matches(ReadFile(Path("rec.dat")), kStartLine));
        },
        60000));
    ASSERT_TRUE(Lumatra.StillRunning()) << Lumatra.Output;

    // While the run goes on, each pass leaves its lines in the files.
    ASSERT_TRUE(Peer.SendString("#0SEins\\n;#1F5;"));
    EXPECT_TRUE(WaitFor(
        [&] {
          return !Lumatra.StillRunning() || (Matches(ReadFile(Path("console.txt")), kStartLine + "Eins\n") &&
                                             Matches(ReadFile(Path("rec.dat")), kStartLine + "1 5\n"));
        },
        60000));
    ASSERT_TRUE(Lumatra.StillRunning()) << Lumatra.Output;

    // Once the forwarder answers, the program holds all that came before it;
    // the signal comes before the next pass has written it, as a rule.
    ASSERT_TRUE(Peer.SendString("#0SZwei;#1F6;#2F9;"));
    std::string Answer;
    const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Answer.find("#3F9;") == std::string::npos && std::chrono::steady_clock::now() < Until)
      Answer += Peer.RecvPacket(50);
    ASSERT_NE(Answer.find("#3F9;"), std::string::npos) << "the forwarder answered";
    ASSERT_TRUE(Lumatra.StillRunning()) << Lumatra.Output;
    for (int S : Case.Signals) EXPECT_TRUE(Lumatra.Signal(S));

    ASSERT_TRUE(Lumatra.Wait(60000)) << "the program ended\n" << Lumatra.Output;
    EXPECT_EQ(Lumatra.ExitCode(), 0) << Lumatra.Output;
    EXPECT_TRUE(QFile::exists(Path("lumatra.settings"))) << "the settings file was written";
    EXPECT_TRUE(Matches(ReadFile(Path("console.txt")), kStartLine + "Eins\nZwei")) << ReadFile(Path("console.txt"));
    EXPECT_TRUE(Matches(ReadFile(Path("rec.dat")), kStartLine + "1 5\n2 6\n")) << ReadFile(Path("rec.dat"));
  }
}

// The program under a name server that takes every query and never answers
// (lumatra_silentdns: namespaces of its own, where 127.0.0.1 port 53 is that
// server and the name files say to ask it; skipped where no namespace can be
// made, the rows in this process below then stand for it): a signal while
// a port's host name is looked up closes the program at once, status 0, the
// settings written, no recording begun. The name server's waits here add up
// to many minutes, so a program that waited for it would not end in time.
TEST_F(CloseSignals, ASignalWhileAPortsNameIsLookedUpClosesTheProgram) {
  const QString Helper = QString::fromUtf8(treepaths::SilentDnsFile);
  const struct {
    const char* Name;
    std::string Port;
  } Cases[] = {
      {"TCP connection", "LXTCPCONNECTION\nip \"127.0.0.1\"\nport \"0\"\nclientIp \"slow.example.invalid\"\n"},
      {"URL", "LXURLPORT\nurl \"http://slow.example.invalid:8080/lx\"\n"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    for (const char* Old : {"lumatra.settings", "console.txt"}) QFile::remove(Path(Old));
    const std::string Text = "LXGENERAL\nversion \"V1.8\"\nconsoleRecActive true\nconsoleRecFile \"console.txt\"\n" +
                             Case.Port + "LXSHEET\nname \"Blatt 1\"\n";
    ASSERT_TRUE(mainwintest::WriteFile(Path("named.visu"), Text));

    TChildProcess Lumatra;
    {
      const DefaultSignalsForChild Default;
      ASSERT_TRUE(Lumatra.Start({Helper.toStdString(), "-o", "timeout:30 attempts:5", Program.toStdString(),
                                 Path("named.visu").toStdString(), "-connect"}));
    }
    const std::string Asked = "silentdns: asked slow.example.invalid\n";
    ASSERT_TRUE(
        WaitFor([&] { return !Lumatra.StillRunning() || Lumatra.Output.find(Asked) != std::string::npos; }, 60000));
    if (!Lumatra.StillRunning() && Lumatra.ExitCode() == 77) GTEST_SKIP() << Lumatra.Output;
    ASSERT_TRUE(Lumatra.StillRunning()) << Lumatra.Output;
    EXPECT_TRUE(Lumatra.Signal(SIGTERM));
    ASSERT_TRUE(Lumatra.Wait(60000)) << "the program ended at the signal\n" << Lumatra.Output;
    EXPECT_EQ(Lumatra.ExitCode(), 0) << Lumatra.Output;
    EXPECT_TRUE(QFile::exists(Path("lumatra.settings"))) << "the settings file was written";
    EXPECT_EQ(ReadFile(Path("named.visu")), Text);
    EXPECT_FALSE(QFile::exists(Path("console.txt"))) << "no recording began";
  }
}

}  // namespace

// ---------------------------------------------------------------- each moment, in this process

namespace {

using mainwintest::MainWinEnv;
using mainwintest::WriteFile;

constexpr int kCaught[] = {SIGTERM, SIGINT, SIGHUP};

// The program's own signal handling, in the test process: the signals go
// into the program's pipe and TGlobal::CloseOnSignal takes them in the event
// loop. Afterwards they get their former actions back.
class CloseMoments : public MainWinEnv {
 protected:
  void SetUp() override {
    for (size_t I = 0; I < std::size(kCaught); ++I) sigaction(kCaught[I], nullptr, &Old[I]);
    MainWinEnv::SetUp();
    Listener = std::make_unique<QObject>();
    ASSERT_TRUE(TCloseSignals::Catch());
    TCloseSignals::Listen(Listener.get(), TGlobal::CloseOnSignal);
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("proj"))));
  }
  void TearDown() override {
    MainWinEnv::TearDown();
    Listener.reset();
    for (size_t I = 0; I < std::size(kCaught); ++I) sigaction(kCaught[I], &Old[I], nullptr);
  }

  // Every file below the temporary folder with its contents.
  std::map<QString, std::string> Files() const {
    std::map<QString, std::string> All;
    QDirIterator It(Dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (It.hasNext()) {
      const QString F = It.next();
      All[QDir(Dir.path()).relativeFilePath(F)] = ReadFile(F);
    }
    return All;
  }

  // A fresh program for the next row, in an empty folder.
  void Restart() {
    TGlobal::Done(std::move(Window));
    QDir(Dir.path()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("proj"))));
    Window = std::make_unique<TMainForm>();
    TGlobal::GlobalInit();
  }

  // How far the start has come when the loop runs.
  enum class TStart {
    Hidden,   // the window is never shown; the close runs the first idle step
    IdleDue,  // the window shown as main() shows it: its first idle step is due
    Running,  // the window up, its first idle step done, then what the user does
  };

  // Prepares the files and the command line, runs the program's event loop
  // and sends Signal once Moment holds, looked at on the GUI thread, or once
  // Waiting holds, looked at by a thread of the test while the GUI thread
  // waits; Then runs after the first idle step (and the command line's
  // connect, if any). The loop must end with status 0.
  void RunRow(int Signal, const std::string& Settings, const std::vector<std::string>& Args,
              const std::map<std::string, std::string>& Before, TStart Start, const std::function<void()>& Then,
              const std::function<bool()>& Moment, const std::function<bool()>& Waiting) {
    for (const auto& [Name, Text] : Before) {
      ASSERT_TRUE(WriteFile(Path(QString::fromStdString(Name)), Text)) << Name;
    }
    if (!Settings.empty()) {
      ASSERT_TRUE(WriteFile(SettingsFile(), Settings));
    }
    FilesBefore = Files();
    TCmdArgs::Args = Args;

    std::atomic<bool> Raised{false};
    const auto RaiseAtTheMoment = [&] {
      if (Raised.load() || !Moment || !Moment()) return;
      Raised.store(true);
      raise(Signal);
    };
    // Looked at on every pass of the loop, and as a connect shows its
    // state: that comes just before it lets events run while the ports open.
    QTimer Watcher;
    Watcher.setInterval(0);
    QObject::connect(&Watcher, &QTimer::timeout, RaiseAtTheMoment);
    Watcher.start();
    const auto ShowStatus = Terminal->RunHooks->ShowStatus;
    Terminal->RunHooks->ShowStatus = [&RaiseAtTheMoment, ShowStatus](int State) {
      ShowStatus(State);
      RaiseAtTheMoment();
    };
    // Only stops a hang of a faulty program.
    QTimer Hang;
    Hang.setSingleShot(true);
    QObject::connect(&Hang, &QTimer::timeout, [] {
      ADD_FAILURE() << "the signal did not end the program";
      QCoreApplication::exit(1);
    });
    Hang.start(120000);

    switch (Start) {
      case TStart::Hidden: RaiseAtTheMoment(); break;
      case TStart::IdleDue:
        // Showing the window makes the first idle step due.
        MainForm->show();
        ASSERT_TRUE(TGlobal::SecondInitPending());
        RaiseAtTheMoment();
        break;
      case TStart::Running:
        // The window is shown and its first idle step runs, as at a start;
        // then what the user does.
        QTimer::singleShot(0, Listener.get(), [&Then] {
          MainForm->show();
          TGlobal::SecondInit();
          if (Then && !TCloseRequest::Asked()) Then();
        });
        break;
    }
    // Sent to the process, so it lands on whichever thread the system picks.
    StopSignal StopLooking;
    std::thread Looker;
    if (Waiting)
      Looker = std::thread([&] {
        do {
          if (Waiting()) {
            Raised.store(true);
            ::kill(::getpid(), Signal);
            return;
          }
        } while (!StopLooking.PauseOrStop(1));
      });
    const int Status = TGlobal::Exec();
    StopLooking.Stop();
    if (Looker.joinable()) Looker.join();
    Terminal->RunHooks->ShowStatus = ShowStatus;
    EXPECT_TRUE(Raised.load());
    EXPECT_EQ(Status, 0);
    EXPECT_FALSE(TGlobal::SecondInitPending());
  }

  std::unique_ptr<QObject> Listener;
  std::map<QString, std::string> FilesBefore;
  struct sigaction Old[std::size(kCaught)]{};
};

// The recording project: the console into ConsoleFile, a recorder into
// Outside, a file beside the project's folder (the question about emptying
// it comes when that file holds something), and one into the folder.
// Buttons first, so that a load takes a while before the recorders.
std::string RecordingProject(int Buttons, const std::string& Outside, const std::string& ConsoleFile = "console.txt") {
  std::string Text = "LXGENERAL\nversion \"V1.8\"\nconsoleRecActive true\nconsoleRecFile \"" + ConsoleFile +
                     "\"\nLXSHEET\nname \"Blatt 1\"\n";
  for (int I = 0; I < Buttons; ++I)
    Text += "LXBUTTON\nposition x=" + std::to_string(I % 10 * 110) + " y=" + std::to_string(I / 10 * 60 + 100) + "\n";
  Text += "LXFILEREC\nsource \"#1\"\nfile \"" + Outside + "\"\nposition x=20 y=20\n";
  Text += "LXFILEREC\nsource \"#2\"\nfile \"rec.dat\"\nposition x=200 y=20\n";
  return Text;
}

bool ModalBoxOpen() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }

bool LoadAThirdIn() { return TFileLoad::Loading && TFileLoad::LineIndex >= std::max(1, TFileLoad::LineCount / 3); }

// Some connect of this process to the peer that does not answer is under
// way: the system lists a socket towards it as SYN_SENT that is none of the
// peer's own fillers.
bool ConnectWaitsFor(const TBlackhole& Hole) {
  std::vector<unsigned> Fillers;
  for (const int S : Hole.Fillers) {
    sockaddr_in Sin{};
    socklen_t Len = sizeof Sin;
    if (::getsockname(S, reinterpret_cast<sockaddr*>(&Sin), &Len) == 0) Fillers.push_back(ntohs(Sin.sin_port));
  }
  std::ifstream Table("/proc/net/tcp");
  std::string Line;
  std::getline(Table, Line);  // the heading
  while (std::getline(Table, Line)) {
    unsigned From = 0, To = 0, State = 0;
    if (std::sscanf(Line.c_str(), " %*u: %*x:%x %*x:%x %x", &From, &To, &State) == 3 && State == 0x02 &&
        std::to_string(To) == Hole.Port && std::find(Fillers.begin(), Fillers.end(), From) == Fillers.end())
      return true;
  }
  return false;
}

// A signal at each moment of a run ends the program as the window's close
// would then: what runs finishes (a load stops at its next section, a save
// runs to its end), a question or message waiting is ended, and after it
// nothing starts (no port, no recording, no file opened for writing); the
// ports are closed, the settings written naming the project, status 0.
TEST_F(CloseMoments, ASignalAtEachMomentClosesAsTheWindowWould) {
  const std::string Proj = Folder() + "proj/";
  const std::string Outside = Folder() + "outside.dat";
  const auto Project = [&](int Buttons) { return RecordingProject(Buttons, Outside); };
  const std::string Earlier = "--- 01.01.2020 10:00.00 ---\nearlier\n";
  const auto Settings = [&](const std::string& Last) {
    return "LXGLOBALGENERAL\nlxVersion \"V1.8\"\nlanguage \"en\"\nprojectPath \"" + Proj +
           "\"\nlastProjectFile \"" + Last +
           "\"\ndecimalSeparator system\nautoLoadProject true\nstartInRunMode false\nnotWrittenBack true\n";
  };
  // Three connection ports towards a peer that never answers, then a
  // server port; the console and a recorder record into files that hold an
  // earlier recording.
  const TBlackhole Hole;
  ASSERT_TRUE(Hole.Ready) << "a peer that does not answer";
  // Ports that wait (Waiting), then a server port that would open after
  // them, a console recording and a recorder.
  const auto BlockedBy = [](const std::string& Waiting) {
    return "LXGENERAL\nversion \"V1.8\"\nconsoleRecActive true\nconsoleRecFile \"cons.txt\"\n" + Waiting +
           "LXTCPSERVER\nip \"127.0.0.1\"\nport \"" + std::to_string(FreeLoopbackPort(SOCK_STREAM)) +
           "\"\nLXSHEET\nname \"Blatt 1\"\nLXFILEREC\nsource \"#1\"\nfile \"record.dat\"\nposition x=20 y=20\n";
  };
  const auto Connection = [](const std::string& Peer, const std::string& PeerPort) {
    return "LXTCPCONNECTION\nip \"127.0.0.1\"\nport \"0\"\nclientIp \"" + Peer + "\"\nclientPort \"" + PeerPort +
           "\"\n";
  };
  const auto URL = [](const std::string& Address) { return "LXURLPORT\nurl \"" + Address + "\"\n"; };
  const std::string Blocked = BlockedBy(Connection("127.0.0.1", Hole.Port) + Connection("127.0.0.1", Hole.Port) +
                                        Connection("127.0.0.1", Hole.Port));
  // The host names are asked of a name server that never answers, as the
  // C library's resolver would ask it (an injected lookup: the system's
  // name server cannot be changed for this process). A web server that
  // takes the connection and never answers (nothing accepts it).
  const nametest::TSilentNameServer NameServer;
  ASSERT_TRUE(NameServer.Ready());
  const nametest::TLookupInPlace InPlace(NameServer.Lookup());
  TTCPBlockSocket SilentWeb;
  ASSERT_TRUE(SilentWeb.BindListen("127.0.0.1", "0"));
  const std::string WebPort = std::to_string(SilentWeb.LocalAddress().Port);
  // Whether the first port gave up for the close, and nothing shows an
  // outcome: it did not fail, the later ones never began.
  const auto CutShort = [] {
    ASSERT_GE(TLXPort::PortList.size(), 2u);
    EXPECT_TRUE(TLXPort::PortList[0]->ConnectCutShort);
    EXPECT_FALSE(MainForm->LabelNotifyConnLost->isEnabled()) << "the close is no lost connection";
    for (const TLXPort* Port : TLXPort::PortList) EXPECT_FALSE(Port->IndicatorVisible);
  };
  // The settings as the program writes them, with a last project it is not
  // to reload.
  const std::string Kept = "LXGLOBALGENERAL\nlxVersion \"V1.8\"\nlanguage \"de\"\nprojectPath \"" + Proj +
                           "\"\nlastProjectFile \"keep.visu\"\ndecimalSeparator system\nautoLoadProject false\n"
                           "startInRunMode false\n";
  struct Row {
    const char* Name;
    int Signal;
    std::string SettingsText;       // none: no settings file
    std::vector<std::string> Args;  // the command line
    std::map<std::string, std::string> Before;  // files below the folder
    TStart Start;                   // how far the start has come when the loop runs
    std::function<void()> Then;     // runs once the first idle step is done
    std::function<bool()> Moment;   // the signal comes once this holds
    std::string LastProject;        // what the settings name afterwards
    std::vector<QString> Made;      // files that may be new or changed afterwards
    std::function<void()> Check;
    // Or the signal comes once this holds while the GUI thread waits.
    std::function<bool()> Waiting = {};
  };
  const Row Rows[] = {
      {"idle, connected", SIGTERM, "", {Proj + "rec.visu", "-connect"},
       {{"proj/rec.visu", Project(3)}}, TStart::Running, {},
       [] { return Terminal->Connected.load(); }, "rec.visu",
       {QStringLiteral("proj/console.txt"), QStringLiteral("proj/rec.dat"), QStringLiteral("outside.dat")},
       [&] { EXPECT_EQ(ReadFile(Path(QStringLiteral("proj/rec.dat"))).substr(0, 4), "--- "); }},
      {"before the first idle step", SIGHUP, Settings("rec.visu"), {Proj + "rec.visu", "-connect"},
       {{"proj/rec.visu", Project(3)}, {"proj/console.txt", Earlier}, {"proj/rec.dat", Earlier}}, TStart::Hidden,
       {}, [] { return true; }, "rec.visu", {},
       [] { EXPECT_EQ(Language->Code, "en") << "the settings were read first"; }},
      {"a load from the command line", SIGTERM, "", {Proj + "big.visu", "-runmode", "-connect"},
       {{"proj/big.visu", Project(90)}, {"proj/console.txt", Earlier}, {"proj/rec.dat", Earlier}}, TStart::Running,
       {}, LoadAThirdIn, "big.visu", {}, [] { EXPECT_TRUE(TFileLoad::LoadStopped); }},
      {"the reload at start", SIGINT, Settings("big.visu"), {Proj + "rec.visu", "-connect"},
       {{"proj/big.visu", Project(90)}, {"proj/rec.visu", Project(3)},
        {"proj/console.txt", Earlier}, {"proj/rec.dat", Earlier}},
       TStart::Running, {}, LoadAThirdIn, "big.visu", {}, [] { EXPECT_TRUE(TFileLoad::LoadStopped); }},
      {"a save on the Run page", SIGTERM, "", {Proj + "big.visu", "-runmode"},
       {{"proj/big.visu", Project(90)}}, TStart::Running,
       [] {
         SheetList.front()->SetName("saved");
         FileHandling->Save();
       },
       [] { return TFileLoad::Saving; }, "big.visu", {QStringLiteral("proj/big.visu")},
       [&] {
         // Written to its end: the new name and every instrument.
         const std::string Saved = ReadFile(Path(QStringLiteral("proj/big.visu")));
         EXPECT_NE(Saved.find("name \"saved\"\n"), std::string::npos);
         size_t Buttons = 0;
         for (size_t At = Saved.find("\nLXBUTTON\n"); At != std::string::npos; At = Saved.find("\nLXBUTTON\n", At + 1))
           ++Buttons;
         EXPECT_EQ(Buttons, 90u);
         EXPECT_NE(Saved.find("file \"rec.dat\""), std::string::npos);
       }},
      {"the command line's message box", SIGTERM, Settings("rec.visu"), {Proj + "nosuch.visu", "-connect"},
       {{"proj/rec.visu", Project(3)}, {"proj/console.txt", Earlier}, {"proj/rec.dat", Earlier}}, TStart::Running,
       {}, ModalBoxOpen, "rec.visu", {}, {}},
      {"a recorder's question while connecting", SIGTERM, "", {Proj + "rec.visu", "-connect"},
       {{"proj/rec.visu", Project(3)}, {"outside.dat", Earlier}, {"proj/rec.dat", Earlier}}, TStart::Running, {},
       ModalBoxOpen, "rec.visu", {QStringLiteral("proj/console.txt")}, {}},
      {"the console's question while connecting", SIGINT, "", {Proj + "cons.visu", "-connect"},
       {{"proj/cons.visu", RecordingProject(3, Outside, Folder() + "console.txt")}, {"console.txt", Earlier},
        {"proj/rec.dat", Earlier}},
       TStart::Running, {}, ModalBoxOpen, "cons.visu", {}, {}},
      {"ports opening", SIGTERM, "", {Proj + "rec.visu", "-connect"}, {{"proj/rec.visu", Project(3)}}, TStart::Running,
       {}, [] { return Terminal->ConnectRunning; }, "rec.visu", {}, {}},
      {"a help message while connected", SIGHUP, "", {Proj + "rec.visu", "-connect"},
       {{"proj/rec.visu", Project(3)}}, TStart::Running, [] { MainForm->ButtonHelpConsClick(); },
       [] { return EmbeddedModalFormManager->Waiting(); }, "rec.visu",
       {QStringLiteral("proj/console.txt"), QStringLiteral("proj/rec.dat"), QStringLiteral("outside.dat")}, {}},
      {"before the first idle step, the window up", SIGTERM, Kept, {Proj + "other.visu", "-lang=zh", "-runmode"},
       {{"proj/other.visu", Project(3)}}, TStart::IdleDue, {}, [] { return true; }, "keep.visu", {},
       [&] {
         EXPECT_EQ(ReadFile(SettingsFile()), Kept) << "the settings written back as they were read";
         EXPECT_EQ(Language->Code, "de");
         EXPECT_TRUE(TFileLoad::ProjectFile.empty());
         EXPECT_TRUE(ActiveSheet->ElementList.empty()) << "no project loaded";
         EXPECT_EQ(TabBar->TabIndex, uint32_t(TSheetSelect::PageEdit));
       }},
      {"a connect waiting for a peer that does not answer", SIGTERM, "", {Proj + "blocked.visu", "-connect"},
       {{"proj/blocked.visu", Blocked}, {"proj/cons.txt", Earlier}, {"proj/record.dat", Earlier}},
       TStart::Running, {}, {}, "blocked.visu", {},
       [&] {
         ASSERT_EQ(TLXPort::PortList.size(), 4u);
         CutShort();
       },
       [&Hole] { return ConnectWaitsFor(Hole); }},
      {"a connection's peer named, its name server silent", SIGTERM, "", {Proj + "named.visu", "-connect"},
       {{"proj/named.visu", BlockedBy(Connection("tcp.slow.example.invalid", "8008"))},
        {"proj/cons.txt", Earlier}, {"proj/record.dat", Earlier}},
       TStart::Running, {}, {}, "named.visu", {}, CutShort,
       [&NameServer] { return NameServer.Asked("tcp.slow.example.invalid"); }},
      {"a web address named, its name server silent", SIGINT, "", {Proj + "named.visu", "-connect"},
       {{"proj/named.visu", BlockedBy(URL("http://url.slow.example.invalid:8080/lx"))},
        {"proj/cons.txt", Earlier}, {"proj/record.dat", Earlier}},
       TStart::Running, {}, {}, "named.visu", {}, CutShort,
       [&NameServer] { return NameServer.Asked("url.slow.example.invalid"); }},
      {"a web server that does not answer the test", SIGTERM, "", {Proj + "web.visu", "-connect"},
       {{"proj/web.visu", BlockedBy(URL("http://127.0.0.1:" + WebPort + "/"))},
        {"proj/cons.txt", Earlier}, {"proj/record.dat", Earlier}},
       TStart::Running, {}, {}, "web.visu", {}, CutShort,
       [&SilentWeb] { return SilentWeb.CanRead(0); }},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    RunRow(R.Signal, R.SettingsText, R.Args, R.Before, R.Start, R.Then, R.Moment, R.Waiting);
    EXPECT_FALSE(Terminal->Connected.load());
    // Written at the close: a key the program does not know is gone.
    const std::string Written = ReadFile(SettingsFile());
    EXPECT_NE(Written.find("\nprojectPath \"" + Proj + "\"\nlastProjectFile \"" + R.LastProject + "\"\n"),
              std::string::npos)
        << Written;
    EXPECT_EQ(Written.find("notWrittenBack"), std::string::npos) << Written;
    // Nothing else was written than what ran before the signal.
    std::map<QString, std::string> End = Files(), Kept = FilesBefore;
    for (auto* List : {&End, &Kept}) {
      List->erase(QFileInfo(SettingsFile()).fileName());
      for (const QString& F : R.Made) List->erase(F);
    }
    EXPECT_EQ(End, Kept);
    if (R.Check) R.Check();
    Restart();
  }
}

}  // namespace

// The program started as a process of its own, recording a peer's values
// with the console and a file recorder: both files hold every line while
// the run goes on, and SIGTERM, SIGINT or SIGHUP (also twice) close the
// program as its window's close does: the recordings complete, the settings
// file written, exit status 0. Before, a signal ended it at once and the
// recordings lost what their buffers held.
#include <signal.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <vector>

#include "MainWinFixture.h"
#include "common/child_process.h"
#include "common/waiting.h"
#include "ports/uBlockSocket.h"

#ifndef LUMATRA_PROGRAM
#define LUMATRA_PROGRAM ""
#endif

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
    const QString Built = QStringLiteral(LUMATRA_PROGRAM);
    ASSERT_FALSE(Built.isEmpty()) << "the build names the program";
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

}  // namespace

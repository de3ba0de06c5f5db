// Real browsers and load on the web visualisation of the example project:
// headless Chromium loads "/" while a peer changes a value, and wrk hammers
// "/pages" and a picture. They take seconds, so they run in the normal
// build only.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <set>

#include "common/child_process.h"
#include "ports/uTCPServerPort.h"
#include "webvisu/webvisu_fixture.h"

namespace {

using namespace webvisutest;

const QString WebDemo = QStringLiteral(QT_TESTCASE_SOURCEDIR "/examples/webvisu-demo.visu");

class Browser : public WebVisuEnv {
 protected:
  TTCPServer* Tcp = nullptr;
  TWebVisuPort* Web = nullptr;
  TValueElement* Gauge = nullptr;

  // The example with an instrument on channel 1, connected on free ports.
  void OpenExampleAndConnect() {
    ASSERT_TRUE(FileHandling->OpenFile(WebDemo.toStdString()));
    ASSERT_EQ(TLXPort::PortList.size(), 2u);
    Tcp = dynamic_cast<TTCPServer*>(TLXPort::PortList[0]);
    Web = dynamic_cast<TWebVisuPort*>(TLXPort::PortList[1]);
    ASSERT_NE(Tcp, nullptr);
    ASSERT_NE(Web, nullptr);
    EXPECT_EQ(Web->IP, "127.0.0.1");
    EXPECT_EQ(Web->Port, "8080");
    Tcp->LocalPort = "0";
    Web->Port = FreePort();
    Gauge = Place(40, 40, "#1");
    TabBar->SelectTab(TSheetSelect::PageRun);
    MainForm->ButtonConnectClick();
    ASSERT_TRUE(Terminal->Connected.load());
    ASSERT_TRUE(Web->Connected.load());
  }

  std::string Base() const { return "http://127.0.0.1:" + Web->Port; }

  // The event loop keeps running (renders, the 400 ms pass) while a program waits.
  static void Tick() { QCoreApplication::processEvents(); }

  // A peer of the TCP server port sends Command.
  void PeerSends(const char* Command) {
    const int Peer = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(Peer, 0);
    sockaddr_in To{};
    To.sin_family = AF_INET;
    To.sin_port = htons(uint16_t(Tcp->ListenAddress().Port));
    To.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(Peer, reinterpret_cast<sockaddr*>(&To), sizeof(To)), 0);
    ASSERT_EQ(send(Peer, Command, strlen(Command), 0), ssize_t(strlen(Command)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Gauge->Shown != 0; }, 10000));
    close(Peer);
  }

  static long ResidentKiB() {
    QFile F(QStringLiteral("/proc/self/status"));
    if (!F.open(QIODevice::ReadOnly)) return -1;
    const QRegularExpressionMatch M = QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+) kB")).match(F.readAll());
    return M.hasMatch() ? M.captured(1).toLong() : -1;
  }
};

TEST_F(Browser, ChromiumShowsTheSheetAndThePictureFollowsThePeer) {
  OpenExampleAndConnect();
  const long long Before = SerialOf(BodyOf(Get("/pages")), 1);
  ASSERT_GE(Before, 0);

  QTemporaryDir Profile;
  const QString Shot = Dir.path() + QStringLiteral("/web.png");
  TChildProcess Chromium;
  ASSERT_TRUE(
      Chromium.Start({"chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--no-first-run",
                      "--user-data-dir=" + Profile.path().toStdString(), "--window-size=900,600",
                      "--virtual-time-budget=4000", "--screenshot=" + Shot.toStdString(), Base() + "/"}));
  PeerSends("#1F42;");
  ASSERT_TRUE(Chromium.Wait(90000, Tick)) << Chromium.Output;

  // The picture of the instrument was made anew for its new value.
  EXPECT_TRUE(QTest::qWaitFor([&] { return SerialOf(BodyOf(Get("/pages")), 1) > Before; }, 10000));

  QImage Picture(Shot);
  ASSERT_FALSE(Picture.isNull()) << Chromium.Output;
  EXPECT_EQ(Picture.size(), QSize(900, 600));
  std::set<QRgb> Colours;
  int Face = 0;
  for (int Y = 0; Y < Picture.height(); Y += 2)
    for (int X = 0; X < Picture.width(); X += 2) {
      const QRgb C = Picture.pixel(X, Y) & 0xFFFFFF;
      Colours.insert(C);
      Face += C == 0x2060A0;
    }
  // Not blank: the sheet, its tabs and the instrument's face are there.
  EXPECT_GT(Colours.size(), 8u);
  EXPECT_GT(Face, 100);
  const QByteArray Keep = qgetenv("LUMATRA_WEBSHOT");
  if (!Keep.isEmpty()) {
    QFile::remove(QString::fromLocal8Bit(Keep));
    EXPECT_TRUE(QFile::copy(Shot, QString::fromLocal8Bit(Keep)));
  }
}

TEST_F(Browser, WrkLoadGivesNoErrorsAndKeepsMemory) {
  OpenExampleAndConnect();
  ASSERT_FALSE(BodyOf(Get("/page/0.png")).empty());
  const long Resident = ResidentKiB();
  ASSERT_GT(Resident, 0);
  for (const char* Path : {"/pages", "/page/0.png"}) {
    SCOPED_TRACE(Path);
    TChildProcess Wrk;
    ASSERT_TRUE(Wrk.Start({"wrk", "-t2", "-c16", "-d5s", "--timeout", "5s", Base() + Path}));
    ASSERT_TRUE(Wrk.Wait(60000, Tick));
    EXPECT_EQ(Wrk.ExitCode(), 0) << Wrk.Output;
    const QString Out = QString::fromStdString(Wrk.Output);
    EXPECT_FALSE(Out.contains(QStringLiteral("Socket errors"))) << Wrk.Output;
    EXPECT_FALSE(Out.contains(QStringLiteral("Non-2xx"))) << Wrk.Output;
    const QRegularExpressionMatch Done = QRegularExpression(QStringLiteral("(\\d+) requests in")).match(Out);
    ASSERT_TRUE(Done.hasMatch()) << Out.toStdString();
    EXPECT_GT(Done.captured(1).toLong(), 100) << Out.toStdString();
  }
  EXPECT_LT(ResidentKiB() - Resident, 20 * 1024);
}

}  // namespace

// Real browsers and load on the web visualisation: headless Chromium loads
// the example project's "/" while a peer changes a value, a page left open
// in Chromium follows the program over a reconnect and a restart, and wrk
// hammers "/pages" and a picture. They take seconds, so they run in the
// normal build only.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdint>
#include <map>
#include <set>

#include "browser/devtools.h"
#include "common/child_process.h"
#include "common/tree_paths.h"
#include "ports/uTCPServerPort.h"
#include "webvisu/uServerDataHandling.h"
#include "webvisu/webvisu_fixture.h"

namespace {

using namespace webvisutest;

const QString WebDemo = QString::fromUtf8(treepaths::SourceDir) + QStringLiteral("/examples/webvisu-demo.visu");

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
  std::vector<std::string> Args = ChromiumArgs(Profile.path().toStdString());
  Args.insert(Args.end(), {"--hide-scrollbars", "--window-size=900,600", "--virtual-time-budget=4000",
                           "--screenshot=" + Shot.toStdString(), Base() + "/"});
  ASSERT_TRUE(Chromium.Start(Args));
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

// What the open page shows: per picture its address, place, whether it is
// shown, and its size and a hash of its pixels as the browser decoded them
// (-1 while it loads).
constexpr char ShownPictures[] = R"JS((function(){
  function hash(d){var h=2166136261;for(var k=0;k<d.length;k++)h=Math.imul(h^d[k],16777619)>>>0;return h;}
  var out=[];
  document.querySelectorAll('#sheet img').forEach(function(i){
    var e={id:i.id,src:i.getAttribute('src')||'',left:i.style.left,top:i.style.top,shown:i.style.display!=='none',
           width:i.naturalWidth,height:i.naturalHeight,hash:-1};
    if(i.complete&&i.naturalWidth>0){
      var c=document.createElement('canvas');c.width=i.naturalWidth;c.height=i.naturalHeight;
      var g=c.getContext('2d');g.drawImage(i,0,0);e.hash=hash(g.getImageData(0,0,c.width,c.height).data);
    }
    out.push(e);
  });
  return {paused:document.getElementById('paused').style.display==='block',pictures:out};
})())JS";

// The same hash over a picture's pixels as the browser's canvas gives them.
long long PixelHash(const QImage& Picture) {
  const QImage Rgba = Picture.convertToFormat(QImage::Format_RGBA8888);
  uint32_t H = 2166136261u;
  for (int Y = 0; Y < Rgba.height(); ++Y) {
    const uchar* Row = Rgba.constScanLine(Y);
    for (int I = 0; I < Rgba.width() * 4; ++I) H = (H ^ Row[I]) * 16777619u;
  }
  return H;
}

QJsonObject JsonOf(const std::string& Text) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(Text)).object();
}

class OpenPage : public Browser {
 protected:
  // What the open page shows that the server does not serve now; empty when
  // every picture is the current one, in its place.
  std::string Stale(TDevToolsBrowser& Page) {
    const QJsonValue Shown = Page.Evaluate(QString::fromLatin1(ShownPictures));
    if (!Shown.isObject()) return "the page does not answer: " + Page.Report();
    if (Shown[QStringLiteral("paused")].toBool()) return "paused";
    std::map<QString, QJsonObject> Pictures;
    for (const QJsonValue P : Shown[QStringLiteral("pictures")].toArray())
      Pictures[P[QStringLiteral("id")].toString()] = P.toObject();
    std::string Found;
    for (const QJsonValue P : JsonOf(BodyOf(Get("/pages")))[QStringLiteral("pages")].toArray()) {
      const int N = P[QStringLiteral("number")].toInt();
      const std::string Name = "page " + std::to_string(N) + ": ";
      const auto It = Pictures.find(QStringLiteral("p%1").arg(N));
      if (It == Pictures.end()) {
        Found += Name + "no picture; ";
        continue;
      }
      const QJsonObject Img = It->second;
      Pictures.erase(It);
      const bool Visible = P[QStringLiteral("visible")].toBool() && P[QStringLiteral("width")].toInt() > 0 &&
                           P[QStringLiteral("height")].toInt() > 0;
      if (Img[QStringLiteral("shown")].toBool() != Visible) Found += Name + "shown wrongly; ";
      if (!Visible) continue;
      if (Img[QStringLiteral("left")].toString() != QStringLiteral("%1px").arg(P[QStringLiteral("x")].toInt()) ||
          Img[QStringLiteral("top")].toString() != QStringLiteral("%1px").arg(P[QStringLiteral("y")].toInt()))
        Found += Name + "in another place; ";
      const QImage Served = DecodePng(BodyOf(Get("/page/" + std::to_string(N) + ".png")));
      if (Served.isNull() || Img[QStringLiteral("width")].toInt() != Served.width() ||
          Img[QStringLiteral("height")].toInt() != Served.height() ||
          Img[QStringLiteral("hash")].toDouble() != double(PixelHash(Served)))
        Found += Name + "another picture (" + Img[QStringLiteral("src")].toString().toStdString() + "); ";
    }
    for (const auto& [Id, Img] : Pictures)
      if (Img[QStringLiteral("shown")].toBool()) Found += Id.toStdString() + ": shown but no page; ";
    return Found;
  }

  // Waits until the open page shows what the server serves.
  void ExpectCurrent(TDevToolsBrowser& Page, const char* When) {
    std::string Found;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (Found = Stale(Page)).empty(); }, 30000)) << When << ": " << Found;
  }

  // Sends a value on a channel and waits until the server has the picture of
  // the instrument showing it.
  void SetValue(const char* Command, TValueElement* E, double Value) {
    const long long Before = SerialOf(BodyOf(Get("/pages")), int(E->WebPage));
    ASSERT_TRUE(Terminal->ProcessCommand(Command, nullptr, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return E->Shown == Value; }, 10000)) << Command;
    ASSERT_TRUE(QTest::qWaitFor([&] { return SerialOf(BodyOf(Get("/pages")), int(E->WebPage)) > Before; }, 10000))
        << Command;
  }
};

// A browser left open over a disconnect and connect, and over a restart of
// the program with another sheet, shows the pictures of the new run, not the
// ones it kept from the last run under the same page numbers and serials.
TEST_F(OpenPage, ShowsTheCurrentPicturesAfterAReconnectAndARestart) {
  Web = AddWebPort();
  ASSERT_NE(Web, nullptr);
  TValueElement* A = Place(20, 20, "#1");
  TValueElement* B = Place(160, 20, "#2");
  Place(20, 110, "#3");
  TabBar->SelectTab(TSheetSelect::PageRun);
  Terminal->Connect();
  ASSERT_TRUE(Web->Connected.load());

  QTemporaryDir Profile;
  TDevToolsBrowser Page(Tick);
  ASSERT_TRUE(Page.Open(Base() + "/", Profile.path().toStdString())) << Page.Report();
  ExpectCurrent(Page, "first run");
  SetValue("#1F-3.25;", A, -3.25);
  SetValue("#2F7;", B, 7);
  ExpectCurrent(Page, "values");
  const std::string Src =
      Page.Evaluate(QStringLiteral("document.getElementById('p1').getAttribute('src')")).toString().toStdString();

  const int64_t FirstRun = ServerTiming->StartStamp.load();
  Terminal->Disconnect();
  Terminal->Connect();
  ASSERT_TRUE(Web->Connected.load());
  EXPECT_NE(ServerTiming->StartStamp.load(), FirstRun);
  ExpectCurrent(Page, "after disconnect and connect");
  // An address of the last run is answered with the picture as it is now,
  // which no cache may keep.
  ASSERT_FALSE(Src.empty());
  const std::string Old = Get(Src);
  EXPECT_EQ(BodyOf(Old), BodyOf(Get("/page/1.png")));
  EXPECT_NE(Old.find("\r\nCache-Control: no-cache\r\n"), std::string::npos) << Old.substr(0, Old.find("\r\n\r\n"));

  // The program ends and starts again on the same port with another sheet:
  // the second and third instrument are gone, a larger one elsewhere takes
  // page 2, page 3 is no more.
  const std::string Port = Web->Port;
  const int64_t SecondRun = ServerTiming->StartStamp.load();
  Terminal->Disconnect();
  TearDown();
  SetUp();
  Web = AddWebPort();
  ASSERT_NE(Web, nullptr);
  Web->Port = Port;
  Place(20, 20, "#1");
  TValueElement* D = Place(300, 150, "#4");
  D->resize(160, 80);
  TabBar->SelectTab(TSheetSelect::PageRun);
  Terminal->Connect();
  ASSERT_TRUE(Web->Connected.load());
  EXPECT_NE(ServerTiming->StartStamp.load(), SecondRun);
  ASSERT_EQ(GUIServer->Store.PageCount(), 3);
  SetValue("#4F99;", D, 99);
  ExpectCurrent(Page, "after the restart");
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

// The tray icon on a real notification area: Debian's trayer as the panel,
// the real program started as a user would start it, clicks through
// xdotool, commands read by a peer on 127.0.0.1.
#include <gtest/gtest.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "instruments/kinds/trayicon/uLXTrayIcon.h"
#include "ports/uBlockSocket.h"
#include "shell/MainWinFixture.h"
#include "shell/uWindowMode.h"

using namespace mainwintest;

namespace {

QString Tool(const QString& Program, const QStringList& Args) {
  QProcess P;
  P.start(Program, Args);
  if (!P.waitForFinished(10000)) return {};
  return QString::fromLocal8Bit(P.readAllStandardOutput());
}

struct TWin {
  QString Id;
  QRect Bounds;
};

// The program's windows that the X server shows now, with their places.
std::vector<TWin> VisibleWindowsOf(const QString& ClassName) {
  std::vector<TWin> Found;
  const QStringList Ids = Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                           QStringLiteral("--classname"), ClassName})
                              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (const QString& Id : Ids) {
    const QString Out =
        Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), Id});
    auto Field = [&Out](const char* Name) {
      return QRegularExpression(QStringLiteral("%1=(-?\\d+)").arg(QLatin1String(Name))).match(Out).captured(1).toInt();
    };
    Found.push_back({Id, QRect(Field("X"), Field("Y"), Field("WIDTH"), Field("HEIGHT"))});
  }
  return Found;
}

// The icon is small; the main window is not.
std::optional<TWin> TrayIconWindow() {
  for (const TWin& W : VisibleWindowsOf(QStringLiteral("lumatra")))
    if (W.Bounds.width() <= 64 && W.Bounds.height() <= 64 && W.Bounds.width() >= 8) return W;
  return std::nullopt;
}

bool MainWindowShown() {
  for (const TWin& W : VisibleWindowsOf(QStringLiteral("lumatra")))
    if (W.Bounds.width() > 200) return true;
  return false;
}

// Times clicks in a row, as quick as a double click.
void Click(const TWin& W, int Button, int Times = 1) {
  Tool(QStringLiteral("xdotool"),
       {QStringLiteral("mousemove"), QStringLiteral("--window"), W.Id, QString::number(W.Bounds.width() / 2),
        QString::number(W.Bounds.height() / 2), QStringLiteral("click"), QStringLiteral("--repeat"),
        QString::number(Times), QStringLiteral("--delay"), QStringLiteral("80"), QString::number(Button)});
}

// What the peer receives until it has Count bytes or 15 s went by.
std::string Receive(TTCPBlockSocket& Peer, size_t Count) {
  std::string Got;
  const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Got.size() < Count && std::chrono::steady_clock::now() < Until) Got += Peer.RecvPacket(50);
  return Got;
}

// Counts, from a thread and an X connection of its own, every time the X
// server put the program's main window on screen, also a map that the
// window manager and the program undo within milliseconds, which a look now
// and then misses.
class TMainWindowWatch {
 public:
  TMainWindowWatch() : Conn(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(Conn) != 0) return;
    Root = xcb_setup_roots_iterator(xcb_get_setup(Conn)).data->root;
    const uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(Conn, Root, XCB_CW_EVENT_MASK, &Mask);
    xcb_flush(Conn);
    Thread = std::thread([this] { Run(); });
  }
  ~TMainWindowWatch() {
    Stop = true;
    if (Thread.joinable()) Thread.join();
    xcb_disconnect(Conn);
  }
  TMainWindowWatch(const TMainWindowWatch&) = delete;
  TMainWindowWatch& operator=(const TMainWindowWatch&) = delete;

  bool Works() const { return Thread.joinable(); }
  // The main window, once the program created it; 0 before.
  xcb_window_t Window() const { return Main; }
  // How often the window came on screen so far.
  int TimesShown() const { return Shown; }

 private:
  template <class T>
  using TReply = std::unique_ptr<T, decltype(&std::free)>;

  // The program's window class, and wider than its tray icon.
  bool IsMain(xcb_window_t W) {
    TReply<xcb_get_property_reply_t> Class(
        xcb_get_property_reply(Conn, xcb_get_property(Conn, 0, W, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr),
        &std::free);
    if (!Class) return false;
    const std::string Value(static_cast<const char*>(xcb_get_property_value(Class.get())),
                            size_t(std::max(0, xcb_get_property_value_length(Class.get()))));
    if (Value.compare(0, 8, std::string("lumatra", 8)) != 0) return false;
    TReply<xcb_get_geometry_reply_t> Geo(xcb_get_geometry_reply(Conn, xcb_get_geometry(Conn, W), nullptr), &std::free);
    return Geo && Geo->width > 200;
  }

  // The server reports the maps of the root's children, and which client
  // went into which frame, in the order they happened: a map that lasted a
  // moment counts however late this thread reads it. A client is on screen
  // when its frame is mapped (or itself, while it has no frame).
  void Handle(const xcb_generic_event_t* E) {
    switch (E->response_type & 0x7F) {
      case XCB_MAP_NOTIFY: ++Maps[reinterpret_cast<const xcb_map_notify_event_t*>(E)->window]; break;
      case XCB_REPARENT_NOTIFY: {
        const auto* R = reinterpret_cast<const xcb_reparent_notify_event_t*>(E);
        if (!Main && IsMain(R->window)) Main = R->window;
        if (R->parent != Root) Frames.emplace_back(R->window, R->parent);
        break;
      }
      case XCB_CREATE_NOTIFY: {
        const auto* C = reinterpret_cast<const xcb_create_notify_event_t*>(E);
        if (!Main && IsMain(C->window)) Main = C->window;
        break;
      }
      default: break;
    }
    if (!Main) return;
    int Count = Maps[Main];
    for (const auto& [Client, Frame] : Frames)
      if (Client == Main) Count += Maps[Frame];
    Shown = Count;
  }

  void Run() {
    pollfd Fd{xcb_get_file_descriptor(Conn), POLLIN, 0};
    while (!Stop) {
      while (xcb_generic_event_t* E = xcb_poll_for_event(Conn)) {
        Handle(E);
        std::free(E);
      }
      // Woken by the next event; the bound only lets the destructor end it.
      poll(&Fd, 1, 100);
    }
  }

  xcb_connection_t* Conn;
  xcb_window_t Root = 0;
  std::atomic<bool> Stop{false};
  std::atomic<xcb_window_t> Main{0};
  std::atomic<int> Shown{0};
  std::map<xcb_window_t, int> Maps;
  std::vector<std::pair<xcb_window_t, xcb_window_t>> Frames;
  std::thread Thread;
};

// The program under test starts as a process of its own, and a sanitizer
// build of it on a busy machine takes its time: the bound only stops a hang.
template <class F>
bool Eventually(F Done) {
  return QTest::qWaitFor(Done, 60000);
}

// Trayer as the desktop's notification area for the whole suite.
class TrayHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Trayer = new QProcess();
    Trayer->start(
        QStringLiteral("trayer"),
        {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"), QStringLiteral("right"),
         QStringLiteral("--widthtype"), QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("200"),
         QStringLiteral("--heighttype"), QStringLiteral("pixel"), QStringLiteral("--height"), QStringLiteral("32"),
         QStringLiteral("--transparent"), QStringLiteral("false"), QStringLiteral("--tint"),
         QStringLiteral("0x404040")});
  }
  static void TearDownTestSuite() {
    Trayer->kill();
    Trayer->waitForFinished(5000);
    delete Trayer;
    Trayer = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(Trayer->waitForStarted(10000)) << "trayer is missing (tools/deps.sh installs it)";
    ASSERT_TRUE(Eventually([] { return !VisibleWindowsOf(QStringLiteral("panel")).empty(); }));
    ASSERT_TRUE(Dir.isValid());
    // The program keeps its settings file beside itself: a copy of it here.
    const QString Bin = qEnvironmentVariable("LUMATRA_BIN");
    ASSERT_FALSE(Bin.isEmpty()) << "LUMATRA_BIN names the program";
    Program = Dir.filePath(QStringLiteral("lumatra"));
    ASSERT_TRUE(QFile::copy(Bin, Program));
  }

  void TearDown() override {
    if (Lumatra.state() != QProcess::NotRunning) {
      Lumatra.kill();
      Lumatra.waitForFinished(5000);
    }
  }

  // Writes the project and starts the program with it and Args.
  void Start(const std::string& Project, const QStringList& Args) {
    const QString File = Dir.filePath(QStringLiteral("tray.visu"));
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Project.c_str());
    F.close();
    Lumatra.setProcessChannelMode(QProcess::ForwardedChannels);
    Lumatra.start(Program, QStringList{File} + Args);
    ASSERT_TRUE(Lumatra.waitForStarted(10000));
  }

  static inline QProcess* Trayer = nullptr;
  QTemporaryDir Dir;
  QString Program;
  QProcess Lumatra;
};

TEST_F(TrayHost, IconAppearsClickSendsAndCloseEndsTheProgram) {
  TTCPBlockSocket Listener, Peer;
  ASSERT_TRUE(Listener.BindListen("127.0.0.1", "0"));
  const std::string Project =
      "LXGENERAL\nversion \"V1.8\"\n"
      "LXTCPCONNECTION\nip \"127.0.0.1\"\nport \"0\"\nclientIp \"127.0.0.1\"\nclientPort \"" +
      std::to_string(Listener.LocalAddress().Port) +
      "\"\n"
      "LXSHEET\nname \"Blatt 1\"\n"
      "LXTrayIcon\noutSource \"#7\"\nposition x=20 y=20\n";
  Start(Project, {QStringLiteral("-runmode"), QStringLiteral("-connect")});
  const int H = Listener.Accept(60000);
  ASSERT_GE(H, 0) << "the program connected";
  Peer.Adopt(H);

  std::optional<TWin> Icon;
  ASSERT_TRUE(Eventually([&] { return (Icon = TrayIconWindow()).has_value(); })) << "the icon is in the panel";
  const std::vector<TWin> Panels = VisibleWindowsOf(QStringLiteral("panel"));
  ASSERT_FALSE(Panels.empty());
  EXPECT_TRUE(Panels.front().Bounds.contains(Icon->Bounds.center()));
  // Connected: the green built-in picture shows in the panel.
  auto GreenInPanel = [&] {
    const QRect P = Panels.front().Bounds;
    const QImage Shot = QGuiApplication::primaryScreen()->grabWindow(0, P.x(), P.y(), P.width(), P.height()).toImage();
    for (int Y = 0; Y < Shot.height(); ++Y)
      for (int X = 0; X < Shot.width(); ++X) {
        const QColor C = Shot.pixelColor(X, Y);
        if (C.green() > 150 && C.red() < 120 && C.blue() < 120) return true;
      }
    return false;
  };
  EXPECT_TRUE(Eventually(GreenInPanel));
  const QString Shots = qEnvironmentVariable("LUMATRA_SHOTS");
  if (!Shots.isEmpty()) {
    const QRect P = Panels.front().Bounds.adjusted(-100, -60, 0, 0);
    QGuiApplication::primaryScreen()
        ->grabWindow(0, P.x(), P.y(), P.width(), P.height())
        .save(Shots + QStringLiteral("/x11-tray-panel.png"));
  }

  Click(*Icon, 1);
  EXPECT_EQ(Receive(Peer, 5), "#7F1;");
  // Qt reports the second of two quick clicks as a double click only.
  Click(*Icon, 1, 2);
  EXPECT_EQ(Receive(Peer, 10), "#7F1;#7F1;") << "each of two quick clicks sends";

  // The popup's one item ends the program.
  const size_t Before = VisibleWindowsOf(QStringLiteral("lumatra")).size();
  Click(*Icon, 3);
  ASSERT_TRUE(Eventually([Before] { return VisibleWindowsOf(QStringLiteral("lumatra")).size() > Before; }))
      << "the popup opened";
  Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")});
  ASSERT_TRUE(Lumatra.waitForFinished(15000)) << "Schliessen ended the program";
  EXPECT_EQ(Lumatra.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(Lumatra.exitCode(), 0);
  EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("lumatra.settings")))) << "closing saved the settings";
}

TEST_F(TrayHost, MinimizedTrayProjectStaysHiddenUntilTheIconIsClicked) {
  TMainWindowWatch Watch;
  ASSERT_TRUE(Watch.Works());
  Start("LXGENERAL\nversion \"V1.8\"\nLXSHEET\nname \"Blatt 1\"\nLXTrayIcon\ntrayMode true\n",
        {QStringLiteral("-windowminimized")});
  std::optional<TWin> Icon;
  ASSERT_TRUE(Eventually([&] { return (Icon = TrayIconWindow()).has_value(); }));
  ASSERT_TRUE(Eventually([&] { return Watch.Window() != 0; })) << "the watch found the main window";
  // Something that must not happen cannot be waited for: a bounded look,
  // and all the watch saw since the start.
  EXPECT_FALSE(QTest::qWaitFor([&] { return Watch.TimesShown() > 0; }, 1500)) << "the window stays in the tray";
  EXPECT_EQ(Watch.TimesShown(), 0) << "not even for a moment";
  Click(*Icon, 1);
  EXPECT_TRUE(Eventually([] { return MainWindowShown(); })) << "a click brings the window back";
  // Another window takes the focus: the program goes back to the tray.
  QString MainId;
  for (const TWin& W : VisibleWindowsOf(QStringLiteral("lumatra")))
    if (W.Bounds.width() > 200) MainId = W.Id;
  Tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), MainId});
  QWidget Other;
  Other.setWindowTitle(QStringLiteral("other"));
  Other.resize(200, 100);
  Other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Other, 10000));
  Tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(Other.winId())});
  EXPECT_TRUE(Eventually([] { return !MainWindowShown(); })) << "hidden when the program lost the focus";
  // On a quick machine this click comes within the double-click time of the
  // first one.
  Click(*Icon, 1);
  EXPECT_TRUE(Eventually([] { return MainWindowShown(); })) << "the next click brings it back again";
  Lumatra.terminate();
  Lumatra.waitForFinished(10000);
}

// Without a tray icon the window starts minimised, and is not shown normal
// for a moment before.
TEST_F(TrayHost, MinimizedStartNeverShowsTheWindow) {
  TMainWindowWatch Watch;
  ASSERT_TRUE(Watch.Works());
  Start("LXGENERAL\nversion \"V1.8\"\nLXSHEET\nname \"Blatt 1\"\n", {QStringLiteral("-windowminimized")});
  ASSERT_TRUE(Eventually([&] { return Watch.Window() != 0; })) << "the watch found the main window";
  const QString Id = QString::number(Watch.Window());
  EXPECT_TRUE(Eventually([&] {
    return Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), Id, QStringLiteral("WM_STATE")})
        .contains(QStringLiteral("Iconic"));
  })) << "minimised";
  EXPECT_EQ(Watch.TimesShown(), 0);
  Lumatra.terminate();
  Lumatra.waitForFinished(10000);
}

// The in-process program, with no notification area on this X server.
using NoTrayHost = MainWinEnv;

TEST_F(NoTrayHost, TrayModeIsRefused) {
  MainForm->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm, 10000));
  ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
  auto* T = static_cast<TLXTrayIcon*>(TLXTrayIcon::ElemCreate());
  T->SetTrayMode(true);
  EXPECT_FALSE(T->TrayModeActive);
  EXPECT_FALSE(WindowMode->TrayMode);
  // The project still asks for it, for a desktop that has one.
  bool B = false;
  T->GetTrayMode(B);
  EXPECT_TRUE(B);
}

}  // namespace

namespace {

bool MappedByX(const QWidget* W) {
  return Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(W->winId())})
      .contains(QStringLiteral("IsViewable"));
}

// Started minimised with a tray project: the window manager's answer to
// the minimise can come after the window went to the tray.
TEST_F(NoTrayHost, ALateMinimiseDoesNotBringAHiddenWindowBack) {
  MainForm->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm, 10000));
  ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm, 10000));
  WindowMode->TrayModeOn();
  WindowMode->Minimize();
  WindowMode->HideToTray();
  ASSERT_TRUE(QTest::qWaitFor([] { return !MappedByX(MainForm); }, 10000));
  // A bounded look: the answer to the minimise arrives meanwhile.
  EXPECT_FALSE(QTest::qWaitFor([] { return MappedByX(MainForm); }, 1500)) << "mapped again while in the tray";
  WindowMode->ShowFromTray();
  EXPECT_TRUE(QTest::qWaitFor([] { return MappedByX(MainForm); }, 10000));
  WindowMode->TrayModeOff();
}

}  // namespace

namespace {

TEST_F(NoTrayHost, HiddenRightAfterShowingStaysHidden) {
  WindowMode->TrayModeOn();
  MainForm->show();
  WindowMode->HideToTray();
  // The map request is on its way before the withdrawal: the manager may
  // show the window for a moment before it reads that. What must not be is
  // a window that stays or comes back.
  ASSERT_TRUE(QTest::qWaitFor([] { return !MappedByX(MainForm); }, 10000)) << "left mapped while in the tray";
  EXPECT_FALSE(QTest::qWaitFor([] { return MappedByX(MainForm); }, 2000)) << "mapped again while in the tray";
  WindowMode->TrayModeOff();
}

}  // namespace

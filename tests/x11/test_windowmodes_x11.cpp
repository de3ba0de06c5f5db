// What the window manager makes of the window modes, read back with the X
// tools a user would use (xwininfo, xprop).
#include <gtest/gtest.h>

#include <QProcess>
#include <QScreen>
#include <QRegularExpression>
#include <QTest>

#include "shell/MainWinFixture.h"
#include "shell/uWindowMode.h"
#include "widgets/IconButton.h"

using namespace mainwintest;

namespace {

// Pictures for a person to look at, when a folder is named.
void Shot(const char* Name) {
  const QString Folder = qEnvironmentVariable("LUMATRA_SHOTS");
  if (!Folder.isEmpty())
    MainForm->grab().save(Folder + QLatin1Char('/') + QLatin1String(Name) + QStringLiteral(".png"));
}

QString Run(const QString& Program, const QStringList& Args) {
  QProcess P;
  P.start(Program, Args);
  if (!P.waitForFinished(10000)) return {};
  return QString::fromLocal8Bit(P.readAllStandardOutput());
}

// The client window's place and size as the X server has them.
QRect XGeometry(const QWidget* W) {
  const QString Out = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(W->winId())});
  auto Field = [&Out](const char* Name) {
    const QRegularExpression Re(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(Name)));
    return Re.match(Out).captured(1).toInt();
  };
  return {Field("Absolute upper-left X"), Field("Absolute upper-left Y"), Field("Width"), Field("Height")};
}

bool SkipsTaskbarByXprop(const QWidget* W) {
  return Run(QStringLiteral("xprop"),
             {QStringLiteral("-id"), QString::number(W->winId()), QStringLiteral("_NET_WM_STATE")})
      .contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"));
}

// The window manager answers in its own time; on a busy machine that can
// be long: the bound only stops a hang.
template <class F>
bool Eventually(F Done) {
  return QTest::qWaitFor(Done, 30000);
}

class WindowManager : public MainWinEnv {
 protected:
  void SetUp() override {
    MainWinEnv::SetUp();
    MainForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm, 10000));
    // The previous test's window took the focus with it; until the manager
    // focuses this one, a late "application inactive" would hide a window
    // in tray mode.
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm, 10000));
  }
};

}  // namespace

TEST_F(WindowManager, FullScreenCoversTheScreenAndLeavingRestoresTheWindow) {
  const QRect Screen = MainForm->screen()->geometry();
  ASSERT_EQ(Screen.size(), QSize(1280, 1024));
  EXPECT_TRUE(
      Eventually([] { return XGeometry(MainForm).size() == QSize(TMainForm::DesignWidth, TMainForm::DesignHeight); }));
  TCmdArgs::Args = {"-fullscreen"};
  TCmdArgs::Proceed();
  EXPECT_EQ(WindowMode->Mode, TWindowMode::wmFullScreen);
  EXPECT_TRUE(Eventually([&] { return XGeometry(MainForm) == Screen; })) << XGeometry(MainForm).width();
  Shot("x11-fullscreen");
  QTest::mouseClick(MainForm->ButtonStopFullScreen, Qt::LeftButton);
  EXPECT_EQ(WindowMode->Mode, TWindowMode::wmNormal);
  EXPECT_TRUE(
      Eventually([] { return XGeometry(MainForm).size() == QSize(TMainForm::DesignWidth, TMainForm::DesignHeight); }));
}

TEST_F(WindowManager, FullWindowShowsNoTopPanel) {
  TCmdArgs::Args = {"-fullwindow"};
  TCmdArgs::Proceed();
  EXPECT_EQ(WindowMode->Mode, TWindowMode::wmFullWindow);
  EXPECT_FALSE(MainForm->Menue->isVisible());
  EXPECT_TRUE(MainForm->FullWindowMenu->isVisible());
  Shot("x11-fullwindow");
}

TEST_F(WindowManager, TrayModeKeepsTheWindowOutOfTheTaskBar) {
  EXPECT_FALSE(SkipsTaskbarByXprop(MainForm));
  WindowMode->TrayModeOn();
  EXPECT_TRUE(Eventually([] { return SkipsTaskbarByXprop(MainForm); }));
  EXPECT_TRUE(SkipsTaskbar(MainForm));
  // Hidden to the tray and shown again at once (the manager withdraws the
  // window in its own time): still out of the task bar.
  WindowMode->HideToTray();
  WindowMode->ShowFromTray();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm, 10000));
  EXPECT_TRUE(Eventually([] { return SkipsTaskbarByXprop(MainForm); }));
  // Full screen is refused in tray mode.
  WindowMode->FullScreen();
  EXPECT_EQ(WindowMode->Mode, TWindowMode::wmNormal);
  WindowMode->TrayModeOff();
  EXPECT_TRUE(Eventually([] { return !SkipsTaskbarByXprop(MainForm); }));
}

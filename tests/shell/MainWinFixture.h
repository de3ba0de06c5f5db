#pragma once
// The real main window after the real start-up, with its settings file in a
// temporary folder, and a pseudo-terminal pair as the serial device its
// port connects to.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "common/pty_pair.h"
#include "core/uFileLoader.h"
#include "core/uSettingLoader.h"
#include "core/uTerminal.h"
#include "ports/uComPort.h"
#include "ports/uLXPorts.h"
#include "shell/uCmdArgs.h"
#include "shell/uEmbeddedModalFormManager.h"
#include "shell/uFileHandling.h"
#include "shell/uGlobal.h"
#include "shell/uMainForm.h"
#include "shell/uRunSheet.h"
#include "shell/uSheet.h"
#include "shell/uSheetSelect.h"
#include "widgets/uTabBar.h"

namespace mainwintest {

// The title as the window system shows it: Qt adds the application's display
// name to every title that does not end with it.
inline QString ShownTitle(const QWidget* W) {
  const QString Title = W->windowTitle();
  const QString Name = QGuiApplication::applicationDisplayName();
  if (Name.isEmpty() || Title.endsWith(Name)) return Title;
  return Title + QStringLiteral(" \u2014 ") + Name;
}

// Answers every simple message box that opens while it lives and keeps its
// text and its title.
class TBoxAnswerer {
 public:
  TBoxAnswerer() {
    Timer.setInterval(5);
    QObject::connect(&Timer, &QTimer::timeout, [this] {
      if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Texts << Box->text();
        Titles << ShownTitle(Box);
        Box->accept();
      }
    });
    Timer.start();
  }
  QStringList Texts;
  QStringList Titles;

 private:
  QTimer Timer;
};

inline std::string ReadFile(const QString& Path) {
  QFile F(Path);
  if (!F.open(QIODevice::ReadOnly)) return {};
  return F.readAll().toStdString();
}

inline bool WriteFile(const QString& Path, const std::string& Text) {
  QFile F(Path);
  if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return F.write(Text.data(), qint64(Text.size())) == qint64(Text.size());
}

// Runs Show (which waits) while a timer acts on the embedded dialog once it
// is up.
inline void WhileDialogUp(const std::function<void()>& Action, const std::function<void()>& Show) {
  QTimer Timer;
  Timer.setInterval(5);
  int Ticks = 0;
  QObject::connect(&Timer, &QTimer::timeout, [&] {
    if (!EmbeddedModalFormManager->Waiting()) return;
    if (++Ticks == 2) Action();
    if (Ticks == 500) EmbeddedModalFormManager->Close();  // a fault must not hang the run
  });
  Timer.start();
  Show();
}

class MainWinEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    QApplication::setQuitOnLastWindowClosed(false);
    ASSERT_TRUE(Dir.isValid());
    TSettingLoad::ProgramFolder = Path("").toStdString();
    TSettingLoad::ConfigFolder = Path("config").toStdString();
    TCmdArgs::Args.clear();
    // Whatever the last test left: the start-up itself has to set it.
    signal(SIGXFSZ, SIG_DFL);
    Window = std::make_unique<TMainForm>();
    TGlobal::GlobalInit();
  }

  void TearDown() override {
    TGlobal::Done(std::move(Window));
    TSettingLoad::ProgramFolder.clear();
    TSettingLoad::ConfigFolder.clear();
    TCmdArgs::Args.clear();
  }

  QString Path(const QString& Name) const { return Dir.path() + QLatin1Char('/') + Name; }
  std::string PathStd(const QString& Name) const { return Path(Name).toStdString(); }
  // The temporary folder as a project folder: with its separator.
  std::string Folder() const { return Dir.path().toStdString() + "/"; }
  QString SettingsFile() const { return Path(QString::fromLatin1(sSettingsFileName.data())); }

  // The page form shown in the page area (the run sheet for Run and Edit).
  static QWidget* ShownPage() {
    QWidget* Shown = nullptr;
    for (QWidget* W :
         {static_cast<QWidget*>(RunSheet), TerminalSheet, ConsoleSheet, static_cast<QWidget*>(InterfaceSheet)})
      if (!W->isHidden()) {
        if (Shown) return nullptr;  // two at once is a fault
        Shown = W;
      }
    return Shown;
  }

  static TComPort* FirstComPort() {
    return TLXPort::PortList.empty() ? nullptr : dynamic_cast<TComPort*>(TLXPort::PortList.front());
  }

  // Points the project's serial port at the pseudo-terminal and connects
  // from the Run page.
  void ConnectToPty() {
    ASSERT_FALSE(Pty.SlavePath().empty());
    TComPort* Port = FirstComPort();
    ASSERT_NE(Port, nullptr);
    Port->PortName = Pty.SlavePath();
    TabBar->SelectTab(TSheetSelect::PageRun);
    Terminal->Connect();
    ASSERT_TRUE(Terminal->Connected.load());
  }

  QTemporaryDir Dir;
  std::unique_ptr<TMainForm> Window;
  PtyPair Pty;
};

}  // namespace mainwintest

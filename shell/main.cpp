#include <QApplication>
#include <QFile>
#include <QTimer>
#include <memory>

#include "core/uFileAccess.h"
#include "shell/uCloseSignals.h"
#include "shell/uCmdArgs.h"
#include "shell/uFileHandling.h"
#include "shell/uGlobal.h"
#include "shell/uMainForm.h"

namespace {

// For tools/screenshot.sh: with LUMATRA_SCREENSHOT set to a file name, the
// window saves its picture there once it has been up for
// LUMATRA_SCREENSHOT_DELAY milliseconds (default 1500) and then closes.
void ArmScreenshot() {
  const QString File = qEnvironmentVariable("LUMATRA_SCREENSHOT");
  if (File.isEmpty()) return;
  bool OK = false;
  int Delay = qEnvironmentVariableIntValue("LUMATRA_SCREENSHOT_DELAY", &OK);
  if (!OK || Delay < 0) Delay = 1500;
  QTimer::singleShot(Delay, MainForm, [File] {
    QFile Out;
    if (!TFileAccess::OpenForWriting(Out, File.toStdString(), false) || !MainForm->grab().save(&Out, "PNG") ||
        !Out.flush())
      qWarning("screenshot: cannot write %s", qPrintable(File));
    MainForm->close();
  });
}

// A signal closes the program as its window's close does (the ports
// disconnected, the recordings completed, the settings file written), and
// the program ends with status 0.
void CloseOnSignal() {
  static bool Closing = false;
  // A further signal while closing changes nothing.
  if (Closing) return;
  Closing = true;
  // A signal that came during the start-up: the start-up finishes first, so
  // that the settings file is read before it is written back.
  if (TGlobal::SecondInitPending()) TGlobal::SecondInit();
  if (MainForm) MainForm->close();
  // Every event loop ends, a dialog's own one too, also when the window was
  // hidden in the tray before and its close alone might end none.
  QCoreApplication::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything else: a signal from here on waits until the window can close.
  TCloseSignals::Catch();
  QApplication App(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(sAppTitle));
  for (int I = 1; I < argc; ++I) TCmdArgs::Args.emplace_back(argv[I]);

  auto Window = std::make_unique<TMainForm>();
  TGlobal::GlobalInit();
  // Shown normal and minimised at the first idle moment, the window would
  // flash up on the desktop first.
  MainForm->setWindowState(TCmdArgs::WindowState());
  MainForm->show();
  ArmScreenshot();
  TCloseSignals::Listen(&App, CloseOnSignal);
  const int Result = App.exec();
  TGlobal::Done(std::move(Window));
  return Result;
}

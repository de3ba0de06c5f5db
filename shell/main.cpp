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

}  // namespace

int main(int argc, char** argv) {
  // Before anything else: a signal from here on asks for the close at once
  // (the start-up then starts nothing) and is carried out once the window
  // can close.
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
  TCloseSignals::Listen(&App, TGlobal::CloseOnSignal);
  const int Result = TGlobal::Exec();
  TGlobal::Done(std::move(Window));
  return Result;
}

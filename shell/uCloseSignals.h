#pragma once
#include <functional>

class QObject;

// SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C in the terminal the program was
// started from, that terminal or the session ending) close the program as
// its window's close does. The signal handler only asks for the close
// (TCloseRequest) and writes a byte into a pipe; the GUI thread reads the
// pipe through a socket notifier and does the closing in its event loop.
class TCloseSignals {
 public:
  // First thing in main(): the three signals are caught from here on. One
  // that is ignored at start stays ignored (nohup leaves SIGHUP so, a shell
  // SIGINT for a program it starts in the background). A signal that comes
  // before Listen waits in the pipe. False when no pipe could be made; the
  // signals then keep their default action. A further call catches them
  // again in the same pipe.
  static bool Catch();
  // Once the application object exists: OnSignal runs on the GUI thread,
  // in the event loop, once for the signals that came since it last ran.
  // The notifier belongs to Owner.
  static void Listen(QObject* Owner, std::function<void()> OnSignal);
};

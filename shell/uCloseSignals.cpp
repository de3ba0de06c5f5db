#include "shell/uCloseSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>
#include <cerrno>

#include "core/uCloseRequest.h"

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Set once by Catch before any signal is caught; then only read (the write
// end by the handler on whichever thread the signal lands, the read end by
// the GUI thread).
int Pipe[2] = {-1, -1};

void WakeGuiThread(int) {
  const int Saved = errno;
  // At once, before the GUI thread reads the pipe: a wait it is in (a
  // connect) ends, and a start-up step not yet begun starts nothing.
  TCloseRequest::Ask();
  const char Byte = 1;
  // A full pipe already holds a wake-up: losing this one loses nothing.
  [[maybe_unused]] const ssize_t N = ::write(Pipe[1], &Byte, 1);
  errno = Saved;
}

}  // namespace

bool TCloseSignals::Catch() {
  if (Pipe[0] < 0 && ::pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    Pipe[0] = Pipe[1] = -1;
    return false;
  }
  struct sigaction Act {};
  Act.sa_handler = WakeGuiThread;
  sigemptyset(&Act.sa_mask);
  for (int S : kSignals) sigaddset(&Act.sa_mask, S);
  Act.sa_flags = SA_RESTART;
  for (int S : kSignals) {
    struct sigaction Old {};
    if (::sigaction(S, nullptr, &Old) == 0 && Old.sa_handler == SIG_IGN) continue;
    ::sigaction(S, &Act, nullptr);
  }
  return true;
}

void TCloseSignals::Listen(QObject* Owner, std::function<void()> OnSignal) {
  if (Pipe[0] < 0) return;
  auto* Notifier = new QSocketNotifier(Pipe[0], QSocketNotifier::Read, Owner);
  QObject::connect(Notifier, &QSocketNotifier::activated, Owner, [Handler = std::move(OnSignal)] {
    char Bytes[64];
    while (::read(Pipe[0], Bytes, sizeof Bytes) > 0) {
    }
    Handler();
  });
}

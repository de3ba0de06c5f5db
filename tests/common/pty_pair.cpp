/*
 * Opens a pseudo-terminal in raw mode and plays the far end of the line through its master. The
 * constructor prepares both descriptors; Write and Read then work on the non-blocking master and
 * use poll for their waits.
 */
#include "common/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>

PtyPair::PtyPair() {
  if (openpty(&Master, &Slave, nullptr, nullptr, nullptr) != 0) return;
  char name[256];
  if (ttyname_r(Slave, name, sizeof(name)) == 0) Path.assign(name, strnlen(name, sizeof(name)));
  termios tio{};
  tcgetattr(Master, &tio);
  // Raw mode passes bytes unchanged, without echo or newline translation.
  cfmakeraw(&tio);
  tcsetattr(Master, TCSANOW, &tio);
  fcntl(Master, F_SETFL, fcntl(Master, F_GETFL) | O_NONBLOCK);
  fcntl(Master, F_SETFD, FD_CLOEXEC);
  fcntl(Slave, F_SETFD, FD_CLOEXEC);
}

PtyPair::~PtyPair() {
  CloseMaster();
  if (Slave >= 0) close(Slave);
}

void PtyPair::Write(std::string_view Bytes) {
  size_t done = 0;
  while (done < Bytes.size()) {
    const ssize_t n = write(Master, Bytes.data() + done, Bytes.size() - done);
    if (n > 0) {
      done += size_t(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      // The terminal's buffer is full or a signal came: wait up to 100 ms, then try the rest
      // again.
      pollfd p{Master, POLLOUT, 0};
      poll(&p, 1, 100);
    } else {
      return;
    }
  }
}

std::string PtyPair::Read(size_t Count, int TimeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs);
  std::string got;
  while (got.size() < Count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd p{Master, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check, which ends the loop.
    if (poll(&p, 1, int(left.count())) <= 0) continue;
    char buf[4096];
    // Asks for no more than is missing, so later bytes stay for the next Read.
    const ssize_t n = read(Master, buf, std::min(sizeof(buf), Count - got.size()));
    if (n > 0)
      got.append(buf, size_t(n));
    else if (n == 0 || (errno != EAGAIN && errno != EINTR))
      break;
  }
  return got;
}

void PtyPair::CloseMaster() {
  if (Master >= 0) close(Master);
  // Keeps the destructor from closing the descriptor again after an explicit call.
  Master = -1;
}

/*
 * Sends a text over TCP against one deadline for the whole text. It first sends without blocking
 * and polls for room only when the socket takes nothing more.
 */
#include "ports/uSendWithin.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace {

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int SendWithin(TTCPBlockSocket& Socket, std::string_view Text, int TimeoutMs) {
  const long long Deadline = NowMs() + std::max(0, TimeoutMs);
  const char* P = Text.data();
  std::size_t Left = Text.size();
  while (Left > 0) {
    if (Socket.IsShutdown()) return SockAborted;
    const int H = Socket.Handle();
    if (H < 0) return EBADF;
    // MSG_NOSIGNAL turns a broken connection into an error instead of SIGPIPE; MSG_DONTWAIT
    // affects this call alone, not a receive on the same socket.
    const ssize_t N = ::send(H, P, Left, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (N > 0) {
      P += N;
      Left -= std::size_t(N);
      continue;
    }
    if (N < 0 && errno == EINTR) continue;
    if (N < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return Socket.IsShutdown() ? SockAborted : errno;
    const long long Wait = Deadline - NowMs();
    // Checked only after a send found no room, so a time-out of 0 still sends what fits at once.
    if (Wait <= 0) return SockTimeout;
    pollfd Ready{H, POLLOUT, 0};
    if (::poll(&Ready, 1, int(Wait)) < 0 && errno != EINTR) return errno;
  }
  return SockNoError;
}

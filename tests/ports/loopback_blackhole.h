/*
 * Fills a loopback listener's accept queue by opening connections that nobody accepts, until one
 * stays pending. Ready tells whether that point was reached, and the descriptors stay open until
 * destruction to keep the queue full.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

// A loopback listener whose accept queue is full, so further connection
// attempts get no answer: the nearest thing to an unreachable peer on loopback.
struct TBlackhole {
  int Listener = -1;
  std::vector<int> Fillers;
  std::string Port;
  bool Ready = false;

  TBlackhole() {
    Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in Sin{};
    Sin.sin_family = AF_INET;
    Sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t Len = sizeof Sin;
    // Port 0 lets the kernel choose a free port, which getsockname then writes back into Sin.
    if (::bind(Listener, reinterpret_cast<sockaddr*>(&Sin), Len) < 0 || ::listen(Listener, 0) < 0 ||
        ::getsockname(Listener, reinterpret_cast<sockaddr*>(&Sin), &Len) < 0)
      return;
    Port = std::to_string(ntohs(Sin.sin_port));
    for (int I = 0; I < 64 && !Ready; ++I) {
      const int S = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      Fillers.push_back(S);
      if (::connect(S, reinterpret_cast<sockaddr*>(&Sin), sizeof Sin) == 0) continue;
      if (errno != EINPROGRESS) break;
      pollfd P{S, POLLOUT, 0};
      // A poll result of 0 means the connection was still pending after 300 ms; any other result
      // leads to another filler, up to 64.
      Ready = ::poll(&P, 1, 300) == 0;
    }
  }
  ~TBlackhole() {
    for (int S : Fillers) ::close(S);
    if (Listener >= 0) ::close(Listener);
  }
};

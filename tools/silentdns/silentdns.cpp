// Runs a program where every host name is asked of a name server that takes
// the query and never answers:
//
//   lumatra_silentdns [-o "RESOLVER OPTIONS"] PROGRAM [ARGUMENT...]
//
// The program runs in mount and network namespaces of its own (and a user
// namespace when not run as root): /etc/resolv.conf names only 127.0.0.1,
// with the options given ("timeout:30 attempts:5", say; else the resolver's
// own), /etc/hosts knows only localhost, /etc/nsswitch.conf asks the files,
// then DNS, and 127.0.0.1 port 53 reads every query over UDP and TCP and
// never answers. The rest of the system is untouched.
//
// Prints "silentdns: ready" once set up, "silentdns: asked NAME" for every
// query, and "silentdns: SIGNAL ... ended N ms after it" for each signal it
// passed on (SIGTERM, SIGINT and SIGHUP go to the program). Ends with the
// program's exit status, 128 + the signal's number when a signal ended it,
// and 77 when no namespace can be made here (a container that forbids it).
#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "query_name.h"

namespace {

constexpr int Unavailable = 77;
constexpr const char* Name = "silentdns";

[[noreturn]] void GiveUp(const std::string& What) {
  std::fprintf(stderr, "%s: %s: %s\n", Name, What.c_str(), std::strerror(errno));
  std::exit(Unavailable);
}

void Say(const std::string& Line) {
  std::printf("%s: %s\n", Name, Line.c_str());
  std::fflush(stdout);
}

long long NowMs() {
  timespec T{};
  clock_gettime(CLOCK_MONOTONIC, &T);
  return T.tv_sec * 1000LL + T.tv_nsec / 1000000;
}

bool WriteText(const std::string& Path, const std::string& Text) {
  std::ofstream F(Path, std::ios::binary | std::ios::trunc);
  return F.write(Text.data(), std::streamsize(Text.size())) && F.flush();
}

std::string ReadText(const std::string& Path) {
  std::ifstream F(Path, std::ios::binary);
  std::ostringstream S;
  S << F.rdbuf();
  return S.str();
}

// As root: mount and network namespaces; otherwise a user namespace with
// them, where this user is root.
bool EnterNamespaces() {
  if (::unshare(CLONE_NEWNS | CLONE_NEWNET) == 0) return true;
  const uid_t Uid = ::getuid();
  const gid_t Gid = ::getgid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET) != 0) return false;
  return WriteText("/proc/self/setgroups", "deny") &&
         WriteText("/proc/self/uid_map", "0 " + std::to_string(Uid) + " 1") &&
         WriteText("/proc/self/gid_map", "0 " + std::to_string(Gid) + " 1");
}

// The system's nsswitch.conf with hosts asked of the files and DNS only
// (no cache daemon, no local resolver service).
std::string Nsswitch() {
  std::istringstream In(ReadText("/etc/nsswitch.conf"));
  std::string Out, Line;
  while (std::getline(In, Line))
    if (Line.rfind("hosts:", 0) != 0) Out += Line + "\n";
  return Out + "hosts: files dns\n";
}

void ReplaceFiles(const std::string& Options) {
  // Nothing of what follows reaches the system's own mounts.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) GiveUp("private mounts");
  char Dir[] = "/tmp/silentdns.XXXXXX";
  if (!::mkdtemp(Dir)) GiveUp("temporary folder");
  const std::string Resolv =
      std::string("nameserver 127.0.0.1\n") + (Options.empty() ? "" : "options " + Options + "\n");
  const struct {
    const char* Name;
    std::string Text;
  } Files[] = {
      {"resolv.conf", Resolv},
      {"hosts", "127.0.0.1\tlocalhost\n::1\tlocalhost\n"},
      {"nsswitch.conf", Nsswitch()},
  };
  for (const auto& F : Files) {
    const std::string Source = std::string(Dir) + "/" + F.Name;
    const std::string Target = std::string("/etc/") + F.Name;
    if (!WriteText(Source, F.Text)) GiveUp(Source);
    if (::mount(Source.c_str(), Target.c_str(), nullptr, MS_BIND, nullptr) != 0) GiveUp("mount over " + Target);
    ::unlink(Source.c_str());
  }
  ::rmdir(Dir);
  // The C library's cache daemon would answer from the system's own view.
  for (const char* Nscd : {"/var/run/nscd", "/run/nscd"}) {
    struct stat St {};
    if (::stat(Nscd, &St) == 0 && S_ISDIR(St.st_mode)) (void)::mount("tmpfs", Nscd, "tmpfs", 0, "size=4k");
  }
}

void LoopbackUp() {
  const int S = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq R{};
  std::strncpy(R.ifr_name, "lo", IFNAMSIZ - 1);
  if (S < 0 || ::ioctl(S, SIOCGIFFLAGS, &R) != 0) GiveUp("loopback");
  R.ifr_flags = short(R.ifr_flags | IFF_UP);
  if (::ioctl(S, SIOCSIFFLAGS, &R) != 0) GiveUp("loopback up");
  ::close(S);
}

int NameServerSocket(int Type) {
  const int S = ::socket(AF_INET, Type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  const int On = 1;
  sockaddr_in Sin{};
  Sin.sin_family = AF_INET;
  Sin.sin_port = htons(53);
  Sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (S < 0 || ::setsockopt(S, SOL_SOCKET, SO_REUSEADDR, &On, sizeof On) != 0 ||
      ::bind(S, reinterpret_cast<sockaddr*>(&Sin), sizeof Sin) != 0 || (Type == SOCK_STREAM && ::listen(S, 16) != 0))
    GiveUp("name server socket");
  return S;
}

}  // namespace

int main(int Argc, char** Argv) {
  int First = 1;
  std::string Options;
  if (Argc > 2 && std::strcmp(Argv[1], "-o") == 0) {
    Options = Argv[2];
    First = 3;
  }
  if (First >= Argc) {
    std::fprintf(stderr, "usage: %s [-o \"RESOLVER OPTIONS\"] PROGRAM [ARGUMENT...]\n", Argv[0]);
    return 2;
  }
  if (!EnterNamespaces()) GiveUp("namespaces");
  ReplaceFiles(Options);
  LoopbackUp();
  const int Udp = NameServerSocket(SOCK_DGRAM);
  const int Tcp = NameServerSocket(SOCK_STREAM);

  // The signals come through a descriptor, the program gets them as they were.
  sigset_t Caught, Before;
  sigemptyset(&Caught);
  for (const int S : {SIGTERM, SIGINT, SIGHUP, SIGCHLD}) sigaddset(&Caught, S);
  if (::sigprocmask(SIG_BLOCK, &Caught, &Before) != 0) GiveUp("signal mask");
  const int Signals = ::signalfd(-1, &Caught, SFD_CLOEXEC);
  if (Signals < 0) GiveUp("signal descriptor");
  Say("ready");

  const pid_t Child = ::fork();
  if (Child < 0) GiveUp("fork");
  if (Child == 0) {
    // Ends with this tool, also when it is killed.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::sigprocmask(SIG_SETMASK, &Before, nullptr);
    ::execvp(Argv[First], Argv + First);
    std::fprintf(stderr, "%s: %s: %s\n", Name, Argv[First], std::strerror(errno));
    std::_Exit(127);
  }

  std::vector<pollfd> Watched = {{Signals, POLLIN, 0}, {Udp, POLLIN, 0}, {Tcp, POLLIN, 0}};
  std::vector<std::string> Streams;               // what each TCP connection sent, by Watched index - 3
  std::vector<std::pair<int, long long>> Passed;  // signals passed on, and when
  for (;;) {
    if (::poll(Watched.data(), Watched.size(), -1) < 0 && errno != EINTR) GiveUp("poll");
    if (Watched[0].revents & POLLIN) {
      signalfd_siginfo Info{};
      if (::read(Signals, &Info, sizeof Info) == sizeof Info && Info.ssi_signo != SIGCHLD) {
        Passed.emplace_back(int(Info.ssi_signo), NowMs());
        ::kill(Child, int(Info.ssi_signo));
      }
      int Status = 0;
      if (::waitpid(Child, &Status, WNOHANG) == Child) {
        for (const auto& [Sig, At] : Passed)
          Say(std::string(strsignal(Sig)) + ": the program ended " + std::to_string(NowMs() - At) + " ms after it");
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
      }
    }
    if (Watched[1].revents & POLLIN) {
      unsigned char Query[4096];
      const ssize_t N = ::recv(Udp, Query, sizeof Query, 0);
      if (N > 0) Say("asked " + DnsQueryName(Query, std::size_t(N)));
    }
    if (Watched[2].revents & POLLIN) {
      const int C = ::accept4(Tcp, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (C >= 0) {
        Watched.push_back({C, POLLIN, 0});
        Streams.emplace_back();
      }
    }
    for (std::size_t I = 3; I < Watched.size(); ++I) {
      if (!(Watched[I].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char Buf[4096];
      const ssize_t N = ::recv(Watched[I].fd, Buf, sizeof Buf, 0);
      std::string& Stream = Streams[I - 3];
      if (N > 0 && Stream.size() < 65536) Stream.append(Buf, std::size_t(N));
      // Each query over TCP comes after its length in two bytes.
      while (Stream.size() >= 2) {
        const std::size_t Length =
            std::size_t(static_cast<unsigned char>(Stream[0])) << 8 | static_cast<unsigned char>(Stream[1]);
        if (Stream.size() < 2 + Length) break;
        Say("asked " + DnsQueryName(reinterpret_cast<const unsigned char*>(Stream.data()) + 2, Length));
        Stream.erase(0, 2 + Length);
      }
      if (N == 0 || (N < 0 && errno != EAGAIN && errno != EINTR)) {
        ::close(Watched[I].fd);
        Watched.erase(Watched.begin() + std::ptrdiff_t(I));
        Streams.erase(Streams.begin() + std::ptrdiff_t(I - 3));
        --I;
      }
    }
  }
}

#include "ports/uTCPServerPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "core/uCloseRequest.h"
#include "core/uDataLossNotify.h"
#include "core/uHook.h"
#include "core/uResString.h"
#include "ports/uNetReceive.h"

using uTCPServerPort::TTCPClient;

namespace {

constexpr uint64_t ListenerId = 0;
constexpr uint64_t WakeId = 1;
constexpr std::size_t ReadChunk = 65536;
constexpr int EventBatch = 256;

long long ServerClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool Watch(int Poll, int Op, int Handle, uint64_t Id, uint32_t Events) {
  epoll_event Ev{};
  Ev.events = Events;
  Ev.data.u64 = Id;
  return ::epoll_ctl(Poll, Op, Handle, &Ev) == 0;
}

// Any handle serves as the reserve: a copy of one the loop holds anyway.
int OpenReserve(int Like) { return ::fcntl(Like, F_DUPFD_CLOEXEC, 0); }

void CloseHandle(int& Handle) {
  if (Handle >= 0) ::close(Handle);
  Handle = -1;
}

// Sends what is left of Text after Done without waiting. SockNoError when
// all of it went, EAGAIN when the peer takes no more now, else the error.
int SendMore(TTCPClient& Client, std::string_view Text, std::size_t& Done) {
  while (Done < Text.size()) {
    if (Client.Dropped()) return SockAborted;
    const ssize_t N =
        ::send(Client.Socket.Handle(), Text.data() + Done, Text.size() - Done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (N > 0) {
      Done += std::size_t(N);
      continue;
    }
    if (N < 0 && errno == EINTR) continue;
    if (N < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return EAGAIN;
    return N < 0 ? errno : EPIPE;
  }
  return SockNoError;
}

}  // namespace

// ---------------------------------------------------------------- listener

TTCPScanner::TTCPScanner(TTCPServer* Owner) : Port(Owner) {}

TTCPScanner::~TTCPScanner() { Stop(); }

void TTCPScanner::Connect() {
  // Closing an accepted peer resets the connection at once. A host name is
  // looked up within a time-out; the program's end cuts the wait short.
  bool Ok = Socket.SetLinger(true, 0) &&
            Socket.BindListen(Port->LocalIP, Port->LocalPort,
                              Socket.WaitLimit(TBlockSocket::LookupTimeoutMs, TCloseRequest::Flag()));
  if (Ok) {
    Poll = ::epoll_create1(EPOLL_CLOEXEC);
    Wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    Reserve = Wake >= 0 ? OpenReserve(Wake) : -1;
    Ok = Poll >= 0 && Wake >= 0 && Watch(Poll, EPOLL_CTL_ADD, Socket.Handle(), ListenerId, EPOLLIN) &&
         Watch(Poll, EPOLL_CTL_ADD, Wake, WakeId, EPOLLIN);
  }
  Limit = Port->ClientLimit > 0 ? Port->ClientLimit : TTCPServer::DefaultClientLimit();
  WaitEvents = Port->WaitEvents;
  Port->Connected.store(Ok);
}

void TTCPScanner::Start() {
  if (Worker.joinable() || StopFlag.load() || Poll < 0) return;
  Worker = std::thread([this] { Execute(); });
}

void TTCPScanner::Stop() {
  StopFlag.store(true);
  if (Wake >= 0) {
    const uint64_t One = 1;
    (void)!::write(Wake, &One, sizeof One);
  }
  if (Worker.joinable()) Worker.join();
  Socket.Abort();
  CloseHandle(Poll);
  CloseHandle(Wake);
  CloseHandle(Reserve);
  Port->Connected.store(false);
}

void TTCPScanner::Execute() {
  std::vector<epoll_event> Events(EventBatch);
  Buffer.resize(ReadChunk);
  while (!StopFlag.load(std::memory_order_relaxed)) {
    int Timeout = -1;
    if (AcceptResumeMs >= 0) {
      const long long Left = AcceptResumeMs - ServerClockMs();
      if (Left <= 0) {
        AcceptResumeMs = -1;
        Watch(Poll, EPOLL_CTL_MOD, Socket.Handle(), ListenerId, EPOLLIN);
      } else {
        Timeout = int(Left);
      }
    }
    const int N = WaitEvents(Poll, Events.data(), int(Events.size()), Timeout);
    if (N < 0) {
      const int Error = errno;
      if (Error == EINTR) continue;
      // Short of memory, as an accept can be: rest and wait again.
      if (Error == ENOMEM || Error == ENOBUFS) {
        PauseWait();
        continue;
      }
      // The set itself is broken: no peer would be heard again. The port
      // fails, so the connection check closes it and tells the user.
      WaitFailed.store(true);
      break;
    }
    for (int I = 0; I < N && !StopFlag.load(std::memory_order_relaxed); ++I) {
      const uint64_t Id = Events[std::size_t(I)].data.u64;
      if (Id == ListenerId) {
        AcceptPending();
      } else if (Id != WakeId) {
        // A peer removed earlier in this batch is no longer found.
        const auto Found = ById.find(Id);
        if (Found != ById.end()) Receive(Found->second);
      }
    }
  }
  for (const auto& Client : ByIdle) {
    Client->Drop();
    ReceiveEnded(*Port);
  }
  ById.clear();
  ByIdle.clear();
  Port->DropClients();
  ReceiveEnded(*Port);
}

void TTCPScanner::AcceptPending() {
  bool JustFreed = false;
  for (int I = 0; I < AcceptBatch; ++I) {
    const int Handle = ::accept4(Socket.Handle(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (Handle >= 0) {
      JustFreed = false;
      Admit(Handle);
      continue;
    }
    switch (errno) {
      case EAGAIN:
#if EWOULDBLOCK != EAGAIN
      case EWOULDBLOCK:
#endif
        return;
      case EMFILE:
      case ENFILE:
      case ENOBUFS:
      case ENOMEM:
        // The system wants the new handle before it looks at the backlog:
        // this says nothing about whether a connection waits.
        if (!ConnectionWaiting()) return;
        // Out of handles or memory: the longest-idle peer gives up its own,
        // once per connection; when that does not help, refuse this one.
        if (!JustFreed && DropLongestIdle()) {
          JustFreed = true;
          continue;
        }
        RefuseOne();
        return;
      case EINTR:
      case ECONNABORTED:
      case EPROTO:
      case EPERM:
      case ENETDOWN:
      case ENOPROTOOPT:
      case EHOSTDOWN:
      case ENONET:
      case EHOSTUNREACH:
      case EOPNOTSUPP:
      case ENETUNREACH: continue;  // that connection is gone; the next one may be fine
      default: PauseAccept(); return;
    }
  }
}

bool TTCPScanner::ConnectionWaiting() {
  pollfd Listener{Socket.Handle(), POLLIN, 0};
  return ::poll(&Listener, 1, 0) > 0 && (Listener.revents & POLLIN) != 0;
}

void TTCPScanner::Admit(int Handle) {
  if (ByIdle.size() >= Limit) DropLongestIdle();
  auto Client = std::make_shared<TTCPClient>(Handle);
  Client->Id = NextId++;
  // On failure the client's socket closes the handle: the peer gets a reset.
  if (!Watch(Poll, EPOLL_CTL_ADD, Handle, Client->Id, EPOLLIN | EPOLLRDHUP)) return;
  ById.emplace(Client->Id, ByIdle.insert(ByIdle.end(), Client));
  Port->AddClient(Client);
}

void TTCPScanner::RefuseOne() {
  if (Reserve < 0) Reserve = OpenReserve(Wake);
  if (Reserve >= 0) {
    CloseHandle(Reserve);
    const int Handle = ::accept4(Socket.Handle(), nullptr, nullptr, SOCK_CLOEXEC);
    // Turning the connection's handle into the new reserve closes the
    // connection (zero linger: the peer gets a reset) without the handle
    // being free for a moment, when another thread could take it.
    if (Handle >= 0) Reserve = ::dup3(Wake, Handle, O_CLOEXEC);
    if (Reserve >= 0) return;
    if (Handle >= 0) ::close(Handle);
  }
  PauseAccept();
}

void TTCPScanner::PauseAccept() {
  // Nothing to accept with: rest instead of waking at once again.
  Watch(Poll, EPOLL_CTL_MOD, Socket.Handle(), ListenerId, 0);
  AcceptResumeMs = ServerClockMs() + AcceptPauseMs;
}

void TTCPScanner::PauseWait() {
  pollfd Stopped{Wake, POLLIN, 0};
  (void)::poll(&Stopped, 1, AcceptPauseMs);
}

void TTCPScanner::Receive(TIdleOrder::iterator It) {
  TTCPClient& Client = **It;
  if (Client.Dropped()) {
    Remove(It);
    return;
  }
  const ssize_t N = ::recv(Client.Socket.Handle(), Buffer.data(), Buffer.size(), MSG_DONTWAIT);
  if (N > 0) {
    ByIdle.splice(ByIdle.end(), ByIdle, It);
    ReceiveStream(*Port, Client.Framer, std::string_view(Buffer.data(), std::size_t(N)));
    return;
  }
  if (N < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  // The peer closed or reset the connection.
  Remove(It);
}

bool TTCPScanner::DropLongestIdle() {
  if (ByIdle.empty()) return false;
  Remove(ByIdle.begin());
  return true;
}

void TTCPScanner::Remove(TIdleOrder::iterator It) {
  const TClientRef Client = *It;
  ::epoll_ctl(Poll, EPOLL_CTL_DEL, Client->Socket.Handle(), nullptr);
  ById.erase(Client->Id);
  ByIdle.erase(It);
  Client->Drop();
  Port->RemoveClient(Client.get());
  ReceiveEnded(*Port);
  // The handle closes here, or when a send still waiting on it lets go.
}

// ---------------------------------------------------------------- port

TTCPServer::TTCPServer() {
  Section = TFileLoad::SetNamed(TCPServerSectionName);
  CallIfSet(Hooks.CreateBox, *this);
}

TTCPServer::~TTCPServer() {
  CallIfSet(Hooks.FreeBox, *this);
  Disconnect();
}

void TTCPServer::RegisterSection() {
  TFLSet::Create(TCPServerSectionName, [] { return static_cast<TFLObject*>(TTCPServer::NewPort()); });
  AddDisabledEntry();
  TFLEString::Create("ip")->Bind<TTCPServer>(&TTCPServer::GetLocalIP, &TTCPServer::SetLocalIP);
  TFLEString::Create("port")->Bind<TTCPServer>(&TTCPServer::GetLocalPort, &TTCPServer::SetLocalPort);
  AddFilterEntries();
}

std::vector<std::string> TTCPServer::ListLocalAddresses() { return ::ListLocalAddresses(); }

std::size_t TTCPServer::DefaultClientLimit() {
  // Half the handles stay for the rest of the program (files, other ports).
  rlimit Files{};
  if (::getrlimit(RLIMIT_NOFILE, &Files) != 0 || Files.rlim_cur == RLIM_INFINITY) return MaxClients;
  return std::clamp<std::size_t>(std::size_t(Files.rlim_cur / 2), 1, MaxClients);
}

void TTCPServer::Connect() {
  if (Connected.load()) return;
  ConnectCutShort = false;
  if (!Scanner) {
    Scanner = std::make_unique<TTCPScanner>(this);
    Scanner->Connect();
    ConnectCutShort = !Connected.load() && Scanner->Socket.LastError() == SockAborted;
  }
  TLXPort::Connect();
}

void TTCPServer::Disconnect() {
  Connected.store(false);
  if (!Scanner) return;
  // Ends the loop, which drops every peer; a send still waiting sees that.
  Scanner->Stop();
  Scanner.reset();
  DropClients();
}

void TTCPServer::StartReceive() {
  if (Scanner && Connected.load()) Scanner->Start();
}

bool TTCPServer::HasFailed() { return Scanner && Scanner->Failed(); }

void TTCPServer::Send(const std::string& Text) {
  if (!Connected.load() || Text.empty()) return;
  struct TBehind {
    TClientRef Client;
    std::size_t Done;
  };
  std::lock_guard<std::mutex> Sending(SendLock);
  std::vector<TBehind> Behind;
  {
    std::lock_guard<std::mutex> Guard(ClientLock);
    for (const auto& Client : Clients) {
      if (Client->Dropped()) continue;
      std::size_t Done = 0;
      const int Error = SendMore(*Client, Text, Done);
      if (Error == EAGAIN)
        Behind.push_back({Client, Done});
      else if (Error != SockNoError)
        Client->Drop();
    }
  }
  // One wait for all the slow peers together, so that many of them cost one
  // time-out, not one each.
  const long long Deadline = ServerClockMs() + SendTimeoutMs;
  std::vector<pollfd> Ready;
  while (!Behind.empty()) {
    const long long Left = Deadline - ServerClockMs();
    if (Left <= 0) break;
    Ready.clear();
    for (const auto& B : Behind) Ready.push_back({B.Client->Socket.Handle(), POLLOUT, 0});
    const int R = ::poll(Ready.data(), Ready.size(), int(Left));
    if (R < 0 && errno != EINTR) break;
    if (R <= 0) continue;
    std::size_t Kept = 0;
    for (std::size_t I = 0; I < Behind.size(); ++I) {
      if (Ready[I].revents != 0) {
        // Room, a hang-up or an error: the send tells which.
        const int Error = SendMore(*Behind[I].Client, Text, Behind[I].Done);
        if (Error == SockNoError) continue;
        if (Error != EAGAIN) {
          Behind[I].Client->Drop();
          continue;
        }
      }
      if (Kept != I) Behind[Kept] = std::move(Behind[I]);
      ++Kept;
    }
    Behind.erase(Behind.begin() + std::ptrdiff_t(Kept), Behind.end());
  }
  // A peer that did not take the whole command in time is out of step: drop
  // it, so that it is never waited for again. The command is lost to it.
  for (const auto& B : Behind) {
    if (B.Client->Dropped()) continue;
    DataLossNotify.SetSendLoss(nullptr);
    B.Client->Drop();
  }
}

namespace {
// The port choice of the terminal page names the server by it.
TResString stcpserveron{"utcpserverport.stcpserveron", "TCP Server on "};
}  // namespace

std::string TTCPServer::GetDescription() { return stcpserveron.Str() + LocalIP + " /" + LocalPort; }

std::size_t TTCPServer::ClientCount() {
  std::lock_guard<std::mutex> Guard(ClientLock);
  return std::size_t(std::count_if(Clients.begin(), Clients.end(), [](const auto& C) { return !C->Dropped(); }));
}

TSocketAddress TTCPServer::ListenAddress() { return Scanner ? Scanner->Socket.LocalAddress() : TSocketAddress{}; }

void TTCPServer::AddClient(const TClientRef& Client) {
  std::lock_guard<std::mutex> Guard(ClientLock);
  Clients.push_back(Client);
}

void TTCPServer::RemoveClient(const TTCPClient* Client) {
  std::lock_guard<std::mutex> Guard(ClientLock);
  const auto Found = std::find_if(Clients.begin(), Clients.end(), [&](const auto& C) { return C.get() == Client; });
  if (Found != Clients.end()) Clients.erase(Found);
}

void TTCPServer::DropClients() {
  std::vector<TClientRef> All;
  {
    std::lock_guard<std::mutex> Guard(ClientLock);
    All.swap(Clients);
  }
  for (const auto& Client : All) Client->Drop();
}

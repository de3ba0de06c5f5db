// The web visualisation in the real main window: picturing a full run sheet
// as PNG on the GUI thread, "/pages" answered to many browsers at once, and
// a page picture to more keep-alive clients than a handful of browsers open.
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchGoals.h"
#include "BenchWindow.h"
#include "core/uSettingLoader.h"
#include "instruments/base/uLXElementBasis.h"
#include "ports/uBlockSocket.h"
#include "shell/uCmdArgs.h"
#include "shell/uFileHandling.h"
#include "shell/uGlobal.h"
#include "shell/uMainForm.h"
#include "shell/uRunSheet.h"
#include "shell/uSheet.h"
#include "webvisu/uLCLGUIServer.h"
#include "webvisu/uWebVisuPort.h"

namespace {

// Ok() expects 21 pages, one more than this, and the grid in TBenchElement has room for these 20;
// a change here has to touch both, and the goal text as well.
constexpr int Instruments = 20;
constexpr int Clients = 16;
constexpr auto LoadTime = std::chrono::seconds(2);

// An instrument as the kinds draw them: a value on a coloured face.
class TBenchElement : public TLXElement {
 public:
  // Five columns 250 apart and rows 230 apart keep every instrument on the sheet: number 19 lands
  // at x = 20 + 4 * 250 = 1020 and y = 40 + 3 * 230 = 730, so it ends at 1220 x 850 inside 1280 x
  // 1024.
  explicit TBenchElement(int N) : TLXElement(ActiveSheet) {
    resize(200, 120);
    move(20 + (N % 5) * 250, 40 + (N / 5) * 230);
    auto* Face = new QLabel(QStringLiteral("%1,5 bar").arg(N * 7), this);
    Face->setGeometry(8, 8, 184, 104);
    Face->setAlignment(Qt::AlignCenter);
    // A label leaves its background unpainted by default; without this the palette colour below
    // would not show in the picture.
    Face->setAutoFillBackground(true);
    QPalette Pal = Face->palette();
    // The step of 17 gives each of the 20 faces a hue of its own, from 0 up to 19 * 17 = 323, so
    // the modulo does not yet wrap.
    Pal.setColor(QPalette::Window, QColor::fromHsv(N * 17 % 360, 120, 230));
    Face->setPalette(Pal);
    show();
  }
};

// The started program with a 1280 x 1024 run sheet holding 20 instruments
// and a connected web-visualisation port on a free loopback port.
struct TWebWindow : TBenchWindow {
  TWebVisuPort* Port = nullptr;
  TWebWindow() {
    FileHandling->New();
    RunSheet->resize(1280, 1024);
    for (int I = 0; I < Instruments; ++I) new TBenchElement(I);
    // Delivers the events the new widgets have posted before the port starts.
    QCoreApplication::processEvents();
    Port = TWebVisuPort::NewPort();
    Port->IP = "127.0.0.1";
    // Port 0 lets the system pick a free one; the benchmarks then ask GUIServer->ListenAddress()
    // for the number actually bound.
    Port->Port = "0";
    Port->Connect();
  }
  // The order of the tests matters: GUIServer is checked for null before its Store is read. A
  // failed connect or a wrong page count makes the benchmarks skip instead of measuring an
  // incomplete set-up.
  bool Ok() const { return Port && Port->Connected.load() && GUIServer && GUIServer->Store.PageCount() == 21; }
};

void BM_RenderRunSheetPng(benchmark::State& state) {
  TWebWindow W;
  if (!W.Ok()) {
    state.SkipWithError("web visualisation did not start");
    return;
  }
  for (auto _ : state) {
    // A null image at the start of each round, so no round inherits the picture of the one before;
    // rendering and PNG encoding are both inside the measured time.
    QImage Picture;
    GUIServer->RenderPage(0, Picture);
    const QByteArray Png = EncodePng(Picture);
    if (Picture.size() != QSize(1280, 1024) || Png.isEmpty()) state.SkipWithError("no picture");
    benchmark::DoNotOptimize(Png.size());
  }
}
BENCHMARK(BM_RenderRunSheetPng)->Unit(benchmark::kMillisecond)->Iterations(20);

// One keep-alive browser: asks "/pages" again as soon as the answer is in.
void PagesClient(const std::string& Port, std::atomic<bool>& Stop, std::atomic<long>& Done, std::atomic<int>& Failed) {
  TTCPBlockSocket S;
  if (!S.Connect("127.0.0.1", Port)) {
    ++Failed;
    return;
  }
  // Stop is looked at between requests only, so an answer already asked for is still read to its
  // end and counted.
  while (!Stop.load()) {
    if (!S.SendString("GET /pages HTTP/1.1\r\nHost: bench\r\n\r\n")) break;
    std::size_t Length = 0;
    bool Ok = S.RecvString(5000).rfind("HTTP/1.1 200", 0) == 0;
    // Reads the header lines up to the empty one. The loop has to run to that line even when only
    // the length matters, because the body starts right behind it.
    for (std::string Line = S.RecvString(5000); Ok && !Line.empty(); Line = S.RecvString(5000)) {
      if (S.LastError() != SockNoError) Ok = false;
      // The name and its blank are 16 characters, so "Content-length: 512" leaves "512". The
      // comparison is case-sensitive and matches the server's spelling.
      if (Line.rfind("Content-length: ", 0) == 0) Length = std::stoul(Line.substr(16));
    }
    // The body is taken completely, else its rest would be read as the status line of the next
    // answer on this connection.
    if (!Ok || S.RecvBufferStr(Length, 5000).size() != Length) {
      ++Failed;
      break;
    }
    ++Done;
  }
}

void BM_PagesKeepAlive(benchmark::State& state) {
  TWebWindow W;
  if (!W.Ok()) {
    state.SkipWithError("web visualisation did not start");
    return;
  }
  const std::string Port = std::to_string(GUIServer->ListenAddress().Port);
  double Seconds = 0;
  long Total = 0;
  int Failures = 0;
  for (auto _ : state) {
    std::atomic<bool> Stop{false};
    std::atomic<long> Done{0};
    std::atomic<int> Failed{0};
    std::vector<std::thread> Threads;
    const auto Start = std::chrono::steady_clock::now();
    for (int I = 0; I < Clients; ++I)
      Threads.emplace_back(PagesClient, Port, std::ref(Stop), std::ref(Done), std::ref(Failed));
    // This thread handles no events during the load, so an answer that needed its event loop would
    // not arrive.
    std::this_thread::sleep_for(LoadTime);
    Stop.store(true);
    for (auto& T : Threads) T.join();
    // Taken after the joins: answers finished after Stop are in Done, so the time they took has to
    // be in the divisor too.
    Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    Total += Done.load();
    Failures += Failed.load();
  }
  if (Failures > 0) state.SkipWithError("a request failed");
  state.counters["requests_per_second"] = Seconds > 0 ? double(Total) / Seconds : 0;
}
BENCHMARK(BM_PagesKeepAlive)->Unit(benchmark::kMillisecond)->Iterations(1);

// Keep-alive clients on one thread, each asking for Path again as soon as
// its answer is in, as wrk does: every answer time counts, and every request
// the server closed the connection on, left unanswered for AnswerLimit or
// answered with another code than 200 counts as dropped.
class TLoadClients {
 public:
  static constexpr auto AnswerLimit = std::chrono::seconds(5);

  TLoadClients(int Port, std::string Path, int Count)
      : FRequest("GET " + Path + " HTTP/1.1\r\nHost: bench\r\n\r\n"), FPort(Port), FClients(std::size_t(Count)) {
    FPoll = epoll_create1(0);
  }
  ~TLoadClients() {
    for (auto& C : FClients)
      if (C.Handle >= 0) ::close(C.Handle);
    if (FPoll >= 0) ::close(FPoll);
  }

  // Runs for Time, then waits up to AnswerLimit for the answers still due.
  void Run(std::chrono::steady_clock::duration Time) {
    const auto Until = Clock::now() + Time;
    for (auto& C : FClients) Open(C);
    epoll_event Events[64];
    for (;;) {
      // Fixed for the whole round, so all clients handled in it agree on whether to ask again or
      // to finish.
      const bool Stopping = Clock::now() >= Until;
      if (Stopping && std::none_of(FClients.begin(), FClients.end(), [](const TClient& C) { return C.Asking; })) break;
      // Bounds the run when answers stay out: with a Time of 5 s the loop ends after about 10 s at
      // the latest, give or take one round.
      if (Clock::now() >= Until + AnswerLimit) break;
      // The 10 ms timeout lets the loop check its deadlines even when no socket has data. Sockets
      // beyond the 64 events stay ready and are reported by the next call.
      const int N = epoll_wait(FPoll, Events, 64, 10);
      for (int I = 0; I < N; ++I) Read(FClients[Events[I].data.u32], Stopping);
      const auto Now = Clock::now();
      for (auto& C : FClients)
        if (C.Asking && Now - C.Asked > AnswerLimit) Drop(C, !Stopping);
    }
    // Requests still open when the loop gave up at its deadline are dropped ones too.
    for (auto& C : FClients)
      if (C.Asking) ++Dropped;
  }

  // Holds the time of every complete answer, whatever its status code. Like Dropped it is written
  // without a lock, so read both only after the thread in Run has been joined.
  std::vector<double> AnswerMs;
  long Dropped = 0;

 private:
  using Clock = std::chrono::steady_clock;
  struct TClient {
    // -1 means no connection; Read and Drop rely on it to leave such a client alone.
    int Handle = -1;
    bool Asking = false;
    Clock::time_point Asked;
    std::string Got;
  };

  // Connects while the socket still blocks, so the request can be sent at once; only then is it
  // made non-blocking for Read. A client whose connect fails counts one drop and stays out for the
  // rest of the run.
  void Open(TClient& C) {
    C.Handle = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in To{};
    To.sin_family = AF_INET;
    To.sin_port = htons(uint16_t(FPort));
    To.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (C.Handle < 0 || ::connect(C.Handle, reinterpret_cast<sockaddr*>(&To), sizeof To) != 0) {
      ++Dropped;
      if (C.Handle >= 0) ::close(C.Handle);
      C.Handle = -1;
      return;
    }
    ::fcntl(C.Handle, F_SETFL, O_NONBLOCK);
    epoll_event E{};
    E.events = EPOLLIN;
    // The event carries the client's index, which Run uses to find it again. It stays the same
    // when the client reconnects with another handle.
    E.data.u32 = uint32_t(&C - FClients.data());
    epoll_ctl(FPoll, EPOLL_CTL_ADD, C.Handle, &E);
    Ask(C);
  }

  // One request at a time: Got is emptied here, so the buffer holds bytes of the current answer
  // only. The clock starts before the send, and Asking is set before it so that Drop counts a
  // failed send.
  void Ask(TClient& C) {
    C.Got.clear();
    C.Asked = Clock::now();
    C.Asking = true;
    // A request the connection does not take is lost; the client stops.
    if (::send(C.Handle, FRequest.data(), FRequest.size(), MSG_NOSIGNAL) != ssize_t(FRequest.size())) Drop(C, false);
  }

  // The request is lost: counted, and the client starts anew when it goes on.
  void Drop(TClient& C, bool GoOn) {
    // Counted only while an answer is due. Read clears Asking before it drops a connection the
    // server announced to close, so that answer is not counted as lost.
    if (C.Asking) ++Dropped;
    C.Asking = false;
    if (C.Handle >= 0) ::close(C.Handle);
    C.Handle = -1;
    if (GoOn) Open(C);
  }

  void Read(TClient& C, bool Stopping) {
    if (C.Handle < 0) return;
    char Buf[65536];
    // One chunk per event is enough: epoll reports the socket again while data is left, so a
    // picture larger than the buffer arrives over several calls.
    const ssize_t Got = ::recv(C.Handle, Buf, sizeof Buf, 0);
    if (Got < 0 && errno == EAGAIN) return;
    // Zero bytes mean that the server closed the connection. Bytes nobody asked for end it as
    // well, since they could not be told from the next answer.
    if (Got <= 0 || !C.Asking) return Drop(C, !Stopping);
    C.Got.append(Buf, std::size_t(Got));
    const std::size_t Head = C.Got.find("\r\n\r\n");
    if (Head == std::string::npos) return;
    const std::size_t At = C.Got.find("\r\nContent-length: ");
    // The searched text is 18 characters with its line break. A missing header gives npos, which
    // is not below Head, and so a length of 0; the same test ignores a match inside the body.
    const std::size_t Length = At < Head ? std::strtoul(C.Got.c_str() + At + 18, nullptr, 10) : 0;
    // The 4 is the blank line behind the header: with Head at 120 and a length of 3000 the answer
    // is complete at 3124 bytes.
    if (C.Got.size() < Head + 4 + Length) return;
    const bool Ok = C.Got.rfind("HTTP/1.1 200", 0) == 0;
    AnswerMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - C.Asked).count());
    C.Asking = false;
    if (!Ok) ++Dropped;
    // Told to close: a new connection, as a browser opens one.
    if (C.Got.substr(0, Head).find("\r\nConnection: close") != std::string::npos) return Drop(C, !Stopping);
    if (!Stopping) Ask(C);
  }

  const std::string FRequest;
  const int FPort;
  // Sized once in the constructor and not to be resized later, because the epoll events hold
  // indexes into it.
  std::vector<TClient> FClients;
  int FPoll = -1;
};

constexpr int LoadClients = 200;
// Each thread drives LoadClients / LoadThreads = 50 clients; the division should come out even, or
// fewer clients than named would run.
constexpr int LoadThreads = 4;
constexpr auto LoadRun = std::chrono::seconds(5);

double Percentile(std::vector<double>& Values, double Fraction) {
  if (Values.empty()) return 0;
  const auto At = Values.begin() + std::ptrdiff_t(double(Values.size() - 1) * Fraction);
  std::nth_element(Values.begin(), At, Values.end());
  return *At;
}

void BM_PicturesTo200KeepAliveClients(benchmark::State& state) {
  TWebWindow W;
  if (!W.Ok()) {
    state.SkipWithError("web visualisation did not start");
    return;
  }
  const int Port = GUIServer->ListenAddress().Port;
  std::vector<double> AnswerMs;
  long Dropped = 0;
  double Seconds = 0;
  for (auto _ : state) {
    // Held by pointer so that a growing vector moves pointers only; a copied TLoadClients would
    // close the same handles twice.
    std::vector<std::unique_ptr<TLoadClients>> Loads;
    for (int I = 0; I < LoadThreads; ++I)
      Loads.push_back(std::make_unique<TLoadClients>(Port, "/page/0.png", LoadClients / LoadThreads));
    std::vector<std::thread> Threads;
    const auto Start = std::chrono::steady_clock::now();
    for (auto& L : Loads) Threads.emplace_back([&L] { L->Run(LoadRun); });
    for (auto& T : Threads) T.join();
    Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    for (auto& L : Loads) {
      AnswerMs.insert(AnswerMs.end(), L->AnswerMs.begin(), L->AnswerMs.end());
      Dropped += L->Dropped;
    }
  }
  // Without this the percentiles and their ratio would be 0, which would look like a goal well
  // met.
  if (AnswerMs.empty()) {
    state.SkipWithError("no answer");
    return;
  }
  const double Answers = double(AnswerMs.size());
  const double Median = Percentile(AnswerMs, 0.5);
  const double P99 = Percentile(AnswerMs, 0.99);
  state.counters["median_ms"] = Median;
  state.counters["p99_ms"] = P99;
  state.counters["p99_over_median"] = Median > 0 ? P99 / Median : 0;
  state.counters["dropped"] = double(Dropped);
  state.counters["requests_per_second"] = Seconds > 0 ? Answers / Seconds : 0;
}
BENCHMARK(BM_PicturesTo200KeepAliveClients)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The benchmark names here include the "/iterations:" part that the registrations above produce,
// so changing an Iterations() value means changing the matching goals.
LUMATRA_GOAL("picture a 1280 x 1024 run sheet with 20 instruments as PNG", "ms", 40, false,
             benchgoals::MillisecondsOf("BM_RenderRunSheetPng/iterations:20"));
LUMATRA_GOAL("\"/pages\" over 16 keep-alive connections", "requests/s", 2000, true,
             benchgoals::CounterOf("BM_PagesKeepAlive/iterations:1", "requests_per_second"));
LUMATRA_GOAL("page picture to 200 keep-alive clients: 99th-percentile answer time over the median", "x", 10, false,
             benchgoals::CounterOf("BM_PicturesTo200KeepAliveClients/iterations:1", "p99_over_median"),
             benchgoals::CounterText("median", "BM_PicturesTo200KeepAliveClients/iterations:1", "median_ms", "ms"));
LUMATRA_GOAL("page picture to 200 keep-alive clients: requests dropped", "requests", 0, false,
             benchgoals::CounterOf("BM_PicturesTo200KeepAliveClients/iterations:1", "dropped"));

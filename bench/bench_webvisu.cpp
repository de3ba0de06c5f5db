// The web visualisation in the real main window: picturing a full run sheet
// as PNG on the GUI thread, and "/pages" answered to many browsers at once.
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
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

constexpr int Instruments = 20;
constexpr int Clients = 16;
constexpr auto LoadTime = std::chrono::seconds(2);

// An instrument as the kinds draw them: a value on a coloured face.
class TBenchElement : public TLXElement {
 public:
  explicit TBenchElement(int N) : TLXElement(ActiveSheet) {
    resize(200, 120);
    move(20 + (N % 5) * 250, 40 + (N / 5) * 230);
    auto* Face = new QLabel(QStringLiteral("%1,5 bar").arg(N * 7), this);
    Face->setGeometry(8, 8, 184, 104);
    Face->setAlignment(Qt::AlignCenter);
    Face->setAutoFillBackground(true);
    QPalette Pal = Face->palette();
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
    QCoreApplication::processEvents();
    Port = TWebVisuPort::NewPort();
    Port->IP = "127.0.0.1";
    Port->Port = "0";
    Port->Connect();
  }
  bool Ok() const { return Port && Port->Connected.load() && GUIServer && GUIServer->Store.PageCount() == 21; }
};

void BM_RenderRunSheetPng(benchmark::State& state) {
  TWebWindow W;
  if (!W.Ok()) {
    state.SkipWithError("web visualisation did not start");
    return;
  }
  for (auto _ : state) {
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
  while (!Stop.load()) {
    if (!S.SendString("GET /pages HTTP/1.1\r\nHost: bench\r\n\r\n")) break;
    std::size_t Length = 0;
    bool Ok = S.RecvString(5000).rfind("HTTP/1.1 200", 0) == 0;
    for (std::string Line = S.RecvString(5000); Ok && !Line.empty(); Line = S.RecvString(5000)) {
      if (S.LastError() != SockNoError) Ok = false;
      if (Line.rfind("Content-length: ", 0) == 0) Length = std::stoul(Line.substr(16));
    }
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
    std::this_thread::sleep_for(LoadTime);
    Stop.store(true);
    for (auto& T : Threads) T.join();
    Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    Total += Done.load();
    Failures += Failed.load();
  }
  if (Failures > 0) state.SkipWithError("a request failed");
  state.counters["requests_per_second"] = Seconds > 0 ? double(Total) / Seconds : 0;
}
BENCHMARK(BM_PagesKeepAlive)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

LUMATRA_GOAL("picture a 1280 x 1024 run sheet with 20 instruments as PNG", "ms", 40, false,
             benchgoals::MillisecondsOf("BM_RenderRunSheetPng/iterations:20"));
LUMATRA_GOAL("\"/pages\" over 16 keep-alive connections", "requests/s", 2000, true,
             benchgoals::CounterOf("BM_PagesKeepAlive/iterations:1", "requests_per_second"));

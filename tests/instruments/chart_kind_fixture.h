#pragma once
// What the time chart's and the XY chart's tests share: indexed accessors
// called with an item number, a chart section loaded from lines, and the
// threads that play a port or a peer towards the channel store.
#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/uConvert.h"
#include "core/uFileLoader.h"
#include "core/uTerminal.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/element_host.h"
#include "instruments/kinds/uChartKind.h"
#include "instruments/watchdog.h"
#include "ports/uBlockSocket.h"
#include "ports/uTCPServerPort.h"

namespace chartenv {

// An indexed getter read with the item number N.
template <class C, class K, class V>
V Indexed(const C* Chart, void (K::*Get)(V&) const, int N) {
  IndexedPropertyIndex = uint32_t(N);
  V Value{};
  (Chart->*Get)(Value);
  return Value;
}

// An indexed setter called with the item number N.
template <class C, class K, class V>
void SetIndexed(C* Chart, void (K::*Set)(const V&), int N, const V& Value) {
  IndexedPropertyIndex = uint32_t(N);
  (Chart->*Set)(Value);
}

// The charts of kind T on the active sheet, in element-list order.
template <class T>
std::vector<T*> ChartsOf() {
  std::vector<T*> Out;
  for (TLXElement* E : TestHost()->Active->ElementList)
    if (auto* C = dynamic_cast<T*>(E)) Out.push_back(C);
  return Out;
}

// Loads one section Header made of Lines; the new chart of kind T or null.
template <class T>
T* LoadSection(const std::string& Header, const std::vector<std::string>& Lines) {
  std::string Text = Header + "\n";
  for (const std::string& L : Lines) Text += L + "\n";
  const size_t Before = ChartsOf<T>().size();
  TFileLoad::SetLines(Text);
  TFileLoad::LoadLines();
  const auto After = ChartsOf<T>();
  return After.size() == Before + 1 ? After.back() : nullptr;
}

// The labels axis A of the chart shows in its view, as the painter gets
// them, with "," as the decimal separator.
inline std::vector<std::string> AxisLabels(TLXChartKind* C, const TChartAxis& A) {
  std::vector<TChartMark> Marks;
  C->Chart->AxisMarks(A, Marks);
  std::vector<std::string> Out;
  for (const TChartMark& M : Marks) {
    Out.push_back(M.Text);
    for (char& Ch : Out.back())
      if (Ch == ProcessDecimalSeparator()) Ch = ',';
  }
  return Out;
}

// As received on the GUI thread.
inline bool Receive(const std::string& Command) { return Terminal->ProcessCommand(Command, nullptr, true); }

// Commands received one after the other on a port thread, which is gone
// when this returns.
inline void ReceiveOnAPortThread(std::initializer_list<const char*> Commands) {
  std::thread Port([Commands] {
    for (const char* Command : Commands) Receive(Command);
  });
  Port.join();
}

// A port thread that runs Round(1), Round(2), ... until stopped.
class TPortFeeder {
 public:
  explicit TPortFeeder(std::function<void(int)> Round)
      : FThread([this, Round = std::move(Round)] {
          int I = 0;
          while (!FStop.load()) Round(++I);
        }) {}
  ~TPortFeeder() { Stop(); }
  void Stop() {
    FStop = true;
    if (FThread.joinable()) FThread.join();
  }

 private:
  std::atomic<bool> FStop{false};
  std::thread FThread;
};

// A value on channel 1 and an interval command on the control channel 7.
inline void ValueAndSpacingCommand(int I) {
  Receive("#1F" + std::to_string(I) + ";");
  Receive("#7F3;");
  Receive("#7Sxspacing;");
}

// Frees Chart once its curve 3 holds five points while Port feeds it: the
// sub-elements in Parts go with it, and commands still queued for it are
// dropped when the GUI thread gets to them.
template <class T>
void FreeWhileFed(T* Chart, TPortFeeder& Port, std::initializer_list<TLXElement*> Parts) {
  const std::vector<QPointer<TLXElement>> Watched(Parts.begin(), Parts.end());
  const auto RunPosted = [] {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  };
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        Chart->UpdateDisplay();
        return Chart->PointCount(3) >= 5;
      },
      10000));
  Chart->Free();
  for (const QPointer<TLXElement>& Part : Watched) EXPECT_TRUE(Part.isNull());
  RunPosted();
  Port.Stop();
  RunPosted();
  EXPECT_TRUE(ChartsOf<T>().empty());
}

// The frame's colour while the compile states are shown.
inline auto CompileStateColor(TLXElement* Chart) {
  TLXElement::ShowCompileStates();
  const auto Color = Chart->Frame->PenColor();
  TLXElement::HideCompileStates();
  return Color;
}

// Control value Number, then the command Text on channel 7, as received on
// the GUI thread; false when the value was not taken.
inline bool ReceiveControl(const std::string& Number, const std::string& Text) {
  if (!Receive("#7F" + Number + ";")) return false;
  Receive("#7S" + Text + ";");
  return true;
}

// The project's TCP server port on 127.0.0.1, connected, and Peer
// connected to it; false when either fails.
inline bool ConnectPeer(TTCPBlockSocket& Peer) {
  TTCPServer* Port = TTCPServer::NewPort();
  Port->LocalIP = "127.0.0.1";
  Port->LocalPort = "0";
  Terminal->Connect();
  if (!Terminal->Connected.load()) return false;
  return Peer.Connect("127.0.0.1", std::to_string(Port->ListenAddress().Port));
}

// The GUI thread sends on channel 9 and runs a display pass of Chart until
// Done holds under the value lock: a send takes that lock, under which the
// peer's commands are delivered, and the delivery must not wait for this
// thread. Sent counts the sends.
template <class F>
bool SendUntil(TLXElement* Chart, int& Sent, F Done) {
  TWatchdog Guard("the GUI thread sending while the peer sends", std::chrono::seconds(60));
  return QTest::qWaitFor(
      [&] {
        Terminal->SendFloat(9, ++Sent);
        Chart->UpdateDisplay();
        std::lock_guard<std::recursive_mutex> Lock(Terminal->ValueLock);
        return Done();
      },
      30000);
}

}  // namespace chartenv

#pragma once
#include <QByteArray>
#include <QImage>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "ports/http/uHTTPServer.h"

// The page store of the web visualisation: one slot per page (page 0 the
// run sheet, then one per instrument) with the page's last picture, and one
// record per open connection.
//
// Threads: the GUI thread renders pictures and sets slots; the server thread
// runs ServiceTick, AddClient and ConnectionClosed; connection threads read
// slots under Lock and their own record's flags.

class TServerData;

struct TElementData {
  bool Visible = true;               // on the active sheet (page 0 always)
  std::atomic<bool> Changed{false};  // to be rendered again
  QImage Image;                      // the last picture (PNG is made when a browser asks)
  int32_t X = 0;                     // in page 0's coordinates
  int32_t Y = 0;
  int32_t Width = 0;  // of Image
  int32_t Height = 0;
  uint32_t Serial = 0;     // rises with every picture
  QByteArray Png;          // Image as PNG, made by the first request after a change
  uint32_t PngSerial = 0;  // the Serial that Png shows; Png empty: none yet
};

class TClientThreadData : public THttpConnectionData {
 public:
  TClientThreadData(TServerData* AStore, THttpClientServeThread* AThread, std::size_t Pages);

  THttpClientServeThread* const Thread;  // not owned: the server joins and frees it
  TServerData* const Store;
  std::atomic<bool> Finished{false};
  // Raised when the page was rendered again; the page producer lowers it.
  std::vector<std::atomic<bool>> PageChanged;
  std::atomic<bool> Signal1{false};
  std::atomic<bool> Signal2{false};

  void SetFinished() { Finished.store(true); }
};

// How browsers are to poll, and when the server started.
struct TServerTiming {
  static constexpr int MinRefresh = 100, MaxRefresh = 3600000;
  static constexpr int MinAjaxTimeout = 100, MaxAjaxTimeout = 60000;

  std::atomic<int> Refresh{500};
  std::atomic<int> AjaxTimeout{4000};
  // The server's run: UTC microseconds since 1970 at its start, and never
  // the same twice in a process, so a browser left open tells a new run
  // (whose picture serials begin again) from the one it has seen.
  std::atomic<int64_t> StartStamp{0};

  void ResetStart();
  // With the clock's reading given.
  void ResetStart(int64_t NowUs);
  void SetRefresh(int Ms);
  void SetAjaxTimeout(int Ms);
};

class TServerData {
 public:
  // Longest wait for the window to become quiet before a render, and for a
  // render to be done; both give way to a stop at once.
  static constexpr int BusyWaitMs = 1000;
  static constexpr int RenderWaitMs = 5000;
  static constexpr int WaitSliceMs = 20;

  TServerData() = default;
  ~TServerData();
  TServerData(const TServerData&) = delete;
  TServerData& operator=(const TServerData&) = delete;

  // Guards the slots' pictures, sizes, positions, serials and Visible.
  std::mutex Lock;
  // Sized only while the server is stopped; the slots themselves stay put.
  std::vector<std::unique_ptr<TElementData>> Slots;
  // Records of the open connections; server thread only while it runs.
  std::vector<std::unique_ptr<TClientThreadData>> Clients;
  std::atomic<bool> Signal1{false};
  std::atomic<bool> Signal2{false};
  int Current = 0;   // the page being rendered
  QImage WorkImage;  // GUI thread
  // Renders a page into an image (GUI thread).
  std::function<void(int Page, QImage& Image)> OnRender;
  // Whether the server is asked to stop; ServiceTick's waits look at it.
  std::function<bool()> Stopping;

  // Busy: the window is being updated; rendering waits until the idle
  // handler clears it.
  void SetBusy(bool Value);

  void Clear();
  void SetPageCount(int Count);
  int PageCount() const { return int(Slots.size()); }
  void SetVisible(int Index, bool Visible);
  void SetPosition(int Index, int X, int Y);
  void SetImage(int Index, const QImage& Image);
  void MarkChanged(int Index);
  void SignalAll1();
  void SignalAll2();

  // The server's events.
  void ShutdownClients();
  void ServiceTick();
  void AddClient(THttpClientServeThread& Connection);
  void ConnectionClosed(THttpClientServeThread& Connection);
  // GUI thread: OnRender of Current into WorkImage, then SetImage.
  void RenderCurrent();

  // How many renders the server thread has asked the GUI thread for.
  std::atomic<int> RenderRequests{0};

 private:
  // Server thread: runs RenderCurrent on the GUI thread and waits for it,
  // giving up when the server stops or the GUI thread does not come.
  bool RenderOnGui();

  std::atomic<bool> FBusy{false};
  std::mutex FBusyLock;
  std::condition_variable FBusyCleared;
};

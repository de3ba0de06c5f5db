#pragma once
#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ports/http/uHTTPServer.h"
#include "webvisu/uServerDataHandling.h"

class QTimer;
class TLXElement;

// The web visualisation's controller: the page list (page 0 the run sheet,
// then one per web-visible instrument), the page store and the HTTP server.
// Pages are numbered and pictured only while the server is stopped; while it
// runs, instruments mark their page changed and the server thread has the
// GUI thread render it again once the window is quiet.
class TGUIServer {
 public:
  static constexpr int MaxPages = 99999;

  TGUIServer();
  ~TGUIServer();
  TGUIServer(const TGUIServer&) = delete;
  TGUIServer& operator=(const TGUIServer&) = delete;

  std::vector<QPointer<QWidget>> Pages;
  bool Running = false;
  std::string IP = "0.0.0.0";
  std::string Port = "80";
  // Handed to the server's connections. Unset, every read would time out.
  int Timeout = THttpServerThread::DefaultTimeoutMs;
  TServerData Store;
  std::unique_ptr<THttpServerThread> Server;

  // GUI thread. Running: the server listens.
  void Start(bool& ARunning);
  void Stop();
  void SetPageCount(int Count);
  void SetPage(int Index, QWidget* Control, bool OnActiveSheet);
  // The control's picture (QWidget::grab); an empty image when there is none.
  void RenderPage(int Index, QImage& Image);
  void SetRefresh(int Ms);
  void SetAjaxTimeout(int Ms);
  // The window has processed its events: rendering may go on.
  void Idle();
  // ElementUpdateHook: the instrument of the page was drawn anew. Page 0,
  // the run sheet, is no instrument's: an element without a page has it.
  void ElementUpdate(uint32_t WebPage);
  // The user switched sheets: the pages follow the active sheet.
  void ActiveSheetChanged();
  // Where the server listens (port 0 when stopped).
  TSocketAddress ListenAddress() const;

 private:
  void ArmIdle();
  QTimer* FIdleTimer = nullptr;
  // While running: input on an instrument marks its page (see the .cpp).
  std::unique_ptr<QObject> FInputWatch;
};

// Numbers the pages and hands them to GUIServer.
class TWebPageEnumerator {
 public:
  // The widget of page 0; the shell sets it at start-up.
  static inline std::function<QWidget*()> RunSheet;

  void EnumerateWebPages();
  static bool IsWebPage(const TLXElement* Element);
};

struct TRequestHandler {
  THttpRequestHandler Handler;
  std::string Prefix;
};

// Created once at start-up (CreateWebVisuObjects; null before) on the GUI
// thread and freed once the server has stopped; the server threads read
// GUIServer and ServerTiming.
extern TGUIServer* GUIServer;
extern TServerTiming* ServerTiming;
extern TWebPageEnumerator* WebPageEnumerator;
// Searched in list order for the first prefix that starts the URI. Filled
// at start-up, before the server can run, and emptied once it has stopped;
// its threads read it.
extern std::vector<TRequestHandler> RequestHandlers;
// For the URI "/" alone; filled and emptied with RequestHandlers, read by
// the server threads.
extern std::optional<TRequestHandler> DefaultRequestHandler;

// The server's request handler.
void DispatchRequest(const std::string& Method, const std::string& URI, std::vector<std::string>& Headers,
                     THttpConnectionData* Data, const std::string& RequestBody, std::string& ResponseBody,
                     int& ResultCode);

// A page's picture as PNG, as the server sends it: fast compression, since
// a sheet is mostly flat colour and is sent again at every change.
QByteArray EncodePng(const QImage& Image);

// The built-in pictures, drawn here, as PNG: "paused" 50 x 50, "favicon" 32 x 32.
const QByteArray& PausedPng();
const QByteArray& FaviconPng();

// The long-lived objects of the web visualisation, the page producer's
// handlers and ElementUpdateHook. GUI thread; Free undoes Create.
void CreateWebVisuObjects();
void FreeWebVisuObjects();

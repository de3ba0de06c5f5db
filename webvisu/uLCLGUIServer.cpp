#include "webvisu/uLCLGUIServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementBasis.h"
#include "webvisu/uWebVisuPages.h"
#include "widgets/uGuiDispatcher.h"
#include "widgets/uInputEvents.h"

TGUIServer* GUIServer = nullptr;
TServerTiming* ServerTiming = nullptr;
TWebPageEnumerator* WebPageEnumerator = nullptr;
std::vector<TRequestHandler> RequestHandlers;
std::optional<TRequestHandler> DefaultRequestHandler;

namespace {

std::unique_ptr<TGUIServer> OwnedGUIServer;
std::unique_ptr<TServerTiming> OwnedServerTiming;
std::unique_ptr<TWebPageEnumerator> OwnedEnumerator;

// What a user does, and what follows it: focus, pointer entering or leaving.
bool IsInput(QEvent::Type Type) {
  switch (Type) {
    case QEvent::InputMethod:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave: return true;
    default: return IsInputEvent(Type);
  }
}

// Pressed, dragged, typed into, pointed at: input changes how an instrument
// looks in every kind, so it is watched here once rather than by each kind.
// It sees the event before the instrument does; the page is rendered later,
// on this thread, after the instrument has handled it. Rendering a page
// sends no input, so this cannot feed itself.
class TInputWatch : public QObject {
 public:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (!IsInput(Event->type()) || !Watched->isWidgetType()) return false;
    for (QWidget* W = static_cast<QWidget*>(Watched); W; W = W->parentWidget()) {
      auto* E = qobject_cast<TLXElement*>(W);
      if (E && !E->IsNested) {
        E->NotifyUpdateHook();
        break;
      }
    }
    return false;
  }
};

}  // namespace

QByteArray EncodePng(const QImage& Image) {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  // Qt maps quality 85 to zlib level 1.
  Image.save(&Buffer, "PNG", 85);
  return Bytes;
}

// ---------------------------------------------------------------- controller

TGUIServer::TGUIServer() {
  // Zero time: it fires once the event queue is empty, i.e. the window has
  // done its updates. Armed only while something is waiting for that.
  FIdleTimer = new QTimer();
  FIdleTimer->setSingleShot(true);
  FIdleTimer->setInterval(0);
  QObject::connect(FIdleTimer, &QTimer::timeout, [this] { Idle(); });
}

TGUIServer::~TGUIServer() {
  Stop();
  delete FIdleTimer;
}

void TGUIServer::Start(bool& ARunning) {
  // Before the server listens: no answer of the new run carries the last
  // run's stamp with the new run's serials.
  if (!Running && ServerTiming) ServerTiming->ResetStart();
  if (!Running) {
    Server = std::make_unique<THttpServerThread>();
    Server->RequestHandler = DispatchRequest;
    Server->OnStop = [this] { Store.ShutdownClients(); };
    Server->OnTick = [this] { Store.ServiceTick(); };
    Server->OnNewConnection = [this](THttpClientServeThread& C) { Store.AddClient(C); };
    Server->OnConnectionClosed = [this](THttpClientServeThread& C) { Store.ConnectionClosed(C); };
    Server->IP = IP;
    Server->Port = Port;
    Server->Timeout = Timeout;
    THttpServerThread* S = Server.get();
    Store.Stopping = [S] { return S->Terminated(); };
    Running = Server->StartServer();
    if (!Running) {
      Server->StopAndFree();
      Server.reset();
      Store.Stopping = nullptr;
    }
  }
  ARunning = Running;
  if (Running && !FInputWatch && QCoreApplication::instance()) {
    FInputWatch = std::make_unique<TInputWatch>();
    QCoreApplication::instance()->installEventFilter(FInputWatch.get());
  }
}

void TGUIServer::Stop() {
  if (!Running) return;
  if (FInputWatch && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(FInputWatch.get());
  FInputWatch.reset();
  FIdleTimer->stop();
  Store.SetBusy(false);
  Running = false;
  Server->StopAndFree();
  Server.reset();
  Store.Stopping = nullptr;
}

void TGUIServer::SetPageCount(int Count) {
  if (Running || Count < 1 || Count > MaxPages) return;
  Pages.assign(std::size_t(Count), nullptr);
  Store.SetPageCount(Count);
}

void TGUIServer::SetPage(int Index, QWidget* Control, bool OnActiveSheet) {
  if (Running || Index < 0 || Index >= int(Pages.size())) return;
  Pages[std::size_t(Index)] = Control;
  QImage Picture;
  RenderPage(Index, Picture);
  Store.SetVisible(Index, OnActiveSheet);
  Store.SetImage(Index, Picture);
  // Instruments in page 0's coordinates, so a browser can lay them over it.
  QPoint At = Control ? Control->pos() : QPoint();
  QWidget* Sheet = Pages.empty() ? nullptr : Pages[0].data();
  if (Control && Index > 0 && Sheet && Sheet->isAncestorOf(Control)) At = Control->mapTo(Sheet, QPoint(0, 0));
  Store.SetPosition(Index, At.x(), At.y());
}

void TGUIServer::RenderPage(int Index, QImage& Image) {
  Image = QImage();
  if (Index < 0 || Index >= int(Pages.size())) return;
  QWidget* Control = Pages[std::size_t(Index)];
  if (!Control || Control->width() < 1 || Control->height() < 1) return;
  Image = Control->grab(Control->rect()).toImage();
}

void TGUIServer::SetRefresh(int Ms) {
  if (ServerTiming) ServerTiming->SetRefresh(Ms);
}

void TGUIServer::SetAjaxTimeout(int Ms) {
  if (ServerTiming) ServerTiming->SetAjaxTimeout(Ms);
}

void TGUIServer::Idle() {
  if (Running) Store.SetBusy(false);
}

void TGUIServer::ElementUpdate(uint32_t WebPage) {
  if (!Running || WebPage == 0) return;
  Store.MarkChanged(int(WebPage));
  Store.SetBusy(true);
  ArmIdle();
}

void TGUIServer::ArmIdle() {
  // The timer belongs to the GUI thread; a redraw elsewhere only asks for it.
  GuiRun([this] {
    if (Running && !FIdleTimer->isActive()) FIdleTimer->start();
  });
}

void TGUIServer::ActiveSheetChanged() {
  if (!Running || !ElementHost) return;
  for (std::size_t I = 1; I < Pages.size(); ++I) {
    const auto* E = qobject_cast<const TLXElement*>(Pages[I].data());
    if (E) Store.SetVisible(int(I), ElementHost->IsOnActiveSheet(E));
  }
  // The run sheet shows the other sheet now.
  Store.MarkChanged(0);
  Store.SetBusy(true);
  ArmIdle();
}

TSocketAddress TGUIServer::ListenAddress() const { return Server ? Server->ListenAddress() : TSocketAddress{}; }

// ---------------------------------------------------------------- page numbering

bool TWebPageEnumerator::IsWebPage(const TLXElement* Element) {
  return Element && !Element->IsNested && !Element->HideInRun && !Element->Disabled;
}

void TWebPageEnumerator::EnumerateWebPages() {
  if (!GUIServer) return;
  int Count = 1;
  ForEachSheetElement([&](TLXElement* E) {
    if (IsWebPage(E)) ++Count;
  });
  GUIServer->SetPageCount(Count);
  GUIServer->SetPage(0, RunSheet ? RunSheet() : nullptr, true);
  if (!ElementHost) return;
  uint32_t N = 1;
  ForEachSheetElement([&](TLXElement* E) {
    if (!IsWebPage(E)) return;
    E->WebPage = N;
    GUIServer->SetPage(int(N), E, ElementHost->IsOnActiveSheet(E));
    ++N;
  });
}

// ---------------------------------------------------------------- dispatch

void DispatchRequest(const std::string& Method, const std::string& URI, std::vector<std::string>& Headers,
                     THttpConnectionData* Data, const std::string& RequestBody, std::string& ResponseBody,
                     int& ResultCode) {
  if (URI == "/" && DefaultRequestHandler && DefaultRequestHandler->Handler) {
    DefaultRequestHandler->Handler(Method, URI, Headers, Data, RequestBody, ResponseBody, ResultCode);
    return;
  }
  for (const TRequestHandler& H : RequestHandlers) {
    if (H.Handler && URI.compare(0, H.Prefix.size(), H.Prefix) == 0) {
      H.Handler(Method, URI, Headers, Data, RequestBody, ResponseBody, ResultCode);
      return;
    }
  }
  // The 404 carries only the server's own header lines.
  Headers.clear();
}

// ---------------------------------------------------------------- pictures

const QByteArray& PausedPng() {
  static const QByteArray Png = [] {
    QImage Image(50, 50, QImage::Format_ARGB32);
    Image.fill(Qt::transparent);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    P.setPen(QPen(QColor(0x50, 0x50, 0x50), 2));
    P.setBrush(QColor(0xF0, 0xF0, 0xF0, 0xE0));
    P.drawEllipse(QRectF(2, 2, 46, 46));
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(0xC0, 0x30, 0x30));
    P.drawRoundedRect(QRectF(15, 13, 7, 24), 2, 2);
    P.drawRoundedRect(QRectF(28, 13, 7, 24), 2, 2);
    P.end();
    return EncodePng(Image);
  }();
  return Png;
}

const QByteArray& FaviconPng() {
  static const QByteArray Png = [] {
    QImage Image(32, 32, QImage::Format_ARGB32);
    Image.fill(Qt::transparent);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(0x2E, 0x5E, 0x8C));
    P.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    // A needle over a scale: the program's instruments.
    P.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    P.setBrush(Qt::NoBrush);
    P.drawArc(QRectF(6, 8, 20, 20), 20 * 16, 140 * 16);
    P.setPen(QPen(QColor(0xFF, 0xC8, 0x40), 2.5, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(QPointF(16, 19), QPointF(23, 11));
    P.end();
    return EncodePng(Image);
  }();
  return Png;
}

// ---------------------------------------------------------------- start-up

void CreateWebVisuObjects() {
  if (GUIServer) return;
  OwnedServerTiming = std::make_unique<TServerTiming>();
  ServerTiming = OwnedServerTiming.get();
  OwnedGUIServer = std::make_unique<TGUIServer>();
  GUIServer = OwnedGUIServer.get();
  GUIServer->Store.OnRender = [](int Page, QImage& Image) {
    if (GUIServer) GUIServer->RenderPage(Page, Image);
  };
  OwnedEnumerator = std::make_unique<TWebPageEnumerator>();
  WebPageEnumerator = OwnedEnumerator.get();
  RegisterWebVisuPages();
  ElementUpdateHook = [](uint32_t WebPage) {
    if (GUIServer) GUIServer->ElementUpdate(WebPage);
  };
  // Made here on the GUI thread, before any connection asks.
  PausedPng();
  FaviconPng();
}

void FreeWebVisuObjects() {
  // No connection thread reads the objects any more after this.
  if (GUIServer) GUIServer->Stop();
  ElementUpdateHook = nullptr;
  RequestHandlers.clear();
  DefaultRequestHandler.reset();
  WebPageEnumerator = nullptr;
  OwnedEnumerator.reset();
  GUIServer = nullptr;
  OwnedGUIServer.reset();
  ServerTiming = nullptr;
  OwnedServerTiming.reset();
}

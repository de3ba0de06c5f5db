#pragma once
// The real main window after the real start-up (which makes the web
// visualisation's objects), with instruments that draw their value; the
// element base tells the web visualisation when they did.
#include <QImage>
#include <QLabel>
#include <QTest>
#include <string>

#include "common/child_process.h"
#include "instruments/base/uLXElementBasis.h"
#include "ports/uBlockSocket.h"
#include "shell/MainWinFixture.h"
#include "shell/uSheetTabs.h"
#include "webvisu/uLCLGUIServer.h"
#include "webvisu/uWebVisuPort.h"

namespace webvisutest {

class TValueElement : public TLXElement {
 public:
  explicit TValueElement(QWidget* Owner = ActiveSheet) : TLXElement(Owner) {
    IsDisplay = true;
    ChannelMode = cmNumericIn;
    resize(120, 60);
    // Over the frame, which fills the element.
    Label = new QLabel(QStringLiteral("0"), this);
    Label->setGeometry(10, 10, 100, 40);
    Label->setAlignment(Qt::AlignCenter);
    Label->setAutoFillBackground(true);
    QPalette Pal = Label->palette();
    Pal.setColor(QPalette::Window, QColor(0x20, 0x60, 0xA0));
    Pal.setColor(QPalette::WindowText, Qt::white);
    Label->setPalette(Pal);
    Label->raise();
    show();
  }
  void UpdateDisplay() override {
    TLXElement::UpdateDisplay();
    Shown = Value.load();
    Label->setText(QString::number(Shown));
  }
  double Shown = 0;
  QLabel* Label = nullptr;
};

class WebVisuEnv : public mainwintest::MainWinEnv {
 protected:
  // A web-visualisation port on a free loopback port, the only port.
  TWebVisuPort* AddWebPort() {
    FileHandling->New();
    TWebVisuPort* Port = TWebVisuPort::NewPort();
    if (Port) {
      Port->IP = "127.0.0.1";
      Port->Port = FreePort();
    }
    return Port;
  }

  static std::string FreePort() {
    TTCPBlockSocket Probe;
    if (!Probe.BindListen("127.0.0.1", "0")) return "0";
    return std::to_string(Probe.LocalAddress().Port);
  }

  static TValueElement* Place(int X, int Y, const char* Source = "") {
    auto* E = new TValueElement();
    E->move(X, Y);
    E->Source = Source;
    return E;
  }

  // An HTTP GET on the running server; the GUI thread keeps serving renders
  // meanwhile. Returns the whole reply, or "" on failure.
  static std::string Get(const std::string& Path) {
    if (!GUIServer) return {};
    const std::string Port = std::to_string(GUIServer->ListenAddress().Port);
    TChildProcess P;
    if (!P.Start({"curl", "-s", "-i", "--max-time", "20", "http://127.0.0.1:" + Port + Path})) return {};
    if (!P.Wait(30000, [] { QCoreApplication::processEvents(); })) return {};
    return P.Output;
  }

  static QImage DecodePng(const std::string& Bytes) {
    return QImage::fromData(reinterpret_cast<const uchar*>(Bytes.data()), int(Bytes.size()), "PNG");
  }

  static std::string BodyOf(const std::string& Reply) {
    const std::size_t At = Reply.find("\r\n\r\n");
    return At == std::string::npos ? std::string() : Reply.substr(At + 4);
  }

  // The serial of a page as "/pages" tells it; -1 when it is not listed.
  static long long SerialOf(const std::string& Json, int Page) {
    const std::string Key = "{\"number\":" + std::to_string(Page) + ",";
    const std::size_t At = Json.find(Key);
    if (At == std::string::npos) return -1;
    const std::size_t S = Json.find("\"serial\":", At);
    return S == std::string::npos ? -1 : std::stoll(Json.substr(S + 9));
  }
};

}  // namespace webvisutest

/*
 * Carries the project's web settings to the HTTP server and starts and stops it. The setters
 * change only the port's own fields; Connect copies them to the server just before starting it.
 * The static flag WebVisuExists, raised and lowered by constructor and destructor, keeps a project
 * to one such port.
 */
#include "webvisu/uWebVisuPort.h"

#include <algorithm>
#include <cmath>

#include "core/uCloseRequest.h"
#include "core/uConvert.h"
#include "core/uHook.h"
#include "webvisu/uLCLGUIServer.h"

TWebVisuPort::TWebVisuPort() {
  WebVisuExists = true;
  Section = TFileLoad::SetNamed(WebVisuSectionName);
  CallIfSet(Hooks.CreateBox, *this);
}

TWebVisuPort::~TWebVisuPort() {
  // The box is released while the port is still whole and perhaps connected; the flag falls last,
  // so NewPort refuses until the server has been told to stop.
  CallIfSet(Hooks.FreeBox, *this);
  Disconnect();
  WebVisuExists = false;
}

TWebVisuPort* TWebVisuPort::NewPort() { return WebVisuExists ? nullptr : new TWebVisuPort(); }

void TWebVisuPort::RegisterSection() {
  TFLSet::Create(WebVisuSectionName, [] { return static_cast<TFLObject*>(TWebVisuPort::NewPort()); });
  AddDisabledEntry();
  TFLEString::Create("ip")->Bind<TWebVisuPort>(&TWebVisuPort::GetIP, &TWebVisuPort::SetIP);
  TFLEString::Create("port")->Bind<TWebVisuPort>(&TWebVisuPort::GetPort, &TWebVisuPort::SetPort);
  TFLEInteger::Create("refresh")->Bind<TWebVisuPort>(&TWebVisuPort::GetRefresh, &TWebVisuPort::SetRefresh);
  TFLEInteger::Create("ajaxTimeout")->Bind<TWebVisuPort>(&TWebVisuPort::GetAjaxTimeout, &TWebVisuPort::SetAjaxTimeout);
}

void RegisterWebVisuPortKind() { TWebVisuPort::RegisterSection(); }

void TWebVisuPort::SetRefresh(int& Value) {
  Value = std::clamp(Value, MinRefresh, MaxRefresh);
  Refresh = Value;
}

void TWebVisuPort::SetAjaxTimeout(int& Value) {
  Value = std::clamp(Value, MinAjaxTimeout, MaxAjaxTimeout);
  AjaxTimeout = Value;
}

void TWebVisuPort::Connect() {
  if (Connected.load()) return;
  bool Running = false;
  if (GUIServer && WebPageEnumerator) {
    // Pages and settings come before Start, since the store may be resized only while the server
    // is stopped.
    WebPageEnumerator->EnumerateWebPages();
    GUIServer->IP = IP;
    GUIServer->Port = Port;
    GUIServer->SetRefresh(Refresh);
    GUIServer->SetAjaxTimeout(AjaxTimeout);
    GUIServer->Start(Running);
  }
  // Stays false when there is no server or enumerator, so a later Connect tries again.
  Connected.store(Running);
  // The program's end cut short the lookup of the address: no failure.
  ConnectCutShort = !Running && TCloseRequest::Asked();
  TLXPort::Connect();
}

void TWebVisuPort::Disconnect() {
  if (!Connected.load()) return;
  if (GUIServer) GUIServer->Stop();
  Connected.store(false);
}

std::string TWebVisuPort::GetDescription() { return "WebVisu | " + Port; }

int TWebVisuPort::SecondsFieldToMs(std::string_view Text, double MinSeconds, double MaxSeconds, std::string& Shown) {
  bool OK = false;
  double R = StrToFloatCheck2(Text, OK);
  // NaN is caught here because clamp would let it through. With limits 0.1 and 3600, "2" gives
  // 2000, while a text that is no number becomes 0, is raised to 0.1 and gives 100.
  if (!OK || std::isnan(R)) R = 0;
  R = std::clamp(R, MinSeconds, MaxSeconds);
  Shown = FloatToStrSep(R);
  return int(R * 1000);
}

// Dividing by 1000.0 keeps the fraction: 1500 becomes 1.5, not 1.
std::string TWebVisuPort::MsToSecondsField(int Ms) { return FloatToStrSep(Ms / 1000.0); }

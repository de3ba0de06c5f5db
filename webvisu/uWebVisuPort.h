#pragma once
#include <string>
#include <string_view>

#include "ports/uLXPorts.h"

// The port that, while connected, offers the run sheet and its instruments
// to browsers through the HTTP server. Its Send does nothing, yet while
// connected it counts, like every connected port, as carrying every channel.
// A project holds at most one.
class TWebVisuPort : public TLXPort {
 public:
  static constexpr const char* DefaultIP = "0.0.0.0";
  static constexpr const char* DefaultPort = "80";
  static constexpr int DefaultRefresh = 500;
  static constexpr int DefaultAjaxTimeout = 4000;
  static constexpr int MinRefresh = 100, MaxRefresh = 3600000;
  static constexpr int MinAjaxTimeout = 100, MaxAjaxTimeout = 60000;

  TWebVisuPort();
  ~TWebVisuPort() override;

  // None while a web-visualisation port exists.
  static TWebVisuPort* NewPort();
  static void RegisterSection();
  // True from the construction of the port to the end of its destruction.
  static inline bool WebVisuExists = false;

  // Settings: GUI thread, read by Connect.
  std::string IP = DefaultIP;
  std::string Port = DefaultPort;
  int Refresh = DefaultRefresh;          // ms between a browser's updates
  int AjaxTimeout = DefaultAjaxTimeout;  // ms a browser's update may take

  void Connect() override;
  void Disconnect() override;
  bool HasFailed() override { return false; }
  std::string GetDescription() override;

  std::string GetIP() const { return IP; }
  void SetIP(const std::string& Value) { IP = Value; }
  std::string GetPort() const { return Port; }
  void SetPort(const std::string& Value) { Port = Value; }
  int GetRefresh() const { return Refresh; }
  // Clamped; the caller's value becomes the clamped one.
  void SetRefresh(int& Value);
  int GetAjaxTimeout() const { return AjaxTimeout; }
  void SetAjaxTimeout(int& Value);

  // A typed number of seconds as milliseconds within [MinSeconds,
  // MaxSeconds]; no number counts as the minimum. Shown becomes the text the
  // field should show (the clamped seconds with the separator of the
  // settings).
  static int SecondsFieldToMs(std::string_view Text, double MinSeconds, double MaxSeconds, std::string& Shown);
  // Milliseconds as the field shows them in seconds.
  static std::string MsToSecondsField(int Ms);
};

inline constexpr std::string_view WebVisuSectionName = "LXWEBVISU";

// Registers the "LXWEBVISU" section; the shell calls it right after
// RegisterAllPortKinds.
void RegisterWebVisuPortKind();

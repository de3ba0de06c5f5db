#pragma once
#include <string_view>

#include "core/uTColor.h"
#include "core/uTerminalRun.h"

// Resource strings (key, German text) of the connection states.
inline constexpr std::string_view sTerDisconKey = "uterminal.sterdiscon";
inline constexpr std::string_view sTerDiscon = "Getrennt";
inline constexpr std::string_view sTerConnectingKey = "uterminal.sterconnecting";
inline constexpr std::string_view sTerConnecting = "Verbinden...";
inline constexpr std::string_view sTerConnecKey = "uterminal.sterconnec";
inline constexpr std::string_view sTerConnec = "Verbunden";

// What the main window shows for a connection state.
struct TConnectionStatus {
  int State = csDisconnected;
  TColor ShapeColor = 0xC0C0C0;  // brush of ConnectStatus3
  std::string_view TextKey;      // resource key of StatusLabel's caption
  std::string_view Text;         // its German text
  bool AliveVisible = false;     // the heartbeat panel
};

// The row of the state table for State (0, 1 or 2; others read as 0).
inline TConnectionStatus ConnectionStatus(int State) {
  switch (State) {
    case csConnecting: return {csConnecting, 0x00FFFF, sTerConnectingKey, sTerConnecting, false};
    case csConnected: return {csConnected, 0x00FF00, sTerConnecKey, sTerConnec, true};
    default: return {csDisconnected, 0xC0C0C0, sTerDisconKey, sTerDiscon, false};
  }
}

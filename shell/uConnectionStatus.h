#pragma once
#include <string_view>

#include "core/uResString.h"
#include "core/uTColor.h"
#include "core/uTerminalRun.h"

// The connection states' texts.
inline TResString sTerDiscon{"uterminal.sterdiscon", "Getrennt"};
inline TResString sTerConnecting{"uterminal.sterconnecting", "Verbinden..."};
inline TResString sTerConnec{"uterminal.sterconnec", "Verbunden"};

// What the main window shows for a connection state.
struct TConnectionStatus {
  int State = csDisconnected;
  TColor ShapeColor = 0xC0C0C0;          // brush of ConnectStatus3
  const TResString* Text = &sTerDiscon;  // StatusLabel's caption
  bool AliveVisible = false;             // the heartbeat panel
};

// The row of the state table for State (0, 1 or 2; others read as 0).
inline TConnectionStatus ConnectionStatus(int State) {
  switch (State) {
    case csConnecting: return {csConnecting, 0x00FFFF, &sTerConnecting, false};
    case csConnected: return {csConnected, 0x00FF00, &sTerConnec, true};
    default: return {csDisconnected, 0xC0C0C0, &sTerDiscon, false};
  }
}

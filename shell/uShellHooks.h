#pragma once
#include <functional>

#include "core/uHook.h"

class TEEListing;
class TFLObject;

// What the main window, the page switches, the project commands and the
// start-up call in parts that are bound in later: the property editor, the
// channel table, the edit overlay, the terminal, console and interface pages
// and the about box. Each hook may be left unset; an unset hook is skipped.
// The property editor's Clear and the edit selection go through SheetHooks.
struct TShellHooks {
  // Channel table.
  std::function<void()> ChannelTableShow;
  std::function<void()> ChannelTableHide;
  // Property editor: the sheet background's page for the active sheet.
  std::function<void()> ShowBackgroundListing;
  // Property editor: show a listing for an object (an instrument or a sheet
  // background); reload the shown listing from its object.
  std::function<void(TEEListing* Listing, TFLObject* Object)> ShowListing;
  std::function<void()> RefreshPropertyEditor;
  // Edit mode: delete the selected instruments; the active sheet's overlay
  // to the front of its instruments.
  std::function<void()> DeleteSelection;
  std::function<void()> EditPanelToFront;
  // Console page: scroll its text to the end.
  std::function<void()> ConsScrollToEnd;
  // Terminal page: refill the port choice from the current ports.
  std::function<void()> TermFillPortChoice;
  // Interface page: no port box highlighted, every box redrawn; then every
  // settings frame refreshes its list of own addresses.
  std::function<void()> InterfaceRefreshBoxes;
  std::function<void()> InterfaceUpdateAdresses;
  // Interface page: the highlighted port box and its port deleted.
  std::function<void()> DeleteSelectedPort;
  // About box: fill its texts once the window is up.
  std::function<void()> AboutFillTexts;
};

extern TShellHooks ShellHooks;

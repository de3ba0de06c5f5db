#pragma once
#include <memory>
#include <string>

#include "ports/ui/uInterfaceSheet.h"

class QWidget;
class TEmbeddedModalFormManager;

// The page forms in the page area beside the run sheet. Until their pages
// are built they are empty placeholders with the pages' names. The
// Interface page is InterfaceSheet.
extern QWidget* TerminalSheet;
extern QWidget* ConsoleSheet;
// Shows every dialog inside the main window.
extern TEmbeddedModalFormManager* EmbeddedModalFormManager;

// Start-up and shut-down. GlobalInit builds every page and run-time object in
// a fixed order inside the main window before the event loop runs; at the
// first idle moment after the window is shown, SecondInit reads the settings
// file, reopens the last project when so configured and applies the command
// line. Close disconnects and saves the settings file.
class TMainForm;

class TGlobal {
 public:
  // MainForm must exist.
  static void GlobalInit();
  // Runs once; a later call does nothing.
  static void SecondInit();
  static bool SecondInitPending();
  // The main window's close query.
  static void Close();
  // Frees what the start-up made, the main window (handed back by whoever
  // made it) and the channel store last: after the event loop, and between
  // tests.
  static void Done(std::unique_ptr<TMainForm> Window);
};

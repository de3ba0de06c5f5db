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
  // The main window's close query. Before the first idle step it reads
  // the settings first and skips the rest of the start-up.
  static void Close();
  // A signal (SIGTERM, SIGINT, SIGHUP) closes the program as its window's
  // close would at that moment: a running load or save finishes first, a
  // question or message box waiting is ended, and nothing the start-up,
  // the connect or the load would do after it is done. Every event loop
  // ends; a further signal changes nothing.
  static void CloseOnSignal();
  // The program's event loop; then the close that a load or a save held
  // back until the loop had ended. The exit status.
  static int Exec();
  // Frees what the start-up made, the main window (handed back by whoever
  // made it) and the channel store last: after the event loop, and between
  // tests.
  static void Done(std::unique_ptr<TMainForm> Window);
};

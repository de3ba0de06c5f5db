#pragma once

class QWidget;
class TTabBar;

// Turns a change of the page tab bar into the page change: the ribbon page
// of the tab, its page form shown and the others hidden, and the mode the
// page needs (Run, Console and Terminal compile every definition; Edit
// disconnects and enters edit mode). Every page change goes through the tab
// bar, so these run for the user's clicks and the program's own changes.
class TSheetSelect {
 public:
  // Page indices of the tab bar and of the ribbon.
  enum : int { PageRun = 0, PageEdit = 1, PageConsole = 2, PageTerminal = 3, PageInterface = 4 };

  // The tab bar's change handler. An index outside 0..4 changes only the
  // ribbon page.
  void TabChange(TTabBar* Sender);

  void EnterRunPage();
  void EnterEditPage();
  void EnterConsolePage();
  void EnterTerminalPage();
  void EnterInterfacePage();

 private:
  // Shows Page among the run sheet and the three page forms, hiding the rest.
  static void ShowOnly(QWidget* Page);
  static void ClosePropertyEditor();
};

extern TSheetSelect* SheetSelect;
// The page tab bar in the top panel of the main window.
extern TTabBar* TabBar;

#include "shell/uSheetSelect.h"

#include <QCoreApplication>
#include <QStackedWidget>

#include "core/uTerminal.h"
#include "editing/uChannelTable.h"
#include "editing/uPropertyEditor.h"
#include "instruments/base/uCompileAndInit.h"
#include "instruments/base/uLXElementBasis.h"
#include "ports/uLXPorts.h"
#include "ports/ui/uInterfaceSheet.h"
#include "ports/ui/uPortBox.h"
#include "shell/uConsoleSheet.h"
#include "shell/uGlobal.h"
#include "shell/uMainForm.h"
#include "shell/uRunSheet.h"
#include "shell/uSheet.h"
#include "shell/uSheetTabs.h"
#include "shell/uTermSheet.h"
#include "widgets/uTabBar.h"

TSheetSelect* SheetSelect = nullptr;
TTabBar* TabBar = nullptr;

namespace {

// A page change leaves the focus on the page shown (on the run sheet: its
// shown sheet, which takes Ctrl+S and Ctrl+O), never on a control of the
// ribbon page or page form just hidden.
void FocusShownPage() {
  if (!MainForm) return;
  QWidget* Page = nullptr;
  for (QWidget* W :
       {static_cast<QWidget*>(RunSheet), TerminalSheet, ConsoleSheet, static_cast<QWidget*>(InterfaceSheet)})
    if (W && !W->isHidden()) Page = W;
  if (!Page) return;
  QWidget* Focus = MainForm->focusWidget();
  if (Focus && Focus->isVisible() && (Focus == Page || Page->isAncestorOf(Focus))) return;
  QWidget* Target = Page == RunSheet && ActiveSheet && !ActiveSheet->isHidden() ? ActiveSheet : Page;
  Target->setFocus(Qt::OtherFocusReason);
}

// Adding, deleting, moving and renaming sheets is for edit mode only.
void SetSheetTabsPopup(bool Enabled) {
  if (SheetTabs) SheetTabs->PopupEnabled = Enabled;
}

}  // namespace

void TSheetSelect::TabChange(TTabBar* Sender) {
  if (!Sender || !MainForm) return;
  const int Index = int(Sender->TabIndex);
  if (Index >= 0 && Index < MainForm->MenueBar->count()) MainForm->MenueBar->setCurrentIndex(Index);
  switch (Index) {
    case PageRun: EnterRunPage(); break;
    case PageEdit: EnterEditPage(); break;
    case PageConsole: EnterConsolePage(); break;
    case PageTerminal: EnterTerminalPage(); break;
    case PageInterface: EnterInterfacePage(); break;
    default: break;
  }
  FocusShownPage();
}

void TSheetSelect::ShowOnly(QWidget* Page) {
  // Hide first, so two pages never cover each other for a moment.
  for (QWidget* W :
       {static_cast<QWidget*>(RunSheet), TerminalSheet, ConsoleSheet, static_cast<QWidget*>(InterfaceSheet)})
    if (W && W != Page) W->hide();
  if (Page) Page->show();
}

void TSheetSelect::ClosePropertyEditor() {
  TPropertyEditor::Clear();
  if (ChannelTable) ChannelTable->Hide();
}

void TSheetSelect::EnterRunPage() {
  ClosePropertyEditor();
  ShowOnly(RunSheet);
  TSheet::LeaveEditMode();
  SetHiddenElementsVisible(false);
  CompileAndInit();
  if (ShowCompileStateOption) TLXElement::ShowCompileStates();
  TLXPort::HideIndicators();
  SetSheetTabsPopup(false);
}

void TSheetSelect::EnterEditPage() {
  if (Terminal) Terminal->Disconnect();
  TLXElement::HideCompileStates();
  ShowOnly(RunSheet);
  SetHiddenElementsVisible(true);
  TSheet::EnterEditMode();
  TLXPort::HideIndicators();
  SetSheetTabsPopup(true);
}

void TSheetSelect::EnterConsolePage() {
  ClosePropertyEditor();
  ShowOnly(ConsoleSheet);
  if (Cons) Cons->ScrollToEnd();
  CompileAndInit();
  TLXPort::HideIndicators();
}

void TSheetSelect::EnterTerminalPage() {
  ClosePropertyEditor();
  ShowOnly(TerminalSheet);
  // The page is drawn before compiling, which may take a moment.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  CompileAndInit();
  TLXPort::HideIndicators();
  if (Term) Term->FillPortChoice();
}

void TSheetSelect::EnterInterfacePage() {
  ClosePropertyEditor();
  for (QWidget* W : {static_cast<QWidget*>(RunSheet), TerminalSheet, ConsoleSheet})
    if (W) W->hide();
  TPortBox::Unselect();
  TPortBox::UpdateAll();
  if (InterfaceSheet) InterfaceSheet->show();
  if (InterfaceSheet) InterfaceSheet->UpdateAdresses();
}

// The main window's handlers: each forwards to the part that owns the action.
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>

#include "core/uDataLossNotify.h"
#include "core/uMemFunction.h"
#include "core/uTerminal.h"
#include "core/uTextScan.h"
#include "editing/uChannelTable.h"
#include "editing/uEditMode.h"
#include "editing/uPropertyEditor.h"
#include "instruments/base/uAnim.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/base/uLXElementKinds.h"
#include "ports/uLXPorts.h"
#include "ports/uPortKinds.h"
#include "ports/ui/uPortBox.h"
#include "shell/uAbout.h"
#include "shell/uEmbeddedModalFormManager.h"
#include "shell/uFileHandling.h"
#include "shell/uGlobal.h"
#include "shell/uGlobalSettingsForm.h"
#include "shell/uLangStrings.h"
#include "shell/uLanguage.h"
#include "shell/uSheetBckgnd.h"
#include "shell/uWindowMode.h"
#include "core/uSettingLoader.h"
#include "core/uResString.h"
#include "shell/uMainForm.h"
#include "shell/uSheet.h"
#include "shell/uSheetSelect.h"
#include "webvisu/uDlgWebvisuWarning.h"
#include "webvisu/uWebVisuPort.h"
#include "widgets/IconButton.h"
#include "widgets/uRibbonButton.h"
#include "widgets/uTabBar.h"

namespace {

// Longest simulated command taken from the edit, in characters.
constexpr int MaxSimulatedCommand = 255;

// Starts a new animation of the given kind, as wide as the strip is at the moment of the call. The
// object is not kept here, so a second click starts another one instead of restarting the first.
void Flash(QWidget* Strip, int32_t Kind) { new TAnim(Strip, Strip->width(), TAnim::BarHeight, Kind); }

// Takes the text object, not a string, and asks it for its wording when the button is clicked.
void ShowHelp(const TResString& Text) {
  if (EmbeddedModalFormManager) EmbeddedModalFormManager->ShowMessage(ulangstrings::shelp.Q(), Text.Q());
}

}  // namespace

// A missing terminal counts as not connected, so the handlers that test !Connected() still act
// when no terminal exists. The answer is a snapshot of the flag and may change after the call.
bool TMainForm::Connected() const { return Terminal && Terminal->Connected.load(); }

// ---------------------------------------------------------------- project files

void TMainForm::NewClick() {
  if (FileHandling) FileHandling->New();
}

void TMainForm::OpenClick() {
  if (FileHandling) FileHandling->Open();
}

void TMainForm::SaveAsClick() {
  if (FileHandling) FileHandling->SaveAs();
}

void TMainForm::SaveClick() {
  if (FileHandling) FileHandling->Save();
}

// ---------------------------------------------------------------- connection

void TMainForm::ButtonConnectClick() {
  if (Terminal) Terminal->Connect();
}

void TMainForm::ButtonDisconnectClick() {
  if (Terminal) Terminal->Disconnect();
}

void TMainForm::ButtonFWConnectClick() {
  // The run page is brought to the front before connecting, and SelectTab is skipped when that
  // page is already selected.
  if (TabBar && TabBar->TabIndex != uint32_t(TSheetSelect::PageRun)) TabBar->SelectTab(TSheetSelect::PageRun);
  if (Terminal) Terminal->Connect();
}

void TMainForm::ButtonFWDisconnectClick() { ButtonDisconnectClick(); }

void TMainForm::ButtonFSCloseClick() { close(); }

// ---------------------------------------------------------------- window modes

void TMainForm::ButtonFullWindowClick() {
  if (WindowMode) WindowMode->FullWindow();
}

void TMainForm::ButtonFullScreenClick() {
  if (WindowMode) WindowMode->FullScreen();
}

void TMainForm::ButtonStopFullWindowClick() {
  if (WindowMode) WindowMode->StopFullWindow();
}

void TMainForm::ButtonStopFullScreenClick() {
  if (WindowMode) WindowMode->StopFullScreen();
}

// ---------------------------------------------------------------- ports

void TMainForm::BitBtnComClick() {
  // Ports are added, deleted and tested only while disconnected. Each handler asks again at the
  // click, so the rule does not depend on the buttons being disabled.
  if (!Connected()) NewPortOfKind(TPortKind::Com);
}

void TMainForm::BitBtnUDPClick() {
  if (!Connected()) NewPortOfKind(TPortKind::UDP);
}

void TMainForm::BitBtnURLClick() {
  if (!Connected()) NewPortOfKind(TPortKind::URL);
}

void TMainForm::BitBtnTCPServClick() {
  if (!Connected()) NewPortOfKind(TPortKind::TCPServer);
}

void TMainForm::BitBtnTCPConnClick() {
  if (!Connected()) NewPortOfKind(TPortKind::TCPConnection);
}

// The port is added only when the user accepts the security warning.
void TMainForm::BitBtnWebVisuClick() {
  if (Connected() || !DlgWebvisuWarning || !DlgWebvisuWarning->Item) return;
  // The connection is checked a second time because it may have been made while the dialog was
  // open.
  if (DlgWebvisuWarning->Item->ShowModal() && !Connected()) TWebVisuPort::NewPort();
}

void TMainForm::BitBtnEntfClick() {
  if (!Connected()) TPortBox::DeleteSelected();
}

void TMainForm::ButtonTestClick() {
  if (!Connected()) TLXPort::TestAll();
}

// ---------------------------------------------------------------- instruments

namespace {

// Linear search by exact class name. The result points into ElementKinds itself, and an unknown
// name gives nullptr, which callers have to test.
const TElementKindInfo* KindOfClass(std::string_view ClassName) {
  for (const TElementKindInfo& Info : ElementKinds)
    if (Info.ClassName == ClassName) return &Info;
  return nullptr;
}

}  // namespace

// Two lookups in a row: class name to table row, then the row's type name to a creating function.
// A kind that is listed in the table but has no factory is therefore reported as unavailable.
bool TMainForm::InstrumentAvailable(std::string_view ClassName) {
  const TElementKindInfo* Info = KindOfClass(ClassName);
  return Info && ElementFactory(Info->TypeName) != nullptr;
}

// The creating function takes no arguments, so the active sheet is checked here first. An unknown
// class, no sheet or no factory leaves everything unchanged.
void TMainForm::AddInstrument(std::string_view ClassName) {
  const TElementKindInfo* Info = KindOfClass(ClassName);
  if (!Info || !ActiveSheet) return;
  if (TElemCreateFn Create = ElementFactory(Info->TypeName)) Create();
}

// Button coordinates count from its parent, so the parent does the mapping to the screen. A ribbon
// button at x 80, y 20 and 64 high opens its menu at (80, 86) of the page, 2 pixels below its
// lower edge.
void TMainForm::OpenInstrumentMenu(QWidget* Button, QMenu* Menu) {
  const QPoint At = Button->parentWidget()->mapToGlobal(QPoint(Button->x(), Button->y() + Button->height() + 2));
  Menu->popup(At);
}

void TMainForm::IconButtonExtrasClick() {
  const QPoint At = IconButtonExtras->parentWidget()->mapToGlobal(QPoint(
      IconButtonExtras->x() + IconButtonExtras->width(), IconButtonExtras->y() + IconButtonExtras->height() + 2));
  Popup_Extras->popup(At);
}

void TMainForm::ButtonDeleteClick() { TEditPanel::DeleteSelection(); }

// Counterpart of ButtonHintergrundClick: here the editor is emptied and the channel table shown,
// there the table is hidden and the editor filled.
void TMainForm::ButtonKanallisteClick() {
  TPropertyEditor::Clear();
  if (ChannelTable) ChannelTable->Show();
}

void TMainForm::ButtonHintergrundClick() {
  if (ChannelTable) ChannelTable->Hide();
  TPropertyEditor::Clear();
  // The editor receives a raw pointer while the sheet goes on owning the background. Without an
  // active sheet the editor stays empty.
  if (ActiveSheet) TPropertyEditor::ShowListing(BackgroundListing, ActiveSheet->Background.get());
}

// ---------------------------------------------------------------- values and manual commands

void TMainForm::ButtonValResetClick() {
  // The reset runs from the terminal to the elements, then to the functions and loss notices.
  // Elements are walked by index with the size read each round, so a list that changes meanwhile
  // leaves no stale iterator.
  if (Terminal) Terminal->ResetValues();
  // Every sheet, not only the active one; the list may change under a reset.
  for (TSheet* Sheet : std::vector<TSheet*>(SheetList))
    for (size_t I = 0; I < Sheet->ElementList.size(); ++I) Sheet->ElementList[I]->ResetToInitial();
  TMemFunction::ResetAll();
  DataLossNotify.Reset();
}

void TMainForm::BitBtnRecvSimuClick() {
  if (!Terminal) return;
  const std::string Text = CutText(EditSimulateRecv->text().toStdString(), MaxSimulatedCommand);
  const size_t Hash = Text.find('#');
  // Without "#" the whole text goes on, and the store rejects it.
  const std::string Command = Hash == std::string::npos ? Text : Text.substr(Hash);
  // A slash right before the "#" turns notification off: "/#1F10;" gives Hash 1, the command
  // "#1F10;" and Notify false. With "#1F10;" Hash is 0, there is no character before it, and
  // Notify is true.
  const bool Notify = !(Hash != std::string::npos && Hash > 0 && Text[Hash - 1] == '/');
  const bool OK = Terminal->ProcessCommand(Command, nullptr, Notify);
  Flash(PanelRecvSimu, OK ? akSent : akInvalid);
  // Shown at once when no 400-ms pass runs.
  if (!Terminal->Connected.load()) Terminal->UpdateTimerTick();
}

void TMainForm::BitBtnSendSimuClick() {
  bool OK = false;
  // OK stays false without a terminal or a connection, so those cases flash akNotSent just like a
  // failed send.
  if (Terminal && Terminal->Connected.load()) Terminal->Send(1, EditSimulateSend->text().toStdString(), OK);
  Flash(PanelSendSimu, OK ? akSent : akNotSent);
}

void TMainForm::CheckBoxCompileStateChange() {
  // The option is stored before the elements are told to show or hide their state, so code they
  // run already sees the new value.
  ShowCompileStateOption = CheckBoxCompileState->isChecked();
  if (ShowCompileStateOption)
    TLXElement::ShowCompileStates();
  else
    TLXElement::HideCompileStates();
}

// ---------------------------------------------------------------- help

void TMainForm::ButtonHelpConsClick() { ShowHelp(ulangstrings::shelpcons); }
void TMainForm::ButtonHelpTermClick() { ShowHelp(ulangstrings::shelpterm); }
void TMainForm::ButtonHelpInterfClick() { ShowHelp(ulangstrings::shelpinterf); }

// ---------------------------------------------------------------- Extras menu

void TMainForm::MenuItem_SettingsClick() {
  if (Connected() || !FormGlobalSettings || !GlobalSettingsItem) return;
  // Loading on every opening drops edits left in the form by a cancelled dialog. They reach the
  // settings only if ShowModal returns true.
  FormGlobalSettings->LoadFromSettings();
  if (GlobalSettingsItem->ShowModal()) FormGlobalSettings->ApplyToSettings();
}

void TMainForm::MenuItem_AboutClick() {
  if (Connected() || !AboutItem) return;
  AboutItem->ShowModal();
}

namespace {

// The choice is kept at once, not only at close.
void ChooseLanguage(const char* Code) {
  // Language must exist by now, as it is used without a test. It is switched before saving, so
  // that the settings are written with the new choice in force.
  Language->SetLanguage(Code);
  TSettingLoad::SaveSettings();
}

}  // namespace

void TMainForm::MenuItem_deClick() { ChooseLanguage("de"); }

void TMainForm::MenuItem_enClick() { ChooseLanguage("en"); }

void TMainForm::MenuItem_zhClick() { ChooseLanguage("zh"); }

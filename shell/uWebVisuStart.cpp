/*
 * Sets up the web visualisation and its warning dialog at start-up, and takes both down again in
 * an order that leaves no pointer to a freed object.
 */
#include "shell/uWebVisuStart.h"

#include <memory>

#include "shell/uEmbeddedModalFormManager.h"
#include "shell/uGlobal.h"
#include "shell/uLangStrings.h"
#include "shell/uMainForm.h"
#include "shell/uRunSheet.h"
#include "webvisu/uDlgWebvisuWarning.h"
#include "webvisu/uFramePortSettingsWebVisu.h"
#include "webvisu/uLCLGUIServer.h"
#include "webvisu/uWebVisuPort.h"
#include "widgets/uLangBind.h"

namespace {

std::unique_ptr<TEmbeddedModalFormItem> OwnedWarningItem;

void SetWarningButtons() {
  // The language switch calls this as well, so it must cope with the item being gone.
  if (!OwnedWarningItem) return;
  OwnedWarningItem->CaptionOK = ulangstrings::sok.Q();
  OwnedWarningItem->CaptionClose = ulangstrings::sabbrechen.Q();
}

}  // namespace

void InitWebVisu() {
  RegisterWebVisuPortKind();
  RegisterWebVisuInterface();
  CreateWebVisuObjects();
  TWebPageEnumerator::RunSheet = [] { return static_cast<QWidget*>(RunSheet); };
  // Without a dialog manager the registrations above still hold, but there is no warning dialog.
  if (!EmbeddedModalFormManager) return;
  DlgWebvisuWarning = new TDlgWebvisuWarning(MainForm);
  OwnedWarningItem = std::make_unique<TEmbeddedModalFormItem>(EmbeddedModalFormManager, DlgWebvisuWarning);
  TEmbeddedModalFormItem* Item = OwnedWarningItem.get();
  // OK adds the port; "Abbrechen", Escape or a click beside the dialog do not.
  Item->ShowOK = true;
  Item->ShowClose = true;
  Item->ShowCaption = true;
  SetWarningButtons();
  LangOnSwitch(DlgWebvisuWarning, SetWarningButtons);
  DlgWebvisuWarning->Item = Item;
}

void DoneWebVisu() {
  FreeWebVisuObjects();
  TWebPageEnumerator::RunSheet = nullptr;
  // The dialog borrows the item, so its pointer is cleared before the item is destroyed.
  if (DlgWebvisuWarning) DlgWebvisuWarning->Item = nullptr;
  OwnedWarningItem.reset();
  DlgWebvisuWarning = nullptr;
}

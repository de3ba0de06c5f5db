#include "shell/uEditModeStart.h"

#include "editing/uCopyPaste.h"
#include "editing/uEditMode.h"
#include "instruments/base/uLXElementBasis.h"
#include "shell/uLanguage.h"
#include "shell/uRunSheet.h"
#include "shell/uSheet.h"
#include "shell/uSheetBckgnd.h"

void BindEditMode() {
  EditMode.Init(RunSheet);
  ElementCreatedHook = &TEditComp::CreateFor;
  ElementChangedHook = &RefreshEditComp;
  if (RunSheet) RunSheet->KeyHook = &EditModeKeyDown;
  if (Language) Language->AddUpdateProc(&EditModeLangUpdate);

  SheetHooks.MakeEditPanel = [](TSheet* Sheet) {
    return new TEditPanel(Sheet, Sheet->Client(), [Sheet](QPainter& P, const QRect& Area) {
      PaintSheetBackground(P, *Sheet->Background, Area);
    });
  };
  SheetHooks.ClearSelection = [] { TEditPanel::ClearSelection(); };
  SheetHooks.RefreshComps = [](TSheet* Sheet) {
    if (Sheet && Sheet->EditPanel) Sheet->EditPanel->RefreshComps();
  };
  SheetHooks.SetEditModeActive = [](bool Active) { EditMode.SetActive(Active); };
  SheetHooks.EditModeActive = [] { return EditMode.Active; };

  // One for the program's life, as the clipboard format's registration.
  static TCopyPaste OwnedCopyPaste;
  CopyPaste = &OwnedCopyPaste;
}

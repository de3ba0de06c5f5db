/*
 * Wires edit mode into the program by storing function pointers in hook variables; without a
 * RunSheet or Language the hook that belongs to it is simply left out.
 */
#include "shell/uEditModeStart.h"

#include "editing/uCopyPaste.h"
#include "editing/uEditMode.h"
#include "instruments/base/uLXElementBasis.h"
#include "shell/uLanguage.h"
#include "shell/uRunSheet.h"

void BindEditMode() {
  EditMode.Init(RunSheet);
  ElementCreatedHook = &TEditComp::CreateFor;
  ElementChangedHook = &RefreshEditComp;
  if (RunSheet) RunSheet->KeyHook = &EditModeKeyDown;
  if (Language) Language->AddUpdateProc(&EditModeLangUpdate);

  // One for the program's life, as the clipboard format's registration.
  static TCopyPaste OwnedCopyPaste;
  CopyPaste = &OwnedCopyPaste;
}

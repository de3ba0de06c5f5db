#include "instruments/base/uControlDispatch.h"

#include "instruments/base/uLXElementBasis.h"
#include "widgets/uGuiDispatcher.h"

bool DispatchControl(TLXElement* Owner, std::function<void()> Command) {
  if (!Owner || !Command) return false;
  // The serial, not the pointer: the owner may be gone when the GUI thread
  // gets to the command, and elements are deleted on the GUI thread only.
  const uint64_t Serial = Owner->Serial;
  if (OnGuiThread()) {
    Command();
    // A command changes how the instrument looks; it may also delete it.
    if (TLXElement* E = TLXElement::FindBySerial(Serial)) E->NotifyUpdateHook();
    return true;
  }
  return GuiPost([Serial, Command = std::move(Command)] {
    if (!TLXElement::FindBySerial(Serial)) return;
    Command();
    if (TLXElement* E = TLXElement::FindBySerial(Serial)) E->NotifyUpdateHook();
  });
}

#include "instruments/base/uControlDispatch.h"

#include "instruments/base/uLXElementBasis.h"
#include "widgets/uGuiDispatcher.h"

bool DispatchControl(TLXElement* Owner, std::function<void()> Command) {
  if (!Owner || !Command) return false;
  if (OnGuiThread()) {
    Command();
    return true;
  }
  // The serial, not the pointer: the owner may be gone when the GUI thread
  // gets to the command, and elements are deleted on the GUI thread only.
  const uint64_t Serial = Owner->Serial;
  return GuiPost([Serial, Command = std::move(Command)] {
    if (TLXElement::FindBySerial(Serial)) Command();
  });
}

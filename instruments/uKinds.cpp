#include "instruments/uKinds.h"

#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/analogdisp/uLXAnalogDisp.h"
#include "instruments/kinds/button/uLXButton.h"

// Each kind under instruments/kinds/<kind>/ adds its registration call here.
void RegisterAllKinds() {
  RegisterElementKind("LXAnalogDisp", &TLXAnalogDisp::ElemCreate, &TLXAnalogDisp::BuildSchema);
  RegisterElementKind("LXButton", &TLXButton::ElemCreate, &TLXButton::BuildSchema);
}

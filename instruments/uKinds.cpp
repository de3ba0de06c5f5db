#include "instruments/uKinds.h"

#include "instruments/kinds/blinkled/uLXBlinkLED.h"
#include "instruments/kinds/clock/uLXClock.h"
#include "instruments/kinds/inout/uLXInOut.h"
#include "instruments/kinds/led/uLXLED.h"
#include "instruments/kinds/multiled/uLXMultiLED.h"
#include "instruments/kinds/numericdisp/uLXNumericDisp.h"
#include "instruments/kinds/picture/uLXPicture.h"
#include "instruments/kinds/remotelabel/uLXRemoteLabel.h"

// Each kind under instruments/kinds/<kind>/ adds its registration call here.
void RegisterAllKinds() {
  TLXNumericDisp::Register();
  TLXLED::Register();
  TLXBlinkLED::Register();
  TLXRemoteLabel::Register();
  TLXInOut::Register();
  TLXMultiLED::Register();
  TLXPicture::Register();
  TLXClock::Register();
}

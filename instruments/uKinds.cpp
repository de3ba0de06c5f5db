#include "instruments/uKinds.h"

#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/analogdisp/uLXAnalogDisp.h"
#include "instruments/kinds/bargraph/uLXBargraph.h"
#include "instruments/kinds/beep/uLXBeep.h"
#include "instruments/kinds/blinkled/uLXBlinkLED.h"
#include "instruments/kinds/bmpbutton/uLXBMPButton.h"
#include "instruments/kinds/bmpslider/uLXBMPSlider.h"
#include "instruments/kinds/bmpswitch/uLXBMPSwitch.h"
#include "instruments/kinds/button/uLXButton.h"
#include "instruments/kinds/clock/uLXClock.h"
#include "instruments/kinds/console/uLXConsole.h"
#include "instruments/kinds/filerec/uLXFileRec.h"
#include "instruments/kinds/inout/uLXInOut.h"
#include "instruments/kinds/led/uLXLED.h"
#include "instruments/kinds/lut/uLXLUT.h"
#include "instruments/kinds/multiled/uLXMultiLED.h"
#include "instruments/kinds/numericdisp/uLXNumericDisp.h"
#include "instruments/kinds/numericout/uLXNumericOut.h"
#include "instruments/kinds/picture/uLXPicture.h"
#include "instruments/kinds/remotelabel/uLXRemoteLabel.h"
#include "instruments/kinds/stringsend/uLXStringSend.h"
#include "instruments/kinds/switch/uLXSwitch.h"
#include "instruments/kinds/timechart/uLXTimeChart.h"
#include "instruments/kinds/xychart/uLXXYChart.h"
#include "instruments/kinds/trayicon/uLXTrayIcon.h"

// Each kind under instruments/kinds/<kind>/ adds its registration call here.
void RegisterAllKinds() {
  RegisterElementKind("LXAnalogDisp", &TLXAnalogDisp::ElemCreate, &TLXAnalogDisp::BuildSchema);
  RegisterElementKind("LXButton", &TLXButton::ElemCreate, &TLXButton::BuildSchema);
  TLXNumericDisp::Register();
  TLXLED::Register();
  TLXBlinkLED::Register();
  TLXRemoteLabel::Register();
  TLXConsole::Register();
  TLXBeep::Register();
  TLXInOut::Register();
  TLXMultiLED::Register();
  TLXPicture::Register();
  TLXClock::Register();
  TLXTimeChart::Register();
  TLXSwitch::Register();
  TLXStringSend::Register();
  TLXNumericOut::Register();
  TLXXYChart::Register();
  TLXBmpButton::Register();
  TLXBmpSwitch::Register();
  TLXBmpSlider::Register();
  TLXFileRec::Register();
  TLXLUT::Register();
  TLXBargraph::Register();
  TLXTrayIcon::Register();
}

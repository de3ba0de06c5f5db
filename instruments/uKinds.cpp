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

// Every row of the kind table; each kind's header is included above.
void RegisterAllKinds() {
#define LUMATRA_KIND(Class, Id, Number, TypeName, ...) \
  RegisterElementKind(TypeName, &Class::ElemCreate, &Class::BuildSchema);
#include "instruments/kinds/uKindList.h"
#undef LUMATRA_KIND
}

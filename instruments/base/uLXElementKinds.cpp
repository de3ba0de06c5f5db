#include "instruments/base/uLXElementKinds.h"

#include <map>
#include <string>

namespace {

constexpr TElementSubKind None{};
constexpr TElementSubKind Output(std::string_view Name) { return {Name, cmOutput, 1, 0, false, true}; }
constexpr TElementSubKind Control(std::string_view Name, uint32_t Mode) { return {Name, Mode, 1, 0, true, true}; }

struct TKindClasses {
  TElemCreateFn ElemCreate = nullptr;
  TBuildSchemaFn BuildSchema = nullptr;
};

std::map<std::string, TKindClasses, std::less<>>& Registered() {
  static std::map<std::string, TKindClasses, std::less<>> Map;
  return Map;
}

}  // namespace

// clang-format off
const std::array<TElementKindInfo, 24> ElementKinds{{
  // kind, class, anim, type name, section, mode, registered, display, stream, w, h, frame width, sub-elements
  {0, "TLXInOut", false, "LXInOut", "LXINOUT", cmNumericText, true, false, true, 160, 60, 4,
   {Output("LXInOutLineOut"), None}},
  {0, "TLXClock", true, "LXClock", "LXCLOCK", cmOutput, true, false, true, 160, 60, 4,
   {TElementSubKind{"LXClockFormelCh", cmNumericIn, 1, 0, false, false}, None}},
  {1, "TLXAnalogDisp", true, "LXAnalogDisp", "LXANALOGDISP", cmNumericIn, true, true, false, 200, 40, 6,
   {Output("LXAnalogOut"), None}},
  {2, "TLXNumericDisp", false, "LXNumericDisp", "LXNUMERICDISP", cmNumericIn, true, true, false, 200, 40, 6,
   {None, None}},
  {3, "TLXTimeChart", false, "LXTimeChart", "LXTIMECHART", cmNumericIn, false, true, true, 300, 200, 6,
   {TElementSubKind{"LXTimeChrtCH", cmNumericIn, 10, 1, false, false}, Control("LXTimeChCntrlCH", cmNumericText)}},
  {4, "TLXXYChart", false, "LXXYChart", "LXXYCHART", cmNumericIn, true, true, false, 300, 200, 6,
   {TElementSubKind{"LXXYChrtCH", cmNumericIn, 10, 1, false, true}, Control("LXXYChControlCH", cmNumericText)}},
  {5, "TLXRemoteLabel", false, "LXRemoteLabel", "LXREMOTELABEL", cmTextIn, true, true, false, 200, 40, 6,
   {None, None}},
  {6, "TLXStringSend", true, "LXStringSend", "LXSTRINGSEND", cmOutput, true, false, false, 200, 40, 6,
   {None, None}},
  {7, "TLXSwitch", true, "LXSwitch", "LXSWITCH", cmOutput, true, false, false, 120, 50, 6,
   {Control("LXSwitchCntrlCH", cmNumericIn), None}},
  {8, "TLXButton", true, "LXButton", "LXBUTTON", cmOutput, true, false, false, 100, 50, 6,
   {None, None}},
  {9, "TLXLED", false, "LXLed", "LXLED", cmNumericIn, true, true, false, 50, 50, 6,
   {None, None}},
  {10, "TLXFileRec", false, "LXFileRec", "LXFILEREC", cmNumericText, true, true, true, 160, 40, 4,
   {TElementSubKind{"LXFileRecCH", cmNumericText, 9, 2, false, true}, None}},
  {11, "TLXPicture", false, "LXPicture", "LXPICTURE", cmNumericIn, true, true, false, 200, 200, 6,
   {None, None}},
  {13, "TLXBargraph", true, "LXBarGraph", "LXBarGraph", cmNumericIn, true, true, false, 50, 100, 6,
   {Output("LXBarGraphOut"), None}},
  {14, "TLXNumericOut", true, "LXNumericOut", "LXNUMERICOUT", cmOutput, true, false, false, 200, 40, 6,
   {None, None}},
  {15, "TLXBlinkLED", false, "LXBlinkLed", "LXBLINKLED", cmNumericIn, true, false, false, 50, 50, 6,
   {None, None}},
  {16, "TLXBeep", false, "LXBeep", "LXBEEP", cmNumericIn, true, false, true, 160, 40, 4,
   {None, None}},
  {17, "TLXMultiLED", false, "LXMultiLed", "LXMultiLED", cmNumericIn, true, false, false, 200, 40, 6,
   {None, None}},
  {18, "TLXLUT", false, "LXLUT", "LXLUT", cmNoChannel, true, false, true, 160, 40, 4,
   {None, None}},
  {19, "TLXBmpButton", true, "LXBmpButton", "LXBMPBUTTON", cmOutput, true, false, false, 98, 40, 6,
   {None, None}},
  {20, "TLXBmpSwitch", true, "LXBmpSwitch", "LXBmpSwitch", cmOutput, true, false, false, 55, 88, 6,
   {None, None}},
  {21, "TLXBmpSlider", true, "LXBmpSlider", "LXBmpSlider", cmOutput, true, false, false, 72, 231, 6,
   {None, None}},
  {22, "TLXTrayIcon", true, "LXTrayIcon", "LXTrayIcon", cmNumericIn, true, true, true, 160, 40, 4,
   {Output("LXTrayIconLineOut"), None}},
  {23, "TLXConsole", false, "LXConsole", "LXCONSOLE", cmNumericText, true, true, true, 400, 250, 6,
   {None, None}},
}};

const std::array<std::string_view, 24> SchemaOrder{{
  "LXAnalogDisp", "LXNumericDisp", "LXTimeChart", "LXXYChart", "LXRemoteLabel", "LXStringSend",
  "LXButton", "LXLed", "LXBlinkLed", "LXFileRec", "LXPicture", "LXSwitch",
  "LXInOut", "LXBarGraph", "LXNumericOut", "LXClock", "LXBeep", "LXMultiLed",
  "LXLUT", "LXBmpButton", "LXBmpSwitch", "LXBmpSlider", "LXTrayIcon", "LXConsole",
}};
// clang-format on

const TElementKindInfo* FindElementKind(std::string_view TypeName) {
  for (const TElementKindInfo& Info : ElementKinds)
    if (Info.TypeName == TypeName) return &Info;
  return nullptr;
}

bool RegisterElementKind(std::string_view TypeName, TElemCreateFn ElemCreate, TBuildSchemaFn BuildSchema) {
  if (!FindElementKind(TypeName)) return false;
  Registered()[std::string(TypeName)] = TKindClasses{ElemCreate, BuildSchema};
  return true;
}

TElemCreateFn ElementFactory(std::string_view TypeName) {
  const auto It = Registered().find(TypeName);
  return It == Registered().end() ? nullptr : It->second.ElemCreate;
}

void TLXElement::RegisterSchemas() {
  // Kinds not built yet have no class to register and are left out.
  for (std::string_view TypeName : SchemaOrder) {
    const auto It = Registered().find(TypeName);
    if (It != Registered().end() && It->second.BuildSchema) It->second.BuildSchema();
  }
}

// ---------------------------------------------------------------- shared entries

TFLEBool* AddDisabledEntry() {
  return TFLEBool::Create<TLXElement>(sKeyDisabled, &TLXElement::GetDisabled, &TLXElement::SetDisabled);
}

TFLEString* AddDenomEntry() {
  return TFLEString::Create(sKeyDenom)->Bind<TLXElement>(&TLXElement::GetDenom, &TLXElement::SetDenom);
}

TFLEString* AddSourceEntry(std::string_view Key) {
  return TFLEString::Create(Key)->Bind<TLXElement>(&TLXElement::GetSource, &TLXElement::SetSource);
}

TFLEIntXY* AddPositionEntry() {
  return TFLEIntXY::Create(sKeyPosition)
      ->Bind<TLXElement>(&TLXElement::GetPositionX, &TLXElement::SetPositionX, &TLXElement::GetPositionY,
                         &TLXElement::SetPositionY);
}

TFLEIntXY* AddSizeEntry() {
  return TFLEIntXY::Create(sKeySize)->Bind<TLXElement>(&TLXElement::GetSizeX, &TLXElement::SetSizeX,
                                                       &TLXElement::GetSizeY, &TLXElement::SetSizeY);
}

TFLEColor* AddBckGndColorEntry(std::string_view Key) {
  return TFLEColor::Create(Key)->Bind<TLXElement>(&TLXElement::GetBckGndColor, &TLXElement::SetBckGndColor);
}

TFLEColor* AddFrameColorEntry() {
  return TFLEColor::Create(sKeyFrameColor)->Bind<TLXElement>(&TLXElement::GetFrameColor, &TLXElement::SetFrameColor);
}

TFLEInteger* AddFrameWidthEntry() {
  return TFLEInteger::Create(sKeyFrameWidth)->Bind<TLXElement>(&TLXElement::GetFrameWidth, &TLXElement::SetFrameWidth);
}

TFLEBool* AddShowAnimEntry() {
  return TFLEBool::Create<TLXAnimElement>(sKeyShowAnim, &TLXAnimElement::GetShowAnim, &TLXAnimElement::SetShowAnim);
}

TFLEInteger* AddInitValEntry() {
  return TFLEInteger::Create(sKeyInitVal)->Bind<TLXElement>(&TLXElement::GetInitVal, &TLXElement::SetInitVal);
}

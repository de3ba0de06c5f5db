/*
 * Fills a panel with a colour that follows the element's value. UpdateDisplay hands the current
 * value to ChooseColor, which picks the off colour or one of the active on colours for the frame's
 * brush. Colour setters write into the colour array, then ColorChanged sets the present value
 * again and, on the GUI thread, repaints. The numbered colour entries share one getter and setter,
 * so IndexedPropertyIndex must be set before either is called. Which of them are saved is a flag
 * in the shared schema, not in the element.
 */
#include "instruments/kinds/led/uLXLED.h"

#include <algorithm>

#include "core/uNumberRules.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uGuiDispatcher.h"

namespace {

constexpr std::string_view kTypeName = "LXLed";
constexpr TColor kCaptionColor = 0x808080;

constexpr std::string_view kColorKey = "ledColor";

}  // namespace

TLXLED::TLXLED(QWidget* AOwner) : TLXElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  // Copies the pointer as it stands, so BuildSchema must run before the first element is created.
  LXFileLoadSet = LEDSchema;
  CaptionLabel = new TKindLabel(this);
  CaptionLabel->setAlignment(Qt::AlignCenter);
  CaptionLabel->SetFontColor(kCaptionColor);
  Frame->SetBrushColor(LedColors[0]);
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
}

TLXElement* TLXLED::ElemCreate() { return new TLXLED(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXLED)

void TLXLED::BuildSchema() {
  const TElementKindInfo* Info = FindElementKind(kTypeName);
  LEDSchema = TFLSet::Create(Info->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using C = TLXLED;
  AddCaptionEntries<C>();
  AddSizeEntry();
  // Registered ahead of the colour entries, whose Save flags its getter adjusts.
  TFLEInteger::Create("colorQty")->Bind<C>(&C::GetColorQty, &C::SetColorQty);
  TFLEColor::Create("ledOff")->Bind<C>(&C::GetLedOff, &C::SetLedOff);
  for (int I = 1; I <= MaxColorQty; ++I) {
    TFLEColor* E =
        TFLEColor::Create(std::string(kColorKey) + std::to_string(I))->Bind<C>(&C::GetLedColor, &C::SetLedColor);
    E->Index = I;
    E->Indexed = true;
    E->Save = I == 1;
  }
  TFLEFont::Create("font")->Bind<C>(&C::GetFont, &C::SetFont);
  AddFrameColorEntry();
  AddFrameWidthEntry();
}

// The off colour counts as a choice: with ColorQty 3 there are four, indices 0 to 3.
TColor TLXLED::ChooseColor(double V) const { return LedColors[size_t(ChooseIndex(V, ColorQty + 1))]; }

// ---------------------------------------------------------------- accessors

void TLXLED::SwitchColorEntries(int Qty) {
  // Looked up in the registered set, which a re-registration replaces.
  TFLSet* Set = TFileLoad::SetNamed(FindElementKind(kTypeName)->Section);
  if (!Set) return;
  // Colour 1 keeps its Save flag whatever the count. Qty 3 turns saving on for entries 2 and 3 and
  // off for 4 to 10.
  for (const auto& E : Set->Entries)
    if (E->Key.compare(0, kColorKey.size(), kColorKey) == 0 && E->Index >= 2) E->Save = E->Index <= Qty;
}

// Reading has a side effect: the flags belong to all LEDs together, so they must be matched to
// this element's count before its colours are written.
void TLXLED::GetColorQty(int& V) const {
  V = ColorQty;
  SwitchColorEntries(ColorQty);
}

void TLXLED::SetColorQty(const int& V) {
  // 0 becomes 1 and 12 becomes 10. Colours above the count stay in LedColors and return when it is
  // raised.
  const int Qty = std::clamp(V, 1, MaxColorQty);
  if (Qty == ColorQty) return;
  ColorQty = Qty;
  SwitchColorEntries(Qty);
}

void TLXLED::SetLedOff(const TColor& C) {
  LedColors[0] = C;
  ColorChanged();
  NotifyChanged();
}

void TLXLED::GetLedColor(TColor& C) const {
  // Index 0 reads colour 1 and index 11 reads colour 10, whereas the setter ignores both.
  const uint32_t I = std::clamp<uint32_t>(IndexedPropertyIndex, 1, MaxColorQty);
  C = LedColors[I];
}

void TLXLED::SetLedColor(const TColor& C) {
  // Only the "on" colours 1 to 10; another index is no colour of this kind.
  if (IndexedPropertyIndex < 1 || IndexedPropertyIndex > uint32_t(MaxColorQty)) return;
  LedColors[IndexedPropertyIndex] = C;
  ColorChanged();
  NotifyChanged();
}

void TLXLED::ColorChanged() {
  SetValue(Value.load());
  // The 400-ms pass runs only while connected; in edit mode the new colour
  // would not show until then.
  if (OnGuiThread()) UpdateDisplay();
}

void TLXLED::SetFont(const TFLFont& F) { SetLabelFont(*this, *CaptionLabel, F); }

void TLXLED::SetShowSource(const bool& B) { SetCaptionShowFlag(*this, ShowSource, B); }

void TLXLED::SetShowDenom(const bool& B) { SetCaptionShowFlag(*this, ShowDenom, B); }

// ---------------------------------------------------------------- virtual operations

void TLXLED::UpdateDisplay() {
  TLXElement::UpdateDisplay();
  Frame->SetBrushColor(ChooseColor(Value.load()));
}

void TLXLED::UpdateCaption() {
  CaptionLabel->setText(QString::fromStdString(LEDCaptionText(ShowDenom, ShowSource, Denom, Source)));
}

void TLXLED::DefinitionChanged() { UpdateCaption(); }

void TLXLED::PanelResize(QObject*) {
  CaptionLabel->setGeometry(FrameWidth, FrameWidth, width() - 2 * FrameWidth, height() - 2 * FrameWidth);
}

TLXElement* TLXLED::Clone() {
  auto* Copy = static_cast<TLXLED*>(ElemCreate());
  LEDEditElement = Copy;
  return CloneInto(Copy);
}

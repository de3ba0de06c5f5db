/*
 * Builds the LED's property page from a list of rows and registers it with EELXControls.
 * LEDPageRows makes the list, the constructor stores it in Rows, and EELED holds the one page
 * object. The count row and the colour rows find each other through the ids IdColorQty and
 * IdColors.
 */
#include "editing/pages/uEELED.h"

#include "editing/pages/uEEPageRows.h"
#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/led/uLXLED.h"

namespace {

std::vector<TEERow> LEDPageRows() {
  using C = TLXLED;
  using namespace ee_rows;
  using namespace ulxled;
  std::vector<TEERow> R = InputHeadRows<C>(sledtitel);
  // The rule aims at IdColors, so the colour family below has to be kept under that same id or the
  // count would steer nothing.
  R.push_back(IntField<C>(sledcolqty, &C::GetColorQty, &C::SetColorQty)
                  .Keep(TEELED::IdColorQty)
                  .With(TEERule::Count<C>(&C::GetColorQty, TEELED::IdColors)));
  R.push_back(Color<C>(slednachtcol, &C::GetLedOff, &C::SetLedOff).Tail(" (=0)"));
  R.push_back(Color<C>(sledleuchtcol, &C::GetLedColor, &C::SetLedColor)
                  .Family(1, TLXLED::MaxColorQty)
                  .Tail(" (=%1)")
                  .Keep(TEELED::IdColors)
                  .HiddenBeyond(1));
  R.push_back(Line());
  R.push_back(FontRow<C>());
  R.push_back(FrameColor<C>());
  R.push_back(FrameWidth<C>());
  R.push_back(Line());
  R.push_back(Description(160, sleddescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEELED::TEELED() : TEEPage("TEELED", LEDListing) { Rows = LEDPageRows(); }

void TEELED::ColorQtyChanged(TFLObject* Element) {
  // The count entry's own rule shows the family.
  if (TEEEintrag* Count = KeptOne(IdColorQty); Count && Count->OnChanged) Count->OnChanged(Element);
}

// The page is built on the first call; RegisterLEDPage makes that call at start-up.
TEELED& EELED() {
  static TEELED Page;
  return Page;
}

void RegisterLEDPage() { EELXControls.Register(&EELED()); }

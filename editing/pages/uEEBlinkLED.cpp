/*
 * Builds the blink LED's page from the common input head, two colour rows, the on time and the
 * frame and font rows, and registers it. The two colours are linked: changing the lit colour
 * reloads the page, so the off colour row shows its new value.
 */
#include "editing/pages/uEEBlinkLED.h"

#include "editing/pages/uEEPageRows.h"
#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/blinkled/uLXBlinkLED.h"

namespace {

std::vector<TEERow> BlinkLEDPageRows() {
  using C = TLXBlinkLED;
  using namespace ee_rows;
  using namespace ulxblinkled;
  std::vector<TEERow> R = InputHeadRows<C>(sbledtitel);
  // A colour chosen here lasts until the LED colour is next changed, because that setter writes
  // this one too.
  R.push_back(
      Color<C>(sblednachtcol, &C::GetLedOffColor, &C::SetLedOffColor).Tail("  (=0)").Keep(TEEBlinkLED::IdOffColor));
  // The page's setter dims the off colour too; the reload shows it at once.
  R.push_back(Color<C>(sbledleuchtcol, &C::GetLedColor, &C::SetLedColorAndOff)
                  .Tail(" (=1)")
                  .Keep(TEEBlinkLED::IdLedColor)
                  .With(TEERule::Of(TEERuleKind::Refresh)));
  R.push_back(Line());
  R.push_back(RealField<C>(sbledeindauer, &C::GetOnTime, &C::SetOnTime));
  R.push_back(Line());
  R.push_back(FontRow<C>());
  R.push_back(FrameColor<C>());
  R.push_back(FrameWidth<C>());
  R.push_back(Line());
  R.push_back(Description(180, sbleddescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEEBlinkLED::TEEBlinkLED() : TEEPage("TEEBlinkLED", BlinkLEDListing) { Rows = BlinkLEDPageRows(); }

TEEBlinkLED& EEBlinkLED() {
  static TEEBlinkLED Page;
  return Page;
}

void RegisterBlinkLEDPage() { EELXControls.Register(&EEBlinkLED()); }

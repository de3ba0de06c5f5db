#include "editing/pages/uEEBlinkLED.h"

#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/blinkled/uLXBlinkLED.h"

TEEBlinkLED* EEBlinkLED = nullptr;

namespace {

std::vector<TEERow> BlinkLEDPageRows() {
  using C = TLXBlinkLED;
  using namespace ee_rows;
  using namespace ulxblinkled;
  const TEERule Redraws = TEERule::Of(TEERuleKind::Redraw);
  std::vector<TEERow> R;
  R.push_back(TitleActive<C>(sbledtitel, &C::GetDisabled, &C::SetDisabled));
  R.push_back(Line());
  R.push_back(TextCheck<C>(slxname, slxshow, &C::GetDenom, &C::SetDenom, &C::GetShowDenom, &C::SetShowDenom));
  R.push_back(InputCheck<C>(&C::GetSource, &C::SetSource, &C::GetShowSource, &C::SetShowSource));
  R.push_back(Line());
  R.push_back(IntPair<C>(slxpos, nullptr, nullptr, &C::GetPositionX, &C::SetPositionX, &C::GetPositionY,
                         &C::SetPositionY)
                  .With(Redraws));
  R.push_back(IntPair<C>(slxsize, &slxwidth, &slxheight, &C::GetSizeX, &C::SetSizeX, &C::GetSizeY, &C::SetSizeY)
                  .With(Redraws));
  R.push_back(Line());
  R.push_back(Color<C>(sblednachtcol, &C::GetLedOffColor, &C::SetLedOffColor)
                  .Tail("  (=0)")
                  .Keep(TEEBlinkLED::IdOffColor));
  // The page's setter dims the off colour too; the reload shows it at once.
  R.push_back(Color<C>(sbledleuchtcol, &C::GetLedColor, &C::SetLedColorAndOff)
                  .Tail(" (=1)")
                  .Keep(TEEBlinkLED::IdLedColor)
                  .With(TEERule::Of(TEERuleKind::Refresh)));
  R.push_back(Line());
  R.push_back(RealField<C>(sbledeindauer, &C::GetOnTime, &C::SetOnTime));
  R.push_back(Line());
  R.push_back(Font<C>(slxfont, &C::GetFont, &C::SetFont));
  R.push_back(Color<C>(slxframecol, &C::GetFrameColor, &C::SetFrameColor));
  R.push_back(IntField<C>(slxframewidth, &C::GetFrameWidth, &C::SetFrameWidth));
  R.push_back(Line());
  R.push_back(Description(180, sbleddescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEEBlinkLED::TEEBlinkLED() : TEEPage("TEEBlinkLED", BlinkLEDListing) { Rows = BlinkLEDPageRows(); }

void RegisterBlinkLEDPage() {
  static TEEBlinkLED Page;
  EEBlinkLED = &Page;
  EELXControls.Register(&Page);
}

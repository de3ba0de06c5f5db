#include "editing/pages/uEELED.h"

#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/led/uLXLED.h"

TEELED* EELED = nullptr;

namespace {

std::vector<TEERow> LEDPageRows() {
  using C = TLXLED;
  using namespace ee_rows;
  using namespace ulxled;
  const TEERule Redraws = TEERule::Of(TEERuleKind::Redraw);
  std::vector<TEERow> R;
  R.push_back(TitleActive<C>(sledtitel, &C::GetDisabled, &C::SetDisabled));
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
  R.push_back(Font<C>(slxfont, &C::GetFont, &C::SetFont));
  R.push_back(Color<C>(slxframecol, &C::GetFrameColor, &C::SetFrameColor));
  R.push_back(IntField<C>(slxframewidth, &C::GetFrameWidth, &C::SetFrameWidth));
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

void RegisterLEDPage() {
  static TEELED Page;
  EELED = &Page;
  EELXControls.Register(&Page);
}

#include "editing/pages/uEENumericOut.h"

#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/numericout/uLXNumericOut.h"

namespace {

std::vector<TEERow> NumericOutPageRows() {
  using C = TLXNumericOut;
  using namespace ee_rows;
  using namespace eenumericout;
  const TEERule Redraws = TEERule::Of(TEERuleKind::Redraw);
  std::vector<TEERow> R;
  R.push_back(TitleActive<C>(snumotitel, &C::GetDisabled, &C::SetDisabled));
  R.push_back(Line());
  R.push_back(TextCheck<C>(slxname, slxshow, &C::GetDenom, &C::SetDenom, &C::GetShowName, &C::SetShowName));
  R.push_back(OutputCheck<C>(&C::GetSource, &C::SetSource, &C::GetShowSource, &C::SetShowSource));
  R.push_back(TextCheck<C>(slxunit, slxshow, &C::GetUnit, &C::SetUnit, &C::GetShowUnit, &C::SetShowUnit));
  R.push_back(Line());
  R.push_back(IntPair<C>(slxpos, nullptr, nullptr, &C::GetPositionX, &C::SetPositionX, &C::GetPositionY,
                         &C::SetPositionY)
                  .With(Redraws));
  R.push_back(IntPair<C>(slxsize, &slxwidth, &slxheight, &C::GetSizeX, &C::SetSizeX, &C::GetSizeY, &C::SetSizeY)
                  .With(Redraws));
  R.push_back(Line());
  // The box of "Nur Ganzzahlen" has no text of its own.
  TEERow IntOnly = Check<C>(snumonatval, snumonatval, &C::GetIntOnly, &C::SetIntOnly);
  IntOnly.Second = nullptr;
  R.push_back(std::move(IntOnly));
  R.push_back(Check<C>(slxanimation, slxshow, &C::GetShowAnim, &C::SetShowAnim));
  R.push_back(Line());
  R.push_back(Font<C>(slxfont, &C::GetFont, &C::SetFont));
  R.push_back(Color<C>(slxbackcol, &C::GetBckGndColor, &C::SetBckGndColor));
  R.push_back(Color<C>(slxframecol, &C::GetFrameColor, &C::SetFrameColor));
  R.push_back(IntField<C>(slxframewidth, &C::GetFrameWidth, &C::SetFrameWidth));
  R.push_back(Line());
  R.push_back(Description(100, snumodescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEENumericOut::TEENumericOut() : TEEPage("TEENumericOut", NumericOutListing) { Rows = NumericOutPageRows(); }

TEENumericOut& EENumericOut() {
  static TEENumericOut Page;
  return Page;
}

void RegisterNumericOutPage() { EELXControls.Register(&EENumericOut()); }

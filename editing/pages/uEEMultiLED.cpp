#include "editing/pages/uEEMultiLED.h"

#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/multiled/uLXMultiLED.h"

namespace {

std::vector<TEERow> MultiLEDPageRows() {
  using M = TLXMultiLED;
  using E = TEEMultiLED;
  using namespace ee_rows;
  using namespace ulxmultiled;
  const TEERule Redraw = TEERule::Of(TEERuleKind::Redraw);
  const TEERule CaptionFlagChanged = TEERule::Of(TEERuleKind::RefreshRedraw);

  std::vector<TEERow> R;
  R.push_back(TitleActive<M>(smledtitel, &M::GetDisabled, &M::SetDisabled));
  R.push_back(Line());
  R.push_back(TextCheck<M>(slxname, slxshow, &M::GetDenom, &M::SetDenom, &M::GetShowDenom, &M::SetShowDenom)
                  .Keep(E::IdName)
                  .With(CaptionFlagChanged));
  R.push_back(InputCheck<M>(&M::GetSource, &M::SetSource, &M::GetShowSource, &M::SetShowSource)
                  .Keep(E::IdSource)
                  .With(CaptionFlagChanged));
  R.push_back(Line());
  R.push_back(Check<M>(smlednumval, slxshow, &M::GetShowValue, &M::SetShowValue)
                  .Keep(E::IdValue)
                  .With(CaptionFlagChanged));
  R.push_back(Line());
  R.push_back(IntPair<M>(slxpos, nullptr, nullptr, &M::GetPositionX, &M::SetPositionX, &M::GetPositionY,
                         &M::SetPositionY)
                  .With(Redraw));
  R.push_back(IntPair<M>(slxsize, &slxwidth, &slxheight, &M::GetSizeX, &M::SetSizeX, &M::GetSizeY, &M::SetSizeY)
                  .Keep(E::IdSize)
                  .With(Redraw));
  R.push_back(Line());
  // The setter keeps 2..32; the field reloads what it kept.
  R.push_back(IntField<M>(smledanzahl, &M::GetBits, &M::SetBits).Keep(E::IdBits));
  R.push_back(Color<M>(smlednachtcol, &M::GetLedOffColor, &M::SetLedOffColor).Keep(E::IdOffColor));
  // The setter also darkens the off colour: the page shows it at once.
  R.push_back(Color<M>(smledleuchtcol, &M::GetLedColor, &M::SetLedColor)
                  .Keep(E::IdLedColor)
                  .With(TEERule::Of(TEERuleKind::Refresh)));
  R.push_back(Line());
  R.push_back(Font<M>(slxfont, &M::GetFont, &M::SetFont));
  R.push_back(Color<M>(slxbackcol, &M::GetBckGndColor, &M::SetBckGndColor));
  R.push_back(Color<M>(slxframecol, &M::GetFrameColor, &M::SetFrameColor));
  R.push_back(IntField<M>(slxframewidth, &M::GetFrameWidth, &M::SetFrameWidth));
  R.push_back(Line());
  R.push_back(Description(200, smleddescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEEMultiLED::TEEMultiLED() : TEEPage("TEEMultiLED", MultiLEDListing) { Rows = MultiLEDPageRows(); }

TEEMultiLED& TEEMultiLED::Instance() {
  static TEEMultiLED Page;
  return Page;
}

void RegisterMultiLEDPage() { EELXControls.Register(&TEEMultiLED::Instance()); }

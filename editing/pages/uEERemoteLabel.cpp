#include "editing/pages/uEERemoteLabel.h"

#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/remotelabel/uLXRemoteLabel.h"

TEERemoteLabel* EERemoteLabel = nullptr;

namespace {

std::vector<TEERow> RemoteLabelPageRows() {
  using C = TLXRemoteLabel;
  using namespace ee_rows;
  using namespace ulxremotelabel;
  const TEERule Redraws = TEERule::Of(TEERuleKind::Redraw);
  std::vector<TEERow> R;
  R.push_back(TitleActive<C>(srlbltitel, &C::GetDisabled, &C::SetDisabled));
  R.push_back(Line());
  R.push_back(Text<C>(slxname, &C::GetDenom, &C::SetDenom));
  R.push_back(Input<C>(&C::GetSource, &C::SetSource));
  R.push_back(Line());
  R.push_back(IntPair<C>(slxpos, nullptr, nullptr, &C::GetPositionX, &C::SetPositionX, &C::GetPositionY,
                         &C::SetPositionY)
                  .With(Redraws));
  R.push_back(IntPair<C>(slxsize, &slxwidth, &slxheight, &C::GetSizeX, &C::SetSizeX, &C::GetSizeY, &C::SetSizeY)
                  .With(Redraws));
  R.push_back(Line());
  // The label's own string "initVal", not the base's number.
  R.push_back(Text<C>(slxinitval, &C::GetInitVal, &C::SetInitVal));
  R.push_back(Line());
  R.push_back(Font<C>(slxfont, &C::GetFont, &C::SetFont));
  R.push_back(Color<C>(slxbackcol, &C::GetBckGndColor, &C::SetBckGndColor));
  R.push_back(Color<C>(slxframecol, &C::GetFrameColor, &C::SetFrameColor));
  R.push_back(IntField<C>(slxframewidth, &C::GetFrameWidth, &C::SetFrameWidth));
  R.push_back(Line());
  R.push_back(Description(100, srlbldescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEERemoteLabel::TEERemoteLabel() : TEEPage("TEERemoteLabel", RemoteLabelListing) { Rows = RemoteLabelPageRows(); }

void RegisterRemoteLabelPage() {
  static TEERemoteLabel Page;
  EERemoteLabel = &Page;
  EELXControls.Register(&Page);
}

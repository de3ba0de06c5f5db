#include "editing/pages/uEEStringSend.h"

#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/stringsend/uLXStringSend.h"

namespace {

std::vector<TEERow> StringSendPageRows() {
  using S = TLXStringSend;
  using E = TEEStringSend;
  using namespace ee_rows;
  using namespace ulxstringsend;
  const TEERule Redraw = TEERule::Of(TEERuleKind::Redraw);

  std::vector<TEERow> R;
  R.push_back(TitleActive<S>(sstrotitel, &S::GetDisabled, &S::SetDisabled));
  R.push_back(Line());
  R.push_back(
      TextCheck<S>(slxname, slxshow, &S::GetDenom, &S::SetDenom, &S::GetShowName, &S::SetShowName).Keep(E::IdName));
  R.push_back(OutputCheck<S>(&S::GetSource, &S::SetSource, &S::GetShowSource, &S::SetShowSource).Keep(E::IdOutput));
  R.push_back(Line());
  R.push_back(IntPair<S>(slxpos, nullptr, nullptr, &S::GetPositionX, &S::SetPositionX, &S::GetPositionY,
                         &S::SetPositionY)
                  .Keep(E::IdPosition)
                  .With(Redraw));
  R.push_back(IntPair<S>(slxsize, &slxwidth, &slxheight, &S::GetSizeX, &S::SetSizeX, &S::GetSizeY, &S::SetSizeY)
                  .Keep(E::IdSize)
                  .With(Redraw));
  R.push_back(Line());
  R.push_back(Check<S>(slxanimation, slxshow, &S::GetShowAnim, &S::SetShowAnim));
  R.push_back(Line());
  R.push_back(Font<S>(slxfont, &S::GetFont, &S::SetFont));
  R.push_back(Color<S>(slxbackcol, &S::GetBckGndColor, &S::SetBckGndColor));
  R.push_back(Color<S>(sstrocoltextback, &S::GetEditBackColor, &S::SetEditBackColor));
  R.push_back(Color<S>(slxframecol, &S::GetFrameColor, &S::SetFrameColor));
  R.push_back(IntField<S>(slxframewidth, &S::GetFrameWidth, &S::SetFrameWidth));
  R.push_back(Line());
  R.push_back(Description(120, sstrodescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEEStringSend::TEEStringSend() : TEEPage("TEEStringSend", StringSendListing) { Rows = StringSendPageRows(); }

TEEStringSend& TEEStringSend::Instance() {
  static TEEStringSend Page;
  return Page;
}

void RegisterStringSendPage() { EELXControls.Register(&TEEStringSend::Instance()); }

#include "editing/pages/uEENumericDisp.h"

#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/numericdisp/uLXNumericDisp.h"

namespace {

std::vector<TEERow> NumericDispPageRows() {
  using N = TLXNumericDisp;
  using P = TEENumericDisp;
  using namespace ee_rows;
  using namespace ulxnumericdisp;
  const TEERule Redraw = TEERule::Of(TEERuleKind::Redraw);
  std::vector<TEERow> R;
  R.push_back(TitleActive<N>(snumititel, &N::GetDisabled, &N::SetDisabled));
  R.push_back(Line());
  R.push_back(TextCheck<N>(slxname, slxshow, &N::GetDenom, &N::SetDenom, &N::GetShowName, &N::SetShowName));
  R.push_back(InputCheck<N>(&N::GetSource, &N::SetSource, &N::GetShowSource, &N::SetShowSource));
  R.push_back(TextCheck<N>(slxunit, slxshow, &N::GetUnit, &N::SetUnit, &N::GetShowUnit, &N::SetShowUnit));
  R.push_back(Line());
  R.push_back(IntPair<N>(slxpos, nullptr, nullptr, &N::GetPositionX, &N::SetPositionX, &N::GetPositionY,
                         &N::SetPositionY)
                  .Keep(P::IdPosition)
                  .With(Redraw));
  R.push_back(IntPair<N>(slxsize, &slxwidth, &slxheight, &N::GetSizeX, &N::SetSizeX, &N::GetSizeY, &N::SetSizeY)
                  .Keep(P::IdSize)
                  .With(Redraw));
  R.push_back(Line());
  R.push_back(IntField<N>(snumidecimal, &N::GetDecimal, &N::SetDecimal));
  // A box without a text of its own: the caption says it all.
  TEERow Fixed = Check<N>(snumifixeddecim, snumifixeddecim, &N::GetFixedDecimal, &N::SetFixedDecimal);
  Fixed.Second = nullptr;
  R.push_back(std::move(Fixed.Keep(P::IdFixedDecimal)));
  R.push_back(Line());
  R.push_back(Font<N>(slxfont, &N::GetFont, &N::SetFont));
  R.push_back(Color<N>(slxbackcol, &N::GetBckGndColor, &N::SetBckGndColor));
  R.push_back(Color<N>(slxframecol, &N::GetFrameColor, &N::SetFrameColor));
  R.push_back(IntField<N>(slxframewidth, &N::GetFrameWidth, &N::SetFrameWidth));
  R.push_back(Line());
  R.push_back(Description(140, snumidescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEENumericDisp::TEENumericDisp() : TEEPage("TEENumericDisp", NumericDispListing) { Rows = NumericDispPageRows(); }

TEENumericDisp& EENumericDisp() {
  static TEENumericDisp Page;
  return Page;
}

void RegisterNumericDispPage() { EELXControls.Register(&EENumericDisp()); }

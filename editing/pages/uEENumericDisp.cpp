/*
 * Lists the rows of the numeric display's property page and registers the page with EELXControls.
 * The rows bind directly to getters and setters of TLXNumericDisp, and those for position, size
 * and fixed decimals are kept under ids so that they can be found again.
 */
#include "editing/pages/uEENumericDisp.h"

#include "editing/pages/uEEPageRows.h"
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
  R.push_back(ActiveTitle<N>(snumititel));
  R.push_back(Line());
  // The accessors are passed by hand because the short form of NameCheck would take GetShowDenom
  // and SetShowDenom.
  R.push_back(NameCheck<N>(&N::GetShowName, &N::SetShowName));
  R.push_back(InputShown<N>());
  R.push_back(TextCheck<N>(slxunit, slxshow, &N::GetUnit, &N::SetUnit, &N::GetShowUnit, &N::SetShowUnit));
  R.push_back(Line());
  R.push_back(Position<N>().Keep(P::IdPosition));
  R.push_back(Size<N>().Keep(P::IdSize));
  R.push_back(Line());
  R.push_back(IntField<N>(snumidecimal, &N::GetDecimal, &N::SetDecimal));
  // BareCheck drops the second text, so the caption does not appear again beside the box.
  R.push_back(BareCheck<N>(snumifixeddecim, &N::GetFixedDecimal, &N::SetFixedDecimal).Keep(P::IdFixedDecimal));
  R.push_back(Line());
  R.push_back(FontRow<N>());
  R.push_back(BackColor<N>());
  R.push_back(FrameColor<N>());
  R.push_back(FrameWidth<N>());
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

/*
 * Describes the property page of the numeric output and registers it with EELXControls.
 * NumericOutPageRows binds each field to a getter and setter of TLXNumericOut; no row is kept
 * under an id, so nothing here looks up an entry later.
 */
#include "editing/pages/uEENumericOut.h"

#include "editing/pages/uEEPageRows.h"
#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/numericout/uLXNumericOut.h"

namespace {

std::vector<TEERow> NumericOutPageRows() {
  using C = TLXNumericOut;
  using namespace ee_rows;
  using namespace eenumericout;
  std::vector<TEERow> R;
  R.push_back(ActiveTitle<C>(snumotitel));
  R.push_back(Line());
  R.push_back(NameCheck<C>(&C::GetShowName, &C::SetShowName));
  // The output channel goes through GetSource and SetSource, the same pair of names that
  // InputShown uses for an input channel.
  R.push_back(OutputShown<C>());
  R.push_back(TextCheck<C>(slxunit, slxshow, &C::GetUnit, &C::SetUnit, &C::GetShowUnit, &C::SetShowUnit));
  R.push_back(Line());
  R.push_back(Position<C>());
  R.push_back(Size<C>());
  R.push_back(Line());
  R.push_back(BareCheck<C>(snumonatval, &C::GetIntOnly, &C::SetIntOnly));
  R.push_back(Animation<C>());
  R.push_back(Line());
  R.push_back(FontRow<C>());
  R.push_back(BackColor<C>());
  R.push_back(FrameColor<C>());
  R.push_back(FrameWidth<C>());
  R.push_back(Line());
  R.push_back(Description(100, snumodescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEENumericOut::TEENumericOut() : TEEPage("TEENumericOut", NumericOutListing) { Rows = NumericOutPageRows(); }

// Being static, the page keeps its address after registration, which matters because Register is
// handed a pointer.
TEENumericOut& EENumericOut() {
  static TEENumericOut Page;
  return Page;
}

void RegisterNumericOutPage() { EELXControls.Register(&EENumericOut()); }

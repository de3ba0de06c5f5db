/*
 * Builds the page of the in/out instrument and lets other code trigger the name row's change rule.
 * That rule carries the instrument's height into the size row, so the page needs no height code of
 * its own.
 */
#include "editing/pages/uEEInOut.h"

#include "editing/pages/uEEPageRows.h"
#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/inout/uLXInOut.h"

namespace {

std::vector<TEERow> InOutPageRows() {
  using C = TLXInOut;
  using namespace ee_rows;
  using namespace ulxinout;
  std::vector<TEERow> R;
  R.push_back(ActiveTitle<C>(siotitel));
  R.push_back(Line());
  // Showing or hiding the name can change the height, so the rule reads GetSizeY and fills the row
  // kept as IdSize.
  R.push_back(NameCheck<C>().Keep(TEEInOut::IdName).With(TEERule::Height<C>(&C::GetSizeY, TEEInOut::IdSize)));
  R.push_back(Input<C>(&C::GetSource, &C::SetSource));
  R.push_back(Output<C>(&C::GetOutSource, &C::SetOutSource));
  R.push_back(Line());
  R.push_back(Position<C>());
  // Greys the second field, the height, which follows the instrument; the width stays editable.
  R.push_back(Size<C>().Keep(TEEInOut::IdSize).Grey(2));
  R.push_back(Line());
  R.push_back(Check<C>(sioonrun, siohide, &C::GetHideInRun, &C::SetHideInRun));
  R.push_back(Check<C>(slxsendanim, slxshow, &C::GetShowAnim, &C::SetShowAnim));
  R.push_back(Line());
  R.push_back(Description(160, siodescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEEInOut::TEEInOut() : TEEPage("TEEInOut", InOutListing) { Rows = InOutPageRows(); }

// Gives null if the kept entry is missing or is not a number pair, so callers must check.
TEEEIntPaar* TEEInOut::SizeEntry() const { return dynamic_cast<TEEEIntPaar*>(KeptOne(IdSize)); }

// Does nothing when the name entry is missing or has no change handler.
void TEEInOut::ShowDenomChanged(TFLObject* Element) {
  // The name entry's own rule fills the height field and redraws.
  if (TEEEintrag* Name = KeptOne(IdName); Name && Name->OnChanged) Name->OnChanged(Element);
}

TEEInOut& EEInOut() {
  static TEEInOut Page;
  return Page;
}

void RegisterInOutPage() { EELXControls.Register(&EEInOut()); }

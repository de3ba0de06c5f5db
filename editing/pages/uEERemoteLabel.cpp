/*
 * Lists the rows of the remote label's property page and registers the page with EELXControls.
 * Apart from the start text, the rows use the shared helpers and bind to getters and setters of
 * TLXRemoteLabel.
 */
#include "editing/pages/uEERemoteLabel.h"

#include "editing/pages/uEEPageRows.h"
#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/remotelabel/uLXRemoteLabel.h"

namespace {

std::vector<TEERow> RemoteLabelPageRows() {
  using C = TLXRemoteLabel;
  using namespace ee_rows;
  using namespace ulxremotelabel;
  std::vector<TEERow> R;
  R.push_back(ActiveTitle<C>(srlbltitel));
  R.push_back(Line());
  // Name and input are plain fields here, without the box that NameCheck and InputShown would add
  // for showing them on the instrument.
  R.push_back(Text<C>(slxname, &C::GetDenom, &C::SetDenom));
  R.push_back(Input<C>(&C::GetSource, &C::SetSource));
  R.push_back(Line());
  R.push_back(Position<C>());
  R.push_back(Size<C>());
  R.push_back(Line());
  // The label's own string "initVal", not the base's number.
  R.push_back(Text<C>(slxinitval, &C::GetInitVal, &C::SetInitVal));
  R.push_back(Line());
  R.push_back(FontRow<C>());
  R.push_back(BackColor<C>());
  R.push_back(FrameColor<C>());
  R.push_back(FrameWidth<C>());
  R.push_back(Line());
  R.push_back(Description(100, srlbldescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEERemoteLabel::TEERemoteLabel() : TEEPage("TEERemoteLabel", RemoteLabelListing) { Rows = RemoteLabelPageRows(); }

TEERemoteLabel& EERemoteLabel() {
  static TEERemoteLabel Page;
  return Page;
}

// The first call of EERemoteLabel happens here and builds the page before its address is passed
// on.
void RegisterRemoteLabelPage() { EELXControls.Register(&EERemoteLabel()); }

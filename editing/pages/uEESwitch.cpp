/*
 * Builds the switch bar's property page and registers it with EELXControls. SwitchPageRows ties
 * the fields to accessors of TLXSwitch and adds rules where one field affects others: the
 * orientation refreshes the size, and the number of switches decides how many captions are shown.
 * The control channel has a sub-page of its own, reached through ControlLister.
 */
#include "editing/pages/uEESwitch.h"

#include "editing/pages/uEEPageRows.h"
#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/switch/uLXSwitch.h"

namespace {

std::vector<TEERow> SwitchPageRows() {
  using C = TLXSwitch;
  using namespace ee_rows;
  using namespace eeswitch;
  const TEERule Redraws = TEERule::Of(TEERuleKind::Redraw);
  std::vector<TEERow> R;
  R.push_back(ActiveTitle<C>(sswititel));
  R.push_back(Line());
  // NameCheck and OutputShown carry no rule themselves, so the redraw is added here.
  R.push_back(NameCheck<C>().With(Redraws));
  R.push_back(OutputShown<C>().With(Redraws));
  R.push_back(Line());
  // The orientation setter reshapes the bar: the size row must follow.
  R.push_back(Choice<C>(slxorient, {&slxhorz, &slxvert}, &C::GetIsVert, &C::SetIsVert)
                  .Keep(TEESwitch::IdOrientation)
                  .With(TEERule::Of(TEERuleKind::RedrawRefresh)));
  R.push_back(Choice<C>(slxmodus, {&sswixor, &sswiswibar, &sswidip}, &C::GetMode, &C::SetMode));
  R.push_back(Line());
  R.push_back(Position<C>());
  R.push_back(Size<C>().Keep(TEESwitch::IdSize));
  R.push_back(Line());
  // Captions are numbered from 0, hence CountBelow: 3 switches show the captions 0, 1 and 2. The
  // LED's colours start at 1 and use Count instead.
  R.push_back(IntField<C>(sswiquanty, &C::GetSwitchQty, &C::SetSwitchQty)
                  .Keep(TEESwitch::IdSwitchQty)
                  .With(TEERule::CountBelow<C>(&C::GetSwitchQty, TEESwitch::IdCaptions)));
  // A new page shows the two captions of a new bar.
  R.push_back(Text<C>(sswibeschr, &C::GetCaption, &C::SetCaption)
                  .Family(0, TLXSwitch::MaxSwitches - 1)
                  .Tail(" (=%1)")
                  .Keep(TEESwitch::IdCaptions)
                  .HiddenBeyond(2));
  R.push_back(Line());
  R.push_back(IntField<C>(slxinitval, &C::GetInitVal, &C::SetInitVal));
  // The list given to Opens becomes the sub-page, so the control channel's input and its
  // description do not take up room on the main page.
  R.push_back(SubLister(slxsteuerkanal)
                  .Keep(TEESwitch::IdControl)
                  .Opens({Title(slxsteuerkanal), Line(), Input<C>(&C::GetControlSource, &C::SetControlSource), Line(),
                          Description(160, sswisteuerkanaldescr)}));
  R.push_back(Line());
  R.push_back(Animation<C>());
  R.push_back(Line());
  R.push_back(FontRow<C>());
  R.push_back(BackColor<C>());
  R.push_back(FrameColor<C>());
  R.push_back(FrameWidth<C>());
  R.push_back(Line());
  R.push_back(Description(500, sswidescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEESwitch::TEESwitch() : TEEPage("TEESwitch", SwitchListing) { Rows = SwitchPageRows(); }

// Null if the entry kept under IdControl is not a sub-page opener.
TEEESubLister* TEESwitch::ControlLister() const { return dynamic_cast<TEEESubLister*>(KeptOne(IdControl)); }

TEESwitch& EESwitch() {
  static TEESwitch Page;
  return Page;
}

void RegisterSwitchPage() { EELXControls.Register(&EESwitch()); }

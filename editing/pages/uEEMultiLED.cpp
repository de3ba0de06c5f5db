/*
 * Sets up the LED bar's property page and registers it with EELXControls. MultiLEDPageRows
 * describes each row by the getter and setter of TLXMultiLED it works on, and the constructor
 * stores the result in Rows. Rows whose change affects other fields also carry a rule, so the page
 * and the selection frame keep up with the instrument.
 */
#include "editing/pages/uEEMultiLED.h"

#include "editing/pages/uEEPageRows.h"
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
  // One rule serves the name, input and value rows, since each of their boxes can change the
  // instrument's height. A redraw alone would leave the old height in the size row.
  const TEERule CaptionFlagChanged = TEERule::Of(TEERuleKind::RefreshRedraw);

  std::vector<TEERow> R;
  R.push_back(ActiveTitle<M>(smledtitel));
  R.push_back(Line());
  R.push_back(NameCheck<M>().Keep(E::IdName).With(CaptionFlagChanged));
  R.push_back(InputShown<M>().Keep(E::IdSource).With(CaptionFlagChanged));
  R.push_back(Line());
  R.push_back(
      Check<M>(smlednumval, slxshow, &M::GetShowValue, &M::SetShowValue).Keep(E::IdValue).With(CaptionFlagChanged));
  R.push_back(Line());
  // Position and Size bring their own redraw rule from ee_rows, so none is added here.
  R.push_back(Position<M>());
  R.push_back(Size<M>().Keep(E::IdSize));
  R.push_back(Line());
  // The setter keeps 2..32; the field reloads what it kept.
  R.push_back(IntField<M>(smledanzahl, &M::GetBits, &M::SetBits).Keep(E::IdBits));
  R.push_back(Color<M>(smlednachtcol, &M::GetLedOffColor, &M::SetLedOffColor).Keep(E::IdOffColor));
  // The setter also darkens the off colour: the page shows it at once.
  R.push_back(Color<M>(smledleuchtcol, &M::GetLedColor, &M::SetLedColor)
                  .Keep(E::IdLedColor)
                  .With(TEERule::Of(TEERuleKind::Refresh)));
  R.push_back(Line());
  R.push_back(FontRow<M>());
  R.push_back(BackColor<M>());
  R.push_back(FrameColor<M>());
  R.push_back(FrameWidth<M>());
  R.push_back(Line());
  R.push_back(Description(200, smleddescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEEMultiLED::TEEMultiLED() : TEEPage("TEEMultiLED", MultiLEDListing) { Rows = MultiLEDPageRows(); }

TEEMultiLED& EEMultiLED() {
  static TEEMultiLED Page;
  return Page;
}

void RegisterMultiLEDPage() { EELXControls.Register(&EEMultiLED()); }

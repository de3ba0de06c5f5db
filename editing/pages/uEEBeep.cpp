/*
 * Builds the tone generator's page and lets other code run two of its rules. The name row's rule
 * brings the instrument's height into the size row, and the mode row's rule decides whether the
 * duration field shows. ModeChanged and NameChanged hold no logic of their own: they look up the
 * built row and run its change handler.
 */
#include "editing/pages/uEEBeep.h"

#include "editing/pages/uEEPageRows.h"
#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/beep/uLXBeep.h"

namespace {

std::vector<TEERow> BeepPageRows() {
  using B = TLXBeep;
  using P = TEEBeep;
  using namespace ee_rows;
  using namespace ulxbeep;
  // Position and size redraw the frames as on every other page.
  const TEERule Redraw = TEERule::Of(TEERuleKind::Redraw);
  std::vector<TEERow> R;
  R.push_back(ActiveTitle<B>(sbeeptitel));
  R.push_back(Line());
  R.push_back(NameCheck<B>().Keep(P::IdName).With(TEERule::Height<B>(&B::GetSizeY, P::IdSize)));
  R.push_back(Input<B>(&B::GetSource, &B::SetSource));
  R.push_back(Line());
  R.push_back(Position<B>().Keep(P::IdPosition));
  // Grey takes one bit for each field: 2 is binary 10 and greys the second field, the height,
  // while the bitmap pages pass 0x3 for both.
  R.push_back(Size<B>().Keep(P::IdSize).Grey(2));
  R.push_back(Line());
  R.push_back(Choice<B>(slxmodus, {&sbeepdauerton, &sbeepintervton, &sbeepimpulston}, &B::GetMode, &B::SetMode)
                  .Keep(P::IdMode)
                  .With(TEERule::ModeShows<B>(&B::GetMode, {{}, {P::IdOnTime}, {P::IdOnTime}})));
  R.push_back(Line());
  R.push_back(RealField<B>(sbeepeindauer, &B::GetOnTime, &B::SetOnTime).Keep(P::IdOnTime));
  R.push_back(IntField<B>(sbeepfreq, &B::GetFrequency, &B::SetFrequency));
  R.push_back(Line());
  R.push_back(Check<B>(sbeeponrun, sbeephide, &B::GetHideInRun, &B::SetHideInRun));
  R.push_back(Check<B>(sbeepanim, slxshow, &B::GetShowAnim, &B::SetShowAnim));
  R.push_back(Line());
  R.push_back(Description(240, sbeepdescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEEBeep::TEEBeep() : TEEPage("TEEBeep", BeepListing) { Rows = BeepPageRows(); }

// Does nothing while the row is not built or has no handler; the null test has to come first.
void TEEBeep::ModeChanged(TFLObject* Instrument) {
  if (TEEEintrag* Mode = KeptOne(IdMode); Mode && Mode->OnChanged) Mode->OnChanged(Instrument);
}

void TEEBeep::NameChanged(TFLObject* Instrument) {
  if (TEEEintrag* Name = KeptOne(IdName); Name && Name->OnChanged) Name->OnChanged(Instrument);
}

TEEBeep& EEBeep() {
  static TEEBeep Page;
  return Page;
}

void RegisterBeepPage() { EELXControls.Register(&EEBeep()); }

/*
 * Builds the button's page, registers it and lets other code run its mode rule. The mode row is
 * the hub: its rule shows the free text or the free number by row id. ModeChanged runs that same
 * rule through the built entry, so the page behaves alike whichever way it is triggered.
 */
#include "editing/pages/uEEButton.h"

#include "editing/pages/uEEPageRows.h"
#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/button/uLXButton.h"

namespace {

std::vector<TEERow> ButtonPageRows() {
  using B = TLXButton;
  using namespace ee_rows;
  using P = TEEButton;
  const TEERule Redraw = TEERule::Of(TEERuleKind::Redraw);
  std::vector<TEERow> R;
  R.push_back(ActiveTitle<B>(sbuttitel));
  R.push_back(Line());
  R.push_back(NameCheck<B>());
  R.push_back(OutputShown<B>());
  R.push_back(Line());
  R.push_back(Position<B>().Keep(P::IdPosition));
  R.push_back(Size<B>().Keep(P::IdSize));
  R.push_back(Line());
  // Captions and rule lists are matched by position: mode 3 is the fourth caption and picks the
  // fourth list, so a new mode needs an entry in both.
  R.push_back(Choice<B>(slxmodus, {&sbutstandard, &sbutonoff, &sbutfreitext, &sbutfreizahl}, &B::GetMode, &B::SetMode)
                  .Keep(P::IdMode)
                  .With(TEERule::ModeShows<B>(&B::GetMode, {{}, {}, {P::IdFreeText}, {P::IdFreeNumber}})));
  R.push_back(Text<B>(sbutausgabetext, &B::GetFreeText, &B::SetFreeText).Keep(P::IdFreeText).Hidden());
  R.push_back(RealField<B>(sbutausgabewert, &B::GetFreeNumber, &B::SetFreeNumber).Keep(P::IdFreeNumber).Hidden());
  R.push_back(Line());
  R.push_back(Animation<B>());
  R.push_back(Line());
  R.push_back(FontRow<B>());
  R.push_back(FrameColor<B>());
  R.push_back(FrameWidth<B>());
  R.push_back(Line());
  R.push_back(Description(140, sbutdescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEEButton::TEEButton() : TEEPage("TEEButton", ButtonListing) { Rows = ButtonPageRows(); }

void TEEButton::ModeChanged(TFLObject* Instrument) {
  // The mode row carries the rule for both load and change.
  if (TEEEintrag* Mode = KeptOne(IdMode); Mode && Mode->OnChanged) Mode->OnChanged(Instrument);
}

// Made on the first call and alive until the program ends, so the pointer given to the registry
// stays valid.
TEEButton& EEButton() {
  static TEEButton Page;
  return Page;
}

void RegisterButtonPage() { EELXControls.Register(&EEButton()); }

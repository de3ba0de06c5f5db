#include "editing/pages/uEEButton.h"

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
  R.push_back(TitleActive<B>(sbuttitel, &B::GetDisabled, &B::SetDisabled));
  R.push_back(Line());
  R.push_back(TextCheck<B>(slxname, slxshow, &B::GetDenom, &B::SetDenom, &B::GetShowDenom, &B::SetShowDenom));
  R.push_back(OutputCheck<B>(&B::GetSource, &B::SetSource, &B::GetShowSource, &B::SetShowSource));
  R.push_back(Line());
  R.push_back(IntPair<B>(slxpos, nullptr, nullptr, &B::GetPositionX, &B::SetPositionX, &B::GetPositionY,
                         &B::SetPositionY)
                  .Keep(P::IdPosition)
                  .With(Redraw));
  R.push_back(IntPair<B>(slxsize, &slxwidth, &slxheight, &B::GetSizeX, &B::SetSizeX, &B::GetSizeY, &B::SetSizeY)
                  .Keep(P::IdSize)
                  .With(Redraw));
  R.push_back(Line());
  R.push_back(Choice<B>(slxmodus, {&sbutstandard, &sbutonoff, &sbutfreitext, &sbutfreizahl}, &B::GetMode, &B::SetMode)
                  .Keep(P::IdMode)
                  .With(TEERule::ModeShows<B>(&B::GetMode, {{}, {}, {P::IdFreeText}, {P::IdFreeNumber}})));
  R.push_back(Text<B>(sbutausgabetext, &B::GetFreeText, &B::SetFreeText).Keep(P::IdFreeText).Hidden());
  R.push_back(RealField<B>(sbutausgabewert, &B::GetFreeNumber, &B::SetFreeNumber).Keep(P::IdFreeNumber).Hidden());
  R.push_back(Line());
  R.push_back(Check<B>(slxanimation, slxshow, &B::GetShowAnim, &B::SetShowAnim));
  R.push_back(Line());
  R.push_back(Font<B>(slxfont, &B::GetFont, &B::SetFont));
  R.push_back(Color<B>(slxframecol, &B::GetFrameColor, &B::SetFrameColor));
  R.push_back(IntField<B>(slxframewidth, &B::GetFrameWidth, &B::SetFrameWidth));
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

TEEButton& EEButton() {
  static TEEButton Page;
  return Page;
}

void RegisterButtonPage() { EELXControls.Register(&EEButton()); }

#include "editing/pages/uEEConsole.h"

#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/console/uLXConsole.h"

namespace {

std::vector<TEERow> ConsolePageRows() {
  using C = TLXConsole;
  using P = TEEConsole;
  using namespace ee_rows;
  using namespace ulxconsole;
  const TEERule Redraw = TEERule::Of(TEERuleKind::Redraw);
  std::vector<TEERow> R;
  R.push_back(TitleActive<C>(skonstitel, &C::GetDisabled, &C::SetDisabled));
  R.push_back(Line());
  R.push_back(TextCheck<C>(slxname, slxshow, &C::GetDenom, &C::SetDenom, &C::GetShowName, &C::SetShowName));
  R.push_back(InputCheck<C>(&C::GetSource, &C::SetSource, &C::GetShowSource, &C::SetShowSource));
  R.push_back(Line());
  R.push_back(IntPair<C>(slxpos, nullptr, nullptr, &C::GetPositionX, &C::SetPositionX, &C::GetPositionY,
                         &C::SetPositionY)
                  .Keep(P::IdPosition)
                  .With(Redraw));
  R.push_back(IntPair<C>(slxsize, &slxwidth, &slxheight, &C::GetSizeX, &C::SetSizeX, &C::GetSizeY, &C::SetSizeY)
                  .Keep(P::IdSize)
                  .With(Redraw));
  R.push_back(Line());
  R.push_back(IntField<C>(ckonszeilenpuffer, &C::GetMaxLineQty, &C::SetMaxLineQty));
  R.push_back(Line());
  R.push_back(Check<C>(skonsnummerier, slxshow, &C::GetOrdinal, &C::SetOrdinal));
  R.push_back(Check<C>(skonszeitstemp, slxshow, &C::GetTimestamp, &C::SetTimestamp));
  R.push_back(Choice<C>(skonstimemode, {&skonstimerelative, &skonstimedatetime, &skonstimetime}, &C::GetTimeMode,
                        &C::SetTimeMode));
  R.push_back(Text<C>(skonstrennzeichen, &C::GetSeparator, &C::SetSeparator));
  R.push_back(Line());
  R.push_back(Font<C>(slxfont, &C::GetFont, &C::SetFont));
  R.push_back(Color<C>(skonstagcolor, &C::GetFTagColor, &C::SetFTagColor));
  R.push_back(Color<C>(slxbackcol, &C::GetBckGndColor, &C::SetBckGndColor));
  R.push_back(Color<C>(slxframecol, &C::GetFrameColor, &C::SetFrameColor));
  R.push_back(IntField<C>(slxframewidth, &C::GetFrameWidth, &C::SetFrameWidth));
  R.push_back(Line());
  R.push_back(Description(160, skonsdescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEEConsole::TEEConsole() : TEEPage("TEEConsole", ConsoleListing) { Rows = ConsolePageRows(); }

TEEConsole& EEConsole() {
  static TEEConsole Page;
  return Page;
}

void RegisterConsolePage() { EELXControls.Register(&EEConsole()); }

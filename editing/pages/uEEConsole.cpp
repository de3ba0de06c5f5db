/*
 * Lists the rows of the console's page and registers the page with the hub. Rows appear in the
 * order they are pushed, and each value row binds a getter and setter of TLXConsole, so no further
 * page code is needed. The page is built on the first call of EEConsole.
 */
#include "editing/pages/uEEConsole.h"

#include "editing/pages/uEEPageRows.h"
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
  R.push_back(ActiveTitle<C>(skonstitel));
  R.push_back(Line());
  R.push_back(NameCheck<C>(&C::GetShowName, &C::SetShowName));
  R.push_back(InputShown<C>());
  R.push_back(Line());
  R.push_back(Position<C>().Keep(P::IdPosition));
  R.push_back(Size<C>().Keep(P::IdSize));
  R.push_back(Line());
  R.push_back(IntField<C>(ckonszeilenpuffer, &C::GetMaxLineQty, &C::SetMaxLineQty));
  R.push_back(Line());
  R.push_back(Check<C>(skonsnummerier, slxshow, &C::GetOrdinal, &C::SetOrdinal));
  R.push_back(Check<C>(skonszeitstemp, slxshow, &C::GetTimestamp, &C::SetTimestamp));
  // The captions run relative seconds, date and time, time of day, the same order the file
  // recorder's page uses; reordering them would attach a caption to another mode.
  R.push_back(Choice<C>(skonstimemode, {&skonstimerelative, &skonstimedatetime, &skonstimetime}, &C::GetTimeMode,
                        &C::SetTimeMode));
  R.push_back(Text<C>(skonstrennzeichen, &C::GetSeparator, &C::SetSeparator));
  R.push_back(Line());
  R.push_back(FontRow<C>());
  R.push_back(Color<C>(skonstagcolor, &C::GetFTagColor, &C::SetFTagColor));
  R.push_back(BackColor<C>());
  R.push_back(FrameColor<C>());
  R.push_back(FrameWidth<C>());
  R.push_back(Line());
  R.push_back(Description(160, skonsdescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEEConsole::TEEConsole() : TEEPage("TEEConsole", ConsoleListing) { Rows = ConsolePageRows(); }

// The static object lives until the program ends, so the pointer handed to Register stays valid.
TEEConsole& EEConsole() {
  static TEEConsole Page;
  return Page;
}

void RegisterConsolePage() { EELXControls.Register(&EEConsole()); }

/*
 * Assembles the property page of the string send and registers it with EELXControls. The rows
 * cover name, output channel, geometry, animation and colours, each bound to accessors of
 * TLXStringSend. Four of them are kept under ids for later access.
 */
#include "editing/pages/uEEStringSend.h"

#include "editing/pages/uEEPageRows.h"
#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/stringsend/uLXStringSend.h"

namespace {

std::vector<TEERow> StringSendPageRows() {
  using S = TLXStringSend;
  using E = TEEStringSend;
  using namespace ee_rows;
  using namespace ulxstringsend;
  const TEERule Redraw = TEERule::Of(TEERuleKind::Redraw);

  std::vector<TEERow> R;
  R.push_back(ActiveTitle<S>(sstrotitel));
  R.push_back(Line());
  // The box for showing the name uses GetShowName and SetShowName, so the short form of NameCheck
  // does not fit.
  R.push_back(NameCheck<S>(&S::GetShowName, &S::SetShowName).Keep(E::IdName));
  R.push_back(OutputShown<S>().Keep(E::IdOutput));
  R.push_back(Line());
  R.push_back(Position<S>().Keep(E::IdPosition));
  R.push_back(Size<S>().Keep(E::IdSize));
  R.push_back(Line());
  R.push_back(Animation<S>());
  R.push_back(Line());
  R.push_back(FontRow<S>());
  R.push_back(BackColor<S>());
  // This colour is separate from the background row above: it has its own accessors and belongs to
  // the text field inside the instrument.
  R.push_back(Color<S>(sstrocoltextback, &S::GetEditBackColor, &S::SetEditBackColor));
  R.push_back(FrameColor<S>());
  R.push_back(FrameWidth<S>());
  R.push_back(Line());
  R.push_back(Description(120, sstrodescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEEStringSend::TEEStringSend() : TEEPage("TEEStringSend", StringSendListing) { Rows = StringSendPageRows(); }

TEEStringSend& EEStringSend() {
  static TEEStringSend Page;
  return Page;
}

void RegisterStringSendPage() { EELXControls.Register(&EEStringSend()); }

#pragma once
#include <vector>

#include "core/uResString.h"
#include "editing/uEELXControls.h"
#include "editing/pages/uEEPageRows.h"
#include "editing/uEEPage.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/uBmpParts.h"

// The rows the pages of the bitmap slider, button and switch share: their
// head down to the line after the size, and their tail from the line before
// "Sendeanimation". The size follows the first picture, so both of its
// fields are shown greyed.

namespace ee_bmp_rows {

// Title, line, name, output, line, position, size, line.
template <class C>
std::vector<TEERow> BmpHeadRows(const TResString& Title, int SizeId) {
  using namespace ee_rows;
  std::vector<TEERow> R;
  R.push_back(ActiveTitle<C>(Title));
  R.push_back(Line());
  R.push_back(NameCheck<C>());
  R.push_back(OutputShown<C>());
  R.push_back(Line());
  R.push_back(Position<C>());
  R.push_back(Size<C>().Keep(SizeId).Grey(0x3));
  R.push_back(Line());
  return R;
}

// Line, send animation, line, font, frame colour and width, line,
// description, line.
template <class C>
std::vector<TEERow> BmpTailRows(int DescrHeight, const TResString& Descr) {
  using namespace ee_rows;
  std::vector<TEERow> R;
  R.push_back(Line());
  R.push_back(Animation<C>());
  R.push_back(Line());
  R.push_back(FontRow<C>());
  R.push_back(FrameColor<C>());
  R.push_back(FrameWidth<C>());
  R.push_back(Line());
  R.push_back(Description(DescrHeight, Descr));
  R.push_back(Line());
  return R;
}

// The items a built choice entry lists; none before the first build.
inline QStringList ChoiceItems(TEEEintrag* Entry) {
  QStringList Items;
  if (auto* Box = dynamic_cast<TEEEAuswahlbox*>(Entry))
    for (int I = 0; I < Box->Choice->count(); ++I) Items << Box->Choice->itemText(I);
  return Items;
}

inline void AppendBmpRows(std::vector<TEERow>& To, std::vector<TEERow> From) {
  for (TEERow& Row : From) To.push_back(std::move(Row));
}

}  // namespace ee_bmp_rows

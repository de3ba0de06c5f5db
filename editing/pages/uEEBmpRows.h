#pragma once
#include <vector>

#include "core/uResString.h"
#include "editing/uEELXControls.h"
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
  R.push_back(TitleActive<C>(Title, &C::GetDisabled, &C::SetDisabled));
  R.push_back(Line());
  R.push_back(TextCheck<C>(slxname, slxshow, &C::GetDenom, &C::SetDenom, &C::GetShowDenom, &C::SetShowDenom));
  R.push_back(OutputCheck<C>(&C::GetSource, &C::SetSource, &C::GetShowSource, &C::SetShowSource));
  R.push_back(Line());
  R.push_back(IntPair<C>(slxpos, nullptr, nullptr, &C::GetPositionX, &C::SetPositionX, &C::GetPositionY,
                         &C::SetPositionY)
                  .With(TEERule::Of(TEERuleKind::Redraw)));
  R.push_back(IntPair<C>(slxsize, &slxwidth, &slxheight, &C::GetSizeX, &C::SetSizeX, &C::GetSizeY, &C::SetSizeY)
                  .Keep(SizeId)
                  .Grey(0x3)
                  .With(TEERule::Of(TEERuleKind::Redraw)));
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
  R.push_back(Check<C>(slxanimation, slxshow, &C::GetShowAnim, &C::SetShowAnim));
  R.push_back(Line());
  R.push_back(Font<C>(slxfont, &C::GetFont, &C::SetFont));
  R.push_back(Color<C>(slxframecol, &C::GetFrameColor, &C::SetFrameColor));
  R.push_back(IntField<C>(slxframewidth, &C::GetFrameWidth, &C::SetFrameWidth));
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

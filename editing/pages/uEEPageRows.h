#pragma once
#include <vector>

#include "editing/uEEPage.h"
#include "instruments/base/uLXElementKinds.h"

// Rows that stand alike on the pages of most instrument kinds. Each gives one
// row; a page adds its own .Keep()/.Grey() where it needs the entry.

namespace ee_rows {

// The "active" title at the head of a page.
template <class C>
TEERow ActiveTitle(const TResString& Caption) {
  return TitleActive<C>(Caption, &C::GetDisabled, &C::SetDisabled);
}

// "Name" with its "zeigen" box.
template <class C, class GB, class SB>
TEERow NameCheck(GB GetShow, SB SetShow) {
  return TextCheck<C>(slxname, slxshow, &C::GetDenom, &C::SetDenom, GetShow, SetShow);
}
template <class C>
TEERow NameCheck() {
  return NameCheck<C>(&C::GetShowDenom, &C::SetShowDenom);
}

// The channel the instrument reads or writes, with its "zeigen" box.
template <class C>
TEERow InputShown() {
  return InputCheck<C>(&C::GetSource, &C::SetSource, &C::GetShowSource, &C::SetShowSource);
}
template <class C>
TEERow OutputShown() {
  return OutputCheck<C>(&C::GetSource, &C::SetSource, &C::GetShowSource, &C::SetShowSource);
}

// "Position" and "Abmaße"; both redraw the selection frames.
template <class C>
TEERow Position() {
  return IntPair<C>(slxpos, nullptr, nullptr, &C::GetPositionX, &C::SetPositionX, &C::GetPositionY, &C::SetPositionY)
      .With(TEERule::Of(TEERuleKind::Redraw));
}
template <class C>
TEERow Size() {
  return IntPair<C>(slxsize, &slxwidth, &slxheight, &C::GetSizeX, &C::SetSizeX, &C::GetSizeY, &C::SetSizeY)
      .With(TEERule::Of(TEERuleKind::Redraw));
}

// Title, line, name, shown input, line, position, size, line: the head of
// the LED pages, none of its rows kept.
template <class C>
std::vector<TEERow> InputHeadRows(const TResString& Title) {
  return {ActiveTitle<C>(Title), Line(), NameCheck<C>(), InputShown<C>(), Line(), Position<C>(), Size<C>(), Line()};
}

// A check box without a text of its own.
template <class C, class G, class S>
TEERow BareCheck(const TResString& Caption, G Get, S Set) {
  TEERow R = Check<C>(Caption, Caption, Get, Set);
  R.Second = nullptr;
  return R;
}

// "Sendeanimation" with its "zeigen" box.
template <class C>
TEERow Animation() {
  return Check<C>(slxanimation, slxshow, &C::GetShowAnim, &C::SetShowAnim);
}

// The colour rows and font most pages end with.
template <class C>
TEERow BackColor() {
  return Color<C>(slxbackcol, &C::GetBckGndColor, &C::SetBckGndColor);
}
template <class C>
TEERow FontRow() {
  return Font<C>(slxfont, &C::GetFont, &C::SetFont);
}
template <class C>
TEERow FrameColor() {
  return Color<C>(slxframecol, &C::GetFrameColor, &C::SetFrameColor);
}
template <class C>
TEERow FrameWidth() {
  return IntField<C>(slxframewidth, &C::GetFrameWidth, &C::SetFrameWidth);
}

}  // namespace ee_rows

/*
 * Builds the row list of the bitmap button's page and hands the page to the control registry. The
 * row function joins the shared bitmap head, this kind's mode and picture rows and the shared
 * tail, and the constructor stores the result in Rows. Registering also creates the page, since
 * the accessor makes it on its first call.
 */
#include "editing/pages/uEEBMPButton.h"

#include "editing/pages/uEEBmpRows.h"
#include "instruments/kinds/bmpbutton/uLXBMPButton.h"

namespace {

std::vector<TEERow> BmpButtonPageRows() {
  using C = TLXBmpButton;
  using B = TEEBMPButton;
  using namespace ee_rows;
  using namespace ulxbmpbutton;
  // The head puts this id on its greyed size row, which is how SizeEntry() finds it.
  std::vector<TEERow> R = ee_bmp_rows::BmpHeadRows<C>(sbmpbuttitel, B::IdSize);
  // Mode 2 sends the free text, mode 3 the free number.
  R.push_back(Choice<C>(slxmodus, {&sbmpbutstandard, &sbmpbutonoff, &sbmpbutfreitext, &sbmpbutfreizahl}, &C::GetMode,
                        &C::SetMode)
                  .Keep(B::IdMode)
                  .With(TEERule::ModeShows<C>(&C::GetMode, {{}, {}, {B::IdFreeText}, {B::IdFreeNumber}})));
  // Starts hidden and waits for the mode rule: mode 2 picks the third list, which names this row,
  // while 0 and 1 pick empty lists.
  R.push_back(Text<C>(sbmpbutausgabetext, &C::GetFreeText, &C::SetFreeText).Keep(B::IdFreeText).Hidden());
  R.push_back(RealField<C>(sbmpbutausgabewert, &C::GetFreeNumber, &C::SetFreeNumber).Keep(B::IdFreeNumber).Hidden());
  R.push_back(Line());
  R.push_back(SubTitle(slxbmpdarstellung));
  // The size follows the first picture: the greyed size row is reloaded.
  R.push_back(PictureFile<C>(sbmpbutunpressed, &C::GetFileImageUp, &C::SetFileImageUp)
                  .Keep(B::IdFirstPicture)
                  .With(TEERule::Of(TEERuleKind::RedrawRefresh)));
  R.push_back(PictureFile<C>(sbmpbutpressed, &C::GetFileImageDown, &C::SetFileImageDown));
  R.push_back(PictureFile<C>(sbmpbutmarked, &C::GetFileImageOver, &C::SetFileImageOver));
  ee_bmp_rows::AppendBmpRows(R, ee_bmp_rows::BmpTailRows<C>(200, sbmpbutdescr));
  return R;
}

}  // namespace

TEEBMPButton::TEEBMPButton() : TEEBmpModePage("TEEBMPButton", BmpButtonListing) { Rows = BmpButtonPageRows(); }

TEEBMPButton& EEBMPButton() {
  static TEEBMPButton Page;
  return Page;
}

void RegisterBMPButtonPage() { EELXControls.Register(&EEBMPButton()); }

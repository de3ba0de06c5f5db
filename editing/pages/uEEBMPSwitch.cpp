/*
 * Builds the bitmap switch's page and registers it. The row list runs from the shared bitmap head
 * through the mode and its two output rows to the four pictures and the shared tail. The mode
 * row's rule reaches the output rows by id, so those ids must match the ones given to Keep.
 */
#include "editing/pages/uEEBMPSwitch.h"

#include "editing/pages/uEEBmpRows.h"
#include "instruments/kinds/bmpswitch/uLXBMPSwitch.h"

namespace {

std::vector<TEERow> BmpSwitchPageRows() {
  using C = TLXBmpSwitch;
  using B = TEEBMPSwitch;
  using namespace ee_rows;
  using namespace ulxbmpswitch;
  std::vector<TEERow> R = ee_bmp_rows::BmpHeadRows<C>(sbmpswititel, B::IdSize);
  // Mode 1 sends the free text, mode 2 the free number.
  R.push_back(Choice<C>(slxmodus, {&sbmpswistandard, &sbmpswifreitext, &sbmpswifreizahl}, &C::GetMode, &C::SetMode)
                  .Keep(B::IdMode)
                  .With(TEERule::ModeShows<C>(&C::GetMode, {{}, {B::IdFreeText}, {B::IdFreeNumber}})));
  // The switch has no on-off mode, so the free text is mode 1 here and mode 2 on the bitmap
  // button; the rule lists of the two pages cannot be exchanged.
  R.push_back(Text<C>(sbmpswiausgabetext, &C::GetFreeText, &C::SetFreeText).Keep(B::IdFreeText).Hidden());
  R.push_back(RealField<C>(sbmpswiausgabewert, &C::GetFreeNumber, &C::SetFreeNumber).Keep(B::IdFreeNumber).Hidden());
  R.push_back(Line());
  R.push_back(SubTitle(slxbmpdarstellung));
  // The size follows the first picture: the greyed size row is reloaded.
  R.push_back(PictureFile<C>(sbmpswiswitchpos0, &C::GetFileImage1, &C::SetFileImage1)
                  .Keep(B::IdFirstPicture)
                  .With(TEERule::Of(TEERuleKind::RedrawRefresh)));
  // A marked picture lies two numbers above its plain one: position 1 uses picture 2, and picture
  // 4 when marked.
  R.push_back(PictureFile<C>(sbmpswiswitchpos1, &C::GetFileImage2, &C::SetFileImage2));
  R.push_back(PictureFile<C>(sbmpswiswitchpos0marked, &C::GetFileImage3, &C::SetFileImage3));
  R.push_back(PictureFile<C>(sbmpswiswitchpos1marked, &C::GetFileImage4, &C::SetFileImage4));
  ee_bmp_rows::AppendBmpRows(R, ee_bmp_rows::BmpTailRows<C>(180, sbmpswidescr));
  return R;
}

}  // namespace

TEEBMPSwitch::TEEBMPSwitch() : TEEBmpModePage("TEEBMPSwitch", BmpSwitchListing) { Rows = BmpSwitchPageRows(); }

TEEBMPSwitch& EEBMPSwitch() {
  static TEEBMPSwitch Page;
  return Page;
}

void RegisterBMPSwitchPage() { EELXControls.Register(&EEBMPSwitch()); }

/*
 * Builds the bitmap slider's page from the shared bitmap head and tail, with the slider's own rows
 * between them. Two rows are made by hand as lambdas that create the entry from the row's texts;
 * the others come from the row helpers. The constructor stores the list once, and the accessor's
 * single page is the one registered.
 */
#include "editing/pages/uEEBMPSlider.h"

#include "editing/pages/uEEBmpRows.h"
#include "editing/pages/uEEPageTexts.h"
#include "instruments/kinds/bmpslider/uLXBMPSlider.h"

namespace {

using TBmpSliderClass = TLXBmpSlider;

// "Skalenbereich" labels its fields "Min" and "Max".
TEERow BmpSliderScaleRow() {
  using C = TBmpSliderClass;
  using namespace ee_rows;
  // The getters and setters are bound here and captured by value, because the lambda outlives this
  // function. The "Min" and "Max" texts are fetched inside it, so when the entry is built and not
  // when the row list is.
  return Make(TEERowKind::RealPair, &ulxbmpslider::sbmpslilimits,
              [g1 = BindG<C, double>(&C::GetMinScale), s1 = BindS<C, double>(&C::SetMinScale),
               g2 = BindG<C, double>(&C::GetMaxScale), s2 = BindS<C, double>(&C::SetMaxScale)](const TEERowTexts& T) {
                return TEEERealPaar::Add(T.Caption, eepages::smin.Q(), eepages::smax.Q(), g1, s1, g2, s2);
              });
}

// "Feste Kommastellen" is a check box without a text of its own.
TEERow BmpSliderFixedDecimalRow() {
  using C = TBmpSliderClass;
  using namespace ee_rows;
  return Make(TEERowKind::Check, &slxfixeddecim,
              [g = BindG<C, bool>(&C::GetFixedDecimal), s = BindS<C, bool>(&C::SetFixedDecimal)](const TEERowTexts& T) {
                return TEEEAuswahlFeld::Add(T.Caption, QString(), g, s);
              });
}

std::vector<TEERow> BmpSliderPageRows() {
  using C = TBmpSliderClass;
  using B = TEEBMPSlider;
  using namespace ee_rows;
  using namespace ulxbmpslider;
  // IdSize is 2 on this page but 4 on the mode pages, so the shared head takes the id as an
  // argument.
  std::vector<TEERow> R = ee_bmp_rows::BmpHeadRows<C>(sbmpslititel, B::IdSize);
  // The size turns with the slider: redrawn, then the page reloaded.
  R.push_back(Choice<C>(slxorient, {&slxhorz, &slxvert}, &C::GetOrientation, &C::SetOrientation)
                  .Keep(B::IdOrientation)
                  .With(TEERule::Of(TEERuleKind::RedrawRefresh)));
  R.push_back(Line());
  R.push_back(SubTitle(slxbmpdarstellung));
  // The size follows the bar picture: the greyed size row is reloaded.
  R.push_back(PictureFile<C>(sbmpslihintergr, &C::GetFileImage1, &C::SetFileImage1)
                  .Keep(B::IdFirstPicture)
                  .With(TEERule::Of(TEERuleKind::RedrawRefresh)));
  // Pictures 3 and 4 are the marked forms of 1 and 2. These three rows need no reload, as the size
  // follows picture 1.
  R.push_back(PictureFile<C>(sbmpslischieber, &C::GetFileImage2, &C::SetFileImage2));
  R.push_back(PictureFile<C>(sbmpslihtgrmark, &C::GetFileImage3, &C::SetFileImage3));
  R.push_back(PictureFile<C>(sbmpslimark, &C::GetFileImage4, &C::SetFileImage4));
  R.push_back(Line());
  // The lower stop is EndOffset1 and the upper one EndOffset2; captions and accessor pairs must
  // keep the same order.
  R.push_back(IntPair<C>(sbmpsliversatzanschl, &sbmpsliunterer, &sbmpslioberer, &C::GetEndOffset1, &C::SetEndOffset1,
                         &C::GetEndOffset2, &C::SetEndOffset2));
  R.push_back(IntField<C>(sbmpsliachsversatz, &C::GetAxialOffset, &C::SetAxialOffset));
  R.push_back(Line());
  // No page limit: the setter stores at least 1 and the field shows it.
  R.push_back(IntField<C>(sbmpslislidersteps, &C::GetSlideSteps, &C::SetSlideSteps));
  R.push_back(BmpSliderScaleRow());
  R.push_back(IntField<C>(slxdecimal, &C::GetDecimal, &C::SetDecimal));
  R.push_back(BmpSliderFixedDecimalRow());
  ee_bmp_rows::AppendBmpRows(R, ee_bmp_rows::BmpTailRows<C>(120, sbmpslidescr));
  return R;
}

}  // namespace

TEEBMPSlider::TEEBMPSlider() : TEEPage("TEEBMPSlider", BmpSliderListing) { Rows = BmpSliderPageRows(); }

// Reads the items out of the built choice box, so the list is empty until the page has been built.
QStringList TEEBMPSlider::ChoiceList() const { return ee_bmp_rows::ChoiceItems(OrientationEntry()); }

TEEBMPSlider& EEBMPSlider() {
  static TEEBMPSlider Page;
  return Page;
}

void RegisterBMPSliderPage() { EELXControls.Register(&EEBMPSlider()); }

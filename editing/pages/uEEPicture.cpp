/*
 * Builds the picture's property page and keeps its size fields in step with the view mode. The
 * mode row and the size row call back into the page, which greys the side the mode computes, loads
 * its current value and redraws the selection. The number of pictures decides how many file rows
 * are shown.
 */
#include "editing/pages/uEEPicture.h"

#include "editing/pages/uEEPageRows.h"
#include "editing/uEELXControls.h"
#include "editing/uEditMode.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/picture/uLXPicture.h"

namespace {

// The callbacks below capture Page, so it has to outlive the rows. The constructor passes this,
// which is only stored here and not used before the page is complete. A copied page would still
// call back into the first one.
std::vector<TEERow> PicturePageRows(TEEPicture* Page) {
  using C = TLXPicture;
  using namespace ee_rows;
  using namespace ulxpicture;
  std::vector<TEERow> R;
  R.push_back(ActiveTitle<C>(spictitel));
  R.push_back(Line());
  R.push_back(NameCheck<C>());
  R.push_back(InputShown<C>());
  R.push_back(Line());
  // The first callback only sets the size fields; the second also redraws the selection frames.
  R.push_back(Choice<C>(spicmodus, {&spicmfit, &spicmstretch, &spicmfixedwidth, &spicmfixedheight, &spicmorigsize},
                        &C::GetViewMode, &C::SetViewMode)
                  .Keep(TEEPicture::IdViewMode)
                  .With(TEERule::FacadeCalls([Page](TFLObject* O) { Page->ApplyViewMode(O); },
                                             [Page](TFLObject* O) { Page->ViewModeChanged(O); })));
  R.push_back(Line());
  R.push_back(Position<C>());
  // The other side follows a typed one in the fixed modes: the greyed field
  // shows it, and the frames follow.
  R.push_back(IntPair<C>(slxsize, &slxwidth, &slxheight, &C::GetSizeX, &C::SetSizeX, &C::GetSizeY, &C::SetSizeY)
                  .Keep(TEEPicture::IdSize)
                  .With(TEERule::FacadeCall([Page](TFLObject* O) { Page->ViewModeChanged(O); })));
  R.push_back(Line());
  R.push_back(IntField<C>(spicpicqty, &C::GetPicQty, &C::SetPicQty)
                  .Keep(TEEPicture::IdPicQty)
                  .With(TEERule::Count<C>(&C::GetPicQty, TEEPicture::IdFiles)));
  // A new file may resize the picture: the frames and the size row follow.
  R.push_back(PictureFile<C>(spicfile, &C::GetPicFile, &C::SetPicFile)
                  .Family(1, TLXPicture::MaxPics)
                  .Tail(" (=%1)")
                  .Keep(TEEPicture::IdFiles)
                  .HiddenBeyond(1)
                  .With(TEERule::Of(TEERuleKind::RedrawRefresh)));
  R.push_back(Line());
  R.push_back(RealField<C>(spicinitval, &C::GetInitialValue, &C::SetInitialValue));
  R.push_back(Line());
  R.push_back(FontRow<C>());
  R.push_back(FrameColor<C>());
  R.push_back(FrameWidth<C>());
  R.push_back(Line());
  R.push_back(Description(220, spicdescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEEPicture::TEEPicture() : TEEPage("TEEPicture", PictureListing) { Rows = PicturePageRows(this); }

TEEEIntPaar* TEEPicture::SizeEntry() const { return dynamic_cast<TEEEIntPaar*>(KeptOne(IdSize)); }

// Does nothing if the element is not a picture or the size entry cannot be found.
void TEEPicture::ApplyViewMode(TFLObject* Element) {
  auto* P = dynamic_cast<TLXPicture*>(Element);
  TEEEIntPaar* Size = SizeEntry();
  if (!P || !Size) return;
  // Fixed height computes the width, fixed width computes the height, and the original size
  // computes both. Fitting and stretching leave both fields open.
  const bool WidthOn = P->ViewMode != TLXPicture::vmFixHeight && P->ViewMode != TLXPicture::vmOrig;
  const bool HeightOn = P->ViewMode != TLXPicture::vmFixWidth && P->ViewMode != TLXPicture::vmOrig;
  Size->FirstField->setEnabled(WidthOn);
  Size->SecondField->setEnabled(HeightOn);
  // Only a greyed field is loaded. With fixed width, for example, the height field takes the
  // widget's current height while the width field keeps what was typed.
  if (!WidthOn) Size->FirstField->Load(QString::number(P->width()));
  if (!HeightOn) Size->SecondField->Load(QString::number(P->height()));
}

// The frames are redrawn even when ApplyViewMode returns early.
void TEEPicture::ViewModeChanged(TFLObject* Element) {
  ApplyViewMode(Element);
  TEditPanel::DrawSelection();
}

// Without a count entry, or when it has no OnChanged, the call has no effect.
void TEEPicture::PicQtyChanged(TFLObject* Element) {
  // The count entry's own rule shows the family.
  if (TEEEintrag* Count = KeptOne(IdPicQty); Count && Count->OnChanged) Count->OnChanged(Element);
}

TEEPicture& EEPicture() {
  static TEEPicture Page;
  return Page;
}

void RegisterPicturePage() { EELXControls.Register(&EEPicture()); }

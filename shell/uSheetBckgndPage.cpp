/*
 * Builds the property page of a sheet background and connects its size fields to the background
 * being edited. EditPage fills one static page with rows bound to TSheetBckgnd's getters and
 * setters. BuildEditListing builds that page, then publishes its width and height entry through
 * SizeEntry, which UpdateSizeEntry uses after a change of mode, file or size.
 */
#include <QPointer>

#include "editing/uEEPage.h"
#include "instruments/base/uLXElementKinds.h"
#include "shell/uSheetBckgnd.h"

TEEListing* BackgroundListing = nullptr;

namespace {

enum : int { IdSize = 1 };

// The width and height fields of the page, as the background drives them.
class TSizeEntryFields final : public TSizeFields {
 public:
  QPointer<TEEEIntPaar> Pair;
  void Show(const TSizeFieldState& S) override {
    if (!Pair) return;
    Pair->FirstField->setEnabled(S.WidthEnabled);
    Pair->SecondField->setEnabled(S.HeightEnabled);
    Pair->FirstField->Load(QString::number(S.Width));
    Pair->SecondField->Load(QString::number(S.Height));
  }
};

TSizeEntryFields SizeFieldsOfPage;

std::vector<TEERow> BackgroundRows() {
  using B = TSheetBckgnd;
  using namespace usheetbckgnd;
  std::vector<TEERow> Rows;
  Rows.push_back(ee_rows::Title(ssbktitel));
  Rows.push_back(ee_rows::Line());
  Rows.push_back(ee_rows::Color<B>(ssbfarbe, &B::GetColor, &B::SetColor));
  Rows.push_back(ee_rows::Line());
  Rows.push_back(ee_rows::Choice<B>(ssbkmodus, {std::begin(ModeCaptions), std::end(ModeCaptions)}, &B::GetPicMode,
                                    &B::SetPicMode));
  // The getters give the shown sizes, the setters write the stored ones. With a 400 x 200 picture
  // at fixed width 800, the height field shows the computed 400, not PicHeight.
  Rows.push_back(ee_rows::IntPair<B>(slxsize, &slxwidth, &slxheight, &B::GetShownWidth, &B::SetPicWidth,
                                     &B::GetShownHeight, &B::SetPicHeight)
                     .Keep(IdSize));
  Rows.push_back(ee_rows::PictureFile<B>(ssbkpicfile, &B::GetPicFile, &B::SetPicFile));
  Rows.push_back(ee_rows::Line());
  Rows.push_back(ee_rows::Description(80, ssbkdescr));
  Rows.push_back(ee_rows::Line());
  return Rows;
}

}  // namespace

TEEPage& TSheetBckgnd::EditPage() {
  static TEEPage Page("TSheetBckgnd", BackgroundListing);
  if (Page.Rows.empty()) Page.Rows = BackgroundRows();
  return Page;
}

void TSheetBckgnd::BuildEditListing() {
  TEEPage& Page = EditPage();
  Page.BuildPage();
  // Looked up only after BuildPage; an entry of another type gives null, and Show then does
  // nothing.
  SizeFieldsOfPage.Pair = dynamic_cast<TEEEIntPaar*>(Page.KeptOne(IdSize));
  SizeEntry = &SizeFieldsOfPage;
}

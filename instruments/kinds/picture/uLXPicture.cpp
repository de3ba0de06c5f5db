/*
 * Keeps up to ten pictures loaded in stacked image boxes and shows the one that the value selects.
 * UpdateDisplay turns the value into an index and ShowPicture swaps the visible box, with
 * CurrentPic as the shared record of which one that is. Sizing works both ways: PanelResize and
 * ResizePicture fit the panel and box to the element, while AdaptSize changes the element to suit
 * the current picture in some view modes. The file names come in through one indexed property, and
 * SwitchFileEntries decides which of them are saved.
 */
#include "instruments/kinds/picture/uLXPicture.h"

#include <QPalette>
#include <algorithm>

#include "core/uFileLoader.h"
#include "core/uGlobalSettings.h"
#include "core/uNumberRules.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uDrawHelpers.h"

namespace {

constexpr std::string_view kTypeName = "LXPicture";
constexpr std::string_view kFileKey = "picFile";
constexpr TColor kCaptionColor = 0x00FF00;
constexpr TColor kPanelColor = 0x808080;

}  // namespace

TLXPicture::TLXPicture(QWidget *AOwner) : TLXElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = PictureSchema;
  InitialValue = 1.0;
  PicPanel = new QWidget(this);
  // Lets mouse events pass through the panel and its children to the element beneath.
  PicPanel->setAttribute(Qt::WA_TransparentForMouseEvents);
  PicPanel->setAutoFillBackground(true);
  QPalette Pal = PicPanel->palette();
  Pal.setColor(QPalette::Window, TColorToQColor(kPanelColor));
  PicPanel->setPalette(Pal);
  PicPanel->setGeometry(6, 6, width() - 12, height() - 12);
  PicPanel->show();
  for (int I = 1; I <= MaxPics; ++I) {
    // All ten boxes are made at once, so a file can be loaded for an index above PicQty. Slot 0
    // stays null.
    Images[size_t(I)] = new TImageBox(PicPanel);
    Images[size_t(I)]->setGeometry(0, 0, PicPanel->width(), PicPanel->height());
    Images[size_t(I)]->SetProportional(true);
    Images[size_t(I)]->setVisible(I == 1);
  }
  CaptionLabel = new TKindLabel(PicPanel);
  CaptionLabel->SetFontColor(kCaptionColor);
  CaptionLabel->move(4, 2);
  CaptionLabel->adjustSize();
  CaptionLabel->raise();
  InstallPanelResize();
  // Needs the panel and the current box, so it follows the loop above.
  PanelResize(this);
  AcquireEditComp();
}

TLXElement *TLXPicture::ElemCreate() { return new TLXPicture(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXPicture)

void TLXPicture::BuildSchema() {
  const TElementKindInfo *Info = FindElementKind(kTypeName);
  PictureSchema = TFLSet::Create(Info->Section, [] { return static_cast<TFLObject *>(ElemCreate()); });
  using C = TLXPicture;
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry();
  TFLEBool::Create<C>("showDenom", &C::GetShowDenom, &C::SetShowDenom);
  TFLEBool::Create<C>("showSource", &C::GetShowSource, &C::SetShowSource);
  TFLEEnum *Mode = TFLEEnum::Create("viewMode")->Bind<C>(&C::GetViewMode, &C::SetViewMode);
  Mode->Names = {"fit", "stretch", "fixWidth", "fixHeight", "orig"};
  AddPositionEntry();
  AddSizeEntry();
  TFLEInteger::Create("picQty")->Bind<C>(&C::GetPicQty, &C::SetPicQty);
  for (int I = 1; I <= MaxPics; ++I) {
    // The keys picFile1 to picFile10 share one accessor pair; the accessors tell them apart by
    // IndexedPropertyIndex.
    TFLEString *E =
        TFLEString::Create(std::string(kFileKey) + std::to_string(I))->Bind<C>(&C::GetPicFile, &C::SetPicFile);
    E->Index = I;
    E->Indexed = true;
    // Only the first file is saved at the start; SwitchFileEntries turns the others on to match
    // the count.
    E->Save = I == 1;
  }
  TFLEReal::Create(sKeyInit)->Bind<C>(&C::GetInitialValue, &C::SetInitialValue);
  TFLEFont::Create("font")->Bind<C>(&C::GetFont, &C::SetFont);
  AddFrameColorEntry();
  AddFrameWidthEntry();
}

std::string TLXPicture::PictureFilePath(const std::string &Name) {
  // A name with a slash is used as it is. A bare "a.png" goes to the hook if one is set, else
  // ProjectPath is put in front with no separator added, so that path has to end in one.
  if (Name.empty() || Name.find('/') != std::string::npos) return Name;
  if (TGlobalSettings::Hooks.MakeAbsolute) return TGlobalSettings::Hooks.MakeAbsolute(Name);
  return TFileLoad::ProjectPath + Name;
}

// ---------------------------------------------------------------- accessors

void TLXPicture::SwitchFileEntries(int Qty) {
  // With Qty 3, entries 2 and 3 are saved and 4 to 10 are not; entry 1 is never switched.
  TFLSet *Set = TFileLoad::SetNamed(FindElementKind(kTypeName)->Section);
  if (!Set) return;
  for (const auto &E : Set->Entries)
    if (E->Key.compare(0, kFileKey.size(), kFileKey) == 0 && E->Index >= 2) E->Save = E->Index <= Qty;
}

void TLXPicture::SetViewMode(const int &V) {
  if (V < int(vmFit) || V > int(vmOrig) || uint32_t(V) == ViewMode) return;
  ViewMode = uint32_t(V);
  // PanelResize sizes just the current box, so a new mode has to be applied to the other pictures
  // in use here.
  for (int I = 1; I <= PicQty; ++I) ResizePicture(uint32_t(I));
  AdaptSize();
}

void TLXPicture::GetPicQty(int &V) const {
  V = PicQty;
  // The save flags live in the schema that all pictures share and may still reflect another
  // element's count. Reading the count sets them for this element, and picQty stands before the
  // picFile entries in the schema.
  SwitchFileEntries(PicQty);
}

void TLXPicture::SetPicQty(const int &V) {
  // 0 becomes 1 and 12 becomes 10. A lower count leaves the names and loaded pictures above it in
  // place.
  const int Qty = std::clamp(V, 1, MaxPics);
  if (Qty == PicQty) return;
  PicQty = Qty;
  SwitchFileEntries(Qty);
}

void TLXPicture::GetPicFile(std::string &S) const {
  // An index out of range reads the nearest slot, while the setter ignores it.
  S = PicFiles[std::clamp<uint32_t>(IndexedPropertyIndex, 1, MaxPics)];
}

void TLXPicture::SetPicFile(const std::string &S) {
  const uint32_t I = IndexedPropertyIndex;
  if (I < 1 || I > uint32_t(MaxPics)) return;
  // Stores the name as given; the path is worked out at each load, so the getter returns what was
  // set.
  PicFiles[I] = S;
  // Loaded and sized before returning, so a page that reads the size back
  // after this setter sees the new one.
  LoadPicture(I);
  ResizePicture(I);
  AdaptSize();
}

void TLXPicture::SetInitialValue(const double &V) {
  TLXElement::SetInitialValue(V);
  UpdateDisplay();
  NotifyChanged();
}

void TLXPicture::SetFont(const TFLFont &F) {
  CaptionLabel->SetFLFont(F);
  CaptionLabel->adjustSize();
  NotifyChanged();
}

void TLXPicture::SetShowSource(const bool &B) {
  ShowSource = B;
  UpdateCaption();
  NotifyChanged();
}

void TLXPicture::SetShowDenom(const bool &B) {
  ShowDenom = B;
  UpdateCaption();
  NotifyChanged();
}

// ---------------------------------------------------------------- pictures

void TLXPicture::LoadPicture(uint32_t I) {
  if (I < 1 || I > uint32_t(MaxPics)) return;
  TImageBox *Box = Images[I];
  // Cleared first, so the old picture is gone whatever the load yields.
  Box->Clear();
  Box->LoadFromFile(QString::fromStdString(PictureFilePath(PicFiles[I])));
  // Keeps to the rule that only the box of CurrentPic is visible.
  if (I != CurrentPic) Box->hide();
}

void TLXPicture::ResizePicture(uint32_t I) {
  if (I < 1 || I > uint32_t(MaxPics) || I > uint32_t(PicQty)) return;
  TImageBox *Box = Images[I];
  if (!Box->HasPicture()) return;
  Box->SetProportional(ViewMode == vmFit || ViewMode == vmFixWidth || ViewMode == vmFixHeight);
  Box->SetStretch(ViewMode == vmStretch);
  // Width over height; the check for a picture above keeps an empty box from reaching this
  // division.
  const double R = double(Box->Picture().width()) / double(Box->Picture().height());
  const int F = FrameWidth;
  if (ViewMode == vmFit) {
    const int InW = width() - 2 * F, InH = height() - 2 * F;
    if (InH > 0 && R <= double(InW) / double(InH))
      Box->resize(PicPanel->width(), int(RoundHalfEven(PicPanel->width() / R)));
    else
      Box->resize(int(RoundHalfEven(PicPanel->height() * R)), PicPanel->height());
  } else {
    Box->resize(PicPanel->size());
  }
}

void TLXPicture::AdaptSize() {
  TImageBox *Box = Images[CurrentPic];
  if (!Box->HasPicture()) return;
  const int W = Box->Picture().width(), H = Box->Picture().height();
  const double R = double(W) / double(H);
  const int F = FrameWidth;
  switch (ViewMode) {
    case vmFixWidth: {
      // A 400 by 200 picture has R = 2; with width 104 and frame 2 the new height is 4 + 100 / 2 =
      // 54.
      const int NewH = 2 * F + int(RoundHalfEven((width() - 2 * F) / R));
      // PanelResize calls AdaptSize again, so setting only a changed size keeps the two from
      // calling each other without end.
      if (NewH != height()) SetSizeY(NewH);
      break;
    }
    case vmFixHeight: {
      // The reverse case: height 54, frame 2 and R = 2 give the width 4 + 50 * 2 = 104.
      const int NewW = 2 * F + int(RoundHalfEven((height() - 2 * F) * R));
      if (NewW != width()) SetSizeX(NewW);
      break;
    }
    case vmOrig:
      // Compares the area inside the frame, which is to match the picture's pixels: a 320 by 240
      // picture with frame 2 needs an element of 324 by 244.
      if (PicPanel->size() == QSize(W, H)) break;
      resize(W + 2 * F, height());
      SetSizeY(H + 2 * F);
      break;
    default: break;
  }
}

void TLXPicture::ShowPicture(uint32_t I) {
  if (I == CurrentPic || I < 1 || I > uint32_t(MaxPics)) return;
  Images[CurrentPic]->hide();
  // Set before AdaptSize, which sizes the element by the picture at CurrentPic.
  CurrentPic = I;
  Images[I]->show();
  AdaptSize();
}

// ---------------------------------------------------------------- virtual
// operations

void TLXPicture::UpdateDisplay() {
  TLXElement::UpdateDisplay();
  // One choice more than there are pictures, because 0 stands for hidden: three pictures make the
  // choices 0 to 3.
  const int Index = ChooseIndex(Value.load(), PicQty + 1);
  if (Index == 0) {
    // Hidden when run mode next hides its hide-in-run elements.
    HideInRun = true;
    return;
  }
  ShowPicture(uint32_t(Index));
  // Takes back what index 0 did: the element is shown again and no longer marked for hiding.
  if (HideInRun) {
    show();
    HideInRun = false;
  }
}

void TLXPicture::UpdateCaption() {
  CaptionLabel->setText(QString::fromStdString(LEDCaptionText(ShowDenom, ShowSource, Denom, Source)));
  CaptionLabel->adjustSize();
}

void TLXPicture::DefinitionChanged() { UpdateCaption(); }

void TLXPicture::PanelResize(QObject *) {
  const int F = FrameWidth;
  // The panel comes first because ResizePicture measures the box against it.
  PicPanel->setGeometry(F, F, width() - 2 * F, height() - 2 * F);
  ResizePicture(CurrentPic);
  AdaptSize();
}

TLXElement *TLXPicture::Clone() {
  auto *Copy = static_cast<TLXPicture *>(ElemCreate());
  PictureEditElement = Copy;
  return CloneInto(Copy);
}

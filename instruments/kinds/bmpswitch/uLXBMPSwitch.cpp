/*
 * Keeps a two-position switch that flips on each click of the caption label and then sends its new
 * position. IsPos0 holds the position and MouseOver the pointer; UpdateImages derives the visible
 * pictures from these two and from the flags that the loaders renew through UpdateMarkedEnabled.
 * SwitchClick is the one place that changes the position after construction, and it redraws before
 * it sends. BuildSchema has to run before the first switch is constructed, because the constructor
 * copies the schema pointer.
 */
#include "instruments/kinds/bmpswitch/uLXBMPSwitch.h"

#include "core/uFileLoader.h"
#include "core/uTerminal.h"
#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uBuiltinImages.h"
#include "widgets/uImageBox.h"

namespace {

constexpr std::string_view kTypeName = "LXBmpSwitch";

}  // namespace

TLXBmpSwitch::TLXBmpSwitch(QWidget* AOwner) : TLXBmpModeElement(AOwner, FreeEntries) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = BmpSwitchSchema;
  const QRect Inside(6, 6, width() - 12, height() - 12);
  // Holds the addresses of the member pointers, so that the loop can create each box and store it
  // in its member. The order is also the stacking order: the marked pictures come later and cover
  // the plain ones. Both positions start with the same marked picture.
  const std::pair<TImageBox**, const char*> Pictures[] = {{&Pos0Image, "LXBmpSwitchOff"},
                                                          {&Pos1Image, "LXBmpSwitchOn"},
                                                          {&Pos0MarkedImage, "LXBmpSwitchMarked"},
                                                          {&Pos1MarkedImage, "LXBmpSwitchMarked"}};
  for (const auto& [Box, Name] : Pictures) {
    *Box = new TImageBox(this);
    (*Box)->SetPicture(BuiltinImage(QString::fromLatin1(Name)));
    (*Box)->setGeometry(Inside);
    (*Box)->hide();
  }
  // Matches IsPos0 being true at the start; UpdateImages is not called during construction.
  Pos0Image->show();
  CreateCaptionLabel(Qt::AlignCenter);
  CaptionLabel->OnClick = [this] { SwitchClick(); };
  CaptionLabel->OnMouseEnter = [this] {
    MouseOver = true;
    UpdateImages();
  };
  CaptionLabel->OnMouseLeave = [this] {
    MouseOver = false;
    UpdateImages();
  };
  Frame->SetBrushColor(clBmpBack);
  Denom = CutText(sbmpswiname.Str(), MaxDenomLength);
  UpdateCaption();
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
  Mode = swStandard;
  Pos0MarkedEnabled = true;
  Pos1MarkedEnabled = true;
  IsPos0 = true;
}

TLXElement* TLXBmpSwitch::ElemCreate() { return new TLXBmpSwitch(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXBmpSwitch)

void TLXBmpSwitch::BuildSchema() {
  BmpSwitchSchema =
      TFLSet::Create(FindElementKind(kTypeName)->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using C = TLXBmpSwitch;
  AddLeadingEntries();
  // The names have to stay in step with the mode constants that SwitchClick tests.
  AddModeEntries(FreeEntries, {"standard", "freeText", "freeNumber"});
  TFLEString::Create("fileImage1")->Bind<C>(&C::GetFileImage1, &C::SetFileImage1);
  TFLEString::Create("fileImage2")->Bind<C>(&C::GetFileImage2, &C::SetFileImage2);
  TFLEString::Create("fileImage3")->Bind<C>(&C::GetFileImage3, &C::SetFileImage3);
  TFLEString::Create("fileImage4")->Bind<C>(&C::GetFileImage4, &C::SetFileImage4);
  AddTrailingEntries();
}

// ---------------------------------------------------------------- accessors

void TLXBmpSwitch::SetFileImage1(const std::string& S) {
  SetPictureFile(FileImage1, S, true, [this] { LoadImage1(); });
}

void TLXBmpSwitch::SetFileImage2(const std::string& S) {
  SetPictureFile(FileImage2, S, false, [this] { LoadImage2(); });
}

void TLXBmpSwitch::SetFileImage3(const std::string& S) {
  SetPictureFile(FileImage3, S, false, [this] { LoadImage3(); });
}

void TLXBmpSwitch::SetFileImage4(const std::string& S) {
  SetPictureFile(FileImage4, S, false, [this] { LoadImage4(); });
}

// ---------------------------------------------------------------- pictures

void TLXBmpSwitch::LoadImage1() {
  // The picture of position 0 sets the size for all boxes and the label, so only this loader asks
  // for a new layout.
  if (LoadBmpPicture(Pos0Image, FileImage1, "LXBmpSwitchOff")) PanelResize(this);
  UpdateMarkedEnabled();
}

void TLXBmpSwitch::LoadImage2() {
  LoadBmpPicture(Pos1Image, FileImage2, "LXBmpSwitchOn");
  UpdateMarkedEnabled();
}

void TLXBmpSwitch::LoadImage3() {
  LoadBmpPicture(Pos0MarkedImage, FileImage3, "LXBmpSwitchMarked");
  UpdateMarkedEnabled();
}

void TLXBmpSwitch::LoadImage4() {
  LoadBmpPicture(Pos1MarkedImage, FileImage4, "LXBmpSwitchMarked");
  UpdateMarkedEnabled();
}

// Both flags depend on FileImage1 besides their own file, so loading the first picture can change
// either. Only the flags are set here; visibility follows at the next UpdateImages.
void TLXBmpSwitch::UpdateMarkedEnabled() {
  Pos0MarkedEnabled = BmpAltPictureEnabled(FileImage1, FileImage3);
  Pos1MarkedEnabled = BmpAltPictureEnabled(FileImage1, FileImage4);
}

// The plain picture of the position stays visible under its marked one. With IsPos0 false, the
// pointer over the label and Pos1MarkedEnabled set, Pos1Image and Pos1MarkedImage are both shown.
void TLXBmpSwitch::UpdateImages() {
  Pos0Image->setVisible(IsPos0);
  Pos1Image->setVisible(!IsPos0);
  Pos0MarkedImage->setVisible(IsPos0 && MouseOver && Pos0MarkedEnabled);
  Pos1MarkedImage->setVisible(!IsPos0 && MouseOver && Pos1MarkedEnabled);
}

void TLXBmpSwitch::PanelResize(QObject*) {
  // The layout includes the label, so nothing is done until that has been created.
  if (!CaptionLabel) return;
  const QRect Inside = FitToPicture(Pos0Image->Picture().size());
  for (QWidget* W :
       {static_cast<QWidget*>(Pos0Image), static_cast<QWidget*>(Pos1Image), static_cast<QWidget*>(Pos0MarkedImage),
        static_cast<QWidget*>(Pos1MarkedImage), static_cast<QWidget*>(CaptionLabel)})
    W->setGeometry(Inside);
}

// ---------------------------------------------------------------- mouse and sending

void TLXBmpSwitch::SwitchClick() {
  // Flipped first, so that the pictures and the value sent both show the new position: the first
  // click after construction gives P 1, the second 0.
  IsPos0 = !IsPos0;
  UpdateImages();
  const int P = IsPos0 ? 0 : 1;
  switch (Mode) {
    case swStandard: SendFloat(P); break;
    // The position is appended as a digit: the text "lamp" goes out as "lamp1" or "lamp0". The
    // cast makes the sum a character again, as '0' + P is an int.
    case swFreeText: SendText(FreeText + char('0' + P)); break;
    // The same idea in numbers, with the position as the last digit: 12 is sent as 121 or 120.
    case swFreeNumber: SendFloat(FreeNumber * 10 + P); break;
    default: break;
  }
}

// ---------------------------------------------------------------- virtual operations

TLXElement* TLXBmpSwitch::Clone() {
  TLXElement* Copy = CloneInto(ElemCreate());
  // The cast relies on CloneInto returning the switch that ElemCreate made.
  BmpSwitchEditElement = static_cast<TLXBmpSwitch*>(Copy);
  return Copy;
}

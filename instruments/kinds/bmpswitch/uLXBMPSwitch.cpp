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

TLXBmpSwitch::TLXBmpSwitch(QWidget* AOwner) : TLXAnimElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = BmpSwitchSchema;
  const QRect Inside(6, 6, width() - 12, height() - 12);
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
  Pos0Image->show();
  CaptionLabel = new TBmpCaptionLabel(this);
  CaptionLabel->setAlignment(Qt::AlignCenter);
  CaptionLabel->setGeometry(Inside);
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

void TLXBmpSwitch::Register() { RegisterElementKind(kTypeName, &ElemCreate, &BuildSchema); }

void TLXBmpSwitch::BuildSchema() {
  BmpSwitchSchema =
      TFLSet::Create(FindElementKind(kTypeName)->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using C = TLXBmpSwitch;
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry();
  TFLEBool::Create<C>("showDenom", &C::GetShowDenom, &C::SetShowDenom);
  TFLEBool::Create<C>("showSource", &C::GetShowSource, &C::SetShowSource);
  AddPositionEntry();
  TFLEEnum::Create("mode")->Bind<C>(&C::GetMode, &C::SetMode)->Names = {"standard", "freeText", "freeNumber"};
  FreeTextEntry = TFLEString::Create("freeText")->Bind<C>(&C::GetFreeText, &C::SetFreeText);
  FreeNumberEntry = TFLEReal::Create("freeNumber")->Bind<C>(&C::GetFreeNumber, &C::SetFreeNumber);
  TFLEString::Create("fileImage1")->Bind<C>(&C::GetFileImage1, &C::SetFileImage1);
  TFLEString::Create("fileImage2")->Bind<C>(&C::GetFileImage2, &C::SetFileImage2);
  TFLEString::Create("fileImage3")->Bind<C>(&C::GetFileImage3, &C::SetFileImage3);
  TFLEString::Create("fileImage4")->Bind<C>(&C::GetFileImage4, &C::SetFileImage4);
  TFLEFont::Create("font")->Bind<C>(&C::GetFont, &C::SetFont);
  AddFrameColorEntry();
  AddFrameWidthEntry();
  AddShowAnimEntry();
}

// ---------------------------------------------------------------- accessors

void TLXBmpSwitch::SetFont(const TFLFont& F) {
  CaptionLabel->SetFLFont(F);
  NotifyChanged();
}

void TLXBmpSwitch::SetShowSource(const bool& B) {
  ShowSource = B;
  UpdateCaption();
  NotifyChanged();
}

void TLXBmpSwitch::SetShowDenom(const bool& B) {
  ShowDenom = B;
  UpdateCaption();
  NotifyChanged();
}

void TLXBmpSwitch::UpdateModeEntries() const {
  if (FreeTextEntry) FreeTextEntry->Save = Mode == swFreeText;
  if (FreeNumberEntry) FreeNumberEntry->Save = Mode == swFreeNumber;
}

void TLXBmpSwitch::GetMode(int& M) const {
  M = int(Mode);
  UpdateModeEntries();
}

void TLXBmpSwitch::SetMode(const int& M) {
  Mode = uint32_t(M);
  UpdateModeEntries();
}

void TLXBmpSwitch::SetFileImage1(const std::string& S) {
  FileImage1 = S;
  LoadImage1();
  PanelResize(this);
}

void TLXBmpSwitch::SetFileImage2(const std::string& S) {
  FileImage2 = S;
  LoadImage2();
  NotifyChanged();
}

void TLXBmpSwitch::SetFileImage3(const std::string& S) {
  FileImage3 = S;
  LoadImage3();
  NotifyChanged();
}

void TLXBmpSwitch::SetFileImage4(const std::string& S) {
  FileImage4 = S;
  LoadImage4();
  NotifyChanged();
}

// ---------------------------------------------------------------- pictures

void TLXBmpSwitch::LoadImage1() {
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

void TLXBmpSwitch::UpdateMarkedEnabled() {
  Pos0MarkedEnabled = !(!FileImage1.empty() && FileImage3.empty());
  Pos1MarkedEnabled = !(!FileImage1.empty() && FileImage4.empty());
}

void TLXBmpSwitch::UpdateImages() {
  Pos0Image->setVisible(IsPos0);
  Pos1Image->setVisible(!IsPos0);
  Pos0MarkedImage->setVisible(IsPos0 && MouseOver && Pos0MarkedEnabled);
  Pos1MarkedImage->setVisible(!IsPos0 && MouseOver && Pos1MarkedEnabled);
}

void TLXBmpSwitch::PanelResize(QObject*) {
  if (!CaptionLabel) return;
  const int Fw = FrameWidth;
  const QSize Pos0 = Pos0Image->Picture().size();
  resize(Pos0.width() + 2 * Fw, Pos0.height() + 2 * Fw);
  const QRect Inside(Fw, Fw, width() - 2 * Fw, height() - 2 * Fw);
  for (QWidget* W : {static_cast<QWidget*>(Pos0Image), static_cast<QWidget*>(Pos1Image),
                     static_cast<QWidget*>(Pos0MarkedImage), static_cast<QWidget*>(Pos1MarkedImage),
                     static_cast<QWidget*>(CaptionLabel)})
    W->setGeometry(Inside);
}

// ---------------------------------------------------------------- mouse and sending

void TLXBmpSwitch::SwitchClick() {
  IsPos0 = !IsPos0;
  UpdateImages();
  const int P = IsPos0 ? 0 : 1;
  switch (Mode) {
    case swStandard:
      SendFloat(P);
      break;
    case swFreeText:
      SendText(FreeText + char('0' + P));
      break;
    case swFreeNumber:
      SendFloat(FreeNumber * 10 + P);
      break;
    default:
      break;
  }
}

void TLXBmpSwitch::SendFloat(double V) {
  if (!CanSend()) return;
  ShowSendAnim(Terminal->SendFloat(OutChannel, V));
}

void TLXBmpSwitch::SendText(const std::string& S) {
  if (!CanSend()) return;
  ShowSendAnim(Terminal->SendString(OutChannel, S));
}

// ---------------------------------------------------------------- virtual operations

void TLXBmpSwitch::UpdateCaption() {
  CaptionLabel->setText(QString::fromStdString(BmpCaptionText(ShowDenom, ShowSource, Denom, Source)));
}

void TLXBmpSwitch::DefinitionChanged() { UpdateCaption(); }

TLXElement* TLXBmpSwitch::Clone() {
  TLXElement* Copy = CloneInto(ElemCreate());
  BmpSwitchEditElement = static_cast<TLXBmpSwitch*>(Copy);
  return Copy;
}

TEEListing* TLXBmpSwitch::GetEditListing() {
  return BmpSwitchListing ? BmpSwitchListing : TLXAnimElement::GetEditListing();
}

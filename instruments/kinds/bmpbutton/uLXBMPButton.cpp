#include "instruments/kinds/bmpbutton/uLXBMPButton.h"

#include "core/uFileLoader.h"
#include "core/uTerminal.h"
#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uImageBox.h"

namespace {

constexpr std::string_view kTypeName = "LXBmpButton";

}  // namespace

TLXBmpButton::TLXBmpButton(QWidget* AOwner) : TLXAnimElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = BmpButtonSchema;
  UpImage = new TImageBox(this);
  DownImage = new TImageBox(this);
  OverImage = new TImageBox(this);
  for (TImageBox* Box : {UpImage, DownImage, OverImage}) Box->setGeometry(6, 6, width() - 12, height() - 12);
  DownImage->hide();
  OverImage->hide();
  LoadImage1();
  LoadImage2();
  LoadImage3();
  CaptionLabel = new TBmpCaptionLabel(this);
  CaptionLabel->setAlignment(Qt::AlignCenter);
  CaptionLabel->setGeometry(6, 6, width() - 12, height() - 12);
  CaptionLabel->OnMouseDown = [this](Qt::MouseButton, QPoint) { ButtonMouseDown(); };
  CaptionLabel->OnMouseUp = [this](Qt::MouseButton, QPoint) { ButtonMouseUp(); };
  CaptionLabel->OnClick = [this] { ButtonClick(); };
  CaptionLabel->OnMouseEnter = [this] { UpdateImages(); };
  CaptionLabel->OnMouseLeave = [this] { UpdateImages(); };
  Frame->SetBrushColor(clBmpBack);
  ShowDenom = true;
  Denom = CutText(sbmpbutname.Str(), MaxDenomLength);
  UpdateCaption();
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
  Mode = bmStandard;
}

TLXElement* TLXBmpButton::ElemCreate() { return new TLXBmpButton(ActiveSheetOwner()); }

void TLXBmpButton::Register() { RegisterElementKind(kTypeName, &ElemCreate, &BuildSchema); }

void TLXBmpButton::BuildSchema() {
  BmpButtonSchema =
      TFLSet::Create(FindElementKind(kTypeName)->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using C = TLXBmpButton;
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry();
  TFLEBool::Create<C>("showDenom", &C::GetShowDenom, &C::SetShowDenom);
  TFLEBool::Create<C>("showSource", &C::GetShowSource, &C::SetShowSource);
  AddPositionEntry();
  TFLEEnum::Create("mode")->Bind<C>(&C::GetMode, &C::SetMode)->Names = {"standard", "doubleNotify", "freeText",
                                                                        "freeNumber"};
  FreeTextEntry = TFLEString::Create("freeText")->Bind<C>(&C::GetFreeText, &C::SetFreeText);
  FreeNumberEntry = TFLEReal::Create("freeNumber")->Bind<C>(&C::GetFreeNumber, &C::SetFreeNumber);
  TFLEString::Create("fileImageUp")->Bind<C>(&C::GetFileImageUp, &C::SetFileImageUp);
  TFLEString::Create("fileImageDown")->Bind<C>(&C::GetFileImageDown, &C::SetFileImageDown);
  TFLEString::Create("fileImageOver")->Bind<C>(&C::GetFileImageOver, &C::SetFileImageOver);
  TFLEFont::Create("font")->Bind<C>(&C::GetFont, &C::SetFont);
  AddFrameColorEntry();
  AddFrameWidthEntry();
  AddShowAnimEntry();
}

// ---------------------------------------------------------------- accessors

void TLXBmpButton::SetFont(const TFLFont& F) {
  CaptionLabel->SetFLFont(F);
  NotifyChanged();
}

void TLXBmpButton::SetShowSource(const bool& B) {
  ShowSource = B;
  UpdateCaption();
  NotifyChanged();
}

void TLXBmpButton::SetShowDenom(const bool& B) {
  ShowDenom = B;
  UpdateCaption();
  NotifyChanged();
}

void TLXBmpButton::UpdateModeEntries() const {
  if (FreeTextEntry) FreeTextEntry->Save = Mode == bmFreeText;
  if (FreeNumberEntry) FreeNumberEntry->Save = Mode == bmFreeNumber;
}

void TLXBmpButton::GetMode(int& M) const {
  M = int(Mode);
  UpdateModeEntries();
}

void TLXBmpButton::SetMode(const int& M) {
  Mode = uint32_t(M);
  UpdateModeEntries();
}

void TLXBmpButton::SetFileImageUp(const std::string& S) {
  FileImageUp = S;
  LoadImage1();
  PanelResize(this);
}

void TLXBmpButton::SetFileImageDown(const std::string& S) {
  FileImageDown = S;
  LoadImage2();
  NotifyChanged();
}

void TLXBmpButton::SetFileImageOver(const std::string& S) {
  FileImageOver = S;
  LoadImage3();
  NotifyChanged();
}

// ---------------------------------------------------------------- pictures

void TLXBmpButton::LoadImage1() {
  if (LoadBmpPicture(UpImage, FileImageUp, "LXBmpButtonUp")) PanelResize(this);
  UpdateImagesEnabled();
}

void TLXBmpButton::LoadImage2() {
  LoadBmpPicture(DownImage, FileImageDown, "LXBmpButtonDown");
  UpdateImagesEnabled();
}

void TLXBmpButton::LoadImage3() {
  LoadBmpPicture(OverImage, FileImageOver, "LXBmpButtonOver");
  UpdateImagesEnabled();
}

void TLXBmpButton::UpdateImagesEnabled() {
  DownEnabled = !(!FileImageUp.empty() && FileImageDown.empty());
  OverEnabled = !(!FileImageUp.empty() && FileImageOver.empty());
}

void TLXBmpButton::UpdateImages() {
  const bool Down = Pressed && DownEnabled;
  const bool Over = !Down && underMouse() && OverEnabled;
  DownImage->setVisible(Down);
  OverImage->setVisible(Over);
  UpImage->setVisible(!Down && !Over);
}

void TLXBmpButton::PanelResize(QObject*) {
  if (!CaptionLabel) return;
  const int Fw = FrameWidth;
  const QSize Up = UpImage->Picture().size();
  resize(Up.width() + 2 * Fw, Up.height() + 2 * Fw);
  const QRect Inside(Fw, Fw, width() - 2 * Fw, height() - 2 * Fw);
  for (QWidget* W : {static_cast<QWidget*>(UpImage), static_cast<QWidget*>(DownImage),
                     static_cast<QWidget*>(OverImage), static_cast<QWidget*>(CaptionLabel)})
    W->setGeometry(Inside);
}

void TLXBmpButton::leaveEvent(QEvent* Event) {
  TLXAnimElement::leaveEvent(Event);
  UpdateImages();
}

// ---------------------------------------------------------------- mouse and sending

void TLXBmpButton::ButtonMouseDown() {
  Pressed = true;
  UpdateImages();
  if (Mode == bmDoubleNotify) SendFloat(1.0);
}

void TLXBmpButton::ButtonMouseUp() {
  Pressed = false;
  UpdateImages();
  if (Mode == bmDoubleNotify) SendFloat(0.0);
}

void TLXBmpButton::ButtonClick() {
  switch (Mode) {
    case bmStandard:
      SendFloat(1.0);
      break;
    case bmFreeText:
      SendText(FreeText);
      break;
    case bmFreeNumber:
      SendFloat(FreeNumber);
      break;
    default:
      break;
  }
}

void TLXBmpButton::SendFloat(double V) {
  if (!CanSend()) return;
  ShowSendAnim(Terminal->SendFloat(OutChannel, V));
}

void TLXBmpButton::SendText(const std::string& S) {
  if (!CanSend()) return;
  ShowSendAnim(Terminal->SendString(OutChannel, S));
}

// ---------------------------------------------------------------- virtual operations

void TLXBmpButton::UpdateCaption() {
  CaptionLabel->setText(QString::fromStdString(BmpCaptionText(ShowDenom, ShowSource, Denom, Source)));
}

void TLXBmpButton::DefinitionChanged() { UpdateCaption(); }

TLXElement* TLXBmpButton::Clone() {
  TLXElement* Copy = CloneInto(ElemCreate());
  BmpButtonEditElement = static_cast<TLXBmpButton*>(Copy);
  return Copy;
}

TEEListing* TLXBmpButton::GetEditListing() {
  return BmpButtonListing ? BmpButtonListing : TLXAnimElement::GetEditListing();
}

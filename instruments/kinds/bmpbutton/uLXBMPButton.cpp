/*
 * Turns mouse events on the caption label, which lies over three stacked pictures, into a choice
 * of picture and a value to send. Press and release set Pressed and let UpdateImages pick the
 * picture; Mode decides whether the press and release send or the click does, so one gesture is
 * not reported by both. The picture loaders renew the flags that UpdateImages reads. BuildSchema
 * has to run before the first button is constructed, because the constructor copies the schema
 * pointer.
 */
#include "instruments/kinds/bmpbutton/uLXBMPButton.h"

#include "core/uFileLoader.h"
#include "core/uTerminal.h"
#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uImageBox.h"

namespace {

constexpr std::string_view kTypeName = "LXBmpButton";

}  // namespace

TLXBmpButton::TLXBmpButton(QWidget* AOwner) : TLXBmpModeElement(AOwner, FreeEntries) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = BmpButtonSchema;
  UpImage = new TImageBox(this);
  DownImage = new TImageBox(this);
  OverImage = new TImageBox(this);
  for (TImageBox* Box : {UpImage, DownImage, OverImage}) Box->setGeometry(6, 6, width() - 12, height() - 12);
  DownImage->hide();
  OverImage->hide();
  // The label does not exist yet, so a relayout asked for by LoadImage1 returns at once in
  // PanelResize; the explicit PanelResize call further down lays out pictures and label together.
  LoadImage1();
  LoadImage2();
  LoadImage3();
  CreateCaptionLabel(Qt::AlignCenter);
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
LUMATRA_KIND_CLASS(TLXBmpButton)

void TLXBmpButton::BuildSchema() {
  BmpButtonSchema =
      TFLSet::Create(FindElementKind(kTypeName)->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using C = TLXBmpButton;
  AddLeadingEntries();
  // The names stand in the order of TMode's values, 0 to 3; keep both in step when a mode is
  // added.
  AddModeEntries(FreeEntries, {"standard", "doubleNotify", "freeText", "freeNumber"});
  TFLEString::Create("fileImageUp")->Bind<C>(&C::GetFileImageUp, &C::SetFileImageUp);
  TFLEString::Create("fileImageDown")->Bind<C>(&C::GetFileImageDown, &C::SetFileImageDown);
  TFLEString::Create("fileImageOver")->Bind<C>(&C::GetFileImageOver, &C::SetFileImageOver);
  AddTrailingEntries();
}

// ---------------------------------------------------------------- accessors

void TLXBmpButton::SetFileImageUp(const std::string& S) {
  SetPictureFile(FileImageUp, S, true, [this] { LoadImage1(); });
}

void TLXBmpButton::SetFileImageDown(const std::string& S) {
  SetPictureFile(FileImageDown, S, false, [this] { LoadImage2(); });
}

void TLXBmpButton::SetFileImageOver(const std::string& S) {
  SetPictureFile(FileImageOver, S, false, [this] { LoadImage3(); });
}

// ---------------------------------------------------------------- pictures

void TLXBmpButton::LoadImage1() {
  // The up picture alone decides the size of the layout, so the other two loaders need no
  // PanelResize.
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

// Both flags depend on the up picture's file name as well as on their own, so a new up file can
// change both; hence each loader calls this.
void TLXBmpButton::UpdateImagesEnabled() {
  DownEnabled = BmpAltPictureEnabled(FileImageUp, FileImageDown);
  OverEnabled = BmpAltPictureEnabled(FileImageUp, FileImageOver);
}

void TLXBmpButton::UpdateImages() {
  // Pressed wins over the pointer only while a down picture is enabled. Pressed with DownEnabled
  // false and the pointer over the button gives Down false and, if OverEnabled is set, shows the
  // over picture.
  const bool Down = Pressed && DownEnabled;
  const bool Over = !Down && underMouse() && OverEnabled;
  DownImage->setVisible(Down);
  OverImage->setVisible(Over);
  UpImage->setVisible(!Down && !Over);
}

void TLXBmpButton::PanelResize(QObject*) {
  if (!CaptionLabel) return;
  const QRect Inside = FitToPicture(UpImage->Picture().size());
  for (QWidget* W : {static_cast<QWidget*>(UpImage), static_cast<QWidget*>(DownImage), static_cast<QWidget*>(OverImage),
                     static_cast<QWidget*>(CaptionLabel)})
    W->setGeometry(Inside);
}

void TLXBmpButton::leaveEvent(QEvent* Event) {
  TLXAnimElement::leaveEvent(Event);
  // underMouse() stays true while the pointer is on the frame, so the label's own leave event can
  // keep the over picture; this second look comes once the whole element is left.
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
    case bmStandard: SendFloat(1.0); break;
    case bmFreeText: SendText(FreeText); break;
    case bmFreeNumber: SendFloat(FreeNumber); break;
    // bmDoubleNotify ends here: the press and the release have already sent.
    default: break;
  }
}

// ---------------------------------------------------------------- virtual operations

TLXElement* TLXBmpButton::Clone() {
  TLXElement* Copy = CloneInto(ElemCreate());
  // The cast relies on CloneInto handing back the button that ElemCreate made.
  BmpButtonEditElement = static_cast<TLXBmpButton*>(Copy);
  return Copy;
}

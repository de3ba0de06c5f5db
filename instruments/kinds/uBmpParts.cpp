/*
 * Gives the bitmap instruments their shared parts: a label laid over the pictures turns Qt mouse
 * events into callbacks, and the base classes add caption, sizing, sending and saved settings.
 * CreateCaptionLabel has to run before the caption and font methods, which use CaptionLabel
 * directly. Numbers and texts go out through the shared Terminal once CanSend agrees. The mode
 * elements work on a TBmpFreeEntries held by reference, so its Save flags follow whichever element
 * last read or set its mode.
 */
#include "instruments/kinds/uBmpParts.h"

#include <QMouseEvent>

#include "core/uFileLoader.h"
#include "core/uTerminal.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/picture/uLXPicture.h"
#include "widgets/uBuiltinImages.h"
#include "widgets/uImageBox.h"

TBmpCaptionLabel::TBmpCaptionLabel(QWidget* Parent) : TKindLabel(Parent) {
  // With this attribute on, Qt would send the mouse past the label to the widget below, and the
  // handlers here would not run.
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void TBmpCaptionLabel::mousePressEvent(QMouseEvent* Event) {
  // Marks a left press begun on the label; without it a left release does not count as a click.
  if (Event->button() == Qt::LeftButton) FLeftDown = true;
  if (OnMouseDown) OnMouseDown(Event->button(), Event->position().toPoint());
}

void TBmpCaptionLabel::mouseDoubleClickEvent(QMouseEvent* Event) { mousePressEvent(Event); }

void TBmpCaptionLabel::mouseMoveEvent(QMouseEvent* Event) {
  if (OnMouseMove) OnMouseMove(Event->position().toPoint());
}

void TBmpCaptionLabel::mouseReleaseEvent(QMouseEvent* Event) {
  const QPoint At = Event->position().toPoint();
  // The flag is used up even if the pointer has left. On a label of 100 by 20, a release at (99,
  // 19) clicks and one at (100, 5) does not. OnMouseUp follows in both cases, after OnClick.
  if (Event->button() == Qt::LeftButton && FLeftDown) {
    FLeftDown = false;
    if (rect().contains(At) && OnClick) OnClick();
  }
  if (OnMouseUp) OnMouseUp(Event->button(), At);
}

void TBmpCaptionLabel::enterEvent(QEnterEvent* Event) {
  TKindLabel::enterEvent(Event);
  if (OnMouseEnter) OnMouseEnter();
}

void TBmpCaptionLabel::leaveEvent(QEvent* Event) {
  TKindLabel::leaveEvent(Event);
  if (OnMouseLeave) OnMouseLeave();
}

bool LoadBmpPicture(TImageBox* Box, const std::string& FileName, const char* BuiltinName) {
  if (FileName.empty()) {
    Box->SetPicture(BuiltinImage(QString::fromLatin1(BuiltinName)));
    return false;
  }
  const QImage Img = TImageBox::ReadFile(QString::fromStdString(TLXPicture::PictureFilePath(FileName)));
  if (!Img.isNull()) Box->SetPicture(Img);
  return true;
}

std::string BmpCaptionText(bool ShowDenom, bool ShowSource, const std::string& Denom, const std::string& Source) {
  if (ShowDenom && ShowSource) return Denom + " >> " + Source;
  if (ShowDenom) return Denom;
  if (ShowSource) return ">> " + Source;
  return {};
}

// ---------------------------------------------------------------- TLXBmpElement

TLXBmpElement::TLXBmpElement(QWidget* AOwner) : TLXAnimElement(AOwner) {}

void TLXBmpElement::SetFont(const TFLFont& F) { SetLabelFont(*this, *CaptionLabel, F); }

void TLXBmpElement::SetShowSource(const bool& B) { SetCaptionShowFlag(*this, ShowSource, B); }

void TLXBmpElement::SetShowDenom(const bool& B) { SetCaptionShowFlag(*this, ShowDenom, B); }

void TLXBmpElement::SendFloat(double V) {
  // Asked first, so a refused send neither reaches Terminal nor starts the animation.
  if (!CanSend()) return;
  ShowSendAnim(Terminal->SendFloat(OutChannel, V));
}

void TLXBmpElement::SendText(const std::string& S) {
  if (!CanSend()) return;
  ShowSendAnim(Terminal->SendString(OutChannel, S));
}

void TLXBmpElement::UpdateCaption() {
  CaptionLabel->setText(QString::fromStdString(BmpCaptionText(ShowDenom, ShowSource, Denom, Source)));
}

void TLXBmpElement::DefinitionChanged() { UpdateCaption(); }

void TLXBmpElement::CreateCaptionLabel(Qt::Alignment Align) {
  CaptionLabel = new TBmpCaptionLabel(this);
  CaptionLabel->setAlignment(Align);
  // Six pixels are left free on each side: an element 100 wide gets a label 88 wide.
  CaptionLabel->setGeometry(6, 6, width() - 12, height() - 12);
}

QRect TLXBmpElement::FitToPicture(QSize Picture) {
  const int Fw = FrameWidth;
  // A 64 by 32 picture with a frame of 2 makes the element 68 by 36 and returns (2, 2, 64, 32).
  // The size is read back after resize, so Qt's size limits count.
  resize(Picture.width() + 2 * Fw, Picture.height() + 2 * Fw);
  return QRect(Fw, Fw, width() - 2 * Fw, height() - 2 * Fw);
}

void TLXBmpElement::SetPictureFile(std::string& Field, const std::string& S, bool First,
                                   const std::function<void()>& Load) {
  // Stored before Load runs, so a Load that reads the field finds the new name.
  Field = S;
  Load();
  if (First)
    PanelResize(this);
  else
    NotifyChanged();
}

void TLXBmpElement::AddLeadingEntries() { AddCaptionEntries<TLXBmpElement>(); }

void TLXBmpElement::AddTrailingEntries() {
  using C = TLXBmpElement;
  TFLEFont::Create("font")->Bind<C>(&C::GetFont, &C::SetFont);
  AddFrameColorEntry();
  AddFrameWidthEntry();
  AddShowAnimEntry();
}

// ---------------------------------------------------------------- TLXBmpModeElement

TLXBmpModeElement::TLXBmpModeElement(QWidget* AOwner, TBmpFreeEntries& Entries)
    : TLXBmpElement(AOwner), FEntries(Entries) {}

void TLXBmpModeElement::UpdateModeEntries() const {
  // Assigned both ways, so a flag left by an earlier mode is cleared. The pointers are null until
  // AddModeEntries has run.
  if (FEntries.Text) FEntries.Text->Save = Mode == FEntries.TextMode;
  if (FEntries.Number) FEntries.Number->Save = Mode == FEntries.NumberMode;
}

void TLXBmpModeElement::GetMode(int& M) const {
  M = int(Mode);
  // Reading the mode also sets the flags, so they fit this element before its free entries are
  // written.
  UpdateModeEntries();
}

void TLXBmpModeElement::SetMode(const int& M) {
  Mode = uint32_t(M);
  UpdateModeEntries();
}

void TLXBmpModeElement::AddModeEntries(TBmpFreeEntries& Entries, std::vector<std::string> ModeNames) {
  using C = TLXBmpModeElement;
  TFLEEnum::Create("mode")->Bind<C>(&C::GetMode, &C::SetMode)->Names = std::move(ModeNames);
  Entries.Text = TFLEString::Create("freeText")->Bind<C>(&C::GetFreeText, &C::SetFreeText);
  Entries.Number = TFLEReal::Create("freeNumber")->Bind<C>(&C::GetFreeNumber, &C::SetFreeNumber);
}

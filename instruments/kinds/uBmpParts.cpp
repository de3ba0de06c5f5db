#include "instruments/kinds/uBmpParts.h"

#include <QMouseEvent>

#include "instruments/kinds/picture/uLXPicture.h"
#include "widgets/uBuiltinImages.h"
#include "widgets/uImageBox.h"

TBmpCaptionLabel::TBmpCaptionLabel(QWidget* Parent) : TKindLabel(Parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void TBmpCaptionLabel::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton) FLeftDown = true;
  if (OnMouseDown) OnMouseDown(Event->button(), Event->position().toPoint());
}

void TBmpCaptionLabel::mouseDoubleClickEvent(QMouseEvent* Event) { mousePressEvent(Event); }

void TBmpCaptionLabel::mouseMoveEvent(QMouseEvent* Event) {
  if (OnMouseMove) OnMouseMove(Event->position().toPoint());
}

void TBmpCaptionLabel::mouseReleaseEvent(QMouseEvent* Event) {
  const QPoint At = Event->position().toPoint();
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

/*
 * Paints the button in two stages. RenderBitmap scales the picture and clears its key colour
 * whenever picture, key or size changes; paintEvent then only lays panel colour, bevels and that
 * bitmap over each other. The mouse handlers change just the panel colour and the outer bevel,
 * keeping the colours to return to in SavedColor and HoverColor.
 */
#include "widgets/IconButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/uDrawHelpers.h"

namespace {

void DrawBevel(QPainter& P, QRect R, TIconButton::TBevel Bevel) {
  if (Bevel == TIconButton::TBevel::None) return;
  const bool Lowered = Bevel == TIconButton::TBevel::Lowered;
  const QColor TopLeft = TColorToQColor(Lowered ? clBtnShadow : clBtnHighlight);
  const QColor BottomRight = TColorToQColor(Lowered ? clBtnHighlight : clBtnShadow);
  P.fillRect(R.left(), R.top(), R.width(), 1, TopLeft);
  P.fillRect(R.left(), R.top(), 1, R.height(), TopLeft);
  // Drawn after the top and left lines, so the bottom left and top right corners take this colour.
  P.fillRect(R.left(), R.bottom(), R.width(), 1, BottomRight);
  P.fillRect(R.right(), R.top(), 1, R.height(), BottomRight);
}

}  // namespace

TIconButton::TIconButton(QWidget* Parent) : QWidget(Parent) {}

void TIconButton::SetColor(TColor Value) {
  FColor = Value;
  update();
}

void TIconButton::SetPicture(const QImage& Value) {
  Picture = Value;
  RenderBitmap();
  update();
}

void TIconButton::SetAlpha(TColor Value) {
  Alpha = Value;
  RenderBitmap();
  update();
}

void TIconButton::RenderBitmap() {
  // Leaves one pixel on each side for the outer bevel, matching the offset (1, 1) in paintEvent.
  const int W = width() - 2, H = height() - 2;
  if (W <= 0 || H <= 0) {
    Bitmap = QImage();
    return;
  }
  Bitmap = QImage(W, H, QImage::Format_ARGB32);
  if (Picture.isNull()) {
    Bitmap.fill(Qt::transparent);
    return;
  }
  // The default colour stands for the panel's own default colour.
  const TColor Key = ColorToRGB(Alpha == clDefault ? clBtnFace : Alpha);
  const QRgb KeyRgb = TColorToQColor(Key).rgb();
  // Translucent parts of the picture blend with the key colour; fully transparent ones become
  // exactly the key and are cleared below.
  Bitmap.fill(KeyRgb);
  {
    QPainter P(&Bitmap);
    P.drawImage(QRect(0, 0, W, H), Picture);  // nearest pixel: the key colour stays exact
  }
  for (int y = 0; y < H; ++y) {
    // ARGB32 holds one QRgb per pixel, so a line can be compared directly; 0 is fully transparent.
    auto* Line = reinterpret_cast<QRgb*>(Bitmap.scanLine(y));
    for (int x = 0; x < W; ++x)
      if ((Line[x] | 0xFF000000u) == KeyRgb) Line[x] = 0;
  }
}

void TIconButton::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  RenderBitmap();
}

void TIconButton::paintEvent(QPaintEvent*) {
  QPainter P(this);
  P.fillRect(rect(), TColorToQColor(FColor));
  DrawBevel(P, rect(), BevelOuter);
  DrawBevel(P, rect().adjusted(1, 1, -1, -1), BevelInner);
  if (!Picture.isNull() && !Bitmap.isNull()) P.drawImage(1, 1, Bitmap);
}

void TIconButton::enterEvent(QEnterEvent* Event) {
  SavedColor = FColor;
  SetColor(HoverPanelColor);
  QWidget::enterEvent(Event);
}

void TIconButton::leaveEvent(QEvent* Event) {
  SetColor(SavedColor);
  // A release arriving after the pointer has left then restores the panel's colour, not the hover
  // colour.
  HoverColor = SavedColor;
  QWidget::leaveEvent(Event);
}

void TIconButton::mousePressEvent(QMouseEvent* Event) {
  // Set without an update of its own; the one in SetColor repaints the bevel too.
  BevelOuter = TBevel::Lowered;
  Event->accept();
  HoverColor = FColor;
  SetColor(DownPanelColor);
}

void TIconButton::mouseReleaseEvent(QMouseEvent* Event) {
  BevelOuter = TBevel::None;
  SetColor(HoverColor);
  Event->accept();
  // Runs last, when the button already looks released. Letting go outside the button drops the
  // click.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick) OnClick();
}

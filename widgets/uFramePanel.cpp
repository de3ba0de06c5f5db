/*
 * Paints a flat two-line frame into a cached image of the widget's size, then copies that image to
 * the screen.
 */
#include "widgets/uFramePanel.h"

#include <QPainter>

#include "widgets/uDrawHelpers.h"

TFramePanel::TFramePanel(QWidget* Parent) : QWidget(Parent) {}

void TFramePanel::SetColor(TColor Value) {
  FColor = Value;
  update();
}

void TFramePanel::paintEvent(QPaintEvent*) {
  const int W = width(), H = height();
  if (W <= 0 || H <= 0) return;
  if (Bitmap.size() != size()) Bitmap = QImage(W, H, QImage::Format_RGB32);
  {
    QPainter P(&Bitmap);
    P.fillRect(0, 0, W, H, TColorToQColor(OuterFrameColor));
    if (W > 2 && H > 2) P.fillRect(1, 1, W - 2, H - 2, TColorToQColor(FColor));
    if (W > 3 && H > 3) {
      // A one-pixel outline ends at start plus size: with W = 10 the white runs from 1 to 8,
      // inside the grey column 9.
      P.setPen(Qt::white);
      P.drawRect(1, 1, W - 3, H - 3);
    }
  }
  QPainter P(this);
  P.drawImage(0, 0, Bitmap);
}

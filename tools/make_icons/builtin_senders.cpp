// The pictures of the sending fields.
#include <QPainter>
#include <QPainterPath>

#include "builtin.h"

namespace builtin {

namespace {

// "ausgang4": a send arrow leaving a box, 120 x 120 on the ground $DDDDDD
// that the send buttons make transparent.
QImage Ausgang4() {
  QImage Img(120, 120, QImage::Format_RGB32);
  Img.fill(QColor(0xDD, 0xDD, 0xDD));
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  // The box the value leaves.
  P.setPen(QPen(QColor(0x30, 0x30, 0x30), 6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  P.setBrush(QColor(0xF4, 0xF4, 0xF4));
  P.drawRect(QRectF(12, 22, 58, 76));
  // The arrow, pointing out to the right.
  QPainterPath Arrow;
  Arrow.moveTo(34, 48);
  Arrow.lineTo(74, 48);
  Arrow.lineTo(74, 30);
  Arrow.lineTo(110, 60);
  Arrow.lineTo(74, 90);
  Arrow.lineTo(74, 72);
  Arrow.lineTo(34, 72);
  Arrow.closeSubpath();
  P.setPen(QPen(QColor(0x10, 0x50, 0x10), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  P.setBrush(QColor(0x30, 0xB0, 0x40));
  P.drawPath(Arrow);
  return Img;
}

}  // namespace

TPictures SenderPictures() { return {{"ausgang4", Ausgang4()}}; }

}  // namespace builtin

// The pictures of the tray icon: its symbol on the sheet and the two
// notification-area icons shown where no file gave one.
#include <QPainter>
#include <QPainterPath>

#include "builtin.h"

namespace builtin {

namespace {

// The program's mark: a round gauge with a needle, in one colour.
QImage Mark(const QColor& Ring, const QColor& Face, const QColor& Needle) {
  QImage Img(32, 32, QImage::Format_ARGB32);
  Img.fill(Qt::transparent);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  P.setPen(QPen(Ring, 3));
  P.setBrush(Face);
  P.drawEllipse(QRectF(2.5, 2.5, 27, 27));
  // Scale marks on the upper half.
  P.setPen(QPen(Needle, 2, Qt::SolidLine, Qt::RoundCap));
  for (int I = 0; I < 5; ++I) {
    P.save();
    P.translate(16, 17);
    P.rotate(-90 + (I - 2) * 35.0);
    P.drawLine(QPointF(0, -11), QPointF(0, -8));
    P.restore();
  }
  // The needle, leaning right.
  P.setPen(QPen(Needle, 3, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(QPointF(16, 18), QPointF(22.5, 9.5));
  P.setPen(Qt::NoPen);
  P.setBrush(Needle);
  P.drawEllipse(QPointF(16, 18), 3, 3);
  return Img;
}

// "lxtrayicon2": a small task bar with the notification area at its right,
// 24 x 20, for the grey box on the sheet.
QImage SheetSymbol() {
  QImage Img(24, 20, QImage::Format_ARGB32);
  Img.fill(Qt::transparent);
  QPainter P(&Img);
  P.setPen(QColor(0x40, 0x40, 0x40));
  P.setBrush(QColor(0x60, 0x60, 0x60));
  P.drawRect(1, 11, 21, 7);
  // The icons in the notification area.
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(0x30, 0xB0, 0x40));
  P.drawRect(15, 13, 4, 3);
  P.setBrush(QColor(0xE0, 0xE0, 0xE0));
  P.drawRect(10, 13, 3, 3);
  // An arrow pointing down to it.
  P.setRenderHint(QPainter::Antialiasing);
  P.setBrush(QColor(0x20, 0x60, 0xC0));
  QPainterPath Arrow;
  Arrow.moveTo(15, 1);
  Arrow.lineTo(19, 1);
  Arrow.lineTo(19, 5);
  Arrow.lineTo(21.5, 5);
  Arrow.lineTo(17, 10);
  Arrow.lineTo(12.5, 5);
  Arrow.lineTo(15, 5);
  Arrow.closeSubpath();
  P.drawPath(Arrow);
  return Img;
}

}  // namespace

TPictures TrayPictures() {
  return {{"lxtrayicon2", SheetSymbol()},
          {"lumatra_schwarz", Mark(QColor(0x10, 0x10, 0x10), QColor(0x70, 0x70, 0x70), QColor(0x10, 0x10, 0x10))},
          {"lumatra_gruen", Mark(QColor(0x10, 0x60, 0x20), QColor(0x40, 0xC0, 0x50), QColor(0x08, 0x30, 0x10))}};
}

}  // namespace builtin

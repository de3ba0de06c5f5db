// The pictures of the file recorder and the lookup table, 24 x 20 each.
#include <QPainter>
#include <QPainterPath>

#include "builtin.h"

namespace builtin {

namespace {

QImage Blank() {
  QImage Img(24, 20, QImage::Format_ARGB32);
  Img.fill(Qt::transparent);
  return Img;
}

// "filerec": a sheet of paper with written lines and a red recording dot.
QImage FileRec() {
  QImage Img = Blank();
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  QPainterPath Sheet;
  Sheet.moveTo(3.5, 1.5);
  Sheet.lineTo(12.5, 1.5);
  Sheet.lineTo(16.5, 5.5);
  Sheet.lineTo(16.5, 18.5);
  Sheet.lineTo(3.5, 18.5);
  Sheet.closeSubpath();
  P.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
  P.setBrush(QColor(0xFA, 0xFA, 0xFA));
  P.drawPath(Sheet);
  P.drawPolyline(QPolygonF({QPointF(12.5, 1.5), QPointF(12.5, 5.5), QPointF(16.5, 5.5)}));
  P.setPen(QPen(QColor(0x50, 0x70, 0xA0), 1));
  for (int Y = 8; Y <= 16; Y += 3) P.drawLine(QPointF(5.5, Y + 0.5), QPointF(14.5, Y + 0.5));
  P.setPen(QPen(QColor(0x80, 0x10, 0x10), 1));
  P.setBrush(QColor(0xE0, 0x20, 0x20));
  P.drawEllipse(QRectF(15.5, 11.5, 7, 7));
  return Img;
}

// "LXLUT2": a two-column table beside the curve it stands for.
QImage LookupTable() {
  QImage Img = Blank();
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing, false);
  P.setPen(QColor(0x30, 0x30, 0x30));
  P.setBrush(QColor(0xFA, 0xFA, 0xFA));
  P.drawRect(1, 2, 11, 16);
  P.fillRect(2, 3, 10, 3, QColor(0x90, 0xB0, 0xD8));
  P.drawLine(6, 2, 6, 18);
  for (int Y = 6; Y <= 14; Y += 4) P.drawLine(1, Y, 12, Y);
  P.setRenderHint(QPainter::Antialiasing);
  P.setPen(QPen(QColor(0x10, 0x80, 0x10), 1.6));
  P.setBrush(Qt::NoBrush);
  P.drawPolyline(QPolygonF({QPointF(14, 17), QPointF(16.5, 12), QPointF(19, 10.5), QPointF(22.5, 3)}));
  P.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
  P.drawLine(QPointF(13.5, 18.5), QPointF(23, 18.5));
  return Img;
}

}  // namespace

TPictures FilePictures() { return {{"filerec", FileRec()}, {"LXLUT2", LookupTable()}}; }

}  // namespace builtin

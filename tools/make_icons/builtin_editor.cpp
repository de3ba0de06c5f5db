// The arrows of the property editor: the back button's and the entries'.
#include <QPainter>
#include <QPainterPath>

#include "builtin.h"

namespace builtin {

namespace {

// A grey chevron on white, 24 x 24, pointing left or right.
QImage Chevron(bool Left) {
  QImage Img(24, 24, QImage::Format_RGB32);
  Img.fill(Qt::white);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  P.setPen(QPen(QColor(0x7F, 0x7F, 0x7F), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath Path;
  if (Left) {
    Path.moveTo(14.5, 6.5);
    Path.lineTo(9, 12);
    Path.lineTo(14.5, 17.5);
  } else {
    Path.moveTo(9.5, 6.5);
    Path.lineTo(15, 12);
    Path.lineTo(9.5, 17.5);
  }
  P.drawPath(Path);
  return Img;
}

}  // namespace

TPictures EditorPictures() { return {{"ArrowLeft", Chevron(true)}, {"ArrowRight", Chevron(false)}}; }

}  // namespace builtin

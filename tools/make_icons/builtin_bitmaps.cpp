// The pictures of the bitmap slider, bitmap button and bitmap switch. The
// marked pictures are laid over the normal ones while the pointer is over
// the instrument, so they are mostly transparent: only the highlight shows.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "builtin.h"

namespace builtin {

namespace {

const QColor Highlight(0xFF, 0xB0, 0x30);

QImage Blank(int W, int H) {
  QImage Img(W, H, QImage::Format_ARGB32);
  Img.fill(Qt::transparent);
  return Img;
}

QColor HighlightAt(int Alpha) {
  QColor C = Highlight;
  C.setAlpha(Alpha);
  return C;
}

// Every picture is painted smooth.
struct SmoothPainter : QPainter {
  explicit SmoothPainter(QImage* Img) : QPainter(Img) { setRenderHint(QPainter::Antialiasing); }
};

// The glowing rim of a marked overlay.
void DrawRim(QPainter& P, int Alpha, qreal Width, const QRectF& R, qreal Radius) {
  P.setPen(QPen(HighlightAt(Alpha), Width));
  P.setBrush(Qt::NoBrush);
  P.drawRoundedRect(R, Radius, Radius);
}

// ---------------------------------------------------------------- slider

// 60 x 219: a dark fader plate with a slot down the middle and a scale of
// ticks on both sides.
QImage SliderBar() {
  QImage Img(60, 219, QImage::Format_RGB32);
  SmoothPainter P(&Img);
  QLinearGradient Plate(0, 0, 60, 0);
  Plate.setColorAt(0, QColor(0x3A, 0x3E, 0x44));
  Plate.setColorAt(0.5, QColor(0x4C, 0x51, 0x58));
  Plate.setColorAt(1, QColor(0x34, 0x37, 0x3C));
  P.fillRect(Img.rect(), Plate);
  P.setPen(QPen(QColor(0x22, 0x24, 0x28), 1));
  P.setBrush(Qt::NoBrush);
  P.drawRect(QRectF(0.5, 0.5, 59, 218));
  P.setPen(QPen(QColor(0x6A, 0x70, 0x78), 1));
  P.drawLine(QPointF(1.5, 1.5), QPointF(58.5, 1.5));
  P.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 217.5));
  // Ticks between the ends the handle's centre reaches (35 .. 183).
  for (int I = 0; I <= 20; ++I) {
    const double Y = 35.5 + I * 7.4;
    const bool Major = I % 5 == 0;
    P.setPen(QPen(QColor(0xC8, 0xCC, 0xD0), Major ? 1.6 : 1.0));
    const double Len = Major ? 11 : 6;
    P.drawLine(QPointF(5, Y), QPointF(5 + Len, Y));
    P.drawLine(QPointF(55 - Len, Y), QPointF(55, Y));
  }
  // The slot.
  P.setPen(QPen(QColor(0x10, 0x10, 0x12), 1));
  P.setBrush(QColor(0x18, 0x19, 0x1C));
  P.drawRoundedRect(QRectF(26.5, 14.5, 7, 190), 3.5, 3.5);
  P.setPen(QPen(QColor(0x60, 0x64, 0x6A), 1));
  P.drawLine(QPointF(27, 204.5), QPointF(33, 204.5));
  return Img;
}

// 60 x 219 overlay: the slot lit and a glowing rim.
QImage SliderMarked() {
  QImage Img = Blank(60, 219);
  SmoothPainter P(&Img);
  DrawRim(P, 220, 2, QRectF(1, 1, 58, 217), 3);
  P.setPen(Qt::NoPen);
  P.setBrush(HighlightAt(150));
  P.drawRoundedRect(QRectF(28, 16, 4, 187), 2, 2);
  return Img;
}

// 30 x 71: a fader cap, light grey with grip ribs and a white centre line.
QImage SliderHandle() {
  QImage Img = Blank(30, 71);
  SmoothPainter P(&Img);
  QLinearGradient Cap(0, 0, 30, 0);
  Cap.setColorAt(0, QColor(0x9A, 0x9E, 0xA4));
  Cap.setColorAt(0.35, QColor(0xE6, 0xE8, 0xEA));
  Cap.setColorAt(1, QColor(0x80, 0x84, 0x8A));
  P.setPen(QPen(QColor(0x30, 0x32, 0x36), 1));
  P.setBrush(Cap);
  P.drawRoundedRect(QRectF(0.5, 0.5, 29, 70), 4, 4);
  for (int I = 0; I < 5; ++I) {
    const double Dy = 6 + I * 4;
    P.setPen(QPen(QColor(0x60, 0x64, 0x6A), 1));
    P.drawLine(QPointF(4, 35.5 - Dy), QPointF(26, 35.5 - Dy));
    P.drawLine(QPointF(4, 35.5 + Dy), QPointF(26, 35.5 + Dy));
    P.setPen(QPen(QColor(0xF4, 0xF4, 0xF4), 1));
    P.drawLine(QPointF(4, 36.5 - Dy), QPointF(26, 36.5 - Dy));
    P.drawLine(QPointF(4, 36.5 + Dy), QPointF(26, 36.5 + Dy));
  }
  P.setPen(QPen(QColor(0x20, 0x20, 0x20), 3));
  P.drawLine(QPointF(2, 35.5), QPointF(28, 35.5));
  P.setPen(QPen(Qt::white, 1));
  P.drawLine(QPointF(2, 35.5), QPointF(28, 35.5));
  return Img;
}

// 30 x 71 overlay: a glowing outline and a lit centre line.
QImage SliderHandleMarked() {
  QImage Img = Blank(30, 71);
  SmoothPainter P(&Img);
  DrawRim(P, 230, 2, QRectF(1, 1, 28, 69), 4);
  P.setPen(QPen(Highlight, 3));
  P.drawLine(QPointF(3, 35.5), QPointF(27, 35.5));
  return Img;
}

// ---------------------------------------------------------------- button

// 86 x 28: Kind 0 up, 1 down, 2 up with the pointer over it.
QImage ButtonFace(int Kind) {
  QImage Img(86, 28, QImage::Format_RGB32);
  Img.fill(QColor(0x70, 0x70, 0x70));
  SmoothPainter P(&Img);
  const QRectF Body(0.5, 0.5, 85, 27);
  QLinearGradient Face(0, 0, 0, 28);
  switch (Kind) {
    case 1:
      Face.setColorAt(0, QColor(0x8E, 0x96, 0xA0));
      Face.setColorAt(1, QColor(0xC4, 0xCA, 0xD2));
      break;
    case 2:
      Face.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
      Face.setColorAt(0.5, QColor(0xE4, 0xEE, 0xF8));
      Face.setColorAt(1, QColor(0xB8, 0xCC, 0xE2));
      break;
    default:
      Face.setColorAt(0, QColor(0xF6, 0xF6, 0xF6));
      Face.setColorAt(0.5, QColor(0xDC, 0xDE, 0xE0));
      Face.setColorAt(1, QColor(0xB0, 0xB4, 0xB8));
      break;
  }
  P.setPen(QPen(Kind == 2 ? QColor(0x30, 0x70, 0xC0) : QColor(0x30, 0x32, 0x36), 1));
  P.setBrush(Face);
  P.drawRoundedRect(Body, 5, 5);
  // A raised button catches light at its top edge; a pressed one shades it.
  P.setPen(QPen(Kind == 1 ? QColor(0x60, 0x66, 0x6E) : QColor(0xFF, 0xFF, 0xFF, 200), 1));
  P.drawLine(QPointF(5, 1.5), QPointF(81, 1.5));
  if (Kind == 2) {
    P.setPen(QPen(QColor(0x60, 0xA0, 0xE8, 160), 1));
    P.setBrush(Qt::NoBrush);
    P.drawRoundedRect(QRectF(1.5, 1.5, 83, 25), 4, 4);
  }
  return Img;
}

// ---------------------------------------------------------------- switch

// 43 x 76: a toggle switch on a metal plate, the lever up when On.
QImage SwitchFace(bool On) {
  QImage Img(43, 76, QImage::Format_RGB32);
  SmoothPainter P(&Img);
  QLinearGradient Plate(0, 0, 43, 76);
  Plate.setColorAt(0, QColor(0xD8, 0xDA, 0xDC));
  Plate.setColorAt(1, QColor(0x9C, 0xA0, 0xA4));
  P.fillRect(Img.rect(), Plate);
  P.setPen(QPen(QColor(0x40, 0x42, 0x46), 1));
  P.setBrush(Qt::NoBrush);
  P.drawRect(QRectF(0.5, 0.5, 42, 75));
  // Two screws.
  for (double Y : {6.5, 69.5}) {
    P.setPen(QPen(QColor(0x50, 0x52, 0x56), 1));
    P.setBrush(QColor(0xB8, 0xBA, 0xBE));
    P.drawEllipse(QPointF(21.5, Y), 3, 3);
    P.drawLine(QPointF(19.5, Y), QPointF(23.5, Y));
  }
  // The lamp: green when On, dark when Off.
  P.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
  QRadialGradient Lamp(QPointF(35, 38), 4);
  Lamp.setColorAt(0, On ? QColor(0xB0, 0xFF, 0xA0) : QColor(0x40, 0x48, 0x40));
  Lamp.setColorAt(1, On ? QColor(0x20, 0xA0, 0x20) : QColor(0x18, 0x20, 0x18));
  P.setBrush(Lamp);
  P.drawEllipse(QPointF(36, 38), 3.5, 3.5);
  // The bushing the lever comes out of.
  QRadialGradient Nut(QPointF(19, 36), 11);
  Nut.setColorAt(0, QColor(0xF0, 0xF0, 0xF0));
  Nut.setColorAt(1, QColor(0x70, 0x74, 0x78));
  P.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
  P.setBrush(Nut);
  P.drawEllipse(QPointF(20, 38), 10, 10);
  P.setBrush(QColor(0x30, 0x30, 0x34));
  P.drawEllipse(QPointF(20, 38), 5, 5);
  // The lever, seen from the front, leaning up or down.
  const double TipY = On ? 13 : 63;
  QPainterPath Lever;
  Lever.moveTo(16.5, 38);
  Lever.lineTo(23.5, 38);
  Lever.lineTo(24.5, TipY);
  Lever.lineTo(15.5, TipY);
  Lever.closeSubpath();
  QLinearGradient Metal(15, 0, 25, 0);
  Metal.setColorAt(0, QColor(0x90, 0x94, 0x98));
  Metal.setColorAt(0.4, QColor(0xFA, 0xFA, 0xFA));
  Metal.setColorAt(1, QColor(0x78, 0x7C, 0x80));
  P.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
  P.setBrush(Metal);
  P.drawPath(Lever);
  P.drawEllipse(QPointF(20, TipY), 5.5, 4);
  // The position's word on the plate.
  QFont F = P.font();
  F.setPixelSize(8);
  F.setBold(true);
  P.setFont(F);
  P.setPen(QColor(0x20, 0x20, 0x20));
  P.drawText(QRectF(0, On ? 64 : 2, 43, 10), Qt::AlignCenter, On ? QStringLiteral("ON") : QStringLiteral("OFF"));
  return Img;
}

// 43 x 76 overlay of both positions: a glowing rim.
QImage SwitchMarked() {
  QImage Img = Blank(43, 76);
  SmoothPainter P(&Img);
  DrawRim(P, 230, 3, QRectF(1.5, 1.5, 40, 73), 4);
  return Img;
}

}  // namespace

TPictures BitmapControlPictures() {
  return {{"LXBmpSliderBar", SliderBar()},       {"LXBmpSliderMarked", SliderMarked()},
          {"LXBmpSliderHandle", SliderHandle()}, {"LXBmpSliderHandleMarked", SliderHandleMarked()},
          {"LXBmpButtonUp", ButtonFace(0)},      {"LXBmpButtonDown", ButtonFace(1)},
          {"LXBmpButtonOver", ButtonFace(2)},    {"LXBmpSwitchOff", SwitchFace(false)},
          {"LXBmpSwitchOn", SwitchFace(true)},   {"LXBmpSwitchMarked", SwitchMarked()}};
}

}  // namespace builtin

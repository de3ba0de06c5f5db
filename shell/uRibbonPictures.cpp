/*
 * Paints the button pictures in code instead of loading image files. RibbonPicture looks the name
 * up in a table that pairs it with a drawing function and runs that function on a fresh
 * transparent canvas. The drawing functions share helpers that set pen and brush and leave them
 * set. Since every picture gets its own QPainter, that leftover state reaches only later strokes
 * of the same picture. The table is built once and shared, but images are not kept, so asking
 * twice paints twice.
 */
#include "shell/uRibbonPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace {

// The drawing functions use absolute coordinates on a 32 x 32 grid, so changing this alone resizes
// the canvas and leaves the drawings as they are.
constexpr int Size = 32;
const QColor Ink(0x40, 0x40, 0x40);
const QColor Blue(0x2F, 0x6F, 0xC0);
const QColor Green(0x2E, 0x9A, 0x3C);
const QColor Red(0xC8, 0x30, 0x30);
const QColor Amber(0xE0, 0xA0, 0x20);

QPen Pen(const QColor& C, double W = 2.0) { return QPen(C, W, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void Plug(QPainter& P, bool Joined) {
  P.setPen(Pen(Ink));
  P.setBrush(Joined ? Green : QColor(0xA0, 0xA0, 0xA0));
  const int Gap = Joined ? 0 : 5;
  // Each half moves outwards by half the gap, which keeps the picture centred on x = 16. Joined,
  // the halves span 4 to 14 and 18 to 28; apart, with Gap 5, they span 1.5 to 11.5 and 20.5 to
  // 30.5.
  P.drawRoundedRect(QRectF(4 - Gap / 2.0, 11, 10, 10), 2, 2);
  P.drawRoundedRect(QRectF(18 + Gap / 2.0, 11, 10, 10), 2, 2);
  P.drawLine(QPointF(1, 16), QPointF(4 - Gap / 2.0, 16));
  P.drawLine(QPointF(28 + Gap / 2.0, 16), QPointF(31, 16));
  P.drawLine(QPointF(14 - Gap / 2.0, 14), QPointF(18 + Gap / 2.0, 14));
  P.drawLine(QPointF(14 - Gap / 2.0, 18), QPointF(18 + Gap / 2.0, 18));
}

// Draws the shaft, then a filled head whose tip lies 4 pixels beyond To, so callers must leave
// room for it. From and To must differ, because the direction is divided by its length. From (4,
// 16) to (24, 16), L is 20, U is (1, 0) and N is (0, 1), which puts the tip at (28, 16) and the
// rear corners at (19, 22) and (19, 10).
void Arrow(QPainter& P, QPointF From, QPointF To, const QColor& C) {
  P.setPen(Pen(C, 3));
  P.drawLine(From, To);
  const QPointF D = To - From;
  const double L = std::hypot(D.x(), D.y());
  const QPointF U = D / L, N(-U.y(), U.x());
  P.setBrush(C);
  P.setPen(Pen(C, 1));
  P.drawPolygon(QPolygonF{To + U * 4, To - U * 5 + N * 6, To - U * 5 - N * 6});
}

void Frame(QPainter& P, QRectF R, const QColor& Fill) {
  P.setPen(Pen(Ink, 1.5));
  P.setBrush(Fill);
  P.drawRect(R);
}

void Letters(QPainter& P, const QString& Text, QRectF R, const QColor& C, int Pixel) {
  QFont F(QStringLiteral("DejaVu Sans"));
  F.setPixelSize(Pixel);
  F.setBold(true);
  P.setFont(F);
  P.setPen(C);
  P.drawText(R, Qt::AlignCenter, Text);
}

// The foot reaches 3 pixels below R, so R must end that far above the canvas edge. For the
// rectangle (5, 5, 22, 16) the screen ends at 21 and the foot lies at 24.
void Computer(QPainter& P, QRectF R) {
  Frame(P, R, QColor(0xDD, 0xEE, 0xFF));
  P.setPen(Pen(Ink, 1.5));
  P.drawLine(QPointF(R.center().x(), R.bottom()), QPointF(R.center().x(), R.bottom() + 3));
  P.drawLine(QPointF(R.center().x() - 4, R.bottom() + 3), QPointF(R.center().x() + 4, R.bottom() + 3));
}

using TPainterFn = std::function<void(QPainter&)>;

const std::map<std::string, TPainterFn>& Painters() {
  // A function-local static is built on the first call only, and C++ guards that step against
  // concurrent callers. If a name were entered twice, the map would keep the first entry.
  static const std::map<std::string, TPainterFn> Map{
      {"connect", [](QPainter& P) { Plug(P, true); }},
      {"disconnect", [](QPainter& P) { Plug(P, false); }},
      {"reset",
       [](QPainter& P) {
         P.setPen(Pen(Blue, 3));
         P.setBrush(Qt::NoBrush);
         // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
         // arc starts at 60 degrees and runs 300, leaving the upper right open from 0 to 60 for
         // the arrowhead.
         P.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 300 * 16);
         Arrow(P, QPointF(20, 6), QPointF(24, 9), Blue);
         Letters(P, QStringLiteral("0"), QRectF(8, 8, 16, 16), Ink, 11);
       }},
      {"receive", [](QPainter& P) { Arrow(P, QPointF(4, 16), QPointF(24, 16), Green); }},
      {"send", [](QPainter& P) { Arrow(P, QPointF(4, 16), QPointF(24, 16), Amber); }},
      {"fullwindow",
       [](QPainter& P) {
         Frame(P, QRectF(3, 5, 26, 22), Qt::white);
         P.fillRect(QRectF(4, 6, 25, 4), Blue);
       }},
      {"fullscreen",
       [](QPainter& P) {
         Frame(P, QRectF(3, 5, 26, 22), Qt::white);
         Arrow(P, QPointF(12, 16), QPointF(6, 10), Blue);
         Arrow(P, QPointF(20, 16), QPointF(26, 22), Blue);
       }},
      {"delete",
       [](QPainter& P) {
         P.setPen(Pen(Red, 4));
         P.drawLine(QPointF(8, 8), QPointF(24, 24));
         P.drawLine(QPointF(24, 8), QPointF(8, 24));
       }},
      {"analog",
       [](QPainter& P) {
         P.setPen(Pen(Ink, 1.5));
         P.setBrush(Qt::white);
         P.drawPie(QRectF(3, 6, 26, 26), 0, 180 * 16);
         P.setPen(Pen(Red, 2));
         P.drawLine(QPointF(16, 19), QPointF(24, 11));
         Letters(P, QStringLiteral("12"), QRectF(2, 22, 28, 10), Blue, 9);
       }},
      {"chart",
       [](QPainter& P) {
         Frame(P, QRectF(3, 4, 26, 24), Qt::white);
         P.setPen(Pen(Blue, 2));
         P.drawPolyline(QPolygonF{{5, 22}, {11, 14}, {16, 18}, {21, 9}, {27, 12}});
       }},
      {"text",
       [](QPainter& P) {
         Frame(P, QRectF(3, 8, 26, 16), Qt::white);
         Letters(P, QStringLiteral("Abc"), QRectF(3, 8, 26, 16), Ink, 11);
       }},
      {"switch",
       [](QPainter& P) {
         P.setPen(Pen(Ink, 1.5));
         P.setBrush(QColor(0xD0, 0xD0, 0xD0));
         P.drawRoundedRect(QRectF(3, 10, 26, 12), 6, 6);
         P.setBrush(Green);
         P.drawEllipse(QRectF(17, 10, 12, 12));
       }},
      {"optical",
       [](QPainter& P) {
         P.setPen(Pen(Ink, 1.5));
         P.setBrush(QColor(0xF0, 0x40, 0x40));
         P.drawEllipse(QRectF(6, 6, 14, 14));
         P.setPen(Pen(Amber, 2));
         P.drawLine(QPointF(22, 8), QPointF(28, 4));
         P.drawLine(QPointF(23, 13), QPointF(30, 13));
         P.drawLine(QPointF(22, 18), QPointF(28, 22));
       }},
      {"extended",
       [](QPainter& P) {
         P.setPen(Pen(Ink, 1.5));
         P.setBrush(QColor(0xB0, 0xC8, 0xE8));
         P.drawEllipse(QRectF(7, 7, 18, 18));
         P.setBrush(Qt::white);
         P.drawEllipse(QRectF(12, 12, 8, 8));
         // Eight teeth, 45 degrees apart. Each is drawn around a shifted and turned origin, and
         // save and restore undo that; otherwise the transforms would add up from tooth to tooth.
         // A tooth covers radius 8 to 13 and so overlaps the disc, whose radius is 9.
         for (int I = 0; I < 8; ++I) {
           P.save();
           P.translate(16, 16);
           P.rotate(I * 45);
           P.fillRect(QRectF(-2, -13, 4, 5), Ink);
           P.restore();
         }
       }},
      {"bitmap",
       [](QPainter& P) {
         Frame(P, QRectF(3, 5, 26, 22), QColor(0xCC, 0xE6, 0xFF));
         P.setPen(Qt::NoPen);
         P.setBrush(Green);
         P.drawPolygon(QPolygonF{{4, 26}, {13, 14}, {20, 22}, {24, 18}, {28, 26}});
         P.setBrush(Amber);
         P.drawEllipse(QRectF(20, 8, 5, 5));
       }},
      {"channels",
       [](QPainter& P) {
         Frame(P, QRectF(4, 4, 24, 24), Qt::white);
         P.setPen(Pen(Ink, 1));
         for (int Y = 10; Y < 28; Y += 6) P.drawLine(QPointF(4, Y), QPointF(28, Y));
         P.drawLine(QPointF(11, 4), QPointF(11, 28));
         Letters(P, QStringLiteral("#"), QRectF(4, 3, 7, 8), Blue, 8);
       }},
      {"background",
       [](QPainter& P) {
         Frame(P, QRectF(3, 5, 26, 22), QColor(0xD1, 0xDC, 0xE9));
         P.fillRect(QRectF(8, 10, 8, 6), Qt::white);
         P.fillRect(QRectF(18, 16, 7, 7), Qt::white);
       }},
      {"clear",
       [](QPainter& P) {
         Frame(P, QRectF(4, 4, 18, 22), Qt::white);
         P.setPen(Pen(Red, 3));
         P.drawLine(QPointF(16, 16), QPointF(28, 28));
         P.drawLine(QPointF(28, 16), QPointF(16, 28));
       }},
      {"font", [](QPainter& P) { Letters(P, QStringLiteral("A"), QRectF(2, 2, 28, 28), Ink, 24); }},
      {"file",
       [](QPainter& P) {
         P.setPen(Pen(Ink, 1.5));
         P.setBrush(Qt::white);
         P.drawPolygon(QPolygonF{{7, 3}, {20, 3}, {26, 9}, {26, 29}, {7, 29}});
         P.setPen(Pen(Blue, 1.5));
         for (int Y = 13; Y < 27; Y += 4) P.drawLine(QPointF(10, Y), QPointF(23, Y));
       }},
      {"help",
       [](QPainter& P) {
         P.setPen(Pen(Ink, 1.5));
         P.setBrush(Blue);
         P.drawEllipse(QRectF(4, 4, 24, 24));
         Letters(P, QStringLiteral("?"), QRectF(4, 4, 24, 24), Qt::white, 18);
       }},
      {"serial",
       [](QPainter& P) {
         P.setPen(Pen(Ink, 1.5));
         P.setBrush(QColor(0xB0, 0xB8, 0xC8));
         P.drawPolygon(QPolygonF{{3, 10}, {29, 10}, {25, 22}, {7, 22}});
         P.setBrush(Ink);
         // Five dots over four, the lower ones at 10 to 22 so that they fall between the upper
         // ones; X is a dot's centre.
         for (int X = 8; X <= 24; X += 4) P.drawEllipse(QRectF(X - 1, 13, 2, 2));
         for (int X = 10; X <= 22; X += 4) P.drawEllipse(QRectF(X - 1, 18, 2, 2));
       }},
      {"udp",
       [](QPainter& P) {
         Computer(P, QRectF(3, 6, 12, 10));
         Computer(P, QRectF(17, 14, 12, 10));
         Arrow(P, QPointF(10, 24), QPointF(16, 28), Amber);
       }},
      {"server",
       [](QPainter& P) {
         for (int Y = 4; Y < 28; Y += 8) {
           Frame(P, QRectF(8, Y, 16, 7), QColor(0xC8, 0xD0, 0xD8));
           P.fillRect(QRectF(19, Y + 2.5, 3, 2), Green);
         }
       }},
      {"client", [](QPainter& P) { Computer(P, QRectF(5, 5, 22, 16)); }},
      {"url",
       [](QPainter& P) {
         P.setPen(Pen(Blue, 1.5));
         P.setBrush(QColor(0xDD, 0xEE, 0xFF));
         P.drawEllipse(QRectF(4, 4, 24, 24));
         P.setBrush(Qt::NoBrush);
         P.drawEllipse(QRectF(10, 4, 12, 24));
         P.drawLine(QPointF(4, 16), QPointF(28, 16));
       }},
      {"webvisu",
       [](QPainter& P) {
         Frame(P, QRectF(3, 5, 26, 22), Qt::white);
         P.fillRect(QRectF(4, 6, 25, 4), Blue);
         P.setPen(Pen(Green, 2));
         P.drawPolyline(QPolygonF{{6, 23}, {12, 16}, {18, 20}, {26, 12}});
       }},
      {"test",
       [](QPainter& P) {
         P.setPen(Pen(Green, 4));
         P.drawPolyline(QPolygonF{{6, 17}, {13, 24}, {26, 8}});
       }},
  };
  return Map;
}

}  // namespace

QImage RibbonPicture(const char* Name) {
  QImage Img(Size, Size, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it must be filled before painting; the parts no shape
  // covers stay transparent.
  Img.fill(Qt::transparent);
  // The lookup builds a std::string from its argument, and doing that from a null pointer is
  // undefined, so null is replaced first.
  const auto It = Painters().find(Name ? Name : "");
  if (It == Painters().end()) return Img;
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  It->second(P);
  return Img;
}

// Draws the 27 x 27 pictures of the icon buttons on a silver ground (the
// buttons make silver transparent, so the panel colour shows through it),
// the sheet-tab arrows and the 44 x 12 port-kind pictures. With --runner it
// draws the about box's animation instead: a meadow background and eight
// gait frames of a running animal; with --builtin the pictures the
// instruments name.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "builtin.h"
#include "runner.h"

namespace {

// The drawing functions use fixed coordinates for a 27 x 27 canvas, such as the centre 13.5 in
// Gear, so changing Size alone crops or pads the pictures instead of scaling them. Many
// coordinates end in .5 so that a pen of width 1 fills exactly one pixel row or column under
// antialiasing.
constexpr int Size = 27;
// Serves as the ground of the button pictures and again for the hole in Gear, so both must stay
// the same colour.
const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor Outline(0x40, 0x40, 0x40);

void Page(QPainter& P) {
  QPainterPath Sheet;
  Sheet.moveTo(6.5, 3.5);
  Sheet.lineTo(16.5, 3.5);
  Sheet.lineTo(21.5, 8.5);
  Sheet.lineTo(21.5, 23.5);
  Sheet.lineTo(6.5, 23.5);
  Sheet.closeSubpath();
  P.setPen(QPen(Outline, 1));
  P.setBrush(Qt::white);
  P.drawPath(Sheet);
  // Fold stays open on purpose of its shape: the brush fills it as a triangle, while the pen adds
  // just the two inner edges. The diagonal is already there from Sheet.
  QPainterPath Fold;
  Fold.moveTo(16.5, 3.5);
  Fold.lineTo(16.5, 8.5);
  Fold.lineTo(21.5, 8.5);
  P.setBrush(QColor(0xDD, 0xDD, 0xDD));
  P.drawPath(Fold);
  P.setPen(QPen(QColor(0x90, 0xA8, 0xC8), 1));
  // Gives y = 12, 15 and 18, so three lines of writing at 12.5, 15.5 and 18.5, clear of the bottom
  // edge at 23.5.
  for (int y = 12; y <= 20; y += 3) P.drawLine(QPointF(9, y + 0.5), QPointF(19, y + 0.5));
}

void Folder(QPainter& P) {
  P.setPen(QPen(QColor(0x80, 0x60, 0x10), 1));
  P.setBrush(QColor(0xE8, 0xB8, 0x40));
  QPainterPath Back;
  Back.moveTo(3.5, 7.5);
  Back.lineTo(9.5, 7.5);
  Back.lineTo(11.5, 9.5);
  Back.lineTo(20.5, 9.5);
  Back.lineTo(20.5, 21.5);
  Back.lineTo(3.5, 21.5);
  Back.closeSubpath();
  P.drawPath(Back);
  P.setBrush(QColor(0xF8, 0xD8, 0x70));
  // Drawn after Back to cover its lower part. Both share the bottom corners, and the flap's top
  // edge is shifted 4 to the right, which makes it look tilted open.
  QPainterPath Flap;
  Flap.moveTo(3.5, 21.5);
  Flap.lineTo(7.5, 13.5);
  Flap.lineTo(24.5, 13.5);
  Flap.lineTo(20.5, 21.5);
  Flap.closeSubpath();
  P.drawPath(Flap);
}

// Scale works from the top left corner and also thins the pen. At 0.85 the right and bottom edges
// move from 22.5 to about 19.1, which frees the lower right for Pencil. The save and restore pair
// keeps the scale from reaching what is drawn next.
void Floppy(QPainter& P, double Scale = 1.0) {
  P.save();
  P.scale(Scale, Scale);
  QPainterPath Body;
  Body.moveTo(4.5, 4.5);
  Body.lineTo(19.5, 4.5);
  Body.lineTo(22.5, 7.5);
  Body.lineTo(22.5, 22.5);
  Body.lineTo(4.5, 22.5);
  Body.closeSubpath();
  P.setPen(QPen(QColor(0x10, 0x20, 0x50), 1));
  P.setBrush(QColor(0x30, 0x58, 0xB0));
  P.drawPath(Body);
  P.setBrush(Qt::white);
  P.drawRect(QRectF(7.5, 4.5, 11, 7));
  P.setBrush(QColor(0x30, 0x58, 0xB0));
  P.setPen(Qt::NoPen);
  P.drawRect(QRectF(14, 5.5, 3, 5));
  P.setPen(QPen(QColor(0x10, 0x20, 0x50), 1));
  P.setBrush(QColor(0xE0, 0xE0, 0xE0));
  P.drawRect(QRectF(7.5, 15.5, 12, 7));
  P.restore();
}

// Drawn upright around the origin, then turned by -45 degrees about (19, 19). The tip at (0, 8)
// lands near (24.7, 24.7) and the blunt end at (0, -9) near (12.6, 12.6), so the pencil points to
// the lower right.
void Pencil(QPainter& P) {
  P.save();
  P.translate(19, 19);
  P.rotate(-45);
  P.setPen(QPen(QColor(0x50, 0x30, 0x00), 1));
  P.setBrush(QColor(0xF0, 0xA0, 0x20));
  P.drawRect(QRectF(-2.5, -9, 5, 12));
  QPainterPath Tip;
  Tip.moveTo(-2.5, 3);
  Tip.lineTo(2.5, 3);
  Tip.lineTo(0, 8);
  Tip.closeSubpath();
  P.setBrush(QColor(0xF0, 0xD8, 0xB0));
  P.drawPath(Tip);
  P.restore();
}

void Gear(QPainter& P) {
  P.save();
  P.translate(13.5, 13.5);
  QPainterPath Teeth;
  for (int i = 0; i < 8; ++i) {
    // Each tooth starts again from the unturned state. Without this pair the angles would add up
    // to 0, 45, 135 and so on instead of steps of 45.
    P.save();
    P.rotate(i * 45);
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(0x50, 0x58, 0x60));
    P.drawRect(QRectF(-2, -11, 4, 5));
    P.restore();
  }
  P.setPen(QPen(QColor(0x30, 0x30, 0x38), 1));
  P.setBrush(QColor(0x70, 0x78, 0x80));
  // The teeth reach from 6 to 11 off the centre, so this disc of radius 7.5 must come after them
  // to hide their inner ends.
  P.drawEllipse(QPointF(0, 0), 7.5, 7.5);
  P.setBrush(Silver);
  P.drawEllipse(QPointF(0, 0), 3, 3);
  P.restore();
}

// A plug and a socket, joined or drawn apart.
void Plug(QPainter& P, bool Joined) {
  const QColor Fill = Joined ? QColor(0x20, 0xA0, 0x30) : QColor(0xD0, 0x30, 0x20);
  const QColor Edge = Joined ? QColor(0x10, 0x50, 0x18) : QColor(0x60, 0x10, 0x08);
  // Left edge of the socket, which is 7 wide. Joined, it covers 13.5 to 20.5 and overlaps the
  // pins; apart, it starts at 18.5, beyond the pins. The right cable starts at Socket + 7 and so
  // follows it.
  const double Socket = Joined ? 13.5 : 18.5;
  P.setPen(QPen(Edge, 2));
  P.drawLine(QPointF(0, 13.5), QPointF(4, 13.5));
  P.drawLine(QPointF(Socket + 7, 13.5), QPointF(27, 13.5));
  // The pins come before the two bodies, so that a joined socket hides their ends.
  P.setPen(QPen(QColor(0x50, 0x50, 0x50), 2));
  P.drawLine(QPointF(11, 10.5), QPointF(16, 10.5));
  P.drawLine(QPointF(11, 16.5), QPointF(16, 16.5));
  P.setPen(QPen(Edge, 1));
  P.setBrush(Fill);
  P.drawRoundedRect(QRectF(3.5, 7.5, 7, 12), 2, 2);
  P.drawRoundedRect(QRectF(Socket, 7.5, 7, 12), 2, 2);
}

void Arrow(QPainter& P, QPointF From, QPointF To, const QColor& C) {
  P.setPen(QPen(C, 2, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(From, To);
  // U is the unit vector along the shaft and N its normal. The tip lies 1.5 beyond To, the base 4
  // behind it and 3.5 to each side. From (3, 3) to (10, 10), the tip is near (11.1, 11.1) and the
  // base corners near (4.7, 9.6) and (9.6, 4.7). From and To must differ, since Len is a divisor.
  const QPointF D = To - From;
  const double Len = std::hypot(D.x(), D.y());
  const QPointF U = D / Len, N(-U.y(), U.x());
  QPainterPath Head;
  Head.moveTo(To + U * 1.5);
  Head.lineTo(To - U * 4 + N * 3.5);
  Head.lineTo(To - U * 4 - N * 3.5);
  Head.closeSubpath();
  P.setPen(Qt::NoPen);
  P.setBrush(C);
  P.drawPath(Head);
}

void StopFullWindow(QPainter& P) {
  P.setPen(QPen(Outline, 1));
  P.setBrush(Qt::white);
  P.drawRect(QRectF(3.5, 4.5, 20, 18));
  P.setBrush(QColor(0x30, 0x58, 0xB0));
  P.drawRect(QRectF(3.5, 4.5, 20, 4));
  // Comes last because Arrow leaves its own brush and no pen in the painter.
  Arrow(P, QPointF(20, 19.5), QPointF(12, 13), QColor(0x30, 0x58, 0xB0));
}

void StopFullScreen(QPainter& P) {
  const QColor C(0x30, 0x58, 0xB0);
  // The four arrows mirror each other about 13.5 (3 and 24, 10 and 17), and their tips stop short
  // of the centre.
  Arrow(P, QPointF(3, 3), QPointF(10, 10), C);
  Arrow(P, QPointF(24, 3), QPointF(17, 10), C);
  Arrow(P, QPointF(3, 24), QPointF(10, 17), C);
  Arrow(P, QPointF(24, 24), QPointF(17, 17), C);
}

void Cross(QPainter& P) {
  // Both dark strokes go down before the red ones. The red is 2 narrower, which leaves a dark rim
  // of 1, and no dark line cuts through the red where the strokes cross.
  P.setPen(QPen(QColor(0x90, 0x10, 0x10), 5, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(QPointF(7, 7), QPointF(20, 20));
  P.drawLine(QPointF(20, 7), QPointF(7, 20));
  P.setPen(QPen(QColor(0xE0, 0x30, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(QPointF(7, 7), QPointF(20, 20));
  P.drawLine(QPointF(20, 7), QPointF(7, 20));
}

// The sheet tab bar's scroll arrows, 21 x 20: a grey field in a frame with a
// bar and a triangle pointing left; the right ones are mirrored.
QImage TabArrow(bool Right, bool Active) {
  const QRgb Field = qRgb(0xC3, 0xC3, 0xC3), Frame = qRgb(0x7F, 0x7F, 0x7F);
  const QRgb Ink = Active ? qRgb(0x5A, 0x5A, 0x5A) : Frame;
  QImage Img(21, 20, QImage::Format_RGB32);
  Img.fill(Field);
  for (int x = 0; x < 21; ++x) Img.setPixel(x, 0, Frame), Img.setPixel(x, 19, Frame);
  for (int y = 0; y < 20; ++y) Img.setPixel(0, y, Frame), Img.setPixel(20, y, Frame);
  // Mirrors x only: 20 - x turns column 6 into 14 and 9 into 11. The frame is symmetric and needs
  // no mirroring.
  const auto Put = [&](int x, int y) { Img.setPixel(Right ? 20 - x : x, y, Ink); };
  for (int y = 5; y <= 14; ++y) Put(6, y), Put(7, y);
  // Column 9 + c holds rows 9 - c to 10 + c: two pixels at the tip, twelve (rows 4 to 15) at c =
  // 5. Together with the bar it is centred between rows 9 and 10.
  for (int c = 0; c <= 5; ++c)
    for (int y = 9 - c; y <= 10 + c; ++y) Put(9 + c, y);
  return Img;
}

// The 44 x 12 port-kind pictures of the interface page: a coloured badge
// with a small sign of the kind, on a transparent ground.
QImage PortBadge(const QColor& Fill, const std::function<void(QPainter&)>& Sign) {
  QImage Img(44, 12, QImage::Format_ARGB32);
  Img.fill(Qt::transparent);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  P.setPen(QPen(Fill.darker(160), 1));
  P.setBrush(Fill);
  P.drawRoundedRect(QRectF(0.5, 0.5, 43, 11), 3, 3);
  // Sign runs on top of the badge with the badge's pen and brush still set, so each sign must
  // choose its own. The signs are laid out around x = 22, the middle of the badge.
  Sign(P);
  return Img;
}

// A serial plug: a trapezoid with two rows of pins.
void SerialSign(QPainter& P) {
  QPainterPath Shell;
  Shell.moveTo(10.5, 2.5);
  Shell.lineTo(33.5, 2.5);
  Shell.lineTo(31.5, 9.5);
  Shell.lineTo(12.5, 9.5);
  Shell.closeSubpath();
  P.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
  P.setBrush(QColor(0xF0, 0xF0, 0xF0));
  P.drawPath(Shell);
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(0x30, 0x30, 0x30));
  for (int I = 0; I < 5; ++I) P.drawEllipse(QPointF(14.5 + I * 3.75, 4.8), 0.9, 0.9);
  // The lower row is shifted by 1.9, about half the pin spacing of 3.75, so its pins sit between
  // those above.
  for (int I = 0; I < 4; ++I) P.drawEllipse(QPointF(16.4 + I * 3.75, 7.3), 0.9, 0.9);
}

// Network kinds: two hosts and what runs between them.
void Host(QPainter& P, double X) {
  // X is the left edge of a host about 8 wide; 3 and 33 place two of them symmetrically. Callers
  // set pen and brush again afterwards.
  P.setPen(QPen(QColor(0x20, 0x30, 0x40), 1));
  P.setBrush(QColor(0xF4, 0xF8, 0xFC));
  P.drawRect(QRectF(X + 0.5, 2.5, 7, 5));
  P.drawLine(QPointF(X + 2, 9.5), QPointF(X + 7, 9.5));
}

void DatagramSign(QPainter& P) {
  Host(P, 3);
  Host(P, 33);
  P.setPen(Qt::NoPen);
  P.setBrush(Qt::white);
  // Separate blocks from x = 14 to 30 with gaps of 2, in contrast to the unbroken line of
  // StreamSign.
  for (int I = 0; I < 4; ++I) P.drawRect(QRectF(14 + I * 4.5, 5, 2.5, 2));
}

void StreamSign(QPainter& P) {
  Host(P, 3);
  Host(P, 33);
  P.setPen(QPen(Qt::white, 1.6));
  P.drawLine(QPointF(13, 6), QPointF(31, 6));
  P.setPen(Qt::NoPen);
  P.setBrush(Qt::white);
  QPolygonF Head;
  Head << QPointF(31.5, 3.5) << QPointF(31.5, 8.5) << QPointF(33, 6);
  P.drawPolygon(Head);
}

// A globe for requests to an address.
void GlobeSign(QPainter& P) {
  P.setPen(QPen(Qt::white, 1));
  P.setBrush(Qt::NoBrush);
  P.drawEllipse(QPointF(22, 6), 4.5, 4.5);
  // Same height as the circle but narrower, so it reads as a meridian; the next line is the
  // equator.
  P.drawEllipse(QPointF(22, 6), 2, 4.5);
  P.drawLine(QPointF(17.5, 6), QPointF(26.5, 6));
  P.drawLine(QPointF(9, 6), QPointF(15, 6));
  P.drawLine(QPointF(29, 6), QPointF(35, 6));
}

// A small browser window for the web visualisation.
void BrowserSign(QPainter& P) {
  P.setPen(QPen(QColor(0x20, 0x30, 0x40), 1));
  P.setBrush(Qt::white);
  P.drawRect(QRectF(14.5, 1.5, 15, 9));
  P.setBrush(QColor(0x50, 0x70, 0xA0));
  // Shares the window's top left corner and width, so the two outlines coincide.
  P.drawRect(QRectF(14.5, 1.5, 15, 2));
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(0xE0, 0x80, 0x20));
  P.drawRect(QRectF(17, 5, 4, 4));
  P.setBrush(QColor(0x40, 0xA0, 0x40));
  P.drawRect(QRectF(23, 6.5, 4, 2.5));
}

}  // namespace

int main(int argc, char** argv) {
  // Takes argc by reference and removes Qt's own options, such as -platform, before the arguments
  // are counted below.
  QGuiApplication App(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "--runner") == 0) return runner::Write(QDir(QString::fromLocal8Bit(argv[2])));
  if (argc == 3 && std::strcmp(argv[1], "--builtin") == 0) return builtin::Write(QDir(QString::fromLocal8Bit(argv[2])));
  // Wrong usage returns 2, a failed write 1.
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons <folder> | make_icons --runner <folder> | make_icons --builtin <folder>\n");
    return 2;
  }
  const QDir Out(QString::fromLocal8Bit(argv[1]));
  const std::pair<const char*, std::function<void(QPainter&)>> Pictures[] = {
      {"new", Page},
      {"open", Folder},
      {"save", [](QPainter& P) { Floppy(P); }},
      {"saveas",
       [](QPainter& P) {
         Floppy(P, 0.85);
         Pencil(P);
       }},
      {"extras", Gear},
      {"connect", [](QPainter& P) { Plug(P, true); }},
      {"disconnect", [](QPainter& P) { Plug(P, false); }},
      {"stopfullwindow", StopFullWindow},
      {"stopfullscreen", StopFullScreen},
      {"close", Cross},
  };
  for (const auto& [Name, Draw] : Pictures) {
    QImage Img(Size, Size, QImage::Format_RGB32);
    Img.fill(Silver);
    {
      // The inner block ends the painter before Img is saved. A new painter per picture also keeps
      // pens and brushes from leaking into the next one.
      QPainter P(&Img);
      P.setRenderHint(QPainter::Antialiasing);
      Draw(P);
    }
    const QString File = Out.filePath(QString::fromLatin1(Name) + QStringLiteral(".png"));
    // The folder must already exist, as save does not create it. The first failure ends the run
    // and leaves the earlier files in place.
    if (!Img.save(File, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(File));
      return 1;
    }
  }
  // These four arrows and the five badges below are all drawn in memory before the first of them
  // is written.
  const std::pair<const char*, QImage> Arrows[] = {
      {"aktiv_links", TabArrow(false, true)},
      {"inaktiv_links", TabArrow(false, false)},
      {"aktiv_rechts", TabArrow(true, true)},
      {"inaktiv_rechts", TabArrow(true, false)},
  };
  const std::pair<const char*, QImage> Ports[] = {
      {"44x12_COM", PortBadge(QColor(0x4A, 0x8C, 0xC8), SerialSign)},
      {"44x12_UDP", PortBadge(QColor(0x3E, 0xA8, 0x78), DatagramSign)},
      {"44x12_TCP", PortBadge(QColor(0x2E, 0x78, 0xB0), StreamSign)},
      {"44x12_URL", PortBadge(QColor(0xC8, 0x7A, 0x2A), GlobeSign)},
      {"44x12_Web", PortBadge(QColor(0x8A, 0x5C, 0xB8), BrowserSign)},
  };
  for (const auto& [Name, Img] : Ports) {
    const QString File = Out.filePath(QString::fromLatin1(Name) + QStringLiteral(".png"));
    if (!Img.save(File, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(File));
      return 1;
    }
  }
  for (const auto& [Name, Img] : Arrows) {
    const QString File = Out.filePath(QString::fromLatin1(Name) + QStringLiteral(".png"));
    if (!Img.save(File, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(File));
      return 1;
    }
  }
  // Reached only when all 19 pictures of this mode have been saved.
  return 0;
}

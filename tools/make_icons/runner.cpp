// The about box's running animal: a spotted, long-legged runner of our own
// drawing on a meadow under a morning sky. The legs follow a rotary gallop
// worked out from one phase angle, so the eight frames loop without a jump.
#include "runner.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>

namespace runner {
namespace {

constexpr int BgWidth = 144, BgHeight = 118;
constexpr int FrameLeft = 6, FrameTop = 28, FrameWidth = 133, FrameHeight = 63;
constexpr int Frames = 8;
constexpr double Pi = 3.14159265358979323846;
// Ground line in frame coordinates.
constexpr double Ground = 57;

const QColor Coat(0xE2, 0xAA, 0x52);
const QColor CoatFar(0xB8, 0x84, 0x3C);
const QColor Belly(0xF6, 0xDC, 0xA8);
const QColor Spot(0x5A, 0x3C, 0x20);
const QColor Ink(0x6A, 0x46, 0x22);

double Rad(double Deg) { return Deg * Pi / 180; }

QImage Background() {
  QImage Img(BgWidth, BgHeight, QImage::Format_RGB32);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  QLinearGradient Sky(0, 0, 0, 72);
  Sky.setColorAt(0, QColor(0x8E, 0xC0, 0xEA));
  Sky.setColorAt(1, QColor(0xE6, 0xF2, 0xFA));
  P.fillRect(Img.rect(), Sky);

  QRadialGradient Halo(QPointF(116, 20), 20);
  Halo.setColorAt(0, QColor(0xFF, 0xF4, 0xC0, 220));
  Halo.setColorAt(1, QColor(0xFF, 0xF4, 0xC0, 0));
  P.setPen(Qt::NoPen);
  P.setBrush(Halo);
  P.drawEllipse(QPointF(116, 20), 20, 20);
  P.setBrush(QColor(0xFF, 0xDC, 0x70));
  P.drawEllipse(QPointF(116, 20), 8, 8);

  P.setBrush(QColor(0xFF, 0xFF, 0xFF, 210));
  for (const QRectF& Puff : {QRectF(18, 12, 18, 10), QRectF(28, 8, 18, 13), QRectF(38, 13, 16, 9)}) P.drawEllipse(Puff);

  QPainterPath Far;
  Far.moveTo(0, 66);
  Far.cubicTo(30, 52, 54, 60, 78, 62);
  Far.cubicTo(100, 64, 120, 50, 144, 58);
  Far.lineTo(144, 118);
  Far.lineTo(0, 118);
  P.setBrush(QColor(0xA4, 0xC6, 0x9A));
  P.drawPath(Far);
  QPainterPath Near;
  Near.moveTo(0, 76);
  Near.cubicTo(40, 68, 90, 80, 144, 70);
  Near.lineTo(144, 118);
  Near.lineTo(0, 118);
  P.setBrush(QColor(0x8A, 0xB8, 0x6C));
  P.drawPath(Near);

  // The track the animal runs on, then the grass in front of it.
  QLinearGradient Track(0, 80, 0, 94);
  Track.setColorAt(0, QColor(0xDC, 0xC8, 0x98));
  Track.setColorAt(1, QColor(0xC8, 0xB0, 0x7C));
  P.setBrush(Track);
  P.drawRect(QRectF(0, 80, 144, 14));
  QLinearGradient Grass(0, 94, 0, 118);
  Grass.setColorAt(0, QColor(0x70, 0xA4, 0x4C));
  Grass.setColorAt(1, QColor(0x4E, 0x80, 0x34));
  P.setBrush(Grass);
  P.drawRect(QRectF(0, 94, 144, 24));
  P.setPen(QPen(QColor(0x3E, 0x6E, 0x2A), 1));
  for (int x = 3; x < BgWidth; x += 7) {
    const double h = 3 + (x * 37 % 5);
    P.drawLine(QPointF(x + 0.5, 100), QPointF(x + 1.5, 100 - h));
  }
  return Img;
}

QPointF Along(QPointF From, double Length, double Angle) {
  // Angle from straight down, positive towards the running direction.
  return From + QPointF(Length * std::sin(Angle), Length * std::cos(Angle));
}

void Leg(QPainter& P, QPointF Hip, double Upper, double Lower, const QColor& C) {
  const QPointF Knee = Along(Hip, 12, Upper);
  const QPointF Paw = Along(Knee, 12, Lower);
  P.setPen(QPen(Ink, 7.5, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(Hip, Knee);
  P.setPen(QPen(Ink, 5, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(Knee, Paw);
  P.setPen(QPen(C, 5.5, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(Hip, Knee);
  P.setPen(QPen(C, 3, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(Knee, Paw);
  P.setPen(Qt::NoPen);
  P.setBrush(Ink);
  P.drawEllipse(Paw + QPointF(1, 0), 2.4, 1.6);
}

// One leg at gait phase s: the upper part swings, the lower part folds back
// while the leg travels forward through the air and is straight while it
// carries.
void FrontLeg(QPainter& P, QPointF At, double s, const QColor& C) {
  const double Upper = Rad(38) * std::sin(s);
  const double Lower = Upper - Rad(75) * std::max(0.0, std::cos(s));
  Leg(P, At, Upper, Lower, C);
}

void HindLeg(QPainter& P, QPointF At, double s, const QColor& C) {
  const double Upper = Rad(34) * std::sin(s) + Rad(8);
  const double Lower = Upper - Rad(20) - Rad(55) * std::max(0.0, std::cos(s));
  Leg(P, At, Upper, Lower, C);
}

void Animal(QPainter& P, int Frame) {
  const double t = 2 * Pi * Frame / Frames;
  // The back stretches and gathers once per stride; the body rises while
  // all four legs are off the ground.
  const double Bob = -2.0 * std::sin(t - Pi / 4);
  const QPointF Hip(44 - 3 * std::cos(t), 30 + Bob);
  const QPointF Chest(84 + 3 * std::cos(t), 29 + Bob);

  P.setPen(Qt::NoPen);
  P.setBrush(QColor(0, 0, 0, 45));
  P.drawEllipse(QPointF((Hip.x() + Chest.x()) / 2 + 4, Ground + 1), 34, 3);

  HindLeg(P, Hip + QPointF(2, 4), t + 0.6, CoatFar);
  FrontLeg(P, Chest + QPointF(-2, 5), t + Pi + 0.6, CoatFar);

  // Tail: a long curve that swings with the stride.
  QPainterPath Tail;
  Tail.moveTo(Hip + QPointF(-6, -3));
  Tail.cubicTo(Hip + QPointF(-16, -6), Hip + QPointF(-22, 2 + 3 * std::sin(t)),
               Hip + QPointF(-34, -4 + 5 * std::sin(t + 1)));
  P.setBrush(Qt::NoBrush);
  P.setPen(QPen(Ink, 5, Qt::SolidLine, Qt::RoundCap));
  P.drawPath(Tail);
  P.setPen(QPen(Coat, 3, Qt::SolidLine, Qt::RoundCap));
  P.drawPath(Tail);
  P.setPen(Qt::NoPen);
  P.setBrush(Spot);
  P.drawEllipse(Tail.pointAtPercent(1.0), 2.2, 2.2);

  // Body and neck as one stroked shape.
  QPainterPath Spine;
  Spine.moveTo(Hip);
  Spine.lineTo(Chest);
  QPainterPathStroker Stroke;
  Stroke.setWidth(17);
  Stroke.setCapStyle(Qt::RoundCap);
  QPainterPath Body = Stroke.createStroke(Spine);
  QPainterPath Neck;
  Neck.moveTo(Chest);
  const QPointF Head = Chest + QPointF(17, -9 + 0.8 * std::sin(t));
  Neck.lineTo(Head + QPointF(-3, 2));
  Stroke.setWidth(11);
  Body = Body.united(Stroke.createStroke(Neck));
  QPainterPath Breast;
  Breast.addEllipse(Chest + QPointF(1, 1), 10.5, 10);
  Body = Body.united(Breast).simplified();
  P.setPen(QPen(Ink, 1.2));
  P.setBrush(Coat);
  P.drawPath(Body);
  P.save();
  P.setClipPath(Body);
  P.setPen(Qt::NoPen);
  P.setBrush(Belly);
  P.drawEllipse(QPointF((Hip.x() + Chest.x()) / 2, Hip.y() + 11), 26, 6);
  P.setBrush(Spot);
  const double Spots[][3] = {{0.08, -3, 1.7}, {0.22, 2, 1.5},  {0.34, -4, 1.8}, {0.48, 1, 1.6}, {0.6, -5, 1.5},
                             {0.72, 0, 1.7},  {0.86, -4, 1.4}, {0.15, 5, 1.3},  {0.42, 5, 1.2}, {0.66, 4, 1.3}};
  for (const auto& S : Spots) {
    const QPointF C = Hip + (Chest - Hip) * S[0] + QPointF(0, S[1]);
    P.drawEllipse(C, S[2] + 0.4, S[2]);
  }
  P.restore();

  // Head: skull, muzzle, ear, eye and the dark line below the eye.
  P.setPen(QPen(Ink, 1.2));
  P.setBrush(Coat);
  QPainterPath Ear;
  Ear.moveTo(Head + QPointF(-5, -4));
  Ear.lineTo(Head + QPointF(-3, -10));
  Ear.lineTo(Head + QPointF(1, -5));
  Ear.closeSubpath();
  P.drawPath(Ear);
  P.drawEllipse(Head, 7.5, 6.5);
  P.setBrush(Belly);
  P.drawEllipse(Head + QPointF(7, 2.5), 4.5, 3.2);
  P.setPen(Qt::NoPen);
  P.setBrush(Spot);
  P.drawEllipse(Head + QPointF(10.5, 1.5), 1.4, 1.2);
  P.drawEllipse(Head + QPointF(2.5, -1.5), 1.4, 1.4);
  P.setPen(QPen(Spot, 1));
  P.drawLine(Head + QPointF(3, 0), Head + QPointF(5, 4));

  HindLeg(P, Hip + QPointF(0, 5), t, Coat);
  FrontLeg(P, Chest + QPointF(0, 6), t + Pi, Coat);
}

// Tufts on the track that slide back one eighth of their spacing per frame,
// so the ground seems to pass beneath the runner.
void Tufts(QPainter& P, int Frame) {
  constexpr int Spacing = 24;
  P.setPen(QPen(QColor(0x8C, 0x7A, 0x4C), 1));
  for (int x = -Spacing; x < FrameWidth + Spacing; x += Spacing) {
    const double X = x - Frame * Spacing / double(Frames) + 0.5;
    P.drawLine(QPointF(X, Ground + 4), QPointF(X + 2, Ground + 4));
    P.drawLine(QPointF(X + 9, Ground + 1), QPointF(X + 10, Ground + 1));
  }
}

}  // namespace

int Write(const QDir& Out) {
  const QImage Bg = Background();
  const auto Save = [&](const QImage& Img, const QString& Name) {
    const QString File = Out.filePath(Name + QStringLiteral(".png"));
    if (Img.save(File, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(File));
    return false;
  };
  if (!Save(Bg, QStringLiteral("Background"))) return 1;
  for (int i = 0; i < Frames; ++i) {
    // Opaque: the frame carries its own piece of the background.
    QImage Img = Bg.copy(FrameLeft, FrameTop, FrameWidth, FrameHeight);
    {
      QPainter P(&Img);
      P.setRenderHint(QPainter::Antialiasing);
      Tufts(P, i);
      Animal(P, i);
    }
    if (!Save(Img, QStringLiteral("RunCheetah%1").arg(i + 1))) return 1;
  }
  return 0;
}

}  // namespace runner

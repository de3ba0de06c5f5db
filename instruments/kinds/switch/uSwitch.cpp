/*
 * Draws a two-state switch face and reports clicks, without changing its own state on a click. The
 * owner reacts through OnClick or the clicked signal and sets the state, which selects DrawOn or
 * DrawOff at the next paint. Both work in widget coordinates and shift them by the band's origin,
 * so the bands join into one picture.
 */
#include "instruments/kinds/switch/uSwitch.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "widgets/uCanvasLine.h"

namespace {

QColor Grey(int G) { return QColor(G, G, G); }

}  // namespace

TSwitch::TSwitch(QWidget* AOwner) : QWidget(AOwner) {
  State = stOff;
  // Qt then does not clear the background, so DrawOn and DrawOff have to fill every pixel of their
  // band.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSwitch::SetOn(bool Value) {
  if (Value == IsOn) return;
  IsOn = Value;
  State = Value ? stOn : stOff;
  ++RepaintsAsked;
  update();
}

void TSwitch::SetCaption(const QString& Text) {
  if (Text == FCaption) return;
  FCaption = Text;
  update();
}

void TSwitch::DrawCaption(QImage& Target, QPoint Origin) {
  if (FCaption.isEmpty()) return;
  QPainter P(&Target);
  P.translate(-Origin);
  P.setFont(font());
  P.setPen(palette().color(QPalette::WindowText));
  const QFontMetrics M(font());
  const int TW = M.horizontalAdvance(FCaption);
  const int TH = M.height();
  // Centred by the font's metrics. A caption wider than the switch starts left of it and loses
  // both ends: 60 pixels of text on a width of 40 begin at -10.
  const QRect Box((width() - TW) / 2, (height() - TH) / 2, TW, TH);
  P.drawText(Box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FCaption);
}

void TSwitch::DrawOff(QImage& Target, QPoint Origin) {
  const int W = width();
  const int H = height();
  Target.fill(Qt::white);
  TCanvasLine C(Target, Origin);
  C.PenColor = Qt::white;
  C.Line(0, 0, W - 1, 0);
  C.Line(0, 0, 0, H - 1);
  C.PenColor = Grey(160);
  C.Line(W - 1, 0, W - 1, H - 1);
  C.LineTo(-1, H - 1);
  // Two grey gradients, the upper over about 40 percent of the inner rows. For H = 30, U is 11 and
  // L is 17: rows 1 to 11 run from 245 to 221, rows 12 to 28 from 220 to 205. The minimum of 2
  // keeps the divisors U - 1 and L - 1 above zero on tiny switches.
  const int U = std::max(int((H - 2) * 0.4), 2);
  const int L = std::max(H - 2 - U, 2);
  // Only the rows of the part being drawn.
  const int Top = std::max(Origin.y(), 1), Bottom = Origin.y() + Target.height() - 1;
  for (int Y = Top; Y <= std::min(U, Bottom); ++Y) {
    C.PenColor = Grey(245 + ((Y - 1) * -24) / (U - 1));
    C.Line(1, Y, W - 1, Y);
  }
  for (int Y = std::max(Top, U + 1); Y <= std::min(H - 2, Bottom); ++Y) {
    C.PenColor = Grey(220 + ((Y - U - 1) * -15) / (L - 1));
    C.Line(1, Y, W - 1, Y);
  }
  DrawCaption(Target, Origin);
}

void TSwitch::DrawOn(QImage& Target, QPoint Origin) {
  const int W = width();
  const int H = height();
  Target.fill(QColor(135, 179, 250));
  TCanvasLine C(Target, Origin);
  C.PenColor = QColor(130, 156, 176);
  C.Line(0, 0, W - 1, 0);
  C.Line(0, 0, 0, H - 1);
  C.PenColor = QColor(226, 237, 245);
  C.Line(W - 1, 0, W - 1, H - 1);
  C.LineTo(-1, H - 1);
  C.PenColor = QColor(143, 167, 184);
  C.Line(1, 1, W - 2, 1);
  C.Line(1, 1, 1, H - 2);
  C.PenColor = QColor(199, 219, 235);
  C.Line(W - 2, 1, W - 2, H - 2);
  C.LineTo(0, H - 2);
  DrawCaption(Target, Origin);
}

void TSwitch::paintEvent(QPaintEvent* Event) {
  QPainter P(this);
  const bool On = State == stOn;
  PaintInBands(P, Event->rect() & rect(), On ? OnPicture : OffPicture, [this, On](QImage& Band, QPoint Origin) {
    if (On)
      DrawOn(Band, Origin);
    else
      DrawOff(Band, Origin);
  });
}

void TSwitch::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton) FPressed = true;
}

void TSwitch::mouseDoubleClickEvent(QMouseEvent* Event) {
  // The second press of a quick pair (alone or after its press event): a
  // press like any other, so the release clicks again.
  mousePressEvent(Event);
}

void TSwitch::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || !FPressed) return;
  FPressed = false;
  // Letting go outside the switch cancels the click; the press is already forgotten by then.
  if (!rect().contains(Event->position().toPoint())) return;
  // The callback runs before the signal, so directly connected slots find the state it has set.
  if (OnClick) OnClick(this);
  Q_EMIT clicked();
}

#include "instruments/kinds/switch/uSwitch.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "widgets/uCanvasLine.h"

namespace {

QColor Grey(int G) { return QColor(G, G, G); }

void Resize(QImage& Picture, int W, int H) {
  W = std::max(W, 1);
  H = std::max(H, 1);
  if (Picture.width() != W || Picture.height() != H) Picture = QImage(W, H, QImage::Format_RGB32);
}

}  // namespace

TSwitch::TSwitch(QWidget* AOwner) : QWidget(AOwner) {
  State = stOff;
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

void TSwitch::DrawCaption(QImage& Picture) {
  if (FCaption.isEmpty()) return;
  QPainter P(&Picture);
  P.setFont(font());
  P.setPen(palette().color(QPalette::WindowText));
  const QFontMetrics M(font());
  const int TW = M.horizontalAdvance(FCaption);
  const int TH = M.height();
  const QRect Box((Picture.width() - TW) / 2, (Picture.height() - TH) / 2, TW, TH);
  P.drawText(Box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FCaption);
}

void TSwitch::DrawOff() {
  const int W = width();
  const int H = height();
  Resize(OffPicture, W, H);
  OffPicture.fill(Qt::white);
  TCanvasLine C(OffPicture);
  C.PenColor = Qt::white;
  C.Line(0, 0, W - 1, 0);
  C.Line(0, 0, 0, H - 1);
  C.PenColor = Grey(160);
  C.Line(W - 1, 0, W - 1, H - 1);
  C.LineTo(-1, H - 1);
  const int U = std::max(int((H - 2) * 0.4), 2);
  const int L = std::max(H - 2 - U, 2);
  for (int Y = 1; Y <= U; ++Y) {
    C.PenColor = Grey(245 + ((Y - 1) * -24) / (U - 1));
    C.Line(1, Y, W - 1, Y);
  }
  for (int Y = U + 1; Y <= H - 2; ++Y) {
    C.PenColor = Grey(220 + ((Y - U - 1) * -15) / (L - 1));
    C.Line(1, Y, W - 1, Y);
  }
  DrawCaption(OffPicture);
}

void TSwitch::DrawOn() {
  const int W = width();
  const int H = height();
  Resize(OnPicture, W, H);
  OnPicture.fill(QColor(135, 179, 250));
  TCanvasLine C(OnPicture);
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
  DrawCaption(OnPicture);
}

void TSwitch::paintEvent(QPaintEvent*) {
  QPainter P(this);
  if (State == stOn) {
    DrawOn();
    P.drawImage(0, 0, OnPicture);
  } else {
    DrawOff();
    P.drawImage(0, 0, OffPicture);
  }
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
  if (!rect().contains(Event->position().toPoint())) return;
  if (OnClick) OnClick(this);
  Q_EMIT clicked();
}

/*
 * Draws large push-button panels from a small one: the base style paints a panel of limited size
 * into a pixmap, which is then stretched over the button in nine pieces. Other elements and small
 * panels go straight to the base style. Buttons given to UseButtonStyle share one style object.
 */
#include "widgets/uButtonStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <algorithm>

TButtonStyle::TButtonStyle(QStyle* Base) : QProxyStyle(Base) {}

TButtonStyle* TButtonStyle::Instance() {
  // The application owns the style and deletes it at its end; the pointer then reads null, and a
  // later call makes a new one.
  static QPointer<TButtonStyle> Style;
  if (!Style) {
    // A style of the application's kind of its own: the proxy owns its base.
    Style = new TButtonStyle(QStyleFactory::create(QApplication::style()->name()));
    Style->setParent(QCoreApplication::instance());
  }
  return Style;
}

void TButtonStyle::drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                                 const QWidget* Widget) const {
  const QRect R = Option->rect;
  if (Element != PE_PanelButtonCommand || (R.width() <= MaxPanel && R.height() <= MaxPanel)) {
    QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
    return;
  }
  // Each side is limited separately, so a wide, low button keeps its true height.
  const QSize Small(std::min(R.width(), MaxPanel), std::min(R.height(), MaxPanel));
  const qreal Ratio = Painter->device()->devicePixelRatioF();
  // Sized in device pixels to stay sharp on scaled screens; the source rectangles below are
  // multiplied by Ratio for the same reason.
  QPixmap Panel(Small * Ratio);
  Panel.setDevicePixelRatio(Ratio);
  Panel.fill(Qt::transparent);
  {
    QPainter On(&Panel);
    if (const auto* Button = qstyleoption_cast<const QStyleOptionButton*>(Option)) {
      // Copied as the full button option, since a plain QStyleOption would lose the button's
      // features.
      QStyleOptionButton Own(*Button);
      Own.rect = QRect(QPoint(0, 0), Small);
      QProxyStyle::drawPrimitive(Element, &Own, &On, Widget);
    } else {
      QStyleOption Own(*Option);
      Own.rect = QRect(QPoint(0, 0), Small);
      QProxyStyle::drawPrimitive(Element, &Own, &On, Widget);
    }
  }
  // Nine pieces: the corners as they are, the edges stretched along, the
  // middle both ways. Only what the painter's clip lets through is drawn.
  const int EX = std::min(Edge, Small.width() / 2), EY = std::min(Edge, Small.height() / 2);
  // With Small 100 wide, EX 8 and R from 10 with width 300, the source cuts are 0, 8, 92, 100 and
  // the target cuts 10, 18, 302, 310: corners keep 8 pixels, the middle grows from 84 to 284.
  const int SrcX[] = {0, EX, Small.width() - EX, Small.width()};
  const int SrcY[] = {0, EY, Small.height() - EY, Small.height()};
  const int DstX[] = {R.left(), R.left() + EX, R.right() + 1 - EX, R.right() + 1};
  const int DstY[] = {R.top(), R.top() + EY, R.bottom() + 1 - EY, R.bottom() + 1};
  Painter->save();
  Painter->setRenderHint(QPainter::SmoothPixmapTransform);
  for (int Y = 0; Y < 3; ++Y)
    for (int X = 0; X < 3; ++X) {
      // A QRect made of two points includes both, so 1 is taken off to keep neighbouring pieces
      // from overlapping.
      const QRect To(QPoint(DstX[X], DstY[Y]), QPoint(DstX[X + 1] - 1, DstY[Y + 1] - 1));
      const QRectF From(SrcX[X] * Ratio, SrcY[Y] * Ratio, (SrcX[X + 1] - SrcX[X]) * Ratio,
                        (SrcY[Y + 1] - SrcY[Y]) * Ratio);
      if (!To.isEmpty() && !From.isEmpty()) Painter->drawPixmap(To, Panel, From);
    }
  Painter->restore();
}

// A widget does not take ownership of its style, which is what lets the buttons share it.
void UseButtonStyle(QPushButton* Button) { Button->setStyle(TButtonStyle::Instance()); }

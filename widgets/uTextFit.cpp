/*
 * Widens labels and buttons until their text fits. GrowToText fits a widget at once and attaches
 * one shared event filter, which repeats the fit on later events.
 */
#include "widgets/uTextFit.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QVariant>

namespace {

constexpr char Fitted[] = "lumatraGrowsToText";

int Alignment(const QWidget* W) {
  if (auto* L = qobject_cast<const QLabel*>(W)) return int(L->alignment() & Qt::AlignHorizontal_Mask);
  return Qt::AlignLeft;
}

void Fit(QWidget* W) {
  const int Want = TextWidthNeeded(W);
  if (Want <= W->width()) return;
  // A centred widget at x = 100 with width 50 that needs 61 grows by 11: it moves to x = 95,
  // gaining 5 on the left and 6 on the right.
  const int Grow = Want - W->width();
  int X = W->x();
  const int Align = Alignment(W);
  if (Align & Qt::AlignRight)
    X -= Grow;
  else if (Align & Qt::AlignHCenter)
    X -= Grow / 2;
  W->setGeometry(X, W->y(), Want, W->height());
}

class TFitFilter : public QObject {
 public:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    switch (Event->type()) {
      case QEvent::FontChange:
      case QEvent::Polish:
      case QEvent::Show: Fit(static_cast<QWidget*>(Watched)); break;
      default: break;
    }
    // The event is passed on, so the widget still handles it itself.
    return false;
  }
};

TFitFilter* Filter() {
  // Lives as long as the program; a filter only reads the widget.
  static TFitFilter* F = new TFitFilter();
  return F;
}

}  // namespace

int TextWidthNeeded(const QWidget* W) {
  if (auto* L = qobject_cast<const QLabel*>(W)) {
    // Zero is never more than the current width, so Fit leaves widgets without text alone.
    if (L->text().isEmpty()) return 0;
    return L->sizeHint().width();
  }
  if (auto* B = qobject_cast<const QAbstractButton*>(W)) {
    if (B->text().isEmpty()) return 0;
    return B->sizeHint().width();
  }
  return 0;
}

void GrowToText(QWidget* W) {
  if (!W) return;
  // The property marks widgets that already have the filter; repeated calls just fit again.
  if (!W->property(Fitted).isValid()) {
    W->setProperty(Fitted, true);
    W->installEventFilter(Filter());
  }
  Fit(W);
}

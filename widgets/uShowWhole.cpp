#include "widgets/uShowWhole.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

void ShowWhole(QWidget* W) {
  if (!W || !W->isHidden()) return;
  W->show();
  if (!W->isVisible()) return;
  QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateLater);
  // Every window is repainted, since the requests of all went. Its native
  // windows are few; its widgets may be many.
  for (QWindow* Win : QGuiApplication::topLevelWindows())
    if (Win->isVisible())
      if (QWidget* Top = QWidget::find(Win->winId())) Top->update();
}

#include "widgets/uShowWhole.h"

#include <QApplication>
#include <QWidget>

void ShowWhole(QWidget* W) {
  if (!W || !W->isHidden()) return;
  W->show();
  if (!W->isVisible()) return;
  QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateLater);
  for (QWidget* Top : QApplication::topLevelWidgets())
    if (Top->isVisible()) Top->update();
}

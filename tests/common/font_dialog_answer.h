#pragma once
// Answers every font dialog that opens while it lives, as a user would:
// keeps the font the dialog opened on, then makes the change asked for
// (none by default) and presses OK, or cancels.
#include <QApplication>
#include <QFontDialog>
#include <QTimer>
#include <functional>
#include <vector>

class TFontDialogAnswer {
 public:
  // Change gets the font the dialog shows and returns the one the user picks.
  explicit TFontDialogAnswer(std::function<QFont(QFont)> Change = {}, bool Confirm = true)
      : FChange(std::move(Change)), FConfirm(Confirm) {
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      auto* Dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
      if (!Dialog || !Dialog->isVisible()) return;
      Opened.push_back(Dialog->currentFont());
      if (FChange) Dialog->setCurrentFont(FChange(Dialog->currentFont()));
      if (FConfirm)
        Dialog->accept();
      else
        Dialog->reject();
    });
    FTimer.start();
  }
  // The fonts the dialogs opened on, in order.
  std::vector<QFont> Opened;

 private:
  std::function<QFont(QFont)> FChange;
  bool FConfirm;
  QTimer FTimer;
};

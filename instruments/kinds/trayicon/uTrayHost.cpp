#include "instruments/kinds/trayicon/uTrayHost.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace {

// Qt's own notification-area icon with its popup menu.
class TSystemTrayIcon final : public TTrayIconHandle {
 public:
  TSystemTrayIcon() {
    FClose = FMenu.addAction(QString());
    QObject::connect(FClose, &QAction::triggered, [this] {
      if (OnClose) OnClose();
    });
    FIcon.setContextMenu(&FMenu);
    // On X11 the second of two quick clicks comes only as DoubleClick, with
    // no Trigger: it is a click all the same.
    QObject::connect(&FIcon, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason Reason) {
      if ((Reason == QSystemTrayIcon::Trigger || Reason == QSystemTrayIcon::DoubleClick) && OnClick) OnClick();
    });
  }
  ~TSystemTrayIcon() override { FIcon.setContextMenu(nullptr); }

  void SetIcon(const QImage& Picture) override {
    // Redrawn every pass: only a new picture goes to the desktop.
    if (!FShown.isNull() && Picture.cacheKey() == FShown.cacheKey()) return;
    FShown = Picture;
    FIcon.setIcon(QIcon(QPixmap::fromImage(Picture)));
  }
  void Show() override { FIcon.show(); }
  void SetCloseCaption(const QString& Caption) override { FClose->setText(Caption); }

 private:
  QMenu FMenu;
  QAction* FClose = nullptr;
  QSystemTrayIcon FIcon;
  QImage FShown;
};

}  // namespace

std::unique_ptr<TTrayIconHandle> CreateTrayIcon() {
  if (TrayHooks.CreateIcon) return TrayHooks.CreateIcon();
  return std::make_unique<TSystemTrayIcon>();
}

bool TrayAvailable() {
  if (TrayHooks.Available) return TrayHooks.Available();
  return QSystemTrayIcon::isSystemTrayAvailable();
}

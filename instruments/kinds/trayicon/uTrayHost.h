#pragma once
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

// The notification-area icon as the tray icon instrument drives it: a
// picture, a click, and a popup with one item that closes the program.
class TTrayIconHandle {
 public:
  virtual ~TTrayIconHandle() = default;
  virtual void SetIcon(const QImage& Picture) = 0;
  virtual void Show() = 0;
  virtual void SetCloseCaption(const QString& Caption) = 0;

  std::function<void()> OnClick;  // the icon was clicked
  std::function<void()> OnClose;  // the popup's item was chosen
};

// What the tray icon needs of the desktop and of the main window. The shell
// fills the window half at start-up; an unset hook is skipped.
struct TTrayHooks {
  // Makes a notification-area icon; unset: QSystemTrayIcon.
  std::function<std::unique_ptr<TTrayIconHandle>()> CreateIcon;
  // Whether the desktop has a notification area; unset: asks Qt.
  std::function<bool()> Available;
  // The program's tray mode (the window mode of the shell).
  std::function<bool()> TrayModeHeld;
  std::function<void()> TrayModeOn;
  std::function<void()> TrayModeOff;
  std::function<void()> ShowFromTray;
  // Closes the main window, which ends the program.
  std::function<void()> CloseMainWindow;
};

inline TTrayHooks TrayHooks;

std::unique_ptr<TTrayIconHandle> CreateTrayIcon();
bool TrayAvailable();

#pragma once
#include <QObject>
#include <QRect>
#include <cstdint>

class QWidget;

// The main window's modes: normal (0), full window (1: the top panel hidden,
// the pages fill the window) and full screen (2: also without border over
// its monitor); and the tray mode, in which the window stays out of the task
// bar and hides when the program loses the focus. A mode is entered only
// from normal; the bars' buttons leave it.
class TWindowMode : public QObject {
  Q_OBJECT
 public:
  enum : int32_t { wmNormal = 0, wmFullWindow = 1, wmFullScreen = 2 };

  int32_t Mode = wmNormal;
  bool TrayMode = false;
  QRect SavedBounds;
  Qt::WindowStates SavedState = Qt::WindowNoState;

  // Binds the program's deactivation and the window's minimising.
  void Init();
  void FullWindow();
  void FullScreen();
  void StopFullWindow();
  void StopFullScreen();
  void HideMenu();
  void ShowMenu();
  void ToggleScreenBounds();
  void Maximize();
  void Minimize();
  void TrayModeOn();
  void TrayModeOff();
  void ShowFromTray();
  void HideToTray();
  void AppDeactivate();
  void AppMinimize();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void PlaceAlive(QWidget* Parent, int X, int Y);
  void ApplyTaskbarHint();
};

extern TWindowMode* WindowMode;

// The tray icon instrument reaches the tray mode and the main window
// through its hooks; these bind them, and unbind them again.
void BindTrayHooks();
void UnbindTrayHooks();

// Whether the window system keeps W out of the task bar (X11); false where
// it cannot tell.
bool SkipsTaskbar(const QWidget* W);

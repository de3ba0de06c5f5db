#pragma once
#include <QWidget>
#include <cstdint>

#include "instruments/base/uRunSheetEvents.h"

class TLXElement;

// The form that hosts the sheets, and the one window other threads post to.
class TRunSheet : public QWidget {
  Q_OBJECT

 public:
  static constexpr uint16_t KeyS = 83;
  static constexpr uint16_t KeyO = 79;
  // The sheet tab bar's strip below the sheets.
  static constexpr int TabBarHeight = 21;

  // Edit mode's key handler; sets Key to 0 to consume it.
  using TKeyHook = void (*)(QObject* Sender, uint16_t& Key, Qt::KeyboardModifiers Shift);
  // The project commands behind Ctrl+S and Ctrl+O.
  using TProjectCommand = void (*)();

  explicit TRunSheet(QWidget* Parent = nullptr);
  ~TRunSheet() override;

  TKeyHook KeyHook = nullptr;
  TProjectCommand SaveCommand = nullptr;
  TProjectCommand OpenCommand = nullptr;

  void SendAnimMsg(const TElementEvent& Msg);
  void AsyncTriggerMsg(const TElementEvent& Msg);
  // Sees every key pressed on the sheets before the control that has the focus.
  void FormKeyDown(QObject* Sender, uint16_t& Key, Qt::KeyboardModifiers Shift);
  void FormCreate() {}
  void BeginUpdate();
  void EndUpdate();
  // The 16-bit key code the handlers work with (letters and digits as their
  // capitals, F1 = 112, Left = 37, Delete = 46, ...); 0 for keys without one.
  static uint16_t VirtualKey(int QtKey);

 protected:
  bool event(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
};

// The one run sheet, made by the start-up.
extern TRunSheet* RunSheet;

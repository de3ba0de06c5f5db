#pragma once
#include <QEvent>
#include <QWidget>
#include <cstdint>

class TLXElement;

// Work other threads post to the run sheet; handled on the GUI thread in
// the order of posting.
inline constexpr QEvent::Type LM_SENDANIM = QEvent::Type(QEvent::User + 101);
inline constexpr QEvent::Type LM_ASYNCTRIGGER = QEvent::Type(QEvent::User + 102);

// The instrument travels as its serial number: an instrument deleted before
// the event is handled is not found, and the event is dropped.
class TElementEvent : public QEvent {
 public:
  TElementEvent(QEvent::Type Type, uint64_t ElementSerial, int32_t Param)
      : QEvent(Type), ElementSerial(ElementSerial), Param(Param) {}
  const uint64_t ElementSerial;
  const int32_t Param;  // the flash kind, or the trigger's argument
};

// Any thread. Posts the event to the run sheet; false when there is none.
bool PostToRunSheet(QEvent::Type Type, uint64_t ElementSerial, int32_t Param);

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

#pragma once
#include <QEvent>
#include <cstdint>

class QObject;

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

// GUI thread: the window the events go to (the run sheet), or null.
// Whatever window it is hands the two events to the handlers below.
void SetRunSheetEventTarget(QObject* Target);

// Any thread. Queues the event for the run sheet, also on the GUI thread;
// false when there is no run sheet.
bool PostToRunSheet(QEvent::Type Type, uint64_t ElementSerial, int32_t Param);

// GUI thread: what the run sheet does with the events. The flash shows only
// when the instrument lies on the active sheet; a trigger calls the
// instrument's AsyncTrigger. An instrument that is gone is skipped.
void DeliverSendAnim(const TElementEvent& Msg);
void DeliverAsyncTrigger(const TElementEvent& Msg);

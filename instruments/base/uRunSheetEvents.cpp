#include "instruments/base/uRunSheetEvents.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <atomic>

#include "widgets/uGuiDispatcher.h"

namespace {

// GUI thread only: read by the queued deliveries, which run there.
QPointer<QObject> EventTarget;
// What posting threads look at.
std::atomic<bool> HasTarget{false};

}  // namespace

void SetRunSheetEventTarget(QObject* Target) {
  InstallGuiDispatcher();
  EventTarget = Target;
  HasTarget.store(Target != nullptr);
}

bool PostToRunSheet(QEvent::Type Type, uint64_t ElementSerial, int32_t Param) {
  if (!HasTarget.load()) return false;
  return GuiPost([Type, ElementSerial, Param] {
    if (!EventTarget) return;
    TElementEvent Event(Type, ElementSerial, Param);
    QCoreApplication::sendEvent(EventTarget.data(), &Event);
  });
}

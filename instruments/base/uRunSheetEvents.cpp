#include "instruments/base/uRunSheetEvents.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <atomic>

#include "instruments/base/uAnim.h"
#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementBasis.h"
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

void DeliverSendAnim(const TElementEvent& Msg) {
  TLXElement* Element = TLXElement::FindBySerial(Msg.ElementSerial);
  if (!Element) return;
  // Only the visible sheet shows flashes.
  if (!ElementHost || !ElementHost->IsOnActiveSheet(Element)) return;
  new TAnim(Element, Element->width(), TAnim::BarHeight, Msg.Param);
}

void DeliverAsyncTrigger(const TElementEvent& Msg) {
  TLXElement* Element = TLXElement::FindBySerial(Msg.ElementSerial);
  if (!Element) return;
  Element->AsyncTrigger(Msg.Param);
  // What a delivered value did on the GUI thread shows in a browser too;
  // the trigger may have deleted the element.
  if ((Element = TLXElement::FindBySerial(Msg.ElementSerial))) Element->NotifyUpdateHook();
}

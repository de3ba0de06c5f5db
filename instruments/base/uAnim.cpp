/*
 * Moves a small bar along the top of a control by timer until the tick limit. The constructor
 * makes bar and timer, and Tick moves the bar, removes it and then deletes the object itself. Post
 * sends the target's serial, not its pointer.
 */
#include "instruments/base/uAnim.h"

#include <QTimer>

#include "instruments/base/uLXElementBasis.h"
#include "instruments/base/uRunSheetEvents.h"
#include "widgets/uShape.h"

TColor TAnim::KindColor(int32_t Kind, TColor Default) {
  switch (Kind) {
    case akSent: return 0x008000;
    case akNotSent: return 0x00FFFF;
    case akInvalid: return 0x0000FF;
    default: return Default;
  }
}

TAnim::TAnim(QWidget* Target, int Width, int Height, int32_t Kind) : QObject(Target) {
  auto* Bar = new TShape(Target);
  Bar->setGeometry(Width - StartOffset, 0, BarWidth, Height);
  Bar->SetPenVisible(false);
  Bar->SetBrushColor(KindColor(Kind, Bar->BrushColor()));
  Bar->raise();
  Bar->show();
  Shape = Bar;
  Timer = new QTimer(this);
  Timer->setInterval(TickInterval);
  connect(Timer, &QTimer::timeout, this, &TAnim::Tick);
  Timer->start();
  TickCount = 0;
  // A third of 40 is 13: the bar starts 80 left of the right edge, stands 15 left of it after five
  // ticks, and the sixth removes it.
  Step = Bar->width() / 3;
  if (auto* E = qobject_cast<TLXElement*>(Target)) E->NotifyUpdateHook();
}

// The QPointer is null once Tick or the target has deleted the bar, so it is not deleted twice.
TAnim::~TAnim() { delete Shape.data(); }

bool TAnim::Post(const TLXElement* Target, int32_t Kind) {
  return Target && PostToRunSheet(LM_SENDANIM, Target->Serial, Kind);
}

void TAnim::Tick() {
  if (Shape) Shape->move(Shape->x() + Step, Shape->y());
  ++TickCount;
  if (TickCount >= TickLimit || !Shape) {
    Timer->stop();
    delete Shape.data();
    // A browser would otherwise keep the bar it saw last.
    if (auto* E = qobject_cast<TLXElement*>(parent())) E->NotifyUpdateHook();
    deleteLater();
  }
}

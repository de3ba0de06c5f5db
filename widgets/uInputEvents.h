#pragma once
#include <QEvent>

// Mouse, wheel, key, touch, tablet and drag events: what a user does.
bool IsInputEvent(QEvent::Type Type);

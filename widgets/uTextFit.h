#pragma once

class QWidget;

// Keeps a label's or a check box's text whole: the widget grows to its text
// whenever its font or text may have changed (on a font change, when it is
// polished and each time it is shown); it never becomes narrower. A
// left-aligned widget grows to the right, a right-aligned one to the left, a
// centred one to both sides. Calling it again fits at once (after a text
// change on a shown widget).
void GrowToText(QWidget* W);
// The width W needs to show its text whole.
int TextWidthNeeded(const QWidget* W);

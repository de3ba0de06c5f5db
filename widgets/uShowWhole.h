#pragma once

class QWidget;

// Shows W so that its window paints it as one area. A widget that is shown
// asks for its own repaint, and so does every widget below it; Qt then
// weighs each such widget against all its siblings, which costs the square
// of their number on a sheet of many instruments. Those single requests are
// dropped and every shown window is repainted whole instead.
void ShowWhole(QWidget* W);

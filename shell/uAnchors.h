#pragma once
#include <Qt>

class QWidget;

// Keeps a child at the distances it has now from the edges of its parent
// that it is anchored to, as the form layouts do: anchored left and right it
// stretches with the parent, anchored right only it moves with the right
// edge. Call again after placing the child anew. Edges without Left and
// Right keep the left position; likewise for Top and Bottom.
void SetAnchors(QWidget* Child, Qt::Edges Edges);

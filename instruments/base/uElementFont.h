#pragma once
#include <QFont>

#include "core/uFLFont.h"
#include "core/uTColor.h"

class QWidget;

// Between the fonts of the file entries and the fonts of the controls.
TFLFont FontToFL(const QFont& Font, TColor Color);
// Base with the face, size and style of FL; a face "default" or a size 0
// keeps Base's.
QFont FLToFont(const TFLFont& FL, QFont Base);
// The text colour of a control, and the colour the control shows text in.
void SetTextColor(QWidget* W, TColor Color);

#pragma once
#include <QFont>

#include "core/uFLFont.h"

class QWidget;

// The font dialog for a font as the files keep it; every font dialog of the
// program opens through here.
//
// It opens on Font drawn over Drawn (a face "default" and a size 0 show
// Drawn's face and size), in the face's own style for the font's weight and
// slant, so that an upright font opens upright whatever its face calls that
// style. True when the user confirmed: Font then takes the face, size and
// styles the user changed, and keeps every part left as the dialog showed
// it as it was, "default" and 0 included. Its colour is never touched.
bool ExecFontDialog(QWidget* Parent, TFLFont& Font, const QFont& Drawn);

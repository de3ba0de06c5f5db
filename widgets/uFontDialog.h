#pragma once
#include <QFont>

#include "core/uFLFont.h"

class QWidget;

// The font dialog for a font as the files keep it; every font dialog of the
// program opens through here.
//
// It opens on Font as it is drawn over Drawn (a face "default" and a size 0
// take Drawn's face and size): the face the text is drawn in, whatever
// alias or missing face names it, in that face's own style for the font's
// weight and slant. True when the user confirmed: Font then takes the face
// and size the user changed, and bold and italic as the dialog shows them
// where the user picked a face or style; every part left as the dialog
// showed it stays as it was, "default" and 0 included. Its colour is never
// touched.
bool ExecFontDialog(QWidget* Parent, TFLFont& Font, const QFont& Drawn);

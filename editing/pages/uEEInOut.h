#pragma once
#include "core/uResString.h"
#include "editing/uEEPage.h"

namespace ulxinout {
inline const TResString siotitel{"ulxinout.siotitel", "Eingabe/Ausgabe"};
inline const TResString sioonrun{"ulxinout.sioonrun", "Beim Ausführen"};
inline const TResString siohide{"ulxinout.siohide", "ausblenden"};
inline const TResString siodescr{
    "ulxinout.siodescr",
    "Eingehende Werte werden berechnet und sofort an den Ausgang geleitet. Auf diese Weise können von der "
    "Gegenstelle ausgelöste Berechungen durchgeführt werden oder auch Werte von einer Schnittstelle an die nächste "
    "weitergeleitet werden.\r"
    "Wenn kein Ausgang angegeben ist, wird der Eingang dennoch berechnet."};
}  // namespace ulxinout

class TEEEIntPaar;

// The in/out forwarder's page. Its height follows the name switch, so the
// height field is greyed out and reloaded when the name changes.
class TEEInOut : public TEEPage {
 public:
  enum : int { IdName = 1, IdSize = 2 };
  TEEInOut();
  TEEEIntPaar* SizeEntry() const;
  // The element's height into the greyed field, then the frames follow.
  void ShowDenomChanged(TFLObject* Element);
};

TEEInOut& EEInOut();
void RegisterInOutPage();

#pragma once
#include <vector>

#include "core/uResString.h"
#include "editing/uEEPage.h"

namespace ulxled {
inline const TResString sledtitel{"ulxled.sledtitel", "LED-Anzeige"};
inline const TResString sledcolqty{"ulxled.sledcolqty", "Anzahl Farben"};
inline const TResString slednachtcol{"ulxled.slednachtcol", "Nachtfarbe"};
inline const TResString sledleuchtcol{"ulxled.sledleuchtcol", "LeuchtFarbe"};
inline const TResString sleddescr{
    "ulxled.sleddescr",
    "Einzelne LED. Die Anzahl der Leuchtfarben kann bis maximal 10 Farben eingestellt werden. Jeder Farbe ist ein "
    "Index zugeordnet (0;1;2;3...) über welchen sie über den Eingang angewählt werden kann. Ein Eingangswert von 0 "
    "zeigt die Nachtfarbe, ein Wert von 1 die Leuchtfarbe 1 usw.. Zwischenwerte werden aufgerundet."};
}  // namespace ulxled

// The LED's page: as many "on" colours shown as the LED uses.
class TEELED : public TEEPage {
 public:
  enum : int { IdColorQty = 1, IdColors = 2 };
  TEELED();
  // The "on" colour entries 1 to 10, in order.
  const std::vector<TEEEintrag*>& ColorEntries() const { return Kept(IdColors); }
  // Shows the colours 1 .. the element's count and restacks the page.
  void ColorQtyChanged(TFLObject* Element);
};

TEELED& EELED();
void RegisterLEDPage();

/*
 * Declares the LED bar's property page and the German texts for its rows. The page class adds only
 * ids and a constructor to TEEPage; its behaviour comes from the rows and rules the constructor
 * stores.
 */
#pragma once
#include "core/uResString.h"
#include "editing/uEEPage.h"

namespace ulxmultiled {
inline TResString smledtitel{"ulxmultiled.smledtitel", "LED-Leiste"};
inline TResString smlednumval{"ulxmultiled.smlednumval", "Numerischen Wert"};
inline TResString smledanzahl{"ulxmultiled.smledanzahl", "Bitbreite"};
inline TResString smlednachtcol{"ulxmultiled.smlednachtcol", "Nachtfarbe"};
inline TResString smledleuchtcol{"ulxmultiled.smledleuchtcol", "Leuchtfarbe"};
// In the example, 5 is binary 101: the bits worth 4 and 1 are set, which are the third and the
// first LED from the right.
inline TResString smleddescr{"ulxmultiled.smleddescr",
                             "LED-Leiste zur binären Anzeige von Zahlen. Die über den Eingang empfangene Zahl wird "
                             "auf ganze Zahlen gerundet und setzt oder löscht das Bit entsprechend ihrer "
                             "Binärdarstellung. Zahlen die den Wertebereich übersteigen, werden innerhalb des "
                             "gültigen Bereiches berücksichtigt. Die Bitbreite und damit die Anzahl der LEDs kann "
                             "eingestellt werden. \r"
                             "Beispiel: Ein Eingangswert von 5 setzt die 1. und 3. LED von rechts."};
}  // namespace ulxmultiled

// The multi-LED's page. The caption flags change the instrument's height:
// the page reloads (the size row) and the selection frame follows.
class TEEMultiLED final : public TEEPage {
 public:
  // Counting starts at 1 and runs on without gaps, up to 7 for IdLedColor. An id inserted in the
  // middle shifts those after it.
  enum : int { IdName = 1, IdSource, IdValue, IdSize, IdBits, IdOffColor, IdLedColor };

  TEEMultiLED();
};

TEEMultiLED& EEMultiLED();
void RegisterMultiLEDPage();

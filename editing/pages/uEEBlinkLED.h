/*
 * Declares the blink LED's page and the texts its rows show. The page object comes from the
 * accessor, and registration uses that same object, so there is one row list for the kind.
 */
#pragma once
#include "core/uResString.h"
#include "editing/uEEPage.h"

namespace ulxblinkled {
// Inline gives each text one shared object; a plain const at namespace scope would give every
// including unit its own copy.
inline const TResString sbledtitel{"ulxblinkled.sbledtitel", "Blink-LED"};
inline const TResString sblednachtcol{"ulxblinkled.sblednachtcol", "Nachtfarbe"};
inline const TResString sbledleuchtcol{"ulxblinkled.sbledleuchtcol", "LeuchtFarbe"};
inline const TResString sbledeindauer{"ulxblinkled.sbledeindauer", "Einschaltdauer/Sek."};
inline const TResString sbleddescr{
    "ulxblinkled.sbleddescr",
    "Blink-LED. Löst immer dann ein Blinkvorgang mit eingestellter Leuchtdauer aus, wenn ein Wert größer 0 eingeht. "
    "Die Pausenzeit ist mindestens so lange wie die Leuchtdauer. Der erste während einem aktiven Blinkvorgang "
    "eingehende Wert wird gespeichert und löst sofort nach der Pausenzeit ein neues Blinken aus. So wird ein "
    "gleichmäßiges Blinken erreicht, wenn viele Befehle schnell hintereinander eingehen."};
}  // namespace ulxblinkled

// The blink LED's page. Its LED colour also sets the off colour, so that
// change reloads the page.
class TEEBlinkLED : public TEEPage {
 public:
  enum : int { IdOffColor = 1, IdLedColor = 2 };
  TEEBlinkLED();
};

TEEBlinkLED& EEBlinkLED();
void RegisterBlinkLEDPage();

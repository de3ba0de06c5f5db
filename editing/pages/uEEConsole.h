/*
 * Declares the console's captions and its page class, whose content comes entirely from the row
 * list filled in the constructor.
 */
#pragma once
#include "core/uResString.h"
#include "editing/uEEPage.h"

namespace ulxconsole {
inline const TResString skonstitel{"ulxconsole.skonstitel", "Konsoleninstrument"};
inline const TResString ckonszeilenpuffer{"ulxconsole.ckonszeilenpuffer", "Zeilenpuffer"};
inline const TResString skonsnummerier{"ulxconsole.skonsnummerier", "Nummerierung"};
inline const TResString skonszeitstemp{"ulxconsole.skonszeitstemp", "Zeitstempel"};
inline const TResString skonstimemode{"ulxconsole.skonstimemode", "Zeitformat"};
inline const TResString skonstimerelative{"ulxconsole.skonstimerelative", "Sekunden, relativ"};
inline const TResString skonstimedatetime{"ulxconsole.skonstimedatetime", "Datum und Uhrzeit"};
inline const TResString skonstimetime{"ulxconsole.skonstimetime", "Uhrzeit"};
inline const TResString skonstrennzeichen{"ulxconsole.skonstrennzeichen", "Trennzeichen"};
// The help text below mentions this caption by its wording, "Schriftfarbe 2", so renaming one
// means renaming the other.
inline const TResString skonstagcolor{"ulxconsole.skonstagcolor", "Schriftfarbe 2"};
// Shown in a row of fixed height 160, set in ConsolePageRows; a longer text may need more.
inline const TResString skonsdescr{
    "ulxconsole.skonsdescr",
    "Listet eingehende Zeichenfolgen (\"S\") und Zahlenwerte (\"F\") untereinnander auf. \r\nDie Nummerierung und "
    "Zeitstempel (optional) werden in der \"Schriftfarbe 2\" angezeigt. Das Trennzeichen wird zwischen Nummerierung, "
    "Zeitstempel und Text plaziert (Standardwert: Leerzeichen)."};
}  // namespace ulxconsole

// The console's page.
class TEEConsole final : public TEEPage {
 public:
  // ConsolePageRows hands these ids to Keep, so position and size entries can be looked up later.
  // IdSize follows as 2.
  enum : int { IdPosition = 1, IdSize };
  TEEConsole();
};

TEEConsole& EEConsole();
void RegisterConsolePage();

/*
 * Holds the German default texts as inline TResString objects, so every source file that includes
 * it shares one object per text and a change of language shows wherever that object is read.
 * TLanguage::LoadTranslation finds the new wording by key and sets it on the object. Whoever
 * copied a text through Q() keeps the old wording until it reads the object again, which
 * TLanguage::UpdateAll brings about.
 */
#pragma once
#include "core/uResString.h"

// Texts of the module "ulangstrings" with their German defaults. Each text
// lives here once; the translation catalogues replace them by key.
namespace ulangstrings {

// TLanguage::MenueLangUpdate lists these five in an array and assigns them to the tab bar by
// position, so a further tab needs its entry there as well.
inline TResString stabrun{"ulangstrings.stabrun", "Ausführen"};
inline TResString stabedit{"ulangstrings.stabedit", "Bearbeiten"};
inline TResString stabcons{"ulangstrings.stabcons", "Konsole"};
inline TResString stabterm{"ulangstrings.stabterm", "Terminal"};
inline TResString stabinterf{"ulangstrings.stabinterf", "Schnittstelle"};

inline TResString sok{"ulangstrings.sok", "OK"};
inline TResString sabbrechen{"ulangstrings.sabbrechen", "Abbrechen"};
inline TResString sschliessen{"ulangstrings.sschliessen", "Schließen"};
inline TResString sglobaleeinst{"ulangstrings.sglobaleeinst", "Globale Einstellungen"};
inline TResString sdatei{"ulangstrings.sdatei", "Datei"};
inline TResString shelp{"ulangstrings.shelp", "Hilfe"};
// Two escapes are mixed here: \\n reaches the reader as a backslash and an n, the way it is typed
// in a command, while \n breaks the line of the help text itself.
inline TResString shelpcons{
    "ulangstrings.shelpcons",
    "Wenn aktiviert, zeigt die Konsole alle Werte und Zeichenketten an, die über Kanal 0 eingehen. "
    "Kanal 0 ist reserviert für die Konsole. Zeilenumbrüche werden mit \"\\n\" erzeugt.\n"
    "Bsp: \"#0F12,3;\" (=\"12,3\") oder \"#0SEins\\n;\" (=\"Eins\" mit Umbruch)."};
inline TResString shelpterm{
    "ulangstrings.shelpterm",
    "Wenn aktiviert, zeigt das Terminal alle eingehenden Zeichen der in \"Terminalschnittstelle\" "
    "ausgewählten Schnittstelle an. Gültige Befehle dieser Schnittstelle werden im rechten Fenster "
    "aufgelistet.\n"
    "Das 'x' zeigt an, dass der Befehl an ein Instrument weitergeleitet wurde."};
inline TResString shelpinterf{
    "ulangstrings.shelpinterf",
    "Es können mehrere Schnittstellen eingerichtet werden. Bei aktiviertem Kanalfilter werden nur "
    "Befehle mit Kanälen innerhalb der angegebenen Bereiche entgegengenommen (Eingang) und gesendet "
    "(Ausgang). Kanal #0 bis #49 sind Broadcast-Kanäle (nicht filterbar)."};

}  // namespace ulangstrings

// Texts of the module "usheettabs": the sheet tab bar's menu and captions.
namespace usheettabs {

inline TResString snew{"usheettabs.snew", "Neues Blatt"};
inline TResString sdelete{"usheettabs.sdelete", "Blatt Löschen"};
inline TResString stoleft{"usheettabs.stoleft", "Nach Links"};
inline TResString storight{"usheettabs.storight", "Nach Rechts"};
inline TResString srename{"usheettabs.srename", "Umbenennen"};
inline TResString stlblatt{"usheettabs.stlblatt", "Blatt"};

}  // namespace usheettabs

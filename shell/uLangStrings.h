#pragma once

// Texts of the module "ulangstrings" with their German defaults. Each text
// lives here once; the translation catalogues replace them by key.
namespace ulangstrings {

inline constexpr char stabrun[] = "Ausführen";
inline constexpr char stabedit[] = "Bearbeiten";
inline constexpr char stabcons[] = "Konsole";
inline constexpr char stabterm[] = "Terminal";
inline constexpr char stabinterf[] = "Schnittstelle";

inline constexpr char sok[] = "OK";
inline constexpr char sabbrechen[] = "Abbrechen";
inline constexpr char sglobaleeinst[] = "Globale Einstellungen";
inline constexpr char shelp[] = "Hilfe";
inline constexpr char shelpcons[] =
    "Wenn aktiviert, zeigt die Konsole alle Werte und Zeichenketten an, die über Kanal 0 eingehen. "
    "Kanal 0 ist reserviert für die Konsole. Zeilenumbrüche werden mit \"\\n\" erzeugt.\n"
    "Bsp: \"#0F12,3;\" (=\"12,3\") oder \"#0SEins\\n;\" (=\"Eins\" mit Umbruch).";
inline constexpr char shelpterm[] =
    "Wenn aktiviert, zeigt das Terminal alle eingehenden Zeichen der in \"Terminalschnittstelle\" "
    "ausgewählten Schnittstelle an. Gültige Befehle dieser Schnittstelle werden im rechten Fenster "
    "aufgelistet.\n"
    "Das 'x' zeigt an, dass der Befehl an ein Instrument weitergeleitet wurde.";
inline constexpr char shelpinterf[] =
    "Es können mehrere Schnittstellen eingerichtet werden. Bei aktiviertem Kanalfilter werden nur "
    "Befehle mit Kanälen innerhalb der angegebenen Bereiche entgegengenommen (Eingang) und gesendet "
    "(Ausgang). Kanal #0 bis #49 sind Broadcast-Kanäle (nicht filterbar).";

}  // namespace ulangstrings

// Texts of the module "usheettabs": the sheet tab bar's menu and captions.
namespace usheettabs {

inline constexpr char snew[] = "Neues Blatt";
inline constexpr char sdelete[] = "Blatt Löschen";
inline constexpr char stoleft[] = "Nach Links";
inline constexpr char storight[] = "Nach Rechts";
inline constexpr char srename[] = "Umbenennen";
inline constexpr char stlblatt[] = "Blatt";

}  // namespace usheettabs

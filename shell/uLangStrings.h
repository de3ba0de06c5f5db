#pragma once

// Texts of the module "ulangstrings" with their German defaults. Each text
// lives here once; the translation catalogues replace them by key.
namespace ulangstrings {

inline constexpr char stabrun[] = "Ausführen";
inline constexpr char stabedit[] = "Bearbeiten";
inline constexpr char stabcons[] = "Konsole";
inline constexpr char stabterm[] = "Terminal";
inline constexpr char stabinterf[] = "Schnittstelle";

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

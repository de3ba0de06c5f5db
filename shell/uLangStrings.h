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

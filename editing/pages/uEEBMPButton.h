/*
 * Holds the texts of the bitmap button's page and declares the page with its accessor and
 * registration. The texts are inline variables, so the units that include them share one object
 * for each, and the row builder passes them on by reference or address. Row ids and entry lookups
 * come from the base class.
 */
#pragma once
#include "core/uResString.h"
#include "editing/pages/uEEBmpModePage.h"

// The bitmap button's property page. Its free text and free number show
// only in the mode that sends them.

namespace ulxbmpbutton {
inline TResString sbmpbuttitel{"ulxbmpbutton.sbmpbuttitel", "Bitmap-Taster"};
inline TResString sbmpbutstandard{"ulxbmpbutton.sbmpbutstandard", "Standard (F1)"};
inline TResString sbmpbutonoff{"ulxbmpbutton.sbmpbutonoff", "Ein-Aus-Signal (F1+F0)"};
inline TResString sbmpbutfreitext{"ulxbmpbutton.sbmpbutfreitext", "Freitext Zeichen (S)"};
inline TResString sbmpbutfreizahl{"ulxbmpbutton.sbmpbutfreizahl", "Freitext Zahl (F)"};
inline TResString sbmpbutausgabetext{"ulxbmpbutton.sbmpbutausgabetext", "Ausgabetext (S):"};
inline TResString sbmpbutausgabewert{"ulxbmpbutton.sbmpbutausgabewert", "Ausgabewert (F):"};
inline TResString sbmpbutunpressed{"ulxbmpbutton.sbmpbutunpressed", "Taster ungedrückt"};
inline TResString sbmpbutpressed{"ulxbmpbutton.sbmpbutpressed", "Taster gedrückt"};
inline TResString sbmpbutmarked{"ulxbmpbutton.sbmpbutmarked", "Taster markiert"};
inline TResString sbmpbutdescr{
    "ulxbmpbutton.sbmpbutdescr",
    "Die Bitmap-Instrumente können durch die zugewiesenen Bilddateien eine beliebige Gestalt annehmen. Die Größe "
    "bestimmt sich aus der Bitmap.\r"
    "Sendet beim Drücken des Tasters den Wert 1 als Zahlenwert (\"F\"). Im Modus \"Ein-Aus-Signal\" wird beim "
    "Durchdrücken des Tasters der Wert 1 und beim Loslassen der Wert 0 gesendet.\r"
    "Bsp: Mit Ausgang \"#5\" erzeugt ein Drücken den Befehl \"#5F1;\""};
}  // namespace ulxbmpbutton

// Adds no ids of its own: the mode rule and the lookups use those of TEEBmpModePage, so an id
// added here must differ from 1 to 5.
class TEEBMPButton final : public TEEBmpModePage {
 public:
  TEEBMPButton();
};

// The one page builder of the kind.
TEEBMPButton& EEBMPButton();
void RegisterBMPButtonPage();

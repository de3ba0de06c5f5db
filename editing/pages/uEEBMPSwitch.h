/*
 * Provides the texts of the bitmap switch's page and the page class itself. The row builder draws
 * on the texts for captions, mode names and the description, while the base class supplies the ids
 * and the lookups. Each text's key repeats its namespace and variable name, so renaming a variable
 * means changing the key with it to keep that pattern.
 */
#pragma once
#include "core/uResString.h"
#include "editing/pages/uEEBmpModePage.h"

// The bitmap switch's property page. Its free text and free number show
// only in the mode that sends them.

namespace ulxbmpswitch {
inline TResString sbmpswititel{"ulxbmpswitch.sbmpswititel", "Bitmap-Schalter"};
inline TResString sbmpswistandard{"ulxbmpswitch.sbmpswistandard", "Standard (F)"};
inline TResString sbmpswifreitext{"ulxbmpswitch.sbmpswifreitext", "Freitext Zeichen (S)"};
inline TResString sbmpswifreizahl{"ulxbmpswitch.sbmpswifreizahl", "Freitext Zahl (F)"};
inline TResString sbmpswiausgabetext{"ulxbmpswitch.sbmpswiausgabetext", "Ausgabetext (S):"};
inline TResString sbmpswiausgabewert{"ulxbmpswitch.sbmpswiausgabewert", "Ausgabewert (F):"};
inline TResString sbmpswiswitchpos0{"ulxbmpswitch.sbmpswiswitchpos0", "Schaltstellung 0"};
inline TResString sbmpswiswitchpos1{"ulxbmpswitch.sbmpswiswitchpos1", "Schaltstellung 1"};
inline TResString sbmpswiswitchpos0marked{"ulxbmpswitch.sbmpswiswitchpos0marked", "Stellung 0 markiert"};
inline TResString sbmpswiswitchpos1marked{"ulxbmpswitch.sbmpswiswitchpos1marked", "Stellung 1 markiert"};
inline TResString sbmpswidescr{
    "ulxbmpswitch.sbmpswidescr",
    "Die Bitmap-Instrumente können durch die zugewiesenen Bilddateien eine beliebige Gestalt annehmen. Die Größe "
    "bestimmt sich aus der Bitmap.\r"
    "Wechselt beim Drücken die Schalterstellung und sendet entsprechend den Wert 0 oder 1 als Zahlenwert (\"F\"). Im "
    "Modus Freitext und Freizahl kann dem Wert der Schaltstellung ein beliebiger Text vorangestellt werden"};
}  // namespace ulxbmpswitch

// The constructor is all this class adds. ChoiceList() from the base lists the three mode captions
// here, where the bitmap button's has four.
class TEEBMPSwitch final : public TEEBmpModePage {
 public:
  TEEBMPSwitch();
};

// The one page builder of the kind.
TEEBMPSwitch& EEBMPSwitch();
void RegisterBMPSwitchPage();

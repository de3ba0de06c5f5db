/*
 * Declares the remote label's property page and its German texts; the class adds no ids, because
 * no row has to be found again after the page is built.
 */
#pragma once
#include "core/uResString.h"
#include "editing/uEEPage.h"

namespace ulxremotelabel {
inline const TResString srlbltitel{"ulxremotelabel.srlbltitel", "Fernanzeige"};
inline const TResString srlbldescr{
    "ulxremotelabel.srlbldescr",
    "Zeigt Zeichenfolge (\"S\") an, die über den in Signaleingang definierten Kanal eingeht.\r\n"
    "Bsp: Mit Eingang \"#5\" erscheint die Anzeige \"Eins\" beim Befehl \"#5SEins;\""};
}  // namespace ulxremotelabel

// The remote label's page.
class TEERemoteLabel : public TEEPage {
 public:
  TEERemoteLabel();
};

TEERemoteLabel& EERemoteLabel();
void RegisterRemoteLabelPage();

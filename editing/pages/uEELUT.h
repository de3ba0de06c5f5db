/*
 * Declares the lookup table's property page together with the German texts its rows show. The ids
 * in the class are the link between the two halves: the row list keeps entries under them, and the
 * accessors fetch the same entries again. TableLister returns the entry that opens the values,
 * TableListing the sub-page behind it.
 */
#pragma once
#include "core/uResString.h"
#include "core/uTColor.h"
#include "editing/uEEPage.h"

namespace ulxlut {
inline const TResString sluttitel{"ulxlut.sluttitel", "Lookup-Tabelle"};
inline const TResString slutfile{"ulxlut.slutfile", "Tabellendatei"};
inline const TResString slutwerte{"ulxlut.slutwerte", "Tabellenwerte"};
inline const TResString slutzwischenwert{"ulxlut.slutzwischenwert", "Zwischenwerte"};
inline const TResString slutinterpolier{"ulxlut.slutinterpolier", "linear interpolieren"};
inline const TResString slutonrun{"ulxlut.slutonrun", "Beim Ausführen"};
inline const TResString sluthide{"ulxlut.sluthide", "ausblenden"};
// The last sentence describes the mode without interpolation: with X values 1, 2 and 3 in the
// table, an argument of 2.7 is taken as 2 and gives the Y value of 2.
inline const TResString slutdescr{
    "ulxlut.slutdescr",
    "Lookup-Tabelle. Die verwendete Tabelle wird über ihren Dateinamen und Pfad angegeben. Die Tabelle muss zwei "
    "Spalten beinhalten, welche über ein Leerzeichen oder TAB getrennt sind. Die X-Werte stehen in der ersten Spalte "
    "und müssen aufsteigend sortiert sein. Die Lookup-Tabelle stellt selbst kein Recheninstrument dar, sondern kann "
    "über ihren Namen, welcher als Funktion verfügbar gemacht wird, aus einem beliebigen Instrument heraus aufgerufen "
    "werden. Als Funktionsargument wird der X-Wert übergeben, das Funktionsergebnis ist dann der entsprechende "
    "Y-Wert. Ist die Option \"Zwischenwerte linear interpolieren\" deaktiviert, so werden die X-Werte auf den nächst "
    "kleineren vorhandenen Tabellenwert abgerundet."};
}  // namespace ulxlut

// The lookup table's page; "Tabellenwerte" opens the table read anew.
class TEELUT final : public TEEPage {
 public:
  // IdValues belongs to the viewer inside the sub-page that IdTable opens, not to a row of the
  // main page.
  enum : int { IdName = 1, IdFile = 2, IdTable = 3, IdValues = 4 };
  // The name is the formula function's name: it stands out.
  static constexpr TColor NameColor = 0xA5F5FA;
  TEELUT();
  TEEESubLister* TableLister() const;
  TEESubListing* TableListing() const { return SubPage(IdTable); }
};

TEELUT& EELUT();
void RegisterLUTPage();

/*
 * Declares the numeric display's property page, its German texts and the ids of its three kept
 * rows.
 */
#pragma once
#include "core/uResString.h"
#include "editing/uEEPage.h"

namespace ulxnumericdisp {
inline const TResString snumititel{"ulxnumericdisp.snumititel", "Numerische Digitalanzeige"};
inline const TResString snumidecimal{"ulxnumericdisp.snumidecimal", "Nachkommastellen"};
inline const TResString snumifixeddecim{"ulxnumericdisp.snumifixeddecim", "Feste Kommastellen"};
// In the example the 5 in "#5+1" names the channel and is not added: the received 12,3 plus 1
// gives 13,3.
inline const TResString snumidescr{
    "ulxnumericdisp.snumidescr",
    "Zeigt Zahlenwert numerisch an, der sich aus der in Eingang definierten Berechnungsvorschrift bestimmt. "
    "Eingangswerte müssen als Zahlenwert (\"F\") formatiert sein \rBsp: Eingang \"#5+1\" führt mit Befehl "
    "\"#5F12,3;\" zur Anzeige \"13,3\""};
}  // namespace ulxnumericdisp

// The numeric display's page.
class TEENumericDisp final : public TEEPage {
 public:
  enum : int { IdPosition = 1, IdSize, IdFixedDecimal };
  TEENumericDisp();
};

TEENumericDisp& EENumericDisp();
void RegisterNumericDispPage();

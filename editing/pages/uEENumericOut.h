#pragma once
#include "core/uResString.h"
#include "editing/uEEPage.h"

// The numeric output's property page.
namespace eenumericout {
inline const TResString snumotitel{"ulxnumericout.snumotitel", "Numerische Ausgabe"};
inline const TResString snumonatval{"ulxnumericout.snumonatval", "Nur Ganzzahlen"};
inline const TResString snumodescr{
    "ulxnumericout.snumodescr",
    "Zur Ausgabe von Zahlenwerten an den angegebenen Kanal. Die Formatierung erfolgt als Zahlenwert (F). Bsp: "
    "Ausgang \"#5\" führt mit Eingabe von 12,3 zum Befehl \"#5F12,3;\""};
}  // namespace eenumericout

// The numeric output's page; the field's text is edited in the instrument
// itself, so it has no row here.
class TEENumericOut final : public TEEPage {
 public:
  TEENumericOut();
};

TEENumericOut& EENumericOut();
void RegisterNumericOutPage();

#pragma once
#include "core/uResString.h"
#include "editing/uEEPage.h"

namespace ulxbeep {
inline const TResString sbeeptitel{"ulxbeep.sbeeptitel", "Signalton"};
inline const TResString sbeepdauerton{"ulxbeep.sbeepdauerton", "Dauerton"};
inline const TResString sbeepintervton{"ulxbeep.sbeepintervton", "Intervallton"};
inline const TResString sbeepimpulston{"ulxbeep.sbeepimpulston", "Einzelimpuls"};
inline const TResString sbeepeindauer{"ulxbeep.sbeepeindauer", "Signaldauer (Sek)"};
inline const TResString sbeepfreq{"ulxbeep.sbeepfreq", "Tonfrequenz (Hz)"};
inline const TResString sbeeponrun{"ulxbeep.sbeeponrun", "Beim Ausführen"};
inline const TResString sbeephide{"ulxbeep.sbeephide", "ausblenden"};
inline const TResString sbeepanim{"ulxbeep.sbeepanim", "Tonausgabe"};
// The tone plays on every platform here, so the help says nothing of one.
inline const TResString sbeepdescr{
    "ulxbeep.sbeepdescr",
    "Tongeber für Signaltöne mit einstellbarer Frequenz. Im Modus Dauerton wird die Tonausgabe bei einem "
    "Eingangswert größer 0 gestartet und bei einem Wert kleiner gleich 0 beendet. In gleicher Weise verhält es sich "
    "im Modus Intervallton allerdings mit intermittierendem Ton. Im Modus Einzelimpuls wird bei jedem eingehenden "
    "Wert größer Null ein Tonimpuls mit angegebener Länge ausgegeben. Gehen weitere Werte während einer Tonausgabe "
    "ein, so werden diese, bis auf einen, verworfen."};
}  // namespace ulxbeep

// The tone generator's page. Its height follows whether the name is shown,
// so "Höhe" is never typed, only shown.
class TEEBeep final : public TEEPage {
 public:
  enum : int { IdName = 1, IdPosition, IdSize, IdMode, IdOnTime };

  TEEBeep();
  // Shows "Signaldauer (Sek)" for the pulsed modes and restacks the page.
  void ModeChanged(TFLObject* Instrument);
  // Puts the instrument's height into the size row, redraws the selection.
  void NameChanged(TFLObject* Instrument);
};

TEEBeep& EEBeep();
void RegisterBeepPage();

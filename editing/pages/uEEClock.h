#pragma once
#include "core/uResString.h"
#include "editing/uEEPage.h"

namespace ulxclock {
inline const TResString sclktitel{"ulxclock.sclktitel", "Getaktete Ausgabe"};
inline const TResString sclkvalue{"ulxclock.sclkvalue", "Wert"};
inline const TResString sclkcycle{"ulxclock.sclkcycle", "Takt in Sekunden"};
inline const TResString sclkoutvalue{"ulxclock.sclkoutvalue", "Ausgabewert"};
inline const TResString sclkdecimal{"ulxclock.sclkdecimal", "Nachkommastellen"};
inline const TResString sclkfixeddecim{"ulxclock.sclkfixeddecim", "Feste Kommastellen"};
inline const TResString sclkonrun{"ulxclock.sclkonrun", "Beim Ausführen"};
inline const TResString sclkhide{"ulxclock.sclkhide", "ausblenden"};
inline const TResString sclkdescr{
    "ulxclock.sclkdescr",
    "Sendet Zahlenwert zyklisch an angegebenen Ausgang, das Interval wird in Sekunden angegeben. Der Ausgabewert "
    "kann konstant oder eine Berechnungsformel sein. Die Berechnung erfolgt immer im Zeitpunkt der Ausgabe und nicht "
    "eingangsgetriggert wie in anderen Instrumenten. \r"
    "So ist es bspw. möglich mit der Funktion time() die jeweils aktuelle Uhrzeit zu übermitteln."};
}  // namespace ulxclock

// The clock's page: the clock sets its own height, so the height field
// only shows it; the decimals follow the shown output value.
class TEEClock final : public TEEPage {
 public:
  enum : int {
    IdName = 1,
    IdFormula = 2,
    IdOutput = 3,
    IdSize = 4,
    IdOutValue = 5,
    IdDecimals = 6,
    IdFixedDecimal = 7
  };
  TEEClock();

  TEEEIntPaar* SizeEntry() const;
  TEEEintrag* DecimalsEntry() const { return KeptOne(IdDecimals); }
  TEEEintrag* FixedDecimalEntry() const { return KeptOne(IdFixedDecimal); }

  // The clock's present height into the greyed field, then the frames.
  void ShowHeight(TFLObject* Element);
  // The decimal entries while the output value is shown.
  void ShowDecimalEntries(TFLObject* Element);
  void OutValueChanged(TFLObject* Element);
};

TEEClock& EEClock();
void RegisterClockPage();

#pragma once
#include "core/uResString.h"
#include "editing/uEEPage.h"

namespace ulxstringsend {
inline TResString sstrotitel{"ulxstringsend.sstrotitel", "Zeichenausgabe"};
inline TResString sstrocoltextback{"ulxstringsend.sstrocoltextback", "Farbe Schriftfeld"};
inline TResString sstrodescr{"ulxstringsend.sstrodescr",
                             "Sendet beliebige im Textfeld eingegebene Zeichenfolge an den in Signalausgang "
                             "angegebenen Kanal.\r\n"
                             "Bsp: Zeichenfolge \"Test12\" und Ausgang \"#5\" resultiert in Ausgabe \"#5STest12;\""};
}  // namespace ulxstringsend

// The string send's page. The text to send has no row: it is typed in the
// instrument itself in run mode.
class TEEStringSend final : public TEEPage {
 public:
  enum : int { IdName = 1, IdOutput, IdPosition, IdSize };

  TEEStringSend();
};

TEEStringSend& EEStringSend();
void RegisterStringSendPage();

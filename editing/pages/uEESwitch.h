/*
 * Declares the property page of an instrument with up to ten switches, together with the texts the
 * page shows. The page derives from TEEPage and finds its entries again by the ids in its enum:
 * Kept hands back the caption entries as a list, SubPage the listing that belongs to the control
 * channel. Each text pairs a key with its German wording.
 */
#pragma once
#include <vector>

#include "core/uResString.h"
#include "editing/uEEPage.h"

// The switch bar's property page.
namespace eeswitch {
inline const TResString sswititel{"ulxswitch.sswititel", "Schalterleiste"};
inline const TResString sswixor{"ulxswitch.sswixor", "XOR - Radioleiste"};
// Worded like sswititel but under its own key, so the two can differ in another language.
inline const TResString sswiswibar{"ulxswitch.sswiswibar", "Schalterleiste"};
inline const TResString sswidip{"ulxswitch.sswidip", "DIP-Schalter"};
inline const TResString sswiquanty{"ulxswitch.sswiquanty", "Schaltflächen"};
inline const TResString sswibeschr{"ulxswitch.sswibeschr", "Beschriftung"};
// The literals join with nothing between them, so a fragment that ends inside a paragraph carries
// its own trailing space; \r ends a paragraph.
inline const TResString sswidescr{
    "ulxswitch.sswidescr",
    "Schalterleiste mit 1 bis 10 Schaltelementen. Es sind drei unterschiedliche Modi möglich:\r"
    "1. Im XOR-Modus ist immer nur ein Schalter gedrückt, wird ein anderer Schalter gedrückt, "
    "löst sich automatisch der zuvor gedrückte. In diesem Modus wird der Index (0..9) als Wert an die "
    "Schnittstelle geschickt. Zum Beispiel mit #5 als Ausgang ergibt sich der Befehl #5F2; wenn der dritte Schalter "
    "von links (bzw. oben) gedrückt wurde.\r"
    "2. Im Modus \"Schaltleiste\" können auch mehrere Schalter gleichzeitig gedrückt sein. Beim "
    "Drücken wird die Schalternummer gefolgt vom Zustand (0 oder 1) gesendet. Bei Drücken des "
    "dritten Schalters ergibt sich #5F20;, wenn er zuvor schon gedrückt war, ansonsten #5F21; (ist nun "
    "gedrückt).\r"
    "3. Beim Modus DIP-Schalter können ebenfalls mehrere Schalter gleichzeitig gedrückt sein. Der "
    "Schalterindex wird binär interpretiert (2 hoch Index) und bei Druck einer Taste gesendet. Bei "
    "gedrückten Tasten 0 und 2 ergibt sich der Wert 5 (=1+4) für den Ausgang (z.B. #5F5;).\r"
    "Der Initialwert entspricht dem DIP-Schalter Modus. Ein Wert von 1 setzt den Schalter 0, ein Wert von 3 setzt den "
    "Schalter 0 und 1, usw."};
inline const TResString sswisteuerkanaldescr{
    "ulxswitch.sswisteuerkanaldescr",
    "Über den Steuerkanal lassen sich die Schalter von der Gegenstelle aus setzen. Die Werte sind als "
    "Zahlenwerte (F) entsprechend dem eingestellten Modus (XOR/Schalterleiste/DIP) in gleicher Weise zu senden, wie "
    "auch die Lumatra bei Tastendruck Werte sendet."};
}  // namespace eeswitch

// The switch bar's page: "Schaltflächen" shows the caption entries of the
// switches in use (rule 1), the orientation redraws and reloads (rule 5), and
// "Steuerkanal" opens the control channel's sub-page.
class TEESwitch final : public TEEPage {
 public:
  TEESwitch();
  // An id stands for a row and not for a single entry: IdCaptions covers all ten captions.
  enum : int { IdSwitchQty = 1, IdCaptions, IdControl, IdOrientation, IdSize };

  // The ten caption entries, positions 0 to 9.
  const std::vector<TEEEintrag*>& CaptionEntries() const { return Kept(IdCaptions); }
  TEEESubLister* ControlLister() const;
  // Looks the listing up by the id of the row that opens it, so row and sub-page have to keep
  // sharing IdControl.
  TEESubListing* ControlListing() const { return SubPage(IdControl); }
};

TEESwitch& EESwitch();
void RegisterSwitchPage();

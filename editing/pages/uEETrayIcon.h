#pragma once
#include <vector>

#include "core/uResString.h"
#include "editing/uEEPage.h"

// The tray icon's property page.
namespace eetrayicon {
inline const TResString straytitel{"ulxtrayicon.straytitel", "Taskleistensymbol"};
inline const TResString strayausgangklick{"ulxtrayicon.strayausgangklick", "Ausgang (Klick)"};
inline const TResString straytraymodus{"ulxtrayicon.straytraymodus", "Tray-Modus"};
// Under the tray-mode box where the desktop has no notification area.
inline const TResString straynotray{"ulxtrayicon.straynotray", "Kein Infobereich: hier kein Tray-Modus"};
inline const TResString strayofflineiconfile{"ulxtrayicon.strayofflineiconfile", "Offlinesymbol"};
inline const TResString strayiconqty{"ulxtrayicon.strayiconqty", "Anzahl Symbole"};
inline const TResString strayiconfile{"ulxtrayicon.strayiconfile", "Symboldatei"};
// Without the note that the function works only under Windows: it works here.
inline const TResString straydescr{
    "ulxtrayicon.straydescr",
    "Taskleistensymbol. Im verbundenen Zustand ein Symbol statisch oder umschaltbar über den Eingang bei mehreren "
    "hinterlegten Symbolen. Das erste Symbol wird mit Index 0 ausgewählt. Im unverbundenen Zustand wird das "
    "\"OfflineSymbol\" angezeigt. Als Symbole sollten png-Dateien verwendet werden, Transparenz ist zulässig. Klicks "
    "auf das Taskleistensymbol können über den Ausgang gesendet werden (jeweils Wert 1). Im Tray-Modus wird bei "
    "Klicks außerhalb des Fensters die Lumatra versteckt und öffnet sich bei Klick auf das Symbol."};
}  // namespace eetrayicon

// The tray icon's page: "Anzahl Symbole" shows the picture-file entries in
// use (rule 1); the click output is hidden while the icon holds the tray mode.
class TEETrayIcon final : public TEEPage {
 public:
  TEETrayIcon();
  enum : int { IdIconQty = 1, IdIconFiles, IdClickOutput, IdTrayMode, IdSize, IdNoTray };
  // Height of the line that says why the tray mode is not taken here.
  static constexpr int NoTrayHeight = 40;

  // The ten picture-file entries, indexes 0 to 9.
  const std::vector<TEEEintrag*>& IconFileEntries() const { return Kept(IdIconFiles); }
  TEEEintrag* SizeEntry() const { return KeptOne(IdSize); }
  TEEEintrag* ClickOutputEntry() const { return KeptOne(IdClickOutput); }
  TEEEintrag* NoTrayEntry() const { return KeptOne(IdNoTray); }

  // The click output shows while the icon does not hold the tray mode. A
  // tick refused because another icon holds it shows unticked again;
  // without a notification area the tick is kept as the project's request
  // and shows ticked, and a line under the box says why it is not taken.
  void TrayModeChanged(TFLObject* Object);
};

TEETrayIcon& EETrayIcon();
void RegisterTrayIconPage();

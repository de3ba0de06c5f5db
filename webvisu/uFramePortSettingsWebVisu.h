#pragma once
#include "core/uResString.h"
#include "ports/ui/uPortBox.h"
#include "ports/ui/uSettingsFrame.h"

class QComboBox;
class QLineEdit;

namespace tframeportsettingswebvisu {
inline TResString LabelTitle{"tframeportsettingswebvisu.labeltitle.caption", "Web Visualisierung"};
inline TResString LabelOwn{"tframeportsettingswebvisu.labelown.caption", "Eigene Adresse"};
inline TResString LabelLocalIP{"tframeportsettingswebvisu.labellocalip.caption", "IP-Adresse"};
inline TResString LabelLocalPort{"tframeportsettingswebvisu.labellocalport.caption", "Port"};
inline TResString ComboBoxLocalIPItems{"tframeportsettingswebvisu.comboboxlocalip.items", "0.0.0.0"};
inline TResString LabelUpdate{"tframeportsettingswebvisu.labelupdate.caption", "Client-Aktualisierung"};
inline TResString LabelUpdateRate{"tframeportsettingswebvisu.labelupdaterate.caption", "Intervall"};
inline TResString LabelUpdateTimeout{"tframeportsettingswebvisu.labelupdatetimeout.caption", "Timeout"};
inline TResString LabelSec1{"tframeportsettingswebvisu.labelsec1.caption", "Sek."};
inline TResString LabelSec2{"tframeportsettingswebvisu.labelsec2.caption", "Sek."};
}  // namespace tframeportsettingswebvisu

namespace uframeportsettingswebvisu {
inline TResString spbwebvisu{"uframeportsettingswebvisu.spbwebvisu", "Web-Visualisierung"};
}  // namespace uframeportsettingswebvisu

// Settings of the web visualisation: the address and port the server
// listens on, and how often and how patiently browsers update. No channel
// filter: the port carries no commands.
class TframePortSettingsWebVisu : public TSettingsFrame {
  Q_OBJECT

 public:
  static constexpr int PanelHeight = 270;

  explicit TframePortSettingsWebVisu(QWidget* Owner);
  ~TframePortSettingsWebVisu() override;

  QComboBox* ComboBoxLocalIP = nullptr;
  QLineEdit* EditLocalPort = nullptr;
  TAddressRows Local;
  QLineEdit* EditUpdateRate = nullptr;     // seconds
  QLineEdit* EditUpdateTimeout = nullptr;  // seconds

  void LoadFromPort() override;
  void ApplySettings();
};

extern TframePortSettingsWebVisu* framePortSettingsWebVisu;

class TPBWebVisu : public TPortBox {
  Q_OBJECT

 public:
  TPBWebVisu();
  void UpdateDisplay() override;
  void LangUpdate() override;
};

// Gives the interface page the frame and the box of the kind (once per
// process; the page builds the frame each time it is built).
void RegisterWebVisuInterface();

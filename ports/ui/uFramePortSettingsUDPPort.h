/*
 * Declares the form that edits a UDP port's two addresses and the box that stands for such a port
 * in the column. The form must be created first, since the box takes the global pointer in its
 * constructor.
 */
#pragma once
#include "ports/ui/uPortBox.h"
#include "ports/ui/uSettingsFrame.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

// Settings of a UDP port: own and remote address, with the machine's own
// addresses to choose from.
class TframePortSettingsUDPPort : public TSettingsFrame {
  Q_OBJECT

 public:
  explicit TframePortSettingsUDPPort(QWidget* Owner);
  ~TframePortSettingsUDPPort() override;

  // These four point at the widgets inside Local and Remote.
  QComboBox* ComboBoxLocalIP = nullptr;
  QLineEdit* EditLocalPort = nullptr;
  QComboBox* ComboBoxClientIP = nullptr;
  QLineEdit* EditClientPort = nullptr;
  TAddressRows Local, Remote;
  QTableWidget* StringGridAddresses = nullptr;

  void LoadFromPort() override;
  void UpdateAdresses() override;
  void ApplySettings();
  void ButtonRefreshClick() { UpdateAdresses(); }
  void StringGridAddressesClick(const QString& Text);
};

extern TframePortSettingsUDPPort* framePortSettingsUDPPort;

class TPBUDP : public TPortBox {
  Q_OBJECT

 public:
  TPBUDP();
  void UpdateDisplay() override;
  void LangUpdate() override;
};

#pragma once
#include "ports/ui/uPortBox.h"
#include "ports/ui/uSettingsFrame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

// Settings of a TCP connection: own and remote address and the reconnect
// option, with the machine's own addresses to choose from.
class TframePortSettingsTCPConn : public TSettingsFrame {
  Q_OBJECT

 public:
  explicit TframePortSettingsTCPConn(QWidget* Owner);
  ~TframePortSettingsTCPConn() override;

  QComboBox* ComboBoxLocalIP = nullptr;
  QLineEdit* EditLocalPort = nullptr;
  QComboBox* ComboBoxClientIP = nullptr;
  QLineEdit* EditClientPort = nullptr;
  TAddressRows Local, Remote;
  QCheckBox* CheckBoxAutoReconnect = nullptr;
  QTableWidget* StringGridAddresses = nullptr;

  void LoadFromPort() override;
  void UpdateAdresses() override;
  void ApplySettings();
  void ButtonRefreshClick() { UpdateAdresses(); }
  void StringGridAddressesClick(const QString& Text);
};

extern TframePortSettingsTCPConn* framePortSettingsTCPConn;

class TPBTCPConn : public TPortBox {
  Q_OBJECT

 public:
  // The reconnect row makes the panel taller.
  static constexpr int ConnPanelHeight = 310;
  TPBTCPConn();
  void UpdateDisplay() override;
  void LangUpdate() override;
};

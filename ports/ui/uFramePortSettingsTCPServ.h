#pragma once
#include "ports/ui/uPortBox.h"
#include "ports/ui/uSettingsFrame.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

// Settings of a TCP server: the address and port it listens on, with the
// machine's own addresses to choose from.
class TframePortSettingsTCPServ : public TSettingsFrame {
  Q_OBJECT

 public:
  explicit TframePortSettingsTCPServ(QWidget* Owner);
  ~TframePortSettingsTCPServ() override;

  QComboBox* ComboBoxLocalIP = nullptr;
  QLineEdit* EditLocalPort = nullptr;
  TAddressRows Local;
  QTableWidget* StringGridAddresses = nullptr;

  void LoadFromPort() override;
  void UpdateAdresses() override;
  void ApplySettings();
  void ButtonRefreshClick() { UpdateAdresses(); }
  void StringGridAddressesClick(const QString& Text);
};

extern TframePortSettingsTCPServ* framePortSettingsTCPServ;

class TPBTCPServ : public TPortBox {
  Q_OBJECT

 public:
  TPBTCPServ();
  void UpdateDisplay() override;
  void LangUpdate() override;
};

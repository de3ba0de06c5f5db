#pragma once
#include "ports/ui/uPortBox.h"
#include "ports/ui/uSettingsFrame.h"

class QComboBox;
class QTableWidget;

// Settings of a serial port, with the list of the machine's serial devices.
class TframePortSettingsCOMPort : public TSettingsFrame {
  Q_OBJECT

 public:
  explicit TframePortSettingsCOMPort(QWidget* Owner);
  ~TframePortSettingsCOMPort() override;

  QComboBox* ComboBoxPort = nullptr;
  QComboBox* ComboBoxBaudrate = nullptr;
  QComboBox* ComboBoxDatenbit = nullptr;
  QComboBox* ComboBoxParity = nullptr;
  QComboBox* ComboBoxStoppbit = nullptr;
  QTableWidget* StringGridPorts = nullptr;

  void LoadFromPort() override;
  // Refills the parity list in the current language, keeping its choice.
  void LangUpdate() override;
  void UpdateAdresses() override;
  void ApplySettings();
  void ButtonRefreshClick() { UpdateAdresses(); }
  void StringGridPortsClick(const QString& Text);

  // The lists' items and the port's codes; -1 / no code for none.
  static int DatabitIndex(int Databits);
  static int ParityIndex(char Letter);
  static int StopbitIndex(int Code);
  static int DatabitOfIndex(int Index);
  static char ParityOfIndex(int Index);
  static int StopbitOfIndex(int Index);
};

extern TframePortSettingsCOMPort* framePortSettingsCOMPort;

class TPBCom : public TPortBox {
  Q_OBJECT

 public:
  TPBCom();
  void UpdateDisplay() override;
  void LangUpdate() override;
};

#pragma once
#include "ports/ui/uPortBox.h"
#include "ports/ui/uSettingsFrame.h"

class QComboBox;
class QLineEdit;

// Settings of a URL port: address, time-out and optional login.
class TframePortSettingsURLPort : public TSettingsFrame {
  Q_OBJECT

 public:
  explicit TframePortSettingsURLPort(QWidget* Owner);
  ~TframePortSettingsURLPort() override;

  QLineEdit* EditBoxURL = nullptr;
  QComboBox* ComboBoxTimeout = nullptr;
  QLineEdit* EditBoxUser = nullptr;
  // Masked; the file keeps the password as typed.
  QLineEdit* EditBoxPasswort = nullptr;

  void LoadFromPort() override;
  void ApplySettings();
};

extern TframePortSettingsURLPort* framePortSettingsURLPort;

class TPBURL : public TPortBox {
  Q_OBJECT

 public:
  TPBURL();
  void UpdateDisplay() override;
  void LangUpdate() override;
};

#include "ports/ui/uFramePortSettingsUDPPort.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

#include "ports/uUDPPort.h"
#include "ports/ui/uInterfaceSheet.h"
#include "ports/ui/uInterfaceTexts.h"

TframePortSettingsUDPPort* framePortSettingsUDPPort = nullptr;

namespace {

TUDPPort* ThePort() { return dynamic_cast<TUDPPort*>(TSettingsFrame::CurrentPort()); }

}  // namespace

TframePortSettingsUDPPort::TframePortSettingsUDPPort(QWidget* Owner) : TSettingsFrame(Owner) {
  namespace T = tframeportsettingsudpport;
  setObjectName(QStringLiteral("framePortSettingsUDPPort"));
  BuildPortPanel(LUMATRA_FRAME_TEXTS(T), TPortBox::DefaultPanelHeight);
  ComboBoxLocalIP = NewEditCombo(PortPanel, "ComboBoxLocalIP");
  EditLocalPort = new QLineEdit(PortPanel);
  EditLocalPort->setObjectName(QStringLiteral("EditLocalPort"));
  ComboBoxClientIP = NewEditCombo(PortPanel, "ComboBoxClientIP");
  EditClientPort = new QLineEdit(PortPanel);
  EditClientPort->setObjectName(QStringLiteral("EditClientPort"));
  int Y = FirstRowTop;
  AddLabel(PortPanel, "LabelOwn", T::LabelOwn, 8, Y, true);
  AddRow("LabelLocalIP", T::LabelLocalIP, ComboBoxLocalIP, Y += GroupHeight);
  AddRow("LabelLocalPort", T::LabelLocalPort, EditLocalPort, Y += RowHeight);
  AddLabel(PortPanel, "LabelRemote", T::LabelRemote, 8, Y += RowHeight, true);
  AddRow("LabelClientIP", T::LabelClientIP, ComboBoxClientIP, Y += GroupHeight);
  AddRow("LabelClientPort", T::LabelClientPort, EditClientPort, Y += RowHeight);
  OnEdited(ComboBoxLocalIP, [this] { ApplySettings(); });
  OnEdited(EditLocalPort, [this] { ApplySettings(); });
  OnEdited(ComboBoxClientIP, [this] { ApplySettings(); });
  OnEdited(EditClientPort, [this] { ApplySettings(); });
  StringGridAddresses = BuildAddressPanel("StringGridAddresses", T::LabelAddresses, T::ButtonRefresh,
                                          [this](const QString& Text) { StringGridAddressesClick(Text); });
}

TframePortSettingsUDPPort::~TframePortSettingsUDPPort() {
  if (framePortSettingsUDPPort == this) framePortSettingsUDPPort = nullptr;
}

void TframePortSettingsUDPPort::LoadFromPort() {
  TUDPPort* Port = ThePort();
  if (!Port) return;
  LoadEnabled(*Port);
  {
    const QSignalBlocker Q1(ComboBoxLocalIP), Q2(EditLocalPort), Q3(ComboBoxClientIP), Q4(EditClientPort);
    ComboBoxLocalIP->setEditText(QString::fromStdString(Port->LocalIP));
    EditLocalPort->setText(QString::fromStdString(Port->LocalPort));
    ComboBoxClientIP->setEditText(QString::fromStdString(Port->ClientIP));
    EditClientPort->setText(QString::fromStdString(Port->ClientPort));
  }
  LoadFilter(*Port);
}

void TframePortSettingsUDPPort::UpdateAdresses() { FillGrid(StringGridAddresses, TUDPPort::ListLocalAddresses()); }

void TframePortSettingsUDPPort::ApplySettings() {
  TUDPPort* Port = ThePort();
  if (!Port) return;
  Port->HideIndicator();
  Port->LocalIP = ComboBoxLocalIP->currentText().toStdString();
  Port->LocalPort = EditLocalPort->text().toStdString();
  Port->ClientIP = ComboBoxClientIP->currentText().toStdString();
  Port->ClientPort = EditClientPort->text().toStdString();
  if (TPortBox::CurrentPortBox) TPortBox::CurrentPortBox->UpdateDisplay();
}

void TframePortSettingsUDPPort::StringGridAddressesClick(const QString& Text) {
  ComboBoxLocalIP->setEditText(Text);
  ApplySettings();
}

TPBUDP::TPBUDP() {
  SettingsFrame = framePortSettingsUDPPort;
  PageIndex = TInterfaceSheet::PageIndexUDP;
  SetPicture(QStringLiteral("44x12_UDP"));
  PanelHeight = TPortBox::DefaultPanelHeight;
  LangUpdate();
}

void TPBUDP::UpdateDisplay() {
  auto* P = dynamic_cast<TUDPPort*>(Port);
  if (!P) return;
  InfoLabel->setText(
      QString::fromStdString(P->LocalIP + " /" + P->LocalPort + " | " + P->ClientIP + " /" + P->ClientPort + " |"));
  InfoLabel->adjustSize();
  FilterLabel->setText(FilterText());
}

void TPBUDP::LangUpdate() {
  CaptionLabel->setText(uframeportsettingsudpport::spbudp.Q());
  CaptionLabel->adjustSize();
}

#include "ports/ui/uFramePortSettingsTCPConn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

#include "ports/uTCPConnectionPort.h"
#include "ports/ui/uInterfaceSheet.h"
#include "ports/ui/uInterfaceTexts.h"
#include "widgets/uLangBind.h"

TframePortSettingsTCPConn* framePortSettingsTCPConn = nullptr;

namespace {

TTCPConnection* ThePort() { return dynamic_cast<TTCPConnection*>(TSettingsFrame::CurrentPort()); }

}  // namespace

TframePortSettingsTCPConn::TframePortSettingsTCPConn(QWidget* Owner) : TSettingsFrame(Owner) {
  namespace T = tframeportsettingstcpconn;
  setObjectName(QStringLiteral("framePortSettingsTCPConn"));
  BuildPortPanel(LUMATRA_FRAME_TEXTS(T), TPBTCPConn::ConnPanelHeight);
  ComboBoxLocalIP = NewEditCombo(PortPanel, "ComboBoxLocalIP");
  BindItems(ComboBoxLocalIP, T::ComboBoxLocalIPItems);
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
  AddLabel(PortPanel, "LabelReconnect", T::LabelReconnect, 8, Y += RowHeight, true);
  CheckBoxAutoReconnect = new QCheckBox(PortPanel);
  CheckBoxAutoReconnect->setObjectName(QStringLiteral("CheckBoxAutoReconnect"));
  CheckBoxAutoReconnect->setGeometry(96, Y += GroupHeight, 136, 22);
  LangBindText(CheckBoxAutoReconnect, T::CheckBoxAutoReconnect);
  connect(CheckBoxAutoReconnect, &QCheckBox::clicked, this, [this] { ApplySettings(); });
  OnEdited(ComboBoxLocalIP, [this] { ApplySettings(); });
  OnEdited(EditLocalPort, [this] { ApplySettings(); });
  OnEdited(ComboBoxClientIP, [this] { ApplySettings(); });
  OnEdited(EditClientPort, [this] { ApplySettings(); });
  StringGridAddresses = BuildAddressPanel("StringGridAddresses", T::LabelAddresses, T::ButtonRefresh,
                                          [this](const QString& Text) { StringGridAddressesClick(Text); });
}

TframePortSettingsTCPConn::~TframePortSettingsTCPConn() {
  if (framePortSettingsTCPConn == this) framePortSettingsTCPConn = nullptr;
}

void TframePortSettingsTCPConn::LoadFromPort() {
  TTCPConnection* Port = ThePort();
  if (!Port) return;
  LoadEnabled(*Port);
  {
    const QSignalBlocker Q1(ComboBoxLocalIP), Q2(EditLocalPort), Q3(ComboBoxClientIP), Q4(EditClientPort),
        Q5(CheckBoxAutoReconnect);
    ComboBoxLocalIP->setEditText(QString::fromStdString(Port->LocalIP));
    EditLocalPort->setText(QString::fromStdString(Port->LocalPort));
    ComboBoxClientIP->setEditText(QString::fromStdString(Port->ClientIP));
    EditClientPort->setText(QString::fromStdString(Port->ClientPort));
    CheckBoxAutoReconnect->setChecked(Port->AutoReconnect);
  }
  LoadFilter(*Port);
}

void TframePortSettingsTCPConn::UpdateAdresses() {
  FillGrid(StringGridAddresses, TTCPConnection::ListLocalAddresses());
}

void TframePortSettingsTCPConn::ApplySettings() {
  TTCPConnection* Port = ThePort();
  if (!Port) return;
  Port->HideIndicator();
  Port->LocalIP = ComboBoxLocalIP->currentText().toStdString();
  Port->LocalPort = EditLocalPort->text().toStdString();
  Port->ClientIP = ComboBoxClientIP->currentText().toStdString();
  Port->ClientPort = EditClientPort->text().toStdString();
  Port->AutoReconnect = CheckBoxAutoReconnect->isChecked();
  if (TPortBox::CurrentPortBox) TPortBox::CurrentPortBox->UpdateDisplay();
}

void TframePortSettingsTCPConn::StringGridAddressesClick(const QString& Text) {
  ComboBoxLocalIP->setEditText(Text);
  ApplySettings();
}

TPBTCPConn::TPBTCPConn() {
  SettingsFrame = framePortSettingsTCPConn;
  PageIndex = TInterfaceSheet::PageIndexTCPConn;
  SetPicture(QStringLiteral("44x12_TCP"));
  PanelHeight = ConnPanelHeight;
  LangUpdate();
}

void TPBTCPConn::UpdateDisplay() {
  auto* P = dynamic_cast<TTCPConnection*>(Port);
  if (!P) return;
  InfoLabel->setText(
      QString::fromStdString(P->LocalIP + " /" + P->LocalPort + " | " + P->ClientIP + " /" + P->ClientPort + " |"));
  InfoLabel->adjustSize();
  FilterLabel->setText(FilterText());
}

void TPBTCPConn::LangUpdate() {
  CaptionLabel->setText(uframeportsettingstcpconn::spbtcpconn.Q());
  CaptionLabel->adjustSize();
}

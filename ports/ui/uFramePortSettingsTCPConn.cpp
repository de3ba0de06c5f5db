/*
 * Edits the own address, remote address and reconnect option of a TCP connection, and shows both
 * addresses in the port's box. LoadFromPort fills the widgets from the current port; ApplySettings
 * writes them back and refreshes the box if there is one. Each address is handled as a group by a
 * TAddressRows, while the separate widget pointers name the same controls.
 */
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

TframePortSettingsTCPConn::TframePortSettingsTCPConn(QWidget* Owner) : TSettingsFrame(Owner) {
  namespace T = tframeportsettingstcpconn;
  setObjectName(QStringLiteral("framePortSettingsTCPConn"));
  BuildPortPanel(LUMATRA_FRAME_TEXTS(T), TPBTCPConn::ConnPanelHeight);
  const auto Apply = [this] { ApplySettings(); };
  // Y is shared by both address groups and the reconnect label and is not changed between them
  // here, so the layout relies on AddAddressRows moving it down.
  int Y = FirstRowTop;
  Local = AddAddressRows(Y, "LabelOwn", T::LabelOwn, "Local", T::LabelLocalIP, T::LabelLocalPort, Apply);
  Remote = AddAddressRows(Y, "LabelRemote", T::LabelRemote, "Client", T::LabelClientIP, T::LabelClientPort, Apply);
  ComboBoxLocalIP = Local.IP;
  EditLocalPort = Local.Port;
  ComboBoxClientIP = Remote.IP;
  EditClientPort = Remote.Port;
  BindItems(ComboBoxLocalIP, T::ComboBoxLocalIPItems);
  AddLabel(PortPanel, "LabelReconnect", T::LabelReconnect, 8, Y, true);
  CheckBoxAutoReconnect = new QCheckBox(PortPanel);
  CheckBoxAutoReconnect->setObjectName(QStringLiteral("CheckBoxAutoReconnect"));
  // Y is raised by GroupHeight inside the call, which puts the check box below its label.
  CheckBoxAutoReconnect->setGeometry(96, Y += GroupHeight, 136, 22);
  LangBindText(CheckBoxAutoReconnect, T::CheckBoxAutoReconnect);
  // Qt sends clicked for the user's action but not for setChecked, so loading a port does not
  // apply settings through this connection.
  connect(CheckBoxAutoReconnect, &QCheckBox::clicked, this, [this] { ApplySettings(); });
  StringGridAddresses = BuildAddressPanel("StringGridAddresses", T::LabelAddresses, T::ButtonRefresh,
                                          [this](const QString& Text) { StringGridAddressesClick(Text); });
}

TframePortSettingsTCPConn::~TframePortSettingsTCPConn() {
  if (framePortSettingsTCPConn == this) framePortSettingsTCPConn = nullptr;
}

void TframePortSettingsTCPConn::LoadFromPort() {
  TTCPConnection* Port = CurrentPortAs<TTCPConnection>();
  if (!Port) return;
  LoadEnabled(*Port);
  // Must name the same fields in the same order as the Read calls in ApplySettings, or own and
  // remote values would change places.
  Local.Load(Port->LocalIP, Port->LocalPort);
  Remote.Load(Port->ClientIP, Port->ClientPort);
  {
    const QSignalBlocker Quiet(CheckBoxAutoReconnect);
    CheckBoxAutoReconnect->setChecked(Port->AutoReconnect);
  }
  LoadFilter(*Port);
}

void TframePortSettingsTCPConn::UpdateAdresses() {
  FillGrid(StringGridAddresses, TTCPConnection::ListLocalAddresses());
}

void TframePortSettingsTCPConn::ApplySettings() {
  TTCPConnection* Port = CurrentPortAs<TTCPConnection>();
  if (!Port) return;
  Port->HideIndicator();
  Local.Read(Port->LocalIP, Port->LocalPort);
  Remote.Read(Port->ClientIP, Port->ClientPort);
  Port->AutoReconnect = CheckBoxAutoReconnect->isChecked();
  if (TPortBox::CurrentPortBox) TPortBox::CurrentPortBox->UpdateDisplay();
}

void TframePortSettingsTCPConn::StringGridAddressesClick(const QString& Text) {
  // Only the own IP is replaced; ApplySettings then stores it along with whatever the other fields
  // show.
  ComboBoxLocalIP->setEditText(Text);
  ApplySettings();
}

TPBTCPConn::TPBTCPConn() {
  // Copied once, so a frame created later would not reach this box.
  SettingsFrame = framePortSettingsTCPConn;
  PageIndex = TInterfaceSheet::PageIndexTCPConn;
  SetPicture(QStringLiteral("44x12_TCP"));
  PanelHeight = ConnPanelHeight;
  LangUpdate();
}

void TPBTCPConn::UpdateDisplay() {
  auto* P = dynamic_cast<TTCPConnection*>(Port);
  if (!P) return;
  // Own host "a" with port 5000 and remote host "b" with port 6000 show as "a /5000 | b /6000 |".
  SetInfoText(
      QString::fromStdString(P->LocalIP + " /" + P->LocalPort + " | " + P->ClientIP + " /" + P->ClientPort + " |"));
  FilterLabel->setText(FilterText());
}

void TPBTCPConn::LangUpdate() {
  CaptionLabel->setText(uframeportsettingstcpconn::spbtcpconn.Q());
  CaptionLabel->adjustSize();
}

#include "ports/ui/uFramePortSettingsTCPServ.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

#include "ports/uTCPServerPort.h"
#include "ports/ui/uInterfaceSheet.h"
#include "ports/ui/uInterfaceTexts.h"

TframePortSettingsTCPServ* framePortSettingsTCPServ = nullptr;

namespace {

TTCPServer* ThePort() { return dynamic_cast<TTCPServer*>(TSettingsFrame::CurrentPort()); }

}  // namespace

TframePortSettingsTCPServ::TframePortSettingsTCPServ(QWidget* Owner) : TSettingsFrame(Owner) {
  namespace T = tframeportsettingstcpserv;
  setObjectName(QStringLiteral("framePortSettingsTCPServ"));
  BuildPortPanel(LUMATRA_FRAME_TEXTS(T), TPortBox::DefaultPanelHeight);
  ComboBoxLocalIP = NewEditCombo(PortPanel, "ComboBoxLocalIP");
  BindItems(ComboBoxLocalIP, T::ComboBoxLocalIPItems);
  EditLocalPort = new QLineEdit(PortPanel);
  EditLocalPort->setObjectName(QStringLiteral("EditLocalPort"));
  int Y = FirstRowTop;
  AddLabel(PortPanel, "LabelOwn", T::LabelOwn, 8, Y, true);
  AddRow("LabelLocalIP", T::LabelLocalIP, ComboBoxLocalIP, Y += GroupHeight);
  AddRow("LabelLocalPort", T::LabelLocalPort, EditLocalPort, Y += RowHeight);
  OnEdited(ComboBoxLocalIP, [this] { ApplySettings(); });
  OnEdited(EditLocalPort, [this] { ApplySettings(); });
  StringGridAddresses = BuildAddressPanel("StringGridAddresses", T::LabelAddresses, T::ButtonRefresh,
                                          [this](const QString& Text) { StringGridAddressesClick(Text); });
}

TframePortSettingsTCPServ::~TframePortSettingsTCPServ() {
  if (framePortSettingsTCPServ == this) framePortSettingsTCPServ = nullptr;
}

void TframePortSettingsTCPServ::LoadFromPort() {
  TTCPServer* Port = ThePort();
  if (!Port) return;
  LoadEnabled(*Port);
  {
    const QSignalBlocker Q1(ComboBoxLocalIP), Q2(EditLocalPort);
    ComboBoxLocalIP->setEditText(QString::fromStdString(Port->LocalIP));
    EditLocalPort->setText(QString::fromStdString(Port->LocalPort));
  }
  LoadFilter(*Port);
}

void TframePortSettingsTCPServ::UpdateAdresses() { FillGrid(StringGridAddresses, TTCPServer::ListLocalAddresses()); }

void TframePortSettingsTCPServ::ApplySettings() {
  TTCPServer* Port = ThePort();
  if (!Port) return;
  Port->HideIndicator();
  Port->LocalIP = ComboBoxLocalIP->currentText().toStdString();
  Port->LocalPort = EditLocalPort->text().toStdString();
  if (TPortBox::CurrentPortBox) TPortBox::CurrentPortBox->UpdateDisplay();
}

void TframePortSettingsTCPServ::StringGridAddressesClick(const QString& Text) {
  ComboBoxLocalIP->setEditText(Text);
  ApplySettings();
}

TPBTCPServ::TPBTCPServ() {
  SettingsFrame = framePortSettingsTCPServ;
  PageIndex = TInterfaceSheet::PageIndexTCPServ;
  SetPicture(QStringLiteral("44x12_TCP"));
  PanelHeight = TPortBox::DefaultPanelHeight;
  LangUpdate();
}

void TPBTCPServ::UpdateDisplay() {
  auto* P = dynamic_cast<TTCPServer*>(Port);
  if (!P) return;
  InfoLabel->setText(QString::fromStdString(P->LocalIP + " /" + P->LocalPort + " | "));
  InfoLabel->adjustSize();
  FilterLabel->setText(FilterText());
}

void TPBTCPServ::LangUpdate() {
  CaptionLabel->setText(uframeportsettingstcpserv::spbtcpserv.Q());
  CaptionLabel->adjustSize();
}

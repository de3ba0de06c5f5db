/*
 * Edits the local address a TCP server port uses and shows it in the port's box. The current
 * port's values are loaded into one group of address widgets, and each edit or click on a listed
 * address writes the whole group back. The frame looks up the current port on every load and
 * apply, and does nothing if there is none of the server type.
 */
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

TframePortSettingsTCPServ::TframePortSettingsTCPServ(QWidget* Owner) : TSettingsFrame(Owner) {
  namespace T = tframeportsettingstcpserv;
  setObjectName(QStringLiteral("framePortSettingsTCPServ"));
  BuildPortPanel(LUMATRA_FRAME_TEXTS(T), TPortBox::DefaultPanelHeight);
  int Y = FirstRowTop;
  Local = AddAddressRows(Y, "LabelOwn", T::LabelOwn, "Local", T::LabelLocalIP, T::LabelLocalPort,
                         [this] { ApplySettings(); });
  // These point to the widgets inside Local, so a text set through ComboBoxLocalIP is what
  // Local.Read later picks up.
  ComboBoxLocalIP = Local.IP;
  EditLocalPort = Local.Port;
  BindItems(ComboBoxLocalIP, T::ComboBoxLocalIPItems);
  StringGridAddresses = BuildAddressPanel("StringGridAddresses", T::LabelAddresses, T::ButtonRefresh,
                                          [this](const QString& Text) { StringGridAddressesClick(Text); });
}

TframePortSettingsTCPServ::~TframePortSettingsTCPServ() {
  if (framePortSettingsTCPServ == this) framePortSettingsTCPServ = nullptr;
}

void TframePortSettingsTCPServ::LoadFromPort() {
  TTCPServer* Port = CurrentPortAs<TTCPServer>();
  if (!Port) return;
  LoadEnabled(*Port);
  Local.Load(Port->LocalIP, Port->LocalPort);
  LoadFilter(*Port);
}

// The list comes from a static call, so it can be refreshed with no port selected.
void TframePortSettingsTCPServ::UpdateAdresses() { FillGrid(StringGridAddresses, TTCPServer::ListLocalAddresses()); }

void TframePortSettingsTCPServ::ApplySettings() {
  TTCPServer* Port = CurrentPortAs<TTCPServer>();
  if (!Port) return;
  Port->HideIndicator();
  Local.Read(Port->LocalIP, Port->LocalPort);
  if (TPortBox::CurrentPortBox) TPortBox::CurrentPortBox->UpdateDisplay();
}

void TframePortSettingsTCPServ::StringGridAddressesClick(const QString& Text) {
  // Set before ApplySettings, which reads the address back from this box.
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
  // Host "a" with port 5000 shows as "a /5000 | "; there is no remote part as in the connection's
  // box.
  SetInfoText(QString::fromStdString(P->LocalIP + " /" + P->LocalPort + " | "));
  FilterLabel->setText(FilterText());
}

void TPBTCPServ::LangUpdate() {
  CaptionLabel->setText(uframeportsettingstcpserv::spbtcpserv.Q());
  // The label is resized because the caption's length changes with the language.
  CaptionLabel->adjustSize();
}

/*
 * Lets the user edit a UDP port's own and remote address and shows both as one line in the port's
 * box. LoadFromPort copies the current port into the form; edits come back through ApplySettings,
 * which writes the whole form to the port and has the current box refresh its text. Both look the
 * port up anew on each call and do nothing when it is not a UDP port.
 */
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

TframePortSettingsUDPPort::TframePortSettingsUDPPort(QWidget* Owner) : TSettingsFrame(Owner) {
  namespace T = tframeportsettingsudpport;
  setObjectName(QStringLiteral("framePortSettingsUDPPort"));
  BuildPortPanel(LUMATRA_FRAME_TEXTS(T), TPortBox::DefaultPanelHeight);
  const auto Apply = [this] { ApplySettings(); };
  int Y = FirstRowTop;
  Local = AddAddressRows(Y, "LabelOwn", T::LabelOwn, "Local", T::LabelLocalIP, T::LabelLocalPort, Apply);
  Remote = AddAddressRows(Y, "LabelRemote", T::LabelRemote, "Client", T::LabelClientIP, T::LabelClientPort, Apply);
  // Shortcuts to widgets the two row groups already hold; loading and reading go through Local and
  // Remote.
  ComboBoxLocalIP = Local.IP;
  EditLocalPort = Local.Port;
  ComboBoxClientIP = Remote.IP;
  EditClientPort = Remote.Port;
  StringGridAddresses = BuildAddressPanel("StringGridAddresses", T::LabelAddresses, T::ButtonRefresh,
                                          [this](const QString& Text) { StringGridAddressesClick(Text); });
}

TframePortSettingsUDPPort::~TframePortSettingsUDPPort() {
  // Clears the global only if it still points here, so a frame published later stays reachable.
  if (framePortSettingsUDPPort == this) framePortSettingsUDPPort = nullptr;
}

void TframePortSettingsUDPPort::LoadFromPort() {
  TUDPPort* Port = CurrentPortAs<TUDPPort>();
  if (!Port) return;
  LoadEnabled(*Port);
  Local.Load(Port->LocalIP, Port->LocalPort);
  Remote.Load(Port->ClientIP, Port->ClientPort);
  LoadFilter(*Port);
}

void TframePortSettingsUDPPort::UpdateAdresses() { FillGrid(StringGridAddresses, TUDPPort::ListLocalAddresses()); }

void TframePortSettingsUDPPort::ApplySettings() {
  TUDPPort* Port = CurrentPortAs<TUDPPort>();
  if (!Port) return;
  Port->HideIndicator();
  Local.Read(Port->LocalIP, Port->LocalPort);
  Remote.Read(Port->ClientIP, Port->ClientPort);
  if (TPortBox::CurrentPortBox) TPortBox::CurrentPortBox->UpdateDisplay();
}

void TframePortSettingsUDPPort::StringGridAddressesClick(const QString& Text) {
  ComboBoxLocalIP->setEditText(Text);
  ApplySettings();
}

TPBUDP::TPBUDP() {
  // Copies the global, so the frame must exist before the first box is made.
  SettingsFrame = framePortSettingsUDPPort;
  PageIndex = TInterfaceSheet::PageIndexUDP;
  SetPicture(QStringLiteral("44x12_UDP"));
  PanelHeight = TPortBox::DefaultPanelHeight;
  LangUpdate();
}

void TPBUDP::UpdateDisplay() {
  // Port is set after construction; until then the cast gives null and the text stays as it is.
  auto* P = dynamic_cast<TUDPPort*>(Port);
  if (!P) return;
  // Own address A with port 5000 and remote B with 6000 give "A /5000 | B /6000 |".
  SetInfoText(
      QString::fromStdString(P->LocalIP + " /" + P->LocalPort + " | " + P->ClientIP + " /" + P->ClientPort + " |"));
  FilterLabel->setText(FilterText());
}

void TPBUDP::LangUpdate() {
  CaptionLabel->setText(uframeportsettingsudpport::spbudp.Q());
  CaptionLabel->adjustSize();
}

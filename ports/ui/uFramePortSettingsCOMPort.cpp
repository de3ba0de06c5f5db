/*
 * Lets the user edit a serial port's settings and shows a summary of them in the port's box.
 * LoadFromPort copies the current port into the widgets, and an edit or a click in the device list
 * copies them back through ApplySettings, which then refreshes the box. The lists with fixed
 * choices work by position: small tables translate between an item's index and the code stored in
 * the port. The box takes its frame from the global pointer when it is constructed, so the frame
 * has to exist by then.
 */
#include "ports/ui/uFramePortSettingsCOMPort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>

#include "ports/uComPort.h"
#include "ports/uSerialDevices.h"
#include "ports/ui/uInterfaceSheet.h"
#include "ports/ui/uInterfaceTexts.h"

TframePortSettingsCOMPort* framePortSettingsCOMPort = nullptr;

namespace {

// The order must match the texts added in FillParity, because only the index links the two: 'O' is
// at index 2, and so is the text for odd.
constexpr char ParityLetters[] = {'N', 'E', 'O', 'M', 'S'};
constexpr int DatabitValues[] = {7, 8};
// The index and the code differ here: code 2 is at index 1, and code 1 has no item, so
// StopbitIndex(1) gives -1.
constexpr int StopbitCodes[] = {0, 2};

template <class T, class V, size_t N>
int IndexOf(const T (&List)[N], V Value) {
  for (size_t I = 0; I < N; ++I)
    if (List[I] == Value) return int(I);
  return -1;
}

void FillParity(QComboBox* Box) {
  namespace S = uframeportsettingscomport;
  // Clearing also drops the current choice, so a caller that wants to keep it must save the index
  // first.
  Box->clear();
  for (const TResString* T : {&S::sintfparnone, &S::sintfpareven, &S::sintfparodd, &S::sintfparmark, &S::sintfparspace})
    Box->addItem(T->Q());
}

}  // namespace

int TframePortSettingsCOMPort::DatabitIndex(int Databits) { return IndexOf(DatabitValues, Databits); }
int TframePortSettingsCOMPort::ParityIndex(char Letter) { return IndexOf(ParityLetters, Letter); }
int TframePortSettingsCOMPort::StopbitIndex(int Code) { return IndexOf(StopbitCodes, Code); }
// The three reverse lookups do not check their index; callers must rule out -1 first, as
// ApplySettings does. Index 1 gives 8 data bits.
int TframePortSettingsCOMPort::DatabitOfIndex(int Index) { return DatabitValues[Index]; }
char TframePortSettingsCOMPort::ParityOfIndex(int Index) { return ParityLetters[Index]; }
int TframePortSettingsCOMPort::StopbitOfIndex(int Index) { return StopbitCodes[Index]; }

TframePortSettingsCOMPort::TframePortSettingsCOMPort(QWidget* Owner) : TSettingsFrame(Owner) {
  namespace T = tframeportsettingscomport;
  setObjectName(QStringLiteral("framePortSettingsCOMPort"));
  BuildPortPanel(LUMATRA_FRAME_TEXTS(T), TPortBox::DefaultPanelHeight);
  ComboBoxPort = NewEditCombo(PortPanel, "ComboBoxPort");
  for (const std::string& Name : DefaultSerialDevices()) ComboBoxPort->addItem(QString::fromStdString(Name));
  ComboBoxBaudrate = NewEditCombo(PortPanel, "ComboBoxBaudrate");
  BindItems(ComboBoxBaudrate, T::ComboBoxBaudrateItems);
  ComboBoxDatenbit = NewListCombo(PortPanel, "ComboBoxDatenbit");
  BindItems(ComboBoxDatenbit, T::ComboBoxDatenbitItems);
  ComboBoxParity = NewListCombo(PortPanel, "ComboBoxParity");
  FillParity(ComboBoxParity);
  ComboBoxStoppbit = NewListCombo(PortPanel, "ComboBoxStoppbit");
  BindItems(ComboBoxStoppbit, T::ComboBoxStoppbitItems);
  int Y = FirstRowTop;
  AddRow("LabelPort", T::LabelPort, ComboBoxPort, Y);
  // Y moves down before each further row, so the fifth row sits four row heights below the first.
  AddRow("LabelBaudrate", T::LabelBaudrate, ComboBoxBaudrate, Y += RowHeight);
  AddRow("LabelDatenbit", T::LabelDatenbit, ComboBoxDatenbit, Y += RowHeight);
  AddRow("LabelParity", T::LabelParity, ComboBoxParity, Y += RowHeight);
  AddRow("LabelStoppbit", T::LabelStoppbit, ComboBoxStoppbit, Y += RowHeight);
  // Connected only after the lists are filled, so that filling them cannot start ApplySettings.
  for (QComboBox* Box : {ComboBoxPort, ComboBoxBaudrate, ComboBoxDatenbit, ComboBoxParity, ComboBoxStoppbit})
    OnEdited(Box, [this] { ApplySettings(); });
  StringGridPorts = BuildAddressPanel("StringGridPorts", T::LabelAddresses, T::ButtonRefresh,
                                      [this](const QString& Text) { StringGridPortsClick(Text); });
}

TframePortSettingsCOMPort::~TframePortSettingsCOMPort() {
  // Cleared only if it still points here, so destroying one frame does not unhook another that has
  // taken its place.
  if (framePortSettingsCOMPort == this) framePortSettingsCOMPort = nullptr;
}

void TframePortSettingsCOMPort::LoadFromPort() {
  TComPort* Port = CurrentPortAs<TComPort>();
  if (!Port) return;
  LoadEnabled(*Port);
  {
    // Without the blockers, setting the first box could start ApplySettings while the others still
    // show the previous port, and its baud rate or parity would be written into this one.
    const QSignalBlocker Q1(ComboBoxPort), Q2(ComboBoxBaudrate), Q3(ComboBoxDatenbit), Q4(ComboBoxParity),
        Q5(ComboBoxStoppbit);
    ComboBoxPort->setEditText(QString::fromStdString(Port->PortName));
    ComboBoxBaudrate->setEditText(QString::number(Port->Baudrate));
    // A value outside a list shows as no choice, so applying leaves it.
    ComboBoxDatenbit->setCurrentIndex(DatabitIndex(Port->Databits));
    ComboBoxParity->setCurrentIndex(ParityIndex(Port->Parity));
    ComboBoxStoppbit->setCurrentIndex(StopbitIndex(Port->Stopbits));
  }
  LoadFilter(*Port);
}

void TframePortSettingsCOMPort::LangUpdate() {
  const QSignalBlocker Quiet(ComboBoxParity);
  // Read before the refill, which loses it. Qt selects the first item when a list that was empty
  // gets one, so even "no choice" (-1) has to be put back.
  const int Index = ComboBoxParity->currentIndex();
  FillParity(ComboBoxParity);
  ComboBoxParity->setCurrentIndex(Index);
}

void TframePortSettingsCOMPort::UpdateAdresses() { FillGrid(StringGridPorts, TComPort::ListDevices()); }

void TframePortSettingsCOMPort::ApplySettings() {
  TComPort* Port = CurrentPortAs<TComPort>();
  if (!Port) return;
  Port->HideIndicator();
  Port->PortName = ComboBoxPort->currentText().toStdString();
  IntRule(ComboBoxBaudrate, Port->Baudrate);
  // The guards keep a port's unlisted value: 5 data bits load as index -1, and applying another
  // field leaves the 5 in place.
  if (ComboBoxDatenbit->currentIndex() >= 0) Port->Databits = DatabitOfIndex(ComboBoxDatenbit->currentIndex());
  if (ComboBoxParity->currentIndex() >= 0) Port->Parity = ParityOfIndex(ComboBoxParity->currentIndex());
  if (ComboBoxStoppbit->currentIndex() >= 0) Port->Stopbits = StopbitOfIndex(ComboBoxStoppbit->currentIndex());
  if (TPortBox::CurrentPortBox) TPortBox::CurrentPortBox->UpdateDisplay();
}

void TframePortSettingsCOMPort::StringGridPortsClick(const QString& Text) {
  if (Text == QLatin1String("-")) return;
  ComboBoxPort->setEditText(Text);
  // Applied explicitly, so storing the name does not depend on the text change being reported as
  // an edit.
  ApplySettings();
}

// ---------------------------------------------------------------- box

TPBCom::TPBCom() {
  SettingsFrame = framePortSettingsCOMPort;
  PageIndex = TInterfaceSheet::PageIndexCom;
  SetPicture(QStringLiteral("44x12_COM"));
  PanelHeight = TPortBox::DefaultPanelHeight;
  LangUpdate();
}

void TPBCom::UpdateDisplay() {
  // With no port, or one of another type, the cast gives null and the old text stays.
  auto* P = dynamic_cast<TComPort*>(Port);
  if (!P) return;
  // A port named "COM3" at 9600 baud shows as "COM3 | 9600 |".
  SetInfoText(QString::fromStdString(P->PortName) + QStringLiteral(" | ") + QString::number(P->Baudrate) +
              QStringLiteral(" |"));
  FilterLabel->setText(FilterText());
}

void TPBCom::LangUpdate() {
  CaptionLabel->setText(uframeportsettingscomport::spbseriell.Q());
  CaptionLabel->adjustSize();
}

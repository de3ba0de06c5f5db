/*
 * Connects the web visualisation port to the interface page through a settings frame and a port
 * box. LoadFromPort copies the port's values into the fields; an edit runs ApplySettings, which
 * writes them all back and refreshes the current box. Times are milliseconds in the port and
 * seconds in the fields. RegisterWebVisuInterface hands the page the factories for both.
 */
#include "webvisu/uFramePortSettingsWebVisu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "ports/ui/uInterfaceSheet.h"
#include "webvisu/uWebVisuPort.h"

TframePortSettingsWebVisu* framePortSettingsWebVisu = nullptr;

namespace {

// Null both when no port is current and when it is of another kind, so callers must check.
TWebVisuPort* ThePort() { return dynamic_cast<TWebVisuPort*>(TSettingsFrame::CurrentPort()); }

// The typed seconds into the port's milliseconds; the field then shows
// what was stored.
int ApplySeconds(QLineEdit* Edit, double Min, double Max) {
  std::string Shown;
  const int Ms = TWebVisuPort::SecondsFieldToMs(Edit->text().toStdString(), Min, Max, Shown);
  const QString Text = QString::fromStdString(Shown);
  // Setting the text moves the cursor to the end, so a field that already shows the stored value
  // is left alone.
  if (Edit->text() != Text) {
    const QSignalBlocker Quiet(Edit);
    Edit->setText(Text);
  }
  return Ms;
}

}  // namespace

TframePortSettingsWebVisu::TframePortSettingsWebVisu(QWidget* Owner) : TSettingsFrame(Owner) {
  namespace T = tframeportsettingswebvisu;
  setObjectName(QStringLiteral("framePortSettingsWebVisu"));
  PortPanel = new TPanel(this, "WebVisuPanel", PanelColor);
  PortPanel->setGeometry(8, 0, 240, PanelHeight);
  AddLabel(PortPanel, "LabelTitle", T::LabelTitle, 8, 6, true);
  CheckBoxEnabled = new QCheckBox(PortPanel);
  CheckBoxEnabled->setObjectName(QStringLiteral("CheckBoxEnabled"));
  CheckBoxEnabled->setGeometry(212, 6, 22, 22);
  CheckBoxEnabled->setChecked(true);
  // Qt emits clicked for the user's clicks but not for setChecked, so setting the box from code
  // does not run the handler.
  connect(CheckBoxEnabled, &QCheckBox::clicked, this, [this] { CheckBoxEnabledChange(CheckBoxEnabled); });

  int Y = FirstRowTop;
  Local = AddAddressRows(Y, "LabelOwn", T::LabelOwn, "Local", T::LabelLocalIP, T::LabelLocalPort,
                         [this] { ApplySettings(); });
  ComboBoxLocalIP = Local.IP;
  EditLocalPort = Local.Port;
  BindItems(ComboBoxLocalIP, T::ComboBoxLocalIPItems);
  EditUpdateRate = new QLineEdit(PortPanel);
  EditUpdateRate->setObjectName(QStringLiteral("EditUpdateRate"));
  EditUpdateTimeout = new QLineEdit(PortPanel);
  EditUpdateTimeout->setObjectName(QStringLiteral("EditUpdateTimeout"));

  AddLabel(PortPanel, "LabelUpdate", T::LabelUpdate, 8, Y += 8, true);
  AddRow("LabelUpdateRate", T::LabelUpdateRate, EditUpdateRate, Y += GroupHeight);
  EditUpdateRate->resize(88, 22);
  // Uses Y unchanged, which puts the unit beside the field of the row just added.
  AddLabel(PortPanel, "LabelSec1", T::LabelSec1, 192, Y);
  AddRow("LabelUpdateTimeout", T::LabelUpdateTimeout, EditUpdateTimeout, Y += RowHeight);
  EditUpdateTimeout->resize(88, 22);
  AddLabel(PortPanel, "LabelSec2", T::LabelSec2, 192, Y);

  for (QLineEdit* E : {EditUpdateRate, EditUpdateTimeout}) OnEdited(E, [this] { ApplySettings(); });
}

TframePortSettingsWebVisu::~TframePortSettingsWebVisu() {
  // A newer frame may already have taken the global; only this frame's own entry is cleared.
  if (framePortSettingsWebVisu == this) framePortSettingsWebVisu = nullptr;
}

void TframePortSettingsWebVisu::LoadFromPort() {
  TWebVisuPort* Port = ThePort();
  if (!Port) return;
  LoadEnabled(*Port);
  Local.Load(Port->IP, Port->Port);
  // Silences both fields while they are filled, so loading cannot run ApplySettings with one field
  // still holding its old text.
  const QSignalBlocker Q1(EditUpdateRate), Q2(EditUpdateTimeout);
  EditUpdateRate->setText(QString::fromStdString(TWebVisuPort::MsToSecondsField(Port->Refresh)));
  EditUpdateTimeout->setText(QString::fromStdString(TWebVisuPort::MsToSecondsField(Port->AjaxTimeout)));
}

void TframePortSettingsWebVisu::ApplySettings() {
  TWebVisuPort* Port = ThePort();
  if (!Port) return;
  Port->HideIndicator();
  Local.Read(Port->IP, Port->Port);
  // Dividing by 1000.0 keeps fractions: a bound of 500 ms becomes 0.5 s, where integer division
  // would give 0.
  Port->Refresh = ApplySeconds(EditUpdateRate, TWebVisuPort::MinRefresh / 1000.0, TWebVisuPort::MaxRefresh / 1000.0);
  Port->AjaxTimeout =
      ApplySeconds(EditUpdateTimeout, TWebVisuPort::MinAjaxTimeout / 1000.0, TWebVisuPort::MaxAjaxTimeout / 1000.0);
  if (TPortBox::CurrentPortBox) TPortBox::CurrentPortBox->UpdateDisplay();
}

TPBWebVisu::TPBWebVisu() {
  // Copies the pointer as it is now, so the frame has to be built before the box.
  SettingsFrame = framePortSettingsWebVisu;
  PageIndex = TInterfaceSheet::PageIndexWebVisu;
  SetPicture(QStringLiteral("44x12_Web"));
  PanelHeight = TframePortSettingsWebVisu::PanelHeight;
  FilterLabel->clear();
  LangUpdate();
}

void TPBWebVisu::UpdateDisplay() {
  auto* P = dynamic_cast<TWebVisuPort*>(Port);
  if (!P) return;
  SetInfoText(QString::fromStdString(P->IP + " /" + P->Port + " | "));
}

void TPBWebVisu::LangUpdate() {
  CaptionLabel->setText(uframeportsettingswebvisu::spbwebvisu.Q());
  CaptionLabel->adjustSize();
}

void RegisterWebVisuInterface() {
  // A static's initialiser runs on the first call only, so later calls register nothing twice.
  static const bool Registered = [] {
    RegisterSettingsFrame(TInterfaceSheet::PageIndexWebVisu, [](TInterfaceSheet* Owner) -> TSettingsFrame* {
      framePortSettingsWebVisu = new TframePortSettingsWebVisu(Owner);
      return framePortSettingsWebVisu;
    });
    // Returns null for ports of other kinds, so a box is made for web visualisation ports only.
    RegisterPortBoxKind(
        [](TLXPort& Port) -> TPortBox* { return dynamic_cast<TWebVisuPort*>(&Port) ? new TPBWebVisu() : nullptr; });
    return true;
  }();
  (void)Registered;
}

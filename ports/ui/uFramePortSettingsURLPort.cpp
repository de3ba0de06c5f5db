/*
 * Edits the address, time-out and login of a URL port and shows the address in the port's box.
 * LoadFromPort fills the fields with their signals blocked; an edit in one of them runs
 * ApplySettings, which writes them all back to the current port and refreshes the current box.
 * Both leave everything alone when the current port is of another kind.
 */
#include "ports/ui/uFramePortSettingsURLPort.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "ports/uURLPort.h"
#include "ports/ui/uInterfaceSheet.h"
#include "ports/ui/uInterfaceTexts.h"

TframePortSettingsURLPort* framePortSettingsURLPort = nullptr;

namespace {

QLineEdit* NewEdit(QWidget* Parent, const char* Name) {
  auto* E = new QLineEdit(Parent);
  E->setObjectName(QString::fromLatin1(Name));
  return E;
}

}  // namespace

TframePortSettingsURLPort::TframePortSettingsURLPort(QWidget* Owner) : TSettingsFrame(Owner) {
  namespace T = tframeportsettingsurlport;
  setObjectName(QStringLiteral("framePortSettingsURLPort"));
  BuildPortPanel(LUMATRA_FRAME_TEXTS(T), TPortBox::DefaultPanelHeight);
  EditBoxURL = NewEdit(PortPanel, "EditBoxURL");
  ComboBoxTimeout = NewEditCombo(PortPanel, "ComboBoxTimeout");
  BindItems(ComboBoxTimeout, T::ComboBoxTimeoutItems);
  EditBoxUser = NewEdit(PortPanel, "EditBoxUser");
  EditBoxPasswort = NewEdit(PortPanel, "EditBoxPasswort");
  EditBoxPasswort->setEchoMode(QLineEdit::Password);
  int Y = FirstRowTop;
  // Y walks down the panel inside the argument lists, so the order of these calls is the order on
  // screen: the time-out sits one RowHeight below the URL, the password three RowHeight plus one
  // GroupHeight below it.
  AddRow("LabelURL", T::LabelURL, EditBoxURL, Y);
  AddRow("LabelTimeout", T::LabelTimeout, ComboBoxTimeout, Y += RowHeight);
  ComboBoxTimeout->resize(104, 22);
  // Same Y as the time-out row, so the unit stands beside its box.
  AddLabel(PortPanel, "LabelMs", T::LabelMs, 204, Y);
  AddLabel(PortPanel, "LabelLogin", T::LabelLogin, 8, Y += RowHeight, true);
  AddRow("LabelUser", T::LabelUser, EditBoxUser, Y += GroupHeight);
  AddRow("LabelPasswort", T::LabelPasswort, EditBoxPasswort, Y += RowHeight);
  OnEdited(EditBoxURL, [this] { ApplySettings(); });
  OnEdited(ComboBoxTimeout, [this] { ApplySettings(); });
  OnEdited(EditBoxUser, [this] { ApplySettings(); });
  OnEdited(EditBoxPasswort, [this] { ApplySettings(); });
}

TframePortSettingsURLPort::~TframePortSettingsURLPort() {
  if (framePortSettingsURLPort == this) framePortSettingsURLPort = nullptr;
}

void TframePortSettingsURLPort::LoadFromPort() {
  TURLPort* Port = CurrentPortAs<TURLPort>();
  if (!Port) return;
  LoadEnabled(*Port);
  {
    // Without the blockers, filling one field could run ApplySettings while the later fields still
    // show the former port, and write those old values into this one. The inner scope ends the
    // blocking before the filter is loaded.
    const QSignalBlocker Q1(EditBoxURL), Q2(ComboBoxTimeout), Q3(EditBoxUser), Q4(EditBoxPasswort);
    EditBoxURL->setText(QString::fromStdString(Port->URL));
    ComboBoxTimeout->setEditText(QString::number(Port->Timeout));
    EditBoxUser->setText(QString::fromStdString(Port->UserName));
    EditBoxPasswort->setText(QString::fromStdString(Port->Password));
  }
  LoadFilter(*Port);
}

void TframePortSettingsURLPort::ApplySettings() {
  TURLPort* Port = CurrentPortAs<TURLPort>();
  if (!Port) return;
  Port->HideIndicator();
  Port->URL = EditBoxURL->text().toStdString();
  IntRule(ComboBoxTimeout, Port->Timeout);
  Port->UserName = EditBoxUser->text().toStdString();
  Port->Password = EditBoxPasswort->text().toStdString();
  if (TPortBox::CurrentPortBox) TPortBox::CurrentPortBox->UpdateDisplay();
}

TPBURL::TPBURL() {
  // Taken once here, so the frame has to be built before the box.
  SettingsFrame = framePortSettingsURLPort;
  PageIndex = TInterfaceSheet::PageIndexURL;
  SetPicture(QStringLiteral("44x12_URL"));
  PanelHeight = TPortBox::DefaultPanelHeight;
  LangUpdate();
}

void TPBURL::UpdateDisplay() {
  auto* P = dynamic_cast<TURLPort*>(Port);
  if (!P) return;
  // Only the address is shown; user name and password stay out of the box.
  SetInfoText(QString::fromStdString(P->URL));
  FilterLabel->setText(FilterText());
}

void TPBURL::LangUpdate() {
  CaptionLabel->setText(uframeportsettingsurlport::spburl.Q());
  CaptionLabel->adjustSize();
}

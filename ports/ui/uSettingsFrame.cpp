/*
 * Builds the controls that the port settings frames share and writes each finished edit into the
 * port of the current box. A derived frame calls BuildPortPanel first, since the loaders and the
 * row helpers use the controls it creates, and may then add an address panel that follows the port
 * panel's height. Handlers ask CurrentPort() at the moment of the edit, so one frame can serve
 * many boxes in turn. Loading blocks the signals of the controls it fills, so that showing a port
 * does not count as editing it.
 */
#include "ports/ui/uSettingsFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>
#include <climits>

#include "core/uConvert.h"
#include "core/uResString.h"
#include "ports/uLXPorts.h"
#include "ports/ui/uInterfaceSheet.h"
#include "ports/ui/uPortBox.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uLangBind.h"
#include "widgets/uShape.h"

TPanel::TPanel(QWidget* Parent, const char* Name, TColor Color) : QWidget(Parent) {
  setObjectName(QString::fromLatin1(Name));
  setAutoFillBackground(true);
  QPalette Pal = palette();
  Pal.setColor(QPalette::Window, TColorToQColor(Color));
  setPalette(Pal);
}

void TPanel::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  if (OnResize) OnResize();
}

// The validator knows digits only, while the resting text carries a leading '#'. Qt lets setText
// store such a text, but does not report editingFinished for it, which is why OnEnter takes the
// '#' off before the user types.
TFilterEdit::TFilterEdit(QWidget* Parent, const char* Name) : QLineEdit(Parent) {
  setObjectName(QString::fromLatin1(Name));
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Pasted text passes the same check as typed text.
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

void TFilterEdit::focusInEvent(QFocusEvent* Event) {
  QLineEdit::focusInEvent(Event);
  if (OnEnter) OnEnter();
}

// The base class goes first because it emits editingFinished, which needs a text the validator
// accepts. With 1200 typed, the editing-done handler stores 999 and shows "999", then OnExit turns
// it into "#999". The other way round the '#' would keep the signal from firing and the edit would
// be lost.
void TFilterEdit::focusOutEvent(QFocusEvent* Event) {
  QLineEdit::focusOutEvent(Event);
  if (OnExit) OnExit();
}

void TFilterEdit::keyPressEvent(QKeyEvent* Event) {
  const QString T = Event->text();
  const bool Shortcut = Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  // A printable non-digit is swallowed here and accepted, so it does not travel on to the parent.
  // Control characters such as Backspace are not printable and reach the base, as do shortcuts
  // like Ctrl+C.
  if (!Shortcut && T.size() == 1 && T[0].isPrint() && !TSettingsFrame::EditFilterKeyPress(T[0])) {
    Event->accept();
    return;
  }
  QLineEdit::keyPressEvent(Event);
}

// ---------------------------------------------------------------- frame

TSettingsFrame::TSettingsFrame(QWidget* Owner) : QWidget(Owner) { SettingsFrameList.push_back(this); }

// Leaves the list so that the loops over all frames cannot reach a freed one.
TSettingsFrame::~TSettingsFrame() { std::erase(SettingsFrameList, this); }

void TSettingsFrame::LangUpdateAll() {
  for (TSettingsFrame* F : SettingsFrameList) {
    F->LangUpdate();
    // New texts can be wider, so the fit has to follow the language change.
    F->FitPortPanel();
  }
}

void TSettingsFrame::UpdateAdressesAll() {
  for (TSettingsFrame* F : SettingsFrameList) F->UpdateAdresses();
}

TLXPort* TSettingsFrame::CurrentPort() { return TPortBox::CurrentPortBox ? TPortBox::CurrentPortBox->Port : nullptr; }

// The tick is the reverse of what the port stores: ticked means Disabled is false.
void TSettingsFrame::CheckBoxEnabledChange(QCheckBox* Sender) {
  TLXPort* Port = CurrentPort();
  if (!Port) return;
  Port->SetDisabled(!Sender->isChecked());
  if (InterfaceSheet) InterfaceSheet->SetPortPropertiesEnabledDisabled(Sender->isChecked(), Sender);
}

// Runs on a user's click and also from LoadFilter, to bring the panel to the right height. With
// the default 270 the panel is 344 high while the filter is on, and its resize takes the address
// panel along. Without a current port neither the port nor the panel changes.
void TSettingsFrame::CheckBoxFilterChange(QCheckBox* Sender) {
  TLXPort* Port = CurrentPort();
  if (!Port) return;
  Port->SetFilterActive(Sender->isChecked());
  const int H = TPortBox::CurrentPortBox->PanelHeight;
  if (QWidget* Panel = Sender->parentWidget())
    Panel->resize(Panel->width(), Sender->isChecked() ? H + FilterRowsHeight : H);
  TPortBox::CurrentPortBox->UpdateDisplay();
}

void TSettingsFrame::EditFilterEnter(QLineEdit* Sender) {
  const QString T = Sender->text();
  if (T.startsWith(QLatin1Char('#'))) Sender->setText(T.mid(1));
}

bool TSettingsFrame::EditFilterKeyPress(QChar Key) {
  return (Key >= QLatin1Char('0') && Key <= QLatin1Char('9')) || Key == QChar(8);
}

// Text that is no number gives 1, as does "0"; "50" stays 50 and "1200" becomes 999.
int TSettingsFrame::FilterBound(const QString& Text) {
  bool OK = false;
  int V = StrToIntCheck(Text.toStdString(), OK);
  // No bound below 1: the file could not read a negative one back.
  if (!OK || V < 1) V = 1;
  return std::min(V, 999);
}

void TSettingsFrame::EditFilterExit(QLineEdit* Sender) {
  Sender->setText(QLatin1Char('#') + QString::number(FilterBound(Sender->text())));
}

// The field is rewritten with the bound actually stored, so text and port agree. setText does not
// emit editingFinished, so this does not call itself.
void TSettingsFrame::EditFilterAEditingDone() {
  const int V = FilterBound(EditFilterA->text());
  EditFilterA->setText(QString::number(V));
  TLXPort* Port = CurrentPort();
  if (!Port) return;
  Port->SetFilterMin(V);
  TPortBox::CurrentPortBox->UpdateDisplay();
}

void TSettingsFrame::EditFilterBEditingDone() {
  const int V = FilterBound(EditFilterB->text());
  EditFilterB->setText(QString::number(V));
  TLXPort* Port = CurrentPort();
  if (!Port) return;
  Port->SetFilterMax(V);
  TPortBox::CurrentPortBox->UpdateDisplay();
}

// The width is the one LangBindLabel leaves; only the height is fixed, to match the 22 pixels of
// the controls beside it. A label that is too wide for the panel is dealt with in FitPortPanel.
QLabel* TSettingsFrame::AddLabel(QWidget* Parent, const char* Name, const TResString& Text, int X, int Y, bool Bold) {
  auto* L = new QLabel(Parent);
  L->setObjectName(QString::fromLatin1(Name));
  if (Bold) {
    QFont F = L->font();
    F.setBold(true);
    L->setFont(F);
  }
  L->move(X, Y);
  LangBindLabel(L, Text);
  L->resize(L->width(), 22);
  return L;
}

void TSettingsFrame::AddRow(const char* LabelName, const TResString& Caption, QWidget* Control, int Y) {
  AddLabel(PortPanel, LabelName, Caption, 8, Y);
  Control->setGeometry(96, Y, 136, 22);
}

// PanelHeight should equal the PanelHeight of the boxes that use this frame, because
// CheckBoxFilterChange sizes the panel from the box while the filter controls are placed from this
// argument. With 270 the line is at 230, the filter title at 236 and the range rows at 274 and
// 310. Both rows lie below the short panel, which clips them, and fit into the 344 of the tall
// one, so nothing has to be hidden or shown.
void TSettingsFrame::BuildPortPanel(const TFrameTexts& T, int PanelHeight) {
  PortPanel = new TPanel(this, "PortPanel", PanelColor);
  PortPanel->setGeometry(8, 0, 240, PanelHeight);
  AddLabel(PortPanel, "LabelTitle", T.Title, 8, 6, true);
  CheckBoxEnabled = new QCheckBox(PortPanel);
  CheckBoxEnabled->setObjectName(QStringLiteral("CheckBoxEnabled"));
  CheckBoxEnabled->setGeometry(212, 6, 22, 22);
  CheckBoxEnabled->setChecked(true);
  connect(CheckBoxEnabled, &QCheckBox::clicked, this, [this] { CheckBoxEnabledChange(CheckBoxEnabled); });

  // The channel filter: its title line stands at the bottom of the short
  // panel, the two range rows only in the taller one.
  auto* Line = new TShape(PortPanel);
  Line->setObjectName(QStringLiteral("ShapeFilterLine"));
  Line->SetBrushColor(clGray);
  Line->SetPenColor(clGray);
  Line->setGeometry(8, PanelHeight - 40, 224, 1);
  const int FilterTop = PanelHeight - 34;
  AddLabel(PortPanel, "LabelFilter", T.Filter, 8, FilterTop, true);
  CheckBoxFilter = new QCheckBox(PortPanel);
  CheckBoxFilter->setObjectName(QStringLiteral("CheckBoxFilter"));
  CheckBoxFilter->setGeometry(140, FilterTop, 92, 22);
  LangBindText(CheckBoxFilter, T.FilterActive);
  connect(CheckBoxFilter, &QCheckBox::clicked, this, [this] { CheckBoxFilterChange(CheckBoxFilter); });

  const int Row1 = PanelHeight + 4, Row2 = PanelHeight + 40;
  AddLabel(PortPanel, "LabelRange1", T.Range1, 8, Row1);
  AddLabel(PortPanel, "LabelFrom1", T.From1, 108, Row1);
  AddLabel(PortPanel, "LabelTo1", T.To1, 154, Row1);
  AddLabel(PortPanel, "LabelUntil1", T.Until1, 188, Row1);
  AddLabel(PortPanel, "LabelRange2", T.Range2, 8, Row2);
  EditFilterA = new TFilterEdit(PortPanel, "EditFilterA");
  EditFilterA->setGeometry(100, Row2, 48, 22);
  AddLabel(PortPanel, "LabelTo2", T.To2, 154, Row2);
  EditFilterB = new TFilterEdit(PortPanel, "EditFilterB");
  EditFilterB->setGeometry(184, Row2, 48, 22);
  for (TFilterEdit* E : {EditFilterA, EditFilterB}) {
    E->OnEnter = [E] { EditFilterEnter(E); };
    E->OnExit = [E] { EditFilterExit(E); };
  }
  connect(EditFilterA, &QLineEdit::editingFinished, this, [this] { EditFilterAEditingDone(); });
  connect(EditFilterB, &QLineEdit::editingFinished, this, [this] { EditFilterBEditingDone(); });
  PortPanel->OnResize = [this] { PortPanelResize(); };
}

// Choose is copied into the click handler and gets the text of the clicked cell. Call this after
// BuildPortPanel, or the panel keeps its own height of 312 until the port panel is next resized.
QTableWidget* TSettingsFrame::BuildAddressPanel(const char* GridName, const TResString& Title,
                                                const TResString& Refresh, std::function<void(const QString&)> Choose) {
  PanelAddresses = new TPanel(this, "PanelAddresses", PanelColor);
  PanelAddresses->setGeometry(264, 0, 232, 312);
  AddLabel(PanelAddresses, "LabelAddresses", Title, 8, 6, true);
  auto* Grid = new QTableWidget(0, 1, PanelAddresses);
  Grid->setObjectName(QString::fromLatin1(GridName));
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setDefaultSectionSize(240);
  Grid->verticalHeader()->setDefaultSectionSize(22);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  ButtonRefresh = new QPushButton(PanelAddresses);
  ButtonRefresh->setObjectName(QStringLiteral("ButtonRefresh"));
  LangBindText(ButtonRefresh, Refresh);
  connect(ButtonRefresh, &QPushButton::clicked, this, [this] { UpdateAdresses(); });
  connect(Grid, &QTableWidget::cellClicked, this, [Grid, Choose](int Row, int Column) {
    if (Column != 0 || Row < 0 || Row >= Grid->rowCount()) return;
    if (QTableWidgetItem* Item = Grid->item(Row, 0)) Choose(Item->text());
  });
  // The grid takes what the title and the button leave: at a height of 312 it gets 312 - 70 = 242
  // and the button starts at 278. A very low panel still keeps one row of 22.
  PanelAddresses->OnResize = [this, Grid] {
    const int H = PanelAddresses->height();
    Grid->setGeometry(8, 30, 216, std::max(22, H - 30 - 40));
    ButtonRefresh->setGeometry(8, H - 34, 120, 26);
  };
  // A panel not yet shown gets its resize event only later, so the first layout is done by hand.
  PanelAddresses->OnResize();
  PortPanelResize();
  return Grid;
}

// Measures each direct label by the larger of its width and its size hint. A label at x 154 that
// needs 90 gives 154 + 90 + 8 = 252, so a panel of 240 grows by 12 and the address panel moves
// from 264 to 276. The panel does not shrink again when texts get shorter. isHidden is asked
// rather than isVisible because BoxClick loads the frame before it shows the notebook, when its
// labels are not visible yet but not hidden either.
void TSettingsFrame::FitPortPanel() {
  if (!PortPanel) return;
  constexpr int Gap = 8;
  int Right = PortPanel->width();
  for (const QLabel* L : PortPanel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
    if (!L->isHidden() && !L->text().isEmpty())
      Right = std::max(Right, L->x() + std::max(L->width(), L->sizeHint().width()) + Gap);
  const int Grow = Right - PortPanel->width();
  if (Grow <= 0) return;
  PortPanel->resize(Right, PortPanel->height());
  if (PanelAddresses) PanelAddresses->move(PanelAddresses->x() + Grow, PanelAddresses->y());
}

void TSettingsFrame::PortPanelResize() {
  if (PanelAddresses && PortPanel) PanelAddresses->resize(PanelAddresses->width(), PortPanel->height());
}

// The grid owns its items: setItem frees the one it replaces, and a smaller row count frees those
// cut off.
void TSettingsFrame::FillGrid(QTableWidget* Grid, const std::vector<std::string>& Rows) {
  Grid->setRowCount(int(Rows.size()));
  for (size_t I = 0; I < Rows.size(); ++I)
    Grid->setItem(int(I), 0, new QTableWidgetItem(QString::fromStdString(Rows[I])));
}

void TSettingsFrame::LoadEnabled(const TLXPort& Port) {
  {
    const QSignalBlocker Quiet(CheckBoxEnabled);
    CheckBoxEnabled->setChecked(!Port.GetDisabled());
  }
  // The blocked signal did not run the handler, so the dependent controls are updated here.
  if (InterfaceSheet) InterfaceSheet->SetPortPropertiesEnabledDisabled(!Port.GetDisabled(), CheckBoxEnabled);
}

// Port has to be the port of the current box: CheckBoxFilterChange writes the tick back through
// CurrentPort(), which then changes nothing. The bounds are shown in their resting form, so 50
// appears as "#50".
void TSettingsFrame::LoadFilter(const TLXPort& Port) {
  {
    const QSignalBlocker Quiet(CheckBoxFilter);
    CheckBoxFilter->setChecked(Port.GetFilterActive());
  }
  CheckBoxFilterChange(CheckBoxFilter);
  const QSignalBlocker QuietA(EditFilterA), QuietB(EditFilterB);
  EditFilterA->setText(QLatin1Char('#') + QString::number(Port.GetFilterMin()));
  EditFilterB->setText(QLatin1Char('#') + QString::number(Port.GetFilterMax()));
}

void TSettingsFrame::OnEdited(QLineEdit* Edit, std::function<void()> Apply) {
  connect(Edit, &QLineEdit::editingFinished, this, Apply);
}

// Picking an entry emits activated, typing ends in editingFinished of the inner edit, so both are
// needed. One change can raise both signals, so Apply has to bear being run twice. The box must be
// editable before this call, as lineEdit() is null otherwise and typed text would go unnoticed.
void TSettingsFrame::OnEdited(QComboBox* Box, std::function<void()> Apply) {
  connect(Box, &QComboBox::activated, this, Apply);
  if (Box->lineEdit()) connect(Box->lineEdit(), &QLineEdit::editingFinished, this, Apply);
}

// With Y at 34 the title stands at 34, the address row at 58 and the port row at 86; Y comes back
// as 114, ready for the next group.
TSettingsFrame::TAddressRows TSettingsFrame::AddAddressRows(int& Y, const char* TitleName, const TResString& Title,
                                                            const char* Side, const TResString& IPCaption,
                                                            const TResString& PortCaption,
                                                            const std::function<void()>& Apply) {
  const std::string S(Side);
  TAddressRows Rows;
  Rows.IP = NewEditCombo(PortPanel, ("ComboBox" + S + "IP").c_str());
  Rows.Port = new QLineEdit(PortPanel);
  Rows.Port->setObjectName(QString::fromStdString("Edit" + S + "Port"));
  AddLabel(PortPanel, TitleName, Title, 8, Y, true);
  AddRow(("Label" + S + "IP").c_str(), IPCaption, Rows.IP, Y += GroupHeight);
  AddRow(("Label" + S + "Port").c_str(), PortCaption, Rows.Port, Y += RowHeight);
  Y += RowHeight;
  OnEdited(Rows.IP, Apply);
  OnEdited(Rows.Port, Apply);
  return Rows;
}

void TSettingsFrame::TAddressRows::Load(const std::string& IPText, const std::string& PortText) const {
  const QSignalBlocker Q1(IP), Q2(Port);
  IP->setEditText(QString::fromStdString(IPText));
  Port->setText(QString::fromStdString(PortText));
}

// Returns both texts as typed; the port is not checked to be a number.
void TSettingsFrame::TAddressRows::Read(std::string& IPText, std::string& PortText) const {
  IPText = IP->currentText().toStdString();
  PortText = Port->text().toStdString();
}

QComboBox* TSettingsFrame::NewEditCombo(QWidget* Parent, const char* Name) {
  auto* Box = new QComboBox(Parent);
  Box->setObjectName(QString::fromLatin1(Name));
  Box->setEditable(true);
  Box->setInsertPolicy(QComboBox::NoInsert);
  // Has to follow setEditable, which creates the inner edit together with its default completer.
  Box->setCompleter(nullptr);
  return Box;
}

QComboBox* TSettingsFrame::NewListCombo(QWidget* Parent, const char* Name) {
  auto* Box = new QComboBox(Parent);
  Box->setObjectName(QString::fromLatin1(Name));
  return Box;
}

// clear() loses both the text and the index, so they are saved first. An editable box gets its
// text back even if no new item matches it. A plain list keeps its position, and index 4 in a list
// that now has three items becomes -1, no selection.
void TSettingsFrame::BindItems(QComboBox* Box, const TResString& Items) {
  LangBind(Box, Items, [Box](const QString& Lines) {
    const QSignalBlocker Quiet(Box);
    const QString Typed = Box->currentText();
    const int Index = Box->currentIndex();
    Box->clear();
    Box->addItems(Lines.split(QLatin1Char('\n')));
    if (Box->isEditable())
      Box->setEditText(Typed);
    else
      Box->setCurrentIndex(Index < Box->count() ? Index : -1);
  });
}

// "-5" gives 5 and rewrites the text as "5". Box has to be editable for that, since setEditText
// has no effect on a plain list.
bool TSettingsFrame::IntRule(QComboBox* Box, int& Value) {
  bool OK = false;
  int V = StrToIntCheck(Box->currentText().toStdString(), OK);
  // The one number whose sign cannot be dropped counts as none.
  if (!OK || V == INT_MIN) return false;
  if (V < 0) {
    V = -V;
    Box->setEditText(QString::number(V));
  }
  Value = V;
  return true;
}

/*
 * Stacks the port tiles in one column and ties a click on a tile to the settings page that edits
 * its port. PortBoxList gives the column order, and LayoutTop derives a tile's place from the tile
 * before it, so a change in the list has to be followed by ArrangeAll. A click ends in BoxClick,
 * which sets SelectedPortBox for the highlight and, while the ports are not connected,
 * CurrentPortBox for the frame's handlers.
 */
#include "ports/ui/uPortBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <algorithm>

#include "core/uTerminal.h"
#include "ports/uLXPorts.h"
#include "ports/ui/uInterfaceSheet.h"
#include "ports/ui/uSettingsFrame.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uShape.h"

// Without a Terminal nothing counts as connected.
bool PortsConnected() { return Terminal != nullptr && Terminal->Connected.load(); }

// The box has to be in PortBoxList before LayoutTop runs, which returns 0 for a box it cannot
// find. The early setGeometry is harmless to resizeEvent: Qt holds back the resize event of a
// widget not yet shown, and by then Indicator exists.
TPortBox::TPortBox() : QWidget(InterfaceSheet ? InterfaceSheet->ScrollBoxContent() : nullptr) {
  PortBoxList.push_back(this);
  setAutoFillBackground(true);
  SetColor(BoxColor);
  setFocusPolicy(Qt::ClickFocus);
  const int W = InterfaceSheet ? InterfaceSheet->PanelPB->width() : 352;
  setGeometry(0, 0, W, BoxHeight);
  move(0, LayoutTop(this));

  Icon = new QLabel(this);
  Icon->setObjectName(QStringLiteral("Icon"));
  Icon->setGeometry(5, 20, 44, 12);
  CaptionLabel = new QLabel(this);
  CaptionLabel->setObjectName(QStringLiteral("CaptionLabel"));
  CaptionLabel->setGeometry(55, 5, 30, 20);
  FilterLabel = new QLabel(QStringLiteral("50 - 999"), this);
  FilterLabel->setObjectName(QStringLiteral("FilterLabel"));
  FilterLabel->setGeometry(200, 5, 140, 20);
  FilterLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  InfoLabel = new QLabel(this);
  InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
  InfoLabel->move(55, 30);
  Indicator = new TShape(this);
  Indicator->setObjectName(QStringLiteral("Indicator"));
  Indicator->setGeometry(W - 6, 0, 6, BoxHeight);
  Indicator->hide();
  for (QWidget* Child : {static_cast<QWidget*>(Icon), static_cast<QWidget*>(CaptionLabel),
                         static_cast<QWidget*>(FilterLabel), static_cast<QWidget*>(InfoLabel)})
    Child->installEventFilter(this);
}

TPortBox::~TPortBox() {
  std::erase(PortBoxList, this);
  if (SelectedPortBox == this) SelectedPortBox = nullptr;
  // A frame handler must never reach a freed box.
  if (CurrentPortBox == this) CurrentPortBox = nullptr;
  // Port has to be alive or null here. The back pointer is cleared only while it still names this
  // box, so a port that has been given another box keeps it.
  if (Port && Port->PortBox == this) Port->PortBox = nullptr;
}

// Also sets the backdrop height, so the last box placed decides it. With boxes 55 high the tops
// are 1, 57 and 113; placing the second sets the height to 57 + 55 + 1 = 113.
int TPortBox::LayoutTop(TPortBox* Box) {
  const auto It = std::find(PortBoxList.begin(), PortBoxList.end(), Box);
  if (It == PortBoxList.end()) return 0;
  int Top = 1;
  if (It != PortBoxList.begin()) {
    const TPortBox* Prev = *(It - 1);
    Top = Prev->y() + Prev->height() + 1;
  }
  if (InterfaceSheet) InterfaceSheet->SetFrameHeight(Top + Box->height() + 1);
  return Top;
}

void TPortBox::SetInfoText(const QString& Text) {
  // Clear of the indicator strip at the right edge.
  const int Room = width() - InfoLabel->x() - Indicator->width();
  const QString Shown = InfoLabel->fontMetrics().elidedText(Text, Qt::ElideRight, Room);
  InfoLabel->setText(Shown);
  InfoLabel->adjustSize();
  InfoLabel->setToolTip(Shown == Text ? QString() : Text);
}

// Runs from the top down because each box reads the position its predecessor has just been given.
// An empty list never reaches LayoutTop, so the backdrop is shrunk here.
void TPortBox::ArrangeAll() {
  if (PortBoxList.empty() && InterfaceSheet) InterfaceSheet->SetFrameHeight(1);
  for (TPortBox* Box : PortBoxList) Box->move(Box->x(), LayoutTop(Box));
}

void TPortBox::UpdateAll() {
  for (TPortBox* Box : PortBoxList) Box->UpdateDisplay();
}

void TPortBox::LangUpdateAll() {
  for (TPortBox* Box : PortBoxList) Box->LangUpdate();
}

void TPortBox::Unselect() {
  if (SelectedPortBox) SelectedPortBox->SetColor(BoxColor);
  SelectedPortBox = nullptr;
  if (InterfaceSheet) InterfaceSheet->NotebookPorts->hide();
}

void TPortBox::DeleteSelected() {
  // A running port test or a connection still uses the ports, so nothing is freed then.
  if (PortsConnected() || TLXPort::PortTestRunning || !SelectedPortBox) return;
  if (InterfaceSheet) InterfaceSheet->NotebookPorts->hide();
  TPortBox* Box = SelectedPortBox;
  if (Box->Port)
    delete Box->Port;  // its destructor frees the box
  else
    delete Box;
  SelectedPortBox = nullptr;
  // The freed box has left the list by now, so those below it move up.
  ArrangeAll();
}

void TPortBox::BoxClick(TPortBox* Sender) {
  if (!Sender) return;
  if (SelectedPortBox) SelectedPortBox->SetColor(BoxColor);
  SelectedPortBox = Sender;
  Sender->SetColor(SelectedColor);
  // Taking the focus can finish an edit in a settings field. Its handler writes to CurrentPort(),
  // so this has to come before CurrentPortBox changes, or the old port's text would land in the
  // new port.
  Sender->setFocus(Qt::MouseFocusReason);
  if (PortsConnected()) return;
  CurrentPortBox = Sender;
  if (!InterfaceSheet) return;
  InterfaceSheet->NotebookPorts->setCurrentIndex(Sender->PageIndex);
  Sender->LoadFrame();
  InterfaceSheet->NotebookPorts->show();
}

void TPortBox::ChildClick(QWidget* Sender) {
  if (Sender) BoxClick(qobject_cast<TPortBox*>(Sender->parentWidget()));
}

void TPortBox::LoadFrame() {
  if (!SettingsFrame) return;
  SettingsFrame->LoadFromPort();
  SettingsFrame->FitPortPanel();
}

void TPortBox::SetChildrenEnabled(bool Enabled) {
  for (QWidget* Child :
       {static_cast<QWidget*>(Icon), static_cast<QWidget*>(CaptionLabel), static_cast<QWidget*>(FilterLabel),
        static_cast<QWidget*>(InfoLabel), static_cast<QWidget*>(Indicator)})
    Child->setEnabled(Enabled);
}

// Key is also the answer: 0 tells keyPressEvent that the key is used up.
void TPortBox::BoxKeyDown(int& Key, Qt::KeyboardModifiers) {
  if (Key != Qt::Key_Delete) return;
  Key = 0;
  // After the key event has ended: the handler's box goes with the port.
  if (InterfaceSheet)
    QMetaObject::invokeMethod(
        InterfaceSheet, [] { InterfaceSheet->InterfDeleteMarked(); }, Qt::QueuedConnection);
}

void TPortBox::SetColor(TColor Color) {
  FColor = Color;
  QPalette Pal = palette();
  Pal.setColor(QPalette::Window, TColorToQColor(Color));
  setPalette(Pal);
}

QString TPortBox::FilterText() const {
  if (!Port || !Port->GetFilterActive()) return {};
  return QString::number(Port->GetFilterMin()) + QStringLiteral(" - ") + QString::number(Port->GetFilterMax());
}

void TPortBox::SetPicture(const QString& Name) { Icon->setPixmap(PortPicture(Name)); }

void TPortBox::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton) BoxClick(this);
}

void TPortBox::keyPressEvent(QKeyEvent* Event) {
  int Key = Event->key();
  BoxKeyDown(Key, Event->modifiers());
  if (Key == 0)
    Event->accept();
  else
    QWidget::keyPressEvent(Event);
}

void TPortBox::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  Indicator->setGeometry(width() - 6, 0, 6, height());
}

bool TPortBox::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
    ChildClick(qobject_cast<QWidget*>(Watched));
    // Swallowed, or the label would pass the press on to its parent box and BoxClick would run
    // twice.
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

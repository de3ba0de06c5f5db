/*
 * Shows the traffic of one monitored port on the terminal page. The monitor's buffers are emptied
 * by Update, which the run calls through a hook: bytes go to the byte view, received and sent
 * commands to two grids. Activate and PortChoiceChanged decide which port feeds the monitor. Clear
 * raises Monitor.Clearing, which the drains test, so nothing is added while view, grids and
 * buffers are emptied. The hooks look up the global Term at call time, so they do nothing before
 * MakePage and after Free.
 */
#include "shell/uTermSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QThread>
#include <memory>

#include "core/uTerminal.h"
#include "core/uTerminalRun.h"
#include "ports/uLXPorts.h"
#include "ports/uPortMonitor.h"
#include "shell/uAnchors.h"
#include "shell/uMainForm.h"
#include "shell/uTermBox.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uFramePanel.h"
#include "widgets/uLangBind.h"
#include "widgets/uRibbonButton.h"
#include "widgets/uShape.h"

TTerm* Term = nullptr;

namespace {

std::unique_ptr<TTerm> OwnedTerm;

constexpr TColor IndicatorYellow = 0x00FFFF;
constexpr TColor IndicatorGreen = 0x00FF00;
constexpr TColor IndicatorGrey = 0xB4B4B4;

// Builds a read-only list whose width is final: the column widths plus frame and scroll bar.
// FormResize reads that width back and changes only position and height.
QTableWidget* MakeGrid(QWidget* Parent, const char* Name, std::initializer_list<int> Widths) {
  auto* Grid = new QTableWidget(Parent);
  Grid->setObjectName(QString::fromLatin1(Name));
  Grid->setColumnCount(int(Widths.size()));
  int Col = 0;
  for (int W : Widths) Grid->setColumnWidth(Col++, W);
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  Grid->setRowCount(0);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setFocusPolicy(Qt::NoFocus);
  Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Grid->setWordWrap(false);
  // Wide enough for its columns beside the scroll bar.
  int Width = 2 * Grid->frameWidth() + Grid->verticalScrollBar()->sizeHint().width();
  for (int W : Widths) Width += W;
  Grid->resize(Width, Grid->height());
  return Grid;
}

TShape* MakeHeader(QWidget* Parent, const char* Name) {
  auto* Shape = new TShape(Parent);
  Shape->setObjectName(QString::fromLatin1(Name));
  Shape->SetBrushColor(TTerminalSheet::HeaderBrush);
  Shape->SetPenColor(TTerminalSheet::HeaderPen);
  return Shape;
}

QLabel* MakeHeaderLabel(QWidget* Parent, const char* Name, const TResString& Text) {
  auto* Label = new QLabel(Parent);
  Label->setObjectName(QString::fromLatin1(Name));
  LangBindLabel(Label, Text);
  return Label;
}

void SetBackground(QWidget* W, TColor Color) {
  W->setAutoFillBackground(true);
  QPalette Pal = W->palette();
  Pal.setColor(QPalette::Window, TColorToQColor(Color));
  W->setPalette(Pal);
}

// A null Terminal counts as not connected, so the indicator can be set before the store exists.
bool StoreConnected() { return Terminal && Terminal->Connected.load(); }

// Rows of a grid holding at most MaxRows: the oldest goes when full.
void AddGridRow(QTableWidget* Grid, const QString& First, const QString* Second) {
  // Painting is held back until the row is filled, so removing the oldest row and adding the new
  // one appear as a single change.
  Grid->setUpdatesEnabled(false);
  const int N = Grid->rowCount();
  // With MaxRows 51, a grid of 50 rows grows to 51. At 51 rows, row 0 goes, which leaves 50, and
  // insertRow(50) appends the new one, so the count stays at 51.
  if (N > TTerm::MaxRows - 1) {
    Grid->removeRow(0);
    Grid->insertRow(N - 1);
  } else {
    Grid->setRowCount(N + 1);
  }
  const int Last = Grid->rowCount() - 1;
  Grid->setItem(Last, 0, new QTableWidgetItem(First));
  if (Second) Grid->setItem(Last, 1, new QTableWidgetItem(*Second));
  Grid->setUpdatesEnabled(true);
}

}  // namespace

// ---------------------------------------------------------------- TTerminalSheet

TTerminalSheet::TTerminalSheet(QWidget* Parent) : QWidget(Parent) {
  SetBackground(this, FormColor);
  Shape1 = MakeHeader(this, "Shape1");
  Shape2 = MakeHeader(this, "Shape2");
  LabelRecvedCommands = MakeHeaderLabel(this, "LabelRecvedCommands", tterminalsheet::LabelRecvedCommands);
  LabelProcessed = MakeHeaderLabel(this, "LabelProcessed", tterminalsheet::LabelProcessed);
  LabelProcessed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LabelSentCommands = MakeHeaderLabel(this, "LabelSentCommands", tterminalsheet::LabelSentCommands);
  CommandRecvList = MakeGrid(this, "CommandRecvList", {CommandColumnWidth, ProcessedColumnWidth});
  CommandSendList = MakeGrid(this, "CommandSendList", {CommandColumnWidth});
}

void TTerminalSheet::resizeEvent(QResizeEvent*) { FormResize(); }

// Lays the page out from the right edge: the two grids keep their widths and the byte view takes
// what remains. It also runs while no TTermBox exists yet, in which case only grids, headers and
// labels are placed.
void TTerminalSheet::FormResize() {
  const int W = width(), H = height();
  const int RecvW = CommandRecvList->width(), SendW = CommandSendList->width();
  const int GridTop = 16 + HeaderHeight;
  // A page lower than the 62 pixels of margins and header would give a negative height, so it
  // stops at 0.
  const int GridH = std::max(0, H - GridTop - 16);
  const int SendX = W - 12 - SendW;
  const int RecvX = SendX - 12 - RecvW;
  CommandRecvList->setGeometry(RecvX, GridTop, RecvW, GridH);
  CommandSendList->setGeometry(SendX, GridTop, SendW, GridH);
  Shape1->setGeometry(RecvX, 16, RecvW, HeaderHeight);
  Shape2->setGeometry(SendX, 16, SendW, HeaderHeight);
  const int LabelY = 16 + (HeaderHeight - LabelRecvedCommands->height()) / 2;
  LabelRecvedCommands->move(RecvX + 8, LabelY);
  // Right-aligned over the second column.
  const int ProcessedRight = RecvX + CommandRecvList->frameWidth() + CommandColumnWidth + ProcessedColumnWidth;
  // The right edge is that of the second column, not of the grid, whose scroll bar lies further
  // right.
  LabelProcessed->move(ProcessedRight - LabelProcessed->width(), LabelY);
  LabelSentCommands->move(SendX + 8, LabelY);
  // The labels are siblings of the header shapes, so they must be stacked above them to stay
  // readable.
  for (QWidget* L : {static_cast<QWidget*>(LabelRecvedCommands), static_cast<QWidget*>(LabelProcessed),
                     static_cast<QWidget*>(LabelSentCommands)})
    L->raise();
  // The 52 are the left margin of 16 and three gaps of 12. With W 1000, RecvW 320 and SendW 296
  // the grids start at 360 and 692, and the box is 332 wide, ending at 348.
  if (auto* Box = findChild<TTermBox*>(QString(), Qt::FindDirectChildrenOnly))
    Box->setGeometry(16, 16, std::max(0, W - RecvW - SendW - 52), std::max(0, H - 32));
}

// ---------------------------------------------------------------- TTerm

TTerm::TTerm(TTerminalSheet* Sheet, TTermBox* Box, TPortMonitor& Monitor) : Sheet(Sheet), Box(Box), Monitor(Monitor) {}

// Blocks the GUI thread for at least SettleMs. Pending events other than user input run first, so
// callers set their flags before calling it.
void TTerm::Settle() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  QThread::msleep(SettleMs);
}

void TTerm::Update() {
  if (!Monitor.DataPending.load() || Monitor.Clearing.load()) return;
  // Lowered before the drains, so a flag raised while they run survives and the next tick picks
  // that data up.
  Monitor.DataPending.store(false);
  DrainChars();
  DrainCommands();
  DrainSent();
}

void TTerm::DrainChars() {
  if (Monitor.Clearing.load()) return;
  TCharBuffer& Buf = Monitor.CharBuffer;
  bool OK;
  // A 255 is stored together with its partner, but a half that ends on one
  // is read on from the writer's half, or the 255 waits for the next drain.
  while (Buf.Swap(OK)) {
    for (;;) {
      // B means something only when OK is true; false marks the end of this half.
      const auto B = static_cast<uint8_t>(Buf.Get(OK));
      if (!OK) break;
      if (MarkPending) {
        MarkPending = false;
        ShowMark(B);
      } else if (B == TPortMonitor::MarkByte) {
        MarkPending = true;
      } else {
        ShowChar(B);
      }
    }
    // Another swap is tried only while a 255 still lacks its partner. If a half holds 41 FF (hex),
    // 41 is shown and MarkPending set; the first byte of the next half then goes to ShowMark. If
    // there is no next half, the member keeps the state until the next call.
    if (!MarkPending) break;
  }
}

// Control bytes also get a visible symbol from Unicode's Control Pictures: 10 becomes U+240A. DEL
// needs its own case, because 0x2400 + 127 would miss its symbol at U+2421.
void TTerm::ShowChar(uint8_t B) {
  if (B < 32)
    Box->AddControlChar(B, char16_t(0x2400 + B));
  else if (B == 127)
    Box->AddControlChar(B, char16_t(0x2421));
  else
    Box->AddChar(B);
}

// Takes the byte after a 255. If it is neither mark, it is shown as an ordinary byte and the 255
// before it is dropped.
void TTerm::ShowMark(uint8_t B) {
  if (B == TPortMonitor::PacketMark)
    Box->AddPacketMark();
  else if (B == TPortMonitor::CloseMark)
    Box->AddCloseMark();
  else
    Box->AddChar(B);
}

void TTerm::DrainCommands() {
  if (Monitor.Clearing.load()) return;
  bool OK, Delivered = false;
  std::string Command;
  // One swap per call: commands appended after it wait for a later drain.
  if (Monitor.CommandBuffer.Swap(OK))
    while (Monitor.CommandBuffer.Get(Command, Delivered, OK)) AddCommandRow(Command, Delivered);
}

void TTerm::DrainSent() {
  if (Monitor.Clearing.load()) return;
  bool OK;
  std::string Command;
  if (Monitor.SentBuffer.Swap(OK))
    while (Monitor.SentBuffer.Get(Command, OK)) AddSentRow(Command);
}

// Numbers the commands that get a row; empty ones are skipped and use up no number. The count runs
// on when old rows drop out, so after 60 commands the grid shows 10 to 60.
void TTerm::AddCommandRow(const std::string& Command, bool Delivered) {
  if (Command.empty() || Monitor.Clearing.load()) return;
  ++CommandCount;
  const QString Mark = Delivered ? QStringLiteral("x") : QString();
  AddGridRow(Sheet->CommandRecvList,
             QString::number(CommandCount) + QStringLiteral(" | ") + QString::fromStdString(Command), &Mark);
}

void TTerm::AddSentRow(const std::string& Command) {
  if (Command.empty() || Monitor.Clearing.load()) return;
  ++SentCount;
  AddGridRow(Sheet->CommandSendList,
             QString::number(SentCount) + QStringLiteral(" | ") + QString::fromStdString(Command), nullptr);
}

// Emptying the grid also restarts its numbering at 1.
void TTerm::ClearCommandRows() {
  Sheet->CommandRecvList->setRowCount(0);
  CommandCount = 0;
}

void TTerm::ClearSentRows() {
  Sheet->CommandSendList->setRowCount(0);
  SentCount = 0;
}

// The order matters: Clearing goes up first, and Settle gives an append already under way time to
// end before anything is emptied. Clearing comes down last, when view, grids and buffers agree
// again.
void TTerm::Clear() {
  Monitor.Clearing.store(true);
  Settle();
  Box->Clear();
  ClearCommandRows();
  ClearSentRows();
  Monitor.Clear();
  // A 255 left over from the old data would otherwise make the first new byte count as its
  // partner.
  MarkPending = false;
  Monitor.Clearing.store(false);
}

// Detaches the monitor, waits, and attaches it again only if the switch is on. Selection 0 means
// no port, so list positions are passed one higher: PortIndex 2 selects 3.
void TTerm::Activate() {
  Active.store(MainForm && MainForm->CheckBox1->isChecked());
  UpdateIndicator();
  TLXPort::SelectMonitor(0);
  Settle();
  if (Active.load()) TLXPort::SelectMonitor(PortIndex + 1);
}

void TTerm::FillPortChoice() {
  if (!MainForm) return;
  QComboBox* Combo = MainForm->ComboPortChoice;
  {
    // Without the blocker, clearing and refilling the list would fire PortChoiceChanged, which
    // would overwrite PortIndex and clear the page. The block ends before Activate is called.
    const QSignalBlocker Quiet(Combo);
    Combo->hide();
    Combo->clear();
    int Position = 0;
    for (TLXPort* Port : TLXPort::PortList)
      Combo->addItem(QString::number(++Position) + QStringLiteral(": ") +
                     QString::fromStdString(Port->GetDescription()));
    // A shorter list than before falls back to the first port.
    if (PortIndex < 0 || PortIndex >= Combo->count()) PortIndex = 0;
    Combo->setCurrentIndex(Combo->count() > 0 ? PortIndex : -1);
    Combo->show();
  }
  Activate();
}

void TTerm::PortChoiceChanged() {
  if (!MainForm) return;
  const int Index = MainForm->ComboPortChoice->currentIndex();
  // An emptied list reports -1; the last valid PortIndex is then kept.
  if (Index < 0) return;
  PortIndex = Index;
  Activate();
  // Comes after the switch, so bytes still left from the former port do not stay on the page. Both
  // calls settle, so a choice takes at least 200 ms.
  Clear();
}

void TTerm::UpdateIndicator() {
  if (!MainForm) return;
  TColor Color = IndicatorGrey;
  // Yellow means switched on but without a connection, green means both; switched off is grey
  // whatever the connection.
  if (Active.load()) Color = StoreConnected() ? IndicatorGreen : IndicatorYellow;
  MainForm->StatusFrame->SetColor(Color);
}

TTerminalSheet* TTerm::MakePage(QWidget* Parent) {
  auto* Page = new TTerminalSheet(Parent);
  Page->setObjectName(QStringLiteral("TerminalSheet"));
  Page->setFont(Parent->window()->font());
  Page->setGeometry(Parent->rect());
  Page->hide();
  SetAnchors(Page, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
  TermBox = new TTermBox(Page);
  TermBox->setObjectName(QStringLiteral("TermBox"));
  TermBox->setGeometry(16, 16, 265, 278);
  // The box now exists, so this call can size it along with the grids.
  Page->FormResize();
  // Term only borrows the page and the box, which belong to the widget tree.
  OwnedTerm = std::make_unique<TTerm>(Page, TermBox, PortMonitor);
  Term = OwnedTerm.get();
  Term->Clear();
  return Page;
}

void TTerm::Install(TTerminal& Store) {
  // RunHooks must already be set, as it is dereferenced without a test.
  TTerminalRunHooks& H = *Store.RunHooks;
  // The "Terminal aktiv" switch, not the page being shown.
  H.TermPageActive = [] { return Term && Term->Active.load(); };
  H.TermUpdate = [] {
    if (Term) Term->Update();
  };
  H.TermUpdateIndicator = [] {
    if (Term) Term->UpdateIndicator();
  };
  if (!MainForm) return;
  QObject::connect(MainForm->CheckBox1, &QCheckBox::toggled, MainForm, [] {
    if (Term) Term->Activate();
  });
  MainForm->ButtonClear->OnClick = [] {
    if (Term) Term->Clear();
  };
  QObject::connect(MainForm->ComboPortChoice, &QComboBox::currentIndexChanged, MainForm, [] {
    if (Term) Term->PortChoiceChanged();
  });
  if (Term) Term->UpdateIndicator();
}

void TTerm::Free() {
  // The monitor is detached first, and Term is null before the object is destroyed, so a late hook
  // call finds nothing to use.
  if (Term) TLXPort::SelectMonitor(0);
  Term = nullptr;
  TermBox = nullptr;
  OwnedTerm.reset();
}

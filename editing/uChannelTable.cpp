/*
 * Lists the channels the instruments read or send on and lets the user comment on them. Show
 * rebuilds the list each time: it compiles, walks the sheet elements for inputs and then for
 * outputs, merges both into one row per channel, then sorts and stacks the rows. A click on a row
 * selects the instruments using its channel, and a finished comment goes to the Terminal's channel
 * store. HighlightedRow is shared by the rows and the table, and marks the row whose colour
 * hovering must not change.
 */
#include "editing/uChannelTable.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>

#include "core/uChannelComments.h"
#include "core/uTerminal.h"
#include "core/uTextScan.h"
#include "editing/uEditMode.h"
#include "instruments/base/uCompileAndInit.h"
#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementBasis.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uTextFit.h"

QPointer<TChannelTable> ChannelTable;
// A QPointer turns null when its row is deleted, so a rebuilt table cannot leave it dangling.
QPointer<TChannelSet> HighlightedRow;

namespace {

// Sets two roles because a plain widget fills with Window and a line edit with Base. Without
// autofill a plain child widget would show its parent's background.
void Paint(QWidget* W, TColor Color) {
  QPalette Pal = W->palette();
  Pal.setColor(QPalette::Window, TColorToQColor(Color));
  Pal.setColor(QPalette::Base, TColorToQColor(Color));
  W->setPalette(Pal);
  W->setAutoFillBackground(true);
}

QLabel* MakeLabel(QWidget* Parent, QRect Bounds, bool Bold, bool Italic) {
  auto* L = new QLabel(Parent);
  L->setGeometry(Bounds);
  QFont F = L->font();
  F.setBold(Bold);
  F.setItalic(Italic);
  L->setFont(F);
  return L;
}

// The instrument a user sees for an element: a hidden sub-element stands
// for the instrument it lies on.
TLXElement* Visible(TLXElement* E) {
  while (E && E->IsNested) E = qobject_cast<TLXElement*>(E->parentWidget());
  // Null when the climb meets a parent that is no element.
  return E;
}

bool Reads(const TLXElement* E, uint32_t Channel) {
  // Bounded by the count in use and by the size of the vector, whichever is smaller.
  for (int I = 0; I < E->Channels.Count && size_t(I) < E->Channels.Items.size(); ++I)
    if (uint32_t(E->Channels.Items[size_t(I)]) == Channel) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------- TChannelSet

TChannelSet::TChannelSet(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("ChannelSet"));
  setGeometry(0, 0, ChTableWidth, ChRowHeight);
  Paint(this, ChRowColor);
  ChannelLabel = MakeLabel(this, QRect(10, 2, 150, 20), false, false);
  DirectionLabel = MakeLabel(this, QRect(60, 2, 80, 20), false, false);
  DirectionLabel->setAlignment(Qt::AlignCenter);
  CommentEdit = new QLineEdit(this);
  // With a row 400 wide this gives 210 pixels, from 160 to 370, right of the second dividing line.
  CommentEdit->setGeometry(160, 2, width() - 190, 20);
  CommentEdit->setFrame(false);
  QFont F = CommentEdit->font();
  F.setItalic(true);
  CommentEdit->setFont(F);
  // The edit keeps the row's colour at creation, whatever the row shows.
  Paint(CommentEdit, ChRowColor);
  // Fires on Return or loss of focus, so the store is not written at each keystroke.
  connect(CommentEdit, &QLineEdit::editingFinished, this, [this] { CommentEditingDone(); });
  // Mouse events go to the child under the cursor first, so a filter on the row alone would miss
  // them.
  for (QWidget* W : {static_cast<QWidget*>(this), static_cast<QWidget*>(ChannelLabel),
                     static_cast<QWidget*>(DirectionLabel), static_cast<QWidget*>(CommentEdit)})
    W->installEventFilter(this);
}

bool TChannelSet::eventFilter(QObject*, QEvent* Event) {
  // A click anywhere in the row, the edit included, is a click on the row.
  switch (Event->type()) {
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) MouseClick();
      break;
    case QEvent::Enter: RowMouseEnter(); break;
    case QEvent::Leave: RowMouseLeave(); break;
    default: break;
  }
  // The event goes on to its widget, so a click in the edit still places the cursor.
  return false;
}

void TChannelSet::SetRowColor(TColor Color) {
  FColor = Color;
  QPalette Pal = palette();
  Pal.setColor(QPalette::Window, TColorToQColor(Color));
  setPalette(Pal);
  update();
}

void TChannelSet::MarkInput() {
  IsInput = true;
  UpdateDirection();
}

void TChannelSet::MarkOutput() {
  IsOutput = true;
  UpdateDirection();
}

// The flags are only ever set, so the text does not depend on which mark came first.
void TChannelSet::UpdateDirection() {
  using namespace uchanneltable;
  QString Text;
  if (IsInput && IsOutput)
    Text = schtinputoutput.Q();
  else if (IsInput)
    Text = schtinput.Q();
  else if (IsOutput)
    Text = schtoutput.Q();
  DirectionLabel->setText(Text);
}

void TChannelSet::MouseClick() {
  // The old row is reset before the new one is coloured. In the other order, a second click on the
  // same row would wipe its own highlight.
  if (HighlightedRow) HighlightedRow->SetRowColor(ChRowColor);
  HighlightedRow = this;
  SetRowColor(SelectedColor);
  // The users as the table found them: readers, then senders, each sheet in
  // order. Found afresh, so a deleted instrument is simply not met.
  std::vector<TLXElement*> Users;
  ForEachSheetElement([&](TLXElement* E) {
    if (E->DefValid && Reads(E, Channel)) Users.push_back(E);
  });
  ForEachSheetElement([&](TLXElement* E) {
    // An OutChannel of 0 means the element sends nowhere, so a row for channel 0 must not match
    // it.
    if (E->DefValid && Channel != 0 && E->OutChannel == Channel) Users.push_back(E);
  });
  TEditPanel::ClearSelection();
  for (TLXElement* E : Users) TEditPanel::SelectElement(Visible(E));
}

void TChannelSet::RowMouseEnter() {
  // The clicked row keeps its selection colour while the mouse passes over it.
  if (HighlightedRow != this) SetRowColor(HoverColor);
}

void TChannelSet::RowMouseLeave() {
  if (HighlightedRow != this) SetRowColor(ChRowColor);
}

void TChannelSet::CommentEditingDone() {
  // The limit counts UTF-8 bytes, not letters: 26 plain letters fit, but only 13 umlauts. After 25
  // plain letters an umlaut would end at byte 27, so it is dropped whole.
  const std::string Cut = CutTextBytes(CommentEdit->text().toStdString(), ChCommentLength);
  // The edit is rewritten only if something was cut. setText does not emit editingFinished, so
  // this handler is not entered again.
  if (CommentEdit->text().toStdString() != Cut) CommentEdit->setText(QString::fromStdString(Cut));
  if (Terminal && Channel < TTerminal::ChannelCount) Terminal->Kanal[Channel].Comment = Cut;
}

void TChannelSet::paintEvent(QPaintEvent* Event) {
  QWidget::paintEvent(Event);
  QPainter P(this);
  P.setPen(TColorToQColor(0xC0C0C0));
  P.drawLine(50, 0, 50, height());
  P.drawLine(150, 0, 150, height());
}

// ---------------------------------------------------------------- TChTitel

TChTitel::TChTitel(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("ChTitel"));
  setGeometry(0, 0, ChTableWidth, ChRowHeight);
  Paint(this, ChRowColor);
  LblTitel = MakeLabel(this, QRect(10, 2, 150, 20), true, false);
  LblKommentar = MakeLabel(this, QRect(295, 2, 380, 20), false, true);
  LblTitel->setText(uchanneltable::schtusedchannels.Q());
  LblKommentar->setText(uchanneltable::schtcomment.Q());
  // The bold header is wider than the plain rows' 150 pixels.
  GrowToText(LblTitel);
}

// ---------------------------------------------------------------- TChSetList

void TChSetList::Clear() {
  for (TChannelSet* S : Items) delete S;
  Items.clear();
}

void TChSetList::AddChannel(uint32_t Channel, bool IsInput) {
  TChannelSet* Row = nullptr;
  for (TChannelSet* S : Items)
    if (S->Channel == Channel) Row = S;
  // A channel that is read twice and sent once still gets one row; the later calls only add their
  // mark.
  if (!Row) {
    Row = new TChannelSet(Parent);
    Row->Channel = Channel;
    Row->ChannelLabel->setText(QStringLiteral("#%1").arg(Channel));
    if (Terminal && Channel < TTerminal::ChannelCount)
      Row->CommentEdit->setText(QString::fromStdString(Terminal->Kanal[Channel].Comment));
    // setText leaves the cursor at the end, which would scroll a long comment to its tail.
    Row->CommentEdit->setCursorPosition(0);
    Row->show();
    Items.push_back(Row);
  }
  if (IsInput)
    Row->MarkInput();
  else
    Row->MarkOutput();
}

void TChSetList::Sort() {
  std::sort(Items.begin(), Items.end(),
            [](const TChannelSet* A, const TChannelSet* B) { return A->Channel < B->Channel; });
}

void TChSetList::Arrange(int Top) {
  // Rows are 25 high with a gap of 1, so from a Top of 26 they start at 26, 52, 78.
  for (size_t I = 0; I < Items.size(); ++I) {
    Items[I]->move(0, Top);
    Top += Items[I]->height() + 1;
  }
}

// ---------------------------------------------------------------- TChannelTable

TChannelTable::TChannelTable(QWidget* AArea, QScrollArea* AScrollBox) : QObject(AArea), Area(AArea) {
  setObjectName(QStringLiteral("ChannelTable"));
  auto* C = new QWidget;
  C->setObjectName(QStringLiteral("ChannelTableContent"));
  C->resize(ChTableWidth, ChRowHeight);
  if (AScrollBox) {
    // Content keeps the size Show gives it. setWidget passes its ownership to the scroll box.
    AScrollBox->setWidgetResizable(false);
    AScrollBox->setWidget(C);
  }
  Content = C;
  SetList.Parent = C;
  Title = new TChTitel(C);
}

TChannelTable::~TChannelTable() {
  // The rows go with the scroll box; only the list forgets them.
  SetList.Items.clear();
}

void TChannelTable::Show() {
  // Rows made and freed on a hidden area are not laid out one by one.
  if (Content) Content->hide();
  SetList.Clear();
  // Forgets the selection along with the rows, so a fresh table starts without a highlighted row.
  HighlightedRow = nullptr;
  // Has to come before the walks, which read the validity and channels of each element.
  CompileAndInit();
  ForEachSheetElement([this](TLXElement* E) {
    if (!E->DefValid) return;
    for (int I = 0; I < E->Channels.Count && size_t(I) < E->Channels.Items.size(); ++I)
      SetList.AddChannel(uint32_t(E->Channels.Items[size_t(I)]), true);
  });
  ForEachSheetElement([this](TLXElement* E) {
    if (E->DefValid && E->OutChannel != 0) SetList.AddChannel(E->OutChannel, false);
  });
  SetList.Sort();
  SetList.Arrange(ChRowHeight + 1);
  if (Content) {
    // One row more than the list holds, for the header: 3 channels need 26 * 4 = 104 pixels.
    Content->resize(ChTableWidth, (ChRowHeight + 1) * int(SetList.Items.size() + 1));
    Content->show();
  }
  if (Area) {
    Area->show();
    Area->raise();
  }
}

void TChannelTable::Hide() {
  // The rows stay allocated; the next Show frees them.
  if (Area) Area->hide();
  HighlightedRow = nullptr;
}

void TChannelTable::LangUpdate() {
  Title->LblTitel->setText(uchanneltable::schtusedchannels.Q());
  Title->LblKommentar->setText(uchanneltable::schtcomment.Q());
  // The new wording may need another width.
  GrowToText(Title->LblTitel);
}

// The three file functions only pass on to TChannelComments, so they work without a table.
TFLSet* TChannelTable::RegisterFileSet() { return TChannelComments::RegisterFileSet(); }
void TChannelTable::SaveComments() { TChannelComments::SaveComments(); }
void TChannelTable::LoadCommentLine(std::string& Line) { TChannelComments::LoadCommentLine(Line); }

/*
 * Lists received numbers and texts line by line in a read-only memo. SetValue and SetText store
 * the value through the base class and queue a row; UpdateDisplay later swaps the row buffer and
 * appends the waiting rows, so receiving does not touch the memo. Each line may begin with a tag
 * of ordinal and time in a colour of its own. StreamStart, StreamStop and ResetToInitial keep the
 * start tick and the elapsed time from which relative times are counted.
 */
#include "instruments/kinds/console/uLXConsole.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "core/uConvert.h"
#include "core/uDataLossNotify.h"
#include "core/uTimeTexts.h"
#include "core/uVirtualTickCount64.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uDrawHelpers.h"

namespace {

constexpr std::string_view kTypeName = "LXConsole";
constexpr int kRowCapacity = 10;
// Bounds the rows waiting for a display pass; the lines kept in the memo are bounded by MaxLineQty
// instead.
constexpr int kRowLimit = 100;
constexpr TColor kFrameBrush = 0xF0F0F0;

// The system colour clDefault is the palette's, not black.
QColor ToQColor(TColor C, QPalette::ColorRole Role = QPalette::Text) { return TColorToQColor(C, Role); }

QTextCharFormat ColourFormat(TColor C) {
  QTextCharFormat F;
  F.setForeground(ToQColor(C));
  return F;
}

// A named face that this machine lacks falls back to a monospace one.
QFont MemoFont(const TFLFont& F) {
  QFont Q = InheritingFont(F);
  if (!F.Name.empty() && F.Name != "default") {
    Q.setStyleHint(QFont::TypeWriter);
    Q.setFixedPitch(true);
  }
  return Q;
}

}  // namespace

// StartTick, Elapsed and the relative times all come from here, so they share one time base even
// when TickSource is set.
int64_t TLXConsole::NowTick() { return TickSource ? TickSource() : TVirtualTickcount64::GetTickCount64(); }

TDateTime TLXConsole::NowDateTime() { return ClockSource ? ClockSource() : Now(); }

TLXConsole::TLXConsole(QWidget* AOwner) : TLXElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = ConsoleSchema;
  Memo = new QTextEdit(this);
  Memo->setFrameShape(QFrame::NoFrame);
  Memo->setReadOnly(true);
  // Peers' texts are never taken for markup or pasted in as such.
  Memo->setAcceptRichText(false);
  Memo->setUndoRedoEnabled(false);
  // Only a vertical scroll bar: a line wider than the memo wraps, also
  // where it has no blank to wrap at, so all of it can be read.
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setLineWrapMode(QTextEdit::WidgetWidth);
  Memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  ApplyFont();
  Memo->setGeometry(6, 6, width() - 12, height() - 12);
  Memo->show();
  SetBckGndColor(DefaultBckGndColor);

  CaptionLabel = new TKindLabel(this);
  CaptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  CaptionLabel->setGeometry(8, 8, width() - 16, GetTextHeight(CaptionLabel->font()));
  CaptionLabel->hide();

  RowBuffer = std::make_unique<TKombiArrayExtendBuffer>(kRowCapacity);
  RowBuffer->Limit = kRowLimit;
  RowBuffer->OnFull = [](TBufferBase* Sender) { DataLossNotify.SetRecvLoss(Sender); };
  AcquireEditComp();
  StoreText({});
  Frame->SetBrushColor(kFrameBrush);
  StartTick.store(NowTick());
  UpdateDisplay();
}

TLXConsole::~TLXConsole() = default;

TLXElement* TLXConsole::ElemCreate() { return new TLXConsole(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXConsole)

void TLXConsole::BuildSchema() {
  const TElementKindInfo* Info = FindElementKind(kTypeName);
  ConsoleSchema = TFLSet::Create(Info->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using C = TLXConsole;
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry();
  TFLEBool::Create<C>("showName", &C::GetShowName, &C::SetShowName);
  TFLEBool::Create<C>("showSource", &C::GetShowSource, &C::SetShowSource);
  AddPositionEntry();
  AddSizeEntry();
  TFLEInteger::Create("maxLineQty")->Bind<C>(&C::GetMaxLineQty, &C::SetMaxLineQty);
  TFLEBool::Create<C>("ordinal", &C::GetOrdinal, &C::SetOrdinal);
  TFLEBool::Create<C>("timestamp", &C::GetTimestamp, &C::SetTimestamp);
  TFLEEnum* Mode = TFLEEnum::Create("timeMode");
  Mode->Names = {"relative", "dateTime", "time"};
  Mode->Bind<C>(&C::GetTimeMode, &C::SetTimeMode);
  TFLEString::Create("separator")->Bind<C>(&C::GetSeparator, &C::SetSeparator);
  TFLEFont::Create("font")->Bind<C>(&C::GetFont, &C::SetFont);
  TFLEColor::Create("fTagColor")->Bind<C>(&C::GetFTagColor, &C::SetFTagColor);
  TFLEColor::Create(sKeyBckGndColor)->Bind<C>(&C::GetBckGndColor, &C::SetBckGndColor);
  AddFrameColorEntry();
  AddFrameWidthEntry();
}

// ---------------------------------------------------------------- accessors

void TLXConsole::SetShowName(const bool& B) {
  ShowName = B;
  RefreshCaption();
  NotifyChanged();
}

void TLXConsole::SetShowSource(const bool& B) {
  ShowSource = B;
  RefreshCaption();
  NotifyChanged();
}

void TLXConsole::GetFont(TFLFont& F) const { F = FFont; }

void TLXConsole::SetFont(const TFLFont& F) {
  FFont = F;
  ApplyFont();
  NotifyChanged();
}

void TLXConsole::ApplyFont() {
  Memo->setFont(MemoFont(FFont));
  // The lines are drawn in the document's font: the memo's as resolved
  // against the sheet, not the unset parts of a fresh font, which are the
  // application's. The memo keeps it so when its parent's font changes.
  Memo->document()->setDefaultFont(Memo->font());
  QPalette Pal = Memo->palette();
  // Lines without a tag carry no colour of their own and follow this palette entry, also when it
  // changes later. Tagged lines keep the colours they were inserted with.
  Pal.setColor(QPalette::Text, ToQColor(FFont.Color));
  Memo->setPalette(Pal);
}

void TLXConsole::SetBckGndColor(const TColor& C) {
  FBckGndColor = C;
  QPalette Pal = Memo->palette();
  Pal.setColor(QPalette::Base, ToQColor(C, QPalette::Base));
  Memo->setPalette(Pal);
}

// ---------------------------------------------------------------- rows

void TLXConsole::SetValue(double AValue) {
  // The base call goes first, since QueueRow takes no argument and reads the stored value back.
  TLXElement::SetValue(AValue);
  QueueRow();
}

void TLXConsole::SetText(const std::string& AText) {
  TLXElement::SetText(AText);
  QueueRow();
}

void TLXConsole::QueueRow() {
  if (!DefValid) return;
  double Time = 0;
  // A relative time is the milliseconds since StartTick: with a start at 5000, a row at 6250
  // stores 1250. The other modes store the present date and time.
  if (Timestamp.load()) Time = TimeMode.load() == tmRelative ? double(NowTick() - StartTick.load()) : NowDateTime();
  // Read once, so the choice of text or number is the same for both steps below.
  const bool Numeric = ValueIsNumeric.load();
  // The text lock is taken before, never inside, the buffer's lock.
  const std::string Text = Numeric ? std::string() : GetText();
  const double V = Value.load();
  // Cell 0 holds the time and cell 1 the number or the text; UpdateDisplay relies on these
  // positions.
  RowBuffer->BeginRow();
  RowBuffer->SetValue(0, Time);
  if (Numeric)
    RowBuffer->SetValue(1, V);
  else
    RowBuffer->SetString(Text, 1);
  RowBuffer->EndRow();
}

std::string TLXConsole::FormatTimeStamp(double Time) const { return FormatTimeCell(TimeMode.load(), Time); }

void TLXConsole::UpdateDisplay() {
  TLXElement::UpdateDisplay();
  bool OK = true;
  if (!RowBuffer->Swap(OK)) return;
  // Loaded once, so all rows of a pass agree on having an ordinal and a time.
  const bool WithOrdinal = Ordinal.load();
  const bool WithTime = Timestamp.load();
  std::string Text;
  // One edit block for the pass: the memo lays out once, not per line.
  QTextCursor Pass(Memo->document());
  Pass.beginEditBlock();
  while (RowBuffer->NextRow()) {
    // Counts rows shown since the start, not lines in the memo, so the numbering goes on when old
    // lines are dropped: with MaxLineQty 3 the fifth row is number 5 and the memo shows 3 to 5.
    ++LineCount;
    std::string Line;
    if (WithOrdinal) Line = std::to_string(LineCount) + Separator;
    if (WithTime) Line += FormatTimeStamp(RowBuffer->GetValue(0)) + Separator;
    // Measured in QString units, not in bytes, because AppendLine cuts a QString. For the tag "1"
    // plus a euro sign as separator this gives 2, while the UTF-8 text has 4 bytes.
    const int TagLength = int(QString::fromStdString(Line).size());
    if (RowBuffer->IsValue(1)) {
      Line += FloatToStrGeneral(RowBuffer->GetValue(1));
    } else {
      RowBuffer->GetString(Text, 1);
      Line += Text;
    }
    AppendLine(Line, TagLength);
  }
  Pass.endEditBlock();
  // Follows the newest line after each pass that had rows, also if the user had scrolled up.
  Memo->verticalScrollBar()->setValue(Memo->verticalScrollBar()->maximum());
}

void TLXConsole::AppendLine(const std::string& Line, int TagLength) {
  QTextDocument* Doc = Memo->document();
  QTextCursor Cur(Doc);
  Cur.beginEditBlock();
  // Makes room before inserting, so the limit holds afterwards: with a limit of 3 and 3 lines, one
  // goes and the new one makes 3 again. If the limit was lowered from 5 to 2, four lines go in one
  // call. A limit of 0 still leaves the new line.
  while (FMemoLines >= MaxLineQty && FMemoLines > 0) {
    // The last remaining line has no next block to move to, so the whole document is selected
    // instead.
    if (FMemoLines == 1) {
      Cur.select(QTextCursor::Document);
      Cur.removeSelectedText();
    } else {
      Cur.movePosition(QTextCursor::Start);
      // Takes the line together with its block end, so the second line becomes the first and no
      // empty line stays behind.
      Cur.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
      Cur.removeSelectedText();
    }
    --FMemoLines;
  }
  Cur.movePosition(QTextCursor::End);
  // Plain insertion: a peer's "<img ...>" is shown, never loaded.
  if (FMemoLines > 0) Cur.insertBlock(QTextBlockFormat(), QTextCharFormat());
  const QString Q = QString::fromStdString(Line);
  if (TagLength <= 0) {
    Cur.insertText(Q, QTextCharFormat());
  } else {
    Cur.insertText(Q.left(TagLength), ColourFormat(FTagColor));
    Cur.insertText(Q.mid(TagLength), ColourFormat(FFont.Color));
  }
  ++FMemoLines;
  Cur.endEditBlock();
}

// ---------------------------------------------------------------- virtual operations

void TLXConsole::ResetToInitial() {
  TLXElement::ResetToInitial();
  StoreText({});
  Memo->document()->clear();
  // Must be reset together with the document, since AppendLine relies on this count and does not
  // ask the document.
  FMemoLines = 0;
  LineCount = 0;
  StartTick.store(NowTick());
  Elapsed = 0;
}

void TLXConsole::StreamStart() {
  // Rows still waiting from before the start are dropped.
  RowBuffer->Clear();
  // Stopped with 4000 ms elapsed and started again at tick 10000, the start moves to 6000, and a
  // row at 10500 shows 4500.
  if (Started) {
    // Time spent disconnected does not count.
    StartTick.store(NowTick() - int64_t(Elapsed));
    return;
  }
  Started = true;
  LineCount = 0;
  Elapsed = 0;
  StartTick.store(NowTick());
}

void TLXConsole::StreamStop() {
  // Shows the rows still queued, which the next StreamStart would clear.
  UpdateDisplay();
  // The lower bound 0 keeps a negative difference from turning into a huge unsigned number.
  Elapsed = uint64_t(std::max<int64_t>(0, NowTick() - StartTick.load()));
}

void TLXConsole::UpdateCaption() { RefreshCaption(); }

void TLXConsole::DefinitionChanged() { RefreshCaption(); }

void TLXConsole::RefreshCaption() {
  std::string Text = ShowName ? Denom : std::string();
  // Name "Temp" and source "#1" give "Temp=#1"; without the name it is "=#1".
  if (ShowSource) Text += "=" + Source;
  CaptionLabel->setText(QString::fromStdString(Text));
  CaptionLabel->setVisible(ShowName || ShowSource);
  // Comes after setVisible, because the memo's place depends on whether the caption is shown.
  LayoutControls();
}

void TLXConsole::LayoutControls() {
  // A resize can arrive while the constructor has not yet made both controls.
  if (!Memo || !CaptionLabel) return;
  const int F = FrameWidth;
  // isVisibleTo also counts a caption whose console is not on screen yet; isVisible would be false
  // there and leave no room for it.
  const int H = CaptionLabel->isVisibleTo(this) ? CaptionLabel->height() + 5 : 0;
  // With an element of 200 x 100, a frame of 4 and a caption 16 high, H is 21 and the memo lies at
  // 4, 25 with 192 x 71.
  Memo->setGeometry(F, F + H, width() - 2 * F, height() - H - 2 * F);
  CaptionLabel->setGeometry(F + 5, F + 3, width() - 2 * F - 10, CaptionLabel->height());
}

void TLXConsole::resizeEvent(QResizeEvent* Event) {
  TLXElement::resizeEvent(Event);
  LayoutControls();
}

TLXElement* TLXConsole::Clone() {
  auto* Copy = static_cast<TLXConsole*>(ElemCreate());
  ConsoleEditElement = Copy;
  return CloneInto(Copy);
}

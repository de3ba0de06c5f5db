/*
 * Writes rows of values and texts into a file, split between two threads. SetValue and SetText end
 * in CaptureRow, which puts one row into RowBuffer; UpdateDisplay later swaps the buffer, and its
 * rows pass through FormatRows to WriteText. StreamStart resolves the name and opens the file,
 * emptied or for appending, and StreamStop writes what is left and closes it. ResetToInitial
 * decides which start comes next: after it numbers and time begin anew, without it the file and
 * both counts go on. FileFailed is shared by opening, writing and closing, and picks what the
 * label and frame show.
 */
#include "instruments/kinds/filerec/uLXFileRec.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>

#include "core/uConvert.h"
#include "core/uDataLossNotify.h"
#include "core/uFileAccess.h"
#include "core/uFileLoader.h"
#include "core/uTerminal.h"
#include "core/uVirtualTickCount64.h"
#include "instruments/base/uLXElementKinds.h"
#include "widgets/uBuiltinImages.h"

namespace {

constexpr std::string_view kTypeName = "LXFileRec";
constexpr std::string_view kColumnTypeName = "LXFileRecCH";
constexpr std::string_view kColumnKey = "source";
constexpr int kLine = 20;
// The file label while the file cannot be written.
constexpr TColor kFailColor = clCompileInvalid;

// One cell as captured, before the buffer's lock is taken.
struct TCell {
  // The defaults stand for an empty text, which is what a column without a definition contributes
  // to the row.
  bool Numeric = false;
  double Value = 0;
  std::string Text;
};

}  // namespace

int64_t TLXFileRec::NowTick() { return TickSource ? TickSource() : TVirtualTickcount64::GetTickCount64(); }

TDateTime TLXFileRec::NowDateTime() { return ClockSource ? ClockSource() : Now(); }

TLXFileRec::TLXFileRec(QWidget* AOwner) : TLXElement(AOwner) {
  ApplyKindInfo(*this, kTypeName);
  LXFileLoadSet = FileRecSchema;
  Denom = CutText(ulxfilerec::srecdenom.Str(), MaxDenomLength);
  FrameWidth = 4;
  Frame->SetPenWidth(4);
  Frame->SetPenColor(clElementFrame);
  Frame->SetBrushColor(clElementFrame);

  CaptionLabel = new TKindLabel(this);
  CaptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FileLabel = new TKindLabel(this);
  FileLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Icon = new QLabel(this);
  Icon->setGeometry(0, 0, 24, 20);
  Icon->setPixmap(QPixmap::fromImage(BuiltinImage(QStringLiteral("filerec"))));
  Icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  Icon->show();

  // Index 0 stays null so that an index equals its column number. RowBuffer uses the same
  // numbering, with the time in its column 0.
  Columns[1] = this;
  for (int N = 2; N <= MaxColumns; ++N)
    Columns[size_t(N)] = CreateNested(cmNumericText, std::string(kColumnTypeName) + std::to_string(N));

  RowBuffer = std::make_unique<TKombiArrayExtendBuffer>(RowCapacity);
  RowBuffer->Limit = RowLimit;
  RowBuffer->OnFull = [](TBufferBase* Sender) { DataLossNotify.SetRecvLoss(Sender); };
  // One more than the channel count, for the time: a single channel needs two buffer columns.
  RowBuffer->SetColumns(ChannelQty.load() + 1);

  // Goes through the setter for its side effects, the label text and FileFromProject, so FileLabel
  // must exist by now.
  SetFile(FileName);
  UpdateCaption();
  InstallPanelResize();
  PanelResize(this);
  AcquireEditComp();
}

TLXFileRec::~TLXFileRec() {
  if (RecordFile.isOpen()) RecordFile.close();
}

TLXElement* TLXFileRec::ElemCreate() { return new TLXFileRec(ActiveSheetOwner()); }
LUMATRA_KIND_CLASS(TLXFileRec)

void TLXFileRec::BuildSchema() {
  const TElementKindInfo* Info = FindElementKind(kTypeName);
  FileRecSchema = TFLSet::Create(Info->Section, [] { return static_cast<TFLObject*>(ElemCreate()); });
  using C = TLXFileRec;
  AddDisabledEntry();
  AddDenomEntry();
  TFLEInteger::Create("channelQty")->Bind<C>(&C::GetChannelQty, &C::SetChannelQty);
  AddSourceEntry();
  for (int N = 2; N <= MaxColumns; ++N) {
    // The keys run from source2 to source10 and share one pair of accessors, which find their
    // column through IndexedPropertyIndex. Save starts as false, and MarkColumnEntries turns it on
    // for the columns in use.
    TFLEString* E = TFLEString::Create(std::string(kColumnKey) + std::to_string(N))
                        ->Bind<C>(&C::GetColumnSource, &C::SetColumnSource);
    E->Index = N;
    E->Indexed = true;
    E->Save = false;
  }
  TFLEBool::Create<C>("showDenom", &C::GetShowDenom, &C::SetShowDenom);
  TFLEBool::Create<C>("showSource", &C::GetShowSource, &C::SetShowSource);
  AddPositionEntry();
  AddSizeEntry();
  TFLEString::Create("file")->Bind<C>(&C::GetFile, &C::SetFile);
  TFLEBool::Create<C>("ordinal", &C::GetOrdinal, &C::SetOrdinal);
  TFLEBool::Create<C>("timestamp", &C::GetTimestamp, &C::SetTimestamp);
  TFLEEnum* Mode = TFLEEnum::Create("timeMode");
  Mode->Names = {"relative", "dateTime", "time"};
  Mode->Bind<C>(&C::GetTimeMode, &C::SetTimeMode);
  TFLEBool::Create<C>("writeBuffered", &C::GetWriteBuffered, &C::SetWriteBuffered);
  TFLEBool::Create<C>("csvfile", &C::GetCsvFile, &C::SetCsvFile);
  TFLEBool::Create<C>("hideInRun", &C::GetHideInRun, &C::SetHideInRun);
}

// ---------------------------------------------------------------- accessors

void TLXFileRec::GetChannelQty(int& V) const {
  V = ChannelQty.load();
  // Saving writes the count first: its column entries follow it.
  MarkColumnEntries();
}

void TLXFileRec::SetChannelQty(const int& V) {
  // Out-of-range counts are pulled to the nearest limit: 0 becomes 1 and 25 becomes 10. The
  // columns' own sources are kept when the count shrinks.
  const int Qty = std::clamp(V, 1, MaxColumns);
  if (Qty == ChannelQty.load()) return;
  ChannelQty.store(Qty);
  UpdateColumnUse();
  MarkColumnEntries();
}

void TLXFileRec::GetColumnSource(std::string& S) const {
  const uint32_t N = IndexedPropertyIndex;
  // An index outside 1..10 leaves S as the caller passed it. Column 1 can be read here but not set
  // by SetColumnSource, since it is the recorder itself and has its own source entry.
  if (N < 1 || N > uint32_t(MaxColumns)) return;
  S = Columns[N]->Source;
}

void TLXFileRec::SetColumnSource(const std::string& S) {
  const uint32_t N = IndexedPropertyIndex;
  if (N < 2 || N > uint32_t(MaxColumns)) return;
  Columns[N]->Source = CutText(S, MaxSourceLength);
}

void TLXFileRec::SetShowDenom(const bool& B) {
  ShowDenom = B;
  UpdateCaption();
  NotifyChanged();
}

void TLXFileRec::SetShowSource(const bool& B) {
  ShowSource = B;
  UpdateCaption();
  NotifyChanged();
}

// During a failure the label holds ResolvedName, so the new name is only stored and ShowFileState
// puts it up later. ResolvedName is worked out in StreamStart, so a change during a run takes
// effect at the next start.
void TLXFileRec::SetFile(const std::string& S) {
  FileName = S;
  FileFromProject = TFileLoad::Loading;
  if (!FileFailed) {
    FileLabel->setText(QString::fromStdString(FileName));
    AlignFileLabel();
  }
  NotifyChanged();
}

void TLXFileRec::AlignFileLabel() {
  const int TextWidth = QFontMetrics(FileLabel->font()).horizontalAdvance(FileLabel->text());
  // A path too long for the label is aligned right so that its end, the file name, stays visible.
  // At a width of 200 this begins with a text of 198 pixels.
  FileLabel->setAlignment((TextWidth > width() - 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

// ---------------------------------------------------------------- columns

void TLXFileRec::UpdateColumnUse() {
  const int Qty = ChannelQty.load();
  // With a count of 3, columns 2 and 3 get RegisterDeps and columns 4 to 10 lose it.
  for (int N = 2; N <= MaxColumns; ++N) Columns[size_t(N)]->RegisterDeps = N <= Qty;
  RowBuffer->SetColumns(Qty + 1);
}

// Const because it changes the schema and not the element. The schema is shared by all recorders,
// so the marks fit the one that called last; GetChannelQty therefore renews them at each reading.
void TLXFileRec::MarkColumnEntries() const {
  TFLSet* Set = FileRecSchema;
  if (!Set) return;
  const int Qty = ChannelQty.load();
  for (const auto& E : Set->Entries)
    if (E->Indexed && E->Index >= 2 && E->Key.compare(0, kColumnKey.size(), kColumnKey) == 0) E->Save = E->Index <= Qty;
}

bool TLXFileRec::ColumnsValid(bool& AllEmpty) const {
  AllEmpty = DefEmpty;
  // The recorder's own definition has to be valid itself, while a further column may also be
  // empty. A valid own definition with column 2 empty passes; an invalid column 3 then fails the
  // whole, provided the count reaches it.
  bool Valid = DefValid;
  const int Qty = ChannelQty.load();
  for (int N = 2; N <= Qty; ++N) {
    const TLXElement* E = Columns[size_t(N)];
    AllEmpty = AllEmpty && E->DefEmpty;
    Valid = Valid && (E->DefValid || E->DefEmpty);
  }
  return Valid;
}

// ---------------------------------------------------------------- rows

void TLXFileRec::SetValue(double AValue) {
  // The base call comes first because CaptureRow reads column 1 back from this very element.
  TLXElement::SetValue(AValue);
  CaptureRow();
}

void TLXFileRec::SetText(const std::string& AText) {
  TLXElement::SetText(AText);
  CaptureRow();
}

void TLXFileRec::CaptureRow() {
  // Pairs with the release store in StreamStart. While a used definition is invalid, no row is
  // captured at all.
  if (!RecordValid.load(std::memory_order_acquire)) return;
  double Time = 0;
  if (Timestamp.load())
    Time = TimeMode.load() == TimeModeRelative ? double(NowTick() - StartTick.load()) : NowDateTime();
  // Read once, so that both loops below cover the same columns even if the count changes
  // meanwhile.
  const int Qty = ChannelQty.load();
  // The columns' text locks are taken before, never inside, the buffer's lock.
  std::array<TCell, MaxColumns> Cells;
  for (int I = 1; I <= Qty; ++I) {
    TLXElement* E = Columns[size_t(I)];
    TCell& Cell = Cells[size_t(I - 1)];
    // The cell is left as an empty text instead of being dropped, so later columns keep their
    // place in the line.
    if (E->DefEmpty) continue;
    Cell.Numeric = E->ValueIsNumeric.load();
    if (Cell.Numeric)
      Cell.Value = E->Value.load();
    else
      Cell.Text = E->GetText();
  }
  RowBuffer->BeginRow();
  RowBuffer->SetValue(0, Time);
  for (int I = 1; I <= Qty; ++I) {
    const TCell& Cell = Cells[size_t(I - 1)];
    if (Cell.Numeric)
      RowBuffer->SetValue(I, Cell.Value);
    else
      RowBuffer->SetString(Cell.Text, I);
  }
  RowBuffer->EndRow();
}

void TLXFileRec::UpdateDisplay() {
  TLXElement::UpdateDisplay();
  // With no open file the rows stay in the buffer, where HoldRows can fetch them while the user is
  // being asked.
  if (!FileOpen) return;
  // Each unbuffered pass closes the file and reopens it for appending, even when no row waits. If
  // reopening fails, FileOpen stays false and later passes end above until the next StreamStart.
  if (!WriteBuffered) {
    CloseRecordFile();
    OpenRecordFile(false);
    if (!FileOpen) return;
  }
  bool OK = false;
  if (!RowBuffer->Swap(OK)) return;
  WriteRows();
}

void TLXFileRec::WriteRows() { WriteText(FormatRows()); }

void TLXFileRec::HoldRows() {
  bool OK = false;
  if (!RowBuffer->Swap(OK)) return;
  // FormatRows advances RowCount, so the old count is needed when the lines do not fit. With 40
  // rows numbered and a pass of 5 dropped, the count returns to 40 and the next kept row is 41.
  const int64_t Numbered = RowCount;
  const std::string Lines = FormatRows();
  if (FHeld.size() + Lines.size() > HeldLimit) {
    // Lost rows take no number.
    RowCount = Numbered;
    DataLossNotify.SetRecvLoss(RowBuffer.get());
    return;
  }
  FHeld += Lines;
}

std::string TLXFileRec::FormatRows() {
  const char Sep = CsvFile ? ';' : ' ';
  const bool WithOrdinal = Ordinal.load();
  const bool WithTime = Timestamp.load();
  // Bounded by what the buffer holds besides the time: a count of 5 with 4 buffer columns formats
  // 3 cells.
  const int Qty = std::min(ChannelQty.load(), RowBuffer->Columns - 1);
  std::string Out;
  std::string Text;
  while (RowBuffer->NextRow()) {
    ++RowCount;
    if (WithOrdinal) {
      Out += std::to_string(RowCount);
      Out += Sep;
    }
    if (WithTime) {
      Out += TimeText(RowBuffer->GetValue(0));
      Out += Sep;
    }
    for (int I = 1; I <= Qty; ++I) {
      if (RowBuffer->IsValue(I)) {
        Out += FloatToStrGeneral(RowBuffer->GetValue(I));
      } else {
        RowBuffer->GetString(Text, I);
        // A line break inside a text would split the row and shift its columns.
        std::replace_if(
            Text.begin(), Text.end(), [](char C) { return C == '\r' || C == '\n'; }, ' ');
        Out += Text;
      }
      Out += Sep;
    }
    // Each field ends in a separator, and the last one becomes the line break: row 7 with the
    // texts a and b in CSV form grows to "7;a;b;" and ends as "7;a;b" plus the break. This needs
    // at least one field per row, which the lower limit of ChannelQty provides.
    Out.back() = '\n';
  }
  return Out;
}

void TLXFileRec::WriteText(const std::string& Text) {
  if (!FileOpen || Text.empty()) return;
  // Each text is a whole pass (or a line of the start): it goes to the file
  // at once, so that a reader sees it and a crash keeps it, instead of
  // waiting in the file's buffer until that is full or the run ends.
  const bool Written = RecordFile.write(Text.data(), qint64(Text.size())) == qint64(Text.size());
  // Only the first failure changes the display. Later texts are still tried, because FileOpen is
  // not cleared here.
  if (!(Written && RecordFile.flush()) && !FileFailed) {
    FileFailed = true;
    ShowFileState();
  }
}

// ---------------------------------------------------------------- the file

bool TLXFileRec::MayEmpty(const std::string& Path) {
  // The question is kept for the one case where a loaded project names a non-empty file elsewhere.
  // A name from an edit, a missing or empty file and a file in the project folder are answered
  // with yes beforehand.
  if (!FileFromProject) return true;
  const QFileInfo Info(QString::fromStdString(Path));
  if (!Info.exists() || Info.size() == 0) return true;
  // The closing slash keeps a sibling folder out: with /a/proj, the file /a/proj/x matches but
  // /a/proj2/x does not.
  const QString Folder = QDir(QString::fromStdString(TFileLoad::ProjectPath)).absolutePath() + QLatin1Char('/');
  if (Info.absoluteFilePath().startsWith(Folder)) return true;
  auto It = FOutsideAnswers.find(Path);
  if (It != FOutsideAnswers.end()) return It->second;
  // The question waits in an event loop, where the connection may end.
  // The run goes on meanwhile: its rows are taken off the buffer as often
  // as the display pass would, so that the question alone loses none.
  FAsking = true;
  QTimer Hold;
  Hold.setInterval(TTerminal::UpdateIntervalMs);
  QObject::connect(&Hold, &QTimer::timeout, this, [this] { HoldRows(); });
  Hold.start();
  const bool Yes =
      AskEmptyOutside
          ? AskEmptyOutside(Info.absoluteFilePath())
          : QMessageBox::question(window(), QGuiApplication::applicationDisplayName(),
                                  ulxfilerec::semptyoutside.Q().arg(Info.absoluteFilePath())) == QMessageBox::Yes;
  Hold.stop();
  // Fetches the rows that came after the last timer tick, so that they are in FHeld before
  // StreamStart writes it.
  HoldRows();
  FAsking = false;
  FOutsideAnswers[Path] = Yes;
  return Yes;
}

void TLXFileRec::OpenRecordFile(bool Rewrite) {
  if (RecordFile.isOpen()) RecordFile.close();
  // Appending creates a file that was removed meanwhile.
  FileOpen = TFileAccess::OpenForWriting(RecordFile, ResolvedName, !Rewrite) ||
             TFileAccess::OpenForWriting(RecordFile, ResolvedName, !Rewrite);
  if (!FileOpen && !FileFailed) {
    FileFailed = true;
    ShowFileState();
  }
}

void TLXFileRec::CloseRecordFile() {
  FileOpen = false;
  if (!RecordFile.isOpen()) return;
  // close() reports nothing, so a failure to write the remaining data can only be seen by flushing
  // first.
  const bool Flushed = RecordFile.flush();
  RecordFile.close();
  if (!Flushed && !FileFailed) {
    FileFailed = true;
    ShowFileState();
  }
}

void TLXFileRec::ShowFileState() {
  if (FileFailed) {
    Frame->SetPenColor(kFailColor);
    FileLabel->SetFontColor(kFailColor);
    // The resolved name is shown here because it tells which file was really tried.
    FileLabel->setText(QString::fromStdString(ResolvedName));
  } else {
    FileLabel->SetFontColor(clDefault);
    FileLabel->setText(QString::fromStdString(FileName));
    // DefValid stays as compiled: delivering threads may read it now.
    Frame->SetPenColor(CompileStatesShown ? CompileStateColor() : FrameColor);
  }
  AlignFileLabel();
}

// ---------------------------------------------------------------- virtual operations

void TLXFileRec::ResetToInitial() { SessionStarted = false; }

void TLXFileRec::StreamStart() {
  RowBuffer->Clear();
  ResolvedName = FileName.empty() ? TFileLoad::ProjectPath + std::string(DefaultFileName) : ProjectFilePath(FileName);
  bool AllEmpty = false;
  // Settled once per start; the delivering thread then tests a single flag instead of walking the
  // definitions for each row.
  RecordValid.store(ColumnsValid(AllEmpty), std::memory_order_release);
  const bool WasFailed = FileFailed;
  FileFailed = false;
  // Taken before the question in MayEmpty, so the start line carries the time of the start and not
  // that of the answer.
  const TDateTime Begun = NowDateTime();
  if (!SessionStarted) {
    // The run begins before the user may be asked about the file: rows that
    // come while the question is open count their time and number from here.
    RowCount = 0;
    ElapsedAtStop = 0;
    StartTick.store(NowTick());
    FHeld.clear();
    const bool Rewrite = MayEmpty(ResolvedName);
    // SessionStarted stays false on this way out, so the next StreamStart is a fresh one again and
    // finds the answer in FOutsideAnswers.
    if (FStoppedWhileAsking) {
      // Disconnected while the user was asked: this run records nothing.
      FStoppedWhileAsking = false;
      FHeld.clear();
      return;
    }
    OpenRecordFile(Rewrite);
    SessionStarted = true;
    // Only at the head of the file: a file kept by the user goes on as it was.
    if (CsvFile && FileOpen && RecordFile.size() == 0) WriteText("sep=;\n");
  } else {
    OpenRecordFile(false);
    // Moves the start forward by the pause, so relative time goes on where it stopped: 3000
    // elapsed ticks and a restart at tick 10000 give a StartTick of 7000.
    StartTick.store(NowTick() - ElapsedAtStop);
  }
  if (FileOpen) WriteText(FormatStartLine(Begun) + "\n");
  WriteText(FHeld);
  FHeld.clear();
  if (WasFailed && !FileFailed) ShowFileState();
}

void TLXFileRec::StreamStop() {
  // This call comes from the event loop inside MayEmpty, with StreamStart still unfinished below
  // it. It therefore only leaves a flag, which StreamStart reads once the answer is in.
  if (FAsking) {
    FStoppedWhileAsking = true;
    return;
  }
  // Rows still in the buffer are written by one last pass, which must come before the file is
  // closed.
  UpdateDisplay();
  ElapsedAtStop = NowTick() - StartTick.load();
  CloseRecordFile();
}

void TLXFileRec::UpdateCaption() {
  const bool Name = ShowDenom && !Denom.empty();
  const bool Def = ShowSource && !Source.empty();
  std::string Text;
  if (Name) Text = Denom;
  // With the name Temp and the source 5 the caption reads "Temp=5"; with the name hidden it is
  // "=5".
  if (Def) Text += "=" + Source;
  CaptionLabel->setText(QString::fromStdString(Text));
}

void TLXFileRec::DefinitionChanged() { UpdateCaption(); }

void TLXFileRec::PanelResize(QObject*) {
  CaptionLabel->setGeometry(28, 0, width() - 3, kLine);
  FileLabel->setGeometry(3, kLine, width() - 3, kLine);
  AlignFileLabel();
}

TLXElement* TLXFileRec::Clone() {
  auto* Copy = static_cast<TLXFileRec*>(ElemCreate());
  FileRecEditElement = Copy;
  CloneInto(Copy);
  // Set after CloneInto, because any call of SetFile overwrites the flag with the current loading
  // state.
  Copy->FileFromProject = FileFromProject;
  return Copy;
}

void TLXFileRec::ShowCompileState() {
  if (IsNested) return;
  if (Disabled) {
    Frame->SetPenColor(clElementFrame);
    return;
  }
  bool AllEmpty = false;
  // The combined result replaces DefValid, so one invalid column in use marks the recorder as a
  // whole.
  DefValid = ColumnsValid(AllEmpty);
  Frame->SetPenColor(CompileStateColor());
}

TColor TLXFileRec::CompileStateColor() const {
  if (Disabled) return clElementFrame;
  bool AllEmpty = false;
  const bool Valid = ColumnsValid(AllEmpty);
  // Empty wins over valid and invalid: a recorder without any definition keeps the neutral frame.
  return AllEmpty ? clElementFrame : Valid ? clCompileValid : clCompileInvalid;
}

void TLXFileRec::HideCompileState() {
  TLXElement::HideCompileState();
  // A file failure outlasts the compile colours, so its colour is put back after the base call.
  if (FileFailed) Frame->SetPenColor(kFailColor);
}

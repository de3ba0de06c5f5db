/*
 * Shows console text in a memo and records it to a file. Add only queues text; Flush takes it out,
 * SplitLines cuts it into pieces and line ends, and WriteText and NewLine pass these to the memo
 * while Active is set and to the file while RecActive is set. MakePage builds the page and the
 * TCons behind Cons, Install ties it to the terminal, the project settings and the main window's
 * controls, and Free ends it. The hooks look up Cons at each call, so they stay callable before
 * MakePage and after Free.
 */
#include "shell/uConsoleSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>

#include "core/uCloseRequest.h"
#include "core/uDataLossNotify.h"
#include "core/uDateTime.h"
#include "core/uFileAccess.h"
#include "core/uFileLoader.h"
#include "core/uProjectsettings.h"
#include "core/uTerminal.h"
#include "core/uTerminalRun.h"
#include "core/uTextScan.h"
#include "core/uTimeTexts.h"
#include "shell/uAnchors.h"
#include "shell/uFileHandling.h"
#include "shell/uLangStrings.h"
#include "shell/uMainForm.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uFontDialog.h"
#include "widgets/uFramePanel.h"
#include "widgets/uRibbonButton.h"
#include "widgets/uShape.h"

TCons* Cons = nullptr;

namespace {

std::unique_ptr<TCons> OwnedCons;

// TColor keeps red in the lowest byte: 0x0000FF is red, 0x00FFFF is red plus green, so yellow.
constexpr TColor IndicatorYellow = 0x00FFFF;
constexpr TColor IndicatorGreen = 0x00FF00;
constexpr TColor IndicatorGrey = 0xB4B4B4;
constexpr TColor IndicatorRed = 0x0000FF;

bool StoreConnected() { return Terminal && Terminal->Connected.load(); }

// Grey is off, yellow is switched on but waiting for a connection, green is switched on and
// connected.
TColor IndicatorColor(bool Set) {
  if (!Set) return IndicatorGrey;
  return StoreConnected() ? IndicatorGreen : IndicatorYellow;
}

void SetBackground(QWidget* W, TColor Color) {
  W->setAutoFillBackground(true);
  QPalette Pal = W->palette();
  Pal.setColor(QPalette::Window, TColorToQColor(Color));
  W->setPalette(Pal);
}

// A piece may hold line ends that a later "\n" keeps inside it: they stay
// inside the line instead of splitting the memo's lines.
QString PieceText(std::string_view Piece) {
  QString Text = QString::fromUtf8(Piece.data(), qsizetype(Piece.size()));
  Text.replace(QLatin1Char('\r'), QChar::LineSeparator);
  Text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return Text;
}

// A click on a colour swatch of the main window picks that colour.
class TSwatchClicks : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returns false so that the swatch still gets the event itself.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::MouseButtonRelease && Cons && MainForm) {
      if (Watched == MainForm->ConsFontColor) Cons->ChooseFontColor();
      if (Watched == MainForm->ConsBackColor) Cons->ChooseBackColor();
    }
    return false;
  }
};

}  // namespace

// ---------------------------------------------------------------- TConsoleMemo

TConsoleMemo::TConsoleMemo(QWidget* Parent) : QPlainTextEdit(Parent) {
  // Nobody edits the memo; an edit history would keep every line it ever
  // showed, also the dropped ones, and grow for as long as the run goes on.
  setUndoRedoEnabled(false);
}

// Whether the view is at the end is read before the insert, since the insert can raise the bar's
// maximum. A reader who has scrolled up keeps the place; otherwise the view follows the text.
void TConsoleMemo::AppendToLastLine(const QString& Piece) {
  QScrollBar* Bar = verticalScrollBar();
  const bool AtEnd = Bar->value() >= Bar->maximum();
  QTextCursor C(document());
  C.movePosition(QTextCursor::End);
  C.insertText(Piece);
  if (AtEnd) Bar->setValue(Bar->maximum());
}

// Ends the last line and opens an empty one. Once MaxLines lines are there, the first is removed
// before the new one comes, so the count stays at MaxLines.
void TConsoleMemo::AddLine() {
  QScrollBar* Bar = verticalScrollBar();
  const bool AtEnd = Bar->value() >= Bar->maximum();
  // Keeps the state between removal and insertion from being painted.
  setUpdatesEnabled(false);
  if (LineCount() - 1 >= MaxLines - 1) {
    QTextCursor C(document()->firstBlock());
    C.select(QTextCursor::BlockUnderCursor);
    // On the first block the selection ends before the block separator. Moving on to the next
    // block takes the separator in, so no empty line stays behind.
    C.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    C.removeSelectedText();
  }
  QTextCursor C(document());
  C.movePosition(QTextCursor::End);
  C.insertBlock();
  setUpdatesEnabled(true);
  if (AtEnd) Bar->setValue(Bar->maximum());
}

// Leaves one line that holds a single space; the first piece after it is appended behind that
// space.
void TConsoleMemo::ResetText() { setPlainText(QStringLiteral(" ")); }

// An Index outside the document yields an empty text, as Qt then returns an invalid block.
QString TConsoleMemo::LineText(int Index) const { return document()->findBlockByNumber(Index).text(); }

int TConsoleMemo::LineCount() const { return document()->blockCount(); }

void TConsoleMemo::ScrollToEnd() { verticalScrollBar()->setValue(verticalScrollBar()->maximum()); }

// ---------------------------------------------------------------- TConsoleSheet

TConsoleSheet::TConsoleSheet(QWidget* Parent) : QWidget(Parent) {
  SetBackground(this, FormColor);
  ScrollBox1 = new QWidget(this);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  Shape1 = new TShape(ScrollBox1);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->SetBrushColor(FrameColor);
  Shape1->SetPenColor(FrameColor);
  MemoCons = new TConsoleMemo(ScrollBox1);
  MemoCons->setObjectName(QStringLiteral("MemoCons"));
  MemoCons->setFrameShape(QFrame::NoFrame);
  MemoCons->setReadOnly(true);
  MemoCons->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont F(QStringLiteral("Lucida Console"));
  F.setStyleHint(QFont::TypeWriter);
  F.setFixedPitch(true);
  F.setPixelSize(MemoFontPixels);
  MemoCons->setFont(F);
  SetMemoColor(MemoColor);
  SetMemoFontColor(MemoFontColor);
}

void TConsoleSheet::SetMemoFontColor(TColor Color) {
  QPalette Pal = MemoCons->palette();
  Pal.setColor(QPalette::Text, TColorToQColor(Color, QPalette::WindowText));
  MemoCons->setPalette(Pal);
}

// Answers clDefault while the default colour is in force, not the colour it resolved to, so that
// saving and loading a project keeps the default.
TColor TConsoleSheet::MemoFontColorValue() const {
  return DefaultColor ? clDefault : QColorToTColor(MemoCons->palette().color(QPalette::Text));
}

// A face named "default" and a size of 0 stand for the application font's values. They are put
// into Base first, and the flags remember them so that MemoFont can give the same markers back.
void TConsoleSheet::SetMemoFont(const TFLFont& Value) {
  const QFont System = QApplication::font();
  QFont Base = MemoCons->font();
  DefaultFace = Value.Name == "default";
  if (DefaultFace) {
    Base.setFamily(System.family());
    Base.setStyleHint(QFont::AnyStyle);
    Base.setFixedPitch(System.fixedPitch());
  }
  DefaultSize = Value.Size == 0;
  if (DefaultSize) {
    // A font whose size was set in pixels reports a point size of -1, so the pixel size is taken
    // then.
    if (System.pointSizeF() > 0)
      Base.setPointSizeF(System.pointSizeF());
    else
      Base.setPixelSize(System.pixelSize());
  }
  MemoCons->setFont(FLToFont(Value, Base));
  SetMemoFontColor(Value.Color);
  DefaultColor = Value.Color == clDefault;
}

TFLFont TConsoleSheet::MemoFont() const {
  TFLFont F = FontToFL(MemoCons->font(), MemoFontColorValue());
  if (DefaultFace) F.Name = "default";
  if (DefaultSize) F.Size = 0;
  return F;
}

// A picked colour has to clear DefaultColor, or MemoFontColorValue would go on answering
// clDefault.
void TConsoleSheet::ChooseMemoFontColor(TColor Color) {
  SetMemoFontColor(Color);
  DefaultColor = false;
}

void TConsoleSheet::SetMemoColor(TColor Color) {
  QPalette Pal = MemoCons->palette();
  Pal.setColor(QPalette::Base, TColorToQColor(Color));
  MemoCons->setPalette(Pal);
}

TColor TConsoleSheet::MemoColorValue() const { return QColorToTColor(MemoCons->palette().color(QPalette::Base)); }

// The shape shows as a frame 8 pixels wide around the memo: at width 400 the shape is 368 wide
// from 16, the memo 352 wide from 24. The max keeps sizes from going negative on a tiny page.
void TConsoleSheet::resizeEvent(QResizeEvent*) {
  ScrollBox1->setGeometry(rect());
  Shape1->setGeometry(16, 16, std::max(0, width() - 32), std::max(0, height() - 32));
  MemoCons->setGeometry(24, 24, std::max(0, width() - 48), std::max(0, height() - 48));
}

// ---------------------------------------------------------------- TCons

TCons::TCons(TConsoleSheet* Sheet) : DialogFolder(QDir::currentPath()), Sheet(Sheet) {
  Queue.Limit = QueueLimit;
  Queue.OnFull = [](TBufferBase* Sender) { DataLossNotify.SetRecvLoss(Sender); };
}

// Leaves Sheet alone: the page belongs to its parent widget.
TCons::~TCons() {
  if (FileOpen) RecFile.close();
}

// Returns false and queues nothing when neither the memo nor a recording wants the text. The text
// is copied, as the view need not outlive the call.
bool TCons::Add(std::string_view Text) {
  if (!Active.load() && !RecActive.load()) return false;
  Queue.Add(std::string(Text));
  return true;
}

// Empties the queue into the memo and the file, then pushes the file's buffer out once for the
// whole batch instead of per piece.
void TCons::Flush() {
  bool OK;
  std::string Text;
  if (Queue.Swap(OK))
    while (Queue.Get(Text, OK)) SplitLines(Text);
  RecFlush();
}

// The first character is a type mark and is not shown; texts with other marks are dropped.
// Positions count from 1, so the content starts at 2. Example with the two-character escape: in
// Sab\ncd the escape is at 4, "ab" is written, a new line begins, Pos becomes 6 and "cd" is
// written. A text that ends with a line end leaves the new line empty and open for the next text.
void TCons::SplitLines(const std::string& Text) {
  if (Text.empty()) return;
  const char Type = Text[0];
  if (Type != 'S' && Type != 'F' && Type != 's' && Type != 'f') return;
  const int Len = int(Text.size());
  int Pos = 2;
  while (Pos <= Len) {
    // The escape goes first: line ends before a later "\n" stay in the piece.
    const int I = PosFrom(Text, "\\n", Pos);
    if (I > 0) {
      WriteText(CopyRange(Text, Pos, I - 1));
      NewLine();
      Pos = I + 2;
      continue;
    }
    const int J = CharPosFrom(Text, "\r\n", Pos);
    if (J > 0) {
      WriteText(CopyRange(Text, Pos, J - 1));
      NewLine();
      Pos = J + 1;
      continue;
    }
    WriteText(CopyFrom(Text, Pos));
    break;
  }
}

// The flags are read at writing time, not when the text was queued. The file gets the bytes as
// they came, the memo the converted text.
void TCons::WriteText(std::string_view Piece) {
  if (Piece.empty()) return;
  if (RecActive.load()) RecWrite(Piece);
  if (Active.load()) Sheet->MemoCons->AppendToLastLine(PieceText(Piece));
}

void TCons::NewLine() {
  if (RecActive.load()) RecNewLine();
  if (Active.load()) Sheet->MemoCons->AddLine();
}

// Queued text is dropped as well, so that older text does not turn up after the clearing.
void TCons::Clear() {
  Sheet->MemoCons->ResetText();
  Queue.Clear();
}

// Runs through the ConsStart hook. A recording switched on earlier opens its file here, and the
// indicators change with the connection.
void TCons::Start() {
  if (RecActive.load()) RecStart();
  UpdateIndicators();
}

void TCons::Stop() {
  if (RecActive.load()) RecStop();
  UpdateIndicators();
}

void TCons::SetActive(bool Value) {
  Active.store(Value);
  UpdateIndicators();
}

void TCons::SetRecActive(bool Value) {
  // What arrived while recording still reaches the file.
  if (!Value && FileOpen) RecStop();
  // Cleared only after RecStop, whose Flush goes through WriteText; that skips the file once
  // RecActive is false.
  RecActive.store(Value);
  // Without a connection the file is not opened yet; Start does it later.
  if (Value && StoreConnected()) RecStart();
  UpdateIndicators();
}

void TCons::UpdateIndicators() {
  if (!MainForm) return;
  MainForm->StatusFrame1->SetColor(IndicatorColor(Active.load()));
  const bool Rec = RecActive.load();
  // A recording that could not write is never shown as running.
  MainForm->StatusFrameConsRec->SetColor(Rec && RecFailed ? IndicatorRed : IndicatorColor(Rec));
}

// The file cannot be changed while it is being written.
void TCons::ChooseFile() {
  if (FileOpen) return;
  QFileDialog Dialog(MainForm, ulangstrings::sdatei.Q(), DialogFolder);
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  Dialog.selectFile(QString::fromStdString(FileName));
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return;
  FileName = TFileHandling::MakeRelative(Dialog.selectedFiles().front().toStdString());
  // A newly chosen file starts empty. The save dialog has already asked about overwriting an
  // existing one, so with FileFromProject false MayEmpty does not ask again.
  AppendNext = false;
  FileFromProject = false;
}

void TCons::ChooseFont() {
  // A face "default" and a size 0 stay so unless the user changes them.
  TFLFont F = Sheet->MemoFont();
  if (ExecFontDialog(MainForm, F, Sheet->MemoCons->font()) && F != Sheet->MemoFont()) Sheet->SetMemoFont(F);
}

// The dialog starts from the swatch's colour, so swatch and memo are set together. A cancelled
// dialog returns an invalid colour and changes nothing.
void TCons::ChooseFontColor() {
  const QColor C = QColorDialog::getColor(TColorToQColor(MainForm->ConsFontColor->BrushColor()), MainForm);
  if (!C.isValid()) return;
  Sheet->ChooseMemoFontColor(QColorToTColor(C));
  MainForm->ConsFontColor->SetBrushColor(QColorToTColor(C));
}

void TCons::ChooseBackColor() {
  const QColor C = QColorDialog::getColor(TColorToQColor(MainForm->ConsBackColor->BrushColor()), MainForm);
  if (!C.isValid()) return;
  Sheet->SetMemoColor(QColorToTColor(C));
  MainForm->ConsBackColor->SetBrushColor(QColorToTColor(C));
}

// Without a chosen name the recording goes to the fallback name in the project's folder.
std::string TCons::RecFileName() const {
  if (FileName.empty()) return TFileLoad::ProjectPath + FallbackFileName;
  return TFileHandling::MakeAbsolute(FileName);
}

// Tells whether a recording may start by emptying Path. A name the user picked, a missing or empty
// file and a file under the project's folder need no question. Otherwise the user is asked once
// per path and the answer is kept. A no does not stop the recording: RecStart then appends.
bool TCons::MayEmpty(const std::string& Path) {
  if (!FileFromProject) return true;
  const QFileInfo Info(QString::fromStdString(Path));
  if (!Info.exists() || Info.size() == 0) return true;
  // The closing slash keeps neighbours out: with the folder /a/proj, the file /a/proj2/x.txt does
  // not count as inside.
  const QString Folder = QDir(QString::fromStdString(TFileLoad::ProjectPath)).absolutePath() + QLatin1Char('/');
  if (Info.absoluteFilePath().startsWith(Folder)) return true;
  auto It = OutsideAnswers.find(Path);
  if (It != OutsideAnswers.end()) return It->second;
  const QString Question = uconsolesheet::sEmptyOutside.Q().arg(Info.absoluteFilePath());
  const bool Yes = AskEmptyOutside ? AskEmptyOutside(Info.absoluteFilePath())
                                   : QMessageBox::question(MainForm, TFileHandling::ApplicationTitle(), Question) ==
                                         QMessageBox::Yes;
  OutsideAnswers[Path] = Yes;
  return Yes;
}

void TCons::RecFault() {
  RecFailed = true;
  UpdateIndicators();
}

// Opens the file and writes the start line. The first start may empty the file; later ones append,
// so a reconnect keeps what was recorded before.
void TCons::RecStart() {
  if (FileOpen) return;
  const std::string Name = RecFileName();
  const bool Append = AppendNext || !MayEmpty(Name);
  // The question waits in an event loop: a disconnect or the program's end
  // meanwhile leaves the file alone.
  if (!StoreConnected() || TCloseRequest::Asked()) return;
  // Appending creates a file that is missing.
  if (!TFileAccess::OpenForWriting(RecFile, Name, Append)) {
    RecFault();
    return;
  }
  // Set before the first write, because RecWrite does nothing without it. RecFailed is reset here
  // too, so that a failure of the start line itself still shows.
  FileOpen = true;
  RecFailed = false;
  // Earlier content may end in the middle of a line; this puts the start line on a line of its
  // own.
  if (Append && RecFile.size() > 0) RecNewLine();
  const TDateTime T = Now();
  RecWrite(FormatStartLine(T));
  RecNewLine();
  RecFlush();
  AppendNext = true;
  UpdateIndicators();
}

void TCons::RecStop() {
  if (!FileOpen) return;
  // What is queued still reaches the file; a failure shows red.
  Flush();
  RecFile.close();
  // Cleared last: the Flush above needs it set to reach the file.
  FileOpen = false;
}

// A short write counts as a failure. It is reported once; RecFailed then stays set until a file is
// opened successfully.
void TCons::RecWrite(std::string_view Piece) {
  if (!FileOpen) return;
  if (RecFile.write(Piece.data(), qint64(Piece.size())) != qint64(Piece.size()) && !RecFailed) RecFault();
}

void TCons::RecNewLine() { RecWrite("\n"); }

void TCons::RecFlush() {
  // An empty buffer costs nothing: no system call.
  if (FileOpen && !RecFile.flush() && !RecFailed) RecFault();
}

// The page belongs to Parent, the TCons to OwnedCons.
TConsoleSheet* TCons::MakePage(QWidget* Parent) {
  auto* Page = new TConsoleSheet(Parent);
  Page->setObjectName(QStringLiteral("ConsoleSheet"));
  Page->setFont(Parent->window()->font());
  // Must come before SetAnchors, which records the present distances: filling the parent makes all
  // four 0, so the page goes on filling it.
  Page->setGeometry(Parent->rect());
  Page->hide();
  SetAnchors(Page, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
  OwnedCons = std::make_unique<TCons>(Page);
  Cons = OwnedCons.get();
  Cons->Clear();
  return Page;
}

// Expects ProjectGeneralSettings and the store's RunHooks to exist, as both are used unchecked.
// Cons and MainForm may be null.
void TCons::Install(TTerminal& Store) {
  Store.Hooks.ConsAdd = [](std::string_view Text) { return Cons != nullptr && Cons->Add(Text); };
  TTerminalRunHooks& H = *Store.RunHooks;
  // Lets the caller skip the flush when neither memo nor recording is on.
  H.ConsFlushWanted = [] { return Cons && (Cons->Active.load() || Cons->RecActive.load()); };
  H.ConsFlush = [] {
    if (Cons) Cons->Flush();
  };
  H.ConsStart = [] {
    if (Cons) Cons->Start();
  };
  H.ConsStop = [] {
    if (Cons) Cons->Stop();
  };
  TProjectGeneralAccess& A = ProjectGeneralSettings->Access;
  A.GetConsoleActive = [] { return Cons && Cons->Active.load(); };
  // The settings side sets the flag and the check box itself; the blocker keeps the box's toggled
  // signal from calling SetActive as well.
  A.SetConsoleActive = [](bool Value) {
    if (!Cons) return;
    Cons->Active.store(Value);
    if (MainForm) {
      const QSignalBlocker Quiet(MainForm->CheckBoxConsActive);
      MainForm->CheckBoxConsActive->setChecked(Value);
    }
    Cons->UpdateIndicators();
  };
  A.GetConsoleRecActive = [] { return Cons && Cons->RecActive.load(); };
  // Not routed through SetRecActive, so setting the value neither opens nor closes a file. Without
  // the blocker the toggled signal would do just that.
  A.SetConsoleRecActive = [](bool Value) {
    if (!Cons) return;
    Cons->RecActive.store(Value);
    if (MainForm) {
      const QSignalBlocker Quiet(MainForm->CheckBoxConsRec);
      MainForm->CheckBoxConsRec->setChecked(Value);
    }
    Cons->UpdateIndicators();
  };
  A.GetConsoleRecFile = [] { return Cons ? Cons->FileName : std::string(); };
  A.SetConsoleRecFile = [](const std::string& Value) {
    if (!Cons) return;
    Cons->FileName = Value;
    // Makes MayEmpty ask before a file outside the project's folder is emptied, since the user did
    // not pick this name in the dialog.
    Cons->FileFromProject = true;
  };
  A.GetConsoleFont = [] { return Cons ? Cons->Sheet->MemoFont() : TFLFont(); };
  A.SetConsoleFont = [](const TFLFont& Value) {
    if (!Cons) return;
    Cons->Sheet->SetMemoFont(Value);
    if (MainForm) MainForm->ConsFontColor->SetBrushColor(Cons->Sheet->MemoFontColorValue());
  };
  A.GetConsoleBackColor = [] { return Cons ? Cons->Sheet->MemoColorValue() : clWhite; };
  A.SetConsoleBackColor = [](TColor Value) {
    if (!Cons) return;
    Cons->Sheet->SetMemoColor(Value);
    if (MainForm) MainForm->ConsBackColor->SetBrushColor(Value);
  };
  // The rest only wires controls; the hooks above work without a main window.
  if (!MainForm) return;
  QObject::connect(MainForm->CheckBoxConsActive, &QCheckBox::toggled, MainForm, [](bool On) {
    if (Cons) Cons->SetActive(On);
  });
  QObject::connect(MainForm->CheckBoxConsRec, &QCheckBox::toggled, MainForm, [](bool On) {
    if (Cons) Cons->SetRecActive(On);
  });
  MainForm->ButtonClear1->OnClick = [] {
    if (Cons) Cons->Clear();
  };
  MainForm->ButtonConsFile->OnClick = [] {
    if (Cons) Cons->ChooseFile();
  };
  MainForm->ButtonConsFont->OnClick = [] {
    if (Cons) Cons->ChooseFont();
  };
  auto* Clicks = new TSwatchClicks(MainForm);
  MainForm->ConsFontColor->installEventFilter(Clicks);
  MainForm->ConsBackColor->installEventFilter(Clicks);
  // The swatches need the memo's colours from the start, as the colour dialogs open with the
  // swatch's brush.
  MainForm->ConsFontColor->SetBrushColor(Cons ? Cons->Sheet->MemoFontColorValue() : clBlack);
  MainForm->ConsBackColor->SetBrushColor(Cons ? Cons->Sheet->MemoColorValue() : clWhite);
  if (Cons) Cons->UpdateIndicators();
}

// Cons goes null first, so a hook called from then on finds no console instead of one being
// destroyed. Destroying it closes an open recording.
void TCons::Free() {
  Cons = nullptr;
  OwnedCons.reset();
}

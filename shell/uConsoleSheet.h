#pragma once
#include <QFile>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/uBuffer.h"
#include "core/uFLFont.h"
#include "core/uResString.h"
#include "core/uTColor.h"

class TShape;
class TTerminal;

namespace uconsolesheet {
inline TResString sEmptyOutside{"uconsolesheet.semptyoutside",
                                "Die Aufzeichnungsdatei des Projekts liegt außerhalb des Projektordners:\n%1\n"
                                "Soll sie geleert werden? Bei \"Nein\" wird die Aufzeichnung angehängt."};
}  // namespace uconsolesheet

// The console's text: one block per line; a piece of text is appended to
// the last line, and the oldest lines go beyond MaxLines.
class TConsoleMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  static constexpr int MaxLines = 201;
  explicit TConsoleMemo(QWidget* Parent);
  void AppendToLastLine(const QString& Piece);
  void AddLine();
  // One line holding a single blank.
  void ResetText();
  QString LineText(int Index) const;
  int LineCount() const;
  void ScrollToEnd();
};

// The console page: the memo inside a dark frame.
class TConsoleSheet : public QWidget {
  Q_OBJECT
 public:
  static constexpr TColor FormColor = 0xE9DCD1;
  static constexpr TColor FrameColor = 0x6C6C6C;
  static constexpr TColor MemoColor = 0x474747;
  static constexpr TColor MemoFontColor = 0xECFFFF;
  static constexpr int MemoFontPixels = 17;

  explicit TConsoleSheet(QWidget* Parent);

  QWidget* ScrollBox1 = nullptr;
  TShape* Shape1 = nullptr;
  TConsoleMemo* MemoCons = nullptr;

  void SetMemoFontColor(TColor Color);
  TColor MemoFontColorValue() const;
  // The memo's font as a project file keeps it. A face "default", a size 0
  // and the colour clDefault leave that part to the system, and are given
  // back as they came, so a load and a save keep the file as it was.
  void SetMemoFont(const TFLFont& Value);
  TFLFont MemoFont() const;
  // The colour swatch chooses a colour of its own.
  void ChooseMemoFontColor(TColor Color);
  void SetMemoColor(TColor Color);
  TColor MemoColorValue() const;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  bool DefaultFace = false;
  bool DefaultSize = false;
  bool DefaultColor = false;
};

// Channel-0 output: queued by the port threads, cut into lines on the GUI
// thread, shown in the memo and recorded to a file.
class TCons {
 public:
  static constexpr int QueueCapacity = 32;
  static constexpr int QueueLimit = 64;
  static constexpr const char* DefaultFileName = "ConsoleLog.txt";
  static constexpr const char* FallbackFileName = "record.dat";

  explicit TCons(TConsoleSheet* Sheet);
  ~TCons();
  TCons(const TCons&) = delete;
  TCons& operator=(const TCons&) = delete;

  // Read by the port threads.
  std::atomic<bool> Active{false};
  std::atomic<bool> RecActive{false};
  std::string FileName = DefaultFileName;
  TStringExtendBuffer Queue{QueueCapacity};
  QFile RecFile;
  bool FileOpen = false;
  bool AppendNext = false;
  // The last recording could not open or write its file.
  bool RecFailed = false;
  // FileName came from a loaded project, not from the file dialog.
  bool FileFromProject = false;
  // Where the file dialog starts: the working folder at start-up.
  QString DialogFolder;

  // Port threads: queues the text when showing or recording.
  bool Add(std::string_view Text);
  void Flush();
  void SplitLines(const std::string& Text);
  void WriteText(std::string_view Piece);
  void NewLine();
  void Clear();
  void Start();
  void Stop();
  void SetActive(bool Value);
  void SetRecActive(bool Value);
  void UpdateIndicators();
  void ChooseFile();
  void ChooseFont();
  void ChooseFontColor();
  void ChooseBackColor();
  void RecStart();
  void RecStop();
  void RecWrite(std::string_view Piece);
  void RecNewLine();
  // What was written so far goes to the file (to the system, not to the
  // disk): each tick and the start of a recording end with it, so a reader
  // of the file sees every line the tick took. A failure shows red at once.
  void RecFlush();
  // The file a recording writes to.
  std::string RecFileName() const;

  // Asks whether a project's record file outside its folder may be emptied;
  // unset: a question box. Tests answer through it.
  static inline std::function<bool(const QString& Path)> AskEmptyOutside;

  // Start-up: makes the page in Parent (hidden, filling it) and Cons, then
  // clears. Returns the page.
  static TConsoleSheet* MakePage(QWidget* Parent);
  // Binds the main window's console controls, the connection run's hooks,
  // the channel store's console hook and the project's console settings.
  static void Install(TTerminal& Store);
  static void Free();
  // The page's text scrolled to its end, as the page is entered.
  void ScrollToEnd() { Sheet->MemoCons->ScrollToEnd(); }

 private:
  bool MayEmpty(const std::string& Path);
  void RecFault();
  TConsoleSheet* const Sheet;
  // Answers per file, asked once per run.
  std::map<std::string, bool> OutsideAnswers;
};

// Set at start-up on the GUI thread; the receiving threads read it (the
// channel store's console hook).
extern TCons* Cons;

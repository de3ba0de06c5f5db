#pragma once
#include <QFile>
#include <QLabel>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/uBuffer.h"
#include "core/uDateTime.h"
#include "core/uResString.h"
#include "core/uTimeTexts.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/uKindParts.h"

namespace ulxfilerec {
inline const TResString srecdenom{"ulxfilerec.srecdenom", "Rekorder"};
inline const TResString semptyoutside{"ulxfilerec.semptyoutside",
                                      "Die Datei des Rekorders liegt au\xC3\x9F"
                                      "erhalb des Projektordners:\n%1\n"
                                      "Soll sie geleert werden? Bei \"Nein\" wird die Aufzeichnung angeh\xC3\xA4ngt."};
}  // namespace ulxfilerec

// Writes a line into a text file for every value or text that reaches its
// own input: optionally numbered and time-stamped, with the newest values of
// up to nine further columns. The delivering thread only captures a row;
// the 400-ms pass on the GUI thread writes the rows.
class TLXFileRec : public TLXElement {
  Q_OBJECT

 public:
  explicit TLXFileRec(QWidget* AOwner);
  ~TLXFileRec() override;

  static TLXElement* ElemCreate();
  static void BuildSchema();

  static constexpr int MaxColumns = 10;
  static constexpr std::string_view DefaultFileName = "record.dat";
  static constexpr int RowCapacity = 10;
  static constexpr int RowLimit = 100;
  // Lines kept while the user is asked about the file; rows beyond are lost.
  static constexpr size_t HeldLimit = 16u << 20;

  // The clocks rows are stamped with; the program's own unless a test sets
  // them (before any value arrives: the delivering threads call them).
  static inline std::function<int64_t()> TickSource;
  static inline std::function<TDateTime()> ClockSource;
  static int64_t NowTick();
  static TDateTime NowDateTime();
  // Asks whether a project's record file outside its folder may be emptied;
  // unset: a question box. Tests answer through it.
  static inline std::function<bool(const QString& Path)> AskEmptyOutside;

  TKindLabel* CaptionLabel = nullptr;
  TKindLabel* FileLabel = nullptr;
  QLabel* Icon = nullptr;
  // Column 1 is the recorder itself; 2..10 are hidden sub-elements.
  std::array<TLXElement*, MaxColumns + 1> Columns{};
  std::string FileName{DefaultFileName};
  std::string ResolvedName;
  bool ShowSource = true;
  bool ShowDenom = true;
  QFile RecordFile;
  bool FileOpen = false;
  std::unique_ptr<TKombiArrayExtendBuffer> RowBuffer;
  bool SessionStarted = false;
  int64_t RowCount = 0;
  int64_t ElapsedAtStop = 0;
  bool WriteBuffered = true;
  bool CsvFile = false;
  // The file could not be opened or written in this run.
  bool FileFailed = false;
  // FileName came from a loaded project, not from an edit.
  bool FileFromProject = false;
  // Read on the delivering thread.
  std::atomic<int32_t> ChannelQty{1};
  std::atomic<bool> Ordinal{true};
  std::atomic<bool> Timestamp{false};
  std::atomic<int32_t> TimeMode{TimeModeRelative};
  std::atomic<int64_t> StartTick{0};
  // Own definition and every used column valid or empty, worked out when
  // the connection is made.
  std::atomic<bool> RecordValid{false};

  // ---- accessors
  void GetChannelQty(int& V) const;
  void SetChannelQty(const int& V);
  // Indexed by IndexedPropertyIndex: the definition of column 1..10.
  void GetColumnSource(std::string& S) const;
  void SetColumnSource(const std::string& S);
  void GetShowDenom(bool& B) const { B = ShowDenom; }
  void SetShowDenom(const bool& B);
  void GetShowSource(bool& B) const { B = ShowSource; }
  void SetShowSource(const bool& B);
  void GetFile(std::string& S) const { S = FileName; }
  void SetFile(const std::string& S);
  void GetOrdinal(bool& B) const { B = Ordinal.load(); }
  void SetOrdinal(const bool& B) { Ordinal.store(B); }
  void GetTimestamp(bool& B) const { B = Timestamp.load(); }
  void SetTimestamp(const bool& B) { Timestamp.store(B); }
  void GetTimeMode(int& M) const { M = TimeMode.load(); }
  void SetTimeMode(const int& M) { TimeMode.store(M); }
  void GetWriteBuffered(bool& B) const { B = WriteBuffered; }
  void SetWriteBuffered(const bool& B) { WriteBuffered = B; }
  void GetCsvFile(bool& B) const { B = CsvFile; }
  void SetCsvFile(const bool& B) { CsvFile = B; }
  void GetHideInRun(bool& B) const { B = HideInRun; }
  void SetHideInRun(const bool& B) { HideInRun = B; }

  // ---- virtual operations
  void SetValue(double AValue) override;
  void SetText(const std::string& AText) override;
  void UpdateDisplay() override;
  void ResetToInitial() override;
  void StreamStart() override;
  void StreamStop() override;
  void UpdateCaption() override;
  void DefinitionChanged() override;
  void PanelResize(QObject* Sender) override;
  TLXElement* Clone() override;
  void ShowCompileState() override;
  void HideCompileState() override;

  // Delivering thread: the newest value or text of every used column.
  void CaptureRow();
  // The own definition and every column 2..ChannelQty valid or empty.
  bool ColumnsValid(bool& AllEmpty) const;
  // The frame colour the compile state shows.
  TColor CompileStateColor() const;
  void UpdateColumnUse();
  void MarkColumnEntries() const;
  void OpenRecordFile(bool Rewrite);
  void CloseRecordFile();
  // The text of the time cell.
  std::string TimeText(double Time) const { return FormatTimeCell(TimeMode.load(), Time); }

 private:
  void WriteRows();
  // The swapped-out rows as file lines; numbers them.
  std::string FormatRows();
  // While the user is asked about the file: the rows go to FHeld as the
  // 400-ms pass would write them.
  void HoldRows();
  // Writes Text and hands it to the system before it returns; a failure
  // shows at once.
  void WriteText(const std::string& Text);
  bool MayEmpty(const std::string& Path);
  void ShowFileState();
  void AlignFileLabel();
  // Answers per file, asked once.
  std::map<std::string, bool> FOutsideAnswers;
  bool FAsking = false;
  // Lines of the rows that came while the user was asked; written after
  // the start line once the answer is in.
  std::string FHeld;
  bool FStoppedWhileAsking = false;
};

inline TFLSet* FileRecSchema = nullptr;
inline TEEListing* FileRecListing = nullptr;
inline TLXFileRec* FileRecEditElement = nullptr;

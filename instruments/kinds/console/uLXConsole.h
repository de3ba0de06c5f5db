#pragma once
#include <QTextEdit>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/uBuffer.h"
#include "core/uDateTime.h"
#include "core/uTimeTexts.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/kinds/uKindParts.h"

// Lists every number and text that reaches it, one line each, with an
// optional line number and time stamp in a second colour. The delivering
// thread only queues a row; the display pass turns rows into lines.
class TLXConsole : public TLXElement {
  Q_OBJECT

 public:
  explicit TLXConsole(QWidget* AOwner);
  ~TLXConsole() override;

  static TLXElement* ElemCreate();
  static void BuildSchema();

  enum : int32_t { tmRelative = TimeModeRelative, tmDateTime = TimeModeDateTime, tmTime = TimeModeTime };

  static constexpr TColor DefaultFontColor = 0xECFFFF;
  static constexpr int DefaultFontSize = 10;
  static constexpr TColor DefaultBckGndColor = 0x474747;
  static constexpr TColor DefaultTagColor = 0x808080;
  static constexpr int DefaultMaxLineQty = 200;
  // Saved as asked for; a monospace face stands in where it is missing.
  static constexpr std::string_view DefaultFontName = "Lucida Console";

  // Clocks the rows are stamped with; the program's own unless a test sets
  // them (before any value arrives: the delivering threads call them).
  static inline std::function<int64_t()> TickSource;
  static inline std::function<TDateTime()> ClockSource;
  static int64_t NowTick();
  static TDateTime NowDateTime();

  QTextEdit* Memo = nullptr;
  TKindLabel* CaptionLabel = nullptr;
  std::unique_ptr<TKombiArrayExtendBuffer> RowBuffer;
  // Read on the delivering thread.
  std::atomic<bool> Ordinal{false};
  std::atomic<bool> Timestamp{false};
  std::atomic<int32_t> TimeMode{tmRelative};
  int32_t LineCount = 0;
  uint64_t Elapsed = 0;
  std::atomic<int64_t> StartTick{0};
  bool Started = false;
  int32_t MaxLineQty = DefaultMaxLineQty;
  TColor FTagColor = DefaultTagColor;
  std::string Separator = " ";
  bool ShowName = false;
  bool ShowSource = false;

  void GetShowName(bool& B) const { B = ShowName; }
  void SetShowName(const bool& B);
  void GetShowSource(bool& B) const { B = ShowSource; }
  void SetShowSource(const bool& B);
  void GetMaxLineQty(int& V) const { V = MaxLineQty; }
  void SetMaxLineQty(const int& V) { MaxLineQty = V < 1 ? 1 : V; }
  void GetOrdinal(bool& B) const { B = Ordinal.load(); }
  void SetOrdinal(const bool& B) { Ordinal.store(B); }
  void GetTimestamp(bool& B) const { B = Timestamp.load(); }
  void SetTimestamp(const bool& B) { Timestamp.store(B); }
  void GetTimeMode(int& M) const { M = TimeMode.load(); }
  void SetTimeMode(const int& M) { TimeMode.store(M); }
  void GetSeparator(std::string& S) const { S = Separator; }
  void SetSeparator(const std::string& S) { Separator = S; }
  void GetFont(TFLFont& F) const;
  void SetFont(const TFLFont& F);
  void GetFTagColor(TColor& C) const { C = FTagColor; }
  void SetFTagColor(const TColor& C) { FTagColor = C; }
  // The memo's colour, not the frame's brush.
  void GetBckGndColor(TColor& C) const { C = FBckGndColor; }
  void SetBckGndColor(const TColor& C);
  TColor FontColor() const { return FFont.Color; }

  void SetValue(double AValue) override;
  void SetText(const std::string& AText) override;
  void UpdateDisplay() override;
  void ResetToInitial() override;
  void StreamStart() override;
  void StreamStop() override;
  void UpdateCaption() override;
  void DefinitionChanged() override;
  TLXElement* Clone() override;

  // Delivering thread: one row of time and value into the buffer.
  void QueueRow();
  std::string FormatTimeStamp(double Time) const;
  void AppendLine(const std::string& Line, int TagLength);
  void RefreshCaption();
  void LayoutControls();
  void ApplyFont();
  // Lines in the memo now.
  int MemoLines() const { return FMemoLines; }

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  // The font as the file gave it; a face "default" is the system's.
  TFLFont FFont{std::string(DefaultFontName), DefaultFontSize, DefaultFontColor};
  TColor FBckGndColor = DefaultBckGndColor;
  int FMemoLines = 0;
};

inline TFLSet* ConsoleSchema = nullptr;
inline TEEListing* ConsoleListing = nullptr;
inline TLXConsole* ConsoleEditElement = nullptr;

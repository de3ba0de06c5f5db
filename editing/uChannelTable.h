#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "core/uResString.h"
#include "core/uTColor.h"

class QScrollArea;
class TFLSet;

namespace uchanneltable {
inline TResString schtusedchannels{"uchanneltable.schtusedchannels", "Verwendete Kan\xC3\xA4le"};
inline TResString schtcomment{"uchanneltable.schtcomment", "Kommentar"};
inline TResString schtinput{"uchanneltable.schtinput", "ein"};
inline TResString schtoutput{"uchanneltable.schtoutput", "aus"};
inline TResString schtinputoutput{"uchanneltable.schtinputoutput", "ein/aus"};
}  // namespace uchanneltable

// The channels the project's instruments read and send on, one row each with
// a comment kept in the channel store. It takes the property editor's place
// at the right of the main window. GUI thread only.

inline constexpr TColor ChRowColor = 0xE0E0E0;
inline constexpr int ChRowHeight = 25;
inline constexpr int ChTableWidth = 400;
// A comment keeps at most this many bytes.
inline constexpr size_t ChCommentLength = 26;

// One row: "#n", the direction and the comment.
class TChannelSet : public QWidget {
  Q_OBJECT

 public:
  explicit TChannelSet(QWidget* Parent);

  uint32_t Channel = 0;
  QLabel* ChannelLabel = nullptr;
  QLabel* DirectionLabel = nullptr;
  QLineEdit* CommentEdit = nullptr;
  TColor HoverColor = 0xFEEFE7;
  TColor SelectedColor = 0xFBC7AA;
  bool IsInput = false;
  bool IsOutput = false;

  void MarkInput();
  void MarkOutput();
  void UpdateDirection();
  // Selects, in edit mode, every instrument that reads or sends on the row's
  // channel.
  void MouseClick();
  void RowMouseEnter();
  void RowMouseLeave();
  // The comment, cut to ChCommentLength bytes at a whole character, goes to
  // the channel store.
  void CommentEditingDone();
  void SetRowColor(TColor Color);
  TColor RowColor() const { return FColor; }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TColor FColor = ChRowColor;
};

// The header row.
class TChTitel : public QWidget {
  Q_OBJECT

 public:
  explicit TChTitel(QWidget* Parent);
  QLabel* LblTitel = nullptr;
  QLabel* LblKommentar = nullptr;
};

// The rows, at most one per channel.
class TChSetList {
 public:
  std::vector<TChannelSet*> Items;
  QWidget* Parent = nullptr;

  void Clear();
  void AddChannel(uint32_t Channel, bool IsInput);
  void Sort();
  void Arrange(int Top);
};

class TChannelTable : public QObject {
  Q_OBJECT

 public:
  // Area: the panel the table fills; ScrollBox: its scroll box.
  TChannelTable(QWidget* AArea, QScrollArea* AScrollBox);
  ~TChannelTable() override;

  TChTitel* Title = nullptr;
  TChSetList SetList;
  QPointer<QWidget> Area;
  // The scrolled area the header and the rows sit on.
  QPointer<QWidget> Content;

  void Show();
  void Hide();
  void LangUpdate();

  // The project file's "LXCHANNELCOMMENT" section; the comments live in the
  // channel store.
  static TFLSet* RegisterFileSet();
  static void SaveComments();
  static void LoadCommentLine(std::string& Line);
};

// The one table; gone with the main window.
extern QPointer<TChannelTable> ChannelTable;
// The row clicked last; null when there is none.
extern QPointer<TChannelSet> HighlightedRow;

#pragma once
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <deque>

#include "core/uResString.h"
#include "core/uTColor.h"

class QPainter;
class QScrollBar;
class TTermBox;

namespace utermbox {
inline TResString sDeleteMissing{"utermbox.sdeletemissing",
                                 "Interner Fehler: TTermBox: Löschen eines nicht vorhanden Zeichens"};
inline TResString sBrokenChain{"utermbox.sbrokenchain", "Interner Fehler: TTermBox: Unterbrochene Kette"};
}  // namespace utermbox

// One cell of the view.
struct TTermChar {
  enum TKind : int { Character = 0, Control = 1, Mark = 2 };
  uint8_t Code = 0;    // the byte; for a mark 0 (packet end) or 1 (receiver closed)
  char16_t Glyph = 0;  // drawn in place of a control character
  int Kind = Character;
};

// The drawing area: paints the box's picture.
class TTermArea : public QWidget {
  Q_OBJECT
 public:
  explicit TTermArea(TTermBox* Owner);
  TTermBox* const Box;

 protected:
  void paintEvent(QPaintEvent* Event) override;
};

// The raw byte stream of the terminal page: one 14-pixel cell per byte in
// lines of 30 pixels, the byte's hexadecimal code above it. At most 200 lines
// and about 35000 cells are kept; the oldest line goes first.
class TTermBox : public QWidget {
  Q_OBJECT
 public:
  static constexpr int CellWidth = 14;
  static constexpr int LineHeight = 30;
  static constexpr int BandHeight = 9;  // the grey rows of the codes on top of a line
  static constexpr int MaxLines = 200;
  static constexpr int MaxCells = 35000;
  static constexpr TColor BandColor = 0xE0E0E0;
  static constexpr TColor LineColor = 0x808080;
  static constexpr TColor ControlCellColor = 0xF0F0F0;
  static constexpr TColor CloseMarkColor = 0xC0C0C0;

  explicit TTermBox(QWidget* Parent);

  // The chain of cells, oldest first: First is Cells.front(), Last is
  // Cells.back().
  std::deque<TTermChar> Cells;
  int Count = 0;
  TTermArea* Area = nullptr;
  // Position = number (from 1) of the first visible line.
  QScrollBar* ScrollBar = nullptr;
  QImage Bitmap;
  int LineCount = 1;
  int LastLineWidth = 0;
  int LastWidth = 0;

  void AddChar(uint8_t Code);
  void AddControlChar(uint8_t Code, char16_t Glyph);
  void AddPacketMark();
  void AddCloseMark();
  void Clear();

  void Append(const TTermChar& Cell);
  void DropFirstLine();
  // Re-wraps every cell after a width change.
  void Recount();
  // Index in Cells of the first cell of line N (from 1); the last cell when
  // N lies beyond the last line; -1 for an empty chain.
  int FirstCellOfLine(int N) const;
  int VisibleLines() const;
  // The width lines are laid out in: the area's, but at least one cell, so a
  // narrow view still drops whole cells with its lines.
  int CountWidth() const;
  // Lays the cells into lines of CountWidth: Visit(index, line, right edge)
  // for each cell in order, until it returns false.
  template <class Visit>
  void WalkLines(Visit V) const {
    const int W = CountWidth();
    int X = 0, Line = 1;
    for (size_t I = 0; I < Cells.size(); ++I) {
      if (W < X + CellWidth && I > 0) {
        ++Line;
        X = 0;
      }
      X += CellWidth;
      if (!V(I, Line, X)) return;
    }
  }
  // Range, position and state of the scroll bar from the line count; runs
  // after every change, never while painting.
  void UpdateScrollBar();

  // Draws the visible lines into Image (the area's size).
  void Render(QImage& Image);
  void DrawLineBand(QPainter& P, int Y, int W);
  void DrawCell(QPainter& P, int X, int Y, const TTermChar& Cell);

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void BoxResize();
  void InternalError(const TResString& Text);
};

// The one view, on the terminal page.
extern TTermBox* TermBox;

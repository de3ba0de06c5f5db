// The terminal's byte view: how cells wrap into lines, which cells go at the
// limits, the scroll bar, and the real pixels of each kind of cell.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <memory>
#include <vector>

#include "ShellTestUtil.h"
#include "shell/uTermBox.h"

namespace {

using shelltest::DarkestIn;
using shelltest::Px;
using shelltest::Rgb;

class TermBoxTest : public ::testing::Test {
 protected:
  std::unique_ptr<TTermBox> Box = NewBox();

  static std::unique_ptr<TTermBox> NewBox() {
    auto B = std::make_unique<TTermBox>(nullptr);
    B->show();
    return B;
  }

  int BarWidth() const { return Box->ScrollBar->sizeHint().width(); }
  // The box sized so that its drawing area gets AreaWidth (which may be
  // below zero: a box narrower than its scroll bar).
  void SetArea(int AreaWidth, int Height = 300) { Box->resize(std::max(0, AreaWidth + BarWidth()), Height); }
  // Cells whose codes count up, so each one can be recognised.
  void AddNumbered(int N, int From = 0) {
    for (int I = 0; I < N; ++I) Box->AddChar(uint8_t((From + I) % 251 + 1));
  }
  uint8_t CodeAt(size_t I) const { return Box->Cells.at(I).Code; }
  QImage Picture() const { return Box->Area->grab().toImage(); }
};

struct WidthCase {
  const char* Name;
  int AreaWidth;
  int CellsPerLine;
};

// Counting and dropping stay in step at every width; a view narrower than
// a cell (a small window) keeps one cell per line and stays bounded.
TEST_F(TermBoxTest, CellsWrapAndStayBoundedAtEveryWidth) {
  const WidthCase Cases[] = {{"140", 140, 10}, {"28", 28, 2}, {"13", 13, 1},
                             {"1", 1, 1},      {"0", 0, 1},   {"negative", -7, 1}};
  for (const WidthCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Box = NewBox();
    SetArea(C.AreaWidth);
    AddNumbered(C.CellsPerLine);
    EXPECT_EQ(Box->LineCount, 1);
    Box->AddChar(0x41);  // the first cell that does not fit
    EXPECT_EQ(Box->LineCount, 2);
    EXPECT_EQ(Box->FirstCellOfLine(2), C.CellsPerLine);
    // Far beyond the limits: 200 lines, each whole.
    AddNumbered(C.CellsPerLine * 250);
    EXPECT_EQ(Box->LineCount, TTermBox::MaxLines);
    EXPECT_EQ(Box->Count, int(Box->Cells.size()));
    EXPECT_LE(Box->Count, TTermBox::MaxLines * C.CellsPerLine);
    EXPECT_GT(Box->Count, (TTermBox::MaxLines - 1) * C.CellsPerLine);
  }
}

TEST_F(TermBoxTest, TheTwoHundredAndFirstLineDropsTheFirst) {
  SetArea(140);
  AddNumbered(2000);
  EXPECT_EQ(Box->LineCount, 200);
  EXPECT_EQ(Box->Count, 2000);
  Box->AddChar(7);
  EXPECT_EQ(Box->LineCount, 200);
  EXPECT_EQ(Box->Count, 1991);
  EXPECT_EQ(CodeAt(0), 11);  // the eleventh cell added now leads
}

TEST_F(TermBoxTest, MoreThan35000CellsDropLinesToo) {
  SetArea(TTermBox::CellWidth * 200);  // 200 cells a line: the cell bound comes first
  AddNumbered(40000);
  EXPECT_LE(Box->Count, TTermBox::MaxCells + 200);
  EXPECT_LT(Box->LineCount, TTermBox::MaxLines);
  EXPECT_EQ(Box->Count, int(Box->Cells.size()));
  EXPECT_EQ(CodeAt(Box->Cells.size() - 1), uint8_t(39999 % 251 + 1));
}

TEST_F(TermBoxTest, ARecountKeepsEveryCell) {
  SetArea(140);
  AddNumbered(95);
  const std::deque<TTermChar> Before = Box->Cells;
  const struct { int Width, Lines; } Steps[] = {{28, 48}, {280, 5}, {140, 10}};
  for (const auto& S : Steps) {
    SetArea(S.Width);
    EXPECT_EQ(Box->LineCount, S.Lines) << S.Width;
    ASSERT_EQ(Box->Count, 95);
    for (size_t I = 0; I < Before.size(); ++I) ASSERT_EQ(Box->Cells[I].Code, Before[I].Code);
  }
  // Appending goes on in the new layout.
  Box->AddChar(1);
  Box->AddChar(2);
  Box->AddChar(3);
  Box->AddChar(4);
  Box->AddChar(5);
  Box->AddChar(6);
  EXPECT_EQ(Box->LineCount, 11);
  EXPECT_EQ(Box->FirstCellOfLine(11), 100);
}

TEST_F(TermBoxTest, ThirtyLinesInThreeHundredPixelsScrollFromOneTo21) {
  SetArea(140, 300);
  AddNumbered(300);
  ASSERT_EQ(Box->LineCount, 30);
  EXPECT_EQ(Box->VisibleLines(), 10);
  EXPECT_TRUE(Box->ScrollBar->isEnabled());
  EXPECT_EQ(Box->ScrollBar->minimum(), 1);
  EXPECT_EQ(Box->ScrollBar->maximum(), 21);
  Box->ScrollBar->setValue(21);
  const QImage Img = Picture();
  // Lines 21 to 30 fill the view: the last line's cells are the lowest.
  EXPECT_LT(DarkestIn(Img, QRect(0, 9 * 30 + 11, 14, 17)), 128);
  EXPECT_EQ(Box->FirstCellOfLine(21), 200);

  // Grown so that all lines fit: no scrolling, from line 1.
  SetArea(140, 900);
  EXPECT_FALSE(Box->ScrollBar->isEnabled());
  EXPECT_EQ(Box->ScrollBar->value(), 1);
  // Shrunk again: the position starts at the top.
  SetArea(140, 300);
  EXPECT_TRUE(Box->ScrollBar->isEnabled());
  EXPECT_EQ(Box->ScrollBar->value(), 1);
}

TEST_F(TermBoxTest, ClearLeavesOneEmptyLine) {
  SetArea(140, 60);
  AddNumbered(50);
  ASSERT_TRUE(Box->ScrollBar->isEnabled());
  Box->Clear();
  EXPECT_EQ(Box->Count, 0);
  EXPECT_TRUE(Box->Cells.empty());
  EXPECT_EQ(Box->LineCount, 1);
  EXPECT_EQ(Box->FirstCellOfLine(1), -1);
  EXPECT_FALSE(Box->ScrollBar->isEnabled());
  const QImage Img = Picture();
  EXPECT_EQ(DarkestIn(Img, Img.rect()), 255);  // blank white
}

TEST_F(TermBoxTest, EachKindOfCellHasItsPixels) {
  SetArea(140, 60);
  Box->AddChar(65);
  Box->AddControlChar(13, char16_t(0x240D));
  Box->AddPacketMark();
  Box->AddCloseMark();
  const QImage Img = Picture();
  ASSERT_EQ(Img.width(), 140);

  // The line: grey band on top, white below, a dark line at the bottom.
  EXPECT_EQ(Px(Img, 100, 3), Rgb(TTermBox::BandColor));
  EXPECT_EQ(Px(Img, 100, 20), Rgb(clWhite));
  EXPECT_EQ(Px(Img, 100, 29), Rgb(TTermBox::LineColor));

  // "A" in the cell, its code "41" in the band.
  EXPECT_LT(DarkestIn(Img, QRect(0, 10, 14, 19)), 100);
  EXPECT_LT(DarkestIn(Img, QRect(0, 0, 14, 9)), 160);
  EXPECT_EQ(Px(Img, 0, 28), Rgb(clWhite));

  // CR: its picture on a light grey cell, "0D" above.
  EXPECT_EQ(Px(Img, 14, 10), Rgb(TTermBox::ControlCellColor));
  EXPECT_EQ(Px(Img, 27, 28), Rgb(TTermBox::ControlCellColor));
  EXPECT_LT(DarkestIn(Img, QRect(15, 11, 12, 16)), 160);
  EXPECT_LT(DarkestIn(Img, QRect(14, 0, 14, 9)), 160);

  // Packet end: an empty light grey cell under a plain band.
  for (int Y = 9; Y < 29; ++Y)
    for (int X = 28; X < 42; ++X) ASSERT_EQ(Px(Img, X, Y), Rgb(TTermBox::ControlCellColor)) << X << "," << Y;
  EXPECT_EQ(DarkestIn(Img, QRect(28, 0, 14, 9)), 0xE0);

  // Receiver closed: band and cell grey.
  for (int Y = 0; Y < 29; ++Y)
    for (int X = 42; X < 56; ++X) ASSERT_EQ(Px(Img, X, Y), Rgb(TTermBox::CloseMarkColor)) << X << "," << Y;

  // The codes differ: "41" and "0D" are not the same ink.
  EXPECT_NE(Img.copy(0, 0, 14, 9), Img.copy(14, 0, 14, 9));
}

// The rows of Img inside Box that hold ink (dark enough to be text, lighter
// than the line between the lines).
std::vector<int> InkRows(const QImage& Img, QRect Box) {
  std::vector<int> Rows;
  Box = Box.intersected(Img.rect());
  for (int Y = Box.top(); Y <= Box.bottom(); ++Y) {
    bool Ink = false;
    for (int X = Box.left(); X <= Box.right() && !Ink; ++X) Ink = qGray(Img.pixel(X, Y)) < 0x70;
    if (Ink) Rows.push_back(Y);
  }
  return Rows;
}

// The codes above the cells stand whole inside the grey band of their line,
// the first line's as the later ones', every digit 0..F among them; the band
// is 9 rows high, as the line lays it out.
TEST_F(TermBoxTest, CodesStandWholeInsideTheBandOfTheirLine) {
  SetArea(150, 90);  // ten cells a line, the band alone beyond them
  const uint8_t Codes[] = {0x41, 0x0D, 0x7E, 0x3A, 0x5B, 0x62, 0x09, 0x3F, 0x28, 0x4C};
  for (int Line = 0; Line < 2; ++Line)
    for (uint8_t C : Codes) {
      if (C < 32)
        Box->AddControlChar(C, char16_t(0x2400 + C));
      else
        Box->AddChar(C);
    }
  const QImage Img = Picture();
  const int Band = 9;
  int Height[2][10] = {};
  for (int Line = 0; Line < 2; ++Line) {
    const int Top = Line * TTermBox::LineHeight;
    SCOPED_TRACE(Line);
    for (int Y = Top; Y < Top + Band; ++Y) EXPECT_EQ(Px(Img, 145, Y), Rgb(TTermBox::BandColor)) << Y;
    EXPECT_EQ(Px(Img, 145, Top + Band), Rgb(clWhite));
    for (int I = 0; I < 10; ++I) {
      SCOPED_TRACE(I);
      const int X = I * TTermBox::CellWidth;
      // From just above the band to the top of the byte's own text.
      const std::vector<int> Rows = InkRows(Img, QRect(X, Top - 3, TTermBox::CellWidth, Band + 4));
      ASSERT_FALSE(Rows.empty());
      EXPECT_GE(Rows.front(), Top) << "the code reaches above its band";
      EXPECT_LT(Rows.back(), Top + Band) << "the code reaches below its band";
      Height[Line][I] = Rows.back() - Rows.front() + 1;
      EXPECT_GE(Height[Line][I], 5) << "too little of the digits to read";
      if (Line == 1) {
        EXPECT_EQ(Height[0][I], Height[1][I]) << "the first line's code is cut";
        EXPECT_EQ(Img.copy(X, 0, TTermBox::CellWidth, Band), Img.copy(X, Top, TTermBox::CellWidth, Band))
            << "the first line shows the same code as the second";
      }
    }
  }
}

}  // namespace

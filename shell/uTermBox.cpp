#include "shell/uTermBox.h"

#include <QFontMetrics>
#include <QHash>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstring>

#include "widgets/uDrawHelpers.h"

TTermBox* TermBox = nullptr;

namespace {

// The layout's faces, asked for by name; where they are missing the style
// hint picks the system's stand-in (DejaVu on Debian).
QFont LayoutFont(const char* Family, QFont::StyleHint Hint, int PointSize) {
  QFont F(QString::fromLatin1(Family));
  F.setStyleHint(Hint);
  F.setPointSize(PointSize);
  return F;
}

const QFont& CharFont() {
  static const QFont F = LayoutFont("Lucida Console", QFont::TypeWriter, 11);
  return F;
}
const QFont& GlyphFont() {
  static const QFont F = LayoutFont("Arial Unicode MS", QFont::SansSerif, 12);
  return F;
}
const QFont& HexFont() {
  static const QFont F = LayoutFont("Segoe UI", QFont::SansSerif, 6);
  return F;
}

// The codes stand in the grey band above the line. The layout's face keeps
// room above its digits; its stand-ins (DejaVu) keep none, so drawn where
// that face would be they lose their top to the line above. The digits are
// placed by their ink instead: centred in the band, never above it.
int HexBaseline() {
  static const int Baseline = [] {
    const QRect Ink = QFontMetrics(HexFont()).tightBoundingRect(QStringLiteral("0123456789ABCDEF"));
    return std::max(0, (TTermBox::BandHeight - Ink.height()) / 2) - Ink.top();
  }();
  return Baseline;
}

int HexAdvance(const QString& Hex) { return QFontMetrics(HexFont()).horizontalAdvance(Hex); }

// A cell's drawing depends only on its kind, code and glyph, so each one is
// drawn once into a transparent picture and then only copied: a full view
// holds about a thousand cells, each with two texts.
constexpr int CacheLeft = 6;  // texts may reach past the cell's edges
constexpr int CacheTop = 2;   // room above the line, should a face's ink reach there
constexpr int CacheWidth = TTermBox::CellWidth + 2 * CacheLeft;
constexpr int CacheHeight = TTermBox::LineHeight + CacheTop;

void FillRect(QPainter& P, int X1, int Y1, int X2, int Y2, TColor Color) {
  P.fillRect(QRect(QPoint(X1, Y1), QPoint(X2 - 1, Y2 - 1)), TColorToQColor(Color));
}

// Where the face has no control pictures (DejaVu has none), the picture is
// drawn as the standard does: the letters of the name down a diagonal.
const char* const ControlNames[33] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                                      "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                      "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "DEL"};

void DrawControlName(QPainter& P, int X, int Y, uint8_t Code) {
  const char* Name = ControlNames[Code == 127 ? 32 : Code & 31];
  const int N = int(std::strlen(Name));
  QFont F = HexFont();
  F.setPixelSize(8);
  P.setFont(F);
  const QFontMetrics M(F);
  const int StepX = N == 3 ? 4 : 6, StepY = N == 3 ? 5 : 7;
  for (int I = 0; I < N; ++I)
    P.drawText(X + 1 + I * StepX, Y + 11 + I * StepY + M.ascent() - 1, QString(QLatin1Char(Name[I])));
}

void DrawCellPicture(QPainter& P, int X, int Y, const TTermChar& Cell) {
  const int Cw = TTermBox::CellWidth;
  // FillCell and FillBandCell.
  auto FillCell = [&](TColor C) { FillRect(P, X, Y + 9, X + Cw, Y + 29, C); };
  auto FillBandCell = [&](TColor C) { FillRect(P, X, Y, X + Cw, Y + 9, C); };
  P.setPen(Qt::black);
  if (Cell.Kind == TTermChar::Character) {
    const QString Text(QChar(ushort(Cell.Code)));
    const QFontMetrics M(CharFont());
    P.setFont(CharFont());
    P.drawText(X + (15 - M.horizontalAdvance(Text)) / 2, Y + 11 + M.ascent(), Text);
  } else if (Cell.Kind == TTermChar::Control) {
    FillCell(TTermBox::ControlCellColor);
    const QString Text(QChar(ushort(Cell.Glyph)));
    const QFontMetrics M(GlyphFont());
    if (M.inFontUcs4(Cell.Glyph)) {
      P.setFont(GlyphFont());
      P.drawText(X + (15 - M.horizontalAdvance(Text)) / 2, Y + 8 + (20 - M.height()) / 2 + M.ascent(), Text);
    } else {
      DrawControlName(P, X, Y, Cell.Code);
    }
  } else {
    if (Cell.Code == 1) {
      FillBandCell(TTermBox::CloseMarkColor);
      FillCell(TTermBox::CloseMarkColor);
    } else {
      FillCell(TTermBox::ControlCellColor);
    }
    return;  // marks carry no text
  }
  const QString Hex = QStringLiteral("%1").arg(Cell.Code, 2, 16, QLatin1Char('0')).toUpper();
  P.setFont(HexFont());
  P.drawText(X + (14 - HexAdvance(Hex)) / 2, Y + HexBaseline(), Hex);
}

const QImage& CellPicture(const TTermChar& Cell) {
  static QHash<uint32_t, QImage> Cache;
  const uint32_t Key = uint32_t(Cell.Kind) << 24 | uint32_t(Cell.Glyph) << 8 | Cell.Code;
  auto It = Cache.find(Key);
  if (It == Cache.end()) {
    QImage Img(CacheWidth, CacheHeight, QImage::Format_ARGB32_Premultiplied);
    Img.fill(Qt::transparent);
    QPainter P(&Img);
    DrawCellPicture(P, CacheLeft, CacheTop, Cell);
    P.end();
    It = Cache.insert(Key, Img);
  }
  return *It;
}

}  // namespace

// ---------------------------------------------------------------- TTermArea

TTermArea::TTermArea(TTermBox* Owner) : QWidget(Owner), Box(Owner) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TTermArea::paintEvent(QPaintEvent*) {
  if (Box->Bitmap.size() != size()) Box->Bitmap = QImage(size(), QImage::Format_RGB32);
  if (Box->Bitmap.isNull()) return;
  Box->Render(Box->Bitmap);
  QPainter P(this);
  P.drawImage(0, 0, Box->Bitmap);
}

// ---------------------------------------------------------------- TTermBox

TTermBox::TTermBox(QWidget* Parent) : QWidget(Parent) {
  setAutoFillBackground(true);
  QPalette Pal = palette();
  Pal.setColor(QPalette::Window, Qt::white);
  setPalette(Pal);
  Area = new TTermArea(this);
  Area->setObjectName(QStringLiteral("Area"));
  ScrollBar = new QScrollBar(Qt::Vertical, this);
  ScrollBar->setObjectName(QStringLiteral("ScrollBar"));
  ScrollBar->setRange(1, 1);
  ScrollBar->setSingleStep(1);
  ScrollBar->setPageStep(5);
  ScrollBar->setEnabled(false);
  connect(ScrollBar, &QScrollBar::valueChanged, Area, [this] { Area->update(); });
  BoxResize();
}

void TTermBox::AddChar(uint8_t Code) { Append({Code, 0, TTermChar::Character}); }
void TTermBox::AddControlChar(uint8_t Code, char16_t Glyph) { Append({Code, Glyph, TTermChar::Control}); }
void TTermBox::AddPacketMark() { Append({0, 0, TTermChar::Mark}); }
void TTermBox::AddCloseMark() { Append({1, 0, TTermChar::Mark}); }

int TTermBox::CountWidth() const {
  // From the box's own width, which a hidden page already has.
  return std::max(width() - ScrollBar->sizeHint().width(), CellWidth);
}

void TTermBox::Append(const TTermChar& Cell) {
  ++Count;
  const bool WasEmpty = Cells.empty();
  Cells.push_back(Cell);
  if (WasEmpty) {
    LastLineWidth = CellWidth;
  } else {
    LastLineWidth += CellWidth;
    if (CountWidth() < LastLineWidth) {
      ++LineCount;
      LastLineWidth = CellWidth;
      if (LineCount > MaxLines) DropFirstLine();
      if (Count > MaxCells) DropFirstLine();
    }
  }
  UpdateScrollBar();
  Area->update();
}

void TTermBox::DropFirstLine() {
  if (LineCount < 3 || Cells.empty()) return;
  const int W = CountWidth();
  int X = 0;
  // The first cell of a line always stays on it, so at least one goes.
  do {
    Cells.pop_front();
    --Count;
    X += CellWidth;
  } while (!Cells.empty() && X + CellWidth <= W);
  if (!Cells.empty()) {
    --LineCount;
  } else {
    InternalError(utermbox::sDeleteMissing);
    Clear();
  }
}

void TTermBox::Clear() {
  if (Count != int(Cells.size())) InternalError(utermbox::sBrokenChain);
  Cells.clear();
  Count = 0;
  LineCount = 1;
  LastLineWidth = 0;
  UpdateScrollBar();
  Area->update();
}

void TTermBox::Recount() {
  int Line = 1, X = 0;
  WalkLines([&](size_t, int L, int Right) {
    Line = L;
    X = Right;
    return true;
  });
  LineCount = Line;
  LastLineWidth = X;
}

int TTermBox::FirstCellOfLine(int N) const {
  if (Cells.empty()) return -1;
  int Found = int(Cells.size()) - 1;
  WalkLines([&](size_t I, int Line, int) {
    if (Line != N) return true;
    Found = int(I);
    return false;
  });
  return Found;
}

int TTermBox::VisibleLines() const { return height() / LineHeight; }

void TTermBox::UpdateScrollBar() {
  const int V = VisibleLines();
  const QSignalBlocker Quiet(ScrollBar);
  if (V < LineCount) {
    ScrollBar->setRange(1, std::max(1, LineCount - V + 1));
    ScrollBar->setEnabled(true);
  } else {
    ScrollBar->setRange(1, 1);
    ScrollBar->setValue(1);
    ScrollBar->setEnabled(false);
  }
}

void TTermBox::Render(QImage& Image) {
  Image.fill(Qt::white);
  if (Cells.empty()) return;
  QPainter P(&Image);
  const int W = Image.width();
  const int Cw = CountWidth();
  size_t PaintCell = size_t(FirstCellOfLine(ScrollBar->value()));
  int PaintY = 0;
  bool PaintDone = false;
  for (int Line = 0; Line < LineCount && !PaintDone; ++Line) {
    DrawLineBand(P, PaintY, W);
    int X = 0;
    do {
      DrawCell(P, X, PaintY, Cells[PaintCell]);
      X += CellWidth;
      if (++PaintCell >= Cells.size()) PaintDone = true;
    } while (!PaintDone && X + CellWidth <= Cw);
    PaintY += LineHeight;
    if (PaintY >= Image.height()) break;
  }
}

void TTermBox::DrawLineBand(QPainter& P, int Y, int W) {
  // The white part below covers the band's tenth row.
  FillRect(P, 0, Y, W, Y + BandHeight + 1, BandColor);
  FillRect(P, 0, Y + BandHeight, W, Y + 29, clWhite);
  P.setPen(TColorToQColor(LineColor));
  P.drawLine(0, Y + 29, W, Y + 29);
}

void TTermBox::DrawCell(QPainter& P, int X, int Y, const TTermChar& Cell) {
  P.drawImage(X - CacheLeft, Y - CacheTop, CellPicture(Cell));
}

void TTermBox::resizeEvent(QResizeEvent*) { BoxResize(); }

void TTermBox::BoxResize() {
  const int Sbw = ScrollBar->sizeHint().width();
  Area->setGeometry(0, 0, std::max(0, width() - Sbw), height());
  ScrollBar->setGeometry(width() - Sbw, 0, Sbw, height());
  if (width() != LastWidth) {
    Recount();
    LastWidth = width();
  }
  UpdateScrollBar();
  Area->update();
}

void TTermBox::InternalError(const TResString& Text) { QMessageBox::critical(this, QString(), Text.Q()); }

/*
 * Draws straight pen lines and rows of repeated marks straight into the pixels of a QImage, and
 * paints large areas through one small reused image. TCanvasLine turns picture coordinates into
 * image coordinates by subtracting its origin and clips there, so the same drawing calls can be
 * repeated for each band. TCanvasMarks collects marks with Add and draws nothing until its Fill,
 * which goes through the canvas's FillRect in the pen colour of that moment.
 */
#include "widgets/uCanvasLine.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Far outside any picture; rectangles are only clipped beyond it.
int Clip(int64_t V) { return int(std::clamp<int64_t>(V, -(int64_t(1) << 29), int64_t(1) << 29)); }

}  // namespace

// Band keeps its pixels between steps and calls, so Draw has to paint all of it. A part 1000 wide
// gets bands of 262144 / 1000 = 262 rows; the last band is drawn whole too, and only the rows
// inside R are copied.
void PaintInBands(QPainter& P, const QRect& R, QImage& Band, const std::function<void(QImage&, QPoint)>& Draw) {
  if (R.isEmpty()) return;
  const int Rows = int(std::clamp<int64_t>(BandPixels / R.width(), 1, R.height()));
  if (Band.width() != R.width() || Band.height() != Rows) Band = QImage(R.width(), Rows, QImage::Format_RGB32);
  for (int Y = R.top(); Y <= R.bottom(); Y += Rows) {
    Draw(Band, QPoint(R.left(), Y));
    P.drawImage(QPoint(R.left(), Y), Band, QRect(0, 0, R.width(), std::min(Rows, R.bottom() + 1 - Y)));
  }
}

QRect TCanvasLine::Bounds() const { return QRect(FOrigin, FImage.size()); }

void TCanvasLine::Fill(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom) {
  // Working in 64 bits keeps the subtraction from overflowing for coordinates near the int limits.
  Left = std::max<int64_t>(Left - FOrigin.x(), 0);
  Top = std::max<int64_t>(Top - FOrigin.y(), 0);
  Right = std::min<int64_t>(Right - FOrigin.x(), FImage.width() - 1);
  Bottom = std::min<int64_t>(Bottom - FOrigin.y(), FImage.height() - 1);
  if (Left > Right || Top > Bottom) return;
  const QRgb C = PenColor.rgb();
  for (int64_t Y = Top; Y <= Bottom; ++Y) {
    // Rows are written as QRgb, so the image must have 32-bit pixels.
    auto* Row = reinterpret_cast<QRgb*>(FImage.scanLine(int(Y)));
    std::fill(Row + Left, Row + Right + 1, C);
  }
}

void TCanvasLine::FillRect(const QRect& R) {
  if (!R.isEmpty()) Fill(R.left(), R.top(), R.right(), R.bottom());
}

void TCanvasLine::Pixel(int X, int Y, const QColor& Color) {
  X -= FOrigin.x();
  Y -= FOrigin.y();
  if (X < 0 || Y < 0 || X >= FImage.width() || Y >= FImage.height()) return;
  reinterpret_cast<QRgb*>(FImage.scanLine(Y))[X] = Color.rgb();
}

QRect TCanvasLine::LineRect(int X1, int Y1, int X2, int Y2, int Width) {
  // Equal when both axes match (no length) or neither does (a slant).
  if ((X1 == X2) == (Y1 == Y2)) return {};
  const int64_t W = std::max(Width, 1);
  // Width 3 covers -1..1, width 4 covers -2..1.
  const int64_t Lo = -(W / 2);            // across the line: W pixels from Lo
  const int64_t Cap = W > 1 ? W / 2 : 0;  // along the line, past each end
  // From the start towards the end, the end itself left out.
  auto Along = [Cap](int64_t From, int64_t To, int64_t& First, int64_t& Last) {
    // With width 1, 10 to 5 gives 6..10; with width 4, 10 to 20 gives 8..21.
    First = To > From ? From - Cap : To + 1 - Cap;
    Last = To > From ? To - 1 + Cap : From + Cap;
  };
  int64_t First = 0, Last = 0;
  if (Y1 == Y2) {
    Along(X1, X2, First, Last);
    return QRect(QPoint(Clip(First), Clip(Y2 + Lo)), QPoint(Clip(Last), Clip(Y2 + Lo + W - 1)));
  }
  Along(Y1, Y2, First, Last);
  return QRect(QPoint(Clip(X2 + Lo), Clip(First)), QPoint(Clip(X2 + Lo + W - 1), Clip(Last)));
}

void TCanvasLine::LineTo(int X, int Y) {
  const int X0 = FX;
  const int Y0 = FY;
  // Moved before the early returns, so the pen ends at the target on each path.
  MoveTo(X, Y);
  if (X0 == X && Y0 == Y) return;
  if (X0 == X || Y0 == Y) {
    FillRect(LineRect(X0, Y0, X, Y, PenWidth));
    return;
  }
  // Bresenham, end point left out.
  int Cx = X0, Cy = Y0;
  const int Dx = std::abs(X - X0), Sx = X0 < X ? 1 : -1;
  const int Dy = -std::abs(Y - Y0), Sy = Y0 < Y ? 1 : -1;
  int Err = Dx + Dy;
  while (Cx != X || Cy != Y) {
    Pixel(Cx, Cy, PenColor);
    // Both tests use this one value, so a step may go diagonally. From (0,0) to (3,1) it sets
    // (0,0), (1,0) and (2,1).
    const int E2 = 2 * Err;
    if (E2 >= Dy) {
      Err += Dy;
      Cx += Sx;
    }
    if (E2 <= Dx) {
      Err += Dx;
      Cy += Sy;
    }
  }
}

// ---------------------------------------------------------------- TCanvasMarks

TCanvasMarks::TCanvasMarks(TCanvasLine& Canvas, const QRect& Shape, bool Vertical)
    : FCanvas(Canvas), FShape(Shape), FVertical(Vertical) {
  const QRect B = Canvas.Bounds();
  FFirst = Vertical ? B.top() : B.left();
  // Shapes that miss the canvas across the axis draw nothing.
  const bool Across = Vertical ? Shape.left() <= B.right() && Shape.right() >= B.left()
                               : Shape.top() <= B.bottom() && Shape.bottom() >= B.top();
  // The extra slot takes the ends of marks that reach the last pixel. Left empty, the vector makes
  // Add and Fill do nothing.
  if (!Shape.isEmpty() && Across) FEdge.assign(size_t(Vertical ? B.height() : B.width()) + 1, 0);
}

void TCanvasMarks::Add(int64_t P) {
  if (FEdge.empty()) return;
  const int64_t N = int64_t(FEdge.size()) - 1;
  // Clamping keeps the visible piece of a mark and collapses one wholly outside to From == To.
  const int64_t From = std::clamp<int64_t>(P + (FVertical ? FShape.top() : FShape.left()) - FFirst, 0, N);
  const int64_t To = std::clamp<int64_t>(P + (FVertical ? FShape.bottom() : FShape.right()) + 1 - FFirst, 0, N);
  if (From >= To) return;
  ++FEdge[size_t(From)];
  --FEdge[size_t(To)];
}

void TCanvasMarks::Fill() {
  int64_t Depth = 0, Start = -1;
  for (size_t I = 0; I < FEdge.size(); ++I) {
    const int64_t At = int64_t(I);
    Depth += FEdge[I];
    if (Depth > 0 && Start < 0) Start = At;
    // Each Add puts in one +1 and one -1, so Depth is back at 0 by the extra slot and an open run
    // always closes. Marks over 0..2 and 2..4 become one run 0..4.
    if (Depth <= 0 && Start >= 0) {
      const int A = int(FFirst + Start), B = int(FFirst + At - 1);
      if (FVertical)
        FCanvas.FillRect(QRect(QPoint(FShape.left(), A), QPoint(FShape.right(), B)));
      else
        FCanvas.FillRect(QRect(QPoint(A, FShape.top()), QPoint(B, FShape.bottom())));
      Start = -1;
    }
  }
}

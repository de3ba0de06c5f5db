#pragma once
#include "core/uNumberRules.h"  // RoundHalfEven for the callers
#include <QColor>

class QImage;

// Pen drawing on a QImage with the canvas rules the instruments were drawn
// with: a line leaves out its end point, and a wide line with square caps
// reaches half its width past both ends. Horizontal and vertical lines are
// filled exactly; any other line is stepped one pixel wide.
class TCanvasLine {
 public:
  explicit TCanvasLine(QImage& Image) : FImage(Image) {}

  QColor PenColor{Qt::black};
  int PenWidth = 1;

  void MoveTo(int X, int Y) {
    FX = X;
    FY = Y;
  }
  // Draws from the pen position to (X, Y) without (X, Y); the pen moves there.
  void LineTo(int X, int Y);
  void Line(int X1, int Y1, int X2, int Y2) {
    MoveTo(X1, Y1);
    LineTo(X2, Y2);
  }
  void Pixel(int X, int Y, const QColor& Color);

 private:
  void Fill(int Left, int Top, int Right, int Bottom);  // inclusive, clipped
  QImage& FImage;
  int FX = 0;
  int FY = 0;
};

#pragma once
#include "core/uNumberRules.h"  // RoundHalfEven for the callers
#include <QColor>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <vector>

class QImage;
class QPainter;

// A widget's picture painted in parts: the part R of it, a band of rows at a
// time, each band drawn into Band and copied over in one go, so a widget of
// any size needs no picture of its size. Draw(Band, Origin) draws the part
// of the picture that Band holds, Origin being its top left.
inline constexpr int64_t BandPixels = int64_t(1) << 18;
void PaintInBands(QPainter& P, const QRect& R, QImage& Band, const std::function<void(QImage&, QPoint)>& Draw);

// Pen drawing on a QImage with the canvas rules the instruments were drawn
// with: a line leaves out its end point, and a wide line with square caps
// reaches half its width past both ends. Horizontal and vertical lines are
// filled exactly; any other line is stepped one pixel wide. The image may
// hold only a part of the picture: Origin is the picture's pixel at its
// top left, and coordinates are the picture's.
class TCanvasLine {
 public:
  explicit TCanvasLine(QImage& Image, QPoint Origin = {}) : FImage(Image), FOrigin(Origin) {}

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
  // The pixels a horizontal or vertical line of pen width Width covers, as
  // LineTo fills them; empty for a line of no length or one at a slant.
  static QRect LineRect(int X1, int Y1, int X2, int Y2, int Width);
  // Fills R (inclusive) in the pen colour, clipped to the image.
  void FillRect(const QRect& R);
  // The part of the picture the image holds.
  QRect Bounds() const;

 private:
  void Fill(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom);  // inclusive, clipped
  QImage& FImage;
  QPoint FOrigin;
  int FX = 0;
  int FY = 0;
};

// Marks of one shape along one axis (x, or y when Vertical): the mark at P
// is Shape moved by P along that axis. They are filled as the union of
// their spans, so marks that overlap cost no more than the pixels they
// cover, however many and however wide they are. Same colour only.
class TCanvasMarks {
 public:
  TCanvasMarks(TCanvasLine& Canvas, const QRect& Shape, bool Vertical);
  void Add(int64_t P);
  // Fills every covered span in the canvas's pen colour.
  void Fill();

 private:
  TCanvasLine& FCanvas;
  QRect FShape;
  bool FVertical;
  int64_t FFirst = 0;          // the first pixel along the axis the canvas holds
  std::vector<int32_t> FEdge;  // marks beginning minus marks ending at each pixel
};

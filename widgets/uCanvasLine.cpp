#include "widgets/uCanvasLine.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>

void TCanvasLine::Fill(int Left, int Top, int Right, int Bottom) {
  Left = std::max(Left, 0);
  Top = std::max(Top, 0);
  Right = std::min(Right, FImage.width() - 1);
  Bottom = std::min(Bottom, FImage.height() - 1);
  if (Left > Right || Top > Bottom) return;
  const QRgb C = PenColor.rgb();
  for (int Y = Top; Y <= Bottom; ++Y) {
    auto* Row = reinterpret_cast<QRgb*>(FImage.scanLine(Y));
    std::fill(Row + Left, Row + Right + 1, C);
  }
}

void TCanvasLine::Pixel(int X, int Y, const QColor& Color) {
  if (X < 0 || Y < 0 || X >= FImage.width() || Y >= FImage.height()) return;
  reinterpret_cast<QRgb*>(FImage.scanLine(Y))[X] = Color.rgb();
}

void TCanvasLine::LineTo(int X, int Y) {
  const int X0 = FX;
  const int Y0 = FY;
  MoveTo(X, Y);
  if (X0 == X && Y0 == Y) return;
  const int W = std::max(PenWidth, 1);
  const int Lo = -(W / 2);            // across the line: W pixels from Lo
  const int Cap = W > 1 ? W / 2 : 0;  // along the line, past each end
  if (Y0 == Y) {
    // Horizontal: from X0 towards X, X itself left out.
    const int First = X > X0 ? X0 - Cap : X + 1 - Cap;
    const int Last = X > X0 ? X - 1 + Cap : X0 + Cap;
    Fill(First, Y + Lo, Last, Y + Lo + W - 1);
  } else if (X0 == X) {
    const int First = Y > Y0 ? Y0 - Cap : Y + 1 - Cap;
    const int Last = Y > Y0 ? Y - 1 + Cap : Y0 + Cap;
    Fill(X + Lo, First, X + Lo + W - 1, Last);
  } else {
    // Bresenham, end point left out.
    int Cx = X0, Cy = Y0;
    const int Dx = std::abs(X - X0), Sx = X0 < X ? 1 : -1;
    const int Dy = -std::abs(Y - Y0), Sy = Y0 < Y ? 1 : -1;
    int Err = Dx + Dy;
    while (Cx != X || Cy != Y) {
      Pixel(Cx, Cy, PenColor);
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
}

#include "instruments/chart/uChartRender.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Pixels this far outside the plot are clipped away in floating point before
// they become integers, so huge values neither overflow nor bend a line.
constexpr double kGuard = 1 << 18;

struct TGuardBox {
  double X0, Y0, X1, Y1;
  bool Holds(double X, double Y) const { return X >= X0 && X <= X1 && Y >= Y0 && Y <= Y1; }
};

// Liang-Barsky: clips A..B to the box; false when nothing is left.
bool ClipSegment(const TGuardBox& Box, double& AX, double& AY, double& BX, double& BY) {
  double T0 = 0, T1 = 1;
  const double DX = BX - AX, DY = BY - AY;
  const double Ps[4] = {-DX, DX, -DY, DY};
  const double Qs[4] = {AX - Box.X0, Box.X1 - AX, AY - Box.Y0, Box.Y1 - AY};
  for (int i = 0; i < 4; ++i) {
    if (Ps[i] == 0) {
      if (Qs[i] < 0) return false;
      continue;
    }
    const double T = Qs[i] / Ps[i];
    if (Ps[i] < 0) {
      if (T > T1) return false;
      T0 = std::max(T0, T);
    } else {
      if (T < T0) return false;
      T1 = std::min(T1, T);
    }
  }
  const double NAX = AX + T0 * DX, NAY = AY + T0 * DY;
  BX = AX + T1 * DX;
  BY = AY + T1 * DY;
  AX = NAX;
  AY = NAY;
  return true;
}

// Collects polylines, cutting column runs when reducing, and draws them.
class TLineSink {
 public:
  TLineSink(QPainter& P, bool Reduce) : FP(P), FReduce(Reduce) {}
  void Add(int X, int Y) {
    ++FInCount;
    if (!FReduce) {
      FOut.push_back(QPoint(X, Y));
      return;
    }
    if (FRunLen > 0 && X == FRunX) {
      FMin = std::min(FMin, Y);
      FMax = std::max(FMax, Y);
      FLast = Y;
      ++FRunLen;
      return;
    }
    FlushRun();
    FRunX = X;
    FFirst = FMin = FMax = FLast = Y;
    FRunLen = 1;
  }
  // Pen up: the next point starts a new polyline.
  void Break() {
    FlushRun();
    // A line whose points all fell on one pixel still draws that pixel.
    if (FReduce && FOut.size() == 1 && FInCount > 1) FOut.push_back(FOut.back());
    if (FOut.size() > 1) FP.drawPolyline(FOut.data(), static_cast<int>(FOut.size()));
    FOut.clear();
    FInCount = 0;
  }

 private:
  void Emit(int Y) {
    const QPoint Pt(FRunX, Y);
    if (FOut.empty() || FOut.back() != Pt) FOut.push_back(Pt);
  }
  void FlushRun() {
    if (FRunLen == 0) return;
    Emit(FFirst);
    if (FRunLen > 1) {
      Emit(FMin);
      Emit(FMax);
      Emit(FLast);
    }
    FRunLen = 0;
  }

  QPainter& FP;
  bool FReduce;
  std::vector<QPoint> FOut;
  size_t FInCount = 0;
  int FRunX = 0, FFirst = 0, FMin = 0, FMax = 0, FLast = 0;
  size_t FRunLen = 0;
};

// Square point markers, collected and drawn after the line; when reducing,
// the markers of a column run are merged into the rectangles that cover
// exactly the same pixels.
class TMarkerSink {
 public:
  TMarkerSink(int Half, const QRect& Plot, bool Reduce) : FHalf(Half), FReduce(Reduce) {
    FX0 = Plot.left() - Half;
    FX1 = Plot.right() + Half;
    FY0 = Plot.top() - Half;
    FY1 = Plot.bottom() + Half;
    if (Reduce) FRows.assign(static_cast<size_t>(FY1 - FY0 + 1), 0);
  }
  void Add(int X, int Y) {
    if (X < FX0 || X > FX1 || Y < FY0 || Y > FY1) return;  // wholly clipped
    if (!FReduce) {
      FRects.push_back(QRect(X - FHalf, Y - FHalf, 2 * FHalf + 1, 2 * FHalf + 1));
      return;
    }
    if (FRunOpen && X != FRunX) Flush();
    if (!FRunOpen) {
      FRunOpen = true;
      FRunX = X;
      FLo = FHi = Y;
    }
    FLo = std::min(FLo, Y);
    FHi = std::max(FHi, Y);
    FRows[static_cast<size_t>(Y - FY0)] = 1;
  }
  void Draw(QPainter& P, const QColor& Color) {
    Flush();
    for (const QRect& R : FRects) P.fillRect(R, Color);
  }

 private:
  void Flush() {
    if (!FRunOpen) return;
    FRunOpen = false;
    const int Size = 2 * FHalf + 1;
    int Start = -1, Prev = -1;
    for (int Y = FLo; Y <= FHi; ++Y) {
      uint8_t& Row = FRows[static_cast<size_t>(Y - FY0)];
      if (!Row) continue;
      Row = 0;
      if (Start < 0) {
        Start = Prev = Y;
      } else if (Y - Prev <= Size) {
        Prev = Y;
      } else {
        FRects.push_back(QRect(FRunX - FHalf, Start - FHalf, Size, Prev - Start + Size));
        Start = Prev = Y;
      }
    }
    if (Start >= 0) FRects.push_back(QRect(FRunX - FHalf, Start - FHalf, Size, Prev - Start + Size));
  }

  int FHalf;
  bool FReduce;
  int FX0, FX1, FY0, FY1;
  std::vector<uint8_t> FRows;
  std::vector<QRect> FRects;
  bool FRunOpen = false;
  int FRunX = 0, FLo = 0, FHi = 0;
};

// The index range [First, Last) worth drawing: for sorted X the visible
// part plus one point either side (the lines leaving the plot).
void VisibleRange(const TChartSeries& S, const TChartAxis& XAxis, const TChartMapping& M, size_t& First,
                  size_t& Last) {
  First = 0;
  Last = S.Count();
  if (!S.Sorted() || Last == 0) return;
  double A0 = XAxis.Transform.GraphToAxis(M.View.XMin), A1 = XAxis.Transform.GraphToAxis(M.View.XMax);
  if (std::isnan(A0) || std::isnan(A1)) return;
  if (A0 > A1) std::swap(A0, A1);
  const double* X = S.XData();
  const size_t N = S.Count();
  size_t Lo = static_cast<size_t>(std::lower_bound(X, X + N, A0) - X);
  size_t Hi = static_cast<size_t>(std::upper_bound(X, X + N, A1) - X);
  First = Lo > 0 ? Lo - 1 : 0;
  Last = Hi < N ? Hi + 1 : N;
}

}  // namespace

void DrawChartSeries(QPainter& P, const TChartSeries& S, const TChartAxis& XAxis, const TChartAxis& YAxis,
                     const TChartMapping& M, bool Reduce) {
  if (!S.Active || S.Count() == 0) return;
  if (!(M.View.XMax > M.View.XMin) || !(M.View.YMax > M.View.YMin) || M.Plot.width() < 1 || M.Plot.height() < 1)
    return;
  const bool Lines = S.LineVisible && S.LineWidth > 0;
  const bool Points = S.PointsVisible && S.PointSize >= 0;
  if (!Lines && !Points) return;
  size_t First, Last;
  VisibleRange(S, XAxis, M, First, Last);
  const double* XD = S.XData();
  const double* YD = S.YData();
  const TGuardBox Box{M.Plot.left() - kGuard, M.Plot.top() - kGuard, M.Plot.right() + kGuard,
                      M.Plot.bottom() + kGuard};
  // Axis units straight to pixels: the axis transform folded into the view mapping.
  const double XScale = (M.Plot.width() - 1) / (M.View.XMax - M.View.XMin);
  const double YScale = (M.Plot.height() - 1) / (M.View.YMax - M.View.YMin);
  const double XA = XAxis.Transform.Scale * XScale;
  const double XB = M.Plot.left() + (XAxis.Transform.Offset - M.View.XMin) * XScale;
  const double YA = -YAxis.Transform.Scale * YScale;
  const double YB = M.Plot.bottom() - (YAxis.Transform.Offset - M.View.YMin) * YScale;
  // Rounding inside the guard box, without a library call per point.
  constexpr double Bias = 1 << 22;
  auto ToInt = [](double V) { return static_cast<int>(V + 0.5 + Bias) - static_cast<int>(Bias); };

  if (Lines) {
    QPen Pen(S.Color);
    if (S.LineWidth <= 1) {
      Pen.setWidth(1);
      Pen.setCosmetic(true);
    } else {
      // Round ends and joins: the stroke is the union of its segments, so
      // cutting column runs leaves it as it is.
      Pen.setWidth(S.LineWidth);
      Pen.setCapStyle(Qt::RoundCap);
      Pen.setJoinStyle(Qt::RoundJoin);
    }
    P.setPen(Pen);
    P.setBrush(Qt::NoBrush);
  }
  TLineSink Line(P, Reduce);
  TMarkerSink Marks(S.PointSize, M.Plot, Reduce);
  bool HavePrev = false, PrevInside = false;
  double PX = 0, PY = 0;
  for (size_t i = First; i < Last; ++i) {
    const double X = XD[i] * XA + XB, Y = YD[i] * YA + YB;
    if (!std::isfinite(X) || !std::isfinite(Y)) {
      if (Lines) Line.Break();
      HavePrev = false;
      continue;
    }
    const bool Inside = Box.Holds(X, Y);
    if (Inside) {
      const int Xi = ToInt(X), Yi = ToInt(Y);
      if (Points) Marks.Add(Xi, Yi);
      if (Lines && (!HavePrev || PrevInside)) {
        Line.Add(Xi, Yi);
        HavePrev = PrevInside = true;
        PX = X;
        PY = Y;
        continue;
      }
    }
    if (Lines && HavePrev) {
      // A segment leaving or entering the guard box: draw its clipped part.
      double AX = PX, AY = PY, BX = X, BY = Y;
      if (!PrevInside) Line.Break();
      if (ClipSegment(Box, AX, AY, BX, BY)) {
        if (!PrevInside) Line.Add(ToInt(AX), ToInt(AY));
        if (Inside) {
          BX = X;
          BY = Y;
        }
        Line.Add(ToInt(BX), ToInt(BY));
      }
      if (!Inside) Line.Break();
    }
    HavePrev = true;
    PrevInside = Inside;
    PX = X;
    PY = Y;
  }
  if (Lines) Line.Break();
  // Markers over the line.
  if (Points) Marks.Draw(P, S.Color);
}

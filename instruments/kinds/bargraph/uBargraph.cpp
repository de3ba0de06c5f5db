#include "instruments/kinds/bargraph/uBargraph.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/uNumberRules.h"
#include "instruments/chart/uChartMath.h"
#include "widgets/uCanvasLine.h"
#include "widgets/uDrawHelpers.h"

namespace {

QRgb Rgb(TColor C) { return qRgb(int(C & 0xFF), int((C >> 8) & 0xFF), int((C >> 16) & 0xFF)); }

// Coordinates far outside the bitmap are only ever clipped; keep them in int.
int Cl(int64_t V) { return int(std::clamp<int64_t>(V, -1000000, 1000000)); }

}  // namespace

// The canvas rules the bar was designed with: a rectangle fills
// [x1, x2) x [y1, y2), a line leaves out its end point, pen width 1, and a
// pixel read outside the bitmap gives the background.
class TBargraph::TCanvas {
 public:
  TCanvas(QImage& Image, TColor Back) : FImage(Image), FLine(Image), FBack(Back) {}

  void Rect(int X1, int Y1, int X2, int Y2, TColor C) {
    X1 = std::max(X1, 0);
    Y1 = std::max(Y1, 0);
    X2 = std::min(X2, FImage.width());
    Y2 = std::min(Y2, FImage.height());
    if (X1 >= X2 || Y1 >= Y2) return;
    const QRgb Q = Rgb(C);
    for (int Y = Y1; Y < Y2; ++Y) {
      auto* Row = reinterpret_cast<QRgb*>(FImage.scanLine(Y));
      std::fill(Row + X1, Row + X2, Q);
    }
  }
  void Pen(TColor C) { FLine.PenColor = QColor::fromRgb(Rgb(C)); }
  void Line(int A, int B, int C, int D) { FLine.Line(A, B, C, D); }
  void SetPixel(int X, int Y, TColor C) { FLine.Pixel(X, Y, QColor::fromRgb(Rgb(C))); }
  TColor P(int X, int Y) const {
    if (X < 0 || Y < 0 || X >= FImage.width() || Y >= FImage.height()) return FBack;
    const QRgb Q = reinterpret_cast<const QRgb*>(FImage.constScanLine(Y))[X];
    return TColor(qRed(Q)) | TColor(qGreen(Q)) << 8 | TColor(qBlue(Q)) << 16;
  }

 private:
  QImage& FImage;
  TCanvasLine FLine;
  TColor FBack;
};

TBargraph::TBargraph(QWidget* Parent) : QWidget(Parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TBargraph::SetPosition(double Value) {
  if (Value == Position) return;
  if (std::isnan(Value)) Value = 0.0;
  Position = std::clamp(Value, 0.0, 1.0);
  update();
  if (NotifyUpdate) NotifyUpdate();
}

const QImage& TBargraph::Render() {
  const int W = std::max(width(), 1), H = std::max(height(), 1);
  if (PaintBuffer.size() != QSize(W, H)) PaintBuffer = QImage(W, H, QImage::Format_RGB32);
  const TColor Back = ColorToRGB(ScaleBckGndColor);
  TCanvas C(PaintBuffer, Back);
  C.Rect(0, 0, W, H, Back);
  if (StepQty < 1) return PaintBuffer;
  const int64_t L = IsVert ? int64_t(H) - 2 * int64_t(ClearanceY) : int64_t(W) - 2 * int64_t(ClearanceX);
  const int64_t Room = L - (int64_t(StepQty) - 1) * StepClearance;
  StepSize = int32_t(std::clamp<int64_t>(Room / StepQty, INT32_MIN, INT32_MAX));
  TStepPlan Plan{StepQty, RoundHalfEven(double(StepQty) * Position), StepSize, Room % StepQty};
  if (StepClearance == 0 && L > 0 && StepQty > L) {
    // Touching steps thinner than a pixel: each pixel of the region is drawn
    // as one step, and the lit share of the region, in whole pixels, is lit.
    // Step by step all but the first L steps would be empty, and the bar
    // would show only the region drawn first.
    Plan = {L, RoundHalfEven(double(Plan.Lit) * double(L) / double(StepQty)), 1, 0};
  }
  if (IsVert)
    PaintVert(C, Plan, W, H);
  else
    PaintHorz(C, Plan, W, H);
  return PaintBuffer;
}

namespace {

// How far beyond its ends along the bar a step's drawing can reach: the
// halo's two rings, and one more.
constexpr int64_t HaloReach = 3;

// Count steps of Length from Pos, each followed by Clearance; Draw(Pos,
// Length) paints one. A step's place follows from its index, so only the
// steps that can touch the bitmap are painted, in their order, however many
// there are; Vert: the bar runs down the bitmap's rows.
template <class Fn>
void StepRun(const QImage& Image, bool Vert, int64_t Pos, int64_t Count, int64_t Length, int64_t Clearance, Fn& Draw) {
  const int64_t Extent = Vert ? Image.height() : Image.width();
  if (Count <= 0) return;
  const int64_t Pitch = Length + Clearance;
  // Step I touches the bitmap when Lo <= Pos + I * Pitch < Hi.
  const int64_t Lo = -std::max<int64_t>(Length, 0) - HaloReach;
  const int64_t Hi = Extent - std::min<int64_t>(Length, 0) + HaloReach;
  if (Pitch == 0) {
    // All in one place: a repeat only mixes the halo once more towards the
    // step colour, so once one changes nothing, no later one would. That
    // happens within a few repeats; the bound is only a guard.
    if (Pos < Lo || Pos >= Hi) return;
    Draw(Pos, Length);
    // What a repeat can change: the step and its halo, across the bar.
    const int From = int(std::max<int64_t>(Pos + std::min<int64_t>(Length, 0) - HaloReach, 0));
    const int To = int(std::min<int64_t>(Pos + std::max<int64_t>(Length, 0) + HaloReach, Extent));
    const QRect Reach = Vert ? QRect(0, From, Image.width(), To - From) : QRect(From, 0, To - From, Image.height());
    for (int64_t I = 1; I < std::min<int64_t>(Count, 256); ++I) {
      const QImage Before = Image.copy(Reach);
      Draw(Pos, Length);
      if (Image.copy(Reach) == Before) break;
    }
    return;
  }
  int64_t First = 0, End = 0;
  if (Pitch > 0) {
    First = -FloorDiv(Pos - Lo, Pitch);
    End = -FloorDiv(Pos - Hi, Pitch);
  } else {
    First = FloorDiv(Pos - Hi, -Pitch) + 1;
    End = FloorDiv(Pos - Lo, -Pitch) + 1;
  }
  for (int64_t I = std::max<int64_t>(First, 0); I < std::min(End, Count); ++I) Draw(Pos + I * Pitch, Length);
}

// Draws Count steps from Pos along the bar, each followed by Clearance, the
// first Rest of them a pixel longer than StepSize. Pos and Rest end as if
// every step had been drawn.
template <class Fn>
void Steps(const QImage& Image, bool Vert, int64_t& Pos, int64_t Count, int64_t StepSize, int64_t Clearance,
           int64_t& Rest, Fn Draw) {
  const int64_t Longer = std::clamp<int64_t>(Rest, 0, Count);
  StepRun(Image, Vert, Pos, Longer, StepSize + 1, Clearance, Draw);
  Pos += Longer * (StepSize + 1 + Clearance);
  StepRun(Image, Vert, Pos, Count - Longer, StepSize, Clearance, Draw);
  Pos += (Count - Longer) * (StepSize + Clearance);
  Rest -= Longer;
}

}  // namespace

void TBargraph::PaintVert(TCanvas& C, TStepPlan& Plan, int W, int H) {
  const TColor Back = ColorToRGB(ScaleBckGndColor);
  const TColor Dark = ColorToRGB(DarkColor), Light = ColorToRGB(LightColor);
  RegionStart = ClearanceY;
  RegionEnd = H - ClearanceY;
  int64_t Y = RegionStart;
  const int X1 = ClearanceX, X2 = W - ClearanceX;
  const int64_t Lit = Plan.Lit, Unlit = Plan.Qty - Plan.Lit;
  EdgeColor50 = MixColor(Dark, Back, 0.5);
  EdgeColor20 = MixColor(Dark, Back, 0.2);
  if (EffectB && Unlit > 0) GlowStartV(C, X1, Cl(Y), X2, Dark);
  Steps(PaintBuffer, true, Y, Unlit, Plan.Size, StepClearance, Plan.Rest, [&](int64_t At, int64_t Len) {
    C.Rect(X1, Cl(At), X2, Cl(At + Len), Dark);
    if (EffectB) GlowStepV(C, X1, Cl(At), X2, Cl(At + Len), Dark);
  });
  if (EffectB && Unlit > 0) GlowEndV(C, X1, X2, Cl(Y - StepClearance));
  EdgeColor50 = MixColor(Light, Back, 0.5);
  EdgeColor20 = MixColor(Light, Back, 0.2);
  if (EffectA && Lit >= 1) GlowStartV(C, X1, Cl(Y), X2, Light);
  Steps(PaintBuffer, true, Y, Lit, Plan.Size, StepClearance, Plan.Rest, [&](int64_t At, int64_t Len) {
    C.Rect(X1, Cl(At), X2, Cl(At + Len), Light);
    if (EffectA) GlowStepV(C, X1, Cl(At), X2, Cl(At + Len), Light);
  });
  if (EffectA && Lit >= 1) GlowEndV(C, X1, X2, Cl(Y - StepClearance));
}

void TBargraph::PaintHorz(TCanvas& C, TStepPlan& Plan, int W, int H) {
  const TColor Back = ColorToRGB(ScaleBckGndColor);
  const TColor Dark = ColorToRGB(DarkColor), Light = ColorToRGB(LightColor);
  RegionStart = ClearanceX;
  RegionEnd = W - ClearanceX;
  int64_t X = RegionStart;
  const int Y1 = ClearanceY, Y2 = H - ClearanceY;
  const int64_t Lit = Plan.Lit, Unlit = Plan.Qty - Plan.Lit;
  EdgeColor50 = MixColor(Light, Back, 0.5);
  EdgeColor20 = MixColor(Light, Back, 0.2);
  if (EffectA && Lit > 0) GlowStartH(C, Cl(X), Y1, Y2, Light);
  Steps(PaintBuffer, false, X, Lit, Plan.Size, StepClearance, Plan.Rest, [&](int64_t At, int64_t Len) {
    C.Rect(Cl(At), Y1, Cl(At + Len), Y2, Light);
    if (EffectA) GlowStepH(C, Cl(At), Y1, Cl(At + Len), Y2, Light);
  });
  if (EffectA && Lit > 0) GlowEndH(C, Y1, Cl(X - StepClearance), Y2);
  EdgeColor50 = MixColor(Dark, Back, 0.5);
  EdgeColor20 = MixColor(Dark, Back, 0.2);
  if (EffectB && Unlit > 0) GlowStartH(C, Cl(X), Y1, Y2, Dark);
  Steps(PaintBuffer, false, X, Unlit, Plan.Size, StepClearance, Plan.Rest, [&](int64_t At, int64_t Len) {
    C.Rect(Cl(At), Y1, Cl(At + Len), Y2, Dark);
    if (EffectB) GlowStepH(C, Cl(At), Y1, Cl(At + Len), Y2, Dark);
  });
  if (EffectB && Unlit > 0) GlowEndH(C, Y1, Cl(X - StepClearance), Y2);
}

// ---- the halo: the ring next to a step half the region colour over what
// lies there, the ring beyond it a fifth; each pen is mixed from one pixel
// read just before its lines are drawn.

void TBargraph::GlowStepV(TCanvas& C, int X1, int Y1, int X2, int Y2, TColor Col) {
  C.Pen(MixColor(Col, C.P(X1 - 1, Y1), 0.5));
  C.Line(X1 - 1, Y1, X1 - 1, Y2);
  C.Line(X2, Y1, X2, Y2);
  C.Pen(MixColor(Col, C.P(X1 - 2, Y1), 0.2));
  C.Line(X1 - 2, Y1, X1 - 2, Y2);
  C.Line(X2 + 1, Y1, X2 + 1, Y2);
  if (StepClearance > 0) {
    C.Pen(MixColor(Col, C.P(X1, Y1 - 1), 0.5));
    C.Line(X1, Y1 - 1, X2, Y1 - 1);
    C.Pen(MixColor(Col, C.P(X1, Y2), 0.5));
    C.Line(X1, Y2, X2, Y2);
    TColor K = MixColor(Col, C.P(X1 - 1, Y1 - 1), 0.2);
    C.SetPixel(X1 - 1, Y1 - 1, K);
    C.SetPixel(X2, Y1 - 1, K);
    K = MixColor(Col, C.P(X1 - 1, Y2), 0.2);
    C.SetPixel(X1 - 1, Y2, K);
    C.SetPixel(X2, Y2, K);
  }
  if (StepClearance > 2) {
    C.Pen(MixColor(Col, C.P(X1, Y1 - 2), 0.2));
    C.Line(X1, Y1 - 2, X2, Y1 - 2);
    C.Pen(MixColor(Col, C.P(X1, Y2 + 1), 0.2));
    C.Line(X1, Y2 + 1, X2, Y2 + 1);
  }
}

void TBargraph::GlowStartV(TCanvas& C, int X1, int Y, int X2, TColor Col) {
  C.Pen(MixColor(Col, C.P(X1, Y - 1), 0.5));
  C.Line(X1, Y - 1, X2, Y - 1);
  C.Pen(MixColor(Col, C.P(X1, Y - 2), 0.2));
  C.Line(X1, Y - 2, X2, Y - 2);
  const TColor K = MixColor(Col, C.P(X1 - 1, Y - 1), 0.2);
  C.SetPixel(X1 - 1, Y - 1, K);
  C.SetPixel(X2, Y - 1, K);
}

void TBargraph::GlowEndV(TCanvas& C, int X1, int X2, int Y) {
  C.Pen(EdgeColor50);
  C.Line(X1, Y, X2, Y);
  C.Pen(EdgeColor20);
  C.Line(X1, Y + 1, X2, Y + 1);
  C.SetPixel(X1 - 1, Y, EdgeColor20);
  C.SetPixel(X2, Y, EdgeColor20);
}

void TBargraph::GlowStepH(TCanvas& C, int X1, int Y1, int X2, int Y2, TColor Col) {
  C.Pen(MixColor(Col, C.P(X1, Y1 - 1), 0.5));
  C.Line(X1, Y1 - 1, X2, Y1 - 1);
  C.Line(X1, Y2, X2, Y2);
  C.Pen(MixColor(Col, C.P(X1, Y1 - 2), 0.2));
  C.Line(X1, Y1 - 2, X2, Y1 - 2);
  C.Line(X1, Y2 + 1, X2, Y2 + 1);
  if (StepClearance > 0) {
    C.Pen(MixColor(Col, C.P(X1 - 1, Y1), 0.5));
    C.Line(X1 - 1, Y1, X1 - 1, Y2);
    C.Pen(MixColor(Col, C.P(X2, Y1), 0.5));
    C.Line(X2, Y1, X2, Y2);
    TColor K = MixColor(Col, C.P(X1 - 1, Y1 - 1), 0.2);
    C.SetPixel(X1 - 1, Y1 - 1, K);
    C.SetPixel(X1 - 1, Y2, K);
    K = MixColor(Col, C.P(X2, Y1 - 1), 0.2);
    C.SetPixel(X2, Y1 - 1, K);
    C.SetPixel(X2, Y2, K);
  }
  if (StepClearance > 2) {
    C.Pen(MixColor(Col, C.P(X1 - 2, Y1), 0.2));
    C.Line(X1 - 2, Y1, X1 - 2, Y2);
    C.Pen(MixColor(Col, C.P(X2 + 1, Y1), 0.2));
    C.Line(X2 + 1, Y1, X2 + 1, Y2);
  }
}

void TBargraph::GlowStartH(TCanvas& C, int X, int Y1, int Y2, TColor Col) {
  C.Pen(MixColor(Col, C.P(X - 1, Y1), 0.5));
  C.Line(X - 1, Y1, X - 1, Y2);
  C.Pen(MixColor(Col, C.P(X - 2, Y1), 0.2));
  C.Line(X - 2, Y1, X - 2, Y2);
  const TColor K = MixColor(Col, C.P(X - 1, Y1 - 1), 0.2);
  C.SetPixel(X - 1, Y1 - 1, K);
  C.SetPixel(X - 1, Y2, K);
}

void TBargraph::GlowEndH(TCanvas& C, int Y1, int X, int Y2) {
  C.Pen(EdgeColor50);
  C.Line(X, Y1, X, Y2);
  C.Pen(EdgeColor20);
  C.Line(X + 1, Y1, X + 1, Y2);
  C.SetPixel(X, Y1 - 1, EdgeColor20);
  C.SetPixel(X, Y2, EdgeColor20);
}

void TBargraph::paintEvent(QPaintEvent*) {
  Render();
  QPainter P(this);
  P.drawImage(0, 0, PaintBuffer);
}

// ---- the mouse

bool TBargraph::SnappedAt(const QPoint& At, double& Snapped) const {
  const int L = RegionEnd - RegionStart;
  if (L <= 0 || StepQty < 1) return false;
  const double F = IsVert ? double(RegionEnd - At.y()) / L : double(At.x() - RegionStart) / L;
  const int64_t K = RoundHalfEven(std::clamp(F, 0.0, 1.0) * StepQty);
  Snapped = double(K) / StepQty;
  return true;
}

bool TBargraph::Beside(const QPoint& At) const {
  return IsVert ? At.x() < 0 || At.x() > width() : At.y() < 0 || At.y() > height();
}

void TBargraph::ShowPresentValue() { SetPosition(PresentFraction ? PresentFraction() : Position); }

void TBargraph::mousePressEvent(QMouseEvent* Event) {
  if (Mode == 0) return;
  if (Event->button() != Qt::LeftButton) {
    Dragging = false;
    return;
  }
  double Snapped = 0.0;
  if (!SnappedAt(Event->position().toPoint(), Snapped)) return;
  Dragging = true;
  SetPosition(Snapped);
}

void TBargraph::mouseMoveEvent(QMouseEvent* Event) {
  if (Mode == 0 || !Dragging) return;
  const QPoint At = Event->position().toPoint();
  double Snapped = 0.0;
  if (Beside(At))
    ShowPresentValue();
  else if (SnappedAt(At, Snapped))
    SetPosition(Snapped);
}

void TBargraph::mouseReleaseEvent(QMouseEvent* Event) {
  if (Mode == 0 || !Dragging) return;
  Dragging = false;
  const QPoint At = Event->position().toPoint();
  double Snapped = 0.0;
  if (Beside(At)) {
    ShowPresentValue();
    return;
  }
  if (!SnappedAt(At, Snapped)) return;
  SetPosition(Snapped);
  if (SendPosition) SendPosition(Position);
}

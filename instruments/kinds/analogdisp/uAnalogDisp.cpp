#include "instruments/kinds/analogdisp/uAnalogDisp.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "instruments/kinds/analogdisp/uLXAnalogDisp.h"
#include "widgets/uCanvasLine.h"
#include "widgets/uDrawHelpers.h"

namespace {

double CleanPos(double P) {
  if (std::isnan(P)) return 0.0;
  return std::clamp(P, 0.0, 1.0);
}

QColor Rgb(TColor C) { return TColorToQColor(C); }

constexpr TColor HandleColors[9] = {0xC3C3C3, 0xB4B4B4, 0xA4A4A4, 0xA4A4A4, 0xA4A4A4,
                                    0xA4A4A4, 0xA4A4A4, 0x8C8C8C, 0x818181};
constexpr TColor HandleLine = 0x606060;
constexpr TColor HandleDot = 0x8C8C8C;

// A pen width as drawn: rounded, and no wider either way than the largest
// instrument, so the needle's half width cannot overflow.
int PenOf(double Thickness) {
  const int64_t Max = TLXAnalogDisp::MaxThickness;
  return int(std::clamp(RoundHalfEven(Thickness), -Max, Max));
}

// Calls Each(Q) once for each distinct Q = (J·L) div N of J = From .. To − 1
// (From ≥ 0, N ≥ 1), in the order of J. Q truncates toward zero as the
// divisions of the scale do; more steps than pixels give every pixel once
// instead of many times, so a scale never draws more ticks than it is long.
template <class F>
void ForEachStep(int64_t From, int64_t To, int64_t L, int64_t N, F&& Each) {
  const int64_t Sign = L < 0 ? -1 : 1;
  const int64_t A = L * Sign;
  for (int64_t J = From; J < To;) {
    const int64_t Q = J * A / N;
    Each(Q * Sign);
    if (A == 0) return;
    // The first J whose step lies past Q: J·A ≥ (Q + 1)·N.
    J = std::max(J + 1, ((Q + 1) * N + A - 1) / A);
  }
}

// The ticks of a scale of length L from P0: Main(P) for each main tick,
// Sub(P) for each sub tick after the main tick of its division, the last
// main tick at P0 + L last. The sub ticks lie at ((j·L) div Spacing) div
// Subspacing past their main tick, which is (j·L) div (Spacing·Subspacing).
template <class M, class S>
void ForEachTick(int P0, int L, int32_t Spacing, int32_t Subspacing, M&& Main, S&& Sub) {
  const int64_t Sp = std::min(Spacing, TLXAnalogDisp::MaxDivisions);
  const int64_t Ss = std::min(Subspacing, TLXAnalogDisp::MaxDivisions);
  if (Sp >= 1) {
    std::vector<int> SubSteps;
    if (Ss >= 2) ForEachStep(1, Ss, L, Sp * Ss, [&](int64_t Q) { SubSteps.push_back(int(Q)); });
    ForEachStep(0, Sp, L, Sp, [&](int64_t Q) {
      const int P = P0 + int(Q);
      Main(P);
      for (const int D : SubSteps) Sub(P + D);
    });
  }
  Main(P0 + L);
}

}  // namespace

TAnalogDisp::TAnalogDisp(QWidget* AOwner, TLXAnalogDisp* Instrument) : QWidget(AOwner), FInstrument(Instrument) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TAnalogDisp::Invalidate() {
  ++RepaintsAsked;
  update();
}

void TAnalogDisp::SetNeedlePos(double P) {
  if (P == NeedlePos) return;
  NeedlePos = CleanPos(P);
  Invalidate();
}

void TAnalogDisp::SetSliderPos(double P) {
  if (P == SliderPos) return;
  SliderPos = CleanPos(P);
  Invalidate();
  if (FInstrument) FInstrument->NotifyUpdateHook();
}

// ---------------------------------------------------------------- drawing

void TAnalogDisp::paintEvent(QPaintEvent*) {
  ++PaintsDone;
  DrawBitmap();
  QPainter P(this);
  P.drawImage(0, 0, Bitmap);
}

void TAnalogDisp::DrawBitmap() {
  const int W = width();
  const int H = height();
  if (Bitmap.width() != W || Bitmap.height() != H)
    Bitmap = QImage(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
  Bitmap.fill(Rgb(BackColor));
  if (IsVert)
    DrawVert(W, H);
  else
    DrawHorz(W, H);
}

void TAnalogDisp::DrawHorz(int W, int H) {
  TCanvasLine C(Bitmap);
  const int X0 = W / 8;
  const int X1 = (7 * W) / 8;
  const int L = X1 - X0;
  C.PenColor = Rgb(ScaleColor);
  const int MainPen = PenOf(Thickness), SubPen = PenOf(SubThickness);
  ForEachTick(
      X0, L, Spacing, Subspacing,
      [&](int X) {
        C.PenWidth = MainPen;
        C.Line(X, 4, X, H - 4);
      },
      [&](int Xs) {
        C.PenWidth = SubPen;
        C.Line(Xs, 6, Xs, H - 6);
      });

  if (Mode == mdIn || Mode == mdInOut) {
    const int Xn = RoundHalfEven(L * NeedlePos) + X0;
    C.PenColor = Rgb(NeedleColor);
    C.PenWidth = 1;
    const int Half = (MainPen + 2) / 2;
    for (int K = Half; K >= 1; --K) C.Line(Xn - K, 0, Xn - K, H);
    for (int K = 1; K <= Half; ++K) C.Line(Xn + K, 0, Xn + K, H);
    C.Line(Xn, 0, Xn, 4);
    C.Line(Xn, H, Xn, H - 4);
    const int My = H / 2;
    const TColor Under = (Xn >= 0 && Xn < Bitmap.width() && My < Bitmap.height())
                             ? QColorToTColor(Bitmap.pixelColor(Xn, My))
                             : BackColor;
    C.PenColor = Rgb(MixColor(NeedleColor, Under, 0.4));
    C.Line(Xn, 4, Xn, H - 3);
  }

  if (Mode == mdOut || Mode == mdInOut) {
    const int Xs = RoundHalfEven(L * SliderPos) + X0;
    C.PenWidth = 1;
    for (int K = -4; K <= 4; ++K) {
      C.PenColor = Rgb(HandleColors[K + 4]);
      C.Line(Xs + K, 1, Xs + K, H - 1);
    }
    C.PenColor = Rgb(HandleLine);
    C.Line(Xs, 4, Xs, H - 4);
    C.Pixel(Xs, 3, Rgb(HandleDot));
    C.Pixel(Xs, H - 4, Rgb(HandleDot));
  }
}

void TAnalogDisp::DrawVert(int W, int) {
  TCanvasLine C(Bitmap);
  const int Y0 = ScaleStart;
  const int Y1 = ScaleEnd;
  const int L = Y1 - Y0;
  C.PenColor = Rgb(ScaleColor);
  const int MainPen = PenOf(Thickness), SubPen = PenOf(SubThickness);
  ForEachTick(
      Y0, L, Spacing, Subspacing,
      [&](int Y) {
        C.PenWidth = MainPen;
        C.Line(4, Y, W - 4, Y);
      },
      [&](int Ys) {
        C.PenWidth = SubPen;
        C.Line(6, Ys, W - 6, Ys);
      });

  if (Mode == mdIn || Mode == mdInOut) {
    const int Yn = Y1 - RoundHalfEven(L * NeedlePos);
    C.PenColor = Rgb(NeedleColor);
    C.PenWidth = 1;
    const int Half = (MainPen + 2) / 2;
    for (int K = 1; K <= Half; ++K) {
      C.Line(0, Yn - K, W, Yn - K);
      C.Line(0, Yn + K, W, Yn + K);
    }
    C.Line(0, Yn, 4, Yn);
    C.Line(W, Yn, W - 4, Yn);
    const int Mx = W / 2;
    const TColor Under = (Yn >= 0 && Yn < Bitmap.height() && Mx < Bitmap.width())
                             ? QColorToTColor(Bitmap.pixelColor(Mx, Yn))
                             : BackColor;
    C.PenColor = Rgb(MixColor(NeedleColor, Under, 0.4));
    C.Line(4, Yn, W - 3, Yn);
  }

  if (Mode == mdOut || Mode == mdInOut) {
    const int Ys = Y1 - RoundHalfEven(L * SliderPos);
    C.PenWidth = 1;
    for (int K = -4; K <= 4; ++K) {
      C.PenColor = Rgb(HandleColors[K + 4]);
      C.Line(1, Ys + K, W - 1, Ys + K);
    }
    C.PenColor = Rgb(HandleLine);
    C.Line(4, Ys, W - 4, Ys);
    C.Pixel(3, Ys, Rgb(HandleDot));
    C.Pixel(W - 4, Ys, Rgb(HandleDot));
  }
}

// ---------------------------------------------------------------- mouse

double TAnalogDisp::MousePos(int X, int Y) const {
  const double Len = double(ScaleEnd) - double(ScaleStart);
  double P = IsVert ? (double(ScaleEnd) - Y) / Len : (X - double(ScaleStart)) / Len;
  P = CleanPos(P);
  // Fewer than one step means no snapping: the position stays as it is.
  if (SlideSteps >= 1) P = RoundHalfEven(P * SlideSteps) / double(SlideSteps);
  return P;
}

bool TAnalogDisp::Beside(int X, int Y) const { return IsVert ? (X < 0 || X > width()) : (Y < 0 || Y > height()); }

void TAnalogDisp::SpringBack() {
  if (FInstrument) SetSliderPos(FInstrument->ValueToPos(FInstrument->OutElement->Value.load()));
}

void TAnalogDisp::Moved() {
  if (FInstrument) FInstrument->ShowSliderValue(SliderPos);
}

void TAnalogDisp::ScaleMouseDown(Qt::MouseButton Button, int X, int Y) {
  if (Mode == mdIn) return;
  if (Button == Qt::LeftButton) {
    Dragging = true;
    SetSliderPos(MousePos(X, Y));
    Moved();
  } else {
    Dragging = false;
  }
}

void TAnalogDisp::ScaleMouseMove(int X, int Y) {
  if (Mode == mdIn || !Dragging) return;
  if (Beside(X, Y))
    SpringBack();
  else
    SetSliderPos(MousePos(X, Y));
  Moved();
}

void TAnalogDisp::ScaleMouseUp(Qt::MouseButton, int X, int Y) {
  if (Mode == mdIn || !Dragging) return;
  Dragging = false;
  if (Beside(X, Y)) {
    SpringBack();
    Moved();
    return;
  }
  SetSliderPos(MousePos(X, Y));
  Moved();
  if (FInstrument) FInstrument->SendSliderValue(SliderPos);
}

void TAnalogDisp::mousePressEvent(QMouseEvent* Event) {
  const QPoint P = Event->position().toPoint();
  ScaleMouseDown(Event->button(), P.x(), P.y());
}

void TAnalogDisp::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint P = Event->position().toPoint();
  ScaleMouseMove(P.x(), P.y());
}

void TAnalogDisp::mouseReleaseEvent(QMouseEvent* Event) {
  const QPoint P = Event->position().toPoint();
  ScaleMouseUp(Event->button(), P.x(), P.y());
}

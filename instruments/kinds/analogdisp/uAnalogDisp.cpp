#include "instruments/kinds/analogdisp/uAnalogDisp.h"

#include <QMouseEvent>
#include <QPaintEvent>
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

// A pen width as drawn: rounded, and no wider either way than Cover: a pen
// twice as wide as the picture is long and high covers all of it from any
// mark inside, as would any wider one.
int PenOf(double Thickness, int64_t Cover) { return int(std::clamp(RoundHalfEven(Thickness), -Cover, Cover)); }

// The ticks of a scale of length L from P0: Main(P) for each main tick,
// Sub(P) for each sub tick after the main tick of its division, the last
// main tick at P0 + L last. The sub ticks lie at ((j·L) div Spacing) div
// Subspacing past their main tick, which is (j·L) div (Spacing·Subspacing).
// More divisions or sub-divisions than the scale has pixels put a tick on
// each pixel of the scale or the division, as more still would: the counts
// are taken no higher than that.
template <class M, class S>
void ForEachTick(int64_t P0, int64_t L, int32_t Spacing, int32_t Subspacing, M&& Main, S&& Sub) {
  const int64_t Most = (L < 0 ? -L : L) + 1;
  const int64_t Sp = std::min<int64_t>(Spacing, Most);
  const int64_t Ss = std::min<int64_t>(Subspacing, Most);
  if (Sp >= 1) {
    std::vector<int64_t> SubSteps;
    if (Ss >= 2) ForEachPixelStep(1, Ss, L, Sp * Ss, [&](int64_t, int64_t Q) { SubSteps.push_back(Q); });
    ForEachPixelStep(0, Sp, L, Sp, [&](int64_t, int64_t Q) {
      const int64_t P = P0 + Q;
      Main(P);
      for (const int64_t D : SubSteps) Sub(P + D);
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

void TAnalogDisp::paintEvent(QPaintEvent* Event) {
  ++PaintsDone;
  QPainter P(this);
  PaintInBands(P, Event->rect() & rect(), Bitmap, [this](QImage& Band, QPoint Origin) { DrawPart(Band, Origin); });
}

void TAnalogDisp::DrawPart(QImage& Target, QPoint Origin) {
  Target.fill(Rgb(BackColor));
  TCanvasLine C(Target, Origin);
  const QPoint Centre = DrawUnderCentre(C);
  if (Mode == mdIn || Mode == mdInOut) DrawCentreLine(C, Centre);
  if (Mode == mdOut || Mode == mdInOut) DrawHandle(C);
}

QPoint TAnalogDisp::DrawUnderCentre(TCanvasLine& C) {
  const int W = width();
  const int H = height();
  // Along the scale: x, or y on a vertical one.
  const int64_t P0 = IsVert ? ScaleStart : W / 8;
  const int64_t P1 = IsVert ? ScaleEnd : (7 * W) / 8;
  const int64_t L = P1 - P0;
  const int64_t Cover = 2 * (int64_t(W) + H) + 16;
  const int MainPen = PenOf(Thickness, Cover), SubPen = PenOf(SubThickness, Cover);
  // Each tick is its shape at 0 moved along the scale; overlapping ticks are
  // filled once.
  auto Shape = [&](int Inset, int Pen) {
    return IsVert ? TCanvasLine::LineRect(Inset, 0, W - Inset, 0, Pen)
                  : TCanvasLine::LineRect(0, Inset, 0, H - Inset, Pen);
  };
  C.PenColor = Rgb(ScaleColor);
  TCanvasMarks Mains(C, Shape(4, MainPen), IsVert), Subs(C, Shape(6, SubPen), IsVert);
  ForEachTick(
      P0, L, Spacing, Subspacing, [&](int64_t P) { Mains.Add(P); }, [&](int64_t P) { Subs.Add(P); });
  Mains.Fill();
  Subs.Fill();
  if (Mode != mdIn && Mode != mdInOut) return {};

  // The needle: 2h + 1 pixels wide, its ends and centre line on top.
  const int N =
      IsVert ? int(P1 - RoundHalfEven(double(L) * NeedlePos)) : int(RoundHalfEven(double(L) * NeedlePos) + P0);
  C.PenColor = Rgb(NeedleColor);
  C.PenWidth = 1;
  const int Half = (MainPen + 2) / 2;
  // The h lines across the scale on either side, one pixel wide each, fill
  // the rectangle from the first to the last.
  auto Across = [&](int From, int To) {
    if (From > To) return;
    C.FillRect(IsVert ? TCanvasLine::LineRect(0, From, W, From, 1) | TCanvasLine::LineRect(0, To, W, To, 1)
                      : TCanvasLine::LineRect(From, 0, From, H, 1) | TCanvasLine::LineRect(To, 0, To, H, 1));
  };
  Across(N - Half, N - 1);
  Across(N + 1, N + Half);
  if (IsVert) {
    C.Line(0, N, 4, N);
    C.Line(W, N, W - 4, N);
    return QPoint(W / 2, N);
  }
  C.Line(N, 0, N, 4);
  C.Line(N, H, N, H - 4);
  return QPoint(N, H / 2);
}

void TAnalogDisp::DrawCentreLine(TCanvasLine& C, QPoint Centre) {
  const int W = width();
  const int H = height();
  // The colour under the centre, as drawn so far, wherever the part being
  // drawn lies: that one pixel drawn alone.
  TColor Under = BackColor;
  if (Centre.x() >= 0 && Centre.y() >= 0 && Centre.x() < std::max(W, 1) && Centre.y() < std::max(H, 1)) {
    QImage One(1, 1, QImage::Format_RGB32);
    One.fill(Rgb(BackColor));
    TCanvasLine U(One, Centre);
    DrawUnderCentre(U);
    Under = QColorToTColor(One.pixelColor(0, 0));
  }
  C.PenColor = Rgb(MixColor(NeedleColor, Under, 0.4));
  C.PenWidth = 1;
  if (IsVert)
    C.Line(4, Centre.y(), W - 3, Centre.y());
  else
    C.Line(Centre.x(), 4, Centre.x(), H - 3);
}

void TAnalogDisp::DrawHandle(TCanvasLine& C) {
  const int W = width();
  const int H = height();
  C.PenWidth = 1;
  if (IsVert) {
    const int Ys = ScaleEnd - int(RoundHalfEven(double(int64_t(ScaleEnd) - ScaleStart) * SliderPos));
    for (int K = -4; K <= 4; ++K) {
      C.PenColor = Rgb(HandleColors[K + 4]);
      C.Line(1, Ys + K, W - 1, Ys + K);
    }
    C.PenColor = Rgb(HandleLine);
    C.Line(4, Ys, W - 4, Ys);
    C.Pixel(3, Ys, Rgb(HandleDot));
    C.Pixel(W - 4, Ys, Rgb(HandleDot));
    return;
  }
  const int X0 = W / 8;
  const int Xs = int(RoundHalfEven(double((7 * W) / 8 - X0) * SliderPos)) + X0;
  for (int K = -4; K <= 4; ++K) {
    C.PenColor = Rgb(HandleColors[K + 4]);
    C.Line(Xs + K, 1, Xs + K, H - 1);
  }
  C.PenColor = Rgb(HandleLine);
  C.Line(Xs, 4, Xs, H - 4);
  C.Pixel(Xs, 3, Rgb(HandleDot));
  C.Pixel(Xs, H - 4, Rgb(HandleDot));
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

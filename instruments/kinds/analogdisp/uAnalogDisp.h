#pragma once
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdint>

#include "core/uTColor.h"

class TCanvasLine;
class TLXAnalogDisp;

// Calls Each(J, Q) for the first J of each distinct Q = (J·L) div N, J from
// From to To − 1 (From ≥ 0, N ≥ 1), in the order of J; Q truncates toward
// zero as the divisions of the scale do. More steps than pixels visit each
// pixel once instead of many times, so no loop runs longer than the scale.
template <class F>
void ForEachPixelStep(int64_t From, int64_t To, int64_t L, int64_t N, F&& Each) {
  const int64_t Sign = L < 0 ? -1 : 1;
  const int64_t A = L * Sign;
  for (int64_t J = From; J < To;) {
    const int64_t Q = J * A / N;
    Each(J, Q * Sign);
    if (A == 0) return;
    // The first J whose step lies past Q: J·A ≥ (Q + 1)·N.
    J = std::max(J + 1, ((Q + 1) * N + A - 1) / A);
  }
}

// The scale of the analog display and slider: main and sub ticks, a needle
// for the input and a handle for the output, horizontal or vertical. Works
// in positions 0..1 along the scale; its instrument converts to values,
// places it and sends. A paint draws the part of the picture it is asked
// for off-screen, a band of rows at a time, and copies each band over in
// one go: an instrument of any size keeps no picture of its size. GUI
// thread only.
class TAnalogDisp : public QWidget {
  Q_OBJECT

 public:
  // Mode
  enum : uint32_t { mdIn = 0, mdOut = 1, mdInOut = 2 };

  // Instrument: where the handle's moves and releases go; null for a bare scale.
  explicit TAnalogDisp(QWidget* AOwner, TLXAnalogDisp* Instrument = nullptr);

  // ---- fields, in declared order
  double NeedlePos = 0.0;
  double SliderPos = 0.0;
  int32_t Spacing = 0;
  int32_t Subspacing = 0;
  double Thickness = 0.0;
  double SubThickness = 0.0;
  TColor BackColor = 0xFFFFFF;
  TColor ScaleColor = 0x000000;
  TColor NeedleColor = 0x0000FF;
  uint32_t Mode = mdIn;
  bool IsVert = false;
  int32_t ScaleStart = 0;  // first main tick along the scale axis, set by the instrument
  int32_t ScaleEnd = 0;    // last main tick
  int32_t SlideSteps = 0;  // below 1: no snapping
  // The band being drawn, Format_RGB32 so drawn pixels read back as drawn;
  // never more than BandPixels, whatever the control's size.
  QImage Bitmap;
  bool Dragging = false;

  // Equal positions do nothing; NaN becomes 0; clamped to 0..1; then a repaint.
  void SetNeedlePos(double P);
  // The same for the handle, then the instrument's update hook.
  void SetSliderPos(double P);

  // The mouse on the scale, in control coordinates. Nothing in mode in.
  void ScaleMouseDown(Qt::MouseButton Button, int X, int Y);
  void ScaleMouseMove(int X, int Y);
  void ScaleMouseUp(Qt::MouseButton Button, int X, int Y);

  // Draws the part of the picture that Target holds, Origin being the
  // control's pixel at Target's top left.
  void DrawPart(QImage& Target, QPoint Origin);
  // Repaints asked for and paints done since creation (tests and the
  // benchmark count them).
  int RepaintsAsked = 0;
  int PaintsDone = 0;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  // The mouse position as a scale position, clamped and snapped.
  double MousePos(int X, int Y) const;
  bool Beside(int X, int Y) const;
  // The handle goes back to the position of the last value sent.
  void SpringBack();
  void Moved();
  void Invalidate();
  // The ticks and the needle's sides, all that lies under the needle's
  // centre line; returns the point whose colour that line mixes with.
  QPoint DrawUnderCentre(TCanvasLine& C);
  void DrawCentreLine(TCanvasLine& C, QPoint Centre);
  void DrawHandle(TCanvasLine& C);
  TLXAnalogDisp* const FInstrument;
};

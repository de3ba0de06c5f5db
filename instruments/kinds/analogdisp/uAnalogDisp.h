#pragma once
#include <QImage>
#include <QWidget>
#include <cstdint>

#include "core/uTColor.h"

class TLXAnalogDisp;

// The scale of the analog display and slider: main and sub ticks, a needle
// for the input and a handle for the output, horizontal or vertical. Works
// in positions 0..1 along the scale; its instrument converts to values,
// places it and sends. Every paint draws the whole picture off-screen and
// copies it over in one go. GUI thread only.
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
  QImage Bitmap;           // Format_RGB32, so drawn pixels read back as drawn
  bool Dragging = false;

  // Equal positions do nothing; NaN becomes 0; clamped to 0..1; then a repaint.
  void SetNeedlePos(double P);
  // The same for the handle, then the instrument's update hook.
  void SetSliderPos(double P);

  // The mouse on the scale, in control coordinates. Nothing in mode in.
  void ScaleMouseDown(Qt::MouseButton Button, int X, int Y);
  void ScaleMouseMove(int X, int Y);
  void ScaleMouseUp(Qt::MouseButton Button, int X, int Y);

  // Draws the picture into Bitmap at the control's size.
  void DrawBitmap();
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
  void DrawHorz(int W, int H);
  void DrawVert(int W, int H);
  TLXAnalogDisp* const FInstrument;
};

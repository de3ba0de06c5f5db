#pragma once
#include <QImage>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/uTColor.h"

class QPainter;

// The painted bar of the bargraph: StepQty equal steps, the lit ones in
// LightColor and the others in DarkColor, each region with an optional
// two-pixel halo. Across the bar the picture is made of at most eight runs
// of equal columns (rows, when horizontal): margin, two halo rings, the
// steps, two rings, margin. PaintBuffer holds each run once, so it is a
// few pixels wide whatever the bar's size; a paint draws it whole and then
// fills, within the part to be shown, each stretch of one colour of a run.
// With a Mode other than 0 the left button drags the bar in whole steps,
// and the release hands the position to the owner.
class TBargraph : public QWidget {
  Q_OBJECT

 public:
  explicit TBargraph(QWidget* Parent);

  double Position = 0.0;  // lit fraction, 0..1
  // 0 in, 1 out, 2 inOut; read by the delivering threads too.
  std::atomic<uint32_t> Mode{0};
  bool IsVert = false;
  int32_t ClearanceX = 0;
  int32_t ClearanceY = 0;
  int32_t StepClearance = 0;
  int32_t StepSize = 0;  // worked out by every paint
  int32_t StepQty = 0;   // nothing but the background below 1
  TColor ScaleBckGndColor = 0xFFFFFF;
  TColor LightColor = 0x0000FF;
  TColor DarkColor = 0x000000;
  bool EffectA = false;  // halo around the lit steps
  bool EffectB = false;  // halo around the unlit steps
  // The step region along the bar, where the mouse maps onto the steps.
  int32_t RegionStart = 0;
  int32_t RegionEnd = 0;
  TColor EdgeColor50 = 0;
  TColor EdgeColor20 = 0;
  QImage PaintBuffer;  // the bar with each run of equal columns (rows) once
  bool Dragging = false;

  // What the bar needs of its instrument.
  std::function<double()> PresentFraction;   // where the instrument's value lies
  std::function<void(double)> SendPosition;  // a drag ended on the bar
  std::function<void()> NotifyUpdate;

  // NaN shows as 0; the value is kept within 0..1.
  void SetPosition(double Value);
  // The whole bar at the control's size, as a paint shows it.
  QImage Render();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  class TCanvas;
  // The steps as drawn: Qty of them, Lit of them lit, each Size long but
  // the first Rest in drawing order, which are a pixel longer, Gap apart.
  struct TStepPlan {
    int64_t Qty, Lit, Size, Rest, Gap;
  };
  // Draws the bar into PaintBuffer and shows the part Area of it on P.
  void PaintOn(QPainter& P, const QRect& Area);
  void DrawBuffer();
  void PaintVert(TCanvas& C, TStepPlan& Plan, int W);
  void PaintHorz(TCanvas& C, TStepPlan& Plan, int H);
  void GlowStepV(TCanvas& C, int X1, int Y1, int X2, int Y2, TColor Col);
  void GlowStartV(TCanvas& C, int X1, int Y, int X2, TColor Col);
  void GlowEndV(TCanvas& C, int X1, int X2, int Y);
  void GlowStepH(TCanvas& C, int X1, int Y1, int X2, int Y2, TColor Col);
  void GlowStartH(TCanvas& C, int X, int Y1, int Y2, TColor Col);
  void GlowEndH(TCanvas& C, int Y1, int X, int Y2);
  // The snapped position under the pointer; false when the step region is
  // empty and the mouse must do nothing.
  bool SnappedAt(const QPoint& At, double& Snapped);
  // Works RegionStart and RegionEnd out from the bar's size, clearances and
  // orientation, as a paint does; the mouse needs them before any paint.
  void UpdateRegion();
  bool Beside(const QPoint& At) const;
  void ShowPresentValue();

  int64_t FGap = 0;  // the gap the steps are drawn with, this paint
  // Where the runs across the bar begin, the first one's 0 left out.
  std::vector<int> FRunStarts;
};

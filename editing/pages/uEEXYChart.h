#pragma once
#include "editing/uEEPage.h"

// The XY chart's property page with its five sub-pages: curve, axis
// settings, X axis, Y axis and control channel.
class TEEXYChart : public TEEPage {
 public:
  enum : int { IdSourceX = 1, IdCurveQty, IdCurves, IdAxes, IdControl, IdPosition, IdSize, IdScaleY, IdSpacing };

  TEEXYChart();
  // Curve rows up to the curve count, restacked; what "Anzahl Kurven" runs.
  void CurveQtyChanged(TFLObject* Object);
  // Y axis listers up to the axis count; what "Anzahl Y-Achsen" runs.
  void AxisQtyChanged(TFLObject* Object);
};

TEEXYChart& EEXYChart();
void RegisterXYChartPage();

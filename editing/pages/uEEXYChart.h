#pragma once
#include "editing/uEEPage.h"

// The XY chart's property page with its five sub-pages: curve, axis
// settings, X axis, Y axis and control channel.
class TEEXYChart : public TEEPage {
 public:
  // The ids the time chart's page gives the same rows.
  enum : int { IdCurveQty = 1, IdCurves, IdAxes, IdControl, IdPosition, IdSize, IdScaleY, IdSpacing, IdSourceX };

  TEEXYChart();
  // Curve rows up to the curve count, restacked; what "Anzahl Kurven" runs.
  void CurveQtyChanged(TFLObject* Object);
  // Y axis listers up to the axis count; what "Anzahl Y-Achsen" runs.
  void AxisQtyChanged(TFLObject* Object);
};

TEEXYChart& EEXYChart();
void RegisterXYChartPage();

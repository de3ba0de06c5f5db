#pragma once
#include "editing/uEEPage.h"

// The time chart's property page with its five sub-pages: curve, axis
// settings, time axis, Y axis and control channel.
class TEETimeChart : public TEEPage {
 public:
  enum : int { IdCurveQty = 1, IdCurves, IdAxes, IdControl, IdPosition, IdSize, IdScaleY, IdSpacing };

  TEETimeChart();
  // Curve rows up to the curve count, restacked; what "Anzahl Kurven" runs.
  void CurveQtyChanged(TFLObject* Object);
  // Y axis listers up to the axis count; what "Anzahl Y-Achsen" runs.
  void AxisQtyChanged(TFLObject* Object);
};

TEETimeChart& EETimeChart();
void RegisterTimeChartPage();

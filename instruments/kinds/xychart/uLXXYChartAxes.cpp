// The XY chart's X range; the settings schema.
#include <algorithm>
#include <cmath>

#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/xychart/uLXXYChart.h"

// ---------------------------------------------------------------- X range

void TLXXYChart::SetScaleXMin(const double& V) {
  // When SetMin returns false, the chart stays as it is and no change is reported.
  if (!FXRange.SetMin(V)) return;
  ApplyXRange();
  NotifyChanged();
}

void TLXXYChart::SetScaleXMax(const double& V) {
  if (!FXRange.SetMax(V)) return;
  ApplyXRange();
  NotifyChanged();
}

void TLXXYChart::ApplyXRange() {
  // The Y extent is always 0..1 here; only the X limits follow the range.
  TChartRect R = Chart->FullExtent();
  R.XMin = XMin();
  R.XMax = XMax();
  R.YMin = 0;
  R.YMax = 1;
  Chart->SetFullExtent(R);
  // The mark source gets the range's own Lo and Hi, while the extent above takes their doubles.
  XMarkSource->SetDefaultExtent(FXRange.Lo(), FXRange.Hi());
  RepaintChart();
}

// ---------------------------------------------------------------- schema

void TLXXYChart::BuildSchema() {
  using C = TLXXYChart;
  const TElementKindInfo* Info = FindElementKind("LXXYChart");
  // Has to run before the first chart is constructed, as the constructor copies XYChartSchema into
  // LXFileLoadSet. A kind missing from the table falls back to the literal section name.
  XYChartSchema = TFLSet::Create(Info ? Info->Section : std::string_view("LXXYCHART"),
                                 [] { return static_cast<TFLObject*>(ElemCreate()); });
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry(sKeySourceX);
  TFLEInteger::Create("curveQty")->Bind<C>(&C::GetCurveQty, &C::SetCurveQty);
  // One entry per possible curve, sourceY1 upwards, regardless of CurveQty. All share one accessor
  // pair, which finds its curve through CurveIndex.
  for (int N = 1; N <= MaxCurves; ++N)
    chartkind::AddIndexed<C, TFLEString>("sourceY" + std::to_string(N), N, &C::GetSourceY, &C::SetSourceY, N == 1);
  chartkind::AddCurveLookEntries<C>();
  chartkind::AddCaptionEntries<C>();
  chartkind::AddLookEntries<C>();
  TFLEReal::Create("scaleXMin")->Bind<C>(&C::GetScaleXMin, &C::SetScaleXMin);
  TFLEReal::Create("scaleXMax")->Bind<C>(&C::GetScaleXMax, &C::SetScaleXMax);
  chartkind::AddXAxisScaleEntries<C>();
  TFLEBool::Create<C>("lineVisible", &C::GetLineVisible, &C::SetLineVisible);
  chartkind::AddAxisEntries<C>();
}

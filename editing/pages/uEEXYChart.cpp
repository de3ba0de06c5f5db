/*
 * Builds the property page of the XY chart: one X input, a family of Y inputs, and the scale,
 * spacing, axis and colour rows. XYChartTexts gives the shared builders in ee_chart this chart's
 * wording, and XYChartRows combines their sub-pages with the rows of its own. The constructor
 * stores the result in Rows. Later, CurveQtyChanged and AxisQtyChanged find the count rows by id
 * and run their load handlers on the object passed in. The page is a single static object, which
 * registering hands on by address.
 */
#include "editing/pages/uEEXYChart.h"

#include "editing/pages/uEEPageRows.h"
#include "editing/pages/uEEChartPages.h"
#include "editing/uEELXControls.h"
#include "instruments/kinds/xychart/uLXXYChart.h"

namespace {

const ee_chart::TTexts& XYChartTexts() {
  using namespace ulxxychart;
  // Here the curve page has a descriptive text, so CurveDescr comes with a height of 140. YJoint
  // is empty and YListerTail has no leading space, so the axis number follows the caption
  // directly: axis 2 adds just "2". The entries are pointers to namespace-level texts, which live
  // as long as this static table.
  static const ee_chart::TTexts T{.CurveTitle = &sxychkurveneinst,
                                  .CurveColor = &sxychkuvenfarbe,
                                  .CurveStrength = &sxychkurvenstaerke,
                                  .CurveAxis = &sxychyachse,
                                  .CurveDescr = &sxychcurvesettingdescr,
                                  .CurveDescrHeight = 140,
                                  .AxesTitle = &sxychachseinst,
                                  .XTitle = &sxychxachseinst,
                                  .XRange = &sxychscalex,
                                  .AxisQty = &sxychanzyachsen,
                                  .YTitle = &sxychyachseinst,
                                  .YJoint = "",
                                  .YListerTail = "%1",
                                  .YRange = &sxychscaley,
                                  .AxisTitle = &sxychachtitel,
                                  .Arrangement = &sxychanordnung,
                                  .LeftBox = &sxychlinks,
                                  .Spacing = &sxychspacing,
                                  .Decimal = &sxychdecimal,
                                  .FixedDecimal = &sxychfixeddecim,
                                  .AxisColor = &sxychachsfarbe,
                                  .ScaleFont = &sxychskalenfont,
                                  .TitleFont = &sxychtitelfont};
  return T;
}

std::vector<TEERow> XYChartRows() {
  using C = TLXXYChart;
  using P = TEEXYChart;
  using namespace ee_rows;
  using namespace ulxxychart;
  const ee_chart::TTexts& T = XYChartTexts();
  // The order of the pushes is the order of the rows in the list.
  std::vector<TEERow> R;
  R.push_back(ActiveTitle<C>(sxychtitel));
  R.push_back(Line());
  R.push_back(NameCheck<C>(&C::GetShowName, &C::SetShowName));
  R.push_back(Line());
  // "Eingang X": the input entry's own caption replaced after the Add.
  R.push_back(Input<C>(&C::GetSource, &C::SetSource).Recaption(slxin).Tail(" X").Keep(P::IdSourceX));
  R.push_back(Line());
  // Numbers in the family start at 1, so the count is also the last number in use: with 4 curves,
  // Y1 to Y4 stay. The rule refers to the rows by id, as they are not pushed yet.
  R.push_back(IntField<C>(sxychanzkurven, &C::GetCurveQty, &C::SetCurveQty)
                  .Keep(P::IdCurveQty)
                  .With(TEERule::Count<C>(&C::GetCurveQty, P::IdCurves)));
  // "Eingang Y1" .. "Eingang Y10"; each arrow opens the curve page.
  R.push_back(InputColorSub<C>(slxin, &C::GetSourceY, &C::SetSourceY, &C::GetCurveColor, &C::SetCurveColor)
                  .Family(1, C::MaxCurves)
                  .Tail(" Y%1")
                  .Keep(P::IdCurves)
                  .Opens(ee_chart::CurveRows<C>(T, &C::GetSourceY, &C::SetSourceY)));
  R.push_back(Line());
  R.push_back(TextCheck<C>(slxunit, slxshow, &C::GetUnit, &C::SetUnit, &C::GetShowUnit, &C::SetShowUnit));
  R.push_back(Line());
  // Adds its rows to R directly and uses its default captions, where the time chart passes its
  // own.
  ee_chart::AddPlacementRows<C>(R, P::IdPosition, P::IdSize);
  R.push_back(Line());
  R.push_back(RealPair<C>(sxychscalex, &eepages::smin, &eepages::smax, &C::GetScaleXMin, &C::SetScaleXMin,
                          &C::GetScaleXMax, &C::SetScaleXMax));
  // Y axis 1's own accessors: the index a sub-page left behind must not count.
  R.push_back(RealPair<C>(sxychscaley, &eepages::smin, &eepages::smax, &C::GetScaleYMin, &C::SetScaleYMin,
                          &C::GetScaleYMax, &C::SetScaleYMax)
                  .Keep(P::IdScaleY));
  R.push_back(Line());
  // The X accessors come before the Y ones, matching the order of the two captions.
  R.push_back(IntPair<C>(sxychspacing, &sxychzeitx, &sxychvaly, &C::GetSpacingX, &C::SetSpacingX, &C::GetSpacingY,
                         &C::SetSpacingY)
                  .Keep(P::IdSpacing));
  R.push_back(Line());
  R.push_back(Check<C>(sxychkurvenlinie, slxshow, &C::GetLineVisible, &C::SetLineVisible));
  R.push_back(Line());
  // The sub-page's rows are described here, along with the main page. They get the X range
  // accessors used above, so both places edit the same limits.
  R.push_back(SubLister(sxychachseinst)
                  .Keep(P::IdAxes)
                  .Opens(ee_chart::AxisSettingsRows<C>(T, &C::GetScaleXMin, &C::SetScaleXMin, &C::GetScaleXMax,
                                                       &C::SetScaleXMax)));
  R.push_back(Line());
  R.push_back(SubLister(sxychsteuerkanal)
                  .Keep(P::IdControl)
                  .Opens(ee_chart::ControlRows<C>(sxychsteuerkanal, sxychsteuerkanaldescr, 300)));
  R.push_back(Line());
  R.push_back(FontRow<C>());
  R.push_back(Color<C>(sxychcurvebackcol, &C::GetCurveBackColor, &C::SetCurveBackColor));
  R.push_back(BackColor<C>());
  R.push_back(FrameColor<C>());
  R.push_back(FrameWidth<C>());
  R.push_back(Line());
  R.push_back(Description(180, sxychdescr));
  R.push_back(Line());
  return R;
}

// Runs the count rule of the row the way a load does.
void RunXYCountRule(TEEEintrag* Entry, TFLObject* Object) {
  // Does nothing when the entry is missing or has no load handler, so the callers need no check of
  // their own.
  if (Entry && Entry->OnLoaded) Entry->OnLoaded(Object);
}

}  // namespace

TEEXYChart::TEEXYChart() : TEEPage("TEEXYChart", XYChartListing) { Rows = XYChartRows(); }

void TEEXYChart::CurveQtyChanged(TFLObject* Object) { RunXYCountRule(KeptOne(IdCurveQty), Object); }

// Looks for an id of ee_chart, since the axis count row belongs to the shared axis settings and
// not to the rows pushed above.
void TEEXYChart::AxisQtyChanged(TFLObject* Object) { RunXYCountRule(KeptOne(ee_chart::IdAxisQty), Object); }

TEEXYChart& EEXYChart() {
  // Created when first asked for; later calls return the same page.
  static TEEXYChart Page;
  return Page;
}

void RegisterXYChartPage() { EELXControls.Register(&EEXYChart()); }

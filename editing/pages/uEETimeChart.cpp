/*
 * Builds the property page of the time chart as a list of rows, from title and curve inputs to
 * axes, control channel and colours. The constructor stores the list in Rows; the curve, axis and
 * control sub-pages come from row builders in ee_chart, which get this chart's texts or accessors.
 * Rows needed later are kept under an id, and the two count handlers use such ids to run a row's
 * load rule again. There is one static page, and registering creates it if nothing has asked for
 * it before.
 */
#include "editing/pages/uEETimeChart.h"

#include "editing/pages/uEEPageRows.h"
#include "editing/pages/uEEChartPages.h"
#include "editing/uEELXControls.h"
#include "instruments/kinds/timechart/uLXTimeChart.h"

namespace {

const ee_chart::TTexts& TimeChartTexts() {
  using namespace ulxtimechart;
  // The table is static and points to texts that are static too, so a reference to it stays good
  // after the call. This chart has no text for the curve page, hence the null CurveDescr with
  // height 0. YListerTail starts with a space to set the axis number apart: axis 2 gets " 2". The
  // initialisers have to follow the member order of TTexts.
  static const ee_chart::TTexts T{.CurveTitle = &smchkurveneinst,
                                  .CurveColor = &smchkuvenfarbe,
                                  .CurveStrength = &smchkurvenstaerke,
                                  .CurveAxis = &smchyachse,
                                  .CurveDescr = nullptr,
                                  .CurveDescrHeight = 0,
                                  .AxesTitle = &smchachseinst,
                                  .XTitle = &smchtachseinst,
                                  .XRange = &smchscalex,
                                  .AxisQty = &smchanzyachsen,
                                  .YTitle = &smchyachseinst,
                                  .YJoint = " ",
                                  .YListerTail = " %1",
                                  .YRange = &smchscaley,
                                  .AxisTitle = &smchachtitel,
                                  .Arrangement = &smchanordnung,
                                  .LeftBox = &smchlinks,
                                  .Spacing = &smchspacing,
                                  .Decimal = &smchdecimal,
                                  .FixedDecimal = &smchfixeddecim,
                                  .AxisColor = &smchachsfarbe,
                                  .ScaleFont = &smchskalenfont,
                                  .TitleFont = &smchtitelfont};
  return T;
}

std::vector<TEERow> TimeChartRows() {
  using C = TLXTimeChart;
  using P = TEETimeChart;
  using namespace ee_rows;
  using namespace ulxtimechart;
  const ee_chart::TTexts& T = TimeChartTexts();
  std::vector<TEERow> R;
  R.push_back(ActiveTitle<C>(smchtitel));
  R.push_back(Line());
  R.push_back(NameCheck<C>(&C::GetShowName, &C::SetShowName));
  R.push_back(Line());
  // The rule names its targets by id, so it can be set before the curve rows are pushed. The
  // family counts from 1, so a count of 3 leaves inputs 1 to 3.
  R.push_back(IntField<C>(smchanzkurven, &C::GetCurveQty, &C::SetCurveQty)
                  .Keep(P::IdCurveQty)
                  .With(TEERule::Count<C>(&C::GetCurveQty, P::IdCurves)));
  // "Eingang Kurve 1" .. "Eingang Kurve 10"; each arrow opens the curve page.
  R.push_back(InputColorSub<C>(smchin, &C::GetCurveSource, &C::SetCurveSource, &C::GetCurveColor, &C::SetCurveColor)
                  .Family(1, C::MaxCurves)
                  .Tail(" %1")
                  .Keep(P::IdCurves)
                  .Opens(ee_chart::CurveRows<C>(T, &C::GetCurveSource, &C::SetCurveSource)));
  R.push_back(Line());
  R.push_back(TextCheck<C>(slxunit, slxshow, &C::GetUnit, &C::SetUnit, &C::GetShowUnit, &C::SetShowUnit));
  R.push_back(Line());
  // Appends to R itself instead of returning a row, so the place of this call decides where the
  // rows appear.
  ee_chart::AddPlacementRows<C>(R, P::IdPosition, P::IdSize, "x =", "y =");
  R.push_back(Line());
  R.push_back(RealField<C>(smchperiode, &C::GetDutycycle, &C::SetDutycycle));
  R.push_back(Line());
  R.push_back(RealPair<C>(smchscalex, &eepages::smin, &eepages::smax, &C::GetScaleTMin, &C::SetScaleTMin,
                          &C::GetScaleTMax, &C::SetScaleTMax));
  // Y axis 1's own accessors: the index a sub-page left behind must not count.
  R.push_back(RealPair<C>(smchscaley, &eepages::smin, &eepages::smax, &C::GetScaleYMin, &C::SetScaleYMin,
                          &C::GetScaleYMax, &C::SetScaleYMax)
                  .Keep(P::IdScaleY));
  R.push_back(Line());
  R.push_back(
      IntPair<C>(smchspacing, &smchzeitx, &smchvaly, &C::GetSpacingX, &C::SetSpacingX, &C::GetSpacingY, &C::SetSpacingY)
          .Keep(P::IdSpacing));
  R.push_back(Line());
  R.push_back(Check<C>(smchtimedate, slxshow, &C::GetUseTimeDate, &C::SetUseTimeDate));
  R.push_back(Line());
  // The axis sub-page gets the same time range accessors as the pair above, so a change in either
  // place is a change to the same two values.
  R.push_back(SubLister(smchachseinst)
                  .Keep(P::IdAxes)
                  .Opens(ee_chart::AxisSettingsRows<C>(T, &C::GetScaleTMin, &C::SetScaleTMin, &C::GetScaleTMax,
                                                       &C::SetScaleTMax)));
  R.push_back(Line());
  R.push_back(SubLister(slxsteuerkanal)
                  .Keep(P::IdControl)
                  .Opens(ee_chart::ControlRows<C>(slxsteuerkanal, smchsteuerkanaldescr, 340)));
  R.push_back(Line());
  R.push_back(FontRow<C>());
  R.push_back(Color<C>(smchcurvebackcol, &C::GetCurveBackColor, &C::SetCurveBackColor));
  R.push_back(BackColor<C>());
  R.push_back(FrameColor<C>());
  R.push_back(FrameWidth<C>());
  R.push_back(Line());
  R.push_back(Description(200, smchdescr));
  R.push_back(Line());
  return R;
}

// Runs the count rule of the row the way a load does.
void RunTimeChartCountRule(TEEEintrag* Entry, TFLObject* Object) {
  // A missing entry, or one without a load handler, is passed over.
  if (Entry && Entry->OnLoaded) Entry->OnLoaded(Object);
}

}  // namespace

TEETimeChart::TEETimeChart() : TEEPage("TEETimeChart", TimeChartListing) { Rows = TimeChartRows(); }

void TEETimeChart::CurveQtyChanged(TFLObject* Object) { RunTimeChartCountRule(KeptOne(IdCurveQty), Object); }

// The axis count row is not pushed by TimeChartRows itself but comes with the shared axis
// settings, so its id is one of ee_chart and not of this page's enum.
void TEETimeChart::AxisQtyChanged(TFLObject* Object) { RunTimeChartCountRule(KeptOne(ee_chart::IdAxisQty), Object); }

TEETimeChart& EETimeChart() {
  // Built on the first call and kept until the program ends, so the pointer given to Register
  // stays valid.
  static TEETimeChart Page;
  return Page;
}

void RegisterTimeChartPage() { EELXControls.Register(&EETimeChart()); }

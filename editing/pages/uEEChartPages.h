#pragma once
#include <vector>

#include "editing/pages/uEEChartTexts.h"
#include "editing/pages/uEEPageRows.h"
#include "editing/uEEPage.h"
#include "instruments/base/uLXElementKinds.h"

// The sub-pages the chart kinds share (curve, axis settings, X or time axis,
// Y axis, control channel) and the row makers of the chart and analog pages.
// The kinds differ only in captions, a few accessors and the description
// heights, which come in as parameters.
namespace ee_chart {

// Kept-row ids of the shared sub-pages; a kind's own ids stay below 100.
enum : int {
  IdCurveTitle = 100,
  IdCurveInput,
  IdCurveColor,
  IdCurveStrength,
  IdCurveAxis,
  IdXLister,
  IdAxisQty,
  IdYListers,
  IdXDecimal,
  IdXFixedDecimal,
  IdYTitle,
  IdYLeft,
  IdYRange,
  IdYSpacing,
  IdYDecimal,
  IdYFixedDecimal,
  IdControlInput
};

// The captions of one chart kind's sub-pages.
struct TTexts {
  const TResString* CurveTitle;
  const TResString* CurveColor;
  const TResString* CurveStrength;
  const TResString* CurveAxis;
  const TResString* CurveDescr;  // null for none
  int CurveDescrHeight;
  const TResString* AxesTitle;
  const TResString* XTitle;  // the X or time axis's lister and sub-page title
  const TResString* XRange;
  const TResString* AxisQty;
  const TResString* YTitle;  // the Y axes' listers and sub-page title
  const char* YJoint;        // between the Y title and the axis number
  const char* YListerTail;   // the same, then the number, on the listers
  const TResString* YRange;
  const TResString* AxisTitle;
  const TResString* Arrangement;
  const TResString* LeftBox;
  const TResString* Spacing;
  const TResString* Decimal;
  const TResString* FixedDecimal;
  const TResString* AxisColor;
  const TResString* ScaleFont;
  const TResString* TitleFont;
};

// A number pair with fixed field labels ("x =", "y =").
template <class C, class G1, class S1, class G2, class S2>
TEERow LabelledIntPair(const TResString& Caption, const char* First, const char* Second, G1 Get1, S1 Set1, G2 Get2,
                       S2 Set2) {
  return ee_rows::Make(TEERowKind::IntPair, &Caption,
                       [First, Second, g1 = ee_rows::BindG<C, int>(Get1), s1 = ee_rows::BindS<C, int>(Set1),
                        g2 = ee_rows::BindG<C, int>(Get2), s2 = ee_rows::BindS<C, int>(Set2)](const TEERowTexts& T) {
                         return TEEEIntPaar::Add(T.Caption, QString::fromUtf8(First), QString::fromUtf8(Second), g1, s1,
                                                 g2, s2);
                       });
}

// "Position" with the given field labels and "Abmaße"; both redraw the frames.
template <class C>
void AddPlacementRows(std::vector<TEERow>& R, int IdPosition, int IdSize,
                      const char* X = "X =", const char* Y = "Y =") {
  R.push_back(LabelledIntPair<C>(slxpos, X, Y, &C::GetPositionX, &C::SetPositionX, &C::GetPositionY, &C::SetPositionY)
                  .Keep(IdPosition)
                  .With(TEERule::Of(TEERuleKind::Redraw)));
  R.push_back(ee_rows::Size<C>().Keep(IdSize));
}

// The curve sub-page: every row works on the curve its opener names.
template <class C, class G, class S>
std::vector<TEERow> CurveRows(const TTexts& T, G GetSource, S SetSource) {
  using namespace ee_rows;
  std::vector<TEERow> R;
  R.push_back(IndexTitle(*T.CurveTitle).Tail(" ").Keep(IdCurveTitle));
  R.push_back(Line());
  R.push_back(Input<C>(GetSource, SetSource).Keep(IdCurveInput));
  R.push_back(Color<C>(*T.CurveColor, &C::GetCurveColor, &C::SetCurveColor).Keep(IdCurveColor));
  R.push_back(IntField<C>(*T.CurveStrength, &C::GetCurveStrength, &C::SetCurveStrength).Keep(IdCurveStrength));
  R.push_back(Line());
  R.push_back(IntField<C>(*T.CurveAxis, &C::GetCurveAxis, &C::SetCurveAxis).Keep(IdCurveAxis));
  R.push_back(Line());
  if (T.CurveDescr) R.push_back(Description(T.CurveDescrHeight, *T.CurveDescr));
  return R;
}

// The X or time axis sub-page, opened with index 0.
template <class C, class G1, class S1, class G2, class S2>
std::vector<TEERow> XAxisRows(const TTexts& T, G1 GetMin, S1 SetMin, G2 GetMax, S2 SetMax) {
  using namespace ee_rows;
  std::vector<TEERow> R;
  R.push_back(Title(*T.XTitle));
  R.push_back(Line());
  R.push_back(TextCheck<C>(*T.AxisTitle, slxshow, &C::GetXAxisTitle, &C::SetXAxisTitle, &C::GetShowXAchsLabel,
                           &C::SetShowXAchsLabel));
  R.push_back(Line());
  R.push_back(RealPair<C>(*T.XRange, &eepages::smin, &eepages::smax, GetMin, SetMin, GetMax, SetMax));
  R.push_back(IntField<C>(*T.Spacing, &C::GetSpacingX, &C::SetSpacingX));
  R.push_back(Line());
  // Index 0 of the decimals is the X axis.
  R.push_back(IntField<C>(*T.Decimal, &C::GetDecimals, &C::SetDecimals).Keep(IdXDecimal));
  R.push_back(BareCheck<C>(*T.FixedDecimal, &C::GetFixedDecimals, &C::SetFixedDecimals).Keep(IdXFixedDecimal));
  R.push_back(Line());
  R.push_back(Color<C>(*T.AxisColor, &C::GetXAxisColor, &C::SetXAxisColor));
  R.push_back(Font<C>(*T.ScaleFont, &C::GetXAxisLabelFont, &C::SetXAxisLabelFont));
  R.push_back(Font<C>(*T.TitleFont, &C::GetXAxisTitleFont, &C::SetXAxisTitleFont));
  R.push_back(Line());
  return R;
}

// The Y axis sub-page: every row works on the axis its lister names.
template <class C>
std::vector<TEERow> YAxisRows(const TTexts& T) {
  using namespace ee_rows;
  std::vector<TEERow> R;
  R.push_back(IndexTitle(*T.YTitle).Tail(T.YJoint).Keep(IdYTitle));
  R.push_back(Line());
  R.push_back(TextCheck<C>(*T.AxisTitle, slxshow, &C::GetAxisTitel, &C::SetAxisTitel, &C::GetAxisShowLabel,
                           &C::SetAxisShowLabel));
  R.push_back(Line());
  R.push_back(Check<C>(*T.Arrangement, *T.LeftBox, &C::GetAxisLeft, &C::SetAxisLeft).Keep(IdYLeft));
  R.push_back(RealPair<C>(*T.YRange, &eepages::smin, &eepages::smax, &C::GetAxisYMin, &C::SetAxisYMin, &C::GetAxisYMax,
                          &C::SetAxisYMax)
                  .Keep(IdYRange));
  R.push_back(IntField<C>(*T.Spacing, &C::GetAxisYSpacing, &C::SetAxisYSpacing).Keep(IdYSpacing));
  R.push_back(Line());
  R.push_back(IntField<C>(*T.Decimal, &C::GetDecimals, &C::SetDecimals).Keep(IdYDecimal));
  R.push_back(BareCheck<C>(*T.FixedDecimal, &C::GetFixedDecimals, &C::SetFixedDecimals).Keep(IdYFixedDecimal));
  R.push_back(Line());
  R.push_back(Color<C>(*T.AxisColor, &C::GetAxisColor, &C::SetAxisColor));
  R.push_back(Font<C>(*T.ScaleFont, &C::GetAxisScaleFont, &C::SetAxisScaleFont));
  R.push_back(Font<C>(*T.TitleFont, &C::GetAxisTitelFont, &C::SetAxisTitelFont));
  R.push_back(Line());
  return R;
}

// The axis settings sub-page with its X axis lister and the six Y axis
// listers, shown up to the axis count (axis 1 always).
template <class C, class G1, class S1, class G2, class S2>
std::vector<TEERow> AxisSettingsRows(const TTexts& T, G1 GetXMin, S1 SetXMin, G2 GetXMax, S2 SetXMax) {
  using namespace ee_rows;
  std::vector<TEERow> R;
  R.push_back(Title(*T.AxesTitle));
  R.push_back(Line());
  R.push_back(SubLister(*T.XTitle).Index(0).Keep(IdXLister).Opens(XAxisRows<C>(T, GetXMin, SetXMin, GetXMax, SetXMax)));
  R.push_back(Line());
  R.push_back(IntField<C>(*T.AxisQty, &C::GetAxisQty, &C::SetAxisQty)
                  .Keep(IdAxisQty)
                  .With(TEERule::Count<C>(&C::GetAxisQty, IdYListers)));
  R.push_back(SubLister(*T.YTitle).Family(1, C::MaxAxes).Tail(T.YListerTail).Keep(IdYListers).Opens(YAxisRows<C>(T)));
  R.push_back(Line());
  return R;
}

// The control channel sub-page: the input of the instrument's control
// sub-element and a help text. Any kind with Get/SetControlSource.
template <class C>
std::vector<TEERow> ControlRows(const TResString& Heading, const TResString& Descr, int DescrHeight) {
  using namespace ee_rows;
  std::vector<TEERow> R;
  R.push_back(Title(Heading));
  R.push_back(Line());
  R.push_back(Input<C>(&C::GetControlSource, &C::SetControlSource).Keep(IdControlInput));
  R.push_back(Line());
  R.push_back(Description(DescrHeight, Descr));
  return R;
}

}  // namespace ee_chart

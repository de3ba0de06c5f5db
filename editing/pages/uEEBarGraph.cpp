/*
 * Describes the bargraph's page as a list of rows that tie captions to getters and setters of
 * TLXBargraph, and stores it in the one page object that is registered. Rows that must be found
 * again carry an id, and a rule on a row acts when its value changes. The mode decides which
 * channel rows show, while the name, input, orientation and scale mark rows redraw and reload.
 */
#include "editing/pages/uEEBarGraph.h"

#include "editing/pages/uEEPageRows.h"
#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/bargraph/uLXBargraph.h"

namespace {

std::vector<TEERow> BarGraphPageRows() {
  using B = TLXBargraph;
  using E = TEEBarGraph;
  using namespace ee_rows;
  using namespace ulxbargraph;
  const TEERule Redraw = TEERule::Of(TEERuleKind::Redraw);
  // Redraws the frames first and then reloads the page, so that dependent rows such as the size
  // show what the instrument holds after, say, a turn from horizontal to vertical.
  const TEERule RedrawRefresh = TEERule::Of(TEERuleKind::RedrawRefresh);
  // Modes in, out and inOut; an unknown mode keeps the rows as they are.
  TEERule ModeChanged = TEERule::ModeShows<B>(&B::GetMode, {{E::IdInput}, {E::IdOutput}, {E::IdInput, E::IdOutput}});
  // The three lists cover modes 0 to 2: mode 1 shows the output row without the input row, and a
  // mode of 3 finds no list and changes nothing.
  ModeChanged.KeepOutside = true;

  std::vector<TEERow> R;
  R.push_back(ActiveTitle<B>(sbartitel));
  R.push_back(Line());
  R.push_back(NameCheck<B>(&B::GetShowName, &B::SetShowName).Keep(E::IdName).With(RedrawRefresh));
  R.push_back(InputShown<B>().Keep(E::IdInput).With(RedrawRefresh));
  R.push_back(Output<B>(&B::GetOutSource, &B::SetOutSource).Keep(E::IdOutput));
  R.push_back(TextCheck<B>(slxunit, slxshow, &B::GetUnit, &B::SetUnit, &B::GetShowUnit, &B::SetShowUnit));
  R.push_back(Line());
  R.push_back(
      Choice<B>(slxmodus, {&slxin, &slxout, &slxinout}, &B::GetMode, &B::SetMode).Keep(E::IdMode).With(ModeChanged));
  R.push_back(Choice<B>(slxorient, {&slxhorz, &slxvert}, &B::GetOrientation, &B::SetOrientation)
                  .Keep(E::IdOrientation)
                  .With(RedrawRefresh));
  R.push_back(Line());
  R.push_back(Position<B>());
  R.push_back(Size<B>().Keep(E::IdSize));
  R.push_back(Line());
  R.push_back(
      Check<B>(sbarscalemarks, slxshow, &B::GetShowMarks, &B::SetShowMarks).Keep(E::IdMarks).With(RedrawRefresh));
  R.push_back(Line());
  R.push_back(RealPair<B>(sbarscalelimits, &eepages::smin, &eepages::smax, &B::GetMinScale, &B::SetMinScale,
                          &B::GetMaxScale, &B::SetMaxScale));
  R.push_back(Line());
  R.push_back(IntField<B>(sbarsteps, &B::GetStepQty, &B::SetStepQty));
  R.push_back(IntField<B>(sbarstepclear, &B::GetStepClearance, &B::SetStepClearance));
  R.push_back(IntPair<B>(sbarframeclear, &sbarclearx, &sbarcleary, &B::GetClearanceX, &B::SetClearanceX,
                         &B::GetClearanceY, &B::SetClearanceY));
  R.push_back(Line());
  R.push_back(Animation<B>());
  R.push_back(Line());
  // Both effect boxes have the caption "Leuchteffekt" and are told apart by the colour name beside
  // the box, the same text that captions the matching colour row below.
  R.push_back(Check<B>(sbarlighteffect, sbarlightcol, &B::GetEffectA, &B::SetEffectA));
  R.push_back(Check<B>(sbarlighteffect, sbardarkcol, &B::GetEffectB, &B::SetEffectB));
  R.push_back(Line());
  R.push_back(Color<B>(sbarlightcol, &B::GetLightColor, &B::SetLightColor));
  R.push_back(Color<B>(sbardarkcol, &B::GetDarkColor, &B::SetDarkColor));
  R.push_back(Color<B>(sbarbackgnd, &B::GetScaleBckGndColor, &B::SetScaleBckGndColor));
  R.push_back(BackColor<B>());
  R.push_back(FrameColor<B>());
  R.push_back(FrameWidth<B>());
  R.push_back(Line());
  // The height is a constant given beside the text, so a longer description or translation does
  // not change the number.
  R.push_back(Description(140, sbardescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEEBarGraph::TEEBarGraph() : TEEPage("TEEBarGraph", BargraphListing) { Rows = BarGraphPageRows(); }

TEEBarGraph& EEBarGraph() {
  static TEEBarGraph Page;
  return Page;
}

void RegisterBarGraphPage() { EELXControls.Register(&EEBarGraph()); }

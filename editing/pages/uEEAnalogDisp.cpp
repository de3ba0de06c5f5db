/*
 * Builds the edit page for TLXAnalogDisp objects as a list of rows, many of them binding a caption
 * to a getter and setter pair, some with a rule for the work that follows a change. ModeChanged
 * finds rows again by the ids they were kept under and shows those that fit the object's mode. One
 * shared page instance is registered with EELXControls.
 */
#include "editing/pages/uEEAnalogDisp.h"

#include "editing/pages/uEEPageRows.h"
#include "editing/pages/uEEChartPages.h"
#include "editing/uEELXControls.h"
#include "instruments/kinds/analogdisp/uLXAnalogDisp.h"

namespace {

std::vector<TEERow> AnalogDispRows(TEEAnalogDisp* Page) {
  using A = TLXAnalogDisp;
  using P = TEEAnalogDisp;
  using namespace ee_rows;
  const TEERule Redraws = TEERule::Of(TEERuleKind::Redraw);
  std::vector<TEERow> R;
  R.push_back(ActiveTitle<A>(sanatitel));
  R.push_back(Line());
  // Keep files the row under an id that ModeChanged later passes to KeptOne; without it the row
  // could not be shown or hidden by mode.
  R.push_back(NameCheck<A>(&A::GetShowName, &A::SetShowName).Keep(P::IdName).With(Redraws));
  R.push_back(
      TextCheck<A>(slxnameout, slxshow, &A::GetOutDenom, &A::SetOutDenom, &A::GetShowOutName, &A::SetShowOutName)
          .Keep(P::IdOutName)
          .With(Redraws));
  R.push_back(InputShown<A>().Keep(P::IdInput).With(Redraws));
  R.push_back(OutputCheck<A>(&A::GetOutSource, &A::SetOutSource, &A::GetShowOutSource, &A::SetShowOutSource)
                  .Keep(P::IdOutput)
                  .With(Redraws));
  R.push_back(TextCheck<A>(slxunit, slxshow, &A::GetUnit, &A::SetUnit, &A::GetShowUnit, &A::SetShowUnit).With(Redraws));
  R.push_back(Line());
  // One row carries one rule: the mode's shows and enables run in the facade.
  R.push_back(Choice<A>(slxmodus, {&slxin, &slxout, &slxinout}, &A::GetMode, &A::SetMode)
                  .Keep(P::IdMode)
                  .With(TEERule::FacadeCalls([Page](TFLObject* O) { Page->ModeChanged(O); },
                                             [Page](TFLObject* O) { Page->ModeChangedAndRedraw(O); })));
  R.push_back(Choice<A>(slxorient, {&slxhorz, &slxvert}, &A::GetOrientation, &A::SetOrientation)
                  .Keep(P::IdOrientation)
                  .With(TEERule::Of(TEERuleKind::RedrawRefresh)));
  R.push_back(Line());
  R.push_back(Check<A>(sananumval, slxshow, &A::GetShowNumeric, &A::SetShowNumeric).With(Redraws));
  R.push_back(Check<A>(sanashowmarks, slxshow, &A::GetScaleLabeling, &A::SetScaleLabeling).With(Redraws));
  R.push_back(IntField<A>(sanadecimal, &A::GetDecimal, &A::SetDecimal));
  R.push_back(BareCheck<A>(sanafixeddecim, &A::GetFixedDecimal, &A::SetFixedDecimal));
  R.push_back(Line());
  // Appends its rows straight into R, so the place of this call among the pushes sets where they
  // come.
  ee_chart::AddPlacementRows<A>(R, P::IdPosition, P::IdSize);
  R.push_back(Line());
  R.push_back(RealPair<A>(sanalimits, &eepages::smin, &eepages::smax, &A::GetMinScale, &A::SetMinScale, &A::GetMaxScale,
                          &A::SetMaxScale));
  R.push_back(Line());
  R.push_back(
      IntRange<A>(sanaspacing, sanasubspacing, &A::GetSpacing, &A::SetSpacing, &A::GetSubspacing, &A::SetSubspacing));
  R.push_back(RealRange<A>(sanastaerke, sanafein, &A::GetThickness, &A::SetThickness, &A::GetSubThickness,
                           &A::SetSubThickness));
  R.push_back(Line());
  // Greyed unless the mode has an output; the "active" box keeps to that.
  R.push_back(IntField<A>(sanaslidersteps, &A::GetSlideSpacing, &A::SetSlideSpacing)
                  .Keep(P::IdSteps)
                  .With(TEERule::ModeEnables<A>(&A::GetMode, {{}, {P::IdSteps}, {P::IdSteps}})));
  R.push_back(Animation<A>());
  R.push_back(Line());
  R.push_back(FontRow<A>());
  R.push_back(Color<A>(sanazeigercol, &A::GetNeedleColor, &A::SetNeedleColor));
  R.push_back(Color<A>(sanaskalencol, &A::GetScaleColor, &A::SetScaleColor));
  R.push_back(BackColor<A>());
  R.push_back(Color<A>(sanascalebackcol, &A::GetScaleBckGndColor, &A::SetScaleBckGndColor));
  R.push_back(FrameColor<A>());
  R.push_back(FrameWidth<A>());
  R.push_back(Line());
  R.push_back(Description(200, sanadescr));
  R.push_back(Line());
  return R;
}

}  // namespace

// The mode row's calls store this page's bare pointer, so the page must outlive its rows and stay
// at its address.
TEEAnalogDisp::TEEAnalogDisp() : TEEPage("TEEAnalogDisp", AnalogDispListing) { Rows = AnalogDispRows(this); }

void TEEAnalogDisp::ModeChanged(TFLObject* Object) {
  auto* A = dynamic_cast<TLXAnalogDisp*>(Object);
  // Another kind of object, or null, leaves the page as it is.
  if (!A) return;
  int Mode = 0;
  A->GetMode(Mode);
  // Mode counts in the order of the mode row's captions: 0 input, 1 output, 2 both. Mode 1 thus
  // hides IdName and IdInput and shows IdOutName and IdOutput; mode 2 shows all four.
  const bool In = Mode == 0 || Mode == 2;
  const bool Out = Mode == 1 || Mode == 2;
  for (int Id : {IdName, IdInput})
    if (TEEEintrag* E = KeptOne(Id)) E->setVisible(In);
  for (int Id : {IdOutName, IdOutput})
    if (TEEEintrag* E = KeptOne(Id)) E->setVisible(Out);
  // The steps row is enabled by mode too, so the enable rules run again here. Arranging comes
  // last, when the visibility of the entries is settled.
  ApplyEnableRules(Object);
  if (Listing()) Listing()->ArrangeEntries();
}

void TEEAnalogDisp::ModeChangedAndRedraw(TFLObject* Object) {
  ModeChanged(Object);
  EELXControls.RedrawSelection(Object);
}

void TEEAnalogDisp::OrientationChanged(TFLObject* Object) { EELXControls.RedrawSelectionAndRefresh(Object); }

TEEAnalogDisp& EEAnalogDisp() {
  // Built on the first call and kept to the program's end, so the pointer given to Register stays
  // good.
  static TEEAnalogDisp Page;
  return Page;
}

void RegisterAnalogDispPage() { EELXControls.Register(&EEAnalogDisp()); }

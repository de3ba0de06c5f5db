/*
 * Builds the clock's page as a list of rows and keeps two things in step with the instrument: the
 * greyed height field and the visibility of the decimal entries. The rows tie accessors of
 * TLXClock to captions, and their rules call back into the page when a value changes. The page
 * finds its entries again through the ids given to Keep, so an id must match between row, rule and
 * lookup.
 */
#include "editing/pages/uEEClock.h"

#include "editing/pages/uEEPageRows.h"
#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/clock/uLXClock.h"

namespace {

// The row's check box says Box in place of the entry kind's own text.
TEERow ClockBoxText(TEERow Row, const TResString& Box) {
  // The row stores the address, so Box must outlive the page; the captions passed here are
  // namespace constants.
  Row.Second = &Box;
  // The old builder moves into the new one, which first lets it create the entry and then changes
  // the box. An entry of another type passes through unchanged.
  Row.Add = [Inner = std::move(Row.Add)](const TEERowTexts& T) {
    TEEEintrag* E = Inner(T);
    if (auto* C = dynamic_cast<TEEEZeichenUAuswahl*>(E)) C->Check->setText(T.Second);
    return E;
  };
  return Row;
}

std::vector<TEERow> ClockRows(TEEClock* Page) {
  using C = TLXClock;
  using namespace ee_rows;
  using namespace ulxclock;
  // Shared by the name, input and output rows, whose boxes show or hide parts of the clock and so
  // can alter its height; the rule writes GetSizeY into the IdSize row.
  const TEERule Height = TEERule::Height<C>(&C::GetSizeY, TEEClock::IdSize);
  std::vector<TEERow> Rows;
  Rows.push_back(ActiveTitle<C>(sclktitel));
  Rows.push_back(Line());
  Rows.push_back(NameCheck<C>().Keep(TEEClock::IdName).With(Height));
  Rows.push_back(
      ClockBoxText(InputCheck<C>(&C::GetInSource, &C::SetInSource, &C::GetShowInSource, &C::SetShowInSource), slxshow)
          .Recaption(sclkvalue)
          .Keep(TEEClock::IdFormula)
          .With(Height));
  Rows.push_back(OutputCheck<C>(&C::GetSource, &C::SetSource, &C::GetShowOutSource, &C::SetShowOutSource)
                     .Keep(TEEClock::IdOutput)
                     .With(Height));
  Rows.push_back(Line());
  Rows.push_back(Position<C>());
  // The clock sets its height itself.
  Rows.push_back(Size<C>().Keep(TEEClock::IdSize).Grey(2));
  Rows.push_back(Line());
  Rows.push_back(RealField<C>(sclkcycle, &C::GetInterval, &C::SetInterval));
  Rows.push_back(Line());
  // The first callback adjusts just the decimal entries, the second also refreshes the height.
  // Both capture Page, which is the static object from EEClock and outlives its rows.
  Rows.push_back(Check<C>(sclkoutvalue, slxshow, &C::GetShowOutValue, &C::SetShowOutValue)
                     .Keep(TEEClock::IdOutValue)
                     .With(TEERule::FacadeCalls([Page](TFLObject* O) { Page->ShowDecimalEntries(O); },
                                                [Page](TFLObject* O) { Page->OutValueChanged(O); })));
  // Starts hidden, as does the next row, until ShowDecimalEntries finds the output value shown.
  Rows.push_back(IntField<C>(sclkdecimal, &C::GetDecimal, &C::SetDecimal).Keep(TEEClock::IdDecimals).Hidden());
  Rows.push_back(
      BareCheck<C>(sclkfixeddecim, &C::GetFixedDecimal, &C::SetFixedDecimal).Keep(TEEClock::IdFixedDecimal).Hidden());
  Rows.push_back(Line());
  Rows.push_back(Check<C>(sclkonrun, sclkhide, &C::GetHideInRun, &C::SetHideInRun));
  Rows.push_back(Animation<C>());
  Rows.push_back(Line());
  Rows.push_back(Description(180, sclkdescr));
  Rows.push_back(Line());
  return Rows;
}

}  // namespace

TEEClock::TEEClock() : TEEPage("TEEClock", ClockListing) { Rows = ClockRows(this); }

TEEEIntPaar* TEEClock::SizeEntry() const { return dynamic_cast<TEEEIntPaar*>(KeptOne(IdSize)); }

// If the element is no clock or the size entry is absent, the field stays as it is, but the
// selection is still redrawn.
void TEEClock::ShowHeight(TFLObject* Element) {
  auto* Clock = dynamic_cast<TLXClock*>(Element);
  if (TEEEIntPaar* Size = SizeEntry(); Size && Clock) Size->SecondField->Load(QString::number(Clock->height()));
  EELXControls.RedrawSelection(Element);
}

// Visibility is set before ArrangeEntries, so the listing is laid out with the final set of
// entries.
void TEEClock::ShowDecimalEntries(TFLObject* Element) {
  auto* Clock = dynamic_cast<TLXClock*>(Element);
  if (!Clock) return;
  for (TEEEintrag* E : {DecimalsEntry(), FixedDecimalEntry()})
    if (E) E->setVisible(Clock->ShowOutValue);
  if (Listing()) Listing()->ArrangeEntries();
}

void TEEClock::OutValueChanged(TFLObject* Element) {
  ShowDecimalEntries(Element);
  ShowHeight(Element);
}

TEEClock& EEClock() {
  static TEEClock Page;
  return Page;
}

void RegisterClockPage() { EELXControls.Register(&EEClock()); }

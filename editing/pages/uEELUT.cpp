/*
 * Puts together the lookup table's property page and registers it with EELXControls. LUTRows lists
 * the rows, among them one that opens a sub-page showing the table's X and Y values. TableLister
 * gives access to that opener through the id it was kept under.
 */
#include "editing/pages/uEELUT.h"

#include "editing/pages/uEEPageRows.h"
#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/lut/uLXLUT.h"

namespace {

std::vector<TEERow> LUTRows() {
  using L = TLXLUT;
  using namespace ee_rows;
  using namespace ulxlut;
  std::vector<TEERow> Rows;
  // This head is written out row by row because InputHeadRows would add an input row, and a lookup
  // table is called by name instead.
  Rows.push_back(ActiveTitle<L>(sluttitel));
  Rows.push_back(Line());
  Rows.push_back(NameCheck<L>().Keep(TEELUT::IdName).Colored(TEELUT::NameColor));
  Rows.push_back(Line());
  Rows.push_back(Position<L>());
  Rows.push_back(Size<L>());
  Rows.push_back(Line());
  Rows.push_back(OpenFile<L>(slutfile, &L::GetFilename, &L::SetFilename).Keep(TEELUT::IdFile));
  // The viewer reads the file into its own copy: a look never changes
  // what the compiled table answers.
  Rows.push_back(
      SubLister(slutwerte)
          .Keep(TEELUT::IdTable)
          .Opens({ArrayViewer<L>(&L::GetTableStatus, &L::GetXValues, &L::GetYValues).Keep(TEELUT::IdValues)}));
  Rows.push_back(Line());
  Rows.push_back(Check<L>(slutzwischenwert, slutinterpolier, &L::GetInterpolate, &L::SetInterpolate));
  Rows.push_back(Line());
  Rows.push_back(Check<L>(slutonrun, sluthide, &L::GetHideInRun, &L::SetHideInRun));
  Rows.push_back(Line());
  Rows.push_back(Description(320, slutdescr));
  Rows.push_back(Line());
  return Rows;
}

}  // namespace

TEELUT::TEELUT() : TEEPage("TEELUT", LUTListing) { Rows = LUTRows(); }

// The cast gives null if the entry kept under IdTable is of another type, so callers have to check
// the result.
TEEESubLister* TEELUT::TableLister() const { return dynamic_cast<TEEESubLister*>(KeptOne(IdTable)); }

TEELUT& EELUT() {
  static TEELUT Page;
  return Page;
}

void RegisterLUTPage() { EELXControls.Register(&EELUT()); }

/*
 * Builds the file recorder's page, where the channel count decides how many column inputs are
 * visible. The first channel uses the instrument's ordinary input row, and further columns come
 * from one family of rows that share an id. The time-format captions sit in one array that feeds
 * both the choice row and TimeModeNames, so the two cannot drift apart.
 */
#include "editing/pages/uEEFileRec.h"

#include "editing/pages/uEEPageRows.h"
#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/filerec/uLXFileRec.h"

namespace {

// Holds pointers instead of finished strings, so the text is fetched at the time of use. The order
// is the order of the choices.
const TResString* const FileRecTimeModes[] = {&ulxfilerec::srectimerelative, &ulxfilerec::srectimedatetime,
                                              &ulxfilerec::srectimetime};

std::vector<TEERow> FileRecRows() {
  using R = TLXFileRec;
  using namespace ee_rows;
  using namespace ulxfilerec;
  std::vector<TEERow> Rows;
  Rows.push_back(ActiveTitle<R>(srectitel));
  Rows.push_back(Line());
  Rows.push_back(NameCheck<R>());
  Rows.push_back(Line());
  // With a count of 4, the input row below serves column 1 and the family shows columns 2, 3 and
  // 4; with a count of 1 no family row shows.
  Rows.push_back(IntField<R>(srecchqty, &R::GetChannelQty, &R::SetChannelQty)
                     .Keep(TEEFileRec::IdChannelQty)
                     .With(TEERule::Count<R>(&R::GetChannelQty, TEEFileRec::IdColumns, 0)));
  Rows.push_back(InputShown<R>());
  // "Eingang Spalte 2" .. "Eingang Spalte 10".
  Rows.push_back(Input<R>(&R::GetColumnSource, &R::SetColumnSource)
                     .Family(2, TLXFileRec::MaxColumns)
                     .Recaption(srecinputs)
                     .Tail(" %1")
                     .Keep(TEEFileRec::IdColumns));
  Rows.push_back(Line());
  Rows.push_back(Position<R>());
  Rows.push_back(Size<R>());
  Rows.push_back(Line());
  Rows.push_back(SaveFile<R>(srecfilename, &R::GetFile, &R::SetFile).Keep(TEEFileRec::IdFile));
  Rows.push_back(Line());
  Rows.push_back(Check<R>(srecnummerier, srecaufzeich, &R::GetOrdinal, &R::SetOrdinal));
  Rows.push_back(Check<R>(sreczeitstemp, srecaufzeich, &R::GetTimestamp, &R::SetTimestamp));
  // The braces span the array from begin to end, so a mode added to the array appears here without
  // a change.
  Rows.push_back(Choice<R>(srectimemode, {std::begin(FileRecTimeModes), std::end(FileRecTimeModes)}, &R::GetTimeMode,
                           &R::SetTimeMode)
                     .Keep(TEEFileRec::IdTimeMode));
  Rows.push_back(Line());
  Rows.push_back(Check<R>(srecfileaccess, srecbuffered, &R::GetWriteBuffered, &R::SetWriteBuffered));
  Rows.push_back(Line());
  Rows.push_back(Check<R>(srecfiletype, sreccsv, &R::GetCsvFile, &R::SetCsvFile));
  Rows.push_back(Line());
  Rows.push_back(Check<R>(sreconrun, srechide, &R::GetHideInRun, &R::SetHideInRun));
  Rows.push_back(Line());
  Rows.push_back(Description(320, srecdescr));
  Rows.push_back(Line());
  return Rows;
}

}  // namespace

TEEFileRec::TEEFileRec() : TEEPage("TEEFileRec", FileRecListing) { Rows = FileRecRows(); }

// Reads the captions anew on each call, so a list fetched before a language change should be
// fetched again.
QStringList TEEFileRec::TimeModeNames() {
  QStringList Names;
  for (const TResString* S : FileRecTimeModes) Names << S->Q();
  return Names;
}

TEEFileRec& EEFileRec() {
  static TEEFileRec Page;
  return Page;
}

void RegisterFileRecPage() { EELXControls.Register(&EEFileRec()); }

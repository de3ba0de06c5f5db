/*
 * Builds the tray icon's property page and keeps its tray-mode part in step with the icon. The
 * constructor fills Rows and hands its own pointer to the tray-mode row, whose rule calls
 * TrayModeChanged. That method reads the icon, then sets the box, the note and the click output
 * through the ids their rows were kept under, and finally arranges the listing again.
 */
#include "editing/pages/uEETrayIcon.h"

#include "editing/pages/uEEPageRows.h"
#include "editing/uEELXControls.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/kinds/trayicon/uLXTrayIcon.h"

namespace {

std::vector<TEERow> TrayIconPageRows(TEETrayIcon* Page) {
  using C = TLXTrayIcon;
  using namespace ee_rows;
  using namespace eetrayicon;
  const TEERule Redraws = TEERule::Of(TEERuleKind::Redraw);
  std::vector<TEERow> R;
  R.push_back(ActiveTitle<C>(straytitel));
  R.push_back(Line());
  R.push_back(NameCheck<C>());
  R.push_back(InputShown<C>());
  R.push_back(
      Output<C>(&C::GetOutSource, &C::SetOutSource).Keep(TEETrayIcon::IdClickOutput).Recaption(strayausgangklick));
  R.push_back(Line());
  // The lambda holds the page pointer, so the page has to outlive its rows; the static in
  // EETrayIcon sees to that.
  R.push_back(Check<C>(straytraymodus, slxaktiv, &C::GetTrayMode, &C::SetTrayMode)
                  .Keep(TEETrayIcon::IdTrayMode)
                  .With(TEERule::FacadeCall([Page](TFLObject* O) { Page->TrayModeChanged(O); }, true)));
  // Starts hidden; TrayModeChanged decides whether it shows.
  R.push_back(Description(TEETrayIcon::NoTrayHeight, straynotray).Keep(TEETrayIcon::IdNoTray).Hidden());
  R.push_back(Line());
  R.push_back(Position<C>());
  R.push_back(Size<C>().Keep(TEETrayIcon::IdSize));
  R.push_back(Line());
  R.push_back(PictureFile<C>(strayofflineiconfile, &C::GetOfflineIconFile, &C::SetOfflineIconFile).With(Redraws));
  R.push_back(Line());
  // The picture entries count from 0, so the last one in use lies below the count: 3 icons mean
  // indexes 0, 1 and 2.
  R.push_back(IntField<C>(strayiconqty, &C::GetPicQty, &C::SetPicQty)
                  .Keep(TEETrayIcon::IdIconQty)
                  .With(TEERule::CountBelow<C>(&C::GetPicQty, TEETrayIcon::IdIconFiles)));
  // A new page shows the one picture of a new icon.
  R.push_back(PictureFile<C>(strayiconfile, &C::GetIconFile, &C::SetIconFile)
                  .Family(0, TLXTrayIcon::MaxIcons - 1)
                  .Tail(" (=%1)")
                  .Keep(TEETrayIcon::IdIconFiles)
                  .HiddenBeyond(1)
                  .With(Redraws));
  R.push_back(Line());
  R.push_back(Description(260, straydescr));
  R.push_back(Line());
  return R;
}

}  // namespace

TEETrayIcon::TEETrayIcon() : TEEPage("TEETrayIcon", TrayIconListing) { Rows = TrayIconPageRows(this); }

void TEETrayIcon::TrayModeChanged(TFLObject* Object) {
  auto* Icon = dynamic_cast<TLXTrayIcon*>(Object);
  // An object of another kind leaves the page as it is.
  if (!Icon) return;
  // The box shows what the project asks for: a request kept where the
  // desktop has no notification area shows ticked, so that it can be undone.
  bool Asked = false;
  Icon->GetTrayMode(Asked);
  if (auto* Box = dynamic_cast<TEEEAuswahlFeld*>(KeptOne(IdTrayMode))) Box->Check->setChecked(Asked);
  // Both entries sit on the same page, so either one can supply the listing. Arranging waits until
  // both visibilities are set, and then runs once.
  TEEListing* Listing = nullptr;
  if (TEEEintrag* NoTray = NoTrayEntry()) {
    NoTray->setVisible(!TrayAvailable());
    Listing = NoTray->Listing;
  }
  // In tray mode a click brings the window back and sends nothing.
  if (TEEEintrag* Click = ClickOutputEntry()) {
    Click->setVisible(!Icon->TrayModeActive);
    Listing = Click->Listing;
  }
  if (Listing) Listing->ArrangeEntries();
}

TEETrayIcon& EETrayIcon() {
  static TEETrayIcon Page;
  return Page;
}

void RegisterTrayIconPage() { EELXControls.Register(&EETrayIcon()); }

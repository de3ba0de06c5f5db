#include "editing/pages/uEEPages.h"

#include "editing/uEELXControls.h"
#include "editing/uEEPage.h"
#include "instruments/base/uLXElementKinds.h"

// Each kind's page file offers Register<Id>Page (the kind table's Id).
#define LUMATRA_KIND(Class, Id, ...) void Register##Id##Page();
#include "instruments/kinds/uKindList.h"
#undef LUMATRA_KIND

void RegisterAllPages() {
#define LUMATRA_KIND(Class, Id, ...) Register##Id##Page();
#include "instruments/kinds/uKindList.h"
#undef LUMATRA_KIND
  // An instrument finds its page by its type name.
  EditListingHook = [](TLXElement* Element) -> TEEListing* {
    const TElementKindInfo* Kind = FindElementKind(Element->TypeName);
    TEEPage* Page = Kind ? EELXControls.Find(TEELXControls::PageName(*Kind)) : nullptr;
    return Page ? Page->Listing() : nullptr;
  };
}

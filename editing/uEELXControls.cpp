/*
 * Keeps a list of page builders it does not own and runs them in the kind table's order, whatever
 * order they registered in. A builder's name must equal PageName of its kind, or Registered and
 * BuildAll pass over it although Find still returns it.
 */
#include "editing/uEELXControls.h"

#include <algorithm>

#include "editing/uEEPage.h"
#include "editing/uEditMode.h"
#include "instruments/base/uLXElementKinds.h"

TEELXControls EELXControls;

const std::vector<std::string>& TEELXControls::BuilderOrder() {
  static const std::vector<std::string> Order = [] {
    std::vector<std::string> Names;
    // The lookup result is used at once, so each name in SchemaOrder must belong to a known kind.
    for (std::string_view TypeName : SchemaOrder) Names.push_back(PageName(*FindElementKind(TypeName)));
    return Names;
  }();
  return Order;
}

std::string TEELXControls::PageName(const TElementKindInfo& Kind) { return "TEE" + std::string(Kind.Id); }

void TEELXControls::Register(TEEPage* Page) {
  if (!Page) return;
  // Also drops the same builder registered before, so BuildAll does not run it twice.
  std::erase_if(FPages, [Page](TEEPage* P) { return P->Name == Page->Name; });
  FPages.push_back(Page);
}

void TEELXControls::Unregister(TEEPage* Page) { std::erase(FPages, Page); }

std::vector<TEEPage*> TEELXControls::Registered() const {
  std::vector<TEEPage*> InOrder;
  for (const std::string& Name : BuilderOrder())
    for (TEEPage* P : FPages)
      if (P->Name == Name) InOrder.push_back(P);
  return InOrder;
}

TEEPage* TEELXControls::Find(std::string_view Name) const {
  for (TEEPage* P : FPages)
    if (P->Name == Name) return P;
  return nullptr;
}

void TEELXControls::BuildAll() {
  for (TEEPage* P : Registered()) P->BuildPage();
}

void TEELXControls::RedrawSelection(TFLObject*) { TEditPanel::DrawSelection(); }

void TEELXControls::RedrawSelectionAndRefresh(TFLObject*) {
  TEditPanel::DrawSelection();
  TPropertyEditor::Refresh();
}

void TEELXControls::RefreshEditor(TFLObject*) { TPropertyEditor::Refresh(); }

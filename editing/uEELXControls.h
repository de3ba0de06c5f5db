#pragma once
#include <string>
#include <string_view>
#include <vector>

class TEEPage;
class TFLObject;
struct TElementKindInfo;

// The hub of the instruments' property pages: builds every registered page
// in the fixed kind order, and offers the callbacks that redraw the edit
// selection or reload the page. GUI thread only.
class TEELXControls {
 public:
  // The page builders in the order BuildAll runs them: the kind table's
  // row order, as SchemaOrder.
  static const std::vector<std::string>& BuilderOrder();
  // The name of a kind's page builder: "TEE" and the kind's Id.
  static std::string PageName(const TElementKindInfo& Kind);
  // A kind's page builder; the caller keeps it. Replaces one of that name.
  void Register(TEEPage* Page);
  void Unregister(TEEPage* Page);
  // The registered builders in build order.
  std::vector<TEEPage*> Registered() const;
  // The registered builder of that name, or null.
  TEEPage* Find(std::string_view Name) const;

  // Start-up creates the pages, a language switch re-captions them. Kinds
  // without a builder are skipped.
  void BuildAll();

  // Entry callbacks; each ignores the object it receives.
  void RedrawSelection(TFLObject* Object);
  void RedrawSelectionAndRefresh(TFLObject* Object);
  void RefreshEditor(TFLObject* Object);

 private:
  std::vector<TEEPage*> FPages;
};

extern TEELXControls EELXControls;

#pragma once
#include <cstddef>
#include <vector>

class QWidget;
class TLXElement;

// What the elements need of the sheets that hold them. The sheets fill it
// at start-up; without a host, elements have no parent and belong to no
// sheet, and edit mode counts as off.
class TElementHost {
 public:
  virtual ~TElementHost() = default;
  // Where an element made with this owner is placed.
  virtual QWidget* ElementParent(QWidget* AOwner) = 0;
  // A new element joins the active sheet's list.
  virtual void Adopt(TLXElement* Element) = 0;
  // An element being freed leaves its sheet's list.
  virtual void Release(TLXElement* Element) = 0;
  // The sheets in tab order and each one's elements in creation order; a
  // walk goes by index, since a step may add elements.
  virtual size_t SheetCount() const = 0;
  virtual std::vector<TLXElement*>& SheetElements(size_t Sheet) = 0;
  virtual bool IsOnActiveSheet(const TLXElement* Element) const = 0;
  virtual bool EditModeActive() const = 0;
  // The sheet a kind's ElemCreate places a new instrument on.
  virtual QWidget* ActiveSheetOwner() const { return nullptr; }
};

// Set by the sheets at start-up; null in tests that have no sheets.
extern TElementHost* ElementHost;

// Calls F for every element of every sheet, in sheet order. Elements added
// to a list during the walk are visited too.
template <class Fn>
void ForEachSheetElement(Fn&& F) {
  if (!ElementHost) return;
  for (size_t S = 0; S < ElementHost->SheetCount(); ++S) {
    auto& List = ElementHost->SheetElements(S);
    for (size_t I = 0; I < List.size(); ++I) F(List[I]);
  }
}

#pragma once
// The window the instruments live in during their tests: real scrolled
// sheets in tab order, one of them active, edit mode as a switch, and the
// run sheet's two posted events delivered the way the run sheet does. It
// fills the elements' host interface, so these tests need no shell.
#include <QEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/uFileLoader.h"
#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementBasis.h"
#include "instruments/base/uRunSheetEvents.h"

// One sheet: its scrolled area holds the elements; the list holds them in
// creation order, sub-elements included.
class THostSheet : public QScrollArea, public TFLObject {
 public:
  explicit THostSheet(QWidget* Parent) : QScrollArea(Parent), FClient(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setWidget(FClient);
    setWidgetResizable(true);
    hide();
  }
  ~THostSheet() override { ClearElements(); }

  QWidget* Client() const { return FClient; }

  // Frees the top-level elements from the last; each takes its
  // sub-elements along, and every freed element leaves the list.
  void ClearElements() {
    for (;;) {
      const auto Top = std::find_if(ElementList.rbegin(), ElementList.rend(), [](auto* E) { return !E->IsNested; });
      if (Top == ElementList.rend()) break;
      const size_t Before = ElementList.size();
      (*Top)->Free();
      if (ElementList.size() == Before) break;
    }
    ElementList.clear();
  }

  void GetName(std::string& S) const { S = Name; }
  void SetName(const std::string& S) { Name = S; }

  std::vector<TLXElement*> ElementList;
  std::string Name;

 private:
  QWidget* FClient;
};

class TTestHost : public QWidget, public TElementHost {
 public:
  static constexpr std::string_view SheetSection = "LXSHEET";

  // One sheet, active; the host becomes the elements' host and the target
  // of the posted events.
  TTestHost() {
    resize(640, 480);
    // The run sheet's font, which the elements inherit.
    QFont F = font();
    F.setPixelSize(15);
    setFont(F);
    Active = AddSheet();
    Active->show();
    ElementHost = this;
    SetRunSheetEventTarget(this);
    Current = this;
  }
  ~TTestHost() override {
    while (!Sheets.empty()) delete Sheets.back();  // each takes itself off the list
    if (Current == this) Current = nullptr;
    if (ElementHost == this) ElementHost = nullptr;
    SetRunSheetEventTarget(nullptr);
  }

  // The host the test runs with, or null.
  static inline TTestHost* Current = nullptr;

  // A new sheet at the end of the tabs, hidden.
  THostSheet* AddSheet() {
    auto* Sheet = new THostSheet(this);
    Sheet->setGeometry(rect());
    Sheet->Name = "Blatt " + std::to_string(Sheets.size() + 1);
    Sheets.push_back(Sheet);
    QObject::connect(Sheet, &QObject::destroyed, this, [this, Sheet] {
      std::erase(Sheets, Sheet);
      if (Active == Sheet) Active = nullptr;
    });
    return Sheet;
  }

  // Shows sheet Index and makes it the active one.
  void SelectSheet(size_t Index) {
    if (Index >= Sheets.size() || Sheets[Index] == Active) return;
    if (Active) Active->hide();
    Active = Sheets[Index];
    Active->show();
  }

  // Index of the first sheet holding Element; -1 when none does.
  int SheetOf(const TLXElement* Element) const {
    for (size_t I = 0; I < Sheets.size(); ++I)
      if (std::ranges::find(Sheets[I]->ElementList, Element) != Sheets[I]->ElementList.end()) return int(I);
    return -1;
  }

  // The "LXSHEET" section: the first one loaded takes the active sheet
  // while FirstSheetFree holds, every other one a new sheet made active.
  void RegisterFileSet() {
    TFLSet::Create(SheetSection, [this] { return static_cast<TFLObject*>(NextLoadSheet()); });
    TFLEString::Create("name")->Bind<THostSheet>(&THostSheet::GetName, &THostSheet::SetName);
  }

  // The "LXSHEET" section, and the project saver writes these sheets.
  void RegisterProjectFile();

  // The sheets and their elements in file order, for the project saver.
  std::vector<TFLSavedSheet> SavedSheets() const {
    TFLSet* Set = TFileLoad::SetNamed(SheetSection);
    std::vector<TFLSavedSheet> Saved;
    for (THostSheet* Sheet : Sheets) {
      TFLSavedSheet S{TFLSavedItem{Sheet, Set, false}, {}};
      for (TLXElement* E : Sheet->ElementList) S.Elements.push_back(TFLSavedItem{E, E->LXFileLoadSet, E->IsNested});
      Saved.push_back(std::move(S));
    }
    return Saved;
  }

  THostSheet* NextLoadSheet() {
    if (!FirstSheetFree) {
      AddSheet();
      SelectSheet(Sheets.size() - 1);
    }
    FirstSheetFree = false;
    return Active;
  }

  // What the elements ask of their host.
  QWidget* ElementParent(QWidget* AOwner) override {
    auto* Sheet = dynamic_cast<THostSheet*>(AOwner);
    return Sheet ? Sheet->Client() : AOwner;
  }
  QWidget* ActiveSheetOwner() const override { return Active; }
  void Adopt(TLXElement* Element) override {
    if (Active) Active->ElementList.push_back(Element);
  }
  void Release(TLXElement* Element) override {
    const int Index = SheetOf(Element);
    if (Index >= 0) std::erase(Sheets[size_t(Index)]->ElementList, Element);
  }
  size_t SheetCount() const override { return Sheets.size(); }
  std::vector<TLXElement*>& SheetElements(size_t Sheet) override { return Sheets[Sheet]->ElementList; }
  bool IsOnActiveSheet(const TLXElement* Element) const override {
    const int Index = SheetOf(Element);
    return Index >= 0 && Sheets[size_t(Index)] == Active;
  }
  bool EditModeActive() const override { return EditMode; }

  std::vector<THostSheet*> Sheets;
  THostSheet* Active = nullptr;
  bool EditMode = false;
  bool FirstSheetFree = false;

 protected:
  bool event(QEvent* Event) override {
    if (Event->type() == LM_SENDANIM) {
      DeliverSendAnim(*static_cast<const TElementEvent*>(Event));
      return true;
    }
    if (Event->type() == LM_ASYNCTRIGGER) {
      DeliverAsyncTrigger(*static_cast<const TElementEvent*>(Event));
      return true;
    }
    return QWidget::event(Event);
  }
  void resizeEvent(QResizeEvent* Event) override {
    QWidget::resizeEvent(Event);
    for (THostSheet* Sheet : Sheets) Sheet->setGeometry(rect());
  }
};

// The host of the running test.
inline TTestHost* TestHost() { return TTestHost::Current; }

inline void TTestHost::RegisterProjectFile() {
  RegisterFileSet();
  // Through TestHost(): the hook may outlive this host.
  TFileLoad::Hooks.ProjectContent = [] {
    TProjectContent C;
    if (TestHost()) C.Sheets = TestHost()->SavedSheets();
    return C;
  };
}

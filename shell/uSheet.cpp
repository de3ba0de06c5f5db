/*
 * Keeps the list of sheets, switches between them and links them with the elements, the tab bar
 * and the project file. A sheet's position in SheetList is also its tab index, so adding, moving
 * and deleting must keep both in step. Elements reach the sheets through one host object and join
 * whichever sheet is active when they are adopted. Each sheet scrolls a client area that follows
 * the extent of its elements. On loading, the first sheet takes over the start-up sheet, and later
 * ones add tabs.
 */
#include "shell/uSheet.h"

#include <QEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <algorithm>

#include "editing/uEditMode.h"
#include "editing/uPropertyEditor.h"
#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementBasis.h"
#include "shell/uRunSheet.h"
#include "shell/uSheetTabs.h"
#include "webvisu/uLCLGUIServer.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uShowWhole.h"

std::vector<TSheet*> SheetList;
TSheet* ActiveSheet = nullptr;
// Set by CreateFirstSheet and used up by NextLoadSheet: while true, the start-up sheet has not yet
// been taken by a load.
bool FirstSheetFree = false;

namespace {

// The sheets as the elements see them.
class TSheetElementHost final : public TElementHost {
 public:
  QWidget* ElementParent(QWidget* AOwner) override { return TSheet::ElementParent(AOwner); }
  QWidget* ActiveSheetOwner() const override { return ActiveSheet; }
  void Adopt(TLXElement* Element) override {
    if (ActiveSheet) ActiveSheet->ElementList.push_back(Element);
  }
  void Release(TLXElement* Element) override {
    for (TSheet* Sheet : SheetList) {
      auto& List = Sheet->ElementList;
      // Searched from the end, so the newest elements are found fastest. A reverse iterator's base
      // points one past its element: in A, B, C with It on B, It.base() is C and
      // std::next(It).base() is B, the one to erase.
      const auto It = std::find(List.rbegin(), List.rend(), Element);
      if (It != List.rend()) {
        List.erase(std::next(It).base());
        return;
      }
    }
  }
  size_t SheetCount() const override { return SheetList.size(); }
  // Sheet is not checked, so it must be below SheetCount().
  std::vector<TLXElement*>& SheetElements(size_t Sheet) override { return SheetList[Sheet]->ElementList; }
  bool IsOnActiveSheet(const TLXElement* Element) const override {
    const int Index = TSheet::SheetOfElement(Element);
    return Index >= 0 && SheetList[size_t(Index)] == ActiveSheet;
  }
  bool EditModeActive() const override { return EditMode.Active; }
};

TSheetElementHost SheetElementHost;

inline constexpr std::string_view sKeyName = "name";
inline constexpr std::string_view sKeyPicFile = "picFile";
inline constexpr std::string_view sKeyPicMode = "picMode";
inline constexpr std::string_view sKeyPicWidth = "picWidth";
inline constexpr std::string_view sKeyPicHeight = "picHeight";
inline constexpr std::string_view sKeyBckColor = "bckColor";

// The scrolled area of a sheet: paints the background and grows with the
// elements, so the scroll area can reach every one of them. Growing is
// worked out from the element that moved; only an element that may have
// held the extent and went, shrank or moved away has every element counted
// again, once, when the event loop comes round.
class TSheetClient : public QWidget {
 public:
  explicit TSheetClient(TSheet* Owner) : FSheet(Owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter P(this);
    PaintSheetBackground(P, *FSheet->Background, rect());
  }

  bool event(QEvent* E) override {
    if (E->type() == QEvent::ChildAdded) {
      QObject* Child = static_cast<QChildEvent*>(E)->child();
      // Still being built: whether it is an element shows only later.
      if (Child->isWidgetType()) Child->installEventFilter(this);
    } else if (E->type() == QEvent::ChildRemoved) {
      // The child may be in the middle of its destruction, with its type and bounds no longer
      // readable, so the extent is recounted without asking whether it held it.
      RecountLater();
    }
    return QWidget::event(E);
  }

  bool eventFilter(QObject* Watched, QEvent* E) override {
    const auto* W = qobject_cast<TLXElement*>(Watched);
    if (!W) return QWidget::eventFilter(Watched, E);
    switch (E->type()) {
      case QEvent::Move:
        // The widget already has its new position here, so the old bounds come from oldPos.
        // QRect's right() is x + width - 1, hence the + 1 in Held: an element at x 200, 100 wide,
        // reaches 300 and holds an extent of 300. Moved left, it needs a recount, because Grow can
        // only enlarge.
        if (Held(QRect(static_cast<QMoveEvent*>(E)->oldPos(), W->size()))) RecountLater();
        Grow(W);
        break;
      case QEvent::Resize:
        if (Held(QRect(W->pos(), static_cast<QResizeEvent*>(E)->oldSize()))) RecountLater();
        Grow(W);
        break;
      case QEvent::Show: Grow(W); break;
      case QEvent::Hide:
        if (Held(W->geometry())) RecountLater();
        break;
      default: break;
    }
    return QWidget::eventFilter(Watched, E);
  }

 private:
  // Whether an element with bounds R may be what holds the extent.
  bool Held(const QRect& R) const { return R.right() + 1 >= FRight || R.bottom() + 1 >= FBottom; }

  void Grow(const QWidget* W) {
    if (W->isHidden()) return;
    SetExtent(std::max(FRight, W->geometry().right() + 1), std::max(FBottom, W->geometry().bottom() + 1));
  }

  void SetExtent(int Right, int Bottom) {
    if (Right == FRight && Bottom == FBottom) return;
    FRight = Right;
    FBottom = Bottom;
    // The scroll area fits this widget to the viewport but not below its minimum size, so the
    // minimum is what makes the scroll bars appear.
    setMinimumSize(Right, Bottom);
  }

  void RecountLater() {
    // Many removals in a row queue a single recount. With this as context, Qt drops the queued
    // call if the client is destroyed first.
    if (FRecountDue) return;
    FRecountDue = true;
    QMetaObject::invokeMethod(
        this, [this] { Recount(); }, Qt::QueuedConnection);
  }

  void Recount() {
    FRecountDue = false;
    int Right = 0, Bottom = 0;
    // Only the elements count; an overlay that covers the area must not
    // hold it at its own size.
    for (QObject* Child : children()) {
      const auto* W = qobject_cast<TLXElement*>(Child);
      if (!W || W->isHidden()) continue;
      Right = std::max(Right, W->geometry().right() + 1);
      Bottom = std::max(Bottom, W->geometry().bottom() + 1);
    }
    SetExtent(Right, Bottom);
  }

  TSheet* FSheet;
  int FRight = 0;
  int FBottom = 0;
  bool FRecountDue = false;
};

int IndexOfSheet(const TSheet* Sheet) {
  // From the end: a loading project names the sheet it just added.
  const auto It = std::find(SheetList.rbegin(), SheetList.rend(), Sheet);
  // The distance to rend counts from the front, starting at 1: for the middle one of three sheets
  // it is 2, which gives index 1.
  return It == SheetList.rend() ? -1 : int(SheetList.rend() - It) - 1;
}

void TellActiveColor() {
  if (ActiveSheet && SheetTabs) SheetTabs->SetActiveColor(ActiveSheet->Background->Color);
}

}  // namespace

TSheet::TSheet(QWidget* AOwner) : QScrollArea(AOwner) {
  setFrameShape(QFrame::NoFrame);
  // An explicit hide keeps a new sheet from appearing when its parent is shown.
  hide();
  // Made first, because the client and the edit panel both read it when painting.
  Background = std::make_unique<TSheetBckgnd>();
  Background->Sheet = this;
  FClient = new TSheetClient(this);
  setWidget(FClient);
  setWidgetResizable(true);
  EditPanel = new TEditPanel(this, FClient,
                             [this](QPainter& P, const QRect& Area) { PaintSheetBackground(P, *Background, Area); });
  SheetList.push_back(this);
  ElementHost = &SheetElementHost;
}

TSheet::~TSheet() {
  // Must come before the sheet leaves SheetList, since Release looks for an element only in listed
  // sheets.
  ClearElements();
  std::erase(SheetList, this);
  if (ActiveSheet == this) ActiveSheet = nullptr;
}

QWidget* TSheet::ElementParent(QWidget* AOwner) {
  if (auto* Sheet = qobject_cast<TSheet*>(AOwner)) return Sheet->Client();
  return AOwner;
}

void TSheet::ClearElements() {
  // Sub-elements go with the instrument that owns them.
  std::vector<QPointer<TLXElement>> TopLevel;
  // Freeing an element may change ElementList and may destroy others on it, so the top-level ones
  // are first collected, newest first, in QPointers that turn null when their target goes.
  for (auto It = ElementList.rbegin(); It != ElementList.rend(); ++It)
    if (!(*It)->IsNested) TopLevel.emplace_back(*It);
  for (const QPointer<TLXElement>& E : TopLevel)
    if (E) E->Free();
  ElementList.clear();
}

TSheet* TSheet::MakeSheet() {
  auto* Sheet = new TSheet(RunSheet);
  if (RunSheet) Sheet->setGeometry(0, 0, RunSheet->width(), RunSheet->height() - TRunSheet::TabBarHeight);
  return Sheet;
}

void TSheet::CreateFirstSheet() {
  TSheet* Sheet = MakeSheet();
  Sheet->show();
  ActiveSheet = Sheet;
  FirstSheetFree = true;
}

void TSheet::SheetNew(QObject*) { MakeSheet(); }

void TSheet::SheetChange(QObject*) {
  TPropertyEditor::Clear();
  TEditPanel::ClearSelection();
  const int Index = SelectedTab();
  if (Index < 0 || Index >= int(SheetList.size())) return;
  TSheet* Next = SheetList[size_t(Index)];
  if (ActiveSheet && ActiveSheet != Next) ActiveSheet->hide();
  ActiveSheet = Next;
  ShowWhole(ActiveSheet);
  ActiveSheet->EditPanel->RefreshComps();
  TellActiveColor();
  if (GUIServer) GUIServer->ActiveSheetChanged();
}

void TSheet::SheetDelete(QObject*, int Index) {
  if (Index < 0 || Index >= int(SheetList.size())) return;
  TSheet* Sheet = SheetList[size_t(Index)];
  Sheet->ClearElements();
  // Deleting the active sheet leaves ActiveSheet null until another sheet is selected.
  delete Sheet;
}

void TSheet::SheetMove(QObject*, int FromIndex, int ToIndex) {
  const int Count = int(SheetList.size());
  if (FromIndex < 0 || FromIndex >= Count || ToIndex < 0 || ToIndex >= Count) return;
  TSheet* Sheet = SheetList[size_t(FromIndex)];
  SheetList.erase(SheetList.begin() + FromIndex);
  // ToIndex is the final position, so the erase needs no correction: moving A from 0 to 2 in A, B,
  // C, D leaves B, C, D and then gives B, C, A, D.
  SheetList.insert(SheetList.begin() + ToIndex, Sheet);
}

void TSheet::EnterEditMode() {
  for (TSheet* Sheet : SheetList) {
    EditMode.SetActive(true);
    Sheet->EditPanel->RefreshComps();
  }
  // Taking the focus may fail while the window is not shown; that is fine.
  if (ActiveSheet) ActiveSheet->setFocus();
  TellActiveColor();
}

void TSheet::LeaveEditMode() {
  EditMode.SetActive(false);
  TellActiveColor();
}

void TSheet::EditPanelToFront() {
  if (ActiveSheet && ActiveSheet->EditPanel) ActiveSheet->EditPanel->raise();
}

// Without a tab bar this gives -1, which SheetChange rejects.
int TSheet::SelectedTab() { return SheetTabs ? int(SheetTabs->TabIndex) : -1; }

void TSheet::AddTab() {
  if (SheetTabs) SheetTabs->AddTab();
}

void TSheet::SelectTab(int Index) {
  if (SheetTabs) SheetTabs->SelectTab(Index);
}

void TSheet::LanguageChangedAll() {
  for (TSheet* Sheet : SheetList)
    for (TLXElement* E : Sheet->ElementList) {
      E->LanguageChanged();
      // The charts' texts change with the language, also while connected.
      E->NotifyUpdateHook();
    }
}

int TSheet::SheetOfElement(const TLXElement* Element) {
  for (size_t I = 0; I < SheetList.size(); ++I) {
    const auto& List = SheetList[I]->ElementList;
    if (std::find(List.begin(), List.end(), Element) != List.end()) return int(I);
  }
  return -1;
}

int TSheet::TotalElementCount() {
  int Count = 0;
  for (TSheet* Sheet : SheetList) Count += int(Sheet->ElementList.size());
  return Count;
}

TSheet* TSheet::NextLoadSheet() {
  // The start-up sheet is handed out once; later calls add a tab and take the last sheet. Without
  // a tab bar, AddTab and SelectTab do nothing, so the last existing sheet is returned again.
  if (FirstSheetFree) {
    FirstSheetFree = false;
    return ActiveSheet;
  }
  AddTab();
  SelectTab(int(SheetList.size()) - 1);
  ActiveSheet = SheetList.empty() ? nullptr : SheetList.back();
  return ActiveSheet;
}

void TSheet::RegisterFileSet() {
  TFLSet::Create(SectionName, [] { return static_cast<TFLObject*>(NextLoadSheet()); });
  TFLEString::Create(sKeyName)->Bind<TSheet>(&TSheet::GetName, &TSheet::SetName);
  TFLEString::Create(sKeyPicFile)->Bind<TSheet>(&TSheet::GetPicFile, &TSheet::SetPicFile);
  TFLEEnum* Mode = TFLEEnum::Create(sKeyPicMode);
  Mode->Names = {"stretch", "fixWidth", "fixHeight", "orig"};
  Mode->Bind<TSheet>(&TSheet::GetPicMode, &TSheet::SetPicMode);
  TFLEInteger::Create(sKeyPicWidth)->Bind<TSheet>(&TSheet::GetPicWidth, &TSheet::SetPicWidth);
  TFLEInteger::Create(sKeyPicHeight)->Bind<TSheet>(&TSheet::GetPicHeight, &TSheet::SetPicHeight);
  TFLEColor::Create(sKeyBckColor)->Bind<TSheet>(&TSheet::GetBckColor, &TSheet::SetBckColor);
}

std::vector<TFLSavedSheet> TSheet::SavedSheets() {
  TFLSet* Set = TFileLoad::SetNamed(SectionName);
  std::vector<TFLSavedSheet> Sheets;
  for (TSheet* Sheet : SheetList) {
    TFLSavedSheet Saved;
    Saved.Sheet = TFLSavedItem{Sheet, Set, false};
    // Nested elements are listed too, marked as such, whereas ClearElements leaves them to their
    // owners. The items refer to live objects, so the result must be used before sheets or
    // elements are deleted.
    for (TLXElement* E : Sheet->ElementList) Saved.Elements.push_back(TFLSavedItem{E, E->LXFileLoadSet, E->IsNested});
    Sheets.push_back(std::move(Saved));
  }
  return Sheets;
}

void TSheet::GetName(std::string& S) const {
  const int Index = IndexOfSheet(this);
  // The name is not stored in the sheet: the tab caption holds it, and without a tab bar a dash
  // stands in.
  S = SheetTabs ? SheetTabs->GetTabCaption(Index).toStdString() : std::string("-");
}

void TSheet::SetName(const std::string& S) {
  if (SheetTabs) SheetTabs->SetTabCaption(IndexOfSheet(this), QString::fromStdString(S));
}

void TSheet::SetBckColor(const TColor& C) {
  Background->SetColor(C);
  Background->SetColorAndTab(C);
}

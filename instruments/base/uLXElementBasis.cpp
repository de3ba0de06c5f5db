/*
 * Carries what the instruments have in common: their life, values, properties and the passes over
 * whole sheets. SetValue and SetText only store and mark an element; RefreshDisplays later draws
 * the marked ones from DisplayList, which BuildDisplayList fills at a compile. Posted work names
 * an element by its serial, which FindBySerial turns back into a pointer while the element lives.
 * An element must leave the channel store before its memory goes, so Free detaches first and
 * deletes second. Property setters end in NotifyChanged where edit mode and browsers have
 * something new to show.
 */
#include "instruments/base/uLXElementBasis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "core/uCloseRequest.h"
#include "core/uTerminal.h"
#include "instruments/base/uAnim.h"
#include "instruments/base/uElementHost.h"
#include "instruments/base/uRunSheetEvents.h"
#include "widgets/uGuiDispatcher.h"

TElementHost* ElementHost = nullptr;
TEditListingHook EditListingHook;
TElementCreatedHook ElementCreatedHook;
TElementChangedHook ElementChangedHook = nullptr;
TElementUpdateHook ElementUpdateHook;
std::vector<TLXElement*> DisplayList;
bool ShowCompileStateOption = true;
bool CompileStatesShown = false;

namespace {

// Serials are not handed out twice, unlike addresses, so a late event cannot hit a new element
// that took the place of a deleted one. None is 0.
std::atomic<uint64_t> NextSerial{1};
// Bumped whenever an element leaves DisplayList, so a pass over a copy of the
// list knows when it has to look again.
uint64_t DisplayListChanges = 0;

// The living elements by serial; posted events find their element here.
struct TElementRegistry {
  // Guards Map, which other threads may search while the GUI thread adds or removes elements.
  std::mutex Lock;
  std::unordered_map<uint64_t, TLXElement*> Map;
};

// A local static is built on first use, so it is ready even for an element made before this file's
// globals.
TElementRegistry& Registry() {
  static TElementRegistry R;
  return R;
}

// Count is kept beside the vector and must follow each change of it; duplicates of Item go too.
void RemoveAll(TPtrList& List, const void* Item) {
  auto& Items = List.Items;
  Items.erase(std::remove(Items.begin(), Items.end(), Item), Items.end());
  List.Count = int(Items.size());
}

QWidget* HostParent(QWidget* AOwner) { return ElementHost ? ElementHost->ElementParent(AOwner) : AOwner; }

}  // namespace

// ---------------------------------------------------------------- life

TLXElement::TLXElement(QWidget* AOwner) : QWidget(HostParent(AOwner)), Serial(NextSerial.fetch_add(1)) {
  if (ElementHost) ElementHost->Adopt(this);
  {
    std::lock_guard<std::mutex> Guard(Registry().Lock);
    Registry().Map.emplace(Serial, this);
  }
  QPalette Pal = palette();
  Pal.setColor(QPalette::Window, Qt::white);
  setPalette(Pal);
  setAutoFillBackground(true);
  setGeometry(0, 0, 0, 0);
  Frame = new TShape(this);
  Frame->setGeometry(rect());
  Frame->SetBrushColor(clWhite);
  Frame->SetPenColor(FrameColor);
  Frame->SetPenWidth(FrameWidth);
  if (parentWidget()) show();
}

// An element deleted without Free, such as a child that Qt deletes, still leaves the channel store
// here. FDetached spares the others a second walk over the channels.
TLXElement::~TLXElement() {
  if (!FDetached) DetachFromStore();
  {
    std::lock_guard<std::mutex> Guard(Registry().Lock);
    Registry().Map.erase(Serial);
  }
  // Sheets are emptied from their last element: searched from the end.
  if (const auto It = std::find(DisplayList.rbegin(), DisplayList.rend(), this); It != DisplayList.rend()) {
    // base() of a reverse iterator points one place behind its element, hence the next: for the
    // last of three, rbegin() gives base 3 and its successor 2, the index to erase.
    DisplayList.erase(std::next(It).base());
    ++DisplayListChanges;
  }
  if (ElementHost) ElementHost->Release(this);
  delete EditComp.data();
}

// Detaching comes first, while the derived object is still whole. Inside the base destructor the
// derived part is already gone, and a delivery would reach a half-destroyed element.
void TLXElement::Free() {
  DetachFromStore();
  delete this;
}

void TLXElement::DetachFromStore() {
  std::vector<TLXElement*> Parts{this};
  // findChildren searches at all depths, so nested elements leave the store in the same pass and
  // their own destructors need not walk the channels again.
  for (TLXElement* Sub : findChildren<TLXElement*>()) Parts.push_back(Sub);
  if (Terminal) {
    // Under the value lock: a delivering thread is either done with these
    // elements or will not find them any more.
    std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
    for (TKanal& K : Terminal->Kanal) {
      for (TLXElement* E : Parts) {
        RemoveAll(K.Receivers, E);
        RemoveAll(K.Senders, E);
      }
    }
  }
  for (TLXElement* E : Parts) E->FDetached = true;
}

// The lock covers the lookup alone. The pointer can be relied on only in the GUI thread, where
// elements are deleted; other threads should pass the serial on.
TLXElement* TLXElement::FindBySerial(uint64_t Serial) {
  std::lock_guard<std::mutex> Guard(Registry().Lock);
  const auto It = Registry().Map.find(Serial);
  return It == Registry().Map.end() ? nullptr : It->second;
}

void TLXElement::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  Frame->setGeometry(rect());
  if (FPanelResizeInstalled) PanelResize(this);
}

void TLXElement::AcquireEditComp() {
  if (ElementCreatedHook) EditComp = ElementCreatedHook(this);
}

TLXElement* TLXElement::CloneInto(TLXElement* Copy) {
  if (!Copy) return nullptr;
  if (LXFileLoadSet) LXFileLoadSet->ValueCopy(Copy, this);
  // Comes after ValueCopy, so the copy ends in the corner whatever position was copied.
  Copy->move(0, 0);
  Copy->NotifyChanged();
  return Copy;
}

// ---------------------------------------------------------------- virtual operations

void TLXElement::SetValue(double AValue) {
  // The value goes in before the mark: whoever sees DisplayPending set also finds the new value.
  // Nothing is drawn here, since a delivering thread may be the caller.
  Value.store(AValue);
  ValueIsNumeric.store(true);
  DisplayPending.store(true);
}

void TLXElement::SetText(const std::string& AText) {
  StoreText(AText);
  ValueIsNumeric.store(false);
  DisplayPending.store(true);
}

void TLXElement::UpdateDisplay() {
  // Cleared before the drawing, so a value that arrives meanwhile sets the mark again and is drawn
  // in the next pass.
  DisplayPending.store(false);
  // Marked before the override draws: the page is rendered later on this
  // same thread, so it shows what the override drew.
  NotifyUpdateHook();
}

// Draws at once instead of waiting for the next RefreshDisplays.
void TLXElement::ResetToInitial() {
  SetValue(InitialValue);
  UpdateDisplay();
}

void TLXElement::BeforeCompile() {}
void TLXElement::StreamStart() {}
void TLXElement::StreamStop() {}
void TLXElement::UpdateCaption() {}
void TLXElement::DefinitionChanged() {}
void TLXElement::PanelResize(QObject*) {}
TLXElement* TLXElement::Clone() { return nullptr; }
TEEListing* TLXElement::GetEditListing() { return EditListingHook ? EditListingHook(this) : nullptr; }
void TLXElement::LanguageChanged() {}
void TLXElement::AsyncTrigger(int32_t) {}

void TLXElement::ShowCompileState() {
  if (IsNested) return;
  // Disabled outranks the rest: a disabled element with a valid definition still gets the neutral
  // frame. An empty definition is neutral too, so the invalid colour is left for text that failed
  // to compile.
  TColor Color = clCompileInvalid;
  if (Disabled)
    Color = clElementFrame;
  else if (DefValid)
    Color = clCompileValid;
  else if (DefEmpty)
    Color = clElementFrame;
  Frame->SetPenColor(Color);
}

void TLXElement::HideCompileState() {
  if (IsNested) return;
  // ShowCompileState changed only the pen, so FrameColor still holds the element's own colour.
  Frame->SetPenColor(FrameColor);
}

// ---------------------------------------------------------------- element operations

void TLXElement::NotifyChanged() {
  if (ElementChangedHook) ElementChangedHook(EditComp.data(), this);
  // What edit mode shows anew, a browser shows anew too.
  NotifyUpdateHook();
}

bool TLXElement::PostAsyncTrigger(int32_t Param) { return PostToRunSheet(LM_ASYNCTRIGGER, Serial, Param); }

std::string TLXElement::GetText() {
  // Returns a copy made under the lock, because another thread may replace the text at any moment.
  std::lock_guard<std::mutex> Guard(TextLock);
  return FText;
}

void TLXElement::StoreText(const std::string& S) {
  std::lock_guard<std::mutex> Guard(TextLock);
  FText = S;
}

void TLXElement::NotifyUpdateHook() {
  if (Terminal && Terminal->Connected.load() && ElementUpdateHook) ElementUpdateHook(WebPage);
}

// ---------------------------------------------------------------- accessors

void TLXElement::SetPositionX(const int& X) {
  // A position beyond the limit is ignored altogether, while one that is too small is moved to
  // MinPlacedPosition. FGivenX then keeps the smaller number that was asked for; for larger
  // positions it is just MinPlacedPosition.
  if (X > MaxElementExtent) return;
  FGivenX = std::min(X, MinPlacedPosition);
  move(std::max(X, MinPlacedPosition), y());
}

void TLXElement::SetPositionY(const int& Y) {
  if (Y > MaxElementExtent) return;
  FGivenY = std::min(Y, MinPlacedPosition);
  move(x(), std::max(Y, MinPlacedPosition));
}

void TLXElement::SetSizeX(const int& W) {
  // Too large is ignored, negative counts as 0: -5 on an element 30 wide resizes it to 0.
  if (W > MaxElementExtent) return;
  const int NewW = std::max(W, 0);
  if (NewW == width()) return;
  resize(NewW, height());
}

void TLXElement::SetSizeY(const int& H) {
  if (H > MaxElementExtent) return;
  const int NewH = std::max(H, 0);
  if (NewH == height()) return;
  resize(width(), NewH);
}

void TLXElement::SetDenom(const std::string& S) {
  Denom = CutText(S, MaxDenomLength);
  UpdateCaption();
  NotifyChanged();
}

void TLXElement::SetSource(const std::string& S) {
  // Only the text changes here; CompileAndInit is what turns it into tokens and code.
  Source = CutText(S, MaxSourceLength);
  DefinitionChanged();
  NotifyChanged();
}

void TLXElement::SetBckGndColor(const TColor& C) {
  Frame->SetBrushColor(C);
  NotifyChanged();
}

void TLXElement::SetFrameColor(const TColor& C) {
  FrameColor = C;
  Frame->SetPenColor(C);
  NotifyChanged();
}

void TLXElement::SetFrameWidth(const int& W) {
  // Negative widths are allowed down to -MaxFrameWidth.
  FrameWidth = std::clamp(W, -MaxFrameWidth, MaxFrameWidth);
  Frame->SetPenWidth(FrameWidth);
  PanelResize(this);
  NotifyChanged();
}

void TLXElement::SetInitialValue(const double& V) {
  InitialValue = V;
  // Bypasses SetValue, so neither DisplayPending nor ValueIsNumeric changes.
  Value.store(V);
}

void TLXElement::GetInitVal(int& V) const {
  // A value beyond the integer range gives the nearest end of it.
  const double R = std::nearbyint(InitialValue);
  // NaN is tested first because it fails both comparisons below and would reach the cast, which is
  // undefined for it. In the default rounding mode halves go to the even neighbour: 2.5 gives 2
  // and 3.5 gives 4.
  if (std::isnan(R))
    V = 0;
  else if (R >= double(std::numeric_limits<int>::max()))
    V = std::numeric_limits<int>::max();
  else if (R <= double(std::numeric_limits<int>::min()))
    V = std::numeric_limits<int>::min();
  else
    V = int(R);
}

void TLXElement::SetInitVal(const int& V) {
  InitialValue = V;
  Value.store(V);
}

// ---------------------------------------------------------------- class-level operations

void TLXElement::ClassInit() {
  // Counted even though nothing is deleted, so a RefreshDisplays pass under way stops trusting its
  // copy.
  ++DisplayListChanges;
  DisplayList.clear();
  ShowCompileStateOption = true;
}

void TLXElement::BuildDisplayList() {
  ++DisplayListChanges;
  DisplayList.clear();
  ForEachSheetElement([](TLXElement* E) {
    if (E->IsDisplay) DisplayList.push_back(E);
  });
}

void TLXElement::RefreshDisplays() {
  // A copy: a redraw may delete elements or rebuild the list; once the list
  // changed, an element is drawn only while it is still listed.
  const std::vector<TLXElement*> List = DisplayList;
  const uint64_t Changes = DisplayListChanges;
  for (TLXElement* E : List) {
    // Compares addresses without following them, so a deleted element in the copy does no harm.
    // With A, B, C listed and B deleted while A is drawn, the counter differs, B is not found and
    // is skipped, and C is found and drawn. While the counter stands still, the search is saved.
    if (Changes != DisplayListChanges && std::find(DisplayList.begin(), DisplayList.end(), E) == DisplayList.end())
      continue;
    if (E->DisplayPending.load()) E->UpdateDisplay();
  }
}

void TLXElement::StartStreams() {
  ForEachSheetElement([](TLXElement* E) {
    // A stream may ask about its file and wait; once the program is to end
    // meanwhile, the streams after it stay stopped.
    if (!E->Disabled && E->IsStream && !TCloseRequest::Asked()) {
      E->StreamStart();
      // A stream may change the look as it starts (a first value, a file
      // that cannot be opened).
      E->NotifyUpdateHook();
    }
  });
}

void TLXElement::StopStreams() {
  ForEachSheetElement([](TLXElement* E) {
    // Unlike the start, this does not ask about a close request: streams must stop when the
    // program ends as well.
    if (!E->Disabled && E->IsStream) E->StreamStop();
  });
}

void TLXElement::ShowCompileStates() {
  if (!ShowCompileStateOption) return;
  if (Terminal && Terminal->Connected.load()) return;
  if (ElementHost && ElementHost->EditModeActive()) return;
  CompileStatesShown = true;
  ForEachSheetElement([](TLXElement* E) { E->ShowCompileState(); });
  SetHiddenElementsVisible(true);
}

void TLXElement::HideCompileStates() {
  if (!CompileStatesShown) return;
  CompileStatesShown = false;
  ForEachSheetElement([](TLXElement* E) { E->HideCompileState(); });
  SetHiddenElementsVisible(false);
}

void TLXElement::RebuildEditors() {
  if (RebuildEditorsHook) RebuildEditorsHook();
}

void SetHiddenElementsVisible(bool Visible) {
  ForEachSheetElement([Visible](TLXElement* E) {
    // Nested elements are left out here, as they are in ShowCompileState.
    if (!E->IsNested && (E->HideInRun || E->Disabled)) E->setVisible(Visible);
  });
}

// ---------------------------------------------------------------- TLXAnimElement

TLXAnimElement::TLXAnimElement(QWidget* AOwner) : TLXElement(AOwner) {}

void TLXAnimElement::Flash(int32_t FlashKind) {
  // The new object is not kept: it is a child of this element and deletes itself after its last
  // tick. From another thread only a request is posted, since widgets belong to the GUI thread.
  if (OnGuiThread())
    new TAnim(this, width(), TAnim::BarHeight, FlashKind);
  else
    TAnim::Post(this, FlashKind);
}

bool TLXAnimElement::CanSend() {
  // The connection is tested before the definition, so an invalid element flashes akNotSent while
  // disconnected and akInvalid only once connected. A true result flashes nothing; ShowSendAnim
  // shows how the send went.
  if (!Terminal || !Terminal->Connected.load()) {
    if (ShowAnim.load()) Flash(akNotSent);
    return false;
  }
  if (!DefValid) {
    if (ShowAnim.load()) Flash(akInvalid);
    return false;
  }
  return true;
}

void TLXAnimElement::ShowSendAnim(bool Ok) {
  if (!ShowAnim.load()) return;
  Flash(Ok ? akSent : akNotSent);
}

// ---------------------------------------------------------------- TAttachedLXElement

void TAttachedLXElement::SetValue(double AValue) {
  // The base stores first, so the callback already finds the new value in the element. It runs in
  // the caller's thread, which for a delivery holds the value lock.
  TLXElement::SetValue(AValue);
  if (OnValue) OnValue(this);
}

void TAttachedLXElement::SetText(const std::string& AText) {
  TLXElement::SetText(AText);
  if (OnText) OnText(this);
}

void TAttachedLXElement::ResetToInitial() {
  // The base calls SetValue virtually, so OnValue fires before OnReset.
  TLXElement::ResetToInitial();
  if (OnReset) OnReset(this);
}

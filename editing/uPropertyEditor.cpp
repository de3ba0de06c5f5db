/*
 * Shows the properties of one object in a side panel and carries values between its controls and
 * the object. A page is a listing, a scroll box whose entries attach themselves to the listing in
 * build as they are constructed. Showing a page stores any pending edit, makes the object current
 * and loads the entries from it; text fields commit on Enter, on losing the focus, or when the
 * panel closes. Sub pages lie over their parent page and share one bar with a Back button. The
 * state is global to the editor, and Init has to set the panel before pages are built, because
 * they take their parents from it.
 */
#include "editing/uPropertyEditor.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "core/uIndexedPropertyIndex.h"
#include "core/uTextScan.h"
#include "instruments/base/uLXElementBasis.h"
#include "widgets/uBuiltinImages.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uFontDialog.h"

// Slots count from 1; RegisterListing increments before it stores, so index 0 stays null and the
// array has one place more than ListingSlots.
std::array<TEEListing*, ListingSlots + 1> ListingRegistry{};
int ListingCount = 0;
TEEListing* CurrentListing = nullptr;
// Can become null during almost any callback, because ObjectGone resets it; the loading loops
// therefore ask again before each entry.
TEditedObject CurrentElement;
// New entries take this listing as their owner, so a page's entries must be created before the
// next listing is constructed.
TEEListing* ListingInBuild = nullptr;
// The y position for the next new entry, starting from 0 with each listing.
int NextEntryTop = 0;
bool ReuseMode = false;
// Index into CurrentListing's entries of the one NextEntry hands out next.
int ReusePosition = 0;
// The sub page lying on top, which the Back button closes; null while only the main page shows.
TEESubListing* OpenSubListing = nullptr;
// One bar serves all sub pages; the first of them to be built with a panel creates it.
QPointer<TFramePanel> BackBar;
QPointer<TRibbonButton> BackButton;
QPointer<QWidget> EditorPanel;

namespace {

constexpr int EEFontPixels = 12;

// What BeginEntries saved for EndEntries.
TEEListing* SavedListing = nullptr;
// Saves a single level only, so BeginEntries and EndEntries pairs must not be nested.
int SavedPosition = 0;

// The palette colour alone is not enough: a plain child widget paints its background only with
// auto fill switched on.
void SetBackground(QWidget* W, TColor Color) {
  QPalette Pal = W->palette();
  Pal.setColor(QPalette::Window, TColorToQColor(Color));
  W->setPalette(Pal);
  W->setAutoFillBackground(true);
}

// The standard dialogs.
class TQtDialogs final : public TEEDialogProvider {
 public:
  bool PickColor(QWidget* Parent, TColor& Color) override {
    const QColor Chosen = QColorDialog::getColor(TColorToQColor(Color), Parent);
    // Cancelling yields an invalid colour; Color then keeps its value and the caller is told that
    // nothing was chosen.
    if (!Chosen.isValid()) return false;
    Color = QColorToTColor(Chosen);
    return true;
  }
  bool PickFont(QWidget* Parent, TFLFont& Font, const QFont& Drawn) override {
    return ExecFontDialog(Parent, Font, Drawn);
  }
  bool PickFile(QWidget* Parent, const TEEFileDialog& D, QString& FileName) override {
    QFileDialog Dialog(Parent, D.Title, D.InitialDir);
    Dialog.setAcceptMode(D.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    Dialog.setFileMode(D.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // "name|patterns|" pairs become "name (patterns)".
    const QStringList Parts = D.Filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // "Images|*.png;*.jpg|All|*.*|" becomes "Images (*.png *.jpg)" and "All (*.*)". The empty part
    // after the last bar is skipped, and a name left without patterns is dropped.
    QStringList Filters;
    for (qsizetype I = 0; I + 1 < Parts.size(); I += 2)
      Filters << Parts[I] + QStringLiteral(" (") + QString(Parts[I + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                     QLatin1Char(')');
    if (!Filters.isEmpty()) Dialog.setNameFilters(Filters);
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return false;
    FileName = Dialog.selectedFiles().front();
    return true;
  }
};

TQtDialogs QtDialogs;
// Null selects the standard dialogs. A provider set here is not owned and must outlive its use.
TEEDialogProvider* Dialogs = nullptr;

// An edited object that goes takes the editor down with it, unstored.
void ObjectGone(TFLObject* Object) {
  // The hook can report objects that are not being edited; those are ignored. The pointer is only
  // compared, never followed.
  if (!Object || Object != CurrentElement.Get()) return;
  CurrentElement = nullptr;
  if (!EditorPanel || EditorPanel->isHidden()) return;
  // The field losing the focus finds no object to store into.
  QWidget* Focus = EditorPanel->window()->focusWidget();
  if (Focus && EditorPanel->isAncestorOf(Focus)) Focus->clearFocus();
  EditorPanel->hide();
}

// Keeps the scroll boxes and the back bar fitted to the panel.
class TPanelKeeper : public QObject {
 public:
  explicit TPanelKeeper(QWidget* Panel) : QObject(Panel) { Panel->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == EditorPanel && Event->type() == QEvent::Resize) {
      // The listings are found here because each takes the window as its QObject parent. Hidden
      // pages are fitted as well, so they have the right size when shown.
      for (QObject* O : EditorPanel->window()->children())
        if (auto* L = qobject_cast<TEEListing*>(O)) L->Place();
    }
    return false;
  }
};

// A wheel over a control without the focus is refused, so that the
// application hands it on to the parents, up to the page's scroll box: a
// user scrolling the page changes no value that passes under the pointer.
class TWheelGuard : public QObject {
 public:
  explicit TWheelGuard(QWidget* Control) : QObject(Control) { Control->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::Wheel || static_cast<QWidget*>(Watched)->hasFocus()) return false;
    Event->ignore();
    return true;
  }
};

// Refits a listing when its view changes size (the scroll bar comes or goes).
class TViewKeeper : public QObject {
 public:
  TViewKeeper(QWidget* View, TEEListing* Listing) : QObject(View), FListing(Listing) { View->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Resize) FListing->FitContent();
    return false;
  }

 private:
  TEEListing* FListing;
};

}  // namespace

TEEDialogProvider& EEDialogs() { return Dialogs ? *Dialogs : QtDialogs; }
void SetEEDialogs(TEEDialogProvider* Provider) { Dialogs = Provider; }

QString EECaption(const QString& Text, size_t Length) {
  return QString::fromStdString(CutText(Text.toStdString(), Length));
}

// ---------------------------------------------------------------- TPropertyEditor

void TPropertyEditor::Init(QWidget* Panel) {
  // Listings from an earlier run are only forgotten here, not deleted.
  ListingRegistry.fill(nullptr);
  ListingCount = 0;
  CurrentListing = nullptr;
  CurrentElement = nullptr;
  ListingInBuild = nullptr;
  NextEntryTop = 0;
  ReuseMode = false;
  ReusePosition = 0;
  OpenSubListing = nullptr;
  SavedListing = nullptr;
  SavedPosition = 0;
  EditorPanel = Panel;
  if (Panel) new TPanelKeeper(Panel);
  // Installed last, after the state that ObjectGone reads has been reset.
  FLObjectGoneHook.store(&ObjectGone, std::memory_order_release);
}

void TPropertyEditor::Done() {
  // Removed first, so that objects going away during the teardown no longer reach the panel.
  FLObjectGoneHook.store(nullptr, std::memory_order_release);
  CurrentElement = nullptr;
  CurrentListing = nullptr;
  ListingInBuild = nullptr;
  OpenSubListing = nullptr;
  SavedListing = nullptr;
  ListingRegistry.fill(nullptr);
  ListingCount = 0;
  ReuseMode = false;
  ReusePosition = 0;
  EditorPanel = nullptr;
  OnPlaced = nullptr;
}

void TPropertyEditor::RegisterListing(TEEListing* Listing) {
  // The program registers far fewer; more find no slot but still build.
  if (ListingCount < ListingSlots) ListingRegistry[size_t(++ListingCount)] = Listing;
  CurrentListing = Listing;
}

void TPropertyEditor::ShowListing(TEEListing* Listing, TFLObject* Object) {
  if (!Listing || !EditorPanel) return;
  // A value still being typed belongs to the object it was typed for.
  if (!EditorPanel->isHidden()) CommitFocusedField();
  PlacePanel(Object);
  EditorPanel->show();
  // Only after the commit above, which still had to store into the previous object.
  CurrentElement = Object;
  // HideAll works on the sub pages of CurrentListing, so it has to run once before the switch for
  // the old page and once after it for the new one.
  if (CurrentListing && CurrentListing != Listing) {
    CurrentListing->ScrollBox->hide();
    TEESubListing::HideAll();
  }
  CurrentListing = Listing;
  TEESubListing::HideAll();
  for (TEEEintrag* E : Listing->Entries) {
    // Loading an entry can run callbacks, and the object may be gone after any of them.
    if (!CurrentElement.Get()) break;
    E->LoadFromElement(CurrentElement);
  }
  Listing->ScrollBox->show();
}

void TPropertyEditor::PlacePanel(TFLObject* Object) {
  if (!EditorPanel) return;
  QWidget* Window = EditorPanel->parentWidget() ? EditorPanel->parentWidget() : EditorPanel->window();
  const int ClientWidth = Window->width();
  const auto* Element = dynamic_cast<const TLXElement*>(Object);
  // The panel normally sits at the right and moves left only if it would cover the instrument
  // there but not at the left. If the panel were 300 wide in a window of 1000, an instrument from
  // 650 to 750 would send it left; one from 200 to 750 would be covered on either side, so it
  // stays right. Objects that are no instruments also get the right side.
  const bool AtLeft =
      Element && Element->x() > EEPanelWidth && Element->x() + Element->width() > ClientWidth - EEPanelWidth;
  EditorPanel->setGeometry(AtLeft ? 0 : ClientWidth - EEPanelWidth, EditorPanel->y(), EEPanelWidth,
                           EditorPanel->height());
  if (OnPlaced) OnPlaced(AtLeft);
}

void TPropertyEditor::CommitFocusedField() {
  if (!EditorPanel) return;
  // The window's own focus widget is asked for, as it is remembered even while the window is
  // inactive. The ancestor test leaves alone fields that lie outside the panel.
  auto* Field = qobject_cast<TCommitLineEdit*>(EditorPanel->window()->focusWidget());
  if (Field && EditorPanel->isAncestorOf(Field)) Field->CommitIfEdited();
}

void TPropertyEditor::Clear() {
  if (!EditorPanel || EditorPanel->isHidden()) return;
  // Not left to the focus change: an inactive window gets no focus events.
  CommitFocusedField();
  // The commit runs callbacks, and these may have taken the panel away.
  if (!EditorPanel) return;
  QWidget* Focus = EditorPanel->window()->focusWidget();
  // The field's focus handler runs now but stores nothing twice, since the commit has already
  // reset its edited mark.
  if (Focus && EditorPanel->isAncestorOf(Focus)) Focus->clearFocus();
  EditorPanel->hide();
}

// Reloads the main page's entries; those of an open sub page are not touched.
void TPropertyEditor::Refresh() {
  if (!EditorPanel || EditorPanel->isHidden() || !CurrentListing) return;
  for (TEEEintrag* E : CurrentListing->Entries) {
    if (!CurrentElement.Get()) return;
    E->LoadFromElement(CurrentElement);
  }
}

void TPropertyEditor::ArrangeEntries() {
  if (CurrentListing) CurrentListing->ArrangeEntries();
}

void TPropertyEditor::LangUpdate() {
  if (BackButton) BackButton->SetCaption(upropertyeditor::seeback.Q());
}

// ---------------------------------------------------------------- TEEListing

TEEListing::TEEListing() : TEEListing(false) {
  // Only main pages get here. Sub pages use the other constructor, which neither registers them
  // nor changes CurrentListing.
  ListingInBuild = this;
  NextEntryTop = 0;
  RegisterListing(this);
}

// The flag's value is not used; it only selects the constructor that builds the widgets and does
// nothing more.
TEEListing::TEEListing(bool) : QObject(EditorPanel ? EditorPanel->window() : nullptr) { Build(); }

TEEListing::~TEEListing() {
  // The entries and the scroll box belong to the main window and go with it.
  for (TEEListing*& L : ListingRegistry)
    if (L == this) L = nullptr;
  if (CurrentListing == this) CurrentListing = nullptr;
  if (ListingInBuild == this) ListingInBuild = nullptr;
  if (SavedListing == this) SavedListing = nullptr;
  if (OpenSubListing == this) OpenSubListing = nullptr;
}

void TEEListing::Build() {
  ScrollBox = new QScrollArea(EditorPanel);
  ScrollBox->setFrameShape(QFrame::NoFrame);
  ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollBox->setFocusPolicy(Qt::NoFocus);
  // FitContent sets the size of Content itself; a resizable scroll area would override it.
  ScrollBox->setWidgetResizable(false);
  SetBackground(ScrollBox, EEListingColor);
  SetBackground(ScrollBox->viewport(), EEListingColor);
  Content = new QWidget;
  SetBackground(Content, EEListingColor);
  // The entries' positions are laid out for a small font.
  QFont F = Content->font();
  // Set on Content before any entry exists; the entries and their controls inherit it as children.
  F.setPixelSize(EEFontPixels);
  Content->setFont(F);
  Content->resize(EEEntryWidth, 0);
  ScrollBox->setWidget(Content);
  ScrollBox->hide();
  new TViewKeeper(ScrollBox->viewport(), this);
  Place();
}

void TEEListing::Place() {
  if (EditorPanel) ScrollBox->setGeometry(EditorPanel->rect());
  FitContent();
}

// Makes Content as high as the lowest edge of a shown entry, which gives the scroll range.
// isHidden looks at the entry's own state, so the result is also right while the whole page is
// hidden. An entry that fills the listing takes the size of the view instead of keeping its own.
void TEEListing::FitContent() {
  const QSize View = ScrollBox->viewport()->size();
  int Bottom = 0;
  for (TEEEintrag* E : Entries) {
    if (E->FillsListing) {
      E->setGeometry(0, 0, View.width(), View.height());
      Bottom = std::max(Bottom, View.height());
      continue;
    }
    if (!E->isHidden()) Bottom = std::max(Bottom, E->y() + E->height());
  }
  Content->resize(std::max(EEEntryWidth, View.width()), Bottom);
}

// Prepares a repeated run of a page builder, in which existing entries are handed out by position
// instead of being created anew.
void TEEListing::BeginRebuild(TEEListing* Listing) {
  ReusePosition = 0;
  ReuseMode = true;
  CurrentListing = Listing;
}

TEEEintrag* TEEListing::NextEntry() {
  // Advances even when null is returned for a position past the end; ReuseMismatch therefore
  // reports ReusePosition - 1.
  const int Position = ReusePosition++;
  if (!CurrentListing || Position < 0 || size_t(Position) >= CurrentListing->Entries.size()) return nullptr;
  return CurrentListing->Entries[size_t(Position)];
}

// Closes the gaps left by hidden entries: with heights 30, 30 and 50 and the second one hidden,
// the third moves up to 30. To be called after entries were shown, hidden or changed in height.
void TEEListing::ArrangeEntries() {
  int Top = 0;
  for (TEEEintrag* E : Entries) {
    if (E->isHidden() || E->FillsListing) continue;
    E->move(0, Top);
    Top += E->height();
  }
  FitContent();
}

void TEEListing::SetEntriesEnabled(bool Enabled) {
  // The first two entries keep their state, so they stay usable while the rest is switched off. An
  // entry marked StaysDisabled is not switched on by this.
  for (size_t I = 2; I < Entries.size(); ++I) Entries[I]->setEnabled(Enabled && !Entries[I]->StaysDisabled);
}

// ---------------------------------------------------------------- TEESubListing

TEESubListing::TEESubListing(TEEListing* AParentListing, TEEListing* ABackTarget)
    : TEEListing(true), ParentListing(AParentListing), BackTarget(ABackTarget) {
  // The parent's list is what HideAll and BackClick search, so a sub page without a parent is not
  // found by either.
  if (ParentListing) ParentListing->SubListings.push_back(this);
  if (!BackBar && EditorPanel) {
    BackBar = new TFramePanel(EditorPanel);
    BackBar->SetColor(EEBackBarColor);
    BackBar->hide();
    BackButton = new TRibbonButton(BackBar);
    BackButton->setGeometry(5, 5, 100, 30);
    BackButton->SetCaption(upropertyeditor::seeback.Q());
    BackButton->SetPicture(BuiltinImage(QStringLiteral("ArrowLeft")));
    BackButton->PicTop = 3;
    BackButton->OnClick = [] { TEESubListing::BackClick(); };
  }
  // Build has already placed the box as for a full page; this second pass leaves room for the back
  // bar, which may not have existed until now.
  Place();
  ListingInBuild = this;
  NextEntryTop = 0;
}

TEESubListing::~TEESubListing() = default;

void TEESubListing::Place() {
  if (EditorPanel) {
    const int W = EditorPanel->width(), H = EditorPanel->height();
    // Box and bar overlap by one pixel. If the panel were 500 high and the bar 40, the box would
    // get 461 and the bar would run from 460 to 500. A panel lower than the bar gives a box of
    // height 0, not a negative one.
    ScrollBox->setGeometry(0, 0, W, std::max(H - (EEBackBarHeight - 1), 0));
    if (BackBar) BackBar->setGeometry(0, ScrollBox->height() - 1, W, EEBackBarHeight);
  }
  FitContent();
}

void TEESubListing::Show() {
  // The item the opening entry chose, before a commit can change it.
  OpenedIndex = IndexedPropertyIndex;
  // Before the entries load, so that they show values which already include the pending edit.
  TPropertyEditor::CommitFocusedField();
  for (TEEEintrag* E : Entries) {
    if (!CurrentElement.Get()) return;
    E->LoadFromElement(CurrentElement);
  }
  ScrollBox->show();
  // The page below stays visible underneath, and BackClick relies on that. The bar is raised after
  // the box because the two overlap.
  ScrollBox->raise();
  if (BackBar) {
    BackBar->show();
    BackBar->raise();
  }
  // Takes the keyboard away from the covered page's fields.
  if (BackButton) BackButton->setFocus(Qt::OtherFocusReason);
  OpenSubListing = this;
}

void TEESubListing::HideAll() {
  if (!CurrentListing || CurrentListing->SubListings.empty()) return;
  for (TEESubListing* S : CurrentListing->SubListings) {
    S->ScrollBox->hide();
    if (OpenSubListing == S) OpenSubListing = nullptr;
  }
  if (BackBar) BackBar->hide();
}

// Points the reuse position at this sub page while its entries are built again; EndEntries then
// continues on the outer page where it stopped.
void TEESubListing::BeginEntries() {
  SavedListing = CurrentListing;
  SavedPosition = ReusePosition;
  CurrentListing = this;
  ReusePosition = 0;
}

void TEESubListing::EndEntries() {
  CurrentListing = SavedListing;
  ReusePosition = SavedPosition;
}

void TEESubListing::BackClick() {
  TEESubListing* Open = OpenSubListing;
  if (!Open) return;
  // While the sub page is still open and its field still has the focus.
  TPropertyEditor::CommitFocusedField();
  Open->ScrollBox->hide();
  // The way back leads to another sub page only if BackTarget is one of the parent's. Otherwise
  // the main page comes next and the bar goes too. BackTarget is merely compared, not followed.
  TEESubListing* Below = nullptr;
  if (Open->ParentListing)
    for (TEESubListing* S : Open->ParentListing->SubListings)
      if (S == Open->BackTarget) Below = S;
  if (Below) {
    OpenSubListing = Below;
  } else {
    if (BackBar) BackBar->hide();
    OpenSubListing = nullptr;
  }
  // The main page may show values that were changed on the sub page.
  TPropertyEditor::Refresh();
}

// ---------------------------------------------------------------- TCommitLineEdit

TCommitLineEdit::TCommitLineEdit(QWidget* Parent) : QLineEdit(Parent) {
  // textEdited is emitted for the user's typing but not for setText, so loading a value does not
  // count as an edit.
  connect(this, &QLineEdit::textEdited, this, [this] { FEdited = true; });
}

// Discards whatever was typed but not committed. The cursor goes to the start so that a long text
// shows its beginning.
void TCommitLineEdit::Load(const QString& Text) {
  setText(Text);
  setCursorPosition(0);
  FEdited = false;
}

void TCommitLineEdit::CommitIfEdited() {
  if (FEdited) Commit();
}

void TCommitLineEdit::Commit() {
  // Reset before the callback: if that moves the focus, focusOutEvent finds nothing pending and
  // does not store a second time.
  FEdited = false;
  if (OnCommit) OnCommit();
}

void TCommitLineEdit::keyPressEvent(QKeyEvent* Event) {
  const int Key = Event->key();
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    // Enter commits even an unchanged text, unlike losing the focus.
    Commit();
    Event->accept();
    return;
  }
  QLineEdit::keyPressEvent(Event);
  // Editing and moving keys stay in the field; nothing behind it sees them.
  switch (Key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Delete:
    case Qt::Key_Backspace: Event->accept(); break;
    default: break;
  }
}

void TCommitLineEdit::focusOutEvent(QFocusEvent* Event) {
  QLineEdit::focusOutEvent(Event);
  // A window that goes inactive or a popup keeps the edit pending.
  const Qt::FocusReason Reason = Event->reason();
  if (Reason == Qt::ActiveWindowFocusReason || Reason == Qt::PopupFocusReason) return;
  CommitIfEdited();
}

// ---------------------------------------------------------------- TEESwatch

TEESwatch::TEESwatch(QWidget* Parent) : TShape(Parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
  setCursor(Qt::PointingHandCursor);
}

void TEESwatch::mouseReleaseEvent(QMouseEvent* Event) {
  // The release must lie inside the swatch, so a press can be called off by dragging away. The
  // event is accepted either way and does not reach the entry behind.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick) OnClick();
  Event->accept();
}

// ---------------------------------------------------------------- TEEEintrag

TEEEintrag::TEEEintrag() : QWidget(ListingInBuild ? ListingInBuild->Content : nullptr), Listing(ListingInBuild) {
  if (Listing) Listing->Entries.push_back(this);
  setGeometry(0, NextEntryTop, EEEntryWidth, EEEntryHeight);
  // Reserves the standard height; entries of other heights are stacked properly by ArrangeEntries.
  NextEntryTop += EEEntryHeight;
  // Has to precede FitContent: a child widget counts as hidden until it is shown, and hidden
  // entries add no height.
  show();
  if (Listing) Listing->FitContent();
}

void TEEEintrag::LoadFromElement(TFLObject*) {}

void TEEEintrag::SetAccessorIndex() {
  if (UsesIndex) IndexedPropertyIndex = uint32_t(AccessorIndex);
}

// Sets the global index that indexed properties are read and written through. An entry's own index
// goes first if asked for; otherwise an entry on a sub page restores the item the page was opened
// for, say 4, even if another entry has changed the index since. In other cases the index stays as
// it is.
void TEEEintrag::SelectIndex(bool AppliesAccessorIndex) {
  if (AppliesAccessorIndex && UsesIndex) {
    IndexedPropertyIndex = uint32_t(AccessorIndex);
    return;
  }
  if (auto* Sub = dynamic_cast<TEESubListing*>(Listing)) IndexedPropertyIndex = Sub->OpenedIndex;
}

void TEEEintrag::Loaded(TFLObject* Object) {
  if (OnLoaded) OnLoaded(Object);
}

void TEEEintrag::Changed(TFLObject* Object) {
  // Storing the value may have ended the edit or the object, so the pointer is compared with the
  // current object before it is followed.
  if (!Object || Object != CurrentElement.Get()) return;
  if (auto* Element = dynamic_cast<TLXElement*>(Object); Element && Element->EditComp && ElementChangedHook)
    ElementChangedHook(Element->EditComp, Element);
  // The snapshot refresh may have ended the edit.
  if (Object != CurrentElement.Get()) return;
  if (OnChanged) OnChanged(Object);
}

// Running the same callback on load and on change keeps dependent entries right from the moment
// the page opens. The copy must come before the move, which empties Callback.
void TEEEintrag::SetOnChange(TEECallback Callback) {
  OnLoaded = Callback;
  OnChanged = std::move(Callback);
}

void TEEEintrag::SetColor(TColor Color) {
  FColor = Color;
  SetBackground(this, Color);
}

void TEEEintrag::WheelOnlyWithFocus(QWidget* Entry) {
  // Covers only the controls that exist now, so an entry calls this after creating them.
  for (QWidget* W : Entry->findChildren<QWidget*>()) {
    // A scroll bar only scrolls; it changes no value.
    const bool Valued = qobject_cast<QComboBox*>(W) || qobject_cast<QAbstractSpinBox*>(W) ||
                        (qobject_cast<QAbstractSlider*>(W) && !qobject_cast<QScrollBar*>(W));
    if (!Valued) continue;
    // Clicked or tabbed into, not turned into by the wheel.
    W->setFocusPolicy(Qt::StrongFocus);
    new TWheelGuard(W);
  }
}

// Ends the program: going on would tie a control to the wrong property.
void TEEEintrag::ReuseMismatch(const char* Kind) {
  // The page builder added other entries than on its first run.
  qFatal("property page rebuilt out of order: entry %d of the listing is no %s", ReusePosition - 1, Kind);
}

// Bounds are in the entry's coordinates, here and in the helpers below; the entry owns what they
// create.
QLabel* TEEEintrag::MakeLabel(QRect Bounds, const QString& Text) {
  auto* L = new QLabel(Text, this);
  L->setGeometry(Bounds);
  return L;
}

TCommitLineEdit* TEEEintrag::MakeField(QRect Bounds) {
  auto* F = new TCommitLineEdit(this);
  F->setGeometry(Bounds);
  return F;
}

TRibbonButton* TEEEintrag::MakeArrow(QRect Bounds) {
  auto* B = new TRibbonButton(this);
  B->setGeometry(Bounds);
  B->SetPicture(BuiltinImage(QStringLiteral("ArrowRight")));
  B->PicLeft = 3;
  B->PicTop = 2;
  return B;
}

// A click does nothing until the caller sets OnClick.
TEESwatch* TEEEintrag::MakeSwatch(QRect Bounds) {
  auto* S = new TEESwatch(this);
  S->setGeometry(Bounds);
  S->SetBrushColor(EESwatchColor);
  S->SetPenColor(EESwatchFrame);
  return S;
}

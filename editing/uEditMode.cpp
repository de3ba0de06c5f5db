/*
 * Lets the instruments of a sheet be edited through still pictures of them. An overlay covers the
 * sheet's scrolled area and holds one snapshot widget per instrument, so the mouse meets the
 * snapshots and not the live controls. A press fills the shared selection, a move shifts only the
 * snapshots, and the release writes their geometry back to the instruments; the key handler
 * nudges, copies, pastes and deletes through the same selection. Pictures are taken late: a change
 * only marks a snapshot stale, and the picture follows just before the window paints, or at the
 * latest when the snapshot paints itself.
 */
#include "editing/uEditMode.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "editing/uChannelTable.h"
#include "editing/uCopyPaste.h"
#include "editing/uPropertyEditor.h"
#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementBasis.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uShowWhole.h"

TEditMode EditMode;

int SelectionCount = 0;
// Runs parallel to SelectionFrames: one index means a snapshot and its frame. These are plain
// pointers, which stay valid because a snapshot's destructor calls Deselect.
std::array<TEditComp*, MaxSelection> SelectedComps{};
// Guarded, as a frame is a child of an overlay and can be deleted together with it.
std::array<QPointer<QWidget>, MaxSelection> SelectionFrames{};
bool LeftPressed = false;
bool RightPressed = false;
// Latches: once a press has become a drag it stays one until the next press, even if the pointer
// returns to within the threshold.
bool DragMoved = false;
QPoint DragStart;
QPoint DragDelta;
// Set by a right click on a snapshot and used later by the menu's actions. It reads as null if the
// snapshot goes while the menu is open.
QPointer<TEditComp> LastClickedComp;

namespace {

constexpr int GridStep = 20;
// Must be a multiple of GridStep: the paint loops visit only multiples of GridStep and test those
// for a major line.
constexpr int GridMajorStep = 100;
constexpr TColor GridColor = 0xC0C0C0;
constexpr TColor GridMajorColor = 0x808080;
// The grid for arrow keys and for dragging with Ctrl, finer than the painted one.
constexpr int NudgeStep = 10;

// These are compared with the hook's Key value. The arrow and Delete codes are Windows virtual-key
// codes, which differ from the Qt::Key values, so a caller must translate first.
constexpr uint16_t KeyC = 67;
constexpr uint16_t KeyV = 86;
constexpr uint16_t KeyLeft = 37;
constexpr uint16_t KeyUp = 38;
constexpr uint16_t KeyRight = 39;
constexpr uint16_t KeyDown = 40;
constexpr uint16_t KeyDelete = 46;

// In order of creation; OfSheet relies on this when it searches from the end. Being a local
// static, the list exists from its first use on, whatever the order of static initialisation.
std::vector<TEditPanel*>& Panels() {
  static std::vector<TEditPanel*> List;
  return List;
}

// The overlay found last; a project that loads asks for the same one for
// each of its instruments.
TEditPanel* LastFound = nullptr;

// Before a window paints, the overlays take the pictures it will show. One
// watcher for all overlays: a filter per overlay would make every event of
// the window pass one filter for each sheet.
class TWindowWatch : public QObject {
 public:
  using QObject::QObject;

  // Can be called at each show: a window already listed is left as it is. Entries of destroyed
  // windows are cleared out when a new window is added.
  void Watch(QWidget* Window) {
    for (const QPointer<QWidget>& W : FWindows)
      if (W == Window) return;
    std::erase_if(FWindows, [](const QPointer<QWidget>& W) { return W.isNull(); });
    FWindows.emplace_back(Window);
    Window->installEventFilter(this);
  }

 protected:
  // UpdateRequest is the event on which Qt repaints a window, and a filter sees it first, so the
  // pictures are ready before painting starts. Overlays of other windows are asked too; one with
  // nothing due returns at once.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::UpdateRequest)
      for (TEditPanel* P : Panels()) P->TakeDuePictures();
    return QObject::eventFilter(Watched, Event);
  }

 private:
  std::vector<QPointer<QWidget>> FWindows;
};

// It goes with the application.
TWindowWatch& WindowWatch() {
  // Guarded, because the application object deletes its child; a later call under a new
  // application then makes a new watcher.
  static QPointer<TWindowWatch> Watch;
  if (!Watch) Watch = new TWindowWatch(QCoreApplication::instance());
  return *Watch;
}

QWidget* ActiveSheetWidget() { return ActiveSheetOwner(); }

void HideChannelTable() {
  if (ChannelTable) ChannelTable->Hide();
}

void FocusActiveSheet() {
  if (QWidget* Sheet = ActiveSheetWidget()) Sheet->setFocus(Qt::OtherFocusReason);
}

// Without an active sheet the point stays global. A drag distance comes out right as long as both
// of its ends were converted the same way.
QPoint InActiveSheet(QPoint Global) {
  QWidget* Sheet = ActiveSheetWidget();
  return Sheet ? Sheet->mapFromGlobal(Global) : Global;
}

// Limits a dragged position on both sides: -30 becomes 0 and 9500 becomes 9000.
int ClampPosition(int V) { return std::clamp(V, 0, MaxEditPosition); }

// The element list of the sheet holding Element, or null.
std::vector<TLXElement*>* ListHolding(const TLXElement* Element) {
  // Serves as a test whether an element still lies on some sheet, and as the way to its list for
  // restacking. Elements are compared by address and not dereferenced.
  if (!ElementHost || !Element) return nullptr;
  for (size_t S = 0; S < ElementHost->SheetCount(); ++S) {
    auto& List = ElementHost->SheetElements(S);
    if (std::find(List.begin(), List.end(), Element) != List.end()) return &List;
  }
  return nullptr;
}

// A selection frame: only its band shows, and a press on the band does
// nothing (it neither selects nor clears).
class TSelectionFrame : public QWidget {
 public:
  explicit TSelectionFrame(QWidget* Parent) : QWidget(Parent) {
    setAutoFillBackground(true);
    QPalette Pal = palette();
    Pal.setColor(QPalette::Window, TColorToQColor(SelectionFrameColor));
    setPalette(Pal);
  }

  // Comp and the frame need parents with the same origin, as the position is taken over directly.
  // A snapshot at (50, 40) sized 100 x 60 gets a frame at (47, 37) sized 106 x 66.
  void PlaceAround(const QWidget* Comp) {
    setGeometry(Comp->x() - FrameDistance, Comp->y() - FrameDistance, Comp->width() + 2 * FrameDistance,
                Comp->height() + 2 * FrameDistance);
    const QRect Inner = rect().adjusted(FrameDistance, FrameDistance, -FrameDistance, -FrameDistance);
    // Cutting out the inner part leaves a band 3 pixels wide. The mask also lets mouse events in
    // the middle reach the snapshot, which the raised frame would otherwise take.
    setMask(Inner.isEmpty() ? QRegion(rect()) : QRegion(rect()).subtracted(QRegion(Inner)));
  }

 protected:
  void mousePressEvent(QMouseEvent* E) override { E->accept(); }
  void mouseReleaseEvent(QMouseEvent* E) override { E->accept(); }
};

int IndexOfSelected(const TEditComp* Comp) {
  for (int I = 0; I < SelectionCount; ++I)
    if (SelectedComps[size_t(I)] == Comp) return I;
  return -1;
}

// DragMoved is left alone; the next press on a snapshot resets it.
void ResetPress() {
  LeftPressed = false;
  RightPressed = false;
}

// The part of W that its ancestors leave to be seen, in W's coordinates.
QRect ShownPart(const QWidget* W) {
  // Offset grows into W's position within each ancestor, so moving that ancestor's rectangle by
  // -Offset expresses it in W's coordinates. For an overlay at (0, 0) in an area scrolled to (0,
  // -300) inside an 800 x 600 view, the view becomes the rectangle at (0, 300) sized 800 x 600.
  // Siblings lying on top are not considered.
  QRect R = W->rect();
  QPoint Offset;
  for (const QWidget* P = W; !P->isWindow() && P->parentWidget(); P = P->parentWidget()) {
    Offset += P->pos();
    R &= P->parentWidget()->rect().translated(-Offset);
  }
  return R;
}

}  // namespace

// ---------------------------------------------------------------- edit mode

void TEditMode::Init(QWidget* ARunSheet) {
  RunSheet = ARunSheet;
  // Set directly and not through SetActive, so no overlay is shown or hidden here.
  Active = false;
  TEditPanel::ClearSelection();
  ResetPress();
  DragMoved = false;
  LastClickedComp = nullptr;
  EditPopup = std::make_unique<TEditPopup>(ARunSheet);
}

// Hiding an overlay also runs its hideEvent, which releases the pictures, so leaving edit mode
// gives their memory back.
void TEditMode::SetActive(bool Value) {
  if (Value == Active) return;
  Active = Value;
  if (Value) {
    for (TEditPanel* P : Panels()) {
      ShowWhole(P);
      P->raise();
    }
  } else {
    for (TEditPanel* P : Panels()) P->hide();
    TEditPanel::ClearSelection();
  }
}

void EditModeLangUpdate() {
  if (EditMode.EditPopup) EditMode.EditPopup->LangUpdate();
}

// ---------------------------------------------------------------- popup

TEditPopup::TEditPopup(QWidget* RunSheet) {
  // The actions start without text and get it from LangUpdate at the end. Their handlers are
  // static and capture nothing, so they do not depend on this object, which the menus can outlive.
  PopupMenu = new QMenu(RunSheet);
  PopupMenu->setObjectName(QStringLiteral("EditPopup"));
  PastePopupMenu = new QMenu(RunSheet);
  PastePopupMenu->setObjectName(QStringLiteral("EditPastePopup"));
  MIToFront = PopupMenu->addAction(QString(), [] { ToFrontClick(); });
  MIToBack = PopupMenu->addAction(QString(), [] { ToBackClick(); });
  MISeparator1 = PopupMenu->addSeparator();
  MICopy = PopupMenu->addAction(QString(), [] { CopyClick(); });
  MIPaste = PopupMenu->addAction(QString(), [] { PasteClick(); });
  MISeparator2 = PopupMenu->addSeparator();
  MIDelete = PopupMenu->addAction(QString(), [] { DeleteClick(); });
  MIPaste2 = PastePopupMenu->addAction(QString(), [] { PasteClick(); });
  LangUpdate();
}

void TEditPopup::LangUpdate() {
  // The actions belong to their menus, and the plain pointers to them are good only while both
  // menus exist.
  if (!PopupMenu || !PastePopupMenu) return;
  MIToFront->setText(ueditmode::smitofront.Q());
  MIToBack->setText(ueditmode::smitoback.Q());
  MICopy->setText(ueditmode::smicopy.Q());
  MIPaste->setText(ueditmode::smipaste.Q());
  MIDelete->setText(ueditmode::smidelete.Q());
  MIPaste2->setText(ueditmode::smipaste.Q());
}

// The active sheet supplies the overlay, but what is restacked is LastClickedComp, not the whole
// selection.
void TEditPopup::ToFrontClick() {
  if (TEditPanel* P = TEditPanel::ActivePanel()) P->ClickedToFront();
}

void TEditPopup::ToBackClick() {
  if (TEditPanel* P = TEditPanel::ActivePanel()) P->ClickedToBack();
}

void TEditPopup::CopyClick() {
  // Copies the instrument that was right-clicked, while Ctrl+C copies the first one selected. The
  // sheet is checked again because the active one may have changed since the click.
  if (!LastClickedComp || !CopyPaste) return;
  TLXElement* E = LastClickedComp->Element;
  if (E && ElementHost && ElementHost->IsOnActiveSheet(E)) CopyPaste->Copy(E);
}

void TEditPopup::PasteClick() {
  if (!CopyPaste) return;
  bool OK = false;
  TLXElement* E = CopyPaste->Paste(OK);
  if (!OK || !E) return;
  // Only an instrument that still lies on a sheet clones itself.
  if (ListHolding(E)) E->Clone();
}

// Unlike the other actions this one takes the whole selection, so a right click with Ctrl held can
// delete several instruments at once.
void TEditPopup::DeleteClick() { TEditPanel::DeleteSelection(); }

// ---------------------------------------------------------------- overlay

TEditPanel::TEditPanel(QWidget* ASheet, QWidget* Client, TPaintBackground PaintBackground)
    : QWidget(Client), Sheet(ASheet), Background(std::move(PaintBackground)) {
  setObjectName(QStringLiteral("EditPanel"));
  // Promises Qt that paintEvent covers every pixel, which it does by filling the whole rectangle
  // before it draws the grid.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(Client ? Client->rect() : QRect());
  // The filter reports the client's size changes, which the overlay has to follow.
  if (Client) Client->installEventFilter(this);
  // A sheet created while edit mode is on gets its overlay shown at once.
  setVisible(EditMode.Active);
  Panels().push_back(this);
}

TEditPanel::~TEditPanel() {
  // Both LastFound and the list hold plain pointers, so the overlay must leave both.
  if (LastFound == this) LastFound = nullptr;
  std::erase(Panels(), this);
}

const std::vector<TEditPanel*>& TEditPanel::AllPanels() { return Panels(); }

TEditPanel* TEditPanel::OfSheet(const QWidget* ASheet) {
  // Without this test a null argument would match an overlay whose own sheet has been destroyed,
  // because its guarded pointer then reads as null too.
  if (!ASheet) return nullptr;
  if (LastFound && LastFound->Sheet == ASheet) return LastFound;
  // From the end: the newest sheet is the one most asked for.
  for (auto It = Panels().rbegin(); It != Panels().rend(); ++It) {
    if ((*It)->Sheet != ASheet) continue;
    LastFound = *It;
    return LastFound;
  }
  return nullptr;
}

TEditPanel* TEditPanel::ActivePanel() { return OfSheet(ActiveSheetWidget()); }

bool TEditPanel::eventFilter(QObject* Watched, QEvent* Event) {
  // The scrolled area grows with its instruments; the overlay with it.
  if (Watched == parent() && Event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(Watched, Event);
}

void TEditPanel::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // Asked at every show, as the overlay may have come under another window since the last one. An
  // overlay without a parent is its own window and is not watched.
  if (window() != this) WindowWatch().Watch(window());
}

void TEditPanel::hideEvent(QHideEvent* Event) {
  QWidget::hideEvent(Event);
  // Nobody sees the pictures now; they are taken again when the overlay shows.
  for (TEditComp* Comp : EditComponentsList) Comp->DropPicture();
}

void TEditPanel::paintEvent(QPaintEvent* Event) {
  QPainter P(this);
  // The background is asked to fill the whole overlay; the clip confines that to the part being
  // repainted.
  P.setClipRegion(Event->region());
  if (Background)
    Background(P, rect());
  else
    P.fillRect(rect(), Qt::white);
  // Dividing and multiplying by GridStep rounds down to a grid line. A repaint from x 130 to 210
  // draws lines at 120, 140, 160, 180 and 200, the last one as a major line; a repaint from x 5
  // rounds to 0 and is lifted to 20.
  const QRect Area = Event->rect();
  const QColor Minor = TColorToQColor(GridColor);
  const QColor Major = TColorToQColor(GridMajorColor);
  const int W = width();
  const int H = height();
  // Only the lines of the repainted part; none at 0.
  for (int X = std::max(GridStep, Area.left() / GridStep * GridStep); X <= std::min(W - 1, Area.right()); X += GridStep)
    P.fillRect(X, 0, 1, H, X % GridMajorStep == 0 ? Major : Minor);
  for (int Y = std::max(GridStep, Area.top() / GridStep * GridStep); Y <= std::min(H - 1, Area.bottom()); Y += GridStep)
    P.fillRect(0, Y, W, 1, Y % GridMajorStep == 0 ? Major : Minor);
}

void TEditPanel::RefreshComps() {
  for (size_t I = 0; I < EditComponentsList.size(); ++I) EditComponentsList[I]->Refit();
  // One repaint of the overlay with all its snapshots: a repaint asked for
  // each would be weighed against all its siblings (see ShowWhole).
  update();
  lower();
  raise();
}

void TEditPanel::TakeDuePictures() {
  // A cheap way out, since this runs at every update request of a watched window. With updates off
  // or the overlay hidden the flag stays set, and the work is done later.
  if (!FPicturesDue || !isVisible() || !updatesEnabled()) return;
  const QRect Shown = ShownPart(this);
  // From the top of the stack down: a snapshot under others that hide it
  // needs no picture yet, and Qt does not paint it either.
  QRegion Open(Shown);
  std::vector<QPointer<TEditComp>> Due;
  bool Left = false;
  // Qt keeps children in stacking order, the topmost last. Selection frames are children too, but
  // the cast skips them, so they hide nothing here.
  const QObjectList& Kids = children();
  for (auto It = Kids.rbegin(); It != Kids.rend(); ++It) {
    auto* Comp = qobject_cast<TEditComp*>(*It);
    if (!Comp || Comp->isHidden()) continue;
    const QRect R = Comp->geometry();
    // If a snapshot of 100 x 100 at (0, 0) lies above one of 50 x 50 at (20, 20), the upper one
    // takes its area out of Open and the lower one finds nothing left. It stays stale and keeps
    // the overlay's flag set, so it is looked at again at the next update request.
    const bool Seen = !Open.isEmpty() && R.intersects(Shown) && Open.intersects(R);
    if (Comp->FStale) {
      if (Seen)
        Due.emplace_back(Comp);
      else
        Left = true;
    }
    // Up-to-date snapshots hide what lies under them as well, so this does not depend on FStale.
    if (Seen) Open -= R;
  }
  // Written before the pictures are taken: a DropPicture during a grab sets the flag again, and
  // that must not be overwritten. Grabbing also runs the instruments' own paint code, hence the
  // list collected beforehand and its guarded pointers.
  FPicturesDue = Left;
  for (const QPointer<TEditComp>& Comp : Due)
    if (Comp) Comp->TakePicture();
}

// ---------------------------------------------------------------- selection

void TEditPanel::AddToSelection(TEditComp* Comp) {
  // Beyond MaxSelection further snapshots are ignored without notice, as is one that is already
  // selected.
  if (!Comp || SelectionCount >= MaxSelection) return;
  if (IndexOfSelected(Comp) >= 0) return;
  // The frame becomes a child of the active overlay, or of the snapshot's own when no sheet is
  // active; with neither, nothing is selected.
  TEditPanel* Host = ActivePanel();
  if (!Host) Host = Comp->Panel();
  if (!Host) return;
  auto* Frame = new TSelectionFrame(Host);
  Frame->setObjectName(QStringLiteral("SelectionFrame"));
  Frame->PlaceAround(Comp);
  Frame->show();
  Frame->raise();
  SelectedComps[size_t(SelectionCount)] = Comp;
  SelectionFrames[size_t(SelectionCount)] = Frame;
  ++SelectionCount;
}

void TEditPanel::SelectElement(TLXElement* Element) {
  if (Element && Element->EditComp) AddToSelection(qobject_cast<TEditComp*>(Element->EditComp.data()));
}

void TEditPanel::ClearSelection() {
  const int Count = SelectionCount;
  // Reset before any frame is deleted, so that code run by the deletion finds an empty selection.
  SelectionCount = 0;
  for (int I = 0; I < Count; ++I) {
    delete SelectionFrames[size_t(I)].data();
    SelectionFrames[size_t(I)] = nullptr;
    SelectedComps[size_t(I)] = nullptr;
  }
}

// Closes the gap and keeps the order: with A, B, C selected, removing B moves C to index 1 and
// empties index 2. The order counts because CopySelected takes entry 0. A snapshot that is not
// selected changes nothing.
void TEditPanel::Deselect(TEditComp* Comp) {
  const int I = IndexOfSelected(Comp);
  if (I < 0) return;
  delete SelectionFrames[size_t(I)].data();
  for (int J = I; J + 1 < SelectionCount; ++J) {
    SelectedComps[size_t(J)] = SelectedComps[size_t(J + 1)];
    SelectionFrames[size_t(J)] = SelectionFrames[size_t(J + 1)];
  }
  --SelectionCount;
  SelectedComps[size_t(SelectionCount)] = nullptr;
  SelectionFrames[size_t(SelectionCount)] = nullptr;
}

// Brings the frames back to their snapshots after a move; a drag has hidden them until then.
void TEditPanel::DrawSelection() {
  ++DrawSelectionRuns;
  for (int I = 0; I < SelectionCount; ++I) {
    auto* Frame = static_cast<TSelectionFrame*>(SelectionFrames[size_t(I)].data());
    if (!Frame) continue;
    Frame->PlaceAround(SelectedComps[size_t(I)]);
    Frame->show();
    Frame->raise();
  }
}

void TEditPanel::DeleteSelection() {
  if (SelectionCount == 0) return;
  // Comes first, while the instruments still exist, because it stores a value that is still being
  // typed.
  TPropertyEditor::Clear();
  // Noted before the selection is emptied, and guarded, because freeing one element may take
  // another one with it.
  std::vector<QPointer<TLXElement>> Doomed;
  for (int I = 0; I < SelectionCount; ++I) Doomed.emplace_back(SelectedComps[size_t(I)]->Element);
  ClearSelection();
  // A drag in progress loses its snapshots: its release must find no press.
  ResetPress();
  // Each element frees its snapshot and its sub-elements.
  for (const QPointer<TLXElement>& E : Doomed)
    if (E) E->Free();
}

// With several selected only the first is copied, and only if a sheet still lists it.
void TEditPanel::CopySelected() {
  if (SelectionCount == 0 || !CopyPaste) return;
  TLXElement* E = SelectedComps[0]->Element;
  if (ListHolding(E)) CopyPaste->Copy(E);
}

// Passes on the position alone; the release of a drag writes the size as well. Snapshot and
// instrument use the same coordinates, since Refit copies the geometry the other way unchanged.
void TEditPanel::ApplyCompPosition(TEditComp* Comp) {
  if (Comp && Comp->Element) Comp->Element->move(Comp->pos());
}

// ---------------------------------------------------------------- stacking

void TEditPanel::ClickedToFront() {
  if (!LastClickedComp || !LastClickedComp->Element) return;
  // Instrument and snapshot are restacked separately, and the overlay goes up last so that an
  // instrument raised beside it does not end up covering it.
  LastClickedComp->Element->raise();
  LastClickedComp->ToFront();
  raise();
}

void TEditPanel::ClickedToBack() {
  if (!LastClickedComp || !LastClickedComp->Element) return;
  LastClickedComp->Element->lower();
  LastClickedComp->ToBack();
  raise();
}

// ---------------------------------------------------------------- mouse

void TEditPanel::mousePressEvent(QMouseEvent* Event) { PanelMouseDown(Event->button()); }

void TEditPanel::mouseMoveEvent(QMouseEvent* Event) {
  CompMouseMove(Event->modifiers(), Event->globalPosition().toPoint());
}

void TEditPanel::mouseReleaseEvent(QMouseEvent* Event) {
  PanelMouseUp(Event->button(), Event->globalPosition().toPoint());
}

// A press on the empty overlay, with whatever button, ends the selection and closes the property
// page, which first stores a pending edit.
void TEditPanel::PanelMouseDown(Qt::MouseButton) {
  if (!EditMode.Active) return;
  ClearSelection();
  TPropertyEditor::Clear();
  HideChannelTable();
  FocusActiveSheet();
}

void TEditPanel::PanelMouseUp(Qt::MouseButton Button, QPoint Global) {
  // A press that began on a snapshot deleted meanwhile ends here.
  if (LeftPressed || RightPressed) {
    ResetPress();
    return;
  }
  // Opened on release and without waiting; the chosen action runs later from the event loop.
  if (Button == Qt::RightButton && EditMode.EditPopup && EditMode.EditPopup->PastePopupMenu)
    EditMode.EditPopup->PastePopupMenu->popup(Global);
}

void TEditPanel::CompMouseDown(TEditComp* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Global) {
  if (!EditMode.Active) return;
  FocusActiveSheet();
  // Without Ctrl the pressed snapshot becomes the whole selection, even if it was one of several.
  // Moving a group therefore needs Ctrl held at the press; Ctrl adds and does not take away.
  if (!(Shift & Qt::ControlModifier)) ClearSelection();
  AddToSelection(Sender);
  if (Button == Qt::LeftButton) LeftPressed = true;
  if (Button == Qt::RightButton) RightPressed = true;
  // Kept for the whole drag; each move measures its distance from here.
  DragStart = InActiveSheet(Global);
  DragMoved = false;
}

void TEditPanel::CompMouseMove(Qt::KeyboardModifiers Shift, QPoint Global) {
  if (SelectionCount < 1) return;
  if (LeftPressed || RightPressed) {
    DragDelta = InActiveSheet(Global) - DragStart;
    // A move of (3, 4) is still a click, while (5, 0) starts a drag. Closing the page at that
    // moment stores its pending edit before the instrument gets its new place.
    if (std::abs(DragDelta.x()) >= DragThreshold || std::abs(DragDelta.y()) >= DragThreshold) {
      DragMoved = true;
      TPropertyEditor::Clear();
      HideChannelTable();
    }
  }
  // Dragging with the right button moves nothing, but it has set DragMoved, which keeps the menu
  // from opening on release.
  if (!(LeftPressed && DragMoved)) return;
  const bool Snap = Shift & Qt::ControlModifier;
  for (int I = 0; I < SelectionCount; ++I) {
    TEditComp* Comp = SelectedComps[size_t(I)];
    const TLXElement* E = Comp->Element;
    if (!E) continue;
    // The instrument stays in place until the release, so its position plus the full distance
    // gives the target afresh on each move, and rounding does not add up.
    int X = E->x() + DragDelta.x();
    int Y = E->y() + DragDelta.y();
    // Ctrl is read anew on each move. An instrument at 43 dragged by 18 comes to 61 and snaps to
    // 60.
    if (Snap) {
      X = X / NudgeStep * NudgeStep;
      Y = Y / NudgeStep * NudgeStep;
    }
    Comp->move(ClampPosition(X), ClampPosition(Y));
    if (QWidget* Frame = SelectionFrames[size_t(I)]) Frame->hide();
  }
}

void TEditPanel::CompMouseUp(TEditComp* Sender, QPoint Global) {
  // Runs for a plain click too, so the frames are visible again whatever happened during the
  // press.
  DrawSelection();
  if (LeftPressed && DragMoved) {
    for (int I = 0; I < SelectionCount; ++I) {
      TEditComp* Comp = SelectedComps[size_t(I)];
      if (Comp->Element) Comp->Element->setGeometry(Comp->geometry());
    }
  } else if (LeftPressed) {
    HideChannelTable();
    TLXElement* E = Sender ? Sender->Element.data() : nullptr;
    // One selected instrument opens its page; with several there is no single object to show, so
    // the page closes.
    if (SelectionCount == 1 && E)
      TPropertyEditor::ShowListing(E->GetEditListing(), E);
    else
      TPropertyEditor::Clear();
  } else if (RightPressed && !DragMoved) {
    TPropertyEditor::Clear();
    HideChannelTable();
    LastClickedComp = Sender;
    if (EditMode.EditPopup && EditMode.EditPopup->PopupMenu) EditMode.EditPopup->PopupMenu->popup(Global);
  }
  // Only now, because the branches above decide by these flags.
  ResetPress();
  FocusActiveSheet();
}

// ---------------------------------------------------------------- snapshots

TEditComp::TEditComp(TLXElement* AElement) : QWidget(TEditPanel::ActivePanel()), Element(AElement) {
  setObjectName(QStringLiteral("EditComp"));
  // It covers what lies under it, so Qt leaves a snapshot that others hide
  // unpainted.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Null when no sheet had an overlay at that moment; the snapshot then handles no mouse input.
  // CreateFor avoids that case by making none.
  FPanel = qobject_cast<TEditPanel*>(parentWidget());
  if (FPanel) FPanel->EditComponentsList.push_back(this);
  UpdateSnapshot();
  show();
  if (FPanel) FPanel->raise();
}

TEditComp::~TEditComp() {
  // The selection holds plain pointers, so this has to happen before the snapshot is gone.
  TEditPanel::Deselect(this);
  if (!FPanel) return;
  // A sheet is emptied from its last instrument to its first.
  auto& List = FPanel->EditComponentsList;
  // Searching backwards finds the last instrument at once. A reverse iterator's base lies one past
  // its element, so stepping on by one first gives the forward iterator to erase.
  const auto It = std::find(List.rbegin(), List.rend(), this);
  if (It != List.rend()) List.erase(std::next(It).base());
}

QWidget* TEditComp::CreateFor(TLXElement* AElement) {
  if (!AElement || !TEditPanel::ActivePanel()) return nullptr;
  return new TEditComp(AElement);
}

void TEditComp::UpdateSnapshot() {
  Refit();
  update();
}

void TEditComp::Refit() {
  if (!Element) return;
  setGeometry(Element->geometry());
  DropPicture();
}

const QPixmap& TEditComp::Picture() {
  if (FStale) TakePicture();
  return FPicture;
}

// FStale tells which snapshot needs a picture; the overlay's flag tells that a search for such
// snapshots is worthwhile.
void TEditComp::DropPicture() {
  FPicture = QPixmap();
  FStale = true;
  if (FPanel) FPanel->FPicturesDue = true;
}

void TEditComp::TakePicture() {
  // Cleared before the grab, so that a change reported while the instrument paints marks the
  // picture stale again. An instrument that is gone or has no area leaves a null picture that
  // counts as taken, which avoids trying again at each paint.
  FStale = false;
  FPicture = QPixmap();
  if (!Element || Element->size().isEmpty()) return;
  // Before it paints a shown widget into a picture, Qt turns the updates of
  // the whole window off and on again, which visits every widget of the
  // window and asks each to be painted anew, one by one: with many
  // instruments that costs far more than the picture. Held updates are left
  // alone, so the window's are held for this moment, on the window only.
  QWidget* Win = Element->window();
  const bool Hold = Win->updatesEnabled();
  if (Hold) Win->setAttribute(Qt::WA_UpdatesDisabled, true);
  FPicture = Element->grab(QRect(QPoint(0, 0), Element->size()));
  ++PicturesTaken;
  // Undoes only a hold made here; a window whose updates were already off stays that way.
  if (Hold) Win->setAttribute(Qt::WA_UpdatesDisabled, false);
}

void TEditComp::ToFront() {
  raise();
  // The sheet's list follows the stacking, with the front at its end: bringing A of A, B, C to the
  // front gives B, C, A.
  if (auto* List = ListHolding(Element)) {
    std::erase(*List, Element.data());
    List->push_back(Element);
  }
}

void TEditComp::ToBack() {
  lower();
  // The back is the beginning of the list: sending C of A, B, C to the back gives C, A, B.
  if (auto* List = ListHolding(Element)) {
    std::erase(*List, Element.data());
    List->insert(List->begin(), Element);
  }
}

void TEditComp::paintEvent(QPaintEvent*) {
  // Normally taken already, before the window began to paint.
  const QPixmap& Shown = Picture();
  QPainter P(this);
  // The snapshot is declared opaque, so pixels the picture would leave open, through a missing
  // picture, another size or transparency, must be filled first.
  if (Shown.isNull() || Shown.size() != size() || Shown.hasAlphaChannel()) P.fillRect(rect(), Qt::white);
  P.drawPixmap(0, 0, Shown);
}

void TEditComp::mousePressEvent(QMouseEvent* Event) {
  if (FPanel) FPanel->CompMouseDown(this, Event->button(), Event->modifiers(), Event->globalPosition().toPoint());
}

void TEditComp::mouseMoveEvent(QMouseEvent* Event) {
  if (FPanel) FPanel->CompMouseMove(Event->modifiers(), Event->globalPosition().toPoint());
}

void TEditComp::mouseReleaseEvent(QMouseEvent* Event) {
  if (FPanel) FPanel->CompMouseUp(this, Event->globalPosition().toPoint());
}

void RefreshEditComp(QWidget* EditComp, TLXElement*) {
  if (auto* Comp = qobject_cast<TEditComp*>(EditComp)) Comp->UpdateSnapshot();
}

// ---------------------------------------------------------------- keys

void EditModeKeyDown(QObject*, uint16_t& Key, Qt::KeyboardModifiers Shift) {
  if (!EditMode.Active) return;
  const bool Ctrl = Shift & Qt::ControlModifier;
  // Before the selection test, since pasting needs no selection.
  if (Key == KeyV && Ctrl) TEditPopup::PasteClick();
  if (SelectionCount < 1) return;
  if (Key == KeyC && Ctrl) TEditPanel::CopySelected();
  // The key is the same for each snapshot, so the first round already decides whether this is a
  // nudge.
  bool Moved = true;
  for (int I = 0; I < SelectionCount; ++I) {
    TEditComp* Comp = SelectedComps[size_t(I)];
    int X = Comp->x();
    int Y = Comp->y();
    // Goes to the next multiple of 10 in the key's direction: from 43, Left gives 40 and Right
    // gives 50; from 40, Left gives 30. At 0, Left computes -1 / 10, which C++ rounds to 0, so the
    // edge holds without a lower clamp.
    switch (Key) {
      case KeyLeft: X = (X - 1) / NudgeStep * NudgeStep; break;
      case KeyRight: X = X / NudgeStep * NudgeStep + NudgeStep; break;
      case KeyUp: Y = (Y - 1) / NudgeStep * NudgeStep; break;
      case KeyDown: Y = Y / NudgeStep * NudgeStep + NudgeStep; break;
      default: Moved = false; break;
    }
    if (!Moved) break;
    Comp->move(std::min(X, MaxEditPosition), std::min(Y, MaxEditPosition));
  }
  if (Moved) {
    TEditPanel::DrawSelection();
    for (int I = 0; I < SelectionCount; ++I) TEditPanel::ApplyCompPosition(SelectedComps[size_t(I)]);
    // An open page shows the new place; its X and Y fields would write the
    // old one back when left.
    TPropertyEditor::Refresh();
  }
  if (Key == KeyDelete) TEditPanel::DeleteSelection();
  // While something is selected each key is consumed, including those that did nothing here.
  Key = 0;
}

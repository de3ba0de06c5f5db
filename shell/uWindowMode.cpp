/*
 * Moves the main window between normal, full window and full screen, and keeps it out of the task
 * bar in tray mode. Entering a mode hides the menu, stretches Panel1 and moves the Alive widget to
 * a small bar; the matching Stop method reverses this. Tray mode is independent of Mode: TrayMode
 * holds the wish, and xcb calls pass it to the window manager. Since the manager can lose or
 * override that state, eventFilter watches the window and applies it again. Init must run after
 * MainForm exists, or the window is not watched.
 */
#include "shell/uWindowMode.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "instruments/kinds/trayicon/uTrayHost.h"
#include "shell/uAnchors.h"
#include "shell/uEmbeddedModalFormManager.h"
#include "shell/uGlobal.h"
#include "shell/uMainForm.h"

TWindowMode* WindowMode = nullptr;

namespace {

// ---- the task-bar hint: EWMH's _NET_WM_STATE_SKIP_TASKBAR on X11

xcb_connection_t* X11() {
  // Null on any platform but X11; the functions that use the connection then do nothing or report
  // false.
  auto* X = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return X ? X->connection() : nullptr;
}

// Waits for the server's answer. The 0 lets the server create a name it does not know yet, so NONE
// comes back only when the request fails. xcb replies are allocated with malloc, hence the free
// deleter.
xcb_atom_t Atom(xcb_connection_t* C, const char* Name) {
  const xcb_intern_atom_cookie_t Cookie = xcb_intern_atom(C, 0, uint16_t(strlen(Name)), Name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> Reply(xcb_intern_atom_reply(C, Cookie, nullptr),
                                                                       &std::free);
  return Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool HasState(xcb_connection_t* C, xcb_window_t Win, xcb_atom_t State, xcb_atom_t Wanted) {
  const xcb_get_property_cookie_t Cookie = xcb_get_property(C, 0, Win, State, XCB_ATOM_ATOM, 0, 64);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> Reply(xcb_get_property_reply(C, Cookie, nullptr),
                                                                        &std::free);
  // A property that does not exist comes back with format 0, so it ends here as not set.
  if (!Reply || Reply->format != 32) return false;
  const auto* Atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(Reply.get()));
  // The length is in bytes: 12 bytes are 3 atoms. The request reads at most 64.
  const int N = xcb_get_property_value_length(Reply.get()) / int(sizeof(xcb_atom_t));
  for (int I = 0; I < N; ++I)
    if (Atoms[I] == Wanted) return true;
  return false;
}

bool Mapped(xcb_connection_t* C, xcb_window_t Win) {
  const xcb_get_window_attributes_cookie_t Cookie = xcb_get_window_attributes(C, Win);
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> Reply(
      xcb_get_window_attributes_reply(C, Cookie, nullptr), &std::free);
  // A window that is mapped but not viewable, for instance because an ancestor is unmapped, also
  // counts. A failed request counts as unmapped.
  return Reply && Reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

// A mapped window asks the window manager; an unmapped one (also one about
// to be shown) carries the state in its property, which the manager reads
// when it maps it.
void SetSkipTaskbar(QWidget* W, bool On) {
  xcb_connection_t* C = X11();
  if (!C || !W) return;
  // winId creates the native window if there is none yet, so the hint can be set before the first
  // show.
  const xcb_window_t Win = xcb_window_t(W->winId());
  const xcb_atom_t State = Atom(C, "_NET_WM_STATE");
  const xcb_atom_t Skip = Atom(C, "_NET_WM_STATE_SKIP_TASKBAR");
  if (State == XCB_ATOM_NONE || Skip == XCB_ATOM_NONE) return;
  if (Mapped(C, Win)) {
    xcb_client_message_event_t E{};
    E.response_type = XCB_CLIENT_MESSAGE;
    E.format = 32;
    E.window = Win;
    E.type = State;
    E.data.data32[0] = On ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
    // One message can change two states; data32[2] stays 0 from the initialiser, which means there
    // is no second one.
    E.data.data32[1] = Skip;
    E.data.data32[3] = 1;  // from a normal application
    const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
    // Sent to the root window with the substructure masks, because that is where a window manager
    // listens for such requests.
    xcb_send_event(C, 0, Root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&E));
  } else if (On) {
    // Appending keeps the other states in the list, and the check prevents a second copy when the
    // hint is set again.
    if (!HasState(C, Win, State, Skip))
      xcb_change_property(C, XCB_PROP_MODE_APPEND, Win, State, XCB_ATOM_ATOM, 32, 1, &Skip);
  } else {
    xcb_delete_property(C, Win, State);
  }
  // xcb collects requests in a buffer; without the flush they could stay there until some later
  // call.
  xcb_flush(C);
}

// Unmaps W and tells the window manager it is withdrawn (ICCCM 4.1.4).
void Withdraw(QWidget* W) {
  // Talks to the server directly, because Qt already regards the widget as hidden and a further
  // hide() would do nothing.
  xcb_connection_t* C = X11();
  if (!C || !W) return;
  const xcb_window_t Win = xcb_window_t(W->winId());
  const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
  xcb_unmap_window(C, Win);
  // The server reports no unmapping for a window that was not mapped, so this synthetic event
  // tells the manager in either case.
  xcb_unmap_notify_event_t E{};
  E.response_type = XCB_UNMAP_NOTIFY;
  E.event = Root;
  E.window = Win;
  E.from_configure = 0;
  xcb_send_event(C, 0, Root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&E));
  xcb_flush(C);
}

constexpr Qt::Edges AllEdges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

// A bar at the top right corner, kept there when the window resizes.
void ShowBar(QWidget* Bar) {
  // In a window 1280 wide, a bar of 90 starts at 1186 and leaves 4 pixels free.
  Bar->move(MainForm->width() - Bar->width() - 4, 0);
  SetAnchors(Bar, Qt::RightEdge | Qt::TopEdge);
  Bar->show();
  // Panel1 covers the whole window in these modes, so the bar has to lie above it.
  Bar->raise();
}

// Covers modal dialogs, popups such as menus and open combo lists, and the forms embedded in the
// main window, which Qt does not know as modal.
bool ModalOpen() {
  return QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
         (EmbeddedModalFormManager && EmbeddedModalFormManager->Waiting());
}

}  // namespace

// Asks the server afresh, with three round trips: two atoms and the property.
bool SkipsTaskbar(const QWidget* W) {
  xcb_connection_t* C = X11();
  if (!C || !W) return false;
  return HasState(C, xcb_window_t(W->winId()), Atom(C, "_NET_WM_STATE"), Atom(C, "_NET_WM_STATE_SKIP_TASKBAR"));
}

void TWindowMode::Init() {
  TrayMode = false;
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState State) {
    if (State == Qt::ApplicationInactive) AppDeactivate();
  });
  if (MainForm) {
    MainForm->installEventFilter(this);
    MainForm->winId();  // the native window, whose exposure we watch
    // State changes and showing reach the widget, but exposure reaches its QWindow, so both need
    // the filter.
    if (QWindow* Handle = MainForm->windowHandle()) Handle->installEventFilter(this);
  }
}

// Only observes: it returns false throughout, so the events go on to their targets. The two Expose
// branches exclude each other: the first needs a hidden MainForm, the second a visible one that
// lacks the hint. That last test stops a request on every repaint.
bool TWindowMode::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == MainForm) {
    if (Event->type() == QEvent::WindowStateChange && MainForm->isMinimized()) AppMinimize();
    // Qt rewrites the window's states when it maps it again.
    if (Event->type() == QEvent::Show && TrayMode) ApplyTaskbarHint();
  } else if (MainForm && Watched == MainForm->windowHandle() && Event->type() == QEvent::Expose && TrayMode &&
             MainForm->isHidden() && MainForm->windowHandle()->isExposed()) {
    // Hidden to the tray right after it was shown (the start with
    // -windowminimized), the window manager may map it late: withdraw it.
    Withdraw(MainForm);
  } else if (MainForm && Watched == MainForm->windowHandle() && Event->type() == QEvent::Expose && TrayMode &&
             MainForm->windowHandle()->isExposed() && !SkipsTaskbar(MainForm)) {
    // Shown again right after hiding, the manager may withdraw the window
    // (dropping its states) after we wrote the property; once it is mapped,
    // ask the manager itself.
    ApplyTaskbarHint();
  }
  return false;
}

// X and Y count from the new parent's corner. isHidden tells whether the widget itself was hidden;
// isVisible would also be false just because the menu around it has been hidden, and the heartbeat
// would be lost on a mode change.
void TWindowMode::PlaceAlive(QWidget* Parent, int X, int Y) {
  QWidget* Alive = MainForm->Alive;
  // setParent hides it; the heartbeat keeps showing while connected.
  const bool Shown = !Alive->isHidden();
  Alive->setParent(Parent);
  Alive->move(X, Y);
  if (Parent == MainForm->Menue) SetAnchors(Alive, Qt::RightEdge | Qt::TopEdge);
  Alive->setVisible(Shown);
}

void TWindowMode::HideMenu() {
  MainForm->Menue->hide();
  MainForm->Panel1->setGeometry(0, 0, MainForm->width(), MainForm->height());
  SetAnchors(MainForm->Panel1, AllEdges);
  QCoreApplication::processEvents();
}

// Gives the menu its strip back: with a window 800 high and a menu of 60, Panel1 starts at 60 and
// is 740 high.
void TWindowMode::ShowMenu() {
  MainForm->Menue->show();
  const int Top = MainForm->Menue->height();
  MainForm->Panel1->setGeometry(0, Top, MainForm->width(), MainForm->height() - Top);
  SetAnchors(MainForm->Panel1, AllEdges);
}

void TWindowMode::FullWindow() {
  if (Mode != wmNormal) return;
  Mode = wmFullWindow;
  HideMenu();
  ShowBar(MainForm->FullWindowMenu);
  PlaceAlive(MainForm->FullWindowMenu, 22, 2);
}

void TWindowMode::FullScreen() {
  if (TrayMode || Mode != wmNormal) return;
  Mode = wmFullScreen;
  HideMenu();
  // Must come before ShowBar, which places the bar by the window's current width.
  ToggleScreenBounds();
  ShowBar(MainForm->FullScreenMenu);
  PlaceAlive(MainForm->FullScreenMenu, 22, 2);
}

// The frameless flag itself tells which way to go, so calls have to come in pairs. The first saves
// state and bounds, the second restores them.
void TWindowMode::ToggleScreenBounds() {
  if (!(MainForm->windowFlags() & Qt::FramelessWindowHint)) {
    SavedState = MainForm->windowState();
    SavedBounds = MainForm->geometry();
    const QScreen* Screen = MainForm->screen();
    MainForm->setWindowFlag(Qt::FramelessWindowHint, true);
    MainForm->setWindowState(Qt::WindowNoState);
    // Uses the full geometry, not the available one, so the area of a task bar is covered too.
    if (Screen) MainForm->setGeometry(Screen->geometry());
    // Changing a window flag hides the window, so it must be shown again; the same holds on the
    // way back.
    MainForm->show();
  } else {
    MainForm->setWindowFlag(Qt::FramelessWindowHint, false);
    if (SavedState & Qt::WindowMaximized) {
      // A window that was maximised goes back to that state, and SavedBounds is not used.
      MainForm->showMaximized();
    } else {
      MainForm->setGeometry(SavedBounds);
      MainForm->show();
    }
  }
}

void TWindowMode::StopFullWindow() {
  if (Mode == wmNormal) return;
  Mode = wmNormal;
  ShowMenu();
  MainForm->FullWindowMenu->hide();
  PlaceAlive(MainForm->Menue, MainForm->Menue->width() - 36, 6);
}

void TWindowMode::StopFullScreen() {
  if (Mode == wmNormal) return;
  Mode = wmNormal;
  // The old size has to be back before ShowMenu, which measures the window to lay out Panel1.
  ToggleScreenBounds();
  ShowMenu();
  MainForm->FullScreenMenu->hide();
  PlaceAlive(MainForm->Menue, MainForm->Menue->width() - 36, 6);
}

void TWindowMode::Maximize() { MainForm->setWindowState(MainForm->windowState() | Qt::WindowMaximized); }

// Adding the bit keeps the others, so a maximised window is still maximised when restored.
void TWindowMode::Minimize() { MainForm->setWindowState(MainForm->windowState() | Qt::WindowMinimized); }

void TWindowMode::ApplyTaskbarHint() { SetSkipTaskbar(MainForm, TrayMode); }

void TWindowMode::TrayModeOn() {
  // Set before the call, because ApplyTaskbarHint reads the wish from TrayMode.
  TrayMode = true;
  ApplyTaskbarHint();
}

void TWindowMode::TrayModeOff() {
  TrayMode = false;
  ApplyTaskbarHint();
}

void TWindowMode::ShowFromTray() {
  if (!TrayMode) return;
  // Also ends a minimised or maximised state. The Show event that follows makes eventFilter apply
  // the hint again.
  MainForm->showNormal();
  MainForm->raise();
  MainForm->activateWindow();
}

void TWindowMode::HideToTray() {
  if (!TrayMode) return;
  MainForm->hide();
}

void TWindowMode::AppDeactivate() {
  // The window must not vanish under its own dialog.
  if (TrayMode && !ModalOpen()) HideToTray();
}

void TWindowMode::AppMinimize() {
  // A window in the tray stays there: un-minimising it would map it.
  if (TrayMode && !MainForm->isHidden()) MainForm->setWindowState(MainForm->windowState() & ~Qt::WindowMinimized);
}

void BindTrayHooks() {
  // Each hook tests the globals when it is called, so binding may come before the window or the
  // mode object exists.
  TrayHooks.TrayModeHeld = [] { return WindowMode && WindowMode->TrayMode; };
  TrayHooks.TrayModeOn = [] {
    if (WindowMode) WindowMode->TrayModeOn();
  };
  TrayHooks.TrayModeOff = [] {
    if (WindowMode) WindowMode->TrayModeOff();
  };
  TrayHooks.ShowFromTray = [] {
    if (WindowMode && MainForm) WindowMode->ShowFromTray();
  };
  TrayHooks.CloseMainWindow = [] {
    if (MainForm) MainForm->close();
  };
}

// A hook added to BindTrayHooks needs its reset here, or it would stay callable after the
// unbinding.
void UnbindTrayHooks() {
  TrayHooks.TrayModeHeld = nullptr;
  TrayHooks.TrayModeOn = nullptr;
  TrayHooks.TrayModeOff = nullptr;
  TrayHooks.ShowFromTray = nullptr;
  TrayHooks.CloseMainWindow = nullptr;
}

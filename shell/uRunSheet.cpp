/*
 * Provides the window around the sheets and routes what concerns all of them. Events posted to it
 * arrive in event and go on to the delivery functions. Key presses are caught by an
 * application-wide filter, turned into 16-bit codes and offered to the edit hook first, then to
 * the Ctrl commands; a key whose code comes back as 0 goes no further. BeginUpdate and EndUpdate
 * bracket bulk changes, and without the second call the window stays unpainted.
 */
#include "shell/uRunSheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <vector>

#include "shell/uSheet.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uShowWhole.h"

TRunSheet* RunSheet = nullptr;

namespace {

constexpr TColor RunSheetColor = 0xD2EAEC;

}  // namespace

TRunSheet::TRunSheet(QWidget* Parent) : QWidget(Parent) {
  setWindowTitle(QStringLiteral("RunSheet"));
  QPalette Pal = palette();
  Pal.setColor(QPalette::Window, TColorToQColor(RunSheetColor));
  setPalette(Pal);
  setAutoFillBackground(true);
  QFont F = font();
  F.setPixelSize(15);
  setFont(F);
  RunSheet = this;
  SetRunSheetEventTarget(this);
  // Key preview: the sheets' keys pass here before their controls see them.
  qApp->installEventFilter(this);
}

TRunSheet::~TRunSheet() {
  if (qApp) qApp->removeEventFilter(this);
  // A newer run sheet may have replaced this one; its registration must then survive.
  if (RunSheet == this) {
    RunSheet = nullptr;
    SetRunSheetEventTarget(nullptr);
  }
}

bool TRunSheet::event(QEvent* Event) {
  const QEvent::Type Type = Event->type();
  if (Type == LM_SENDANIM || Type == LM_ASYNCTRIGGER) {
    // The cast relies on both event types being used only for TElementEvent. Qt deletes a posted
    // event after delivery, so Msg must not be kept.
    const auto& Msg = *static_cast<const TElementEvent*>(Event);
    if (Type == LM_SENDANIM)
      SendAnimMsg(Msg);
    else
      AsyncTriggerMsg(Msg);
    return true;
  }
  return QWidget::event(Event);
}

void TRunSheet::SendAnimMsg(const TElementEvent& Msg) { DeliverSendAnim(Msg); }

void TRunSheet::AsyncTriggerMsg(const TElementEvent& Msg) { DeliverAsyncTrigger(Msg); }

void TRunSheet::FormKeyDown(QObject* Sender, uint16_t& Key, Qt::KeyboardModifiers Shift) {
  if (KeyHook) KeyHook(Sender, Key, Shift);
  // Both commands need Ctrl, with other modifiers allowed as well. A hook that set Key to 0 also
  // stops them, since 0 matches neither; the commands leave Key alone, so the control still gets
  // the key.
  if (!(Shift & Qt::ControlModifier)) return;
  if (Key == KeyS) {
    if (SaveCommand) SaveCommand();
  } else if (Key == KeyO) {
    if (OpenCommand) OpenCommand();
  }
}

bool TRunSheet::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() != QEvent::KeyPress || !Watched->isWidgetType()) return false;
  auto* W = static_cast<QWidget*>(Watched);
  // isAncestorOf is true only within the same window, so keys typed in dialogs owned by this form
  // are left alone.
  if (W != this && !isAncestorOf(W)) return false;
  // A key not taken goes on to the parents; only its first receiver counts.
  QWidget* Focus = W->window()->focusWidget();
  if (Focus ? W != Focus : W != W->window()) return false;
  auto* KeyEvent = static_cast<QKeyEvent*>(Event);
  uint16_t Key = VirtualKey(KeyEvent->key());
  if (Key == 0) return false;
  FormKeyDown(W, Key, KeyEvent->modifiers());
  return Key == 0;
}

uint16_t TRunSheet::VirtualKey(int QtKey) {
  if ((QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9) || (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z)) return uint16_t(QtKey);
  // F5 lies 4 above F1 and gives 116.
  if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24) return uint16_t(112 + (QtKey - Qt::Key_F1));
  switch (QtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
  }
}

void TRunSheet::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // The sheets stay anchored to all four sides above the tab bar.
  for (TSheet* Sheet : SheetList)
    if (Sheet->parentWidget() == this) Sheet->setGeometry(0, 0, width(), height() - TabBarHeight);
}

// Calls are not counted: after nested ones the first EndUpdate already turns painting on again.
void TRunSheet::BeginUpdate() { setUpdatesEnabled(false); }

void TRunSheet::EndUpdate() {
  // Turning the updates on again would ask every widget below to be painted
  // by itself (see ShowWhole); the shown sheet is hidden meanwhile.
  QPointer<QWidget> Focus = QApplication::focusWidget();
  std::vector<QWidget*> Shown;
  for (TSheet* Sheet : SheetList) {
    if (Sheet->parentWidget() != this || Sheet->isHidden()) continue;
    Sheet->hide();
    Shown.push_back(Sheet);
  }
  setUpdatesEnabled(true);
  for (QWidget* Sheet : Shown) ShowWhole(Sheet);
  // Hiding a sheet takes the focus from a control on it, so it is given back here; the QPointer is
  // null if that control was destroyed meanwhile.
  if (Focus && Focus->isVisible() && !Focus->hasFocus()) Focus->setFocus(Qt::OtherFocusReason);
}

/*
 * Shows dialogs inside their owner, over a washed-out picture of it. A modal show passes through
 * Show and WaitForClose, whose nested event loop runs while an application-wide filter drops input
 * from outside the dialog. Buttons, Escape, a click on the picture, a resize or a close request
 * meet in EndDialog, which stores the result and quits the loop; the hiding follows once the wait
 * has returned. Done is false only during a wait, and Close and the resize handling depend on
 * that. Code run inside the loop may delete the manager, so the callers check a QPointer before
 * touching members again.
 */
#include "shell/uEmbeddedModalFormManager.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>

#include "shell/uFileHandling.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uInputEvents.h"

namespace {

// Internal errors go to the simple message box, as file errors do.
void ShowInternalError(const char* Text) {
  QMessageBox::critical(nullptr, TFileHandling::ApplicationTitle(), QString::fromUtf8(Text));
}

void SetPanelColor(QWidget* Panel, TColor Color) {
  QPalette Pal = Panel->palette();
  Pal.setColor(QPalette::Window, TColorToQColor(Color));
  Panel->setPalette(Pal);
}

// Hidden explicitly, since a child that is not would appear together with the manager. The colour
// shows only because autoFillBackground is on.
QWidget* MakePanel(QWidget* Parent, TColor Color) {
  auto* Panel = new QWidget(Parent);
  Panel->setAutoFillBackground(true);
  SetPanelColor(Panel, Color);
  Panel->hide();
  return Panel;
}

// The form box's content. The shown form fills it.
class TFormHost : public QWidget {
 public:
  using QWidget::QWidget;
  // Tests isHidden, not isVisible, so a form that was told to show counts even while the host
  // itself is not on screen yet.
  void Fit() {
    for (QObject* Child : children())
      if (auto* W = qobject_cast<QWidget*>(Child); W && !W->isHidden()) W->setGeometry(rect());
  }

 protected:
  void resizeEvent(QResizeEvent* Event) override {
    QWidget::resizeEvent(Event);
    Fit();
  }
};

// A widget with a focus proxy is passed over, as it would hand the focus to another widget.
bool TakesTabFocus(const QWidget* W) {
  return (W->focusPolicy() & Qt::TabFocus) && W->isVisible() && W->isEnabled() && !W->focusProxy();
}

}  // namespace

// Application-wide filter while a modal wait runs.
class TEmbeddedInputGuard : public QObject {
 public:
  // An object of its own, so that application-wide events do not reach the manager's eventFilter,
  // which serves the owner and the forms.
  explicit TEmbeddedInputGuard(TEmbeddedModalFormManager* Manager) : QObject(Manager), FManager(Manager) {}

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override { return FManager->FilterInput(Watched, Event); }

 private:
  TEmbeddedModalFormManager* FManager;
};

// ---------------------------------------------------------------------------

TEmbeddedModalFormItem::TEmbeddedModalFormItem(TEmbeddedModalFormManager* AManager, QWidget* AForm) {
  // After either error Manager stays null: ShowModal then returns false, Show and Close do
  // nothing, and the destructor has nothing to undo.
  if (!AManager) {
    ShowInternalError(EmbeddedModalFormTexts::MissingManager);
    return;
  }
  if (!AForm) {
    ShowInternalError(EmbeddedModalFormTexts::MissingForm);
    return;
  }
  Manager = AManager;
  Form = AForm;
  const int Height = AForm->height();
  AForm->setParent(AManager->FormHost);
  AForm->setMinimumHeight(Height);
  AForm->resize(AForm->width(), Height);
  AForm->hide();
  AForm->installEventFilter(AManager);  // its close request ends the dialog
}

TEmbeddedModalFormItem::TEmbeddedModalFormItem(TEmbeddedModalFormManager* AManager, ForManager) : Manager(AManager) {}

std::unique_ptr<TEmbeddedModalFormItem> TEmbeddedModalFormItem::CreateForManager(TEmbeddedModalFormManager* Manager) {
  return std::unique_ptr<TEmbeddedModalFormItem>(new TEmbeddedModalFormItem(Manager, ForManager{}));
}

// The QPointer is null once the manager is gone, so an item may outlive it. Otherwise ForgetItem
// ends or hides the dialog if this item is on show.
TEmbeddedModalFormItem::~TEmbeddedModalFormItem() {
  if (!Manager) return;
  if (Form) Form->removeEventFilter(Manager);
  Manager->ForgetItem(this);
}

bool TEmbeddedModalFormItem::ShowModal() { return Manager ? Manager->ShowModal(this) : false; }

void TEmbeddedModalFormItem::Show() {
  if (Manager) Manager->Show(this);
}

void TEmbeddedModalFormItem::Close() {
  if (Manager && Manager->CurrentItem == this) Manager->Close();
}

// ---------------------------------------------------------------------------

TEmbeddedModalFormManager::TEmbeddedModalFormManager(QWidget* AOwner) : QWidget(AOwner), Owner(AOwner) {
  hide();

  FormBox = new QScrollArea(this);
  FormBox->setFrameShape(QFrame::NoFrame);
  FormBox->setFocusPolicy(Qt::NoFocus);
  {
    QPalette Pal = FormBox->palette();
    Pal.setColor(QPalette::Window, Qt::white);
    Pal.setColor(QPalette::Base, Qt::white);
    FormBox->setPalette(Pal);
    FormBox->viewport()->setAutoFillBackground(true);
  }
  // Created without a parent because setWidget takes ownership. The scroll area does not resize
  // its widget by default, so Show sets the host's size.
  FormHost = new TFormHost;
  FormBox->setWidget(FormHost);
  FormBox->hide();

  ButtonBar = MakePanel(this, DefaultBarColor);
  CaptionBar = MakePanel(this, DefaultBarColor);
  ButtonOK = new QPushButton(QString::fromUtf8(EmbeddedModalFormTexts::CaptionOK), ButtonBar);
  ButtonClose = new QPushButton(QString::fromUtf8(EmbeddedModalFormTexts::CaptionClose), ButtonBar);
  // Enter on the focused button presses it.
  ButtonOK->setAutoDefault(true);
  ButtonClose->setAutoDefault(true);
  CaptionLabel = new QLabel(CaptionBar);
  CaptionLabel->move(12, 7);
  QFont Bold = CaptionLabel->font();
  Bold.setBold(true);
  CaptionLabel->setFont(Bold);

  MessagePanel = MakePanel(this, clWhite);
  MessageItem = TEmbeddedModalFormItem::CreateForManager(this);
  MessageMemo = new QPlainTextEdit(MessagePanel);
  MessageMemo->setGeometry(5, 10, 300, 50);
  MessageMemo->setReadOnly(true);
  MessageMemo->setFrameShape(QFrame::NoFrame);
  MessageMemo->setWordWrapMode(QTextOption::WordWrap);
  MessageMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  MessageMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MessageMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MessageMemo->document()->setDocumentMargin(0);
  MessageMemo->hide();

  connect(ButtonOK, &QPushButton::clicked, this, &TEmbeddedModalFormManager::ButtonOKClick);
  connect(ButtonClose, &QPushButton::clicked, this, &TEmbeddedModalFormManager::ButtonCloseClick);

  InputGuard = new TEmbeddedInputGuard(this);
  if (Owner) {
    setGeometry(Owner->rect());
    // No layout ties the overlay to the owner, so it follows the owner's Resize events through
    // this filter, which also notices a close request.
    Owner->installEventFilter(this);
  }
}

TEmbeddedModalFormManager::~TEmbeddedModalFormManager() {
  // The loop lives on the stack of WaitForClose. Quitting it lets that call return, where the null
  // QPointer keeps it from using members of the deleted manager.
  if (FWaiting) {
    qApp->removeEventFilter(InputGuard);
    if (WaitLoop) WaitLoop->quit();
  }
  if (Owner) Owner->removeEventFilter(this);
  // Freed here rather than with the other members: its destructor calls ForgetItem, which uses
  // fields that would already be destroyed by then.
  MessageItem.reset();
  CurrentItem = nullptr;
}

void TEmbeddedModalFormManager::SetBarColor(TColor Value) {
  SetPanelColor(CaptionBar, Value);
  SetPanelColor(ButtonBar, Value);
}

bool TEmbeddedModalFormManager::Refused(const char* What) const {
  if (!FWaiting) return false;
  qWarning("EmbeddedModalForm: %s refused while a modal dialog is open", What);
  return true;
}

bool TEmbeddedModalFormManager::ShowModal(TEmbeddedModalFormItem* Item) {
  if (!Item || !Item->Form || Refused("modal show")) return false;
  Show(Item);
  // Show may have run event handlers that deleted the item; ForgetItem has then cleared
  // CurrentItem and there is nothing to wait for.
  if (CurrentItem != Item) return false;
  QPointer<TEmbeddedModalFormManager> Self(this);
  const bool Result = WaitForClose();
  if (!Self) return false;
  // Done is true again after the wait, so this call hides the dialog instead of ending it. It also
  // copes with CurrentItem having become null meanwhile.
  Close();
  return Result;
}

void TEmbeddedModalFormManager::Show(TEmbeddedModalFormItem* Item) {
  if (!Item || !Item->Form || Refused("show")) return;
  // Only the first show remembers the focus; a form that replaces another one keeps what was
  // stored, since the focus is inside the dialog by then.
  if (isHidden()) KeepFocus();
  // One dialog at a time: a form shown before gives way.
  if (CurrentItem != Item) HideCurrentForm();
  CurrentItem = Item;
  QWidget* Form = Item->Form;
  // Must come before ArrangeForm, which centres the form by the manager's size, and that is
  // matched to the owner here.
  TakeSnapshot();
  ArrangeForm(Form->width(), Form->height());
  // The box is as wide as the form (plus the scroll bar when it scrolls), so
  // the content keeps the form's size and only a taller form scrolls.
  FormBox->show();
  FormHost->resize(Form->width(), Form->height());
  show();
  UpdateBars();
  Form->show();
  // A form that was still hidden when the host got its size was skipped by Fit, so it is fitted
  // once more now that it is shown.
  FitForms();
  if (Item->ShowOK)
    ButtonOK->setFocus(Qt::OtherFocusReason);
  else if (Item->ShowClose)
    ButtonClose->setFocus(Qt::OtherFocusReason);
  else
    Form->setFocus(Qt::OtherFocusReason);
  raise();
  // Marks a plain show as complete, so a later Close hides it and a resize does not end it. For a
  // modal show WaitForClose sets it back to false.
  Done = true;
}

void TEmbeddedModalFormManager::Close() {
  if (isHidden()) return;
  // During a wait only the loop is ended here; ShowModal or RunMessageBox hides the dialog after
  // the loop has returned.
  if (!Done) {
    EndDialog(false);
    return;
  }
  FormBox->hide();
  ButtonBar->hide();
  CaptionBar->hide();
  SnapshotVisible = false;
  Snapshot = QImage();
  hide();
  HideCurrentForm();
  // Comes last, because hiding the control that has the focus makes Qt move it on, which would
  // undo an earlier setFocus.
  RestoreFocus();
}

void TEmbeddedModalFormManager::ShowMessage(const QString& Caption, const QString& Text) {
  // Checked before MessageItem is changed, since that item may be the one whose box is open.
  if (Refused("message box")) return;
  MessageItem->CaptionText = Caption;
  MessageItem->ShowCaption = true;
  QPointer<TEmbeddedModalFormManager> Self(this);
  RunMessageBox(Text);
  if (Self) MessageItem->ShowCaption = false;
}

void TEmbeddedModalFormManager::TakeSnapshot() {
  if (!Owner) return;
  const int W = Owner->width(), H = Owner->height();
  setGeometry(0, 0, W, H);
  // Grabbed before show(), so an overlay that was hidden does not appear in its own picture.
  Snapshot = Owner->grab(QRect(0, 0, W, H)).toImage().convertToFormat(QImage::Format_RGB32);
  SnapshotVisible = true;
  show();
  WashOut(Snapshot);
  update();
}

// The loop reads each pixel as a 32-bit QRgb, so other formats are converted first. Alpha is
// passed through unchanged.
void TEmbeddedModalFormManager::WashOut(QImage& Image) {
  if (Image.format() != QImage::Format_RGB32 && Image.format() != QImage::Format_ARGB32)
    Image = Image.convertToFormat(QImage::Format_ARGB32);
  // 16-bit channels, integer arithmetic; back to 8 bits rounded.
  auto To8 = [](int V) { return (V * 255 + 32767) / 65535; };
  for (int y = 0; y < Image.height(); ++y) {
    auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(y));
    for (int x = 0; x < Image.width(); ++x) {
      const QRgb P = Line[x];
      const int R = qRed(P) * 257, G = qGreen(P) * 257, B = qBlue(P) * 257;
      // The weights 6, 1 and 1 over 16 add up to one half, and 32767 adds the other half of the
      // range, so the sum cannot exceed 65535. Black becomes 127 in every channel, white stays
      // 255, and pure red (255, 0, 0) becomes (223, 143, 143).
      const int NR = (6 * R + G + B) / 16 + 32767;
      const int NG = (R + 6 * G + B) / 16 + 32767;
      const int NB = (R + G + 6 * B) / 16 + 32767;
      Line[x] = qRgba(To8(NR), To8(NG), To8(NB), qAlpha(P));
    }
  }
}

// A form taller than the overlay less 160 is cut to that height and scrolls, which leaves 80
// pixels above and below for the bars. With an overlay 600 high, a form of 300 keeps its height at
// top 150, while one of 500 is cut to 440 at top 80.
void TEmbeddedModalFormManager::ArrangeForm(int Width, int Height) {
  const int MW = width(), MH = height();
  const bool Scrolls = MH < Height + 160;
  if (Scrolls) {
    Height = MH - 160;
    Width += FormBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FormBox);
  }
  FormBox->setVerticalScrollBarPolicy(Scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const int Left = (MW - Width) / 2, Top = (MH - Height) / 2;
  FormBox->setGeometry(Left, Top, Width, Height);
  MessagePanel->setGeometry(Left, Top, Width, Height);
  ButtonBar->setGeometry(Left, Top + Height, Width, 50);

  // CurrentItem has to be set before this method runs, as its flags decide the button places and
  // the frame.
  const bool ShowOK = CurrentItem && CurrentItem->ShowOK;
  const bool ShowClose = CurrentItem && CurrentItem->ShowClose;
  const bool ShowCaption = CurrentItem && CurrentItem->ShowCaption;
  // In a box 400 wide OK sits at 290 when alone, and at 180 when Close takes that place.
  ButtonOK->setGeometry(ShowClose ? Width - 220 : Width - 110, 9, 100, 32);
  ButtonClose->setGeometry(Width - 110, 9, 100, 32);
  CaptionBar->setGeometry(Left, Top - 35, Width, 35);

  // One pixel more on each side, plus the 50 of the button bar when it shows. A 400 x 300 form at
  // (200, 150) with buttons gives (199, 149, 402, 352); a caption moves the top to 114 and the
  // height to 387.
  FrameShape = QRect(Left - 1, Top - 1, Width + 2, (ShowOK || ShowClose) ? Height + 52 : Height + 2);
  if (ShowCaption) FrameShape.setRect(Left - 1, Top - 36, FrameShape.width(), FrameShape.height() + 35);
  update();
}

void TEmbeddedModalFormManager::UpdateBars() {
  const TEmbeddedModalFormItem* Item = CurrentItem;
  if (!Item) return;
  ButtonOK->setText(Item->CaptionOK);
  ButtonClose->setText(Item->CaptionClose);
  ButtonOK->setVisible(Item->ShowOK);
  ButtonClose->setVisible(Item->ShowClose);
  ButtonBar->setVisible(Item->ShowOK || Item->ShowClose);
  // The message box item has no form, so its empty caption stays empty.
  CaptionLabel->setText(Item->CaptionText.isEmpty() && Item->Form ? Item->Form->windowTitle() : Item->CaptionText);
  CaptionLabel->adjustSize();
  CaptionBar->setVisible(Item->ShowCaption);
}

bool TEmbeddedModalFormManager::WaitForClose() {
  if (Refused("wait")) return false;
  // Only a top-level window receives the close request that ends the wait. With another owner the
  // error is shown and the wait still runs, without that way out.
  if (Owner && Owner->isWindow())
    OwnerCloseHooked = true;
  else
    ShowInternalError(EmbeddedModalFormTexts::OwnerNotForm);
  Done = false;
  DialogResult = false;

  QPointer<TEmbeddedModalFormManager> Self(this);
  QEventLoop Loop;
  // Points to a local object, so it is cleared again before this method returns normally.
  WaitLoop = &Loop;
  FWaiting = true;
  qApp->installEventFilter(InputGuard);
  Loop.exec();
  if (!Self) return false;  // deleted by something that ran inside the wait
  qApp->removeEventFilter(InputGuard);
  WaitLoop = nullptr;
  FWaiting = false;
  OwnerCloseHooked = false;
  // The loop also ends when the application quits; the dialog counts as cancelled.
  if (!Done) {
    DialogResult = false;
    Done = true;
  }
  return DialogResult;
}

void TEmbeddedModalFormManager::RunMessageBox(const QString& Text) {
  if (Refused("message box")) return;
  if (isHidden()) KeepFocus();
  if (CurrentItem != MessageItem.get()) HideCurrentForm();
  CurrentItem = MessageItem.get();
  TakeSnapshot();

  const int ClientWidth = width();
  // Both branches meet at 660, where 660 - 160 is 500. A client width of 600 gives 440, and 200
  // gives the minimum of 100.
  const int w = std::max(ClientWidth > 660 ? 500 : ClientWidth - 160, 100);
  // The width must be set before MessageTextHeight, which wraps the text to the memo's current
  // width.
  MessageMemo->resize(w - 10, MessageMemo->height());
  MessageMemo->clear();
  MessageMemo->setPlainText(Text);
  // The memo starts at 10 and gets h - 15, so 5 pixels stay free below it. A text 40 high gives h
  // = 65 and a memo of 50.
  int h = MessageTextHeight() + 25;
  if (height() < h + 160) {
    MessageMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With exactly this height ArrangeForm finds that nothing needs to scroll, so it does not
    // widen the box; the memo scrolls by itself.
    h = height() - 160;
  } else {
    MessageMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  MessageMemo->resize(w - 10, h - 15);
  MessageMemo->show();
  ArrangeForm(w, h);
  MessagePanel->show();
  UpdateBars();
  ButtonOK->setFocus(Qt::OtherFocusReason);

  QPointer<TEmbeddedModalFormManager> Self(this);
  WaitForClose();
  if (!Self) return;

  MessagePanel->hide();
  SnapshotVisible = false;
  Snapshot = QImage();
  ButtonBar->hide();
  CaptionBar->hide();
  hide();
  MessageMemo->clear();
  MessageMemo->hide();
  RestoreFocus();
}

int TEmbeddedModalFormManager::MessageTextHeight() const {
  const QString Text = MessageMemo->toPlainText();
  const int MemoWidth = MessageMemo->width();
  // Yields 1 rather than 0, which makes the box for an empty text 26 high.
  if (Text.isEmpty() || MemoWidth < 10) return 1;
  const QFontMetrics Metrics(MessageMemo->font());
  return Metrics.boundingRect(QRect(0, 0, MemoWidth, height()), Qt::TextWordWrap, Text).height();
}

// Done is set before the loop quits, which lets WaitForClose tell this end from the application
// quitting. Without a wait only the result is recorded; a dialog opened by Show stays until Close.
void TEmbeddedModalFormManager::EndDialog(bool Result) {
  DialogResult = Result;
  Done = true;
  if (WaitLoop) WaitLoop->quit();
}

void TEmbeddedModalFormManager::SnapshotClick() { EndDialog(false); }
void TEmbeddedModalFormManager::ButtonOKClick() { EndDialog(true); }
void TEmbeddedModalFormManager::ButtonCloseClick() { EndDialog(false); }

void TEmbeddedModalFormManager::OwnerCloseQuery(QObject*) {
  // The close event then goes on to its receiver: the owner's own close
  // handling runs, an embedded form just hides.
  EndDialog(false);
}

void TEmbeddedModalFormManager::HideCurrentForm() {
  if (CurrentItem && CurrentItem->Form) CurrentItem->Form->hide();
}

void TEmbeddedModalFormManager::FitForms() { static_cast<TFormHost*>(FormHost)->Fit(); }

// CurrentItem is a raw pointer and must not outlast its item. The form is hidden here because,
// after a wait, Close will find CurrentItem null and could not do it.
void TEmbeddedModalFormManager::ForgetItem(TEmbeddedModalFormItem* Item) {
  if (CurrentItem != Item) return;
  if (FWaiting)
    EndDialog(false);
  else
    Close();
  HideCurrentForm();
  CurrentItem = nullptr;
}

// The parent chain crosses window borders, so a popup whose parent is a control of the dialog
// counts as inside.
bool TEmbeddedModalFormManager::InsideDialog(const QObject* Object) const {
  for (; Object; Object = Object->parent())
    if (Object == this) return true;
  return false;
}

// Returning true drops the event. Events that are not input pass at once, so painting and timers
// go on.
bool TEmbeddedModalFormManager::FilterInput(QObject* Watched, QEvent* Event) {
  if (!IsInputEvent(Event->type())) return false;
  if (Event->type() == QEvent::Shortcut) return !InsideDialog(Watched);
  // Windows hand their input on to a widget; it is judged there.
  if (!Watched->isWidgetType()) return false;
  auto* W = static_cast<QWidget*>(Watched);
  // A modal window opened meanwhile (an error box) keeps its input; Qt
  // itself keeps it away from everything else.
  if (W->window()->isModal()) return false;
  if (!InsideDialog(Watched)) return true;
  // Keys in another window, such as an open popup, are left alone, so Escape there does not end
  // the dialog.
  if (Event->type() == QEvent::KeyPress && W->window() == window()) {
    const auto* Key = static_cast<QKeyEvent*>(Event);
    if (Key->key() == Qt::Key_Escape) {
      EndDialog(false);
      return true;
    }
    // Shift+Tab may arrive as Backtab or as Tab with the Shift modifier.
    if (Key->key() == Qt::Key_Backtab || (Key->key() == Qt::Key_Tab && (Key->modifiers() & Qt::ShiftModifier)))
      return WrapFocus(W, false);
    if (Key->key() == Qt::Key_Tab && !(Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
      return WrapFocus(W, true);
  }
  return false;
}

// Tab moves the focus only among the dialog's controls: where the next one
// in the chain lies outside, the focus wraps round instead.
bool TEmbeddedModalFormManager::WrapFocus(QWidget* From, bool Forward) {
  auto Step = [Forward](QWidget* W) { return Forward ? W->nextInFocusChain() : W->previousInFocusChain(); };
  QWidget* W = From;
  do W = Step(W);
  while (W != From && !TakesTabFocus(W));
  // False leaves the key to Qt's own Tab handling, which will stay inside the dialog or finds no
  // other stop.
  if (W == From || InsideDialog(W)) return false;
  // Goes on from the outside widget until the chain comes back in. With A and B in the dialog and
  // X and Y outside, Tab on B meets X, passes Y and lands on A. If only From is left, the focus
  // stays there and the key is still consumed.
  do W = Step(W);
  while (W != From && !(TakesTabFocus(W) && InsideDialog(W)));
  if (W != From) W->setFocus(Forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

// A focus already inside the dialog is not stored, since it would be hidden when the focus is to
// go back.
void TEmbeddedModalFormManager::KeepFocus() {
  QWidget* Focus = Owner ? Owner->window()->focusWidget() : nullptr;
  FocusBefore = Focus && !InsideDialog(Focus) ? Focus : nullptr;
}

// Tries the stored widget, then FocusHome; if neither is visible and enabled, the focus is left
// where it is.
void TEmbeddedModalFormManager::RestoreFocus() {
  const auto Takes = [](const QWidget* W) { return W && W->isVisible() && W->isEnabled(); };
  QWidget* Target = FocusBefore;
  FocusBefore = nullptr;
  if (!Takes(Target)) Target = FocusHome;
  if (Takes(Target)) Target->setFocus(Qt::OtherFocusReason);
}

void TEmbeddedModalFormManager::paintEvent(QPaintEvent*) {
  QPainter P(this);
  if (SnapshotVisible && !Snapshot.isNull())
    P.drawImage(rect(), Snapshot);
  else
    P.fillRect(rect(), TColorToQColor(clBtnFace));
  // Filled as a whole rectangle; the form and the bars lie on top as child widgets, so just the
  // one-pixel edge stays visible.
  if (FrameShape.isValid()) P.fillRect(FrameShape, TColorToQColor(FrameColor));
}

// The resize done by TakeSnapshot ends nothing, because Done is still true before the wait begins.
void TEmbeddedModalFormManager::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // The owner changed its size under a waiting dialog: the dialog ends.
  if (!isHidden() && !Done) EndDialog(false);
}

// A click counts only if press and release both fall on the picture outside the frame. Accepting
// the event keeps it from passing on to the owner.
void TEmbeddedModalFormManager::mousePressEvent(QMouseEvent* Event) {
  const QPoint Pos = Event->position().toPoint();
  SnapshotPressed = Event->button() == Qt::LeftButton && SnapshotVisible && !FrameShape.contains(Pos);
  Event->accept();
}

void TEmbeddedModalFormManager::mouseReleaseEvent(QMouseEvent* Event) {
  const QPoint Pos = Event->position().toPoint();
  const bool Click =
      SnapshotPressed && Event->button() == Qt::LeftButton && rect().contains(Pos) && !FrameShape.contains(Pos);
  SnapshotPressed = false;
  Event->accept();
  if (Click) SnapshotClick();
}

// Always returns false: it only watches, so the owner and the forms still get their events.
// OwnerCloseHooked limits the owner's close request to the time of a wait.
bool TEmbeddedModalFormManager::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Owner) {
    if (Event->type() == QEvent::Resize)
      setGeometry(Owner->rect());
    else if (Event->type() == QEvent::Close && OwnerCloseHooked)
      OwnerCloseQuery(Watched);
    return false;
  }
  if (Event->type() == QEvent::Close && Watched->isWidgetType() &&
      static_cast<QWidget*>(Watched)->parentWidget() == FormHost)
    OwnerCloseQuery(Watched);
  return false;
}

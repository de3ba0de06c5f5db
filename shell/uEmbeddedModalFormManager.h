#pragma once
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>

#include "core/uTColor.h"

class QEventLoop;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class TEmbeddedModalFormManager;

namespace EmbeddedModalFormTexts {
inline constexpr char CaptionOK[] = "OK";
inline constexpr char CaptionClose[] = "Close";
inline constexpr char MissingManager[] = "EmbeddedModalForm - ERROR: Missing reference to a EmbeddedModalFormManager.";
inline constexpr char MissingForm[] = "EmbeddedModalForm - ERROR: Create instance of embedded form before passing.";
inline constexpr char OwnerNotForm[] =
    "EmbeddedModalForm - ERROR: Owner of EmbeddedModalFormManager has to be of type TForm";
}  // namespace EmbeddedModalFormTexts

// Binds one dialog form to the manager and says how it is shown. The fields
// are plain: creators set them after construction, the language switch
// rewrites the button texts.
class TEmbeddedModalFormItem {
 public:
  // The form becomes a hidden child of the manager's form box, its minimum
  // height its current height; from then on it lives and dies with the
  // manager unless its creator deletes it first.
  TEmbeddedModalFormItem(TEmbeddedModalFormManager* Manager, QWidget* Form);
  // An item without a form: the manager's own for message boxes.
  static std::unique_ptr<TEmbeddedModalFormItem> CreateForManager(TEmbeddedModalFormManager* Manager);
  ~TEmbeddedModalFormItem();
  TEmbeddedModalFormItem(const TEmbeddedModalFormItem&) = delete;
  TEmbeddedModalFormItem& operator=(const TEmbeddedModalFormItem&) = delete;

  QPointer<QWidget> Form;
  bool ShowOK = true;
  bool ShowClose = false;
  bool ShowCaption = false;
  QString CaptionOK = QString::fromUtf8(EmbeddedModalFormTexts::CaptionOK);
  QString CaptionClose = QString::fromUtf8(EmbeddedModalFormTexts::CaptionClose);
  QString CaptionText;  // empty: the form's own caption (window title)
  QPointer<TEmbeddedModalFormManager> Manager;

  bool ShowModal();
  void Show();
  // Ends or hides the dialog, but only while this item is the one shown.
  void Close();

 private:
  struct ForManager {};
  TEmbeddedModalFormItem(TEmbeddedModalFormManager* Manager, ForManager);
};

// The overlay in which every dialog is shown: the owner's picture, washed
// out, fills the owner; the dialog sits in the middle with an optional caption
// bar above and button bar below. A modal show runs a nested event loop, so
// timers, posted events and repaints go on; input that is not meant for the
// dialog is dropped meanwhile. One dialog at a time: a modal show, a message
// box or a show while a modal wait runs is refused.
class TEmbeddedModalFormManager : public QWidget {
  Q_OBJECT
 public:
  explicit TEmbeddedModalFormManager(QWidget* Owner);
  ~TEmbeddedModalFormManager() override;

  static constexpr TColor FrameColor = 0x808080;
  static constexpr TColor DefaultBarColor = 0xE4E4E4;

  QImage Snapshot;  // the owner's washed-out picture
  bool SnapshotVisible = false;
  QRect FrameShape;  // grey rectangle one pixel outside the dialog
  QWidget* CaptionBar = nullptr;
  QScrollArea* FormBox = nullptr;
  QWidget* MessagePanel = nullptr;
  QWidget* ButtonBar = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonClose = nullptr;
  QLabel* CaptionLabel = nullptr;
  QPlainTextEdit* MessageMemo = nullptr;
  TEmbeddedModalFormItem* CurrentItem = nullptr;
  bool Done = true;           // the dialog has ended, or a plain show completed
  bool DialogResult = false;  // true only when ButtonOK ended it
  std::unique_ptr<TEmbeddedModalFormItem> MessageItem;
  // Where the focus goes when a dialog ends and the widget that had it
  // before is gone or hidden.
  QPointer<QWidget> FocusHome;

  void SetBarColor(TColor Value);
  // Shows the item and waits until the user ends it; true only for OK.
  bool ShowModal(TEmbeddedModalFormItem* Item);
  // Shows the item without waiting.
  void Show(TEmbeddedModalFormItem* Item);
  // While a modal wait runs: ends it with false. Otherwise hides the dialog.
  void Close();
  // A message box with caption; returns when the user has ended it.
  void ShowMessage(const QString& Caption, const QString& Text);
  bool Waiting() const { return FWaiting; }

  void TakeSnapshot();
  void ArrangeForm(int Width, int Height);
  void UpdateBars();
  bool WaitForClose();
  void RunMessageBox(const QString& Text);
  int MessageTextHeight() const;

  void SnapshotClick();
  void ButtonOKClick();
  void ButtonCloseClick();

  // Every pixel: each channel about half way to white, tinted by the others.
  static void WashOut(QImage& Image);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  friend class TEmbeddedModalFormItem;
  friend class TEmbeddedInputGuard;
  void EndDialog(bool Result);
  void OwnerCloseQuery(QObject* Sender);
  bool Refused(const char* What) const;
  void HideCurrentForm();
  void FitForms();
  void ForgetItem(TEmbeddedModalFormItem* Item);
  bool InsideDialog(const QObject* Object) const;
  bool FilterInput(QObject* Watched, QEvent* Event);
  bool WrapFocus(QWidget* From, bool Forward);
  // Hiding the dialog would pass the focus on to the next control in the
  // window (a ribbon button that Enter presses); it goes back instead.
  void KeepFocus();
  void RestoreFocus();

  QPointer<QWidget> Owner;
  QPointer<QWidget> FocusBefore;
  QObject* InputGuard = nullptr;  // drops input not meant for the dialog during a wait
  QWidget* FormHost = nullptr;    // the form box's content; the forms are its children
  QEventLoop* WaitLoop = nullptr;
  bool FWaiting = false;
  bool OwnerCloseHooked = false;
  bool SnapshotPressed = false;
};

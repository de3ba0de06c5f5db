/*
 * Runs a dialog form embedded in its owner window through the ways it can be shown, waited for and
 * ended. Most tests pass two parts to a fixture helper: an action that runs while ShowModal()
 * blocks, and the blocking call itself, whose result is checked after it returns. The action
 * therefore has to end the dialog, or start something that does, and TimedOut tells a real end
 * from one that was forced. The item carries the flags and the form, while the manager holds the
 * shared state: the current item, the buttons and whether it waits.
 */
#include <QCoreApplication>
#include <QScrollArea>
#include <QShortcut>
#include <QTest>

#include "ModalFixture.h"

using namespace shelltest;

namespace {

// Values from QEvent::User upwards are free for applications, so Qt's own events cannot match the
// test in event().
constexpr QEvent::Type PingEvent = static_cast<QEvent::Type>(QEvent::User + 101);

// Records whether a posted event arrived while the dialog waited.
class TPingReceiver : public QObject {
 public:
  explicit TPingReceiver(TEmbeddedModalFormManager* M) : Manager(M) {}
  TEmbeddedModalFormManager* Manager;
  int DuringWait = 0;

 protected:
  // Counts a ping only if the manager is waiting at the moment of delivery, so one that arrives
  // after the dialog has ended leaves the count at 0. Other events keep their normal QObject
  // handling.
  bool event(QEvent* Event) override {
    if (Event->type() != PingEvent) return QObject::event(Event);
    if (Manager->Waiting()) ++DuringWait;
    return true;
  }
};

using ModalShow = ModalFixture;

// All cases share one item and one form, so each pass also needs the one before to have left both
// ready for another show.
TEST_F(ModalShow, OnlyTheOKButtonConfirms) {
  struct Case {
    const char* Name;
    bool ShowClose;
    std::function<void(ModalShow*)> Action;
    bool Result;
  };
  // Button clicks go to (50, 16), the middle of a 100 x 32 button. The point (5, 590) lies near
  // the lower left corner of the 800 x 600 owner, far from the centred form.
  const Case Cases[] = {
      {"OK button", false, [](ModalShow* T) { Click(T->Manager->ButtonOK, QPoint(50, 16)); }, true},
      {"Enter on the focused OK button", false,
       [](ModalShow*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }, true},
      {"Close button", true, [](ModalShow* T) { Click(T->Manager->ButtonClose, QPoint(50, 16)); }, false},
      {"Escape on the focused button", false,
       [](ModalShow*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }, false},
      {"Escape in the form", false,
       [](ModalShow* T) {
         T->Edit->setFocus();
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
       },
       false},
      {"click on the washed-out background", false, [](ModalShow* T) { Click(T->Manager, QPoint(5, 590)); }, false},
      {"resize of the owner", false, [](ModalShow* T) { T->Owner.resize(T->Owner.width() + 10, 600); }, false},
      {"the item's Close", false, [](ModalShow* T) { T->Item->Close(); }, false},
      {"the manager's Close", false, [](ModalShow* T) { T->Manager->Close(); }, false},
      {"the form's own close request", false, [](ModalShow* T) { T->Form->close(); }, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Item->ShowClose = C.ShowClose;
    QWidget* FocusAtAction = nullptr;
    const bool Result = ShowModalWhileTicking([&] {
      // A failed ASSERT leaves only this lambda, so C.Action is skipped, but the checks after the
      // modal show still run.
      ASSERT_TRUE(Manager->Waiting());
      ASSERT_TRUE(Form->isVisible());
      // Read before the action, because "Escape in the form" moves the focus to the edit field and
      // ending the dialog moves it again.
      FocusAtAction = QApplication::focusWidget();
      C.Action(this);
    });
    EXPECT_EQ(Result, C.Result);
    EXPECT_FALSE(TimedOut);
    EXPECT_EQ(FocusAtAction, Manager->ButtonOK);
    EXPECT_GE(TicksWhileWaiting, 4);  // the timer kept firing during the modal show
    EXPECT_TRUE(Manager->isHidden());
    EXPECT_TRUE(Form->isHidden());
    EXPECT_FALSE(Manager->Waiting());
    EXPECT_EQ(BehindClicks, 0);
  }
}

TEST_F(ModalShow, TimersPostedEventsAndRepaintsGoOnWhileItWaits) {
  TPingReceiver Receiver(Manager);
  int PaintsBefore = 0;
  // Starts as true so that the expected false can only have come from ShowModal().
  bool Result = true;
  RunWhileTicking(
      [&] {
        // Taken right before update(), so paints from showing the form don't count. update() only
        // schedules a repaint, which needs a running event loop to happen.
        PaintsBefore = Form->Paints;
        Form->update();
        QCoreApplication::postEvent(&Receiver, new QEvent(PingEvent));
        // Ends the dialog once the repaint and the event have come through.
        auto* Later = new QTimer(Manager);
        Later->setInterval(5);
        // Later is captured by value because the local pointer is gone when the action returns,
        // long before the first timeout. The names captured by reference belong to the test body
        // and outlive the wait. Polling is used because the repaint and the event may come in
        // either order.
        QObject::connect(Later, &QTimer::timeout, [&, Later] {
          if (Form->Paints > PaintsBefore && Receiver.DuringWait > 0) {
            // Stopped first, so that no further tick can press Close a second time.
            Later->stop();
            Manager->ButtonCloseClick();
          }
        });
        Later->start();
      },
      [&] { Result = Item->ShowModal(); });
  EXPECT_FALSE(Result);
  EXPECT_FALSE(TimedOut);
  EXPECT_GT(Form->Paints, PaintsBefore);
  EXPECT_EQ(Receiver.DuringWait, 1);
}

TEST_F(ModalShow, ASecondDialogWhileOneWaitsIsRefused) {
  TTestForm* Form2 = MakeForm(200, 100, QStringLiteral("Second"));
  TEmbeddedModalFormItem Item2(Manager, Form2);
  bool Second = true;
  const bool First = ShowModalWhileTicking([&] {
    // Has to return at once: if this nested call waited, the click on OK at the end of the action
    // would never be reached and the first dialog would hang.
    Second = Item2.ShowModal();
    Manager->ShowMessage(QStringLiteral("Hilfe"), QStringLiteral("Text"));
    Item2.Show();
    Item2.Close();  // not the dialog shown: ends nothing
    // None of the four calls above may disturb the first dialog: it stays current, waiting and
    // visible, and neither the second form nor the message panel appears.
    EXPECT_EQ(Manager->CurrentItem, Item.get());
    EXPECT_TRUE(Manager->Waiting());
    EXPECT_TRUE(Form2->isHidden());
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(Manager->MessagePanel->isHidden());
    Click(Manager->ButtonOK, QPoint(50, 16));
  });
  EXPECT_FALSE(Second);
  EXPECT_TRUE(First);
  EXPECT_FALSE(TimedOut);
  // Once the first has ended, the second shows as usual.
  RunWhileTicking([&] { Click(Manager->ButtonOK, QPoint(50, 16)); }, [&] { Second = Item2.ShowModal(); });
  EXPECT_TRUE(Second);
  EXPECT_FALSE(TimedOut);
}

// Sends input to another window, to a widget behind the dialog and to a shortcut of the owner, and
// expects none of it to arrive while the dialog waits.
TEST_F(ModalShow, InputNotMeantForTheDialogIsDropped) {
  QWidget Other;
  auto* OtherButton = new QPushButton(QStringLiteral("Other"), &Other);
  OtherButton->resize(80, 30);
  int OtherClicks = 0;
  QObject::connect(OtherButton, &QPushButton::clicked, [&] { ++OtherClicks; });
  Other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Other, 10000));
  int Shortcuts = 0;
  auto* Save = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), &Owner);
  QObject::connect(Save, &QShortcut::activated, [&] { ++Shortcuts; });

  Owner.activateWindow();
  QApplication::setActiveWindow(&Owner);
  // A window shortcut fires only in the active window. Without this wait, a shortcut count of zero
  // could merely mean that the owner was not active yet.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Owner, 10000));
  Item->ShowClose = true;
  std::vector<QWidget*> Visited;
  const bool Result = ShowModalWhileTicking([&] {
    Click(OtherButton, QPoint(40, 15));
    QTest::keyClick(Behind, Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    // Five steps are more than the three allowed stops (edit field, OK, Close), so the focus goes
    // right round and would show any way out of the dialog. The second loop does the same
    // backwards.
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      Visited.push_back(QApplication::focusWidget());
    }
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
      Visited.push_back(QApplication::focusWidget());
    }
    Edit->setFocus();
    QTest::keyClicks(Edit, QStringLiteral("ab"));
    Click(Manager->ButtonOK, QPoint(50, 16));
  });
  EXPECT_TRUE(Result);
  EXPECT_EQ(OtherClicks, 0);
  EXPECT_EQ(BehindClicks, 0);
  EXPECT_EQ(Shortcuts, 0);
  EXPECT_EQ(Edit->text(), QStringLiteral("ab"));  // the dialog's own input goes on
  for (QWidget* W : Visited) EXPECT_TRUE(W == Edit || W == Manager->ButtonOK || W == Manager->ButtonClose) << W;
  // Guards against a focus that never moves: staying on OK for all ten steps would pass the check
  // above.
  EXPECT_NE(std::find(Visited.begin(), Visited.end(), Edit), Visited.end());

  // Without a dialog the same input arrives again.
  Click(OtherButton, QPoint(40, 15));
  // Also proves that (40, 15) really hits the 80 x 30 button, so the earlier zero was the dialog's
  // doing.
  EXPECT_EQ(OtherClicks, 1);
}

TEST_F(ModalShow, AnErrorBoxOpenedDuringTheWaitTakesItsInput) {
  int Escapes = 0;
  QTimer Poll;
  Poll.setInterval(2);
  QObject::connect(&Poll, &QTimer::timeout, [&] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!Box) return;
    // Escapes counts the ticks that found the box open, and the limit keeps a lost key from
    // blocking the test for ever.
    if (++Escapes > 50)
      Box->accept();  // the key never arrived: end it anyway, the check below fails
    else
      QTest::keyClick(Box, Qt::Key_Escape);
  });
  // Started before the box opens, because critical() blocks inside the action until something
  // closes the box.
  Poll.start();
  const bool Result = ShowModalWhileTicking([&] {
    QMessageBox::critical(nullptr, QStringLiteral("Lumatra"), QStringLiteral("Datei kann nicht geschrieben werden."));
    EXPECT_TRUE(Manager->Waiting());
    Click(Manager->ButtonOK, QPoint(50, 16));
  });
  EXPECT_TRUE(Result);
  // Exactly one means that the first Escape reached the box and closed it, although the dialog
  // below was still filtering input.
  EXPECT_EQ(Escapes, 1);
}

TEST_F(ModalShow, ClosingTheOwnerEndsTheDialogAndRunsTheOwnersCloseHandling) {
  const bool Result = ShowModalWhileTicking([&] { Owner.close(); });
  EXPECT_FALSE(Result);
  // One close event in all: the wait neither swallows the owner's close nor causes a second one.
  EXPECT_EQ(Owner.Closes, 1);
  EXPECT_TRUE(Owner.isHidden());
  EXPECT_TRUE(Manager->isHidden());
}

TEST_F(ModalShow, APlainShowNeverWaitsNorHooksTheOwnersClose) {
  Item->ShowCaption = true;
  Item->Show();
  EXPECT_TRUE(Manager->Done);
  EXPECT_FALSE(Manager->Waiting());
  EXPECT_TRUE(Manager->isVisible());
  EXPECT_TRUE(Form->isVisible());

  // Set by hand as a marker that must survive both the resize and the close of the owner.
  Manager->DialogResult = true;
  Owner.resize(820, 600);  // a resize ends only a waiting dialog
  EXPECT_TRUE(Form->isVisible());
  Owner.close();
  EXPECT_EQ(Owner.Closes, 1);
  EXPECT_TRUE(Manager->DialogResult);

  Item->Close();
  // isHidden() reads the widget's own state, whereas isVisible() is also false for children of a
  // hidden window. With the owner closed, only isHidden() can show that Close() did its work.
  EXPECT_TRUE(Manager->isHidden());
  EXPECT_TRUE(Form->isHidden());
  EXPECT_TRUE(Manager->ButtonBar->isHidden());
  EXPECT_TRUE(Manager->CaptionBar->isHidden());
  EXPECT_FALSE(Manager->SnapshotVisible);
}

TEST_F(ModalShow, AShowReplacesTheFormShownBefore) {
  TTestForm* Form2 = MakeForm(200, 100, QStringLiteral("Second"));
  TEmbeddedModalFormItem Item2(Manager, Form2);
  Item->Show();
  Item2.Show();
  EXPECT_EQ(Manager->CurrentItem, &Item2);
  EXPECT_TRUE(Form->isHidden());
  EXPECT_TRUE(Form2->isVisible());
  // Closing an item that is no longer current must leave its successor on screen.
  Item->Close();  // no longer the one shown
  EXPECT_TRUE(Form2->isVisible());
  Item2.Close();
  EXPECT_TRUE(Manager->isHidden());
  EXPECT_TRUE(Form2->isHidden());
}

TEST_F(ModalShow, AClickOnTheGreyFrameDoesNotEndIt) {
  const bool Result = ShowModalWhileTicking([&] {
    const QPoint Corner = Manager->FrameShape.topLeft();
    // If the frame starts at (249, 199), this click hits its outermost pixel, and the second one,
    // at (248, 198), is already on the background.
    Click(Manager, Corner);
    EXPECT_TRUE(Manager->Waiting());
    Click(Manager, Corner - QPoint(1, 1));  // just outside
  });
  EXPECT_FALSE(Result);
  EXPECT_FALSE(TimedOut);
}

TEST_F(ModalShow, AnItemOrManagerDeletedDuringTheWaitEndsItSafely) {
  bool Result = true;
  // Deletes the item while its own ShowModal() is still on the call stack, so that call has to
  // return without using the item's members again.
  RunWhileTicking([&] { Item.reset(); }, [&] { Result = Item->ShowModal(); });
  EXPECT_FALSE(Result);
  EXPECT_FALSE(TimedOut);
  EXPECT_TRUE(Manager->isHidden());
  EXPECT_EQ(Manager->CurrentItem, nullptr);
  EXPECT_TRUE(Form->isHidden());

  TTestForm* Form2 = MakeForm(200, 100, QStringLiteral("Second"));
  TEmbeddedModalFormItem Item2(Manager, Form2);
  // The form belongs to the manager while it is shown and dies with it. Item2 itself is a local
  // and outlives both, so its two pointers must turn null.
  RunWhileTicking([&] { delete Manager.data(); }, [&] { Result = Item2.ShowModal(); });
  EXPECT_FALSE(Result);
  EXPECT_TRUE(Manager.isNull());
  EXPECT_TRUE(Item2.Manager.isNull());
  EXPECT_TRUE(Item2.Form.isNull());  // the form went with the manager
  EXPECT_FALSE(Item2.ShowModal());
}

TEST_F(ModalShow, MissingManagerOrFormAndAnOwnerThatIsNoWindowAreReported) {
  QStringList Texts;
  // Must be running before the first failing call, since each error opens a message box that
  // blocks until it is dismissed.
  std::unique_ptr<QTimer> Poll(DismissMessageBoxes(Texts));

  TTestForm* Loose = MakeForm(100, 100, QStringLiteral("Loose"));
  TEmbeddedModalFormItem NoManager(nullptr, Loose);
  TEmbeddedModalFormItem NoForm(Manager, nullptr);
  EXPECT_FALSE(NoManager.ShowModal());
  EXPECT_FALSE(NoForm.ShowModal());
  EXPECT_TRUE(Manager->isHidden());
  // The failed calls must not have given the form a parent, so the test still owns it and deletes
  // it by hand.
  EXPECT_EQ(Loose->parentWidget(), nullptr);
  delete Loose;

  // A manager inside a child widget still shows its dialogs.
  auto* Inner = new QWidget(&Owner);
  Inner->setGeometry(0, 0, 700, 500);
  Inner->show();
  auto* InnerManager = new TEmbeddedModalFormManager(Inner);
  TEmbeddedModalFormItem InnerItem(InnerManager, MakeForm(200, 100, QStringLiteral("Inner")));
  bool Result = false;
  QTimer Confirm;
  Confirm.setInterval(2);
  QObject::connect(&Confirm, &QTimer::timeout, [&] {
    // The complaint about the owner is a message box too. Waiting until no modal widget is active
    // keeps OK from being pressed before that box is gone.
    if (InnerManager->Waiting() && !QApplication::activeModalWidget()) InnerManager->ButtonOKClick();
  });
  Confirm.start();
  Result = InnerItem.ShowModal();
  EXPECT_TRUE(Result);

  // The texts come in the order of the calls: no manager, no form, then the owner that is no
  // window.
  EXPECT_EQ(Texts, (QStringList{QString::fromUtf8(EmbeddedModalFormTexts::MissingManager),
                                QString::fromUtf8(EmbeddedModalFormTexts::MissingForm),
                                QString::fromUtf8(EmbeddedModalFormTexts::OwnerNotForm)}));
}

TEST_F(ModalShow, TheManagerFollowsTheOwnersSize) {
  EXPECT_EQ(Manager->geometry(), QRect(0, 0, 800, 600));
  Owner.resize(900, 700);
  EXPECT_EQ(Manager->geometry(), QRect(0, 0, 900, 700));
}

}  // namespace

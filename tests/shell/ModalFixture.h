#pragma once
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "ShellTestUtil.h"
#include "shell/uEmbeddedModalFormManager.h"

namespace shelltest {

// Stands in for the main window: counts its close requests.
class TOwnerWindow : public QWidget {
 public:
  int Closes = 0;

 protected:
  void closeEvent(QCloseEvent* Event) override {
    ++Closes;
    QWidget::closeEvent(Event);
  }
};

// A dialog form that counts its repaints.
class TTestForm : public QWidget {
 public:
  int Paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++Paints; }
};

// An 800 x 600 red owner with a button that the overlay must keep away from
// the user, the manager, and one 300 x 200 form with an edit.
class ModalFixture : public ::testing::Test {
 public:
  void SetUp() override {
    QApplication::setQuitOnLastWindowClosed(false);
    Owner.resize(800, 600);
    Owner.setFont(TestFont());
    Owner.setAutoFillBackground(true);
    QPalette Pal = Owner.palette();
    Pal.setColor(QPalette::Window, Qt::red);
    Owner.setPalette(Pal);
    Behind = new QPushButton(QStringLiteral("Behind"), &Owner);
    Behind->setGeometry(10, 10, 80, 30);
    QObject::connect(Behind, &QPushButton::clicked, [this] { ++BehindClicks; });
    Manager = new TEmbeddedModalFormManager(&Owner);
    Form = MakeForm(300, 200, QStringLiteral("Testform"));
    Edit = new QLineEdit(Form);
    Edit->setGeometry(10, 10, 200, 24);
    Item = std::make_unique<TEmbeddedModalFormItem>(Manager, Form);
    ASSERT_TRUE(ShowActive(Owner));
  }

  static TTestForm* MakeForm(int W, int H, const QString& Title) {
    auto* F = new TTestForm;
    F->resize(W, H);
    F->setWindowTitle(Title);
    return F;
  }

  // Shows Modal (a modal show or a message box) while a 5 ms timer ticks; on
  // its fifth tick the dialog is up and Action ends it. A guard ends a
  // dialog that Action failed to end, so a fault cannot hang the run.
  void RunWhileTicking(const std::function<void()>& Action, const std::function<void()>& Modal) {
    Ticks = 0;
    TicksWhileWaiting = 0;
    QTimer Ticker;
    Ticker.setInterval(5);
    QObject::connect(&Ticker, &QTimer::timeout, [&] {
      ++Ticks;
      if (Manager && Manager->Waiting()) ++TicksWhileWaiting;
      if (Ticks == 5) Action();
      if (Ticks == 2000 && Manager && Manager->Waiting()) {
        TimedOut = true;
        Manager->Close();
      }
    });
    Ticker.start();
    Modal();
    Ticker.stop();
  }

  bool ShowModalWhileTicking(const std::function<void()>& Action) {
    bool Result = false;
    RunWhileTicking(Action, [&] { Result = Item->ShowModal(); });
    return Result;
  }

  // The text of the next simple message box, which is then dismissed.
  static QTimer* DismissMessageBoxes(QStringList& Texts) {
    auto* Poll = new QTimer;
    Poll->setInterval(1);
    QObject::connect(Poll, &QTimer::timeout, [&Texts] {
      if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Texts << Box->text();
        Box->accept();
      }
    });
    Poll->start();
    return Poll;
  }

  TOwnerWindow Owner;
  QPushButton* Behind = nullptr;
  int BehindClicks = 0;
  QPointer<TEmbeddedModalFormManager> Manager;
  TTestForm* Form = nullptr;
  QLineEdit* Edit = nullptr;
  std::unique_ptr<TEmbeddedModalFormItem> Item;
  int Ticks = 0;
  int TicksWhileWaiting = 0;
  bool TimedOut = false;
};

}  // namespace shelltest

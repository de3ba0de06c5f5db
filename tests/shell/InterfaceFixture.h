#pragma once
// The real main window on its Interface page, with helpers that work its
// boxes and settings frames the way a user does: mouse clicks through the
// window and typed keys.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "MainWinFixture.h"
#include "ShellTestUtil.h"
#include "ports/ui/uInterfaceSheet.h"
#include "ports/ui/uPortBox.h"
#include "ports/ui/uSettingsFrame.h"
#include "widgets/uRibbonButton.h"

namespace interfacetest {

using namespace shelltest;

class InterfacePage : public mainwintest::MainWinEnv {
 protected:
  void SetUp() override {
    MainWinEnv::SetUp();
    MainForm->resize(1100, 700);
    ASSERT_TRUE(ShowActive(*MainForm));
    TabBar->SelectTab(TSheetSelect::PageInterface);
    ASSERT_TRUE(InterfaceSheet->isVisible());
  }

  static TPortBox* Box(size_t I) { return TPortBox::PortBoxList.at(I); }
  static TPortBox* LastBox() { return TPortBox::PortBoxList.back(); }
  static void ClickBox(TPortBox* B) { Click(B, QPoint(B->width() - 40, B->height() - 8)); }
  static void ClickButton(QWidget* Button) { Click(Button, Button->rect().center()); }
  static bool FrameShown() { return InterfaceSheet->NotebookPorts->isVisible(); }

  // The edit inside W (a line edit or an editable drop-down).
  static QLineEdit* EditOf(QWidget* W) {
    if (auto* C = qobject_cast<QComboBox*>(W)) return C->lineEdit();
    return qobject_cast<QLineEdit*>(W);
  }
  // Click into the field, clear it, type Text, then Return (or nothing).
  static void TypeInto(QWidget* W, const QString& Text, bool Return = true) {
    QLineEdit* E = EditOf(W);
    ASSERT_NE(E, nullptr) << W->objectName().toStdString();
    Click(E, QPoint(4, E->height() / 2));
    ASSERT_TRUE(E->hasFocus()) << W->objectName().toStdString();
    QTest::keyClick(E, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(E, Qt::Key_Backspace);
    QTest::keyClicks(E, Text);
    if (Return) QTest::keyClick(E, Qt::Key_Return);
  }
  // A fixed list chosen by keyboard: first item, then down Index times.
  static void ChooseByKeys(QComboBox* C, int Index) {
    C->setFocus(Qt::TabFocusReason);
    QTest::keyClick(C, Qt::Key_Home);
    for (int I = 0; I < Index; ++I) QTest::keyClick(C, Qt::Key_Down);
  }
  template <class T = QWidget>
  static T* Control(TSettingsFrame* F, const char* Name) {
    T* W = F->findChild<T*>(QString::fromLatin1(Name));
    EXPECT_NE(W, nullptr) << Name;
    return W;
  }
  // The text a control shows.
  static QString Shown(QWidget* W) {
    if (auto* C = qobject_cast<QComboBox*>(W)) return C->currentText();
    if (auto* E = qobject_cast<QLineEdit*>(W)) return E->text();
    if (auto* B = qobject_cast<QCheckBox*>(W))
      return B->isChecked() ? QStringLiteral("ticked") : QStringLiteral("not ticked");
    return {};
  }
};

}  // namespace interfacetest

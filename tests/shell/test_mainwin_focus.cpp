// Where the keyboard focus goes after the project commands, a dialog and a
// page change: back to where it was, or to the run sheet, never to a ribbon
// button that Enter would press.
#include <QCheckBox>
#include <QTest>

#include "MainWinFixture.h"
#include "ShellTestUtil.h"
#include "shell/uEmbeddedModalFormManager.h"
#include "shell/uGlobalSettingsForm.h"
#include "widgets/uRibbonButton.h"
#include "shell/uSheetTabs.h"

namespace {

using namespace mainwintest;

class Focus : public MainWinEnv {
 protected:
  void SetUp() override {
    MainWinEnv::SetUp();
    ASSERT_TRUE(shelltest::ShowActive(*MainForm));
    MainForm->ButtonDelete->OnClick = [this] { ++Deletes; };
    const auto Content = TFileLoad::Hooks.ProjectContent;
    TFileLoad::Hooks.ProjectContent = [this, Content] {
      ++Saves;
      return Content();
    };
    ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("demo.visu")));
    Saves = 0;
    // Where a user who clicked on the sheet has it.
    ActiveSheet->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(InRunSheet());
  }

  // The window's focus widget: the one that has the focus while the window is active.
  static QWidget* Focused() { return MainForm->focusWidget(); }
  static bool InRunSheet() {
    QWidget* W = Focused();
    return W && (W == RunSheet || RunSheet->isAncestorOf(W));
  }
  // A key as the user types it: to the widget that has the focus.
  static void Type(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QWidget* W = Focused();
    QTest::keyClick(W ? W : MainForm, Key, Modifiers);
  }
  static std::string NameOf(const QWidget* W) {
    if (!W) return "<none>";
    return std::string(W->metaObject()->className()) + ' ' + W->objectName().toStdString();
  }

  int Saves = 0;
  int Deletes = 0;
};

TEST_F(Focus, CtrlSTwiceSavesTwiceAndEnterDeletesNothing) {
  Type(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Saves, 1);
  EXPECT_TRUE(InRunSheet()) << NameOf(Focused());
  Type(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Saves, 2);
  Type(Qt::Key_Return);
  Type(Qt::Key_Enter);
  EXPECT_EQ(Deletes, 0);
  EXPECT_EQ(Saves, 2);
}

TEST_F(Focus, GoesBackToTheRunSheetAfterEachCommand) {
  struct Case {
    const char* Name;
    std::function<void()> Command;
  };
  const std::string File = PathStd("demo.visu");
  const Case Cases[] = {
      {"save", [] { FileHandling->Save(); }},
      {"open", [File] { FileHandling->OpenFile(File); }},
      {"new",
       [File] {
         FileHandling->New();
         TFileLoad::ProjectFile = File;  // so Ctrl+S saves without asking
       }},
      {"open after new", [File] { FileHandling->OpenFile(File); }},
      {"save as", [File] { FileHandling->SaveAsFile(File); }},
      {"a file that cannot be read",
       [this] {
         TBoxAnswerer Boxes;
         FileHandling->OpenFile(PathStd("missing.visu"));
       }},
      {"second sheet shown, then open",
       [File] {
         SheetTabs->AddTab();
         SheetTabs->SelectTab(1);
         ActiveSheet->setFocus(Qt::MouseFocusReason);
         FileHandling->OpenFile(File);
       }},
      {"settings dialog",
       [] {
         QTimer::singleShot(0, [] { EmbeddedModalFormManager->ButtonOKClick(); });
         MainForm->MenuItem_SettingsClick();
       }},
      {"message box",
       [] {
         QTimer::singleShot(0, [] { EmbeddedModalFormManager->ButtonOKClick(); });
         EmbeddedModalFormManager->ShowMessage(QStringLiteral("Lumatra"), QStringLiteral("Hinweis"));
       }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    C.Command();
    EXPECT_TRUE(InRunSheet()) << NameOf(Focused());
    const int Before = Saves;
    Type(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Saves, Before + 1);
    Type(Qt::Key_Return);
    EXPECT_EQ(Deletes, 0);
  }
}

TEST_F(Focus, ReturnsToTheWidgetThatHadIt) {
  // A control outside the sheets that had the focus gets it back after a save.
  TabBar->SelectTab(TSheetSelect::PageRun);
  ASSERT_TRUE(MainForm->CheckBoxCompileState->isVisible());
  MainForm->CheckBoxCompileState->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(Focused(), static_cast<QWidget*>(MainForm->CheckBoxCompileState));
  FileHandling->Save();
  EXPECT_EQ(Saves, 1);
  EXPECT_EQ(Focused(), static_cast<QWidget*>(MainForm->CheckBoxCompileState)) << NameOf(Focused());
}

TEST_F(Focus, PageTabsLeaveTheFocusOnThePage) {
  for (int Page : {TSheetSelect::PageRun, TSheetSelect::PageConsole, TSheetSelect::PageEdit,
                   TSheetSelect::PageInterface, TSheetSelect::PageTerminal, TSheetSelect::PageRun}) {
    SCOPED_TRACE(Page);
    shelltest::Click(TabBar->Tabs[size_t(Page)], QPoint(30, 10));
    ASSERT_EQ(TabBar->TabIndex, uint32_t(Page));
    QWidget* Shown = ShownPage();
    ASSERT_NE(Shown, nullptr);
    QWidget* W = Focused();
    EXPECT_TRUE(W && (W == Shown || Shown->isAncestorOf(W))) << NameOf(W);
    EXPECT_EQ(qobject_cast<TRibbonButton*>(W), nullptr);
  }
  // On the Run page the sheets take Ctrl+S again.
  Type(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Saves, 1);
}

}  // namespace

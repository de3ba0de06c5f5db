// The sheet tab bar on the run sheet with real sheets behind it: mouse and
// keys go through the window, so Qt's own hit-testing (tab shapes included)
// decides which control gets them.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <map>
#include <thread>

#include "ShellTestUtil.h"
#include "core/uFunctions.h"
#include "core/uInterpreter.h"
#include "shell/uLangStrings.h"
#include "shell/uRunSheet.h"
#include "shell/uSheet.h"
#include "shell/uSheetTabs.h"
#include "widgets/uDrawHelpers.h"

using namespace shelltest;

namespace {

class SheetTabsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    new TRunSheet();
    RunSheet->resize(640, 480);
    TSheet::CreateFirstSheet();
    Bar = new TSheetTabs(RunSheet);
    Bar->setFont(TestFont());
    Bar->BindSheets();
    // Counts the change events and where they ran, then lets the sheets follow.
    Bar->OnChange = [this](QObject* Sender) {
      ++Changes;
      ChangeThread = std::this_thread::get_id();
      TSheet::SheetChange(Sender);
    };
    ASSERT_TRUE(ShowActive(*RunSheet));
  }

  void TearDown() override {
    QCoreApplication::sendPostedEvents();
    while (!SheetList.empty()) delete SheetList.back();
    delete RunSheet;
    QCoreApplication::sendPostedEvents();
    TFunctionBase::SheetSelectHook = nullptr;
    TFunctionBase::SheetCount = 0;
    TFunctionBase::ShownSheet = 0;
  }

  // Adds tabs until there are Count, each sheet remembered by its caption.
  void MakeTabs(int Count) {
    while (Bar->TabCount() < Count) Bar->AddTab();
  }
  std::map<QString, TSheet*> SheetsByCaption() const {
    std::map<QString, TSheet*> M;
    for (int I = 0; I < Bar->TabCount(); ++I) M[Bar->GetTabCaption(I)] = SheetList[size_t(I)];
    return M;
  }
  std::vector<QString> Captions() const {
    std::vector<QString> C;
    for (TTab* T : Bar->Tabs) C.push_back(T->Caption());
    return C;
  }
  // Tab i and sheet i belong together, the selected tab's sheet alone is
  // shown, and the formula function sees the same.
  void ExpectConsistent(const std::map<QString, TSheet*>& Owner) const {
    ASSERT_EQ(SheetList.size(), Bar->Tabs.size());
    for (int I = 0; I < Bar->TabCount(); ++I) {
      EXPECT_EQ(SheetList[size_t(I)], Owner.at(Bar->GetTabCaption(I))) << I;
      EXPECT_EQ(Bar->Tabs[size_t(I)]->Active, I == Bar->TabIndex) << I;
      EXPECT_EQ(SheetList[size_t(I)]->isHidden(), I != Bar->TabIndex) << I;
    }
    EXPECT_EQ(ActiveSheet, SheetList[size_t(Bar->TabIndex)]);
    EXPECT_EQ(TFunctionBase::SheetCount.load(), Bar->TabCount());
    EXPECT_EQ(TFunctionBase::ShownSheet.load(), Bar->TabIndex);
  }

  QPoint Center(QWidget* W) const { return W->rect().center(); }

  // Keys through the window, to whatever has the focus.
  void Type(const QString& Text) {
    for (QChar C : Text) QTest::keyClick(WindowOf(Bar), C.toLatin1());
  }

  // Right-clicks the tab and picks the menu item with that text, both
  // through their windows.
  void Choose(int Tab, const TResString& Item) {
    Click(Bar->Tabs[size_t(Tab)], QPoint(40, 10), Qt::RightButton);
    ASSERT_TRUE(Bar->Popup->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Bar->Popup, 10000));
    QAction* Found = nullptr;
    for (QAction* A : Bar->Popup->actions())
      if (A->text() == Item.Q()) Found = A;
    ASSERT_NE(Found, nullptr) << Item.Str();
    QTest::mouseClick(Bar->Popup->windowHandle(), Qt::LeftButton, {}, Bar->Popup->actionGeometry(Found).center());
    EXPECT_FALSE(Bar->Popup->isVisible());
  }

  TSheetTabs* Bar = nullptr;
  int Changes = 0;
  std::thread::id ChangeThread;
};

TEST_F(SheetTabsTest, StartsWithOneSelectedTabAlongTheRunSheetsFoot) {
  EXPECT_EQ(SheetTabs, Bar);
  EXPECT_EQ(Bar->geometry(), QRect(0, 480 - 21, 640, 20));
  ASSERT_EQ(Bar->TabCount(), 1);
  EXPECT_EQ(Bar->GetTabCaption(0), QStringLiteral("Blatt 1"));
  EXPECT_EQ(SheetList.size(), 1u);
  TTab* Tab = Bar->Tabs[0];
  EXPECT_TRUE(Tab->Active);
  // Right of arrow (21) and dummy (20), pulled back by half the height.
  EXPECT_EQ(Tab->geometry(), QRect(31, 0, Tab->PreferredWidth() + 10, 20));
  EXPECT_FALSE(Bar->LeftArrow->Active);
  EXPECT_FALSE(Bar->RightArrow->Active);
  EXPECT_TRUE(Bar->Dummy->ShowFirst);
  EXPECT_EQ(Bar->Dummy->geometry(), QRect(21, 0, 20, 20));
  EXPECT_EQ(Bar->RightArrow->geometry(), QRect(619, 0, 21, 20));
  EXPECT_EQ(ActiveTabColor, 0xE9DCD1);
  EXPECT_EQ(TFunctionBase::SheetCount.load(), 1);

  // Anchored left, right and bottom.
  RunSheet->resize(800, 500);
  EXPECT_EQ(Bar->geometry(), QRect(0, 500 - 21, 800, 20));
  EXPECT_EQ(Bar->RightArrow->geometry(), QRect(779, 0, 21, 20));
  EXPECT_EQ(ActiveSheet->geometry(), QRect(0, 0, 800, 500 - 21));
}

TEST_F(SheetTabsTest, TabWidthFollowsTheBoldCaptionWithin80To200) {
  MakeTabs(2);
  QFont Bold = Bar->font();
  Bold.setBold(true);
  const QString Medium = QStringLiteral("Messwerte Halle Nord");
  struct Case {
    QString Caption;
    int Width;
  } Cases[] = {
      {QStringLiteral("A"), 80},
      {QString(), 80},
      {Medium, GetTextWidth(Medium, Bold) + 10 + 6},
      {QString(60, QLatin1Char('W')), 200},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Caption.toStdString());
    Bar->SetTabCaption(1, C.Caption);
    EXPECT_EQ(Bar->Tabs[1]->width(), C.Width);
    Bar->SetTabCaption(0, C.Caption);  // the selected one reaches 10 further
    EXPECT_EQ(Bar->Tabs[0]->width(), C.Width + 10);
  }
  EXPECT_GT(Cases[2].Width, 80);
  EXPECT_LT(Cases[2].Width, 200);
  // The sheet's name is the tab's caption.
  std::string Name;
  SheetList[1]->GetName(Name);
  EXPECT_EQ(Name, Cases[3].Caption.toStdString());
}

TEST_F(SheetTabsTest, AHugeCaptionIsMeasuredAndDrawnCutButKeptWhole) {
  MakeTabs(2);
  const QString Emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
  const int Max = TTab::MaxShownCaption;
  struct Case {
    const char* Name;
    QString Caption;
    qsizetype Shown;
  } Cases[] = {
      {"100,000 characters", QString(100000, QLatin1Char('W')), Max},
      {"just the limit", QString(Max, QLatin1Char('W')), Max},
      {"a pair across the cut", QString(Max - 1, QLatin1Char('W')) + Emoji + QStringLiteral("tail"), Max - 1},
      {"a pair just inside", QString(Max - 2, QLatin1Char('W')) + Emoji + QStringLiteral("tail"), Max},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Bar->SetTabCaption(1, C.Caption);
    EXPECT_EQ(Bar->Tabs[1]->width(), 200);
    EXPECT_EQ(Bar->Tabs[1]->ShownCaption(), C.Caption.left(C.Shown));
    EXPECT_EQ(Bar->GetTabCaption(1), C.Caption);
    std::string Name;
    SheetList[1]->GetName(Name);
    EXPECT_EQ(Name, C.Caption.toStdString());
    Bar->Tabs[1]->repaint();
  }
}

TEST_F(SheetTabsTest, CaptionsOutsideTheTabs) {
  MakeTabs(3);
  EXPECT_EQ(Captions(), (std::vector<QString>{"Blatt 1", "Blatt 2", "Blatt 3"}));
  for (int I : {-1, 3, 5}) {
    EXPECT_EQ(Bar->GetTabCaption(I), QStringLiteral("-")) << I;
    Bar->SetTabCaption(I, QStringLiteral("x"));
  }
  EXPECT_EQ(Captions(), (std::vector<QString>{"Blatt 1", "Blatt 2", "Blatt 3"}));
  std::string Name;
  SheetList[2]->GetName(Name);
  EXPECT_EQ(Name, "Blatt 3");
}

TEST_F(SheetTabsTest, ClicksFindTheTabUnderThePointerIncludingTheSlantedEdge) {
  MakeTabs(3);
  const auto Owner = SheetsByCaption();
  EXPECT_EQ(Changes, 0);

  Click(Bar->Tabs[1], Center(Bar->Tabs[1]));
  EXPECT_EQ(Bar->TabIndex, 1);
  EXPECT_EQ(Bar->PrevTabIndex, 0);
  EXPECT_EQ(Changes, 1);
  ExpectConsistent(Owner);

  TTab* Sel = Bar->Tabs[1];
  TTab* Left = Bar->Tabs[0];
  // The selected tab overlaps its left neighbour by 10 pixels.
  EXPECT_EQ(Sel->x(), Left->x() + Left->width() - 10);
  // Above its slant the selected tab takes the click: nothing changes.
  Click(Sel, QPoint(8, 2));
  EXPECT_EQ(Changes, 1);
  // Below the slant the click goes to the neighbour under it.
  Click(Sel, QPoint(3, 16));
  EXPECT_EQ(Bar->TabIndex, 0);
  EXPECT_EQ(Changes, 2);
  ExpectConsistent(Owner);

  // Right-clicks and the middle button select nothing.
  Click(Bar->Tabs[2], Center(Bar->Tabs[2]), Qt::MiddleButton);
  Click(Bar->Tabs[2], Center(Bar->Tabs[2]), Qt::RightButton);
  EXPECT_EQ(Bar->TabIndex, 0);
  Bar->Popup->hide();
  // Selecting the selected tab or a tab that does not exist does nothing.
  for (int I : {0, -1, 3}) Bar->SelectTab(I);
  EXPECT_EQ(Changes, 2);
}

TEST_F(SheetTabsTest, DraggingMoreThanTenPixelsNeitherSelectsNorOpensTheMenu) {
  MakeTabs(2);
  TTab* Tab = Bar->Tabs[1];
  const QPoint P(40, 10);
  struct Case {
    Qt::MouseButton Button;
    QPoint To;
    bool Acts;
  } Cases[] = {
      {Qt::LeftButton, P + QPoint(11, 0), false},   {Qt::LeftButton, P + QPoint(0, -11), false},
      {Qt::RightButton, P + QPoint(-11, 0), false}, {Qt::RightButton, P + QPoint(10, 8), true},
      {Qt::LeftButton, P + QPoint(10, -10), true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Button << " to " << C.To.x() << "," << C.To.y());
    Press(Tab, P, C.Button);
    Move(Tab, C.To);
    Release(Tab, C.To, C.Button);
    const bool Acted = C.Button == Qt::LeftButton ? Bar->TabIndex == 1 : Bar->Popup->isVisible();
    EXPECT_EQ(Acted, C.Acts);
    Bar->Popup->hide();
  }
}

TEST_F(SheetTabsTest, TheMenuOpensOnlyWhileEnabled) {
  MakeTabs(2);
  Bar->PopupEnabled = false;  // the Run page
  Click(Bar->Tabs[1], QPoint(40, 10), Qt::RightButton);
  EXPECT_FALSE(Bar->Popup->isVisible());
  EXPECT_TRUE(Bar->PopupTab.isNull());
  Bar->PopupEnabled = true;  // the Edit page
  Click(Bar->Tabs[1], QPoint(40, 10), Qt::RightButton);
  EXPECT_TRUE(Bar->Popup->isVisible());
  EXPECT_EQ(Bar->PopupTab, Bar->Tabs[1]);
  Bar->Popup->hide();

  std::vector<QString> Texts;
  for (QAction* A : Bar->Popup->actions()) Texts.push_back(A->isSeparator() ? QStringLiteral("-") : A->text());
  EXPECT_EQ(Texts, (std::vector<QString>{usheettabs::snew.Q(), usheettabs::sdelete.Q(), "-", usheettabs::stoleft.Q(),
                                         usheettabs::storight.Q(), "-", usheettabs::srename.Q()}));
}

TEST_F(SheetTabsTest, NewSheetFromTheMenuIsAddedUnselected) {
  Choose(0, usheettabs::snew);
  Choose(0, usheettabs::snew);
  EXPECT_EQ(Captions(), (std::vector<QString>{"Blatt 1", "Blatt 2", "Blatt 3"}));
  EXPECT_EQ(Bar->TabIndex, 0);
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(SheetList.size(), 3u);
  ExpectConsistent(SheetsByCaption());
  // Numbers follow the count, so they may repeat after a deletion.
  Choose(1, usheettabs::sdelete);
  Choose(0, usheettabs::snew);
  EXPECT_EQ(Captions(), (std::vector<QString>{"Blatt 1", "Blatt 3", "Blatt 3"}));
}

TEST_F(SheetTabsTest, DeletingKeepsTabsAndSheetsTogether) {
  struct Case {
    int Selected, Deleted;
    std::vector<QString> After;
    int TabIndex;
    QString Shown;
    int ChangeEvents;  // caused by the deletion
  } Cases[] = {
      // The selected first tab: the former second becomes index 0.
      {0, 0, {"Blatt 2", "Blatt 3", "Blatt 4"}, 0, "Blatt 2", 1},
      // Left of the selected one: same sheet, one index lower, no event.
      {2, 0, {"Blatt 2", "Blatt 3", "Blatt 4"}, 1, "Blatt 3", 0},
      {2, 1, {"Blatt 1", "Blatt 3", "Blatt 4"}, 1, "Blatt 3", 0},
      // The selected tab elsewhere: its left neighbour is selected.
      {2, 2, {"Blatt 1", "Blatt 2", "Blatt 4"}, 1, "Blatt 2", 1},
      {3, 3, {"Blatt 1", "Blatt 2", "Blatt 3"}, 2, "Blatt 3", 1},
      // Right of the selected one.
      {1, 3, {"Blatt 1", "Blatt 2", "Blatt 3"}, 1, "Blatt 2", 0},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "selected " << C.Selected << ", deleted " << C.Deleted);
    Bar->Clear();
    while (SheetList.size() > 1) TSheet::SheetDelete(nullptr, int(SheetList.size()) - 1);
    TSheet::SheetChange(nullptr);
    MakeTabs(4);
    Bar->SelectTab(C.Selected);
    const auto Owner = SheetsByCaption();
    TSheet* Shown = Owner.at(C.Shown);
    const int Before = Changes;
    Choose(C.Deleted, usheettabs::sdelete);
    EXPECT_EQ(Captions(), C.After);
    EXPECT_EQ(Bar->TabIndex, C.TabIndex);
    EXPECT_EQ(ActiveSheet, Shown);
    EXPECT_EQ(Changes - Before, C.ChangeEvents);
    ExpectConsistent(Owner);
  }
}

TEST_F(SheetTabsTest, TheOnlyTabCannotBeDeleted) {
  Choose(0, usheettabs::sdelete);
  EXPECT_EQ(Bar->TabCount(), 1);
  EXPECT_EQ(SheetList.size(), 1u);
  EXPECT_EQ(ActiveSheet, SheetList[0]);
  EXPECT_FALSE(ActiveSheet->isHidden());
}

TEST_F(SheetTabsTest, MovingSwapsNeighboursAndTheSelectionFollows) {
  struct Case {
    int Selected, Tab;
    const TResString& Item;
    std::vector<QString> After;
    int TabIndex;
  } Cases[] = {
      {1, 1, usheettabs::storight, {"Blatt 1", "Blatt 3", "Blatt 2"}, 2},
      {1, 1, usheettabs::stoleft, {"Blatt 2", "Blatt 1", "Blatt 3"}, 0},
      {1, 0, usheettabs::storight, {"Blatt 2", "Blatt 1", "Blatt 3"}, 0},
      {1, 2, usheettabs::stoleft, {"Blatt 1", "Blatt 3", "Blatt 2"}, 2},
      {0, 1, usheettabs::storight, {"Blatt 1", "Blatt 3", "Blatt 2"}, 0},
      // Already at that end: refused.
      {1, 0, usheettabs::stoleft, {"Blatt 1", "Blatt 2", "Blatt 3"}, 1},
      {1, 2, usheettabs::storight, {"Blatt 1", "Blatt 2", "Blatt 3"}, 1},
  };
  MakeTabs(3);
  const auto Owner = SheetsByCaption();
  const std::vector<QString> Start = Captions();
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "selected " << C.Selected << ", tab " << C.Tab << " " << C.Item.Str());
    // Back to the start order, through the sheet list as well.
    while (Captions() != Start) {
      for (int I = 0; I + 1 < Bar->TabCount(); ++I)
        if (Bar->GetTabCaption(I) > Bar->GetTabCaption(I + 1)) {
          Bar->PopupTab = Bar->Tabs[size_t(I)];
          Bar->MoveRight();
        }
    }
    Bar->SelectTab(C.Selected);
    TSheet* Shown = ActiveSheet;
    const int Before = Changes;
    Choose(C.Tab, C.Item);
    EXPECT_EQ(Captions(), C.After);
    EXPECT_EQ(Bar->TabIndex, C.TabIndex);
    EXPECT_EQ(ActiveSheet, Shown);
    EXPECT_EQ(Changes, Before);
    ExpectConsistent(Owner);
    // The tabs stand in their new order on the strip.
    for (int I = 0; I + 1 < Bar->TabCount(); ++I) EXPECT_LT(Bar->Tabs[size_t(I)]->x(), Bar->Tabs[size_t(I) + 1]->x());
  }
  Bar->Clear();
  Bar->PopupTab = Bar->Tabs[0];
  Bar->MoveRight();
  Bar->MoveLeft();
  EXPECT_EQ(Bar->TabCount(), 1);
}

TEST_F(SheetTabsTest, RenamingEditsTheCaptionInPlace) {
  MakeTabs(2);
  Choose(1, usheettabs::srename);
  ASSERT_NE(RenameEdit, nullptr);
  EXPECT_FALSE(RenameEdit->isHidden());
  EXPECT_EQ(RenameEdit->parentWidget(), Bar->Tabs[1]);
  EXPECT_EQ(RenameEdit->geometry(), Bar->Tabs[1]->rect());
  EXPECT_EQ(RenameEdit->text(), QStringLiteral("Blatt 2"));
  EXPECT_TRUE(RenameEdit->hasFocus());

  // Typed through the window; a long name widens the tab.
  QWindow* Win = WindowOf(Bar);
  QTest::keyClick(Win, Qt::Key_A, Qt::ControlModifier);
  Type(QStringLiteral("Kessel und Pumpen der Halle"));
  QTest::keyClick(Win, Qt::Key_Return);
  EXPECT_TRUE(RenameEdit->isHidden());
  EXPECT_EQ(Bar->GetTabCaption(1), QStringLiteral("Kessel und Pumpen der Halle"));
  EXPECT_EQ(Bar->Tabs[1]->width(), Bar->Tabs[1]->PreferredWidth());
  EXPECT_GT(Bar->Tabs[1]->width(), 80);
  std::string Name;
  SheetList[1]->GetName(Name);
  EXPECT_EQ(Name, "Kessel und Pumpen der Halle");
  EXPECT_EQ(Bar->TabIndex, 0);

  // An empty name is taken as well.
  Choose(0, usheettabs::srename);
  QTest::keyClick(Win, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Win, Qt::Key_Delete);
  QTest::keyClick(Win, Qt::Key_Return);
  EXPECT_EQ(Bar->GetTabCaption(0), QString());

  // A press on another tab ends the edit and keeps what was typed.
  Choose(0, usheettabs::srename);
  Type(QStringLiteral("Neu"));
  Click(Bar->Tabs[1], QPoint(40, 10));
  EXPECT_TRUE(RenameEdit->isHidden());
  EXPECT_EQ(Bar->GetTabCaption(0), QStringLiteral("Neu"));
  EXPECT_EQ(Bar->TabIndex, 1);
}

TEST_F(SheetTabsTest, DeletingOrClearingTheTabBeingRenamedKeepsTheField) {
  MakeTabs(3);
  Choose(2, usheettabs::srename);
  Bar->Clear();  // a new project while the field is open
  ASSERT_NE(RenameEdit, nullptr);
  EXPECT_TRUE(RenameEdit->isHidden());
  EXPECT_EQ(RenameEdit->parentWidget(), Bar);
  MakeTabs(2);
  Choose(1, usheettabs::srename);
  EXPECT_EQ(RenameEdit->parentWidget(), Bar->Tabs[1]);
}

// A strip of 640 pixels holds about seven tabs of 80; twelve need scrolling.
TEST_F(SheetTabsTest, ArrowsScrollTheStrip) {
  MakeTabs(12);
  const int Limit = Bar->width() - Bar->RightArrow->width() + 10;
  auto CheckStrip = [&] {
    const int First = Bar->FirstVisible, Last = Bar->LastVisible;
    for (int I = 0; I < Bar->TabCount(); ++I) {
      TTab* T = Bar->Tabs[size_t(I)];
      EXPECT_EQ(!T->isHidden(), I >= First && I <= Last + 1) << I;
    }
    EXPECT_EQ(Bar->Tabs[size_t(First)]->x(), 41 - (Bar->Tabs[size_t(First)]->Active ? 10 : 0));
    EXPECT_LE(Bar->Tabs[size_t(Last)]->geometry().right() + 1, Limit);
    if (Last + 1 < Bar->TabCount()) {
      EXPECT_GT(Bar->Tabs[size_t(Last) + 1]->geometry().right() + 1, Limit);
    }
    EXPECT_EQ(Bar->LeftArrow->Active, First > 0);
    EXPECT_EQ(Bar->RightArrow->Active, Last < Bar->TabCount() - 1);
    EXPECT_EQ(Bar->Dummy->ShowFirst, First == 0);
  };
  EXPECT_EQ(Bar->FirstVisible, 0);
  EXPECT_LT(Bar->LastVisible, 11);
  CheckStrip();

  std::vector<int> Firsts{0};
  while (Bar->RightArrow->Active) {
    const int Expected = Bar->PageStart(Bar->LastVisible + 1);
    Click(Bar->RightArrow, QPoint(10, 10));
    EXPECT_EQ(Bar->FirstVisible, Expected);
    EXPECT_GT(Bar->FirstVisible, Firsts.back());
    Firsts.push_back(Bar->FirstVisible);
    CheckStrip();
    ASSERT_LT(Firsts.size(), 12u);
  }
  EXPECT_EQ(Bar->LastVisible, 11);
  // An inactive arrow still takes the click, but there is nothing to scroll.
  Click(Bar->RightArrow, QPoint(10, 10));
  EXPECT_EQ(Bar->FirstVisible, Firsts.back());

  for (int Guard = 0; Bar->LeftArrow->Active; ++Guard) {
    ASSERT_LT(Guard, 12);
    const int Expected = Bar->ShowLastFrom(Bar->FirstVisible - 1);
    Click(Bar->LeftArrow, QPoint(10, 10));
    EXPECT_EQ(Bar->FirstVisible, Expected);
    EXPECT_LT(Bar->FirstVisible, Firsts.back());
    Firsts.push_back(Bar->FirstVisible);
    CheckStrip();
  }
  EXPECT_EQ(Bar->FirstVisible, 0);
  EXPECT_EQ(Changes, 0);  // scrolling selects nothing
}

TEST_F(SheetTabsTest, TheDummySelectsTheTabLeftOfTheStrip) {
  MakeTabs(12);
  Click(Bar->Dummy, QPoint(15, 10));  // shows the start: nothing happens
  EXPECT_EQ(Changes, 0);
  Click(Bar->RightArrow, QPoint(10, 10));
  const int First = Bar->FirstVisible;
  ASSERT_GT(First, 0);
  Click(Bar->Dummy, QPoint(15, 10));
  EXPECT_EQ(Bar->TabIndex, First - 1);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Bar->FirstVisible, Bar->PageStart(First - 1));
  EXPECT_FALSE(Bar->Tabs[size_t(First) - 1]->isHidden());
  ExpectConsistent(SheetsByCaption());
}

TEST_F(SheetTabsTest, SelectingBeyondTheStripScrollsItToTheEnd) {
  RunSheet->resize(340, 480);  // room for tabs 0 to 2, and a part of tab 3
  MakeTabs(5);
  ASSERT_EQ(Bar->LastVisible, 2);
  EXPECT_TRUE(Bar->RightArrow->Active);
  Click(Bar->Tabs[3], QPoint(20, 10));  // partly under the right arrow
  EXPECT_EQ(Bar->TabIndex, 3);
  EXPECT_EQ(Bar->LastVisible, 3);
  EXPECT_GT(Bar->FirstVisible, 0);
  EXPECT_TRUE(Bar->RightArrow->Active);
  EXPECT_TRUE(Bar->LeftArrow->Active);
  Bar->SelectTab(4);
  EXPECT_EQ(Bar->LastVisible, 4);
  EXPECT_FALSE(Bar->RightArrow->Active);
  ExpectConsistent(SheetsByCaption());

  // Deleting the last tabs never leaves the strip starting beyond the end.
  while (Bar->TabCount() > 2) {
    Bar->PopupTab = Bar->Tabs.back();
    Bar->TabDelete();
  }
  EXPECT_LT(Bar->FirstVisible, Bar->TabCount());
  EXPECT_FALSE(Bar->Tabs[size_t(Bar->TabIndex)]->isHidden());
  ExpectConsistent(SheetsByCaption());
}

TEST_F(SheetTabsTest, ANewProjectAfterScrollingShowsTheSingleTab) {
  MakeTabs(12);
  Bar->SelectTab(10);
  Bar->SetTabCaption(0, QStringLiteral("Alt"));
  Click(Bar->LeftArrow, QPoint(10, 10));
  const int Before = Changes;
  // The sheets' part of a new project, then the bar's.
  ActiveSheet->hide();
  for (int I = int(SheetList.size()) - 1; I >= 1; --I) TSheet::SheetDelete(nullptr, I);
  Bar->Clear();
  ActiveSheet = SheetList[0];
  ActiveSheet->show();
  EXPECT_EQ(Changes, Before);
  ASSERT_EQ(Bar->TabCount(), 1);
  EXPECT_EQ(Bar->GetTabCaption(0), QStringLiteral("Blatt 1"));
  EXPECT_EQ(Bar->TabIndex, 0);
  EXPECT_EQ(Bar->FirstVisible, 0);
  EXPECT_FALSE(Bar->Tabs[0]->isHidden());
  EXPECT_EQ(Bar->Tabs[0]->x(), 31);
  EXPECT_FALSE(Bar->LeftArrow->Active);
  EXPECT_FALSE(Bar->RightArrow->Active);
  EXPECT_TRUE(Bar->Dummy->ShowFirst);
  ExpectConsistent(SheetsByCaption());
}

// sheet(n) evaluated on another thread only posts; the switch happens on the
// GUI thread once its events run.
TEST_F(SheetTabsTest, TheFormulaFunctionSwitchesSheetsOnTheGuiThread) {
  MakeTabs(3);
  const auto Owner = SheetsByCaption();
  auto SheetOn = [](double N) {
    double Result = 0;
    // The GUI thread waits here, so a function that waited for it would hang.
    std::thread([&] {
      UPNStack.Push(N);
      TFunctionBase::Sheet(nullptr, 1);
      Result = UPNStack.Pop();
    }).join();
    return Result;
  };
  EXPECT_EQ(SheetOn(3), 3.0);
  EXPECT_EQ(Bar->TabIndex, 0);  // not yet
  EXPECT_EQ(TFunctionBase::ShownSheet.load(), 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(Bar->TabIndex, 2);
  EXPECT_EQ(ChangeThread, std::this_thread::get_id());
  ExpectConsistent(Owner);

  EXPECT_EQ(SheetOn(9), 3.0);  // no such sheet
  EXPECT_EQ(SheetOn(0), 3.0);  // only reads
  QCoreApplication::processEvents();
  EXPECT_EQ(Changes, 1);

  // Switches still on their way decide what will be shown: a click in
  // between (handled here without running the posted events, which a click
  // through the window would) must not make a later call look needless.
  EXPECT_EQ(SheetOn(2), 2.0);
  EXPECT_EQ(SheetOn(1), 1.0);
  Bar->TabClick(Bar->Tabs[1]);
  EXPECT_EQ(Bar->TabIndex, 1);
  EXPECT_EQ(SheetOn(2), 2.0);
  QCoreApplication::processEvents();
  EXPECT_EQ(Bar->TabIndex, 1);
  ExpectConsistent(Owner);

  // A switch posted to a sheet deleted before it runs switches nothing, and
  // the function's copy returns to the sheet shown.
  EXPECT_EQ(SheetOn(3), 3.0);
  Bar->PopupTab = Bar->Tabs[2];
  Bar->TabDelete();
  EXPECT_EQ(SheetOn(1), 1.0);
  Bar->PopupTab = Bar->Tabs[0];
  Bar->TabDelete();  // the sheet shown (index 1 -> 0) stays
  QCoreApplication::processEvents();
  EXPECT_EQ(Bar->TabIndex, 0);
  EXPECT_EQ(Bar->GetTabCaption(0), QStringLiteral("Blatt 2"));
  ExpectConsistent(SheetsByCaption());

  // Gone with the bar: a late call switches nothing and crashes nothing.
  MakeTabs(2);
  EXPECT_EQ(SheetOn(2), 2.0);
  delete Bar;
  Bar = nullptr;
  QCoreApplication::processEvents();
  EXPECT_EQ(SheetTabs, nullptr);
  EXPECT_EQ(TFunctionBase::SheetCount.load(), 0);
}

// A formula evaluated over and over on another thread while the GUI thread
// runs its events and the user clicks tabs: once all has run the function's
// copy agrees with the bar, and a last call afterwards is obeyed.
TEST_F(SheetTabsTest, SheetSwitchesFromAWorkerWhileTheGuiRuns) {
  MakeTabs(3);
  const auto Owner = SheetsByCaption();
  auto Evaluate = [](int N) {
    UPNStack.Push(N);
    TFunctionBase::Sheet(nullptr, 1);
    return UPNStack.Pop();
  };
  std::atomic<bool> Done{false};
  std::thread Worker([&] {
    // Paced, so the GUI runs switches between the calls.
    for (int I = 0; I < 400; ++I) {
      Evaluate(I % 3 + 1);
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    Done = true;
  });
  for (int Round = 0; !Done; ++Round) {
    QCoreApplication::processEvents();
    if (Round % 7 == 0) Click(Bar->Tabs[size_t(Round % 3)], QPoint(40, 10));
  }
  Worker.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(ChangeThread, std::this_thread::get_id());
  ExpectConsistent(Owner);

  const int Other = (Bar->TabIndex + 1) % 3;
  double Result = 0;
  std::thread([&] { Result = Evaluate(Other + 1); }).join();
  EXPECT_EQ(Result, Other + 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(Bar->TabIndex, Other);
  ExpectConsistent(Owner);
}

TEST_F(SheetTabsTest, PaintsTabsDummyAndArrowsAsDescribed) {
  MakeTabs(3);
  Bar->SetActiveColor(0x2080F0);  // the active sheet's background
  EXPECT_EQ(ActiveTabColor, 0x2080F0);
  const QImage Img = Bar->grab().toImage();
  ASSERT_EQ(Img.size(), QSize(640, 20));
  TTab* Sel = Bar->Tabs[0];
  TTab* Other = Bar->Tabs[1];
  const int Sx = Sel->x(), Ox = Other->x(), Ow = Other->width();
  // The bar's top line, and its own colour right of the last tab.
  EXPECT_EQ(Px(Img, 400, 0), Rgb(0x808080));
  EXPECT_EQ(Px(Img, Bar->Tabs[2]->geometry().right() + 20, 10), Rgb(0xE4E4E4));
  // The selected tab: its colour, a slanted edge and no top line.
  EXPECT_EQ(Px(Img, Sx + 60, 2), Rgb(0x2080F0));
  EXPECT_EQ(Px(Img, Sx + 60, 0), Rgb(0x2080F0));
  EXPECT_EQ(Px(Img, Sx + 5, 5), Rgb(0x808080));
  EXPECT_EQ(Px(Img, Sx + 6, 5), Rgb(0xA0A0A0));
  EXPECT_EQ(Px(Img, Sx + 2, 15), Rgb(0xE4E4E4));  // cut away: the dummy shows
  // An unselected tab: grey, framed, its lower left corner in the bar colour.
  EXPECT_EQ(Px(Img, Ox + Ow - 10, 3), Rgb(0xC0C0C0));
  EXPECT_EQ(Px(Img, Ox + Ow - 10, 0), Rgb(0x808080));
  EXPECT_EQ(Px(Img, Ox + Ow - 10, 19), Rgb(0x808080));
  EXPECT_EQ(Px(Img, Ox + Ow - 1, 10), Rgb(0x808080));
  EXPECT_EQ(Px(Img, Ox + 3, 13), Rgb(0x808080));
  EXPECT_EQ(Px(Img, Ox + 1, 18), Rgb(0xE4E4E4));
  // Captions leave ink in the middle of each tab.
  EXPECT_LT(DarkestIn(Img, QRect(Sx + 20, 4, Sel->width() - 30, 12)), 80);
  EXPECT_LT(DarkestIn(Img, QRect(Ox + 12, 4, Ow - 20, 12)), 80);
  // The dummy at the start draws the slant of the first tab's top half.
  EXPECT_EQ(Px(Img, 21 + 10, 0), Rgb(0x808080));
  EXPECT_EQ(Px(Img, 21 + 3, 5), Rgb(0xE4E4E4));

  // Arrows: grey field, frame, and ink only when active.
  for (TTabArrow* A : {Bar->LeftArrow, Bar->RightArrow}) {
    const QImage& B = A->Bitmap;
    ASSERT_EQ(B.size(), QSize(21, 20));
    EXPECT_EQ(Px(B, 0, 0), Rgb(0x7F7F7F));
    EXPECT_EQ(Px(B, 20, 19), Rgb(0x7F7F7F));
    EXPECT_EQ(Px(B, 3, 3), Rgb(0xC3C3C3));
    EXPECT_EQ(DarkestIn(B, B.rect()), 0x7F);
  }
  MakeTabs(12);
  EXPECT_EQ(DarkestIn(Bar->RightArrow->Bitmap, Bar->RightArrow->Bitmap.rect()), 0x5A);
  // Mirror images: the bar stands at the outer end of each arrow.
  const QImage& R = Bar->RightArrow->Bitmap;
  EXPECT_EQ(Px(R, 14, 5), Rgb(0x5A5A5A));
  EXPECT_EQ(Px(R, 14, 4), Rgb(0xC3C3C3));
  EXPECT_EQ(Px(R, 6, 4), Rgb(0x5A5A5A));
  EXPECT_EQ(Px(Bar->LeftArrow->Bitmap, 6, 5), Rgb(0x7F7F7F));
  EXPECT_EQ(Px(Bar->LeftArrow->Bitmap, 6, 4), Rgb(0xC3C3C3));
  // Scrolled: the dummy shows the end of a hidden tab.
  Click(Bar->RightArrow, QPoint(10, 10));
  const QImage Scrolled = Bar->grab().toImage();
  EXPECT_EQ(Px(Scrolled, 21 + 5, 10), Rgb(0xC0C0C0));
  EXPECT_EQ(Px(Scrolled, 21 + 19, 10), Rgb(0x808080));
}

}  // namespace

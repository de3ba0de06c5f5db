/*
 * Checks how a run sheet deals with messages posted to its elements, with keys typed in them and
 * with its own size. Posting only queues a flash or trigger, and the effect shows after
 * ProcessPosted(), so a test can change tabs or free an element in between. Keys take a direct
 * path: the hook sees them first, then the save and open commands, then the control.
 */
#include <QLineEdit>
#include <QTest>

#include "SheetFixture.h"

namespace {

using RunSheetMessages = SheetEnv;

// A flash exists as a child of its target, so counting TAnim children tells how many are showing.
int FlashCount(QWidget* Target) { return int(Target->findChildren<TAnim*>().size()); }

TEST_F(RunSheetMessages, FlashOnlyForElementsOfTheActiveSheet) {
  auto* OnActive = new TTestAnimElement();
  OnActive->resize(100, 30);
  Tabs.AddTab();
  Tabs.SelectTab(1);
  // Created while the second tab is selected, so it belongs to that sheet and is off the active
  // one once tab 0 is selected again.
  auto* OnOther = new TTestAnimElement();
  OnOther->resize(100, 30);
  Tabs.SelectTab(0);
  auto* Gone = new TTestAnimElement();
  auto* Loose = new TTestAnimElement(nullptr);  // on no sheet's list
  // Takes the pointer off the list without deleting the object, which is why the test frees it at
  // the end.
  std::erase(ActiveSheet->ElementList, Loose);

  std::thread Poster([&] {
    for (TLXElement* E : {static_cast<TLXElement*>(OnActive), static_cast<TLXElement*>(OnOther),
                          static_cast<TLXElement*>(Gone), static_cast<TLXElement*>(Loose)})
      EXPECT_TRUE(TAnim::Post(E, akSent));
  });
  Poster.join();
  // Freed after the posting thread has finished but before its message is handled, so processing
  // has to notice that the target no longer exists.
  Gone->Free();
  ProcessPosted();
  EXPECT_EQ(FlashCount(OnActive), 1);
  EXPECT_EQ(FlashCount(OnOther), 0);
  EXPECT_EQ(FlashCount(Loose), 0);
  // Switching to the other sheet later shows nothing either.
  Tabs.SelectTab(1);
  ProcessPosted();
  EXPECT_EQ(FlashCount(OnOther), 0);
  Loose->Free();
}

TEST_F(RunSheetMessages, TriggersAreHandledInTheOrderOfPosting) {
  auto* A = new TTestElement();
  auto* B = new TTestElement();
  std::vector<std::string> Order;
  // Both objects write to one shared list, because separate lists per element could not show the
  // order between them.
  class TOrdered : public TTestElement {
   public:
    TOrdered(std::vector<std::string>* O, std::string N) : Out(O), Name(std::move(N)) {}
    void AsyncTrigger(int32_t P) override { Out->push_back(Name + std::to_string(P)); }
    std::vector<std::string>* Out;
    std::string Name;
  };
  auto* X = new TOrdered(&Order, "x");
  auto* Y = new TOrdered(&Order, "y");
  A->PostAsyncTrigger(1);
  X->PostAsyncTrigger(1);
  Y->PostAsyncTrigger(2);
  X->PostAsyncTrigger(3);
  TAnim::Post(B, akNotSent);
  ProcessPosted();
  EXPECT_EQ(Order, (std::vector<std::string>{"x1", "y2", "x3"}));
  EXPECT_EQ(A->Triggers, std::vector<int32_t>{1});
  EXPECT_EQ(FlashCount(B), 1);
}

// All members are static because the hook and commands are plain function pointers and carry no
// object. The log therefore outlives a test and must be cleared before use.
struct KeyLog {
  static inline std::vector<std::string> Calls;
  static inline bool Consume = false;
  static void Hook(QObject*, uint16_t& Key, Qt::KeyboardModifiers) {
    Calls.push_back("hook " + std::to_string(Key));
    // Key is a reference, and setting it to 0 tells the caller that the key is used up.
    if (Consume) Key = 0;
  }
  static void Save() { Calls.push_back("save"); }
  static void Open() { Calls.push_back("open"); }
};

TEST_F(RunSheetMessages, KeysOfTheSheetsPassTheRunSheetFirst) {
  auto* E = new TTestElement();
  E->resize(200, 40);
  auto* Edit = new QLineEdit(E);
  Edit->show();
  RunSheet->KeyHook = &KeyLog::Hook;
  RunSheet->SaveCommand = &KeyLog::Save;
  RunSheet->OpenCommand = &KeyLog::Open;
  Edit->setFocus();

  struct Case {
    const char* What;
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    bool Consume;
    std::vector<std::string> Calls;
  };
  // The lists show presses only, though keyClick sends releases too. Shift (16) comes before Ctrl
  // (17) because QTest presses the modifiers in that order.
  const Case Cases[] = {
      // The modifier keys reach the hook as well, as their own presses.
      {"Ctrl+S saves", Qt::Key_S, Qt::ControlModifier, false, {"hook 17", "hook 83", "save"}},
      {"Ctrl+Shift+S saves as well",
       Qt::Key_S,
       Qt::ControlModifier | Qt::ShiftModifier,
       false,
       {"hook 16", "hook 17", "hook 83", "save"}},
      {"Ctrl+O opens", Qt::Key_O, Qt::ControlModifier, false, {"hook 17", "hook 79", "open"}},
      {"S alone does nothing", Qt::Key_S, Qt::NoModifier, false, {"hook 83"}},
      {"a consumed key triggers nothing", Qt::Key_S, Qt::ControlModifier, true, {"hook 17", "hook 83"}},
      {"arrows reach the hook as their key codes", Qt::Key_Left, Qt::NoModifier, false, {"hook 37"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    KeyLog::Calls.clear();
    KeyLog::Consume = C.Consume;
    QTest::keyClick(Edit, C.Key, C.Mods);
    EXPECT_EQ(KeyLog::Calls, C.Calls);
  }
  // A consumed key never reaches the control; others do.
  Edit->clear();
  KeyLog::Consume = true;
  QTest::keyClick(Edit, Qt::Key_A);
  EXPECT_EQ(Edit->text(), "");
  KeyLog::Consume = false;
  QTest::keyClick(Edit, Qt::Key_A);
  EXPECT_EQ(Edit->text(), "a");
}

TEST_F(RunSheetMessages, KeysOutsideTheRunSheetAreNotItsBusiness) {
  // Has no parent, so it is a window of its own outside the run sheet.
  QLineEdit Outside;
  Outside.show();
  Outside.setFocus();
  RunSheet->KeyHook = &KeyLog::Hook;
  KeyLog::Calls.clear();
  QTest::keyClick(&Outside, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(KeyLog::Calls.empty());
}

TEST_F(RunSheetMessages, SheetsFollowTheRunSheetsSize) {
  RunSheet->resize(500, 321);
  // A height of 321 leaves 300 for the sheet, with 21 pixels kept free below it.
  EXPECT_EQ(ActiveSheet->geometry(), QRect(0, 0, 500, 300));
}

}  // namespace

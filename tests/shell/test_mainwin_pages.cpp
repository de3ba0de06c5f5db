// Page switching and the main window's handlers, on the real main window.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <poll.h>

#include "MainWinFixture.h"
#include "ShellTestUtil.h"
#include "core/uConvert.h"
#include "core/uDataLossNotify.h"
#include "core/uSettingLoader.h"
#include "core/uGlobalSettings.h"
#include "editing/uEditMode.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/test_elements.h"
#include "instruments/kinds/timechart/uLXTimeChart.h"
#include "ports/uTCPConnectionPort.h"
#include "ports/uTCPServerPort.h"
#include "ports/uUDPPort.h"
#include "ports/uURLPort.h"
#include "shell/uEmbeddedModalFormManager.h"
#include "shell/uGlobalSettingsForm.h"
#include "shell/uSheetTabs.h"
#include "widgets/uRibbonButton.h"
#include "widgets/uShape.h"

namespace {

using namespace mainwintest;

// Drives the real main window through its tab bar, buttons and edits, with one test display that
// reads channel 1. Two traces show what a handler did. Compiling puts the display into the
// channel's receiver list, so a test empties that list first and then looks whether the display is
// back. Manual commands leave a coloured shape on their strip, so a test removes the old shapes
// before it reads the newest.
class Pages : public MainWinEnv {
 protected:
  // The base set-up has to run first, since the element needs the main window and its active
  // sheet. The source "#1" is what makes compiling register the reader at channel 1.
  void SetUp() override {
    MainWinEnv::SetUp();
    Reader = new TTestElement();
    Reader->ChannelMode = cmNumericIn;
    Reader->IsDisplay = true;
    Reader->SetSource("#1");
  }

  // The list holds untyped pointers, so this compares addresses only. Taking the element as
  // TLXElement* converts a TTestElement to its base before the comparison.
  bool Registered(uint32_t Channel, TLXElement* E) const {
    for (void* P : Terminal->Kanal[Channel].Receivers.Items)
      if (P == E) return true;
    return false;
  }

  // The colour of the newest flash on a strip; none: -1.
  static TColor LastFlash(QWidget* Strip) {
    // Children are listed in the order they were added, so the last shape is the newest flash.
    // Shapes nested deeper in the strip are not looked at.
    const auto Shapes = Strip->findChildren<TShape*>(QString(), Qt::FindDirectChildrenOnly);
    return Shapes.isEmpty() ? TColor(-1) : Shapes.back()->BrushColor();
  }
  // Deletes at once, not through the event loop, so that a following LastFlash cannot find a shape
  // of an earlier command.
  static void ClearFlashes(QWidget* Strip) { qDeleteAll(Strip->findChildren<TShape*>()); }

  // Made anew for each test in SetUp; this class does not delete it.
  TTestElement* Reader = nullptr;
};

// One pass per page checks the tab index, the form shown, the compile and the edit mode. The order
// of the cases matters where a page leaves the mode alone, because the mode then comes from the
// page before.
TEST_F(Pages, EachPageShowsItsFormAndPutsTheSystemInItsMode) {
  struct Case {
    int Page;
    QWidget* Form;
    // True if selecting the page must bring the reader back into the receivers of channel 1.
    bool Compiles;
    std::optional<bool> EditMode;  // edit mode afterwards; none: left as it was
  };
  const Case Cases[] = {
      {TSheetSelect::PageRun, RunSheet, true, false},        {TSheetSelect::PageConsole, ConsoleSheet, true, {}},
      {TSheetSelect::PageTerminal, TerminalSheet, true, {}}, {TSheetSelect::PageInterface, InterfaceSheet, false, {}},
      {TSheetSelect::PageEdit, RunSheet, false, true},
  };
  for (const Case& C : Cases) {
    // Start from a page other than the target.
    TabBar->SelectTab(C.Page == TSheetSelect::PageInterface ? TSheetSelect::PageEdit : TSheetSelect::PageInterface);
    // Emptied after the start page is up and before the target is selected, so a registration
    // found later can only come from the target page.
    Terminal->ClearReceivers();
    // Read after the start page has set its mode. For the Interface page the start is Edit, so
    // this is true and must stay true; for the Console page it is the false that the Run case left
    // behind.
    const bool Before = EditMode.Active;
    TabBar->SelectTab(C.Page);
    EXPECT_EQ(MainForm->MenueBar->currentIndex(), C.Page);
    EXPECT_EQ(ShownPage(), C.Form) << C.Page;
    // Compiling registers the reader again, though its definition did not change.
    EXPECT_EQ(Registered(1, Reader), C.Compiles) << C.Page;
    EXPECT_EQ(EditMode.Active, C.EditMode.value_or(Before)) << C.Page;
    // Sheets are added, moved and renamed in edit mode only.
    if (C.Page == TSheetSelect::PageRun || C.Page == TSheetSelect::PageEdit) {
      EXPECT_EQ(SheetTabs->PopupEnabled, C.Page == TSheetSelect::PageEdit);
    }
  }
}

// Follows one instrument with HideInRun through both settings of the compile state option. The
// first half relies on the option being on when the test starts.
TEST_F(Pages, RunShowsCompileStatesOrHidesRunHiddenInstruments) {
  Reader->HideInRun = true;
  TabBar->SelectTab(TSheetSelect::PageRun);
  // The compile states show every instrument, the hidden ones too.
  EXPECT_TRUE(CompileStatesShown);
  EXPECT_FALSE(Reader->isHidden());
  TabBar->SelectTab(TSheetSelect::PageEdit);
  EXPECT_FALSE(CompileStatesShown);

  // Without them, the Run page hides what is hidden in run mode.
  MainForm->CheckBoxCompileState->setChecked(false);
  EXPECT_FALSE(ShowCompileStateOption);
  TabBar->SelectTab(TSheetSelect::PageRun);
  EXPECT_FALSE(CompileStatesShown);
  EXPECT_TRUE(Reader->isHidden());
  // The Run page is still up here, so the check box has to take effect at once, without a page
  // change.
  MainForm->CheckBoxCompileState->setChecked(true);
  EXPECT_TRUE(ShowCompileStateOption);
  EXPECT_TRUE(CompileStatesShown);
  TabBar->SelectTab(TSheetSelect::PageEdit);
  EXPECT_FALSE(Reader->isHidden());
}

TEST_F(Pages, SelectingTheSelectedTabRunsNoHandler) {
  TabBar->SelectTab(TSheetSelect::PageRun);
  // The first selection has compiled and registered the reader. With the list emptied, a second
  // run of the handler would show as a new registration.
  Terminal->ClearReceivers();
  TabBar->SelectTab(TSheetSelect::PageRun);
  EXPECT_FALSE(Registered(1, Reader));
}

// The lock covers only the user's click on the tab. SelectTab called by the program still gets
// through, and for that path the page itself has to end the connection.
TEST_F(Pages, EditPageClosesThePortsAndIsLockedWhileConnected) {
  ConnectToPty();
  EXPECT_EQ(MainForm->StatusLabel->text(), QStringLiteral("Verbunden"));
  // Colours are written blue, green, red from the high byte down, so 0x00FF00 is green, and
  // 0x0000FF in the tests below is red.
  EXPECT_EQ(MainForm->ConnectStatus3->BrushColor(), TColor(0x00FF00));
  EXPECT_FALSE(MainForm->Alive->isHidden());
  EXPECT_FALSE(TabBar->Tabs[1]->isEnabled());

  // The user cannot choose the Edit page; other pages keep the connection.
  ASSERT_TRUE(shelltest::ShowActive(*MainForm));
  // Tab 1 is the Edit page and is disabled now; the click must leave the Run page, index 0,
  // selected.
  shelltest::Click(TabBar->Tabs[1], QPoint(50, 12));
  EXPECT_EQ(TabBar->TabIndex, 0u);
  TabBar->SelectTab(TSheetSelect::PageConsole);
  EXPECT_TRUE(Terminal->Connected.load());

  // Any program path to the Edit page closes the ports first.
  TabBar->SelectTab(TSheetSelect::PageEdit);
  EXPECT_FALSE(Terminal->Connected.load());
  EXPECT_FALSE(FirstComPort()->Connected.load());
  EXPECT_TRUE(TabBar->Tabs[1]->isEnabled());
  EXPECT_EQ(MainForm->StatusLabel->text(), QStringLiteral("Getrennt"));
  EXPECT_TRUE(MainForm->Alive->isHidden());
}

// The port name points into the test's own folder at a file nobody made, so opening it fails on
// any machine.
TEST_F(Pages, AFailedConnectShowsTheInterfacePage) {
  FirstComPort()->PortName = PathStd("no-such-device");
  // Starting from the Run page makes sure that the Interface page seen afterwards was brought up
  // by the failed connect.
  TabBar->SelectTab(TSheetSelect::PageRun);
  MainForm->ButtonConnectClick();
  EXPECT_FALSE(Terminal->Connected.load());
  EXPECT_EQ(TabBar->TabIndex, uint32_t(TSheetSelect::PageInterface));
  EXPECT_EQ(ShownPage(), InterfaceSheet);
}

// ---------------------------------------------------------------- manual commands

TEST_F(Pages, ReceiveSimulation) {
  // Selecting the Run page compiles, which registers the reader; without that the first command
  // would find no instrument on channel 1.
  TabBar->SelectTab(TSheetSelect::PageRun);
  struct Case {
    const char* Text;
    TColor Flash;
    uint32_t Channel;
    // The channel's value after the command. A rejected command leaves the old one: "1F14;"
    // expects 13, stored by the case two rows above it.
    double Value;
    bool ReaderNotified;
  };
  const Case Cases[] = {
      {"#1F10;", 0x008000, 1, 10, true},     // an instrument received it
      {"/#1F12;", 0x008000, 1, 12, false},   // stored without notifying: well-formed is enough
      {"abc#1F13;", 0x008000, 1, 13, true},  // text before the "#" is ignored
      {"#7F5;", 0x0000FF, 7, 5, false},      // no instrument reads channel 7
      {"1F14;", 0x0000FF, 1, 13, false},     // no "#": rejected
  };
  for (const Case& C : Cases) {
    ClearFlashes(MainForm->PanelRecvSimu);
    // Draws only ever counts up, so the test compares it with the count before the command instead
    // of with a fixed number.
    const int DrawsBefore = Reader->Draws;
    MainForm->EditSimulateRecv->setText(QString::fromLatin1(C.Text));
    QTest::keyClick(MainForm->EditSimulateRecv, Qt::Key_Return);
    EXPECT_EQ(LastFlash(MainForm->PanelRecvSimu), C.Flash) << C.Text;
    {
      // The channels are shared with other threads, so the value is read under the lock. The block
      // ends the lock before the display is checked.
      std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
      EXPECT_DOUBLE_EQ(Terminal->Kanal[C.Channel].Value, C.Value) << C.Text;
    }
    // Disconnected, the display shows the value at once.
    EXPECT_EQ(Reader->Draws > DrawsBefore, C.ReaderNotified) << C.Text;
    if (C.ReaderNotified) {
      // LastDrawn is compared only when the reader was notified; after "/#1F12;" the channel holds
      // 12 while the display has not drawn it.
      EXPECT_DOUBLE_EQ(Reader->LastDrawn, C.Value);
    }
  }
  // The edit's text is cut to 255 characters, one beyond the Basic
  // Multilingual Plane counting as one: this command ends at the 255th.
  QString Long = QStringLiteral("#2S");
  // "#2S" and 251 emoji make 254 characters, so the ";" is the 255th and "tail" is cut off.
  // Counted in UTF-16 units the emoji alone would take 502, and the cut would lose the ";".
  for (int I = 0; I < 251; ++I) Long += QString::fromUtf8("🌡");
  MainForm->EditSimulateRecv->setText(Long + QStringLiteral(";tail"));
  QTest::keyClick(MainForm->EditSimulateRecv, Qt::Key_Return);
  std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
  // Skips the three characters of "#2S"; what remains is the 251 emoji, which must arrive whole.
  EXPECT_EQ(QString::fromStdString(Terminal->Kanal[2].Text), Long.mid(3));
}

// Sends the same text twice, first without a connection for the yellow flash, then over the
// pseudo-terminal for the green one. The first goes through the button's handler, the second
// through the Return key.
TEST_F(Pages, SendSimulation) {
  MainForm->EditSimulateSend->setText(QStringLiteral("no command at all"));
  MainForm->BitBtnSendSimuClick();
  EXPECT_EQ(LastFlash(MainForm->PanelSendSimu), TColor(0x00FFFF));

  ConnectToPty();
  ClearFlashes(MainForm->PanelSendSimu);
  QTest::keyClick(MainForm->EditSimulateSend, Qt::Key_Return);
  EXPECT_EQ(LastFlash(MainForm->PanelSendSimu), TColor(0x008000));
  // The text goes out unchanged, valid or not.
  const std::string Got = Pty.Read(17, 10000);
  EXPECT_EQ(Got, "no command at all");
}

TEST_F(Pages, ValueResetReachesEveryInstrumentOfEverySheet) {
  TSheet::SheetNew(nullptr);
  ASSERT_EQ(SheetList.size(), 2u);
  TSheet* First = ActiveSheet;
  // The second sheet is active only while its element is made. Putting the first one back means
  // that the reset has to reach an element on a sheet that is not active.
  ActiveSheet = SheetList[1];
  auto* Other = new TTestElement(SheetList[1]);
  ActiveSheet = First;
  // All four numbers differ, so an element that kept its value or took the other's start value
  // would be noticed.
  Reader->InitialValue = 3;
  Other->InitialValue = 4;
  Reader->Value = 7;
  Other->Value = 8;
  {
    std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
    // No instrument of this test uses channel 9. Channels go back to 0, while instruments go back
    // to their InitialValue.
    Terminal->Kanal[9].Value = 2.5;
  }
  // The flag alone changes nothing on screen; the timer pass turns it into an enabled label, which
  // the reset then has to disable again.
  DataLossNotify.RecvLoss = true;
  Terminal->UpdateTimerTick();
  ASSERT_TRUE(MainForm->LabelNotifyRecvLoss->isEnabled());

  MainForm->ButtonValResetClick();
  EXPECT_DOUBLE_EQ(Reader->Value.load(), 3);
  EXPECT_DOUBLE_EQ(Other->Value.load(), 4);
  {
    std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
    EXPECT_DOUBLE_EQ(Terminal->Kanal[9].Value, 0);
  }
  EXPECT_FALSE(MainForm->LabelNotifyRecvLoss->isEnabled());
}

// The test calls the timer pass itself, so it needs no waiting. RecvLoss stays unset to show that
// each label follows its own flag.
TEST_F(Pages, NoticesAndHeartbeatFollowThe400msPass) {
  DataLossNotify.ConnLost = true;
  DataLossNotify.SendLoss = true;
  Terminal->UpdateTimerTick();
  EXPECT_TRUE(MainForm->LabelNotifyConnLost->isEnabled());
  EXPECT_TRUE(MainForm->LabelNotifySendLoss->isEnabled());
  EXPECT_FALSE(MainForm->LabelNotifyRecvLoss->isEnabled());
  // Taken after the first pass; the next pass must change the colour, which is the heartbeat.
  const QColor Before = MainForm->Alive->palette().color(QPalette::Window);
  Terminal->UpdateTimerTick();
  EXPECT_NE(MainForm->Alive->palette().color(QPalette::Window), Before);
}

// ---------------------------------------------------------------- ports and instruments

TEST_F(Pages, PortButtonsActOnlyWhileDisconnected) {
  struct Case {
    void (TMainForm::*Click)();
    // Tells by dynamic_cast whether the new port is of the kind that the button stands for.
    std::function<bool(TLXPort*)> IsKind;
  };
  const Case Cases[] = {
      {&TMainForm::BitBtnComClick, [](TLXPort* P) { return dynamic_cast<TComPort*>(P) != nullptr; }},
      {&TMainForm::BitBtnUDPClick, [](TLXPort* P) { return dynamic_cast<TUDPPort*>(P) != nullptr; }},
      {&TMainForm::BitBtnURLClick, [](TLXPort* P) { return dynamic_cast<TURLPort*>(P) != nullptr; }},
      {&TMainForm::BitBtnTCPServClick, [](TLXPort* P) { return dynamic_cast<TTCPServer*>(P) != nullptr; }},
      {&TMainForm::BitBtnTCPConnClick, [](TLXPort* P) { return dynamic_cast<TTCPConnection*>(P) != nullptr; }},
  };
  for (const Case& C : Cases) {
    // A click must add exactly one port, and at the end of the list, where back() then finds it.
    const size_t Count = TLXPort::PortList.size();
    (MainForm->*C.Click)();
    ASSERT_EQ(TLXPort::PortList.size(), Count + 1);
    EXPECT_TRUE(C.IsKind(TLXPort::PortList.back()));
    // Only the serial port to the pseudo-terminal takes part in the connection.
    TLXPort::PortList.back()->SetDisabled(true);
  }
  ConnectToPty();
  const size_t Count = TLXPort::PortList.size();
  for (const Case& C : Cases) (MainForm->*C.Click)();
  // All five handlers ran while connected, and together they must not have added a single port.
  EXPECT_EQ(TLXPort::PortList.size(), Count);
}

TEST_F(Pages, InstrumentMenusListEveryKindAndOfferTheBuiltOnes) {
  const QList<QMenu*> Menus{MainForm->Popup_AnalogDigital, MainForm->Popup_Diagramme, MainForm->Popup_Textinstrum,
                            MainForm->Popup_Schaltinstrum, MainForm->Popup_Optische,  MainForm->Popup_Erweitert,
                            MainForm->Popup_BmpInstr};
  int Items = 0;
  for (QMenu* Menu : Menus) Items += int(Menu->actions().size());
  // The sum over the seven menus equals the number of known kinds, so a new kind without a menu
  // item makes this fail.
  EXPECT_EQ(Items, int(ElementKinds.size()));

  // An instrument kind stands in for a built one while the test runs.
  static int Created = 0;
  const TElemCreateFn Before = ElementFactory("LXClock");
  if (!Before) {
    const TElemCreateFn Make = [] {
      ++Created;
      return static_cast<TLXElement*>(new TTestElement());
    };
    ASSERT_TRUE(RegisterElementKind("LXClock", Make, nullptr));
  }
  const size_t Count = ActiveSheet->ElementList.size();

  auto* Clock = MainForm->findChild<QAction*>(QStringLiteral("ButtonAddClock"));
  auto* Lut = MainForm->findChild<QAction*>(QStringLiteral("MenuItem_LXLUT"));
  ASSERT_NE(Clock, nullptr);
  ASSERT_NE(Lut, nullptr);
  // The items are enabled or disabled when their menu is about to open, so the signal has to come
  // before isEnabled is checked.
  Q_EMIT MainForm->Popup_Erweitert->aboutToShow();
  EXPECT_TRUE(Clock->isEnabled());
  EXPECT_EQ(Lut->isEnabled(), ElementFactory("LXLUT") != nullptr);
  Clock->trigger();
  // The real clock brings its hidden formula element along.
  const size_t Added = Before ? 2 : 1;
  EXPECT_EQ(ActiveSheet->ElementList.size(), Count + Added);
  if (!Before) {
    EXPECT_EQ(Created, 1);
    RegisterElementKind("LXClock", nullptr, nullptr);
  }
  // A kind not built yet: nothing happens.
  if (!ElementFactory("LXLUT")) {
    // AddInstrument is called directly because a disabled item could not trigger it. The name has
    // a leading T here, unlike the "LXLUT" used for the factory.
    MainForm->AddInstrument("TLXLUT");
    EXPECT_EQ(ActiveSheet->ElementList.size(), Count + Added);
  }
}

TEST_F(Pages, TheTimeChartItemPlacesATimeChartOnTheActiveSheet) {
  auto* Item = MainForm->findChild<QAction*>(QStringLiteral("ButtonAddTimeChart"));
  ASSERT_NE(Item, nullptr);
  Q_EMIT MainForm->Popup_Diagramme->aboutToShow();
  ASSERT_TRUE(Item->isEnabled());
  const size_t Count = ActiveSheet->ElementList.size();
  Item->trigger();
  // The chart, then its nine curve sub-elements and its control sub-element.
  ASSERT_EQ(ActiveSheet->ElementList.size(), Count + 11);
  // The chart comes before its sub-elements, so it is at the old size of the list: 1 + 9 + 1
  // elements were added from there on.
  auto* Chart = dynamic_cast<TLXTimeChart*>(ActiveSheet->ElementList[Count]);
  ASSERT_NE(Chart, nullptr);
  EXPECT_EQ(Chart->parentWidget(), ActiveSheet->Client());
  EXPECT_EQ(Chart->size(), QSize(300, 200));
}

// ---------------------------------------------------------------- dialogs

TEST_F(Pages, SettingsDialogAppliesOnlyWithOk) {
  GlobalSettings->AutoLoadProject = false;
  // The first function works the dialog while the second one has it open. Changes made before
  // "Abbrechen" must leave the settings as they were.
  WhileDialogUp(
      [] {
        FormGlobalSettings->ComboBoxModeOnStart->setCurrentIndex(1);
        FormGlobalSettings->CheckBoxLoadLastProject->setChecked(true);
        EmbeddedModalFormManager->ButtonClose->click();
      },
      [] { MainForm->MenuItem_SettingsClick(); });
  EXPECT_FALSE(GlobalSettings->AutoLoadProject);
  EXPECT_FALSE(GlobalSettings->StartInRunMode);

  // Set only inside the dialog function, so the test also fails if the dialog never came up and
  // the checks in there never ran.
  bool Shown = false;
  WhileDialogUp(
      [&] {
        Shown = !FormGlobalSettings->isHidden();
        EXPECT_EQ(EmbeddedModalFormManager->CaptionLabel->text(), QStringLiteral("Globale Einstellungen"));
        EXPECT_EQ(EmbeddedModalFormManager->ButtonClose->text(), QStringLiteral("Abbrechen"));
        // The dialog shows the settings as they are.
        EXPECT_FALSE(FormGlobalSettings->CheckBoxLoadLastProject->isChecked());
        FormGlobalSettings->ComboBoxModeOnStart->setCurrentIndex(1);
        FormGlobalSettings->CheckBoxLoadLastProject->setChecked(true);
        FormGlobalSettings->ComboBoxDecSep->setCurrentIndex(2);
        EmbeddedModalFormManager->ButtonOK->click();
      },
      [] { MainForm->MenuItem_SettingsClick(); });
  EXPECT_TRUE(Shown);
  EXPECT_TRUE(GlobalSettings->AutoLoadProject);
  EXPECT_TRUE(GlobalSettings->StartInRunMode);
  EXPECT_EQ(GlobalSettings->DecimalSeparatorIndex, 2);
  EXPECT_EQ(GlobalSettings->DecimalSeparator, ',');
  // The file is written later, at close or a language change.
  EXPECT_FALSE(QFile::exists(SettingsFile()));
  // The dialog chose entry 2, the comma. Entry 1 brings back the point before the test ends.
  GlobalSettings->SetDecimalSeparator(1);
}

// A separator other than the system's takes effect at once; "System" chosen
// afterwards keeps it until the next start, which reads "system".
TEST_F(Pages, SettingsDialogSystemKeepsTheSeparatorUntilTheNextStart) {
  // The expected texts are built from the machine's own separator, so the test holds on either
  // kind of system. With a system comma, Other is the point and OtherText is "12.3".
  const bool SystemComma = SystemDecimalSeparator() == ',';
  const char Other = SystemComma ? '.' : ',';
  const std::string OtherText = std::string("12") + Other + "3";
  auto Choose = [](int Index) {
    WhileDialogUp(
        [Index] {
          FormGlobalSettings->ComboBoxDecSep->setCurrentIndex(Index);
          EmbeddedModalFormManager->ButtonOK->click();
        },
        [] { MainForm->MenuItem_SettingsClick(); });
  };
  // Entry 1 is the point and entry 2 the comma, so this picks the one the system does not use.
  // With the system's own, a switch at "System" would go unseen.
  Choose(SystemComma ? 1 : 2);
  EXPECT_EQ(FloatToStrSep(12.3), OtherText);
  Choose(0);
  EXPECT_EQ(GlobalSettings->DecimalSeparatorIndex, 0);
  EXPECT_EQ(GlobalSettings->DecimalSeparator, Other);
  EXPECT_EQ(FloatToStrSep(12.3), OtherText);
  EXPECT_EQ(NormDecimalSeparator("1.5"), std::string("1") + Other + "5");
  // The dialog shows "System" now.
  int Shown = -1;
  // Only reads the entry and leaves through the close button, so that looking at the dialog
  // applies nothing.
  WhileDialogUp(
      [&] {
        Shown = FormGlobalSettings->ComboBoxDecSep->currentIndex();
        EmbeddedModalFormManager->ButtonClose->click();
      },
      [] { MainForm->MenuItem_SettingsClick(); });
  EXPECT_EQ(Shown, 0);
  ASSERT_TRUE(TSettingLoad::SaveSettings());
  // The line breaks on both sides make this match the whole line, not a part of a longer one.
  EXPECT_NE(ReadFile(SettingsFile()).find("\ndecimalSeparator system\n"), std::string::npos);
  // The next start begins with the system's separator and reads "system".
  SetProcessDecimalSeparator(0);
  // Both resets come before the load, to put this process into the state of a fresh start.
  // Otherwise the separator chosen above would still be in force.
  SetSettingDecimalSeparator(0);
  TSettingLoad::LoadSettings();
  EXPECT_EQ(GlobalSettings->DecimalSeparatorIndex, 0);
  EXPECT_EQ(FloatToStrSep(12.3), std::string("12") + SystemDecimalSeparator() + "3");
}

TEST_F(Pages, SettingsDialogIsRefusedWhileConnected) {
  ConnectToPty();
  bool Opened = false;
  WhileDialogUp(
      [&] {
        Opened = true;
        // Runs only if the dialog opens after all; closing it lets the test go on and fail at the
        // check below.
        EmbeddedModalFormManager->Close();
      },
      [] { MainForm->MenuItem_SettingsClick(); });
  EXPECT_FALSE(Opened);
}

// Compares only how each text begins, so the rest can be reworded without touching the test.
TEST_F(Pages, HelpButtonsShowTheirTexts) {
  struct Case {
    TRibbonButton* Button;
    const char* Start;
  };
  const Case Cases[] = {{MainForm->ButtonHelpCons, "Wenn aktiviert, zeigt die Konsole"},
                        {MainForm->ButtonHelpTerm, "Wenn aktiviert, zeigt das Terminal"},
                        {MainForm->ButtonHelpInterf, "Es können mehrere Schnittstellen"}};
  for (const Case& C : Cases) {
    QString Caption, Text;
    WhileDialogUp(
        [&] {
          // Caption and text are copied while the message is up and checked after it has closed.
          Caption = EmbeddedModalFormManager->CaptionLabel->text();
          Text = EmbeddedModalFormManager->MessageMemo->toPlainText();
          EmbeddedModalFormManager->ButtonOK->click();
        },
        [&] { C.Button->Click(); });
    EXPECT_EQ(Caption, QStringLiteral("Hilfe"));
    EXPECT_TRUE(Text.startsWith(QString::fromUtf8(C.Start))) << Text.toStdString();
  }
}

}  // namespace

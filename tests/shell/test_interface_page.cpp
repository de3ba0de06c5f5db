// The Interface page: the column of port boxes, selecting and deleting them,
// the shared handlers of the settings frames.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QStackedWidget>
#include <functional>

#include "InterfaceFixture.h"
#include "core/uTerminal.h"
#include "ports/uBlockSocket.h"
#include "ports/uComPort.h"
#include "ports/uTCPConnectionPort.h"
#include "ports/ui/uFramePortSettingsCOMPort.h"
#include "ports/ui/uFramePortSettingsTCPConn.h"
#include "shell/uLanguage.h"
#include "widgets/uShape.h"

using namespace interfacetest;

namespace {

// Drives the port column with simulated clicks and keys, then checks the box list, the port list
// and the settings frame on show against each other. The state lives in static members such as
// TLXPort::PortList and TPortBox::SelectedPortBox, so a test body that changes them by hand also
// affects what its later clicks do. Tests count on finding the serial port's box at index 0 and
// add further ports through the ribbon buttons. Tops gives the boxes' vertical positions in list
// order, so a whole column compares with one vector.
std::vector<int> Tops() {
  std::vector<int> T;
  for (TPortBox* B : TPortBox::PortBoxList) T.push_back(B->y());
  return T;
}

// The steps run on one column, each starting from what the step before it left, so their order
// cannot be changed without new expected values.
TEST_F(InterfacePage, BoxesStackDownTheColumnAndDeletionsCloseTheGaps) {
  // A fresh program has one serial port; three more from the buttons.
  ASSERT_EQ(TPortBox::PortBoxList.size(), 1u);
  ClickButton(MainForm->BitBtnUDP);
  ClickButton(MainForm->BitBtnURL);
  ClickButton(MainForm->BitBtnTCPServ);
  // A copy taken before anything is deleted. The expected lists are built from these pointers,
  // which are later compared but not dereferenced, since their ports may be gone by then.
  std::vector<TLXPort*> Ports = TLXPort::PortList;
  ASSERT_EQ(Ports.size(), 4u);

  struct Step {
    const char* What;
    std::function<void()> Act;
    std::vector<int> Tops;
    int Backdrop;
    std::vector<TLXPort*> Left;
  };
  // Boxes lie 56 pixels apart starting at 1, and the backdrop ends where the next box would start:
  // four boxes give 1 + 4 * 56 = 225, two give 113 and none gives 1.
  const Step Steps[] = {
      {"four boxes", [] {}, {1, 57, 113, 169}, 225, Ports},
      {"the second deleted with the Delete key",
       [] {
         ClickBox(Box(1));
         QTest::keyClick(Box(1), Qt::Key_Delete);
         // Posted: the box outlives its own key event.
         EXPECT_EQ(TPortBox::PortBoxList.size(), 4u);
         // The box only goes once the event loop runs, so this polls the list for up to ten
         // seconds instead of checking straight away.
         EXPECT_TRUE(QTest::qWaitFor([] { return TPortBox::PortBoxList.size() == 3u; }, 10000));
       },
       {1, 57, 113},
       169,
       {Ports[0], Ports[2], Ports[3]}},
      {"the last deleted with Entfernen",
       [] {
         ClickBox(Box(2));
         ClickButton(MainForm->BitBtnEntf);
       },
       {1, 57},
       113,
       {Ports[0], Ports[2]}},
      {"the rest deleted",
       [] {
         // Index 0 both times: once the first box is gone, the remaining one has moved up to its
         // place.
         for (int I = 0; I < 2; ++I) {
           ClickBox(Box(0));
           ClickButton(MainForm->BitBtnEntf);
         }
       },
       {},
       1,
       {}},
  };
  for (const Step& S : Steps) {
    SCOPED_TRACE(S.What);
    S.Act();
    // Out here Tops() is the function above; the member of the same name is reached only through
    // S.
    EXPECT_EQ(Tops(), S.Tops);
    EXPECT_EQ(InterfaceSheet->Frame->height(), S.Backdrop);
    EXPECT_EQ(TLXPort::PortList, S.Left);
    for (TPortBox* B : TPortBox::PortBoxList) EXPECT_EQ(B->Port->PortBox, B);
    EXPECT_EQ(TPortBox::SelectedPortBox, nullptr);
  }
  EXPECT_FALSE(FrameShown());
  // Nothing highlighted: the button does nothing.
  ClickButton(MainForm->BitBtnCom);
  ClickButton(MainForm->BitBtnEntf);
  // The one port is the one BitBtnCom has just added to the empty list. Adding it selected
  // nothing, so the delete button had no target.
  EXPECT_EQ(TLXPort::PortList.size(), 1u);
}

// Moves the selection from the new box to the serial one and then to none. Colour, SelectedPortBox
// and the visible frame have to change together at each move.
TEST_F(InterfacePage, SelectingShowsTheKindsFrameAndTheBackgroundHidesIt) {
  ClickButton(MainForm->BitBtnTCPConn);
  ClickBox(LastBox());
  EXPECT_TRUE(FrameShown());
  EXPECT_EQ(InterfaceSheet->NotebookPorts->currentIndex(), int(TInterfaceSheet::PageIndexTCPConn));
  EXPECT_EQ(LastBox()->Color(), TPortBox::SelectedColor);
  EXPECT_EQ(TPortBox::CurrentPortBox, LastBox());
  EXPECT_TRUE(LastBox()->hasFocus());
  // A click on a label of the other box selects that box.
  Click(Box(0)->CaptionLabel, QPoint(3, 3));
  EXPECT_EQ(TPortBox::SelectedPortBox, Box(0));
  EXPECT_EQ(LastBox()->Color(), TPortBox::BoxColor);
  EXPECT_EQ(InterfaceSheet->NotebookPorts->currentIndex(), int(TInterfaceSheet::PageIndexCom));
  // The free part of the column, then the page background.
  for (QWidget* Free : {InterfaceSheet->ScrollBoxContent(), static_cast<QWidget*>(InterfaceSheet->Background)}) {
    // Selects afresh in each pass, because the click on the free area in the pass before cleared
    // the selection and hid the frame.
    ClickBox(Box(0));
    ASSERT_TRUE(FrameShown());
    Click(Free, QPoint(Free->width() / 2, Free->height() - 5));
    EXPECT_FALSE(FrameShown());
    EXPECT_EQ(TPortBox::SelectedPortBox, nullptr);
    EXPECT_EQ(Box(0)->Color(), TPortBox::BoxColor);
  }
}

// Each case stores a bound in the port, loads it by clicking the box, edits it with real key
// events, commits with Return and leaves with Tab. The field shows "#50" at rest and "50" while it
// has the focus.
TEST_F(InterfacePage, FilterFieldsTakeDigitsOnlyAndKeepTheBoundsInRange) {
  enum TInput { Nothing, Typed, Pasted };
  struct Case {
    const char* What;
    bool Upper;
    // Written directly to the port, so it may lie outside the range the field itself accepts, as
    // the 0 in the first case does.
    int Stored;
    QString OnEnter;
    TInput How;
    QString Input;
    QString WhileEditing;  // after the input, before Return
    int Result;
  };
  // Results stay within 1 to 999: "1200" stands while editing and becomes 999 on Return, and an
  // emptied field becomes 1. Typing filters key by key, so "-5" leaves "5", while a paste
  // containing a non-digit is refused whole and leaves the "50".
  const Case Cases[] = {
      {"#0 entered and left", false, 0, "0", Nothing, "", "0", 1},
      {"1200 typed", true, 999, "999", Typed, "1200", "1200", 999},
      {"a word typed", false, 50, "50", Typed, "Wort", "", 1},
      {"-5 typed", false, 50, "50", Typed, "-5", "5", 5},
      {"-5 pasted", false, 50, "50", Pasted, "-5", "50", 50},
      {"120 pasted", true, 999, "999", Pasted, "120", "120", 120},
      {"0 typed", true, 999, "999", Typed, "0", "0", 1},
  };
  TLXPort* Port = TLXPort::PortList.front();
  Port->SetFilterActive(true);
  TSettingsFrame* F = framePortSettingsCOMPort;
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    (C.Upper ? Port->FilterMax : Port->FilterMin).store(C.Stored);
    // The store above bypasses the frame, so this click is what brings the new bound into the edit
    // field.
    ClickBox(Box(0));
    TFilterEdit* E = C.Upper ? F->EditFilterB : F->EditFilterA;
    ASSERT_TRUE(E->isVisible());
    EXPECT_EQ(E->text(), QLatin1Char('#') + QString::number(C.Stored));
    Click(E, QPoint(4, 4));
    ASSERT_TRUE(E->hasFocus());
    EXPECT_EQ(E->text(), C.OnEnter);
    // With everything selected, Backspace empties the field and a paste replaces the old text
    // instead of being inserted into it.
    QTest::keyClick(E, Qt::Key_A, Qt::ControlModifier);
    if (C.How == Typed) {
      QTest::keyClick(E, Qt::Key_Backspace);
      QTest::keyClicks(E, C.Input);
    }
    if (C.How == Pasted) {
      QGuiApplication::clipboard()->setText(C.Input);
      QTest::keyClick(E, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(E->text(), C.WhileEditing);
    QTest::keyClick(E, Qt::Key_Return);
    EXPECT_EQ(E->text(), QString::number(C.Result));
    EXPECT_EQ((C.Upper ? Port->FilterMax : Port->FilterMin).load(), C.Result);
    // Leaving the field.
    QTest::keyClick(E, Qt::Key_Tab);
    EXPECT_FALSE(E->hasFocus());
    EXPECT_EQ(E->text(), QLatin1Char('#') + QString::number(C.Result));
    // Checked a second time because leaving the field must only bring back the "#" and not alter
    // the committed bound.
    EXPECT_EQ((C.Upper ? Port->FilterMax : Port->FilterMin).load(), C.Result);
  }
  EXPECT_EQ(Box(0)->FilterLabel->text(),
            QString::number(Port->GetFilterMin()) + " - " + QString::number(Port->GetFilterMax()));
}

// Adds one port of each kind and ticks its filter on and off again. The tick makes the panel 74
// pixels taller, from 270 to 344 or, for the TCP connection, from 310 to 384.
TEST_F(InterfacePage, TheFilterTickSetsThePanelHeightAndTheBoxText) {
  struct Case {
    // A pointer to member, resolved against MainForm when the case runs.
    TRibbonButton* TMainForm::*Button;
    int Off, On;
  };
  const Case Cases[] = {
      {&TMainForm::BitBtnCom, 270, 344},     {&TMainForm::BitBtnUDP, 270, 344},     {&TMainForm::BitBtnURL, 270, 344},
      {&TMainForm::BitBtnTCPServ, 270, 344}, {&TMainForm::BitBtnTCPConn, 310, 384},
  };
  for (const Case& C : Cases) {
    ClickButton(MainForm->*C.Button);
    TPortBox* B = LastBox();
    SCOPED_TRACE(B->CaptionLabel->text().toStdString());
    ClickBox(B);
    TSettingsFrame* F = B->SettingsFrame;
    ASSERT_NE(F, nullptr);
    EXPECT_EQ(F->PortPanel->height(), C.Off);
    // Null in frames without an address panel. Where there is one, it has to keep the same height
    // as the port panel.
    if (F->PanelAddresses) {
      EXPECT_EQ(F->PanelAddresses->height(), C.Off);
    }
    EXPECT_EQ(B->FilterLabel->text(), QString());
    // Aims near the left edge, where the tick box sits, so the hit does not depend on how wide the
    // caption is.
    Click(F->CheckBoxFilter, QPoint(5, F->CheckBoxFilter->height() / 2));
    EXPECT_TRUE(B->Port->GetFilterActive());
    EXPECT_EQ(F->PortPanel->height(), C.On);
    if (F->PanelAddresses) {
      EXPECT_EQ(F->PanelAddresses->height(), C.On);
    }
    // Nothing here has set the bounds, so 50 and 999 are what a new port starts with.
    EXPECT_EQ(B->FilterLabel->text(), QStringLiteral("50 - 999"));
    // The range rows now show and take input.
    EXPECT_FALSE(F->EditFilterB->visibleRegion().isEmpty());
    Click(F->CheckBoxFilter, QPoint(5, F->CheckBoxFilter->height() / 2));
    EXPECT_FALSE(B->Port->GetFilterActive());
    EXPECT_EQ(F->PortPanel->height(), C.Off);
    EXPECT_EQ(B->FilterLabel->text(), QString());
  }
}

TEST_F(InterfacePage, UntickingEnabledGreysThePanelAndTheBox) {
  ClickBox(Box(0));
  TSettingsFrame* F = framePortSettingsCOMPort;
  std::vector<QWidget*> Others;
  // Collects the direct child widgets only, and leaves out the Enabled box, which must stay usable
  // or the port could not be switched on again.
  for (QObject* O : F->PortPanel->children())
    if (auto* W = qobject_cast<QWidget*>(O); W && W != F->CheckBoxEnabled) Others.push_back(W);
  // Guards the loops below, which would pass without checking anything if the list were empty.
  ASSERT_GT(Others.size(), 10u);
  const QWidget* BoxParts[] = {Box(0)->Icon, Box(0)->CaptionLabel, Box(0)->InfoLabel, Box(0)->FilterLabel};
  // The port starts enabled, so the first click unticks and the second ticks. The port is enabled
  // again when the loop ends.
  for (bool Tick : {false, true}) {
    SCOPED_TRACE(Tick);
    Click(F->CheckBoxEnabled, QPoint(5, F->CheckBoxEnabled->height() / 2));
    EXPECT_EQ(F->CheckBoxEnabled->isChecked(), Tick);
    EXPECT_EQ(TLXPort::PortList.front()->GetDisabled(), !Tick);
    EXPECT_TRUE(F->CheckBoxEnabled->isEnabled());
    for (QWidget* W : Others) EXPECT_EQ(W->isEnabled(), Tick) << W->objectName().toStdString();
    for (const QWidget* W : BoxParts) EXPECT_EQ(W->isEnabled(), Tick) << W->objectName().toStdString();
  }
  // Loading a disabled port greys them too.
  TLXPort::PortList.front()->SetDisabled(true);
  // The box follows SetDisabled at once, without a click; the frame is checked after the box has
  // been selected again.
  EXPECT_FALSE(Box(0)->CaptionLabel->isEnabled());
  ClickBox(Box(0));
  EXPECT_FALSE(F->CheckBoxEnabled->isChecked());
  EXPECT_FALSE(Control(F, "ComboBoxBaudrate")->isEnabled());
}

TEST_F(InterfacePage, WhileConnectedAClickOnlyHighlightsAndNothingIsDeleted) {
  ClickButton(MainForm->BitBtnUDP);
  TLXPort::PortList.back()->SetDisabled(true);
  ClickBox(Box(1));
  // The UDP box is current before the connection starts. That it still is after the click on the
  // serial box shows that the click only moved the highlight and loaded no frame.
  ASSERT_EQ(TPortBox::CurrentPortBox, Box(1));
  ConnectToPty();
  TabBar->SelectTab(TSheetSelect::PageInterface);
  ClickBox(Box(0));
  EXPECT_EQ(TPortBox::SelectedPortBox, Box(0));
  EXPECT_EQ(Box(0)->Color(), TPortBox::SelectedColor);
  EXPECT_TRUE(Box(0)->hasFocus());
  EXPECT_FALSE(FrameShown());
  EXPECT_EQ(TPortBox::CurrentPortBox, Box(1));
  QTest::keyClick(Box(0), Qt::Key_Delete);
  // Deleting by key is posted, so the queue has to run here; otherwise the count could still look
  // right with a deletion pending.
  QCoreApplication::processEvents();
  ClickButton(MainForm->BitBtnEntf);
  // The third way to delete, after the key and the button: calling the function directly must be
  // refused too.
  TPortBox::DeleteSelected();
  EXPECT_EQ(TLXPort::PortList.size(), 2u);
  // Nor can a port be added.
  ClickButton(MainForm->BitBtnTCPConn);
  EXPECT_EQ(TLXPort::PortList.size(), 2u);
  Terminal->Disconnect();
}

// The flag is set by hand in place of a real connection test. The same button deletes the port
// once the flag is cleared, which shows that the flag alone held it back and that the selection
// survived.
TEST_F(InterfacePage, NothingIsDeletedWhileAConnectionTestRuns) {
  ClickBox(Box(0));
  TLXPort::PortTestRunning = true;
  QTest::keyClick(Box(0), Qt::Key_Delete);
  QCoreApplication::processEvents();
  ClickButton(MainForm->BitBtnEntf);
  TLXPort::PortTestRunning = false;
  EXPECT_EQ(TLXPort::PortList.size(), 1u);
  ClickButton(MainForm->BitBtnEntf);
  EXPECT_TRUE(TLXPort::PortList.empty());
}

// A kind from a higher layer brings its own frame for the sixth page and
// its own box.
class TOtherKindPort : public TLXPort {
 public:
  TOtherKindPort() {
    // Called from this constructor because during the base constructor the object is still a plain
    // TLXPort, and the dynamic_cast in the box maker would fail.
    if (Hooks.CreateBox) Hooks.CreateBox(*this);
  }
  ~TOtherKindPort() override {
    // Runs while the object is still a TOtherKindPort, before the base destructor begins.
    if (Hooks.FreeBox) Hooks.FreeBox(*this);
  }
};

class TOtherKindBox : public TPortBox {
 public:
  void LangUpdate() override { CaptionLabel->setText(QStringLiteral("other")); }
};

TEST_F(InterfacePage, ALaterKindTakesTheSixthPageAndItsOwnBox) {
  // Static so that a repeated run in the same process does not register twice. Static locals also
  // need no capture, so the lambdas can run after this body has returned without a dangling
  // reference.
  static bool Registered = false;
  static TSettingsFrame* Made = nullptr;
  if (!Registered) {
    Registered = true;
    // Registrations stay for the program's life; the maker serves this test only.
    RegisterSettingsFrame(TInterfaceSheet::PageIndexWebVisu, [](TInterfaceSheet* Owner) -> TSettingsFrame* {
      Made = new TSettingsFrame(Owner);
      return Made;
    });
    RegisterPortBoxKind([](TLXPort& Port) -> TPortBox* {
      // Returns null for every other kind of port, so this maker, which stays registered, makes
      // boxes for TOtherKindPort alone.
      if (!dynamic_cast<TOtherKindPort*>(&Port)) return nullptr;
      auto* B = new TOtherKindBox();
      B->SettingsFrame = Made;
      B->PageIndex = TInterfaceSheet::PageIndexWebVisu;
      B->LangUpdate();
      return B;
    });
  }
  ASSERT_NE(Made, nullptr);
  EXPECT_EQ(Made->parentWidget(), InterfaceSheet->PageWebVisu);
  // Not deleted here: the delete button below takes the port off PortList, so P must not be used
  // after that.
  auto* P = new TOtherKindPort();
  ASSERT_NE(P->PortBox, nullptr);
  EXPECT_EQ(Box(1), P->PortBox);
  EXPECT_EQ(Box(1)->y(), 57);
  ClickBox(Box(1));
  EXPECT_EQ(InterfaceSheet->NotebookPorts->currentWidget(), InterfaceSheet->PageWebVisu);
  ClickButton(MainForm->BitBtnEntf);
  EXPECT_EQ(TLXPort::PortList.size(), 1u);
  Made = nullptr;
}

TEST_F(InterfacePage, TheTestButtonShowsWhichPortsOpened) {
  TTCPBlockSocket Listener;
  // Port "0" lets the system choose a free port, which LocalAddress then reports. Listener has to
  // live until the button has been clicked, or the first connection would fail too.
  ASSERT_TRUE(Listener.BindListen("127.0.0.1", "0"));
  std::string ClosedPort;
  {
    // Bound only to learn a free port number. The inner block ends its life, so nothing of this
    // test listens there when the second port tries to connect.
    TTCPBlockSocket Probe;
    ASSERT_TRUE(Probe.BindListen("127.0.0.1", "0"));
    ClosedPort = std::to_string(Probe.LocalAddress().Port);
  }
  // A disabled port is left out of the connection test, which is why its indicator is still hidden
  // at the end.
  TLXPort::PortList.front()->SetDisabled(true);
  // The order fixes the expected results: box 1 gets the listening port and turns out fine, box 2
  // gets the closed one and fails.
  for (const std::string& Remote : {std::to_string(Listener.LocalAddress().Port), ClosedPort}) {
    ClickButton(MainForm->BitBtnTCPConn);
    auto* P = dynamic_cast<TTCPConnection*>(TLXPort::PortList.back());
    P->LocalPort = "0";
    P->ClientPort = Remote;
  }
  for (TPortBox* B : TPortBox::PortBoxList) EXPECT_TRUE(B->Indicator->isHidden());
  ClickButton(MainForm->ButtonTest);
  EXPECT_FALSE(Terminal->Connected.load());
  ASSERT_FALSE(Box(1)->Indicator->isHidden());
  EXPECT_EQ(Box(1)->Indicator->BrushColor(), TLXPort::IndicatorOk);
  ASSERT_FALSE(Box(2)->Indicator->isHidden());
  EXPECT_EQ(Box(2)->Indicator->BrushColor(), TLXPort::IndicatorFailed);
  EXPECT_TRUE(Box(0)->Indicator->isHidden());
  // An edit makes the green result stale.
  ClickBox(Box(1));
  // The text typed equals the LocalPort set above, so it is the editing itself, not a different
  // value, that hides the indicator.
  TypeInto(Control(framePortSettingsTCPConn, "EditLocalPort"), "0");
  EXPECT_TRUE(Box(1)->Indicator->isHidden());
}

// The frame stays open and Title is looked up once, so the texts must change in place on the
// existing widgets. The switch ends on German.
TEST_F(InterfacePage, ALanguageSwitchRetranslatesFramesAndBoxes) {
  ClickBox(Box(0));
  auto* Title = Control<QLabel>(framePortSettingsCOMPort, "LabelTitle");
  Language->SetLanguage("en");
  EXPECT_EQ(Box(0)->CaptionLabel->text(), QStringLiteral("Serial interface"));
  EXPECT_EQ(Title->text(), QStringLiteral("Serial interface"));
  EXPECT_EQ(framePortSettingsCOMPort->ComboBoxParity->currentText(), QStringLiteral("None"));
  Language->SetLanguage("de");
  EXPECT_EQ(Box(0)->CaptionLabel->text(), QStringLiteral("Serielle Schnittstelle"));
  EXPECT_EQ(Title->text(), QStringLiteral("Serielle Schnittstelle"));
  EXPECT_EQ(framePortSettingsCOMPort->ComboBoxParity->currentText(), QStringLiteral("Keine"));
}

}  // namespace

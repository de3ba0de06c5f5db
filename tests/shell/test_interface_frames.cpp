// The settings frames of the five port kinds: what each control writes into
// its port and how the port comes back into the controls, also through a
// saved and reopened project file.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>
#include <map>

#include "InterfaceFixture.h"
#include "ports/uComPort.h"
#include "ports/uTCPConnectionPort.h"
#include "ports/uTCPServerPort.h"
#include "ports/uUDPPort.h"
#include "ports/uURLPort.h"
#include "ports/ui/uFramePortSettingsCOMPort.h"
#include "ports/ui/uFramePortSettingsTCPConn.h"
#include "ports/ui/uFramePortSettingsURLPort.h"
#include "widgets/uShape.h"

using namespace interfacetest;
using mainwintest::ReadFile;
using mainwintest::WriteFile;

namespace {

// Relies on the serial port being first in the port list, as it is when a test starts. The cast
// yields null for another kind, and callers use the result unchecked. It looks the port up anew on
// each call, so it stays usable after a project file has been reopened.
TComPort* Com() { return dynamic_cast<TComPort*>(TLXPort::PortList.front()); }

// Types each text into the serial port's baud rate and the URL port's timeout and checks both the
// stored number and the text left in the control. A minus sign is dropped, so "-9600" stores and
// shows 9600. "-2147483648" is refused because its positive counterpart does not fit a 32-bit int.
// Refused input, the empty text included, leaves the setting alone and stays as typed.
TEST_F(InterfacePage, TypedNumbersFollowTheIntegerRule) {
  struct Case {
    QString Typed;
    bool Stored;
    int Value;
    QString Shown;
  };
  const Case Cases[] = {
      {"-9600", true, 9600, "9600"},
      {"19200", true, 19200, "19200"},
      {"Baud", false, 0, "Baud"},
      {"-2147483648", false, 0, "-2147483648"},
      {"99999999999", false, 0, "99999999999"},
      {"0", true, 0, "0"},
      {"", false, 0, ""},
  };
  // The new URL port goes to the end of the list, so box 0 remains the serial port and box 1
  // belongs to the URL port.
  ClickButton(MainForm->BitBtnURL);
  auto* Url = dynamic_cast<TURLPort*>(TLXPort::PortList.back());
  struct Field {
    TPortBox* Box;
    const char* Control;
    // Returns a reference, so the same entry serves to preset the setting and to read it back.
    std::function<int&()> Setting;
  };
  const Field Fields[] = {
      {Box(0), "ComboBoxBaudrate", []() -> int& { return Com()->Baudrate; }},
      {Box(1), "ComboBoxTimeout", [Url]() -> int& { return Url->Timeout; }},
  };
  for (const Field& F : Fields) {
    for (const Case& C : Cases) {
      SCOPED_TRACE(std::string(F.Control) + " " + C.Typed.toStdString());
      // 4321 occurs nowhere in the table, so a refused input is recognised by this number still
      // being there. It is set before the box is clicked because that click loads the port into
      // the controls.
      F.Setting() = 4321;
      ClickBox(F.Box);
      QWidget* W = Control(F.Box->SettingsFrame, F.Control);
      TypeInto(W, C.Typed);
      EXPECT_EQ(F.Setting(), C.Stored ? C.Value : 4321);
      EXPECT_EQ(Shown(W), C.Shown);
    }
  }
}

// Checks each list entry in both directions: a code set in the port must select the right index,
// and choosing that index must store the code again. For example, data bits 7 is index 0 and
// parity 'M' is index 3.
TEST_F(InterfacePage, FixedListsMapToThePortsCodesBothWays) {
  struct Case {
    const char* List;
    int TComPort::*Setting;  // null: the parity letter
    int Code;
    int Index;
  };
  const Case Cases[] = {
      {"ComboBoxDatenbit", &TComPort::Databits, 7, 0},
      {"ComboBoxDatenbit", &TComPort::Databits, 8, 1},
      {"ComboBoxStoppbit", &TComPort::Stopbits, 0, 0},
      {"ComboBoxStoppbit", &TComPort::Stopbits, 2, 1},
      {"ComboBoxParity", nullptr, 'N', 0},
      {"ComboBoxParity", nullptr, 'E', 1},
      {"ComboBoxParity", nullptr, 'O', 2},
      {"ComboBoxParity", nullptr, 'M', 3},
      {"ComboBoxParity", nullptr, 'S', 4},
  };
  auto Get = [](const Case& C) { return C.Setting ? Com()->*C.Setting : int(Com()->Parity); };
  // Together with Get this hides that parity is a char while the other settings are ints, so the
  // loop below can treat all rows alike.
  auto Set = [](const Case& C, int V) {
    if (C.Setting)
      Com()->*C.Setting = V;
    else
      Com()->Parity = char(V);
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(C.List) + " " + std::to_string(C.Code));
    auto* List = Control<QComboBox>(framePortSettingsCOMPort, C.List);
    // Port to list.
    Set(C, C.Code);
    // Set writes straight to the port, past the frame; clicking the box loads the new value into
    // the list.
    ClickBox(Box(0));
    EXPECT_EQ(List->currentIndex(), C.Index);
    // List to port, chosen by keyboard from another value.
    Set(C, -1);
    // No list has an entry for -1, so the list ends up with no selection. Choosing index 0 is then
    // a real change too.
    ClickBox(Box(0));
    EXPECT_EQ(List->currentIndex(), -1);
    ChooseByKeys(List, C.Index);
    EXPECT_EQ(Get(C), C.Code);
  }
}

// A serial port from a file with values that none of the lists offers.
TEST_F(InterfacePage, ValuesOutsideTheListsSurviveAnEditOfTheBaudRate) {
  const std::string File = PathStd("odd.visu");
  ASSERT_TRUE(FileHandling->SaveAsFile(File));
  std::string Text = ReadFile(QString::fromStdString(File));
  // The first entry names the pair type, which the other two then take. Each replacement changes
  // only the first match in the file.
  for (auto [From, To] :
       {std::pair{"databit 8", "databit 5"}, {"stopbit 0", "stopbit 1"}, {"parity \"N\"", "parity \"X\""}}) {
    const size_t At = Text.find(From);
    ASSERT_NE(At, std::string::npos) << From;
    Text.replace(At, std::string(From).size(), To);
  }
  ASSERT_TRUE(WriteFile(QString::fromStdString(File), Text));

  // Both rounds open the altered file afresh, which brings the odd values back. The second round
  // also updates the language between loading and editing, which must not give the empty lists a
  // selection.
  for (bool AfterLangUpdate : {false, true}) {
    SCOPED_TRACE(AfterLangUpdate);
    ASSERT_TRUE(FileHandling->OpenFile(File));
    TabBar->SelectTab(TSheetSelect::PageInterface);
    ASSERT_EQ(Com()->Databits, 5);
    ClickBox(Box(0));
    EXPECT_EQ(framePortSettingsCOMPort->ComboBoxDatenbit->currentIndex(), -1);
    EXPECT_EQ(framePortSettingsCOMPort->ComboBoxParity->currentIndex(), -1);
    EXPECT_EQ(framePortSettingsCOMPort->ComboBoxStoppbit->currentIndex(), -1);
    if (AfterLangUpdate) InterfaceSheet->LangUpdate();
    // An edit writes all settings of the port, so this is where a list at index -1 could overwrite
    // the 5 data bits. It has to leave the port's value as it is.
    TypeInto(framePortSettingsCOMPort->ComboBoxBaudrate, "57600");
    ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("saved.visu")));
    const std::string Saved = ReadFile(Path("saved.visu"));
    EXPECT_NE(Saved.find("baudrate 57600"), std::string::npos);
    EXPECT_NE(Saved.find("databit 5"), std::string::npos);
    EXPECT_NE(Saved.find("stopbit 1"), std::string::npos);
    EXPECT_NE(Saved.find("parity \"X\""), std::string::npos);
  }
  // The language switch keeps a chosen parity.
  Com()->Parity = 'O';
  // Parity 'O' is index 2, and it must still be selected after the language update.
  ClickBox(Box(0));
  InterfaceSheet->LangUpdate();
  EXPECT_EQ(framePortSettingsCOMPort->ComboBoxParity->currentIndex(), 2);
}

// Changes four controls behind the frame's back, then types into the fifth. The port must take
// over all five values at that one edit, hide its indicator and refresh the info label.
TEST_F(InterfacePage, AnyEditWritesEverySettingOfTheKind) {
  ClickButton(MainForm->BitBtnTCPConn);
  auto* P = dynamic_cast<TTCPConnection*>(TLXPort::PortList.back());
  P->SetIndicator(true);
  ClickBox(LastBox());
  ASSERT_FALSE(LastBox()->Indicator->isHidden());
  TframePortSettingsTCPConn* F = framePortSettingsTCPConn;
  // Controls that differ from the port without having been edited.
  {
    // The blockers need names: they hold the signals back until the end of the block, whereas
    // unnamed temporaries would release them at once and the changes below could reach the port
    // one by one.
    const QSignalBlocker Q1(F->ComboBoxLocalIP), Q2(F->EditLocalPort), Q3(F->ComboBoxClientIP),
        Q4(F->CheckBoxAutoReconnect);
    F->ComboBoxLocalIP->setEditText("127.0.0.5");
    F->EditLocalPort->setText("15055");
    F->ComboBoxClientIP->setEditText("127.0.0.6");
    F->CheckBoxAutoReconnect->setChecked(true);
  }
  // Still the old address, which shows that the blocked changes have not reached the port.
  EXPECT_EQ(P->LocalIP, "127.0.0.1");
  TypeInto(F->EditClientPort, "9100");
  EXPECT_EQ(P->LocalIP, "127.0.0.5");
  EXPECT_EQ(P->LocalPort, "15055");
  EXPECT_EQ(P->ClientIP, "127.0.0.6");
  EXPECT_EQ(P->ClientPort, "9100");
  EXPECT_TRUE(P->AutoReconnect);
  EXPECT_TRUE(LastBox()->Indicator->isHidden());
  EXPECT_EQ(LastBox()->InfoLabel->text(), QStringLiteral("127.0.0.5 /15055 | 127.0.0.6 /9100 |"));
  // Loading another box writes nothing into either port.
  ClickBox(Box(0));
  // Coming back reloads the shared controls from the port. The loading itself must not count as an
  // edit, or values of a half-filled frame could be stored.
  ClickBox(LastBox());
  EXPECT_EQ(P->LocalIP, "127.0.0.5");
  EXPECT_EQ(F->EditLocalPort->text(), QStringLiteral("15055"));
}

// Creates one port of each kind, fills in its controls by mouse and keyboard, saves, reopens and
// compares twice: the controls against the expected text, and the file's section against the
// expected lines.
TEST_F(InterfacePage, EveryFieldTypedSavedAndOpenedAgainShowsTheSame) {
  struct Field {
    const char* Control;
    QString Input;  // typed text, an item index for a fixed list, "click" for a check box
    QString Shown;
    // Left empty where no line is checked for the field itself: both filter bounds share one line,
    // which is checked with the second.
    std::string FileLine;
  };
  struct Kind {
    // A pointer to member, so the table can name the button and the loop applies it to the main
    // form.
    TRibbonButton* TMainForm::*Button;
    std::vector<Field> Fields;
  };
  const std::vector<Field> Filter = {
      {"CheckBoxFilter", "click", "ticked", "filterActive true"},
      {"EditFilterA", "60", "#60", ""},
      {"EditFilterB", "200", "#200", "filterBounds x=60 y=200"},
  };
  // The order sets the box index of each kind and must match the section names further down. Fixed
  // lists take an index as input: "0" for the data bits selects 7. The enabled box is stored
  // inverted, so clearing it writes "disabled true".
  const Kind Kinds[] = {
      {&TMainForm::BitBtnCom,
       {{"ComboBoxPort", "/dev/ttyUSB3", "/dev/ttyUSB3", "port \"/dev/ttyUSB3\""},
        {"ComboBoxBaudrate", "38400", "38400", "baudrate 38400"},
        {"ComboBoxDatenbit", "0", "7", "databit 7"},
        {"ComboBoxParity", "3", "Markierung", "parity \"M\""},
        {"ComboBoxStoppbit", "1", "2", "stopbit 2"},
        {"CheckBoxEnabled", "click", "not ticked", "disabled true"}}},
      {&TMainForm::BitBtnUDP,
       {{"ComboBoxLocalIP", "127.0.0.1", "127.0.0.1", "ip \"127.0.0.1\""},
        {"EditLocalPort", "16001", "16001", "port \"16001\""},
        {"ComboBoxClientIP", "127.0.0.2", "127.0.0.2", "clientIp \"127.0.0.2\""},
        {"EditClientPort", "16002", "16002", "clientPort \"16002\""}}},
      {&TMainForm::BitBtnURL,
       {{"EditBoxURL", "http://127.0.0.1:8080/cmd", "http://127.0.0.1:8080/cmd", "url \"http://127.0.0.1:8080/cmd\""},
        {"ComboBoxTimeout", "2500", "2500", "timeout 2500"},
        {"EditBoxUser", "anna", "anna", "username \"anna\""},
        {"EditBoxPasswort", "geheim", "geheim", "passwort \"geheim\""}}},
      {&TMainForm::BitBtnTCPServ,
       {{"ComboBoxLocalIP", "127.0.0.1", "127.0.0.1", "ip \"127.0.0.1\""},
        {"EditLocalPort", "9009", "9009", "port \"9009\""}}},
      {&TMainForm::BitBtnTCPConn,
       {{"ComboBoxLocalIP", "127.0.0.3", "127.0.0.3", "ip \"127.0.0.3\""},
        {"EditLocalPort", "15100", "15100", "port \"15100\""},
        {"ComboBoxClientIP", "127.0.0.4", "127.0.0.4", "clientIp \"127.0.0.4\""},
        {"EditClientPort", "9010", "9010", "clientPort \"9010\""},
        {"CheckBoxAutoReconnect", "click", "ticked", "autoReconnect true"}}},
  };
  // The fresh program's serial port goes; the five come from the buttons.
  ClickBox(Box(0));
  // Removes the box selected by the click before. With the list empty, row K of the table gets box
  // K.
  ClickButton(MainForm->BitBtnEntf);
  ASSERT_TRUE(TPortBox::PortBoxList.empty());
  // Picks the input by control: a click near the left edge, where the tick is, for check boxes,
  // keys for fixed lists, and typing for the rest.
  auto Edit = [](TSettingsFrame* F, const Field& Fd) {
    QWidget* W = Control(F, Fd.Control);
    if (!W) return;
    if (Fd.Input == QLatin1String("click"))
      Click(W, QPoint(5, W->height() / 2));
    else if (auto* C = qobject_cast<QComboBox*>(W); C && !C->isEditable())
      ChooseByKeys(C, Fd.Input.toInt());
    else {
      TypeInto(W, Fd.Input, false);
      // Tab leaves the field, as a user filling in the form would.
      QTest::keyClick(EditOf(W), Qt::Key_Tab);
    }
  };
  for (size_t K = 0; K < std::size(Kinds); ++K) {
    ClickButton(MainForm->*Kinds[K].Button);
    ClickBox(Box(K));
    TSettingsFrame* F = Box(K)->SettingsFrame;
    // The filter first: the disabled tick greys the panel.
    for (const Field& Fd : Filter) Edit(F, Fd);
    for (const Field& Fd : Kinds[K].Fields) Edit(F, Fd);
  }
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("five.visu")));
  const std::string Saved = ReadFile(Path("five.visu"));
  ASSERT_TRUE(FileHandling->OpenFile(PathStd("five.visu")));
  TabBar->SelectTab(TSheetSelect::PageInterface);
  ASSERT_EQ(TPortBox::PortBoxList.size(), std::size(Kinds));

  // Each kind's section of the file, in port order.
  const char* Sections[] = {"LXCOMPORT", "LXUDPPORT", "LXURLPORT", "LXTCPSERVER", "LXTCPCONNECTION"};
  for (size_t K = 0; K < std::size(Kinds); ++K) {
    SCOPED_TRACE(Sections[K]);
    const size_t Start = Saved.find(std::string(Sections[K]) + "\n");
    ASSERT_NE(Start, std::string::npos);
    // The last section has no successor, so the search gives npos and substr simply runs to the
    // end of the text.
    const size_t End = Saved.find("\nLX", Start + 1);
    // The cut drops the section's final line break; it is added back so that the last line can be
    // matched as well.
    const std::string Section = Saved.substr(Start, End - Start) + "\n";
    ClickBox(Box(K));
    ASSERT_TRUE(FrameShown());
    std::vector<Field> All = Filter;
    All.insert(All.end(), Kinds[K].Fields.begin(), Kinds[K].Fields.end());
    for (const Field& Fd : All) {
      SCOPED_TRACE(Fd.Control);
      EXPECT_EQ(Shown(Control(Box(K)->SettingsFrame, Fd.Control)), Fd.Shown);
      if (!Fd.FileLine.empty()) {
        // Line breaks on both sides force a match of the whole line: "timeout 2500" is not found
        // in "timeout 25000".
        EXPECT_NE(Section.find("\n" + Fd.FileLine + "\n"), std::string::npos) << Section;
      }
    }
  }
  EXPECT_EQ(Box(4)->InfoLabel->text(), QStringLiteral("127.0.0.3 /15100 | 127.0.0.4 /9010 |"));
  EXPECT_EQ(Box(0)->FilterLabel->text(), QStringLiteral("60 - 200"));
  // The password is typed unseen.
  EXPECT_EQ(framePortSettingsURLPort->EditBoxPasswort->echoMode(), QLineEdit::Password);
}

}  // namespace

namespace {

// Refreshes the list of local addresses, clicks its last row and expects that address in the port,
// the address box and the info label.
TEST_F(InterfacePage, AClickInTheAddressListSetsTheAddress) {
  ClickButton(MainForm->BitBtnTCPServ);
  auto* P = dynamic_cast<TTCPServer*>(TLXPort::PortList.back());
  P->SetIndicator(false);
  ClickBox(LastBox());
  auto* Grid = Control<QTableWidget>(LastBox()->SettingsFrame, "StringGridAddresses");
  // Filled when the page was shown, and again by the button.
  const std::vector<std::string> Own = TTCPServer::ListLocalAddresses();
  // The last address is used below, which needs at least one entry.
  ASSERT_FALSE(Own.empty());
  // Emptied first, so the row count afterwards can only come from the button.
  Grid->setRowCount(0);
  ClickButton(Control(LastBox()->SettingsFrame, "ButtonRefresh"));
  ASSERT_EQ(Grid->rowCount(), int(Own.size()));
  // The rectangle is in viewport coordinates, hence the click on the viewport and not on the
  // table. With a single address the last row is row 0.
  const QRect Cell = Grid->visualItemRect(Grid->item(int(Own.size()) - 1, 0));
  Click(Grid->viewport(), Cell.center());
  EXPECT_EQ(P->LocalIP, Own.back());
  EXPECT_EQ(Shown(Control(LastBox()->SettingsFrame, "ComboBoxLocalIP")), QString::fromStdString(Own.back()));
  EXPECT_TRUE(LastBox()->Indicator->isHidden());
  EXPECT_EQ(LastBox()->InfoLabel->text(), QString::fromStdString(Own.back() + " /8008 | "));

  // The serial list's button shows the devices there are.
  ClickBox(Box(0));
  auto* Ports = Control<QTableWidget>(Box(0)->SettingsFrame, "StringGridPorts");
  // Emptied for the same reason as the address list. On a machine without serial devices both
  // counts are 0.
  Ports->setRowCount(0);
  ClickButton(Control(Box(0)->SettingsFrame, "ButtonRefresh"));
  EXPECT_EQ(Ports->rowCount(), int(TComPort::ListDevices().size()));
}

}  // namespace

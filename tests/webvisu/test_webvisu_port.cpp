/*
 * Drives the web visualisation's port through the real main window: it is saved and loaded, its
 * times are typed, it is added through the warning dialog, connected and used for sending. The
 * tests that need a port up front get it from AddWebPort(), which starts a new file and puts the
 * port on a free loopback number. Results are read back from the port's own fields, from
 * TLXPort::PortList and from GUIServer, whose Running flag has to follow the connect and the
 * disconnect.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "core/uConvert.h"
#include "core/uGlobalSettings.h"
#include "instruments/base/uAnim.h"
#include "instruments/kinds/button/uLXButton.h"
#include "ports/name_lookups.h"
#include "shell/uEmbeddedModalFormManager.h"
#include "webvisu/uDlgWebvisuWarning.h"
#include "webvisu_fixture.h"
#include "widgets/uRibbonButton.h"

namespace {

using namespace webvisutest;
using mainwintest::ReadFile;
using mainwintest::WriteFile;
using WebPort = WebVisuEnv;

// Sorts by run-time type, so ports of other kinds in the list do not count. The result is a
// snapshot: it has to be taken anew after a load or a dialog.
std::vector<TWebVisuPort*> WebPorts() {
  std::vector<TWebVisuPort*> Found;
  for (TLXPort* P : TLXPort::PortList)
    if (auto* W = dynamic_cast<TWebVisuPort*>(P)) Found.push_back(W);
  return Found;
}

TEST_F(WebPort, TheFileClampsTheTimesAndASecondSectionMakesNoPort) {
  TWebVisuPort* Port = AddWebPort();
  ASSERT_NE(Port, nullptr);
  // One port of this kind exists already, so the second request yields null instead of a port.
  EXPECT_EQ(TWebVisuPort::NewPort(), nullptr);
  Port->IP = "0.0.0.0";
  Port->Port = "8099";
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("web.visu")));
  std::string Text = ReadFile(Path("web.visu"));
  const std::size_t At = Text.find("LXWEBVISU\n");
  ASSERT_NE(At, std::string::npos) << Text;
  EXPECT_NE(Text.find("LXWEBVISU\ndisabled false\nip \"0.0.0.0\"\nport \"8099\"\nrefresh 500\najaxTimeout 4000\n"),
            std::string::npos)
      << Text;
  std::string Section = "LXWEBVISU\ndisabled false\nip \"1.2.3.4\"\nport \"81\"\nrefresh 50\najaxTimeout 70000\n";
  // Cuts from the section's first character up to LXSHEET, so whatever stood between the two goes
  // as well. Two sections take its place, and port 81 against 82 tells later which of them was
  // loaded.
  Text.replace(At, Text.find("LXSHEET") - At, Section + "LXWEBVISU\nport \"82\"\n");
  ASSERT_TRUE(WriteFile(Path("web.visu"), Text));

  ASSERT_TRUE(FileHandling->OpenFile(PathStd("web.visu")));
  const auto Ports = WebPorts();
  ASSERT_EQ(Ports.size(), 1u);
  EXPECT_EQ(TLXPort::PortList.size(), 1u);
  EXPECT_EQ(Ports[0]->IP, "1.2.3.4");
  EXPECT_EQ(Ports[0]->Port, "81");
  // 50 ms is raised to the lower limit of 100, and the 70000 ms of the next check is cut to 60000.
  EXPECT_EQ(Ports[0]->Refresh, 100);
  EXPECT_EQ(Ports[0]->AjaxTimeout, 60000);
  EXPECT_EQ(Ports[0]->GetDescription(), "WebVisu | 81");
  // A new file drops the port and with it the exists flag; were the flag to stay set, NewPort()
  // would go on returning null.
  FileHandling->New();
  EXPECT_FALSE(TWebVisuPort::WebVisuExists);
  EXPECT_NE(TWebVisuPort::NewPort(), nullptr);
}

TEST_F(WebPort, TypedSecondsAreClampedAndShownAsStored) {
  GlobalSettings->SetDecimalSeparator(2);  // comma
  struct Case {
    const char* Typed;
    double Min, Max;
    int Ms;
    const char* Shown;
  };
  // Text that is no number falls back to Min, and Shown gives the stored value, not the typed one:
  // "70" with a Max of 60 is stored as 60000 ms and shown as "60". "nan" needs its own case
  // because every ordered comparison with it is false, so a plain range check would let it pass.
  const Case Cases[] = {
      {"0,05", 0.1, 3600, 100, "0,1"}, {"0.05", 0.1, 3600, 100, "0,1"}, {"abc", 0.1, 3600, 100, "0,1"},
      {"", 0.1, 60, 100, "0,1"},       {"1,5", 0.1, 3600, 1500, "1,5"}, {"5000", 0.1, 3600, 3600000, "3600"},
      {"70", 0.1, 60, 60000, "60"},    {"-3", 0.1, 60, 100, "0,1"},     {"nan", 0.1, 60, 100, "0,1"},
  };
  for (const Case& C : Cases) {
    std::string Shown;
    EXPECT_EQ(TWebVisuPort::SecondsFieldToMs(C.Typed, C.Min, C.Max, Shown), C.Ms) << C.Typed;
    EXPECT_EQ(Shown, C.Shown) << C.Typed;
  }
  EXPECT_EQ(TWebVisuPort::MsToSecondsField(500), "0,5");
  // "System" would keep the comma until the next start: as a fresh start.
  SetProcessDecimalSeparator(0);
  SetSettingDecimalSeparator(0);
}

// Ends the next dialog the way Act says, once it is shown.
void WhenShown(std::function<void()> Act) {
  // Has to be queued before the call that opens the dialog, since that call blocks and only the
  // dialog's event loop gets round to the timer. If no dialog waits within 10 seconds, Act is not
  // run at all.
  QTimer::singleShot(0, [Act = std::move(Act)] {
    if (QTest::qWaitFor([] { return EmbeddedModalFormManager->Waiting(); }, 10000)) Act();
  });
}

TEST_F(WebPort, OnlyOkOnTheWarningAddsAPortAndNeverASecond) {
  FileHandling->New();
  ASSERT_NE(DlgWebvisuWarning, nullptr);
  ASSERT_NE(DlgWebvisuWarning->Item, nullptr);
  struct Case {
    const char* Name;
    std::function<void()> End;
    // The number of web ports after the case, not the number it adds. The cases share one file, so
    // their order counts: the port made by "OK" is still there for "OK again".
    std::size_t Ports;
  };
  const Case Cases[] = {
      {"Abbrechen", [] { EmbeddedModalFormManager->ButtonCloseClick(); }, 0},
      {"Escape", [] { QTest::keyClick(EmbeddedModalFormManager->ButtonOK, Qt::Key_Escape); }, 0},
      {"background", [] { EmbeddedModalFormManager->SnapshotClick(); }, 0},
      {"OK", [] { EmbeddedModalFormManager->ButtonOKClick(); }, 1},
      {"OK again", [] { EmbeddedModalFormManager->ButtonOKClick(); }, 1},
  };
  for (const Case& C : Cases) {
    bool Shown = false;
    WhenShown([&] {
      // Also stays false when the dialog never came up, because this function is then not run; the
      // check after the click catches both.
      Shown = !DlgWebvisuWarning->isHidden();
      EXPECT_EQ(EmbeddedModalFormManager->ButtonClose->text(), QStringLiteral("Abbrechen"));
      EXPECT_EQ(EmbeddedModalFormManager->CaptionLabel->text(), QStringLiteral("Netzwerksicherheit"));
      C.End();
    });
    // Returns only after the dialog has ended, which is why the function above may hold Shown and
    // C by reference.
    MainForm->BitBtnWebVisuClick();
    EXPECT_TRUE(Shown) << C.Name;
    EXPECT_EQ(WebPorts().size(), C.Ports) << C.Name;
  }
  EXPECT_TRUE(DlgWebvisuWarning->MemoVersion->toPlainText().startsWith(
      QStringLiteral("Die Lumatra-Webvisualisierung ist nur zur Verwendung in geschlossenen Netzwerken")));
  EXPECT_TRUE(MainForm->BitBtnWebVisu->isHidden());
}

TEST_F(WebPort, APortNumberInUseShowsRed) {
  TWebVisuPort* Port = AddWebPort();
  ASSERT_NE(Port, nullptr);
  TTCPBlockSocket Holder;
  // Port "0" lets the system choose a free number. Holder keeps listening on it until the test
  // ends, so the port's own attempt to listen there must fail.
  ASSERT_TRUE(Holder.BindListen("127.0.0.1", "0"));
  Port->Port = std::to_string(Holder.LocalAddress().Port);
  Port->Connect();
  EXPECT_FALSE(Port->Connected.load());
  EXPECT_FALSE(GUIServer->Running);
  EXPECT_TRUE(Port->IndicatorVisible);
  EXPECT_EQ(Port->IndicatorColor, TLXPort::IndicatorFailed);
  // A free port number connects, green.
  Port->Port = FreePort();
  Port->Connect();
  EXPECT_TRUE(Port->Connected.load());
  EXPECT_EQ(Port->IndicatorColor, TLXPort::IndicatorOk);
  EXPECT_FALSE(Port->HasFailed());
  Port->Disconnect();
  EXPECT_FALSE(GUIServer->Running);
}

// The close while the port's address (a host name) is looked up ends the
// connect at once: the port stays closed and shows no failure.
TEST_F(WebPort, ACloseWhileItsAddressIsLookedUpEndsTheConnect) {
  TWebVisuPort* Port = AddWebPort();
  ASSERT_NE(Port, nullptr);
  nametest::THeldLookup Held;
  // Built from Held's lookup and declared after it, so it is destroyed first and does not outlive
  // what it uses.
  const nametest::TLookupInPlace InPlace(Held.Lookup());
  Port->IP = "web.slow.lumatra.invalid";
  Port->Port = FreePort();
  // The first function tells when the lookup for this very name has been asked for, so the close
  // falls into the wait and not before it; the second is the connect being cut.
  ASSERT_TRUE(nametest::CloseDuring([&] { return Held.WaitAsked(Port->IP); }, [Port] { Port->Connect(); }))
      << "the address was looked up";
  EXPECT_FALSE(Port->Connected.load());
  EXPECT_FALSE(GUIServer->Running);
  // Tells a connect that was cut from one that failed: a number in use leaves the indicator
  // visible and red, a close leaves it hidden.
  EXPECT_TRUE(Port->ConnectCutShort);
  EXPECT_FALSE(Port->IndicatorVisible);
}

// The colours of the send flashes on a target, in creation order.
std::vector<TColor> FlashColours(QWidget* Target) {
  std::vector<TColor> Colours;
  // Qt lists children in the order they were added, which gives the order of the flashes.
  // Animations of nested widgets are left out.
  for (TAnim* A : Target->findChildren<TAnim*>(Qt::FindDirectChildrenOnly))
    if (A->Shape) Colours.push_back(A->Shape->BrushColor());
  return Colours;
}

// Connected, the port counts as carrying every channel although it passes
// no command on: alone it makes a send succeed and flash green.
TEST_F(WebPort, AloneItTakesEverySentChannel) {
  TWebVisuPort* Port = AddWebPort();
  ASSERT_NE(Port, nullptr);
  auto* Button = static_cast<TLXButton*>(TLXButton::ElemCreate());
  Button->SetSource("#7");
  TabBar->SelectTab(TSheetSelect::PageRun);
  Button->ButtonClick();  // not connected: yellow
  Terminal->Connect();
  ASSERT_TRUE(Terminal->Connected.load());
  ASSERT_TRUE(Port->Connected.load());
  ASSERT_EQ(TLXPort::PortList.size(), 1u);
  for (uint32_t Channel : {0u, 7u, 50u, 999u}) EXPECT_TRUE(Terminal->SendFloat(Channel, 3)) << Channel;
  Button->ButtonClick();
  // The colour value has red in its lowest byte, so 0x00FFFF is yellow, from the click before the
  // connect, and 0x008000 is green, from the click after it.
  EXPECT_EQ(FlashColours(Button), (std::vector<TColor>{0x00FFFF, 0x008000}));
  // The 1 comes from the button's click; the loop before it sent 3 on the same channel.
  EXPECT_EQ(Terminal->Kanal[7].Value, 1.0);
  Terminal->Disconnect();
}

}  // namespace

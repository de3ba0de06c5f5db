// The web visualisation's settings frame and port box on the real
// Interface page, worked the way a user does.
#include <QLabel>

#include "core/uConvert.h"
#include "core/uGlobalSettings.h"
#include "shell/InterfaceFixture.h"
#include "webvisu/uFramePortSettingsWebVisu.h"
#include "webvisu/uWebVisuPort.h"

namespace {

using namespace interfacetest;
using WebVisuFrame = InterfacePage;

TEST_F(WebVisuFrame, TheBoxShowsTheAddressAndTheFrameStoresTypedSeconds) {
  // Set before the frame is opened, because every number read from or typed into its fields below
  // is written with a comma.
  GlobalSettings->SetDecimalSeparator(2);  // comma
  TWebVisuPort* Port = TWebVisuPort::NewPort();
  ASSERT_NE(Port, nullptr);
  auto* B = dynamic_cast<TPBWebVisu*>(LastBox());
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(B->CaptionLabel->text(), QStringLiteral("Web-Visualisierung"));
  EXPECT_EQ(B->InfoLabel->text(), QStringLiteral("0.0.0.0 /80 | "));
  EXPECT_EQ(B->FilterLabel->text(), QString());
  EXPECT_EQ(B->PanelHeight, 270);

  ClickBox(B);
  ASSERT_TRUE(FrameShown());
  TSettingsFrame* F = framePortSettingsWebVisu;
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(F->isVisible());
  // This frame has neither a filter check box nor an address panel, so code that handles settings
  // frames in general must expect null for both.
  EXPECT_EQ(F->CheckBoxFilter, nullptr);
  EXPECT_EQ(F->PanelAddresses, nullptr);
  EXPECT_EQ(F->PortPanel->geometry(), QRect(8, 0, 240, 270));
  EXPECT_EQ(Shown(Control(F, "EditUpdateRate")), QStringLiteral("0,5"));
  EXPECT_EQ(Shown(Control(F, "EditUpdateTimeout")), QStringLiteral("4"));

  struct Case {
    const char* Field;
    const char* Typed;
    const char* Shows;
    // Both are in milliseconds, while the fields show seconds. Each row checks the two together,
    // so typing into one field must leave the other's value alone.
    int Refresh, AjaxTimeout;
  };
  // The rows build on each other and their order matters: 3600000 from "9999" is still expected in
  // both timeout rows. The rate is held to 0,1 to 3600 seconds, so "0,05" becomes 0,1 and 100 ms.
  // Text that is no number gives the lower limit, not the previous value: "x" after "2,5" shows
  // 0,1. The timeout stops at 60 seconds.
  const Case Cases[] = {
      {"EditUpdateRate", "0,05", "0,1", 100, 4000},      {"EditUpdateRate", "2,5", "2,5", 2500, 4000},
      {"EditUpdateRate", "x", "0,1", 100, 4000},         {"EditUpdateRate", "9999", "3600", 3600000, 4000},
      {"EditUpdateTimeout", "70", "60", 3600000, 60000}, {"EditUpdateTimeout", "0,2", "0,2", 3600000, 200},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(C.Field) + " " + C.Typed);
    TypeInto(Control(F, C.Field), QString::fromUtf8(C.Typed));
    EXPECT_EQ(Shown(Control(F, C.Field)), QString::fromUtf8(C.Shows));
    EXPECT_EQ(Port->Refresh, C.Refresh);
    EXPECT_EQ(Port->AjaxTimeout, C.AjaxTimeout);
  }
  TypeInto(Control(F, "ComboBoxLocalIP"), QStringLiteral("127.0.0.1"));
  TypeInto(Control(F, "EditLocalPort"), QStringLiteral("8088"));
  EXPECT_EQ(Port->IP, "127.0.0.1");
  EXPECT_EQ(Port->Port, "8088");
  // The box follows the edits without being clicked again.
  EXPECT_EQ(B->InfoLabel->text(), QStringLiteral("127.0.0.1 /8088 | "));

  // Unticking "enabled" disables the port and greys the other controls.
  ClickButton(F->CheckBoxEnabled);
  EXPECT_TRUE(Port->GetDisabled());
  EXPECT_FALSE(Control(F, "EditUpdateRate")->isEnabled());
  // "System" would keep the comma until the next start: as a fresh start.
  SetProcessDecimalSeparator(0);
  SetSettingDecimalSeparator(0);
}

}  // namespace

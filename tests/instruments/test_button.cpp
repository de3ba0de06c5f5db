/*
 * Creates a button instrument in the fixture's environment and checks its start values, painting,
 * caption, send attempts, saved settings and copy. The fixture makes one fresh button with a
 * source for each test, and the tests then drive it through its setters or through simulated mouse
 * and key events on the inner Button widget. Nothing is connected, so sending is judged by the
 * flashes recorded on the instrument. The persistence tests save the project and inspect either
 * the written keys or the instrument that loading creates.
 */
#include <QTest>

#include "common/draw_probe.h"
#include "instruments/kinds/button/uLXButton.h"
#include "instruments/kinds_fixture.h"

namespace {

class Button : public KindEnv {
 protected:
  // The base environment has to stand before Make can build an instrument in it. A failed
  // assertion here keeps the test body from running with a null B.
  void SetUp() override {
    KindEnv::SetUp();
    B = Make<TLXButton>("LXButton");
    ASSERT_NE(B, nullptr);
    B->SetSource("#5");
  }
  TLXButton* B = nullptr;
};

TEST_F(Button, NewButtonIsNamedAndPlaced) {
  EXPECT_EQ(B->Kind, 8u);
  EXPECT_EQ(B->TypeName, "LXButton");
  EXPECT_EQ(B->ChannelMode, uint32_t(cmOutput));
  EXPECT_EQ(B->Denom, "Taster");
  EXPECT_EQ(B->Button->text(), QStringLiteral("Taster"));
  EXPECT_EQ(B->size(), QSize(100, 50));
  EXPECT_EQ(B->Button->geometry(), QRect(5, 5, 90, 40));
  EXPECT_EQ(B->Frame->BrushColor(), 0x707070u);
  EXPECT_EQ(B->Mode, uint32_t(TLXButton::bmStandard));
  EXPECT_FALSE(B->IsDisplay);
  EXPECT_TRUE(B->ShowAnim.load());
  EXPECT_EQ(B->GetEditListing(), nullptr);
  // The inner button keeps the same margin on all sides: 100 - 2 * 2 = 96 wide and 50 - 2 * 2 = 46
  // high.
  B->SetFrameWidth(3);
  EXPECT_EQ(B->Button->geometry(), QRect(2, 2, 96, 46));
}

// What a paint shows of a button of any size, also 9000 x 9000, is drawn
// from no picture larger than that part.
TEST_F(Button, APaintDrawsFromNoPictureLargerThanThePaintedPart) {
  const struct {
    QSize Size;
    QRect Painted;
  } Cases[] = {
      {{100, 50}, {0, 0, 100, 50}},     {{9000, 9000}, {0, 0, 300, 300}}, {{9000, 9000}, {4000, 4000, 300, 300}},
      {{9000, 40}, {4000, 0, 300, 40}}, {{40, 9000}, {0, 8600, 40, 300}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Size.width()) + "x" + std::to_string(C.Size.height()));
    B->resize(C.Size);
    TDrawProbe Probe(C.Painted.size());
    B->render(&Probe, QPoint(), QRegion(C.Painted));
    // Without this lower bound the limit below would also hold if the probe had recorded nothing.
    EXPECT_GT(Probe.Largest(), 0);
    // The limit counts pixels of the painted part, not of the control: 300 x 300 gives 90000 even
    // when the button is 9000 x 9000.
    EXPECT_LE(Probe.Largest(), int64_t(C.Painted.width()) * C.Painted.height());
  }
}

TEST_F(Button, CaptionFromNameAndDefinition) {
  const struct {
    bool Denom, Source;
    const char* Caption;
  } Cases[] = {{true, true, "Taster >> #5"}, {true, false, "Taster"}, {false, true, ">> #5"}, {false, false, ""}};
  for (const auto& C : Cases) {
    B->SetShowDenom(C.Denom);
    B->SetShowSource(C.Source);
    EXPECT_EQ(B->Button->text().toStdString(), C.Caption) << C.Denom << C.Source;
  }
  // An ampersand is shown, not taken as a shortcut mark.
  B->SetShowSource(false);
  B->SetShowDenom(true);
  B->SetDenom("Auf & Zu");
  EXPECT_EQ(B->Button->text(), QStringLiteral("Auf && Zu"));
}

TEST_F(Button, EachModeReactsOnlyToItsOwnActions) {
  // Disconnected, every send attempt shows a yellow flash and nothing else.
  const struct {
    const char* What;
    uint32_t Mode;
    std::function<void(QWidget*)> Act;
    // Number of yellow flashes expected; 0 means the action must not try to send at all.
    size_t Attempts;
  } Cases[] = {
      {"standard: right button", TLXButton::bmStandard, [](QWidget* W) { QTest::mouseClick(W, Qt::RightButton); }, 0},
      {"standard: space key", TLXButton::bmStandard, [](QWidget* W) { QTest::keyClick(W, Qt::Key_Space); }, 1},
      {"freeText: click", TLXButton::bmFreeText, [](QWidget* W) { QTest::mouseClick(W, Qt::LeftButton); }, 1},
      {"doubleNotify: space key", TLXButton::bmDoubleNotify, [](QWidget* W) { QTest::keyClick(W, Qt::Key_Space); }, 0},
      {"doubleNotify: press only", TLXButton::bmDoubleNotify,
       [](QWidget* W) { QTest::mousePress(W, Qt::MiddleButton); }, 1},
      {"doubleNotify: double click", TLXButton::bmDoubleNotify, [](QWidget* W) { RealDoubleClick(W); }, 4},
      {"doubleNotify: double-click event alone", TLXButton::bmDoubleNotify,
       [](QWidget* W) {
         // The click accounts for two attempts, the double-click event and the release after it
         // for one each, the same 4 as a real double click.
         QTest::mouseClick(W, Qt::LeftButton);
         QTest::mouseDClick(W, Qt::LeftButton);
         QTest::mouseRelease(W, Qt::LeftButton);
       },
       4},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    B->SetMode(int(C.Mode));
    // Flashes of the previous case would otherwise be counted again.
    ClearFlashes(B);
    // The space key cases need the keyboard focus on the inner button.
    B->Button->setFocus();
    C.Act(B->Button);
    // Compares number and colour together: 4 attempts must read 2, 2, 2, 2.
    EXPECT_EQ(FlashesOn(B), std::vector<int>(C.Attempts, 2));
    // Ends the press-only case. It comes after the check, so a flash from this release is not
    // counted, and the next case starts with the button up.
    QTest::mouseRelease(B->Button, Qt::MiddleButton);
  }
}

TEST_F(Button, ModeDecidesWhichFreeValueIsSaved) {
  const char* Common[] = {"disabled", "denom", "source", "showDenom", "showSource", "position", "size", "mode"};
  const char* Tail[] = {"font", "frameColor", "framewidth", "showAnim"};
  const struct {
    uint32_t Mode;
    std::vector<std::string> Free;
  } Cases[] = {{TLXButton::bmStandard, {}},
               {TLXButton::bmDoubleNotify, {}},
               {TLXButton::bmFreeText, {"freeText"}},
               {TLXButton::bmFreeNumber, {"freeNumber"}}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Mode);
    B->SetMode(int(C.Mode));
    // The comparison covers the order too: the key of the free value, if the mode has one, stands
    // between mode and font.
    std::vector<std::string> Want(std::begin(Common), std::end(Common));
    Want.insert(Want.end(), C.Free.begin(), C.Free.end());
    Want.insert(Want.end(), std::begin(Tail), std::end(Tail));
    EXPECT_EQ(SectionKeys(SaveProjectLines(), "LXBUTTON"), Want);
  }
}

TEST_F(Button, SettingsReadBackFromTheProject) {
  // With a comma as decimal separator, -2.75 must still come back unchanged.
  SetSettingDecimalSeparator(',');
  B->setGeometry(20, 30, 140, 60);
  B->SetDenom("Pumpe");
  B->SetShowSource(true);
  // The free number is written only in this mode, so without it the value would be missing from
  // the saved project.
  B->SetMode(TLXButton::bmFreeNumber);
  B->SetFreeNumber(-2.75);
  TFLFont F;
  F.Name = "DejaVu Sans";
  F.Size = 12;
  F.Italic = true;
  F.Color = 0x0000FF;
  B->SetFont(F);
  B->SetShowAnim(false);
  SaveProjectLines();
  // The old button has to go before loading, so that the single element found afterwards is the
  // loaded one. B must not be used from here on.
  B->Free();
  TestHost()->FirstSheetFree = true;
  ASSERT_TRUE(TFileLoad::LoadProjectFrom(TFileLoad::ProjectFile, Dir.path().toStdString() + "/"));
  const auto Loaded = ElementsOf<TLXButton>();
  ASSERT_EQ(Loaded.size(), 1u);
  TLXButton* C = Loaded[0];
  EXPECT_EQ(C->geometry(), QRect(20, 30, 140, 60));
  // The source was set in SetUp, so the caption shows that it was restored as well.
  EXPECT_EQ(C->Button->text(), QStringLiteral("Pumpe >> #5"));
  EXPECT_EQ(C->Mode, uint32_t(TLXButton::bmFreeNumber));
  EXPECT_EQ(C->FreeNumber, -2.75);
  EXPECT_TRUE(C->Button->font().italic());
  EXPECT_EQ(C->Button->font().pointSize(), 12);
  EXPECT_EQ(C->FFont.Color, 0x0000FFu);
  EXPECT_FALSE(C->ShowAnim.load());

  TLXElement* Copy = C->Clone();
  EXPECT_EQ(Copy, ButtonEditElement);
  EXPECT_EQ(static_cast<TLXButton*>(Copy)->FreeNumber, -2.75);
  // The copy takes over the values but not the place: the loaded button sits at 20, 30.
  EXPECT_EQ(Copy->pos(), QPoint(0, 0));
}

}  // namespace

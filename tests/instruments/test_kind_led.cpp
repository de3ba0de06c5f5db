// The LED: colour choice, caption, the count of colours and its file lines.
#include <cmath>
#include <limits>

#include "instruments/kinds_fixture.h"

namespace {

using LED = KindEnv;

// The colour is chosen from the value and the colour count together, so the table keeps a count of
// 3 and the end of the test repeats the thresholds with a count of 1. Both the brush of the frame
// and a drawn pixel are compared, which ties the stored colour to what is painted.
TEST_F(LED, ValueChoosesTheColour) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    double V;
    TColor Shown;
  };
  // With three colours the value is in effect rounded up: 0.5 and 1 give colour 1, 1.000002 and 2
  // give colour 2, and 2.5 gives colour 3. Larger values stay on the last colour, and NaN is
  // expected there too. 0.0000005 still counts as off, as do negative values.
  const Row Rows[] = {
      {0, 0x001122},        {-5, 0x001122},        {0.5, 0x07F113},    {1, 0x07F113},
      {1.000002, 0x0000FF}, {2, 0x0000FF},         {2.5, 0x00FFFF},    {1000, 0x00FFFF},
      {kNaN, 0x00FFFF},     {0.0000005, 0x001122}, {-1e300, 0x001122}, {1e300, 0x00FFFF},
  };
  auto* L = static_cast<TLXLED*>(TLXLED::ElemCreate());
  L->SetColorQty(3);
  // Called after ElemCreate, so that the LED already exists when the list for the RefreshDisplays
  // passes in the loop is built.
  TLXElement::BuildDisplayList();
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.V);
    L->SetValue(R.V);
    TLXElement::RefreshDisplays();
    EXPECT_EQ(L->Frame->BrushColor(), R.Shown);
    // Drawn inside the frame, where no caption covers it.
    EXPECT_EQ(PixelAt(L, L->width() / 2, 8), R.Shown);
  }
  // The default count of one: off below 0.000001, colour 1 from there on.
  L->SetColorQty(1);
  // The first std::pair fixes the element type as pair<double, int>, and the other braces convert
  // to it; hence the TColor cast in the comparison.
  for (const auto& [V, Shown] : {std::pair{0.0, 0x001122}, {0.000001, 0x07F113}, {99.0, 0x07F113}}) {
    L->SetValue(V);
    L->UpdateDisplay();
    EXPECT_EQ(L->Frame->BrushColor(), TColor(Shown)) << V;
  }
}

TEST_F(LED, NewLedShowsTheOffColourAndResetsToIt) {
  auto* L = static_cast<TLXLED*>(TLXLED::ElemCreate());
  EXPECT_EQ(L->size(), QSize(50, 50));
  EXPECT_EQ(L->Frame->BrushColor(), 0x001122);
  EXPECT_EQ(L->CaptionLabel->FontColor(), 0x808080);
  L->SetValue(1);
  L->UpdateDisplay();
  EXPECT_EQ(L->Frame->BrushColor(), 0x07F113);
  // No UpdateDisplay follows: the reset itself has to bring the off colour back to the frame.
  L->ResetToInitial();
  EXPECT_EQ(L->Frame->BrushColor(), 0x001122);
}

TEST_F(LED, ColourSettersShowTheNewColourAtOnce) {
  auto* L = static_cast<TLXLED*>(TLXLED::ElemCreate());
  L->SetLedOff(0x123456);
  EXPECT_EQ(L->Frame->BrushColor(), 0x123456);
  EXPECT_EQ(PixelAt(L, 25, 8), 0x123456);
  // The value is set without an update, so the frame still shows the off colour. The colour setter
  // below must repaint from the current value, or 0x00AA00 would not appear.
  L->SetValue(1);
  // SetLedColor takes its slot from this global, so the index has to be set before each call.
  IndexedPropertyIndex = 1;
  L->SetLedColor(0x00AA00);
  EXPECT_EQ(L->Frame->BrushColor(), 0x00AA00);
  // An index outside 1 to 10 changes nothing.
  for (uint32_t Index : {0u, 11u}) {
    IndexedPropertyIndex = Index;
    L->SetLedColor(0x0000AA);
  }
  // Slot 0 holds the off colour. Index 0 must not reach it through SetLedColor, so it still has
  // the value given by SetLedOff.
  EXPECT_EQ(L->LedColors[0], 0x123456);
  EXPECT_EQ(L->Frame->BrushColor(), 0x00AA00);
}

TEST_F(LED, CaptionShowsNameAndDefinition) {
  struct Row {
    bool Denom, Source;
    const char* Caption;
  };
  // The equals sign belongs to the definition here: a name alone stands without one, and a
  // definition alone keeps it in front.
  const Row Rows[] = {{true, true, "N=D"}, {true, false, "N"}, {false, true, "=D"}, {false, false, ""}};
  auto* L = static_cast<TLXLED*>(TLXLED::ElemCreate());
  L->SetDenom("N");
  L->SetSource("D");
  for (const Row& R : Rows) {
    L->SetShowDenom(R.Denom);
    L->SetShowSource(R.Source);
    EXPECT_EQ(L->CaptionLabel->text().toStdString(), R.Caption);
  }
  EXPECT_EQ(L->CaptionLabel->textFormat(), Qt::PlainText);
  // Name and a definition of 255 characters: cut to 255.
  L->SetDenom("Name");
  L->SetSource(std::string(255, 'x'));
  L->SetShowDenom(true);
  L->SetShowSource(true);
  // The cut applies to the whole caption: 4 characters of name, 1 equals sign and 250 of the
  // definition make 255. Without the name, 1 + 254 fit.
  EXPECT_EQ(L->CaptionLabel->text().toStdString(), "Name=" + std::string(250, 'x'));
  L->SetShowDenom(false);
  EXPECT_EQ(L->CaptionLabel->text().toStdString(), "=" + std::string(254, 'x'));
  EXPECT_EQ(L->CaptionLabel->geometry(), QRect(6, 6, 38, 38));
}

TEST_F(LED, ColorQtyIsClampedAndDecidesTheColourLines) {
  auto* L = static_cast<TLXLED*>(TLXLED::ElemCreate());
  for (const auto& [In, Kept] : {std::pair{0, 1}, {12, 10}, {-3, 1}, {2, 2}}) {
    L->SetColorQty(In);
    EXPECT_EQ(L->ColorQty, Kept) << In;
  }
  // All ten colours are changed although the count is 2, so that the missing ledColor3 and
  // ledColor10 lines show that the count limits what is saved.
  for (int I = 1; I <= 10; ++I) {
    IndexedPropertyIndex = uint32_t(I);
    L->SetLedColor(0x010101 * I);
  }
  const std::string Text = Save(QStringLiteral("two.visu"));
  EXPECT_NE(Text.find("ledColor1 $00010101"), std::string::npos) << Text;
  EXPECT_NE(Text.find("ledColor2 $00020202"), std::string::npos) << Text;
  EXPECT_EQ(Text.find("ledColor3"), std::string::npos) << Text;
  EXPECT_EQ(Text.find("ledColor10"), std::string::npos) << Text;

  // Loading restores the other eight colours to their defaults.
  Load(QStringLiteral("two.visu"));
  auto* M = Only<TLXLED>();
  ASSERT_NE(M, nullptr);
  EXPECT_EQ(M->ColorQty, 2);
  EXPECT_EQ(M->LedColors[1], 0x010101);
  EXPECT_EQ(M->LedColors[2], 0x020202);
  for (size_t I = 3; I <= 10; ++I) EXPECT_EQ(M->LedColors[I], TLXLED::DefaultColors[I]) << I;

  // Lines a count of 12 and 0 would leave: clamped on reading.
  QFile F(Dir.filePath(QStringLiteral("two.visu")));
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  const QByteArray Orig = F.readAll();
  F.close();
  for (const auto& [Line, Kept] : {std::pair{"colorQty 12", 10}, {"colorQty 0", 1}}) {
    // Each case starts from the saved bytes again, because replace changes the array in place and
    // "colorQty 2" would be gone for the second case.
    QByteArray Changed = Orig;
    Changed.replace("colorQty 2", Line);
    QFile G(Dir.filePath(QStringLiteral("changed.visu")));
    ASSERT_TRUE(G.open(QIODevice::WriteOnly | QIODevice::Truncate));
    G.write(Changed);
    G.close();
    Load(QStringLiteral("changed.visu"));
    ASSERT_NE(Only<TLXLED>(), nullptr);
    EXPECT_EQ(Only<TLXLED>()->ColorQty, Kept) << Line;
  }
}

}  // namespace

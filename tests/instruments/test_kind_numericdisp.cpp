// The numeric display: value text, caption, layout and file entries.
#include <cmath>
#include <limits>

#include "instruments/kinds_fixture.h"

namespace {

using NumericDisp = KindEnv;

// Lets the tables give each text once, with a comma, and compare it under either decimal
// separator.
std::string WithSep(std::string S, char Sep) {
  for (char& C : S)
    if (C == ',') C = Sep;
  return S;
}

TEST_F(NumericDisp, ValueTextCutsPadsAndAppendsTheUnit) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Row {
    double V;
    int Decimal;
    bool Fixed;
    bool ShowUnit;
    const char* Unit;
    const char* Shown;  // with "," standing for the separator
  };
  // Digits are cut towards zero, so 2.999 gives 2,99 and -7.25 gives -7,2. Padding happens only
  // with fixed decimals. In exponent form the places count for the part before the E: 1,5E-7 is
  // padded to 1,50E-7. NaN and infinity get no padding, but NaN still carries the unit. The unit
  // is appended as given, so a blank before it has to be part of it.
  const Row Rows[] = {
      {12.3456, 2, false, false, "", "12,34"},  // cut, not rounded
      {2.999, 2, false, false, "", "2,99"},
      {12, 2, false, false, "", "12"},
      {12.3, 2, false, false, "", "12,3"},
      {12.3, 2, true, false, "", "12,30"},
      {12, 2, true, false, "", "12,00"},
      {12.9, 0, false, false, "", "12"},
      {12, 0, true, false, "", "12"},
      {-7.25, 1, false, false, "", "-7,2"},
      {0.00000015, 2, false, false, "", "1,5E-7"},
      {0.00000015, 2, true, false, "", "1,50E-7"},
      {5, 2, false, true, " V", "5 V"},
      {5, 2, false, true, "V", "5V"},
      {5, 2, false, false, "V", "5"},  // unit kept but not shown
      {kNaN, 2, true, true, " V", "NAN V"},
      {kInf, 2, true, false, "", "INF"},
      {-kInf, 3, false, false, "", "-INF"},
  };
  auto* D = static_cast<TLXNumericDisp*>(TLXNumericDisp::ElemCreate());
  for (char Sep : {',', '.'}) {
    // The separator is switched before any text is built, as the labels are compared with the one
    // set here.
    UseSeparator(Sep);
    for (const Row& R : Rows) {
      SCOPED_TRACE(std::string(R.Shown) + " with '" + Sep + "'");
      D->SetUnit(R.Unit);
      D->SetShowUnit(R.ShowUnit);
      D->SetFixedDecimal(R.Fixed);
      D->SetDecimal(R.Decimal);
      D->SetValue(R.V);
      D->UpdateDisplay();
      EXPECT_EQ(D->ValueLabel->text().toStdString(), WithSep(R.Shown, Sep));
    }
  }
}

TEST_F(NumericDisp, NewDisplayShowsZeroAndResetShowsZeroAgain) {
  auto* D = static_cast<TLXNumericDisp*>(TLXNumericDisp::ElemCreate());
  EXPECT_EQ(D->ValueLabel->text(), QStringLiteral("0"));
  EXPECT_TRUE(D->ValueIsNumeric.load());
  EXPECT_EQ(D->size(), QSize(200, 40));
  EXPECT_EQ(D->ValueLabel->geometry(), QRect(8, 8, 184, 24));
  // An initial value other than 0 is needed to tell the two apart after the reset.
  D->SetInitialValue(7);
  D->SetValue(3.5);
  D->UpdateDisplay();
  // This test sets no separator of its own, so the expected text takes the one in force in the
  // process.
  EXPECT_EQ(D->ValueLabel->text(), QStringLiteral("3.5").replace('.', QChar::fromLatin1(ProcessDecimalSeparator())));
  D->ResetToInitial();  // 0, not the initial value
  EXPECT_EQ(D->ValueLabel->text(), QStringLiteral("0"));
}

TEST_F(NumericDisp, CaptionEndsEveryPartWithAnEqualsSign) {
  struct Row {
    bool Name, Source;
    const char* Denom;
    const char* Definition;
    const char* Caption;
  };
  // Each shown part brings its own equals sign, and an empty part brings none: an empty name gives
  // "#5*2=" without a leading sign.
  const Row Rows[] = {
      {true, true, "Temp", "#5*2", "Temp=#5*2="}, {true, false, "Temp", "#5*2", "Temp="},
      {false, true, "Temp", "#5*2", "#5*2="},     {false, false, "Temp", "#5*2", ""},
      {true, true, "", "#5*2", "#5*2="},          {true, true, "Temp", "", "Temp="},
  };
  auto* D = static_cast<TLXNumericDisp*>(TLXNumericDisp::ElemCreate());
  for (const Row& R : Rows) {
    D->SetDenom(R.Denom);
    D->SetSource(R.Definition);
    D->SetShowName(R.Name);
    D->SetShowSource(R.Source);
    EXPECT_EQ(D->CaptionLabel->text().toStdString(), R.Caption);
  }
  // A name of markup is shown as it is.
  D->SetDenom("<b>x</b>");
  D->SetShowName(true);
  D->SetShowSource(false);
  EXPECT_EQ(D->CaptionLabel->textFormat(), Qt::PlainText);
  EXPECT_EQ(D->ValueLabel->textFormat(), Qt::PlainText);
  EXPECT_EQ(D->CaptionLabel->text(), QStringLiteral("<b>x</b>="));
}

TEST_F(NumericDisp, LayoutLeavesTheCaptionItsWidth) {
  auto* D = static_cast<TLXNumericDisp*>(TLXNumericDisp::ElemCreate());
  D->SetDenom("Druck");
  D->SetShowName(true);
  // Text width depends on the installed fonts, so it is measured with the label's own font instead
  // of being written as a number.
  const int Tw = GetTextWidth(QStringLiteral("Druck="), D->CaptionLabel->font());
  EXPECT_GT(Tw, 0);
  EXPECT_EQ(D->CaptionLabel->geometry(), QRect(9, 6, Tw, 28));
  // The value starts 3 pixels left of the caption's nominal end, at 6 + Tw - 3, and has what
  // remains of 200 after two margins of 6 and the caption. A frame width of 2 replaces both
  // margins, which gives 200 - 4 - Tw and a height of 36.
  EXPECT_EQ(D->ValueLabel->geometry(), QRect(6 + Tw - 3, 6, 200 - 12 - Tw, 28));
  D->SetFrameWidth(2);
  EXPECT_EQ(D->ValueLabel->geometry(), QRect(2 + Tw - 3, 2, 200 - 4 - Tw, 36));
  // A caption wider than the display leaves the value no width, never less.
  D->SetDenom(std::string(30, 'W'));
  EXPECT_EQ(D->ValueLabel->width(), 0);
  D->SetShowName(false);
  // Without a caption Tw is 0, so the same rule gives x = 2 + 0 - 3 = -1 and a width of 200 - 4 =
  // 196.
  EXPECT_EQ(D->ValueLabel->geometry(), QRect(-1, 2, 196, 36));
}

TEST_F(NumericDisp, SettersClampAndCut) {
  auto* D = static_cast<TLXNumericDisp*>(TLXNumericDisp::ElemCreate());
  const std::pair<int, int> Decimals[] = {{25, 20}, {-1, 0}, {0, 0}, {20, 20}, {7, 7}};
  for (auto [In, Kept] : Decimals) {
    D->SetDecimal(In);
    EXPECT_EQ(D->Decimal, Kept) << In;
  }
  D->SetUnit("123456789012");
  EXPECT_EQ(D->Unit, "1234567890");
  // Ten characters, however many bytes.
  D->SetUnit("123456789°C");
  // The degree sign takes two bytes in UTF-8, so the kept text is eleven bytes long. A cut at ten
  // bytes would split the sign.
  EXPECT_EQ(D->Unit, "123456789°");
}

TEST_F(NumericDisp, ShowsTheNumberOnTheNextPass) {
  UseSeparator(',');
  auto* D = static_cast<TLXNumericDisp*>(TLXNumericDisp::ElemCreate());
  TLXElement::BuildDisplayList();
  D->SetValue(13.3);
  // SetValue leaves the label alone; the number appears with the next RefreshDisplays, which also
  // clears DisplayPending.
  EXPECT_EQ(D->ValueLabel->text(), QStringLiteral("0"));
  TLXElement::RefreshDisplays();
  EXPECT_EQ(D->ValueLabel->text(), QStringLiteral("13,3"));
  EXPECT_FALSE(D->DisplayPending.load());
  // A text on the channel leaves the number.
  D->SetText("Hallo");
  TLXElement::RefreshDisplays();
  EXPECT_EQ(D->ValueLabel->text(), QStringLiteral("13,3"));
}

}  // namespace

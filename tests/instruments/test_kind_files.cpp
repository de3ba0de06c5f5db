// The four kinds in project files: every key off its default survives a
// save and a load into a fresh project byte for byte; clones copy them.
#include <algorithm>

#include "common/special_values.h"
#include "instruments/kinds_fixture.h"

namespace {

using KindFiles = KindEnv;

// Builds one numeric display, LED, blinking LED and remote label with settings off their defaults,
// then checks what saving, loading and cloning do to them. MakeAll feeds the first three tests,
// and its creation order is what their fixed indices 0 to 3 rely on. Two of those tests compare
// whole saved texts, so a difference in any written line fails them; the third edits one value in
// the text before loading it. The last test loads a short handwritten project instead and looks
// for exact lines in what is saved back.
TFLFont OddFont() {
  TFLFont F;
  F.Name = "DejaVu Serif";
  F.Size = 17;
  F.Color = 0x3366AA;
  F.Bold = true;
  F.Underline = true;
  return F;
}

// Slot makes the values differ between elements, so settings that end up on the wrong element
// change the saved text. Slot 2 gives Name2, #3*2, position 200,32, size 79 by 57 and frame colour
// 0x405062.
void SetCommon(TLXElement* E, int Slot) {
  E->SetDisabled(true);
  E->SetDenom("Name" + std::to_string(Slot));
  E->SetSource("#" + std::to_string(Slot + 1) + "*2");
  E->setGeometry(20 + Slot * 90, 30 + Slot, 77 + Slot, 55 + Slot);
  E->SetFrameColor(0x405060 + Slot);
  E->SetFrameWidth(3);
}

// Every key of every kind off its default; returns the four elements.
std::vector<TLXElement*> MakeAll() {
  auto* N = static_cast<TLXNumericDisp*>(TLXNumericDisp::ElemCreate());
  SetCommon(N, 0);
  N->SetUnit(" bar");
  N->SetShowName(true);
  N->SetShowSource(true);
  N->SetShowUnit(true);
  N->SetDecimal(5);
  N->SetFixedDecimal(true);
  N->SetFont(OddFont());
  N->SetBckGndColor(0x102030);

  auto* L = static_cast<TLXLED*>(TLXLED::ElemCreate());
  SetCommon(L, 1);
  L->SetShowDenom(true);
  L->SetShowSource(true);
  L->SetColorQty(10);
  L->SetLedOff(0x0A0B0C);
  for (uint32_t I = 1; I <= 10; ++I) {
    // SetLedColor takes no index of its own; this global selects the colour it writes, so it has
    // to be set before each call. It counts from 1, and the colours run from 0x111111 to 0xAAAAAA.
    IndexedPropertyIndex = I;
    L->SetLedColor(TColor(0x111111 * I));
  }
  L->SetFont(OddFont());

  auto* B = static_cast<TLXBlinkLED*>(TLXBlinkLED::ElemCreate());
  SetCommon(B, 2);
  B->SetShowDenom(true);
  B->SetShowSource(true);
  B->SetLedColor(0xFF0000);
  B->SetLedOffColor(0x00AA00);  // not the LED colour dimmed
  double OnTime = 2.25;
  B->SetOnTime(OnTime);
  B->SetFont(OddFont());

  auto* R = static_cast<TLXRemoteLabel*>(TLXRemoteLabel::ElemCreate());
  SetCommon(R, 3);
  R->SetInitVal("Anfang");
  R->SetFont(OddFont());
  R->SetBckGndColor(0x0F0E0D);
  return {N, L, B, R};
}

// Equal texts alone would not reveal a key that is never written, since it would be absent from
// both files. The searches in the first text and the checks on loaded members cover that gap.
TEST_F(KindFiles, EveryKeyOffItsDefaultSurvivesARoundTrip) {
  MakeAll();
  const std::string First = Save(QStringLiteral("a.visu"));
  for (const char* Section : {"LXNUMERICDISP", "LXLED", "LXBLINKLED", "LXREMOTELABEL"})
    EXPECT_NE(First.find(Section), std::string::npos) << Section;
  // Written in the tables' order.
  for (const auto& [Before, After] : {std::pair{"denom \"Name0\"", "unit \" bar\""},
                                      {"unit \" bar\"", "position"},
                                      {"colorQty 10", "ledOff $000A0B0C"},
                                      {"ledColor10", "font name="},
                                      {"ledOffColor $0000AA00", "ledColor $00FF0000"},
                                      {"onTime 2,25", "font"},
                                      {"initVal \"Anfang\"", "font"}}) {
    // The second search starts where the first one matched, so an earlier "font" or "position"
    // from another element does not count. If Before is absent, A is npos and the second search
    // finds nothing either.
    const size_t A = First.find(Before), B = First.find(After, A);
    EXPECT_TRUE(A != std::string::npos && B != std::string::npos) << Before << " before " << After;
  }
  Load(QStringLiteral("a.visu"));
  // Still four, not eight: loading replaces the elements MakeAll left in the project. The pointers
  // it returned must not be used from here on.
  ASSERT_EQ(TestHost()->Active->ElementList.size(), 4u);
  EXPECT_EQ(Save(QStringLiteral("b.visu")), First);

  auto* B = dynamic_cast<TLXBlinkLED*>(TestHost()->Active->ElementList[2]);
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(B->LedOffColor, 0x00AA00) << "the chosen off colour survives loading";
  EXPECT_EQ(B->LedColor, 0xFF0000);
  EXPECT_EQ(B->Frame->BrushColor(), 0x00AA00);
  EXPECT_DOUBLE_EQ(B->OnTime, 2.25);
  // The on time is in seconds and the timer in milliseconds: 2.25 becomes 2250.
  EXPECT_EQ(B->BlinkTimer->interval(), 2250);
  auto* N = dynamic_cast<TLXNumericDisp*>(TestHost()->Active->ElementList[0]);
  ASSERT_NE(N, nullptr);
  // Name and source are each followed by an equals sign; the unit has no place in this label.
  EXPECT_EQ(N->CaptionLabel->text(), QStringLiteral("Name0=#1*2="));
  EXPECT_EQ(N->CaptionLabel->font().pointSize(), 17);
  EXPECT_TRUE(N->ValueLabel->font().bold());
}

TEST_F(KindFiles, CloneCopiesEverySetting) {
  const std::vector<TLXElement*> All = MakeAll();
  const std::string Before = Save(QStringLiteral("one.visu"));
  std::vector<TLXElement*> Copies;
  // All copies are made before any original goes, in the same order, so that the later save lists
  // them as the first one did.
  for (TLXElement* E : All) Copies.push_back(E->Clone());
  for (TLXElement* C : Copies) {
    ASSERT_NE(C, nullptr);
    // A clone does not take over the position, which is why the copies are moved before the second
    // save.
    EXPECT_EQ(C->pos(), QPoint(0, 0));
  }
  // Cloning also points the kind's global edit element at the new copy.
  EXPECT_EQ(NumericDispEditElement, Copies[0]);
  EXPECT_EQ(LEDEditElement, Copies[1]);
  EXPECT_EQ(BlinkLEDEditElement, Copies[2]);
  EXPECT_EQ(RemoteLabelEditElement, Copies[3]);
  auto* B = static_cast<TLXBlinkLED*>(Copies[2]);
  EXPECT_EQ(B->LedOffColor, 0x00AA00);
  EXPECT_EQ(B->LedColor, 0xFF0000);
  // The originals go; the copies, moved to where they stood, save the same.
  for (size_t I = 0; I < All.size(); ++I) {
    // The position has to be read before Free, after which the original is gone. An original left
    // behind would show up in the saved text as an extra element.
    Copies[I]->move(All[I]->pos());
    All[I]->Free();
  }
  EXPECT_EQ(Save(QStringLiteral("two.visu")), Before);
}

TEST_F(KindFiles, OutOfRangeLinesAreClamped) {
  MakeAll();
  const std::string Text = Save(QStringLiteral("a.visu"));
  using TGot = double (*)(const std::vector<TLXElement*>&);
  // The lambdas capture nothing, so they convert to the plain function pointer TGot. Their casts
  // are unchecked and depend on MakeAll's order.
  const TGot Decimal = [](const std::vector<TLXElement*>& E) {
    return double(static_cast<TLXNumericDisp*>(E[0])->Decimal);
  };
  const TGot Qty = [](const std::vector<TLXElement*>& E) { return double(static_cast<TLXLED*>(E[1])->ColorQty); };
  const TGot OnTime = [](const std::vector<TLXElement*>& E) { return static_cast<TLXBlinkLED*>(E[2])->OnTime; };
  const TGot Interval = [](const std::vector<TLXElement*>& E) {
    return double(static_cast<TLXBlinkLED*>(E[2])->BlinkTimer->interval());
  };
  struct Row {
    const char* From;
    const char* To;
    TGot Got;
    double Want;
  };
  // The limits are 0.1 to 10000 seconds, 0 to 20 decimals and 1 to 10 colours. The timer must
  // follow the clamped time: 0,05 is raised to 0.1 s, thus 100 ms, and 20000 is cut to 10000 s,
  // thus 10000000 ms.
  const Row Rows[] = {
      {"onTime 2,25", "onTime 0,05", OnTime, 0.1},    {"onTime 2,25", "onTime 0,05", Interval, 100},
      {"onTime 2,25", "onTime 20000", OnTime, 10000}, {"onTime 2,25", "onTime 20000", Interval, 10000000},
      {"decimal 5", "decimal 25", Decimal, 20},       {"decimal 5", "decimal -1", Decimal, 0},
      {"colorQty 10", "colorQty 0", Qty, 1},          {"colorQty 10", "colorQty 12", Qty, 10},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.To);
    // Each row starts from the untouched text, so just one value is out of range at a time.
    std::string Changed = Text;
    const size_t At = Changed.find(R.From);
    ASSERT_NE(At, std::string::npos);
    Changed.replace(At, strlen(R.From), R.To);
    QFile F(Dir.filePath(QStringLiteral("c.visu")));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
    F.write(Changed.data(), qint64(Changed.size()));
    // Closing flushes the buffered bytes before Load opens the same file.
    F.close();
    Load(QStringLiteral("c.visu"));
    ASSERT_EQ(TestHost()->Active->ElementList.size(), 4u);
    EXPECT_DOUBLE_EQ(R.Got(TestHost()->Active->ElementList), R.Want);
  }
}

// Names and definitions read from a project file keep every character up to
// their limits of 32 and 255, however many bytes those take, and are saved
// back as they were read.
TEST_F(KindFiles, NamesAndDefinitionsKeepTheirCharactersThroughAFile) {
  // In UTF-8 these are 505 bytes, 5 for the ASCII start and 500 for the umlauts, so a limit
  // counted in bytes would cut it.
  const std::string Definition = "#1*2+" + Times("ü", 250);  // 255 characters
  struct Row {
    const char* What;
    std::string Denom, Source, SavedDenom, SavedSource;
  };
  // The thermometer is one character but two UTF-16 units and four UTF-8 bytes. After 31 letters
  // it is the 32nd character and stays; after 32 it is dropped whole, never split.
  const Row Rows[] = {
      {"umlauts", "Außentemperatur Südseite Gebäude", Definition, "Außentemperatur Südseite Gebäude", Definition},
      {"Chinese", Times("温", 13), "#1+" + Times("温", 252), Times("温", 13), "#1+" + Times("温", 252)},
      {"Chinese past the limits", Times("温", 40), Times("温", 300), Times("温", 32), Times("温", 255)},
      {"beyond the BMP at the limits", std::string(31, 'a') + "🌡", std::string(254, '1') + "🌡",
       std::string(31, 'a') + "🌡", std::string(254, '1') + "🌡"},
      {"beyond the BMP past them", std::string(32, 'a') + "🌡", Definition + "🌡", std::string(32, 'a'),
       Definition},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.What);
    TestHost()->Active->ClearElements();
    ASSERT_TRUE(LoadProjectText("LXLED\ndenom \"" + R.Denom + "\"\nsource \"" + R.Source + "\"\n"));
    ASSERT_EQ(TestHost()->Active->ElementList.size(), 1u);
    const std::vector<std::string> Lines = SaveProjectLines();
    const auto Saved = [&](const std::string& Line) {
      // Whole lines are compared, closing quote included, so a text cut too early or too late does
      // not match.
      return std::find(Lines.begin(), Lines.end(), Line) != Lines.end();
    };
    EXPECT_TRUE(Saved("denom \"" + R.SavedDenom + "\""));
    EXPECT_TRUE(Saved("source \"" + R.SavedSource + "\""));
  }
}

}  // namespace

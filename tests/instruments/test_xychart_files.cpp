// The XY chart's section in the project file: the families written with the
// curve and axis counts, and a round trip of every key.
#include <QFile>

#include "instruments/xychart_fixture.h"

namespace {

using XYChartFiles = XYChartEnv;

// The one chart on the sheet (its sub-elements are on the list too), or null.
TLXXYChart* TheChart() {
  const auto Charts = XYChartEnv::Charts();
  return Charts.size() == 1 ? Charts[0] : nullptr;
}

// The section's keys in file order for Curves curves and Axes Y axes.
std::vector<std::string> KeysFor(int Curves, int Axes) {
  std::vector<std::string> K{"disabled", "denom", "sourceX", "curveQty"};
  const auto Family = [&K](const std::string& Before, const std::string& After, int Count) {
    for (int N = 1; N <= Count; ++N) K.push_back(Before + std::to_string(N) + After);
  };
  Family("sourceY", "", Curves);
  Family("curve", "Color", Curves);
  Family("curve", "Strength", Curves);
  for (const char* Key :
       {"unit",           "position",    "size",           "showName",       "showUnit",     "controlSource",
        "font",           "bckGndColor", "curveBackColor", "frameColor",     "framewidth",   "xAxisTitle",
        "showXAchsLabel", "scaleXMin",   "scaleXMax",      "spacingX",       "axisXDecimal", "axisXFixDecimal",
        "lineVisible",    "xAxisColor",  "xAxisLabelFont", "xAxisTitleFont", "axisQty"})
    K.push_back(Key);
  for (int N = 1; N <= Axes; ++N)
    for (const char* Suffix : {"Titel", "ShowLabel", "Left", "YMin", "YMax", "YSpacing", "Decimal", "FixDecimal",
                               "color", "ScaleFont", "TitelFont"})
      K.push_back("axis" + std::to_string(N) + Suffix);
  Family("curve", "axis", Curves);
  return K;
}

TEST_F(XYChartFiles, OnlyTheCurvesAndAxesInUseAreWritten) {
  EXPECT_EQ(KeysFor(10, 6).size(), 133u);
  TLXXYChart* C = NewChart();
  C->SetCurveQty(2);
  IndexedPropertyIndex = 2;
  C->SetCurveStrength(3);
  EXPECT_EQ(SectionKeys(SaveProjectLines(), "LXXYCHART"), KeysFor(2, 1));

  // Counts change the families that follow, whatever was written before.
  C->SetCurveQty(4);
  C->SetAxisQty(3);
  EXPECT_EQ(SectionKeys(SaveProjectLines(), "LXXYCHART"), KeysFor(4, 3));
  C->SetCurveQty(2);
  C->SetAxisQty(1);
  IndexedPropertyIndex = 3;
  C->SetCurveColor(0x123456);

  Save("two.visu");
  Load("two.visu");
  auto* L = TheChart();
  ASSERT_NE(L, nullptr);
  EXPECT_EQ(L->CurveQty, 2);
  EXPECT_EQ(Indexed(L, &TLXXYChart::GetCurveStrength, 2), 3);
  // What was not written keeps its default.
  EXPECT_EQ(Indexed(L, &TLXXYChart::GetCurveColor, 3), 0x0F8815);
  for (int N = 2; N <= 6; ++N) {
    EXPECT_EQ(L->YMax(N), 10);
    EXPECT_EQ(Indexed(L, &TLXXYChart::GetAxisTitel, N), "");
  }
}

// Every key of a chart with ten curves and six axes, none at its default.
std::string EveryKeyOffItsDefault() {
  std::string S = "LXSHEET\n";
  S += "LXXYCHART\n";
  const auto Add = [&S](const std::string& Line) { S += Line + "\n"; };
  const auto N = [](int I) { return std::to_string(I); };
  Add("disabled true");
  Add("denom \"Kennlinie\"");
  Add("sourceX \"#1*2\"");
  Add("curveQty 10");
  for (int I = 1; I <= 10; ++I) Add("sourceY" + N(I) + " \"#" + N(I + 1) + "\"");
  for (int I = 1; I <= 10; ++I) Add("curve" + N(I) + "Color $000000" + N(I - 1) + "0");
  for (int I = 1; I <= 10; ++I) Add("curve" + N(I) + "Strength " + N(I + 1));
  Add("unit \"bar\"");
  Add("position x=30 y=40");
  Add("size x=640 y=480");
  Add("showName true");
  Add("showUnit true");
  Add("controlSource \"#20\"");
  Add("font name=\"DejaVu Sans\" size=11 color=$000000FF style=bold");
  Add("bckGndColor $00E0E0E0");
  Add("curveBackColor $00F8F8F8");
  Add("frameColor $00404040");
  Add("framewidth 4");
  Add("xAxisTitle \"Weg\"");
  Add("showXAchsLabel true");
  Add("scaleXMin -5");
  Add("scaleXMax 15,5");
  Add("spacingX 4");
  Add("axisXDecimal 2");
  Add("axisXFixDecimal true");
  Add("lineVisible false");
  Add("xAxisColor $00FF0000");
  Add("xAxisLabelFont name=\"DejaVu Sans\" size=8 color=$0000FF00 style=italic");
  Add("xAxisTitleFont name=\"DejaVu Serif\" size=12 color=$00FF00FF style=bold,underline");
  Add("axisQty 6");
  for (int I = 1; I <= 6; ++I) {
    const std::string A = "axis" + N(I);
    Add(A + "Titel \"Achse " + N(I) + "\"");
    Add(A + "ShowLabel true");
    Add(A + "Left false");
    Add(A + "YMin -" + N(I));
    Add(A + "YMax " + N(10 * I) + ",25");
    // The last axis at the largest count a file holds: kept as given.
    Add(A + "YSpacing " + (I == 6 ? std::string("2147483647") : N(I + 5)));
    Add(A + "Decimal " + N(I));
    Add(A + "FixDecimal true");
    Add(A + "color $0000" + N(I) + "0" + N(I) + "0");
    Add(A + "ScaleFont name=\"DejaVu Sans\" size=" + N(6 + I) + " color=$00000000");
    Add(A + "TitelFont name=\"DejaVu Sans Mono\" size=" + N(8 + I) + " color=$00800000 style=strikeout");
  }
  for (int I = 1; I <= 10; ++I) Add("curve" + N(I) + "axis " + N(I % 5 + 2));
  return S;
}

// The lines of the first section Name, header included.
std::string SectionText(const std::string& File, const std::string& Name) {
  const size_t At = File.find("\n" + Name + "\n");
  if (At == std::string::npos) return {};
  size_t End = At + Name.size() + 2;
  while (End < File.size() && !TFileLoad::IsHeader(File.substr(End, File.find('\n', End) - End))) {
    const size_t Next = File.find('\n', End);
    if (Next == std::string::npos) return File.substr(At + 1);
    End = Next + 1;
  }
  return File.substr(At + 1, End - At - 1);
}

TEST_F(XYChartFiles, EveryKeyRoundTripsToTheSameBytes) {
  UseSeparator(',');
  ASSERT_TRUE(LoadProjectText(EveryKeyOffItsDefault()));
  auto* C = TheChart();
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->CurveQty, 10);
  EXPECT_EQ(C->AxisQty, 6);
  EXPECT_EQ(C->XMax(), 15.5);
  EXPECT_EQ(C->YMax(6), 60.25);
  EXPECT_EQ(Indexed(C, &TLXXYChart::GetCurveAxis, 10), 2);
  EXPECT_EQ(C->YInputs[9]->Source, "#11");
  const std::string First = Save("first.visu");
  const std::string Section = SectionText(First, "LXXYCHART");
  ASSERT_FALSE(Section.empty());
  // The text loaded is the text written, line for line.
  const std::string Loaded = SectionText(EveryKeyOffItsDefault(), "LXXYCHART");
  EXPECT_EQ(Section, Loaded);

  Load("first.visu");
  TLXXYChart* Original = TheChart();
  ASSERT_NE(Original, nullptr);
  EXPECT_EQ(Save("second.visu"), First);

  // A copy carries every setting but the position, and is left for the page.
  auto* Copy = static_cast<TLXXYChart*>(Original->Clone());
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(XYChartEditElement, Copy);
  EXPECT_EQ(Copy->pos(), QPoint(0, 0));
  Copy->move(30, 40);
  Original->Free();
  EXPECT_EQ(Save("copy.visu"), First);
}

}  // namespace

// Both charts' axes as their painter lays them out: marks over X ranges as
// wide as the doubles hold, the end labels of crowded axes, the room
// between the axes where several stand on one side, and titles drawn whole.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "instruments/kinds/timechart/uLXTimeChart.h"
#include "instruments/xychart_fixture.h"

namespace {

// Both kinds are registered with the X/Y chart's set-up.
using ChartLayout = XYChartEnv;
using TLines = std::vector<std::string>;
using TAxisMarks = TChartView::TAxisMarks;

// A section's line "Key Value", the value to the last bit.
std::string Line(const std::string& Key, double Value) {
  char Text[32];
  std::snprintf(Text, sizeof Text, " %.17g", Value);
  return Key + Text;
}

// A chart of one kind loaded from the lines of its section; the X range
// goes in under the kind's own keys, or through its own setters (the
// minimum first).
struct TKind {
  const char* Name;
  std::function<TLXChartKind*(const TLines&)> Load;
  const char *XMinKey, *XMaxKey;
  std::function<void(TLXChartKind*, double, double)> SetX;
  TLines XRange(double Lo, double Hi, int Count) const {
    return {Line(XMinKey, Lo), Line(XMaxKey, Hi), "spacingX " + std::to_string(Count)};
  }
};
const TKind TimeKind{"time chart",
                     [](const TLines& L) { return chartenv::LoadSection<TLXTimeChart>("LXTIMECHART", L); }, "scaleTMin",
                     "scaleTMax",
                     [](TLXChartKind* C, double Lo, double Hi) {
                       static_cast<TLXTimeChart*>(C)->SetScaleTMin(Lo);
                       static_cast<TLXTimeChart*>(C)->SetScaleTMax(Hi);
                     }};
const TKind XYKind{"X/Y chart", [](const TLines& L) { return chartenv::LoadSection<TLXXYChart>("LXXYCHART", L); },
                   "scaleXMin", "scaleXMax",
                   [](TLXChartKind* C, double Lo, double Hi) {
                     static_cast<TLXXYChart*>(C)->SetScaleXMin(Lo);
                     static_cast<TLXXYChart*>(C)->SetScaleXMax(Hi);
                   }};
const TKind* const Kinds[] = {&XYKind, &TimeKind};

TLines operator+(TLines A, const TLines& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

std::string Size(int W, int H) { return "size x=" + std::to_string(W) + " y=" + std::to_string(H); }

// The lines of Y axis N: its range in Count intervals.
TLines YAxis(int N, double Lo, double Hi, int Count) {
  const std::string A = "axis" + std::to_string(N);
  return {Line(A + "YMin", Lo), Line(A + "YMax", Hi), A + "YSpacing " + std::to_string(Count)};
}

std::vector<std::string> ShownTexts(const TAxisMarks& AM) {
  std::vector<std::string> Out;
  for (const TChartView::TAxisLabel& L : AM.Labels) Out.push_back(AM.Marks[L.Mark].Text);
  return Out;
}

// ------------------------------------------------------------------ X ranges as wide as the doubles hold

struct WideRow {
  double Lo, Hi;
  int Count;
  std::vector<std::string> Labels;  // as shown; empty: not named
};

// Every mark of the X axis ticked on its pixel (against long double
// arithmetic) and labelled.
void ExpectEveryXMarkOnItsPixel(const TKind& Kind, const WideRow& Row) {
  SCOPED_TRACE(testing::Message() << Kind.Name << " X " << Row.Lo << ".." << Row.Hi << " in " << Row.Count);
  TLXChartKind* C = Kind.Load(TLines{Size(600, 250)} + Kind.XRange(Row.Lo, Row.Hi, Row.Count));
  ASSERT_NE(C, nullptr);
  const QRect Plot = C->Chart->PlotRect();
  const TChartRect V = C->Chart->ViewExtent();
  const TAxisMarks& AM = C->Chart->AxisLayout(*C->XAxis);
  EXPECT_EQ(AM.Marks.size(), size_t(Row.Count + 1));
  ASSERT_EQ(AM.Ticks.size(), AM.Marks.size());
  EXPECT_EQ(AM.Labels.size(), AM.Marks.size());
  if (!Row.Labels.empty()) {
    EXPECT_EQ(ShownTexts(AM), Row.Labels);
  }
  for (const TChartView::TAxisTick& T : AM.Ticks) {
    const long double G = C->XAxis->Transform.AxisToGraph(AM.Marks[T.Mark].Value);
    const long double Want =
        Plot.left() + (G - V.XMin) / (static_cast<long double>(V.XMax) - V.XMin) * (Plot.width() - 1);
    EXPECT_EQ(T.At, std::lround(static_cast<double>(Want))) << AM.Marks[T.Mark].Text;
  }
  C->Free();
}

const WideRow WideRows[] = {
    {0, 1e306, 4, {"0", "2.5E305", "5E305", "7.5E305", "1E306"}},
    {0, 1e307, 4, {"0", "2.5E306", "5E306", "7.5E306", "1E307"}},
    {0, 1.7e308, 4, {}},
    {-8e307, 8e307, 4, {}},
    {-1e308, 7e307, 5, {}},
};

TEST_F(ChartLayout, TheWidestXRangesShowEveryMark) {
  for (const TKind* Kind : Kinds)
    for (const WideRow& Row : WideRows) ExpectEveryXMarkOnItsPixel(*Kind, Row);
}

// ------------------------------------------------------------------ crowded axes

// The labels an axis shows: at least one, in mark order, the first and the
// last that have a text among the marks in view, none two overlapping (a Y
// axis) or closer than a space (the X axis).
void ExpectTheEndsAndNoClash(const TAxisMarks& AM, bool X, int Space) {
  std::vector<size_t> Labelled;
  for (const TChartView::TAxisTick& T : AM.Ticks)
    if (!AM.Marks[T.Mark].Text.empty()) Labelled.push_back(T.Mark);
  ASSERT_FALSE(Labelled.empty());
  ASSERT_FALSE(AM.Labels.empty());
  EXPECT_EQ(AM.Labels.front().Mark, Labelled.front());
  EXPECT_EQ(AM.Labels.back().Mark, Labelled.back());
  for (size_t I = 0; I < AM.Labels.size(); ++I) {
    const QRect& A = AM.Labels[I].Box;
    if (I > 0) {
      EXPECT_GT(AM.Labels[I].Mark, AM.Labels[I - 1].Mark);
    }
    for (size_t J = 0; J < I; ++J) {
      const QRect& B = AM.Labels[J].Box;
      if (X)
        EXPECT_TRUE(A.left() > B.right() + Space || B.left() > A.right() + Space) << I << ", " << J;
      else
        EXPECT_FALSE(A.intersects(B)) << I << ", " << J;
    }
  }
}

// Hundreds of intervals on the X axis and on Y axes on both sides, on
// charts from small to large.
void ExpectCrowdedAxesKeepTheirEnds(const TKind& Kind) {
  const int Counts[] = {100, 137, 250, 500, 999, 1000};
  const QSize Sizes[] = {{600, 100}, {480, 170}, {800, 300}, {1300, 350}, {2000, 400}};
  for (const int Count : Counts)
    for (const QSize S : Sizes) {
      SCOPED_TRACE(testing::Message() << Kind.Name << " " << S.width() << " x " << S.height() << " in " << Count);
      TLXChartKind* C = Kind.Load(TLines{Size(S.width(), S.height()), "axisQty 2", "axis2Left false"} +
                                  Kind.XRange(0, 1, Count) + YAxis(1, 0, 1, Count) + YAxis(2, -7, 300, Count));
      ASSERT_NE(C, nullptr);
      ASSERT_GT(C->Chart->PlotRect().width(), 100);
      const int Space = QFontMetrics(C->XAxis->MarkFont).horizontalAdvance(QLatin1Char(' '));
      ExpectTheEndsAndNoClash(C->Chart->AxisLayout(*C->XAxis), true, Space);
      for (int N = 0; N < 2; ++N) {
        SCOPED_TRACE(testing::Message() << "Y axis " << N + 1);
        ExpectTheEndsAndNoClash(C->Chart->AxisLayout(*C->YAxes[size_t(N)]), false, 0);
      }
      C->Free();
      if (::testing::Test::HasFailure()) return;
    }
}

TEST_F(ChartLayout, CrowdedAxesKeepTheirEndLabels) {
  for (const TKind* Kind : Kinds) ExpectCrowdedAxesKeepTheirEnds(*Kind);
}

// Y 0..1 in 999 on 800 x 300: the bottom row reads 0, not 0.001001001001.
TEST_F(ChartLayout, TheBottomOfADenseAxisReadsItsEnd) {
  for (const TKind* Kind : Kinds) {
    SCOPED_TRACE(Kind->Name);
    TLXChartKind* C = Kind->Load(TLines{Size(800, 300)} + YAxis(1, 0, 1, 999));
    ASSERT_NE(C, nullptr);
    C->Chart->PlotRect();
    const std::vector<std::string> Shown = ShownTexts(C->Chart->AxisLayout(*C->YAxes[0]));
    ASSERT_GE(Shown.size(), 2u);
    EXPECT_EQ(Shown.front(), "0");
    EXPECT_EQ(Shown.back(), "1");
    C->Free();
  }
}

// X 0..3600 in 7 at widths where 3600 and 3085.71428571429 would stand
// closer than a space: the end shows, the label before it gives way.
TEST_F(ChartLayout, TheLastXLabelShowsAtEveryWidth) {
  TLXChartKind* C = XYKind.Load(XYKind.XRange(0, 3600, 7));
  ASSERT_NE(C, nullptr);
  int Crowded = 0;
  for (int Width = 480; Width <= 550; ++Width) {
    SCOPED_TRACE(Width);
    C->resize(Width, 250);
    C->Chart->PlotRect();
    const std::vector<std::string> Shown = ShownTexts(C->Chart->AxisLayout(*C->XAxis));
    ASSERT_GE(Shown.size(), 2u);
    EXPECT_EQ(Shown.front(), "0");
    EXPECT_EQ(Shown.back(), "3600");
    Crowded += Shown[Shown.size() - 2] != "3085.71428571429";
  }
  EXPECT_GT(Crowded, 0) << "widths where the last two labels clash";
  C->Free();
}

// ------------------------------------------------------------------ several Y axes on one side

// Whole pixels between two boxes, the larger of across and down (negative
// where they overlap).
int Between(const QRect& A, const QRect& B) {
  const int Across = std::max(A.left() - B.right(), B.left() - A.right()) - 1;
  const int Down = std::max(A.top() - B.bottom(), B.top() - A.bottom()) - 1;
  return std::max(Across, Down);
}

// Every label box and title of every axis at least two whole pixels from
// the line of every other axis.
void ExpectLabelsClearOtherAxes(TLXChartKind* C) {
  const QRect Plot = C->Chart->PlotRect();
  struct TAxis {
    const TAxisMarks* Layout;
    QRect Line;
  };
  std::vector<TAxis> Axes;
  const TAxisMarks& X = C->Chart->AxisLayout(*C->XAxis);
  Axes.push_back({&X, QRect(QPoint(Plot.left(), X.Line), QPoint(Plot.right(), X.Line))});
  for (int N = 0; N < C->AxisQty; ++N) {
    const TAxisMarks& Y = C->Chart->AxisLayout(*C->YAxes[size_t(N)]);
    Axes.push_back({&Y, QRect(QPoint(Y.Line, Plot.top()), QPoint(Y.Line, Plot.bottom()))});
  }
  for (const TAxis& A : Axes) {
    std::vector<QRect> Boxes;
    for (const TChartView::TAxisLabel& L : A.Layout->Labels) Boxes.push_back(L.Box);
    if (!A.Layout->Title.isNull()) Boxes.push_back(A.Layout->Title);
    EXPECT_FALSE(Boxes.empty());
    for (const TAxis& Other : Axes) {
      if (Other.Layout == A.Layout) continue;
      for (const QRect& B : Boxes)
        EXPECT_GE(Between(B, Other.Line), 2)
            << "axis line at " << Other.Line.left() << ", box at " << B.left() << ".." << B.right();
    }
  }
}

struct SidesRow {
  const char* Sides;   // axis N on the left (L) or right (R)
  const char* Titled;  // axis N with its title shown (T)
};

// 1 to 6 Y axes in mixes of left and right, with wide labels (negative
// ones among them) and titles.
void ExpectAxesKeepClearOfEachOther(const TKind& Kind) {
  const SidesRow Table[] = {{"L", "T"},         {"LR", "-T"},         {"LL", "--"},         {"LL", "TT"},
                            {"RR", "-T"},       {"LRL", "T-T"},       {"RRR", "---"},       {"LLRR", "-TT-"},
                            {"LRLRL", "TTTTT"}, {"LLLLLL", "-T-T-T"}, {"RRRRRR", "T-----"}, {"LRRLLR", "------"}};
  const double Ranges[][2] = {
      {-6747000000000, 83083000000}, {-1e6, 1e6}, {-0.000123, 0.5}, {-99999999, -1}, {0, 3600}, {-1, 1e12}};
  const int Counts[] = {15, 7, 4, 3, 7, 9};
  for (const SidesRow& Row : Table) {
    SCOPED_TRACE(testing::Message() << Kind.Name << " " << Row.Sides << " titled " << Row.Titled);
    const int Qty = int(std::strlen(Row.Sides));
    TLines Lines{Size(1100, 400), "axisQty " + std::to_string(Qty), "xAxisTitle \"Zeit\"", "showXAchsLabel true"};
    for (int N = 1; N <= Qty; ++N) {
      const std::string A = "axis" + std::to_string(N);
      Lines = Lines + YAxis(N, Ranges[N - 1][0], Ranges[N - 1][1], Counts[N - 1]) +
              TLines{A + "Left " + (Row.Sides[N - 1] == 'L' ? "true" : "false"),
                     A + "Titel \"Achse " + std::to_string(N) + "\"",
                     A + "ShowLabel " + (Row.Titled[N - 1] == 'T' ? "true" : "false")};
    }
    TLXChartKind* C = Kind.Load(Lines);
    ASSERT_NE(C, nullptr);
    ExpectLabelsClearOtherAxes(C);
    C->Free();
  }
}

TEST_F(ChartLayout, LabelsKeepClearOfTheNextAxis) {
  for (const TKind* Kind : Kinds) ExpectAxesKeepClearOfEachOther(*Kind);
}

// With one Y axis on a side (or on each) no gap stands beyond it: a chart
// with its axes on the left keeps its plot where it always was; an axis on
// the right takes a space of its labels' font more (4 px in the default
// font) between its ticks and its labels.
TEST_F(ChartLayout, OneAxisASideKeepsThePlotWhereItWas) {
  const TLines WideLeftAndRight =
      TLines{Size(700, 300),         "axisQty 2",           "axis2Left false",           "axis1ShowLabel true",
             "axis1Titel \"Druck\"", "axis2ShowLabel true", "axis2Titel \"Temperatur\"", "showXAchsLabel true",
             "xAxisTitle \"Zeit\""} +
      YAxis(1, -6747000000000, 83083000000, 15) + YAxis(2, -1e6, 1e6, 7);
  const struct {
    const TKind* Kind;
    const char* Name;
    TLines Lines;
    QRect Plot;
  } Table[] = {
      {&XYKind, "a new chart", {}, QRect(29, 13, 246, 147)},
      {&XYKind, "one on each side", {Size(500, 300), "axisQty 2", "axis2Left false"}, QRect(29, 13, 426, 247)},
      {&XYKind, "wide labels and titles", WideLeftAndRight, QRect(182, 13, 320, 228)},
      {&XYKind, "one on the right", TLines{Size(500, 300), "axis1Left false"} + YAxis(1, -1e6, 1e6, 7),
       QRect(13, 13, 308, 247)},
      {&TimeKind, "a new chart", {}, QRect(29, 13, 246, 147)},
      {&TimeKind, "wide labels and titles", WideLeftAndRight, QRect(182, 13, 320, 228)},
  };
  for (const auto& Row : Table) {
    SCOPED_TRACE(testing::Message() << Row.Kind->Name << ": " << Row.Name);
    TLXChartKind* C = Row.Kind->Load(Row.Lines);
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->Chart->PlotRect(), Row.Plot);
    C->Free();
  }
}

// ------------------------------------------------------------------ right-hand labels and the corners

// A font of a chart section.
struct TFace {
  const char* Family;
  int Size;
  bool Bold;
  TFLFont Font() const {
    TFLFont F;
    F.Name = Family;
    F.Size = Size;
    F.Color = 0;
    F.Bold = Bold;
    return F;
  }
};
std::string FontLine(const std::string& Key, const TFace& F, const char* Color = "$00000000") {
  return Key + " name=\"" + F.Family + "\" size=" + std::to_string(F.Size) + " color=" + Color +
         (F.Bold ? " style=bold" : "");
}

// Between the end of a right-hand tick and its label: a space of the
// label's font, at least 4 px.
int RightGap(const TChartAxis& A) { return std::max(QFontMetrics(A.MarkFont).horizontalAdvance(QLatin1Char(' ')), 4); }

// A text of an axis as laid out: where its ink lies.
struct TText {
  int Axis;  // 0: the X axis, N: Y axis N
  QRect At;
  std::string What;
};

std::vector<TText> TextsOf(TLXChartKind* C) {
  std::vector<TText> Out;
  for (int N = 0; N <= C->AxisQty; ++N) {
    const TAxisMarks& AM = C->Chart->AxisLayout(N == 0 ? *C->XAxis : *C->YAxes[size_t(N - 1)]);
    for (const TChartView::TAxisLabel& L : AM.Labels) Out.push_back({N, L.Ink, L.Text.toStdString()});
    if (!AM.Title.isNull()) Out.push_back({N, AM.TitleInk, "title"});
  }
  return Out;
}

// The layout's promises: a space after every right-hand tick, every
// axis's end labels shown, and no text of one axis within 2 px of
// another's.
void ExpectSidesAndCorners(TLXChartKind* C) {
  C->Chart->PlotRect();
  const TAxisMarks& X = C->Chart->AxisLayout(*C->XAxis);
  ExpectTheEndsAndNoClash(X, true, QFontMetrics(C->XAxis->MarkFont).horizontalAdvance(QLatin1Char(' ')));
  for (int N = 1; N <= C->AxisQty; ++N) {
    SCOPED_TRACE(testing::Message() << "Y axis " << N);
    const TChartAxis& A = *C->YAxes[size_t(N - 1)];
    const TAxisMarks& AM = C->Chart->AxisLayout(A);
    ExpectTheEndsAndNoClash(AM, false, 0);
    if (A.Left) continue;
    for (const TChartView::TAxisLabel& L : AM.Labels)
      EXPECT_GE(L.Box.left() - (AM.Line + TChartView::TickLength) - 1, RightGap(A)) << L.Text.toStdString();
  }
  const std::vector<TText> Texts = TextsOf(C);
  for (const TText& T : Texts) EXPECT_FALSE(T.At.isEmpty()) << "axis " << T.Axis << " " << T.What;
  for (size_t I = 0; I < Texts.size(); ++I)
    for (size_t J = 0; J < I; ++J) {
      if (Texts[I].Axis == Texts[J].Axis) continue;
      EXPECT_GE(Between(Texts[I].At, Texts[J].At), 2)
          << "axis " << Texts[I].Axis << " " << Texts[I].What << " and axis " << Texts[J].Axis << " " << Texts[J].What;
    }
}

const TFace Faces[] = {{"DejaVu Sans", 6, false},  {"DejaVu Sans Mono", 9, true},   {"DejaVu Serif", 12, false},
                       {"DejaVu Sans", 16, true},  {"DejaVu Sans Mono", 20, false}, {"DejaVu Serif", 24, true},
                       {"DejaVu Sans", 28, false}, {"DejaVu Sans Mono", 32, true}};
constexpr int FaceCount = int(std::size(Faces));

// A chart of the sweep: its Y axes on the sides Sides gives (L, R), with
// titles; negative labels at the bottom of most Y axes (the X/Y chart's Y
// marks lie on their own grid: these ranges end on it).
TLines SweepChart(const char* Sides) {
  const double Ranges[][2] = {{-20, 20}, {-1000, 1000}, {-1, 1}, {0, 100}, {-5, 5}, {-200, 200}};
  const int Counts[] = {4, 4, 4, 5, 4, 4};
  const int Qty = int(std::strlen(Sides));
  TLines Lines{Size(1300, 560), "axisQty " + std::to_string(Qty), "xAxisTitle \"Zeit\""};
  for (int N = 1; N <= Qty; ++N) {
    const std::string A = "axis" + std::to_string(N);
    Lines =
        Lines + YAxis(N, Ranges[N - 1][0], Ranges[N - 1][1], Counts[N - 1]) +
        TLines{A + "Left " + (Sides[N - 1] == 'L' ? "true" : "false"), A + "Titel \"Achse " + std::to_string(N) + "\""};
  }
  return Lines;
}

// The sweep's fonts on chart C, by the setters the file and the page call:
// the Y axes' labels from Faces by K, the X axis's by K + XFace, titles by
// K + 5, every other title shown; the X range by K + XFace, negative at its
// start in two of three.
void SetFaces(const TKind& Kind, TLXChartKind* C, int K, int XFace) {
  const double XRanges[][2] = {{0, 2400}, {-1000000, 1000000}, {-5000, 5000}};
  const int XCounts[] = {3, 4, 4};
  const int XR = (K + XFace) % 3;
  const TFLFont Label = Faces[K % FaceCount].Font(), Title = Faces[(K + 5) % FaceCount].Font();
  C->SetXAxisLabelFont(Faces[(K + XFace) % FaceCount].Font());
  C->SetXAxisTitleFont(Title);
  C->SetShowXAchsLabel(K % 2 == 1);
  Kind.SetX(C, XRanges[XR][0], XRanges[XR][1]);
  C->SetSpacingX(XCounts[XR]);
  for (int N = 1; N <= C->AxisQty; ++N) {
    chartenv::SetIndexed(C, &TLXChartKind::SetAxisScaleFont, N, Label);
    chartenv::SetIndexed(C, &TLXChartKind::SetAxisTitelFont, N, Title);
    chartenv::SetIndexed(C, &TLXChartKind::SetAxisShowLabel, N, (N + K) % 2 == 1);
  }
}

const char* const SweepSides[] = {"R",   "RR",   "RRR",   "LR",   "RLR",   "RRLR",
                                  "LLR", "LLRR", "RLRLR", "LLLR", "LRLLR", "RLRLRL"};

// 1 to 3 right-hand Y axes beside 0 to 3 left-hand ones, label and title
// fonts from 6 to 32 pt, on both charts.
TEST_F(ChartLayout, RightHandLabelsStandASpaceFromTheirTicksAndNoTwoAxesTextsMeet) {
  for (const TKind* Kind : Kinds)
    for (const char* Sides : SweepSides) {
      TLXChartKind* C = Kind->Load(SweepChart(Sides));
      ASSERT_NE(C, nullptr);
      for (int K = 0; K < FaceCount; ++K)
        for (const int XFace : {0, 3}) {
          SCOPED_TRACE(testing::Message() << Kind->Name << " " << Sides << " fonts " << K << ", " << XFace);
          SetFaces(*Kind, C, K, XFace);
          ExpectSidesAndCorners(C);
        }
      C->Free();
      if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace

// ------------------------------------------------------------------ read back from the picture

namespace {

QImage Picture(TLXChartKind* C) { return C->Chart->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The picture as the layout has it: beside the plot, ink only on the axes'
// lines and ticks, in the labels' ink and the titles' boxes; and each
// right-hand label's first ink a space after its tick.
void ExpectThePictureOfTheLayout(TLXChartKind* C) {
  const QImage Img = Picture(C);
  const QRgb Back = C->Chart->Model().Color.rgb();
  const QRect Plot = C->Chart->PlotRect();
  const int Tick = TChartView::TickLength;
  std::vector<QRect> Allowed{Plot};
  const TAxisMarks& X = C->Chart->AxisLayout(*C->XAxis);
  Allowed.push_back(QRect(QPoint(Plot.left(), X.Line), QPoint(Plot.right(), X.Line + Tick)));
  for (const TText& T : TextsOf(C)) Allowed.push_back(T.At);
  for (int N = 1; N <= C->AxisQty; ++N) {
    const TChartAxis& A = *C->YAxes[size_t(N - 1)];
    const TAxisMarks& AM = C->Chart->AxisLayout(A);
    Allowed.push_back(QRect(QPoint(AM.Line - Tick, Plot.top()), QPoint(AM.Line + Tick, Plot.bottom())));
    if (A.Left) continue;
    std::vector<QRect> Others;
    for (const TText& T : TextsOf(C))
      if (T.Axis != N) Others.push_back(T.At);
    // In the rows of a label's ink, other axes' texts left aside.
    for (const TChartView::TAxisLabel& L : AM.Labels) {
      int First = AM.Line + Tick + 1;
      const auto Inked = [&](int Xp) {
        for (int Y = L.Ink.top(); Y <= L.Ink.bottom(); ++Y)
          if (Img.pixel(Xp, Y) != Back &&
              std::none_of(Others.begin(), Others.end(), [&](const QRect& R) { return R.contains(Xp, Y); }))
            return true;
        return false;
      };
      while (First < Img.width() && !Inked(First)) ++First;
      EXPECT_GE(First - (AM.Line + Tick) - 1, RightGap(A)) << "Y axis " << N << " " << L.Text.toStdString();
    }
  }
  int Stray = 0;
  for (int Y = 0; Y < Img.height(); ++Y)
    for (int Xp = 0; Xp < Img.width(); ++Xp)
      if (Img.pixel(Xp, Y) != Back &&
          std::none_of(Allowed.begin(), Allowed.end(), [&](const QRect& R) { return R.contains(Xp, Y); })) {
        ++Stray;
        if (Stray < 4) ADD_FAILURE() << "ink at " << Xp << ", " << Y;
      }
  EXPECT_EQ(Stray, 0);
}

// Charts of the sweep at its largest fonts and most axes, drawn.
TEST_F(ChartLayout, ThePictureHoldsWhatTheLayoutSays) {
  const struct {
    const char* Sides;
    int K, XFace;
  } Table[] = {{"RLRLRL", 7, 3}, {"RRR", 6, 0}, {"LLLR", 5, 3}, {"RLR", 4, 0}, {"LR", 1, 0}};
  for (const TKind* Kind : Kinds)
    for (const auto& Row : Table) {
      SCOPED_TRACE(testing::Message() << Kind->Name << " " << Row.Sides << " fonts " << Row.K << ", " << Row.XFace);
      TLXChartKind* C = Kind->Load(SweepChart(Row.Sides));
      ASSERT_NE(C, nullptr);
      SetFaces(*Kind, C, Row.K, Row.XFace);
      ExpectThePictureOfTheLayout(C);
      C->Free();
    }
}

// The bounding box of the pixels near Around (3 px about it) leaning
// towards red (Red) or blue: the ink of a label in that colour.
QRect InkOf(const QImage& Img, const QRect& Around, bool Red) {
  QRect Box;
  const QRect Near = Around.adjusted(-3, -3, 3, 3).intersected(Img.rect());
  for (int Y = Near.top(); Y <= Near.bottom(); ++Y)
    for (int X = Near.left(); X <= Near.right(); ++X) {
      const QRgb P = Img.pixel(X, Y);
      const int R = qRed(P), G = qGreen(P), B = qBlue(P);
      if (Red ? R > G + 1 && R > B + 1 : B > R + 1 && B > G + 1) Box |= QRect(X, Y, 1, 1);
    }
  return Box;
}

// What users saw: a right-hand tick read as a minus sign before 4 and -4;
// the last or first X label ran into the bottom label of a Y axis with a
// large font. The X axis's labels in red, the Y axis's in blue.
TEST_F(ChartLayout, TheLabelsUsersSawMeetStandApart) {
  const TFace Big{"DejaVu Sans", 26, false};
  const struct {
    const char* Name;
    const TKind* Kind;
    TLines Lines;
    int Axis;  // the Y axis read
    std::vector<std::string> Labels;
    size_t XLabel;  // the X label at the corner, from the first (0) or from the last (1)
  } Table[] = {
      {"a right-hand axis of -8..8",
       &TimeKind,
       TLines{Size(600, 300), "axisQty 2", "axis2Left false",
              "axis2ScaleFont name=\"default\" size=0 color=$00FF0000"} +
           YAxis(1, 0, 100, 5) + YAxis(2, -8, 8, 4),
       2,
       {"-8", "-4", "0", "4", "8"},
       1},
      {"2400 and a large 0 on the right",
       &XYKind,
       TLines{Size(600, 300), "axis1Left false", FontLine("axis1ScaleFont", Big, "$00FF0000")} +
           XYKind.XRange(0, 2400, 3) + YAxis(1, 0, 50, 5),
       1,
       {"0", "16", "32", "48"},
       1},
      {"-1000000 and a large 0 on the left",
       &XYKind,
       TLines{Size(600, 300), FontLine("axis1ScaleFont", Big, "$00FF0000")} + XYKind.XRange(-1000000, 1000000, 4) +
           YAxis(1, 0, 50, 5),
       1,
       {"0", "16", "32", "48"},
       0},
  };
  for (const auto& Row : Table) {
    SCOPED_TRACE(Row.Name);
    TLXChartKind* C = Row.Kind->Load(Row.Lines + TLines{"xAxisLabelFont name=\"default\" size=0 color=$000000FF"});
    ASSERT_NE(C, nullptr);
    ExpectThePictureOfTheLayout(C);
    const QImage Img = Picture(C);
    const TAxisMarks& Y = C->Chart->AxisLayout(*C->YAxes[size_t(Row.Axis - 1)]);
    EXPECT_EQ(ShownTexts(Y), Row.Labels);
    const TAxisMarks& X = C->Chart->AxisLayout(*C->XAxis);
    ASSERT_FALSE(X.Labels.empty());
    const TChartView::TAxisLabel& Corner = Row.XLabel ? X.Labels.back() : X.Labels.front();
    const QRect XInk = InkOf(Img, Corner.Box, true), YInk = InkOf(Img, Y.Labels.front().Box, false);
    ASSERT_FALSE(XInk.isNull());
    ASSERT_FALSE(YInk.isNull());
    EXPECT_GE(Between(XInk, YInk), 2) << Corner.Text.toStdString() << " and " << Y.Labels.front().Text.toStdString();
    C->Free();
  }
}

}  // namespace

// ------------------------------------------------------------------ titles drawn whole

namespace {

// Titles whose first or last glyph reaches past its advance in some faces.
const char* const OverhangingTitles[] = {"Tarif", "Stoff", "Luft",  "Vorlauf", "Wärme y",
                                         "jäh",   "Tiefe", "Wert V", "Trafo",  "yj"};
constexpr int TitleCount = int(std::size(OverhangingTitles));

struct TStyle {
  const char* Name;
  bool Bold, Italic;
};
const char* const TitleFamilies[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};
const TStyle TitleStyles[] = {{"regular", false, false}, {"bold", true, false}, {"italic", false, true},
                              {"bold italic", true, true}};
const int TitleSizes[] = {6, 9, 13, 18, 22, 27, 32};

std::string RectText(const QRect& R) {
  return std::to_string(R.left()) + "," + std::to_string(R.top()) + " " + std::to_string(R.width()) + "x" +
         std::to_string(R.height());
}

// Title N's text (0: the X axis's) drawn as the chart has always placed it
// (centred on the plot's whole length, a Y axis's turned to run upwards),
// without any clip, alone on Img in the chart's background; Plot: the
// chart's plot as laid out.
void DrawTitleUnclipped(TLXChartKind* C, int N, const QRect& Plot, QImage& Img) {
  const TChartAxis& A = N == 0 ? *C->XAxis : *C->YAxes[size_t(N - 1)];
  const TAxisMarks& AM = C->Chart->AxisLayout(A);
  Img.fill(C->Chart->Model().Color);
  QPainter P(&Img);
  P.setFont(A.TitleFont);
  P.setPen(A.TitleColor);
  if (N == 0) {
    P.drawText(QRect(Plot.left(), AM.Title.top(), Plot.width(), AM.Title.height()), Qt::AlignCenter | Qt::TextDontClip,
               A.Title);
  } else {
    P.translate(AM.Title.left(), Plot.bottom());
    P.rotate(-90);
    P.drawText(QRect(0, 0, Plot.height(), AM.Title.width()), Qt::AlignCenter | Qt::TextDontClip, A.Title);
  }
}

const QRgb* RowOf(const QImage& Img, int Y) { return reinterpret_cast<const QRgb*>(Img.constScanLine(Y)); }

// The bounds of the pixels of Img that differ from Blank (rows alike are
// passed over whole).
QRect InkOn(const QImage& Img, const QImage& Blank) {
  QRect Box;
  const int Width = Img.width();
  const size_t Bytes = size_t(Width) * sizeof(QRgb);
  for (int Y = 0; Y < Img.height(); ++Y) {
    const QRgb *Row = RowOf(Img, Y), *B = RowOf(Blank, Y);
    if (std::memcmp(Row, B, Bytes) == 0) continue;
    for (int X = 0; X < Width; ++X)
      if (Row[X] != B[X]) Box |= QRect(X, Y, 1, 1);
  }
  return Box;
}

// The pictures drawn for each chart, on memory kept from chart to chart:
// under the sanitizers, new pictures for every size cost more than drawing.
struct TTitlePictures {
  QImage Shown, Without, Alone, Titles, Blank;
  std::vector<QRgb> Memory[5];
  void SetSize(QSize S) {
    QImage* Pictures[] = {&Shown, &Without, &Alone, &Titles, &Blank};
    for (size_t I = 0; I < std::size(Pictures); ++I) {
      std::vector<QRgb>& M = Memory[I];
      if (M.size() < size_t(S.width() * S.height())) M.resize(size_t(S.width() * S.height()));
      *Pictures[I] = QImage(reinterpret_cast<uchar*>(M.data()), S.width(), S.height(),
                            qsizetype(S.width() * sizeof(QRgb)), QImage::Format_RGB32);
    }
  }
};

// The titles of C in the chart's picture: their ink (where the picture
// differs from the same chart with its titles in the background's colour)
// is, pixel for pixel, that of each text drawn alone without a clip; and
// each title's lies within the ink the layout holds for it.
void ExpectTitlesWhole(TLXChartKind* C, TTitlePictures& Pics) {
  TChartModel& M = C->Chart->Model();
  const QSize Size = C->Chart->size();
  Pics.SetSize(Size);
  QImage &Shown = Pics.Shown, &Without = Pics.Without, &Alone = Pics.Alone, &Titles = Pics.Titles,
         &Blank = Pics.Blank;
  Blank.fill(M.Color);
  Titles.fill(M.Color);
  C->Chart->render(&Shown);
  const QRect Plot = C->Chart->PlotRect();
  std::vector<TChartAxis*> Titled;
  std::vector<QRect> Inks;
  for (int N = 0; N <= C->AxisQty; ++N) {
    TChartAxis* A = N == 0 ? C->XAxis : C->YAxes[size_t(N - 1)];
    const TAxisMarks& AM = C->Chart->AxisLayout(*A);
    if (AM.Title.isNull()) continue;
    Titled.push_back(A);
    DrawTitleUnclipped(C, N, Plot, Alone);
    const QRect Ink = InkOn(Alone, Blank);
    ASSERT_FALSE(Ink.isEmpty()) << A->Title.toStdString();
    Inks.push_back(Ink);
    EXPECT_TRUE(AM.TitleInk.contains(Ink))
        << A->Title.toStdString() << ": the layout's " << RectText(AM.TitleInk) << ", drawn " << RectText(Ink);
    // Every title on one picture; no two share a pixel.
    for (int Y = Ink.top(); Y <= Ink.bottom(); ++Y) {
      auto* To = reinterpret_cast<QRgb*>(Titles.scanLine(Y));
      const QRgb *From = RowOf(Alone, Y), *B = RowOf(Blank, Y);
      for (int X = Ink.left(); X <= Ink.right(); ++X) {
        if (From[X] == B[X]) continue;
        ASSERT_EQ(To[X], B[X]) << "two titles at " << X << ", " << Y;
        To[X] = From[X];
      }
    }
  }
  ASSERT_FALSE(Titled.empty());
  std::vector<QColor> Colors;
  for (TChartAxis* A : Titled) {
    Colors.push_back(A->TitleColor);
    A->TitleColor = M.Color;
  }
  C->Chart->render(&Without);
  for (size_t I = 0; I < Titled.size(); ++I) Titled[I]->TitleColor = Colors[I];
  // Pixels of each title the chart lacks or draws otherwise; those of no
  // title that the titles drew.
  std::vector<int> Lost(Titled.size()), Changed(Titled.size());
  int Stray = 0;
  const auto TitleAt = [&](int X, int Y) {
    return size_t(std::find_if(Inks.begin(), Inks.end(), [&](const QRect& R) { return R.contains(X, Y); }) -
                  Inks.begin());
  };
  const size_t Bytes = size_t(Size.width()) * sizeof(QRgb);
  for (int Y = 0; Y < Size.height(); ++Y) {
    const QRgb *S = RowOf(Shown, Y), *W = RowOf(Without, Y), *T = RowOf(Titles, Y), *B = RowOf(Blank, Y);
    if (std::memcmp(S, W, Bytes) == 0 && std::memcmp(T, B, Bytes) == 0) continue;
    for (int X = 0; X < Size.width(); ++X) {
      const bool Want = T[X] != B[X];
      if (Want && S[X] == W[X])
        ++Lost[TitleAt(X, Y)];
      else if (!Want && S[X] != W[X])
        ++Stray;
      else if (Want && S[X] != T[X])
        ++Changed[TitleAt(X, Y)];
    }
  }
  for (size_t I = 0; I < Titled.size(); ++I) {
    EXPECT_EQ(Lost[I], 0) << Titled[I]->Title.toStdString() << ": pixels the chart lacks";
    EXPECT_EQ(Changed[I], 0) << Titled[I]->Title.toStdString() << ": pixels drawn otherwise";
  }
  EXPECT_EQ(Stray, 0) << "pixels of the chart's titles beyond the unclipped ones";
}

// A chart with an X title and titles on a left and a right Y axis, for the
// sweep of faces.
TLines TitledChart() {
  return TLines{"axisQty 2", "axis2Left false", "showXAchsLabel true", "axis1ShowLabel true",
                "axis2ShowLabel true"} +
         YAxis(1, 0, 3600, 4) + YAxis(2, -20, 20, 4);
}

// Every face, style and size of title on both charts: X, left and right.
TEST_F(ChartLayout, TitlesDrawWholeInEveryFace) {
  TTitlePictures Pics;
  for (const TKind* Kind : Kinds) {
    TLXChartKind* C = Kind->Load(TitledChart() + Kind->XRange(-100, 100, 4));
    ASSERT_NE(C, nullptr);
    int K = 0;
    for (const char* Family : TitleFamilies)
      for (const TStyle& Style : TitleStyles)
        for (const int Size : TitleSizes) {
          TFLFont F;
          F.Name = Family;
          F.Size = Size;
          F.Color = 0;
          F.Bold = Style.Bold;
          F.Italic = Style.Italic;
          C->SetXAxisTitleFont(F);
          C->SetXAxisTitle(OverhangingTitles[K % TitleCount]);
          for (int N = 1; N <= 2; ++N) {
            chartenv::SetIndexed(C, &TLXChartKind::SetAxisTitelFont, N, F);
            chartenv::SetIndexed(C, &TLXChartKind::SetAxisTitel, N,
                                 std::string(OverhangingTitles[(K + 3 * N) % TitleCount]));
          }
          // Plots of every length's parity and more, as text centred on
          // them falls on different fractions of a pixel.
          C->resize(560 + K * 37 % 200, 300 + K * 53 % 160);
          ++K;
          SCOPED_TRACE(testing::Message() << Kind->Name << " " << Family << " " << Style.Name << " " << Size << " on "
                                          << C->width() << " x " << C->height());
          ExpectTitlesWhole(C, Pics);
          if (::testing::Test::HasFailure()) {
            C->Free();
            return;
          }
        }
    C->Free();
  }
}

// The charts users saw with a glyph of the title cut, and titles longer
// than their axis (whole as far as the chart reaches): drawn whole, and the
// promises of the axes' layout kept.
TEST_F(ChartLayout, TitlesUsersSawCutAndLongerThanTheirAxisDrawWhole) {
  const std::string Small = "name=\"DejaVu Sans\" size=8 color=$00000000";
  const auto Italic = [](const char* Family, int Pt, bool Bold = false) {
    return std::string("name=\"") + Family + "\" size=" + std::to_string(Pt) + " color=$00000000 style=" +
           (Bold ? "bold," : "") + "italic";
  };
  const struct {
    const char* Name;
    const TKind* Kind;
    TLines Lines;
    std::vector<int> Longer;  // the titles longer than their axis (0: the X axis's)
  } Table[] = {
      {"Tarif on a Y axis",
       &TimeKind,
       TLines{Size(780, 450), "axis1ShowLabel true", "axis1Titel \"Tarif\"", "axis1ScaleFont " + Small,
              "axis1TitelFont " + Italic("DejaVu Serif", 22)} +
           YAxis(1, 0, 3600, 4),
       {}},
      {"Stoff on the X axis",
       &XYKind,
       TLines{Size(780, 450), "showXAchsLabel true", "xAxisTitle \"Stoff\"", "xAxisLabelFont " + Small,
              "axis1ScaleFont " + Small, "xAxisTitleFont " + Italic("DejaVu Serif", 18)} +
           XYKind.XRange(-100, 100, 4) + YAxis(1, 0, 3600, 4),
       {}},
      {"an X title longer than the plot",
       &XYKind,
       TLines{Size(260, 220), "showXAchsLabel true", "xAxisTitle \"Vorlauftemperatur im Tarif\"",
              "xAxisTitleFont " + Italic("DejaVu Serif", 16, true), "axis1ShowLabel true", "axis1Titel \"Luft\"",
              "axis1TitelFont " + Italic("DejaVu Sans", 12)} +
           XYKind.XRange(-1000, 1000, 4),
       {0}},
      {"Y titles longer than the plot, left and right",
       &TimeKind,
       TLines{Size(520, 150), "axisQty 2", "axis2Left false", "axis1ShowLabel true",
              "axis1Titel \"Wärmestrom je Tarif\"", "axis1TitelFont " + Italic("DejaVu Serif", 13),
              "axis2ShowLabel true", "axis2Titel \"Luftfeuchtigkeit\"",
              "axis2TitelFont " + Italic("DejaVu Sans Mono", 12, true), "showXAchsLabel true", "xAxisTitle \"Zeit\"",
              "xAxisTitleFont " + Italic("DejaVu Serif", 14)} +
           YAxis(1, 0, 100, 4) + YAxis(2, -20, 20, 4),
       {1, 2}},
  };
  TTitlePictures Pics;
  for (const auto& Row : Table) {
    SCOPED_TRACE(Row.Name);
    TLXChartKind* C = Row.Kind->Load(Row.Lines);
    ASSERT_NE(C, nullptr);
    const QRect Plot = C->Chart->PlotRect();
    for (const int N : Row.Longer) {
      const TAxisMarks& AM = C->Chart->AxisLayout(N == 0 ? *C->XAxis : *C->YAxes[size_t(N - 1)]);
      EXPECT_GT(N == 0 ? AM.Title.width() : AM.Title.height(), N == 0 ? Plot.width() : Plot.height()) << N;
    }
    ExpectTitlesWhole(C, Pics);
    ExpectSidesAndCorners(C);
    ExpectThePictureOfTheLayout(C);
    C->Free();
  }
}

}  // namespace

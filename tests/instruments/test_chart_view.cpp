#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <memory>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "instruments/chart/uChartRender.h"
#include "instruments/chart/uChartView.h"
#include "instruments/chart/uFixedIntervalChartSource.h"

namespace {

// Remembers the range it was asked for.
class RecordingSource : public TChartMarkSource {
 public:
  double Min = NAN, Max = NAN;
  void GetMarks(double AMin, double AMax, const std::string&, std::vector<TChartMark>&) override {
    Min = AMin;
    Max = AMax;
  }
};

TLinearAxisTransform RangeOntoUnit(double Lo, double Hi) { return {1 / (Hi - Lo), -Lo / (Hi - Lo)}; }

QImage Picture(TChartView& V) { return V.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// A range onto the band comes back from the band's ends as it was set,
// where (1 - Offset) / Scale gives 0.8999999999999999 for 0.9.
TEST(ChartView, ARangeOntoTheBandGivesItsEndsBackAsSet) {
  const std::pair<double, double> Ranges[] = {{0, 0.9},    {-0.9, 0},  {123.456, 123.789}, {2, 7},
                                              {-1e9, 1e9}, {0.1, 0.7}, {300, 100},         {-1e-300, 1e-300}};
  for (const auto& [Lo, Hi] : Ranges) {
    SCOPED_TRACE(testing::Message() << Lo << ".." << Hi);
    const TLinearAxisTransform T = TLinearAxisTransform::OntoUnit(Lo, Hi);
    EXPECT_EQ(T.GraphToAxis(0), Lo);
    EXPECT_EQ(T.GraphToAxis(1), Hi);
    EXPECT_NEAR(T.AxisToGraph(Lo), 0, 1e-12);
    EXPECT_NEAR(T.AxisToGraph(Hi), 1, 1e-12);
    EXPECT_NEAR(T.GraphToAxis(0.25), Lo + (Hi - Lo) / 4, 1e-12 * std::max(std::fabs(Lo), std::fabs(Hi)));
  }
  const TLinearAxisTransform Plain = {1 / 0.9, 0};
  EXPECT_NE(Plain.GraphToAxis(1), 0.9) << "the reason for the range";
}

TEST(ChartView, TransformAndInverseGiveTheSourceAxisUnits) {
  const TLinearAxisTransform T = RangeOntoUnit(100, 300);
  EXPECT_DOUBLE_EQ(T.AxisToGraph(100), 0);
  EXPECT_DOUBLE_EQ(T.AxisToGraph(300), 1);
  EXPECT_DOUBLE_EQ(T.AxisToGraph(250), 0.75);
  for (double A : {-1e6, -3.5, 0.0, 100.0, 123.456, 300.0, 1e9})
    EXPECT_NEAR(T.GraphToAxis(T.AxisToGraph(A)), A, 1e-9 * std::max(1.0, std::fabs(A)));

  TChartView V;
  V.resize(400, 300);
  V.SetFullExtent({0, 20, 0, 1});
  RecordingSource X, Y2;
  V.Model().XAxis.MarkSource = &X;
  TChartAxis& A2 = V.Model().YAxes[1];
  A2.Visible = true;
  A2.Transform = RangeOntoUnit(100, 300);
  A2.MarkSource = &Y2;
  Picture(V);
  EXPECT_DOUBLE_EQ(X.Min, 0);
  EXPECT_DOUBLE_EQ(X.Max, 20);
  EXPECT_DOUBLE_EQ(Y2.Min, 100);
  EXPECT_DOUBLE_EQ(Y2.Max, 300);
  // A falling transform still hands the range lowest first.
  A2.Transform = RangeOntoUnit(300, 100);
  V.SetViewExtent({5, 10, 0.5, 1});
  Picture(V);
  EXPECT_DOUBLE_EQ(X.Min, 5);
  EXPECT_DOUBLE_EQ(X.Max, 10);
  EXPECT_DOUBLE_EQ(Y2.Min, 100);
  EXPECT_DOUBLE_EQ(Y2.Max, 200);
}

// Gives the marks it holds, whatever the range.
class ListSource : public TChartMarkSource {
 public:
  std::vector<TChartMark> List;
  void GetMarks(double, double, const std::string&, std::vector<TChartMark>& Marks) override { Marks = List; }
};

struct LabelGapRow {
  const char* Name;
  int Spaces, Pixels;  // between the two labels' boxes: Spaces x a space's width + Pixels
  bool Shown;          // whether the second label is drawn
};

// Two X labels side by side read as one number unless at least a space
// stands between them: the second is hidden as it would be over the first.
TEST(ChartView, AnXLabelCloserThanASpaceToTheOneBeforeIsHidden) {
  const LabelGapRow Table[] = {
      {"overlapping by a pixel", 0, -1, false},
      {"touching", 0, 0, false},
      {"a pixel short of a space apart", 1, -1, false},
      {"a space apart", 1, 0, true},
      {"further apart", 3, 0, true},
  };
  TChartView V;
  V.resize(400, 120);
  V.SetFullExtent({0, 100, 0, 1});
  ListSource Marks;
  Marks.List = {{0, "8888"}, {0, "8888"}};
  V.Model().XAxis.MarkSource = &Marks;
  V.Model().YAxes[0].MarkSource = nullptr;
  const QFontMetrics FM(V.Model().XAxis.MarkFont);
  const int W = FM.horizontalAdvance(QStringLiteral("8888"));
  const int Space = FM.horizontalAdvance(QLatin1Char(' '));
  ASSERT_GT(Space, 1);
  const QRect Plot = V.PlotRect();
  const auto ValueAt = [&](int X) { return (X - Plot.left()) * 100.0 / (Plot.width() - 1); };
  // Dark pixels of the label row in the columns From..To.
  const auto Ink = [&](const QImage& Img, int From, int To) {
    int N = 0;
    for (int Y = Plot.bottom() + 5; Y < Img.height(); ++Y)
      for (int X = From; X <= To; ++X) N += qGray(Img.pixel(X, Y)) < 128;
    return N;
  };
  for (const LabelGapRow& Row : Table) {
    SCOPED_TRACE(Row.Name);
    const int Gap = Row.Spaces * Space + Row.Pixels;
    const int First = Plot.left() + 60, Second = First + W + Gap;
    Marks.List = {{ValueAt(First), "8888"}, {ValueAt(Second), "8888"}};
    const QImage Img = Picture(V);
    ASSERT_EQ(V.PlotRect(), Plot);
    const int FirstRight = First - W / 2 + W - 1;
    EXPECT_GT(Ink(Img, First - W / 2, FirstRight), 0) << "the first label is drawn";
    // Columns of the second label's box beyond the first's.
    EXPECT_EQ(Ink(Img, FirstRight + 1, Second - W / 2 + W - 1) > 0, Row.Shown);
  }
}

struct LabelRuleRow {
  const char* Name;
  // Each mark's place along the axis from the plot's start, in lengths a
  // label needs to keep clear of the one before it, and its text.
  std::vector<std::pair<double, const char*>> Marks;
  std::vector<size_t> Shown;  // the marks whose labels are drawn
  bool Hide = true;           // HideOverlappingMarks
};

// Which labels the overlap rule keeps, on the X axis and on a Y axis at
// either side: the ends of the axis always, the first where the two clash;
// one between them where it keeps clear of the labels shown before it and
// of the last; in the order of the marks, not of their places.
TEST(ChartView, TheOverlapRuleKeepsTheEndLabels) {
  const LabelRuleRow Table[] = {
      {"clear of each other", {{0, "8888"}, {1, "8888"}, {2, "8888"}}, {0, 1, 2}},
      {"a label clashing with the first", {{0, "8888"}, {0.5, "8888"}, {3, "8888"}}, {0, 2}},
      {"a label clashing with the last end", {{0, "8888"}, {2.5, "8888"}, {3, "8888"}}, {0, 2}},
      {"clashing with one hidden before it only",
       {{0, "8888"}, {0.6, "8888"}, {1.2, "8888"}, {1.8, "8888"}, {4, "8888"}},
       {0, 2, 4}},
      {"the two ends clash: the first alone", {{2, "8888"}, {2.5, "8888"}}, {0}},
      {"two marks on one row: the earlier", {{0, "8888"}, {2, "1"}, {2, "8888"}, {4, "8888"}}, {0, 1, 3}},
      {"the ends are the labelled marks in view",
       {{-5, "8888"}, {0, ""}, {1, "8888"}, {1.5, "8888"}, {2.2, "8888"}, {2.7, ""}, {40, "8888"}},
       {2, 4}},
      {"one labelled mark", {{0, ""}, {1, "8888"}, {2, ""}}, {1}},
      {"marks out of order: the later gives way", {{3, "8888"}, {0, "8888"}, {2.5, "8888"}, {1.5, "8888"}}, {0, 1, 3}},
      {"hiding off: every label", {{0, "8888"}, {0.5, "8888"}, {0.7, "8888"}}, {0, 1, 2}, false},
  };
  struct Axis {
    const char* Name;
    int Y;  // 0: the X axis; 1: a Y axis on the left, 2: on the right
  };
  for (const Axis Ax : {Axis{"X axis", 0}, Axis{"left Y axis", 1}, Axis{"right Y axis", 2}}) {
    SCOPED_TRACE(Ax.Name);
    TChartView V;
    V.resize(400, 300);
    V.SetFullExtent({0, 1, 0, 1});
    ListSource Marks;
    TChartAxis& A = Ax.Y ? V.Model().YAxes[0] : V.Model().XAxis;
    V.Model().XAxis.MarkSource = V.Model().YAxes[0].MarkSource = nullptr;
    A.MarkSource = &Marks;
    V.Model().YAxes[0].Left = Ax.Y != 2;
    const QFontMetrics FM(A.MarkFont);
    // Two labels of this length stand just clear of each other.
    const int Length =
        Ax.Y ? FM.height() : FM.horizontalAdvance(QStringLiteral("8888")) + FM.horizontalAdvance(QLatin1Char(' '));
    for (const LabelRuleRow& Row : Table) {
      SCOPED_TRACE(Row.Name);
      A.HideOverlappingMarks = Row.Hide;
      // The texts set the plot's size, then each mark moves to its place.
      Marks.List.clear();
      for (const auto& Mark : Row.Marks) Marks.List.push_back({0, Mark.second});
      const QRect Plot = V.PlotRect();
      for (size_t I = 0; I < Row.Marks.size(); ++I) {
        const double Px = std::round(Row.Marks[I].first * Length);
        Marks.List[I].Value = Ax.Y ? Px / (Plot.height() - 1) : Px / (Plot.width() - 1);
      }
      ASSERT_EQ(V.PlotRect(), Plot);
      std::vector<size_t> Shown;
      for (const TChartView::TAxisLabel& L : V.AxisLayout(A).Labels) {
        Shown.push_back(L.Mark);
        EXPECT_EQ(L.Text.toStdString(), Row.Marks[L.Mark].second);
      }
      EXPECT_EQ(Shown, Row.Shown);
    }
  }
}

// The layout is what the painter draws: beside the plot, ink only on the
// axes' lines and ticks and in the boxes of the labels and titles the
// layout keeps, and some in every label box it keeps.
TEST(ChartView, ThePainterDrawsTheLabelsOfItsLayout) {
  TChartView V;
  V.resize(420, 260);
  V.SetFullExtent({0, 10, 0, 1});
  TFixedIntervalChartSource XS, YS, Y2S;
  XS.SetDefaultExtentMax(10);
  XS.SetIntervalCount(40);
  YS.SetDefaultExtentMax(1);
  YS.SetIntervalCount(30);
  Y2S.SetDefaultExtentMin(-1e6);
  Y2S.SetDefaultExtentMax(1e6);
  Y2S.SetIntervalCount(7);
  TChartModel& M = V.Model();
  M.XAxis.MarkSource = &XS;
  M.YAxes[0].MarkSource = &YS;
  TChartAxis& A2 = M.YAxes[1];
  A2.Visible = true;
  A2.Transform = TLinearAxisTransform::OntoUnit(-1e6, 1e6);
  A2.MarkSource = &Y2S;
  A2.Title = "Druck";
  A2.TitleVisible = true;
  const QImage Img = Picture(V);
  const QRect Plot = V.PlotRect();
  // Ink outside the plot: only on axis lines, ticks, and in label and title boxes.
  std::vector<QRect> Allowed;
  const auto Layouts = {&V.AxisLayout(M.XAxis), &V.AxisLayout(M.YAxes[0]), &V.AxisLayout(A2)};
  for (const TChartView::TAxisMarks* AM : Layouts) {
    ASSERT_FALSE(AM->Labels.empty());
    for (const TChartView::TAxisLabel& L : AM->Labels) Allowed.push_back(L.Box);
    if (!AM->Title.isNull()) Allowed.push_back(AM->Title);
  }
  const TChartView::TAxisMarks& X = V.AxisLayout(M.XAxis);
  EXPECT_EQ(X.Line, Plot.bottom());
  Allowed.push_back(QRect(QPoint(0, Plot.bottom()), QPoint(Img.width() - 1, Plot.bottom() + 4)));
  for (const TChartView::TAxisMarks* AM : {&V.AxisLayout(M.YAxes[0]), &V.AxisLayout(A2)})
    Allowed.push_back(QRect(QPoint(AM->Line - 4, Plot.top() - 1), QPoint(AM->Line + 4, Plot.bottom() + 1)));
  int Stray = 0;
  for (int Y = 0; Y < Img.height(); ++Y)
    for (int Xp = 0; Xp < Img.width(); ++Xp) {
      if (Plot.contains(Xp, Y) || qGray(Img.pixel(Xp, Y)) > 160) continue;
      Stray += std::none_of(Allowed.begin(), Allowed.end(), [&](const QRect& R) { return R.contains(Xp, Y); });
    }
  EXPECT_EQ(Stray, 0);
  // Every shown X label is inked in its own box.
  for (const TChartView::TAxisLabel& L : X.Labels) {
    int Ink = 0;
    for (int Y = L.Box.top(); Y <= L.Box.bottom(); ++Y)
      for (int Xp = L.Box.left(); Xp <= L.Box.right(); ++Xp) Ink += qGray(Img.pixel(Xp, Y)) < 128;
    EXPECT_GT(Ink, 0) << L.Text.toStdString();
  }
}

// The mappings against arithmetic that does not overflow (long double),
// for views from ordinary widths to nearly the largest double and plots of
// 100 to 2000 pixels; where the plain product is finite, its result bit for
// bit, the pixels every picture was drawn with.
TEST(ChartView, EveryFiniteViewMapsAsExactArithmeticDoes) {
  static_assert(std::numeric_limits<long double>::max_exponent > std::numeric_limits<double>::max_exponent);
  constexpr double Max = std::numeric_limits<double>::max();
  std::vector<std::pair<double, double>> Views = {{0, Max},     {-Max / 2, Max / 2}, {-Max, 0},  {Max / 2, Max},
                                                  {0, 1.7e308}, {-8e307, 8e307},     {0, 1e306}, {0, 1e307},
                                                  {10, 40},     {1e9, 1e9 + 60},     {-1, 1},    {0, 1e-11}};
  std::mt19937_64 R(308);
  std::uniform_real_distribution<double> Mantissa(1, 10), Share(-1.5, 1.5);
  for (int E = -30; E <= 308; E += 3) {
    const double Span = Mantissa(R) * std::pow(10.0, E);
    const double Lo = Share(R) * Span, Hi = Lo + Span;
    if (std::isfinite(Hi) && std::isfinite(Hi - Lo) && Hi > Lo) Views.push_back({Lo, Hi});
  }
  int Overflowing = 0;
  for (const auto& [Lo, Hi] : Views) {
    SCOPED_TRACE(testing::Message() << Lo << ".." << Hi);
    std::vector<double> Places = {Lo, Hi, Lo - (Hi - Lo) / 8, Hi + (Hi - Lo) / 8};
    for (int K = 1; K < 8; ++K) Places.push_back(Lo + (Hi - Lo) / 7 * K);
    for (const int Pixels : {100, 101, 137, 400, 513, 1000, 1999, 2000}) {
      const TChartMapping M{{Lo, Hi, Lo, Hi}, QRect(37, 11, Pixels, Pixels)};
      for (const double G : Places) {
        if (!std::isfinite(G - Lo)) continue;  // beyond the view by more than the doubles hold
        const long double Exact =
            (static_cast<long double>(G) - Lo) * (Pixels - 1) / (static_cast<long double>(Hi) - Lo);
        const double X = M.XToPixel(G), Y = M.YToPixel(G);
        EXPECT_NEAR(X, static_cast<double>(37 + Exact), 1e-9) << G << " on " << Pixels;
        EXPECT_NEAR(Y, static_cast<double>(11 + Pixels - 1 - Exact), 1e-9) << G << " on " << Pixels;
        const double Plain = (G - Lo) * (Pixels - 1) / (Hi - Lo);
        if (std::isfinite(Plain)) {
          EXPECT_EQ(X, 37 + Plain);
          EXPECT_EQ(Y, 11 + Pixels - 1 - Plain);
        } else {
          ++Overflowing;
        }
      }
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(Overflowing, 100) << "the sweep reaches the views the plain product overflows on";
}

// The marks of the widest finite ranges, on the X axis and on a Y axis
// with the same range: every one ticked and labelled, on its pixel.
TEST(ChartView, TheWidestRangesShowEveryMarkOnItsPixel) {
  const struct {
    double Lo, Hi;
    int Count;
  } Table[] = {{0, 1e306, 4}, {0, 1e307, 4}, {0, 1.7e308, 4}, {-8e307, 8e307, 4}, {-1e308, 7e307, 3}};
  for (const auto& Row : Table) {
    SCOPED_TRACE(testing::Message() << Row.Lo << ".." << Row.Hi << " in " << Row.Count);
    TChartView V;
    V.resize(700, 300);
    V.SetFullExtent({Row.Lo, Row.Hi, Row.Lo, Row.Hi});
    TFixedIntervalChartSource Sources[2];
    TChartAxis* Axes[2] = {&V.Model().XAxis, &V.Model().YAxes[0]};
    for (int I = 0; I < 2; ++I) {
      Sources[I].SetDefaultExtentMin(Row.Lo);
      Sources[I].SetDefaultExtentMax(Row.Hi);
      Sources[I].SetIntervalCount(Row.Count);
      Axes[I]->MarkSource = &Sources[I];
    }
    const QRect Plot = V.PlotRect();
    for (int I = 0; I < 2; ++I) {
      SCOPED_TRACE(I == 0 ? "X axis" : "Y axis");
      const TChartView::TAxisMarks& AM = V.AxisLayout(*Axes[I]);
      ASSERT_EQ(AM.Marks.size(), size_t(Row.Count + 1));
      ASSERT_EQ(AM.Ticks.size(), AM.Marks.size());
      EXPECT_EQ(AM.Labels.size(), AM.Marks.size());
      for (const TChartView::TAxisTick& T : AM.Ticks) {
        const long double Share =
            (static_cast<long double>(AM.Marks[T.Mark].Value) - Row.Lo) / (static_cast<long double>(Row.Hi) - Row.Lo);
        const long double Want =
            I == 0 ? Plot.left() + Share * (Plot.width() - 1) : Plot.bottom() - Share * (Plot.height() - 1);
        EXPECT_EQ(T.At, std::lround(static_cast<double>(Want))) << AM.Marks[T.Mark].Text;
      }
    }
  }
}

class ChartMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    V = std::make_unique<TChartView>();
    V->resize(400, 300);
    V->SetFullExtent({0, 20, 0, 1});
    V->OnViewChanged = [this] { ++Changes; };
    V->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(V.get()));
    Plot = V->PlotRect();
  }
  // The pixel of plot point (X, Y) in the full view.
  QPoint At(double Fx, double Fy) const {
    return QPoint(Plot.left() + static_cast<int>(std::lround(Fx * (Plot.width() - 1))),
                  Plot.bottom() - static_cast<int>(std::lround(Fy * (Plot.height() - 1))));
  }
  void Wheel(QPoint P, int Delta, Qt::KeyboardModifiers Mods) {
    QWheelEvent E(QPointF(P), QPointF(V->mapToGlobal(P)), QPoint(), QPoint(0, Delta), Qt::NoButton, Mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(V.get(), &E);
  }
  std::unique_ptr<TChartView> V;
  QRect Plot;
  int Changes = 0;
};

TEST_F(ChartMouse, RectangleZoomAndClickRestore) {
  EXPECT_FALSE(V->IsZoomed());
  QTest::mousePress(V.get(), Qt::LeftButton, Qt::NoModifier, At(0.25, 0.75));
  QTest::mouseMove(V.get(), At(0.5, 0.5));
  QTest::mouseMove(V.get(), At(0.75, 0.25));
  QTest::mouseRelease(V.get(), Qt::LeftButton, Qt::NoModifier, At(0.75, 0.25));
  ASSERT_TRUE(V->IsZoomed());
  EXPECT_EQ(Changes, 1);
  TChartRect R = V->ViewExtent();
  EXPECT_NEAR(R.XMin, 5, 0.1);
  EXPECT_NEAR(R.XMax, 15, 0.1);
  EXPECT_NEAR(R.YMin, 0.25, 0.01);
  EXPECT_NEAR(R.YMax, 0.75, 0.01);
  // Dragged the other way round, the rectangle zooms the same.
  V->ZoomFull();
  QTest::mousePress(V.get(), Qt::LeftButton, Qt::NoModifier, At(0.75, 0.25));
  QTest::mouseRelease(V.get(), Qt::LeftButton, Qt::NoModifier, At(0.25, 0.75));
  EXPECT_NEAR(V->ViewExtent().XMin, R.XMin, 1e-9);
  EXPECT_NEAR(V->ViewExtent().YMax, R.YMax, 1e-9);
  // A plain click gives the full view back.
  Changes = 0;
  QTest::mouseClick(V.get(), Qt::LeftButton, Qt::NoModifier, At(0.5, 0.5));
  EXPECT_FALSE(V->IsZoomed());
  EXPECT_EQ(V->ViewExtent(), (TChartRect{0, 20, 0, 1}));
  EXPECT_EQ(Changes, 1);
  // A click on the unzoomed view changes nothing.
  QTest::mouseClick(V.get(), Qt::LeftButton, Qt::NoModifier, At(0.5, 0.5));
  EXPECT_EQ(Changes, 1);
}

TEST_F(ChartMouse, CtrlWheelZoomsAroundTheCursor) {
  Wheel(At(0.5, 0.5), 120, Qt::NoModifier);
  EXPECT_FALSE(V->IsZoomed());
  Wheel(At(0.5, 0.5), 120, Qt::ControlModifier);
  ASSERT_TRUE(V->IsZoomed());
  TChartRect R = V->ViewExtent();
  EXPECT_NEAR(R.XMax - R.XMin, 15, 1e-9);
  EXPECT_NEAR(R.YMax - R.YMin, 0.75, 1e-9);
  EXPECT_NEAR((R.XMin + R.XMax) / 2, 10, 0.05);
  // Backwards widens by the same factor; the view stays zoomed.
  Wheel(At(0.5, 0.5), -120, Qt::ControlModifier);
  R = V->ViewExtent();
  EXPECT_NEAR(R.XMax - R.XMin, 20, 1e-9);
  EXPECT_TRUE(V->IsZoomed());
  // At the left edge the left end stays put.
  V->ZoomFull();
  Wheel(At(0, 0), 240, Qt::ControlModifier);
  R = V->ViewExtent();
  EXPECT_NEAR(R.XMin, 0, 1e-9);
  EXPECT_NEAR(R.XMax, 20 * 0.75 * 0.75, 1e-9);
  EXPECT_NEAR(R.YMin, 0, 1e-9);
}

TEST_F(ChartMouse, RightDragPansCtrlKeepsTheHeight) {
  const double PxX = 20.0 / (Plot.width() - 1), PxY = 1.0 / (Plot.height() - 1);
  QTest::mousePress(V.get(), Qt::RightButton, Qt::NoModifier, At(0.5, 0.5));
  QTest::mouseMove(V.get(), At(0.5, 0.5) + QPoint(40, 30));
  QTest::mouseRelease(V.get(), Qt::RightButton, Qt::NoModifier, At(0.5, 0.5) + QPoint(40, 30));
  ASSERT_TRUE(V->IsZoomed());
  TChartRect R = V->ViewExtent();
  EXPECT_NEAR(R.XMin, -40 * PxX, 1e-9);  // the picture follows the mouse
  EXPECT_NEAR(R.XMax, 20 - 40 * PxX, 1e-9);
  EXPECT_NEAR(R.YMin, 30 * PxY, 1e-9);
  V->ZoomFull();
  QTest::mousePress(V.get(), Qt::RightButton, Qt::ControlModifier, At(0.5, 0.5));
  QTest::mouseMove(V.get(), At(0.5, 0.5) + QPoint(-20, 50));
  QTest::mouseRelease(V.get(), Qt::RightButton, Qt::ControlModifier, At(0.5, 0.5) + QPoint(-20, 50));
  R = V->ViewExtent();
  EXPECT_TRUE(V->IsZoomed());
  EXPECT_NEAR(R.XMin, 20 * PxX, 1e-9);
  EXPECT_DOUBLE_EQ(R.YMin, 0);
  EXPECT_DOUBLE_EQ(R.YMax, 1);
}

TEST_F(ChartMouse, TheProgramsExtentMoveKeepsTheZoom) {
  Wheel(At(0.5, 0.5), 120, Qt::ControlModifier);
  const TChartRect Zoomed = V->ViewExtent();
  const int Before = Changes;
  V->SetFullExtent({20, 40, 0, 1});
  EXPECT_TRUE(V->IsZoomed());
  EXPECT_EQ(V->ViewExtent(), Zoomed);
  EXPECT_EQ(Changes, Before);
  QTest::mouseClick(V.get(), Qt::LeftButton, Qt::NoModifier, At(0.5, 0.5));
  EXPECT_FALSE(V->IsZoomed());
  EXPECT_EQ(V->ViewExtent(), (TChartRect{20, 40, 0, 1}));
  // Unzoomed, the view follows the program's extent.
  V->SetFullExtent({40, 60, 0, 1});
  EXPECT_EQ(V->ViewExtent(), (TChartRect{40, 60, 0, 1}));
}

// The mouse tools on a view nearly as wide as the doubles hold: the wheel,
// a rectangle and a pan move it as they move an ordinary one; a wheel step
// out that would leave no finite width changes nothing.
TEST_F(ChartMouse, AViewAsWideAsTheDoublesHoldZoomsAndPans) {
  const double Lo = -8e307, Span = 1.6e308;
  // The place of a pixel column in the full view, as a share of its width.
  const auto Share = [&](QPoint P) { return double(P.x() - Plot.left()) / (Plot.width() - 1); };
  const auto ExpectView = [&](double From, double To) {  // shares of the full view
    const TChartRect R = V->ViewExtent();
    EXPECT_NEAR((R.XMin - Lo) / Span, From, 1e-9);
    EXPECT_NEAR((R.XMax - Lo) / Span, To, 1e-9);
  };
  V->SetFullExtent({Lo, Lo + Span, 0, 1});
  Wheel(At(0.5, 0.5), -120, Qt::ControlModifier);
  EXPECT_FALSE(V->IsZoomed());
  EXPECT_EQ(Changes, 0);
  const QPoint P = At(0.25, 0.5), Q = At(0.75, 0.25);
  Wheel(P, 120, Qt::ControlModifier);
  ExpectView(Share(P) * 0.25, Share(P) + (1 - Share(P)) * 0.75);
  V->ZoomFull();
  QTest::mousePress(V.get(), Qt::LeftButton, Qt::NoModifier, At(0.25, 0.75));
  QTest::mouseRelease(V.get(), Qt::LeftButton, Qt::NoModifier, Q);
  ExpectView(Share(P), Share(Q));
  V->ZoomFull();
  QTest::mousePress(V.get(), Qt::RightButton, Qt::ControlModifier, P);
  QTest::mouseMove(V.get(), P + QPoint(40, 0));
  QTest::mouseRelease(V.get(), Qt::RightButton, Qt::ControlModifier, P + QPoint(40, 0));
  ExpectView(-40.0 / (Plot.width() - 1), 1 - 40.0 / (Plot.width() - 1));
}

// Two views with the same model content, one drawing every point.
struct TwinViews {
  TChartView Reduced, Plain;
  TwinViews() {
    Plain.SetReduction(false);
    for (TChartView* V : {&Reduced, &Plain}) V->resize(420, 300);
  }
  template <class F>
  void Each(F Fn) {
    Fn(Reduced);
    Fn(Plain);
  }
};

void FillNoisy(TChartSeries& S, bool Rising, unsigned Seed) {
  std::mt19937 Gen(Seed);
  std::normal_distribution<double> Noise(0, 0.08);
  std::uniform_real_distribution<double> Any(-0.5, 20.5);
  double Walk = 0.5;
  for (int i = 0; i < 5000; ++i) {
    Walk += Noise(Gen) * 0.2;
    Walk = std::clamp(Walk, 0.1, 0.9);
    const double X = Rising ? i * 20.0 / 4999 : Any(Gen);
    S.Add(X, Walk + Noise(Gen));
  }
}

TEST(ChartRendering, ReductionKeepsThePicturePixelForPixel) {
  for (TChartOrder Order : {TChartOrder::RisingX, TChartOrder::Arrival}) {
    SCOPED_TRACE(Order == TChartOrder::RisingX ? "rising X" : "arrival order");
    TwinViews T;
    T.Each([&](TChartView& V) {
      V.SetFullExtent({0, 20, 0, 1});
      TChartSeries* A = V.Model().AddSeries(Order);
      A->Color = QColor(240, 70, 28);
      FillNoisy(*A, Order == TChartOrder::RisingX, 7);
      TChartSeries* B = V.Model().AddSeries(Order);
      B->Color = QColor(33, 98, 146);
      B->PointsVisible = false;
      FillNoisy(*B, Order == TChartOrder::RisingX, 8);
      // A third curve on Y axis 2 with a range that pushes it far off the plot.
      TChartSeries* C = V.Model().AddSeries(Order);
      C->Color = QColor(21, 136, 15);
      C->SetYAxis(1);
      V.Model().YAxes[1].Transform = RangeOntoUnit(0.4, 0.41);
      FillNoisy(*C, Order == TChartOrder::RisingX, 9);
    });
    const QImage Full = Picture(T.Reduced);
    EXPECT_EQ(Full, Picture(T.Plain));
    // The curves are really there, in their colours.
    int Red = 0, Blue = 0;
    for (int y = 0; y < Full.height(); ++y)
      for (int x = 0; x < Full.width(); ++x) {
        Red += Full.pixelColor(x, y) == QColor(240, 70, 28);
        Blue += Full.pixelColor(x, y) == QColor(33, 98, 146);
      }
    EXPECT_GT(Red, 2000);
    EXPECT_GT(Blue, 300);
    // Zoomed into a part, with lines leaving the plot on every side.
    T.Each([](TChartView& V) { V.SetViewExtent({7.3, 9.1, 0.3, 0.62}); });
    EXPECT_EQ(Picture(T.Reduced), Picture(T.Plain));
    // Fewer columns than points per column, thick lines, large markers.
    T.Each([](TChartView& V) {
      V.resize(150, 120);
      V.ZoomFull();
      V.Model().Series(0).PointSize = 4;
      V.Model().Series(1).LineWidth = 3;
    });
    EXPECT_EQ(Picture(T.Reduced), Picture(T.Plain));
  }
}

// The reduced curves are kept from paint to paint and added to as points
// arrive; after every kind of change they must still be the plain drawing,
// pixel for pixel: overlapping curves of several colours (one translucent),
// lines and points, rising and arrival order, zoomed, panned, resized.
TEST(ChartRendering, KeptCurvesFollowEveryChangeAsThePlainDrawingDoes) {
  TwinViews T;
  auto Scatter = [](TChartSeries& S, unsigned Seed, int N, double Lo, double Hi) {
    std::mt19937 Gen(Seed);
    std::uniform_real_distribution<double> X(-0.5, 20.5), Y(Lo, Hi);
    for (int i = 0; i < N; ++i) S.Add(X(Gen), Y(Gen));
  };
  T.Each([&](TChartView& V) {
    V.SetFullExtent({0, 20, 0, 1});
    TChartModel& M = V.Model();
    TChartSeries* A = M.AddSeries(TChartOrder::Arrival);
    A->Color = QColor(240, 70, 28);
    FillNoisy(*A, false, 11);
    TChartSeries* B = M.AddSeries(TChartOrder::Arrival);
    B->Color = QColor(33, 98, 146);
    B->PointsVisible = false;
    Scatter(*B, 12, 10000, 0.2, 0.7);  // enough to be shared out over the threads
    TChartSeries* C = M.AddSeries(TChartOrder::RisingX);
    C->Color = QColor(21, 136, 15);
    C->SetYAxis(1);
    M.YAxes[1].Transform = RangeOntoUnit(0, 2);
    FillNoisy(*C, true, 13);
    TChartSeries* D = M.AddSeries(TChartOrder::Arrival);
    D->Color = QColor(128, 0, 255, 128);
    D->PointSize = 3;
    Scatter(*D, 14, 800, 0.4, 0.9);
    TChartSeries* E = M.AddSeries(TChartOrder::Arrival);
    E->Color = QColor(255, 204, 5);
    E->LineVisible = false;
    Scatter(*E, 15, 2000, 0.0, 1.0);
    M.AddSeries(TChartOrder::Arrival)->Color = QColor(0, 0, 64);  // empty until later
  });
  struct TStep {
    const char* Name;
    std::function<void(TChartView&)> Change;
  };
  const std::vector<TStep> Steps{
      {"full view", [](TChartView&) {}},
      {"zoomed",
       [](TChartView& V) {
         V.SetViewExtent({7.3, 9.1, 0.3, 0.62});
       }},
      {"points added to a middle curve", [&](TChartView& V) { Scatter(V.Model().Series(1), 21, 500, 0.1, 0.8); }},
      // Enough at once to be mapped to pixels in pieces by several threads.
      {"a long run of points", [&](TChartView& V) { Scatter(V.Model().Series(1), 32, 140000, 0.2, 0.5); }},
      {"points added to every curve, some not finite",
       [&](TChartView& V) {
         TChartModel& M = V.Model();
         Scatter(M.Series(0), 22, 300, 0.3, 0.5);
         M.Series(0).Add(NAN, 0.5);
         Scatter(M.Series(0), 23, 300, 0.5, 0.6);
         M.Series(2).Add(20.5, 0.4);
         Scatter(M.Series(3), 24, 200, 0.0, 1.0);
         M.Series(4).Add(8, INFINITY);
         Scatter(M.Series(4), 25, 100, 0.3, 0.5);
       }},
      // On top of the others, so that each of its segments shows.
      {"a curve gets its first point", [](TChartView& V) { V.Model().Series(5).Add(7.6, 0.40); }},
      {"and a second one", [](TChartView& V) { V.Model().Series(5).Add(8.8, 0.58); }},
      {"and more", [&](TChartView& V) { Scatter(V.Model().Series(5), 26, 400, 0.35, 0.55); }},
      {"new colour", [](TChartView& V) { V.Model().Series(0).Color = QColor(0, 128, 255); }},
      {"panned",
       [](TChartView& V) {
         V.SetViewExtent({6.8, 8.6, 0.35, 0.67});
       }},
      {"new axis range", [](TChartView& V) { V.Model().YAxes[1].Transform = RangeOntoUnit(-0.5, 1.5); }},
      {"oldest points dropped", [](TChartView& V) { V.Model().Series(0).DeleteFront(2000); }},
      {"curve hidden, points added",
       [&](TChartView& V) {
         V.Model().Series(1).Active = false;
         Scatter(V.Model().Series(1), 27, 200, 0.4, 0.6);
       }},
      {"curve shown again", [](TChartView& V) { V.Model().Series(1).Active = true; }},
      {"cleared and refilled",
       [&](TChartView& V) {
         V.Model().Series(3).Clear();
         Scatter(V.Model().Series(3), 28, 100, 0.4, 0.5);
       }},
      {"thick line",
       [](TChartView& V) {
         V.Model().Series(4).LineVisible = true;
         V.Model().Series(4).LineWidth = 3;
       }},
      {"points added to the thick line", [&](TChartView& V) { Scatter(V.Model().Series(4), 31, 60, 0.3, 0.7); }},
      {"thick translucent line", [](TChartView& V) { V.Model().Series(3).LineWidth = 2; }},
      {"thin again, points added",
       [&](TChartView& V) {
         V.Model().Series(3).LineWidth = 1;
         V.Model().Series(4).LineWidth = 1;
         Scatter(V.Model().Series(4), 29, 100, 0.2, 0.9);
       }},
      {"resized", [](TChartView& V) { V.resize(300, 250); }},
      // More than 64 blocks of 32 pixels across: the full blocks of a row
      // no longer fit one 64-bit mask.
      {"wider than 2048 pixels", [](TChartView& V) { V.resize(2300, 200); }},
      {"narrow again", [](TChartView& V) { V.resize(300, 250); }},
      {"full view again", [](TChartView& V) { V.ZoomFull(); }},
      {"points added in the full view", [&](TChartView& V) { Scatter(V.Model().Series(3), 30, 50, 0.0, 1.0); }},
  };
  for (const TStep& Step : Steps) {
    SCOPED_TRACE(Step.Name);
    T.Each(Step.Change);
    const QImage Fast = Picture(T.Reduced);
    ASSERT_TRUE(Fast == Picture(T.Plain));
    // Every curve still shows in the plot (the translucent one blended).
    if (Step.Name == std::string("full view")) {
      std::set<QRgb> Seen;
      for (int y = 0; y < Fast.height(); ++y)
        for (int x = 0; x < Fast.width(); ++x) Seen.insert(Fast.pixel(x, y));
      for (QColor C : {QColor(240, 70, 28), QColor(33, 98, 146), QColor(21, 136, 15), QColor(255, 204, 5)})
        EXPECT_TRUE(Seen.count(C.rgb())) << C.name().toStdString();
    }
  }
}

// A fresh paint takes the curves in batches of a bounded number of points,
// drawing one batch while mapping the next: long curves run over several
// batches, and a thick line waits for the thin ones above it. Crossing
// wavy lines (one in arrival order with its markers), a thick line and a
// cloud of markers, drawn afresh in the full view and zoomed: still the
// plain drawing, pixel for pixel.
TEST(ChartRendering, LongCurvesDrawnAfreshInBatchesAreThePlainDrawing) {
  struct TCurve {
    int Points;
    QColor Color;
    int LineWidth;
    bool Markers;
  };
  const TCurve Curves[] = {{300000, QColor(240, 70, 28), 1, true},
                           {2000, QColor(21, 136, 15), 3, false},
                           {400000, QColor(33, 98, 146), 1, false},
                           {150000, QColor(255, 204, 5), 0, true}};
  TwinViews T;
  T.Each([&](TChartView& V) {
    V.SetFullExtent({0, 20, 0, 1});
    std::mt19937 Gen(17);
    std::normal_distribution<double> Noise(0, 0.01);
    std::uniform_real_distribution<double> Cloud(0, 1);
    for (size_t K = 0; K < std::size(Curves); ++K) {
      const TCurve& C = Curves[K];
      TChartSeries* S = V.Model().AddSeries(TChartOrder::Arrival);
      S->Color = C.Color;
      S->LineWidth = C.LineWidth;
      S->LineVisible = C.LineWidth > 0;
      S->PointsVisible = C.Markers;
      for (int I = 0; I < C.Points; ++I) {
        const double F = double(I) / C.Points;
        if (K == 3)
          S->Add(8 + 4 * Cloud(Gen), 0.4 + 0.2 * Cloud(Gen));
        else
          S->Add(20 * F, 0.5 + 0.35 * std::sin(F * (5 + 4 * K) + K) + Noise(Gen));
      }
    }
  });
  for (const char* Step : {"full view", "zoomed"}) {
    SCOPED_TRACE(Step);
    if (Step == std::string("zoomed")) T.Each([](TChartView& V) { V.SetViewExtent({6.5, 13.5, 0.2, 0.8}); });
    const QImage Fast = Picture(T.Reduced);
    ASSERT_TRUE(Fast == Picture(T.Plain));
    std::set<QRgb> Seen;
    for (int y = 0; y < Fast.height(); ++y)
      for (int x = 0; x < Fast.width(); ++x) Seen.insert(Fast.pixel(x, y));
    for (const TCurve& C : Curves) EXPECT_TRUE(Seen.count(C.Color.rgb())) << C.Color.name().toStdString();
  }
}

// A long curve is mapped to pixels in pieces; the one segment of this
// curve joins its two halves, where the pieces meet.
TEST(ChartRendering, ALongCurveInPiecesKeepsTheSegmentWherePiecesMeet) {
  TwinViews T;
  T.Each([](TChartView& V) {
    V.SetFullExtent({0, 20, 0, 1});
    TChartSeries* S = V.Model().AddSeries(TChartOrder::Arrival);
    for (int i = 0; i < 140000; ++i) S->Add(i < 70000 ? 5 : 15, i < 70000 ? 0.3 : 0.7);
  });
  const QImage Fast = Picture(T.Reduced);
  EXPECT_TRUE(Fast == Picture(T.Plain));
  const QRect Plot = T.Reduced.PlotRect();
  int Red = 0;  // the joining line crosses the middle column of the plot
  for (int Y = Plot.top(); Y <= Plot.bottom(); ++Y) Red += QColor(Fast.pixel(Plot.center().x(), Y)) == QColor(Qt::red);
  EXPECT_EQ(Red, 1);
}

TEST(ChartRendering, NonFinitePointsBreakTheLineAndDrawNothing) {
  for (TChartOrder Order : {TChartOrder::RisingX, TChartOrder::Arrival}) {
    TChartView WithGaps, Split;
    for (TChartView* V : {&WithGaps, &Split}) {
      V->resize(300, 200);
      V->SetFullExtent({0, 10, 0, 1});
    }
    TChartSeries* S = WithGaps.Model().AddSeries(Order);
    const double Inf = INFINITY;
    const double Pts[][2] = {{1, 0.2},   {2, 0.8}, {3, NAN}, {4, 0.3},   {5, 0.9}, {6, Inf},
                             {Inf, 0.5}, {7, 0.1}, {8, 0.6}, {NAN, 0.4}, {9, -Inf}};
    for (const auto& P : Pts) S->Add(P[0], P[1]);
    if (Order == TChartOrder::RisingX) {
      EXPECT_FALSE(S->Sorted());
    }
    for (auto Piece : {std::vector<int>{0, 1}, std::vector<int>{3, 4}, std::vector<int>{7, 8}}) {
      TChartSeries* P = Split.Model().AddSeries(Order);
      for (int i : Piece) P->Add(Pts[i][0], Pts[i][1]);
    }
    EXPECT_EQ(Picture(WithGaps), Picture(Split));
  }
}

// Values far beyond the plot leave it along their true direction.
TEST(ChartRendering, HugeValuesDrawTheVisiblePartOfTheirLines) {
  for (TChartOrder Order : {TChartOrder::RisingX, TChartOrder::Arrival}) {
    TChartView Spike, Reference;
    for (TChartView* V : {&Spike, &Reference}) {
      V->resize(300, 200);
      V->SetFullExtent({0, 20, 0, 1});
    }
    TChartSeries* S = Spike.Model().AddSeries(Order);
    S->PointsVisible = false;
    for (auto [X, Y] : {std::pair{4.0, 0.5}, {10.0, 1e12}, {16.0, 0.5}, {17.0, -1e300}}) S->Add(X, Y);
    // The same visible streaks: straight up at 4, straight down through the plot at 16.
    for (auto Piece : {std::vector<std::pair<double, double>>{{4, 0.5}, {4, 2}},
                       std::vector<std::pair<double, double>>{{16, 2}, {16, -1}}}) {
      TChartSeries* R = Reference.Model().AddSeries(Order);
      R->PointsVisible = false;
      for (auto [X, Y] : Piece) R->Add(X, Y);
    }
    EXPECT_EQ(Picture(Spike), Picture(Reference));
  }
}

// A long scribble is drawn in slices by several threads; the same segments
// in small pieces are drawn by one. The pictures must match.
TEST(ChartRendering, LinesDrawnInBandsMatchLinesDrawnWhole) {
  TChartView Whole, Pieces;
  for (TChartView* V : {&Whole, &Pieces}) {
    V->resize(420, 300);
    V->SetFullExtent({0, 1, 0, 1});
  }
  std::mt19937 Gen(3);
  std::uniform_real_distribution<double> Any(-0.1, 1.1);
  std::vector<std::pair<double, double>> Pts(20000);
  for (auto& P : Pts) P = {Any(Gen), Any(Gen)};
  TChartSeries* W = Whole.Model().AddSeries(TChartOrder::Arrival);
  for (auto [X, Y] : Pts) W->Add(X, Y);
  for (size_t Start = 0; Start + 1 < Pts.size(); Start += 1000) {
    TChartSeries* P = Pieces.Model().AddSeries(TChartOrder::Arrival);
    for (size_t i = Start; i <= std::min(Start + 1000, Pts.size() - 1); ++i) P->Add(Pts[i].first, Pts[i].second);
  }
  EXPECT_EQ(Picture(Whole), Picture(Pieces));
}

// The one-pixel line by its definition: walk the major axis upwards, the
// minor coordinate in 32.32 fixed point rounded half up, every pixel checked
// against the layer. No clipping arithmetic, so it stands for what any
// cutting into slices must reproduce.
QImage PlainSegments(int W, int H, const std::vector<TChartSegment>& Segs, const std::vector<QRect>& Fill, QRgb Pixel) {
  QImage Img(W, H, QImage::Format_ARGB32_Premultiplied);
  Img.fill(Qt::transparent);
  for (const QRect& R : Fill)
    for (int Y = std::max(R.top(), 0); Y <= std::min(R.bottom(), H - 1); ++Y)
      for (int X = std::max(R.left(), 0); X <= std::min(R.right(), W - 1); ++X)
        reinterpret_cast<QRgb*>(Img.scanLine(Y))[X] = Pixel;
  for (const TChartSegment& S : Segs) {
    const bool XMajor = std::abs(S.X1 - S.X0) >= std::abs(S.Y1 - S.Y0);
    int U0 = XMajor ? S.X0 : S.Y0, U1 = XMajor ? S.X1 : S.Y1, V0 = XMajor ? S.Y0 : S.X0, V1 = XMajor ? S.Y1 : S.X1;
    if (U0 > U1) {
      std::swap(U0, U1);
      std::swap(V0, V1);
    }
    const int64_t DU = U1 - U0, DV = V1 - V0;
    const int64_t Slope = DU == 0 ? 0 : DV * (int64_t(1) << 32) / DU;
    for (int64_t U = U0; U <= U1; ++U) {
      const int64_t V = ((int64_t(V0) << 32) + (int64_t(1) << 31) + Slope * (U - U0)) >> 32;
      const int64_t X = XMajor ? U : V, Y = XMajor ? V : U;
      if (X >= 0 && X < W && Y >= 0 && Y < H) reinterpret_cast<QRgb*>(Img.scanLine(static_cast<int>(Y)))[X] = Pixel;
    }
  }
  return Img;
}

QImage SegmentsInSlices(int W, int H, const std::vector<TChartSegment>& Segs, const std::vector<QRect>& Fill,
                        QRgb Pixel, int Slices) {
  QImage Img(W, H, QImage::Format_ARGB32_Premultiplied);
  Img.fill(Qt::transparent);
  RasterChartSegments(Img, Segs, Fill, Pixel, Slices);
  return Img;
}

// Lines cut into column strips (wide ones) and row bands (tall ones), each
// slice drawn on its own: whatever the number of slices, every pixel of the
// plain walk and nothing else.
TEST(ChartRendering, LinesInAnyNumberOfSlicesMatchThePlainWalk) {
  constexpr int W = 301, H = 203;
  constexpr int Far = 1 << 18;  // as far outside as the renderer hands on
  const QRgb Pixel = qRgb(33, 98, 146);
  const std::vector<int> SliceCounts{1, 2, 3, 4, 7, 16, 64, 100};
  // Slice borders for the counts above, where lines lie along, end on or cross them.
  std::vector<int> Rows, Columns;
  for (int N : SliceCounts)
    for (int I = 1; I < N; ++I) {
      Rows.push_back(H * I / N);
      Columns.push_back(W * I / N);
    }
  struct Case {
    const char* Name;
    std::vector<TChartSegment> Segs;
    std::vector<QRect> Fill;  // point markers
  };
  std::vector<Case> Cases;
  {
    Case C{"along, onto and across slice borders", {}, {}};
    for (int B : Rows) {
      C.Segs.push_back({-5, B, W + 5, B});            // on the first row of a band
      C.Segs.push_back({3, B - 1, W - 3, B - 1});     // on the last row of the one above
      C.Segs.push_back({10 + B, B - 30, 10 + B, B});  // upright, ending on the border
      C.Segs.push_back({40 + B, B, 80 + B, B - 1});   // one row up across it
      C.Segs.push_back({90, B - 1, 92, B});           // short steep step over it
      C.Fill.push_back(QRect(120, B - 2, 5, 5));      // markers across it
      C.Fill.push_back(QRect(130, B, 3, 3));
      C.Fill.push_back(QRect(140, B - 3, 3, 3));
    }
    C.Fill.push_back(QRect(-2, -2, 5, 5));  // markers over the edges
    C.Fill.push_back(QRect(W - 3, H - 1, 9, 9));
    for (int B : Columns) {
      C.Segs.push_back({B, -5, B, H + 5});                    // on the first column of a strip
      C.Segs.push_back({B - 1, 3, B - 1, H - 3});             // on the last column of the one left of it
      C.Segs.push_back({B - 30, 10 + B / 2, B, 10 + B / 2});  // level, ending on the border
      C.Segs.push_back({B, 20 + B / 3, B + 25, 21 + B / 3});  // starting on it
      C.Segs.push_back({B - 1, 150, B, 152});                 // short steep step over it
      C.Segs.push_back({B - 40, 120, B + 40, 100});           // across it
    }
    Cases.push_back(C);
  }
  Cases.push_back({"vertical and single pixels",
                   {{0, -10, 0, H + 10},
                    {W - 1, 0, W - 1, H - 1},
                    {150, 5, 150, 5},
                    {W, 5, W, 90},
                    {-1, 0, -1, H - 1},
                    {20, H - 1, 20, H - 1},
                    {7, 0, 7, 0}},
                   {}});
  Cases.push_back({"nearly flat and nearly upright lines from far outside",
                   {{-Far, 40, W + Far, 41},
                    {-Far, 100, W + Far, 99},
                    {-Far, -1, Far, H},
                    {W + Far, Rows[0] - 1, -Far, Rows[0] + 1},
                    {Columns[0], -Far, Columns[0] + 1, H + Far},
                    {40, -Far, 41, H + Far},
                    {200, H + Far, 199, -Far},
                    {-Far, -Far, W + Far, H + Far},
                    {-Far, H / 2, W / 2, H / 2 + 1}},
                   {}});
  Cases.push_back({"wholly outside",
                   {{-Far, -5, W + Far, -5}, {-50, -50, -1, H + 50}, {W, 0, W + Far, H}},
                   {QRect(-10, 5, 5, 5), QRect(5, H, 5, 5)}});
  {
    Case C{"random scribble over the edges", {}, {}};
    std::mt19937 Gen(5);
    std::uniform_int_distribution<int> X(-40, W + 40), Y(-40, H + 40);
    for (int i = 0; i < 3000; ++i) {
      C.Segs.push_back({X(Gen), Y(Gen), X(Gen), Y(Gen)});
      C.Fill.push_back(QRect(X(Gen) - 2, Y(Gen) - 2, 5, 5));
    }
    Cases.push_back(C);
  }
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const QImage Plain = PlainSegments(W, H, C.Segs, C.Fill, Pixel);
    for (int Slices : SliceCounts) {
      SCOPED_TRACE(Slices);
      EXPECT_EQ(SegmentsInSlices(W, H, C.Segs, C.Fill, Pixel, Slices), Plain);
    }
  }
}

// Two threads drawing at once (the workers are shared) each get their own
// whole picture.
TEST(ChartRendering, LinesDrawnFromTwoThreadsAtOnce) {
  constexpr int W = 400, H = 300;
  std::mt19937 Gen(6);
  std::uniform_int_distribution<int> X(0, W - 1), Y(0, H - 1);
  std::vector<TChartSegment> Segs(4000);
  for (TChartSegment& S : Segs) S = {X(Gen), Y(Gen), X(Gen), Y(Gen)};
  const QImage Expected = PlainSegments(W, H, Segs, {}, qRgb(1, 2, 3));
  QImage Got[2];
  std::vector<std::thread> Threads;
  for (int T = 0; T < 2; ++T)
    Threads.emplace_back([&, T] {
      for (int Round = 0; Round < 5; ++Round) Got[T] = SegmentsInSlices(W, H, Segs, {}, qRgb(1, 2, 3), 8);
    });
  for (std::thread& T : Threads) T.join();
  EXPECT_EQ(Got[0], Expected);
  EXPECT_EQ(Got[1], Expected);
}

TEST(ChartRendering, GridStackedAxesAndTrimming) {
  TChartView V;
  V.resize(400, 300);
  V.SetFullExtent({0, 20, 0, 1});
  TFixedIntervalChartSource XS, YS;
  XS.SetDefaultExtentMax(20);
  YS.SetDefaultExtentMax(1);
  V.Model().XAxis.MarkSource = &XS;
  V.Model().YAxes[0].MarkSource = &YS;
  const QRect Plot = V.PlotRect();
  const QImage Img = Picture(V);
  const TChartMapping M{V.ViewExtent(), Plot};
  const QColor Grid(0x80, 0x80, 0x80);
  // X marks at 4 and 8, Y marks at 0.4: grid lines away from the crossings.
  EXPECT_EQ(Img.pixelColor(static_cast<int>(std::lround(M.XToPixel(8))), Plot.top() + 10), Grid);
  EXPECT_EQ(Img.pixelColor(Plot.left() + 10, static_cast<int>(std::lround(M.YToPixel(0.4)))), Grid);
  EXPECT_EQ(Img.pixelColor(static_cast<int>(std::lround(M.XToPixel(6))), Plot.top() + 10), QColor(Qt::white));
  // Y axes 2 and 3 on the left, 4 on the right, each with its marks: the plot shrinks.
  TFixedIntervalChartSource More[3];
  for (int i = 1; i <= 3; ++i) {
    TChartAxis& A = V.Model().YAxes[i];
    A.Visible = true;
    A.Left = i != 3;
    A.MarkSource = &More[i - 1];
  }
  const QRect Three = V.PlotRect();
  EXPECT_GT(Three.left(), Plot.left());
  EXPECT_LT(Three.right(), Plot.right());
  V.Model().YAxes[2].Visible = false;
  const QRect Two = V.PlotRect();
  EXPECT_LT(Two.left(), Three.left());
  EXPECT_EQ(Two.right(), Three.right());
  V.Model().YAxes[1].Title = "Druck";
  V.Model().YAxes[1].TitleVisible = true;
  EXPECT_GT(V.PlotRect().left(), Two.left());

  // Front trimming keeps the newest points in order.
  TChartSeries S;
  for (int i = 0; i < 100; ++i) S.Add(i, -i);
  S.DeleteFront(30);
  ASSERT_EQ(S.Count(), 70u);
  EXPECT_EQ(S.X(0), 30);
  S.DeleteFront(40);
  S.Add(100, -100);
  ASSERT_EQ(S.Count(), 31u);
  EXPECT_EQ(S.X(0), 70);
  EXPECT_EQ(S.Y(30), -100);
  EXPECT_TRUE(S.Sorted());
  S.DeleteFront(1000);
  EXPECT_EQ(S.Count(), 0u);
  // A series moved to an axis that does not exist is drawn against axis 1.
  S.SetYAxis(4);
  EXPECT_EQ(S.YAxis(), 4);
  S.SetYAxis(9);
  EXPECT_EQ(S.YAxis(), 0);
}

}  // namespace

// The XY chart as drawn: the default look, ten curves, six axes on both
// sides with titles, and a zoomed view. With LUMATRA_SHOTS naming a folder
// the pictures are kept there for a person to look at.
#include <QImage>
#include <cmath>
#include <random>
#include <set>

#include "instruments/xychart_fixture.h"

namespace {

using XYChartPictures = XYChartEnv;

// The colours ($BBGGRR) found inside Area of Image.
std::set<TColor> ColoursIn(const QImage& Image, const QRect& Area) {
  std::set<TColor> Found;
  for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
    for (int X = Area.left(); X <= Area.right(); ++X) Found.insert(PixelColor(Image, X, Y));
  return Found;
}

// A closed figure per curve, each a little apart from the others.
void Figures(TLXXYChart* C, int Curves, double XSpan, double YSpan) {
  for (int N = 0; N < Curves; ++N)
    for (int I = 0; I <= 200; ++I) {
      const double T = I * 2 * M_PI / 200;
      const double R = 0.15 + 0.03 * N;
      C->Series[size_t(N)]->Add(XSpan * (0.5 + R * std::cos(T + N)), YSpan * (0.5 + R * std::sin(2 * T + N)));
    }
}

TLXXYChart* Shown(TLXXYChart* C, int W, int H) {
  C->resize(W, H);
  C->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(C->window()));
  return C;
}

TEST_F(XYChartPictures, ADefaultChartWithOneCurve) {
  TLXXYChart* C = Shown(NewChart(), 400, 300);
  Figures(C, 1, 20, 10);
  EXPECT_TRUE(C->Chart->isVisible());
  const QImage Img = C->Chart->grab().toImage();
  const std::set<TColor> Plot = ColoursIn(Img, C->Chart->PlotRect());
  EXPECT_TRUE(Plot.count(0x1C46F0)) << "the curve";
  EXPECT_TRUE(Plot.count(0x808080)) << "the grid";
  EXPECT_TRUE(Plot.count(0xFFFFFF)) << "the plot's back";
  EXPECT_EQ(PixelColor(Img, 1, 1), 0xF0F0F0u);
  Shot(C, QStringLiteral("xychart_default"));
}

TEST_F(XYChartPictures, TenCurvesInTheirColours) {
  TLXXYChart* C = Shown(NewChart(), 500, 400);
  C->SetCurveQty(10);
  Figures(C, 10, 20, 10);
  const std::set<TColor> Plot = ColoursIn(C->Chart->grab().toImage(), C->Chart->PlotRect());
  for (int N = 1; N <= 10; ++N) {
    EXPECT_TRUE(Plot.count(Indexed(C, &TLXXYChart::GetCurveColor, N))) << N;
  }
  // Without lines only the points remain: fewer pixels of each colour.
  C->SetLineVisible(false);
  const std::set<TColor> Points = ColoursIn(C->Chart->grab().toImage(), C->Chart->PlotRect());
  EXPECT_TRUE(Points.count(0xFFFF00));
  Shot(C, QStringLiteral("xychart_ten_curves"));
}

TEST_F(XYChartPictures, SixAxesLeftAndRightWithTitles) {
  TLXXYChart* C = Shown(NewChart(), 800, 450);
  const QRect OneAxis = C->Chart->PlotRect();
  C->SetDenom("Kennfeld");
  C->SetUnit("bar");
  C->SetShowName(true);
  C->SetShowUnit(true);
  C->SetCurveQty(6);
  C->SetAxisQty(6);
  C->SetXAxisTitle("Drehzahl [1/min]");
  C->SetShowXAchsLabel(true);
  C->SetScaleXMax(6000);
  const TColor Colours[6] = {0x1C46F0, 0x926221, 0x0F8815, 0x4E34A7, 0x0580A0, 0x000040};
  for (int N = 1; N <= 6; ++N) {
    IndexedPropertyIndex = uint32_t(N);
    C->SetAxisTitel("Achse " + std::to_string(N));
    C->SetAxisShowLabel(true);
    C->SetAxisLeft(N % 2 == 1);
    C->SetAxisYMax(N * 25);
    C->SetAxisColor(Colours[N - 1]);
    C->SetCurveAxis(N);
  }
  for (int N = 0; N < 6; ++N)
    for (int I = 0; I <= 200; ++I)  // each curve in its own axis's units
      C->Series[size_t(N)]->Add(6000 * (0.05 + 0.9 * I / 200),
                                (N + 1) * 25 * (0.2 + 0.1 * N + 0.15 * std::sin(I * 0.05 + N)));
  const QRect Plot = C->Chart->PlotRect();
  EXPECT_GT(Plot.left(), OneAxis.left() + 100) << "three axes with titles on the left";
  EXPECT_LT(Plot.right(), OneAxis.right() - 100) << "three on the right";
  const QImage Img = C->Chart->grab().toImage();
  // Each axis line stands in its own colour beside the plot.
  const std::set<TColor> Left = ColoursIn(Img, QRect(0, Plot.top(), Plot.left(), Plot.height()));
  const std::set<TColor> Right =
      ColoursIn(Img, QRect(Plot.right() + 1, Plot.top(), Img.width() - Plot.right() - 1, Plot.height()));
  for (int N = 1; N <= 6; ++N) EXPECT_TRUE((N % 2 ? Left : Right).count(Colours[N - 1])) << N;
  Shot(C, QStringLiteral("xychart_six_axes"));
}

// Points in arrival order with random X: the view draws fewer of them, and
// the picture stays the same pixel for pixel, lines on or off, zoomed or not.
TEST_F(XYChartPictures, ReducedDrawingOfRandomXIsExact) {
  TLXXYChart* C = Shown(NewChart(), 500, 400);
  C->SetCurveQty(2);
  IndexedPropertyIndex = 2;
  C->SetCurveStrength(3);
  std::mt19937 Gen(5);
  std::uniform_real_distribution<double> X(0, 20), Noise(-0.5, 0.5);
  for (int I = 0; I < 20000; ++I) {
    const double Xi = X(Gen);
    C->Series[0]->Add(Xi, 5 + 0.2 * Xi + Noise(Gen));
    C->Series[1]->Add(Xi / 2 + 5, 3 + Noise(Gen) * 4);
  }
  for (bool Lines : {true, false})
    for (bool Zoomed : {false, true}) {
      SCOPED_TRACE(std::string(Lines ? "lines" : "points") + (Zoomed ? ", zoomed" : ""));
      C->SetLineVisible(Lines);
      if (Zoomed)
        C->Chart->SetViewExtent({6, 9, 0.4, 0.7});
      else
        C->Chart->ZoomFull();
      C->Chart->SetReduction(true);
      const QImage Reduced = C->Chart->grab().toImage();
      C->Chart->SetReduction(false);
      const QImage Plain = C->Chart->grab().toImage();
      EXPECT_TRUE(Reduced == Plain);
    }
}

// An X range of any width the file accepts shows its figure and five
// intervals of grid, however far below a pixel scale a double holds it is.
TEST_F(XYChartPictures, ANarrowXRangeShowsItsCurveAndGrid) {
  for (const double Span : {20.0, 1e-20, 1e-310}) {
    SCOPED_TRACE(Span);
    TLXXYChart* C = Shown(NewChart(), 400, 300);
    C->SetScaleXMax(Span);
    Figures(C, 1, Span, 10);
    const QImage Img = C->Chart->grab().toImage();
    const QRect Plot = C->Chart->PlotRect();
    EXPECT_TRUE(ColoursIn(Img, Plot).count(0x1C46F0)) << "the curve";
    // Along a row above the figure: the grid lines inside the plot's frame.
    int Lines = 0;
    for (int X = Plot.left() + 1; X < Plot.right(); ++X) Lines += PixelColor(Img, X, Plot.top() + 3) == 0x808080u;
    EXPECT_EQ(Lines, 4);
    C->Free();
  }
}

TEST_F(XYChartPictures, AZoomedView) {
  TLXXYChart* C = Shown(NewChart(), 400, 300);
  C->SetCurveQty(3);
  Figures(C, 3, 20, 10);
  IndexedPropertyIndex = 0;
  C->SetDecimals(1);
  const QImage Full = C->Chart->grab().toImage();
  C->Chart->SetViewExtent({8, 12, 0.4, 0.6});
  const QImage Zoomed = C->Chart->grab().toImage();
  EXPECT_NE(Full, Zoomed);
  EXPECT_TRUE(ColoursIn(Zoomed, C->Chart->PlotRect()).count(0x1C46F0));
  Shot(C, QStringLiteral("xychart_zoomed"));
}

}  // namespace

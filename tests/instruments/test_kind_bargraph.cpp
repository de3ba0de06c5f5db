// The bargraph: its painted bar read back pixel by pixel, the mouse on the
// offscreen widget, sending over a real TCP port, layout and file keys.
#include <QTest>
#include <chrono>
#include <limits>
#include <sstream>

#include "instruments/kind_net_fixture.h"
#include "instruments/kinds/bargraph/uLXBargraph.h"
#include "instruments/kinds_fixture.h"
#include "instruments/watchdog.h"

namespace {

constexpr TColor kBack = 0x303030;
constexpr TColor kLight = 0x00C0FF;
constexpr TColor kDark = 0xE0E0E0;

// A bare bar at the size given, with distinct colours and no effects.
struct BareBar {
  explicit BareBar(int W, int H, bool Vert = true) : Bar(nullptr) {
    Bar.resize(W, H);
    Bar.IsVert = Vert;
    Bar.ClearanceX = Bar.ClearanceY = 5;
    Bar.StepClearance = 2;
    Bar.StepQty = 10;
    Bar.ScaleBckGndColor = kBack;
    Bar.LightColor = kLight;
    Bar.DarkColor = kDark;
  }
  QImage Paint() { return Bar.Render(); }
  TBargraph Bar;
};

// Runs of a colour other than the background along one column (vertical)
// or row (horizontal): first pixel and length of each.
std::vector<std::pair<int, int>> Runs(const QImage& Img, bool Vert, int At, TColor Back) {
  std::vector<std::pair<int, int>> R;
  const int N = Vert ? Img.height() : Img.width();
  int Start = -1;
  for (int I = 0; I <= N; ++I) {
    const bool In = I < N && PixelColor(Img, Vert ? At : I, Vert ? I : At) != Back;
    if (In && Start < 0) Start = I;
    if (!In && Start >= 0) {
      R.emplace_back(Start, I - Start);
      Start = -1;
    }
  }
  return R;
}

int LitSteps(const QImage& Img, bool Vert, int At) {
  int N = 0;
  for (const auto& [Start, Len] : Runs(Img, Vert, At, kBack))
    if (PixelColor(Img, Vert ? At : Start, Vert ? Start : At) == kLight) ++N;
  return N;
}

TEST(BargraphPaint, StepsShareTheRegionAndTheFirstOnesTakeTheRest) {
  BareBar B(50, 100);
  const QImage Img = B.Paint();
  EXPECT_EQ(B.Bar.StepSize, 7);
  EXPECT_EQ(B.Bar.RegionStart, 5);
  EXPECT_EQ(B.Bar.RegionEnd, 95);
  const auto R = Runs(Img, true, 25, kBack);
  ASSERT_EQ(R.size(), 10u);
  const int Starts[] = {5, 15, 25, 34, 43, 52, 61, 70, 79, 88};
  for (size_t I = 0; I < R.size(); ++I) {
    EXPECT_EQ(R[I].first, Starts[I]) << I;
    EXPECT_EQ(R[I].second, I < 2 ? 8 : 7) << I;
  }
  EXPECT_EQ(R.back().first + R.back().second - 1, 94);
  // Across the bar the steps leave the side clearance.
  EXPECT_EQ(Runs(Img, false, 46, kBack), (std::vector<std::pair<int, int>>{{5, 40}}));
  // Horizontal: the same from the left.
  BareBar H(100, 50, false);
  const auto RH = Runs(H.Paint(), false, 25, kBack);
  ASSERT_EQ(RH.size(), 10u);
  EXPECT_EQ(RH[3].first, 34);
}

TEST(BargraphPaint, LitStepsRoundHalfToEven) {
  struct Row {
    int Qty;
    double Position;
    int Lit;
  };
  const Row Rows[] = {{4, 0.125, 0}, {4, 0.375, 2}, {4, 0.625, 2},  {10, 0.5, 5},
                      {10, 1.0, 10}, {10, 0.0, 0},  {10, 0.95, 10}, {10, 0.85, 8}};
  for (bool Vert : {true, false}) {
    for (const Row& R : Rows) {
      SCOPED_TRACE(testing::Message() << R.Qty << " steps at " << R.Position << (Vert ? " vertical" : " horizontal"));
      BareBar B(Vert ? 50 : 100, Vert ? 100 : 50, Vert);
      B.Bar.StepQty = R.Qty;
      B.Bar.SetPosition(R.Position);
      const QImage Img = B.Paint();
      EXPECT_EQ(LitSteps(Img, Vert, 25), R.Lit);
      // Lit steps grow from the bottom, or from the left.
      if (R.Lit > 0) {
        EXPECT_EQ(PixelColor(Img, Vert ? 25 : 6, Vert ? 93 : 25), kLight);
      }
    }
  }
}

TEST(BargraphPaint, PositionKeepsWithinTheBar) {
  BareBar B(50, 100);
  const double Rows[][2] = {{-3, 0},
                            {7, 1},
                            {0.25, 0.25},
                            {std::numeric_limits<double>::quiet_NaN(), 0},
                            {std::numeric_limits<double>::infinity(), 1},
                            {-std::numeric_limits<double>::infinity(), 0}};
  int Notified = 0;
  B.Bar.NotifyUpdate = [&] { ++Notified; };
  for (const auto& R : Rows) {
    B.Bar.SetPosition(R[0]);
    EXPECT_EQ(B.Bar.Position, R[1]) << R[0];
  }
  EXPECT_EQ(Notified, 6);
  B.Bar.SetPosition(0);
  EXPECT_EQ(Notified, 6) << "the same position again changes nothing";
  // No steps: only the background, and nothing divides by zero.
  B.Bar.StepQty = 0;
  EXPECT_EQ(Runs(B.Paint(), true, 25, kBack).size(), 0u);
}

TEST(BargraphPaint, HaloAroundTheLitSteps) {
  BareBar B(50, 100);
  B.Bar.EffectA = true;
  B.Bar.SetPosition(1.0);
  const QImage Img = B.Paint();
  const TColor Half = MixColor(kLight, kBack, 0.5), Fifth = MixColor(kLight, kBack, 0.2);
  struct Px {
    int X, Y;
    TColor Want;
    const char* What;
  };
  const Px Pixels[] = {
      {4, 8, Half, "left ring of the first step"},
      {3, 8, Fifth, "outer left ring"},
      {45, 8, Half, "right ring"},
      {46, 8, Fifth, "outer right ring"},
      {20, 13, Half, "gap row below the first step"},
      {20, 14, Half, "gap row above the second step"},
      {4, 14, Fifth, "corner of the second step"},
      {20, 95, Half, "end ring below the region"},
      {20, 96, Fifth, "outer end ring"},
      {4, 95, Fifth, "corner of the end ring"},
      {20, 8, kLight, "the step itself"},
      {2, 8, kBack, "beyond the halo"},
  };
  for (const Px& P : Pixels) EXPECT_EQ(PixelColor(Img, P.X, P.Y), P.Want) << P.What;
}

TEST(BargraphPaint, NoLitHaloWhenNothingIsLitAndNoRingsWithoutGap) {
  BareBar B(50, 100);
  B.Bar.EffectA = true;
  B.Bar.SetPosition(0);
  const QImage Empty = B.Paint();
  for (int Y = 0; Y < Empty.height(); ++Y)
    for (int X = 0; X < Empty.width(); ++X) {
      const TColor C = PixelColor(Empty, X, Y);
      ASSERT_TRUE(C == kBack || C == kDark) << X << "," << Y;
    }
  // Gap 0: the steps touch, no rings between them, both ends still ringed.
  B.Bar.StepClearance = 0;
  B.Bar.SetPosition(1);
  const QImage Full = B.Paint();
  for (int Y = 5; Y < 95; ++Y) ASSERT_EQ(PixelColor(Full, 20, Y), kLight) << Y;
  EXPECT_EQ(PixelColor(Full, 20, 4), MixColor(kLight, kBack, 0.5));
  EXPECT_EQ(PixelColor(Full, 20, 3), MixColor(kLight, kBack, 0.2));
  EXPECT_EQ(PixelColor(Full, 20, 95), MixColor(kLight, kBack, 0.5));
  EXPECT_EQ(PixelColor(Full, 20, 96), MixColor(kLight, kBack, 0.2));
  EXPECT_EQ(PixelColor(Full, 4, 50), MixColor(kLight, kBack, 0.5));
}

// ---- step counts far beyond the pixels

// A bar with the test colours and the geometry given.
struct BarShape {
  int W, H;
  bool Vert;
  int Clearance;  // both margins
  int Gap;
  double Position;
  bool Halos;  // around both regions
};

QImage DrawBar(const BarShape& S, int32_t Qty) {
  BareBar B(S.W, S.H, S.Vert);
  B.Bar.ClearanceX = B.Bar.ClearanceY = S.Clearance;
  B.Bar.StepClearance = S.Gap;
  B.Bar.StepQty = Qty;
  B.Bar.EffectA = B.Bar.EffectB = S.Halos;
  B.Bar.SetPosition(S.Position);
  return B.Paint().copy();
}

// The bar as one lit and one unlit block: Lit pixels of the region lit,
// from the bottom or from the left.
QImage PlainBar(const BarShape& S, int Lit) {
  QImage Img(S.W, S.H, QImage::Format_RGB32);
  const auto Rgb = [](TColor C) { return qRgb(int(C & 0xFF), int(C >> 8 & 0xFF), int(C >> 16 & 0xFF)); };
  Img.fill(Rgb(kBack));
  const int C = S.Clearance, Along = S.Vert ? S.H : S.W;
  for (int Y = C; Y < S.H - C; ++Y)
    for (int X = C; X < S.W - C; ++X) {
      const int At = S.Vert ? Along - 1 - Y : X;  // from the lit end
      Img.setPixel(X, Y, Rgb(At - C < Lit ? kLight : kDark));
    }
  return Img;
}

std::string FirstDifference(const QImage& Got, const QImage& Want) {
  for (int Y = 0; Y < Want.height(); ++Y)
    for (int X = 0; X < Want.width(); ++X)
      if (PixelColor(Got, X, Y) != PixelColor(Want, X, Y))
        return (std::ostringstream() << "(" << X << ", " << Y << "): " << std::hex << PixelColor(Got, X, Y)
                                     << " instead of " << PixelColor(Want, X, Y))
            .str();
  return {};
}

// FNV-1a over the pixels' colours, row by row.
uint64_t PictureHash(const QImage& Img) {
  uint64_t H = 14695981039346656037ull;
  for (int Y = 0; Y < Img.height(); ++Y)
    for (int X = 0; X < Img.width(); ++X) {
      const TColor C = PixelColor(Img, X, Y);
      for (int Byte = 0; Byte < 3; ++Byte) {
        H ^= C >> 8 * Byte & 0xFF;
        H *= 1099511628211ull;
      }
    }
  return H;
}

// Steps thinner than a pixel, and steps and gaps that do not fit the
// region, are drawn as the pixels they cover: the lit share of the region,
// rounded to whole pixels.
TEST(BargraphPaint, StepsThinnerThanAPixelFillTheirShare) {
  TWatchdog Guard("drawing bars of two thousand million steps", std::chrono::seconds(120));
  struct Row {
    BarShape Shape;
    int32_t Qty;
    int Lit;  // pixels of the region (90, or 290 in the 300 x 20 bar)
  };
  const Row Rows[] = {
      {{50, 100, true, 5, 0, 0.5, false}, 2000000000, 45},
      {{50, 100, true, 5, 0, 0.0, false}, 2000000000, 0},
      {{50, 100, true, 5, 0, 1.0, false}, 2000000000, 90},
      {{100, 50, false, 5, 0, 0.3, false}, 1000, 27},
      {{100, 50, false, 5, 0, 0.999, false}, 91, 90},
      {{50, 100, true, 5, 0, 0.25, false}, 2147483647, 23},
      {{50, 100, true, 5, 0, 1e-9, false}, 2000000000, 0},
      {{100, 50, false, 5, 0, 0.005, false}, 2000000000, 0},
      {{100, 50, false, 5, 0, 0.006, false}, 2000000000, 1},
      // Gaps of a pixel or more that leave the steps no room.
      {{300, 20, false, 5, 1, 0.0, false}, 1000, 0},
      {{300, 20, false, 5, 1, 0.37, false}, 1000, 107},
      {{50, 100, true, 5, 3, 0.5, false}, 40, 45},
      {{50, 100, true, 5, 2, 0.5, false}, 100, 45},
      {{50, 100, true, 5, 2147483647, 0.5, false}, 2147483647, 45},
      {{100, 50, false, 5, 2147483647, 0.3, false}, 2147483647, 27},
      {{50, 100, true, 5, 1, 0.75, false}, 2147483647, 67},
      // Room for the gaps but less than a pixel for each step.
      {{50, 100, true, 5, 2, 0.25, false}, 40, 22},
      {{100, 50, false, 5, 1, 0.8, false}, 60, 72},
      // No region at all.
      {{50, 100, true, 60, 2, 0.5, false}, 10, 0},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << R.Qty << " steps " << R.Shape.Gap << " apart at " << R.Shape.Position
                                    << (R.Shape.Vert ? " vertical" : " horizontal"));
    EXPECT_EQ(FirstDifference(DrawBar(R.Shape, R.Qty), PlainBar(R.Shape, R.Lit)), "");
  }
  // With the halos: the picture of one step per pixel with as many lit.
  for (bool Vert : {true, false}) {
    SCOPED_TRACE(Vert ? "vertical" : "horizontal");
    const BarShape Shape{Vert ? 50 : 100, Vert ? 100 : 50, Vert, 5, 0, 0.4, true};
    EXPECT_EQ(FirstDifference(DrawBar(Shape, 2000000000), DrawBar(Shape, 90)), "");
    for (int Gap : {1, 2, 3, 2147483647}) {
      BarShape Apart = Shape;
      Apart.Gap = Gap;
      EXPECT_EQ(FirstDifference(DrawBar(Apart, 2147483647), DrawBar(Shape, 90)), "") << Gap;
    }
  }
}

// Steps that do not advance, run backwards or lie far outside the bar: only
// those that touch the bitmap are drawn, and the picture is the one drawing
// every step gives (as hashes of those pictures). A huge count has the
// picture of the smaller count above it: the same step length and the same
// first longer steps, and enough steps that the halo has settled by the end
// of each region.
TEST(BargraphPaint, OnlyTheStepsThatShowAreDrawn) {
  TWatchdog Guard("drawing bars of two thousand million steps", std::chrono::seconds(120));
  struct Row {
    const char* Name;
    BarShape Shape;
    int32_t Qty;
    uint64_t Picture;
  };
  const Row Rows[] = {
      {"ten steps with a gap of 2", {50, 100, true, 5, 2, 0.5, true}, 10, 0x66c8363dfa95ca83},
      {"horizontal", {100, 50, false, 5, 2, 0.3, true}, 10, 0x3a5939f967d547a1},
      {"touching steps", {50, 100, true, 5, 0, 0.4, true}, 30, 0x3787b098a38571b5},
      {"a gap of 1 and one step per pixel", {50, 100, true, 5, 1, 0.5, true}, 45, 0x68db69af756a19a1},
      {"gaps longer than the steps", {50, 100, true, 5, 3, 0.5, true}, 20, 0x1c9db8ceaf4e8ab5},
      {"overlapping steps that stand still", {50, 100, true, 5, -1, 0.25, true}, 200, 0xed1fe45d88390b83},
      {"the same, huge count", {50, 100, true, 5, -1, 0.25, true}, 2000000000, 0xed1fe45d88390b83},
      {"overlapping, horizontal", {100, 50, false, 5, -1, 0.75, true}, 200, 0xf6d0e84e8e03c621},
      {"the same, huge count", {100, 50, false, 5, -1, 0.75, true}, 2000000000, 0xf6d0e84e8e03c621},
      {"steps running backwards", {50, 100, true, 5, -100, 0.5, true}, 300, 0x7dac9d73c442586d},
      {"the same, huge count", {50, 100, true, 5, -100, 0.5, true}, 2000000000, 0x7dac9d73c442586d},
      {"long overlapping steps, each a pixel or two on", {50, 100, true, 5, -40, 0.5, true}, 30, 0x068e54dd13955f47},
      {"horizontal", {100, 50, false, 5, -40, 0.3, true}, 30, 0xefb86c8ce318c7e9},
      {"overlapping steps in a bar thinner than its margins",
       {300, 4, false, 3, -300, 0.13, true},
       5,
       0x07d9e4e7b13b97b9},
      {"steps longer than the bar, each a pixel back", {50, 100, true, 5, -300, 0.0, true}, 300, 0x8282a552e9221ef3},
      {"the same, the extremes", {50, 100, true, 5, -2147483647 - 1, 0.0, true}, 2147483647, 0x8282a552e9221ef3},
      {"horizontal", {100, 50, false, 5, -300, 0.5, true}, 400, 0x0ff3eb43944a365d},
      {"the same, the extremes", {100, 50, false, 5, -2147483647 - 1, 0.5, true}, 2147483647, 0x0ff3eb43944a365d},
      {"margins past the middle", {50, 100, true, 60, 0, 0.5, true}, 30, 0x82f3a31f97b7fdbd},
      {"the same, huge count", {50, 100, true, 60, 0, 0.5, true}, 2000000000, 0x82f3a31f97b7fdbd},
      {"the region far beyond the bar", {50, 100, true, -5000, 0, 0.505, true}, 10000, 0xd8bc12a1a0f528fd},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << R.Name << ", " << R.Qty << " steps");
    EXPECT_EQ(PictureHash(DrawBar(R.Shape, R.Qty)), R.Picture);
  }
}

// ---------------------------------------------------------------- the kind

class Bargraph : public KindEnv {
 protected:
  // The one bargraph that the project text loads, or null.
  TLXBargraph* LoadOne(const std::string& Text) {
    if (!LoadProjectText(Text) || ElementsOf<TLXBargraph>().size() != 1) return nullptr;
    return ElementsOf<TLXBargraph>()[0];
  }
};

TLXBargraph* NewBargraph() { return static_cast<TLXBargraph*>(TLXBargraph::ElemCreate()); }

// Where a vertical bar's fraction F lies (the bar painted first).
QPoint AtFraction(TBargraph* Bar, double F) {
  Bar->Render();
  const int L = Bar->RegionEnd - Bar->RegionStart;
  return {Bar->width() / 2, Bar->RegionEnd - int(F * L + 0.5)};
}

TEST_F(Bargraph, DefaultsAndOrientation) {
  TLXBargraph* B = NewBargraph();
  EXPECT_EQ(B->size(), QSize(50, 100));
  EXPECT_EQ(B->Bar->geometry(), QRect(6, 6, 38, 88));
  EXPECT_EQ(B->Bar->Position, 0.5);
  EXPECT_EQ(B->Bar->Mode.load(), 2u);
  EXPECT_FALSE(B->CaptionLabel->isVisibleTo(B));
  B->SetOrientation(0);
  EXPECT_EQ(B->size(), QSize(100, 50));
  EXPECT_EQ(B->Bar->geometry(), QRect(6, 6, 88, 38));
  Shot(B, QStringLiteral("bargraph_horizontal"));
  B->SetOrientation(1);
  EXPECT_EQ(B->size(), QSize(50, 100));
  B->SetOrientation(1);
  EXPECT_EQ(B->size(), QSize(50, 100));
  Shot(B, QStringLiteral("bargraph_vertical"));
}

TEST_F(Bargraph, CaptionTexts) {
  struct Row {
    bool Name, Source;
    const char* Text;
  };
  const Row Rows[] = {{true, false, "N"}, {false, true, " =D"}, {true, true, "N =D"}, {false, false, ""}};
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Text);
    TLXBargraph* B = NewBargraph();
    B->SetDenom("N");
    B->SetSource("D");
    B->SetShowName(R.Name);
    B->SetShowSource(R.Source);
    const bool Shown = R.Name || R.Source;
    EXPECT_EQ(B->CaptionLabel->isVisibleTo(B), Shown);
    if (Shown) {
      EXPECT_EQ(B->CaptionLabel->text(), QString::fromLatin1(R.Text));
    }
    const int Line = GetTextHeight(B->CaptionLabel->font());
    EXPECT_EQ(B->CaptionHeight, Shown ? Line : 0);
    // One caption line, however many flags are on.
    EXPECT_EQ(B->height(), 100 + (Shown ? Line : 0));
    EXPECT_EQ(B->Bar->y(), Shown ? 6 + Line + 5 : 6);
    if (R.Name && R.Source) Shot(B, QStringLiteral("bargraph_caption"));
  }
}

TEST_F(Bargraph, ScaleLabels) {
  TLXBargraph* B = NewBargraph();
  B->SetUnit("%");
  B->SetShowUnit(true);
  B->SetShowMarks(true);
  EXPECT_EQ(B->MinLabel->text(), QStringLiteral("0%"));
  EXPECT_EQ(B->MaxLabel->text(), QStringLiteral("100%"));
  EXPECT_EQ(B->width(), 50 + B->LabelWidth);
  EXPECT_EQ(B->Bar->width(), 38);
  EXPECT_TRUE(B->MinLabel->isVisibleTo(B));
  EXPECT_TRUE(B->MaxLabel->isVisibleTo(B));
  EXPECT_GT(B->MinLabel->y(), B->MaxLabel->y());
  B->SetEffectB(true);
  Shot(B, QStringLiteral("bargraph_marks_effects"));
  // Too short for both labels: only the lower one.
  B->SetSizeY(40);
  EXPECT_TRUE(B->MinLabel->isVisibleTo(B));
  EXPECT_FALSE(B->MaxLabel->isVisibleTo(B));
  B->SetShowMarks(false);
  EXPECT_EQ(B->width(), 50);
  EXPECT_FALSE(B->MinLabel->isVisibleTo(B));
  UseSeparator(',');
  B->SetMinScale(-2.5);
  EXPECT_EQ(B->MinLabel->text(), QStringLiteral("-2,5%"));
  B->SetUnit("abcdefghijkl");
  EXPECT_EQ(B->Unit, "abcdefghij");
  // Horizontal: the labels go below the bar.
  TLXBargraph* H = NewBargraph();
  H->SetOrientation(0);
  H->SetShowMarks(true);
  EXPECT_EQ(H->height(), 50 + H->LabelHeight);
  EXPECT_EQ(H->MinLabel->pos(), QPoint(11, H->Bar->y() + H->Bar->height()));
  EXPECT_TRUE(H->MaxLabel->isVisibleTo(H));
  H->SetSizeX(40);
  EXPECT_FALSE(H->MaxLabel->isVisibleTo(H));
}

TEST_F(Bargraph, ValuesLightSteps) {
  TLXBargraph* B = NewBargraph();
  const double Rows[][2] = {{25, 0.25}, {35, 0.35}, {100, 1}, {250, 1}, {-5, 0}};
  for (const auto& R : Rows) {
    B->SetValue(R[0]);
    B->UpdateDisplay();
    EXPECT_EQ(B->Bar->Position, R[1]) << R[0];
  }
  // An empty scale: no finite fraction, the bar shows empty or full.
  B->SetMaxScale(0);
  const double Empty[][2] = {{0, 0}, {5, 1}, {-5, 0}};
  for (const auto& R : Empty) {
    B->SetValue(R[0]);
    B->UpdateDisplay();
    EXPECT_EQ(B->Bar->Position, R[1]) << R[0];
    B->Bar->Render();
  }
  // Mode out: received values do not move the bar.
  B->SetMaxScale(100);
  B->SetMode(1);
  B->SetValue(80);
  B->UpdateDisplay();
  EXPECT_EQ(B->Bar->Position, 0.0);
}

TEST_F(Bargraph, MouseDragsInWholeSteps) {
  TLXBargraph* B = NewBargraph();
  B->SetMode(0);
  QTest::mousePress(B->Bar, Qt::LeftButton, {}, AtFraction(B->Bar, 0.2));
  QTest::mouseRelease(B->Bar, Qt::LeftButton, {}, AtFraction(B->Bar, 0.2));
  EXPECT_EQ(B->Bar->Position, 0.5) << "mode in ignores the mouse";
  EXPECT_FALSE(B->Bar->Dragging);

  B->SetMode(2);
  QTest::mousePress(B->Bar, Qt::LeftButton, {}, AtFraction(B->Bar, 0.23));
  EXPECT_TRUE(B->Bar->Dragging);
  EXPECT_DOUBLE_EQ(B->Bar->Position, 0.2);
  QTest::mouseMove(B->Bar, AtFraction(B->Bar, 0.67));
  EXPECT_DOUBLE_EQ(B->Bar->Position, 0.7);
  // Sideways off the bar: the present value; back on it: the pointer.
  QTest::mouseMove(B->Bar, QPoint(-8, AtFraction(B->Bar, 0.67).y()));
  EXPECT_EQ(B->Bar->Position, 0.0);
  QTest::mouseMove(B->Bar, AtFraction(B->Bar, 0.9));
  EXPECT_DOUBLE_EQ(B->Bar->Position, 0.9);
  // Along the bar beyond its end: clamped to full.
  QTest::mouseMove(B->Bar, QPoint(10, -30));
  EXPECT_EQ(B->Bar->Position, 1.0);
  // A release beside the bar sends nothing and restores the value.
  QTest::mouseRelease(B->Bar, Qt::LeftButton, {}, QPoint(B->Bar->width() + 3, 20));
  EXPECT_EQ(B->Bar->Position, 0.0);
  EXPECT_FALSE(B->Bar->Dragging);
  EXPECT_TRUE(FlashesOn(B).empty());
  EXPECT_EQ(B->Value.load(), 0.0);
  // The right button starts no drag.
  QTest::mousePress(B->Bar, Qt::RightButton, {}, AtFraction(B->Bar, 0.5));
  EXPECT_FALSE(B->Bar->Dragging);
  EXPECT_EQ(B->Bar->Position, 0.0);
  QTest::mouseRelease(B->Bar, Qt::RightButton, {}, AtFraction(B->Bar, 0.5));
  // A bar shorter than its clearances: the mouse does nothing.
  B->SetClearanceY(60);
  B->Bar->Render();
  QTest::mousePress(B->Bar, Qt::LeftButton, {}, QPoint(10, 40));
  EXPECT_FALSE(B->Bar->Dragging);
  EXPECT_EQ(B->Bar->Position, 0.0);
  QTest::mouseRelease(B->Bar, Qt::LeftButton, {}, QPoint(10, 40));
}

TEST_F(Bargraph, ReleaseWithoutConnectionOrWithBadOutput) {
  TLXBargraph* B = NewBargraph();
  B->SetOutSource("#5");
  CompileAndInit();
  QTest::mousePress(B->Bar, Qt::LeftButton, {}, AtFraction(B->Bar, 0.3));
  QTest::mouseRelease(B->Bar, Qt::LeftButton, {}, AtFraction(B->Bar, 0.3));
  EXPECT_EQ(FlashesOn(B), std::vector<int>{2}) << "not connected: yellow";
  EXPECT_DOUBLE_EQ(B->Value.load(), 30.0);
  EXPECT_DOUBLE_EQ(B->Bar->Position, 0.3) << "the bar keeps the dragged position";
}

// Where fraction F of the step region lies, worked out from the bar's size
// and clearances alone, as a user who sees the bar would press.
QPoint FromGeometry(const TBargraph* Bar, double F) {
  if (Bar->IsVert) {
    const int L = Bar->height() - 2 * Bar->ClearanceY;
    return {Bar->width() / 2, Bar->height() - Bar->ClearanceY - int(F * L + 0.5)};
  }
  const int L = Bar->width() - 2 * Bar->ClearanceX;
  return {Bar->ClearanceX + int(F * L + 0.5), Bar->height() / 2};
}

// The Run page has just opened, or the bar has changed since its last paint:
// a press and release at 70 % still take 70, send it and flash (yellow, as
// nothing is connected).
TEST_F(Bargraph, APressBeforeAPaintTakesTheValueUnderThePointer) {
  struct Row {
    const char* What;
    void (*Change)(TLXBargraph*);  // after a paint; none: never painted
  };
  const Row Rows[] = {
      {"never painted", nullptr},
      {"resized", [](TLXBargraph* B) { B->SetSizeY(300); }},
      {"turned", [](TLXBargraph* B) { B->SetOrientation(0); }},
      {"clearance grown", [](TLXBargraph* B) { B->SetClearanceY(30); }},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.What);
    TLXBargraph* B = NewBargraph();
    B->SetMode(1);
    B->SetOutSource("#5");
    // Unlike the clearance along it, so that a turn moves the region.
    B->SetClearanceX(16);
    CompileAndInit();
    if (R.Change) {
      B->Bar->Render();
      R.Change(B);
    } else {
      ASSERT_TRUE(B->Bar->PaintBuffer.isNull()) << "painted already";
    }
    QTest::mousePress(B->Bar, Qt::LeftButton, {}, FromGeometry(B->Bar, 0.7));
    QTest::mouseRelease(B->Bar, Qt::LeftButton, {}, FromGeometry(B->Bar, 0.7));
    EXPECT_DOUBLE_EQ(B->Bar->Position, 0.7);
    EXPECT_DOUBLE_EQ(B->Value.load(), 70.0);
    EXPECT_EQ(FlashesOn(B), std::vector<int>{2});
  }
}

TEST_F(Bargraph, StepQtyBelowOneBecomesOne) {
  TLXBargraph* B = LoadOne("LXBarGraph\nstepQty 0\n");
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(B->Bar->StepQty, 1);
  B->grab();
  B->SetStepQty(-7);
  EXPECT_EQ(B->Bar->StepQty, 1);
  auto* C = static_cast<TLXBargraph*>(B->Clone());
  EXPECT_EQ(C->Bar->StepQty, 1);
  EXPECT_EQ(BargraphEditElement, C);
}

// A count far beyond the bar's pixels, or steps and gaps that do not fit
// it, from the file: kept as the file gives them, and the bar shows the lit
// share of its region.
TEST_F(Bargraph, AHugeStepCountIsKeptAndShowsItsShare) {
  TWatchdog Guard("a bargraph of two thousand million steps", std::chrono::seconds(120));
  struct Row {
    const char* Qty;
    const char* Gap;
  };
  const Row Rows[] = {{"2000000000", "0"}, {"2147483647", "2147483647"}, {"1000", "1"}};
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << R.Qty << " steps " << R.Gap << " apart");
    const std::string Section = std::string(
                                    "LXBarGraph\n"
                                    "disabled false\n"
                                    "denom \"\"\n"
                                    "inSource \"\"\n"
                                    "outSource \"\"\n"
                                    "unit \"\"\n"
                                    "showName false\n"
                                    "showSource false\n"
                                    "showUnit false\n"
                                    "mode in\n"
                                    "orientation vert\n"
                                    "showMarks false\n"
                                    "position x=10 y=20\n"
                                    "size x=50 y=100\n"
                                    "minScale 0\n"
                                    "maxScale 100\n"
                                    "stepQty ") +
                                R.Qty + "\nstepClearance " + R.Gap +
                                "\n"
                                "clearance x=5 y=5\n"
                                "effectA false\n"
                                "effectB false\n"
                                "bckGndColor $00A6A6A6\n"
                                "scaleBckGndColor $00303030\n"
                                "lightColor $0000C0FF\n"
                                "darkColor $00E0E0E0\n"
                                "frameColor $00C0C0C0\n"
                                "framewidth 6\n"
                                "showAnim true\n";
    TestHost()->Active->ClearElements();
    TLXBargraph* B = LoadOne(Section);
    ASSERT_NE(B, nullptr);
    // Half lit: 39 of the 78 rows of the 38 x 88 bar.
    const QImage Shown = B->Bar->grab().toImage();
    EXPECT_EQ(FirstDifference(Shown, PlainBar({38, 88, true, 5, 0, 0.5, false}, 39)), "");
    EXPECT_EQ(SavedSection("LXBarGraph"), Section);
  }
}

// The largest bargraph keeps no picture of its size: painting a part of it
// draws that part, from a buffer a few pixels wide.
TEST_F(Bargraph, ALargeBarKeepsNoPictureOfItsSize) {
  for (const bool Vert : {true, false}) {
    SCOPED_TRACE(Vert ? "vertical" : "horizontal");
    TestHost()->Active->ClearElements();
    const size_t Before = HeapInUse();
    TLXBargraph* B = LoadOne(std::string("LXBarGraph\norientation ") + (Vert ? "vert" : "horz") +
                             "\nsize x=9000 y=9000\neffectB true\n");
    ASSERT_NE(B, nullptr);
    ASSERT_EQ(B->Bar->size(), QSize(8988, 8988));
    const QImage Corner = B->Bar->grab(QRect(0, 0, 60, 60)).toImage();
    EXPECT_LT(HeapInUse(), Before + 8 * 1024 * 1024) << "one picture of the bar takes 323 MB";
    // The part shown: the margin, and the first step, unlit at the top of a
    // vertical bar and lit at the left of a horizontal one.
    EXPECT_EQ(PixelColor(Corner, 2, 2), 0x707070u);
    EXPECT_EQ(PixelColor(Corner, 20, 20), Vert ? 0xE9E9E9u : 0x0080FFu);
  }
}

TEST_F(Bargraph, CompileStateFrame) {
  struct Row {
    int Mode;
    const char* In;
    const char* Out;
    TColor Frame;
  };
  const Row Rows[] = {
      {0, "", "#5", clElementFrame},   {0, "#1", "", clCompileValid},      {0, "#1+", "", clCompileInvalid},
      {1, "#1+", "", clElementFrame},  {1, "", "#5", clCompileValid},      {1, "", "#5+#6", clCompileInvalid},
      {2, "", "", clElementFrame},     {2, "#1", "", clCompileValid},      {2, "", "#5", clCompileValid},
      {2, "#1", "#5", clCompileValid}, {2, "#1+", "#5", clCompileInvalid}, {2, "#1", "x", clCompileInvalid},
  };
  TLXBargraph* B = NewBargraph();
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << R.Mode << " '" << R.In << "' '" << R.Out << "'");
    B->SetMode(R.Mode);
    B->SetSource(R.In);
    B->SetOutSource(R.Out);
    CompileAndInit();
    B->ShowCompileState();
    EXPECT_EQ(B->Frame->PenColor(), R.Frame);
  }
  B->SetDisabled(true);
  B->ShowCompileState();
  EXPECT_EQ(B->Frame->PenColor(), clElementFrame);
}

TEST_F(Bargraph, EveryKeyRoundTrips) {
  const std::string Section =
      "LXBarGraph\n"
      "disabled true\n"
      "denom \"Tank\"\n"
      "inSource \"#3*2\"\n"
      "outSource \"#5\"\n"
      "unit \"l\"\n"
      "showName true\n"
      "showSource true\n"
      "showUnit true\n"
      "mode out\n"
      "orientation horz\n"
      "showMarks true\n"
      "position x=12 y=34\n"
      "size x=180 y=70\n"
      "minScale -1,5\n"
      "maxScale 250\n"
      "stepQty 25\n"
      "stepClearance 1\n"
      "clearance x=3 y=4\n"
      "effectA false\n"
      "effectB true\n"
      "bckGndColor $00112233\n"
      "scaleBckGndColor $00445566\n"
      "lightColor $00778899\n"
      "darkColor $00AABBCC\n"
      "frameColor $00DDEEFF\n"
      "framewidth 3\n"
      "showAnim false\n";
  TLXBargraph* B = LoadOne(Section);
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(B->Bar->Mode.load(), 1u);
  EXPECT_FALSE(B->Bar->IsVert);
  EXPECT_EQ(B->size(), QSize(180, 70));
  EXPECT_EQ(B->Bar->ClearanceY, 4);
  EXPECT_EQ(SavedSection("LXBarGraph"), Section);
  // The defaults, in file order.
  TestHost()->Active->ClearElements();
  NewBargraph();
  const std::vector<std::string> Keys = SectionKeys(SaveProjectLines(), "LXBarGraph");
  const std::vector<std::string> Want = {
      "disabled",         "denom",      "inSource",      "outSource",  "unit",       "showName", "showSource",
      "showUnit",         "mode",       "orientation",   "showMarks",  "position",   "size",     "minScale",
      "maxScale",         "stepQty",    "stepClearance", "clearance",  "effectA",    "effectB",  "bckGndColor",
      "scaleBckGndColor", "lightColor", "darkColor",     "frameColor", "framewidth", "showAnim"};
  EXPECT_EQ(Keys, Want);
}

// ---------------------------------------------------------------- sending

class BargraphNet : public KindNetEnv {
 protected:
  void SetUp() override {
    KindNetEnv::SetUp();
    OpenPort();
  }
  std::string Read(size_t Count) {
    std::string Got;
    const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Got.size() < Count && std::chrono::steady_clock::now() < Until) Got += Peer.RecvPacket(50);
    return Got;
  }
};

TEST_F(BargraphNet, ReleaseSendsTheSnappedValue) {
  TLXBargraph* B = NewBargraph();
  B->SetMode(1);
  B->SetOutSource("#5");
  TLXBargraph* Bad = NewBargraph();
  Bad->SetOutSource("#5+#6");
  CompileAndInit();
  Terminal->Connect();
  ASSERT_TRUE(Terminal->Connected.load());
  AcceptPeer();
  QTest::mousePress(B->Bar, Qt::LeftButton, {}, AtFraction(B->Bar, 0.5));
  QTest::mouseMove(B->Bar, AtFraction(B->Bar, 0.68));
  QTest::mouseRelease(B->Bar, Qt::LeftButton, {}, AtFraction(B->Bar, 0.705));
  // The flash is over after a few ticks: looked at before the wait for the
  // peer, which runs the event loop.
  EXPECT_EQ(FlashesOn(B), std::vector<int>{1});
  EXPECT_EQ(Read(6), "#5F70;");
  EXPECT_DOUBLE_EQ(B->Value.load(), 70.0);
  // An invalid output: red, nothing sent.
  QTest::mousePress(Bad->Bar, Qt::LeftButton, {}, AtFraction(Bad->Bar, 0.4));
  QTest::mouseRelease(Bad->Bar, Qt::LeftButton, {}, AtFraction(Bad->Bar, 0.4));
  EXPECT_EQ(FlashesOn(Bad), std::vector<int>{3});
  EXPECT_DOUBLE_EQ(Bad->Value.load(), 40.0);
  // Fractional values carry the decimal separator.
  UseSeparator(',');
  B->SetMaxScale(1);
  QTest::mousePress(B->Bar, Qt::LeftButton, {}, AtFraction(B->Bar, 0.3));
  QTest::mouseRelease(B->Bar, Qt::LeftButton, {}, AtFraction(B->Bar, 0.3));
  EXPECT_EQ(Read(7), "#5F0,3;");
}

}  // namespace

namespace {

TEST_F(BargraphNet, ValuesFromThePortThreadMoveTheBarAtTheNextPass) {
  TLXBargraph* B = NewBargraph();
  B->SetSource("#3");
  TLXBargraph* Out = NewBargraph();
  Out->SetSource("#3");
  Out->SetMode(1);
  CompileAndInit();
  Terminal->Connect();
  ASSERT_TRUE(Terminal->Connected.load());
  AcceptPeer();
  ASSERT_TRUE(Peer.SendString("#3F25;"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return B->Value.load() == 25.0; }, 10000));
  TLXElement::RefreshDisplays();
  EXPECT_EQ(B->Bar->Position, 0.25);
  // Mode out never takes a received value.
  EXPECT_EQ(Out->Value.load(), 0.0);
  EXPECT_EQ(Out->Bar->Position, 0.5);
}

}  // namespace

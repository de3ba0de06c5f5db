#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "widgets/uDrawHelpers.h"

namespace {

QColor PaletteColor(QPalette::ColorGroup Group, QPalette::ColorRole Role) {
  return QGuiApplication::palette().color(Group, Role);
}

QImage Filled(int W, int H, QColor C, QImage::Format F = QImage::Format_RGB32) {
  QImage Img(W, H, F);
  Img.fill(C);
  return Img;
}

// A font that exists on every test machine, sized in pixels so the result
// does not hang on the resolution.
QFont TestFont(int PixelSize) {
  QFont F("DejaVu Sans");
  F.setPixelSize(PixelSize);
  return F;
}

// Text drawn black on white inside Box, once clipped to Box and once not.
// Equal pictures mean nothing of the text lay outside Box.
bool FitsInBox(const QString& Text, const QFont& Font, QRect Box) {
  auto Draw = [&](int Flags) {
    QImage Img = Filled(Box.right() + 40, Box.bottom() + 40, Qt::white);
    QPainter P(&Img);
    P.setFont(Font);
    P.setPen(Qt::black);
    P.drawText(Box, Flags | Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Text);
    return Img;
  };
  return Draw(0) == Draw(Qt::TextDontClip);
}

// Leftmost and rightmost columns holding a non-white pixel, or (-1, -1).
std::pair<int, int> InkColumns(const QImage& Img) {
  int Left = -1, Right = -1;
  for (int x = 0; x < Img.width(); ++x)
    for (int y = 0; y < Img.height(); ++y)
      if (Img.pixel(x, y) != qRgb(255, 255, 255)) {
        if (Left < 0) Left = x;
        Right = x;
        break;
      }
  return {Left, Right};
}

}  // namespace

// ---- TColor <-> QColor ----

TEST(DrawHelpersColor, PlainAndSystemColoursMapToQColorAndBack) {
  struct Case {
    const char* Name;
    TColor Color;
    QColor Expected;
    TColor Back;  // what the drawn pixel converts back to
  };
  const QColor BtnFace = PaletteColor(QPalette::Active, QPalette::Button);
  const TColor BtnFaceRGB = BtnFace.red() | (BtnFace.green() << 8) | (BtnFace.blue() << 16);
  const Case Cases[] = {
      {"red", 0x0000FF, QColor(255, 0, 0), 0x0000FF},     {"dark green", 0x008000, QColor(0, 128, 0), 0x008000},
      {"blue", 0xFF0000, QColor(0, 0, 255), 0xFF0000},    {"mixed", 0x123456, QColor(0x56, 0x34, 0x12), 0x123456},
      {"white", clWhite, QColor(255, 255, 255), clWhite}, {"black", clBlack, QColor(0, 0, 0), clBlack},
      {"button face", clBtnFace, BtnFace, BtnFaceRGB},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const QColor Q = TColorToQColor(C.Color);
    EXPECT_EQ(Q.rgba(), C.Expected.rgba());
    // Painted into a real image the pixel carries the colour, and reads back.
    QImage Img = Filled(4, 4, Qt::magenta);
    QPainter(&Img).fillRect(1, 1, 2, 2, Q);
    EXPECT_EQ(Img.pixel(1, 1), C.Expected.rgb());
    EXPECT_EQ(Img.pixel(0, 0), QColor(Qt::magenta).rgb());
    EXPECT_EQ(QColorToTColor(Img.pixelColor(2, 2)), C.Back);
  }
}

TEST(DrawHelpersColor, SystemColoursFollowThePaletteRoles) {
  struct Case {
    TColor Color;
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
  };
  const Case Cases[] = {
      {clBtnFace, QPalette::Active, QPalette::Button},
      {clBtnText, QPalette::Active, QPalette::ButtonText},
      {clBtnHighlight, QPalette::Active, QPalette::Light},
      {clBtnShadow, QPalette::Active, QPalette::Dark},
      {cl3DDkShadow, QPalette::Active, QPalette::Shadow},
      {clWindow, QPalette::Active, QPalette::Base},
      {clWindowText, QPalette::Active, QPalette::WindowText},
      {clHighlight, QPalette::Active, QPalette::Highlight},
      {clHighlightText, QPalette::Active, QPalette::HighlightedText},
      {clGrayText, QPalette::Disabled, QPalette::WindowText},
      {clInfoBk, QPalette::Active, QPalette::ToolTipBase},
      {clForm, QPalette::Active, QPalette::Window},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Color & 0xFF);
    const QColor Expected = PaletteColor(C.Group, C.Role);
    EXPECT_EQ(TColorToQColor(C.Color).rgb(), Expected.rgb());
    const TColor RGB = ColorToRGB(C.Color);
    EXPECT_EQ(RGB & ~0xFFFFFF, 0) << "system colour not resolved";
    EXPECT_EQ(QColor(RGB & 0xFF, (RGB >> 8) & 0xFF, (RGB >> 16) & 0xFF).rgb(), Expected.rgb());
  }
  // An index beyond the table is black, as an unknown system colour is.
  EXPECT_EQ(TColorToQColor(static_cast<TColor>(0x800000FFu)).rgb(), qRgb(0, 0, 0));
  EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x800000FFu)), clBlack);
}

TEST(DrawHelpersColor, SpecialValues) {
  // clNone is transparent: painting it leaves the picture as it was.
  const QColor None = TColorToQColor(clNone);
  EXPECT_EQ(None.alpha(), 0);
  QImage Img = Filled(2, 2, Qt::white, QImage::Format_ARGB32);
  QPainter(&Img).fillRect(0, 0, 2, 2, None);
  EXPECT_EQ(Img.pixel(1, 1), qRgb(255, 255, 255));
  EXPECT_EQ(QColorToTColor(None), clNone);
  EXPECT_EQ(QColorToTColor(QColor(Qt::transparent)), clNone);

  // clDefault stands for the default of the role the caller names.
  EXPECT_EQ(TColorToQColor(clDefault).rgb(), PaletteColor(QPalette::Active, QPalette::Window).rgb());
  EXPECT_EQ(TColorToQColor(clDefault, QPalette::WindowText).rgb(),
            PaletteColor(QPalette::Active, QPalette::WindowText).rgb());
  EXPECT_EQ(QColorToTColor(QColor()), clDefault);

  // Alpha is dropped; other special values keep their low three bytes.
  EXPECT_EQ(QColorToTColor(QColor(255, 0, 0, 128)), clRed);
  EXPECT_EQ(ColorToRGB(clNone), 0xFFFFFF);
  EXPECT_EQ(ColorToRGB(0x02123456), 0x123456);
  EXPECT_EQ(TColorToQColor(0x02123456).rgb(), qRgb(0x56, 0x34, 0x12));
}

// ---- MixColor, ScaleColor ----

TEST(DrawHelpersColor, MixColor) {
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    TColor A, B;
    double Factor;
    TColor Expected;
  };
  const Case Cases[] = {
      {clWhite, clBlack, 0.5, 0x7F7F7F},  // 127.5 truncated
      {clWhite, clBlack, 1, clWhite},      {clWhite, clBlack, 0, clBlack},
      {clWhite, clBlack, 2, clWhite},                                            // limited to 1: A
      {clWhite, clBlack, -1, clBlack},                                           // limited to 0: B
      {clWhite, clBlack, NaN, clBlack},    {clRed, clBlue, 0.25, 0xBF003F},      // red 63.75, blue 191.25
      {0x102030, 0x302010, 0.5, 0x202020}, {0x0000FF, 0xFFFFFF, 0.2, 0xCCCCFF},  // bargraph edge shade
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Factor);
    EXPECT_EQ(MixColor(C.A, C.B, C.Factor), C.Expected);
  }
  // System colours are mixed by their palette colour.
  EXPECT_EQ(MixColor(clBtnFace, clBlack, 1), ColorToRGB(clBtnFace));
  EXPECT_EQ(MixColor(clWhite, clWindowText, 0), ColorToRGB(clWindowText));
}

TEST(DrawHelpersColor, ScaleColor) {
  struct Case {
    TColor Color;
    double Factor;
    TColor Expected;
  };
  const Case Cases[] = {
      {0xFFFFFF, 0.4, 0x666666},
      {0xFFFFFF, 0.1, 0x191919},
      {0x00FF00, 0.1, 0x001900},
      {0x11BCEE, 0.4, 0x064B5F},
      {0x12345678, 0.5, 0x1A2B3C},    // the top byte is dropped
      {clWindowText, 0.5, 0x000004},  // bytes as stored, not resolved
      {0xFFFFFF, 0, 0},
      // Outside 0..1 the factor is limited, so no byte wraps.
      {0xFFFFFF, 3, 0xFFFFFF},
      {0xFFFFFF, -0.5, 0},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Factor);
    EXPECT_EQ(ScaleColor(C.Color, C.Factor), C.Expected);
  }
}

// ---- ResampleBitmap ----

TEST(DrawHelpersResample, OnePixelRedFillsTheTarget) {
  QImage Src = Filled(1, 1, QColor(255, 0, 0));
  QImage Dest = Filled(4, 4, Qt::white);
  ResampleBitmap(Src, Dest);
  ASSERT_EQ(Dest.size(), QSize(4, 4));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Dest.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;
}

TEST(DrawHelpersResample, RowsAreAreaAverages) {
  struct Case {
    const char* Name;
    std::vector<int> Source;  // grey levels of a one-row picture
    std::vector<int> Expected;
  };
  const Case Cases[] = {
      {"alternating halves", {0, 255, 0, 255}, {128, 128}},  // 127.5 rounds to 128
      {"one and a half per pixel", {0, 90, 180}, {30, 150}},
      {"doubling", {0, 255}, {0, 0, 255, 255}},
      {"two to three", {0, 90}, {0, 45, 90}},
      {"all into one", {10, 20, 30, 40, 50}, {30}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    QImage Src(static_cast<int>(C.Source.size()), 1, QImage::Format_RGB32);
    for (int x = 0; x < Src.width(); ++x) Src.setPixel(x, 0, qRgb(C.Source[x], C.Source[x], C.Source[x]));
    QImage Dest = Filled(static_cast<int>(C.Expected.size()), 1, Qt::magenta);
    ResampleBitmap(Src, Dest);
    for (int x = 0; x < Dest.width(); ++x)
      EXPECT_EQ(Dest.pixel(x, 0), qRgb(C.Expected[x], C.Expected[x], C.Expected[x])) << "pixel " << x;
  }
}

TEST(DrawHelpersResample, BothPassesKeepTheChannelsApart) {
  QImage Src(2, 2, QImage::Format_RGB32);
  Src.setPixel(0, 0, qRgb(10, 20, 30));
  Src.setPixel(1, 0, qRgb(30, 40, 50));
  Src.setPixel(0, 1, qRgb(50, 60, 70));
  Src.setPixel(1, 1, qRgb(70, 80, 90));
  QImage Dest = Filled(1, 1, Qt::white);
  ResampleBitmap(Src, Dest);
  EXPECT_EQ(Dest.pixel(0, 0), qRgb(40, 50, 60));

  // Columns: a top half white, bottom half black picture halved in height.
  QImage Halves = Filled(3, 4, Qt::white);
  QPainter(&Halves).fillRect(0, 2, 3, 2, Qt::black);
  QImage Small = Filled(3, 2, Qt::magenta);
  ResampleBitmap(Halves, Small);
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(Small.pixel(x, 0), qRgb(255, 255, 255));
    EXPECT_EQ(Small.pixel(x, 1), qRgb(0, 0, 0));
  }
}

TEST(DrawHelpersResample, EveryTargetPixelIsWrittenForAnySizePair) {
  // A plain colour must stay that colour exactly at every size: a pixel left
  // black, weights that do not add up to one, or a write past the end show here.
  const QRgb C = qRgb(200, 100, 50);
  for (int n = 1; n <= 13; ++n)
    for (int m = 1; m <= 13; ++m) {
      QImage Src = Filled(n, (n % 3) + 1, QColor(C));
      QImage Dest = Filled(m, (m % 4) + 1, Qt::magenta);
      ResampleBitmap(Src, Dest);
      for (int y = 0; y < Dest.height(); ++y)
        for (int x = 0; x < Dest.width(); ++x)
          ASSERT_EQ(Dest.pixel(x, y), C) << n << "->" << m << " at " << x << "," << y;
    }
}

TEST(DrawHelpersResample, EmptyPicturesChangeNothing) {
  QImage Dest = Filled(3, 3, Qt::green);
  const QImage Before = Dest;
  ResampleBitmap(QImage(), Dest);
  EXPECT_EQ(Dest, Before);
  ResampleBitmap(QImage(0, 5, QImage::Format_RGB32), Dest);
  EXPECT_EQ(Dest, Before);

  QImage Empty;
  ResampleBitmap(Filled(2, 2, Qt::red), Empty);
  EXPECT_TRUE(Empty.isNull());
}

TEST(DrawHelpersResample, TargetFormatsAndShapes) {
  // A target in a 24-bit format still receives the picture at its size.
  QImage Dest = Filled(5, 2, Qt::white, QImage::Format_RGB888);
  ResampleBitmap(Filled(2, 2, QColor(0, 0, 255)), Dest);
  EXPECT_EQ(Dest.size(), QSize(5, 2));
  EXPECT_EQ(Dest.pixel(4, 1), qRgb(0, 0, 255));

  // An ARGB target keeps its format and gets opaque pixels.
  QImage Alpha = Filled(2, 2, Qt::transparent, QImage::Format_ARGB32);
  ResampleBitmap(Filled(1, 1, QColor(0, 128, 0)), Alpha);
  EXPECT_EQ(Alpha.format(), QImage::Format_ARGB32);
  EXPECT_EQ(Alpha.pixel(1, 1), qRgba(0, 128, 0, 255));

  // Source and target being the same picture.
  QImage Self(2, 1, QImage::Format_RGB32);
  Self.setPixel(0, 0, qRgb(0, 0, 0));
  Self.setPixel(1, 0, qRgb(100, 100, 100));
  ResampleBitmap(Self, Self);
  EXPECT_EQ(Self.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(Self.pixel(1, 0), qRgb(100, 100, 100));
}

// A part made alone is that part of the whole, pixel for pixel, whether the
// picture grows, shrinks or both, and cut where it leaves the whole.
TEST(DrawHelpersResample, APartIsThatPartOfTheWhole) {
  QImage Src(7, 5, QImage::Format_RGB32);
  for (int y = 0; y < Src.height(); ++y)
    for (int x = 0; x < Src.width(); ++x) Src.setPixel(x, y, qRgb(x * 37, y * 51, (x + y) * 13));
  const struct {
    QSize Whole;
    QRect Part;
  } Cases[] = {
      {{20, 13}, {0, 0, 20, 13}}, {{20, 13}, {3, 4, 5, 6}},     {{20, 13}, {19, 12, 1, 1}}, {{3, 2}, {1, 1, 2, 1}},
      {{9, 3}, {2, 0, 7, 3}},     {{20, 13}, {15, 10, 10, 10}}, {{4, 40}, {0, 17, 4, 9}},   {{700, 3}, {350, 0, 9, 3}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Whole.width()) + "x" + std::to_string(C.Whole.height()));
    QImage Whole(C.Whole, QImage::Format_RGB32);
    ResampleBitmap(Src, Whole);
    EXPECT_EQ(ResampledPart(Src, C.Whole, C.Part), Whole.copy(C.Part & Whole.rect()));
  }
  EXPECT_TRUE(ResampledPart(Src, QSize(20, 13), QRect(30, 30, 5, 5)).isNull());
  EXPECT_TRUE(ResampledPart(QImage(), QSize(20, 13), QRect(0, 0, 5, 5)).isNull());
}

// ---- SmoothScaledPart ----

// The largest difference of one channel between two pictures of one size.
int MaxChannelDiff(const QImage& A, const QImage& B) {
  if (A.size() != B.size()) return 256;
  const QImage X = A.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage Y = B.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  int Most = 0;
  for (int y = 0; y < X.height(); ++y)
    for (int x = 0; x < X.width(); ++x) {
      const QRgb P = X.pixel(x, y), Q = Y.pixel(x, y);
      for (int Shift : {0, 8, 16, 24}) Most = std::max(Most, std::abs(int((P >> Shift) & 0xFF) - int((Q >> Shift) & 0xFF)));
    }
  return Most;
}

// A line diagram: one-pixel lines at every spacing, black on white, with a
// few coloured strokes and a smooth ramp, the hardest case for a filter.
QImage LineDiagram(int W, int H, QImage::Format F = QImage::Format_RGB32) {
  QImage Img(W, H, QImage::Format_RGB32);
  Img.fill(Qt::white);
  QPainter P(&Img);
  for (int x = 0, Gap = 1; x < W; x += Gap, Gap = Gap % 9 + 1) P.fillRect(x, 0, 1, H / 3, Qt::black);
  for (int y = H / 3, Gap = 1; y < H; y += Gap, Gap = Gap % 7 + 2) P.fillRect(0, y, W / 2, 1, QColor(200, 0, 40));
  P.setPen(QPen(QColor(0, 90, 255), 1));
  P.drawLine(W / 2, H / 3, W - 1, H - 1);
  P.drawLine(W - 1, H / 3, W / 2, H - 1);
  for (int x = W / 2; x < W; ++x) P.fillRect(x, H - H / 8, 1, H / 8, QColor(x * 255 / W, 128, 255 - x * 255 / W));
  P.end();
  return Img.convertToFormat(F);
}

// Any part made alone is that part of the whole picture as Qt's smooth
// scaling makes it, within 2 levels a channel, shrunk or grown along
// either side.
TEST(DrawHelpersSmoothPart, APartIsThatPartOfTheSmoothlyScaledWhole) {
  QImage Translucent = LineDiagram(90, 60, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 60; y += 2)
    for (int x = y % 3; x < 90; x += 3) Translucent.setPixel(x, y, qRgba(x, y, 0, 100 + x));
  const struct {
    const char* What;
    QImage Source;
    QSize Whole;
    QRect Part;
  } Cases[] = {
      {"line diagram at fixWidth 1280", LineDiagram(2400, 1600), {1280, 853}, {0, 0, 1280, 720}},
      {"shrunk, a part inside", LineDiagram(500, 300), {213, 131}, {37, 50, 100, 60}},
      {"shrunk, the last pixel", LineDiagram(500, 300), {213, 131}, {212, 130, 1, 1}},
      {"shrunk many times", LineDiagram(900, 700), {7, 5}, {2, 1, 5, 4}},
      {"grown", LineDiagram(90, 60), {1000, 700}, {0, 0, 640, 480}},
      {"grown, a part at the far corner", LineDiagram(90, 60), {1000, 700}, {900, 600, 100, 100}},
      {"wider, shorter", LineDiagram(90, 600), {400, 170}, {10, 20, 300, 150}},
      {"narrower, taller", LineDiagram(600, 90), {170, 400}, {20, 10, 150, 300}},
      {"one source pixel", Filled(1, 1, QColor(10, 200, 30)), {50, 40}, {5, 5, 20, 20}},
      {"same size", LineDiagram(120, 80), {120, 80}, {10, 10, 60, 50}},
      {"translucent, shrunk", Translucent, {61, 37}, {5, 3, 50, 30}},
      {"translucent, grown", Translucent, {300, 200}, {100, 50, 150, 150}},
      // Pictures Qt scales by painting: not its own formats, under a million
      // pixels, shrunk to half or more.
      {"alpha not premultiplied, grown", LineDiagram(300, 200, QImage::Format_ARGB32), {450, 300}, {40, 30, 300, 200}},
      {"grey, shrunk a little", LineDiagram(300, 200, QImage::Format_Grayscale8), {210, 140}, {0, 0, 150, 100}},
      {"grey, shrunk to less than half", LineDiagram(300, 200, QImage::Format_Grayscale8), {140, 90}, {9, 9, 99, 66}},
      {"grey, a million pixels", LineDiagram(1030, 1020, QImage::Format_Grayscale8), {721, 714}, {0, 0, 400, 400}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    const QImage Whole = C.Source.scaled(C.Whole, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage Part = SmoothScaledPart(C.Source, C.Whole, C.Part);
    EXPECT_LE(MaxChannelDiff(Part, Whole.copy(C.Part)), 2);
  }
  // Cut where it leaves the whole; nothing outside it or of nothing.
  const QImage Src = LineDiagram(50, 40);
  EXPECT_EQ(SmoothScaledPart(Src, {30, 20}, {20, 10, 50, 50}).size(), QSize(10, 10));
  EXPECT_TRUE(SmoothScaledPart(Src, {30, 20}, {30, 0, 5, 5}).isNull());
  EXPECT_TRUE(SmoothScaledPart(QImage(), {30, 20}, {0, 0, 5, 5}).isNull());
}

// ---- Text measurement ----

TEST(DrawHelpersText, TestFontIsInstalled) { EXPECT_EQ(QFontInfo(TestFont(20)).family(), "DejaVu Sans"); }

TEST(DrawHelpersText, WidthGrowsWithTextAndFont) {
  const QFont F = TestFont(20);
  EXPECT_EQ(GetTextWidth("", F), 0);
  EXPECT_GT(GetTextWidth("i", F), 0);
  EXPECT_GT(GetTextWidth("WWWW", F), GetTextWidth("iiii", F));
  EXPECT_GT(GetTextWidth("Hello world", F), GetTextWidth("Hello", F));
  EXPECT_GT(GetTextWidth("Hello", TestFont(30)), GetTextWidth("Hello", F));
  QFont Bold = F;
  Bold.setBold(true);
  EXPECT_GT(GetTextWidth("Hello", Bold), GetTextWidth("Hello", F));
  // A blank has a width too: captions ending in one must not lose it.
  EXPECT_GT(GetTextWidth("a ", F), GetTextWidth("a", F));
}

TEST(DrawHelpersText, HeightGrowsWithFontOnly) {
  const int H20 = GetTextHeight(TestFont(20));
  EXPECT_GE(H20, 20);
  EXPECT_GT(GetTextHeight(TestFont(30)), H20);
  // Every single line of text is that high, whatever it holds.
  const QFontMetrics FM(TestFont(20));
  for (const char* Text : {"", "Qg", "x", "gjpqy", "ÅÉ|"}) EXPECT_EQ(FM.size(Qt::TextSingleLine, Text).height(), H20);
}

TEST(DrawHelpersText, MeasuredBoxHoldsTheDrawnText) {
  const QFont F = TestFont(20);
  const int H = GetTextHeight(F);
  for (const char* Text : {"Qg", "Hello world", "gjpqy", "ÅÉ|", "-12.5 V"}) {
    SCOPED_TRACE(Text);
    const int W = GetTextWidth(Text, F);
    EXPECT_TRUE(FitsInBox(Text, F, QRect(10, 10, W, H)));
    // A few pixels less cuts ink off, so the measure is not merely generous.
    EXPECT_FALSE(FitsInBox(Text, F, QRect(10, 10, W - 3, H)));
  }
  EXPECT_FALSE(FitsInBox("Qg", F, QRect(10, 10, GetTextWidth("Qg", F), H / 2)));
}

TEST(DrawHelpersText, CentringWithTheMeasuredWidth) {
  const QFont F = TestFont(20);
  const QString Text = "HHHH";  // symmetric glyphs: equal margins when centred
  const int W = GetTextWidth(Text, F);
  QImage Img = Filled(200, GetTextHeight(F), Qt::white);
  {
    QPainter P(&Img);
    P.setFont(F);
    P.setPen(Qt::black);
    P.drawText((Img.width() - W) / 2, QFontMetrics(F).ascent(), Text);
  }
  const auto [Left, Right] = InkColumns(Img);
  ASSERT_GE(Left, 0);
  EXPECT_LE(std::abs(Left - (Img.width() - 1 - Right)), 2);

  // Empty text draws nothing.
  QImage Blank = Filled(20, 20, Qt::white);
  {
    QPainter P(&Blank);
    P.setFont(F);
    P.drawText(QRect(0, 0, GetTextWidth("", F), GetTextHeight(F)), 0, "");
  }
  EXPECT_EQ(InkColumns(Blank).first, -1);
}

TEST(DrawHelpersText, MatchesWhatAWidgetMeasures) {
  // Point sizes depend on the resolution: the measure must use the screen's.
  QFont F("DejaVu Sans");
  F.setPointSize(10);
  QLabel Label;
  Label.setFont(F);
  EXPECT_EQ(GetTextWidth("Analog 1 in V", F), Label.fontMetrics().horizontalAdvance("Analog 1 in V"));
  EXPECT_EQ(GetTextHeight(F), Label.fontMetrics().height());
}

// ---- CopyFont ----

TEST(DrawHelpersFont, CopyFontTakesFaceSizeStyleAndColour) {
  TFont Source;
  Source.Font = QFont("DejaVu Serif");
  Source.Font.setPointSize(14);
  Source.Font.setBold(true);
  Source.Font.setUnderline(true);
  Source.Color = clRed;

  TFont Dest;
  Dest.Font = QFont("DejaVu Sans");
  Dest.Font.setPointSize(9);
  Dest.Font.setItalic(true);
  Dest.Font.setStrikeOut(true);

  CopyFont(Dest, Source);
  EXPECT_EQ(Dest.Font.family(), "DejaVu Serif");
  EXPECT_EQ(Dest.Font.pointSize(), 14);
  EXPECT_TRUE(Dest.Font.bold());
  EXPECT_TRUE(Dest.Font.underline());
  EXPECT_FALSE(Dest.Font.italic()) << "a style the source lacks is cleared";
  EXPECT_FALSE(Dest.Font.strikeOut());
  EXPECT_EQ(Dest.Color, clRed);
  EXPECT_EQ(GetTextWidth("Hello", Dest.Font), GetTextWidth("Hello", Source.Font));

  // A font sized in pixels hands on its pixel size.
  TFont Pixels;
  Pixels.Font = TestFont(17);
  CopyFont(Dest, Pixels);
  EXPECT_EQ(Dest.Font.pixelSize(), 17);
  EXPECT_EQ(Dest.Color, clDefault);
}

// ---- Streams ----

TEST(DrawHelpersStream, StreamToStringTakesAtMost256Bytes) {
  struct Case {
    size_t Size;
    size_t Expected;
  };
  for (const Case C : {Case{1000, 256}, Case{0, 0}, Case{5, 5}, Case{256, 256}, Case{257, 256}}) {
    SCOPED_TRACE(C.Size);
    std::string Data(C.Size, '\0');
    for (size_t i = 0; i < C.Size; ++i) Data[i] = static_cast<char>(i * 7);
    QBuffer Stream;
    Stream.setData(Data.data(), static_cast<qsizetype>(Data.size()));
    EXPECT_EQ(StreamToString(Stream), Data.substr(0, C.Expected));
  }
}

TEST(DrawHelpersStream, StringToStreamReplacesTheBytesAndKeepsThePosition) {
  QBuffer Stream;
  ASSERT_TRUE(Stream.open(QIODevice::ReadWrite));
  Stream.write("a much longer old content");
  ASSERT_TRUE(Stream.seek(3));

  const std::string Text("ab\0\xFFz", 5);
  StringToStream(Stream, Text);
  EXPECT_EQ(Stream.size(), 5);
  EXPECT_EQ(Stream.pos(), 3);
  EXPECT_EQ(StreamToString(Stream), Text);
  EXPECT_EQ(Stream.read(10), QByteArray("\xFFz", 2)) << "reading goes on from the kept position";

  StringToStream(Stream, "");
  EXPECT_EQ(Stream.size(), 0);
  EXPECT_EQ(StreamToString(Stream), "");
}

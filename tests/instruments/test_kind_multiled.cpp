// The multi-LED: the bits of a number on a painted row of LEDs.
#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "instruments/base/uRunSheetEvents.h"
#include "instruments/kinds/multiled/uLXMultiLED.h"
#include "instruments/kinds_fixture.h"

namespace {

using MultiLED = KindEnv;

// TColor has red in the lowest byte and blue in the third, the reverse of the usual RGB notation:
// 0x11BCEE is red EE, green BC, blue 11.
TColor At(const QImage &Img, int X, int Y) {
  const QColor C = Img.pixelColor(X, Y);
  return TColor(C.red() | (C.green() << 8) | (C.blue() << 16));
}

// Widths of the LEDs from the left and which of them are lit, read from the
// painted row: runs of columns that are not the separator colour.
struct TRow {
  std::vector<int> Widths;
  uint32_t Lit = 0;  // bit i: LED i from the right
};

// Measures the painted picture instead of asking the bar for its state. It scans the top pixel row
// only, which the corner mark at the bottom does not touch. Both LED colours must differ from the
// separator colour, or neighbouring LEDs could not be told apart.
TRow ReadRow(TLXMultiLED *M) {
  const QImage Img = M->LEDBar->Render();
  TRow R;
  std::vector<bool> LitFromLeft;
  int Run = 0;
  bool RunLit = false;
  for (int X = 0; X <= Img.width(); ++X) {
    // One step past the last column is treated as a separator, so that the rightmost LED, which
    // has no gap after it, is stored too.
    const TColor C = X < Img.width() ? At(Img, X, 0) : M->LEDBar->SeparatorColor;
    if (C == M->LEDBar->SeparatorColor) {
      if (Run > 0) {
        R.Widths.push_back(Run);
        LitFromLeft.push_back(RunLit);
      }
      Run = 0;
      continue;
    }
    RunLit = C == M->LEDBar->LedColor;
    ++Run;
  }
  // The runs were collected from the left, but bit 0 is the rightmost LED, so the index is
  // mirrored: with eight LEDs, bit 0 comes from element 7.
  for (size_t I = 0; I < LitFromLeft.size(); ++I)
    if (LitFromLeft[LitFromLeft.size() - 1 - I]) R.Lit |= 1u << I;
  return R;
}

TEST_F(MultiLED, ValueLightsItsBits) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    double V;
    uint32_t Lit;
    const char *Label;
  };
  // The new instrument has eight LEDs, so 300 = 0b100101100 lights only its low eight bits,
  // 0b101100, while the label shows all of it. Halves go to the even number: 2.5 becomes 2 and 3.5
  // becomes 4. Of 4294967296 + 5 only the low 32 bits remain. Negative numbers, NaN and huge
  // values show 0.
  const Row Rows[] = {
      {5, 0b101, "5"},    {300, 0b101100, "300"}, {2.5, 0b10, "2"},
      {3.5, 0b100, "4"},  {-3, 0, "0"},           {4294967296.0 + 5, 0b101, "5"},
      {kNaN, 0, "0"},     {1e300, 0, "0"},        {-1e300, 0, "0"},
      {255, 0xFF, "255"},
  };
  auto *M = static_cast<TLXMultiLED *>(TLXMultiLED::ElemCreate());
  M->SetShowValue(true);
  for (const Row &R : Rows) {
    SCOPED_TRACE(R.V);
    M->SetValue(R.V);
    // SetValue only posts the display update; it has to be delivered before the row and label are
    // read.
    ProcessPosted();
    EXPECT_EQ(ReadRow(M).Lit, R.Lit);
    EXPECT_EQ(M->ValueLabel->text(), QString::fromLatin1(R.Label));
  }
  // The caption, rebuilt by a settings change, shows the number unclamped.
  M->SetValue(-3);
  ProcessPosted();
  M->SetShowDenom(false);
  EXPECT_EQ(M->ValueLabel->text(), QStringLiteral("-3"));
}

TEST_F(MultiLED, RowFillsTheWidthExactly) {
  auto *M = static_cast<TLXMultiLED *>(TLXMultiLED::ElemCreate());
  EXPECT_EQ(M->size(), QSize(200, 40));
  EXPECT_EQ(M->LEDBar->geometry(), QRect(6, 6, 188, 28));
  EXPECT_EQ(M->LEDBar->LedColor, 0x11BCEE);
  EXPECT_EQ(M->LEDBar->LedOffColor, 0x064B5F);
  TRow R = ReadRow(M);
  // Seven gaps of two columns leave 188 - 14 = 174 for eight LEDs. That is 21.75 each, so two LEDs
  // get 21 and six get 22, and the sum is exactly 174.
  EXPECT_EQ(R.Widths, (std::vector<int>{21, 21, 22, 22, 22, 22, 22, 22}));
  EXPECT_EQ(R.Lit, 0u);
  const QImage Img = M->LEDBar->Render();
  // The bar is 188 x 28, so this is its last pixel. The mark covers columns 184 to 187 and rows 24
  // to 27; (183, 23) is the first pixel diagonally outside it.
  EXPECT_EQ(At(Img, 187, 27), 0xC0C0C0) << "the corner mark";
  EXPECT_EQ(At(Img, 183, 23), M->LEDBar->LedOffColor);
  Shot(M, QStringLiteral("multiled_off"));
  M->SetValue(0b10100101);
  ProcessPosted();
  Shot(M, QStringLiteral("multiled_value"));
  // The count is kept between 2 and 32. The last pair leaves 16 LEDs for the check after the loop.
  for (const auto &[In, Kept] : {std::pair{1, 2}, {40, 32}, {0, 2}, {16, 16}}) {
    M->SetBits(In);
    EXPECT_EQ(M->LEDBar->Bits, Kept) << In;
  }
  EXPECT_EQ(ReadRow(M).Widths.size(), 16u);
}

// As the instrument is painted: the LEDs fill the row with gaps of exactly
// two columns in every row, their widths differ by one at most, and the
// rightmost LED carries the 4 x 4 corner mark in the separator colour.
TEST_F(MultiLED, GapsAreTwoColumnsAndTheCornerMarkIsASeparatorSquare) {
  struct Row {
    int Bits, Width, Height;
  };
  // The last case is the tightest: a bar of 108 columns less 31 gaps leaves 46 for 32 LEDs, so
  // they are one or two columns wide.
  const Row Rows[] = {{8, 200, 40}, {2, 61, 30}, {5, 157, 50}, {13, 333, 36}, {32, 400, 40}, {32, 120, 20}};
  for (const Row &R : Rows) {
    SCOPED_TRACE(testing::Message() << R.Bits << " LEDs, " << R.Width << " x " << R.Height);
    auto *M = static_cast<TLXMultiLED *>(TLXMultiLED::ElemCreate());
    M->resize(R.Width, R.Height);
    M->SetBits(R.Bits);
    // The shift is done in 64 bits because 32 LEDs need 2^32 - 1, and shifting a 32-bit one by 32
    // is undefined. A double holds that number exactly.
    M->SetValue(double((uint64_t(1) << R.Bits) - 1));  // all lit
    ProcessPosted();
    const QImage Img = M->grab().toImage();
    const QRect Bar = M->LEDBar->geometry();
    const TColor Sep = M->LEDBar->SeparatorColor;
    int Rightmost = 0;
    // Stops above the four rows of the corner mark, which would shorten the last LED.
    for (int Y = Bar.top(); Y <= Bar.bottom() - 4; ++Y) {
      std::vector<int> Leds, Gaps;
      int Run = 0;
      bool Lit = false;
      // Runs one column past the bar, where L is false, so that the run of the last LED is closed
      // and counted. The range test in front of At keeps that column from being sampled.
      for (int X = Bar.left(); X <= Bar.right() + 1; ++X) {
        const bool L = X <= Bar.right() && At(Img, X, Y) == M->LEDBar->LedColor;
        if (L != Lit && Run > 0) {
          (Lit ? Leds : Gaps).push_back(Run);
          Run = 0;
        }
        Lit = L;
        ++Run;
      }
      ASSERT_EQ(Leds.size(), size_t(R.Bits)) << "row " << Y;
      ASSERT_EQ(Gaps.size(), size_t(R.Bits - 1)) << "row " << Y;
      for (int G : Gaps) EXPECT_EQ(G, 2) << "row " << Y;
      const auto [Narrow, Wide] = std::minmax_element(Leds.begin(), Leds.end());
      EXPECT_LE(*Wide - *Narrow, 1) << "row " << Y;
      Rightmost = Leds.back();
    }
    for (int Y = Bar.bottom() - 3; Y <= Bar.bottom(); ++Y) {
      for (int X = Bar.right() - 3; X <= Bar.right(); ++X) EXPECT_EQ(At(Img, X, Y), Sep) << X << "," << Y;
      // In an LED of four columns or fewer the mark takes the full width, and the pixel to its
      // left belongs to a gap or another LED.
      if (Rightmost > 4) {
        EXPECT_EQ(At(Img, Bar.right() - 4, Y), M->LEDBar->LedColor) << "beside the mark, row " << Y;
      }
    }
    EXPECT_EQ(At(Img, Bar.right(), Bar.bottom() - 4), M->LEDBar->LedColor) << "above the mark";
    M->Free();
  }
}

// The largest multi-LED keeps no picture of its size: a paint fills the
// bands of the part shown.
TEST_F(MultiLED, ALargeRowKeepsNoPictureOfItsSize) {
  // Taken before the element exists, so that everything it allocates counts towards the limit.
  const size_t Before = HeapInUse();
  auto *M = static_cast<TLXMultiLED *>(TLXMultiLED::ElemCreate());
  M->resize(9000, 9000);
  M->SetValue(1);
  ProcessPosted();
  ASSERT_EQ(M->LEDBar->size(), QSize(8988, 8988));
  // Only an 88 x 88 part is painted. A full picture would need 8988 x 8988 pixels of 4 bytes,
  // about 323 MB, against the 8 MB allowed below.
  const QImage Corner = M->LEDBar->grab(QRect(8900, 8900, 88, 88)).toImage();
  EXPECT_LT(HeapInUse(), Before + 8 * 1024 * 1024) << "one picture of the row takes 323 MB";
  // The rightmost LED, lit, and the corner mark on it.
  EXPECT_EQ(At(Corner, 10, 10), M->LEDBar->LedColor);
  EXPECT_EQ(At(Corner, 87, 87), M->LEDBar->SeparatorColor);
  M->Free();
}

TEST_F(MultiLED, CaptionLineAndValue) {
  auto *M = static_cast<TLXMultiLED *>(TLXMultiLED::ElemCreate());
  const int Line = M->CaptionLabel->height();
  ASSERT_GT(Line, 0);
  M->SetValue(9);
  ProcessPosted();
  M->SetShowValue(true);
  // The caption line is added to the height, and the bar moves down by the same amount, so the
  // LEDs keep their size.
  EXPECT_EQ(M->height(), 40 + Line);
  EXPECT_EQ(M->CaptionLabel->text(), QString());
  EXPECT_EQ(M->ValueLabel->text(), QStringLiteral("9"));
  EXPECT_EQ(M->LEDBar->y(), 6 + Line);
  EXPECT_EQ(M->ValueLabel->geometry(), QRect(6, 6, 200 - 12 - 3, Line));
  M->SetDenom("N");
  M->SetSource("D");
  M->SetShowDenom(true);
  M->SetShowSource(true);
  EXPECT_EQ(M->height(), 40 + Line) << "one caption line only";
  EXPECT_EQ(M->CaptionLabel->text(), QStringLiteral("N=D="));
  Shot(M, QStringLiteral("multiled_caption"));
  // The flags are cleared directly, without their setters, so the SetShowValue call below is the
  // one that lays out the change from everything shown to nothing shown.
  for (bool *Flag : {&M->ShowDenom, &M->ShowSource}) *Flag = false;
  M->SetShowValue(false);
  EXPECT_EQ(M->height(), 40);
  EXPECT_EQ(M->LEDBar->y(), 6);
}

TEST_F(MultiLED, FastPortThreadLeavesOneUpdatePending) {
  auto *M = static_cast<TLXMultiLED *>(TLXMultiLED::ElemCreate());
  // Delivers what creating the element may have posted, so that the counter starts from a clean
  // queue.
  ProcessPosted();
  // Counts the update events on their way to the host. Returning false lets them through, so the
  // display still changes.
  struct TCount : QObject {
    int N = 0;
    bool eventFilter(QObject *, QEvent *Ev) override {
      if (Ev->type() == LM_ASYNCTRIGGER) ++N;
      return false;
    }
  } Count;
  TestHost()->installEventFilter(&Count);
  // Stands in for a port thread that is faster than the display. Each value is set under the
  // terminal's ValueLock. The main thread waits in join and delivers nothing meanwhile, so without
  // merging, up to 100000 events would queue up.
  std::thread Port([M] {
    for (int V = 1; V <= 100000; ++V) {
      std::lock_guard<std::recursive_mutex> Lock(Terminal->ValueLock);
      M->SetValue(V % 256);
    }
  });
  Port.join();
  EXPECT_TRUE(M->UpdatePending());
  ProcessPosted();
  TestHost()->removeEventFilter(&Count);
  EXPECT_EQ(Count.N, 1);
  EXPECT_FALSE(M->UpdatePending());
  // 100000 % 256 is 160, so LEDs 5 and 7 from the right are lit.
  EXPECT_EQ(ReadRow(M).Lit, uint32_t(100000 % 256)) << "the last value shows";
}

TEST_F(MultiLED, EveryKeySurvivesARoundTrip) {
  auto *M = static_cast<TLXMultiLED *>(TLXMultiLED::ElemCreate());
  M->SetDisabled(true);
  M->SetDenom("Bits");
  M->SetSource("#4");
  M->SetShowDenom(true);
  M->SetShowSource(true);
  M->SetShowValue(true);
  // Set after the caption flags, because showing the caption line changes the height; 60 is
  // therefore the height that goes into the file.
  M->setGeometry(10, 20, 250, 60);
  M->SetBits(12);
  M->SetLedColor(0x00FF00);
  M->SetLedOffColor(0x000100);  // not the LED colour dimmed
  TFLFont F;
  F.Name = "DejaVu Serif";
  F.Size = 15;
  F.Color = 0x0000AA;
  F.Italic = true;
  M->SetFont(F);
  M->SetBckGndColor(0x101010);
  M->SetFrameColor(0x202020);
  M->SetFrameWidth(3);
  const std::string First = Save(QStringLiteral("a.visu"));
  // The expected text is in two pieces around the rest of the font line, whose exact form is not
  // checked here.
  for (const char *Line : {"LXMultiLED\ndisabled true\ndenom \"Bits\"\nsource \"#4\"\nshowDenom "
                           "true\nshowSource true\n"
                           "showValue true\nposition x=10 y=20\nsize x=250 y=60\nbits "
                           "12\nledColor $0000FF00\n"
                           "ledOffColor $00000100\nfont ",
                           "backGndColor $00101010\nframeColor $00202020\nframewidth 3\n"})
    EXPECT_NE(First.find(Line), std::string::npos) << Line << "\n" << First;
  Load(QStringLiteral("a.visu"));
  auto *G = Only<TLXMultiLED>();
  ASSERT_NE(G, nullptr);
  EXPECT_EQ(G->LEDBar->LedOffColor, 0x000100);
  // The gaps take the frame colour. The height below must still be 60: loading the caption flags
  // must not add a caption line to the stored size.
  EXPECT_EQ(G->LEDBar->SeparatorColor, 0x202020);
  EXPECT_EQ(G->height(), 60);
  EXPECT_EQ(Save(QStringLiteral("b.visu")), First);
  TLXElement *Copy = G->Clone();
  EXPECT_EQ(MultiLEDEditElement, Copy);
  Copy->move(G->pos());
  G->Free();
  EXPECT_EQ(Save(QStringLiteral("c.visu")), First);

  for (const auto &[Line, Kept] : {std::pair{"bits 1\n", 2}, {"bits 40\n", 32}}) {
    std::string Changed = First;
    // Eight is the length of "bits 12\n" including the line end, so exactly that line is
    // exchanged. The reader has to apply the same limits as SetBits.
    Changed.replace(Changed.find("bits 12\n"), 8, Line);
    QFile Out(Dir.filePath(QStringLiteral("d.visu")));
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Out.write(Changed.data(), qint64(Changed.size()));
    Out.close();
    Load(QStringLiteral("d.visu"));
    ASSERT_NE(Only<TLXMultiLED>(), nullptr);
    EXPECT_EQ(Only<TLXMultiLED>()->LEDBar->Bits, Kept) << Line;
  }
}

}  // namespace

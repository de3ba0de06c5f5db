/*
 * Drives the analog display through its setters, the project file and the compile pass, and
 * compares fields, label texts, geometry and painted pixels with expected values. The fixture
 * creates one instrument on the test host's active sheet. Tests either change that instrument
 * directly, or free it and load a section from text, which puts fresh instruments on the same
 * sheet. Values reach the needle only through the display pass, and compile colours reach the
 * frame only after a compile, so those tests run the steps in that order. Many expectations come
 * from the 6 pixel frame and from the rule that N divisions give N + 1 labels.
 */
#include <QFontDatabase>
#include <algorithm>
#include <functional>

#include "common/special_values.h"

#include "instruments/kinds/analogdisp/uLXAnalogDisp.h"
#include "instruments/kinds_fixture.h"
#include "widgets/uCanvasLine.h"
#include "widgets/uDrawHelpers.h"

namespace {

// Holds one instrument per test in A. Tests that clear the sheet or free A must not touch the
// pointer again until they have assigned it anew.
class AnalogDisp : public KindEnv {
 protected:
  void SetUp() override {
    KindEnv::SetUp();
    A = Make<TLXAnalogDisp>("LXAnalogDisp");
    ASSERT_NE(A, nullptr);
  }
  // The texts of the visible scale labels, left to right.
  std::vector<std::string> VisibleScaleLabels() const {
    // Entries of ScaleLabels may be null, so they are checked first. isHidden() tells whether the
    // label itself was hidden, whereas isVisible() would also be false while a parent window is
    // not shown.
    std::vector<QLabel*> Shown;
    for (QLabel* L : A->ScaleLabels)
      if (L && !L->isHidden()) Shown.push_back(L);
    // Sorting by x gives reading order for a horizontal scale. On a vertical scale labels may
    // share an x, and std::sort then leaves their order open, so use only the count there.
    std::sort(Shown.begin(), Shown.end(), [](QLabel* X, QLabel* Y) { return X->x() < Y->x(); });
    std::vector<std::string> Texts;
    for (QLabel* L : Shown) Texts.push_back(L->text().toStdString());
    return Texts;
  }
  // A fixed font keeps label widths the same whatever font the host passes down. Tests that count
  // or place labels set it before they look.
  static TFLFont DejaVu() {
    TFLFont F;
    F.Name = "DejaVu Sans";
    F.Size = 9;
    return F;
  }
  TLXAnalogDisp* A = nullptr;
};

// The scale's rectangle follows from the size: a frame of 6 on each side leaves 200 - 12 = 188 by
// 40 - 12 = 28. Five labels mean four divisions by default. The first scale label exists already
// although labelling has not been switched on.
TEST_F(AnalogDisp, NewInstrumentIsTheKindAsRegistered) {
  EXPECT_EQ(A->Kind, 1u);
  EXPECT_EQ(A->TypeName, "LXAnalogDisp");
  EXPECT_EQ(A->ChannelMode, uint32_t(cmNumericIn));
  EXPECT_EQ(A->LXFileLoadSet, TFileLoad::SetNamed("LXANALOGDISP"));
  EXPECT_EQ(A->size(), QSize(200, 40));
  EXPECT_EQ(A->Frame->BrushColor(), 0xF0F0F0u);
  EXPECT_TRUE(A->IsDisplay);
  EXPECT_TRUE(A->OutElement->IsNested);
  EXPECT_EQ(A->OutElement->TypeName, "LXAnalogOut");
  EXPECT_EQ(A->OutElement->ChannelMode, uint32_t(cmOutput));
  EXPECT_EQ(A->Scale->geometry(), QRect(6, 6, 188, 28));
  EXPECT_EQ(A->LabelCount, 5);
  EXPECT_EQ(A->GetEditListing(), nullptr);
  for (QLabel* L : {A->NameLabel, A->OutNameLabel, A->InValueLabel, A->OutValueLabel, A->ScaleLabels[0]})
    EXPECT_EQ(L->textFormat(), Qt::PlainText);
}

// Label is a pointer to member, so one table can name a label of an instrument that does not exist
// yet. Setup brings that instrument into the state whose caption is checked.
struct CaptionCase {
  const char* What;
  std::function<void(TLXAnalogDisp*)> Setup;
  QLabel* TLXAnalogDisp::*Label;
  const char* Text;
};

// Captions are composed from several options, so each row sets a combination and reads a single
// label. The separators change with what follows: the definition is joined by = to a name and by
// >> to an output name, and a trailing = appears once the number is shown.
TEST_F(AnalogDisp, CaptionsAndNumbersAsTheOptionsCompose) {
  auto In = [](TLXAnalogDisp* E) {
    E->SetDenom("Temp");
    E->SetSource("#5");
    E->SetUnit("C");
  };
  auto Numeric = [](TLXAnalogDisp* E, bool Fixed) {
    // The comma shows that the value text uses the process separator. The loop sets the point
    // again after each case, so later rows start from the same state.
    SetProcessDecimalSeparator(',');
    E->SetUnit("C");
    E->SetShowUnit(true);
    E->SetShowNumeric(true);
    E->SetFixedDecimal(Fixed);
    // With two decimals 12.3 reads 12,3 and is padded to 12,30 only when the decimals are fixed.
    // UpdateDisplay writes the label at once, without a display pass.
    E->SetValue(12.3);
    E->UpdateDisplay();
  };
  const CaptionCase Cases[] = {
      {"name, unit and definition",
       [&](TLXAnalogDisp* E) {
         In(E);
         E->SetShowName(true);
         E->SetShowUnit(true);
         E->SetShowSource(true);
       },
       &TLXAnalogDisp::NameLabel, "Temp in C=#5"},
      {"with the number the unit moves to the value",
       [&](TLXAnalogDisp* E) {
         In(E);
         E->SetShowName(true);
         E->SetShowUnit(true);
         E->SetShowSource(true);
         E->SetShowNumeric(true);
       },
       &TLXAnalogDisp::NameLabel, "Temp=#5="},
      {"value with unit", [&](TLXAnalogDisp* E) { Numeric(E, false); }, &TLXAnalogDisp::InValueLabel, "12,3C"},
      {"value padded", [&](TLXAnalogDisp* E) { Numeric(E, true); }, &TLXAnalogDisp::InValueLabel, "12,30C"},
      {"output caption",
       [](TLXAnalogDisp* E) {
         E->SetMode(TAnalogDisp::mdOut);
         E->SetOutDenom("Out");
         E->SetOutSource("#6");
         E->SetShowOutName(true);
         E->SetShowOutSource(true);
         E->SetShowNumeric(true);
       },
       &TLXAnalogDisp::OutNameLabel, "Out>>#6="},
      {"markup stays text",
       [](TLXAnalogDisp* E) {
         E->SetDenom("<b>x</b>");
         E->SetShowName(true);
       },
       &TLXAnalogDisp::NameLabel, "<b>x</b>"},
  };
  // Each case gets its own instrument and frees it, so options switched on by one row cannot leak
  // into the next. The fixture's A stays untouched.
  for (const CaptionCase& C : Cases) {
    SCOPED_TRACE(C.What);
    auto* E = Make<TLXAnalogDisp>("LXAnalogDisp");
    C.Setup(E);
    // Member access binds tighter than the pointer-to-member operator, so this reads the label
    // that C.Label selects in E.
    QLabel* L = E->*C.Label;
    EXPECT_EQ(L->text().toStdString(), C.Text);
    EXPECT_FALSE(L->isHidden());
    EXPECT_GT(L->height(), 0);
    SetProcessDecimalSeparator('.');
    E->Free();
  }
}

// The instrument pays for the caption with its own height: 40 plus the caption plus a gap of 5.
// Switching the caption off must give back exactly that amount, otherwise repeated toggling would
// make the size creep.
TEST_F(AnalogDisp, CaptionOptionsKeepTheScaleAndGrowTheInstrument) {
  const QSize Scale = A->Scale->size();
  A->SetDenom("Temp");
  A->SetShowName(true);
  EXPECT_EQ(A->Scale->size(), Scale);
  EXPECT_EQ(A->height(), 40 + A->CaptionHeight + 5);
  A->SetShowName(false);
  EXPECT_EQ(A->Scale->size(), Scale);
  EXPECT_EQ(A->size(), QSize(200, 40));
}

// Which labels show depends on the room between ticks. The outer two have priority, so the ends of
// the range stay readable when inner labels are dropped.
TEST_F(AnalogDisp, ScaleLabelsFitOrDropOut) {
  A->SetFont(DejaVu());
  A->setGeometry(0, 0, 400, 60);
  A->SetScaleLabeling(true);
  EXPECT_EQ(VisibleScaleLabels(), (std::vector<std::string>{"0", "25", "50", "75", "100"}));
  // Each label centred on its main tick, below the scale.
  QLabel* Last = A->ScaleLabels[4];
  EXPECT_NEAR(Last->x() + Last->width() / 2.0, A->Scale->x() + A->Scale->ScaleEnd, 1.0);
  EXPECT_EQ(Last->y(), A->Scale->y() + A->Scale->height());
  EXPECT_EQ(A->LabelsHeight, GetTextHeight(A->NameLabel->font()));

  // A width of 60 leaves a scale of 48 with about 36 pixels between the end ticks. The four
  // divisions then lie 9 pixels apart, too close for all five texts.
  A->setGeometry(0, 0, 60, 60);
  const std::vector<std::string> Narrow = VisibleScaleLabels();
  ASSERT_GE(Narrow.size(), 2u);
  EXPECT_LT(Narrow.size(), 5u);
  EXPECT_EQ(Narrow.front(), "0");
  EXPECT_EQ(Narrow.back(), "100");

  // Off: no label shows and none keeps room.
  A->SetScaleLabeling(false);
  EXPECT_TRUE(VisibleScaleLabels().empty());
  EXPECT_EQ(A->LabelsHeight, 0);
  EXPECT_EQ(A->LabelsWidth, 0);
}

TEST_F(AnalogDisp, VerticalLabelsStandBesideTheScale) {
  A->SetFont(DejaVu());
  // Turning the instrument resizes it, so the geometry is set afterwards.
  A->SetOrientation(1);
  A->setGeometry(0, 0, 80, 300);
  A->SetScaleLabeling(true);
  EXPECT_EQ(VisibleScaleLabels().size(), 5u);
  EXPECT_EQ(A->LabelsLeft, A->FrameWidth + A->Scale->width() + 2);
  // Label 4 carries the highest value and stands at ScaleStart, because y grows downwards while
  // the scale's values grow upwards.
  QLabel* Top = A->ScaleLabels[4];
  EXPECT_EQ(Top->text(), QStringLiteral("100"));
  EXPECT_NEAR(Top->y() + GetTextHeight(Top->font()) / 2.0, A->Scale->y() + A->Scale->ScaleStart, 1.0);
}

// The turn swaps width and height, and the scale follows inside the frame: 40 - 12 = 28 by 200 -
// 12 = 188. Setting the same orientation again must not swap them a second time.
TEST_F(AnalogDisp, OrientationKeepsTheLongSideLong) {
  A->SetOrientation(1);
  EXPECT_TRUE(A->Scale->IsVert);
  EXPECT_EQ(A->size(), QSize(40, 200));
  EXPECT_EQ(A->Scale->size(), QSize(28, 188));
  A->SetOrientation(1);  // unchanged: nothing moves
  EXPECT_EQ(A->size(), QSize(40, 200));
  A->SetOrientation(0);
  EXPECT_EQ(A->size(), QSize(200, 40));
  EXPECT_EQ(A->Scale->size(), QSize(188, 28));
}

// The needle position is the value's share of the range, held within 0 to 1: 25 of 0..100 gives
// 0.25, while 150 stops at 1 and -10 at 0.
TEST_F(AnalogDisp, NeedleFollowsTheValueAtTheDisplayPass) {
  const struct { double Value, Pos; } Cases[] = {{50, 0.5}, {150, 1.0}, {-10, 0.0}, {25, 0.25}};
  for (const auto& C : Cases) {
    A->SetValue(C.Value);
    // SetValue only marks the instrument as pending. The needle moves when RefreshDisplays works
    // through the list that BuildDisplayList has made.
    EXPECT_TRUE(A->DisplayPending.load());
    TLXElement::BuildDisplayList();
    TLXElement::RefreshDisplays();
    EXPECT_DOUBLE_EQ(A->Scale->NeedlePos, C.Pos) << C.Value;
  }
  // A new range moves the needle of the same value at the next pass.
  A->SetMaxScale(50);
  EXPECT_TRUE(A->DisplayPending.load());
  TLXElement::RefreshDisplays();
  // The value is still 25 from the last case, so the new range 0..50 gives 25 / 50 = 0.5.
  EXPECT_DOUBLE_EQ(A->Scale->NeedlePos, 0.5);
  EXPECT_EQ(A->ScaleLabels[4]->text(), QStringLiteral("50"));
  // The reset acts on the needle directly, and no display pass is run before the check.
  A->ResetToInitial();
  EXPECT_DOUBLE_EQ(A->Scale->NeedlePos, 0.0);
}

// Decimals are held within 0..20 and the unit is cut to ten characters, while spacings are stored
// as given. Limits on spacings belong to the drawing, so that a file keeps its numbers.
TEST_F(AnalogDisp, SettingsAreBoundedWhereTheyMustBe) {
  const struct { int Given, Kept; } Decimals[] = {{25, 20}, {-1, 0}, {3, 3}};
  for (const auto& D : Decimals) {
    A->SetDecimal(D.Given);
    EXPECT_EQ(A->Decimal, D.Kept) << D.Given;
  }
  A->SetUnit("Kilowattstunden");
  EXPECT_EQ(A->Unit, "Kilowattst");
  // Fewer than no divisions are kept as given, and label 0 still shows.
  A->SetSpacing(-2);
  EXPECT_EQ(A->Scale->Spacing, -2);
  // Minus two divisions count as none, which leaves 0 + 1 labels.
  EXPECT_EQ(A->LabelCount, 1);
  A->SetSubspacing(-4);
  EXPECT_EQ(A->Scale->Subspacing, -4);
  A->SetScaleLabeling(true);
  EXPECT_EQ(VisibleScaleLabels(), std::vector<std::string>{"0"});
  EXPECT_FALSE(A->grab().isNull());
  // A NaN from the page has no text to keep; it counts as 0.
  A->SetMaxScale(NaN);
  // NaN compares unequal to everything, itself included, so this check passes only when a real 0
  // was stored.
  EXPECT_EQ(A->MaxScale, 0.0);
}

// The colour of one pixel of the scale, painted alone: only that pixel of
// the picture is drawn, as a window showing a corner of the scale would.
TColor ScalePixel(TAnalogDisp* S, int X, int Y) {
  QImage One(1, 1, QImage::Format_RGB32);
  // The region's top left corner lands on the image's origin, so pixel (X, Y) of the scale becomes
  // pixel (0, 0). PixelColor then returns it with blue in the high byte, the order of the TColor
  // constants it is compared with.
  S->render(&One, QPoint(), QRegion(X, Y, 1, 1));
  return PixelColor(One, 0, 0);
}

// Any numbers the file gives are kept and saved back as given; the drawing
// bounds what it makes of them by the scale's pixels: ticks and pens no
// wider than the picture, labels no more than fit. A 9000 x 9000 scale of
// such values loads and paints at once, and shows what those values draw:
// a pen wider than the scale covers all of it, and the needle, 2h + 1
// pixels wide for a main pen as wide, covers the scale in its colour.
TEST_F(AnalogDisp, ExtremeValuesAreKeptAndOnlyTheirDrawingIsBounded) {
  constexpr TColor Black = 0x000000, Red = 0x0000FF, White = 0xFFFFFF;
  const TColor Mixed = MixColor(Red, Black, 0.4);
  struct Row {
    const char* What;
    const char* Keys;
    struct {
      int X, Y;
      TColor Color;
    } Pixels[3];
  };
  // The frame leaves a picture of 9000 - 12 = 8988 pixels. The end ticks stand an eighth in from
  // each side, rounded down at 1123 and 7864, which is where some of the probes look. In the last
  // row both ends are valid doubles, but their difference of 2E308 is beyond the largest double,
  // about 1.8E308.
  const Row Rows[] = {
      {"divisions and pen at the top",
       "mode in\nsize x=9000 y=9000\nspacing 2147483647\nthickness 2147483647\n",
       {{4500, 4500, Red}, {8900, 100, Red}, {1123, 4000, Mixed}}},
      {"divisions and sub pen at the top, no needle",
       "mode out\nsize x=9000 y=9000\nspacing 2147483647\nsubspacing 2147483647\nsubThickness 2147483647\n",
       {{4500, 4500, Black}, {5, 8900, Black}, {8980, 5, Black}}},
      {"vertical",
       "mode out\norientation vert\nsize x=9000 y=9000\nspacing 2147483647\nthickness 2147483647\n",
       {{4500, 4500, Black}, {100, 8900, Black}, {8900, 100, Black}}},
      {"divisions at the top, pens at the bottom: one pixel each",
       "mode out\nsize x=9000 y=9000\nspacing 2147483647\nsubspacing 2147483647\nthickness -2147483648\n"
       "subThickness -2147483648\n",
       {{4500, 4500, Black}, {1000, 4500, White}, {4500, 3, White}}},
      {"pens at the top, divisions at the bottom: the end tick alone",
       "mode out\nsize x=9000 y=9000\nspacing -2147483648\nsubspacing -2147483648\nthickness 2147483647\n"
       "subThickness 2147483647\n",
       {{0, 0, Black}, {8987, 8900, Black}, {4500, 4500, Black}}},
      {"no divisions, ends beyond the bound",
       "mode in\nsize x=9000 y=9000\nspacing 0\nsubspacing 0\nthickness 0\nminScale -1E308\nmaxScale 1E308\n",
       {{4500, 4500, White}, {7864, 4500, Black}, {1000, 4500, White}}},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.What);
    const std::string Section = std::string("LXANALOGDISP\nscaleLabeling true\n") + R.Keys;
    // Clearing the sheet frees the instrument A points to, and the posted events are delivered
    // before the load. Without clearing, the elements of the previous row would be counted along
    // with the new one.
    TestHost()->Active->ClearElements();
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(LoadProjectText("LXSHEET\n" + Section));
    const auto Loaded = ElementsOf<TLXAnalogDisp>();
    ASSERT_EQ(Loaded.size(), 1u);
    A = Loaded[0];
    // Every line as the file gave it.
    const std::string Saved = SavedSection("LXANALOGDISP");
    // Walks Section line by line and looks for each line with its line break, so that a number
    // cannot match merely as the beginning of a longer one.
    for (size_t From = 0, To; (To = Section.find('\n', From)) != std::string::npos; From = To + 1)
      EXPECT_NE(Saved.find(Section.substr(From, To - From + 1)), std::string::npos) << Section.substr(From, To - From);
    // No more labels are built than fit along the scale, 6 pixels apart.
    const int Len = A->Scale->ScaleEnd - A->Scale->ScaleStart;
    // The bound depends on pixels and not on divisions: about 6741 pixels between the end ticks
    // allow 6741 / 6 + 2 = 1125 labels, where the file asks for over two thousand million
    // divisions.
    EXPECT_LE(A->ScaleLabels.size(), size_t(Len / 6 + 2));
    EXPECT_GE(VisibleScaleLabels().size(), 1u);
    for (const auto& P : R.Pixels) EXPECT_EQ(ScalePixel(A->Scale, P.X, P.Y), P.Color) << P.X << "," << P.Y;
    // At four bytes a pixel the whole 8988 x 8988 picture would take about 323 MB. The bitmap kept
    // by the scale may hold no more than one band of it.
    EXPECT_LE(A->Scale->Bitmap.sizeInBytes(), BandPixels * 4);
  }
}

// Divisions past the pixels of the scale: labels at the first division of
// each pixel that has room, the last one at the end value; the values those
// divisions have, not those of fewer divisions.
TEST_F(AnalogDisp, LabelsOfMoreDivisionsThanPixels) {
  A->SetFont(DejaVu());
  A->setGeometry(0, 0, 412, 60);  // a scale of 400, 300 from the first tick to the last
  A->SetScaleLabeling(true);
  A->SetDecimal(4);
  A->SetSpacing(2147483647);
  // One more than the largest 32-bit int, so the count has to be held in a wider type.
  EXPECT_EQ(A->LabelCount, 2147483648LL);
  const std::vector<std::string> Shown = VisibleScaleLabels();
  ASSERT_GE(Shown.size(), 3u);
  EXPECT_EQ(Shown.front(), "0");
  EXPECT_EQ(Shown.back(), "100");
  // Division i lies at pixel (300·i) div 2147483647: the first at a pixel P
  // is the smallest i with 300·i >= P·2147483647, so every label reads
  // 100·i / 2147483647 for such an i, cut to 4 decimals.
  for (size_t I = 1; I + 1 < Shown.size(); ++I) {
    // Works back from the text to the division. 100 units span 300 pixels, so value times 3 gives
    // the pixel, and adding 299 before dividing by 300 rounds up to its first division. A label
    // near 25 gives pixel 75 and division 536870912, whose value is 25.00000001, cut to 4
    // decimals. The products exceed 32 bits, hence int64_t.
    const double V = std::stod(Shown[I]);
    const int64_t Pixel = std::llround(V * 3.0);
    const int64_t First = (Pixel * 2147483647LL + 299) / 300;
    EXPECT_EQ(Shown[I], A->NumberText(100.0 * double(First) / 2147483647.0)) << Shown[I];
  }
  EXPECT_LE(A->ScaleLabels.size(), size_t(300 / 6 + 2));
}

// Qt's metrics of a font of millions of points wrap to a negative line
// height; the vertical labels still keep a pixel between them instead of
// one label at every pixel of the scale.
TEST_F(AnalogDisp, AFontBeyondTheMetricsStillLeavesAPixelPerLabel) {
  TFLFont Huge;
  Huge.Size = 2147483647;
  A->SetFont(Huge);
  A->SetOrientation(1);
  A->setGeometry(0, 0, 80, 2000);
  A->SetScaleLabeling(true);
  A->SetSpacing(2147483647);
  EXPECT_GE(GetTextHeight(A->ScaleLabels[0]->font()), 1);
  const int Len = A->Scale->ScaleEnd - A->Scale->ScaleStart;
  // On a very short scale the bound below would tell little. Here one label per pixel would
  // clearly break it.
  ASSERT_GT(Len, 100);
  // A label at least one pixel high plus one pixel of gap takes two pixels, hence half the length,
  // with 2 to spare for rounding and the end label.
  EXPECT_LE(A->ScaleLabels.size(), size_t(Len / 2 + 2));
  EXPECT_GE(VisibleScaleLabels().size(), 1u);
}

struct StateCase {
  uint32_t Mode;
  const char* In;
  const char* Out;
  TColor Frame;
};

// Only the definitions the mode uses count. With both in use, an empty one is ignored as long as
// the other is valid, two empty ones give grey, and one invalid definition turns the frame red. An
// output has to name a plain channel, so #6+#7 and #6*2 are invalid there.
TEST_F(AnalogDisp, CompileStateJudgesTheDefinitionsOfTheMode) {
  constexpr TColor Grey = clElementFrame, Green = clCompileValid, Red = clCompileInvalid;
  const StateCase Cases[] = {
      {TAnalogDisp::mdIn, "#5", "#6+", Green},  {TAnalogDisp::mdIn, "", "#6", Grey},
      {TAnalogDisp::mdIn, "#5+", "#6", Red},    {TAnalogDisp::mdOut, "#5+", "#6", Green},
      {TAnalogDisp::mdOut, "#5", "", Grey},     {TAnalogDisp::mdOut, "#5", "#6+#7", Red},
      {TAnalogDisp::mdInOut, "", "", Grey},     {TAnalogDisp::mdInOut, "#5", "", Green},
      {TAnalogDisp::mdInOut, "", "#6", Green},  {TAnalogDisp::mdInOut, "#5", "#6", Green},
      {TAnalogDisp::mdInOut, "#5+", "#6", Red}, {TAnalogDisp::mdInOut, "#5", "#6*2", Red},
  };
  for (const StateCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Mode) + " '" + C.In + "' '" + C.Out + "'");
    A->SetMode(int(C.Mode));
    A->SetSource(C.In);
    A->SetOutSource(C.Out);
    // The compile judges the definitions just set, and ShowCompileState only paints that result,
    // so the frame would show an older verdict if the two were swapped.
    CompileAndInit();
    A->ShowCompileState();
    EXPECT_EQ(A->Frame->PenColor(), C.Frame);
  }
  // The last row left an invalid output definition, so grey here shows that being disabled
  // outranks the error.
  A->SetDisabled(true);
  CompileAndInit();
  A->ShowCompileState();
  EXPECT_EQ(A->Frame->PenColor(), clElementFrame);
  A->HideCompileState();
  EXPECT_EQ(A->Frame->PenColor(), A->FrameColor);
}

TEST_F(AnalogDisp, NegativeDivisionsInAFileLoad) {
  // LoadProjectText does not clear the sheet itself. A would otherwise be found among the loaded
  // instruments and the count would be three.
  A->Free();
  ASSERT_TRUE(
      LoadProjectText("LXANALOGDISP\nspacing -2\nsubspacing -1\nscaleLabeling true\nsize x=120 y=50\n"
                      "LXANALOGDISP\nspacing 3\n"));
  const auto Loaded = ElementsOf<TLXAnalogDisp>();
  ASSERT_EQ(Loaded.size(), 2u);
  TLXAnalogDisp* Bad = Loaded[0];
  EXPECT_EQ(Bad->Scale->Spacing, -2);
  EXPECT_EQ(Bad->Scale->Subspacing, -1);
  EXPECT_EQ(Bad->LabelCount, 1);
  EXPECT_EQ(Bad->size(), QSize(120, 50));
  EXPECT_FALSE(Bad->grab().isNull());
  // The second section has its own 3 divisions and so 4 labels, which shows that the negative
  // numbers before it did not disturb the rest of the load.
  EXPECT_EQ(Loaded[1]->LabelCount, 4);
}

TEST_F(AnalogDisp, EveryKeyIsSavedInOrderAndReadBack) {
  // Only the separator for settings becomes a comma while the process keeps the point. The
  // fractions -5.5 and 1.5 must survive the file under that mix.
  SetSettingDecimalSeparator(',');
  A->setGeometry(30, 40, 220, 70);
  A->SetDenom("Temp");
  A->SetOutDenom("Soll");
  A->SetSource("#5*2");
  A->SetOutSource("#6");
  A->SetUnit("C");
  A->SetShowName(true);
  A->SetShowOutName(true);
  A->SetShowSource(true);
  A->SetShowOutSource(true);
  A->SetShowUnit(true);
  A->SetMode(TAnalogDisp::mdInOut);
  A->SetShowNumeric(true);
  A->SetScaleLabeling(true);
  // Captions and scale labels change the instrument's size as they are switched on, so the
  // geometry is set again here and once more after the font and frame width.
  A->setGeometry(30, 40, 220, 90);
  A->SetDecimal(3);
  A->SetFixedDecimal(true);
  A->SetMinScale(-5.5);
  A->SetMaxScale(250);
  A->SetSpacing(5);
  A->SetSubspacing(2);
  A->SetThickness(4);
  A->SetSubThickness(1.5);
  A->SetSlideSpacing(50);
  TFLFont F = DejaVu();
  F.Size = 11;
  F.Bold = true;
  F.Color = 0x112233;
  A->SetFont(F);
  A->SetBckGndColor(0x101010);
  A->SetScaleBckGndColor(0x202020);
  A->SetNeedleColor(0x303030);
  A->SetScaleColor(0x404040);
  A->SetFrameColor(0x505050);
  A->SetFrameWidth(4);
  A->SetShowAnim(false);
  A->setGeometry(30, 40, 220, 90);

  const std::vector<std::string> Lines = SaveProjectLines();
  // The whole list is compared, so a key that is added, lost or moved fails here. The order is
  // part of what is checked.
  EXPECT_EQ(SectionKeys(Lines, "LXANALOGDISP"),
            (std::vector<std::string>{"disabled",     "denom",      "outDenom",    "source",           "outSource",
                                      "unit",         "showName",   "showOutName", "showSource",       "showOutSource",
                                      "showUnit",     "mode",       "orientation", "showNumeric",      "scaleLabeling",
                                      "position",     "size",       "decimal",     "fixedDecimal",     "minScale",
                                      "maxScale",     "spacing",    "subspacing",  "thickness",        "subThickness",
                                      "slideSpacing", "font",       "bckGndColor", "scaleBckGndColor", "needleColor",
                                      "scaleColor",   "frameColor", "framewidth",  "showAnim"}));
  A->Free();
  // Makes the loaded sheet section take the active sheet. Otherwise the host would add a new sheet
  // for it. The load uses the flag up, so it is set again before the second load below.
  TestHost()->FirstSheetFree = true;
  ASSERT_TRUE(TFileLoad::LoadProjectFrom(TFileLoad::ProjectFile, Dir.path().toStdString() + "/"));
  const auto Loaded = ElementsOf<TLXAnalogDisp>();
  ASSERT_EQ(Loaded.size(), 1u);
  TLXAnalogDisp* B = Loaded[0];
  EXPECT_EQ(B->geometry(), QRect(30, 40, 220, 90));
  EXPECT_EQ(B->Denom, "Temp");
  EXPECT_EQ(B->OutElement->Denom, "Soll");
  EXPECT_EQ(B->Source, "#5*2");
  EXPECT_EQ(B->OutElement->Source, "#6");
  EXPECT_EQ(B->Unit, "C");
  EXPECT_TRUE(B->ShowName && B->ShowOutName && B->ShowSource && B->ShowOutSource && B->ShowUnit);
  EXPECT_TRUE(B->ShowNumeric && B->ScaleLabeling && B->FixedDecimal);
  EXPECT_EQ(B->Scale->Mode, uint32_t(TAnalogDisp::mdInOut));
  EXPECT_EQ(B->Decimal, 3);
  EXPECT_EQ(B->MinScale, -5.5);
  EXPECT_EQ(B->MaxScale, 250.0);
  EXPECT_EQ(B->Scale->Spacing, 5);
  EXPECT_EQ(B->LabelCount, 6);
  EXPECT_EQ(B->Scale->Subspacing, 2);
  EXPECT_EQ(B->Scale->Thickness, 4.0);
  EXPECT_EQ(B->Scale->SubThickness, 1.5);
  EXPECT_EQ(B->Scale->SlideSteps, 50);
  TFLFont G;
  B->GetFont(G);
  EXPECT_EQ(G.Name, "DejaVu Sans");
  EXPECT_EQ(G.Size, 11);
  EXPECT_TRUE(G.Bold);
  EXPECT_EQ(G.Color, 0x112233u);
  EXPECT_EQ(B->Frame->BrushColor(), 0x101010u);
  EXPECT_EQ(B->Scale->BackColor, 0x202020u);
  EXPECT_EQ(B->Scale->NeedleColor, 0x303030u);
  EXPECT_EQ(B->Scale->ScaleColor, 0x404040u);
  EXPECT_EQ(B->FrameColor, 0x505050u);
  EXPECT_EQ(B->FrameWidth, 4);
  EXPECT_FALSE(B->ShowAnim.load());

  // A vertical instrument is read back vertical at its saved size.
  B->SetOrientation(1);
  B->setGeometry(5, 5, 60, 240);
  // Overwrites the same project file, and the returned lines are not needed. The load below reads
  // it through TFileLoad::ProjectFile.
  SaveProjectLines();
  B->Free();
  TestHost()->FirstSheetFree = true;
  ASSERT_TRUE(TFileLoad::LoadProjectFrom(TFileLoad::ProjectFile, Dir.path().toStdString() + "/"));
  const auto Vert = ElementsOf<TLXAnalogDisp>();
  ASSERT_EQ(Vert.size(), 1u);
  EXPECT_TRUE(Vert[0]->Scale->IsVert);
  EXPECT_EQ(Vert[0]->geometry(), QRect(5, 5, 60, 240));
}

// The clone takes over settings but not the place: it sits at 0, 0 although the source was moved
// to 50, 60. It is also left in AnalogDispEditElement.
TEST_F(AnalogDisp, CloneCopiesTheSettingsAndTheOutput) {
  A->SetOutSource("#9");
  A->SetMode(TAnalogDisp::mdOut);
  A->SetMaxScale(10);
  A->move(50, 60);
  TLXElement* Copy = A->Clone();
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy, AnalogDispEditElement);
  auto* B = static_cast<TLXAnalogDisp*>(Copy);
  EXPECT_EQ(B->pos(), QPoint(0, 0));
  EXPECT_EQ(B->OutElement->Source, "#9");
  EXPECT_EQ(B->Scale->Mode, uint32_t(TAnalogDisp::mdOut));
  EXPECT_EQ(B->MaxScale, 10.0);
  // The copy needs an output element of its own, because an instrument takes its sub-elements
  // along when it is freed.
  EXPECT_NE(B->OutElement, A->OutElement);
}

}  // namespace

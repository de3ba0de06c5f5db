/*
 * Checks a tab bar through what it exposes: tab geometry, selected index, change notifications and
 * drawn pixels. The fixture shows a window holding a five-tab bar and records the index at every
 * OnChange call, so a test can compare both the final state and the order of changes. Selection is
 * driven by simulated presses or by SelectTab, while captions, widths and colours are set on the
 * bar and followed by Arrange. The last two tests build their own bars, for very low heights and
 * for no tabs.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "ShellTestUtil.h"
#include "shell/uLangStrings.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uTabBar.h"

using namespace shelltest;

namespace {

// The main window's bar: five tabs of 100 pixels on a 600 x 30 strip.
class TabBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Top.resize(700, 60);
    Top.setFont(TestFont());
    Bar = MakePageTabBar(&Top, QRect(20, 10, 600, 30));
    // The handler reads TabIndex during the call, so the expected lists also prove that the new
    // index is stored before OnChange fires.
    Bar->OnChange = [this](TTabBar* Sender) {
      EXPECT_EQ(Sender, Bar);
      Changes.push_back(static_cast<int>(Bar->TabIndex));
    };
    ASSERT_TRUE(ShowActive(Top));
  }

  // A press of the left button at a point of the bar, through the window.
  void ClickBar(int x, int y) { Click(Bar, QPoint(x, y)); }

  QWidget Top;
  TTabBar* Bar = nullptr;
  std::vector<int> Changes;
};

TEST_F(TabBarTest, ArrangeLaysTabsOutWithAOnePixelGapAndTheSelectedOneLarger) {
  // Each left edge is the previous one plus its width plus 1, starting at 2: 2 + 100 + 1 = 103.
  // The selected tab reaches 2 pixels further on both sides and 4 higher, hence x 0, width 104 and
  // height 30.
  EXPECT_EQ(Bar->Lefts, (std::vector<int32_t>{2, 103, 204, 305, 406}));
  EXPECT_EQ(Bar->Tabs[0]->geometry(), QRect(0, 0, 104, 30));
  EXPECT_TRUE(Bar->Tabs[0]->Selected);
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(Bar->Tabs[i]->geometry(), QRect(Bar->Lefts[i], 4, 100, 26)) << i;
    EXPECT_FALSE(Bar->Tabs[i]->Selected);
    EXPECT_EQ(Bar->Tabs[i]->Caption, Bar->Captions[i]);
    EXPECT_EQ(Bar->Tabs[i]->Index, i);
  }
  EXPECT_EQ(Bar->Tabs[0]->Picture.size(), QSize(100, 26));
  EXPECT_EQ(Bar->Tabs[0]->SelPicture.size(), QSize(104, 30));
}

TEST_F(TabBarTest, APressSelectsTheTabUnderThePointer) {
  struct Case {
    int x, y;
    int Selected;  // -1: the press lands on no tab, or on the selected one
  };
  // Selected tab 0 covers columns 0 to 103 and tab 1 covers 103 to 202, so they share column 103.
  // The press there must go to tab 1.
  const Case Cases[] = {
      {1, 15, -1},                   // the selected tab 0 stands 2 pixels wider on each side
      {103, 15, 1},                  // first column of tab 1
      {202, 15, 1},                  // last column of tab 1
      {203, 15, -1},                 // the gap between tab 1 and tab 2
      {250, 15, 2},  {350, 29, 3},   // bottom row
      {505, 15, 4},  {506, 15, -1},  // right of the last tab
      {150, 2, -1},                  // above an unselected tab
  };
  for (const Case& C : Cases) {
    // Going back to tab 0 fires OnChange itself if the previous case moved the selection, so
    // Changes is cleared only afterwards.
    Bar->SelectTab(0);
    Changes.clear();
    ClickBar(C.x, C.y);
    if (C.Selected < 0) {
      EXPECT_EQ(Bar->TabIndex, 0u) << C.x << "," << C.y;
      EXPECT_TRUE(Changes.empty()) << C.x << "," << C.y;
    } else {
      EXPECT_EQ(Bar->TabIndex, static_cast<uint32_t>(C.Selected)) << C.x << "," << C.y;
      EXPECT_EQ(Changes, std::vector<int>{C.Selected}) << C.x << "," << C.y;
      EXPECT_EQ(Bar->Tabs[C.Selected]->geometry(), QRect(Bar->Lefts[C.Selected] - 2, 0, 104, 30));
      // The tab that loses the selection must shrink back to its plain size.
      EXPECT_EQ(Bar->Tabs[0]->geometry(), QRect(2, 4, 100, 26));
      EXPECT_FALSE(Bar->Tabs[0]->Selected);
    }
  }
}

TEST_F(TabBarTest, EveryMouseButtonSelects) {
  Click(Bar, QPoint(250, 15), Qt::RightButton);
  EXPECT_EQ(Bar->TabIndex, 2u);
  Click(Bar, QPoint(350, 15), Qt::MiddleButton);
  EXPECT_EQ(Bar->TabIndex, 3u);
  EXPECT_EQ(Changes, (std::vector<int>{2, 3}));
}

TEST_F(TabBarTest, ADisabledTabRefusesTheMouseButNotSelectTab) {
  Bar->Tabs[1]->setEnabled(false);
  ClickBar(150, 15);
  EXPECT_EQ(Bar->TabIndex, 0u);
  EXPECT_TRUE(Changes.empty());

  // Disabling blocks only the mouse; selection from code still works and still notifies.
  Bar->SelectTab(1);
  EXPECT_EQ(Bar->TabIndex, 1u);
  EXPECT_EQ(Changes, std::vector<int>{1});

  Bar->Tabs[1]->setEnabled(true);
  Bar->SelectTab(0);
  ClickBar(150, 15);
  EXPECT_EQ(Bar->TabIndex, 1u);
  // The middle 0 comes from the SelectTab(0) call above, which notifies like a press.
  EXPECT_EQ(Changes, (std::vector<int>{1, 0, 1}));
}

TEST_F(TabBarTest, SelectTabIgnoresTheSelectedIndexAndIndicesOutOfRange) {
  // 0 is already selected, 5 is one past the last tab, and -1 must not wrap into a valid index
  // although TabIndex is unsigned.
  for (int Index : {0, 5, -1, 1000}) Bar->SelectTab(Index);
  EXPECT_EQ(Bar->TabIndex, 0u);
  EXPECT_TRUE(Changes.empty());
  ClickBar(50, 15);  // the selected tab itself
  EXPECT_TRUE(Changes.empty());
  Bar->SelectTab(4);
  EXPECT_EQ(Bar->TabIndex, 4u);
  EXPECT_EQ(Changes, std::vector<int>{4});
}

TEST_F(TabBarTest, PicturesFollowTheGradientFrameAndFootBand) {
  const TTabElement* Tab = Bar->Tabs[1];
  const QImage& Pic = Tab->Picture;  // 100 x 26
  const QRgb Frame = Rgb(0x8F8F8F);
  EXPECT_EQ(Px(Pic, 0, 0), Frame);
  EXPECT_EQ(Px(Pic, 99, 13), Frame);
  EXPECT_EQ(Px(Pic, 50, 25), Frame);
  EXPECT_EQ(Px(Pic, 5, 1), qRgb(255, 255, 255));
  struct Row {
    int y, Grey;
  };
  for (const Row& R : {Row{2, 245}, Row{3, 242}, Row{10, 221}, Row{11, 220}, Row{24, 205}}) {
    EXPECT_EQ(Px(Pic, 1, R.y), qRgb(R.Grey, R.Grey, R.Grey)) << R.y;
    EXPECT_EQ(Px(Pic, 98, R.y), qRgb(R.Grey, R.Grey, R.Grey)) << R.y;
  }

  const QImage& Sel = Tab->SelPicture;  // 104 x 30
  EXPECT_EQ(Px(Sel, 0, 0), Frame);
  EXPECT_EQ(Px(Sel, 103, 0), Frame);
  EXPECT_EQ(Px(Sel, 0, 29), Frame);
  EXPECT_EQ(Px(Sel, 103, 29), Frame);
  EXPECT_EQ(Px(Sel, 5, 5), qRgb(255, 255, 255));
  // The band darkens toward the foot: MixColor($FCF5EF, white, 0.2 .. 0.8).
  const TColor Band[] = {0xFEFDFB, 0xFDFBF8, 0xFDF9F5, 0xFCF7F2};
  // The band replaces the frame along the bottom row, except at the corners checked above.
  // Fractions are cut off: for the last row, 0xEF becomes 255 - 16 * 0.8 = 242.2, stored as 0xF2.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Px(Sel, 50, 26 + i), Rgb(Band[i])) << i;
}

TEST_F(TabBarTest, TheBarShowsTheSelectedPictureAndTheBackground) {
  const QImage Shot = Bar->grab().toImage();
  EXPECT_EQ(Px(Shot, 50, 29), Rgb(0xFCF7F2));        // foot of the selected tab 0
  EXPECT_EQ(Px(Shot, 150, 6), qRgb(245, 245, 245));  // row 2 of tab 1
  EXPECT_EQ(Px(Shot, 560, 10), Rgb(clSilver));       // bar colour right of the tabs
  EXPECT_EQ(Px(Shot, 560, 29), Rgb(0x8F8F8F));       // bottom line
  EXPECT_EQ(Px(Shot, 203, 10), Rgb(clSilver));       // gap between tabs 1 and 2
}

TEST_F(TabBarTest, DisablingATabGreysItsCaptionInBothPicturesAtOnce) {
  for (int i : {1, 0}) {  // an unselected and the selected tab
    TTabElement* Tab = Bar->Tabs[i];
    const QRect Text(20, 5, 64, 18);
    EXPECT_LT(DarkestIn(Tab->Picture, Text), 0x60) << i;
    EXPECT_LT(DarkestIn(Tab->SelPicture, Text), 0x60) << i;
    Tab->setEnabled(false);
    // The lower bound shows that no dark ink is left, the upper one that the caption is still
    // there, since the gradient behind it stays above 0xC0. No Arrange call comes between, so the
    // redraw must follow from setEnabled alone.
    EXPECT_GE(DarkestIn(Tab->Picture, Text), 0x80) << i;
    EXPECT_LT(DarkestIn(Tab->Picture, Text), 0xC0) << i;
    EXPECT_GE(DarkestIn(Tab->SelPicture, Text), 0x80) << i;
    // The selected tab keeps pictures of its proper sizes.
    EXPECT_EQ(Tab->Picture.size(), QSize(100, 26)) << i;
    EXPECT_EQ(Tab->SelPicture.size(), QSize(104, 30)) << i;
  }
}

TEST_F(TabBarTest, ATabColourShowsOnlyAfterTheNextArrange) {
  Bar->SetTabColor(clBlue);
  EXPECT_EQ(Px(Bar->Tabs[0]->SelPicture, 50, 29), Rgb(0xFCF7F2));
  Bar->Arrange();
  // The lowest band row uses the 0.8 mix, now starting from the new colour.
  EXPECT_EQ(Px(Bar->Tabs[0]->SelPicture, 50, 29), Rgb(MixColor(clBlue, clWhite, 0.8)));
  EXPECT_EQ(Bar->TabIndex, 0u);
  EXPECT_EQ(Bar->Tabs[0]->geometry(), QRect(0, 0, 104, 30));
}

TEST_F(TabBarTest, CaptionsAndWidthsTakeEffectOnArrange) {
  Bar->Captions[2] = QStringLiteral("Console");
  Bar->Widths[0] = 80;
  Bar->Arrange();
  EXPECT_EQ(Bar->Tabs[2]->Caption, QStringLiteral("Console"));
  // Only tab 0 narrows, so the later tabs keep their widths and move left by 20: 2 + 80 + 1 = 83.
  EXPECT_EQ(Bar->Lefts, (std::vector<int32_t>{2, 83, 184, 285, 386}));
  EXPECT_EQ(Bar->Tabs[0]->geometry(), QRect(0, 0, 84, 30));
}

TEST(TabBarSmall, LowTabsDrawWithoutFault) {
  for (int Height : {1, 4, 5, 10, 14, 16, 17, 18}) {
    QWidget Top;
    // Declared after its parent, the bar is destroyed first and leaves the parent's child list. In
    // the reverse order Top would delete an object on the stack.
    TTabBar Bar(&Top, 2);
    Bar.setGeometry(0, 0, 300, Height);
    Bar.Widths = {50, 60};
    Bar.Captions = {QStringLiteral("A"), QStringLiteral("B")};
    Bar.Arrange();
    const TTabElement* Tab = Bar.Tabs[1];
    // An unselected tab is 4 pixels lower than the bar, so heights 1 and 4 leave nothing to draw
    // and 5 leaves a single row.
    const int H = Height - 4;
    if (H <= 0) {
      EXPECT_TRUE(Tab->Picture.isNull()) << Height;
      continue;
    }
    ASSERT_EQ(Tab->Picture.size(), QSize(60, H)) << Height;
    EXPECT_EQ(Px(Tab->Picture, 3, H - 1), Rgb(0x8F8F8F)) << Height;  // the bottom frame stays
    // Only height 18 gets here, with H = 14; the row above the frame then ends on the same grey,
    // 205, as in a tab of full height.
    if (H >= 14) {
      EXPECT_EQ(Px(Tab->Picture, 1, H - 2), qRgb(205, 205, 205)) << Height;
    }
  }
}

TEST(TabBarEmpty, ABarWithoutTabsArrangesAndIgnoresSelection) {
  QWidget Top;
  TTabBar Bar(&Top, 0);
  int Calls = 0;
  Bar.OnChange = [&](TTabBar*) { ++Calls; };
  Bar.Arrange();
  // With no tabs even index 0 is out of range.
  Bar.SelectTab(0);
  EXPECT_EQ(Calls, 0);
  EXPECT_TRUE(Bar.Tabs.empty());
}

}  // namespace

// The project's general section and the load/save progress.
#include <gtest/gtest.h>

#include "core/uProjectsettings.h"
#include "file_test_support.h"

namespace {

// Tests the arithmetic of the load and save progress, and the general section of the project file.
// The section reads and writes its values through the functions in TProjectGeneralAccess, which
// the fixture binds to its own fields in place of the main window's.
TEST(LoadSaveProgress, StepsAndPositions) {
  TLoadSaveProgress P;
  P.SetSteps(9);
  // SetSteps already shows the first step: 1 * 100 / 9 + 1 = 12. The next ones give 22 + 1, 33 + 1
  // and 44 + 1.
  EXPECT_EQ(P.Position, 12);
  std::vector<int> Next;
  for (int I = 0; I < 3; ++I) {
    P.Step();
    Next.push_back(P.Position);
  }
  EXPECT_EQ(Next, (std::vector<int>{23, 34, 45}));
  for (int I = 0; I < 10; ++I) P.Step();
  EXPECT_EQ(P.Position, 100);  // beyond the last step the bar stays full

  // No steps count as one, which keeps the division by StepMax defined.
  P.SetSteps(0);
  EXPECT_EQ(P.StepMax, 1);
  EXPECT_EQ(P.Position, 100);

  P.SetPosition(150);
  EXPECT_EQ(P.Position, 100);
  P.SetPosition(-3);
  EXPECT_EQ(P.Position, 0);
}

TEST(LoadSaveProgress, BarWidth) {
  // The widths fit width * percent / 100 less 4: 484 - 4 = 480 and 242 - 4 = 238. At 0 percent the
  // result is held at 0 instead of -4.
  EXPECT_EQ(TLoadSaveProgress::BarWidth(484, 150), TLoadSaveProgress::BarWidth(484, 100));
  EXPECT_EQ(TLoadSaveProgress::BarWidth(484, 100), 480);
  EXPECT_EQ(TLoadSaveProgress::BarWidth(484, 50), 238);
  EXPECT_EQ(TLoadSaveProgress::BarWidth(484, 0), 0);
}

// Init must run before the accessors are bound, since they are set on the object behind
// ProjectGeneralSettings. CheckBox and Swatch change only in the setters, so they show that a load
// went through them.
class GeneralSection : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFileLoad();
    TProjectGeneralSettings::Init();
    TProjectGeneralAccess& A = ProjectGeneralSettings->Access;
    A.GetShowCompileState = [this] { return ShowCompileState; };
    A.SetShowCompileState = [this](bool V) {
      ShowCompileState = V;
      CheckBox = V;  // the main window's check box follows
    };
    A.GetConsoleFont = [this] { return Font; };
    A.SetConsoleFont = [this](const TFLFont& F) {
      Font = F;
      Swatch = F.Color;
    };
    A.GetConsoleBackColor = [this] { return Back; };
    A.SetConsoleBackColor = [this](TColor C) { Back = C; };
  }
  void TearDown() override { ResetFileLoad(); }

  bool ShowCompileState = true;
  bool CheckBox = true;
  TFLFont Font{"Mono", 9, clBlue, true, false, false, false};
  TColor Swatch = 0;
  TColor Back = clWhite;
};

TEST_F(GeneralSection, ValuesGoWhereTheyAreUsed) {
  LoadText(
      "LXGENERAL\nversion \"V0.1\"\nshowCompileState false\nconsoleBackColor $00000000\n"
      "consoleFont name=\"Sans\" size=10 color=$000000FF style=bold,underline\n");
  EXPECT_FALSE(ShowCompileState);
  EXPECT_FALSE(CheckBox);
  EXPECT_EQ(Back, clBlack);
  EXPECT_EQ(Font.Name, "Sans");
  EXPECT_EQ(Swatch, clRed);
}

TEST_F(GeneralSection, MissingFontLineLeavesTheFont) {
  const TFLFont Before = Font;
  LoadText("LXGENERAL\nversion \"V1.8\"\nshowCompileState true\nconsoleBackColor $00FF0000\n");
  EXPECT_TRUE(Font == Before);
  // Red is the lowest byte of a colour and blue the third, so $00FF0000 is blue.
  EXPECT_EQ(Back, clBlue);
}

TEST_F(GeneralSection, UnboundValuesAreWrittenWithDefaultsAndDroppedOnLoad) {
  // Empty accessors: the loaded true and "x" have nowhere to go, so entries 2 and 4, consoleActive
  // and consoleRecFile, still give their defaults.
  ProjectGeneralSettings->Access = TProjectGeneralAccess();
  LoadText("LXGENERAL\nconsoleActive true\nconsoleRecFile \"x\"\n");
  TFLSet* Set = TFileLoad::SetNamed(sFLGeneralSection);
  ASSERT_NE(Set, nullptr);
  EXPECT_EQ(Set->Entries.size(), 7u);
  EXPECT_EQ(Set->Entries[2]->ValueToText(ProjectGeneralSettings), "false");
  EXPECT_EQ(Set->Entries[4]->ValueToText(ProjectGeneralSettings), "\"\"");
}

}  // namespace

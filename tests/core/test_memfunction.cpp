// The memory functions fed with sequences of channel values.
#include <cmath>
#include <limits>
#include <string>

#include "core/uMemFunction.h"
#include "common/special_values.h"
#include "formula_fixture.h"

namespace {

class MemFunctionTest : public FormulaTest {
 protected:
  void SetUp() override {
    FormulaTest::SetUp();
    TMemFunction::Init();
  }
  void TearDown() override {
    TMemFunction::FreeAll();
    FormulaTest::TearDown();
  }
};

// One evaluation: the values of #1 and #2, and the result.
struct Step {
  double Ch1;
  double Ch2;
  double Expected;
};

struct Sequence {
  const char* Definition;
  std::vector<Step> Steps;
};

bool SameValue(double A, double B) {
  if (std::isnan(A) || std::isnan(B)) return std::isnan(A) && std::isnan(B);
  if (std::isinf(A) || std::isinf(B)) return A == B;
  return std::fabs(A - B) <= 1e-12 * std::max(1.0, std::fabs(B));
}

TEST_F(MemFunctionTest, SequencesGiveTheRememberedResults) {
  const std::vector<Sequence> Table = {
      {"#1-last(#1)", {{5, 0, 5}, {8, 0, 3}, {6, 0, -2}}},
      {"z(#1)", {{5, 0, 0}, {8, 0, 5}, {8, 0, 8}}},
      {"LAST(#1)", {{1, 0, 0}, {2, 0, 1}}},
      {"last(#1)+last(#1)", {{4, 0, 0}, {6, 0, 8}, {1, 0, 12}}},
      {"seqmax(#1)", {{3, 0, 3}, {7, 0, 7}, {5, 0, 7}}},
      {"seqmin(#1)", {{3, 0, 3}, {7, 0, 3}, {1, 0, 1}, {NaN, 0, 1}}},
      {"seqmax(#1)", {{NaN, 0, -Inf}, {-2, 0, -2}, {NaN, 0, -2}}},
      {"seqmin(#1)", {{NaN, 0, Inf}}},
      {"count()", {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}}},
      {"null(count())", {{0, 0, 0}, {0, 0, 0}}},
      {"count()+count()", {{0, 0, 2}, {0, 0, 4}}},
      {"floatavg(#1;0)", {{5, 0, 0}, {7, 0, 0}}},
      {"floatavg(#1;-3)", {{5, 0, 0}}},
      {"floatavg(#1;1)", {{5, 0, 5}, {7, 0, 7}, {-1, 0, -1}}},
      {"floatavg(10;4)", {{0, 0, 2.5}, {0, 0, 5}, {0, 0, 7.5}, {0, 0, 10}, {0, 0, 10}}},
      {"floatavg(#1;2.9)", {{4, 0, 2}, {6, 0, 5}, {8, 0, 7}}},
      // A change of the integer part of n starts a new window; 3.9 is still 3.
      {"floatavg(#1;#2)", {{10, 2, 5}, {10, 2, 10}, {9, 3, 3}, {12, 3.9, 7}, {6, 3, 9}, {6, 2, 3}}},
      // NaN, n: no window, the result 0.
      {"floatavg(#1;#2)", {{10, NaN, 0}, {10, 1, 10}}},
      // NaN and the infinities spoil the average only while in the window.
      {"floatavg(#1;2)", {{NaN, 0, NaN}, {4, 0, NaN}, {6, 0, 5}, {8, 0, 7}}},
      {"floatavg(#1;2)", {{Inf, 0, Inf}, {1, 0, Inf}, {3, 0, 2}}},
      {"floatavg(#1;2)", {{Inf, 0, Inf}, {-Inf, 0, NaN}, {2, 0, -Inf}, {4, 0, 3}}},
      {"floatavg(#1;3)", {{1, 0, 1.0 / 3}, {NaN, 0, NaN}, {2, 0, NaN}, {3, 0, NaN}, {4, 0, 3}}},
      // A huge value leaving the window takes nothing of the small ones along.
      {"floatavg(#1;2)", {{1e16, 0, 5e15}, {1, 0, 5e15}, {1, 0, 1}, {3, 0, 2}}},
      // Values beyond the double range of a sum of two do not overflow it.
      {"floatavg(#1;2)", {{1e308, 0, 5e307}, {1e308, 0, 1e308}, {2, 0, 5e307 + 1}}},
  };
  for (const Sequence& S : Table) {
    SCOPED_TRACE(S.Definition);
    TMemFunction::FreeAll();
    // Two compilations, each with memories of its own: one runs compact,
    // the other as tokens, step by step side by side.
    TCompiled C, AsTokens;
    Compile(C, S.Definition);
    Compile(AsTokens, S.Definition);
    ASSERT_TRUE(C.Valid);
    ASSERT_TRUE(AsTokens.Valid);
    TMemFunction::ResetAll();
    for (size_t I = 0; I < S.Steps.size(); ++I) {
      SCOPED_TRACE("step " + std::to_string(I));
      ChannelValues[1] = S.Steps[I].Ch1;
      ChannelValues[2] = S.Steps[I].Ch2;
      const double R = Run(C);
      EXPECT_TRUE(SameValue(R, S.Steps[I].Expected)) << R << " expected " << S.Steps[I].Expected;
      ExpectSameResult(R, RunTokens(AsTokens));
    }
  }
}

TEST_F(MemFunctionTest, EveryOccurrenceGetsItsOwnInstanceBoundToItself) {
  TCompiled C;
  Compile(C, "last(#1)+z(#1)+seqmin(#1)+seqmax(#1)+count()+floatavg(#1;2)+last(#2)");
  ASSERT_TRUE(C.Valid);
  ASSERT_EQ(MemFunctionInstances.size(), 7u);
  const char* Names[] = {"last", "z", "seqmin", "seqmax", "count", "floatavg", "last"};
  for (size_t I = 0; I < 7; ++I) {
    TMemFunction* F = MemFunctionInstances[I].get();
    EXPECT_EQ(F->Name, Names[I]);
    EXPECT_EQ(F->Method.Self, F);
    EXPECT_FALSE(F->Variadic);
  }
  EXPECT_NE(MemFunctionInstances[0].get(), MemFunctionInstances[6].get());
  EXPECT_EQ(MemFunctionInstances[4]->MinArgs, 0u);
  EXPECT_EQ(MemFunctionInstances[5]->MinArgs, 2u);
}

TEST_F(MemFunctionTest, WrongArgumentCountsAreInvalid) {
  for (const char* D : {"last()", "last(1;2)", "count(1)", "floatavg(1)", "floatavg(1;2;3)", "seqmax()"}) {
    SCOPED_TRACE(D);
    TCompiled C;
    Compile(C, D);
    EXPECT_FALSE(C.Valid);
  }
}

TEST_F(MemFunctionTest, AnInstanceOfADefinitionThatFailsToParseIsMadeAnyway) {
  TCompiled C;
  Compile(C, "last(#1)+");
  EXPECT_FALSE(C.Valid);
  EXPECT_EQ(MemFunctionInstances.size(), 1u);
}

TEST_F(MemFunctionTest, ResetStartsOverAndKeepsTheWindowSize) {
  TCompiled C;
  Compile(C, "seqmax(#1)+count()*1000+floatavg(10;4)*1000000");
  ASSERT_TRUE(C.Valid);
  TMemFunction::ResetAll();
  for (double V : {3.0, 7.0, 5.0}) {
    ChannelValues[1] = V;
    Run(C);
  }
  auto* Avg = static_cast<TMemFctFloatAvg*>(MemFunctionInstances[2].get());
  EXPECT_EQ(Avg->WindowSize, 4);
  EXPECT_EQ(Avg->WindowPos, 3);
  TMemFunction::ResetAll();
  EXPECT_EQ(Avg->WindowSize, 4);
  EXPECT_EQ(Avg->WindowPos, 3);
  EXPECT_EQ(Avg->Average, 0.0);
  ChannelValues[1] = 2;
  // seqmax stands alone again, count starts at 1, the window ramps up anew.
  EXPECT_DOUBLE_EQ(Run(C), 2 + 1000 + 2.5e6);
  EXPECT_EQ(Avg->WindowPos, 0);
}

TEST_F(MemFunctionTest, FloatAvgWindowIsCapped) {
  TCompiled C;
  Compile(C, "floatavg(#1;#2)");
  ASSERT_TRUE(C.Valid);
  auto* Avg = static_cast<TMemFctFloatAvg*>(MemFunctionInstances[0].get());
  // A peer sending "#2F2000000000;" must not make a window of 16 GB.
  for (double N : {2e9, 2e12, Inf, 1e300}) {
    ChannelValues[1] = 7;
    ChannelValues[2] = N;
    TMemFunction::ResetAll();
    const double R = Run(C);
    EXPECT_EQ(Avg->WindowSize, TMemFctFloatAvg::MaxWindow);
    EXPECT_LE(Avg->Window.size(), static_cast<size_t>(TMemFctFloatAvg::MaxWindow));
    EXPECT_DOUBLE_EQ(R, 7.0 / TMemFctFloatAvg::MaxWindow);
  }
  ChannelValues[2] = TMemFctFloatAvg::MaxWindow;
  EXPECT_DOUBLE_EQ(Run(C), 14.0 / TMemFctFloatAvg::MaxWindow);
}

TEST_F(MemFunctionTest, FloatAvgStaysExactOverManyWindows) {
  TCompiled C;
  Compile(C, "floatavg(#1;7)");
  ASSERT_TRUE(C.Valid);
  TMemFunction::ResetAll();
  double R = 0;
  for (int I = 0; I < 100000; ++I) {
    ChannelValues[1] = (I % 3 == 0) ? 0.1 : 1e9 + 0.3;
    R = Run(C);
  }
  ChannelValues[1] = 0.5;
  for (int I = 0; I < 7; ++I) R = Run(C);
  EXPECT_DOUBLE_EQ(R, 0.5);
}

TEST_F(MemFunctionTest, FreeAllEmptiesTheInstances) {
  TCompiled C;
  Compile(C, "last(#1)+count()");
  EXPECT_EQ(MemFunctionInstances.size(), 2u);
  TMemFunction::FreeAll();
  EXPECT_TRUE(MemFunctionInstances.empty());
  // Init again keeps the six kinds in the lexer's order.
  TMemFunction::Init();
  ASSERT_EQ(MemFunctionKinds.size(), 6u);
  ASSERT_EQ(TLexer::MemFunctionFactories.size(), 6u);
  const char* Names[] = {"last", "z", "seqmin", "seqmax", "count", "floatavg"};
  for (size_t I = 0; I < 6; ++I) EXPECT_EQ(TLexer::MemFunctionFactories[I].Kind->Name, Names[I]);
}

}  // namespace

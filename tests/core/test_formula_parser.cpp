// The reverse Polish code the parser builds, and the functions that reach
// outside the formula: sheet() and the clock.
#include <ctime>
#include <thread>

#include "formula_fixture.h"

TEST_F(FormulaTest, ParserCode) {
  struct Case {
    const char* Definition;
    const char* Code;
  } Cases[] = {
      {"#1+#2*#3", "#1 #2 #3 * +"},
      {"(#1+#2)*#3", "#1 #2 + #3 *"},
      {"if(#1 > 5; 100; 0)", "#1 5 > 100 0 if/3"},
      {"max(#1;#2)*2", "#1 #2 max/2 2 *"},
      {"8-2-1", "8 2 - 1 -"},
      {"2^3^2", "2 3 ^ 2 ^"},
      {"1+2*3-4", "1 2 3 * + 4 -"},
      {"1 < 2 and 3 bitor 4 == 5", "1 2 < 3 4 bitor 5 == and"},
      {"-#1", "-1 #1 *"},
      {"-2^2", "-1 2 * 2 ^"},
      {"-#1+#2", "-1 #1 * #2 +"},
      {"sin(-(1+2))", "-1 1 2 + * sin/1"},
      {"pi()", "pi/0"},
      {"max(1;2;3)", "1 2 3 max/3"},
      {"5)", "5"},
      {"1;2", "1"},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Definition);
    TCompiled C;
    Compile(C, K.Definition);
    EXPECT_TRUE(C.Valid);
    EXPECT_EQ(Listing(C.Code), K.Code);
  }
}

// The unary minus turns "-" into "*" and puts a -1 before it in the token
// list; compiling the rewritten list again gives the same code.
TEST_F(FormulaTest, UnaryMinusRewritesTokens) {
  TCompiled C;
  Compile(C, "2*(-#1)");
  ASSERT_TRUE(C.Valid);
  ASSERT_EQ(C.Tokens.size(), 7u);
  EXPECT_EQ(static_cast<TIntToken&>(*C.Tokens[3]).Value, -1);
  EXPECT_EQ(static_cast<TOperatorToken&>(*C.Tokens[4]).OpIndex, uint32_t(opMul));
  const std::string First = Listing(C.Code);
  C.Code.Clear();
  TParser::Parse();
  EXPECT_TRUE(TParser::Valid);
  EXPECT_EQ(Listing(C.Code), First);
  ChannelValues[1] = 4;
  EXPECT_EQ(Run(C), -8.0);
}

// "1" inside Depth pairs of brackets. Built by appending: GCC 12 warns
// falsely about operator+ on a moved string when the standard headers come
// precompiled.
static std::string Nested(int Depth) {
  std::string Text(size_t(Depth), '(');
  Text += '1';
  Text.append(size_t(Depth), ')');
  return Text;
}

// Brackets nested beyond any real definition are refused instead of
// exhausting the stack; a long flat formula is fine.
TEST_F(FormulaTest, ParserNestingLimit) {
  const int Deep = TParser::MaxNesting + 10;
  TCompiled C;
  Compile(C, Nested(Deep));
  EXPECT_FALSE(C.Valid);
  ASSERT_FALSE(Errors.empty());
  EXPECT_EQ(Errors.back(), "Parser: Statement nested too deeply >> -");

  const int Ok = 300;
  Compile(C, Nested(Ok));
  EXPECT_TRUE(C.Valid);
  EXPECT_EQ(Run(C), 1.0);

  std::string Sum = "1";
  for (int I = 0; I < 500; ++I) Sum += "+1";
  Compile(C, Sum);
  EXPECT_TRUE(C.Valid);
  EXPECT_EQ(Run(C), 501.0);
}

// sheet() posts the switch and answers from the shared copies, so it may run
// on any thread; the GUI side here is a recording hook.
TEST_F(FormulaTest, SheetPostsTheSwitch) {
  std::vector<int> Posted;
  TFunctionBase::SheetSelectHook = [&](int Index) { Posted.push_back(Index); };
  TFunctionBase::SheetCount = 2;
  TFunctionBase::ShownSheet = 0;
  struct Step {
    const char* Definition;
    double Result;
    std::vector<int> Posted;
  } Steps[] = {
      {"sheet(2)", 2, {1}},    // switches to the second sheet
      {"sheet(2.9)", 2, {1}},  // already shown: nothing posted
      {"sheet(0)", 2, {1}},    // only reads
      {"sheet(9)", 2, {1}},    // no such sheet
      {"sheet(-1)", 2, {1}},  {"sheet(0/0)", 2, {1}}, {"sheet(1)", 1, {1, 0}},
  };
  for (const Step& S : Steps) {
    SCOPED_TRACE(S.Definition);
    TCompiled C;
    Compile(C, S.Definition);
    ASSERT_TRUE(C.Valid);
    EXPECT_EQ(Run(C), S.Result);
    EXPECT_EQ(Posted, S.Posted);
  }
  // Evaluated on another thread, as a port thread would.
  double Result = 0;
  TCompiled C;
  Compile(C, "sheet(2)");
  std::thread([&] { Result = Run(C); }).join();
  EXPECT_EQ(Result, 2.0);
  EXPECT_EQ(Posted, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(TFunctionBase::ShownSheet.load(), 1);

  // Without a GUI nothing can switch.
  TFunctionBase::SheetSelectHook = nullptr;
  Compile(C, "sheet(1)");
  EXPECT_EQ(Run(C), 2.0);
  TFunctionBase::SheetCount = 0;
  TFunctionBase::ShownSheet = 0;
}

TEST_F(FormulaTest, DateAndTimeReadTheLocalClock) {
  TCompiled DateTime, Date, Time;
  Compile(DateTime, "datetime()");
  Compile(Date, "date()");
  Compile(Time, "time()");
  ASSERT_TRUE(DateTime.Valid && Date.Valid && Time.Valid);
  // Retry when the second turns over between reading the clock and evaluating.
  for (int Attempt = 0; Attempt < 5; ++Attempt) {
    const std::time_t Before = std::time(nullptr);
    const double DT = Run(DateTime), D = Run(Date), T = Run(Time);
    if (std::time(nullptr) != Before) continue;
    std::tm L{};
    localtime_r(&Before, &L);
    const double WantD = (L.tm_year + 1900) * 10000.0 + (L.tm_mon + 1) * 100.0 + L.tm_mday;
    const double WantT = L.tm_hour * 10000.0 + L.tm_min * 100.0 + L.tm_sec;
    EXPECT_EQ(D, WantD);
    EXPECT_EQ(T, WantT);
    EXPECT_EQ(DT, WantD * 1e6 + WantT);
    return;
  }
  FAIL() << "clock kept turning over";
}

// The known-answer table of the formula language: definition, channel values,
// expected result or invalid.
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "common/special_values.h"
#include "formula_fixture.h"

namespace {

constexpr double Pi = 3.141592653589793;
// Marks a definition that must not compile. This is not the same as NaN: "0/0" compiles and
// evaluates to NaN, while "2*-3" is turned down before there is anything to run.
const std::optional<double> Invalid;

// A row drives one compilation and, when the definition is valid, an evaluation. The two rows that
// give a tolerance of their own raise a number close to 1 to a huge power, where rounding errors
// add up.
struct Row {
  const char* Definition;
  // The first entry is the value of #1, the second that of #2. Channels a row leaves out read 0.0,
  // apart from #999, which the known-answer test presets to 9.5 for the row "#0999".
  std::vector<double> Channels;  // values of #1, #2, #3
  std::optional<double> Expected;
  // The allowed difference is this factor times the larger of 1 and the size of the expected
  // value. For 2147483648 that is about 0.002; for 0.5 it stays at 1e-12, so the margin does not
  // shrink to nothing near zero.
  double Tolerance = 1e-12;  // relative
};

// Two tests walk this table, so a new row extends both. The known-answer test uses the whole row;
// the comparison on special values takes just the definition and sets channels of its own.
const std::vector<Row>& Table() {
  // Some results differ from common notation. A leading minus binds before the power, so "-2^2" is
  // 4. Powers group from the left, so "2^3^2" is 8^2 = 64. "and" and "or" share one priority, so
  // "1 or 0 and 0" is (1 or 0) and 0 = 0. A comma is a decimal sign and a semicolon parts
  // arguments, so "max(1,2)" is 1.2. A stray closing bracket or semicolon ends the formula, so
  // "5)7" is 5.
  static const std::vector<Row> Rows = {
      // Literals.
      {"12", {}, 12},
      {"007", {}, 7},
      {"1.5", {}, 1.5},
      {"1,5", {}, 1.5},
      {"12.0", {}, 12},
      {"1.", {}, 1},
      {"2147483647", {}, 2147483647.0},
      {"2147483648", {}, Invalid},
      {"99999999999999999999", {}, Invalid},
      {"99999999999999999999.5", {}, 1e20},
      {"1.2.3", {}, Invalid},
      {"1,2,3", {}, Invalid},
      {"1e5", {}, Invalid},
      {"0x1F", {}, 31},
      {"0xff", {}, 255},
      {"0xFFFFFFFF", {}, -1},
      {"0x123456789", {}, 0x23456789},
      {"0X1F", {}, Invalid},
      {"0x", {}, Invalid},
      {"0xg", {}, Invalid},
      {"0b101", {}, 5},
      {"0b11111111111111111111111111111111", {}, -1},
      {"0b2", {}, Invalid},
      {"0B1", {}, Invalid},
      {"#1", {4.5}, 4.5},
      {"#01", {4.5}, 4.5},
      {"  #1  ", {4.5}, 4.5},
      {"#1\t+\t#2", {1, 2}, 3},
      {"#0999", {}, 9.5},
      {"#1000", {}, Invalid},
      {"#99999999999999999999", {}, Invalid},
      {"#", {}, Invalid},
      {"# 5", {}, Invalid},
      {"#a", {}, Invalid},
      {"'abc'", {}, Invalid},
      {"1+'abc'", {}, Invalid},
      {"'abc", {}, Invalid},
      {"1\n+2", {}, Invalid},
      {"1+2\n", {}, 3},
      // Empty definitions and trailing garbage.
      {"", {}, Invalid},
      {"   ", {}, Invalid},
      {"\t\r\n", {}, Invalid},
      {"5 6", {}, Invalid},
      {"1+2 $", {}, Invalid},
      {"5)", {}, 5},
      {"5)7", {}, 5},
      {"1;2", {}, 1},
      {"(1)+(2)", {}, 3},
      // Brackets.
      {"(1+2", {}, Invalid},
      {"((1)", {}, Invalid},
      {"(max(1;2)", {}, Invalid},
      {"(1;2)", {}, Invalid},
      {")", {}, Invalid},
      {"()", {}, Invalid},
      {"((((((1))))))", {}, 1},
      // Operators, priorities and associativity.
      {"1+2", {}, 3},
      {"5-7", {}, -2},
      {"3*4", {}, 12},
      {"7/2", {}, 3.5},
      {"1+2*3", {}, 7},
      {"(1+2)*3", {}, 9},
      {"2*3+4", {}, 10},
      {"8-2-1", {}, 5},
      {"8/4/2", {}, 1},
      {"2^3^2", {}, 64},
      {"2*3^2", {}, 18},
      {"2+3*4^2", {}, 50},
      {"1+7 mod 3", {}, 2},
      {"2*7 mod 4", {}, 2},
      {"1+2 == 3", {}, 1},
      {"1 == 1 == 1", {}, 1},
      {"3 > 2 > 1", {}, 0},
      {"1 + 2 bitand 3", {}, 3},
      {"2 bitor 1 == 3", {}, 1},
      {"1 < 2 and 3 > 2", {}, 1},
      {"1 or 0 and 0", {}, 0},
      {"0 and 0 or 1", {}, 1},
      {"1 and 1 xor 1", {}, 0},
      {"#1 = 5", {5}, Invalid},
      {"#1 == 5", {5}, 1},
      {"1 , 2", {}, Invalid},
      {"1 AND 1", {}, Invalid},
      {"1 Mod 2", {}, Invalid},
      // Unary minus.
      {"-#1", {3}, -3},
      {"-#1+#2", {1, 5}, 4},
      {"-2^2", {}, 4},
      {"2*(-3)", {}, -6},
      {"2*-3", {}, Invalid},
      {"--1", {}, Invalid},
      {"+1", {}, Invalid},
      {"-", {}, Invalid},
      {"max(-1;-2)", {}, -1},
      // Division and infinities.
      {"1/0", {}, Inf},
      {"-1/0", {}, -Inf},
      {"0/0", {}, NaN},
      {"1/0 - 1/0", {}, NaN},
      {"(1/0)*0", {}, NaN},
      {"1/0 > 5", {}, 1},
      {"#1/#2", {1, 0}, Inf},
      // Power.
      {"2^10", {}, 1024},
      {"2^(-1)", {}, 0.5},
      {"0.5^(-2)", {}, 4},
      {"(-2)^3", {}, -8},
      {"(-8)^(1/3)", {}, NaN},
      {"0^0", {}, 1},
      {"(0/0)^0", {}, 1},
      {"0^(-1)", {}, Inf},
      {"0^3", {}, 0},
      {"2^31", {}, 2147483648.0},
      {"(-1)^2147483647", {}, -1},
      // 31 squarings instead of 2147483646 multiplications; both lose about
      // 1e-7 of the exact value to rounding.
      {"1.0000001^2147483647", {}, std::pow(1.0000001, 2147483647.0), 1e-6},
      {"0.9999999^(-2147483647)", {}, std::pow(0.9999999, -2147483647.0), 1e-6},
      {"2^0.5", {}, std::sqrt(2.0)},
      {"2^2147483648.0", {}, Inf},
      {"0.5^(2^31)", {}, 0},
      {"(0/0)^2", {}, NaN},
      // mod.
      {"7 mod 3", {}, 1},
      {"-7 mod 3", {}, -1},
      {"7 mod (-3)", {}, 1},
      {"7 mod -3", {}, Invalid},
      {"7 mod 0.5", {}, NaN},
      {"7.9 mod 2.9", {}, 1},
      {"7.9 mod 2.5", {}, 1},
      {"-0.5 mod 2", {}, 0},
      {"1/(-0.5 mod 2)", {}, Inf},
      {"(2^70) mod 3", {}, 1},
      {"7 mod (1/0)", {}, 7},
      {"(1/0) mod 2", {}, NaN},
      {"(0/0) mod 2", {}, NaN},
      {"7 mod (0/0)", {}, NaN},
      // Comparisons, also with NaN.
      {"1 == 1", {}, 1},
      {"1 == 2", {}, 0},
      {"1 /= 1", {}, 0},
      {"1 /= 2", {}, 1},
      {"1 < 2", {}, 1},
      {"2 < 2", {}, 0},
      {"2 <= 2", {}, 1},
      {"3 <= 2", {}, 0},
      {"2 > 1", {}, 1},
      {"2 >= 3", {}, 0},
      {"2 >= 2", {}, 1},
      {"(0/0) == (0/0)", {}, 0},
      {"(0/0) /= (0/0)", {}, 1},
      {"(0/0) < 1", {}, 0},
      {"(0/0) <= 1", {}, 0},
      {"(0/0) > 1", {}, 0},
      {"(0/0) >= 1", {}, 0},
      {"(#1 > 5) * 10", {6}, 10},
      {"(#1 > 5) * 10", {5}, 0},
      // Logical operators: true above 0.000001; NaN true in and/xor, false in or.
      {"0.5 and 1", {}, 1},
      {"-1 and 1", {}, 0},
      {"0.000001 and 1", {}, 0},
      {"0.000001 or 0", {}, 0},
      {"0.0000011 or 0", {}, 1},
      {"1 xor 1", {}, 0},
      {"1 xor 0", {}, 1},
      {"0 xor 0", {}, 0},
      {"(0/0) and 1", {}, 1},
      {"(0/0) or 0", {}, 0},
      {"(0/0) xor 0", {}, 1},
      // Bitwise operators on integer parts.
      {"5 bitand 3", {}, 1},
      {"5 bitor 3", {}, 7},
      {"5 bitxor 3", {}, 6},
      {"5.9 bitand 7", {}, 5},
      {"-1 bitand 255", {}, 255},
      {"(2^64) bitor 5", {}, 5},
      {"(2^63) bitor 0", {}, -9223372036854775808.0},
      {"(0/0) bitand 1", {}, NaN},
      {"1 bitor (1/0)", {}, NaN},
      // Built-in functions and their argument counts.
      {"min(3;1;2)", {}, 1},
      {"min(#1)", {-4}, -4},
      {"min(0/0;1)", {}, 1},
      {"min(1;0/0)", {}, NaN},
      {"min()", {}, Invalid},
      {"max(1;2;3)", {}, 3},
      {"max(#1)", {8}, 8},
      {"max(1,2)", {}, 1.2},
      {"max(0/0;1)", {}, 1},
      {"max(1;0/0)", {}, NaN},
      {"max()", {}, Invalid},
      {"pi()", {}, Pi},
      {"pi", {}, Invalid},
      {"pi(1)", {}, Invalid},
      {"sheet()", {}, Invalid},
      {"sheet(1;2)", {}, Invalid},
      {"if(1;1;2)", {}, 1},
      {"if(0.000001;1;2)", {}, 2},
      {"if(#1 > 5; 100)", {6}, 100},
      {"if(#1 > 5; 100)", {1}, 0},
      {"if(0/0;1;2)", {}, 2},
      {"if(1)", {}, Invalid},
      {"if(1;2;3;4)", {}, Invalid},
      {"sin(0)", {}, 0},
      {"sin(pi()/2)", {}, 1},
      {"SIN(#1)", {Pi / 2}, 1},
      {"Sin(0)", {}, 0},
      {"sin()", {}, Invalid},
      {"sin(1;2)", {}, Invalid},
      {"sin(1,2)", {}, std::sin(1.2)},
      {"sin(1/0)", {}, NaN},
      {"sinx", {}, Invalid},
      {"cos(0)", {}, 1},
      {"cos()", {}, Invalid},
      {"cos(1;2)", {}, Invalid},
      {"tan(0)", {}, 0},
      {"tan()", {}, Invalid},
      {"tan(1;2)", {}, Invalid},
      {"arcsin(1)", {}, Pi / 2},
      {"arcsin(2)", {}, NaN},
      {"arcsin(-1.5)", {}, NaN},
      {"arcsin()", {}, Invalid},
      {"arcsin(1;2)", {}, Invalid},
      {"arccos(1)", {}, 0},
      {"arccos(-2)", {}, NaN},
      {"arccos()", {}, Invalid},
      {"arccos(1;2)", {}, Invalid},
      {"arctan(1)", {}, Pi / 4},
      {"arctan(1/0)", {}, Pi / 2},
      {"arctan()", {}, Invalid},
      {"arctan(1;2)", {}, Invalid},
      {"deg(pi())", {}, 180},
      {"deg()", {}, Invalid},
      {"deg(1;2)", {}, Invalid},
      {"rad(180)", {}, Pi},
      {"rad()", {}, Invalid},
      {"rad(1;2)", {}, Invalid},
      {"sqrt(4)", {}, 2},
      {"sqrt(-1)", {}, NaN},
      {"sqrt()", {}, Invalid},
      {"sqrt(1;2)", {}, Invalid},
      {"nroot(3;8)", {}, 2},
      {"nroot(2;-4)", {}, NaN},
      {"nroot(2;0)", {}, 0},
      {"nroot(2)", {}, Invalid},
      {"nroot(1;2;3)", {}, Invalid},
      {"eule()", {}, 2.718281828459045},
      {"eule(1)", {}, Invalid},
      {"log(100)", {}, 2},
      {"log(0)", {}, NaN},
      {"log(-1)", {}, NaN},
      {"log()", {}, Invalid},
      {"log(1;2)", {}, Invalid},
      {"ln(eule())", {}, 1},
      {"ln(0)", {}, NaN},
      {"ln(1/0)", {}, Inf},
      {"ln()", {}, Invalid},
      {"ln(1;2)", {}, Invalid},
      {"abs(-3)", {}, 3},
      {"abs(-1/0)", {}, Inf},
      {"abs()", {}, Invalid},
      {"abs(1;2)", {}, Invalid},
      {"datetime(1)", {}, Invalid},
      {"date(1)", {}, Invalid},
      {"time(1)", {}, Invalid},
      {"null(1)", {}, 0},
      {"null(1;2;3) + 4", {}, 4},
      {"null()", {}, Invalid},
      {"ans(1)", {}, Invalid},
      {"round(2.5)", {}, 3},
      {"round(2.49)", {}, 2},
      {"round(-2.5)", {}, -2},
      {"round(-2.7)", {}, -2},
      {"round(1.2345;2)", {}, 1.23},
      {"round(1234;-2)", {}, 1200},
      {"round(1.2345;2.5)", {}, 1.23},
      {"round(0/0)", {}, NaN},
      {"round(1/0)", {}, Inf},
      {"round(10^300)", {}, 1e300},
      {"round(1;0/0)", {}, NaN},
      {"round()", {}, Invalid},
      {"round(1;2;3)", {}, Invalid},
      {"not(0)", {}, 1},
      {"not(5)", {}, 0},
      {"not(0.000001)", {}, 1},
      {"not(0/0)", {}, 0},
      {"not()", {}, Invalid},
      {"not(1;2)", {}, Invalid},
      {"bitnot(5;8)", {}, 250},
      {"bitnot(0;40)", {}, 4294967295.0},
      {"bitnot(5;0)", {}, 0},
      {"bitnot(0;1)", {}, 1},
      {"bitnot(0;-1/0)", {}, 1},
      {"bitnot(0;1/0)", {}, 4294967295.0},
      {"bitnot(0/0;8)", {}, NaN},
      {"bitnot(5;0/0)", {}, NaN},
      {"bitnot(5)", {}, Invalid},
      {"bitnot(1;2;3)", {}, Invalid},
      {"int8(200)", {}, -56},
      {"int8(3.9)", {}, 3},
      {"int8(-129)", {}, 127},
      {"int8(1/0)", {}, NaN},
      {"int8()", {}, Invalid},
      {"int8(1;2)", {}, Invalid},
      {"int16(32768)", {}, -32768},
      {"int16()", {}, Invalid},
      {"int16(1;2)", {}, Invalid},
      {"int32(#1)", {4294967295.0}, -1},
      {"int32(-(2^64+2^12))", {}, -4096},
      {"int32()", {}, Invalid},
      {"int32(1;2)", {}, Invalid},
      {"uint8(-1)", {}, 255},
      {"uint8(2^70)", {}, 0},
      {"uint8()", {}, Invalid},
      {"uint8(1;2)", {}, Invalid},
      {"uint16(65537)", {}, 1},
      {"uint16()", {}, Invalid},
      {"uint16(1;2)", {}, Invalid},
      {"uint32(-1)", {}, 4294967295.0},
      {"uint32(2^64+2^12)", {}, 4096},
      {"uint32(0/0)", {}, NaN},
      {"uint32()", {}, Invalid},
      {"uint32(1;2)", {}, Invalid},
      // Unknown names and malformed calls.
      {"foo(1)", {}, Invalid},
      {"x", {}, Invalid},
      {"max", {}, Invalid},
      {"max(1 2)", {}, Invalid},
      {"max(1;2", {}, Invalid},
      {"max(1;)", {}, Invalid},
      {"sin(#1)+cos(#2)*#3", {0, 0, 2}, 2},
  };
  return Rows;
}

}  // namespace

TEST_F(FormulaTest, KnownAnswers) {
  for (const Row& R : Table()) {
    SCOPED_TRACE(std::string("definition: ") + R.Definition);
    // Clears what the previous row left behind; without this a row could pass or fail by its
    // neighbour's channel values.
    ChannelValues.fill(0.0);
    ChannelValues[999] = 9.5;
    // Shifts by one because the row's list starts at index 0 while the first channel is #1.
    for (size_t I = 0; I < R.Channels.size(); ++I) ChannelValues[I + 1] = R.Channels[I];
    TCompiled C;
    Compile(C, R.Definition);
    // Checks validity without stopping the test, so one wrong row does not hide the rows after it.
    EXPECT_EQ(C.Valid, R.Expected.has_value());
    // Leaves before the optional is read: an invalid row has no expected number, and a definition
    // that failed to compile has no code worth running.
    if (!R.Expected || !C.Valid) continue;
    const double Got = RunBothForms(C.Code);
    const double Want = *R.Expected;
    // NaN and the infinities need their own checks. NaN equals nothing, itself included, and the
    // difference of two equal infinities is NaN, which no tolerance can judge.
    if (std::isnan(Want))
      EXPECT_TRUE(std::isnan(Got)) << Got;
    else if (std::isinf(Want))
      EXPECT_EQ(Got, Want);
    else
      EXPECT_NEAR(Got, Want, R.Tolerance * std::max(1.0, std::fabs(Want)));
  }
}

// Every valid definition of the table gives the same bits in both forms for
// special channel values too, which reach every fused and inline step.
TEST_F(FormulaTest, BothFormsAgreeOnSpecialValues) {
  // Besides signed zeros, infinities and NaN, the list holds 0.000001, the threshold above which
  // the logical operators see true. Negative zero matters because dividing by it turns the sign of
  // an infinity.
  const double Specials[] = {0.0, -0.0, 1.0, -1.5, 0.000001, 2.5, 1e300, -1e-300, Inf, -Inf, NaN};
  for (const Row& R : Table()) {
    const std::string Definition = R.Definition;
    // Clock readings differ from one evaluation to the next.
    if (Definition.find("time") != std::string::npos || Definition.find("date") != std::string::npos) continue;
    TCompiled C;
    Compile(C, Definition);
    if (!C.Valid) continue;
    SCOPED_TRACE("definition: " + Definition);
    // Runs all 121 ordered pairs, so each special value meets every other one on either side of an
    // operator, and itself too.
    for (double A : Specials)
      for (double B : Specials) {
        // The fill must come first, since the next two lines overwrite parts of it. Afterwards #1
        // is A, #3 is its negative and the remaining channels, #2 among them, are B.
        ChannelValues.fill(B);
        ChannelValues[1] = A;
        ChannelValues[3] = -A;
        RunBothForms(C.Code, A);
      }
  }
}

// Hand-made code that leaves the fused and inline steps short of operands or
// of stack room: they fall back to what the tokens do, with the same reports.
TEST_F(FormulaTest, BothFormsAgreeOnShortAndFullStacks) {
  // Two different values make swapped operands visible: "#1 #2 ^" is 3^5 = 243 one way round and
  // 5^3 = 125 the other.
  ChannelValues[1] = 3;
  ChannelValues[2] = 5;
  // These helpers append tokens straight to the code list, going round the parser, because it
  // accepts no operator that lacks an operand: "-" alone is an invalid row in the table.
  auto Channel = [](TTokenList& T, TCodeList& C, int N) { C.Add(TChannelToken::Create(T, N)); };
  // The identifier doubles as the index into OperatorTable, so the token and the procedure it runs
  // cannot come from different entries.
  auto Op = [](TTokenList& T, TCodeList& C, uint32_t Id) {
    C.Add(TOperatorToken::Create(T, Id, OperatorTable[Id].Proc));
  };
  auto Fn = [](TTokenList& T, TCodeList& C, const char* Name, uint32_t Args) {
    // The function table is searched from 1 up to and including FunctionCount. A name that is not
    // in it adds no token, so a misspelt name would leave the tail empty without any failure.
    for (int I = 1; I <= FunctionCount; ++I)
      if (FunctionDefins[I]->Name == Name) {
        TFunctionToken* F = TFunctionToken::Create(T, FunctionDefins[I]);
        // The argument count is set by hand, which allows "if" to be built with two and with three
        // arguments, and to claim more arguments than the stack holds.
        F->ArgCount = Args;
        C.Add(F);
      }
  };
  using Build = std::function<void(TTokenList&, TCodeList&)>;
  // The names are in postfix order, as the code runs: operands first, then the operation. A tail
  // such as "#1 -" brings one operand and takes the other from the stack below, so at depth 0 it
  // falls one short. The builders refer to the helpers above and must not outlive them.
  const std::vector<std::pair<const char*, Build>> Tails = {
      {"#1 -",
       [&](TTokenList& T, TCodeList& C) {
         Channel(T, C, 1);
         Op(T, C, opSub);
       }},
      {"2 /",
       [&](TTokenList& T, TCodeList& C) {
         C.Add(TIntToken::Create(T, 2));
         Op(T, C, opDiv);
       }},
      {"#1 #2 ^",
       [&](TTokenList& T, TCodeList& C) {
         Channel(T, C, 1);
         Channel(T, C, 2);
         Op(T, C, opPower);
       }},
      {"7 3 mod",
       [&](TTokenList& T, TCodeList& C) {
         C.Add(TIntToken::Create(T, 7));
         C.Add(TIntToken::Create(T, 3));
         Op(T, C, opMod);
       }},
      {"*", [&](TTokenList& T, TCodeList& C) { Op(T, C, opMul); }},
      {"sqrt/1", [&](TTokenList& T, TCodeList& C) { Fn(T, C, "sqrt", 1); }},
      {"sin/1", [&](TTokenList& T, TCodeList& C) { Fn(T, C, "sin", 1); }},
      {"if/2", [&](TTokenList& T, TCodeList& C) { Fn(T, C, "if", 2); }},
      {"if/3", [&](TTokenList& T, TCodeList& C) { Fn(T, C, "if", 3); }},
  };
  // Stack depths before the tail: empty, one or two values, and full.
  for (int Depth : {0, 1, 2, 998, 999, 1000, 1001}) {
    // Each pair of depth and tail gets fresh lists, 63 programs in all. The depths lie around the
    // limit of 1000 values: two pushes by "#1 #2 ^" just fit on top of 998, while on top of 999
    // the second one overflows.
    for (const auto& [Name, Tail] : Tails) {
      SCOPED_TRACE(std::string(Name) + " at depth " + std::to_string(Depth));
      TTokenList Tokens;
      TCodeList Code;
      // Alternates #1 and #2, so neighbouring values on the stack differ (3, 5, 3, 5) and taking
      // the wrong one shows in the result.
      for (int I = 0; I < Depth; ++I) Channel(Tokens, Code, I % 2 + 1);
      Tail(Tokens, Code);
      Errors.clear();
      RunBothForms(Code);
    }
  }
}

// Folding literals never changes a result: the folded value is what the
// operator gives at run time, specials included.
TEST_F(FormulaTest, FoldedLiteralsKeepTheirValue) {
  // None of these uses a channel, so their operands are all literals. They cover results that are
  // easy to lose in folding: NaN that is unequal to itself, signed infinities, a negative base
  // with a fractional exponent, and "7 mod 0,5", where the divisor's integer part is 0 and the
  // result is NaN.
  const char* Definitions[] = {"1/0",          "-1/0",          "0/0",         "(0/0)==(0/0)", "(0/0)/=(0/0)",
                               "(1/0)-(1/0)",  "0^0",           "(-8)^(1/3)",  "0^(-1)",       "7 mod 0,5",
                               "-7 mod 3",     "(1/0) mod 2",   "(0/0) and 1", "(0/0) or 1",   "(0/0) xor 0",
                               "5,9 bitand 7", "(1/0) bitor 1", "-2^2",        "2*(-3)",       "2^3^2",
                               "8-2-1",        "-(1/0)*0",      "0,1+0,2"};
  for (const char* D : Definitions) {
    SCOPED_TRACE(D);
    TCompiled C;
    Compile(C, D);
    // Ends the test at the first definition that does not compile, because the next line needs its
    // code.
    ASSERT_TRUE(C.Valid);
    RunBothForms(C.Code);
  }
}

// Every error of the lexer and the parser reaches FormulaError with its own
// message; a valid definition reports nothing, evaluation errors of the value
// stack are reported too.
TEST_F(FormulaTest, ErrorMessages) {
  // In the lexer's messages ">>" stands where reading stopped: "1+#1000" becomes "1+ >> #1000",
  // with the accepted part on its left. The parser's messages carry no position and end in ">> -".
  struct Case {
    const char* Definition;
    const char* Message;
  } Cases[] = {
      {"#", "Lexer: Unclassifiable statement, Incomplete Source identifier, >> #"},
      {"1+# 5", "Lexer: Unclassifiable statement, Incomplete Source identifier, 1+ >> # 5"},
      {"1+#1000", "Lexer: Highest allowed Channel number #999 1+ >> #1000"},
      {"'abc", "Lexer: Character string started but not ended, >> 'abc"},
      {"0X1F", "Lexer: Unclassifiable statement, 0 >> X1F"},
      {"1 $", "Lexer: Unclassifiable statement, 1 >> $"},
      {"2147483648", "Lexer: Invalid number, >> 2147483648"},
      {"1+1.2.3", "Lexer: Invalid number, 1+ >> 1.2.3"},
      {"1+", "Parser: Statement incomplete >> -"},
      {"pi", "Parser: Statement incomplete >> -"},
      {"5 6", "Unclassifiable statement, expected operator >> -"},
      {"#1 = 5", "Unclassifiable statement, missing or wrong operator >> -"},
      {"2*-3", "Unclassifiable statement, expected operand >> -"},
      {"'a'", "Unclassifiable statement, expected operand >> -"},
      {"(1+2", "Closing bracket expected >> -"},
      {"pi+1", "Parser: Expected '(' >> -"},
      {"min()", "Parser: Wrong number of arguments! >> -"},
      {"if(1;2;3;4)", "Parser: Wrong number of arguments! >> -"},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Definition);
    // The list is filled as errors occur and keeps them between cases, so it is emptied before
    // each compilation.
    Errors.clear();
    TCompiled C;
    Compile(C, K.Definition);
    EXPECT_FALSE(C.Valid);
    // One mistake must give exactly one report, with no follow-up errors. It is an ASSERT because
    // the next line reads the first entry.
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], K.Message);
  }
  Errors.clear();
  TCompiled C;
  Compile(C, "max(#1;2)*sin(3)");
  EXPECT_TRUE(C.Valid);
  // Evaluates as well as compiles, so the empty list afterwards also covers reports from the value
  // stack.
  Run(C);
  EXPECT_TRUE(Errors.empty());
  // The position counts from 1: 2 leaves one character before the mark. A position past the end,
  // 99 below, puts the whole text before it and nothing after. With "M: " and with "M" alike, one
  // blank separates message and text.
  EXPECT_EQ(FormulaError("abc", "M: ", 2), "M: a >> bc");
  EXPECT_EQ(FormulaError("abc", "M", 99), "M abc >> ");
}

TEST_F(FormulaTest, ValueStackLimits) {
  UPNStack.Clear();
  // Popping an empty stack is reported but still gives 0.0, so evaluation can carry on with a
  // defined value.
  EXPECT_EQ(UPNStack.Pop(), 0.0);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], "Cant perform pop operation from empty UPNstack! >> -");

  Errors.clear();
  // The stack was just emptied, so the values 1 to 1000 fit and the last push is the one refused,
  // with a single report.
  for (int I = 1; I <= 1001; ++I) UPNStack.Push(I);
  EXPECT_EQ(UPNStack.Count, 1000);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], "Overflow of UPNStack, max 1000 Items >> -");
  EXPECT_EQ(UPNStack.Pop(), 1000.0);  // the 1001st value was dropped

  // Empty code gives 0.0 and reports nothing.
  Errors.clear();
  TCodeList Empty;
  // The interpreter works on a static pointer to the code, so the list must stay alive until
  // Interprete returns.
  TInterpreter::Code = &Empty;
  TInterpreter::Interprete();
  // The stack still holds 999 values from the pushes above, the top one being 999. A result of 0.0
  // shows that evaluation does not pick up such leftovers.
  EXPECT_EQ(TInterpreter::Result, 0.0);
  EXPECT_TRUE(Errors.empty());

  // An operator short of operands runs its own operation: both pops are
  // reported and count as 0.0, and evaluation goes on.
  TTokenList Tokens;
  TCodeList Code;
  Code.Add(TIntToken::Create(Tokens, 5));
  Code.Add(TOperatorToken::Create(Tokens, opSub, OperatorTable[opSub].Proc));
  TInterpreter::Code = &Code;
  TInterpreter::Interprete();
  // The right operand is popped first and is 5; the left one is missing and counts as 0.0, hence 0
  // - 5 = -5. Had the old values still been there, the result would have been 999 - 5 = 994 with
  // no report.
  EXPECT_EQ(TInterpreter::Result, -5.0);
  EXPECT_EQ(Errors.size(), 1u);
}

// Values flow from one evaluation to the next only through ans().
TEST_F(FormulaTest, AnsReadsThePreviousValue) {
  TCompiled C;
  Compile(C, "ans()");
  ASSERT_TRUE(C.Valid);
  // The second argument of Run is the value that ans() gives back during this evaluation.
  EXPECT_EQ(Run(C, 7.0), 7.0);

  Compile(C, "ans()+#1");
  ASSERT_TRUE(C.Valid);
  double Value = 0.0;
  for (double V : {1.0, 2.0, 4.0}) {
    ChannelValues[1] = V;
    // Feeds each result into the next run: 0 + 1 = 1, then 1 + 2 = 3, then 3 + 4 = 7. If ans()
    // gave 0.0 each time, the last value would be 4.
    Value = Run(C, Value);
  }
  EXPECT_EQ(Value, 7.0);
}

TEST_F(FormulaTest, ChannelsAreReadAtEvaluation) {
  TCompiled C;
  // Compiled once and run three times with other channel values. A channel value stored in the
  // code at compile time would give the same result each time instead of 8, -3 and NaN.
  Compile(C, "#3*2");
  ASSERT_TRUE(C.Valid);
  ChannelValues[3] = 4;
  EXPECT_EQ(Run(C), 8.0);
  ChannelValues[3] = -1.5;
  EXPECT_EQ(Run(C), -3.0);
  ChannelValues[3] = NaN;
  EXPECT_TRUE(std::isnan(Run(C)));
}

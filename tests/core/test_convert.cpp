/*
 * Checks the conversions between text and numbers in core/uConvert.h, mostly with tables of input
 * and wanted result. A reader gets the text and a bool by reference that reports success, and each
 * refused text in the tables must also give zero or false. Two separators are shared state for the
 * whole process: the tests set them through a guard object, which puts the old ones back so that
 * no test affects the next. Random values come from generators with fixed seeds and are checked
 * against strtod or by writing and reading back. Further tests run the same functions under a
 * comma locale and while another thread switches the separators.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstdlib>
#include <clocale>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/uConvert.h"

using namespace std::string_literals;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Used only as an input: NaN is unequal to itself, so an EXPECT_EQ that wants it could not pass.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sets both separators for one test and restores them afterwards.
class SeparatorGuard {
 public:
  // The initialiser list reads the old separators before the body overwrites them. Reading them in
  // the body after the setters would save the new values instead.
  SeparatorGuard(char Process, char Setting)
      : OldProcess(ProcessDecimalSeparator()), OldSetting(SettingDecimalSeparator()) {
    SetProcessDecimalSeparator(Process);
    SetSettingDecimalSeparator(Setting);
  }
  // Runs as well when a failed ASSERT leaves the test early. Guards in nested or successive blocks
  // undo themselves in reverse order, so each one finds the state it saved.
  ~SeparatorGuard() {
    SetProcessDecimalSeparator(OldProcess);
    SetSettingDecimalSeparator(OldSetting);
  }

 private:
  char OldProcess, OldSetting;
};

struct IntCase {
  // A std::string rather than a char pointer, so a text such as "5\0"s keeps its embedded NUL and
  // its true length.
  std::string Text;
  bool OK;
  int Value;
};

struct FloatCase {
  std::string Text;
  bool OK;
  double Value;
};

// Makes a text readable in a failure message: the quotes show blanks at either end, and a NUL is
// printed as a backslash and a zero.
std::string Show(const std::string& Text) {
  std::string Out;
  for (char C : Text) Out += (C == '\0') ? "\\0"s : std::string(1, C);
  return "'" + Out + "'";
}

// Counts the digits from the first one that is not zero up to the exponent. "0.0012" gives the
// digits 00012, the first nonzero is at index 3, so the result is 5 - 3 = 2. Zeros at the end
// count too, so "100" gives 3, while a text of zeros alone gives 0.
int SignificantDigits(const std::string& Text) {
  // Without an 'E', find returns npos and substr then takes the whole text.
  std::string Mantissa = Text.substr(0, Text.find('E'));
  std::string Digits;
  for (char C : Mantissa)
    if (C >= '0' && C <= '9') Digits += C;
  const size_t First = Digits.find_first_not_of('0');
  return First == std::string::npos ? 0 : int(Digits.size() - First);
}

}  // namespace

TEST(Convert, ClampInt) {
  struct Case {
    int Value, Min, Max, Want;
  };
  // The rows with Min 10 and Max 0 fix the result for limits in the wrong order: both 5 and -5
  // become 0, the value of Max.
  const Case Cases[] = {
      {5, 0, 10, 5}, {-3, 0, 10, 0}, {12, 0, 10, 10},        {0, 0, 10, 0},         {10, 0, 10, 10},
      {5, 10, 0, 0}, {-5, 10, 0, 0}, {INT32_MIN, -1, 1, -1}, {INT32_MAX, -1, 1, 1},
  };
  for (const auto& C : Cases) {
    // ClampInt changes its argument in place, so it works on a copy and C.Value stays intact for
    // the message.
    int V = C.Value;
    ClampInt(V, C.Min, C.Max);
    EXPECT_EQ(V, C.Want) << C.Value << " in " << C.Min << ".." << C.Max;
  }
}

TEST(Convert, StrToIntCheck) {
  // This reader is strict: a minus is the only sign it takes, and blanks, a plus, a "$" or a NUL
  // refuse the text. The range is decided by the value and not by the length, so 26 characters of
  // mostly zeros still read as 12, while 2147483648, one above INT32_MAX, is refused.
  const std::vector<IntCase> Cases = {
      {"-", false, 0},
      {"", false, 0},
      {" 5", false, 0},
      {"+5", false, 0},
      {"5 ", false, 0},
      {"12a", false, 0},
      {"--5", false, 0},
      {"5\0"s, false, 0},
      {"$10", false, 0},
      {"1.0", false, 0},
      {"-0", true, 0},
      {"007", true, 7},
      {"0", true, 0},
      {"-17", true, -17},
      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"00000000000000000000000012", true, 12},
  };
  for (const auto& C : Cases) {
    // Starting from the opposite of the wanted flag makes the test fail if the function leaves OK
    // untouched.
    bool OK = !C.OK;
    // The call has to stand in its own statement before the check of OK, because it is what sets
    // the flag.
    EXPECT_EQ(StrToIntCheck(C.Text, OK), C.Value) << Show(C.Text);
    EXPECT_EQ(OK, C.OK) << Show(C.Text);
  }
}

// Short plain decimals, the usual received numbers, give the correctly
// rounded value bit for bit, as the general decimal reading does.
TEST(Convert, StrToFloatCheckShortDecimalsRoundCorrectly) {
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937_64 Rng(12345);
  for (int Round = 0; Round < 200000; ++Round) {
    // Each part has 0 to 8 digits, so texts such as ".25" occur as well, and the longest has 16
    // digits. Two empty parts are skipped, since a text without digits is refused.
    const int IntDigits = int(Rng() % 9), FracDigits = int(Rng() % 9);
    if (IntDigits + FracDigits == 0) continue;
    std::string Text = Rng() % 4 == 0 ? "-" : (Rng() % 8 == 0 ? "+" : "");
    for (int I = 0; I < IntDigits; ++I) Text += char('0' + Rng() % 10);
    if (FracDigits > 0) {
      Text += Rng() % 2 ? ',' : '.';
      for (int I = 0; I < FracDigits; ++I) Text += char('0' + Rng() % 10);
    }
    // The same number in a form strtod reads in the "C" locale, which expects a point. Dropping
    // the plus does not change the value.
    std::string Plain = Text;
    for (char& C : Plain)
      if (C == ',') C = '.';
    if (!Plain.empty() && Plain[0] == '+') Plain.erase(0, 1);
    bool OK = false;
    const double Got = StrToFloatCheck(Text, OK);
    const double Want = std::strtod(Plain.c_str(), nullptr);
    ASSERT_TRUE(OK) << Text;
    // Comparing bits is stricter than ==: it tells -0.0 from 0.0, so "-0" must keep its sign.
    // ASSERT stops at the first mismatch instead of reporting up to 200000 of them.
    ASSERT_EQ(std::bit_cast<uint64_t>(Got), std::bit_cast<uint64_t>(Want)) << Text;
  }
}

TEST(Convert, StrToFloatCheckAcceptsAndRefuses) {
  // Either separator is accepted, but only one per text, whatever the process separator is. The
  // two ends of the range differ: a number too small becomes zero and succeeds, a number too large
  // is refused. "0E99999999999" succeeds because its digits are zero, however large the exponent.
  const std::vector<FloatCase> Cases = {
      {"1,5", true, 1.5},
      {"1.5", true, 1.5},
      {"12,3", true, 12.3},
      {"1E3", true, 1000},
      {"1e3", true, 1000},
      {"1,5E3", true, 1500},
      {"1.5e-3", true, 1.5e-3},
      {"1e+2", true, 100},
      {"+1.5", true, 1.5},
      {"-1,5", true, -1.5},
      {"-.5", true, -0.5},
      {"5.", true, 5},
      {"007", true, 7},
      {" 1.5 ", true, 1.5},  // blanks around the number
      {"\t2\t", true, 2},
      {"0E99999999999", true, 0},
      {"1E-400", true, 0},  // too small to hold: zero
      {"4.94065645841247E-324", true, std::numeric_limits<double>::denorm_min()},
      {"1.2.3", false, 0},
      {"1,2,3", false, 0},
      {"1,5.3", false, 0},  // both separators
      {"1.5,3", false, 0},
      {"1'000", false, 0},  // thousands separator
      {"abc", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {".", false, 0},
      {"1 5", false, 0},  // blank inside
      {"- 1", false, 0},
      {"1 e3", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"e3", false, 0},
      {"1E400", false, 0},  // too large: refused
      {"-1E400", false, 0},
      {"1E99999999999999999999", false, 0},
      {"inf", false, 0},
      {"-inf", false, 0},
      {"infinity", false, 0},
      {"nan", false, 0},
      {"NAN", false, 0},
      {"INF", false, 0},
      {"-INF", false, 0},
      {"0x1p3", false, 0},
      {"0x10", false, 0},
      {"1\0"s, false, 0},  // embedded NUL
      {"1\0"
       "5"s,
       false, 0},
      {"1,5 x", false, 0},
      {"++1", false, 0},
  };
  for (char Process : {'.', ','}) {
    SeparatorGuard G(Process, '.');
    for (const auto& C : Cases) {
      // Both readers must give identical results for the whole table. They can share this list
      // only because their signatures are the same.
      for (auto* Parse : {&StrToFloatCheck, &StrToFloatCheck2}) {
        bool OK = !C.OK;
        const double V = Parse(C.Text, OK);
        EXPECT_EQ(OK, C.OK) << Show(C.Text) << " process separator " << Process;
        EXPECT_EQ(V, C.Value) << Show(C.Text) << " process separator " << Process;
      }
    }
  }
}

TEST(Convert, GeneralNumberFormat) {
  struct Case {
    double Value;
    std::string Text;  // written with "."
  };
  // Plain notation runs from 0.0001 up to values below 1E15, and outside that range the exponent
  // form takes over without a plus or leading zeros. Negative zero loses its sign. The largest
  // double starts 1.7976931348623157, so rounding to 15 digits would end in 232 and exceed what a
  // double can hold, which is why 231 is wanted.
  const Case Cases[] = {
      {12.3, "12.3"},
      {12, "12"},
      {-0.5, "-0.5"},
      {0, "0"},
      {-0.0, "0"},
      {100, "100"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},  // 15 digits at most
      {1.0 / 3, "0.333333333333333"},
      {-2.0 / 3, "-0.666666666666667"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1234567890123456.0, "1.23456789012346E15"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {1.5e-7, "1.5E-7"},
      {-2.5e20, "-2.5E20"},
      {1e300, "1E300"},
      {1e-300, "1E-300"},
      {std::numeric_limits<double>::max(), "1.79769313486231E308"},  // cut, not rounded past the top
      {kNaN, kFloatTextNaN},
      {kInf, kFloatTextInf},
      {-kInf, kFloatTextNegInf},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    std::string Comma = C.Text;
    // The table is written with points. The comma form is derived here, and a text without a point
    // stays as it is.
    if (size_t P = Comma.find('.'); P != std::string::npos) Comma[P] = ',';
    {
      // The two separators are set to different characters so that each function shows which one
      // it follows. For 12.3, FloatToStrSep takes the setting and gives "12,3", FloatToStrGeneral
      // takes the process separator and gives "12.3", and FloatToStrComma writes a comma in both
      // blocks.
      SeparatorGuard G('.', ',');
      EXPECT_EQ(FloatToStrSep(C.Value), Comma);
      EXPECT_EQ(FloatToStrComma(C.Value), Comma);
      EXPECT_EQ(FloatToStrGeneral(C.Value), C.Text);
    }
    {
      SeparatorGuard G(',', '.');
      EXPECT_EQ(FloatToStrSep(C.Value), C.Text);
      EXPECT_EQ(FloatToStrComma(C.Value), Comma);
      EXPECT_EQ(FloatToStrGeneral(C.Value), Comma);
    }
  }
}

TEST(Convert, FloatToStrSepFollowsTheSetting) {
  {
    SeparatorGuard G('.', ',');
    EXPECT_EQ(FloatToStrSep(12.3), "12,3");
    EXPECT_EQ(FloatToStrSep(12), "12");
    EXPECT_EQ(SettingSeparator("1.5"), "1,5");
  }
  {
    SeparatorGuard G(',', '.');
    EXPECT_EQ(FloatToStrSep(12.3), "12.3");
    EXPECT_EQ(FloatToStrSep(12), "12");
    EXPECT_EQ(SettingSeparator("1,5"), "1.5");
    // NormDecimalSeparator goes to the process separator, here a comma, whereas SettingSeparator
    // in the line before goes to the setting's point.
    EXPECT_EQ(NormDecimalSeparator("1.5"), "1,5");
  }
}

// Every written number reads back, with at most 15 significant digits, whatever
// the two separators are.
TEST(Convert, FormatReadsBack) {
  // Fixed values at the edges: the limits of double, both zeros, and the switches between plain
  // and exponent form. 999999999999999.9 has 16 digits, so keeping 15 rounds it up to 1E15, across
  // such a switch.
  std::vector<double> Values = {1e-300,
                                1e300,
                                0.1,
                                1.0 / 3,
                                -0.0,
                                0.0,
                                1,
                                -1,
                                12.3,
                                std::numbers::pi,
                                -std::numbers::e,
                                2e-5,
                                99999.99999,
                                9007199254740993.0,
                                123456789012345678.0,
                                std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                0.0001,
                                0.00001,
                                1e14,
                                1e15,
                                999999999999999.9};
  std::mt19937_64 Rng(12345);
  std::uniform_real_distribution<double> Mantissa(-10, 10);
  // The exponents reach into the subnormal range at the bottom. At the top the product stays
  // within 10 * 1e305 = 1e306, so it cannot overflow.
  std::uniform_int_distribution<int> Exponent(-310, 305);
  for (int I = 0; I < 2000; ++I) Values.push_back(Mantissa(Rng) * std::pow(10.0, Exponent(Rng)));
  for (int I = 0; I < 2000; ++I) {  // arbitrary bit patterns, finite ones only
    const uint64_t Bits = Rng();
    double V;
    static_assert(sizeof V == sizeof Bits);
    std::memcpy(&V, &Bits, sizeof V);
    // Infinities and NaN must stay out: the difference taken below would be NaN for them, and no
    // comparison with NaN holds.
    if (std::isfinite(V)) Values.push_back(V);
  }

  for (char Process : {'.', ','})
    for (char Setting : {'.', ','}) {
      SeparatorGuard G(Process, Setting);
      for (double V : Values) {
        const std::string Text = FloatToStrSep(V);
        SCOPED_TRACE(Text);
        EXPECT_LE(SignificantDigits(Text), 15);
        // Looks for the separator that is not the setting, which must not appear anywhere in the
        // text.
        EXPECT_EQ(Text.find(Setting == ',' ? '.' : ','), std::string::npos);
        bool OK = false;
        const double Back = StrToFloatCheck(Text, OK);
        ASSERT_TRUE(OK);
        // Half a unit of the 15th digit, plus the reading's own rounding.
        EXPECT_LE(std::fabs(Back - V), 5.2e-15 * std::fabs(V) + std::numeric_limits<double>::denorm_min());
        EXPECT_EQ(FloatToStrSep(Back), Text);  // stable once written
        bool OK2 = false;
        // The comma form read by the second reader must give the very same double, so neither the
        // separator nor the choice of reader affects the value.
        EXPECT_EQ(StrToFloatCheck2(FloatToStrComma(V), OK2), Back);
        EXPECT_TRUE(OK2);
      }
    }

  // Values with 15 digits or fewer come back exactly.
  for (double V : {1e-300, 1e300, 0.1, 12.3, -0.5, 123456789012345.0, 2e-5}) {
    bool OK = false;
    EXPECT_EQ(StrToFloatCheck(FloatToStrComma(V), OK), V);
    EXPECT_TRUE(OK);
  }
  bool OK = false;
  // Negative zero is written as "0", so its sign is lost on the way. The comparison with 0.0 would
  // accept either sign.
  const double Zero = StrToFloatCheck(FloatToStrSep(-0.0), OK);
  EXPECT_TRUE(OK);
  EXPECT_EQ(Zero, 0.0);
}

// Once a locale with a comma is in force, strtod and printf change; these do not.
TEST(Convert, IndependentOfCLocale) {
  // Copied into a string because a later setlocale call may overwrite the buffer the pointer
  // refers to.
  const std::string Saved = std::setlocale(LC_NUMERIC, nullptr);
  bool Found = false;
  for (const char* Name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8",
                           "ru_RU.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"}) {
    // setlocale returns null and changes nothing when a locale is not installed. The decimal point
    // is checked too, since the name alone does not prove that a comma is in force.
    if (std::setlocale(LC_NUMERIC, Name) && std::localeconv()->decimal_point[0] == ',') {
      Found = true;
      break;
    }
  }
  // tools/deps.sh makes de_DE.UTF-8, so a machine set up by the scripts
  // always has one: without it this test would check nothing.
  if (!Found) {
    // Has to come before FAIL, which returns from the test at once. The loop may have left a
    // locale in force that has no comma.
    std::setlocale(LC_NUMERIC, Saved.c_str());
    FAIL() << "no locale with a decimal comma is installed (tools/deps.sh makes de_DE.UTF-8)";
  }
  {
    // With both separators set to a point, a comma in the results of FloatToStrSep or
    // FormatDecimals could only come from the locale. The checks in this block are EXPECT and not
    // ASSERT, so a failure still reaches the line that restores the locale.
    SeparatorGuard G('.', '.');
    bool OK = false;
    EXPECT_EQ(StrToFloatCheck("1.5", OK), 1.5);
    EXPECT_TRUE(OK);
    EXPECT_EQ(StrToFloatCheck("1,5", OK), 1.5);
    EXPECT_TRUE(OK);
    EXPECT_EQ(StrToFloatCheck("1,5.3", OK), 0.0);
    EXPECT_FALSE(OK);
    EXPECT_EQ(FloatToStrSep(12.3), "12.3");
    EXPECT_EQ(FloatToStrSep(1.5e-7), "1.5E-7");
    EXPECT_EQ(FloatToStrComma(12.3), "12,3");
    EXPECT_EQ(ColorToText(clRed), "$000000FF");
    EXPECT_EQ(FormatDecimals("3", 2, true), "3.00");
  }
  std::setlocale(LC_NUMERIC, Saved.c_str());
}

TEST(Convert, SystemSeparatorIsPointOrComma) {
  const char Sep = SystemDecimalSeparator();
  EXPECT_TRUE(Sep == '.' || Sep == ',');
  EXPECT_EQ(SystemDecimalSeparator(), Sep);
  // Both separators start as the system's (every guard above restores them).
  EXPECT_EQ(ProcessDecimalSeparator(), Sep);
  EXPECT_EQ(SettingDecimalSeparator(), Sep);
}

// Port threads parse and format while the GUI thread changes the separators.
TEST(Convert, SeparatorsChangeWhileOtherThreadsConvert) {
  // Declared before the threads and destroyed after both joins, so the old separators return only
  // when no worker is running.
  SeparatorGuard G('.', '.');
  std::atomic<bool> Stop{false};
  std::atomic<int> Bad{0};
  // Captures Stop and Bad by reference, so both threads must be joined before these go out of
  // scope. Errors are only counted here and are checked once at the end.
  auto Worker = [&] {
    while (!Stop.load()) {
      bool OK1 = false, OK2 = false;
      // The || evaluates the call first, so OK1 is already set when it is tested.
      if (StrToFloatCheck2("12,5", OK1) != 12.5 || !OK1) ++Bad;
      if (StrToFloatCheck2("12.5", OK2) != 12.5 || !OK2) ++Bad;
      // The setting may change at any moment, so either separator is right, but a mixed or damaged
      // text counts as an error.
      const std::string T = FloatToStrSep(12.5);
      if (T != "12.5" && T != "12,5") ++Bad;
    }
  };
  std::thread A(Worker), B(Worker);
  for (int I = 0; I < 2000; ++I) {
    // The periods 2 and 3 differ, so every six steps run through all four pairs of separators.
    SetProcessDecimalSeparator(I % 2 ? ',' : '.');
    SetSettingDecimalSeparator(I % 3 ? ',' : '.');
  }
  // Must be set before the joins, because the workers loop until they see it.
  Stop = true;
  A.join();
  B.join();
  EXPECT_EQ(Bad.load(), 0);
}

TEST(Convert, StrToIntTryReadsColourTexts) {
  // Each pattern is written and read back, including those with the top bit set, which need all 32
  // bits to survive.
  for (uint32_t Pattern :
       {0x00000000u, 0x00FFFFFFu, 0x1FFFFFFFu, 0x20000000u, 0x8000000Fu, 0xFFFFFFFFu, 0x000000FFu, 0x7FFFFFFFu}) {
    const TColor Colour = TColor(Pattern);
    const std::string Text = ColorToText(Colour);
    bool OK = false;
    EXPECT_EQ(StrToIntTry(Text, OK), Colour) << Text;
    EXPECT_TRUE(OK) << Text;
  }
  // The text has eight upper-case digits after the "$", with red in the lowest byte and blue in
  // the third.
  EXPECT_EQ(ColorToText(clRed), "$000000FF");
  EXPECT_EQ(ColorToText(clBlue), "$00FF0000");
  EXPECT_EQ(ColorToText(TColor(0x8000000F)), "$8000000F");
  EXPECT_EQ(ColorToText(-1), "$FFFFFFFF");

  // Wider than StrToIntCheck: it also takes a plus and hexadecimal after "$" or "0x". Hexadecimal
  // may fill all 32 bits, so $FFFFFFFF is -1, while decimal 2147483648 is refused. Leading zeros
  // do not count towards the limit: "$0000000FF" is 255, but "$100000000" needs 33 bits and fails.
  // A sign before "$" is refused.
  const std::vector<IntCase> Cases = {
      {"$FFFFFFFF", true, -1},
      {"$ff", true, 255},
      {"$0000000FF", true, 255},
      {"0x1F", true, 31},
      {"0X1f", true, 31},
      {"0xFFFFFFFF", true, -1},
      {"12", true, 12},
      {"+12", true, 12},
      {"-12", true, -12},
      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"$100000000", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"$G1", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {" 5", false, 0},
      {"5 ", false, 0},
      {"$ FF", false, 0},
      {"-$10", false, 0},
      {"12a", false, 0},
      {"$F\0"s, false, 0},
  };
  for (const auto& C : Cases) {
    bool OK = !C.OK;
    EXPECT_EQ(StrToIntTry(C.Text, OK), C.Value) << Show(C.Text);
    EXPECT_EQ(OK, C.OK) << Show(C.Text);
  }
}

TEST(Convert, StrToBoolCheck) {
  struct Case {
    std::string Text;
    bool OK, Value;
  };
  // The text only has to begin with the lower-case word, so "trueX" and "false " succeed. A
  // leading blank, other capitals or a shortened word are refused.
  const Case Cases[] = {
      {"true", true, true},    {"false", true, false},  {"false ", true, false}, {"trueX", true, true},
      {"True", false, false},  {"FALSE", false, false}, {"", false, false},      {"fals", false, false},
      {" true", false, false}, {"1", false, false},
  };
  for (const auto& C : Cases) {
    bool OK = !C.OK;
    EXPECT_EQ(StrToBoolCheck(C.Text, OK), C.Value) << Show(C.Text);
    EXPECT_EQ(OK, C.OK) << Show(C.Text);
  }
  EXPECT_EQ(BoolToText(true), "true");
  EXPECT_EQ(BoolToText(false), "false");
}

TEST(Convert, HexAndBinaryLiterals) {
  // Here the prefix is required and blanks, tabs or line ends may follow the digits. Excess digits
  // do not refuse the text as in StrToIntTry: the low 32 bits remain, so 0x123456789 loses its
  // leading 1 and gives 0x23456789.
  const std::vector<IntCase> Hex = {
      {"0x", false, 0},
      {"0xg", false, 0},
      {"0x1g", false, 0},
      {"x1F", false, 0},
      {"1F", false, 0},
      {"0x 1", false, 0},
      {"", false, 0},
      {"0XFF  ", true, 255},
      {"0x1F", true, 31},
      {"0x1f\t\r\n", true, 31},
      {"0xFFFFFFFF", true, -1},
      {"0x123456789", true, 0x23456789},
      {"0x80000000", true, INT32_MIN},
      {"0x0", true, 0},
  };
  for (const auto& C : Hex) {
    bool OK = !C.OK;
    EXPECT_EQ(HexStrToInt(C.Text, OK), C.Value) << Show(C.Text);
    EXPECT_EQ(OK, C.OK) << Show(C.Text);
  }
  // The prefix must be a lower-case "0b", although the hexadecimal reader takes "0X" too. A 1 with
  // 31 zeros fills 32 digits and sets the sign bit, giving INT32_MIN. With 32 zeros the 1 drops
  // out and 0 remains.
  const std::vector<IntCase> Bin = {
      {"0B1", false, 0},
      {"0b", false, 0},
      {"0b  ", false, 0},
      {"0b102", false, 0},
      {"b1", false, 0},
      {"0b1 1", false, 0},
      {"0b1011", true, 11},
      {"0b1 \n", true, 1},
      {"0b0", true, 0},
      {"0b" + std::string(32, '1'), true, -1},
      {"0b1" + std::string(32, '0'), true, 0},  // only the last 32 digits count
      {"0b1" + std::string(31, '0'), true, INT32_MIN},
      {"0b11" + std::string(31, '1'), true, -1},
  };
  for (const auto& C : Bin) {
    bool OK = !C.OK;
    EXPECT_EQ(BinStrToInt(C.Text, OK), C.Value) << Show(C.Text);
    EXPECT_EQ(OK, C.OK) << Show(C.Text);
  }
}

TEST(Convert, FormatDecimals) {
  struct Case {
    std::string Text;
    int Decimals;
    bool Pad;
    std::string Want;
  };
  // Works on the text, not on a number: decimals are cut or filled up before the exponent, which
  // is kept. "1,2E-7" with 3 decimals becomes "1,200" plus "E-7". A separator in the text stays as
  // it is, and the process separator is used only where one has to be added. With zero or negative
  // Decimals the separator goes as well.
  const Case Cases[] = {
      {"3,14159", 2, false, "3,14"},
      {"3,14159", 2, true, "3,14"},
      {"3,1", 2, false, "3,1"},
      {"3,1", 2, true, "3,10"},
      {"3", 2, false, "3"},
      {"3", 2, true, "3,00"},  // process separator ","
      {"1,23456E-7", 2, false, "1,23E-7"},
      {"1,2E-7", 3, true, "1,200E-7"},
      {"2E5", 2, true, "2,00E5"},
      {"12,7", 0, false, "12"},
      {"12,7", 0, true, "12"},
      {"12", 0, false, "12"},
      {"12", 0, true, "12"},
      {"0,999", 1, false, "0,9"},  // cut, never rounded
      {"-0,5", 0, false, "-0"},
      {"1.25", 1, false, "1.2"},
      {"1.25", 2, true, "1.25"},
      {"1.", 2, true, "1.00"},
      {"", 2, false, ""},
      {"12,5", -1, true, "12"},
  };
  // The setting is a point here, so the comma in "3,00" can only come from the process separator.
  SeparatorGuard G(',', '.');
  for (const auto& C : Cases)
    EXPECT_EQ(FormatDecimals(C.Text, C.Decimals, C.Pad), C.Want)
        << C.Text << " " << C.Decimals << (C.Pad ? " pad" : "");
  // Changed while the guard is alive, so the original value still returns at the end of the test.
  SetProcessDecimalSeparator('.');
  EXPECT_EQ(FormatDecimals("3", 2, true), "3.00");
}

TEST(Convert, ZeroString) {
  // A count of zero or below gives an empty string.
  EXPECT_EQ(ZeroString(3), "000");
  EXPECT_EQ(ZeroString(1), "0");
  EXPECT_EQ(ZeroString(0), "");
  EXPECT_EQ(ZeroString(-4), "");
}

TEST(Convert, DecimalExponent) {
  struct Case {
    double X;
    int Want;
  };
  // The wanted values are the base 10 logarithm of the absolute value, rounded away from zero and
  // limited to -100..100. For 5 it is 0.7, giving 1; for 0.05 it is -1.3, giving -2; exact powers
  // such as 100 stay at 2. Zero counts as the lower limit, and NaN gives 0.
  const Case Cases[] = {
      {5, 1},    {10, 1},   {11, 2},    {100, 2},     {1, 0},         {0.5, -1},   {0.1, -1}, {0.05, -2},
      {0, -100}, {-250, 3}, {-0.5, -1}, {1e300, 100}, {1e-300, -100}, {kInf, 100}, {kNaN, 0},
  };
  for (const auto& C : Cases) EXPECT_EQ(DecimalExponent(C.X), C.Want) << C.X;
}

TEST(Convert, SetDecimalSeparator) {
  // Only the first separator is replaced, whether point or comma, and later ones stay.
  EXPECT_EQ(SetDecimalSeparator("1.2,3", ';'), "1;2,3");
  EXPECT_EQ(SetDecimalSeparator("1,2.3", ';'), "1;2.3");
  EXPECT_EQ(SetDecimalSeparator("abc", ';'), "abc");
  EXPECT_EQ(SetDecimalSeparator("", ';'), "");
  EXPECT_EQ(SetDecimalSeparator(".", ','), ",");
}

TEST(Convert, RoundHalfUp) {
  struct Case {
    double X;
    int64_t Want;
  };
  // 0.49999999999999994 is the double just below one half. Adding 0.5 to it rounds to 1.0, so
  // simply adding and cutting would give 1 instead of 0. Values beyond the range of int64_t are
  // clamped because converting them directly is undefined in C++, and NaN is given the fixed
  // result 0.
  const Case Cases[] = {
      {2.5, 3},
      {2.49, 2},
      {-2.5, -2},  // negatives are cut towards zero
      {-2.7, -2},
      {-0.5, 0},
      {0.5, 1},
      {0.49999999999999994, 0},
      {0, 0},
      {4503599627370495.5, 4503599627370496},
      {9.2e18, 9200000000000000000},
      {-9223372036854775808.0, INT64_MIN},
      {1e19, INT64_MAX},  // outside Int64: clamped
      {-1e19, INT64_MIN},
      {kInf, INT64_MAX},
      {-kInf, INT64_MIN},
      {kNaN, 0},
  };
  for (const auto& C : Cases) EXPECT_EQ(RoundHalfUp(C.X), C.Want) << C.X;
}

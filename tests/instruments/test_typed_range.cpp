// The two conversions every chart range goes through, each against the C
// library: a double as the decimal it was typed as (printf and strtod's
// shortest round trip), and an exact value as its nearest double (strtod on
// the value written out in decimal digits).
#include <gtest/gtest.h>
#include <gmpxx.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "instruments/chart/uTypedRange.h"
#include "instruments/mark_oracle.h"

namespace {

// 2^E, exactly.
mpq_class Pow2(long E) {
  mpq_class Q(1);
  if (E >= 0)
    mpq_mul_2exp(Q.get_mpq_t(), Q.get_mpq_t(), static_cast<mp_bitcnt_t>(E));
  else
    mpq_div_2exp(Q.get_mpq_t(), Q.get_mpq_t(), static_cast<mp_bitcnt_t>(-E));
  return Q;
}

// A decimal "digits" or "digitse±exponent" as an exact value.
mpq_class ExactDecimal(const std::string& Text) {
  const size_t E = Text.find('e');
  const long Exponent = E == std::string::npos ? 0 : std::stol(Text.substr(E + 1));
  mpz_class Ten;
  mpz_ui_pow_ui(Ten.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(Exponent)));
  mpq_class Q(mpz_class(Text.substr(0, E)));
  if (Exponent >= 0)
    Q *= Ten;
  else
    Q /= Ten;
  return Q;
}

// The double strtod reads from X written out in decimal digits. A value
// whose digits end within 1100 places is written whole; any other is cut
// there and a nonzero digit put after it, which keeps it on the same side
// of every point halfway between two doubles (those end within 1075
// places) and off them.
double ByStrtod(const mpq_class& X) {
  constexpr unsigned long Places = 1100;
  mpz_class Scale;
  mpz_ui_pow_ui(Scale.get_mpz_t(), 10, Places);
  const mpz_class Scaled = abs(X.get_num()) * Scale;
  const mpz_class Whole = Scaled / X.get_den();
  std::string Text = (X < 0 ? "-" : "") + Whole.get_str();
  unsigned long Written = Places;
  if (Whole * X.get_den() != Scaled) {
    Text += '1';
    ++Written;
  }
  Text += "e-" + std::to_string(Written);
  return std::strtod(Text.c_str(), nullptr);
}

uint64_t Bits(double V) { return std::bit_cast<uint64_t>(V); }

// Whether the nearest double of X by the free function, by one converter
// kept from call to call and by the C library is Want (bit for bit, so the
// sign of a zero counts too); Num / Den may be any multiple of X's.
::testing::AssertionResult NearestIs(const mpq_class& X, double Want, TNearestDouble& Kept, const mpz_class& Num,
                                     const mpz_class& Den) {
  const double Free = NearestDouble(X), Reused = Kept.Of(Num, Den), Library = ByStrtod(X);
  if (Bits(Free) == Bits(Want) && Bits(Reused) == Bits(Want) && Bits(Library) == Bits(Want))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hexfloat << "NearestDouble " << Free << ", kept converter " << Reused
                                       << ", strtod " << Library << ", expected " << Want;
}

::testing::AssertionResult NearestIs(const mpq_class& X, double Want, TNearestDouble& Kept) {
  return NearestIs(X, Want, Kept, X.get_num(), X.get_den());
}

struct TypedRow {
  const char* What;
  double V;
  const char* Decimal;  // for V; its negative for -V
};

// Doubles whose shortest decimal is known: at the subnormals, at the top,
// and at powers of two where the nearest decimal of a length reads back as
// the double below, so that a decimal above it is the shortest.
TEST(TypedDecimal, DoublesReadAsTheirShortestDecimal) {
  const TypedRow Table[] = {
      {"zero", 0, "0"},
      {"nine tenths", 0.9, "9e-1"},
      {"a tenth", 0.1, "1e-1"},
      {"a third", 1.0 / 3, "3333333333333333e-16"},
      {"123.456", 123.456, "123456e-3"},
      {"1E23, whose double lies below it", 1e23, "1e23"},
      {"2^53 + 1 as typed: 2^53", 9007199254740993.0, "9007199254740992"},
      {"the least subnormal", DBL_TRUE_MIN, "5e-324"},
      {"the largest subnormal", DBL_MIN - DBL_TRUE_MIN, "2225073858507201e-323"},
      {"the least normal", DBL_MIN, "22250738585072014e-324"},
      {"the largest double", DBL_MAX, "17976931348623157e292"},
      {"2^-1017: 16 digits, above the nearest 16", std::ldexp(1, -1017), "7120236347223045e-322"},
      {"2^-140 likewise", std::ldexp(1, -140), "7174648137343064e-58"},
  };
  for (const TypedRow& Row : Table) {
    SCOPED_TRACE(Row.What);
    const mpq_class Want = ExactDecimal(Row.Decimal);
    EXPECT_EQ(TypedDecimal(Row.V), Want);
    EXPECT_EQ(TypedDecimal(-Row.V), -Want);
    EXPECT_EQ(markoracle::Typed(Row.V), Want) << "the yardstick";
  }
}

// Every power of two and random doubles of every magnitude, either sign,
// against printf and strtod's shortest round trip.
TEST(TypedDecimal, EveryMagnitudeReadsAsTheShortestRoundTrip) {
  std::mt19937_64 R(96);
  int Failures = 0;
  for (int Row = 0; Row < 2098 + 20000 && Failures < 10; ++Row) {
    double V = Row < 2098 ? std::ldexp(1, Row - 1074) : std::bit_cast<double>(R());
    if (!std::isfinite(V)) continue;
    if (Row < 2098 && Row % 2) V = -V;
    SCOPED_TRACE(testing::Message() << std::hexfloat << V);
    const mpq_class Got = TypedDecimal(V), Want = markoracle::Typed(V);
    EXPECT_EQ(Got, Want);
    Failures += Got != Want;
  }
}

struct NearestRow {
  const char* What;
  mpq_class X;
  double Want;  // for X; -Want for -X
};

// Exact values at the edges of the doubles' rounding: ties, values just
// beside them, the subnormals, the top; each with its negative.
TEST(NearestDouble, TiesSubnormalsAndTheTopRoundAsTheLibraryDoes) {
  const double One = 1, Least = DBL_TRUE_MIN, Top = DBL_MAX, Inf = HUGE_VAL;
  const mpq_class Hair = Pow2(-1140);  // far below any of the steps here
  const NearestRow Table[] = {
      {"zero", 0, 0},
      {"one", 1, One},
      {"a tie above 1: the even 1", 1 + Pow2(-53), One},
      {"a tie above 1 + 2^-52: the even 1 + 2^-51", 1 + 3 * Pow2(-53), 1 + std::ldexp(1, -51)},
      {"just above a tie", 1 + Pow2(-53) + Hair, 1 + std::ldexp(1, -52)},
      {"just below a tie", 1 + 3 * Pow2(-53) - Hair, 1 + std::ldexp(1, -52)},
      {"a tie below 2: up across the power of two", 2 - Pow2(-53), 2},
      {"a tenth", mpq_class(1, 10), 0.1},
      {"a third", mpq_class(1, 3), 1.0 / 3},
      {"a third of a step above a tie", 1 + Pow2(-53) + mpq_class(1, 3) * Pow2(-52), 1 + std::ldexp(1, -52)},
      {"the least subnormal", Pow2(-1074), Least},
      {"half the least: a tie, to 0", Pow2(-1075), 0},
      {"just above half the least", Pow2(-1075) + Hair, Least},
      {"a quarter of the least", Pow2(-1076), 0},
      {"far below the least", Pow2(-1200), 0},
      {"a third of the least", mpq_class(1, 3) * Pow2(-1074), 0},
      {"two thirds of the least", mpq_class(2, 3) * Pow2(-1074), Least},
      {"1.5 x the least: a tie, to the even 2", 3 * Pow2(-1075), 2 * Least},
      {"2.5 x the least: a tie, to the even 2", 5 * Pow2(-1075), 2 * Least},
      // Rounded to 53 bits first, these would land on a tie and go to even.
      {"just above 2.5 x the least", 5 * Pow2(-1075) + Hair, 3 * Least},
      {"just below 3.5 x the least", 7 * Pow2(-1075) - Hair, 3 * Least},
      {"just above a tie among subnormals of 29 bits", (Pow2(29) + 1) * Pow2(-1075) + Hair,
       std::ldexp(double((1 << 28) + 1), -1074)},
      {"1E-320", ExactDecimal("1e-320"), 1e-320},
      {"the largest subnormal", Pow2(-1022) - Pow2(-1074), DBL_MIN - Least},
      {"the least normal", Pow2(-1022), DBL_MIN},
      {"the tie between them: to the even least normal", Pow2(-1022) - Pow2(-1075), DBL_MIN},
      {"just below that tie", Pow2(-1022) - Pow2(-1075) - Hair, DBL_MIN - Least},
      {"the largest double", (2 - Pow2(-52)) * Pow2(1023), Top},
      {"a quarter step above it", (2 - Pow2(-52)) * Pow2(1023) + Pow2(969), Top},
      {"just below the tie above it", (2 - Pow2(-52)) * Pow2(1023) + Pow2(970) - Hair, Top},
      {"the tie above it: its mantissa is odd, to infinity", (2 - Pow2(-52)) * Pow2(1023) + Pow2(970), Inf},
      {"2^1024", Pow2(1024), Inf},
      {"1E400", ExactDecimal("1e400"), Inf},
      {"1.7E308", ExactDecimal("17e307"), 1.7e308},
  };
  TNearestDouble Kept;
  for (const NearestRow& Row : Table) {
    SCOPED_TRACE(Row.What);
    EXPECT_TRUE(NearestIs(Row.X, Row.Want, Kept));
    SCOPED_TRACE("negated");
    EXPECT_TRUE(NearestIs(-Row.X, Row.X == 0 ? 0 : -Row.Want, Kept));
  }
}

// Random exact values: the points halfway between neighbouring doubles and
// values just beside them, and fractions of every magnitude from below the
// least subnormal to beyond the top; handed to the kept converter as a
// fraction not in lowest terms now and then.
TEST(NearestDouble, RandomValuesRoundAsTheLibraryDoes) {
  std::mt19937_64 R(20260096);
  gmp_randclass Big(gmp_randinit_default);
  Big.seed(20260096);
  TNearestDouble Kept;
  int Failures = 0;
  for (int Row = 0; Row < 20000 && Failures < 10; ++Row) {
    mpq_class X;
    if (Row % 2 == 0) {
      // A finite double of any magnitude, and the one after it.
      double V;
      do V = std::bit_cast<double>(R() & 0x7FFFFFFFFFFFFFFF);
      while (!(V < DBL_MAX));
      const mpq_class Half = (mpq_class(std::nextafter(V, HUGE_VAL)) - mpq_class(V)) / 2;
      // The point halfway, or a little (down to 2^-80 of the step) to either side.
      const mpq_class Aside = R() % 2 ? mpq_class(1, 1 + long(R() % 1000000)) : Pow2(-long(R() % 80));
      X = V + Half + Half * Aside * (int(R() % 3) - 1);
    } else {
      const mpz_class Num = Big.get_z_bits(1 + mp_bitcnt_t(R() % 200)),
                      Den = Big.get_z_bits(1 + mp_bitcnt_t(R() % 200)) + 1;
      X = mpq_class(Num, Den) * Pow2(long(R() % 2200) - 1150);
      X.canonicalize();
    }
    if (R() % 2) X = -X;
    const mpz_class Factor = 1 + long(R() % 4 == 0 ? R() % 1000 : 0);
    SCOPED_TRACE(testing::Message() << "row " << Row << ": " << X.get_str());
    const ::testing::AssertionResult Same =
        NearestIs(X, ByStrtod(X), Kept, mpz_class(X.get_num() * Factor), mpz_class(X.get_den() * Factor));
    EXPECT_TRUE(Same);
    Failures += !Same;
  }
}

}  // namespace

/*
 * Turns doubles into the exact decimals they were typed as and exact fractions back into their
 * nearest doubles, and keeps a range in both forms. The range's constructor and setters read
 * doubles through TypedDecimal and pass exact ends to Store, which writes the fields only once its
 * checks have passed.
 */
#include "instruments/chart/uTypedRange.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

// Reads the digits of the shortest text that gives V back, so V has to be finite. 0.25 prints as
// 2.5e-01: Digits 25, Places 1, Exponent -2, hence 25/100, reduced to 1/4.
mpq_class TypedDecimal(double V) {
  char Buf[48];
  const auto [End, Error] = std::to_chars(Buf, Buf + sizeof Buf, V, std::chars_format::scientific);
  if (Error != std::errc()) return mpq_class(V);
  // [-]d[.ddd]e±x: at most 17 digits.
  const char* P = Buf;
  const bool Negative = *P == '-';
  if (Negative) ++P;
  int64_t Digits = 0;
  int Places = 0;
  bool Fraction = false;
  for (; P < End && *P != 'e'; ++P) {
    if (*P == '.') {
      Fraction = true;
      continue;
    }
    Digits = Digits * 10 + (*P - '0');
    if (Fraction) ++Places;
  }
  int Exponent = 0;
  // from_chars takes a minus sign but no plus, so a plus is stepped over.
  if (P < End) std::from_chars(P + 1 + (P[1] == '+'), End, Exponent);
  Exponent -= Places;
  mpz_class Num(static_cast<long>(Negative ? -Digits : Digits)), Den(1);
  mpz_class Ten;
  mpz_ui_pow_ui(Ten.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(Exponent)));
  if (Exponent >= 0)
    Num *= Ten;
  else
    Den = Ten;
  mpq_class Q(Num, Den);
  Q.canonicalize();
  return Q;
}

double TNearestDouble::Of(const mpz_class& Num, const mpz_class& Den) {
  const int Sign = sgn(Num);
  if (Sign == 0) return 0;
  mpz_abs(FA.get_mpz_t(), Num.get_mpz_t());
  // 2^E <= A / Den < 2^(E + 1)
  long E = long(mpz_sizeinbase(FA.get_mpz_t(), 2)) - long(mpz_sizeinbase(Den.get_mpz_t(), 2));
  if (E >= 0)
    mpz_mul_2exp(FX.get_mpz_t(), Den.get_mpz_t(), static_cast<mp_bitcnt_t>(E));
  else
    FX = Den;
  if (E >= 0)
    FY = FA;
  else
    mpz_mul_2exp(FY.get_mpz_t(), FA.get_mpz_t(), static_cast<mp_bitcnt_t>(-E));
  // The bit lengths give E exactly or one too high: for 1/3 they give -1, and 2 < 3 lowers it to
  // -2.
  if (mpz_cmp(FY.get_mpz_t(), FX.get_mpz_t()) < 0) --E;
  if (E > 1023) return Sign * HUGE_VAL;
  if (E < -1076) return Sign * 0.0;
  // 53 bits, fewer below the normal doubles: A / Den x 2^Shift rounded.
  const long Shift = std::min(52 - E, 1074L);
  if (Shift >= 0) {
    mpz_mul_2exp(FX.get_mpz_t(), FA.get_mpz_t(), static_cast<mp_bitcnt_t>(Shift));
    FY = Den;
  } else {
    FX = FA;
    mpz_mul_2exp(FY.get_mpz_t(), Den.get_mpz_t(), static_cast<mp_bitcnt_t>(-Shift));
  }
  mpz_tdiv_qr(FQ.get_mpz_t(), FR.get_mpz_t(), FX.get_mpz_t(), FY.get_mpz_t());
  mpz_mul_2exp(FR.get_mpz_t(), FR.get_mpz_t(), 1);
  const int Half = mpz_cmp(FR.get_mpz_t(), FY.get_mpz_t());
  // Ties go to the even quotient: 2^53 + 1 leaves 2^52 and exactly half, so the result is 2^53.
  if (Half > 0 || (Half == 0 && mpz_odd_p(FQ.get_mpz_t()))) mpz_add_ui(FQ.get_mpz_t(), FQ.get_mpz_t(), 1);
  // Rounding up at the top of the doubles gives the infinity it should.
  return Sign * std::ldexp(double(mpz_get_ui(FQ.get_mpz_t())), int(-Shift));
}

double NearestDouble(const mpq_class& X) {
  // Of works in member scratch numbers, so threads must not share one object.
  thread_local TNearestDouble Nearest;
  return Nearest(X);
}

// ---------------------------------------------------------------- TTypedRange

TTypedRange::TTypedRange(double Lo, double Hi) { Store(TypedDecimal(Lo), TypedDecimal(Hi)); }

// Ends are compared exactly, so 3E17 and 3E17 + 20 are accepted though both plot at 3E17; the span
// is rounded from the exact difference, 20.
bool TTypedRange::Store(const mpq_class& Lo, const mpq_class& Hi) {
  const double LoValue = NearestDouble(Lo), HiValue = NearestDouble(Hi);
  if (!std::isfinite(LoValue) || !std::isfinite(HiValue) || !(Lo < Hi)) return false;
  FLo = Lo;
  FHi = Hi;
  FLoValue = LoValue;
  FHiValue = HiValue;
  FSpanValue = NearestDouble(Hi - Lo);
  return true;
}

// A minimum at or above the maximum pushes the maximum up to keep the span: 0..5 set to 7 becomes
// 7..12. SetMax mirrors this downwards.
bool TTypedRange::SetMin(double V) {
  if (!std::isfinite(V)) return false;
  const mpq_class Lo = TypedDecimal(V);
  return Store(Lo, FHi > Lo ? FHi : Lo + Span());
}

bool TTypedRange::SetMax(double V) {
  if (!std::isfinite(V)) return false;
  const mpq_class Hi = TypedDecimal(V);
  return Store(FLo < Hi ? FLo : Hi - Span(), Hi);
}

#include "instruments/chart/uFixedIntervalChartSource.h"

#include <gmpxx.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace {

constexpr int MaxMarks = 1000;

// V (finite) as the decimal it was typed as: the shortest one that reads
// back as the same double.
mpq_class Typed(double V) {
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

mpq_class PowerOf(unsigned long Base, long Exponent) {
  mpz_class P;
  mpz_ui_pow_ui(P.get_mpz_t(), Base, static_cast<unsigned long>(std::labs(Exponent)));
  return Exponent >= 0 ? mpq_class(P) : mpq_class(mpz_class(1), P);
}

// The step for the base step and the exact zoom ratio N / D (both above 0),
// as S = B x 2^P2 x 5^P5. The ratio is compared with 0.7 and 1.3 exactly:
// a view of 7 tenths of the reference refines, one of 13 tenths widens.
struct TLadder {
  long P2 = 0, P5 = 0;
  void Times(int F, int Sign) {
    if (F == 2 || F == 10) P2 += Sign;
    if (F == 5 || F == 10) P5 += Sign;
  }
};

TLadder LadderFor(TIntervalMode Mode, mpz_class N, mpz_class D) {
  TLadder L;
  const auto Above = [&](unsigned long A, unsigned long B) { return N * B > D * A; };     // N / D > A / B
  const auto AtLeast = [&](unsigned long A, unsigned long B) { return N * B >= D * A; };  // N / D >= A / B
  const bool ZoomedIn = N < D;
  if (Mode == TIntervalMode::imDecimal) {
    int F = 1;
    if (ZoomedIn) {
      for (int I = 0; I < 1001 && !Above(7, 10); ++I) {
        L.Times(F, -1);
        N *= F;
        F = !Above(7, 100) ? 10 : !Above(7, 50) ? 5 : 2;
      }
    } else {
      for (int I = 0; I < 1001 && AtLeast(13, 10); ++I) {
        L.Times(F, 1);
        D *= F;
        F = AtLeast(13, 1) ? 10 : AtLeast(13, 2) ? 5 : 2;
      }
    }
  } else if (ZoomedIn) {
    for (int I = 0; I < 1000 && !Above(7, 10); ++I) {
      --L.P2;
      N *= 2;
    }
  } else {
    for (int I = 0; I < 1000 && AtLeast(13, 10); ++I) {
      ++L.P2;
      D *= 2;
    }
  }
  return L;
}

// The values First + I x S as (A + I x Step) / Den in whole numbers.
struct TSequence {
  mpz_class A, Step, Den;
  TSequence(const mpq_class& First, const mpq_class& S)
      : A(First.get_num() * S.get_den()), Step(S.get_num() * First.get_den()), Den(First.get_den() * S.get_den()) {}
};

// Rounds exact values once, as a mark stands and as its label reads.
class TRounder {
 public:
  // Num / Den (Den above 0) rounded, halves away from zero, to 15
  // significant digits, or to 12 decimal places where Twelve and that is
  // coarser; the nearest double to the result.
  double Label(const mpz_class& Num, const mpz_class& Den, bool Twelve) {
    const int Sign = sgn(Num);
    if (Sign == 0) return 0;
    mpz_abs(FA.get_mpz_t(), Num.get_mpz_t());
    long P = 14 - Log10Floor(FA, Den);
    if (Twelve && P > 12) P = 12;
    RoundToPlaces(FA, Den, P);
    // At most 10^15 here: 16 digits, exact as a double.
    const uint64_t Q = mpz_get_ui(FQ.get_mpz_t());
    if (Q == 0) return 0;
    return Sign * Decimal(Q, -P);
  }

  // Where the mark stands: Num / Den rounded to 12 decimal places where
  // Twelve; the nearest double to that. Never coarser, so marks too close
  // for the 15 digits of their labels still stand apart.
  double Position(const mpz_class& Num, const mpz_class& Den, bool Twelve) {
    const int Sign = sgn(Num);
    if (Sign == 0) return 0;
    mpz_abs(FA.get_mpz_t(), Num.get_mpz_t());
    if (!Twelve) return Sign * Nearest(FA, Den);
    RoundToPlaces(FA, Den, 12);
    if (mpz_sizeinbase(FQ.get_mpz_t(), 2) <= 53) return Sign * (double(mpz_get_ui(FQ.get_mpz_t())) / 1e12);
    FA = FQ;
    return Sign * Nearest(FA, Ten(12));
  }

  // Whether Num / Den is at least 1E-10 in size: a step that 12 places move
  // by no more than half a percent.
  bool Coarse(const mpz_class& Num, const mpz_class& Den) {
    mpz_abs(FA.get_mpz_t(), Num.get_mpz_t());
    mpz_mul(FX.get_mpz_t(), FA.get_mpz_t(), Ten(10).get_mpz_t());
    return mpz_cmp(FX.get_mpz_t(), Den.get_mpz_t()) >= 0;
  }

 private:
  // FQ := A x 10^P / Den (A above 0) rounded, halves away from zero.
  void RoundToPlaces(const mpz_class& A, const mpz_class& Den, long P) {
    const mpz_class* Divisor = &Den;
    if (P >= 0) {
      mpz_mul(FX.get_mpz_t(), A.get_mpz_t(), Ten(P).get_mpz_t());
    } else {
      FX = A;
      mpz_mul(FY.get_mpz_t(), Den.get_mpz_t(), Ten(-P).get_mpz_t());
      Divisor = &FY;
    }
    mpz_tdiv_qr(FQ.get_mpz_t(), FR.get_mpz_t(), FX.get_mpz_t(), Divisor->get_mpz_t());
    mpz_mul_2exp(FR.get_mpz_t(), FR.get_mpz_t(), 1);
    if (mpz_cmp(FR.get_mpz_t(), Divisor->get_mpz_t()) >= 0) mpz_add_ui(FQ.get_mpz_t(), FQ.get_mpz_t(), 1);
  }

  // The double nearest to A / Den (both above 0), ties to even; the
  // largest double beyond it.
  double Nearest(const mpz_class& A, const mpz_class& Den) {
    // 2^E <= A / Den < 2^(E + 1)
    long E = long(mpz_sizeinbase(A.get_mpz_t(), 2)) - long(mpz_sizeinbase(Den.get_mpz_t(), 2));
    if (E >= 0)
      mpz_mul_2exp(FX.get_mpz_t(), Den.get_mpz_t(), static_cast<mp_bitcnt_t>(E));
    else
      FX = Den;
    mpz_class& Scaled = FY;
    if (E >= 0)
      Scaled = A;
    else
      mpz_mul_2exp(Scaled.get_mpz_t(), A.get_mpz_t(), static_cast<mp_bitcnt_t>(-E));
    if (mpz_cmp(Scaled.get_mpz_t(), FX.get_mpz_t()) < 0) --E;
    if (E > 1023) return std::numeric_limits<double>::max();
    if (E < -1076) return 0;
    // 53 bits, fewer below the normal doubles: A / Den x 2^Shift rounded.
    const long Shift = std::min(52 - E, 1074L);
    if (Shift >= 0) {
      mpz_mul_2exp(FX.get_mpz_t(), A.get_mpz_t(), static_cast<mp_bitcnt_t>(Shift));
      FY = Den;
    } else {
      FX = A;
      mpz_mul_2exp(FY.get_mpz_t(), Den.get_mpz_t(), static_cast<mp_bitcnt_t>(-Shift));
    }
    mpz_tdiv_qr(FQ.get_mpz_t(), FR.get_mpz_t(), FX.get_mpz_t(), FY.get_mpz_t());
    mpz_mul_2exp(FR.get_mpz_t(), FR.get_mpz_t(), 1);
    const int Half = mpz_cmp(FR.get_mpz_t(), FY.get_mpz_t());
    if (Half > 0 || (Half == 0 && mpz_odd_p(FQ.get_mpz_t()))) mpz_add_ui(FQ.get_mpz_t(), FQ.get_mpz_t(), 1);
    const double V = std::ldexp(double(mpz_get_ui(FQ.get_mpz_t())), int(-Shift));
    return std::isfinite(V) ? V : std::numeric_limits<double>::max();
  }

  const mpz_class& Ten(long N) {
    const size_t I = static_cast<size_t>(N);
    if (FTens.size() <= I) FTens.resize(I + 1);
    if (FTens[I] == 0) mpz_ui_pow_ui(FTens[I].get_mpz_t(), 10, static_cast<unsigned long>(N));
    return FTens[I];
  }

  // Sign of A - Den x 10^E.
  int CompareTo(const mpz_class& A, const mpz_class& Den, long E) {
    if (E >= 0) {
      mpz_mul(FX.get_mpz_t(), Den.get_mpz_t(), Ten(E).get_mpz_t());
      return mpz_cmp(A.get_mpz_t(), FX.get_mpz_t());
    }
    mpz_mul(FX.get_mpz_t(), A.get_mpz_t(), Ten(-E).get_mpz_t());
    return mpz_cmp(FX.get_mpz_t(), Den.get_mpz_t());
  }

  // floor(log10(A / Den)) for A, Den above 0: from the doubles' logarithm,
  // checked exactly where it lies near a power of ten.
  long Log10Floor(const mpz_class& A, const mpz_class& Den) {
    long EA = 0, ED = 0;
    const double MA = mpz_get_d_2exp(&EA, A.get_mpz_t()), MD = mpz_get_d_2exp(&ED, Den.get_mpz_t());
    const double L = std::log10(MA / MD) + double(EA - ED) * std::log10(2.0);
    long E = static_cast<long>(std::floor(L));
    if (std::fabs(L - std::round(L)) < 1e-6) {
      if (CompareTo(A, Den, E) < 0)
        --E;
      else if (CompareTo(A, Den, E + 1) >= 0)
        ++E;
    }
    return E;
  }

  // Q x 10^E as the nearest double (Q below 2^53).
  static double Decimal(uint64_t Q, long E) {
    static constexpr double Tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (E <= 0 && E >= -22) return double(Q) / Tens[-E];
    if (E > 0 && E <= 22) return double(Q) * Tens[E];
    char Buf[48];
    const int Length = std::snprintf(Buf, sizeof Buf, "%llue%ld", static_cast<unsigned long long>(Q), E);
    double V = 0;
    // 15 digits of the largest doubles may round past them: the largest.
    if (std::from_chars(Buf, Buf + Length, V).ec == std::errc::result_out_of_range)
      V = E > 0 ? std::numeric_limits<double>::max() : 0;
    return V;
  }

  mpz_class FA, FX, FY, FQ, FR;
  std::vector<mpz_class> FTens;
};

}  // namespace

TFixedIntervalChartSource::TFixedIntervalChartSource() = default;
TFixedIntervalChartSource::~TFixedIntervalChartSource() = default;

void TFixedIntervalChartSource::SetXCount(int) { throw std::logic_error("Cannot set XCount"); }
void TFixedIntervalChartSource::SetYCount(int) { throw std::logic_error("Cannot set YCount"); }

void TFixedIntervalChartSource::SetLabelMap(double StartMin, double StartMax, double Spans, double Span) {
  FStartMin = StartMin;
  FStartMax = StartMax;
  FSpans = Spans;
  FSpan = Span;
}

void TFixedIntervalChartSource::WorkOut(const TKey& K) {
  FAny = false;
  FMarks.clear();
  if (!(K.Min < K.Max) || K.Count < 1) return;
  for (const double V : {K.DefMin, K.DefMax, K.Min, K.Max, K.StartMin, K.StartMax, K.Spans, K.Span})
    if (!std::isfinite(V)) return;
  const mpq_class DefMin = Typed(K.DefMin);
  const mpq_class E = Typed(K.DefMax) - DefMin;
  if (sgn(E) <= 0) return;
  const mpq_class Min = Typed(K.Min), Max = Typed(K.Max);
  const mpq_class Z = (Max - Min) / E;
  if (sgn(Z) <= 0) return;
  const mpq_class B = E / K.Count;
  const TLadder L = LadderFor(K.Mode, Z.get_num(), Z.get_den());
  const mpq_class S = B * PowerOf(2, L.P2) * PowerOf(5, L.P5);
  FFactor = std::ldexp(std::pow(5.0, double(-L.P5)), int(std::clamp(-L.P2, -2000L, 2000L)));
  FAny = true;

  // The first grid point DefMin + First x S next to Min on the side of
  // DefMin, and the marks from there up to Max.
  const mpq_class FromMin = (Min - DefMin) / S;
  const mpz_class First = FromMin.get_num() / FromMin.get_den();
  const mpq_class ToMax = (Max - DefMin) / S - First;
  if (sgn(ToMax) < 0) return;  // the first grid point lies beyond Max
  const mpz_class N = ToMax.get_num() / ToMax.get_den() + 1;
  const long Count = N > MaxMarks ? 1 : N.get_si();

  TSequence V(DefMin + First * S, S);
  const bool Mapped = K.Span != 0;
  std::optional<TSequence> Label;
  if (Mapped) {
    const mpq_class StartMin = Typed(K.StartMin);
    const mpq_class Span = K.StartMin < K.StartMax ? Typed(K.StartMax) - StartMin : Typed(K.Span);
    const mpq_class LabelStep = S * Span / E;
    Label.emplace(StartMin + mpq_class(K.Spans) * Span + First * LabelStep, LabelStep);
  }
  TRounder R;
  const bool Twelve = R.Coarse(V.Step, V.Den), LabelTwelve = Mapped && R.Coarse(Label->Step, Label->Den);
  FMarks.reserve(size_t(Count));
  for (long I = 0; I < Count; ++I) {
    FMarks.emplace_back(R.Position(V.A, V.Den, Twelve),
                        Mapped ? R.Label(Label->A, Label->Den, LabelTwelve) : R.Label(V.A, V.Den, Twelve));
    V.A += V.Step;
    if (Mapped) Label->A += Label->Step;
  }
}

void TFixedIntervalChartSource::GetMarks(double Min, double Max, const std::string& Fmt,
                                         std::vector<TChartMark>& Marks) {
  const TKey K{FDefaultExtentMin, FDefaultExtentMax, Min,       Max,    FIntervalCount,
               IntervalMode,      FStartMin,         FStartMax, FSpans, FSpan};
  if (!FWorkedOut || !(K == FKey)) {
    WorkOut(K);
    FKey = K;
    FWorkedOut = true;
  }
  if (!FAny) return;
  Marks.resize(FMarks.size());
  for (size_t I = 0; I < FMarks.size(); ++I) {
    const auto [Value, Shown] = FMarks[I];
    Marks[I].Value = Value;
    Marks[I].Text = CustomFormatMethod ? CustomFormatMethod(*this, Shown, FFactor) : FormatChartValue(Fmt, Shown);
  }
}

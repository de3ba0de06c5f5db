#include "instruments/chart/uFixedIntervalChartSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace {

constexpr int MaxMarks = 1000;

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
  mpq_class Value() const {
    mpq_class Q(A, Den);
    Q.canonicalize();
    return Q;
  }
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
    if (!Twelve) return Sign * Finite(FNearest.Of(FA, Den));
    RoundToPlaces(FA, Den, 12);
    if (mpz_sizeinbase(FQ.get_mpz_t(), 2) <= 53) return Sign * (double(mpz_get_ui(FQ.get_mpz_t())) / 1e12);
    return Sign * Finite(FNearest.Of(FQ, Ten(12)));
  }

  // Whether Num / Den is at least 1E-10 in size: a step that 12 places move
  // by no more than half a percent.
  bool Coarse(const mpz_class& Num, const mpz_class& Den) {
    mpz_abs(FA.get_mpz_t(), Num.get_mpz_t());
    mpz_mul(FX.get_mpz_t(), FA.get_mpz_t(), Ten(10).get_mpz_t());
    return mpz_cmp(FX.get_mpz_t(), Den.get_mpz_t()) >= 0;
  }

  // Whether Num / Den (Den above 0) is within 1E-12 of zero but not zero.
  bool NearZero(const mpz_class& Num, const mpz_class& Den) {
    if (sgn(Num) == 0) return false;
    mpz_mul_ui(FX.get_mpz_t(), Num.get_mpz_t(), 1000000000000UL);
    return mpz_cmpabs(FX.get_mpz_t(), Den.get_mpz_t()) <= 0;
  }

 private:
  static double Finite(double V) { return std::isfinite(V) ? V : std::numeric_limits<double>::max(); }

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
  TNearestDouble FNearest;
};

}  // namespace

TFixedIntervalChartSource::TFixedIntervalChartSource() = default;
TFixedIntervalChartSource::~TFixedIntervalChartSource() = default;

void TFixedIntervalChartSource::SetXCount(int) { throw std::logic_error("Cannot set XCount"); }
void TFixedIntervalChartSource::SetYCount(int) { throw std::logic_error("Cannot set YCount"); }

void TFixedIntervalChartSource::SetIntervalCount(int Value) {
  if (Value == FIntervalCount) return;
  FIntervalCount = Value;
  Changed();
}

bool TFixedIntervalChartSource::TEnds::Set(const mpq_class& L, const mpq_class& H) {
  if (L == Lo && H == Hi && std::isfinite(LoValue) && std::isfinite(HiValue)) return false;
  Lo = L;
  Hi = H;
  LoValue = NearestDouble(L);
  HiValue = NearestDouble(H);
  return true;
}

const mpq_class* TFixedIntervalChartSource::TEnds::At(double V) const {
  return V == LoValue ? &Lo : V == HiValue ? &Hi : nullptr;
}

void TFixedIntervalChartSource::SetDefaultExtentMin(double Value) {
  if (std::isfinite(Value)) {
    SetDefaultExtent(TypedDecimal(Value), FDef.Hi);
  } else {
    FDef.LoValue = Value;  // read back as set; no marks while it stands
    Changed();
  }
}

void TFixedIntervalChartSource::SetDefaultExtentMax(double Value) {
  if (std::isfinite(Value)) {
    SetDefaultExtent(FDef.Lo, TypedDecimal(Value));
  } else {
    FDef.HiValue = Value;
    Changed();
  }
}

void TFixedIntervalChartSource::SetDefaultExtent(const mpq_class& Min, const mpq_class& Max) {
  if (FDef.Set(Min, Max)) Changed();
}

void TFixedIntervalChartSource::SetAxisRange(const mpq_class& Lo, const mpq_class& Hi) {
  if (FRange.Set(Lo, Hi)) Changed();
}

void TFixedIntervalChartSource::SetLabelMap(const mpq_class& From, const mpq_class& Width) {
  if (FMapped && From == FMapFrom && Width == FMapWidth) return;
  FMapped = true;
  FMapFrom = From;
  FMapWidth = Width;
  Changed();
}

void TFixedIntervalChartSource::ClearLabelMap() {
  if (!FMapped) return;
  FMapped = false;
  Changed();
}

mpq_class TFixedIntervalChartSource::ViewEnd(double V) const {
  if (const mpq_class* End = FRange.At(V)) return *End;
  if (const mpq_class* End = FDef.At(V)) return *End;
  return TypedDecimal(V);
}

void TFixedIntervalChartSource::WorkOut(double ViewMin, double ViewMax) {
  FAny = false;
  FMarks.clear();
  if (!(ViewMin < ViewMax) || FIntervalCount < 1) return;
  for (const double V : {FDef.LoValue, FDef.HiValue, ViewMin, ViewMax})
    if (!std::isfinite(V)) return;
  const mpq_class E = FDef.Hi - FDef.Lo;
  if (sgn(E) <= 0) return;
  const mpq_class Min = ViewEnd(ViewMin), Max = ViewEnd(ViewMax);
  const mpq_class Z = (Max - Min) / E;
  if (sgn(Z) <= 0) return;
  const mpq_class B = E / FIntervalCount;
  const TLadder L = LadderFor(IntervalMode, Z.get_num(), Z.get_den());
  const mpq_class S = B * PowerOf(2, L.P2) * PowerOf(5, L.P5);
  FFactor = std::ldexp(std::pow(5.0, double(-L.P5)), int(std::clamp(-L.P2, -2000L, 2000L)));
  FAny = true;

  // The first grid point FDef.Lo + First x S next to Min on the side of
  // FDef.Lo, with the value its label reads.
  const mpq_class FromMin = (Min - FDef.Lo) / S;
  const mpz_class First = FromMin.get_num() / FromMin.get_den();
  const mpq_class LabelStep = FMapped ? mpq_class(S * FMapWidth / E) : S;
  const mpq_class FirstMark = FDef.Lo + First * S;
  TSequence V(FirstMark, S);
  TSequence Label(FMapped ? mpq_class(FMapFrom + First * LabelStep) : FirstMark, LabelStep);
  TRounder R;
  const bool Twelve = R.Coarse(V.Step, V.Den), LabelTwelve = R.Coarse(Label.Step, Label.Den);

  // A label within 1E-12 of zero reads 0, and the marks count on from there.
  // Steps that coarse leave one such label at most.
  const auto Snap = [&] {
    if (!LabelTwelve || !R.NearZero(Label.A, Label.Den)) return false;
    V = TSequence(V.Value() - Label.Value() * S / LabelStep, S);
    Label = TSequence(0, LabelStep);
    return true;
  };
  Snap();
  const mpq_class ToMax = (Max - V.Value()) / S;
  if (sgn(ToMax) < 0) return;  // the first grid point lies beyond Max
  const mpz_class N = ToMax.get_num() / ToMax.get_den() + 1;
  const long Count = N > MaxMarks ? 1 : N.get_si();
  FMarks.reserve(size_t(Count));
  bool Moved = false;
  for (long I = 0; I < Count; ++I) {
    // Only marks moved on from a label snapped to 0 can pass Max.
    if (Moved && Max < V.Value()) break;
    if (I > 0 && Snap()) Moved = true;
    FMarks.emplace_back(R.Position(V.A, V.Den, Twelve), R.Label(Label.A, Label.Den, LabelTwelve));
    V.A += V.Step;
    Label.A += Label.Step;
  }
}

void TFixedIntervalChartSource::GetMarks(double Min, double Max, const std::string& Fmt,
                                         std::vector<TChartMark>& Marks) {
  const TKey K{Min, Max, FIntervalCount, IntervalMode, FSettings};
  if (!FWorkedOut || !(K == FKey)) {
    WorkOut(Min, Max);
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

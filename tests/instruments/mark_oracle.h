#pragma once
// The fixed-interval mark rule done the plain way, in exact rationals, as a
// yardstick for the chart's own marks: the step's ladder compares the ratio
// itself, the marks are summed one step at a time, and each is rounded by
// writing out its decimal digits. Every double counts as the shortest
// decimal that reads back as it, as a user typed it.
#include <gmpxx.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "instruments/chart/uFixedIntervalChartSource.h"

namespace markoracle {

// Digits (a whole number written out) plus one in its last place.
inline void AddOneToLast(std::string& Digits) {
  int I = int(Digits.size()) - 1;
  while (I >= 0 && Digits[size_t(I)] == '9') Digits[size_t(I--)] = '0';
  if (I < 0)
    Digits.insert(Digits.begin(), '1');
  else
    ++Digits[size_t(I)];
}

// The shortest decimal of V (finite) that strtod reads back as V, of those
// the nearest. Each length tries the nearest decimal printf writes, and the
// one next to it away from zero: at a power of two the doubles below lie
// closer than those above, so the nearest may read back as the one below.
inline mpq_class Typed(double V) {
  bool Negative = false;
  std::string Mantissa;
  int Exponent = 0;
  for (int Digits = 1; Digits <= 17; ++Digits) {
    char Buf[64];
    std::snprintf(Buf, sizeof Buf, "%.*e", Digits - 1, V);
    // [-]d.ddde±x, the point as the C library's locale writes it
    const char* P = Buf;
    Negative = *P == '-';
    P += Negative;
    Mantissa.clear();
    int Places = 0;
    bool Fraction = false;
    for (; *P && *P != 'e'; ++P) {
      if (*P < '0' || *P > '9') {
        Fraction = true;
      } else {
        Mantissa += *P;
        Places += Fraction;
      }
    }
    Exponent = std::atoi(P + 1) - Places;
    const auto ReadsBack = [&] {
      const std::string Text = (Negative ? "-" : "") + Mantissa + "e" + std::to_string(Exponent);
      return std::strtod(Text.c_str(), nullptr) == V;
    };
    if (ReadsBack()) break;
    AddOneToLast(Mantissa);
    if (ReadsBack()) break;
  }
  mpz_class Ten;
  mpz_ui_pow_ui(Ten.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(Exponent)));
  const mpz_class Digits(Mantissa);
  mpq_class Q = Exponent >= 0 ? mpq_class(Digits * Ten) : mpq_class(Digits, Ten);
  Q.canonicalize();
  return Negative ? mpq_class(-Q) : Q;
}

// X rounded, halves away from zero, to 15 significant digits, or to 12
// decimal places where Twelve and that is coarser; as the nearest double.
inline double Rounded(const mpq_class& X, bool Twelve) {
  if (X == 0) return 0;
  const mpz_class Num = abs(X.get_num());
  const mpz_class& Den = X.get_den();
  const mpz_class Whole = Num / Den;
  std::string Digits = Whole == 0 ? std::string() : Whole.get_str();
  const int WholeDigits = int(Digits.size());
  // The fraction digits kept: up to the 15th significant one, at most 12
  // where Twelve. Known once the first significant digit is written.
  const auto KeepFrom = [&](int FirstExponent) {
    return Twelve ? std::min(14 - FirstExponent, 12) : 14 - FirstExponent;
  };
  bool Known = WholeDigits > 0;
  int Keep = Known ? KeepFrom(WholeDigits - 1) : 0;
  mpz_class Rest = Num % Den;
  for (int Place = 1; (!Known || Place <= Keep + 1) && Place < 5000; ++Place) {
    Rest *= 10;
    const mpz_class D = Rest / Den;
    Rest %= Den;
    Digits += char('0' + D.get_si());
    if (!Known && D != 0) {
      Known = true;
      Keep = KeepFrom(-Place);
    } else if (!Known && Twelve && Place == 13) {
      Known = true;  // below half of the 12th place: 0
      Keep = 12;
    }
  }
  const size_t Cut = size_t(WholeDigits + Keep);
  std::string Kept = Digits.substr(0, Cut);
  if (Cut < Digits.size() && Digits[Cut] >= '5') AddOneToLast(Kept);
  const std::string Text = (X < 0 ? "-" : "") + Kept + "e" + std::to_string(-Keep);
  return std::strtod(Text.c_str(), nullptr);
}

// The double nearest to X, ties to even: the one mpq_get_d gives (towards
// zero) or its neighbour away from zero, whichever X lies closer to.
inline double Nearest(const mpq_class& X) {
  const double Towards = mpq_get_d(X.get_mpq_t());
  if (mpq_class(Towards) == X) return Towards;
  const double Away = std::nextafter(Towards, X > 0 ? HUGE_VAL : -HUGE_VAL);
  const mpq_class ToTowards = abs(X - mpq_class(Towards)), ToAway = abs(mpq_class(Away) - X);
  if (ToTowards != ToAway) return ToTowards < ToAway ? Towards : Away;
  return std::bit_cast<uint64_t>(Towards) % 2 == 0 ? Towards : Away;
}

// Where a mark of X stands: X rounded to 12 decimal places, halves away
// from zero, where Twelve, else X itself; as the nearest double.
inline double Position(const mpq_class& X, bool Twelve) {
  if (!Twelve) return Nearest(X);
  const mpq_class Scaled = abs(X) * mpz_class("1000000000000");
  mpz_class Whole = Scaled.get_num() / Scaled.get_den();
  if (Scaled - Whole >= mpq_class(1, 2)) ++Whole;
  mpq_class Rounded(X < 0 ? mpz_class(-Whole) : Whole, mpz_class("1000000000000"));
  Rounded.canonicalize();
  return Nearest(Rounded);
}

struct TMarks {
  bool Any = false;  // false: the source leaves the list as it was
  double Factor = 0;
  std::vector<double> Values, Labels;  // where each mark stands, what its label reads
};

// One axis as the rule sees it, every number exact: the reference
// DefMin..DefMax in Count intervals, the view Min..Max; where Mapped, the
// reference is labelled as the window From..From + Width.
struct TAxis {
  mpq_class DefMin, DefMax;
  int Count = 5;
  TIntervalMode Mode = TIntervalMode::imDecimal;
  mpq_class Min, Max;
  bool Mapped = false;
  mpq_class From, Width;
};

inline TMarks Marks(const TAxis& A) {
  TMarks Out;
  if (!(A.Min < A.Max)) return Out;
  const mpq_class Lo = A.DefMin, E = A.DefMax - A.DefMin;
  if (E <= 0) return Out;
  mpq_class Z = (A.Max - A.Min) / E;
  if (Z <= 0) return Out;
  const mpq_class B = E / A.Count;
  mpq_class S = B;
  const mpq_class Low(7, 10), High(13, 10);
  if (A.Mode == TIntervalMode::imDecimal) {
    mpq_class F = 1;
    if (Z < 1) {
      for (int I = 0; I < 1001 && !(Z > Low); ++I) {
        S /= F;
        Z *= F;
        F = Z * 10 <= Low ? 10 : Z * 5 <= Low ? 5 : 2;
      }
    } else {
      for (int I = 0; I < 1001 && !(Z < High); ++I) {
        S *= F;
        Z /= F;
        F = Z / 10 >= High ? 10 : Z / 5 >= High ? 5 : 2;
      }
    }
  } else if (Z < 1) {
    for (int I = 0; I < 1000 && !(Z > Low); ++I) {
      S /= 2;
      Z *= 2;
    }
  } else {
    for (int I = 0; I < 1000 && !(Z < High); ++I) {
      S *= 2;
      Z /= 2;
    }
  }
  Out.Any = true;
  Out.Factor = Position(B / S, false);
  const auto Label = [&](const mpq_class& At) -> mpq_class { return A.Mapped ? A.From + (At - Lo) * A.Width / E : At; };
  const mpq_class Tiny(1, 10000000000), Zero(1, 1000000000000);
  const bool Twelve = abs(S) >= Tiny;
  const bool LabelTwelve = abs(Label(S) - Label(0)) >= Tiny;
  // A mark whose label lies within 1E-12 of 0 moves to where it reads 0.
  const auto Snap = [&](mpq_class& At) {
    const mpq_class L = Label(At);
    if (LabelTwelve && abs(L) <= Zero) At -= A.Mapped ? L * E / A.Width : L;
  };
  const mpq_class Q = (A.Min - Lo) / S;
  mpq_class V = mpq_class(mpz_class(Q.get_num() / Q.get_den())) * S + Lo;
  Snap(V);
  const mpq_class R = (A.Max - V) / S;
  mpz_class N = R.get_num() / R.get_den() + 1;
  if (N > 1000) N = 1;
  for (mpz_class I = 0; I < N; ++I) {
    if (A.Max < V) break;
    Snap(V);
    Out.Values.push_back(Position(V, Twelve));
    Out.Labels.push_back(Rounded(Label(V), A.Mapped ? LabelTwelve : Twelve));
    V += S;
  }
  return Out;
}

// The marks of the view Min..Max of the reference DefMin..DefMax in Count
// intervals, every double as typed.
inline TMarks Marks(double DefMin, double DefMax, int Count, TIntervalMode Mode, double Min, double Max) {
  return Marks(TAxis{Typed(DefMin), Typed(DefMax), Count, Mode, Typed(Min), Typed(Max), false, 0, 0});
}

// The same, the reference labelled as the typed window Start..Start + Width
// moved on by Spans of its width.
inline TMarks Marks(double DefMin, double DefMax, int Count, TIntervalMode Mode, double Min, double Max,
                    const mpq_class& Start, const mpq_class& Width, const mpq_class& Spans) {
  return Marks(
      TAxis{Typed(DefMin), Typed(DefMax), Count, Mode, Typed(Min), Typed(Max), true, Start + Spans * Width, Width});
}

}  // namespace markoracle

#pragma once
#include <gmpxx.h>

// Axis ranges as the user typed them. A double is taken as the decimal it
// was typed as (the shortest one that reads back as the same double: 0.9 for
// 0.9), and what is worked out from such decimals stays exact; the doubles a
// chart plots are derived from the exact values, never the other way round.

// V (finite) as the decimal it was typed as.
mpq_class TypedDecimal(double V);

// The double nearest to an exact value, ties to even; an infinity beyond the
// largest double. Keeps its scratch numbers from call to call.
class TNearestDouble {
 public:
  double operator()(const mpq_class& X) { return Of(X.get_num(), X.get_den()); }
  // Num / Den, Den above 0.
  double Of(const mpz_class& Num, const mpz_class& Den);

 private:
  mpz_class FA, FX, FY, FQ, FR;
};

// The same with scratch numbers kept for the calling thread.
double NearestDouble(const mpq_class& X);

// One axis's range Lo..Hi, both ends exact, Lo below Hi. Its doubles may be
// one and the same for a moment (a span of 10 beside 3E17, while a file sets
// the other end next): then the range is kept as typed and the chart draws
// nothing of it.
class TTypedRange {
 public:
  TTypedRange(double Lo, double Hi);

  const mpq_class& Lo() const { return FLo; }
  const mpq_class& Hi() const { return FHi; }
  mpq_class Span() const { return FHi - FLo; }
  // The doubles plotted, and the span's (infinite for a span beyond the
  // doubles' range).
  double LoValue() const { return FLoValue; }
  double HiValue() const { return FHiValue; }
  double SpanValue() const { return FSpanValue; }

  // The range rules. A new minimum V: when the maximum is not above V, the
  // maximum moves to V + the span, so the span stays as typed. A new maximum
  // likewise moves the minimum. False, with nothing changed, for a V that is
  // not finite or an end beyond the doubles' range.
  bool SetMin(double V);
  bool SetMax(double V);

 private:
  bool Store(const mpq_class& Lo, const mpq_class& Hi);

  mpq_class FLo, FHi;
  double FLoValue = 0, FHiValue = 0, FSpanValue = 0;
};

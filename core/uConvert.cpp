/*
 * Turns numbers into text and text into numbers. Floating-point reading tries a quick exact path
 * first; what that declines has its separator normalised and goes through the general parser.
 * Writing builds a text with a point and then puts the wanted separator in its place. The
 * setting's separator falls back to the process's, and that to the system's. A parser clears OK
 * for refused text and returns 0 or false, so a caller must look at OK first.
 */
#include "core/uConvert.h"

#include <QLocale>
#include <QString>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "core/uTextScan.h"

// Numbers are read and written with std::from_chars / std::to_chars only: strtod
// and printf follow LC_NUMERIC, which the GUI toolkit may set to a comma locale.

const char* const kFloatTextNaN = "NAN";
const char* const kFloatTextInf = "INF";
const char* const kFloatTextNegInf = "-INF";

namespace {

// 0 stands for "not set yet": the separator then follows the system's.
std::atomic<char> ProcessSep{0};
std::atomic<char> SettingSep{0};

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsBlank(char C) { return C == ' ' || C == '\t'; }

int HexDigitValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// Removes trailing blanks and control characters such as CR and LF. The cast matters where char is
// signed: bytes of 128 and above would otherwise count as negative and be cut off too.
std::string_view TrimTrailingControls(std::string_view Text) {
  while (!Text.empty() && static_cast<unsigned char>(Text.back()) < 33) Text.remove_suffix(1);
  return Text;
}

// Decimal digits and exponent of Value rounded to NumDigits significant digits.
void SciDigits(double Value, int NumDigits, std::string& Digits, int& Exp) {
  char Buf[64];
  auto R = std::to_chars(Buf, Buf + sizeof Buf, std::fabs(Value), std::chars_format::scientific, NumDigits - 1);
  const std::string_view S(Buf, size_t(R.ptr - Buf));  // d.ddde+XX
  const size_t EPos = S.find('e');
  Digits.clear();
  for (size_t I = 0; I < EPos; ++I)
    if (IsDigit(S[I])) Digits += S[I];
  Exp = 0;
  // from_chars accepts no plus sign, so "e+03" is entered two characters on, but "e-03" at its
  // minus. 1234.5 with 15 digits thus gives Digits 123450000000000 and Exp 3.
  std::from_chars(S.data() + EPos + (S[EPos + 1] == '+' ? 2 : 1), S.data() + S.size(), Exp);
}

bool ParsesFinite(const std::string& Digits, int Exp) {
  std::string T = Digits.substr(0, 1) + "." + Digits.substr(1) + "e" + std::to_string(Exp);
  double V = 0;
  auto R = std::from_chars(T.data(), T.data() + T.size(), V);
  return R.ec == std::errc();
}

// General number format with "." as separator: at most 15 significant digits,
// exponent notation outside 1E-4 .. 1E15.
std::string GeneralFloatText(double Value) {
  if (std::isnan(Value)) return kFloatTextNaN;
  if (std::isinf(Value)) return Value > 0 ? kFloatTextInf : kFloatTextNegInf;
  if (Value == 0) return "0";  // negative zero too: peers expect no "-0"

  constexpr int kDigits = 15;
  std::string Digits;
  int Exp = 0;
  SciDigits(Value, kDigits, Digits, Exp);
  // The largest double, 1.7976931348623157E308, rounds at 15 digits to 1.79769313486232E308, which
  // no double holds. The second pass takes 17 digits and cuts them to 1.79769313486231.
  if (Exp >= 308 && !ParsesFinite(Digits, Exp)) {
    // Rounding up went past the largest double: cut the digits instead, so the
    // text still reads back.
    SciDigits(Value, kDigits + 2, Digits, Exp);
    Digits.resize(kDigits);
  }
  while (Digits.size() > 1 && Digits.back() == '0') Digits.pop_back();
  const int N = int(Digits.size());

  std::string Out = Value < 0 ? "-" : "";
  if (Exp >= -4 && Exp < kDigits) {
    if (Exp >= 0) {
      // Digits has lost its trailing zeros, so a whole number gets them back here: 1200 has Digits
      // 12 and Exp 3, and 3 + 1 - 2 = 2 zeros follow.
      if (N <= Exp + 1) {
        Out += Digits;
        Out.append(size_t(Exp + 1 - N), '0');
      } else {
        Out += Digits.substr(0, size_t(Exp) + 1);
        Out += '.';
        Out += Digits.substr(size_t(Exp) + 1);
      }
    } else {
      Out += "0.";
      Out.append(size_t(-Exp - 1), '0');
      Out += Digits;
    }
  } else {
    Out += Digits[0];
    if (N > 1) {
      Out += '.';
      Out += Digits.substr(1);
    }
    Out += 'E';
    Out += std::to_string(Exp);
  }
  return Out;
}

// Parses Text whose only allowed separator is Sep (text already normalised).
double ParseDecimal(std::string_view Text, char Sep, bool& OK) {
  OK = false;
  size_t B = 0, E = Text.size();
  while (B < E && IsBlank(Text[B])) ++B;
  while (E > B && IsBlank(Text[E - 1])) --E;
  const std::string_view S = Text.substr(B, E - B);

  size_t I = 0;
  bool Negative = false;
  if (I < S.size() && (S[I] == '+' || S[I] == '-')) Negative = S[I++] == '-';
  std::string Canon = Negative ? "-" : "";
  // Where the leading non-zero digit stands, to tell overflow from underflow.
  int64_t IntDigits = 0, FracDigits = 0, LeadInt = -1, LeadFrac = -1;
  bool SeenSep = false;
  for (; I < S.size(); ++I) {
    const char C = S[I];
    if (IsDigit(C)) {
      int64_t& Count = SeenSep ? FracDigits : IntDigits;
      // Stores how many digits precede the first non-zero one on its side of the separator. "500"
      // has LeadInt 0 and so Lead 3 - 1 - 0 = 2; "0.005" has LeadFrac 2 and so Lead -3.
      if (C != '0' && LeadInt < 0 && LeadFrac < 0) (SeenSep ? LeadFrac : LeadInt) = Count;
      ++Count;
      Canon += C;
    } else if (C == Sep && !SeenSep) {
      SeenSep = true;
      Canon += '.';
    } else {
      break;
    }
  }
  if (IntDigits + FracDigits == 0) return 0.0;
  // Decimal order of magnitude of the mantissa's leading digit.
  const int64_t Lead = LeadInt >= 0 ? IntDigits - 1 - LeadInt : -(LeadFrac + 1);
  int64_t Exponent = 0;
  if (I < S.size() && (S[I] == 'e' || S[I] == 'E')) {
    ++I;
    Canon += 'e';
    bool ExpNegative = false;
    if (I < S.size() && (S[I] == '+' || S[I] == '-')) {
      ExpNegative = S[I] == '-';
      if (ExpNegative) Canon += '-';
      ++I;
    }
    const size_t ExpStart = I;
    for (; I < S.size() && IsDigit(S[I]); ++I) {
      Canon += S[I];
      // The cap keeps a very long exponent from overflowing the 64-bit value; Canon still receives
      // every digit.
      if (Exponent < 1000000000) Exponent = Exponent * 10 + (S[I] - '0');
    }
    if (I == ExpStart) return 0.0;
    if (ExpNegative) Exponent = -Exponent;
  }
  // Anything left over refuses the whole text, such as a second separator, an inner blank or a
  // unit behind the number.
  if (I != S.size()) return 0.0;

  double V = 0.0;
  const auto R = std::from_chars(Canon.data(), Canon.data() + Canon.size(), V, std::chars_format::general);
  if (R.ptr != Canon.data() + Canon.size()) return 0.0;
  // from_chars gives the same error in both directions and leaves V unchanged, so the order of
  // magnitude decides: "1e400" has Lead + Exponent = 400 and is refused, "1e-400" has -400 and
  // becomes zero with its sign kept.
  if (R.ec == std::errc::result_out_of_range) {
    // Too large is refused; too small to hold is zero.
    if (Lead + Exponent > 0) return 0.0;
    V = Negative ? -0.0 : 0.0;
  } else if (R.ec != std::errc()) {
    return 0.0;
  }
  OK = true;
  return V;
}

char SystemSeparatorOnce() {
  const QString Point = QLocale::system().decimalPoint();
  // Only "," and "." are separators the parsers know.
  if (Point == QStringLiteral(",")) return ',';
  return '.';
}

}  // namespace

char SystemDecimalSeparator() {
  static const char Sep = SystemSeparatorOnce();
  return Sep;
}

char ProcessDecimalSeparator() {
  const char C = ProcessSep.load(std::memory_order_relaxed);
  return C ? C : SystemDecimalSeparator();
}

// Storing 0 returns to the system's separator. Relaxed order is enough, since the byte guards no
// other data.
void SetProcessDecimalSeparator(char Sep) { ProcessSep.store(Sep, std::memory_order_relaxed); }

char SettingDecimalSeparator() {
  const char C = SettingSep.load(std::memory_order_relaxed);
  return C ? C : ProcessDecimalSeparator();
}

void SetSettingDecimalSeparator(char Sep) { SettingSep.store(Sep, std::memory_order_relaxed); }

// The upper bound is applied last, so it wins if Min is greater than Max: 5 with Min 10 and Max 3
// ends as 3.
void ClampInt(int& Value, int Min, int Max) {
  if (Value < Min) Value = Min;
  if (Value > Max) Value = Max;
}

// One or more decimal digits and nothing else, negated when asked, within the
// 32-bit signed range.
static int DecimalDigitsToInt(std::string_view Digits, bool Negative, bool& OK) {
  OK = false;
  if (Digits.empty()) return 0;
  int64_t V = 0;
  for (const char C : Digits) {
    if (!IsDigit(C)) return 0;
    V = V * 10 + (C - '0');
    // The limit is one above INT32_MAX so that the digits of -2147483648 get through. Testing at
    // each digit also keeps V far from 64-bit overflow, however long the text.
    if (V > int64_t(INT32_MAX) + 1) return 0;
  }
  if (Negative) V = -V;
  if (V > INT32_MAX || V < INT32_MIN) return 0;
  OK = true;
  return int(V);
}

int StrToIntCheck(std::string_view Text, bool& OK) {
  const bool Negative = !Text.empty() && Text[0] == '-';
  return DecimalDigitsToInt(Text.substr(Negative ? 1 : 0), Negative, OK);
}

// The common form of a received number, [+|-]digits[(,|.)digits] with at
// most 15 digits: the mantissa and 10^(fraction digits) are exact doubles, so
// one division gives the correctly rounded value, the same one the general
// parser's from_chars gives. False for every other text.
static bool ParseShortDecimal(std::string_view Text, double& Value) {
  static constexpr double Pow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  size_t I = 0;
  const size_t N = Text.size();
  bool Negative = false;
  if (I < N && (Text[I] == '+' || Text[I] == '-')) Negative = Text[I++] == '-';
  uint64_t M = 0;
  int Digits = 0, Frac = 0;
  const size_t IntStart = I;
  // M may wrap around on a long run of digits, which is defined for unsigned values and has no
  // effect, because the digit count below discards such a text.
  for (; I < N && IsDigit(Text[I]); ++I, ++Digits) M = M * 10 + uint64_t(Text[I] - '0');
  if (I == IntStart) return false;
  if (I < N) {
    if (Text[I] != ',' && Text[I] != '.') return false;
    const size_t FracStart = ++I;
    for (; I < N && IsDigit(Text[I]); ++I, ++Digits) M = M * 10 + uint64_t(Text[I] - '0');
    Frac = int(I - FracStart);
    if (Frac == 0 || I != N) return false;
  }
  // This test must precede the division: it bounds Frac to 15, the last index of Pow10, as well as
  // keeping M exact. "12,50" gives M 1250 and Frac 2, hence 12.5.
  if (Digits > 15) return false;
  const double V = double(M) / Pow10[Frac];
  Value = Negative ? -V : V;
  return true;
}

double StrToFloatCheck(std::string_view Text, bool& OK) {
  double Quick;
  if (ParseShortDecimal(Text, Quick)) {
    OK = true;
    return Quick;
  }
  // Either separator is accepted, but only one per number: the first is turned into Sep and a
  // second one stops the parse, so "1.234,5" is refused.
  const char Sep = ProcessDecimalSeparator();
  return ParseDecimal(SetDecimalSeparator(Text, Sep), Sep, OK);
}

double StrToFloatCheck2(std::string_view Text, bool& OK) { return StrToFloatCheck(Text, OK); }

std::string FloatToStrSep(double Value) {
  return SetDecimalSeparator(GeneralFloatText(Value), SettingDecimalSeparator());
}

std::string FloatToStrComma(double Value) { return SetDecimalSeparator(GeneralFloatText(Value), ','); }

std::string FloatToStrGeneral(double Value) {
  return SetDecimalSeparator(GeneralFloatText(Value), ProcessDecimalSeparator());
}

int StrToIntTry(std::string_view Text, bool& OK) {
  OK = false;
  std::string_view Hex;
  if (StartsWith(Text, "$"))
    Hex = Text.substr(1);
  else if (StartsWith(Text, "0x") || StartsWith(Text, "0X"))
    Hex = Text.substr(2);
  else {
    const bool Signed = !Text.empty() && (Text[0] == '+' || Text[0] == '-');
    return DecimalDigitsToInt(Text.substr(Signed ? 1 : 0), Signed && Text[0] == '-', OK);
  }
  if (Hex.empty()) return 0;
  uint64_t V = 0;
  for (const char C : Hex) {
    const int D = HexDigitValue(C);
    if (D < 0) return 0;
    V = V * 16 + uint64_t(D);
    if (V > UINT32_MAX) return 0;
  }
  OK = true;
  return int(uint32_t(V));  // the full 32-bit pattern: $FFFFFFFF is -1
}

bool StrToBoolCheck(std::string_view Text, bool& OK) {
  OK = true;
  if (StartsWith(Text, "false")) return false;
  if (StartsWith(Text, "true")) return true;
  OK = false;
  return false;
}

std::string BoolToText(bool Value) { return Value ? "true" : "false"; }

int BinStrToInt(std::string_view Text, bool& OK) {
  OK = false;
  Text = TrimTrailingControls(Text);
  if (Text.size() < 3 || !StartsWith(Text, "0b")) return 0;
  uint32_t V = 0;
  for (size_t I = 2; I < Text.size(); ++I) {
    if (Text[I] != '0' && Text[I] != '1') return 0;
    V = (V << 1) | uint32_t(Text[I] - '0');  // only the last 32 digits remain
  }
  OK = true;
  return int(V);
}

// Unlike in StrToIntTry, too many digits do not refuse the text: "0x1FFFFFFFF" loses its leading 1
// and gives -1, where StrToIntTry reports failure.
int HexStrToInt(std::string_view Text, bool& OK) {
  OK = false;
  Text = TrimTrailingControls(Text);
  if (Text.size() < 3 || Text[0] != '0' || (Text[1] != 'x' && Text[1] != 'X')) return 0;
  uint32_t V = 0;
  for (size_t I = 2; I < Text.size(); ++I) {
    const int D = HexDigitValue(Text[I]);
    if (D < 0) return 0;
    V = (V << 4) | uint32_t(D);  // modulo 2^32: the last 8 digits decide
  }
  OK = true;
  return int(V);
}

std::string ColorToText(TColor Value) {
  static const char kHex[] = "0123456789ABCDEF";
  const uint32_t Bits = uint32_t(Value);
  std::string Out = "$";
  for (int Shift = 28; Shift >= 0; Shift -= 4) Out += kHex[(Bits >> Shift) & 0xF];
  return Out;
}

// Cuts surplus decimals instead of rounding and sets the exponent aside meanwhile: "1.987E5" with
// 2 decimals gives "1.98E5". Without Pad a shorter text stays as it is.
std::string FormatDecimals(std::string_view Text, int Decimals, bool Pad) {
  if (Decimals < 0) Decimals = 0;
  std::string_view Exponent;
  const int EPos = CharPos(Text, "Ee");
  if (EPos > 0) {
    Exponent = Text.substr(size_t(EPos) - 1);
    Text = Text.substr(0, size_t(EPos) - 1);
  }
  std::string Out;
  const int SepPos = CharPos(Text, ",.");
  if (SepPos > 0) {
    const size_t After = Text.size() - size_t(SepPos);
    if (After <= size_t(Decimals)) {
      Out = Text;
      if (Pad) Out.append(size_t(Decimals) - After, '0');
    } else {
      // With 0 decimals the separator goes as well: "12.75" becomes "12".
      Out = Text.substr(0, size_t(SepPos) + size_t(Decimals) - (Decimals == 0 ? 1 : 0));
    }
  } else {
    Out = Text;
    if (Pad && Decimals >= 1) {
      Out += ProcessDecimalSeparator();
      Out += ZeroString(Decimals);
    }
  }
  Out += Exponent;
  return Out;
}

std::string ZeroString(int N) { return N < 1 ? std::string() : std::string(size_t(N), '0'); }

// Counts the steps of ten that bring X to 1 or past it: 250 needs three divisions and gives 3,
// 0.05 needs two multiplications and gives -2. The limit of 100 steps ends the loop for zero
// (-100) and infinity (100); NaN fails both comparisons and gives 0.
int DecimalExponent(double X) {
  X = std::fabs(X);
  int Result = 0;
  if (X > 1) {
    for (int I = 0; I < 100 && X > 1; ++I) {
      X /= 10;
      ++Result;
    }
  } else {
    for (int I = 0; I < 100 && X < 1; ++I) {
      X *= 10;
      --Result;
    }
  }
  return Result;
}

std::string SetDecimalSeparator(std::string_view Text, char Sep) {
  std::string Out(Text);
  const size_t P = Out.find_first_of(",.");
  if (P != std::string::npos) Out[P] = Sep;
  return Out;
}

std::string NormDecimalSeparator(std::string_view Text) { return SetDecimalSeparator(Text, ProcessDecimalSeparator()); }

std::string SettingSeparator(std::string_view Text) { return SetDecimalSeparator(Text, SettingDecimalSeparator()); }

int64_t RoundHalfUp(double X) {
  // Outside the Int64 range the result is clamped; NaN gives 0.
  if (std::isnan(X)) return 0;
  // 2^63 is an exact double while INT64_MAX is not, so the upper test uses >=. The lower limit
  // -2^63 itself fits, hence the plain <.
  if (X >= 9223372036854775808.0) return INT64_MAX;
  if (X < -9223372036854775808.0) return INT64_MIN;
  const double IntPart = std::trunc(X);
  const int64_t Result = int64_t(IntPart);
  return (X - IntPart >= 0.5) ? Result + 1 : Result;
}

#include "core/uTextScan.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kShortTextMax = 255;

int Len(std::string_view Text) {
  // Positions are 32-bit; longer texts are never scanned past this.
  return int(std::min<size_t>(Text.size(), size_t(INT32_MAX - 1)));
}

// The byte at 1-based Pos, or 0 outside the text: reads never leave the text.
unsigned char At(std::string_view Text, int Pos) {
  if (Pos < 1 || Pos > Len(Text)) return 0;
  return static_cast<unsigned char>(Text[size_t(Pos) - 1]);
}

bool IsBlank(unsigned char C) { return C == ' ' || C == '\t'; }

bool InChars(std::string_view Chars, unsigned char C) { return Chars.find(char(C)) != std::string_view::npos; }

unsigned char FoldUpper(unsigned char C) { return (C >= 'A' && C <= 'Z') ? C + ('a' - 'A') : C; }

// Common clipping of the ranged searches; false when there is nothing to scan.
bool ClipRange(std::string_view Text, int& From, int& To) {
  const int L = Len(Text);
  if (From < 1) From = 1;
  if (From > L) return false;
  if (To > L) To = L;
  return To >= From;
}

}  // namespace

int PosRange(std::string_view Text, std::string_view Sub, int From, int To) {
  if (Sub.empty() || !ClipRange(Text, From, To)) return 0;
  const int64_t SubLen = int64_t(Sub.size());
  const unsigned char First = static_cast<unsigned char>(Sub[0]);
  for (int I = From; I <= To; ++I) {
    if (At(Text, I) != First) continue;
    // Every later candidate would reach past To as well.
    if (int64_t(I) + SubLen - 1 > To) return 0;
    if (Text.substr(size_t(I) - 1, Sub.size()) == Sub) return I;
  }
  return 0;
}

int PosFrom(std::string_view Text, std::string_view Sub, int From) { return PosRange(Text, Sub, From, Len(Text)); }

int CharPosRange(std::string_view Text, std::string_view Chars, int From, int To) {
  if (Chars.empty() || !ClipRange(Text, From, To)) return 0;
  for (int I = From; I <= To; ++I)
    if (InChars(Chars, At(Text, I))) return I;
  return 0;
}

int CharPosFrom(std::string_view Text, std::string_view Chars, int From) {
  return CharPosRange(Text, Chars, From, Len(Text));
}

int CharPos(std::string_view Text, std::string_view Chars) { return CharPosRange(Text, Chars, 1, Len(Text)); }

int NotCharPosRange(std::string_view Text, std::string_view Chars, int From, int To) {
  if (!ClipRange(Text, From, To)) return 0;
  for (int I = From; I <= To; ++I)
    if (!InChars(Chars, At(Text, I))) return I;
  return 0;
}

int NotCharPosFrom(std::string_view Text, std::string_view Chars, int From) {
  return NotCharPosRange(Text, Chars, From, Len(Text));
}

// Positions outside the text count as non-blank, so scans stop at the text's end.
int SkipBlanksRange(std::string_view Text, int From, int To) {
  if (To < From) return From;
  for (int I = From; I <= To; ++I)
    if (!IsBlank(At(Text, I))) return I;
  return To + 1;  // reached only when From..To lies inside the text
}

int SkipBlanks(std::string_view Text, int From) { return SkipBlanksRange(Text, From, Len(Text)); }

int SkipBlanksBackRange(std::string_view Text, int Low, int High) {
  if (Low > High) return High;
  for (int I = High; I >= Low; --I)
    if (!IsBlank(At(Text, I))) return I;
  return Low - 1;  // reached only when Low..High lies inside the text
}

int SkipBlanksBack(std::string_view Text, int Low) { return SkipBlanksBackRange(Text, Low, Len(Text)); }

std::string CopyRange(std::string_view Text, int From, int To) {
  const int64_t L = int64_t(Text.size());
  const int64_t F = std::max<int64_t>(From, 1);
  const int64_t T = std::min<int64_t>(To, L);
  if (T < F) return {};
  return std::string(Text.substr(size_t(F - 1), size_t(T - F + 1)));
}

std::string CopyFrom(std::string_view Text, int From) {
  const int64_t F = std::max<int64_t>(From, 1);
  if (F > int64_t(Text.size())) return {};
  return std::string(Text.substr(size_t(F - 1)));
}

// A short text keeps at most 255 bytes; a longer text is taken by its first 255.
std::string ShortCopyRange(std::string_view Text, int From, int To) {
  if (To > kShortTextMax) return {};
  return CopyRange(Text.substr(0, std::min<size_t>(Text.size(), kShortTextMax)), From, To);
}

std::string ShortCopyFrom(std::string_view Text, int From) {
  return ShortCopyRange(Text, From, int(std::min<size_t>(Text.size(), kShortTextMax)));
}

bool MatchAtRange(std::string_view Text, std::string_view Sub, int Pos, int Limit) {
  const int L = Len(Text);
  if (Pos < 1 || Pos > L || Sub.empty()) return false;
  if (At(Text, Pos) != static_cast<unsigned char>(Sub[0])) return false;
  const int64_t Last = int64_t(Pos) + int64_t(Sub.size()) - 1;
  if (Last > Limit || Last > L) return false;
  return Text.substr(size_t(Pos) - 1, Sub.size()) == Sub;
}

bool MatchAt(std::string_view Text, std::string_view Sub, int Pos) { return MatchAtRange(Text, Sub, Pos, Len(Text)); }

bool StartsWith(std::string_view Text, std::string_view Prefix) {
  return Prefix.size() <= Text.size() && Text.substr(0, Prefix.size()) == Prefix;
}

bool MatchAtNoCase(std::string_view Text, std::string_view SubLower, int Pos) {
  const int L = Len(Text);
  if (Pos < 1 || Pos > L || SubLower.empty()) return false;
  if (int64_t(Pos) + int64_t(SubLower.size()) - 1 > L) return false;
  for (size_t J = 0; J < SubLower.size(); ++J)
    if (FoldUpper(At(Text, Pos + int(J))) != static_cast<unsigned char>(SubLower[J])) return false;
  return true;
}

namespace {

// Bytes of the character that begins at I: the length of a complete
// sequence, else 1.
size_t CharBytesAt(std::string_view Text, size_t I) {
  const unsigned char B = static_cast<unsigned char>(Text[I]);
  const size_t N = B >= 0xC2 && B <= 0xDF ? 2 : B >= 0xE0 && B <= 0xEF ? 3 : B >= 0xF0 && B <= 0xF4 ? 4 : 1;
  if (N == 1 || N > Text.size() - I) return 1;
  for (size_t K = 1; K < N; ++K)
    if ((static_cast<unsigned char>(Text[I + K]) & 0xC0) != 0x80) return 1;
  return N;
}

}  // namespace

std::string CutText(std::string_view Text, size_t MaxChars) {
  size_t End = 0;
  for (size_t N = 0; N < MaxChars && End < Text.size(); ++N) End += CharBytesAt(Text, End);
  return std::string(Text.substr(0, End));
}

std::string CutTextBytes(std::string_view Text, size_t MaxBytes) {
  if (Text.size() <= MaxBytes) return std::string(Text);
  size_t End = MaxBytes;
  // Back off to the start of the sequence the cut would split.
  while (End > 0 && (static_cast<unsigned char>(Text[End]) & 0xC0) == 0x80) --End;
  return std::string(Text.substr(0, End));
}

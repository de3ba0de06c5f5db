/*
 * Checks text helpers that search, skip blanks, compare and copy by position. Positions start at 1
 * and count bytes, ranges include both ends, and a search that finds nothing returns 0. Most cases
 * probe the edges: empty texts, ranges turned round, and bounds beyond the end of the text.
 * CutText differs in that its limit counts characters, not bytes. The tests share no changing
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/special_values.h"
#include "core/uTextScan.h"

namespace {

const char* const kDigits = "0123456789";

// A negative To selects PosFrom, which has no upper bound; otherwise PosRange is called. Want is
// the 1-based position of the hit in the whole text, or 0.
struct SearchCase {
  std::string Text, Sub;
  int From, To, Want;
};

}  // namespace

TEST(TextScan, PosRangeAndPosFrom) {
  // In the source "\\n" is two characters, a backslash and an n. The text thus reads S, a, \, n,
  // b, \, n, c, with the pairs at 3 and 6; a search from 7 begins inside the second pair and finds
  // nothing.
  const std::vector<SearchCase> Cases = {
      {"Sa\\nb\\nc", "\\n", 2, -1, 3}, {"Sa\\nb\\nc", "\\n", 5, -1, 6}, {"Sa\\nb\\nc", "\\n", 7, -1, 0},
      {"abcd", "cd", 1, 3, 0},                                     // would end past To
      {"abcd", "cd", 1, 4, 3},         {"abcd", "cd", 1, 100, 3},  // To beyond the end is lowered
      {"abcd", "a", 5, 9, 0},                                      // From beyond the end
      {"abcd", "b", 3, 2, 0},                                      // To < From
      {"abcd", "d", 4, 4, 4},          {"aab", "ab", 1, 3, 2},     // first candidate fails, second fits
      {"abcabc", "bc", 3, 6, 5},       {"ab", "abc", 1, 2, 0},          {"", "a", 1, 0, 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text + " / " + C.Sub + " from " + std::to_string(C.From));
    if (C.To < 0)
      EXPECT_EQ(PosFrom(C.Text, C.Sub, C.From), C.Want);
    else
      EXPECT_EQ(PosRange(C.Text, C.Sub, C.From, C.To), C.Want);
  }
}

// How the console page cuts a text at each "\n" (backslash, n).
TEST(TextScan, SplitsEscapedLineBreaks) {
  const std::string Text = "Sa\\nb\\nc";
  std::vector<std::string> Lines;
  // Begins at 2 to leave out the leading S.
  int Start = 2;
  for (;;) {
    const int P = PosFrom(Text, "\\n", Start);
    if (P == 0) {
      Lines.push_back(CopyFrom(Text, Start));
      break;
    }
    Lines.push_back(CopyRange(Text, Start, P - 1));
    // Steps over both characters of the separator. Hits at 3 and 6 copy 2..2 and 5..5 and move
    // Start to 5 and then 8, where the search returns 0 and the rest, "c", is taken.
    Start = P + 2;
  }
  EXPECT_EQ(Lines, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(TextScan, CharPosFamily) {
  EXPECT_EQ(CharPos("12,5", ",."), 3);
  // The hit that comes first in the text wins, not the first in the set: '.' at 2 is reported
  // although ',' is listed before it.
  EXPECT_EQ(CharPos("1.2,5", ",."), 2);
  EXPECT_EQ(CharPos("125", ",."), 0);
  EXPECT_EQ(CharPos("", ",."), 0);
  // The result counts from the start of the text, not from From.
  EXPECT_EQ(CharPosFrom("a,b,c", ",", 3), 4);
  EXPECT_EQ(CharPosFrom("a,b,c", ",", 5), 0);
  EXPECT_EQ(CharPosFrom("a,b,c", ",", 6), 0);
  EXPECT_EQ(CharPosRange("a,b,c", ",", 3, 3), 0);
  EXPECT_EQ(CharPosRange("a,b,c", ",", 3, 99), 4);
  EXPECT_EQ(CharPosRange("a,b,c", ",", 4, 2), 0);
  EXPECT_EQ(CharPosRange("a,b,c", "c", 5, 5), 5);
  // Bytes of a multi-byte character are plain bytes.
  EXPECT_EQ(CharPos("\xC3\xA4x", "x"), 3);
}

TEST(TextScan, NotCharPosFamily) {
  // A result of 0 says only that no character is outside the set, not that there was a digit. A
  // caller that skips a sign this way must check separately that something follows it.
  EXPECT_EQ(NotCharPosFrom("-", kDigits, 2), 0);  // empty range: nothing offends
  EXPECT_EQ(NotCharPosFrom("-12", kDigits, 2), 0);
  EXPECT_EQ(NotCharPosFrom("-1x2", kDigits, 2), 3);
  EXPECT_EQ(NotCharPosFrom("-12", kDigits, 1), 1);
  EXPECT_EQ(NotCharPosRange("123a", kDigits, 1, 4), 4);
  EXPECT_EQ(NotCharPosRange("123a", kDigits, 1, 3), 0);
  EXPECT_EQ(NotCharPosRange("123a", kDigits, 3, 2), 0);
  EXPECT_EQ(NotCharPosRange("123a", kDigits, 5, 9), 0);
}

TEST(TextScan, SkipBlanks) {
  // The result may lie just outside the range: forwards To + 1, backwards Low - 1. For an empty
  // text SkipBlanks gives 1 and SkipBlanksBack 0, a pair that CopyRange, given To < From, turns
  // into an empty text.
  EXPECT_EQ(SkipBlanksRange("a   b", 2, 4), 5);  // all blanks: To + 1
  EXPECT_EQ(SkipBlanksRange("a   b", 2, 5), 5);
  EXPECT_EQ(SkipBlanksRange(" \t x", 1, 4), 4);  // TAB is a blank
  EXPECT_EQ(SkipBlanksRange("abc", 3, 2), 3);    // To < From: From
  EXPECT_EQ(SkipBlanksRange("abc", 1, 3), 1);
  EXPECT_EQ(SkipBlanks("ab  ", 3), 5);
  EXPECT_EQ(SkipBlanks("ab  x", 3), 5);
  EXPECT_EQ(SkipBlanks("", 1), 1);
  EXPECT_EQ(SkipBlanks("ab", 3), 3);

  // The second argument is the lower bound, not the starting point; the scan starts at the end of
  // the text.
  EXPECT_EQ(SkipBlanksBack("ab  ", 1), 2);
  EXPECT_EQ(SkipBlanksBack("   ", 1), 0);
  EXPECT_EQ(SkipBlanksBack("x\t", 1), 1);
  EXPECT_EQ(SkipBlanksBack("", 1), 0);
  EXPECT_EQ(SkipBlanksBack("a  ", 2), 1);  // all blanks down to Low: Low - 1
  EXPECT_EQ(SkipBlanksBackRange(" a  ", 1, 2), 2);
  EXPECT_EQ(SkipBlanksBackRange(" a  ", 3, 4), 2);
  EXPECT_EQ(SkipBlanksBackRange("abc", 3, 2), 2);  // Low > High: High
}

TEST(TextScan, CopyRangeAndCopyFrom) {
  EXPECT_EQ(CopyRange("hello", 2, 10), "ello");
  EXPECT_EQ(CopyRange("hello", 3, 2), "");
  EXPECT_EQ(CopyRange("hello", 1, 5), "hello");
  EXPECT_EQ(CopyRange("hello", 5, 5), "o");
  EXPECT_EQ(CopyRange("hello", 6, 9), "");
  EXPECT_EQ(CopyRange("", 1, 1), "");
  EXPECT_EQ(CopyFrom("hello", 3), "llo");
  EXPECT_EQ(CopyFrom("hello", 5), "o");
  EXPECT_EQ(CopyFrom("hello", 6), "");
  EXPECT_EQ(CopyFrom("hello", 1), "hello");
  // Both strings need an explicit length, as construction from a plain literal would stop at the
  // zero byte. The copy must carry that byte like any other.
  EXPECT_EQ(CopyRange(std::string("a\0b", 3), 2, 3), std::string("\0b", 2));
}

TEST(TextScan, ShortCopy) {
  const std::string Long(300, 'x');
  // The range 1..256 is refused by its bounds alone: clipped to "hello" it would be just five
  // bytes, yet the result is empty.
  EXPECT_EQ(ShortCopyRange("hello", 1, 256), "");
  EXPECT_EQ(ShortCopyRange(Long, 1, 256), "");
  EXPECT_EQ(ShortCopyRange(Long, 1, 255).size(), 255u);
  EXPECT_EQ(ShortCopyRange("hello", 2, 3), "el");
  EXPECT_EQ(ShortCopyRange("hello", 3, 2), "");
  EXPECT_EQ(ShortCopyRange("hello", 4, 9), "lo");  // nothing past the text's end
  EXPECT_EQ(ShortCopyFrom("hello", 2), "ello");
  EXPECT_EQ(ShortCopyFrom("hello", 6), "");
  // The end is capped at position 255, not at a length of 255: from 250 that leaves 250..255, six
  // bytes, though the text runs to 300.
  EXPECT_EQ(ShortCopyFrom(Long, 250).size(), 6u);  // a short text holds 255 bytes
}

TEST(TextScan, MatchAtFamily) {
  EXPECT_TRUE(MatchAt("truex", "true", 1));
  EXPECT_FALSE(MatchAt("tru", "true", 1));
  EXPECT_TRUE(MatchAt("xtrue", "true", 2));
  // The pattern is compared at the given position only; there is no search further along.
  EXPECT_FALSE(MatchAt("xtrue", "true", 1));
  EXPECT_FALSE(MatchAt("abc", "c", 4));
  EXPECT_TRUE(MatchAt("abc", "c", 3));
  EXPECT_FALSE(MatchAt("abc", "b", 3));
  // The last matched byte may lie on Limit but not beyond it: "true" at 1 ends at 4, so Limit 4
  // fits and 3 does not.
  EXPECT_TRUE(MatchAtRange("truex", "true", 1, 4));
  EXPECT_FALSE(MatchAtRange("truex", "true", 1, 3));
  EXPECT_FALSE(MatchAtRange("ab", "abc", 1, 10));  // Limit past the end reads nothing past it
  EXPECT_FALSE(MatchAtRange("abc", "c", 3, 2));    // ends past Limit

  EXPECT_TRUE(StartsWith("abc", "ab"));
  EXPECT_TRUE(StartsWith("abc", "abc"));
  EXPECT_FALSE(StartsWith("ab", "abc"));
  EXPECT_FALSE(StartsWith("abc", "b"));
  EXPECT_TRUE(StartsWith("abc", ""));
}

TEST(TextScan, MatchAtNoCase) {
  EXPECT_TRUE(MatchAtNoCase("SIN(x)", "sin", 1));
  EXPECT_TRUE(MatchAtNoCase("xSiN(", "sin", 2));
  // Only the text is lowered, so a pattern has to be written in lower case to match letters.
  EXPECT_FALSE(MatchAtNoCase("sin", "SIN", 1));  // the pattern is not folded
  EXPECT_FALSE(MatchAtNoCase("SI", "sin", 1));
  EXPECT_FALSE(MatchAtNoCase("SIN", "sin", 4));
  // '[' and '{' are 32 apart, just like 'A' and 'a', so folding without a range check would make
  // them equal. The second bytes of the two umlauts below differ by 32 as well.
  EXPECT_FALSE(MatchAtNoCase("[", "{", 1));  // only A..Z are folded
  EXPECT_FALSE(MatchAtNoCase("\xC3\x84", "\xC3\xA4", 1));
  EXPECT_TRUE(MatchAtNoCase("Z@", "z@", 1));
}

// Lengths of what users type count characters: a cut never splits one, and
// one outside the Basic Multilingual Plane counts as one.
TEST(TextScan, CutTextCountsCharacters) {
  const std::string Umlauts = "Außentemperatur Südseite Gebäude";  // 32 characters, 35 bytes
  const std::string A31(31, 'a'), A32(32, 'a');
  struct Row {
    const char* Name;
    std::string Text;
    size_t Max;
    std::string Want;
  };
  // Rows at and just past the limit show a cut one character off. Byte counting would fail too: 32
  // of "中" take 96 bytes in UTF-8. In the last two rows the broken sequence counts byte by byte,
  // so "ab" leaves room for only one of its two bytes.
  const Row Rows[] = {
      {"ASCII at the limit", A32, 32, A32},
      {"ASCII past it", std::string(40, 'a'), 32, A32},
      {"umlauts at the limit", Umlauts, 32, Umlauts},
      {"umlauts past it", Umlauts + "X", 32, Umlauts},
      {"an umlaut last", A31 + "äb", 32, A31 + "ä"},
      {"13 Chinese characters", Times("中", 13), 32, Times("中", 13)},
      {"40 Chinese characters", Times("中", 40), 32, Times("中", 32)},
      {"255 umlauts", Times("ö", 255), 255, Times("ö", 255)},
      {"300 umlauts", Times("ö", 300), 255, Times("ö", 255)},
      {"255 Chinese characters", Times("中", 255), 255, Times("中", 255)},
      {"256 Chinese characters", Times("中", 256), 255, Times("中", 255)},
      {"beyond the BMP, last", A31 + "😀b", 32, A31 + "😀"},
      {"beyond the BMP, one too many", A32 + "😀", 32, A32},
      {"beyond the BMP only", Times("😀", 40), 32, Times("😀", 32)},
      {"nothing kept", "abc", 0, ""},
      {"empty", "", 32, ""},
      // Bytes that begin no well-formed sequence count one each.
      {"stray bytes", std::string(40, '\xFF'), 32, std::string(32, '\xFF')},
      {"a sequence broken off", "a\xE4\xB8!", 3, "a\xE4\xB8"},
      {"a sequence cut by the text's end", "ab\xE4\xB8", 3, "ab\xE4"},
  };
  for (const Row& R : Rows) EXPECT_EQ(CutText(R.Text, R.Max), R.Want) << R.Name;
}

#pragma once
#include <string>
#include <string_view>

// Searching, skipping and cutting inside texts by 1-based byte positions with
// inclusive ranges. Every parser of the program stands on these. None throws.
// A blank is a space (32) or a TAB (9).
// At the end, the cuts of UTF-8 texts to a length: the lengths of what users
// type (names, definitions, units, titles) count characters.

int PosRange(std::string_view Text, std::string_view Sub, int From, int To);
int PosFrom(std::string_view Text, std::string_view Sub, int From);
int CharPosRange(std::string_view Text, std::string_view Chars, int From, int To);
int CharPosFrom(std::string_view Text, std::string_view Chars, int From);
int CharPos(std::string_view Text, std::string_view Chars);
int NotCharPosRange(std::string_view Text, std::string_view Chars, int From, int To);
int NotCharPosFrom(std::string_view Text, std::string_view Chars, int From);
int SkipBlanksRange(std::string_view Text, int From, int To);
int SkipBlanks(std::string_view Text, int From);
int SkipBlanksBackRange(std::string_view Text, int Low, int High);
int SkipBlanksBack(std::string_view Text, int Low);
std::string CopyRange(std::string_view Text, int From, int To);
std::string CopyFrom(std::string_view Text, int From);
// Short texts hold at most 255 bytes.
std::string ShortCopyRange(std::string_view Text, int From, int To);
std::string ShortCopyFrom(std::string_view Text, int From);
bool MatchAtRange(std::string_view Text, std::string_view Sub, int Pos, int Limit);
bool MatchAt(std::string_view Text, std::string_view Sub, int Pos);
bool StartsWith(std::string_view Text, std::string_view Prefix);
bool MatchAtNoCase(std::string_view Text, std::string_view SubLower, int Pos);

// The first MaxChars characters of a UTF-8 text. A character is a code point,
// one outside the Basic Multilingual Plane too, and is never split; a byte
// that begins no well-formed sequence counts as one character.
std::string CutText(std::string_view Text, size_t MaxChars);
// The longest start of a UTF-8 text within MaxBytes bytes that ends at the
// end of a sequence.
std::string CutTextBytes(std::string_view Text, size_t MaxBytes);

#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/uTColor.h"

// Conversions between texts and values with the program's own rules for the
// decimal separator. Parsers never throw: they report success through OK and
// return 0, 0.0 or false for refused text. Independent of the C locale.

void ClampInt(int& Value, int Min, int Max);
int StrToIntCheck(std::string_view Text, bool& OK);
double StrToFloatCheck(std::string_view Text, bool& OK);
double StrToFloatCheck2(std::string_view Text, bool& OK);
std::string FloatToStrSep(double Value);
std::string FloatToStrComma(double Value);
int StrToIntTry(std::string_view Text, bool& OK);
bool StrToBoolCheck(std::string_view Text, bool& OK);
std::string BoolToText(bool Value);
int BinStrToInt(std::string_view Text, bool& OK);
int HexStrToInt(std::string_view Text, bool& OK);
std::string ColorToText(TColor Value);
std::string FormatDecimals(std::string_view Text, int Decimals, bool Pad);
std::string ZeroString(int N);
int DecimalExponent(double X);
std::string NormDecimalSeparator(std::string_view Text);
std::string SettingSeparator(std::string_view Text);
std::string SetDecimalSeparator(std::string_view Text, char Sep);
int64_t RoundHalfUp(double X);

// The general number format with the process-wide separator (what displays show).
std::string FloatToStrGeneral(double Value);
// What the number formats write for NaN and the infinities; no parser reads them.
extern const char* const kFloatTextNaN;
extern const char* const kFloatTextInf;
extern const char* const kFloatTextNegInf;

// The two separators the helpers read (atomics; written on the GUI thread only).
// The process-wide separator is what number formatting and parsing use; the
// setting separator mirrors TGlobalSettings.DecimalSeparator.
char ProcessDecimalSeparator();
void SetProcessDecimalSeparator(char Sep);
char SettingDecimalSeparator();
void SetSettingDecimalSeparator(char Sep);
// The system's separator, remembered once at start-up.
char SystemDecimalSeparator();

/*
 * Turns the text of one formula into a token list and reports the first thing it cannot read.
 * Tokenize walks the text with a position counted from 1: the first character selects number,
 * channel or string, and what remains is looked up among the operators and then the function
 * tables. A match appends a token, moves the position past it and starts the next round; a failure
 * drops to the single report at the end of the loop. Source, Tokens and Channels must be set
 * beforehand, and Valid tells afterwards whether the whole text was read.
 */
#include "core/uLexer.h"

#include <charconv>

#include "core/uConvert.h"
#include "core/uLists.h"
#include "core/uParser.h"
#include "core/uTextScan.h"

std::function<void(const std::string& Text)> FormulaErrorHook;

std::string TLexer::Source;
TTokenList* TLexer::Tokens = nullptr;
TIntList* TLexer::Channels = nullptr;
bool TLexer::Valid = false;
bool TLexer::Empty = false;
std::vector<TFunctionFactory> TLexer::MemFunctionFactories;
const std::vector<TFunctionDefins*>* TLexer::PublishedFunctions = nullptr;

std::string FormulaError(std::string_view Source, std::string_view Message, int Position) {
  // A position of 1 or less puts the whole text behind the marker; one beyond the end puts all of
  // it in front.
  const size_t Cut = Position <= 1 ? 0 : std::min(Source.size(), static_cast<size_t>(Position - 1));
  const std::string_view Before = Source.substr(0, Cut);
  std::string Text(Message);
  if (!Text.empty() && Text.back() != ' ') Text += ' ';
  Text.append(Before);
  if (!Before.empty() && Before.back() != ' ') Text += ' ';
  Text.append(">> ").append(Source.substr(Cut));
  if (FormulaErrorHook) FormulaErrorHook(Text);
  return Text;
}

namespace {

constexpr std::string_view Digits = "0123456789";
constexpr std::string_view HexDigits = "0123456789abcdefABCDEF";
constexpr std::string_view NumberChars = "1234567890.,";

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
char Lower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }
bool IsNameChar(char C) { return IsDigit(C) || (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; }

// Last position (1-based) of the run of characters out of Chars that starts
// at From; From - 1 when Text[From] is none of them.
int RunEnd(std::string_view Text, std::string_view Chars, int From) {
  // 0 means that no other character follows, so the run reaches the end of the text.
  const int P = NotCharPosFrom(Text, Chars, From);
  return P == 0 ? static_cast<int>(Text.size()) : P - 1;
}

// A published name at Pos: both sides compared with A-Z folded, and followed
// by the end of the text or a character that cannot continue a name.
bool MatchPublished(std::string_view Text, std::string_view Name, int Pos) {
  const size_t Start = static_cast<size_t>(Pos - 1);
  if (Name.empty() || Start + Name.size() > Text.size()) return false;
  for (size_t I = 0; I < Name.size(); ++I)
    if (Lower(Text[Start + I]) != Lower(Name[I])) return false;
  // Without this test a name would match the start of a longer word, such as "abc" in "abcd".
  // Bytes outside ASCII do not continue a name.
  const size_t After = Start + Name.size();
  return After == Text.size() || !IsNameChar(Text[After]);
}

// Reads the decimal number Text[Pos..End]; a run of digits only is an
// integer, anything else a real whose first "." or "," is the decimal point.
bool ReadNumber(TTokenList& List, std::string_view Run) {
  if (Run.find_first_of(".,") == std::string_view::npos) {
    bool OK = false;
    const int V = StrToIntCheck(Run, OK);
    if (!OK) return false;
    TIntToken::Create(List, V);
    return true;
  }
  std::string Plain(Run);
  // Only the first separator becomes a point: "1,5" reads as 1.5, while in "1.5,2" the conversion
  // stops at the comma and the end test below refuses the run.
  Plain[Plain.find_first_of(".,")] = '.';
  double V = 0.0;
  const auto [Ptr, Ec] = std::from_chars(Plain.data(), Plain.data() + Plain.size(), V, std::chars_format::fixed);
  if (Ec != std::errc() || Ptr != Plain.data() + Plain.size()) return false;
  TRealToken::Create(List, V);
  return true;
}

}  // namespace

void TLexer::Clear() {
  if (Tokens == nullptr) return;
  while (!Tokens->empty()) Tokens->pop_back();
}

void TLexer::Tokenize() {
  // Both flags stay false when a list is not set or an error is found; a blank text sets Empty
  // alone. Tokens and channels are appended, so entries of an earlier run have to be removed
  // first.
  Valid = false;
  Empty = false;
  size_t Length = Source.size();
  while (Length > 0 && static_cast<unsigned char>(Source[Length - 1]) < 33) --Length;
  if (Length == 0) {
    Empty = true;
    return;
  }
  if (Tokens == nullptr || Channels == nullptr) return;
  const std::string_view Text(Source.data(), Length);
  const int Len = static_cast<int>(Length);
  TTokenList& List = *Tokens;

  int Pos = 1;
  for (;;) {
    Pos = SkipBlanks(Text, Pos);
    if (Pos > Len) {
      Valid = true;
      return;
    }
    const char C = Text[static_cast<size_t>(Pos - 1)];
    // Past the end the look-ahead characters are '\0', so the tests below need no length checks of
    // their own.
    const char Next = Pos < Len ? Text[static_cast<size_t>(Pos)] : '\0';
    const char Third = Pos + 1 < Len ? Text[static_cast<size_t>(Pos + 1)] : '\0';
    std::string_view Error;

    // The prefix counts only with a binary digit behind it: in "0b2" the decimal branch reads the
    // 0 and leaves "b2" for the next round. The run in "0b102" ends before the 2, which becomes a
    // token of its own.
    if (C == '0' && Next == 'b' && (Third == '0' || Third == '1')) {
      const int End = RunEnd(Text, "01", Pos + 2);
      bool OK = false;
      const int V = BinStrToInt(Text.substr(static_cast<size_t>(Pos - 1), static_cast<size_t>(End - Pos + 1)), OK);
      if (OK) {
        TIntToken::Create(List, V);
        Pos = End + 1;
        continue;
      }
      Error = LexMsgBadNumber;
    } else if (C == '0' && Next == 'x' && Third != '\0' && HexDigits.find(Third) != std::string_view::npos) {
      const int End = RunEnd(Text, HexDigits, Pos + 2);
      bool OK = false;
      const int V = HexStrToInt(Text.substr(static_cast<size_t>(Pos - 1), static_cast<size_t>(End - Pos + 1)), OK);
      if (OK) {
        TIntToken::Create(List, V);
        Pos = End + 1;
        continue;
      }
      Error = LexMsgBadNumber;
    } else if (IsDigit(C)) {
      // The comma belongs to the run, so "1,2" is one number and a comma right after a digit never
      // separates two values.
      const int End = RunEnd(Text, NumberChars, Pos);
      if (ReadNumber(List, Text.substr(static_cast<size_t>(Pos - 1), static_cast<size_t>(End - Pos + 1)))) {
        Pos = End + 1;
        continue;
      }
      Error = LexMsgBadNumber;
    } else if (C == '#') {
      if (IsDigit(Next)) {
        const int End = RunEnd(Text, Digits, Pos + 1);
        int Channel = 0;
        // Stopping at the first value above 999 keeps Channel at 9999 or less, so a long run of
        // digits cannot overflow. Leading zeros are harmless: "#0012" is channel 12.
        for (int I = Pos + 1; I <= End && Channel <= 999; ++I)
          Channel = Channel * 10 + (Text[static_cast<size_t>(I - 1)] - '0');
        if (Channel <= 999) {
          TChannelToken::Create(List, Channel);
          // A channel that occurs twice in the formula is listed twice.
          Channels->Add(Channel);
          Pos = End + 1;
          continue;
        }
        Error = LexMsgChannelTooHigh;
      } else {
        Error = LexMsgIncompleteChannel;
      }
    } else if (C == '\'' || C == '"') {
      // Ends at the next quote of either kind; "/" before a quote escapes it.
      std::string Value;
      int From = Pos + 1;
      int Quote;
      // Quote - 2 indexes the character before the quote. The slash is left out and the quote
      // kept, so 'a/'b' gives a'b. From always follows a quote, never a slash, so the length taken
      // here cannot become negative.
      while ((Quote = CharPosFrom(Text, "'\"", From)) != 0 && Text[static_cast<size_t>(Quote - 2)] == '/') {
        Value.append(Text.substr(static_cast<size_t>(From - 1), static_cast<size_t>(Quote - 1 - From)));
        Value.push_back(Text[static_cast<size_t>(Quote - 1)]);
        From = Quote + 1;
      }
      if (Quote != 0) {
        Value.append(Text.substr(static_cast<size_t>(From - 1), static_cast<size_t>(Quote - From)));
        TStringToken::Create(List, std::move(Value));
        Pos = Quote + 1;
        continue;
      }
      Error = LexMsgStringNotEnded;
    } else {
      bool Found = false;
      // The first name that matches wins, so a name that begins another one must stand after it in
      // the table. Operators also win over functions that start with the same characters.
      for (int Id = 1; Id <= MaxOperators && OperatorTable[Id].Id != 0; ++Id) {
        const TOperatorRecord& Op = OperatorTable[Id];
        if (!Op.Name.empty() && MatchAt(Text, Op.Name, Pos)) {
          TOperatorToken::Create(List, static_cast<uint32_t>(Id), Op.Proc);
          Pos += static_cast<int>(Op.Name.size());
          Found = true;
          break;
        }
      }
      for (int I = 1; !Found && I <= MaxFunctionDefins && FunctionDefins[I] != nullptr; ++I) {
        TFunctionDefins* Def = FunctionDefins[I];
        if (!Def->Name.empty() && MatchAtNoCase(Text, Def->Name, Pos)) {
          TFunctionToken::Create(List, Def);
          Pos += static_cast<int>(Def->Name.size());
          Found = true;
        }
      }
      for (size_t I = 0; !Found && I < MemFunctionFactories.size(); ++I) {
        const TFunctionFactory& F = MemFunctionFactories[I];
        if (F.Kind == nullptr || F.Kind->Name.empty() || !F.Make || !MatchAtNoCase(Text, F.Kind->Name, Pos)) continue;
        // Make is called only after the name has matched, because each call creates an instance
        // that outlives a later error in the same formula. A null result lets the search go on.
        if (TFunctionDefins* Instance = F.Make()) {
          TFunctionToken::Create(List, Instance);
          Pos += static_cast<int>(F.Kind->Name.size());
          Found = true;
        }
      }
      if (!Found && PublishedFunctions != nullptr) {
        for (TFunctionDefins* Def : *PublishedFunctions) {
          if (Def != nullptr && MatchPublished(Text, Def->Name, Pos)) {
            TFunctionToken::Create(List, Def);
            Pos += static_cast<int>(Def->Name.size());
            Found = true;
            break;
          }
        }
      }
      if (Found) continue;
      Error = LexMsgUnclassifiable;
    }
    // Reached only on failure. The tokens made so far stay in the list, and the text shown has its
    // trailing blanks cut.
    FormulaError(Text, Error, Pos);
    return;
  }
}

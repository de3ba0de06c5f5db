#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/uToken.h"

class TIntList;

// The one error routine of the formula language (lexer, parser, value stack,
// interpreter). Composes the message with the part of Source before Position
// (counted from 1) and the part from Position on, hands it to
// FormulaErrorHook when one is installed, and returns it. Shows nothing.
// The composed text is the message, the text before Position, ">> " and the
// text from Position on, separated by single blanks:
// "Lexer: Unclassifiable statement, 1+ >> $2".
std::string FormulaError(std::string_view Source, std::string_view Message, int Position);

// Debug log of formula errors; none by default. Installed once at start-up
// (or by a test), called on whichever thread reports the error.
extern std::function<void(const std::string& Text)> FormulaErrorHook;

// A function kind whose every occurrence in a formula gets an instance of its
// own (the memory functions). Kind supplies the lower-case name the lexer
// matches; Make returns a new instance, owned by whoever registered the kind.
struct TFunctionFactory {
  const TFunctionDefins* Kind = nullptr;
  std::function<TFunctionDefins*()> Make;
};

// Lexes one definition. No instances; the state is class-level. Runs only on
// the GUI thread while the channel store is not connected; not re-entrant.
class TLexer {
 public:
  TLexer() = delete;

  static std::string Source;
  static TTokenList* Tokens;  // the instrument's token list
  static TIntList* Channels;  // the instrument's channel list
  static bool Valid;
  static bool Empty;

  // Lookup points filled by the stateful and published functions. Names are
  // tried in this order: FunctionDefins, then MemFunctionFactories in list
  // order, then *PublishedFunctions in list order. An empty name is skipped.
  // A built-in or memory-function name matches with the letters A-Z of the
  // formula text folded to lower case and no check of what follows. A
  // published name is compared with both sides folded (A-Z only) and must be
  // followed by the end of the text or a character that is not a letter, a
  // digit or "_". PublishedFunctions does not own its definitions.
  static std::vector<TFunctionFactory> MemFunctionFactories;
  static const std::vector<TFunctionDefins*>* PublishedFunctions;

  // Frees every token of *Tokens, from the last to the first.
  static void Clear();
  // Lexes Source into *Tokens and *Channels and sets Valid and Empty.
  static void Tokenize();
};

// The lexer's messages.
inline constexpr std::string_view LexMsgIncompleteChannel =
    "Lexer: Unclassifiable statement, Incomplete Source identifier, ";
inline constexpr std::string_view LexMsgChannelTooHigh = "Lexer: Highest allowed Channel number #999";
inline constexpr std::string_view LexMsgStringNotEnded = "Lexer: Character string started but not ended, ";
inline constexpr std::string_view LexMsgUnclassifiable = "Lexer: Unclassifiable statement, ";
// A number literal the conversion refuses (integer beyond 32 signed bits, a
// second decimal point, a real beyond the double range).
inline constexpr std::string_view LexMsgBadNumber = "Lexer: Invalid number, ";

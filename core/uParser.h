#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/uToken.h"

// The operator table and the parser that turns a token list into reverse
// Polish code.

struct TOperatorRecord {
  uint32_t Id = 0;  // equal to the record's number; 0 ends the table
  TOperatorProc Proc = nullptr;
  std::string Name;       // as written in formula text, at most 20 bytes
  uint32_t Priority = 0;  // higher binds tighter
  bool Infix = false;
};

constexpr int MaxOperators = 100;
// Records 1..MaxOperators; record 0 is unused.
extern TOperatorRecord OperatorTable[MaxOperators + 1];

// Operator ids the parser and the interpreter refer to.
enum : uint32_t {
  opEqual = 1,
  opAssign = 2,
  opOpen = 3,
  opClose = 4,
  opComma = 5,
  opSemicolon = 6,
  opNotEqual = 7,
  opLessEqual = 8,
  opLess = 9,
  opGreaterEqual = 10,
  opGreater = 11,
  opAdd = 12,
  opSub = 13,
  opMul = 14,
  opDiv = 15,
  opPower = 16,
  opMod = 19,
  opAnd = 20,
  opOr = 21,
  opXor = 22,
  opBitAnd = 23,
  opBitOr = 24,
  opBitXor = 25,
};

// Sets Id 0 and Infix false in all records, then fills records 1 to 25.
void InitOperatorTable();

// Recursive-descent parser with priority climbing. No instances; the state
// is class-level. Runs only on the GUI thread while the channel store is not
// connected; not re-entrant.
class TParser {
 public:
  TParser() = delete;

  static TTokenList* Tokens;  // the instrument's token list
  static TCodeList* Code;     // the instrument's code list, cleared by the caller
  static int Index;           // current token, counted from 0
  static bool Valid;

  // Brackets and argument lists nested deeper than this are refused, so that
  // no text can exhaust the stack. A definition of 255 characters needs at
  // most 128 levels.
  static constexpr int MaxNesting = 1000;

  static void Parse();

 private:
  static void Expression();
  static void Operator();
  static void Operand();
  static void Bracket();
  static void FunctionCall();
  static void UnaryMinus();
  static TToken* Current();
  static void Error(std::string_view Message);
  static int Depth;
};

// The parser's messages.
inline constexpr std::string_view ParseMsgIncomplete = "Parser: Statement incomplete";
inline constexpr std::string_view ParseMsgExpectedOperator = "Unclassifiable statement, expected operator";
inline constexpr std::string_view ParseMsgWrongOperator = "Unclassifiable statement, missing or wrong operator";
inline constexpr std::string_view ParseMsgExpectedOperand = "Unclassifiable statement, expected operand";
inline constexpr std::string_view ParseMsgClosingBracket = "Closing bracket expected";
inline constexpr std::string_view ParseMsgExpectedOpen = "Parser: Expected '(' ";
inline constexpr std::string_view ParseMsgExpectedSeparator = "Parser: Expected ')' or ';' found ";
inline constexpr std::string_view ParseMsgExpectedClose = "Parser: expected ')' or ';' found ";
inline constexpr std::string_view ParseMsgWrongArgCount = "Parser: Wrong number of arguments!";
inline constexpr std::string_view ParseMsgTooDeep = "Parser: Statement nested too deeply";

/*
 * Turns the token list of one formula into reverse Polish code by appending each token to Code in
 * the order it has to run. Parse starts at the first token and calls Expression, which reads an
 * operand and hands each following operator to Operator; Operand leads back into Expression for
 * brackets and function arguments. They share Index as the read position and Valid as the stop
 * flag. InitOperatorTable must have run before, since priorities come from OperatorTable, and
 * Tokens and Code must be set. After an error Code keeps what was already appended, so it is
 * usable only while Valid is true.
 */
#include "core/uParser.h"

#include <algorithm>

#include "core/uInterpreter.h"
#include "core/uLexer.h"

TOperatorRecord OperatorTable[MaxOperators + 1];

TTokenList* TParser::Tokens = nullptr;
TCodeList* TParser::Code = nullptr;
int TParser::Index = 0;
bool TParser::Valid = false;
int TParser::Depth = 0;

void InitOperatorTable() {
  for (TOperatorRecord& R : OperatorTable) R = TOperatorRecord{};
  struct Entry {
    const char* Name;
    uint32_t Priority;
    bool Infix;
    TOperatorProc Proc;
  };
  // Ids 17 and 18 are reserved: no name, so no text produces them.
  static const Entry Entries[] = {
      {"==", 6, true, ProcEqual},        {"=", 4, false, nullptr},        {"(", 3, false, nullptr},
      {")", 3, false, nullptr},          {",", 3, false, nullptr},        {";", 3, false, nullptr},
      {"/=", 6, true, ProcNotEqual},     {"<=", 6, true, ProcLessEqual},  {"<", 6, true, ProcLess},
      {">=", 6, true, ProcGreaterEqual}, {">", 6, true, ProcGreater},     {"+", 8, true, ProcAdd},
      {"-", 8, true, ProcSub},           {"*", 9, true, ProcMul},         {"/", 9, true, ProcDiv},
      {"^", 10, true, ProcPower},        {"", 10, true, nullptr},         {"", 10, true, nullptr},
      {"mod", 9, true, ProcMod},         {"and", 5, true, ProcAnd},       {"or", 5, true, ProcOr},
      {"xor", 5, true, ProcXor},         {"bitand", 7, true, ProcBitAnd}, {"bitor", 7, true, ProcBitOr},
      {"bitxor", 7, true, ProcBitXor},
  };
  // The position in Entries is the id, so the order must match the op constants: "-" is the 13th
  // entry and opSub is 13. A new operator goes at the end, or those after it change their ids.
  uint32_t Id = 1;
  for (const Entry& E : Entries) {
    TOperatorRecord& R = OperatorTable[Id];
    R.Id = Id;
    R.Proc = E.Proc;
    R.Name = E.Name;
    R.Priority = E.Priority;
    R.Infix = E.Infix;
    ++Id;
  }
}

namespace {

bool IsOperator(const TToken* T, uint32_t Id) {
  return T->TokenType == ttOperator && static_cast<const TOperatorToken*>(T)->OpIndex == Id;
}

// Does not test the token type, so T must be an operator. An id outside the table gives a record
// with priority 0 that is not infix: it ends a run of operators and is then refused by Operator.
const TOperatorRecord& RecordOf(const TToken* T) {
  const uint32_t I = static_cast<const TOperatorToken*>(T)->OpIndex;
  static const TOperatorRecord None{};
  return I >= 1 && I <= MaxOperators ? OperatorTable[I] : None;
}

}  // namespace

void TParser::Error(std::string_view Message) {
  Valid = false;
  FormulaError("-", Message, 1);
}

TToken* TParser::Current() {
  if (Index < 0 || Index >= static_cast<int>(Tokens->size())) {
    Error(ParseMsgIncomplete);
    return nullptr;
  }
  return (*Tokens)[static_cast<size_t>(Index)].get();
}

void TParser::Parse() {
  Valid = true;
  Index = 0;
  Depth = 0;
  if (Tokens == nullptr || Code == nullptr) {
    Error(ParseMsgIncomplete);
    return;
  }
  Expression();
}

// Stops in front of ")" or ";" without consuming it, so that Bracket and FunctionCall can check
// it. A minus sign is accepted only here, at the start: "(-3)" parses, "2*-3" does not.
void TParser::Expression() {
  if (++Depth > MaxNesting) {
    Error(ParseMsgTooDeep);
    --Depth;
    return;
  }
  if (TToken* T = Current()) {
    if (IsOperator(T, opSub))
      UnaryMinus();
    else
      Operand();
    while (Valid && Index < static_cast<int>(Tokens->size())) {
      T = (*Tokens)[static_cast<size_t>(Index)].get();
      if (T->TokenType != ttOperator) {
        Error(ParseMsgExpectedOperator);
        break;
      }
      if (IsOperator(T, opClose) || IsOperator(T, opSemicolon)) break;
      Operator();
    }
  }
  --Depth;
}

// Emits the operator after its right side. In 1+2*3 the "+" (8) reads 2, sees "*" (9) and
// recurses, which gives 1 2 3 * +. The recursion needs a strictly higher priority each time, so
// the infix priorities 5 to 10 limit it to six levels.
void TParser::Operator() {
  TToken* OpToken = (*Tokens)[static_cast<size_t>(Index)].get();
  const TOperatorRecord& Rec = RecordOf(OpToken);
  if (!Rec.Infix) {
    Error(ParseMsgWrongOperator);
    return;
  }
  const uint32_t P = Rec.Priority;
  ++Index;
  Operand();
  while (Valid && Index < static_cast<int>(Tokens->size())) {
    TToken* T = (*Tokens)[static_cast<size_t>(Index)].get();
    if (T->TokenType != ttOperator) {
      Error(ParseMsgExpectedOperator);
      return;
    }
    // Equal priority ends the run, which makes operators group from the left: 5-3-1 runs as 5 3 -
    // 1 -. Brackets and separators have priority 3, below every infix operator, and so end it too.
    if (P >= RecordOf(T).Priority) break;
    Operator();
  }
  if (Valid) Code->Add(OpToken);
}

void TParser::Operand() {
  if (!Valid) return;
  TToken* T = Current();
  if (T == nullptr) return;
  switch (T->TokenType) {
    case ttInteger:
    case ttReal:
    case ttChannel:
      Code->Add(T);
      ++Index;
      return;
    case ttFunction: FunctionCall(); return;
    default:
      if (IsOperator(T, opOpen))
        Bracket();
      else
        Error(ParseMsgExpectedOperand);
  }
}

// Brackets put nothing into Code; the order of the tokens carries the grouping. (1+2)*3 becomes 1
// 2 + 3 *.
void TParser::Bracket() {
  ++Index;
  Expression();
  if (!Valid) return;
  if (Index >= static_cast<int>(Tokens->size()) || !IsOperator((*Tokens)[static_cast<size_t>(Index)].get(), opClose)) {
    Error(ParseMsgClosingBracket);
    return;
  }
  ++Index;
}

void TParser::FunctionCall() {
  auto* Fn = static_cast<TFunctionToken*>((*Tokens)[static_cast<size_t>(Index)].get());
  ++Index;
  TToken* T = Current();
  if (T == nullptr) return;
  if (!IsOperator(T, opOpen)) {
    Error(ParseMsgExpectedOpen);
    return;
  }
  ++Index;
  if ((T = Current()) == nullptr) return;
  uint32_t Count = 0;
  if (!IsOperator(T, opClose)) {
    Expression();
    Count = 1;
    while (Valid) {
      if ((T = Current()) == nullptr) break;
      if (T->TokenType != ttOperator) {
        Error(std::string(ParseMsgExpectedSeparator));
        break;
      }
      if (!IsOperator(T, opSemicolon)) break;
      ++Index;
      Expression();
      ++Count;
    }
    if (!Valid) return;
    if (!IsOperator(T, opClose)) {
      Error(std::string(ParseMsgExpectedClose) + RecordOf(T).Name);
      return;
    }
  }
  ++Index;
  const TFunctionDefins* Def = Fn->Def;
  // For a variadic function a MaxArgs of 0 means no upper limit. Otherwise MinArgs is the exact
  // count.
  const bool CountOK =
      Def->Variadic ? Count >= Def->MinArgs && (Def->MaxArgs == 0 || Count <= Def->MaxArgs) : Count == Def->MinArgs;
  if (!CountOK) {
    Error(ParseMsgWrongArgCount);
    return;
  }
  Fn->ArgCount = Count;
  Code->Add(Fn);
}

void TParser::UnaryMinus() {
  // "-" becomes "*" and a new -1 is placed before it: -x runs as -1 x *.
  auto* Minus = static_cast<TOperatorToken*>((*Tokens)[static_cast<size_t>(Index)].get());
  Minus->OpIndex = opMul;
  Minus->Proc = OperatorTable[opMul].Proc;
  TIntToken* MinusOne = TIntToken::Create(*Tokens, -1);
  // Moves the new token from the end of the list to Index, so "-" "x" becomes "-1" "*" "x" and x
  // is at Index + 2. Only the list's pointers move, so Minus stays valid.
  std::rotate(Tokens->begin() + Index, Tokens->end() - 1, Tokens->end());
  Code->Add(MinusOne);
  Index += 2;
  // Reads a single operand, so the sign binds tighter than any infix operator: -2^2 runs as -1 2 *
  // 2 ^ and gives 4.
  Operand();
  if (Valid) Code->Add(Minus);
}

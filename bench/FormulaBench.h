/*
 * Compiles a definition once on construction, so that Evaluate measures interpretation alone.
 * Lexer, parser and interpreter work through static pointers, which are aimed at this object's
 * lists before each stage; a definition the lexer rejects never reaches the parser.
 */
#pragma once
// A compiled definition held the way an instrument holds it, for benchmarks.
#include <string>

#include "core/uFunctions.h"
#include "core/uInterpreter.h"
#include "core/uLexer.h"
#include "core/uLists.h"
#include "core/uParser.h"
#include "core/uToken.h"

struct BenchFormula {
  TTokenList Tokens;
  TIntList Channels;
  TCodeList Code;
  bool Valid = false;

  explicit BenchFormula(const std::string& Definition) {
    static const bool init = [] {
      InitOperatorTable();
      InitFunctionTable();
      TInterpreter::Init();
      return true;
    }();
    (void)init;
    TLexer::Tokens = &Tokens;
    TLexer::Clear();
    TLexer::Channels = &Channels;
    TLexer::Source = Definition;
    TLexer::Tokenize();
    Valid = TLexer::Valid;
    if (!Valid) return;
    TParser::Tokens = &Tokens;
    TParser::Code = &Code;
    TParser::Parse();
    Valid = TParser::Valid;
  }

  double Evaluate(double Current = 0.0) const {
    // Set on every call because the interpreter's state is shared: another formula may have run
    // since.
    TInterpreter::Code = &Code;
    TInterpreter::CurrentValue = Current;
    TInterpreter::Interprete();
    return TInterpreter::Result;
  }
};

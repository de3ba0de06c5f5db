#pragma once
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/uFunctions.h"
#include "core/uInterpreter.h"
#include "core/uLexer.h"
#include "core/uLists.h"
#include "core/uParser.h"

// One compiled definition, held the way an instrument holds it.
struct TCompiled {
  TTokenList Tokens;
  TIntList Channels;
  TCodeList Code;
  bool Valid = false;
  bool Empty = false;
};

// Compiles definitions as CompileAndInit does for a formula instrument, and
// evaluates them with channel values from a small array installed through the
// interpreter's channel hook. Collects every FormulaError message.
class FormulaTest : public ::testing::Test {
 protected:
  static inline std::array<double, 1000> ChannelValues{};
  static inline std::vector<std::string> Errors;

  static void SetUpTestSuite() {
    InitOperatorTable();
    InitFunctionTable();
    TInterpreter::Init();
  }

  void SetUp() override {
    ChannelValues.fill(0.0);
    Errors.clear();
    TInterpreter::ChannelValue = [](int Channel) { return ChannelValues[static_cast<size_t>(Channel)]; };
    FormulaErrorHook = [](const std::string& Text) { Errors.push_back(Text); };
  }

  void TearDown() override {
    FormulaErrorHook = nullptr;
    TInterpreter::ChannelValue = [](int) { return 0.0; };
    TLexer::MemFunctionFactories.clear();
    TLexer::PublishedFunctions = nullptr;
  }

  static void Lex(TCompiled& C, const std::string& Definition) {
    TLexer::Tokens = &C.Tokens;
    TLexer::Clear();
    TLexer::Channels = &C.Channels;
    C.Channels.Clear();
    TLexer::Source = Definition;
    TLexer::Tokenize();
    C.Valid = TLexer::Valid;
    C.Empty = TLexer::Empty;
  }

  static void Compile(TCompiled& C, const std::string& Definition) {
    Lex(C, Definition);
    C.Code.Clear();
    if (!C.Valid) return;
    TParser::Tokens = &C.Tokens;
    TParser::Code = &C.Code;
    TParser::Parse();
    C.Valid = TParser::Valid;
  }

  static double Run(const TCompiled& C, double CurrentValue = 0.0) {
    TInterpreter::Code = &C.Code;
    TInterpreter::CurrentValue = CurrentValue;
    TInterpreter::Interprete();
    return TInterpreter::Result;
  }

  // Runs the token form alone: for code whose functions remember, which a
  // second run of the same code would step on.
  static double RunTokens(const TCompiled& C, double CurrentValue = 0.0) {
    TInterpreter::Code = &C.Code;
    TInterpreter::CurrentValue = CurrentValue;
    TInterpreter::InterpreteTokens();
    return TInterpreter::Result;
  }

  // The two forms' results agree bit for bit. Any NaN is as good as another:
  // the compiler may swap the operands of a commutative operation, and which
  // of two NaNs comes out depends on that order; every NaN is shown and sent
  // alike.
  static void ExpectSameResult(double Compact, double FromTokens) {
    if (std::isnan(Compact) || std::isnan(FromTokens))
      EXPECT_TRUE(std::isnan(Compact) && std::isnan(FromTokens)) << "compact " << Compact << ", tokens " << FromTokens;
    else
      EXPECT_EQ(std::bit_cast<uint64_t>(Compact), std::bit_cast<uint64_t>(FromTokens))
          << "compact " << Compact << ", tokens " << FromTokens;
  }

  // Runs Code in both forms, compact steps and tokens, and expects the same
  // result bit for bit (any NaN for a NaN), the same reports and the same
  // stack left behind. Gives the result.
  static double RunBothForms(const TCodeList& Code, double CurrentValue = 0.0) {
    const size_t ErrorsBefore = Errors.size();
    TInterpreter::Code = &Code;
    TInterpreter::CurrentValue = CurrentValue;
    TInterpreter::Interprete();
    const double Compact = TInterpreter::Result;
    const int32_t CompactCount = UPNStack.Count;
    const std::vector<std::string> CompactErrors(Errors.begin() + static_cast<ptrdiff_t>(ErrorsBefore), Errors.end());
    Errors.resize(ErrorsBefore);
    TInterpreter::CurrentValue = CurrentValue;
    TInterpreter::InterpreteTokens();
    const double FromTokens = TInterpreter::Result;
    const std::vector<std::string> TokenErrors(Errors.begin() + static_cast<ptrdiff_t>(ErrorsBefore), Errors.end());
    ExpectSameResult(Compact, FromTokens);
    EXPECT_EQ(CompactCount, UPNStack.Count);
    EXPECT_EQ(CompactErrors, TokenErrors);
    return Compact;
  }

  // The code as text: literals, "#n", operator names, "name/argcount".
  static std::string Listing(const TCodeList& Code) {
    std::string Text;
    for (int I = 0; I < Code.Count(); ++I) {
      if (I > 0) Text += ' ';
      const TToken* T = Code[I];
      switch (T->TokenType) {
        case ttInteger: Text += std::to_string(static_cast<const TIntToken*>(T)->Value); break;
        case ttReal: Text += std::to_string(static_cast<const TRealToken*>(T)->Value); break;
        case ttChannel: Text += "#" + std::to_string(static_cast<const TChannelToken*>(T)->Channel); break;
        case ttOperator: Text += OperatorTable[static_cast<const TOperatorToken*>(T)->OpIndex].Name; break;
        case ttFunction: {
          auto* F = static_cast<const TFunctionToken*>(T);
          Text += F->Def->Name + "/" + std::to_string(F->ArgCount);
          break;
        }
        default: Text += "?";
      }
    }
    return Text;
  }
};

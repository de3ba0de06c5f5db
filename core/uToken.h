#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/uFunctions.h"

// The tokens of the formula language and the compiled code made from them.

// An operator's operation: pops its right operand, then its left one, from
// UPNStack and pushes one result.
using TOperatorProc = void (*)();

// Token kinds (TToken::TokenType). Kind 6 is not used.
enum : uint32_t {
  ttInteger = 1,
  ttReal = 2,
  ttString = 3,
  ttOperator = 4,
  ttFunction = 5,
  ttChannel = 7,
};

class TToken;
// A definition's token list owns its tokens.
using TTokenList = std::vector<std::unique_ptr<TToken>>;

// Every token is made by its class's Create, which appends it to the given
// list; nothing else adds tokens to a list.
class TToken {
 public:
  TToken(const TToken&) = delete;
  TToken& operator=(const TToken&) = delete;
  virtual ~TToken() = default;
  uint32_t TokenType;

 protected:
  explicit TToken(uint32_t Type) : TokenType(Type) {}
  template <class T>
  static T* Append(TTokenList& List, T* Token) {
    List.emplace_back(Token);
    return Token;
  }
};

class TIntToken : public TToken {
 public:
  static TIntToken* Create(TTokenList& List, int32_t Value);
  int32_t Value;

 private:
  explicit TIntToken(int32_t V) : TToken(ttInteger), Value(V) {}
};

class TRealToken : public TToken {
 public:
  static TRealToken* Create(TTokenList& List, double Value);
  double Value;

 private:
  explicit TRealToken(double V) : TToken(ttReal), Value(V) {}
};

class TStringToken : public TToken {
 public:
  static TStringToken* Create(TTokenList& List, std::string Value);
  std::string Value;

 private:
  explicit TStringToken(std::string V) : TToken(ttString), Value(std::move(V)) {}
};

class TOperatorToken : public TToken {
 public:
  static TOperatorToken* Create(TTokenList& List, uint32_t OpIndex, TOperatorProc Proc);
  uint32_t OpIndex;  // entry of OperatorTable, equal to the operator's id
  TOperatorProc Proc;

 private:
  TOperatorToken(uint32_t I, TOperatorProc P) : TToken(ttOperator), OpIndex(I), Proc(P) {}
};

class TFunctionToken : public TToken {
 public:
  // Method is copied from the definition when the token is made.
  static TFunctionToken* Create(TTokenList& List, TFunctionDefins* Def);
  TFunctionDefins* Def;
  TFunctionMethod Method;
  uint32_t ArgCount = 0;  // stored by the parser

 private:
  explicit TFunctionToken(TFunctionDefins* D) : TToken(ttFunction), Def(D), Method(D->Method) {}
};

class TChannelToken : public TToken {
 public:
  static TChannelToken* Create(TTokenList& List, int32_t Channel);
  int32_t Channel;  // 0..999

 private:
  explicit TChannelToken(int32_t C) : TToken(ttChannel), Channel(C) {}
};

// The table operators, in TCodeStep's order; each gets four step kinds: both
// operands on the stack, the right one a channel read at that step, the right
// one a literal, or both channels read at that step.
// clang-format off
#define LUMATRA_STEP_OPERATORS(X) \
  X(Equal) X(NotEqual) X(LessEqual) X(Less) X(GreaterEqual) X(Greater) X(Add) X(Sub) X(Mul) X(Div) X(Power) \
      X(Mod) X(And) X(Or) X(Xor) X(BitAnd) X(BitOr) X(BitXor)
// clang-format on

// One step of the compact code the interpreter runs: a flat copy of what it
// needs from a token, so that an evaluation walks one array and touches no
// token object. Operators of the operator table get a kind each, also fused
// with a right operand that is a channel or a literal; a table operator on two
// literals is folded into its literal result; "sqrt", "sin" and "if" run
// inline. Any other operator runs its Proc, any other function its Method.
struct TCodeStep {
  enum TKind : uint8_t {
    PushValue,
    PushChannel,
    Function,
    Operator,
    FnSqrt,
    FnSin,
    FnIf2,
    FnIf3,
#define LUMATRA_STEP_KIND(Name) Op##Name,
    LUMATRA_STEP_OPERATORS(LUMATRA_STEP_KIND)
#undef LUMATRA_STEP_KIND
#define LUMATRA_STEP_KIND(Name) Op##Name##C,
        LUMATRA_STEP_OPERATORS(LUMATRA_STEP_KIND)
#undef LUMATRA_STEP_KIND
#define LUMATRA_STEP_KIND(Name) Op##Name##V,
            LUMATRA_STEP_OPERATORS(LUMATRA_STEP_KIND)
#undef LUMATRA_STEP_KIND
#define LUMATRA_STEP_KIND(Name) Op##Name##CC,
                LUMATRA_STEP_OPERATORS(LUMATRA_STEP_KIND)
#undef LUMATRA_STEP_KIND
  };
  TKind Kind = PushValue;
  uint32_t Arg = 0;    // channel (also of a fused operand), operator id or argument count
  uint32_t Arg2 = 0;   // the right channel of a step that reads two
  double Value = 0.0;  // literal (also of a fused operand)
  TOperatorProc Proc = nullptr;
  TFunctionMethod Method;
};

// Reverse Polish code of one definition: references to tokens of the same
// definition's token list, in evaluation order (it owns none of them), and
// beside them the compact steps the interpreter runs. A token is turned into
// steps when it is added, so the parser adds a token only once it is final
// (function tokens after their ArgCount is stored). Both forms give the same
// results bit for bit: TInterpreter::InterpreteTokens runs the token form.
class TCodeList {
 public:
  void Clear() {
    FTokens.clear();
    FSteps.clear();
    FDepth = 0;
  }
  void Add(TToken* Token);
  int Count() const { return static_cast<int>(FTokens.size()); }
  TToken* operator[](int Index) const { return FTokens[static_cast<size_t>(Index)]; }
  const TCodeStep* Steps() const { return FSteps.data(); }
  const TCodeStep* StepsEnd() const { return FSteps.data() + FSteps.size(); }

 private:
  std::vector<TToken*> FTokens;
  std::vector<TCodeStep> FSteps;
  // Values on the stack after the steps so far, as the tokens would leave
  // them (a push onto a full stack is dropped); -1 when an operation of its
  // own makes it unknown. Literals fold only where no push was dropped.
  int32_t FDepth = 0;
};

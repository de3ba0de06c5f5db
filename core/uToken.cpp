#include "core/uToken.h"

#include "core/uInterpreter.h"
#include "core/uParser.h"

namespace {

// The step kind of an operator whose operation is the table's own one.
TCodeStep::TKind OperatorKind(uint32_t Id, TOperatorProc Proc) {
  struct Known {
    uint32_t Id;
    TOperatorProc Proc;
    TCodeStep::TKind Kind;
  };
  static const Known Table[] = {
      {opEqual, ProcEqual, TCodeStep::OpEqual},
      {opNotEqual, ProcNotEqual, TCodeStep::OpNotEqual},
      {opLessEqual, ProcLessEqual, TCodeStep::OpLessEqual},
      {opLess, ProcLess, TCodeStep::OpLess},
      {opGreaterEqual, ProcGreaterEqual, TCodeStep::OpGreaterEqual},
      {opGreater, ProcGreater, TCodeStep::OpGreater},
      {opAdd, ProcAdd, TCodeStep::OpAdd},
      {opSub, ProcSub, TCodeStep::OpSub},
      {opMul, ProcMul, TCodeStep::OpMul},
      {opDiv, ProcDiv, TCodeStep::OpDiv},
      {opPower, ProcPower, TCodeStep::OpPower},
      {opMod, ProcMod, TCodeStep::OpMod},
      {opAnd, ProcAnd, TCodeStep::OpAnd},
      {opOr, ProcOr, TCodeStep::OpOr},
      {opXor, ProcXor, TCodeStep::OpXor},
      {opBitAnd, ProcBitAnd, TCodeStep::OpBitAnd},
      {opBitOr, ProcBitOr, TCodeStep::OpBitOr},
      {opBitXor, ProcBitXor, TCodeStep::OpBitXor},
  };
  for (const Known& K : Table)
    if (K.Id == Id && K.Proc == Proc) return K.Kind;
  return TCodeStep::Operator;
}

}  // namespace

TIntToken* TIntToken::Create(TTokenList& List, int32_t Value) { return Append(List, new TIntToken(Value)); }

TRealToken* TRealToken::Create(TTokenList& List, double Value) { return Append(List, new TRealToken(Value)); }

TStringToken* TStringToken::Create(TTokenList& List, std::string Value) {
  return Append(List, new TStringToken(std::move(Value)));
}

TOperatorToken* TOperatorToken::Create(TTokenList& List, uint32_t OpIndex, TOperatorProc Proc) {
  return Append(List, new TOperatorToken(OpIndex, Proc));
}

TFunctionToken* TFunctionToken::Create(TTokenList& List, TFunctionDefins* Def) {
  return Append(List, new TFunctionToken(Def));
}

TChannelToken* TChannelToken::Create(TTokenList& List, int32_t Channel) {
  return Append(List, new TChannelToken(Channel));
}

void TCodeList::Add(TToken* Token) {
  FTokens.push_back(Token);
  TCodeStep S;
  switch (Token->TokenType) {
    case ttInteger:
      S.Kind = TCodeStep::PushValue;
      S.Value = static_cast<TIntToken*>(Token)->Value;
      break;
    case ttReal:
      S.Kind = TCodeStep::PushValue;
      S.Value = static_cast<TRealToken*>(Token)->Value;
      break;
    case ttChannel:
      S.Kind = TCodeStep::PushChannel;
      S.Arg = static_cast<uint32_t>(static_cast<TChannelToken*>(Token)->Channel);
      break;
    case ttOperator: {
      auto* Op = static_cast<TOperatorToken*>(Token);
      S.Kind = OperatorKind(Op->OpIndex, Op->Proc);
      S.Arg = Op->OpIndex;
      S.Proc = Op->Proc;
      break;
    }
    case ttFunction: {
      auto* Fn = static_cast<TFunctionToken*>(Token);
      S.Kind = TCodeStep::Function;
      S.Arg = Fn->ArgCount;
      S.Method = Fn->Method;
      break;
    }
    default:
      return;  // other tokens do nothing when run
  }
  FSteps.push_back(S);
}

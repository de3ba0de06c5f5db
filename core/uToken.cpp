#include "core/uToken.h"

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
      S.Kind = TCodeStep::Operator;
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

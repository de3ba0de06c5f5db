/*
 * Creates the tokens of a formula and compiles them, one by one, into the steps the interpreter
 * walks. Each Create hands its new token to the list, which owns it, and returns a plain pointer.
 * TCodeList::Add keeps that pointer and adds a step, or merges an operator into the one or two
 * pushes just before it, so there can be fewer steps than tokens. A running stack depth tells it
 * when two literals can be folded.
 */
#include "core/uToken.h"

#include <algorithm>

#include "core/uFunctions.h"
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
  // Id and Proc must both match: an operator given another operation keeps the general kind, runs
  // its own Proc and is neither fused nor folded.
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
  // Kept for every token type, strings included, though a string adds no step.
  FTokens.push_back(Token);
  const int32_t Before = FDepth;
  // Pops Count values (a pop from an empty stack takes none), then pushes Pushes.
  auto Track = [&](uint32_t Count, int32_t Pushes) {
    if (FDepth < 0) return;
    // A short stack ends at 0, not below: at depth 1, Track(2, 1) gives 0, then 1.
    FDepth = FDepth > static_cast<int32_t>(Count) ? FDepth - static_cast<int32_t>(Count) : 0;
    FDepth = std::min(FDepth + Pushes, TUPNStack::MaxItems);
  };
  TCodeStep S;
  switch (Token->TokenType) {
    case ttInteger:
      Track(0, 1);
      S.Kind = TCodeStep::PushValue;
      S.Value = static_cast<TIntToken*>(Token)->Value;
      break;
    case ttReal:
      Track(0, 1);
      S.Kind = TCodeStep::PushValue;
      S.Value = static_cast<TRealToken*>(Token)->Value;
      break;
    case ttChannel:
      Track(0, 1);
      S.Kind = TCodeStep::PushChannel;
      S.Arg = static_cast<uint32_t>(static_cast<TChannelToken*>(Token)->Channel);
      break;
    case ttOperator: {
      auto* Op = static_cast<TOperatorToken*>(Token);
      S.Kind = OperatorKind(Op->OpIndex, Op->Proc);
      S.Arg = Op->OpIndex;
      S.Proc = Op->Proc;
      if (S.Kind == TCodeStep::Operator) {
        // An operation from outside the table may move the stack by any amount, so the depth stays
        // unknown, and literals stay unfolded, until Clear.
        FDepth = -1;
        break;
      }
      Track(2, 1);
      // A push directly before the operator is its right operand, two pushes
      // are both operands. Table operators are pure, so two literals fold into
      // the value the operator gives them at run time.
      const size_t N = FSteps.size();
      // Before must be below MaxItems: at a full stack the second literal may have been dropped,
      // and the operator would work on other values. For 2 3 + 4 *, the first operator leaves a
      // push of 5, which then folds with 4 into 20.
      if (N >= 2 && FSteps[N - 1].Kind == TCodeStep::PushValue && FSteps[N - 2].Kind == TCodeStep::PushValue &&
          Before >= 0 && Before < TUPNStack::MaxItems) {
        FSteps[N - 2].Value = TInterpreter::Operate(S.Kind, FSteps[N - 2].Value, FSteps[N - 1].Value);
        FSteps.pop_back();
        return;
      }
      if (N >= 2 && FSteps[N - 1].Kind == TCodeStep::PushChannel && FSteps[N - 2].Kind == TCodeStep::PushChannel) {
        TCodeStep& First = FSteps[N - 2];
        // The left channel stays in Arg, the right one goes to Arg2. The shift works because the
        // kinds stand in blocks of the same operator order: OpSub plus the distance from OpEqual
        // to OpEqualCC is OpSubCC.
        First.Kind = static_cast<TCodeStep::TKind>(S.Kind + (TCodeStep::OpEqualCC - TCodeStep::OpEqual));
        First.Arg2 = FSteps[N - 1].Arg;
        First.Proc = S.Proc;
        FSteps.pop_back();
        return;
      }
      if (N >= 1 && (FSteps[N - 1].Kind == TCodeStep::PushChannel || FSteps[N - 1].Kind == TCodeStep::PushValue)) {
        TCodeStep& Last = FSteps[N - 1];
        const int Shift = Last.Kind == TCodeStep::PushChannel ? TCodeStep::OpEqualC - TCodeStep::OpEqual
                                                              : TCodeStep::OpEqualV - TCodeStep::OpEqual;
        // The push becomes the operator and keeps its operand in Arg or Value; the left operand
        // still comes from the stack. Channel 3, literal 2 and multiply give PushChannel 3, then
        // OpMulV with Value 2.
        Last.Kind = static_cast<TCodeStep::TKind>(S.Kind + Shift);
        Last.Proc = S.Proc;
        return;
      }
      break;
    }
    case ttFunction: {
      auto* Fn = static_cast<TFunctionToken*>(Token);
      Track(Fn->ArgCount, 1);  // every function pops its arguments and pushes one result
      S.Kind = TCodeStep::Function;
      S.Arg = Fn->ArgCount;
      S.Method = Fn->Method;
      // Built-ins whose work the interpreter does itself; the method stays
      // for a stack short of arguments, which it reports.
      const TFunctionMethod::TCode C = Fn->Method.Code;
      // The argument count must fit as well: sqrt with two arguments, say, stays a Function step
      // and runs its Method.
      if (C == TFunctionBase::Sqrt && S.Arg == 1)
        S.Kind = TCodeStep::FnSqrt;
      else if (C == TFunctionBase::Sin && S.Arg == 1)
        S.Kind = TCodeStep::FnSin;
      else if (C == TFunctionBase::If && S.Arg == 2)
        S.Kind = TCodeStep::FnIf2;
      else if (C == TFunctionBase::If && S.Arg == 3)
        S.Kind = TCodeStep::FnIf3;
      break;
    }
    default: return;  // other tokens do nothing when run
  }
  FSteps.push_back(S);
}

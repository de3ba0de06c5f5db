#include "instruments/base/uCompileAndInit.h"

#include <mutex>

#include "core/uDataLossNotify.h"
#include "core/uDynaFunctions.h"
#include "core/uInterpreter.h"
#include "core/uLexer.h"
#include "core/uMemFunction.h"
#include "core/uParser.h"
#include "core/uTerminal.h"
#include "core/uTerminalRun.h"
#include "instruments/base/uDynaFunctionManager.h"
#include "instruments/base/uElementHost.h"
#include "instruments/base/uLXElementBasis.h"

namespace {

// Exactly one token, and it read one channel: the definition is "#n".
bool SingleChannel(const TLXElement* E) { return E->Tokens.size() == 1 && E->Channels.Count == 1; }

void Lex(TLXElement* E) {
  TLexer::Tokens = &E->Tokens;
  TLexer::Clear();
  TLexer::Channels = &E->Channels;
  E->Channels.Clear();
  TLexer::Source = E->Source;
  TLexer::Tokenize();
  E->DefValid = TLexer::Valid;
  E->DefEmpty = TLexer::Empty;
}

void Parse(TLXElement* E) {
  TParser::Tokens = &E->Tokens;
  TParser::Code = &E->Code;
  TParser::Parse();
  E->DefValid = TParser::Valid;
}

void AddReceivers(TLXElement* E) {
  for (int32_t Channel : E->Channels.Items) Terminal->AddReceiver(static_cast<uint32_t>(Channel), E);
}

void CompileElement(TLXElement* E) {
  E->OutChannel = 0;
  // The old code refers to the old tokens; it goes before they do.
  E->Code.Clear();
  Lex(E);
  switch (E->ChannelMode) {
    case cmNumericIn:
      if (E->DefValid) Parse(E);
      if (E->DefValid && E->RegisterDeps) AddReceivers(E);
      break;
    case cmTextIn:
      if (E->DefValid && !SingleChannel(E)) E->DefValid = false;
      if (E->DefValid && E->RegisterDeps) AddReceivers(E);
      break;
    case cmOutput:
      if (E->DefValid && !SingleChannel(E)) E->DefValid = false;
      if (E->DefValid) {
        E->OutChannel = static_cast<uint32_t>(E->Channels.Items[0]);
        Terminal->AddSender(E->OutChannel, E);
      }
      E->Channels.Clear();
      break;
    case cmNumericText:
      if (E->DefValid) Parse(E);
      if (E->DefValid) {
        if (E->RegisterDeps) AddReceivers(E);
        E->DefComputed = !SingleChannel(E);
      }
      break;
    default: break;
  }
}

// A skipped element's code and tokens may call memory-function instances
// freed by this compile.
void DropCompiled(TLXElement* E) {
  E->Code.Clear();
  TLexer::Tokens = &E->Tokens;
  TLexer::Clear();
}

}  // namespace

void CompileAndInit() {
  if (Terminal == nullptr || Terminal->Connected.load()) return;
  DataLossNotify.Reset();
  Terminal->ClearReceivers();
  Terminal->ClearSenders();
  {
    // Nothing evaluates while not connected; the lock keeps it that way for
    // a stray evaluation all the same.
    std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
    TMemFunction::FreeAll();
  }
  TDynaFunctionManager::Rebuild();
  // BeforeCompile may change the lists (a kind adjusting its sub-elements).
  ForEachSheetElement([](TLXElement* E) {
    E->BeforeCompile();
    std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
    if (E->ChannelMode == cmNoChannel || E->Disabled)
      DropCompiled(E);
    else
      CompileElement(E);
  });
  TLXElement::BuildDisplayList();
  TMemFunction::ResetAll();
}

void Calculate(TLXElement* Element) {
  if (Element == nullptr || !Element->DefValid || Element->Disabled) return;
  if (Element->ChannelMode != cmNumericIn && Element->ChannelMode != cmNumericText) return;
  TInterpreter::Code = &Element->Code;
  TInterpreter::CurrentValue = Element->Value.load();
  TInterpreter::Interprete();
  Element->SetValue(TInterpreter::Result);
}

void CalculateText(TLXElement* Element) {
  if (Element == nullptr || Terminal == nullptr || !Element->DefValid || Element->Disabled) return;
  const bool Takes =
      Element->ChannelMode == cmTextIn || (Element->ChannelMode == cmNumericText && !Element->DefComputed);
  if (!Takes || Element->Channels.Count < 1) return;
  const int32_t Channel = Element->Channels.Items[0];
  if (Channel < 0 || static_cast<uint32_t>(Channel) >= TTerminal::ChannelCount) return;
  Element->SetText(Terminal->Kanal[static_cast<size_t>(Channel)].Text);
}

void InitFormulaBindings() {
  InitOperatorTable();
  InitFunctionTable();
  TMemFunction::Init();
  InitDynaFunctionList();
  TDynaFunctionManager::Init();
  TInterpreter::Init();
  if (Terminal != nullptr) {
    // Read under the value lock, which every caller of the interpreter holds.
    TInterpreter::UseChannelSlots(&Terminal->Kanal[0].Value, sizeof(TKanal));
    Terminal->Hooks.Calculate = Calculate;
    Terminal->Hooks.CalculateText = CalculateText;
    // The other end of the route: the 400-ms pass draws what they marked.
    Terminal->RunHooks->RefreshDisplays = &TLXElement::RefreshDisplays;
  }
}

#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/uFunctions.h"

// Functions published by instruments: a lookup table turns its table into a
// one-argument formula function under its own name.

// Published names are cut to this many characters.
inline constexpr size_t MaxDynaFunctionName = 20;

// One per lookup-table instrument, owned by it. Method is bound to this
// definition's FunctionCall; exactly one argument.
class TDynaFunctionDefins : public TFunctionDefins {
 public:
  TDynaFunctionDefins();

  // The instrument's lookup. Runs on the evaluating thread under the channel
  // store's value lock; it must only read what the compile prepared.
  std::function<double(double X)> OwnerCallback;

  // Pops x from UPNStack and pushes OwnerCallback(x) (NaN without a callback).
  void FunctionCall(uint32_t ArgCount);
};

// The published functions in publishing order; does not own them. The lexer
// searches it (TLexer::PublishedFunctions points here once initialised).
extern std::vector<TFunctionDefins*> DynaFunctionList;

// Empties the list and hands it to the lexer. Start-up.
void InitDynaFunctionList();
void AddDynaFunction(TDynaFunctionDefins* Definition);
// Empties the list without freeing anything.
void ClearDynaFunctions();

// The name a table is published under: its name cut to MaxDynaFunctionName
// characters.
std::string DynaFunctionName(std::string_view Denom);
// Whether a table of that name could ever be called: the lexer skips blanks
// and tabs before a name, so an empty name, or one that starts with a blank
// or tab, never matches any formula text.
bool DynaFunctionNameCallable(std::string_view Name);
// Whether two published names would be taken for one another by the lexer:
// equal with the letters A-Z folded to lower case, as the lexer compares.
bool DynaFunctionNamesCollide(std::string_view A, std::string_view B);

#pragma once

class TLXElement;

// Joins the formula language to the instruments and the channel store.

// Compiles the definition of every element of every sheet and registers the
// elements on the channels they read (receivers) or write (senders). Does
// nothing while the channel store is connected. GUI thread.
//
// A disabled element, or one without a channel mode, keeps its compile flags
// but loses its code and tokens: they may call memory-function instances that
// this compile frees, so nothing of them may run again.
void CompileAndInit();

// Evaluates the element's compiled formula and hands the result to its
// SetValue. Does nothing for an invalid or disabled definition and for the
// channel modes other than 1 and 4. The caller holds the value lock.
void Calculate(TLXElement* Element);

// Hands the text of the element's one channel to its SetText: channel mode 2,
// or 4 when the definition is a single channel. The caller holds the value
// lock.
void CalculateText(TLXElement* Element);

// Start-up, once, after the channel store exists and before any compile:
// builds the operator and function tables, the memory-function kinds, the
// published-function list and the value stack, and binds Calculate,
// CalculateText, the 400-ms pass's RefreshDisplays and the interpreter's
// channel reading to the channel store.
void InitFormulaBindings();

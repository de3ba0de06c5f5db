#pragma once
#include <atomic>

class TLXElement;

// A receiving instrument as the store sees it. Calculate runs on the port
// thread under ValueLock; the fields are atomics so the test can poll them.
struct CountingReceiver {
  std::atomic<int> Calls{0};
  std::atomic<int> TextCalls{0};
  TLXElement* Element() { return reinterpret_cast<TLXElement*>(this); }
  static CountingReceiver& Of(TLXElement* E) { return *reinterpret_cast<CountingReceiver*>(E); }
  static void Calculate(TLXElement* E) { ++Of(E).Calls; }
  static void CalculateText(TLXElement* E) { ++Of(E).TextCalls; }
};

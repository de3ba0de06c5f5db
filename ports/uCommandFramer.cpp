#include "ports/uCommandFramer.h"

void TCommandFramer::Begin() {
  NotifyFlag = !(HasPrevious && Previous == '/');
  Buf.assign(1, '#');
  Collecting = true;
}

TCommandFramer::TStep TCommandFramer::Step(uint8_t B) {
  TStep Result = TStep::None;
  if (Collecting && Buf.size() >= MaxFrame) {
    // Too long without ";": dropped; the byte is looked at while hunting.
    Collecting = false;
    Result = TStep::Overflow;
  }
  if (!Collecting) {
    if (B == '#') Begin();
  } else if (B == '#') {
    Begin();
  } else if (B < 32 && IgnoreCtrlChar(B, static_cast<uint8_t>(Buf.back()))) {
    // dropped: neither stored nor counted
  } else {
    Buf += static_cast<char>(B);
    if (B == ';') {
      Collecting = false;
      Result = TStep::Complete;
    }
  }
  Previous = B;
  HasPrevious = true;
  return Result;
}

bool TCommandFramer::Put(uint8_t B) { return Step(B) == TStep::Complete; }

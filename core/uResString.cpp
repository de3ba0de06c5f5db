#include "core/uResString.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {
std::vector<TResString*>& Registry() {
  static std::vector<TResString*> R;
  return R;
}
}  // namespace

TResString::TResString(const char* Key, const char* German) : FKey(Key), FGerman(German) {
  // Two texts under one key would both take one translation: a fault that
  // must show at the first start, not in a catalogue.
  if (FindResString(Key)) {
    std::fprintf(stderr, "Duplicate text key %s\n", Key);
    std::abort();
  }
  Registry().push_back(this);
}

std::string TResString::Str() const {
  const std::string* Current = FCurrent.load(std::memory_order_acquire);
  return Current ? *Current : std::string(FGerman);
}

QString TResString::Q() const {
  const std::string* Current = FCurrent.load(std::memory_order_acquire);
  return Current ? QString::fromStdString(*Current) : QString::fromUtf8(FGerman);
}

const std::vector<TResString*>& ResStringRegistry() { return Registry(); }

TResString* FindResString(std::string_view Key) {
  for (TResString* S : Registry())
    if (Key == S->Key()) return S;
  return nullptr;
}

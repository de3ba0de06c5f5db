#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/uResString.h"

class TLXBeep;

inline const TResString sSoundCalledTwice{"usoundmanager.scalledtwice",
                                          "Internal Error: TSoundManager.StartSound: Called twice."};

// The one tone of the program: the tone generators that want to sound form
// a stack and the top one is heard. GUI thread only.
class TSoundManager {
 public:
  static constexpr int32_t MaxItems = 20;

  // Entries 1 (bottom) .. Count; Items[0] is entry 1.
  std::array<TLXBeep*, MaxItems> Items{};
  int32_t Count = 0;

  void StartSound(TLXBeep* Element);
  void StopSound(TLXBeep* Element);
  void Push(TLXBeep* Element);
  void Remove(int32_t Index);
  // From the top down; 1 = bottom, -1 when absent.
  int32_t IndexOf(const TLXBeep* Element) const;
  TLXBeep* Top() const { return Count > 0 ? Items[size_t(Count - 1)] : nullptr; }

  // Shows an internal error; a message box unless a test records it.
  static inline std::function<void(const std::string&)> MessageHook;
};

// Made by the first tone generator; lives until the program ends.
extern TSoundManager* SoundManager;

#pragma once
#include <utility>

// Calls a hook (a std::function or a function pointer) when it is set; an
// unset hook is skipped.
template <class Hook, class... Args>
inline void CallIfSet(const Hook& H, Args&&... A) {
  if (H) H(std::forward<Args>(A)...);
}

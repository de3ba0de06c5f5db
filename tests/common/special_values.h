#pragma once
#include <limits>
#include <string>
#include <string_view>

inline constexpr double Inf = std::numeric_limits<double>::infinity();
inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Text made of Part N times, for texts at and past a length limit.
inline std::string Times(std::string_view Part, int N) {
  std::string Text;
  for (int I = 0; I < N; ++I) Text += Part;
  return Text;
}

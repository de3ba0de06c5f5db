/*
 * Cuts a segment to a box by narrowing its parameter range T0..T1 against the four edges in turn.
 */
#include "instruments/chart/uChartClip.h"

#include <algorithm>

namespace chartrender {

bool ClipSegment(const TGuardBox& Box, double& AX, double& AY, double& BX, double& BY) {
  double T0 = 0, T1 = 1;
  const double DX = BX - AX, DY = BY - AY;
  const double Ps[4] = {-DX, DX, -DY, DY};
  const double Qs[4] = {AX - Box.X0, Box.X1 - AX, AY - Box.Y0, Box.Y1 - AY};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: wholly outside it, or not bounded by it.
    if (Ps[i] == 0) {
      if (Qs[i] < 0) return false;
      continue;
    }
    const double T = Qs[i] / Ps[i];
    if (Ps[i] < 0) {
      if (T > T1) return false;
      T0 = std::max(T0, T);
    } else {
      if (T < T0) return false;
      T1 = std::min(T1, T);
    }
  }
  // B's new end still needs the old AX and AY.
  const double NAX = AX + T0 * DX, NAY = AY + T0 * DY;
  BX = AX + T1 * DX;
  BY = AY + T1 * DY;
  AX = NAX;
  AY = NAY;
  return true;
}

}  // namespace chartrender

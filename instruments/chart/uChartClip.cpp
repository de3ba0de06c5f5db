#include "instruments/chart/uChartClip.h"

#include <cstdlib>
#include <utility>

namespace chartrender {

bool ClipSegment(const TGuardBox& Box, double& AX, double& AY, double& BX, double& BY) {
  double T0 = 0, T1 = 1;
  const double DX = BX - AX, DY = BY - AY;
  const double Ps[4] = {-DX, DX, -DY, DY};
  const double Qs[4] = {AX - Box.X0, Box.X1 - AX, AY - Box.Y0, Box.Y1 - AY};
  for (int i = 0; i < 4; ++i) {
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
  const double NAX = AX + T0 * DX, NAY = AY + T0 * DY;
  BX = AX + T1 * DX;
  BY = AY + T1 * DY;
  AX = NAX;
  AY = NAY;
  return true;
}

namespace {

// floor(A / B) and ceil(A / B) for B > 0 and |A| < 2^53, where a quotient in
// double precision is off by one at most: a 64-bit integer division is the
// slow part of cutting a line to a band.
int64_t FloorDivNear(int64_t A, int64_t B) {
  int64_t Q = static_cast<int64_t>(static_cast<double>(A) / static_cast<double>(B));  // truncated
  while (Q * B > A) --Q;
  while ((Q + 1) * B <= A) ++Q;
  return Q;
}
int64_t CeilDivNear(int64_t A, int64_t B) { return -FloorDivNear(-A, B); }

}  // namespace

bool SegmentRun(TSegment S, const TClip& Clip, bool& XMajor, TRun& R) {
  int64_t DX = S.X1 - S.X0, DY = S.Y1 - S.Y0;
  XMajor = std::llabs(DX) >= std::llabs(DY);
  int U0 = XMajor ? S.X0 : S.Y0, V0 = XMajor ? S.Y0 : S.X0, U1 = XMajor ? S.X1 : S.Y1, V1 = XMajor ? S.Y1 : S.X1;
  int64_t DU = XMajor ? DX : DY, DV = XMajor ? DY : DX;
  if (DU < 0) {
    std::swap(U0, U1);
    std::swap(V0, V1);
    DU = -DU;
    DV = -DV;
  }
  const int UFirst = XMajor ? Clip.X0 : Clip.Y0, UEnd = XMajor ? Clip.X1 : Clip.Y1;
  const int VFirst = XMajor ? Clip.Y0 : Clip.X0, VEnd = XMajor ? Clip.Y1 : Clip.X1;
  int64_t Us = std::max(U0, UFirst), Ue = std::min(U1, UEnd);
  // |DV| <= DU < 2^20: 0 only for DV = 0; rounded towards 0
  const int64_t Slope = DU == 0 ? 0 : DV >= 0 ? FloorDivNear(DV << 32, DU) : -FloorDivNear(-DV << 32, DU);
  const int64_t VBase = (int64_t(V0) << 32) + (int64_t(1) << 31);
  // v(u) runs monotonically from V0 to V1, so the pixels inside the clip
  // form one run of u, found in the same fixed point: exact, whatever the
  // slope and length.
  if (std::min(V0, V1) < VFirst || std::max(V0, V1) > VEnd) {
    // v(u) inside: Lo <= fix <= Hi
    const int64_t Lo = int64_t(VFirst) * (int64_t(1) << 32), Hi = int64_t(VEnd + 1) * (int64_t(1) << 32) - 1;
    if (Slope == 0) return false;  // level, and so wholly outside
    if (Slope > 0) {
      Us = std::max(Us, U0 + CeilDivNear(Lo - VBase, Slope));
      Ue = std::min(Ue, U0 + FloorDivNear(Hi - VBase, Slope));
    } else {
      Us = std::max(Us, U0 + CeilDivNear(VBase - Hi, -Slope));
      Ue = std::min(Ue, U0 + FloorDivNear(VBase - Lo, -Slope));
    }
  }
  if (Us > Ue) return false;
  R = {static_cast<int>(Us), static_cast<int>(Ue), VBase + Slope * (Us - U0), Slope};
  return true;
}

}  // namespace chartrender

/*
 * Paints runs and rectangles into an owner map where the first owner of a pixel stays, passing
 * over areas that TTileCounts reports full. Pixels are set through PutFirst, which keeps map and
 * counts in step; the skips rely on that.
 */
#include "instruments/chart/uChartTileMask.h"

namespace chartrender {

void DrawRunFirst(const TOwners& Layer, bool XMajor, TRun R, uint8_t Id, TTileCounts& T) {
  int64_t VFix = R.VFix;
  const int64_t Slope = R.Slope, U1 = R.U1;
  uint8_t* const Bits = Layer.Bits;
  const qsizetype Stride = Layer.Stride;
  // Full at (u, v) along the run: tiles (Block false) or blocks.
  auto Full = [&](bool Block, int64_t U, int V) {
    const int Ui = static_cast<int>(U);
    if (Block) return XMajor ? T.BlockFull(Ui, V) : T.BlockFull(V, Ui);
    return XMajor ? T.Full(Ui, V) : T.Full(V, Ui);
  };
  auto Skips = [&](bool Block, int64_t U, int64_t UE) {
    // VFix belongs to the current U, so the far end's V lies UE - U slopes further on.
    return Full(Block, U, static_cast<int>(VFix >> 32)) &&
           Full(Block, U, static_cast<int>((VFix + Slope * (UE - U)) >> 32));
  };
  for (int64_t U = R.U0; U <= U1;) {
    // The stretch ends with U's block: from U = 40 at 63, or at U1 if that comes first.
    const int64_t BE = std::min<int64_t>(U1, U | (kBlock - 1));
    if (Skips(true, U, BE)) {
      // The skipped steps still count, or the rest of the run would shift across.
      VFix += Slope * (BE - U + 1);
      U = BE + 1;
      continue;
    }
    while (U <= BE) {
      const int64_t UE = std::min<int64_t>(BE, U | (kTile - 1));
      if (Skips(false, U, UE)) {
        VFix += Slope * (UE - U + 1);
        U = UE + 1;
        continue;
      }
      for (; U <= UE; ++U, VFix += Slope) {
        // The upper 32 bits of VFix are the pixel: a Slope of 2^31 moves across once in two steps.
        const int V = static_cast<int>(VFix >> 32), Uc = static_cast<int>(U);
        if (XMajor)
          PutFirst(Bits[V * Stride + U], Id, T, Uc, V);
        else
          PutFirst(Bits[U * Stride + V], Id, T, V, Uc);
      }
    }
  }
}

void FillRectFirst(const TOwners& Layer, const QRect& C, uint8_t Id, TTileCounts& T) {
  bool AllFull = true;  // a marker spans a few tiles at most
  for (int TY = C.top() >> kTileShift; AllFull && TY <= C.bottom() >> kTileShift; ++TY)
    for (int TX = C.left() >> kTileShift; AllFull && TX <= C.right() >> kTileShift; ++TX)
      AllFull = T.Full(TX << kTileShift, TY << kTileShift);
  if (AllFull) return;
  for (int Y = C.top(); Y <= C.bottom(); ++Y) {
    uint8_t* Row = Layer.Row(Y);
    for (int X = C.left(); X <= C.right(); ++X) PutFirst(Row[X], Id, T, X, Y);
  }
}

void FillRectsFirst(const TOwners& Layer, const std::vector<QRect>& Rects, int Top, int Bottom, uint8_t Id,
                    TTileCounts& T) {
  // Clipping keeps the writes and counts inside the layer's width and the caller's rows.
  const QRect Clip(0, Top, Layer.W, Bottom - Top + 1);
  for (const QRect& R : Rects) {
    if (R.top() > Bottom || R.bottom() < Top) continue;
    const QRect C = R & Clip;
    if (!C.isEmpty()) FillRectFirst(Layer, C, Id, T);
  }
}

}  // namespace chartrender

#pragma once
// Owner maps drawn last to first: per-tile and per-block counts of the
// pixels already set, so that lines and markers skip what is full.
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "instruments/chart/uChartClip.h"

namespace chartrender {

// While the curves are drawn last to first into an owner map, a pixel once
// set is final (every series still to come is drawn below it). Counting the
// set pixels of each 16 x 16 tile, and the full tiles of each 32 x 32 block,
// lets a line skip what is already full: thousands of random lines fill the
// middle of a plot long before the last of them is drawn.
constexpr int kTileShift = 4, kTile = 1 << kTileShift;
constexpr int kBlockShift = 5, kBlock = 1 << kBlockShift;
// A curve drawn afresh is drawn in bands of rows at once, each one row of
// blocks high: more bands than threads even out the work where the curves
// crowd into part of the plot.
constexpr int kBandShift = kBlockShift;

struct TTileCounts {
  // Set pixels per tile and full tiles per block, each counted up from what
  // the layer's edge cuts away, so that full is always the same number.
  std::vector<uint16_t> N, B;
  // Per row of blocks, a bit for each full block: whether a stretch of
  // blocks is all full is a mask test.
  std::vector<uint64_t> FullBits;
  int Cols = 0, BCols = 0, Words = 0;
  static constexpr int kFullTile = kTile * kTile, kFullBlock = (kBlock / kTile) * (kBlock / kTile);
  void Reset(int W, int H) {
    Cols = (W + kTile - 1) >> kTileShift;
    const int Rows = (H + kTile - 1) >> kTileShift;
    BCols = (W + kBlock - 1) >> kBlockShift;
    const int BRows = (H + kBlock - 1) >> kBlockShift;
    Words = (BCols + 63) >> 6;
    N.assign(static_cast<size_t>(Cols) * static_cast<size_t>(Rows), 0);
    B.assign(static_cast<size_t>(BCols) * static_cast<size_t>(BRows), kFullBlock);
    FullBits.assign(static_cast<size_t>(Words) * static_cast<size_t>(BRows), 0);
    for (int R = 0; R < Rows; ++R)
      for (int C = 0; C < Cols; ++C) {
        const int TW = std::min(kTile, W - (C << kTileShift)), TH = std::min(kTile, H - (R << kTileShift));
        N[static_cast<size_t>(R * Cols + C)] = static_cast<uint16_t>(kFullTile - TW * TH);
        --BlockAt(C << kTileShift, R << kTileShift);
      }
  }
  uint16_t& BlockAt(int X, int Y) { return B[static_cast<size_t>((Y >> kBlockShift) * BCols + (X >> kBlockShift))]; }
  void Set(int X, int Y) {
    if (++N[static_cast<size_t>((Y >> kTileShift) * Cols + (X >> kTileShift))] == kFullTile &&
        ++BlockAt(X, Y) == kFullBlock) {
      const int BX = X >> kBlockShift;
      FullBits[static_cast<size_t>((Y >> kBlockShift) * Words + (BX >> 6))] |= uint64_t(1) << (BX & 63);
    }
  }
  bool Full(int X, int Y) const {
    return N[static_cast<size_t>((Y >> kTileShift) * Cols + (X >> kTileShift))] == kFullTile;
  }
  bool BlockFull(int X, int Y) const {
    return B[static_cast<size_t>((Y >> kBlockShift) * BCols + (X >> kBlockShift))] == kFullBlock;
  }
  // The bits of word W of a row that stand for the columns C0..C1.
  static uint64_t WordMask(int W, int C0, int C1) {
    const int Lo = W == C0 >> 6 ? C0 & 63 : 0, Hi = W == C1 >> 6 ? C1 & 63 : 63;
    return (~uint64_t(0) >> (63 - Hi)) & (~uint64_t(0) << Lo);
  }
  // Calls F(C) for each block C of the columns C0..C1 in row R that is not full.
  template <class F>
  void EachOpenBlock(int R, int C0, int C1, F Fn) const {
    const uint64_t* Row = FullBits.data() + static_cast<size_t>(R) * static_cast<size_t>(Words);
    for (int W = C0 >> 6; W <= C1 >> 6; ++W) {
      uint64_t Open = ~Row[W] & WordMask(W, C0, C1);
      for (; Open; Open &= Open - 1) Fn((W << 6) + __builtin_ctzll(Open));
    }
  }
  // Every block touching the pixels X0..X1 x Y0..Y1 (inside the layer) full.
  bool AllFull(int X0, int Y0, int X1, int Y1) const {
    const int C0 = X0 >> kBlockShift, C1 = X1 >> kBlockShift;
    for (int R = Y0 >> kBlockShift; R <= Y1 >> kBlockShift; ++R) {
      const uint64_t* Row = FullBits.data() + static_cast<size_t>(R) * static_cast<size_t>(Words);
      for (int W = C0 >> 6; W <= C1 >> 6; ++W) {
        const uint64_t Want = WordMask(W, C0, C1);
        if ((Row[W] & Want) != Want) return false;
      }
    }
    return true;
  }
};

inline void PutFirst(uint8_t& P, uint8_t V, TTileCounts& T, int X, int Y) {
  if (P) return;
  P = V;
  T.Set(X, Y);
}

// DrawRun for an owner map drawn last to first. A stretch of the run inside
// one column (or row) of blocks or tiles touches at most two of them, as the
// run moves at most one pixel across per step; when both are full the
// stretch is skipped. Inline, as are the two below: the band tasks spend
// most of a fresh paint in them.
inline void DrawRunFirst(const TOwners& Layer, bool XMajor, TRun R, uint8_t Id, TTileCounts& T) {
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
    return Full(Block, U, static_cast<int>(VFix >> 32)) &&
           Full(Block, U, static_cast<int>((VFix + Slope * (UE - U)) >> 32));
  };
  for (int64_t U = R.U0; U <= U1;) {
    const int64_t BE = std::min<int64_t>(U1, U | (kBlock - 1));
    if (Skips(true, U, BE)) {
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
        const int V = static_cast<int>(VFix >> 32), Uc = static_cast<int>(U);
        if (XMajor)
          PutFirst(Bits[V * Stride + U], Id, T, Uc, V);
        else
          PutFirst(Bits[U * Stride + V], Id, T, V, Uc);
      }
    }
  }
}

// Fills C (inside the layer) where nothing is set yet.
inline void FillRectFirst(const TOwners& Layer, const QRect& C, uint8_t Id, TTileCounts& T) {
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

// FillRectFirst for the rows Top..Bottom of the rectangles.
inline void FillRectsFirst(const TOwners& Layer, const std::vector<QRect>& Rects, int Top, int Bottom, uint8_t Id,
                           TTileCounts& T) {
  const QRect Clip(0, Top, Layer.W, Bottom - Top + 1);
  for (const QRect& R : Rects) {
    if (R.top() > Bottom || R.bottom() < Top) continue;
    const QRect C = R & Clip;
    if (!C.isEmpty()) FillRectFirst(Layer, C, Id, T);
  }
}

}  // namespace chartrender

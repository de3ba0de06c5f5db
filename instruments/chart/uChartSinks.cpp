#include "instruments/chart/uChartSinks.h"

#include "instruments/chart/uChartTileMask.h"

namespace chartrender {

void TMarkerSink::Flush() {
  if (!FRunOpen) return;
  FRunOpen = false;
  const int Size = 2 * FHalf + 1;
  int Start = 0, Prev = 0;
  bool Open = false;  // rows may be negative: above the plot
  for (int Y = FLo; Y <= FHi; ++Y) {
    uint8_t& Row = FRows[static_cast<size_t>(Y - FY0)];
    if (!Row) continue;
    Row = 0;
    if (!Open) {
      Open = true;
      Start = Prev = Y;
    } else if (Y - Prev <= Size) {
      Prev = Y;
    } else {
      FRects.push_back(QRect(FRunX - FHalf, Start - FHalf, Size, Prev - Start + Size));
      Start = Prev = Y;
    }
  }
  if (Open) FRects.push_back(QRect(FRunX - FHalf, Start - FHalf, Size, Prev - Start + Size));
}

void TPixelPath::File(int Height) {
  const int Bands = ((Height - 1) >> kBandShift) + 1;
  if (SegOf.size() < static_cast<size_t>(Bands)) {
    SegOf.resize(static_cast<size_t>(Bands));
    MarkOf.resize(static_cast<size_t>(Bands));
  }
  for (int B = 0; B < Bands; ++B) {
    SegOf[static_cast<size_t>(B)].clear();
    MarkOf[static_cast<size_t>(B)].clear();
  }
  auto Spread = [&](int Y0, int Y1, uint32_t I, std::vector<std::vector<uint32_t>>& Of) {
    if (Y1 < 0 || Y0 >= Height) return;
    for (int B = std::max(Y0, 0) >> kBandShift, B1 = std::min(Y1, Height - 1) >> kBandShift; B <= B1; ++B)
      Of[static_cast<size_t>(B)].push_back(I);
  };
  for (size_t I = 1; I < Line.size(); ++I) {
    const TPixelPoint A = Line[I - 1], B = Line[I];
    if (A.X != kPenUp && B.X != kPenUp) Spread(std::min(A.Y, B.Y), std::max(A.Y, B.Y), static_cast<uint32_t>(I), SegOf);
  }
  for (size_t I = 0; I < Marks.size(); ++I)
    Spread(Marks[I].Y - Half, Marks[I].Y + Half, static_cast<uint32_t>(I), MarkOf);
}

}  // namespace chartrender

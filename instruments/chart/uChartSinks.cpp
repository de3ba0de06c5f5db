/*
 * Turns the rows flagged for one column of markers into merged rectangles.
 */
#include "instruments/chart/uChartSinks.h"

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
    // Cleared while read, so the next run starts with no flags.
    Row = 0;
    if (!Open) {
      Open = true;
      Start = Prev = Y;
    } else if (Y - Prev <= Size) {
      Prev = Y;
    } else {
      // With FHalf 2, rows 10 and 16 cover 8..12 and 14..18; row 13 stays bare.
      FRects.push_back(QRect(FRunX - FHalf, Start - FHalf, Size, Prev - Start + Size));
      Start = Prev = Y;
    }
  }
  if (Open) FRects.push_back(QRect(FRunX - FHalf, Start - FHalf, Size, Prev - Start + Size));
}

}  // namespace chartrender

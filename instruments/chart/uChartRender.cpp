#include "instruments/chart/uChartRender.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "instruments/chart/uChartClip.h"
#include "instruments/chart/uChartSinks.h"
#include "instruments/chart/uChartTileMask.h"
#include "instruments/chart/uChartWorkers.h"

namespace chartrender {
namespace {

// Buffers of the pieces of one series collected at once by the pool.
std::vector<TScratch>& PieceScratch() {
  thread_local std::vector<TScratch> S;
  return S;
}

// A series this long is mapped to pixels in pieces, one per task.
constexpr size_t kPiecePoints = size_t(1) << 16;

// A series value to a pixel coordinate along one axis: Base plus the value's
// share of the view (ViewMin, ViewWidth in plot units) times Pixels (negative
// for Y, which grows downwards). Folded into V x A + B where that is finite;
// otherwise (a view narrower than a pixel scale a double holds) step by step.
// A finite value whose pixel overflows lies beyond every edge (Beyond): it
// stays on its side, so a line to it still crosses the plot as it should.
class TAxisPixels {
 public:
  TAxisPixels(const TChartAxis& Axis, double ViewMin, double ViewWidth, double Base, double Pixels)
      : FData(Axis.Data), FT(Axis.Transform), FViewMin(ViewMin), FViewWidth(ViewWidth), FBase(Base), FPixels(Pixels) {
    const double PerUnit = Pixels / ViewWidth;
    FA = FT.Scale * PerUnit;
    FB = Base + (FT.Offset - ViewMin) * PerUnit;
    FFolded = std::isfinite(FA) && std::isfinite(FB);
    FPlain = FData.Plain();
  }
  double operator()(double V) const {
    return FFolded ? (FPlain ? V : FData.ToAxis(V)) * FA + FB
                   : FBase + (FT.AxisToGraph(FData.ToAxis(V)) - FViewMin) / FViewWidth * FPixels;
  }
  // P, the pixel of V, made finite where it overflowed; false where V is no number to draw.
  static bool Beyond(double& P, double V) {
    if (!std::isfinite(V) || std::isnan(P)) return false;
    if (std::isinf(P)) P = std::copysign(kFar, P);
    return true;
  }

 private:
  static constexpr double kFar = 1e300;
  TChartDataScale FData;
  TLinearAxisTransform FT;
  double FViewMin, FViewWidth, FBase, FPixels;
  double FA = 0, FB = 0;
  bool FFolded = false, FPlain = true;
};

// The index range [First, Last) worth drawing: for sorted X the visible
// part plus one point either side (the lines leaving the plot).
void VisibleRange(const TChartSeries& S, const TChartAxis& XAxis, const TChartMapping& M, size_t& First, size_t& Last) {
  First = 0;
  Last = S.Count();
  if (!S.Sorted() || Last == 0) return;
  double A0 = XAxis.Data.FromAxis(XAxis.Transform.GraphToAxis(M.View.XMin));
  double A1 = XAxis.Data.FromAxis(XAxis.Transform.GraphToAxis(M.View.XMax));
  if (std::isnan(A0) || std::isnan(A1)) return;
  if (A0 > A1) std::swap(A0, A1);
  const double* X = S.XData();
  const size_t N = S.Count();
  size_t Lo = static_cast<size_t>(std::lower_bound(X, X + N, A0) - X);
  size_t Hi = static_cast<size_t>(std::upper_bound(X, X + N, A1) - X);
  First = Lo > 0 ? Lo - 1 : 0;
  Last = Hi < N ? Hi + 1 : N;
}

// Line and marker switches of a series, and whether it draws at all.
struct TSeriesParts {
  bool Lines, Points;
};
bool SeriesParts(const TChartSeries& S, const TChartMapping& M, TSeriesParts& Parts) {
  if (!S.Active || S.Count() == 0) return false;
  if (!(M.View.XMax > M.View.XMin) || !(M.View.YMax > M.View.YMin) || M.Plot.width() < 1 || M.Plot.height() < 1)
    return false;
  Parts.Lines = S.LineVisible && S.LineWidth > 0;
  Parts.Points = S.PointsVisible && S.PointSize >= 0;
  return Parts.Lines || Parts.Points;
}

// Maps the points [First, Last) of a series to pixels: the line's vertices
// to Line (a TLineSink), the marker centres to Marks (Add(X, Y)). A segment
// depends only on its two points, so a range that starts at the last point
// of an earlier range adds on to that one's segments.
template <class TLine, class TMarks>
void WalkSeries(const TChartSeries& S, const TChartAxis& XAxis, const TChartAxis& YAxis, const TChartMapping& M,
                TSeriesParts Parts, size_t First, size_t Last, TLine& Line, TMarks& Marks) {
  const bool Lines = Parts.Lines, Points = Parts.Points;
  const double* XD = S.XData();
  const double* YD = S.YData();
  const TGuardBox Box{M.Plot.left() - kGuard, M.Plot.top() - kGuard, M.Plot.right() + kGuard, M.Plot.bottom() + kGuard};
  const TAxisPixels ToX(XAxis, M.View.XMin, M.View.XMax - M.View.XMin, M.Plot.left(), M.Plot.width() - 1);
  const TAxisPixels ToY(YAxis, M.View.YMin, M.View.YMax - M.View.YMin, M.Plot.bottom(), -(M.Plot.height() - 1));
  // Rounding inside the guard box, without a library call per point.
  constexpr double Bias = 1 << 22;
  auto ToInt = [](double V) { return static_cast<int>(V + 0.5 + Bias) - static_cast<int>(Bias); };

  bool HavePrev = false, PrevInside = false;
  double PX = 0, PY = 0;
  for (size_t i = First; i < Last; ++i) {
    double X = ToX(XD[i]), Y = ToY(YD[i]);
    if ((!std::isfinite(X) || !std::isfinite(Y)) &&
        (!TAxisPixels::Beyond(X, XD[i]) || !TAxisPixels::Beyond(Y, YD[i]))) {
      if (Lines) Line.Break();
      HavePrev = false;
      continue;
    }
    const bool Inside = Box.Holds(X, Y);
    if (Inside) {
      const int Xi = ToInt(X), Yi = ToInt(Y);
      if (Points) Marks.Add(Xi, Yi);
      if (Lines && (!HavePrev || PrevInside)) {
        Line.Add(Xi, Yi);
        HavePrev = PrevInside = true;
        PX = X;
        PY = Y;
        continue;
      }
    }
    if (Lines && HavePrev) {
      // A segment leaving or entering the guard box: draw its clipped part.
      double AX = PX, AY = PY, BX = X, BY = Y;
      if (!PrevInside) Line.Break();
      if (ClipSegment(Box, AX, AY, BX, BY)) {
        if (!PrevInside) Line.Add(ToInt(AX), ToInt(AY));
        if (Inside) {
          BX = X;
          BY = Y;
        }
        Line.Add(ToInt(BX), ToInt(BY));
      }
      if (!Inside) Line.Break();
    }
    HavePrev = true;
    PrevInside = Inside;
    PX = X;
    PY = Y;
  }
  if (Lines) Line.Break();
}

// WalkSeries into segments: one-pixel lines go to Sc.Segs and markers to
// Rects (both in Sc), thick lines straight to Thick.
void CollectSeries(const TChartSeries& S, const TChartAxis& XAxis, const TChartAxis& YAxis, const TChartMapping& M,
                   TSeriesParts Parts, size_t First, size_t Last, bool Reduce, QPainter* Thick, TScratch& Sc,
                   const std::vector<QRect>*& Rects) {
  std::vector<TSegment>& Segs = Sc.Segs;
  Segs.clear();
  auto Polyline = [&](const std::vector<QPoint>& Pts) {
    if (Thick) {
      // Segment by segment: the same union of round-ended strokes, without
      // the joins of a whole wide polyline that cost Qt many times more.
      for (size_t i = 1; i < Pts.size(); ++i) Thick->drawLine(Pts[i - 1], Pts[i]);
      return;
    }
    for (size_t i = 1; i < Pts.size(); ++i) Segs.push_back({Pts[i - 1].x(), Pts[i - 1].y(), Pts[i].x(), Pts[i].y()});
  };
  Sc.Line.clear();
  TPolylineOut<decltype(Polyline)> Out{Sc.Line, Polyline};
  TLineSink Line(Out, Reduce);
  TMarkerSink Marks(S.PointSize, M.Plot, Reduce, Sc.Rows, Sc.Rects);
  WalkSeries(S, XAxis, YAxis, M, Parts, First, Last, Line, Marks);
  static const std::vector<QRect> NoRects;
  Rects = Parts.Points ? &Marks.Rects() : &NoRects;
}

// The pieces of one curve in a batch drawn afresh, and its number.
struct TBandCurve {
  uint8_t Id;
  size_t From, To;  // its paths
};

// Draws a batch of curves, the first on top, into one band of rows of an
// owner map, each pixel only where none is set yet. Bands share no tile or
// block, so they can be drawn at once.
void DrawBandFirst(const TOwners& O, int Band, const std::vector<TBandCurve>& Curves, const TPixelPath* Paths,
                   TTileCounts& T) {
  const int Top = Band << kBandShift, Bottom = std::min(Top + (1 << kBandShift), O.H) - 1, Right = O.W - 1;
  const TClip Clip{0, Top, Right, Bottom};
  for (const TBandCurve& Curve : Curves) {
    if (T.AllFull(0, Top, Right, Bottom)) return;
    const uint8_t Id = Curve.Id;
    for (size_t P = Curve.From; P < Curve.To; ++P) {
      const TPixelPath& Path = Paths[P];
      const TPixelPoint* V = Path.Line.data();
      for (const uint32_t I : Path.SegsOf.Of(Band)) {
        const TPixelPoint A = V[I - 1], E = V[I];
        TRun R;
        bool XMajor;
        if (!SegmentRun({A.X, A.Y, E.X, E.Y}, Path.Slopes[I], Clip, XMajor, R)) continue;
        if (!XMajor) {
          DrawRunFirst(O, false, R, Id, T);
          continue;
        }
        // A wide run keeps to the band's one row of blocks: only the blocks
        // not yet full are walked.
        T.EachOpenBlock(Top >> kBlockShift, R.U0 >> kBlockShift, R.U1 >> kBlockShift, [&](int C) {
          const int U0 = std::max(R.U0, C << kBlockShift), U1 = std::min(R.U1, (C << kBlockShift) + kBlock - 1);
          DrawRunFirst(O, true, {U0, U1, R.VFix + R.Slope * (U0 - R.U0), R.Slope}, Id, T);
        });
      }
      const int H = Path.Half;
      for (const uint32_t K : Path.MarksOf.Of(Band)) {
        // The marker's square cut to the band, without a call into Qt per marker.
        const TPixelPoint C = Path.Marks[K];
        const int X0 = std::max(C.X - H, 0), X1 = std::min(C.X + H, Right);
        const int Y0 = std::max(C.Y - H, Top), Y1 = std::min(C.Y + H, Bottom);
        if (X0 <= X1 && Y0 <= Y1) FillRectFirst(O, QRect(QPoint(X0, Y0), QPoint(X1, Y1)), Id, T);
      }
    }
  }
}

// Curves drawn afresh are mapped to pixels in pieces of at most about this
// many points, one per task.
constexpr size_t kPathPoints = size_t(1) << 15;
// The pieces go in batches of about this many points: a batch is drawn band
// by band while the next one is mapped, so two batches are held at a time,
// however many points the curves have.
constexpr size_t kBatchPoints = size_t(1) << 18;

// Pieces of curves drawn afresh, mapped to pixels and then drawn by band.
struct TBatch {
  struct TPiece {
    size_t Series, First, Last;
    TSeriesParts Parts;
  };
  std::vector<TPiece> Pieces;
  std::vector<TBandCurve> Curves;  // in drawing order, the first on top
  std::vector<TPixelPath> Paths;   // one per piece, kept from batch to batch
  size_t Points = 0;
  void Add(size_t Series, uint8_t Id, size_t First, size_t Last, TSeriesParts Parts) {
    if (Curves.empty() || Curves.back().Id != Id) Curves.push_back({Id, Pieces.size(), Pieces.size()});
    Pieces.push_back({Series, First, Last, Parts});
    ++Curves.back().To;
    Points += Last - First;
  }
  void Clear() {
    Pieces.clear();
    Curves.clear();
    Points = 0;
  }
};

// This thread's two batches.
TBatch* BatchScratch() {
  thread_local TBatch S[2];
  return S;
}

}  // namespace
}  // namespace chartrender

void DrawChartSeries(QImage& Layer, const TChartSeries& S, const TChartAxis& XAxis, const TChartAxis& YAxis,
                     const TChartMapping& M, bool Reduce) {
  using namespace chartrender;
  TSeriesParts Parts;
  if (!SeriesParts(S, M, Parts)) return;
  size_t First, Last;
  VisibleRange(S, XAxis, M, First, Last);
  std::unique_ptr<QPainter> Thick;
  if (Parts.Lines && S.LineWidth > 1) {
    // Round ends and joins: the stroke is the union of its segments, so
    // cutting column runs leaves it as it is.
    Thick = std::make_unique<QPainter>(&Layer);
    Thick->setPen(QPen(S.Color, S.LineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    Thick->setBrush(Qt::NoBrush);
  }
  TScratch& Sc = Scratch();
  const std::vector<QRect>* Rects = nullptr;
  CollectSeries(S, XAxis, YAxis, M, Parts, First, Last, Reduce, Thick.get(), Sc, Rects);
  Thick.reset();
  // Markers go over the line; being of its colour, they may be drawn along with it.
  RasterSegments(PixelsOf(Layer), Sc.Segs, *Rects, qPremultiply(S.Color.rgba()));
}

namespace chartrender {
namespace {

// Piece P of N of the points [First, Last), for mapping pieces at once: each
// piece after the first starts at the last point of the one before, so the
// segment between them is drawn.
std::pair<size_t, size_t> PieceOf(size_t First, size_t Last, size_t P, size_t N) {
  const size_t A = First + (Last - First) * P / N, B = First + (Last - First) * (P + 1) / N;
  return {P == 0 ? A : A - 1, B};
}

// Points appended since the last paint, each series raising what it covers.
void AddOnCurves(const TOwners& O, const TChartModel& Model, const TChartMapping& M, const std::vector<size_t>& From) {
  TScratch& Sc = Scratch();
  TWorkerPool& Pool = TWorkerPool::Instance();
  for (size_t I = 0; I < Model.SeriesCount(); ++I) {
    const TChartSeries& S = Model.Series(I);
    TSeriesParts Parts;
    if (From[I] >= S.Count() || !SeriesParts(S, M, Parts)) continue;
    const size_t First = From[I], Last = S.Count();
    const std::vector<QRect>* Rects = nullptr;
    const unsigned Pieces =
        static_cast<unsigned>(std::min<size_t>(Pool.Threads() * kSlicesPerThread, (Last - First) / kPiecePoints));
    if (Pieces > 1) {
      // The point two pieces share draws its marker twice, which changes
      // nothing in an owner map.
      std::vector<TScratch>& Piece = PieceScratch();
      if (Piece.size() < Pieces) Piece.resize(Pieces);
      Pool.Run(Pieces, [&](unsigned P) {
        const auto [A, B] = PieceOf(First, Last, P, Pieces);
        const std::vector<QRect>* PieceRects = nullptr;
        CollectSeries(S, Model.XAxis, Model.AxisOf(S), M, Parts, A, B, true, nullptr, Piece[P], PieceRects);
        if (PieceRects != &Piece[P].Rects) Piece[P].Rects.clear();
      });
      Sc.Segs.clear();
      Sc.Rects.clear();
      for (unsigned P = 0; P < Pieces; ++P) {
        Sc.Segs.insert(Sc.Segs.end(), Piece[P].Segs.begin(), Piece[P].Segs.end());
        Sc.Rects.insert(Sc.Rects.end(), Piece[P].Rects.begin(), Piece[P].Rects.end());
      }
      Rects = &Sc.Rects;
    } else {
      CollectSeries(S, Model.XAxis, Model.AxisOf(S), M, Parts, First, Last, true, nullptr, Sc, Rects);
    }
    RasterSegments(O, Sc.Segs, *Rects, static_cast<uint8_t>(I + 1));
  }
}

// All series afresh, last to first, each only where none drawn later lies,
// skipping what is full. The one-pixel curves of a batch are mapped to
// pixels in pieces at once, then drawn in bands of rows at once.
void DrawCurvesAfresh(const TOwners& O, const TChartModel& Model, const TChartMapping& M, TTileCounts& Tiles,
                      QImage& Stroke) {
  Tiles.Reset(O.W, O.H);
  TWorkerPool& Pool = TWorkerPool::Instance();
  TBatch* const Batches = BatchScratch();
  TBatch* Filling = &Batches[0];
  TBatch* Mapped = nullptr;  // its bands not yet drawn
  const unsigned Bands = static_cast<unsigned>(((O.H - 1) >> kBandShift) + 1);
  // Draws the bands of the batch mapped last while mapping the one filled
  // since, in one run of the pool: each fills the other's idle threads.
  auto Step = [&] {
    const unsigned Draw = Mapped ? Bands : 0, Map = static_cast<unsigned>(Filling->Pieces.size());
    if (Filling->Paths.size() < Map) Filling->Paths.resize(Map);
    Pool.Run(Draw + Map, [&](unsigned K) {
      if (K < Draw) {
        DrawBandFirst(O, static_cast<int>(K), Mapped->Curves, Mapped->Paths.data(), Tiles);
        return;
      }
      const TBatch::TPiece& P = Filling->Pieces[K - Draw];
      const TChartSeries& S = Model.Series(P.Series);
      TPixelPath& Path = Filling->Paths[K - Draw];
      Path.Clear(S.PointSize);
      // Room for every point (and the last pen-up) at once: grown point by
      // point, the buffers could end up twice that size.
      const size_t Points = P.Last - P.First + 1;
      if (P.Parts.Lines) Path.Line.reserve(Points);
      if (P.Parts.Points) Path.Marks.reserve(Points);
      TLineSink Line(Path, true);
      TPathMarks Marks(Path, S.PointSize, M.Plot);
      WalkSeries(S, Model.XAxis, Model.AxisOf(S), M, P.Parts, P.First, P.Last, Line, Marks);
      Path.File(O.H);
    });
    if (Mapped) Mapped->Clear();
    TBatch* Next = Filling == &Batches[0] ? &Batches[1] : &Batches[0];
    Mapped = Map ? Filling : nullptr;
    Filling = Next;
  };
  auto DrawAll = [&] {
    while (Mapped || !Filling->Pieces.empty()) Step();
  };
  for (size_t K = Model.SeriesCount(); K-- > 0;) {
    const TChartSeries& S = Model.Series(K);
    TSeriesParts Parts;
    if (!SeriesParts(S, M, Parts)) continue;
    size_t First, Last;
    VisibleRange(S, Model.XAxis, M, First, Last);
    const uint8_t Id = static_cast<uint8_t>(K + 1);
    if (!(Parts.Lines && S.LineWidth > 1)) {
      // A long curve may go over several batches: its pieces are drawn in
      // any order, and all before the curves below it.
      const size_t N = std::max<size_t>(1, (Last - First + kPathPoints - 1) / kPathPoints);
      for (size_t P = 0; P < N; ++P) {
        const auto [A, B] = PieceOf(First, Last, P, N);
        Filling->Add(K, Id, A, B, Parts);
        if (Filling->Points >= kBatchPoints) Step();
      }
      continue;
    }
    DrawAll();
    // A thick line goes through QPainter, as in DrawChartSeries, but onto a
    // clear picture of its own: without smoothing, and opaque, it covers its
    // pixels whole whatever lies below, so where it drew is where it owns.
    // One byte a pixel: only whether the stroke covers it counts. It is
    // cleared as it is taken in below.
    if (Stroke.size() != QSize(O.W, O.H)) {
      Stroke = QImage(O.W, O.H, QImage::Format_Alpha8);
      Stroke.fill(0);
    }
    TScratch& Sc = Scratch();
    const std::vector<QRect>* Rects = nullptr;
    {
      QPainter Thick(&Stroke);
      Thick.setPen(QPen(S.Color, S.LineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      Thick.setBrush(Qt::NoBrush);
      CollectSeries(S, Model.XAxis, Model.AxisOf(S), M, Parts, First, Last, true, &Thick, Sc, Rects);
    }
    const TOwners Drawn{Stroke.bits(), Stroke.bytesPerLine(), Stroke.width(), Stroke.height()};
    for (int Y = 0; Y < Drawn.H; ++Y) {
      uint8_t* Row = Drawn.Row(Y);
      uint8_t* To = O.Row(Y);
      // Eight pixels at a time where the stroke did not go: a line crosses
      // few of a large plot's pixels.
      for (int X = 0; X < Drawn.W; X += 8) {
        uint64_t Word = 0;
        const int N = std::min(8, Drawn.W - X);
        std::memcpy(&Word, Row + X, size_t(N));
        if (Word == 0) continue;
        for (int I = X; I < X + N; ++I)
          if (Row[I]) {
            PutFirst(To[I], Id, Tiles, I, Y);
            Row[I] = 0;
          }
      }
    }
    RasterSegments(O, Sc.Segs, *Rects, Id, &Tiles);
  }
  DrawAll();
}

}  // namespace
}  // namespace chartrender

TChartCurveCache::TChartCurveCache() : FTiles(std::make_unique<chartrender::TTileCounts>()) {}
TChartCurveCache::~TChartCurveCache() = default;

bool TChartCurveCache::Holds(const TChartSeries& S) {
  return !S.Active || S.Count() == 0 || !S.LineVisible || S.LineWidth <= 1 || S.Color.alpha() == 255;
}

TChartCurveCache::TSeriesState TChartCurveCache::StateOf(const TChartModel& Model, size_t I) {
  const TChartSeries& S = Model.Series(I);
  const TChartAxis& Y = Model.AxisOf(S);
  const bool Lines = S.LineVisible && S.LineWidth > 0;
  return {&S,
          S.Active,
          Lines,
          S.LineWidth,
          S.PointsVisible,
          S.PointSize,
          Y.Transform.Scale,
          Y.Transform.Offset,
          Y.Data,
          S.Sorted(),
          S.Generation(),
          S.Count()};
}

bool TChartCurveCache::Paint(QPainter& P, QPoint At, const TChartModel& Model, const TChartMapping& M) {
  using namespace chartrender;
  const size_t N = Model.SeriesCount();
  const QSize Size = M.Plot.size();
  bool Fits = N < 256 && M.Plot.topLeft() == QPoint(0, 0) && !Size.isEmpty();
  for (size_t I = 0; Fits && I < N; ++I) Fits = Holds(Model.Series(I));
  if (!Fits) {
    FValid = false;
    FOwners = {};
    FStroke = FStrip = QImage();
    return false;
  }
  std::vector<TSeriesState> Now(N);
  for (size_t I = 0; I < N; ++I) Now[I] = StateOf(Model, I);
  const TLinearAxisTransform& XT = Model.XAxis.Transform;
  const bool Same = FValid && FSize == Size && FView == M.View && FXScale == XT.Scale && FXOffset == XT.Offset &&
                    FXData == Model.XAxis.Data && FStates.size() == N;
  // Only points appended in arrival order can be added to what is drawn:
  // for rising X the visible range moves as points come.
  std::vector<size_t> From(N, 0);
  bool Grown = Same;
  for (size_t I = 0; Grown && I < N; ++I) {
    const TSeriesState &Was = FStates[I], &Is = Now[I];
    if (Was.Count == Is.Count && Was.SameDrawing(Is)) {
      From[I] = Is.Count;  // nothing new
    } else if (Was.SameDrawing(Is) && !Is.Sorted && !(Is.Lines && Is.LineWidth > 1) && Was.Count < Is.Count) {
      From[I] = Was.Count > 0 ? Was.Count - 1 : 0;
    } else {
      Grown = false;
    }
  }
  const TPixelsOf<uint8_t> Owners{nullptr, Size.width(), Size.width(), Size.height()};
  if (!Grown) FOwners.assign(static_cast<size_t>(Size.width()) * static_cast<size_t>(Size.height()), 0);
  TPixelsOf<uint8_t> O = Owners;
  O.Bits = FOwners.data();
  if (Grown)
    AddOnCurves(O, Model, M, From);
  else
    DrawCurvesAfresh(O, Model, M, *FTiles, FStroke);
  FValid = true;
  FSize = Size;
  FView = M.View;
  FXScale = XT.Scale;
  FXOffset = XT.Offset;
  FXData = Model.XAxis.Data;
  FStates = std::move(Now);
  // The colours are looked up at every paint: a new colour needs no drawing.
  uint32_t Colour[256] = {};
  for (size_t I = 0; I < N; ++I) Colour[I + 1] = qPremultiply(Model.Series(I).Color.rgba());
  // Out through a strip of rows: the plot's colours are never held whole.
  constexpr int kStripRows = 64;
  const int Rows = std::min(kStripRows, Size.height());
  if (FStrip.width() != Size.width() || FStrip.height() != Rows)
    FStrip = QImage(Size.width(), Rows, QImage::Format_ARGB32_Premultiplied);
  const TPixels Out = PixelsOf(FStrip);
  for (int Top = 0; Top < Size.height(); Top += Rows) {
    const int Height = std::min(Rows, Size.height() - Top);
    for (int Y = 0; Y < Height; ++Y) {
      const uint8_t* From8 = O.Row(Top + Y);
      uint32_t* Row = Out.Row(Y);
      for (int X = 0; X < Out.W; ++X) Row[X] = Colour[From8[X]];
    }
    P.drawImage(At + QPoint(0, Top), FStrip, QRect(0, 0, Size.width(), Height));
  }
  return true;
}

void RasterChartSegments(QImage& Layer, const std::vector<TChartSegment>& Segs, const std::vector<QRect>& Fill,
                         QRgb Pixel, int Slices) {
  chartrender::RasterSlices(chartrender::PixelsOf(Layer), Segs, Fill, uint32_t(Pixel),
                            static_cast<unsigned>(std::max(Slices, 1)));
}

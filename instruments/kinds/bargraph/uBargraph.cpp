#include "instruments/kinds/bargraph/uBargraph.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/uNumberRules.h"
#include "instruments/chart/uChartMath.h"
#include "widgets/uDrawHelpers.h"

namespace {

QRgb Rgb(TColor C) { return qRgb(int(C & 0xFF), int((C >> 8) & 0xFF), int((C >> 16) & 0xFF)); }

// Coordinates far outside the bitmap are only ever clipped; keep them in int.
int Cl(int64_t V) { return int(std::clamp<int64_t>(V, -1000000, 1000000)); }

}  // namespace

// The canvas rules the bar was designed with: a rectangle fills
// [x1, x2) x [y1, y2), a line leaves out its end point, pen width 1, and a
// pixel read outside the bitmap gives the background. It takes the bar's
// coordinates and draws into the buffer of runs: a column (row, when
// horizontal) across the bar lands in the run that holds it. Lines run
// along or across the bar only, and every edge across it lies on an edge
// of a run, so the columns of a run stay equal. What it draws along the bar
// can be held to a window; what it reads never is.
class TBargraph::TCanvas {
 public:
  TCanvas(QImage& Image, int W, int H, bool Vert, const std::vector<int>& RunStarts, TColor Back)
      : FImage(Image), FW(W), FH(H), FVert(Vert), FRunStarts(RunStarts), FBack(Back) {}

  int Along() const { return FVert ? FH : FW; }
  // Draws along the bar only within [Lo1, Hi1) and [Lo2, Hi2).
  void Window(int64_t Lo1, int64_t Hi1, int64_t Lo2, int64_t Hi2) { FWindows = {{{Lo1, Hi1}, {Lo2, Hi2}}}; }
  void Unbounded() { FWindows = {{{INT64_MIN, INT64_MAX}, {0, 0}}}; }

  void Rect(int X1, int Y1, int X2, int Y2, TColor C) {
    for (const auto& [Lo, Hi] : FWindows) {
      if (FVert)
        Fill(X1, std::max<int64_t>(Y1, Lo), X2, std::min<int64_t>(Y2, Hi), C);
      else
        Fill(std::max<int64_t>(X1, Lo), Y1, std::min<int64_t>(X2, Hi), Y2, C);
    }
  }
  void Pen(TColor C) { FPen = C; }
  void Line(int A, int B, int C, int D) {
    if (B == D && A != C)
      Rect(A < C ? A : C + 1, B, A < C ? C : A + 1, B + 1, FPen);
    else if (A == C && B != D)
      Rect(A, B < D ? B : D + 1, A + 1, B < D ? D : B + 1, FPen);
  }
  void SetPixel(int X, int Y, TColor C) { Rect(X, Y, X + 1, Y + 1, C); }
  TColor P(int X, int Y) const {
    if (X < 0 || Y < 0 || X >= FW || Y >= FH) return FBack;
    const QRgb Q = FVert ? reinterpret_cast<const QRgb*>(FImage.constScanLine(Y))[Run(X)]
                         : reinterpret_cast<const QRgb*>(FImage.constScanLine(Run(Y)))[X];
    return TColor(qRed(Q)) | TColor(qGreen(Q)) << 8 | TColor(qBlue(Q)) << 16;
  }
  // Whether a pixel took another colour since the last call.
  bool Changed() { return std::exchange(FChanged, false); }

 private:
  void Fill(int64_t L, int64_t T, int64_t R, int64_t B, TColor C) {
    L = std::max<int64_t>(L, 0);
    T = std::max<int64_t>(T, 0);
    R = std::min<int64_t>(R, FW);
    B = std::min<int64_t>(B, FH);
    if (L >= R || T >= B) return;
    if (FVert) {
      L = Run(int(L));
      R = Run(int(R) - 1) + 1;
    } else {
      T = Run(int(T));
      B = Run(int(B) - 1) + 1;
    }
    const QRgb Q = Rgb(C);
    for (int64_t Y = T; Y < B; ++Y) {
      auto* Row = reinterpret_cast<QRgb*>(FImage.scanLine(int(Y)));
      for (int64_t X = L; X < R; ++X) {
        FChanged |= Row[X] != Q;
        Row[X] = Q;
      }
    }
  }
  int Run(int Across) const {
    return int(std::upper_bound(FRunStarts.begin(), FRunStarts.end(), Across) - FRunStarts.begin());
  }

  QImage& FImage;
  const int FW, FH;
  const bool FVert;
  const std::vector<int>& FRunStarts;
  const TColor FBack;
  TColor FPen = 0;
  bool FChanged = false;
  std::array<std::pair<int64_t, int64_t>, 2> FWindows{{{INT64_MIN, INT64_MAX}, {0, 0}}};
};

TBargraph::TBargraph(QWidget* Parent) : QWidget(Parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TBargraph::SetPosition(double Value) {
  if (Value == Position) return;
  if (std::isnan(Value)) Value = 0.0;
  Position = std::clamp(Value, 0.0, 1.0);
  update();
  if (NotifyUpdate) NotifyUpdate();
}

QImage TBargraph::Render() {
  QImage Whole(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
  QPainter P(&Whole);
  PaintOn(P, Whole.rect());
  return Whole;
}

void TBargraph::PaintOn(QPainter& P, const QRect& Area) {
  DrawBuffer();
  // A run across the bar is one column (row) of the buffer; along it, each
  // stretch of one colour is one rectangle.
  const int W = std::max(width(), 1), H = std::max(height(), 1);
  const QRect Shown = Area & QRect(0, 0, W, H);
  if (Shown.isEmpty()) return;
  const int Across = IsVert ? W : H;
  const int First = IsVert ? Shown.top() : Shown.left(), End = IsVert ? Shown.bottom() + 1 : Shown.right() + 1;
  for (size_t K = 0; K <= FRunStarts.size(); ++K) {
    const int From = std::max(K == 0 ? 0 : FRunStarts[K - 1], IsVert ? Shown.left() : Shown.top());
    const int To =
        std::min(K < FRunStarts.size() ? FRunStarts[K] : Across, IsVert ? Shown.right() + 1 : Shown.bottom() + 1);
    if (From >= To) continue;
    const auto At = [&](int Along) {
      return IsVert ? reinterpret_cast<const QRgb*>(PaintBuffer.constScanLine(Along))[K]
                    : reinterpret_cast<const QRgb*>(PaintBuffer.constScanLine(int(K)))[Along];
    };
    int Start = First;
    QRgb Colour = At(First);
    for (int Along = First + 1; Along <= End; ++Along) {
      const QRgb Next = Along < End ? At(Along) : 0;
      if (Along < End && Next == Colour) continue;
      const QRect Stretch =
          IsVert ? QRect(From, Start, To - From, Along - Start) : QRect(Start, From, Along - Start, To - From);
      P.fillRect(Stretch, QColor::fromRgb(Colour));
      Start = Along;
      Colour = Next;
    }
  }
}

void TBargraph::UpdateRegion() {
  const int W = std::max(width(), 1), H = std::max(height(), 1);
  RegionStart = IsVert ? ClearanceY : ClearanceX;
  RegionEnd = IsVert ? H - ClearanceY : W - ClearanceX;
}

void TBargraph::DrawBuffer() {
  const int W = std::max(width(), 1), H = std::max(height(), 1);
  // The runs across the bar: the edges of the steps, of their two halo
  // rings on either side and of the lines across a step that runs
  // backwards.
  const int Across = IsVert ? W : H;
  const int Near = IsVert ? ClearanceX : ClearanceY, Far = Across - Near;
  FRunStarts.clear();
  for (int At : {Near - 2, Near - 1, Near, Near + 1, Far, Far + 1, Far + 2})
    if (At > 0 && At < Across) FRunStarts.push_back(At);
  std::sort(FRunStarts.begin(), FRunStarts.end());
  FRunStarts.erase(std::unique(FRunStarts.begin(), FRunStarts.end()), FRunStarts.end());
  const int Runs = int(FRunStarts.size()) + 1;
  const QSize Size = IsVert ? QSize(Runs, H) : QSize(W, Runs);
  if (PaintBuffer.size() != Size) PaintBuffer = QImage(Size, QImage::Format_RGB32);
  const TColor Back = ColorToRGB(ScaleBckGndColor);
  TCanvas C(PaintBuffer, W, H, IsVert, FRunStarts, Back);
  C.Rect(0, 0, W, H, Back);
  if (StepQty < 1) return;
  const int64_t L = IsVert ? int64_t(H) - 2 * int64_t(ClearanceY) : int64_t(W) - 2 * int64_t(ClearanceX);
  const int64_t Qty = StepQty, Gap = StepClearance;
  const int64_t Room = L - (Qty - 1) * Gap;
  StepSize = int32_t(std::clamp<int64_t>(Room / Qty, INT32_MIN, INT32_MAX));
  TStepPlan Plan{Qty, RoundHalfEven(double(Qty) * Position), Room / Qty, Room % Qty, Gap};
  if (Gap >= 0 && Room < Qty && (L > 0 || Gap > 0)) {
    // Steps thinner than a pixel, or steps and gaps that do not fit the
    // region: each pixel of the region is drawn as one touching step, and
    // the lit share of the region, in whole pixels, is lit. Drawn step by
    // step, the steps drawn first would take the pixels there are, and the
    // bar would show the same whatever its value.
    const int64_t Pixels = std::max<int64_t>(L, 0);
    Plan = {Pixels, RoundHalfEven(double(Plan.Lit) * double(Pixels) / double(Qty)), 1, 0, 0};
  }
  FGap = Plan.Gap;
  if (IsVert)
    PaintVert(C, Plan, W);
  else
    PaintHorz(C, Plan, H);
}

namespace {

// How far beyond its ends along the bar a step's drawing can reach: the
// halo's two rings, and one more.
constexpr int64_t HaloReach = 3;

// The indices I >= 0 for which Pos + I * Pitch lies in [Lo, Hi), Pitch not 0.
std::pair<int64_t, int64_t> IndicesWithin(int64_t Pos, int64_t Pitch, int64_t Lo, int64_t Hi) {
  if (Pitch > 0) return {-FloorDiv(Pos - Lo, Pitch), -FloorDiv(Pos - Hi, Pitch)};
  return {FloorDiv(Pos - Hi, -Pitch) + 1, FloorDiv(Pos - Lo, -Pitch) + 1};
}

// Count steps of Length from Pos, each followed by Clearance; Draw(Pos,
// Length) paints one. A step's place follows from its index, so only the
// steps that can touch the bitmap are painted, in their order, however many
// there are.
template <class Canvas, class Fn>
void StepRun(Canvas& C, int64_t Pos, int64_t Count, int64_t Length, int64_t Clearance, Fn& Draw) {
  const int64_t Extent = C.Along();
  if (Count <= 0) return;
  const int64_t Pitch = Length + Clearance;
  // Step I touches the bitmap when Lo <= Pos + I * Pitch < Hi.
  const int64_t Lo = -std::max<int64_t>(Length, 0) - HaloReach;
  const int64_t Hi = Extent - std::min<int64_t>(Length, 0) + HaloReach;
  if (Pitch == 0) {
    // All in one place: a repeat only mixes the halo once more towards the
    // step colour, so once one changes nothing, no later one would. That
    // happens within a few repeats; the bound is only a guard.
    if (Pos < Lo || Pos >= Hi) return;
    Draw(Pos, Length);
    C.Changed();
    for (int64_t I = 1; I < std::min<int64_t>(Count, 256); ++I) {
      Draw(Pos, Length);
      if (!C.Changed()) break;
    }
    return;
  }
  const auto [First, End] = IndicesWithin(Pos, Pitch, Lo, Hi);
  const int64_t Stop = std::min(End, Count);
  // The steps whose start or end lies within the halo's reach of the
  // bitmap. Every other step that touches it runs across the whole bitmap:
  // it reads only what lies beyond the bitmap, the background, and draws
  // what the one before it drew, so the last of them stands for them all.
  const std::pair<int64_t, int64_t> Ends[] = {IndicesWithin(Pos, Pitch, -HaloReach, Extent + HaloReach),
                                              IndicesWithin(Pos + Length, Pitch, -HaloReach, Extent + HaloReach)};
  const auto NextEnd = [&](int64_t I) {
    int64_t Next = Stop;
    for (const auto& [From, To] : Ends)
      if (To > I) Next = std::min(Next, std::max(From, I));
    return Next;
  };
  // Steps that overlap, with no rings between them: the next step draws
  // over all of this one but the part that it leaves out, so only that part
  // is drawn, and the start, where the step reads what it drew, each with
  // the halo's reach on either side.
  const bool Overlap = Clearance <= 0 && Length > 0;
  for (int64_t I = std::max<int64_t>(First, 0); I < Stop; ++I) {
    I = std::max(I, NextEnd(I) - 1);
    const int64_t At = Pos + I * Pitch;
    if (Overlap && I + 1 < Count) {
      if (Pitch > 0)
        C.Window(At - HaloReach, At + Pitch + HaloReach, 0, 0);
      else
        C.Window(At - HaloReach, At + HaloReach, At + std::max<int64_t>(Pitch + Length, 0) - HaloReach,
                 At + Length + HaloReach);
    }
    Draw(At, Length);
    C.Unbounded();
  }
}

// Draws Count steps from Pos along the bar, each followed by Clearance, the
// first Rest of them a pixel longer than StepSize. Pos and Rest end as if
// every step had been drawn.
template <class Canvas, class Fn>
void Steps(Canvas& C, int64_t& Pos, int64_t Count, int64_t StepSize, int64_t Clearance, int64_t& Rest, Fn Draw) {
  const int64_t Longer = std::clamp<int64_t>(Rest, 0, Count);
  StepRun(C, Pos, Longer, StepSize + 1, Clearance, Draw);
  Pos += Longer * (StepSize + 1 + Clearance);
  StepRun(C, Pos, Count - Longer, StepSize, Clearance, Draw);
  Pos += (Count - Longer) * (StepSize + Clearance);
  Rest -= Longer;
}

}  // namespace

void TBargraph::PaintVert(TCanvas& C, TStepPlan& Plan, int W) {
  const TColor Back = ColorToRGB(ScaleBckGndColor);
  const TColor Dark = ColorToRGB(DarkColor), Light = ColorToRGB(LightColor);
  UpdateRegion();
  int64_t Y = RegionStart;
  const int X1 = ClearanceX, X2 = W - ClearanceX;
  const int64_t Lit = Plan.Lit, Unlit = Plan.Qty - Plan.Lit;
  EdgeColor50 = MixColor(Dark, Back, 0.5);
  EdgeColor20 = MixColor(Dark, Back, 0.2);
  if (EffectB && Unlit > 0) GlowStartV(C, X1, Cl(Y), X2, Dark);
  Steps(C, Y, Unlit, Plan.Size, Plan.Gap, Plan.Rest, [&](int64_t At, int64_t Len) {
    C.Rect(X1, Cl(At), X2, Cl(At + Len), Dark);
    if (EffectB) GlowStepV(C, X1, Cl(At), X2, Cl(At + Len), Dark);
  });
  if (EffectB && Unlit > 0) GlowEndV(C, X1, X2, Cl(Y - FGap));
  EdgeColor50 = MixColor(Light, Back, 0.5);
  EdgeColor20 = MixColor(Light, Back, 0.2);
  if (EffectA && Lit >= 1) GlowStartV(C, X1, Cl(Y), X2, Light);
  Steps(C, Y, Lit, Plan.Size, Plan.Gap, Plan.Rest, [&](int64_t At, int64_t Len) {
    C.Rect(X1, Cl(At), X2, Cl(At + Len), Light);
    if (EffectA) GlowStepV(C, X1, Cl(At), X2, Cl(At + Len), Light);
  });
  if (EffectA && Lit >= 1) GlowEndV(C, X1, X2, Cl(Y - FGap));
}

void TBargraph::PaintHorz(TCanvas& C, TStepPlan& Plan, int H) {
  const TColor Back = ColorToRGB(ScaleBckGndColor);
  const TColor Dark = ColorToRGB(DarkColor), Light = ColorToRGB(LightColor);
  UpdateRegion();
  int64_t X = RegionStart;
  const int Y1 = ClearanceY, Y2 = H - ClearanceY;
  const int64_t Lit = Plan.Lit, Unlit = Plan.Qty - Plan.Lit;
  EdgeColor50 = MixColor(Light, Back, 0.5);
  EdgeColor20 = MixColor(Light, Back, 0.2);
  if (EffectA && Lit > 0) GlowStartH(C, Cl(X), Y1, Y2, Light);
  Steps(C, X, Lit, Plan.Size, Plan.Gap, Plan.Rest, [&](int64_t At, int64_t Len) {
    C.Rect(Cl(At), Y1, Cl(At + Len), Y2, Light);
    if (EffectA) GlowStepH(C, Cl(At), Y1, Cl(At + Len), Y2, Light);
  });
  if (EffectA && Lit > 0) GlowEndH(C, Y1, Cl(X - FGap), Y2);
  EdgeColor50 = MixColor(Dark, Back, 0.5);
  EdgeColor20 = MixColor(Dark, Back, 0.2);
  if (EffectB && Unlit > 0) GlowStartH(C, Cl(X), Y1, Y2, Dark);
  Steps(C, X, Unlit, Plan.Size, Plan.Gap, Plan.Rest, [&](int64_t At, int64_t Len) {
    C.Rect(Cl(At), Y1, Cl(At + Len), Y2, Dark);
    if (EffectB) GlowStepH(C, Cl(At), Y1, Cl(At + Len), Y2, Dark);
  });
  if (EffectB && Unlit > 0) GlowEndH(C, Y1, Cl(X - FGap), Y2);
}

// ---- the halo: the ring next to a step half the region colour over what
// lies there, the ring beyond it a fifth; each pen is mixed from one pixel
// read just before its lines are drawn.

void TBargraph::GlowStepV(TCanvas& C, int X1, int Y1, int X2, int Y2, TColor Col) {
  C.Pen(MixColor(Col, C.P(X1 - 1, Y1), 0.5));
  C.Line(X1 - 1, Y1, X1 - 1, Y2);
  C.Line(X2, Y1, X2, Y2);
  C.Pen(MixColor(Col, C.P(X1 - 2, Y1), 0.2));
  C.Line(X1 - 2, Y1, X1 - 2, Y2);
  C.Line(X2 + 1, Y1, X2 + 1, Y2);
  if (FGap > 0) {
    C.Pen(MixColor(Col, C.P(X1, Y1 - 1), 0.5));
    C.Line(X1, Y1 - 1, X2, Y1 - 1);
    C.Pen(MixColor(Col, C.P(X1, Y2), 0.5));
    C.Line(X1, Y2, X2, Y2);
    TColor K = MixColor(Col, C.P(X1 - 1, Y1 - 1), 0.2);
    C.SetPixel(X1 - 1, Y1 - 1, K);
    C.SetPixel(X2, Y1 - 1, K);
    K = MixColor(Col, C.P(X1 - 1, Y2), 0.2);
    C.SetPixel(X1 - 1, Y2, K);
    C.SetPixel(X2, Y2, K);
  }
  if (FGap > 2) {
    C.Pen(MixColor(Col, C.P(X1, Y1 - 2), 0.2));
    C.Line(X1, Y1 - 2, X2, Y1 - 2);
    C.Pen(MixColor(Col, C.P(X1, Y2 + 1), 0.2));
    C.Line(X1, Y2 + 1, X2, Y2 + 1);
  }
}

void TBargraph::GlowStartV(TCanvas& C, int X1, int Y, int X2, TColor Col) {
  C.Pen(MixColor(Col, C.P(X1, Y - 1), 0.5));
  C.Line(X1, Y - 1, X2, Y - 1);
  C.Pen(MixColor(Col, C.P(X1, Y - 2), 0.2));
  C.Line(X1, Y - 2, X2, Y - 2);
  const TColor K = MixColor(Col, C.P(X1 - 1, Y - 1), 0.2);
  C.SetPixel(X1 - 1, Y - 1, K);
  C.SetPixel(X2, Y - 1, K);
}

void TBargraph::GlowEndV(TCanvas& C, int X1, int X2, int Y) {
  C.Pen(EdgeColor50);
  C.Line(X1, Y, X2, Y);
  C.Pen(EdgeColor20);
  C.Line(X1, Y + 1, X2, Y + 1);
  C.SetPixel(X1 - 1, Y, EdgeColor20);
  C.SetPixel(X2, Y, EdgeColor20);
}

void TBargraph::GlowStepH(TCanvas& C, int X1, int Y1, int X2, int Y2, TColor Col) {
  C.Pen(MixColor(Col, C.P(X1, Y1 - 1), 0.5));
  C.Line(X1, Y1 - 1, X2, Y1 - 1);
  C.Line(X1, Y2, X2, Y2);
  C.Pen(MixColor(Col, C.P(X1, Y1 - 2), 0.2));
  C.Line(X1, Y1 - 2, X2, Y1 - 2);
  C.Line(X1, Y2 + 1, X2, Y2 + 1);
  if (FGap > 0) {
    C.Pen(MixColor(Col, C.P(X1 - 1, Y1), 0.5));
    C.Line(X1 - 1, Y1, X1 - 1, Y2);
    C.Pen(MixColor(Col, C.P(X2, Y1), 0.5));
    C.Line(X2, Y1, X2, Y2);
    TColor K = MixColor(Col, C.P(X1 - 1, Y1 - 1), 0.2);
    C.SetPixel(X1 - 1, Y1 - 1, K);
    C.SetPixel(X1 - 1, Y2, K);
    K = MixColor(Col, C.P(X2, Y1 - 1), 0.2);
    C.SetPixel(X2, Y1 - 1, K);
    C.SetPixel(X2, Y2, K);
  }
  if (FGap > 2) {
    C.Pen(MixColor(Col, C.P(X1 - 2, Y1), 0.2));
    C.Line(X1 - 2, Y1, X1 - 2, Y2);
    C.Pen(MixColor(Col, C.P(X2 + 1, Y1), 0.2));
    C.Line(X2 + 1, Y1, X2 + 1, Y2);
  }
}

void TBargraph::GlowStartH(TCanvas& C, int X, int Y1, int Y2, TColor Col) {
  C.Pen(MixColor(Col, C.P(X - 1, Y1), 0.5));
  C.Line(X - 1, Y1, X - 1, Y2);
  C.Pen(MixColor(Col, C.P(X - 2, Y1), 0.2));
  C.Line(X - 2, Y1, X - 2, Y2);
  const TColor K = MixColor(Col, C.P(X - 1, Y1 - 1), 0.2);
  C.SetPixel(X - 1, Y1 - 1, K);
  C.SetPixel(X - 1, Y2, K);
}

void TBargraph::GlowEndH(TCanvas& C, int Y1, int X, int Y2) {
  C.Pen(EdgeColor50);
  C.Line(X, Y1, X, Y2);
  C.Pen(EdgeColor20);
  C.Line(X + 1, Y1, X + 1, Y2);
  C.SetPixel(X, Y1 - 1, EdgeColor20);
  C.SetPixel(X, Y2, EdgeColor20);
}

void TBargraph::paintEvent(QPaintEvent* Event) {
  QPainter P(this);
  PaintOn(P, Event->rect());
}

void TBargraph::resizeEvent(QResizeEvent*) { UpdateRegion(); }

// ---- the mouse

bool TBargraph::SnappedAt(const QPoint& At, double& Snapped) {
  // The clearances and the orientation are set from outside, without an
  // event; the region follows them here, before any paint.
  UpdateRegion();
  const int L = RegionEnd - RegionStart;
  if (L <= 0 || StepQty < 1) return false;
  const double F = IsVert ? double(RegionEnd - At.y()) / L : double(At.x() - RegionStart) / L;
  const int64_t K = RoundHalfEven(std::clamp(F, 0.0, 1.0) * StepQty);
  Snapped = double(K) / StepQty;
  return true;
}

bool TBargraph::Beside(const QPoint& At) const {
  return IsVert ? At.x() < 0 || At.x() > width() : At.y() < 0 || At.y() > height();
}

void TBargraph::ShowPresentValue() { SetPosition(PresentFraction ? PresentFraction() : Position); }

void TBargraph::mousePressEvent(QMouseEvent* Event) {
  if (Mode == 0) return;
  if (Event->button() != Qt::LeftButton) {
    Dragging = false;
    return;
  }
  double Snapped = 0.0;
  if (!SnappedAt(Event->position().toPoint(), Snapped)) return;
  Dragging = true;
  SetPosition(Snapped);
}

void TBargraph::mouseMoveEvent(QMouseEvent* Event) {
  if (Mode == 0 || !Dragging) return;
  const QPoint At = Event->position().toPoint();
  double Snapped = 0.0;
  if (Beside(At))
    ShowPresentValue();
  else if (SnappedAt(At, Snapped))
    SetPosition(Snapped);
}

void TBargraph::mouseReleaseEvent(QMouseEvent* Event) {
  if (Mode == 0 || !Dragging) return;
  Dragging = false;
  const QPoint At = Event->position().toPoint();
  double Snapped = 0.0;
  if (Beside(At)) {
    ShowPresentValue();
    return;
  }
  if (!SnappedAt(At, Snapped)) return;
  SetPosition(Snapped);
  if (SendPosition) SendPosition(Position);
}

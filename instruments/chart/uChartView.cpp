#include "instruments/chart/uChartView.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "instruments/chart/uChartRender.h"

namespace {
constexpr int kTick = TChartView::TickLength;
constexpr int kLabelGap = 2;    // between the tick and the label, on the X axis and a left Y axis
constexpr int kMargin = 4;      // around everything
constexpr int kClickSlack = 3;  // a zoom drag smaller than this is a click
constexpr double kWheelZoom = 0.75;
// Added to a Y axis's size where another axis follows on its side, so that
// its widest label or its title stays clear of that axis's line: a leading
// minus sign there would read as a tick. It leaves two whole pixels on the
// left (a left axis's outer edge lies on its last column), three on the
// right.
constexpr int kAxisGap = 3;
// Whole pixels at least between the texts of two axes.
constexpr int kTextClear = 2;

// A view wider than the largest double (its ends finite) would put every
// place on its first pixel.
bool ValidRect(const TChartRect& R) {
  return std::isfinite(R.XMin) && std::isfinite(R.XMax) && std::isfinite(R.YMin) && std::isfinite(R.YMax) &&
         R.XMax > R.XMin && R.YMax > R.YMin && std::isfinite(R.XMax - R.XMin) && std::isfinite(R.YMax - R.YMin);
}

// The visible range in axis units, lowest first.
bool AxisRange(const TChartAxis& A, double G0, double G1, double& Lo, double& Hi) {
  Lo = A.Transform.GraphToAxis(G0);
  Hi = A.Transform.GraphToAxis(G1);
  if (Lo > Hi) std::swap(Lo, Hi);
  return std::isfinite(Lo) && std::isfinite(Hi) && Lo < Hi;
}

bool HasTitle(const TChartAxis& A) { return A.TitleVisible && !A.Title.isEmpty(); }

// From a Y axis's line to the near side of its labels. Right of the plot
// a tick ends where a label's first glyph begins: a space's width between
// them, and at least 4 px, keeps it from reading as a minus sign. Left of
// the plot labels end before their ticks.
int LabelOffset(const TChartAxis& A) {
  if (A.Left) return kTick + kLabelGap;
  const int Space = QFontMetrics(A.MarkFont).horizontalAdvance(QLatin1Char(' '));
  return kTick + 1 + std::max(Space, 4);
}

// The box of a title of Length pixels centred on Span pixels from From:
// its length is made to differ from Span by an even number, so that the
// text centred in it stands where it would centred on the whole span.
std::pair<int, int> Centred(int From, int Span, int Length) {
  Length += (Span - Length) & 1;
  return {From + (Span - Length) / 2, Length};
}

// The pixels Text's glyphs touch, drawn in Font as the painter draws it in
// Box: its line centred up and down, left (Align 0), centred (0.5) or right
// (1) with its own width and height, which the box's rounded ones may miss
// by a fraction.
QRect InkIn(const QFont& Font, const QString& Text, const QRect& Box, double Align) {
  const QFontMetricsF FM(Font);
  const double Left = Box.left() + (Box.width() - FM.horizontalAdvance(Text)) * Align;
  const double Baseline = Box.top() + (Box.height() - FM.height()) / 2 + FM.ascent();
  const QRectF Glyphs = FM.tightBoundingRect(Text);
  return Glyphs.isEmpty() ? QRect() : Glyphs.translated(Left, Baseline).toAlignedRect();
}

// Two boxes less than kTextClear whole pixels apart, across and down.
bool Near(const QRect& A, const QRect& B) {
  return A.left() <= B.right() + kTextClear && B.left() <= A.right() + kTextClear &&
         A.top() <= B.bottom() + kTextClear && B.top() <= A.bottom() + kTextClear;
}
}  // namespace

TChartView::TChartView(QWidget* Parent) : QWidget(Parent) {}

void TChartView::SetFullExtent(const TChartRect& R) {
  FFull = R;
  update();
}

void TChartView::SetViewExtent(const TChartRect& R) { SetView(R, true); }

void TChartView::ZoomFull() { SetView(FFull, false); }

void TChartView::SetView(const TChartRect& R, bool Zoomed) {
  if (Zoomed && !ValidRect(R)) return;
  const bool Changed = Zoomed != FZoomed || (Zoomed && !(R == FView));
  FView = R;
  FZoomed = Zoomed;
  update();
  if (!Changed) return;
  if (OnViewChanged) OnViewChanged();
  emit ViewChanged();
}

QRect TChartView::PlotRect() {
  Layout();
  return FPlot;
}

QPointF TChartView::ToGraph(QPointF P) const {
  const TChartRect V = ViewExtent();
  const double W = std::max(1, FPlot.width() - 1), H = std::max(1, FPlot.height() - 1);
  return QPointF(V.XMin + (P.x() - FPlot.left()) / W * (V.XMax - V.XMin),
                 V.YMin + (FPlot.bottom() - P.y()) / H * (V.YMax - V.YMin));
}

void TChartView::AxisMarks(const TChartAxis& A, std::vector<TChartMark>& Marks) const {
  Marks.clear();
  const TChartRect V = ViewExtent();
  const bool X = &A == &FModel.XAxis;
  double Lo, Hi;
  if (ValidRect(V) && A.Visible && A.MarkSource && AxisRange(A, X ? V.XMin : V.YMin, X ? V.XMax : V.YMax, Lo, Hi))
    A.MarkSource->GetMarks(Lo, Hi, A.MarkFormat, Marks);
}

const TChartView::TAxisMarks& TChartView::AxisLayout(const TChartAxis& A) const {
  for (int i = 0; i < kChartYAxes; ++i)
    if (&A == &FModel.YAxes[i]) return FYMarks[i];
  return FXMarks;
}

void TChartView::Layout() {
  const TChartAxis& X = FModel.XAxis;
  AxisMarks(X, FXMarks.Marks);
  const QFontMetrics XFM(X.MarkFont);
  FXMarks.Size = 0;
  int XHalfLabel = 0;
  if (X.Visible) {
    FXMarks.Size = kTick + kLabelGap + XFM.height();
    if (HasTitle(X)) FXMarks.Size += X.TitleDistance + QFontMetrics(X.TitleFont).height();
    for (const TChartMark& M : FXMarks.Marks)
      XHalfLabel = std::max(XHalfLabel, XFM.horizontalAdvance(QString::fromStdString(M.Text)) / 2);
  }
  std::array<int, kChartYAxes> Widest{};
  int Outer[2] = {-1, -1};  // the outermost visible Y axis so far: right, left
  int TopHalf = 0;
  for (int i = 0; i < kChartYAxes; ++i) {
    const TChartAxis& A = FModel.YAxes[i];
    TAxisMarks& AM = FYMarks[i];
    AxisMarks(A, AM.Marks);
    AM.Size = 0;
    if (!A.Visible) continue;
    const QFontMetrics FM(A.MarkFont);
    for (const TChartMark& M : AM.Marks)
      Widest[i] = std::max(Widest[i], FM.horizontalAdvance(QString::fromStdString(M.Text)));
    AM.Size = LabelOffset(A) + Widest[i];
    if (HasTitle(A)) AM.Size += A.TitleDistance + QFontMetrics(A.TitleFont).height();
    TopHalf = std::max(TopHalf, FM.height() / 2);
    int& Before = Outer[A.Left];
    if (Before >= 0) FYMarks[Before].Size += kAxisGap;
    Before = i;
  }
  int LeftSum = 0, RightSum = 0;
  for (int i = 0; i < kChartYAxes; ++i) (FModel.YAxes[i].Left ? LeftSum : RightSum) += FYMarks[i].Size;
  const bool AnyRight = Outer[0] >= 0;
  const int Left = kMargin + std::max(LeftSum, XHalfLabel);
  const int Right = width() - 1 - kMargin - (AnyRight ? std::max(RightSum, XHalfLabel) : XHalfLabel);
  const int Top = kMargin + TopHalf;
  const int Bottom = height() - 1 - kMargin - FXMarks.Size;
  // Where the X axis's texts would meet a Y axis's at a corner, they go
  // down and the plot gives way: each step clears what the last layout
  // showed, and the plot's height bounds the steps.
  FXDrop = 0;
  for (;;) {
    FPlot = QRect(QPoint(Left, Top), QPoint(std::max(Left, Right), std::max(Top, Bottom - FXDrop)));
    PlaceAxes(Widest);
    const int More = CornerDrop(), Room = Bottom - FXDrop - Top;
    if (More <= 0 || Room <= 0) break;
    FXDrop += std::min(More, Room);
  }
  FXMarks.Size += FXDrop;
}

void TChartView::PlaceAxes(const std::array<int, kChartYAxes>& Widest) {
  FXMarks.Line = FPlot.bottom();
  PlaceAxis(FModel.XAxis, FXMarks, 0);
  int LeftAt = FPlot.left(), RightAt = FPlot.right();
  for (int i = 0; i < kChartYAxes; ++i) {
    const TChartAxis& A = FModel.YAxes[i];
    TAxisMarks& AM = FYMarks[i];
    int& At = A.Left ? LeftAt : RightAt;
    AM.Line = At;
    if (A.Visible) At += A.Left ? -AM.Size : AM.Size;
    PlaceAxis(A, AM, Widest[i]);
  }
}

int TChartView::CornerDrop() const {
  std::vector<QRect> XTexts;
  for (const TAxisLabel& L : FXMarks.Labels)
    if (!L.Ink.isEmpty()) XTexts.push_back(L.Ink);
  if (!FXMarks.TitleInk.isEmpty()) XTexts.push_back(FXMarks.TitleInk);
  if (XTexts.empty()) return 0;
  int XTop = XTexts.front().top();
  for (const QRect& B : XTexts) XTop = std::min(XTop, B.top());
  int More = 0;
  const auto Clear = [&](const QRect& C) {
    // Only the texts near the plot's bottom can reach the X axis's.
    if (C.isEmpty() || C.bottom() + kTextClear < XTop) return;
    for (const QRect& B : XTexts)
      if (Near(B, C)) More = std::max(More, C.bottom() + kTextClear + 1 - B.top());
  };
  for (int i = 0; i < kChartYAxes; ++i) {
    if (!FModel.YAxes[i].Visible) continue;
    for (const TAxisLabel& L : FYMarks[i].Labels) Clear(L.Ink);
    Clear(FYMarks[i].TitleInk);
  }
  return More;
}

namespace {
// Two label boxes too close for both to be read: side by side (the X axis)
// less than Slack pixels apart, one above the other (a Y axis) on a row in
// common.
bool Clash(const QRect& A, const QRect& B, bool SideBySide, int Slack) {
  return SideBySide ? A.left() <= B.right() + Slack && B.left() <= A.right() + Slack
                    : A.top() <= B.bottom() && B.top() <= A.bottom();
}
}  // namespace

void TChartView::PlaceAxis(const TChartAxis& A, TAxisMarks& AM, int Widest) {
  AM.Ticks.clear();
  AM.Labels.clear();
  AM.Title = AM.TitleInk = QRect();
  if (!A.Visible) return;
  const bool IsX = &A == &FModel.XAxis;
  const TChartRect V = ViewExtent();
  const TChartMapping M{V, FPlot};
  const int From = IsX ? FPlot.left() : FPlot.top(), To = IsX ? FPlot.right() : FPlot.bottom();
  const QFontMetrics FM(A.MarkFont);
  // The near side of the labels: below the X axis's line (and as far
  // further down as its texts must clear the Y axes'), beside a Y axis's.
  const int Offset = IsX ? kTick + kLabelGap + FXDrop : LabelOffset(A);
  std::vector<TAxisLabel> Wanted;  // every visible mark's label
  for (size_t I = 0; I < AM.Marks.size() && ValidRect(V); ++I) {
    const TChartMark& Mk = AM.Marks[I];
    const double G = A.Transform.AxisToGraph(Mk.Value);
    const double Px = IsX ? M.XToPixel(G) : M.YToPixel(G);
    if (!std::isfinite(Px) || Px < From - 0.5 || Px > To + 0.5) continue;
    const int At = static_cast<int>(std::lround(Px));
    AM.Ticks.push_back({At, I});
    if (Mk.Text.empty()) continue;
    const QString T = QString::fromStdString(Mk.Text);
    const int W = FM.horizontalAdvance(T);
    if (IsX)
      Wanted.push_back({QRect(At - W / 2, AM.Line + Offset, W, FM.height()), T, I, QRect()});
    else
      Wanted.push_back({QRect(A.Left ? AM.Line - Offset - W : AM.Line + Offset, At - FM.height() / 2, W, FM.height()),
                        T, I, QRect()});
  }
  // The ends of the axis always read; a label between them shows where it
  // keeps clear of those shown before it and of the last. Where the two
  // ends clash, the first wins. On the X axis two labels with less than a
  // space between them read as one number.
  const int Slack = IsX ? FM.horizontalAdvance(QLatin1Char(' ')) : 0;
  const auto Clear = [&](const QRect& Box) {
    return std::none_of(AM.Labels.begin(), AM.Labels.end(),
                        [&](const TAxisLabel& L) { return Clash(Box, L.Box, IsX, Slack); });
  };
  if (!A.HideOverlappingMarks || Wanted.size() < 2) {
    AM.Labels = std::move(Wanted);
  } else {
    const TAxisLabel& Last = Wanted.back();
    AM.Labels.push_back(Wanted.front());
    const bool LastShows = Clear(Last.Box);
    for (size_t I = 1; I + 1 < Wanted.size(); ++I)
      if (Clear(Wanted[I].Box) && !(LastShows && Clash(Wanted[I].Box, Last.Box, IsX, Slack)))
        AM.Labels.push_back(Wanted[I]);
    if (LastShows) AM.Labels.push_back(Last);
  }
  const double Align = IsX ? 0.5 : A.Left ? 1 : 0;
  for (TAxisLabel& L : AM.Labels) L.Ink = InkIn(A.MarkFont, L.Text, L.Box, Align);
  if (!HasTitle(A)) return;
  const QFontMetrics TFM(A.TitleFont);
  const int TitleHeight = TFM.height(), Length = TFM.horizontalAdvance(A.Title);
  if (IsX) {
    const auto [Left, Width] = Centred(FPlot.left(), FPlot.width(), Length);
    AM.Title = QRect(Left, AM.Line + Offset + FM.height() + A.TitleDistance, Width, TitleHeight);
    AM.TitleInk = InkIn(A.TitleFont, A.Title, TitleLine(AM, true), 0.5);
  } else {
    // Turned, the text stands a row above the span it is centred on.
    const int Off = Offset + Widest + A.TitleDistance;
    const auto [Top, Height] = Centred(FPlot.top(), FPlot.height(), Length);
    AM.Title = QRect(A.Left ? AM.Line - Off - TitleHeight : AM.Line + Off, Top - 1, TitleHeight, Height);
    // Along the text upwards from the plot's bottom row, across it rightwards.
    const QRect Along = InkIn(A.TitleFont, A.Title, TitleLine(AM, false), 0.5);
    if (!Along.isEmpty())
      AM.TitleInk = QRect(QPoint(AM.Title.left() + Along.top(), FPlot.bottom() - 1 - Along.right()),
                          QPoint(AM.Title.left() + Along.bottom(), FPlot.bottom() - 1 - Along.left()));
  }
}

QRect TChartView::TitleLine(const TAxisMarks& AM, bool IsX) const {
  return IsX ? QRect(FPlot.left(), AM.Title.top(), FPlot.width(), AM.Title.height())
             : QRect(0, 0, FPlot.height(), AM.Title.width());
}

void TChartView::paintEvent(QPaintEvent*) {
  Layout();
  QPainter P(this);
  P.fillRect(rect(), FModel.Color);
  P.fillRect(FPlot, FModel.BackColor);
  const TChartRect V = ViewExtent();
  if (ValidRect(V) && FPlot.width() > 1 && FPlot.height() > 1) {
    P.save();
    P.setClipRect(FPlot);
    // Grid lines first, below the curves.
    const TChartAxis& X = FModel.XAxis;
    if (X.Visible && X.GridVisible) {
      P.setPen(QPen(X.GridColor, 0));
      for (const TAxisTick& T : FXMarks.Ticks) P.drawLine(T.At, FPlot.top(), T.At, FPlot.bottom());
    }
    for (int i = 0; i < kChartYAxes; ++i) {
      const TChartAxis& A = FModel.YAxes[i];
      if (!A.Visible || !A.GridVisible) continue;
      P.setPen(QPen(A.GridColor, 0));
      for (const TAxisTick& T : FYMarks[i].Ticks) P.drawLine(FPlot.left(), T.At, FPlot.right(), T.At);
    }
    P.restore();
    // The curves go into a transparent layer over the plot, drawn by our own
    // pixel loops, then onto the widget in one step.
    bool Any = false;
    for (size_t i = 0; i < FModel.SeriesCount(); ++i)
      Any = Any || (FModel.Series(i).Active && FModel.Series(i).Count() > 0);
    const TChartMapping LM{V, QRect(QPoint(0, 0), FPlot.size())};
    if (!Any || (FReduce && FCurves.Paint(P, FPlot.topLeft(), FModel, LM))) {
      FLayer = QImage();
    } else {
      if (FLayer.size() != FPlot.size()) FLayer = QImage(FPlot.size(), QImage::Format_ARGB32_Premultiplied);
      FLayer.fill(Qt::transparent);
      for (size_t i = 0; i < FModel.SeriesCount(); ++i)
        DrawChartSeries(FLayer, FModel.Series(i), FModel.XAxis, FModel.AxisOf(FModel.Series(i)), LM, FReduce);
      P.drawImage(FPlot.topLeft(), FLayer);
    }
  }
  P.setPen(QPen(Qt::black, 0));
  P.setBrush(Qt::NoBrush);
  P.drawRect(QRect(FPlot.topLeft(), FPlot.size() - QSize(1, 1)));
  PaintXAxis(P);
  for (int i = 0; i < kChartYAxes; ++i)
    if (FModel.YAxes[i].Visible) PaintYAxis(P, i);
  if (FDrag == TDrag::Zoom) {
    P.setPen(QPen(Qt::black, 2));
    P.setBrush(Qt::NoBrush);
    P.drawRect(QRect(FDragStart, FDragNow).normalized());
  }
}

void TChartView::PaintXAxis(QPainter& P) {
  const TChartAxis& A = FModel.XAxis;
  if (!A.Visible) return;
  const TAxisMarks& AM = FXMarks;
  P.setPen(QPen(A.AxisColor, 0));
  P.drawLine(FPlot.left(), AM.Line, FPlot.right(), AM.Line);
  for (const TAxisTick& T : AM.Ticks) P.drawLine(T.At, AM.Line, T.At, AM.Line + kTick);
  P.setFont(A.MarkFont);
  P.setPen(A.MarkColor);
  for (const TAxisLabel& L : AM.Labels) P.drawText(L.Box, Qt::AlignCenter, L.Text);
  if (AM.Title.isNull()) return;
  P.setFont(A.TitleFont);
  P.setPen(A.TitleColor);
  P.drawText(TitleLine(AM, true), Qt::AlignCenter | Qt::TextDontClip, A.Title);
}

// The axis grows away from the plot.
void TChartView::PaintYAxis(QPainter& P, int Index) {
  const TChartAxis& A = FModel.YAxes[Index];
  const TAxisMarks& AM = FYMarks[Index];
  const int Dir = A.Left ? -1 : 1;
  P.setPen(QPen(A.AxisColor, 0));
  P.drawLine(AM.Line, FPlot.top(), AM.Line, FPlot.bottom());
  for (const TAxisTick& T : AM.Ticks) P.drawLine(AM.Line, T.At, AM.Line + Dir * kTick, T.At);
  P.setFont(A.MarkFont);
  P.setPen(A.MarkColor);
  for (const TAxisLabel& L : AM.Labels)
    P.drawText(L.Box, A.Left ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter), L.Text);
  if (AM.Title.isNull()) return;
  P.save();
  P.setFont(A.TitleFont);
  P.setPen(A.TitleColor);
  P.translate(AM.Title.left(), FPlot.bottom());
  P.rotate(-90);
  P.drawText(TitleLine(AM, false), Qt::AlignCenter | Qt::TextDontClip, A.Title);
  P.restore();
}

void TChartView::mousePressEvent(QMouseEvent* E) {
  Layout();
  if (E->button() == Qt::LeftButton) {
    FDrag = TDrag::Zoom;
  } else if (E->button() == Qt::RightButton) {
    FDrag = (E->modifiers() & Qt::ControlModifier) ? TDrag::PanX : TDrag::Pan;
    FDragView = ViewExtent();
  } else {
    return;
  }
  FDragStart = FDragNow = E->position().toPoint();
  E->accept();
}

void TChartView::mouseMoveEvent(QMouseEvent* E) {
  if (FDrag == TDrag::None) return;
  FDragNow = E->position().toPoint();
  if (FDrag == TDrag::Zoom) {
    update();
    return;
  }
  const double W = std::max(1, FPlot.width() - 1), H = std::max(1, FPlot.height() - 1);
  const double DX = (FDragNow.x() - FDragStart.x()) / W * (FDragView.XMax - FDragView.XMin);
  const double DY = FDrag == TDrag::PanX ? 0 : (FDragNow.y() - FDragStart.y()) / H * (FDragView.YMax - FDragView.YMin);
  if (DX == 0 && DY == 0 && !FZoomed) return;
  // The picture follows the mouse: the view moves the other way.
  SetView({FDragView.XMin - DX, FDragView.XMax - DX, FDragView.YMin + DY, FDragView.YMax + DY}, true);
}

void TChartView::mouseReleaseEvent(QMouseEvent* E) {
  if (FDrag == TDrag::None) return;
  const TDrag Was = FDrag;
  FDrag = TDrag::None;
  FDragNow = E->position().toPoint();
  if (Was != TDrag::Zoom) return;
  const int W = std::abs(FDragNow.x() - FDragStart.x()), H = std::abs(FDragNow.y() - FDragStart.y());
  if (W < kClickSlack && H < kClickSlack) {
    ZoomFull();
  } else if (W >= kClickSlack && H >= kClickSlack) {
    const QPointF A = ToGraph(FDragStart), B = ToGraph(FDragNow);
    SetView({std::min(A.x(), B.x()), std::max(A.x(), B.x()), std::min(A.y(), B.y()), std::max(A.y(), B.y())}, true);
  }
  update();
}

void TChartView::wheelEvent(QWheelEvent* E) {
  if (!(E->modifiers() & Qt::ControlModifier) || E->angleDelta().y() == 0) {
    E->ignore();
    return;
  }
  Layout();
  const double Steps = E->angleDelta().y() / 120.0;
  const double F = std::pow(kWheelZoom, Steps);  // wheel forward zooms in
  const QPointF C = ToGraph(E->position());
  const TChartRect V = ViewExtent();
  SetView({C.x() - (C.x() - V.XMin) * F, C.x() + (V.XMax - C.x()) * F, C.y() - (C.y() - V.YMin) * F,
           C.y() + (V.YMax - C.y()) * F},
          true);
  E->accept();
}

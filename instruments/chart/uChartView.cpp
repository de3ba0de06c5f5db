#include "instruments/chart/uChartView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>

#include "instruments/chart/uChartRender.h"

namespace {
constexpr int kTick = 4;        // tick length outside the plot
constexpr int kLabelGap = 2;    // between tick and label
constexpr int kMargin = 4;      // around everything
constexpr int kClickSlack = 3;  // a zoom drag smaller than this is a click
constexpr double kWheelZoom = 0.75;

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
  int LeftSum = 0, RightSum = 0, TopHalf = 0;
  bool AnyRight = false;
  for (int i = 0; i < kChartYAxes; ++i) {
    const TChartAxis& A = FModel.YAxes[i];
    TAxisMarks& AM = FYMarks[i];
    AxisMarks(A, AM.Marks);
    AM.Size = 0;
    if (!A.Visible) continue;
    const QFontMetrics FM(A.MarkFont);
    int Widest = 0;
    for (const TChartMark& M : AM.Marks)
      Widest = std::max(Widest, FM.horizontalAdvance(QString::fromStdString(M.Text)));
    AM.Size = kTick + kLabelGap + Widest;
    if (HasTitle(A)) AM.Size += A.TitleDistance + QFontMetrics(A.TitleFont).height();
    TopHalf = std::max(TopHalf, FM.height() / 2);
    if (A.Left) {
      LeftSum += AM.Size;
    } else {
      RightSum += AM.Size;
      AnyRight = true;
    }
  }
  const int Left = kMargin + std::max(LeftSum, XHalfLabel);
  const int Right = width() - 1 - kMargin - (AnyRight ? std::max(RightSum, XHalfLabel) : XHalfLabel);
  const int Top = kMargin + TopHalf;
  const int Bottom = height() - 1 - kMargin - FXMarks.Size;
  FPlot = QRect(QPoint(Left, Top), QPoint(std::max(Left, Right), std::max(Top, Bottom)));
}

void TChartView::paintEvent(QPaintEvent*) {
  Layout();
  QPainter P(this);
  P.fillRect(rect(), FModel.Color);
  P.fillRect(FPlot, FModel.BackColor);
  const TChartRect V = ViewExtent();
  if (ValidRect(V) && FPlot.width() > 1 && FPlot.height() > 1) {
    const TChartMapping M{V, FPlot};
    P.save();
    P.setClipRect(FPlot);
    // Grid lines first, below the curves.
    const TChartAxis& X = FModel.XAxis;
    if (X.Visible && X.GridVisible) {
      P.setPen(QPen(X.GridColor, 0));
      for (const TChartMark& Mk : FXMarks.Marks) {
        const double Px = M.XToPixel(X.Transform.AxisToGraph(Mk.Value));
        if (!std::isfinite(Px) || Px < FPlot.left() - 0.5 || Px > FPlot.right() + 0.5) continue;
        const int Xi = static_cast<int>(std::lround(Px));
        P.drawLine(Xi, FPlot.top(), Xi, FPlot.bottom());
      }
    }
    for (int i = 0; i < kChartYAxes; ++i) {
      const TChartAxis& A = FModel.YAxes[i];
      if (!A.Visible || !A.GridVisible) continue;
      P.setPen(QPen(A.GridColor, 0));
      for (const TChartMark& Mk : FYMarks[i].Marks) {
        const double Py = M.YToPixel(A.Transform.AxisToGraph(Mk.Value));
        if (!std::isfinite(Py) || Py < FPlot.top() - 0.5 || Py > FPlot.bottom() + 0.5) continue;
        const int Yi = static_cast<int>(std::lround(Py));
        P.drawLine(FPlot.left(), Yi, FPlot.right(), Yi);
      }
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
  int LeftAt = FPlot.left(), RightAt = FPlot.right();
  for (int i = 0; i < kChartYAxes; ++i) {
    const TChartAxis& A = FModel.YAxes[i];
    if (!A.Visible) continue;
    if (A.Left) {
      PaintYAxis(P, i, LeftAt);
      LeftAt -= FYMarks[i].Size;
    } else {
      PaintYAxis(P, i, RightAt);
      RightAt += FYMarks[i].Size;
    }
  }
  if (FDrag == TDrag::Zoom) {
    P.setPen(QPen(Qt::black, 2));
    P.setBrush(Qt::NoBrush);
    P.drawRect(QRect(FDragStart, FDragNow).normalized());
  }
}

void TChartView::PaintXAxis(QPainter& P) {
  const TChartAxis& A = FModel.XAxis;
  if (!A.Visible) return;
  const TChartRect V = ViewExtent();
  const TChartMapping M{V, FPlot};
  const int Y = FPlot.bottom();
  P.setPen(QPen(A.AxisColor, 0));
  P.drawLine(FPlot.left(), Y, FPlot.right(), Y);
  P.setFont(A.MarkFont);
  const QFontMetrics FM(A.MarkFont);
  // Two labels side by side with less than a space between read as one number.
  const int Space = FM.horizontalAdvance(QLatin1Char(' '));
  int LastRight = INT_MIN;
  for (const TChartMark& Mk : FXMarks.Marks) {
    const double Px = ValidRect(V) ? M.XToPixel(A.Transform.AxisToGraph(Mk.Value)) : NAN;
    if (!std::isfinite(Px) || Px < FPlot.left() - 0.5 || Px > FPlot.right() + 0.5) continue;
    const int Xi = static_cast<int>(std::lround(Px));
    P.setPen(QPen(A.AxisColor, 0));
    P.drawLine(Xi, Y, Xi, Y + kTick);
    if (Mk.Text.empty()) continue;
    const QString T = QString::fromStdString(Mk.Text);
    const int W = FM.horizontalAdvance(T);
    const QRect R(Xi - W / 2, Y + kTick + kLabelGap, W, FM.height());
    if (A.HideOverlappingMarks && R.left() <= LastRight + Space) continue;
    LastRight = R.right();
    P.setPen(A.MarkColor);
    P.drawText(R, Qt::AlignCenter, T);
  }
  if (HasTitle(A)) {
    const QFontMetrics TFM(A.TitleFont);
    P.setFont(A.TitleFont);
    P.setPen(A.TitleColor);
    const int Top = Y + kTick + kLabelGap + FM.height() + A.TitleDistance;
    P.drawText(QRect(FPlot.left(), Top, FPlot.width(), TFM.height()), Qt::AlignCenter, A.Title);
  }
}

// At is the x of the axis line; the axis grows away from the plot.
void TChartView::PaintYAxis(QPainter& P, int Index, int At) {
  const TChartAxis& A = FModel.YAxes[Index];
  const TChartRect V = ViewExtent();
  const TChartMapping M{V, FPlot};
  const int Dir = A.Left ? -1 : 1;
  P.setPen(QPen(A.AxisColor, 0));
  P.drawLine(At, FPlot.top(), At, FPlot.bottom());
  P.setFont(A.MarkFont);
  const QFontMetrics FM(A.MarkFont);
  int Widest = 0;
  for (const TChartMark& Mk : FYMarks[Index].Marks)
    Widest = std::max(Widest, FM.horizontalAdvance(QString::fromStdString(Mk.Text)));
  std::vector<std::pair<int, const TChartMark*>> Shown;
  for (const TChartMark& Mk : FYMarks[Index].Marks) {
    const double Py = ValidRect(V) ? M.YToPixel(A.Transform.AxisToGraph(Mk.Value)) : NAN;
    if (!std::isfinite(Py) || Py < FPlot.top() - 0.5 || Py > FPlot.bottom() + 0.5) continue;
    Shown.push_back({static_cast<int>(std::lround(Py)), &Mk});
  }
  std::sort(Shown.begin(), Shown.end(), [](const auto& L, const auto& R) { return L.first > R.first; });
  int LastTop = INT_MAX;
  for (const auto& [Yi, Mk] : Shown) {
    P.setPen(QPen(A.AxisColor, 0));
    P.drawLine(At, Yi, At + Dir * kTick, Yi);
    if (Mk->Text.empty()) continue;
    const QString T = QString::fromStdString(Mk->Text);
    const int W = FM.horizontalAdvance(T);
    const int X = A.Left ? At - kTick - kLabelGap - W : At + kTick + kLabelGap;
    const QRect R(X, Yi - FM.height() / 2, W, FM.height());
    if (A.HideOverlappingMarks && R.bottom() >= LastTop) continue;
    LastTop = R.top();
    P.setPen(A.MarkColor);
    P.drawText(R, A.Left ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter), T);
  }
  if (HasTitle(A)) {
    const QFontMetrics TFM(A.TitleFont);
    const int Off = kTick + kLabelGap + Widest + A.TitleDistance;
    // The band of the title, across the plot height, turned by 90 degrees.
    const int BandX = A.Left ? At - Off - TFM.height() : At + Off;
    P.save();
    P.setFont(A.TitleFont);
    P.setPen(A.TitleColor);
    P.translate(BandX, FPlot.bottom());
    P.rotate(-90);
    P.drawText(QRect(0, 0, FPlot.height(), TFM.height()), Qt::AlignCenter, A.Title);
    P.restore();
  }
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

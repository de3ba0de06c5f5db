#include "instruments/chart/uChartView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

TChartView::TChartView(QWidget* Parent) : QWidget(Parent) {}

void TChartView::SetFullExtent(const TChartRect& R) {
  FFull = R;
  update();
}

void TChartView::SetViewExtent(const TChartRect& R) { SetView(R, true); }

void TChartView::ZoomFull() { SetView(FFull, false); }

void TChartView::SetView(const TChartRect& R, bool Zoomed) {
  FView = R;
  FZoomed = Zoomed;
  update();
  if (OnViewChanged) OnViewChanged();
  emit ViewChanged();
}

QRect TChartView::PlotRect() { return FPlot; }

QPointF TChartView::ToGraph(QPointF P) const {
  const TChartRect V = ViewExtent();
  const double W = FPlot.width() > 0 ? FPlot.width() : 1, H = FPlot.height() > 0 ? FPlot.height() : 1;
  return QPointF(V.XMin + (P.x() - FPlot.left()) / W * (V.XMax - V.XMin),
                 V.YMax - (P.y() - FPlot.top()) / H * (V.YMax - V.YMin));
}

void TChartView::paintEvent(QPaintEvent*) {
  QPainter P(this);
  P.fillRect(rect(), FModel.Color);
}

void TChartView::mousePressEvent(QMouseEvent*) {}
void TChartView::mouseMoveEvent(QMouseEvent*) {}
void TChartView::mouseReleaseEvent(QMouseEvent*) {}
void TChartView::wheelEvent(QWheelEvent*) {}

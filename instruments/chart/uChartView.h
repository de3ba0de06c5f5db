#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "instruments/chart/uChartModel.h"
#include "instruments/chart/uChartRender.h"

// The chart widget: paints the model in paintEvent only (so grab() shows it)
// and carries the mouse tools:
//   left drag        zoom to the rectangle (2 px frame); a plain click
//                    restores the full view
//   Ctrl + wheel     zoom in/out by 0.75 per step around the cursor
//   right drag       pan; with Ctrl held, horizontally only
// Any of these leaves the view zoomed until the full view is restored; moves
// of the full extent by the program keep a zoomed view where it is.
// Model changes are not watched: call update() after changing the model.
class QPainter;

class TChartView : public QWidget {
  Q_OBJECT

 public:
  explicit TChartView(QWidget* Parent = nullptr);

  TChartModel& Model() { return FModel; }
  const TChartModel& Model() const { return FModel; }

  // The program's extent in plot units ("full view"). While not zoomed the
  // view follows it; while zoomed only ZoomFull() brings it back.
  TChartRect FullExtent() const { return FFull; }
  void SetFullExtent(const TChartRect& R);
  // What is visible now, in plot units.
  TChartRect ViewExtent() const { return FZoomed ? FView : FFull; }
  // Shows R and counts as zoomed (as the mouse tools do).
  void SetViewExtent(const TChartRect& R);
  void ZoomFull();
  bool IsZoomed() const { return FZoomed; }

  // Called after the zoom state or the visible extent changed through the
  // mouse tools, SetViewExtent or ZoomFull (also emitted as ViewChanged).
  std::function<void()> OnViewChanged;

  // The plot area in widget pixels; lays the chart out anew.
  QRect PlotRect();

  // Where an axis stands as the painter draws it, as of the last layout
  // (PlotRect or a paint): its marks, its line, a tick for every mark in
  // the view and the labels drawn, those the overlap rule hides left out.
  struct TAxisTick {
    int At;       // x on the X axis, y on a Y axis
    size_t Mark;  // index into Marks
  };
  struct TAxisLabel {
    QRect Box;
    QString Text;
    size_t Mark;
  };
  struct TAxisMarks {
    std::vector<TChartMark> Marks;
    // Width (Y) or height (X) the axis takes beside the plot, with the gap
    // to the next axis's line where another follows on its side.
    int Size = 0;
    int Line = 0;  // y of the X axis's line, x of a Y axis's
    std::vector<TAxisTick> Ticks;
    std::vector<TAxisLabel> Labels;  // in mark order
    QRect Title;  // the title's box (a Y axis's text runs up it, turned by 90 degrees); null without a title
  };
  // The layout of the model's axis A (a Y axis or else the X axis).
  const TAxisMarks& AxisLayout(const TChartAxis& A) const;

  // The marks axis A of the model shows in the current view, as the painter
  // asks its mark source for them; Marks stays empty for a hidden axis or an
  // empty view.
  void AxisMarks(const TChartAxis& A, std::vector<TChartMark>& Marks) const;

  // Off draws every stored point as it is, afresh at every paint (the plain
  // way, for tests comparing the pictures); on, the curves are reduced to
  // the plot's pixels and kept until they change.
  void SetReduction(bool On) { FReduce = On; }

 signals:
  void ViewChanged();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;

 private:
  enum class TDrag { None, Zoom, Pan, PanX };
  void SetView(const TChartRect& R, bool Zoomed);
  void Layout();  // marks of every axis, the plot rectangle, then each axis's ticks and labels
  // Ticks, labels and title of A, its line and size set; Widest: its widest label.
  void PlaceAxis(const TChartAxis& A, TAxisMarks& AM, int Widest);
  void PaintXAxis(QPainter& P);
  void PaintYAxis(QPainter& P, int Index);
  QPointF ToGraph(QPointF P) const;  // widget pixel -> plot units (current view)

  TChartModel FModel;
  TChartRect FFull;
  TChartRect FView;
  bool FZoomed = false;
  bool FReduce = true;
  QRect FPlot;    // plot rectangle of the last layout
  QImage FLayer;  // the curves over the plot, drawn series by series (not kept otherwise)
  TChartCurveCache FCurves;
  TAxisMarks FXMarks;
  std::array<TAxisMarks, kChartYAxes> FYMarks;
  TDrag FDrag = TDrag::None;
  QPoint FDragStart, FDragNow;
  TChartRect FDragView;  // view when a pan began
};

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

  // How far a tick stands out of the plot.
  static constexpr int TickLength = 4;

  // Where an axis stands as the painter draws it, as of the last layout
  // (PlotRect or a paint): its marks, its line, a tick for every mark in
  // the view and the labels drawn, those the overlap rule hides left out.
  struct TAxisTick {
    int At;       // x on the X axis, y on a Y axis
    size_t Mark;  // index into Marks
  };
  struct TAxisLabel {
    QRect Box;  // as wide as the text's advance, as high as its font
    QString Text;
    size_t Mark;
    QRect Ink;  // where the text's glyphs draw within and about the box
  };
  struct TAxisMarks {
    std::vector<TChartMark> Marks;
    // Width (Y) or height (X) the axis takes beside the plot, with the gap
    // to the next axis's line where another follows on its side.
    int Size = 0;
    int Line = 0;  // y of the X axis's line, x of a Y axis's
    std::vector<TAxisTick> Ticks;
    std::vector<TAxisLabel> Labels;  // in mark order
    // The title's box, as long as its text's advance and centred on the
    // plot (a Y axis's text runs up it, turned by 90 degrees); null without
    // a title. Glyphs that reach past it are drawn whole.
    QRect Title;
    QRect TitleInk;  // where its glyphs draw, within and about the box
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
  // Every axis's line, ticks, labels and title on the plot of the moment;
  // Widest: each Y axis's widest label.
  void PlaceAxes(const std::array<int, kChartYAxes>& Widest);
  // Ticks, labels and title of A, its line and size set; Widest: its widest label.
  void PlaceAxis(const TChartAxis& A, TAxisMarks& AM, int Widest);
  // The box the painter centres a title's text in, drawing it unclipped so
  // that glyphs reaching past its advance stay whole: the plot's whole
  // length, where each glyph falls on the pixel it always has (centred in
  // a box as long as the text, some fall a pixel apart). A Y axis's box
  // lies in the painter turned by -90 degrees about the title's outer
  // column on the plot's bottom row.
  QRect TitleLine(const TAxisMarks& AM, bool IsX) const;
  // How much further down the X axis's labels and title must go for their
  // ink to keep clear of every Y axis's texts' ink (0 where it does).
  int CornerDrop() const;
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
  int FXDrop = 0;  // the X axis's texts moved down by this, clear of the Y axes' at the corners
  std::array<TAxisMarks, kChartYAxes> FYMarks;
  TDrag FDrag = TDrag::None;
  QPoint FDragStart, FDragNow;
  TChartRect FDragView;  // view when a pan began
};

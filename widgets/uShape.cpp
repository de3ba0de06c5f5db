/*
 * Fills the whole widget with the brush colour and draws the outline over it. Each setter repaints
 * only when its value really changes.
 */
#include "widgets/uShape.h"

#include <QPainter>

#include "widgets/uDrawHelpers.h"

TShape::TShape(QWidget* Parent) : QWidget(Parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void TShape::SetBrushColor(TColor Color) {
  if (Color == FBrushColor) return;
  FBrushColor = Color;
  update();
}

void TShape::SetPenColor(TColor Color) {
  if (Color == FPenColor) return;
  FPenColor = Color;
  update();
}

void TShape::SetPenWidth(int Width) {
  if (Width == FPenWidth) return;
  FPenWidth = Width;
  update();
}

void TShape::SetPenVisible(bool Visible) {
  if (Visible == FPenVisible) return;
  FPenVisible = Visible;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter P(this);
  const QRect R = rect();
  P.fillRect(R, TColorToQColor(FBrushColor));
  if (!FPenVisible || FPenWidth < 1) return;
  // The outline lies wholly inside the control, its corners mitred.
  const int W = FPenWidth;
  QPen Pen(TColorToQColor(FPenColor, QPalette::WindowText));
  Pen.setWidth(W);
  Pen.setJoinStyle(Qt::MiterJoin);
  P.setPen(Pen);
  P.setBrush(Qt::NoBrush);
  const double Half = W / 2.0;
  // The pen straddles the path, so the path moves in by half its width. In a 100x50 control with
  // width 3 it starts at 1.5 and measures 97x47, and the stroke covers 0 to 3 and 97 to 100
  // across.
  P.drawRect(QRectF(R.left() + Half, R.top() + Half, R.width() - W, R.height() - W));
}

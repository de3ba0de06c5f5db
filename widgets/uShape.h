#pragma once
#include <QWidget>

#include "core/uTColor.h"

// A filled rectangle with an optional outline, the way the instruments draw
// their status frame and the send flash draws its bar. It paints only and
// lets the mouse through to what lies below.
class TShape : public QWidget {
  Q_OBJECT

 public:
  explicit TShape(QWidget* Parent);

  TColor BrushColor() const { return FBrushColor; }
  void SetBrushColor(TColor Color);
  TColor PenColor() const { return FPenColor; }
  void SetPenColor(TColor Color);
  int PenWidth() const { return FPenWidth; }
  // Any value is kept; a width below 1 draws no outline.
  void SetPenWidth(int Width);
  bool PenVisible() const { return FPenVisible; }
  void SetPenVisible(bool Visible);

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  TColor FBrushColor = clWhite;
  TColor FPenColor = clBlack;
  int FPenWidth = 1;
  bool FPenVisible = true;
};

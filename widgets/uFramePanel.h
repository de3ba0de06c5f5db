#pragma once
#include <QImage>
#include <QWidget>

#include "widgets/uDrawHelpers.h"

// A panel with a double frame: a grey outer line and a white line inside it.
class TFramePanel : public QWidget {
  Q_OBJECT
 public:
  explicit TFramePanel(QWidget* Parent = nullptr);

  static constexpr TColor OuterFrameColor = 0xB3ADAB;

  QImage Bitmap;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  TColor FColor = clBtnFace;
};

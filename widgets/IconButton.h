#pragma once
#include <QImage>
#include <QWidget>
#include <functional>

#include "widgets/uDrawHelpers.h"

// A flat picture button on a panel. Under the pointer the panel turns light
// blue, while pressed a little darker with a lowered edge; the picture's Alpha
// colour is transparent, so the panel colour shows through it.
class TIconButton : public QWidget {
  Q_OBJECT
 public:
  enum class TBevel { None, Lowered, Raised };

  explicit TIconButton(QWidget* Parent = nullptr);

  static constexpr TColor HoverPanelColor = 0xFBEDD2;
  static constexpr TColor DownPanelColor = 0xFAE7C2;

  TColor SavedColor = clBtnFace;  // panel colour before the pointer entered
  TColor HoverColor = clBtnFace;  // colour to return to after a press
  TColor Alpha = 0x00FF00;        // colour of Picture that becomes transparent
  QImage Picture;
  QImage Bitmap;  // Picture rendered to (width - 2) x (height - 2)
  TBevel BevelInner = TBevel::None;
  TBevel BevelOuter = TBevel::None;
  std::function<void()> OnClick;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  void SetPicture(const QImage& Value);
  void SetAlpha(TColor Value);

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  void RenderBitmap();
  TColor FColor = clBtnFace;
};

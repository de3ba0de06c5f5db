#pragma once
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/uTColor.h"

// a's share is Factor (limited to 0..1); both resolved to plain RGB first.
TColor BlendColor(TColor A, TColor B, double Factor);

// A gradient button with picture and caption. All state colours derive from
// one base colour (SetCustomColor); Enter on the focused button clicks it.
class TRibbonButton : public QWidget {
  Q_OBJECT
 public:
  explicit TRibbonButton(QWidget* Parent = nullptr);

  TColor NormalTop = 0xEEEEEE, NormalBottom = 0xE2E2E2;
  TColor HoverTop = 0xFEF1E0, HoverBottom = 0xFEEFDA;
  TColor DownTop = 0xFDE2BD, DownBottom = 0xFDDCB0;
  TColor NormalFrame = 0xB4B4B4, HoverFrame = 0xD0A886, DownFrame = 0xD0A886;
  TColor FocusFrame = 0xD99D00;
  TColor CurTop = NormalTop, CurBottom = NormalBottom, CurFrame = NormalFrame;

  QImage PicBitmap;         // Picture as bitmap
  QImage Buffer;            // the whole button, drawn off screen
  bool Pressed = false;     // a mouse button went down on it and is still down
  bool Hover = false;       // the pointer is over it
  bool KeyPressed = false;  // Enter is held down on it

  // Layout of picture and caption; call update() after changing them.
  int TextLeft = 30, TextTop = 30;
  int PicLeft = 1, PicTop = 1;
  bool AlignHorz = true;           // picture and caption side by side, else stacked and centred
  bool TextCentreAligned = false;  // with AlignHorz: caption centred instead of at TextLeft

  std::function<void()> OnClick;

  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& Text);
  const QImage& Picture() const { return FPicture; }
  void SetPicture(const QImage& Value);
  TColor Alpha() const { return FAlpha; }
  void SetAlpha(TColor Value);
  TColor CustomColor() const { return FCustomColor; }
  void SetCustomColor(TColor Value);
  void RenderPicture();
  void Click();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;

 private:
  void UseNormal();
  void UseHover();
  void UseDown();
  void MouseEnter();
  void MouseLeave();

  QString FCaption;
  QImage FPicture;
  TColor FAlpha = 0;
  TColor FCustomColor = 0xE4E4E4;
};

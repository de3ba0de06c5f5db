/*
 * Draws a gradient button off screen and turns mouse and Enter key input into OnClick. Mouse
 * events switch the current colours between the normal, hover and down sets, while a held Enter
 * key and the focus override them only during painting. A click fires on release of the left
 * button inside the widget, or as soon as Enter is pressed. Changing the base colour recomputes
 * the whole palette.
 */
#include "widgets/uRibbonButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "widgets/uDrawHelpers.h"

namespace {

constexpr TColor Orange = 0xFE9A21;

void Row(QPainter& P, int W, int y, TColor C) { P.fillRect(0, y, W, 1, TColorToQColor(C)); }

// Both corners are inclusive, hence the + 1 in the lengths: 0 to 9 fills ten pixels.
void Outline(QPainter& P, int x0, int y0, int x1, int y1, TColor C) {
  const QColor Q = TColorToQColor(C);
  P.fillRect(x0, y0, x1 - x0 + 1, 1, Q);
  P.fillRect(x0, y1, x1 - x0 + 1, 1, Q);
  P.fillRect(x0, y0, 1, y1 - y0 + 1, Q);
  P.fillRect(x1, y0, 1, y1 - y0 + 1, Q);
}

// The picture with every pixel of colour Key made transparent.
QImage KeyedOut(const QImage& Source, TColor Key) {
  // This format stores unmultiplied QRgb values, so a line can be compared and changed in place.
  // Only opaque exact matches vanish; blended edge pixels near the key colour stay.
  QImage Img = Source.convertToFormat(QImage::Format_ARGB32);
  const QRgb KeyRgb = TColorToQColor(ColorToRGB(Key)).rgb();
  for (int y = 0; y < Img.height(); ++y) {
    auto* Line = reinterpret_cast<QRgb*>(Img.scanLine(y));
    for (int x = 0; x < Img.width(); ++x)
      if (qAlpha(Line[x]) == 255 && Line[x] == KeyRgb) Line[x] = 0;
  }
  return Img;
}

}  // namespace

TColor BlendColor(TColor A, TColor B, double Factor) { return MixColor(A, B, Factor); }

TRibbonButton::TRibbonButton(QWidget* Parent) : QWidget(Parent) {
  setFocusPolicy(Qt::StrongFocus);
  resize(100, 50);
}

void TRibbonButton::SetCaption(const QString& Text) {
  FCaption = Text;
  update();
}

void TRibbonButton::SetPicture(const QImage& Value) {
  FPicture = Value;
  RenderPicture();
  update();
}

void TRibbonButton::SetAlpha(TColor Value) {
  FAlpha = Value;
  update();
}

void TRibbonButton::RenderPicture() {
  PicBitmap = FPicture.isNull() ? QImage() : FPicture.convertToFormat(QImage::Format_ARGB32);
}

void TRibbonButton::SetCustomColor(TColor Value) {
  // Setting the initial value 0xE4E4E4 on a new button returns here and keeps the default palette,
  // which is not derived from it.
  if (Value == FCustomColor) return;
  FCustomColor = Value;
  NormalBottom = Value;
  // The factor is the first colour's share: hover is 90% base and 10% orange, down is 60% to 40%.
  // The order matters, as tops build on bottoms and frames on NormalTop.
  HoverBottom = BlendColor(Value, Orange, 0.9);
  DownBottom = BlendColor(NormalBottom, Orange, 0.6);
  NormalTop = BlendColor(NormalBottom, clWhite, 0.6);
  HoverTop = BlendColor(HoverBottom, clWhite, 0.6);
  DownTop = BlendColor(DownBottom, clWhite, 0.6);
  NormalFrame = BlendColor(NormalTop, clBlack, 0.6);
  HoverFrame = BlendColor(NormalFrame, Orange, 0.7);
  DownFrame = BlendColor(NormalFrame, Orange, 0.3);
  FocusFrame = 0xD99D00;
  UseNormal();
  update();
}

void TRibbonButton::UseNormal() {
  CurTop = NormalTop;
  CurBottom = NormalBottom;
  CurFrame = NormalFrame;
}

void TRibbonButton::UseHover() {
  CurTop = HoverTop;
  CurBottom = HoverBottom;
  CurFrame = HoverFrame;
}

void TRibbonButton::UseDown() {
  CurTop = DownTop;
  CurBottom = DownBottom;
  CurFrame = DownFrame;
}

void TRibbonButton::Click() {
  // Focus is taken before the handler runs, so a handler that moves the focus elsewhere has the
  // last word.
  setFocus(Qt::MouseFocusReason);
  if (OnClick) OnClick();
}

void TRibbonButton::paintEvent(QPaintEvent*) {
  const int W = width(), H = height();
  if (W <= 0 || H <= 0) return;
  if (Buffer.size() != size()) Buffer = QImage(W, H, QImage::Format_RGB32);
  {
    QPainter P(&Buffer);
    const TColor Top = KeyPressed ? DownTop : CurTop;
    const TColor Bottom = KeyPressed ? DownBottom : CurBottom;
    const TColor Frame = hasFocus() ? FocusFrame : CurFrame;

    Row(P, W, 0, Top);
    Row(P, W, 1, Top);
    Row(P, W, 2, BlendColor(Top, Bottom, 0.9));
    Row(P, W, 3, BlendColor(Top, Bottom, 0.9));
    int k = 2;
    TColor C = BlendColor(Top, Bottom, 0.8);
    // The loop runs only from H = 6 on, so H - 5 is never zero.
    for (int r = 4; r <= H - 2; ++r) {
      // Moves the gradient on in tenths, at most one per row. With H = 50, row 13 gives 100 / 45 =
      // 2.2, so k becomes 3 and the row takes 70% of Top; from row 44 on k is 10 and the rows are
      // plain Bottom. Very low buttons end before they reach Bottom.
      if (k < (r - 3) * 10.0 / (H - 5)) {
        ++k;
        C = BlendColor(Top, Bottom, 1 - k / 10.0);
      }
      Row(P, W, r, C);
    }
    Outline(P, 0, 0, W - 1, H - 1, Frame);
    if (hasFocus() && W > 2 && H > 2) Outline(P, 1, 1, W - 2, H - 2, BlendColor(Frame, Top, 0.3));

    if (!PicBitmap.isNull()) {
      const int x = AlignHorz ? PicLeft : (W - PicBitmap.width()) / 2;
      // Keyed at each paint from the untouched bitmap, so a new alpha colour needs only a repaint.
      P.drawImage(x, PicTop, KeyedOut(PicBitmap, FAlpha));
    }

    const QFont& F = font();
    const int TW = GetTextWidth(FCaption, F);
    const int TH = GetTextHeight(F);
    int x, y;
    if (AlignHorz) {
      x = TextCentreAligned ? (W - TW) / 2 : TextLeft;
      y = (H - TH) / 2;
    } else {
      x = (W - TW) / 2;
      y = TextTop;
    }
    P.setFont(F);
    P.setPen(TColorToQColor(isEnabled() ? clBtnText : DisabledTextColor));
    P.drawText(QRect(x, y, TW + 1, TH), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FCaption);
  }
  QPainter P(this);
  P.drawImage(0, 0, Buffer);
}

void TRibbonButton::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  RenderPicture();
}

void TRibbonButton::mousePressEvent(QMouseEvent* Event) {
  // Any mouse button shows the down state; the release handler lets only the left one click.
  Pressed = true;
  UseDown();
  Event->accept();
  setFocus(Qt::MouseFocusReason);
  update();
}

void TRibbonButton::mouseReleaseEvent(QMouseEvent* Event) {
  Pressed = false;
  if (Hover)
    UseHover();
  else
    UseNormal();
  Event->accept();
  update();
  // Comes last, so the handler finds the button already released. Dragging off before letting go
  // cancels the click.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) Click();
}

void TRibbonButton::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint Pos = Event->position().toPoint();
  // While a button is held Qt keeps sending moves to this widget even outside it, so entering and
  // leaving are worked out from the position here.
  const bool Inside = Pos.x() >= 0 && Pos.x() < width() && Pos.y() >= 0 && Pos.y() < height();
  if (Inside != Hover) {
    if (Inside)
      MouseEnter();
    else
      MouseLeave();
  }
  QWidget::mouseMoveEvent(Event);
}

void TRibbonButton::MouseEnter() {
  Hover = true;
  if (Pressed)
    UseDown();
  else
    UseHover();
  update();
}

void TRibbonButton::MouseLeave() {
  Hover = false;
  // Pressed stays set, so dragging back in shows the down colours again.
  UseNormal();
  update();
}

void TRibbonButton::enterEvent(QEnterEvent* Event) {
  MouseEnter();
  QWidget::enterEvent(Event);
}

void TRibbonButton::leaveEvent(QEvent* Event) {
  MouseLeave();
  QWidget::leaveEvent(Event);
}

void TRibbonButton::focusInEvent(QFocusEvent* Event) {
  QWidget::focusInEvent(Event);
  update();
}

void TRibbonButton::focusOutEvent(QFocusEvent* Event) {
  // The key's release would go to the newly focused widget, and the button would stay drawn as
  // pressed.
  KeyPressed = false;
  QWidget::focusOutEvent(Event);
  update();
}

void TRibbonButton::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    KeyPressed = true;
    update();
    Click();
    // Skipping the base class keeps the event accepted, so Enter does not travel on to the parent.
    return;
  }
  QWidget::keyPressEvent(Event);
}

void TRibbonButton::keyReleaseEvent(QKeyEvent* Event) {
  // Held keys repeat presses only; a repeat's release is not the key going up.
  if (!Event->isAutoRepeat() && KeyPressed) {
    KeyPressed = false;
    update();
  }
  QWidget::keyReleaseEvent(Event);
}

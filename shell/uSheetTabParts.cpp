/*
 * Paints the parts of the sheet tab bar and turns mouse input on them into calls to the bar. Each
 * part redraws an off-screen picture or keeps a loaded one, and copies it to the widget. Tabs and
 * the dummy report clicks to their TSheetTabs, arrows through a callback; which tab is selected
 * and where the strip starts is decided there. The slants depend on the bar's layout, which widens
 * the selected tab by half its height and moves it over its left neighbour.
 */
#include "shell/uSheetTabs.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cstdlib>

#include "widgets/uDrawHelpers.h"

namespace {

QRgb Rgb(TColor C) {
  const QColor Q = TColorToQColor(C);
  return Q.rgb();
}

// Pixel lines as the drawing code counts them: from the pen position up to,
// not including, the end point, which becomes the new pen position.
class TPixelPen {
 public:
  explicit TPixelPen(QImage& Img) : FImg(Img) {}
  QRgb Color = 0xFF000000u;
  void MoveTo(int X, int Y) { FX = X, FY = Y; }
  // Steps in x, y or both, whichever keeps Err nearest the ideal line. From (0, 0) to (3, 1) it
  // sets (0, 0), (1, 0) and (2, 1); equal points set nothing.
  void LineTo(int X, int Y) {
    const int Dx = std::abs(X - FX), Dy = -std::abs(Y - FY);
    const int Sx = FX < X ? 1 : -1, Sy = FY < Y ? 1 : -1;
    int Err = Dx + Dy, Px = FX, Py = FY;
    while (Px != X || Py != Y) {
      Pixel(Px, Py);
      const int E2 = 2 * Err;
      if (E2 >= Dy) Err += Dy, Px += Sx;
      if (E2 <= Dx) Err += Dx, Py += Sy;
    }
    MoveTo(X, Y);
  }
  void Pixel(int X, int Y) {
    // Callers pass end points such as (H, H) that lie outside the picture, so pixels there are
    // dropped.
    if (FImg.rect().contains(X, Y)) FImg.setPixel(X, Y, Color);
  }

 private:
  QImage& FImg;
  int FX = 0, FY = 0;
};

// An off-screen picture that measures and draws text as the widget does.
QImage NewBitmap(const QWidget* W) {
  // At least 1 x 1, since an empty image is null and cannot be painted on.
  QImage Img(std::max(W->width(), 1), std::max(W->height(), 1), QImage::Format_RGB32);
  // QImage keeps its resolution in dots per metre: 96 dpi / 0.0254 rounds to 3780.
  Img.setDotsPerMeterX(qRound(W->logicalDpiX() / 0.0254));
  Img.setDotsPerMeterY(qRound(W->logicalDpiY() / 0.0254));
  return Img;
}

QFont BoldOf(const QFont& F) {
  QFont B = F;
  B.setBold(true);
  return B;
}

}  // namespace

// The resources sit in a static library; naming them here keeps the linker
// from dropping them.
static void InitSheetTabResources() { Q_INIT_RESOURCE(sheettabs); }

namespace {

QImage ArrowPicture(bool Right, bool Active) {
  // The static makes the registration run once, before the first picture is read from the
  // resources.
  static const bool Initialised = (InitSheetTabResources(), true);
  (void)Initialised;
  const char* Name = Right ? (Active ? "aktiv_rechts" : "inaktiv_rechts") : (Active ? "aktiv_links" : "inaktiv_links");
  // Decoded once: the arrows change with every sheet a project adds.
  static QImage Decoded[2][2];
  QImage& Img = Decoded[Right][Active];
  if (Img.isNull())
    Img = QImage(QStringLiteral(":/sheettabs/icons/") + QString::fromLatin1(Name) + QStringLiteral(".png"));
  return Img;
}

}  // namespace

// ---------------------------------------------------------------- TTab

TTab::TTab(TSheetTabs* Bar, const QString& Caption) : QWidget(Bar), FBar(Bar), FCaption(Caption) {}

void TTab::SetCaption(const QString& Value) {
  FCaption = Value;
  update();
}

void TTab::SetActive(bool Value) {
  if (Active == Value) return;
  Active = Value;
  // The mask depends on Active as well as on the size, so a change of either rebuilds it.
  UpdateMask();
  update();
}

QString TTab::ShownCaption() const {
  if (FCaption.size() <= MaxShownCaption) return FCaption;
  // Never half a character.
  const int Cut = FCaption.at(MaxShownCaption - 1).isHighSurrogate() ? MaxShownCaption - 1 : MaxShownCaption;
  return FCaption.left(Cut);
}

int TTab::PreferredWidth() const {
  // Measured in bold even for an unselected tab, so selecting it does not change the preferred
  // width. At height 20 a text of 100 gives 100 + 10 + 6 = 116, while one of 50 gives 66 and is
  // raised to 80.
  const int W = GetTextWidth(ShownCaption(), BoldOf(font())) + height() / 2 + 6;
  return std::clamp(W, 80, 200);
}

void TTab::UpdateMask() {
  if (!Active) {
    clearMask();
    return;
  }
  // Below the diagonal from (0, 0) to (H, H) is cut away: column i keeps rows 0..i.
  const int W = width(), H = height();
  QRegion Shape;
  // With W = 100 and H = 20 this covers columns 0 to 20; the rectangle below adds the 79 full
  // columns from 21 on.
  for (int I = 0; I <= H && I < W; ++I) Shape += QRect(I, 0, 1, I + 1);
  if (W > H + 1) Shape += QRect(H + 1, 0, W - H - 1, H);
  setMask(Shape);
}

void TTab::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  UpdateMask();
}

void TTab::mousePressEvent(QMouseEvent* Event) {
  DownX = Event->position().toPoint().x();
  DownY = Event->position().toPoint().y();
  DownButton = Event->button();
  Moved = false;
  // A press elsewhere ends a rename in progress, keeping what was typed.
  if (RenameEdit && !RenameEdit->isHidden()) FBar->RenameDone();
}

void TTab::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint P = Event->position().toPoint();
  // Stays set until the next press, so dragging away and back is no click.
  if (std::abs(P.x() - DownX) > 10 || std::abs(P.y() - DownY) > 10) Moved = true;
}

void TTab::mouseReleaseEvent(QMouseEvent* Event) {
  // DownButton is the button pressed last; releasing another one does nothing.
  if (Moved || Event->button() != DownButton) return;
  if (DownButton == Qt::LeftButton)
    FBar->TabClick(this);
  else if (DownButton == Qt::RightButton)
    FBar->TabRightClick(this, Event->globalPosition().toPoint());
}

void TTab::paintEvent(QPaintEvent*) {
  const int W = width(), H = height();
  Bitmap = NewBitmap(this);
  TPixelPen Pen(Bitmap);
  {
    // The painter ends with this block, before Pen writes to the same picture directly.
    QPainter P(&Bitmap);
    QFont F = font();
    if (Active) F.setBold(true);
    const QString Shown = ShownCaption();
    const int TW = GetTextWidth(Shown, F), TH = GetTextHeight(F);
    // Centres the text a little to the right, clear of the slanted left edge. For W = 130, H = 20
    // and TW = 60 the selected tab gives (130 + 3 + 10 - 60) / 2 = 41.
    const int X = Active ? (W + 3 + H / 2 - TW) / 2 : (W + H / 6 - TW) / 2;
    const int Y = (H - TH) / 2;
    P.fillRect(Bitmap.rect(), QColor(Rgb(Active ? ActiveTabColor : TSheetTabs::TabColor)));
    P.setFont(F);
    P.setPen(palette().color(QPalette::WindowText));
    // drawText expects the baseline, so the ascent is added to the top edge Y.
    P.drawText(QPoint(X, Y + QFontMetrics(F, &Bitmap).ascent()), Shown);
  }
  if (Active) {
    Pen.Color = Rgb(TSheetTabs::LineColor);
    Pen.MoveTo(0, 0);
    Pen.LineTo(H, H);
    Pen.Color = Rgb(TSheetTabs::LightLineColor);
    Pen.MoveTo(1, 0);
    Pen.LineTo(H, H - 1);
    Pen.Color = Rgb(TSheetTabs::LineColor);
    Pen.LineTo(W - 1, H - 1);
    // Ends at -1 because the end point is not drawn; row 0 still gets its pixel.
    Pen.LineTo(W - 1, -1);
  } else {
    Pen.Color = Rgb(TSheetTabs::LineColor);
    Pen.MoveTo(0, H / 2);
    Pen.LineTo(H / 2, H);
    Pen.Color = Rgb(TSheetTabs::LightLineColor);
    Pen.MoveTo(0, H / 2 - 1);
    Pen.LineTo(H / 2, H - 1);
    Pen.Color = Rgb(TSheetTabs::LineColor);
    Pen.LineTo(W - 1, H - 1);
    Pen.LineTo(W - 1, 0);
    Pen.LineTo(-1, 0);
    // The corner below the half-height slant shows the bar.
    Pen.Color = Rgb(TSheetTabs::BarColor);
    // An unselected tab has no mask, so the corner is painted over. At H = 20 column 0 is filled
    // from row 11 down, and column 10 not at all.
    for (int I = 0; I <= H / 2; ++I)
      for (int Y = H / 2 + I + 1; Y <= H; ++Y) Pen.Pixel(I, Y);
  }
  QPainter(this).drawImage(0, 0, Bitmap);
}

// ----------------------------------------------------------- TTabDummy

TTabDummy::TTabDummy(TSheetTabs* Bar) : QWidget(Bar), FBar(Bar) {}

void TTabDummy::SetShowFirst(bool Value) {
  if (ShowFirst == Value) return;
  ShowFirst = Value;
  update();
}

void TTabDummy::paintEvent(QPaintEvent*) {
  const int W = width(), H = height();
  Bitmap = NewBitmap(this);
  TPixelPen Pen(Bitmap);
  Pen.Color = Rgb(TSheetTabs::LineColor);
  if (ShowFirst) {
    Bitmap.fill(Rgb(TSheetTabs::BarColor));
    // Continues the slant of an unselected first tab upwards. At H = 20 the bar makes this widget
    // 20 wide, the line runs from (10, 0) to (19, 9), and the tab to the right goes on at its own
    // (0, 10).
    for (int I = 0; I <= H / 2 - 1; ++I) Pen.Pixel(I + 10, I);
    Pen.Color = Rgb(TSheetTabs::LightLineColor);
    for (int I = 0; I <= H / 2 - 2; ++I) Pen.Pixel(I + 11, I);
    Pen.Color = Rgb(TSheetTabs::TabColor);
    for (int I = 0; I <= H / 2 - 3; ++I) {
      Pen.MoveTo(I + 12, 0);
      Pen.LineTo(I + 12, I + 1);
    }
    Pen.Color = Rgb(TSheetTabs::LineColor);
    Pen.MoveTo(0, 0);
    Pen.LineTo(W, 0);
  } else {
    Bitmap.fill(Rgb(TSheetTabs::TabColor));
    Pen.MoveTo(0, 0);
    Pen.LineTo(W, 0);
    Pen.MoveTo(W - 1, 0);
    Pen.LineTo(W - 1, H);
    Pen.MoveTo(0, H - 1);
    Pen.LineTo(W, H - 1);
  }
  QPainter(this).drawImage(0, 0, Bitmap);
}

void TTabDummy::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || !rect().contains(Event->position().toPoint())) return;
  // With ShowFirst set the strip already starts at tab 0, so there is no earlier tab to go to.
  if (!ShowFirst) FBar->DummyClick();
}

// ----------------------------------------------------------- TTabArrow

TTabArrow::TTabArrow(TSheetTabs* Bar, bool Right) : QWidget(Bar), Right(Right) {
  resize(ArrowWidth, ArrowHeight);
  LoadImage();
}

// Active only chooses the picture; an inactive arrow still reports clicks, and the bar's handlers
// return when there is nothing to scroll.
void TTabArrow::LoadImage() { Bitmap = ArrowPicture(Right, Active); }

void TTabArrow::SetRight(bool Value) {
  if (Right == Value) return;
  Right = Value;
  LoadImage();
  update();
}

void TTabArrow::SetActive(bool Value) {
  if (Active == Value) return;
  Active = Value;
  LoadImage();
  update();
}

void TTabArrow::paintEvent(QPaintEvent*) { QPainter(this).drawImage(0, 0, Bitmap); }

void TTabArrow::mouseReleaseEvent(QMouseEvent* Event) {
  // A release outside the arrow cancels the click, and an unset OnClick is skipped.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick) OnClick();
}

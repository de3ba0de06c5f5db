/*
 * Draws a row of page tabs and switches between them. The bar is the parent of its tab widgets;
 * Arrange hands them captions, press handlers and positions and has them draw both looks ahead of
 * time. A press travels from the tab through its handler to SelectTab, which shrinks the old tab,
 * enlarges the new one and then reports the change. Widths and Captions must be filled before
 * Arrange, since positions are summed from the widths.
 */
#include "widgets/uTabBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "widgets/uDrawHelpers.h"

namespace {

constexpr TColor TabFrameColor = 0x8F8F8F;

QColor Grey(int Level) { return QColor(Level, Level, Level); }

// A line from x0 up to, not including, x1 in row y.
void HLine(QPainter& P, int x0, int x1, int y, const QColor& C) {
  if (x1 > x0) P.fillRect(x0, y, x1 - x0, 1, C);
}

// A line from y0 up to, not including, y1 in column x.
void VLine(QPainter& P, int x, int y0, int y1, const QColor& C) {
  if (y1 > y0) P.fillRect(x, y0, 1, y1 - y0, C);
}

void DrawCaption(QPainter& P, const QString& Caption, const QFont& Font, bool Enabled, int W, int H) {
  const int TW = GetTextWidth(Caption, Font);
  const int TH = GetTextHeight(Font);
  P.setFont(Font);
  P.setPen(TColorToQColor(Enabled ? clWindowText : DisabledTextColor));
  P.drawText(QRect((W - TW) / 2, (H - TH) / 2, TW + 1, TH), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Caption);
}

}  // namespace

TTabElement::TTabElement(QWidget* Parent) : QWidget(Parent) {}

void TTabElement::DrawImages() {
  int W = width(), H = height();
  // A selected tab is already 4 larger in both directions, so this goes back to the unselected
  // size: 64 x 28 gives 60 x 24, and SelPicture comes out at 64 x 28 again.
  if (Selected) {
    W -= 4;
    H -= 4;
  }
  if (W <= 0 || H <= 0) {
    Picture = QImage();
    SelPicture = QImage();
    return;
  }

  Picture = QImage(W, H, QImage::Format_RGB32);
  {
    QPainter P(&Picture);
    const QColor Frame = TColorToQColor(TabFrameColor);
    P.fillRect(0, 0, W, H, Qt::white);
    HLine(P, 0, W, 0, Frame);
    HLine(P, 0, W, H - 1, Frame);
    VLine(P, 0, 0, H, Frame);
    VLine(P, W - 1, 0, H, Frame);
    // The gradient never paints over the bottom frame row of small tabs.
    for (int Row = 2; Row <= std::min(10, H - 2); ++Row) HLine(P, 1, W - 1, Row, Grey(245 - 3 * (Row - 2)));
    // Tabs lower than 14 pixels get the lower gradient's start colour only.
    const int Divisor = std::max(H - 13, 1);
    // With H = 24 the divisor is 11, so the grey runs from 220 in row 11 to 205 in row 22. At H =
    // 13 just row 11 is drawn, and the lower limit of 1 prevents a division by zero.
    for (int Row = 11; Row <= H - 2; ++Row) HLine(P, 1, W - 1, Row, Grey(220 + ((Row - 11) * -15) / Divisor));
    DrawCaption(P, Caption, font(), isEnabled(), W, H);
  }

  const int w = W + 4, h = H + 4;
  SelPicture = QImage(w, h, QImage::Format_RGB32);
  {
    QPainter P(&SelPicture);
    P.fillRect(0, 0, w, h, Qt::white);
    const double Factors[] = {0.2, 0.4, 0.6, 0.8};
    // These four foot rows come before the side frames, which therefore stay visible down to the
    // last row.
    for (int i = 0; i < 4; ++i) HLine(P, 0, w, h - 4 + i, TColorToQColor(MixColor(AccentColor, clWhite, Factors[i])));
    const QColor Frame = TColorToQColor(TabFrameColor);
    VLine(P, 0, 0, h, Frame);
    HLine(P, 0, w - 1, 0, Frame);
    VLine(P, w - 1, 0, h, Frame);
    DrawCaption(P, Caption, font(), isEnabled(), w, h);
  }
}

void TTabElement::paintEvent(QPaintEvent*) {
  QPainter P(this);
  const QImage& Img = Selected ? SelPicture : Picture;
  if (!Img.isNull()) P.drawImage(0, 0, Img);
}

void TTabElement::mousePressEvent(QMouseEvent* Event) {
  Event->accept();
  if (OnMouseDown) OnMouseDown(this);
}

void TTabElement::changeEvent(QEvent* Event) {
  QWidget::changeEvent(Event);
  // The caption colour is baked into the pictures, so a change of the enabled state needs new ones
  // before the repaint.
  if (Event->type() == QEvent::EnabledChange) {
    DrawImages();
    update();
  }
}

TTabBar::TTabBar(QWidget* Parent, int32_t Count)
    : QWidget(Parent), TabCount(std::max<int32_t>(Count, 0)), FColor(clBtnFace) {
  Widths.assign(TabCount, 0);
  Captions.assign(TabCount, QString());
  Lefts.assign(TabCount, 0);
  for (int32_t i = 0; i < TabCount; ++i) {
    auto* Tab = new TTabElement(this);
    Tab->Index = i;
    Tabs.push_back(Tab);
    Tab->show();
    Tab->DrawImages();
  }
  DrawBackground();
}

void TTabBar::SetColor(TColor Value) {
  FColor = Value;
  DrawBackground();
  update();
}

void TTabBar::Arrange() {
  DrawBackground();
  // Tabs stand one pixel apart: widths 50 and 60 give lefts 2 and 53, and a third tab starts at
  // 114.
  for (int32_t i = 0; i < TabCount; ++i) Lefts[i] = i == 0 ? 2 : Lefts[i - 1] + Widths[i - 1] + 1;
  for (int32_t i = 0; i < TabCount; ++i) {
    TTabElement* Tab = Tabs[i];
    Tab->Index = i;
    Tab->Caption = Captions[i];
    Tab->OnMouseDown = [this](TTabElement* Sender) { TabMouseDown(Sender); };
    // Must be cleared before DrawImages, which would otherwise take 4 off a size that is already
    // the unselected one.
    Tab->Selected = false;
    Tab->setGeometry(Lefts[i], 4, Widths[i], height() - 4);
    Tab->DrawImages();
  }
  if (TabIndex < static_cast<uint32_t>(TabCount)) {
    TTabElement* Tab = Tabs[TabIndex];
    Tab->Selected = true;
    Tab->setGeometry(Lefts[TabIndex] - 2, 0, Widths[TabIndex] + 4, height());
  }
  update();
}

void TTabBar::SelectTab(int Index) {
  if (Index < 0 || Index >= TabCount || static_cast<uint32_t>(Index) == TabIndex) return;
  ShowUnselected(static_cast<int>(TabIndex));
  TabIndex = static_cast<uint32_t>(Index);
  ShowSelected(Index);
  // Called last, so the handler finds TabIndex and both tabs already switched.
  if (OnChange) OnChange(this);
}

void TTabBar::TabMouseDown(TTabElement* Element) { SelectTab(Element->Index); }

// Needs Lefts from Arrange. Nothing is redrawn here, because SelPicture was made 4 larger in
// advance and fits the new geometry.
void TTabBar::ShowSelected(int i) {
  if (i < 0 || i >= TabCount) return;
  TTabElement* Tab = Tabs[i];
  Tab->hide();
  Tab->Selected = true;
  Tab->setGeometry(Lefts[i] - 2, 0, Widths[i] + 4, height());
  Tab->show();
}

void TTabBar::ShowUnselected(int i) {
  if (i < 0 || i >= TabCount) return;
  TTabElement* Tab = Tabs[i];
  Tab->hide();
  Tab->Selected = false;
  Tab->setGeometry(Lefts[i], 4, Widths[i], height() - 4);
  Tab->show();
}

void TTabBar::SetTabColor(TColor Value) {
  for (TTabElement* Tab : Tabs) Tab->AccentColor = Value;
}

void TTabBar::DrawBackground() {
  const int W = width(), H = height();
  if (W <= 0 || H <= 0) {
    Background = QImage();
    return;
  }
  Background = QImage(W, H, QImage::Format_RGB32);
  QPainter P(&Background);
  P.fillRect(0, 0, W, H, TColorToQColor(FColor));
  // Unselected tabs reach down to this row and cover it, so the line shows beside them and in the
  // gaps.
  P.fillRect(0, H - 1, W, 1, TColorToQColor(TabFrameColor));
}

void TTabBar::paintEvent(QPaintEvent*) {
  QPainter P(this);
  if (!Background.isNull()) P.drawImage(0, 0, Background);
}

void TTabBar::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  DrawBackground();
}

#pragma once
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/uTColor.h"

// One page tab. Both pictures are drawn ahead by DrawImages; painting only
// copies the one that fits the state.
class TTabElement : public QWidget {
  Q_OBJECT
 public:
  explicit TTabElement(QWidget* Parent);

  int32_t Index = 0;
  bool Selected = false;
  QString Caption;
  TColor AccentColor = clWhite;  // foot band of the selected picture
  QImage Picture;                // unselected look, W x H
  QImage SelPicture;             // selected look, (W + 4) x (H + 4)
  // A press of any mouse button; the tab bar binds it.
  std::function<void(TTabElement* Sender)> OnMouseDown;

  // Redraws both pictures for the unselected size: the current size, or the
  // current size less 4 while the element stands selected.
  void DrawImages();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void changeEvent(QEvent* Event) override;
};

// The strip of page tabs. The selected tab stands 4 pixels taller and wider.
// Every page change goes through SelectTab or a mouse press, and then OnChange.
class TTabBar : public QWidget {
  Q_OBJECT
 public:
  TTabBar(QWidget* Parent, int32_t Count);

  std::vector<TTabElement*> Tabs;
  std::vector<int32_t> Widths;                    // set by the creator, then Arrange
  std::vector<QString> Captions;                  // set by the creator, then Arrange
  std::function<void(TTabBar* Sender)> OnChange;  // after every change of TabIndex
  uint32_t TabIndex = 0;
  const int32_t TabCount;
  std::vector<int32_t> Lefts;  // computed by Arrange
  QImage Background;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);

  void Arrange();
  // Ignored for the selected index and for indices outside 0..TabCount-1;
  // works on disabled tabs too.
  void SelectTab(int Index);
  void ShowSelected(int i);
  void ShowUnselected(int i);
  // Shows from the next DrawImages (Arrange).
  void SetTabColor(TColor Value);
  void DrawBackground();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void TabMouseDown(TTabElement* Element);
  TColor FColor;
};

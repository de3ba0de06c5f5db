#pragma once
#include <QProxyStyle>

class QPushButton;

// The application's style for push buttons of any size. Qt's styles paint a
// button's panel into a picture of the button's whole size and copy that,
// however little of it shows; a panel larger than MaxPanel is painted at
// that size instead and stretched between its corners and edges, which keep
// their size, so a paint costs what it covers.
class TButtonStyle : public QProxyStyle {
  Q_OBJECT

 public:
  static constexpr int MaxPanel = 256;
  // Corners and edges kept at their size when a panel is stretched.
  static constexpr int Edge = 16;

  // The one instance; it goes with the application.
  static TButtonStyle* Instance();

  void drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget) const override;

 private:
  explicit TButtonStyle(QStyle* Base);
};

// Button draws with TButtonStyle.
void UseButtonStyle(QPushButton* Button);

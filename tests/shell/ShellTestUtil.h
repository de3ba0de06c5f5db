#pragma once
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "core/uTColor.h"
#include "shell/uLangStrings.h"
#include "widgets/uDrawHelpers.h"
#include "widgets/uTabBar.h"

namespace shelltest {

// A TColor ($00BBGGRR) as the QRgb a picture holds.
inline QRgb Rgb(TColor C) { return qRgb(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }

inline QRgb Px(const QImage& Img, int x, int y) { return Img.pixel(x, y) | 0xFF000000u; }

// The darkest channel value inside Box; text leaves its ink there.
inline int DarkestIn(const QImage& Img, QRect Box) {
  int Dark = 255;
  Box = Box.intersected(Img.rect());
  for (int y = Box.top(); y <= Box.bottom(); ++y)
    for (int x = Box.left(); x <= Box.right(); ++x) {
      const QRgb P = Img.pixel(x, y);
      Dark = std::min({Dark, qRed(P), qGreen(P), qBlue(P)});
    }
  return Dark;
}

// A font that exists on every test machine, in pixels so it does not hang on
// the screen's resolution.
inline QFont TestFont() {
  QFont F(QStringLiteral("DejaVu Sans"));
  F.setPixelSize(12);
  return F;
}

// The page tab bar as the main window sets it up: five tabs of 100 px.
inline TTabBar* MakePageTabBar(QWidget* Parent, QRect Geometry) {
  auto* Bar = new TTabBar(Parent, 5);
  Bar->setGeometry(Geometry);
  const TResString* Captions[] = {&ulangstrings::stabrun, &ulangstrings::stabedit, &ulangstrings::stabcons,
                                  &ulangstrings::stabterm, &ulangstrings::stabinterf};
  for (int i = 0; i < 5; ++i) {
    Bar->Captions[i] = Captions[i]->Q();
    Bar->Widths[i] = 100;
  }
  Bar->SetColor(clSilver);
  Bar->SetTabColor(0xFCF5EF);
  Bar->Arrange();
  return Bar;
}

inline bool ShowActive(QWidget& W) {
  W.show();
  W.activateWindow();
  QApplication::setActiveWindow(&W);
  return QTest::qWaitForWindowActive(&W, 10000);
}

// Mouse input through the widget's window, so the window finds the widget
// under the pointer and sends enter and leave events as it does for a user.
// Pos is in W's coordinates.
inline QWindow* WindowOf(QWidget* W) { return W->window()->windowHandle(); }
inline QPoint InWindow(QWidget* W, QPoint Pos) { return W->mapTo(W->window(), Pos); }
inline void Click(QWidget* W, QPoint Pos, Qt::MouseButton Button = Qt::LeftButton) {
  QTest::mouseClick(WindowOf(W), Button, {}, InWindow(W, Pos));
}
inline void Press(QWidget* W, QPoint Pos, Qt::MouseButton Button = Qt::LeftButton) {
  QTest::mousePress(WindowOf(W), Button, {}, InWindow(W, Pos));
}
inline void Release(QWidget* W, QPoint Pos, Qt::MouseButton Button = Qt::LeftButton) {
  QTest::mouseRelease(WindowOf(W), Button, {}, InWindow(W, Pos));
}
inline void Move(QWidget* W, QPoint Pos) { QTest::mouseMove(WindowOf(W), InWindow(W, Pos)); }

}  // namespace shelltest

// The push buttons' style at any size: a panel larger than the bounded one
// is stretched from it, looks as the style paints it itself, and is drawn
// from no picture larger than the bounded panel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>

#include "common/draw_probe.h"
#include "widgets/uButtonStyle.h"

namespace {

// The largest difference of one colour channel between two pictures of one size.
int LargestDifference(const QImage& A, const QImage& B) {
  int Most = 0;
  for (int Y = 0; Y < A.height(); ++Y)
    for (int X = 0; X < A.width(); ++X) {
      const QRgb P = A.pixel(X, Y), Q = B.pixel(X, Y);
      Most =
          std::max({Most, std::abs(qRed(P) - qRed(Q)), std::abs(qGreen(P) - qGreen(Q)), std::abs(qBlue(P) - qBlue(Q))});
    }
  return Most;
}

TEST(ButtonStyle, AStretchedPanelLooksAsTheStylesOwn) {
  const QSize Sizes[] = {{200, 60}, {300, 80}, {120, 600}, {700, 500}};
  for (const QSize S : Sizes)
    for (const bool Down : {false, true}) {
      SCOPED_TRACE(std::to_string(S.width()) + "x" + std::to_string(S.height()) + (Down ? " down" : ""));
      QPushButton Plain(QStringLiteral("Taster"));
      QPushButton Styled(QStringLiteral("Taster"));
      UseButtonStyle(&Styled);
      for (QPushButton* B : {&Plain, &Styled}) {
        B->resize(S);
        B->setDown(Down);
      }
      const QImage Own = Plain.grab().toImage();
      const QImage Made = Styled.grab().toImage();
      ASSERT_EQ(Own.size(), Made.size());
      const int Most = LargestDifference(Own, Made);
      // Only the shading along the gradient may differ, by a level or two.
      if (S.width() <= TButtonStyle::MaxPanel && S.height() <= TButtonStyle::MaxPanel)
        EXPECT_EQ(Most, 0);
      else
        EXPECT_LE(Most, 2);
    }
}

TEST(ButtonStyle, ALargePanelIsDrawnFromABoundedPicture) {
  QPushButton B(QStringLiteral("Taster"));
  UseButtonStyle(&B);
  B.resize(9000, 9000);
  TDrawProbe Probe(QSize(300, 300));
  B.render(&Probe, QPoint(), QRegion(4000, 4000, 300, 300));
  EXPECT_GT(Probe.Largest(), 0);
  EXPECT_LE(Probe.Largest(), int64_t(TButtonStyle::MaxPanel) * TButtonStyle::MaxPanel);
}

}  // namespace

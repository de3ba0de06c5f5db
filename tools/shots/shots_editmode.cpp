// Pictures of edit mode in the main window: the grid over a background
// picture, two instruments selected, a drag under way and the popup open.
#include <gtest/gtest.h>

#include <QPainter>

#include "EditFixture.h"
#include "ShotFolder.h"

namespace {

using namespace edittest;

class EditModeShots : public EditEnv {
 protected:
  static void Save(const QString& Name) { EXPECT_TRUE(MainForm->grab().save(ShotFile(Name))); }
};

TEST_F(EditModeShots, GridSelectionDragAndPopup) {
  // A soft diagonal picture in the top left corner of the sheet.
  QImage Pic(360, 220, QImage::Format_RGB32);
  QPainter P(&Pic);
  P.fillRect(Pic.rect(), QColor(0xF4, 0xE8, 0xD0));
  P.setPen(QPen(QColor(0xC8, 0xA0, 0x70), 8));
  for (int X = -220; X < 360; X += 40) P.drawLine(X, 220, X + 220, 0);
  P.end();
  ActiveSheet->Background->Bitmap = Pic;
  TProbeElement* A = Add(60, 60, 0x3080F0, "A");
  TProbeElement* B = Add(240, 140, 0x40C040, "B");
  Add(420, 80, 0xC08040, "C");
  Panel()->update();
  Save(QStringLiteral("edit-grid"));
  Click(Mid(A));
  Click(Mid(B), Qt::LeftButton, Qt::ControlModifier);
  Save(QStringLiteral("edit-two-selected"));
  const QPoint From = Mid(B);
  Press(From, Qt::LeftButton, Qt::ControlModifier);
  MoveTo(From + QPoint(60, 45), Qt::ControlModifier);
  Save(QStringLiteral("edit-dragging"));
  Release(From + QPoint(60, 45), Qt::LeftButton, Qt::ControlModifier);
  Click(Mid(A), Qt::RightButton);
  QMenu* M = ShownMenu();
  ASSERT_NE(M, nullptr);
  // The popup is a window of its own: drawn into the window's picture.
  QPixmap Shot = MainForm->grab();
  QPainter S(&Shot);
  S.drawPixmap(MainForm->mapFromGlobal(M->pos()), M->grab());
  S.end();
  EXPECT_TRUE(Shot.save(ShotFile(QStringLiteral("edit-popup"))));
  M->close();
}

}  // namespace

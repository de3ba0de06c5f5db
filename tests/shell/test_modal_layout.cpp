/*
 * Checks where the embedded dialog puts its form box, bars, buttons and frame, how it colours
 * them, and how its message box sizes itself to the text and the window. The form tests use the
 * plain Show(), which returns at once, so geometry and pixels can be read directly before Close().
 * Message boxes block, so RunMessage() reads them from inside the wait and then confirms them.
 * Expected numbers are in the manager's coordinates, which match the owner's client area.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include "ModalFixture.h"

using namespace shelltest;

namespace {

using ModalLayout = ModalFixture;

// The width depends on the style in use, so it is asked for rather than written as a number.
int ScrollBarWidth(QWidget* W) { return W->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, W); }

TEST_F(ModalLayout, BarsButtonsAndFrameFollowTheItemsFlags) {
  struct Case {
    bool OK, Close, Caption;
    // One pixel outside everything shown. The button bar adds 50 below the form box and the
    // caption bar 35 above it. With both, the top is 200 - 35 - 1 = 164 and the height 35 + 200 +
    // 50 + 2 = 287.
    QRect Frame;
  };
  // The form box: 300 x 200 in the middle of 800 x 600, at (250, 200).
  const Case Cases[] = {
      {true, false, false, QRect(249, 199, 302, 252)}, {true, true, false, QRect(249, 199, 302, 252)},
      {false, true, false, QRect(249, 199, 302, 252)}, {false, false, false, QRect(249, 199, 302, 202)},
      {true, false, true, QRect(249, 164, 302, 287)},  {false, true, true, QRect(249, 164, 302, 287)},
      {false, false, true, QRect(249, 164, 302, 237)},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.OK << C.Close << C.Caption);
    Item->ShowOK = C.OK;
    Item->ShowClose = C.Close;
    Item->ShowCaption = C.Caption;
    Item->Show();
    EXPECT_EQ(Manager->FormBox->geometry(), QRect(250, 200, 300, 200));
    EXPECT_EQ(Manager->FrameShape, C.Frame);
    EXPECT_EQ(Manager->ButtonBar->isVisible(), C.OK || C.Close);
    // Checked in every case, since a hidden bar keeps its place and only its visibility follows
    // the flags. The same goes for the buttons and the caption bar.
    EXPECT_EQ(Manager->ButtonBar->geometry(), QRect(250, 400, 300, 50));
    EXPECT_EQ(Manager->ButtonOK->isVisible(), C.OK);
    EXPECT_EQ(Manager->ButtonClose->isVisible(), C.Close);
    // OK stands 110 pixels further left when Close is shown.
    EXPECT_EQ(Manager->ButtonOK->geometry(), QRect(C.Close ? 80 : 190, 9, 100, 32));
    // Starting at 190 and 100 wide, it leaves 10 pixels to the right edge of the 300 wide bar. 9
    // above and 9 below the height of 32 fill the bar's 50.
    EXPECT_EQ(Manager->ButtonClose->geometry(), QRect(190, 9, 100, 32));
    EXPECT_EQ(Manager->CaptionBar->isVisible(), C.Caption);
    EXPECT_EQ(Manager->CaptionBar->geometry(), QRect(250, 165, 300, 35));
    EXPECT_EQ(Form->geometry(), QRect(0, 0, 300, 200));
    // Focus goes to OK if shown, otherwise to Close, and to the form itself only when there is no
    // button. The casts give the branches one common type.
    QWidget* Focus = C.OK      ? static_cast<QWidget*>(Manager->ButtonOK)
                     : C.Close ? static_cast<QWidget*>(Manager->ButtonClose)
                               : Form;
    EXPECT_EQ(QApplication::focusWidget(), Focus);
    EXPECT_TRUE(Manager->Done);
    Item->Close();
  }
}

TEST_F(ModalLayout, TextsComeFromTheItem) {
  Item->ShowClose = true;
  Item->ShowCaption = true;
  Item->Show();
  EXPECT_EQ(Manager->ButtonOK->text(), QStringLiteral("OK"));
  EXPECT_EQ(Manager->ButtonClose->text(), QStringLiteral("Close"));
  EXPECT_EQ(Manager->CaptionLabel->text(), QStringLiteral("Testform"));  // the form's own caption
  EXPECT_EQ(Manager->CaptionLabel->pos(), QPoint(12, 7));
  EXPECT_TRUE(Manager->CaptionLabel->font().bold());
  Item->Close();

  // Changed between two shows: the texts are taken from the item at each Show(), so the second one
  // must display the new values.
  Item->CaptionOK = QStringLiteral("Schließen");
  Item->CaptionClose = QStringLiteral("Abbrechen");
  Item->CaptionText = QStringLiteral("Globale Einstellungen");
  Item->Show();
  EXPECT_EQ(Manager->ButtonOK->text(), QStringLiteral("Schließen"));
  EXPECT_EQ(Manager->ButtonClose->text(), QStringLiteral("Abbrechen"));
  EXPECT_EQ(Manager->CaptionLabel->text(), QStringLiteral("Globale Einstellungen"));
  Item->Close();
}

TEST_F(ModalLayout, BarColourAndTheGreyBorder) {
  Manager->SetBarColor(0xE9E4E0);
  Item->ShowCaption = true;
  Item->Show();
  // The sample points avoid all text and buttons: 540 is near the right end of the caption bar,
  // far from the label at its left, and 260 lies left of the OK button, which starts at 250 + 190
  // = 440.
  const QImage Shot = Manager->grab().toImage();
  EXPECT_EQ(Px(Shot, 540, 170), Rgb(0xE9E4E0));  // caption bar
  EXPECT_EQ(Px(Shot, 260, 440), Rgb(0xE9E4E0));  // button bar
  // The form box covers columns 250 to 549, so the border lies in columns 249 and 550. The rows
  // checked next are 164, just above the caption bar, and 450, just below the button bar.
  EXPECT_EQ(Px(Shot, 249, 300), Rgb(TEmbeddedModalFormManager::FrameColor));
  EXPECT_EQ(Px(Shot, 550, 300), Rgb(TEmbeddedModalFormManager::FrameColor));
  EXPECT_EQ(Px(Shot, 300, 164), Rgb(TEmbeddedModalFormManager::FrameColor));
  EXPECT_EQ(Px(Shot, 300, 450), Rgb(TEmbeddedModalFormManager::FrameColor));
  EXPECT_EQ(Px(Shot, 400, 380), qRgb(255, 255, 255));  // the white form box
  Item->Close();
}

TEST_F(ModalLayout, AFormTallerThanTheWindowAllowsScrollsInANarrowerBox) {
  TTestForm* Tall = MakeForm(300, 500, QStringLiteral("Tall"));
  TEmbeddedModalFormItem TallItem(Manager, Tall);
  TallItem.Show();
  const int Sb = ScrollBarWidth(Manager->FormBox);
  // The box grows by the scroll bar's width so that the bar doesn't cover the form. A bar of 16
  // would give a box 316 wide at x = 242.
  const int Width = 300 + Sb;
  EXPECT_EQ(Manager->FormBox->geometry(), QRect((800 - Width) / 2, 80, Width, 440));
  EXPECT_TRUE(Manager->FormBox->verticalScrollBar()->isVisible());
  // The window's 600 less 160 leaves a box of 440, so 500 - 440 = 60 pixels of the form remain to
  // scroll.
  EXPECT_EQ(Manager->FormBox->verticalScrollBar()->maximum(), 60);
  EXPECT_EQ(Tall->size(), QSize(300, 500));
  // The height is 440 for the box, 50 for the button bar and 2 for the border.
  EXPECT_EQ(Manager->FrameShape, QRect((800 - Width) / 2 - 1, 79, Width + 2, 492));
  TallItem.Close();

  // A form that fits shows without a scroll bar.
  Item->Show();
  EXPECT_FALSE(Manager->FormBox->verticalScrollBar()->isVisible());
  Item->Close();
}

TEST_F(ModalLayout, TheOwnersPictureIsWashedOut) {
  Item->Show();
  EXPECT_TRUE(Manager->SnapshotVisible);
  EXPECT_EQ(Manager->Snapshot.size(), QSize(800, 600));
  // The owner is pure red at this point, which gives the same result as the red case of the
  // wash-out test below.
  EXPECT_EQ(Px(Manager->Snapshot, 700, 100), qRgb(223, 143, 143));  // red, washed out
  const QImage Shot = Manager->grab().toImage();
  EXPECT_EQ(Px(Shot, 700, 100), qRgb(223, 143, 143));
  // Compared with the snapshot instead of a fixed colour, because a button's colour depends on the
  // style.
  EXPECT_EQ(Px(Shot, 20, 20), Px(Manager->Snapshot, 20, 20));  // the button behind, washed out too
  Item->Close();
  EXPECT_FALSE(Manager->SnapshotVisible);
}

TEST(ModalWashOut, EveryChannelMovesHalfWayToWhiteTintedByTheOthers) {
  struct Case {
    QRgb In, Out;
  };
  // The values fit (255 + m) / 2, rounded down, where m is three quarters of the channel plus an
  // eighth of each of the other two. Pure red gives m = 191 for red and 31 for the others, hence
  // 223 and 143. Alpha stays as it was.
  const Case Cases[] = {
      {qRgb(0, 0, 0), qRgb(127, 127, 127)},       {qRgb(255, 255, 255), qRgb(255, 255, 255)},
      {qRgb(255, 0, 0), qRgb(223, 143, 143)},     {qRgb(0, 0, 255), qRgb(143, 143, 223)},
      {qRgb(192, 192, 192), qRgb(223, 223, 223)}, {qRgba(0, 255, 0, 0x40), qRgba(143, 223, 143, 0x40)},
  };
  for (const Case& C : Cases) {
    // This format stores colours without multiplying them by alpha, so the half transparent green
    // goes in exactly. A new QImage has undefined content, which is why it is filled first.
    QImage Img(2, 1, QImage::Format_ARGB32);
    Img.fill(Qt::transparent);
    Img.setPixel(0, 0, C.In);
    TEmbeddedModalFormManager::WashOut(Img);
    EXPECT_EQ(Img.pixel(0, 0), C.Out) << std::hex << C.In;
  }
}

// A message box run modally; Inspect sees it while it waits, then it is confirmed.
class MessageBoxTest : public ModalFixture {
 public:
  // ShowMessage() blocks until the click on OK, which follows Inspect, so Inspect must leave the
  // box open. A failed ASSERT inside Inspect leaves only Inspect, and the box is still confirmed.
  void RunMessage(const QString& Caption, const QString& Text, const std::function<void()>& Inspect) {
    RunWhileTicking(
        [&] {
          Inspect();
          Click(Manager->ButtonOK, QPoint(50, 16));
        },
        [&] { Manager->ShowMessage(Caption, Text); });
    EXPECT_FALSE(TimedOut);
  }
};

TEST_F(MessageBoxTest, TheBoxIsFiveHundredWideOrTheWindowLessOneHundredSixtyButAtLeastOneHundred) {
  struct Case {
    int OwnerWidth, BoxWidth;
  };
  // The owner widths sit on both sides of each limit: 259 - 160 = 99 is raised to 100, 261 gives
  // 101, 660 gives exactly 500, and 661 would give 501 but is cut to 500.
  const Case Cases[] = {{200, 100}, {259, 100}, {261, 101}, {300, 140}, {660, 500}, {661, 500}, {1200, 500}};
  for (const Case& C : Cases) {
    Owner.resize(C.OwnerWidth, 600);
    RunMessage(QStringLiteral("Hilfe"), QStringLiteral("Kurz."), [&] {
      EXPECT_EQ(Manager->MessagePanel->width(), C.BoxWidth) << C.OwnerWidth;
      EXPECT_EQ(Manager->MessageMemo->width(), C.BoxWidth - 10) << C.OwnerWidth;
      // Integer division drops the odd pixel: for an owner of 661 the panel starts at 161 / 2 =
      // 80.
      EXPECT_EQ(Manager->MessagePanel->x(), (C.OwnerWidth - C.BoxWidth) / 2) << C.OwnerWidth;
    });
  }
}

TEST_F(MessageBoxTest, AShortTextFitsWithoutScrollBarALongOneScrolls) {
  Owner.resize(800, 400);
  RunMessage(QStringLiteral("Hilfe"), QStringLiteral("Ein kurzer Hilfetext."), [&] {
    // The text's height depends on the font, so it is measured and the other sizes are derived
    // from it.
    const int TextHeight = Manager->MessageTextHeight();
    EXPECT_GT(TextHeight, 5);
    EXPECT_EQ(Manager->MessageMemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(Manager->MessageMemo->geometry(), QRect(5, 10, 490, TextHeight + 10));
    // The panel is 10 above the memo, the memo's TextHeight + 10, and 5 below it, which makes
    // TextHeight + 25, centred in the window's 400.
    EXPECT_EQ(Manager->MessagePanel->geometry(), QRect(150, (400 - TextHeight - 25) / 2, 500, TextHeight + 25));
    EXPECT_TRUE(Manager->CaptionBar->isVisible());
    EXPECT_EQ(Manager->CaptionLabel->text(), QStringLiteral("Hilfe"));
    EXPECT_TRUE(Manager->ButtonOK->isVisible());
    EXPECT_FALSE(Manager->ButtonClose->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Manager->ButtonOK);
    EXPECT_TRUE(Manager->FormBox->isHidden());
  });

  QString Long;
  for (int i = 0; i < 60; ++i) Long += QStringLiteral("Eine Zeile eines sehr langen Hilfetextes.\n");
  RunMessage(QStringLiteral("Hilfe"), Long, [&] {
    // The memo stops growing at 225. With the 15 around it the panel is 240 high and starts at
    // (400 - 240) / 2 = 80.
    EXPECT_EQ(Manager->MessageMemo->height(), 400 - 175);
    EXPECT_EQ(Manager->MessageMemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(Manager->MessagePanel->geometry(), QRect(150, 80, 500, 240));
    EXPECT_EQ(Manager->MessageMemo->toPlainText(), Long);
  });
}

TEST_F(MessageBoxTest, TheBoxIsTornDownAfterwardsAndTheCaptionFlagReset) {
  RunMessage(QStringLiteral("Hilfe"), QStringLiteral("Text"), [] {});
  // The caption was on for the message, so this flag has to be cleared again afterwards.
  EXPECT_FALSE(Manager->MessageItem->ShowCaption);
  EXPECT_TRUE(Manager->isHidden());
  EXPECT_TRUE(Manager->MessagePanel->isHidden());
  EXPECT_TRUE(Manager->MessageMemo->isHidden());
  EXPECT_TRUE(Manager->MessageMemo->toPlainText().isEmpty());
  EXPECT_TRUE(Manager->ButtonBar->isHidden());
  EXPECT_TRUE(Manager->CaptionBar->isHidden());
  EXPECT_FALSE(Manager->SnapshotVisible);
  EXPECT_GE(TicksWhileWaiting, 4);

  // Escape ends it as well, and a form shown afterwards is alone in its box.
  RunWhileTicking([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
                  [&] { Manager->ShowMessage(QStringLiteral("Hilfe"), QStringLiteral("Text")); });
  EXPECT_FALSE(TimedOut);
  EXPECT_TRUE(Manager->isHidden());
  // The manager must still accept a normal form after two message boxes, one confirmed and one
  // cancelled.
  EXPECT_TRUE(ShowModalWhileTicking([&] { Click(Manager->ButtonOK, QPoint(50, 16)); }));
}

TEST_F(MessageBoxTest, AnEmptyTextMeasuresOnePixel) {
  RunMessage(QString(), QString(), [&] {
    // Even without text the height is 1, not 0, so the memo becomes 1 + 10 = 11 and the panel 1 +
    // 25 = 26.
    EXPECT_EQ(Manager->MessageTextHeight(), 1);
    EXPECT_EQ(Manager->MessagePanel->height(), 26);
    EXPECT_EQ(Manager->MessageMemo->height(), 11);
  });
}

}  // namespace

// The about box: its animation on a real timer, its texts in each language
// and its button, shown from the real main window.
#include <QElapsedTimer>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>
#include <functional>

#include "MainWinFixture.h"
#include "shell/uAbout.h"
#include "shell/uEmbeddedModalFormManager.h"
#include "shell/uLanguage.h"
#include "shell/uRunningCheetah.h"

namespace {

using namespace mainwintest;

// ---------------------------------------------------------------- animation

// Records the frame shown after each tick of the control's own timer.
struct TFrameLog {
  // Qt calls slots in the order they were connected, so the control's own slot has already moved
  // FrameIndex on when this one reads it: the first value logged is 1, not 0. C.Timer is the
  // context object, so the connection ends with the control's timer.
  explicit TFrameLog(TRunningCheetah& C) {
    QObject::connect(C.Timer, &QTimer::timeout, C.Timer, [&C, this] { Seen.push_back(C.FrameIndex); });
  }
  // Waiting runs the event loop, which is what delivers the ticks. Gives false after ten seconds.
  // Seen may hold more than Count entries afterwards, so callers look only at the first Count.
  bool WaitFor(size_t Count) {
    return QTest::qWaitFor([&] { return Seen.size() >= Count; }, 10000);
  }
  std::vector<int> Seen;
};

// Images of different pixel formats do not compare equal even when they look the same, so both
// sides of a comparison go through here first.
QImage Rgb32(const QImage& Img) { return Img.convertToFormat(QImage::Format_RGB32); }

// The background with one frame drawn at its place, put together here
// rather than by the control.
QImage Expected(const TRunningCheetah& C, int Frame) {
  QImage Img = Rgb32(C.Background);
  QPainter P(&Img);
  P.drawImage(QPoint(6, 28), C.Frames[size_t(Frame)]);
  return Img;
}

TEST(RunningCheetah, HasItsNinePicturesBuiltIn) {
  TRunningCheetah C;
  EXPECT_EQ(C.minimumSize(), QSize(144, 118));
  EXPECT_EQ(C.maximumSize(), QSize(144, 118));
  EXPECT_EQ(C.Background.size(), QSize(144, 118));
  for (int I = 0; I < TRunningCheetah::FrameCount; ++I) {
    EXPECT_EQ(C.Frames[size_t(I)].size(), QSize(133, 63)) << I;
    // Each frame is a pose of its own, and follows on from the one before.
    const int Prev = (I + TRunningCheetah::FrameCount - 1) % TRunningCheetah::FrameCount;
    // FrameCount is added before the modulo so that the index cannot go negative: for picture 0
    // the one before is the last. Only neighbours in the cycle are compared.
    EXPECT_NE(Rgb32(C.Frames[size_t(I)]), Rgb32(C.Frames[size_t(Prev)])) << I;
  }
}

TEST(RunningCheetah, CyclesEightFramesEvery50Ms) {
  // Started before the control starts its timer.
  QElapsedTimer Clock;
  Clock.start();
  TRunningCheetah C;
  EXPECT_TRUE(C.Animated());
  EXPECT_EQ(C.FrameIndex, 0);
  ASSERT_TRUE(C.Timer->isActive());
  EXPECT_EQ(C.Timer->interval(), 50);
  // No tick is lost between the constructor and this line, because timers fire only once the event
  // loop runs, in WaitFor.
  TFrameLog Log(C);
  // Seventeen ticks are two full rounds of eight and one more, so the step from frame 7 back to 0
  // is seen twice.
  ASSERT_TRUE(Log.WaitFor(17));
  // Seventeen ticks cannot come sooner than the interval allows (Qt's
  // coarse timers may fire up to 5 % early).
  EXPECT_GE(Clock.elapsed(), 17 * 50 * 95 / 100);
  // The log starts after the first step: entry 0 is frame 1, entry 7 is frame 0 again and entry 16
  // is frame 1.
  for (size_t I = 0; I < 17; ++I) EXPECT_EQ(Log.Seen[I], int((I + 1) % 8)) << I;
}

TEST(RunningCheetah, SwitchedOffShowsFrameZeroAndStopsThenRunsOnFromZero) {
  TRunningCheetah C;
  C.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return C.FrameIndex == 3; }, 10000));
  // grab() paints at once without running the event loop, so no tick can move the frame on between
  // the wait and this picture.
  EXPECT_EQ(Rgb32(C.grab().toImage()), Expected(C, 3));

  C.SetAnimated(false);
  EXPECT_FALSE(C.Animated());
  EXPECT_EQ(C.FrameIndex, 0);
  EXPECT_FALSE(C.Timer->isActive());
  // Nothing moves for as long as four ticks would take.
  QTimer Reference;
  // The control's timer has stopped and cannot measure the time, so a second timer with the same
  // interval does. It also proves that the event loop ran while the frame stood still.
  int Ticks = 0;
  QObject::connect(&Reference, &QTimer::timeout, [&] { ++Ticks; });
  Reference.start(TRunningCheetah::IntervalMs);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Ticks >= 4; }, 10000));
  EXPECT_EQ(C.FrameIndex, 0);
  EXPECT_EQ(Rgb32(C.grab().toImage()), Expected(C, 0));
  // Guards the picture checks above: if frames 0 and 3 looked alike, they could not tell a reset
  // from a frozen picture.
  EXPECT_NE(Expected(C, 0), Expected(C, 3));

  // Off again is no change.
  C.SetAnimated(false);
  EXPECT_FALSE(C.Timer->isActive());

  C.SetAnimated(true);
  EXPECT_TRUE(C.Timer->isActive());
  EXPECT_EQ(C.FrameIndex, 0);
  TFrameLog Log(C);
  ASSERT_TRUE(Log.WaitFor(3));
  EXPECT_EQ(std::vector<int>(Log.Seen.begin(), Log.Seen.begin() + 3), (std::vector<int>{1, 2, 3}));
}

// ---------------------------------------------------------------- the box in the main window

using AboutBox = MainWinEnv;

// An empty memo gives one empty line, not none. Callers read a line with value(), which yields an
// empty string past the end, so a text that is too short fails the comparison instead of stopping
// the run.
QStringList Lines(const QPlainTextEdit* Memo) { return Memo->toPlainText().split(QLatin1Char('\n')); }

TEST_F(AboutBox, LaysOutItsControls) {
  struct Case {
    QWidget* W;
    QRect Bounds;
  };
  // Bounds are x, y, width, height. The memos stack without a gap: 48 + 88 = 136 and 136 + 155 =
  // 291, and the last ends at 291 + 315 = 606, inside the height of 616.
  const Case Cases[] = {{FormAbout->MemoVersion, {16, 48, 691, 88}},
                        {FormAbout->MemoLibs, {16, 136, 693, 155}},
                        {FormAbout->MemoLizenz, {16, 291, 691, 315}},
                        {FormAbout->RunningCheetah1, {568, 8, 144, 118}}};
  EXPECT_EQ(FormAbout->size(), QSize(720, 616));
  for (const Case& C : Cases) EXPECT_EQ(C.W->geometry(), C.Bounds) << C.W->objectName().toStdString();
  EXPECT_EQ(FormAbout->Label1->pos(), QPoint(16, 8));
  EXPECT_EQ(FormAbout->Label1->text(), QStringLiteral("Lumatra"));
  for (QPlainTextEdit* Memo : {FormAbout->MemoVersion, FormAbout->MemoLibs, FormAbout->MemoLizenz}) {
    EXPECT_TRUE(Memo->isReadOnly());
    EXPECT_EQ(Memo->frameShape(), QFrame::NoFrame);
    EXPECT_FALSE(Memo->focusPolicy() & Qt::TabFocus) << "no tab stop";
  }
}

TEST_F(AboutBox, ButtonSaysOkUntilTheFirstSwitchThenClose) {
  struct Case {
    const char* Code;  // nullptr: no switch yet
    const char* Button;
    const char* Caption;
    const char* DateLine;
  };
  // The rows run in order on one window and build on each other. The first and second differ only
  // in the button, since the texts are German before any switch; the last returns to German from
  // another language.
  const Case Cases[] = {{nullptr, "OK", "Über Lumatra", "Datum: 15.12.2021"},
                        {"de", "Schließen", "Über Lumatra", "Datum: 15.12.2021"},
                        {"en", "Close", "About Lumatra", "Date: 15.12.2021"},
                        {"zh", "关闭", "关于 Lumatra", "日期：15.12.2021"},
                        {"de", "Schließen", "Über Lumatra", "Datum: 15.12.2021"}};
  // The memos are empty until this call, so without it the first row would find no date line.
  TGlobal::SecondInit();
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Code ? C.Code : "before any switch");
    if (C.Code) Language->SetLanguage(C.Code);
    // Both flags start at the opposite of what is expected, so the checks fail if the dialog never
    // comes up and the action never runs.
    bool Shown = false, CloseShown = true;
    QString Button, Caption, DateLine;
    WhileDialogUp(
        [&] {
          Shown = !FormAbout->isHidden();
          CloseShown = !EmbeddedModalFormManager->ButtonClose->isHidden();
          Button = EmbeddedModalFormManager->ButtonOK->text();
          Caption = EmbeddedModalFormManager->CaptionLabel->text();
          DateLine = Lines(FormAbout->MemoVersion).value(1);
          // The click ends the dialog, so it comes last, after everything has been read from the
          // open box.
          EmbeddedModalFormManager->ButtonOK->click();
        },
        [] { MainForm->MenuItem_AboutClick(); });
    EXPECT_TRUE(Shown);
    EXPECT_FALSE(CloseShown);
    EXPECT_EQ(Button, QString::fromUtf8(C.Button));
    EXPECT_EQ(Caption, QString::fromUtf8(C.Caption));
    EXPECT_EQ(DateLine, QString::fromUtf8(C.DateLine));
    EXPECT_TRUE(FormAbout->isHidden());
  }
}

TEST_F(AboutBox, ASettingsFileWithALanguageGivesCloseFromTheStart) {
  // The file has to be there before SecondInit, which takes the language from it. The test itself
  // never calls SetLanguage.
  ASSERT_TRUE(WriteFile(SettingsFile(), "LXGLOBALGENERAL\nlxVersion \"V1.8\"\nlanguage \"de\"\n"));
  TGlobal::SecondInit();
  ASSERT_EQ(Language->Code, "de");
  QString Button;
  WhileDialogUp(
      [&] {
        Button = EmbeddedModalFormManager->ButtonOK->text();
        EmbeddedModalFormManager->ButtonOK->click();
      },
      [] { MainForm->MenuItem_AboutClick(); });
  EXPECT_EQ(Button, QStringLiteral("Schließen"));
}

TEST_F(AboutBox, IsRefusedWhileConnected) {
  ConnectToPty();
  bool Opened = false;
  WhileDialogUp(
      [&] {
        // Reached only if the box opens in spite of the connection; closing it then lets the test
        // fail quickly. When the menu click is refused it returns at once and the timer never
        // acts.
        Opened = true;
        EmbeddedModalFormManager->Close();
      },
      [] { MainForm->MenuItem_AboutClick(); });
  EXPECT_FALSE(Opened);
}

TEST_F(AboutBox, FirstIdleFillsTheTextsAndASwitchRefillsThemWhileHidden) {
  EXPECT_TRUE(FormAbout->MemoVersion->toPlainText().isEmpty());
  TGlobal::SecondInit();
  // The toolkit the program really runs on, read at run time.
  const QString Toolkit =
      QStringLiteral("V1.8 (Linux%1, Qt %2)").arg(QSysInfo::WordSize).arg(QString::fromLatin1(qVersion()));
  EXPECT_EQ(Lines(FormAbout->MemoVersion).value(0), QStringLiteral("Version: ") + Toolkit);
  EXPECT_EQ(Lines(FormAbout->MemoVersion).size(), 4);
  // The library list stays readable after the start-up, on any screen.
  EXPECT_EQ(QFontInfo(FormAbout->MemoLibs->font()).pixelSize(), 12);
  // Kept whole, to compare with the texts after the round through the other languages.
  const QString German[] = {FormAbout->MemoVersion->toPlainText(), FormAbout->MemoLibs->toPlainText(),
                            FormAbout->MemoLizenz->toPlainText()};
  EXPECT_TRUE(German[1].contains(QStringLiteral("Qt 6")));
  EXPECT_TRUE(German[1].contains(QStringLiteral("libcurl")));
  EXPECT_TRUE(German[2].contains(QStringLiteral("Gewährleistung")));

  struct Case {
    const char* Code;
    const char* Version;
    const char* Libs;
    const char* Notice;
  };
  const Case Cases[] = {{"en", "Version: ", "Lumatra uses these libraries:", "without any warranty"},
                        {"zh", "版本：", "Lumatra 使用以下程序库：", "不提供任何明示或暗示的担保"}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Code);
    // The box is never opened in this test, so the new texts can only come from the switch itself.
    ASSERT_TRUE(FormAbout->isHidden());
    Language->SetLanguage(C.Code);
    EXPECT_EQ(Lines(FormAbout->MemoVersion).value(0), QString::fromUtf8(C.Version) + Toolkit);
    EXPECT_EQ(Lines(FormAbout->MemoLibs).value(0), QString::fromUtf8(C.Libs));
    EXPECT_TRUE(FormAbout->MemoLizenz->toPlainText().contains(QString::fromUtf8(C.Notice)));
    EXPECT_EQ(Lines(FormAbout->MemoVersion).size(), 4) << "emptied before the refill";
  }
  Language->SetLanguage("de");
  EXPECT_EQ(FormAbout->MemoVersion->toPlainText(), German[0]);
  EXPECT_EQ(FormAbout->MemoLibs->toPlainText(), German[1]);
  EXPECT_EQ(FormAbout->MemoLizenz->toPlainText(), German[2]);
}

}  // namespace

// Pictures of the about box shown in the main window: before any language
// switch and in each language.
#include <gtest/gtest.h>

#include <QTimer>

#include "MainWinFixture.h"
#include "ShotFolder.h"
#include "shell/uAbout.h"
#include "shell/uEmbeddedModalFormManager.h"
#include "shell/uLanguage.h"

namespace {

using mainwintest::MainWinEnv;

TEST_F(MainWinEnv, AboutShots) {
  MainForm->show();
  TGlobal::SecondInit();
  for (const char* Code : {"", "de", "en", "zh"}) {
    if (*Code) Language->SetLanguage(Code);
    const QString Name = QStringLiteral("about-") + (*Code ? QString::fromLatin1(Code) : QStringLiteral("start"));
    // A few frames in, so the runner is caught in its stride.
    QTimer Timer;
    Timer.setInterval(20);
    int Ticks = 0;
    QObject::connect(&Timer, &QTimer::timeout, [&] {
      if (!EmbeddedModalFormManager->Waiting() || ++Ticks < 8) return;
      EXPECT_TRUE(MainForm->grab().save(ShotFile(Name)));
      EmbeddedModalFormManager->Close();
    });
    Timer.start();
    MainForm->MenuItem_AboutClick();
  }
}

}  // namespace

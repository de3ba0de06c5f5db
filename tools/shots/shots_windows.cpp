// Pictures of the page tabs and of the main window on each page and with its
// two overlays.
#include <gtest/gtest.h>

#include <QTimer>
#include <thread>

#include "MainWinFixture.h"
#include "ShellTestUtil.h"
#include "ShotFolder.h"
#include "core/uFunctions.h"
#include "core/uFileLoader.h"
#include "core/uLoadSaveProgress.h"
#include "shell/uEmbeddedModalFormManager.h"
#include "shell/uLanguage.h"
#include "shell/uRunSheet.h"
#include "shell/uSheet.h"
#include "shell/uSheetTabs.h"

using namespace shelltest;

namespace {

// Pictures the sheet tabs on a run sheet built by hand, then the complete main window on its
// pages, with its overlays and in each language. The first case makes global objects itself and
// must take them down again, whereas the others leave that to their fixture. Pages are switched
// through the tab bar, and pending events are handled before each page is grabbed.
TEST(SheetTabShots, NineTabsAndScrolled) {
  // The constructor sets the global RunSheet, which is why the result is not kept here.
  new TRunSheet();
  RunSheet->resize(640, 480);
  // A first sheet has to exist before the tab bar is bound to the sheets.
  TSheet::CreateFirstSheet();
  auto* Bar = new TSheetTabs(RunSheet);
  Bar->setFont(TestFont());
  Bar->BindSheets();
  Bar->OnChange = [](QObject* Sender) { TSheet::SheetChange(Sender); };
  ASSERT_TRUE(ShowActive(*RunSheet));
  while (Bar->TabCount() < 9) Bar->AddTab();
  Bar->SetTabCaption(2, QStringLiteral("Kesselhaus"));
  Bar->SelectTab(2);
  Bar->SetActiveColor(0xE9DCD1);
  // Each picture also four times enlarged, to see the pixels of the edges.
  auto Save = [&](const QString& Name) {
    const QImage Img = Bar->grab().toImage();
    EXPECT_TRUE(Img.save(ShotFile(Name), "PNG"));
    // Only the left 340 pixels are enlarged, giving a picture 1360 wide.
    const QImage Big = Img.copy(0, 0, 340, Img.height()).scaled(340 * 4, Img.height() * 4);
    EXPECT_TRUE(Big.save(ShotFile(Name + QStringLiteral("_x4")), "PNG"));
  };
  Save(QStringLiteral("sheettabs"));
  Click(Bar->RightArrow, QPoint(10, 10));
  Save(QStringLiteral("sheettabs_scrolled"));

  QCoreApplication::sendPostedEvents();
  while (!SheetList.empty()) delete SheetList.back();
  // Goes after the sheets, and takes the tab bar, its child, along.
  delete RunSheet;
  QCoreApplication::sendPostedEvents();
  // A static hook outlives the case and would otherwise stay set for those that run later in the
  // same process.
  TFunctionBase::SheetSelectHook = nullptr;
}

using mainwintest::MainWinEnv;

TEST_F(MainWinEnv, Shots) {
  MainForm->show();
  const char* Names[] = {"mainwin-run", "mainwin-edit", "mainwin-console", "mainwin-terminal", "mainwin-interface"};
  for (int Page : {0, 2, 3, 4, 1}) {
    TabBar->SelectTab(Page);
    QCoreApplication::processEvents();
    // Page indexes the names too, so the visiting order does not matter for the file names.
    EXPECT_TRUE(MainForm->grab().save(ShotFile(QLatin1String(Names[Page]))));
  }
  QTimer Timer;
  Timer.setInterval(20);
  QObject::connect(&Timer, &QTimer::timeout, [&] {
    // Ticks that come before the dialog is up are skipped; the first one after that saves and
    // closes it.
    if (!EmbeddedModalFormManager->Waiting()) return;
    EXPECT_TRUE(MainForm->grab().save(ShotFile(QStringLiteral("mainwin-settings"))));
    EmbeddedModalFormManager->Close();
  });
  // Started before the click, which returns only when the dialog has closed; the ticks arrive
  // while it waits.
  Timer.start();
  MainForm->MenuItem_SettingsClick();
  Timer.stop();
  // The progress bar half way.
  LoadSaveProgress->Show(sFLLoadFile.Str());
  LoadSaveProgress->SetPosition(50);
  EXPECT_TRUE(MainForm->grab().save(ShotFile(QStringLiteral("mainwin-progress"))));
  LoadSaveProgress->Close();
}

// Every page in each language, to see that no text is cut or overlaps.
TEST_F(MainWinEnv, LanguageShots) {
  MainForm->show();
  const char* Names[] = {"run", "edit", "console", "terminal", "interface"};
  for (const char* Code : {"de", "en", "zh"}) {
    // Switched while the window is open, so the pictures also show whether visible texts follow
    // the change.
    Language->SetLanguage(Code);
    for (int Page : {0, 2, 3, 4, 1}) {
      TabBar->SelectTab(Page);
      QCoreApplication::processEvents();
      const QString Name = QStringLiteral("lang-%1-%2").arg(QLatin1String(Code), QLatin1String(Names[Page]));
      EXPECT_TRUE(MainForm->grab().save(ShotFile(Name)));
    }
  }
}

}  // namespace

// Every page whose texts were once cut, in German, English and Chinese: the
// five main pages, the interface page with each port kind's frame, the
// property page of each instrument kind, the background page, the channel
// table, the about box and the settings dialog.
#include <gtest/gtest.h>

#include "MainWinFixture.h"
#include "ShellTestUtil.h"
#include "ShotFolder.h"
#include "editing/uChannelTable.h"
#include "editing/uPropertyEditor.h"
#include "instruments/base/uLXElementKinds.h"
#include "ports/uPortKinds.h"
#include "ports/ui/uPortBox.h"
#include "shell/uLanguage.h"
#include "webvisu/uWebVisuPort.h"

using namespace shelltest;
using mainwintest::MainWinEnv;

namespace {

// Fills one project with a port of several kinds and one instrument of every listed kind, then
// walks through the pages, port frames, property pages and dialogs once per language. The content
// is made only once; each round switches the language first and saves everything again under that
// language's code. Panels opened on the way are closed again so that they do not appear in later
// pictures.
TEST_F(MainWinEnv, TextShots) {
  MainForm->resize(1280, 800);
  ASSERT_TRUE(ShowActive(*MainForm));
  for (TPortKind Kind : {TPortKind::UDP, TPortKind::URL, TPortKind::TCPServer, TPortKind::TCPConnection})
    NewPortOfKind(Kind);
  TWebVisuPort::NewPort();
  TabBar->SelectTab(TSheetSelect::PageEdit);
  std::vector<TLXElement*> Elements;
  int Y = 0;
  for (const TElementKindInfo& K : ElementKinds) {
    TLXElement* E = ElementFactory(K.TypeName)();
    // Six instruments per column, 100 apart: Y = 500 gives (10, 500), Y = 600 starts the next
    // column at (270, 0).
    E->move(10 + (Y / 600) * 260, Y % 600);
    Y += 100;
    Elements.push_back(E);
  }
  auto Save = [](const QString& Name) {
    // Handles the events queued by the page or language change, so the grab shows their result.
    QCoreApplication::processEvents();
    EXPECT_TRUE(MainForm->grab().save(ShotFile(Name)));
  };
  const char* Pages[] = {"run", "edit", "console", "terminal", "interface"};
  for (const char* Code : {"de", "en", "zh"}) {
    Language->SetLanguage(Code);
    const QString L = QLatin1String(Code);
    for (int Page : {0, 2, 3, 4, 1}) {
      TabBar->SelectTab(Page);
      // The page number also indexes the names, so pictures stay correctly named although the
      // pages are visited out of order.
      Save(QStringLiteral("texts-%1-%2").arg(L, QLatin1String(Pages[Page])));
    }
    TabBar->SelectTab(TSheetSelect::PageInterface);
    int N = 0;
    for (TPortBox* Box : TPortBox::PortBoxList) {
      // Set before the click, so that the frame opens with its filter rows.
      Box->Port->SetFilterActive(true);
      TPortBox::BoxClick(Box);
      Save(QStringLiteral("texts-%1-port%2").arg(L).arg(++N));
    }
    TabBar->SelectTab(TSheetSelect::PageEdit);
    for (TLXElement* E : Elements) {
      TPropertyEditor::ShowListing(E->GetEditListing(), E);
      Save(QStringLiteral("texts-%1-page-%2").arg(L, QString::fromStdString(E->TypeName)));
    }
    MainForm->ButtonHintergrundClick();
    Save(QStringLiteral("texts-%1-background").arg(L));
    TPropertyEditor::Clear();
    MainForm->ButtonKanallisteClick();
    Save(QStringLiteral("texts-%1-channeltable").arg(L));
    // Hidden before the dialogs come up over the window.
    ChannelTable->Hide();
    // The menu call holds until the dialog is closed, so the first callback must close it after
    // saving, or the loop would never go on.
    mainwintest::WhileDialogUp(
        [&] {
          Save(QStringLiteral("texts-%1-about").arg(L));
          EmbeddedModalFormManager->Close();
        },
        [] { MainForm->MenuItem_AboutClick(); });
    mainwintest::WhileDialogUp(
        [&] {
          Save(QStringLiteral("texts-%1-settings").arg(L));
          EmbeddedModalFormManager->Close();
        },
        [] { MainForm->MenuItem_SettingsClick(); });
  }
}

}  // namespace

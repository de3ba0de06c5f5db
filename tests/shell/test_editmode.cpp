// Edit mode on the real Edit page: the overlay's painting, selecting,
// dragging, nudging, stacking and deleting with real mouse and key input.
#include <gtest/gtest.h>

#include <QImage>
#include <QScreen>
#include <functional>
#include <optional>

#include "common/waiting.h"

#include "EditFixture.h"
#include "core/uGlobalSettings.h"
#include "editing/uEEDecor.h"
#include "shell/uLanguage.h"
#include "shell/uSheetBckgnd.h"

using namespace edittest;
using shelltest::Px;
using shelltest::Rgb;

namespace {

constexpr TColor ProbeColor = 0x3080F0;

TEST_F(EditEnv, OverlayPaintsBackgroundPictureAndGridAndFrameBand) {
  TSheetBckgnd& B = *ActiveSheet->Background;
  B.Color = 0xE9DCD1;
  // Wider than the overlay: cut at its right edge, 30 rows high.
  const int W = Panel()->width();
  ASSERT_GT(W, 300);
  B.Bitmap = QImage(W + 50, 30, QImage::Format_RGB32);
  B.Bitmap.fill(QColor(10, 200, 30));
  TProbeElement* E = Add(200, 200, ProbeColor);
  Click(Mid(E));
  ASSERT_EQ(SelectionCount, 1);
  const QImage Img = Panel()->grab().toImage();
  const QRgb Picture = qRgb(10, 200, 30);
  const QRgb Back = Rgb(B.Color);
  const QRgb Minor = Rgb(0xC0C0C0);
  const QRgb Major = Rgb(0x808080);
  const QRgb Band = Rgb(SelectionFrameColor);
  const struct {
    int X, Y;
    QRgb Want;
    const char* What;
  } Probes[] = {
      {5, 5, Picture, "picture at the top left"},
      {W - 3, 10, Picture, "picture up to the right edge"},
      {5, 35, Back, "colour below the picture"},
      {0, 50, Back, "no line at x 0"},
      {19, 50, Back, "beside the line at 20"},
      {20, 50, Minor, "line at x 20"},
      {40, 50, Minor, "line at x 40"},
      {100, 50, Major, "line at x 100"},
      {50, 0, Picture, "no line at y 0"},
      {50, 20, Minor, "line at y 20 over the picture"},
      {50, 40, Minor, "line at y 40"},
      {50, 100, Major, "line at y 100"},
      {197, 222, Band, "band: just inside its outer edge"},
      {199, 222, Band, "band: its inner edge"},
      {196, 222, Back, "just outside the band"},
      {230, 222, Rgb(ProbeColor), "inside the band: the snapshot"},
      {230, 242, Band, "band below"},
      {230, 244, Back, "below the band"},
  };
  for (const auto& P : Probes) EXPECT_EQ(Px(Img, P.X, P.Y), P.Want | 0xFF000000u) << P.What;
}

TEST_F(EditEnv, SnapshotsOfHiddenSheetsShowTheirInstruments) {
  // Made on a second sheet, which is hidden while the first one shows.
  TabBar->SelectTab(TSheetSelect::PageEdit);
  TSheet::AddTab();
  TSheet::SelectTab(1);
  TProbeElement* E = Add(10, 10, 0x00FF00);
  TSheet::SelectTab(0);
  ASSERT_TRUE(SheetList[1]->isHidden());
  Comp(E)->UpdateSnapshot();
  const QImage Img = Comp(E)->Picture().toImage();
  ASSERT_FALSE(Img.isNull());
  EXPECT_EQ(Px(Img, 30, 20), Rgb(0x00FF00) | 0xFF000000u);
}

TEST_F(EditEnv, ClicksSelectAndOpenThePage) {
  TProbeElement* A = Add(100, 100);
  TProbeElement* B = Add(300, 100);
  Click(Mid(A));
  EXPECT_EQ(Selected(), std::vector<TLXElement*>{A});
  EXPECT_EQ(Shown(), static_cast<TFLObject*>(A));
  Click(Mid(B), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(Selected(), (std::vector<TLXElement*>{A, B}));
  EXPECT_EQ(Shown(), nullptr) << "two selected close the page";
  Click(Mid(A), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(Selected(), (std::vector<TLXElement*>{A, B})) << "not toggled off";
  Click(Mid(B));
  EXPECT_EQ(Selected(), std::vector<TLXElement*>{B});
  Click(Mid(B), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(Selected(), std::vector<TLXElement*>{B});
  EXPECT_EQ(Shown(), static_cast<TFLObject*>(B)) << "the only one selected opens its page";
  // A press on the empty overlay clears everything.
  ChannelTable->Show();
  ASSERT_TRUE(TableShown());
  Click(EmptySpot());
  EXPECT_EQ(SelectionCount, 0);
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_FALSE(TableShown());
  EXPECT_TRUE(Panel()->findChildren<QWidget*>(QStringLiteral("SelectionFrame")).isEmpty());
}

TEST_F(EditEnv, ASheetSwitchClosesThePageAndClearsTheSelection) {
  TProbeElement* A = Add(100, 100);
  Click(Mid(A));
  ASSERT_EQ(Selected(), std::vector<TLXElement*>{A});
  ASSERT_EQ(Shown(), static_cast<TFLObject*>(A));
  TSheet::AddTab();
  TSheet::SelectTab(1);
  EXPECT_EQ(ActiveSheet, SheetList[1]);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(Shown(), nullptr);
}

TEST_F(EditEnv, DragsMoveTheSelectionOnlyFromFivePixels) {
  const struct {
    const char* What;
    QPoint Start;
    QPoint Delta;
    Qt::KeyboardModifiers Mods;
    QPoint Want;
  } Cases[] = {
      {"4 px is a click", {100, 100}, {4, -4}, {}, {100, 100}},
      {"5 px in x is a drag", {100, 100}, {5, 0}, {}, {105, 100}},
      {"5 px in y is a drag", {100, 100}, {0, -5}, {}, {100, 95}},
      {"offsets kept exactly", {101, 103}, {37, 21}, {}, {138, 124}},
      {"Ctrl snaps to the 10 px grid", {25, 33}, {13, 9}, Qt::ControlModifier, {30, 40}},
      {"clamped at 0", {30, 30}, {-200, -100}, {}, {0, 0}},
      {"clamped at 9000", {30, 30}, {9500, 8990}, {}, {9000, 9000}},
  };
  for (const auto& C : Cases) {
    TProbeElement* E = Add(C.Start.x(), C.Start.y());
    TPropertyEditor::Clear();
    const QPoint From = Mid(E);
    Press(From, Qt::LeftButton, C.Mods);
    MoveTo(From + C.Delta / 2, C.Mods);
    MoveTo(From + C.Delta, C.Mods);
    if (C.Want != C.Start) {
      EXPECT_EQ(E->pos(), C.Start) << C.What << ": the instrument waits for the drop";
      EXPECT_TRUE(SelectionFrames[0]->isHidden()) << C.What << ": frames hidden while dragging";
    }
    Release(From + C.Delta, Qt::LeftButton, C.Mods);
    EXPECT_EQ(E->pos(), C.Want) << C.What;
    EXPECT_EQ(Comp(E)->pos(), C.Want) << C.What;
    EXPECT_EQ(E->size(), QSize(60, 40)) << C.What;
    EXPECT_EQ(SelectionFrames[0]->geometry(), Comp(E)->geometry().adjusted(-3, -3, 3, 3)) << C.What;
    EXPECT_FALSE(SelectionFrames[0]->isHidden()) << C.What;
    EXPECT_EQ(Shown(), C.Want == C.Start ? static_cast<TFLObject*>(E) : nullptr)
        << C.What << ": a click opens the page";
    E->Free();
  }
}

TEST_F(EditEnv, DragMovesEverySelectedInstrument) {
  TProbeElement* A = Add(100, 100);
  TProbeElement* B = Add(300, 150);
  Click(Mid(A));
  Click(Mid(B), Qt::LeftButton, Qt::ControlModifier);
  // A plain press would select only the one pressed.
  Drag(Mid(B), QPoint(20, 30), Qt::ControlModifier);
  EXPECT_EQ(A->pos(), QPoint(120, 130));
  EXPECT_EQ(B->pos(), QPoint(320, 180));
  EXPECT_EQ(SelectionCount, 2);
}

TEST_F(EditEnv, RightClickOpensThePopupAndARightDragDoesNot) {
  TProbeElement* E = Add(100, 100);
  Click(Mid(E), Qt::RightButton);
  QMenu* M = ShownMenu();
  ASSERT_NE(M, nullptr);
  EXPECT_EQ(M, EditMode.EditPopup->PopupMenu.data());
  QStringList Texts;
  for (QAction* A : M->actions()) Texts << (A->isSeparator() ? QStringLiteral("-") : A->text());
  EXPECT_EQ(Texts, (QStringList{"Nach Vorne", "Nach Hinten", "-", "Kopieren", QString::fromUtf8("Einfügen"), "-",
                                QString::fromUtf8("Löschen")}));
  EXPECT_EQ(LastClickedComp.data(), Comp(E));
  EXPECT_EQ(Selected(), std::vector<TLXElement*>{E});
  M->close();

  TPropertyEditor::ShowListing(E->GetEditListing(), E);
  ChannelTable->Show();
  ASSERT_EQ(Shown(), static_cast<TFLObject*>(E));
  ASSERT_TRUE(TableShown());
  const QPoint From = Mid(E);
  Press(From, Qt::RightButton);
  MoveTo(From + QPoint(0, 6));
  Release(From + QPoint(0, 6), Qt::RightButton);
  EXPECT_EQ(ShownMenu(), nullptr);
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_FALSE(TableShown());
  EXPECT_EQ(E->pos(), QPoint(100, 100)) << "a right drag moves nothing";

  Click(EmptySpot(), Qt::RightButton);
  M = ShownMenu();
  ASSERT_NE(M, nullptr);
  ASSERT_EQ(M->actions().size(), 1);
  EXPECT_EQ(M->actions()[0]->text(), QString::fromUtf8("Einfügen"));
}

TEST_F(EditEnv, ArrowsNudgeToTheTenPixelGridOnEverySheet) {
  const struct {
    Qt::Key K;
    QPoint Start;
    QPoint Want;
  } Cases[] = {
      {Qt::Key_Left, {25, 25}, {20, 25}}, {Qt::Key_Right, {25, 25}, {30, 25}},   {Qt::Key_Up, {25, 25}, {25, 20}},
      {Qt::Key_Down, {25, 25}, {25, 30}}, {Qt::Key_Left, {20, 20}, {10, 20}},    {Qt::Key_Right, {20, 20}, {30, 20}},
      {Qt::Key_Up, {20, 20}, {20, 10}},   {Qt::Key_Down, {20, 20}, {20, 30}},    {Qt::Key_Left, {0, 0}, {0, 0}},
      {Qt::Key_Up, {0, 0}, {0, 0}},       {Qt::Key_Right, {9000, 0}, {9000, 0}},
  };
  for (const auto& C : Cases) {
    TProbeElement* E = Add(C.Start.x(), C.Start.y());
    TEditPanel::ClearSelection();
    TEditPanel::SelectElement(E);
    ActiveSheet->setFocus();
    TPropertyEditor::ShowListing(E->GetEditListing(), E);
    const int Loaded = Loads();
    Key(C.K);
    EXPECT_EQ(E->pos(), C.Want) << C.Start.x() << "," << C.Start.y() << " key " << C.K;
    EXPECT_EQ(Comp(E)->pos(), C.Want);
    EXPECT_EQ(Loads(), Loaded + 1) << "an open page is reloaded";
    E->Free();
  }

  // Selected instruments of another sheet move with the active sheet's.
  TProbeElement* Here = Add(25, 25);
  TSheet::AddTab();
  TSheet::SelectTab(1);
  TProbeElement* There = Add(45, 55);
  TSheet::SelectTab(0);
  TEditPanel::SelectElement(Here);
  TEditPanel::SelectElement(There);
  ActiveSheet->setFocus();
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(Here->pos(), QPoint(30, 25));
  EXPECT_EQ(There->pos(), QPoint(50, 55));
}

// Ctrl+S goes through the run sheet's save command.
int Saves = 0;

TEST_F(EditEnv, KeysAreConsumedWhileSomethingIsSelected) {
  RunSheet->SaveCommand = [] { ++Saves; };
  Saves = 0;
  TProbeElement* E = Add(100, 100);
  ActiveSheet->setFocus();
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Saves, 1) << "nothing selected: Ctrl+S saves";
  TEditPanel::SelectElement(E);
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Saves, 1) << "something selected: the key is consumed";

  // Ctrl+C with nothing selected leaves the clipboard alone.
  TEditPanel::ClearSelection();
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
  // Ctrl+V with nothing selected still pastes.
  TEditPanel::SelectElement(E);
  Key(Qt::Key_C, Qt::ControlModifier);
  TEditPanel::ClearSelection();
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(TopLevelCount(), 2);
  EXPECT_EQ(SelectionCount, 0) << "the copy is not selected";
}

TEST_F(EditEnv, DeleteDuringADragAndTheRelease) {
  TProbeElement* A = Add(100, 100);
  TProbeElement* B = Add(300, 100);
  Click(Mid(A));
  Click(Mid(B), Qt::LeftButton, Qt::ControlModifier);
  const QPoint From = Mid(B);
  Press(From, Qt::LeftButton, Qt::ControlModifier);
  MoveTo(From + QPoint(30, 30), Qt::ControlModifier);
  Key(Qt::Key_Delete);
  EXPECT_EQ(TopLevelCount(), 0);
  EXPECT_EQ(SelectionCount, 0);
  MoveTo(From + QPoint(40, 40));
  Release(From + QPoint(40, 40));
  EXPECT_FALSE(LeftPressed);
  EXPECT_EQ(ShownMenu(), nullptr);
  // A right press whose snapshot goes opens no paste menu at the release.
  TProbeElement* C = Add(100, 100);
  Press(Mid(C), Qt::RightButton);
  TEditPanel::DeleteSelection();
  Release(QPoint(130, 120), Qt::RightButton);
  EXPECT_EQ(ShownMenu(), nullptr);
  EXPECT_TRUE(Panel()->EditComponentsList.empty());
}

TEST_F(EditEnv, SnapshotThatGoesLeavesTheSelectionWithItsFrame) {
  TProbeElement* A = Add(100, 100);
  TProbeElement* B = Add(300, 100);
  TSheet::AddTab();
  TSheet::SelectTab(1);
  TProbeElement* Other = Add(10, 10);
  TSheet::SelectTab(0);
  for (TLXElement* E : {static_cast<TLXElement*>(A), static_cast<TLXElement*>(Other), static_cast<TLXElement*>(B)})
    TEditPanel::SelectElement(E);
  ASSERT_EQ(SelectionCount, 3);
  // The second sheet goes with its instrument, whatever deleted it.
  TSheet::SheetDelete(nullptr, 1);
  EXPECT_EQ(Selected(), (std::vector<TLXElement*>{A, B}));
  EXPECT_EQ(Panel()->findChildren<QWidget*>(QStringLiteral("SelectionFrame")).size(), 2);
  A->Free();
  EXPECT_EQ(Selected(), std::vector<TLXElement*>{B});
  TEditPanel::ClearSelection();
  EXPECT_EQ(SelectionCount, 0);
}

TEST_F(EditEnv, SelectionHoldsAtMostAHundred) {
  std::vector<TProbeElement*> All;
  for (int I = 0; I < MaxSelection + 1; ++I) All.push_back(Add((I % 10) * 70, (I / 10) * 50));
  for (TProbeElement* E : All) TEditPanel::SelectElement(E);
  EXPECT_EQ(SelectionCount, MaxSelection);
  EXPECT_EQ(SelectedComps[MaxSelection - 1], Comp(All[MaxSelection - 1]));
  EXPECT_EQ(Panel()->findChildren<QWidget*>(QStringLiteral("SelectionFrame")).size(), MaxSelection);
  Click(Mid(All.back()), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(SelectionCount, MaxSelection) << "the 101st is ignored";
}

TEST_F(EditEnv, SendToBackStaysFirstAfterSaveAndReload) {
  Add(100, 100, 0x0000FF, "red");
  Add(130, 120, 0x00FF00, "green");
  TProbeElement* Blue = Add(160, 140, 0xFF0000, "blue");
  // Blue lies on top where the three overlap.
  Click(QPoint(170, 150), Qt::RightButton);
  ASSERT_EQ(LastClickedComp.data(), Comp(Blue));
  ShownMenu()->close();
  EditMode.EditPopup->MIToBack->trigger();
  EXPECT_EQ(ActiveSheet->ElementList.front(), Blue);
  // The snapshot lies below the green one now, in the overlay as on the sheet.
  EXPECT_EQ(Px(Panel()->grab().toImage(), 170, 150), Rgb(0x00FF00) | 0xFF000000u);

  TFileLoad::ProjectFile = PathStd("order.visu");
  ASSERT_TRUE(TFileLoad::SaveProject());
  ASSERT_TRUE(FileHandling->OpenFile(PathStd("order.visu")));
  ASSERT_EQ(TopLevelCount(), 3);
  EXPECT_EQ(ActiveSheet->ElementList.front()->Denom, "blue");
  EXPECT_EQ(Px(Panel()->grab().toImage(), 170, 150), Rgb(0x00FF00) | 0xFF000000u);
  TabBar->SelectTab(TSheetSelect::PageRun);
  EXPECT_EQ(Px(ActiveSheet->Client()->grab().toImage(), 170, 150), Rgb(0x00FF00) | 0xFF000000u)
      << "the instrument itself is drawn below";
}

TEST_F(EditEnv, BringToFrontMakesItLast) {
  TProbeElement* Red = Add(100, 100, 0x0000FF, "red");
  Add(130, 120, 0x00FF00, "green");
  Click(Mid(Red), Qt::RightButton);
  ShownMenu()->close();
  EditMode.EditPopup->MIToFront->trigger();
  EXPECT_EQ(ActiveSheet->ElementList.back(), Red);
  EXPECT_EQ(Px(Panel()->grab().toImage(), 150, 130), Rgb(0x0000FF) | 0xFF000000u);
  EXPECT_TRUE(Panel()->isVisible());
}

TEST_F(EditEnv, LeavingEditModeHidesOverlaysAndClearsTheSelection) {
  TProbeElement* E = Add(100, 100);
  Click(Mid(E));
  TabBar->SelectTab(TSheetSelect::PageRun);
  EXPECT_FALSE(EditMode.Active);
  EXPECT_TRUE(Panel()->isHidden());
  EXPECT_EQ(SelectionCount, 0);
  TabBar->SelectTab(TSheetSelect::PageEdit);
  EXPECT_TRUE(EditMode.Active);
  EXPECT_TRUE(Panel()->isVisible());
  // The snapshot follows a setting.
  E->SetBckGndColor(0x00FF00);
  EXPECT_EQ(Px(Panel()->grab().toImage(), Mid(E).x(), Mid(E).y()), Rgb(0x00FF00) | 0xFF000000u);
}

// What the shown snapshot's picture holds at its middle, once the window has
// painted; nothing while it keeps no picture.
std::optional<QRgb> ShownColour(TEditComp* C) {
  if (!WaitFor([C] { return C->HasPicture(); }, 3000)) return std::nullopt;
  return Px(C->Picture().toImage(), C->width() / 2, C->height() / 2);
}

// A snapshot keeps its picture only while it can be seen, and the picture
// it shows is of the instrument as it is now.
TEST_F(EditEnv, SnapshotPicturesAreTakenWhenShownAndDroppedWhenHidden) {
  TProbeElement* A = Add(100, 100, 0x0000FF);
  TProbeElement* Far = Add(5000, 5000, 0x00FF00);
  ASSERT_EQ(ShownColour(Comp(A)), Rgb(0x0000FF));
  EXPECT_FALSE(Comp(Far)->HasPicture()) << "out of view";

  // A change in edit mode: the old picture goes, the next paint shows the new look.
  A->SetBckGndColor(0xFF0000);
  EXPECT_FALSE(Comp(A)->HasPicture());
  EXPECT_EQ(ShownColour(Comp(A)), Rgb(0xFF0000));

  // Scrolled into view, the far one gets its picture.
  ActiveSheet->ensureVisible(5030, 5020);
  EXPECT_EQ(ShownColour(Comp(Far)), Rgb(0x00FF00));

  // The Run page needs none; a change made there shows when edit mode returns.
  TabBar->SelectTab(TSheetSelect::PageRun);
  EXPECT_FALSE(Comp(A)->HasPicture());
  EXPECT_FALSE(Comp(Far)->HasPicture());
  A->SetBckGndColor(0x00FFFF);
  A->move(140, 120);
  TabBar->SelectTab(TSheetSelect::PageEdit);
  ActiveSheet->ensureVisible(0, 0);
  EXPECT_EQ(Comp(A)->geometry(), A->geometry());
  EXPECT_EQ(ShownColour(Comp(A)), Rgb(0x00FFFF));

  // A sheet that is not shown keeps none either.
  TSheet::AddTab();
  TSheet::SelectTab(1);
  EXPECT_FALSE(Comp(A)->HasPicture());
  TSheet::SelectTab(0);
  EXPECT_EQ(ShownColour(Comp(A)), Rgb(0x00FFFF));
}

// A snapshot that others hide gets its picture only when it comes to light.
TEST_F(EditEnv, AHiddenSnapshotIsTakenWhenUncovered) {
  TProbeElement* Under = Add(200, 200, 0x0000FF, "under");
  TProbeElement* Over = Add(200, 200, 0x00FF00, "over");
  ASSERT_EQ(ShownColour(Comp(Over)), Rgb(0x00FF00));
  EXPECT_FALSE(Comp(Under)->HasPicture());
  Click(Mid(Over));
  Key(Qt::Key_Delete);
  ASSERT_EQ(TopLevelCount(), 1);
  EXPECT_EQ(ShownColour(Comp(Under)), Rgb(0x0000FF));
  EXPECT_EQ(Px(Panel()->grab().toImage(), 230, 220), Rgb(0x0000FF));
}

// A loaded project's snapshots show the instruments as the file made them.
TEST_F(EditEnv, SnapshotsAfterALoadShowTheLoadedInstruments) {
  Add(100, 100, 0x0080FF, "first");
  Add(300, 100, 0x8000FF, "second");
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("look.visu")));
  FileHandling->New();
  ASSERT_TRUE(FileHandling->OpenFile(PathStd("look.visu")));
  ASSERT_EQ(TopLevelCount(), 2);
  for (TLXElement* E : ActiveSheet->ElementList) {
    if (E->IsNested) continue;
    EXPECT_EQ(Comp(E)->geometry(), E->geometry()) << E->Denom;
    EXPECT_EQ(ShownColour(Comp(E)), Rgb(E->Denom == "first" ? 0x0080FF : 0x8000FF)) << E->Denom;
  }
}

// What the window shows on the screen at P of W, not a fresh painting of W.
QRgb OnScreen(QWidget* W, QPoint P) {
  QWidget* Win = W->window();
  const QPoint At = W->mapTo(Win, P);
  return Win->screen()->grabWindow(Win->winId(), At.x(), At.y(), 1, 1).toImage().pixel(0, 0) | 0xFF000000u;
}

// A project loaded for the Run page takes no snapshot, though it loads while
// the Edit page shows: the command line's with -runmode, and the last one
// reopened at the start in run mode. The Edit page takes it when it shows.
TEST_F(EditEnv, ALoadForTheRunPageTakesNoSnapshotAndTheEditPageTakesIt) {
  Add(100, 100, 0x0000FF, "shown");
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("run.visu")));
  struct Row {
    const char* Name;
    std::function<void()> Load;
  };
  const Row Rows[] = {
      {"command line with -runmode",
       [this] {
         TCmdArgs::Args = {PathStd("run.visu"), "-runmode"};
         TCmdArgs::Proceed();
       }},
      {"last project reopened to start on the Run page",
       [this] {
         GlobalSettings->AutoLoadProject = true;
         GlobalSettings->StartInRunMode = true;
         TFileLoad::ProjectFile = PathStd("run.visu");
         TGlobalSettings::ApplyOnStart();
       }},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    TabBar->SelectTab(TSheetSelect::PageEdit);
    FileHandling->New();
    const int Before = TEditComp::PicturesTaken;
    R.Load();
    ASSERT_EQ(TabBar->TabIndex, uint32_t(TSheetSelect::PageRun));
    ASSERT_EQ(TopLevelCount(), 1);
    TLXElement* E = *std::find_if(ActiveSheet->ElementList.begin(), ActiveSheet->ElementList.end(),
                                  [](const TLXElement* L) { return !L->IsNested; });
    // The Run page has shown the loaded instrument.
    ASSERT_TRUE(WaitFor([E] { return OnScreen(E, QPoint(30, 20)) == Rgb(0x0000FF); }));
    EXPECT_EQ(TEditComp::PicturesTaken, Before);
    TabBar->SelectTab(TSheetSelect::PageEdit);
    EXPECT_EQ(ShownColour(Comp(E)), Rgb(0x0000FF));
    EXPECT_EQ(TEditComp::PicturesTaken, Before + 1);
  }
}

// The started window with its real property editor, on a page of choice.
class BackgroundShown : public mainwintest::MainWinEnv {
 protected:
  void SetUp() override {
    MainWinEnv::SetUp();
    MainForm->resize(1000, 700);
    ASSERT_TRUE(shelltest::ShowActive(*MainForm));
  }
};

// A colour typed on the background page shows at once on the page in view:
// on the Run page the sheet paints it, on the Edit page the overlay that
// covers the sheet.
TEST_F(BackgroundShown, ANewColourShowsAtOnceOnTheRunPageAndOnTheEditPage) {
  struct Row {
    const char* Page;
    int Tab;
    TColor Colour;
  };
  const Row Rows[] = {{"Run", TSheetSelect::PageRun, 0x00FF00}, {"Edit", TSheetSelect::PageEdit, 0xFF00FF}};
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Page);
    TabBar->SelectTab(R.Tab);
    QWidget* Shown = EditMode.Active ? static_cast<QWidget*>(ActiveSheet->EditPanel) : ActiveSheet->Client();
    ASSERT_TRUE(Shown->isVisible());
    MainForm->ButtonHintergrundClick();
    // Every repaint the switch and the page asked for is done before the
    // colour changes.
    for (int I = 0; I < 3; ++I) QCoreApplication::sendPostedEvents();
    const QPoint Spot(55, 55);  // between the grid lines
    ASSERT_TRUE(WaitFor([&] { return OnScreen(Shown, Spot) == Rgb(ActiveSheet->Background->Color); }));
    auto* Colour = dynamic_cast<TEEEFarbe*>(BackgroundListing->Entries[2]);
    ASSERT_NE(Colour, nullptr);
    ASSERT_TRUE(Colour->Field->isVisible());
    Colour->Field->setFocus();
    Colour->Field->setText(QString::fromLatin1("$%1").arg(R.Colour, 6, 16, QLatin1Char('0')));
    QTest::keyClick(Colour->Field, Qt::Key_Return);
    ASSERT_EQ(ActiveSheet->Background->Color, R.Colour);
    EXPECT_TRUE(WaitFor([&] { return OnScreen(Shown, Spot) == Rgb(R.Colour); })) << std::hex << OnScreen(Shown, Spot);
  }
}

TEST_F(EditEnv, PopupFollowsTheLanguage) {
  Language->SetLanguage("en");
  EXPECT_EQ(EditMode.EditPopup->MIToBack->text(), QStringLiteral("Send to back"));
  EXPECT_EQ(EditMode.EditPopup->MIPaste2->text(), QStringLiteral("Paste"));
  Language->SetLanguage("de");
  EXPECT_EQ(EditMode.EditPopup->MIDelete->text(), QString::fromUtf8("Löschen"));
}

}  // namespace

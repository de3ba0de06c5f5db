// The pages of the switch bar, the numeric output and the tray icon on the
// started main window in edit mode, with real instruments, typed input and a
// recording notification area in place of the desktop's.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "core/uPoCatalog.h"
#include "editing/editor_fixture.h"
#include "editing/page_test_helpers.h"
#include "editing/pages/uEENumericOut.h"
#include "editing/pages/uEESwitch.h"
#include "editing/pages/uEETrayIcon.h"
#include "editing/uEELXControls.h"
#include "editing/uEditMode.h"
#include "instruments/kinds/numericout/uLXNumericOut.h"
#include "instruments/kinds/switch/uLXSwitch.h"
#include "instruments/kinds/trayicon/uLXTrayIcon.h"
#include "shell/EditFixture.h"
#include "shell/uFileHandling.h"
#include "shell/uLanguage.h"
#include "shell/uSheet.h"

namespace {

// Stands in for the desktop's notification area.
class TSwitchPagesTray final : public TTrayIconHandle {
 public:
  // The overrides stay empty because the tests judge the tray mode by the TrayHeld flag, the box
  // and the saved file. What an icon looks like in the notification area plays no part.
  void SetIcon(const QImage&) override {}
  void Show() override {}
  void SetCloseCaption(const QString&) override {}
};

// Both the hook table and the dialog pointer are global, so the fixture swaps them in and takes
// them out again around each test. The page objects are reached through functions such as
// EESwitch() and shared by the tests, so each test shows its own instrument before it reads an
// entry.
class SwitchPages : public edtest::TPageEnv {
 protected:
  void SetUp() override {
    // Copied before EditEnv::SetUp, whose start-up rebinds the hooks. Copied later, TearDown would
    // put back bindings to a window that is gone by then.
    SavedTrayHooks = TrayHooks;
    EditEnv::SetUp();
    // After the start-up, which binds the window half to the real window.
    TrayHooks.CreateIcon = [] { return std::unique_ptr<TTrayIconHandle>(new TSwitchPagesTray); };
    // A notification area exists unless a test replaces this one hook after SetUp. TearDown undoes
    // that replacement too, because it restores the whole table.
    TrayHooks.Available = [] { return true; };
    // These three hooks share one flag, which makes the tray mode a single resource for all icons
    // on the sheet. They capture this fixture, so they must not stay installed after it is
    // destroyed.
    TrayHooks.TrayModeHeld = [this] { return TrayHeld; };
    TrayHooks.TrayModeOn = [this] { TrayHeld = true; };
    TrayHooks.TrayModeOff = [this] { TrayHeld = false; };
    SetEEDialogs(&Dialogs);
  }
  void TearDown() override {
    SetEEDialogs(nullptr);
    EditEnv::TearDown();
    TrayHooks = SavedTrayHooks;
  }

  // Selects the instrument and shows its page, as a click in edit mode does.
  static void ShowPage(TLXElement* E) {
    // Clearing first leaves one selected instrument, which the tests with SelectionFrames[0] rely
    // on. The listing comes from the instrument itself, so the same helper opens whichever page
    // belongs to it.
    TEditPanel::ClearSelection();
    TEditPanel::SelectElement(E);
    TEditPanel::DrawSelection();
    TPropertyEditor::ShowListing(E->GetEditListing(), E);
  }

  // Types into the entry's first field as a user does, then Enter.
  static void TypeInto(TEEEintrag* E, const QString& Text) {
    // A failed ASSERT leaves this helper but not the calling test, which goes on to its own checks
    // with nothing typed.
    ASSERT_NE(E, nullptr);
    // findChild returns one field even where the entry has two. On a position row the tests take
    // it to be the left value.
    auto* F = E->findChild<QLineEdit*>();
    ASSERT_NE(F, nullptr);
    TypeEnter(F, Text);
  }
  static QString Saved(const QString& File) {
    // A file that cannot be opened gives an empty string, so a missing save shows up as a failed
    // contains check in the test.
    QFile F(File);
    return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
  }

  TTrayHooks SavedTrayHooks;
  // True while some icon holds the tray mode. It is reset for each test because gtest builds a new
  // fixture object every time.
  bool TrayHeld = false;
  edtest::TFakeDialogs Dialogs;
};

// ---------------------------------------------------------------- the table

TEST_F(SwitchPages, EachPageHasItsRowsDescriptionsAndExactCaptions) {
  struct Case {
    TEEPage* Page;
    size_t Rows;
    int Description;
  };
  const Case Cases[] = {{&EESwitch(), 35, 500}, {&EENumericOut(), 19, 100}, {&EETrayIcon(), 28, 260}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Page->Name);
    // A fatal failure inside the helper would otherwise end just the helper. The test has to stop
    // here, because the fixed indices below need complete pages: the tray page's Entries[26], for
    // instance, needs its 28 rows.
    ASSERT_NO_FATAL_FAILURE(ExpectBuiltPage(C.Page, C.Rows, C.Description));
  }
  // Pointer comparison: the global listings and the pages' own Listing() must be the same object,
  // as the tests use both ways to reach a page.
  EXPECT_EQ(SwitchListing, EESwitch().Listing());
  EXPECT_EQ(NumericOutListing, EENumericOut().Listing());
  EXPECT_EQ(TrayIconListing, EETrayIcon().Listing());

  // The switch bar's control channel: its own page going back to the bar's.
  TEESubListing* Control = EESwitch().ControlListing();
  ASSERT_NE(Control, nullptr);
  ASSERT_EQ(Control->Entries.size(), 5u);
  EXPECT_EQ(Control->Entries[4]->height(), 160);
  EXPECT_EQ(Control->BackTarget, SwitchListing);
  EXPECT_EQ(EESwitch().ControlLister()->SubListing, Control);
  EXPECT_EQ(LabelText(Control->Entries[0]), QStringLiteral("Steuerkanal"));

  // The cast checks place and kind together: if a row is inserted above, index 6 holds another
  // entry and the result is null or carries the wrong choices.
  auto* Mode = dynamic_cast<TEEEAuswahlbox*>(SwitchListing->Entries[6]);
  ASSERT_NE(Mode, nullptr);
  EXPECT_EQ(Mode->Choice->itemText(0), QStringLiteral("XOR - Radioleiste"));
  EXPECT_EQ(Mode->Choice->count(), 3);
  ASSERT_EQ(EESwitch().CaptionEntries().size(), 10u);
  EXPECT_EQ(LabelText(EESwitch().CaptionEntries()[3]), QStringLiteral("Beschriftung (=3)"));
  // Numbering starts at 0, so the fourth entry reads "(=3)" and hands 3 to the accessor. Caption
  // and index have to agree, or the user would edit a different switch than the one named.
  EXPECT_EQ(EESwitch().CaptionEntries()[3]->AccessorIndex, 3);

  auto* IntOnly = dynamic_cast<TEEEAuswahlFeld*>(NumericOutListing->Entries[9]);
  ASSERT_NE(IntOnly, nullptr);
  EXPECT_EQ(IntOnly->Caption->text(), QStringLiteral("Nur Ganzzahlen"));
  // The caption at the left already says everything, so the box has no text of its own. The tray
  // mode's box below does have one, "aktiv".
  EXPECT_EQ(IntOnly->Check->text(), QString());

  auto* TrayMode = dynamic_cast<TEEEAuswahlFeld*>(TrayIconListing->Entries[6]);
  ASSERT_NE(TrayMode, nullptr);
  EXPECT_EQ(TrayMode->Caption->text(), QStringLiteral("Tray-Modus"));
  EXPECT_EQ(TrayMode->Check->text(), QStringLiteral("aktiv"));
  EXPECT_EQ(LabelText(EETrayIcon().ClickOutputEntry()), QStringLiteral("Ausgang (Klick)"));
  // Under the box, the line shown only where the desktop has no notification area.
  EXPECT_EQ(EETrayIcon().NoTrayEntry(), TrayIconListing->Entries[7]);
  EXPECT_EQ(LabelText(TrayIconListing->Entries[12]), QStringLiteral("Offlinesymbol"));
  ASSERT_EQ(EETrayIcon().IconFileEntries().size(), 10u);
  EXPECT_EQ(LabelText(EETrayIcon().IconFileEntries()[2]), QStringLiteral("Symboldatei (=2)"));
  EXPECT_EQ(EETrayIcon().SizeEntry(), TrayIconListing->Entries[10]);

  // The help says nothing of a Windows-only function, in no language.
  auto* Help = dynamic_cast<TEEEBeschreibung*>(TrayIconListing->Entries[26]);
  ASSERT_NE(Help, nullptr);
  // Checking the end of the text also catches a sentence added after the last one.
  EXPECT_TRUE(Help->Memo->toPlainText().endsWith(QStringLiteral("bei Klick auf das Symbol.")));
  for (const char* Code : CatalogueCodes) {
    const TPoCatalog* Cat = BuiltInCatalogue(std::string("Lumatra.") + Code);
    ASSERT_NE(Cat, nullptr);
    const TPoCatalog::TEntry* HelpEntry = Cat->Entry(eetrayicon::straydescr.Key());
    // A language without this help text fails here, before its missing entry could be read.
    ASSERT_NE(HelpEntry, nullptr) << Code;
    EXPECT_EQ(HelpEntry->Translation.find("Windows"), std::string::npos) << Code;
    // The source text is searched as well as the translation, since a mention could remain in
    // either one.
    EXPECT_EQ(HelpEntry->Source.find("Windows"), std::string::npos) << Code;
  }
}

TEST_F(SwitchPages, AFreshPageShowsTwoCaptionsAndOneIconFile) {
  auto* Bar = PlaceAt<TLXSwitch>(40, 40);
  // Seven switches and five icons widen both pages beyond their fresh state. Without this step the
  // check at the end would also pass on a page that never resets.
  Bar->SetSwitchQty(7);
  auto* Icon = PlaceAt<TLXTrayIcon>(300, 40);
  Icon->SetPicQty(5);
  ShowPage(Bar);
  ShowPage(Icon);
  // A rebuild (a language switch does one) starts both pages afresh.
  TPropertyEditor::Clear();
  // The editor is closed before the builders run, so no instrument is shown whose counts could
  // widen the pages again.
  EESwitch().BuildPage();
  EETrayIcon().BuildPage();
  EXPECT_EQ(ShownItems(EESwitch().CaptionEntries()), (std::vector<int>{0, 1}));
  EXPECT_EQ(ShownItems(EETrayIcon().IconFileEntries()), (std::vector<int>{0}));
}

TEST_F(SwitchPages, LoadingStoresNothingAndNoAccessorRefuses) {
  std::vector<std::pair<TLXElement*, TEEPage*>> Cases{{PlaceAt<TLXSwitch>(40, 40), &EESwitch()},
                                                      {PlaceAt<TLXNumericOut>(40, 200), &EENumericOut()},
                                                      {PlaceAt<TLXTrayIcon>(40, 300), &EETrayIcon()}};
  for (const auto& [E, Page] : Cases) {
    SCOPED_TRACE(Page->Name);
    // The probe is global and keeps counting, so it is cleared for each page. PlaceAt has already
    // run by then and cannot add to the counts.
    EEAccessorProbe = {};
    ShowPage(E);
    EXPECT_EQ(CurrentListing, Page->Listing());
    // Sub pages load their fields when they are shown, so each one is opened to have its getters
    // run as well.
    for (TEESubListing* S : Page->SubPages()) S->Show();
    TEESubListing::HideAll();
    // Filling a field must not be taken for user input, or merely looking at an instrument would
    // change it. The count is read after HideAll, so a store caused by closing a sub page is
    // caught too.
    EXPECT_EQ(EEAccessorProbe.SetterCalls, 0);
    EXPECT_EQ(EEAccessorProbe.GetterRefusals, 0);
  }
}

// ---------------------------------------------------------------- visibility

TEST_F(SwitchPages, TheCountsShowTheirCaptionAndIconEntries) {
  auto* Bar = PlaceAt<TLXSwitch>(40, 40);
  // Set before the page opens, so the first check covers the count read on loading. The typed
  // cases below cover the count changed while the page is open.
  Bar->SetSwitchQty(4);
  ShowPage(Bar);
  EXPECT_EQ(ShownItems(EESwitch().CaptionEntries()), (std::vector<int>{0, 1, 2, 3}));
  ExpectStacked(SwitchListing);
  struct Case {
    const char* Typed;
    int Stored;
    std::vector<int> Shown;
  };
  // The order makes the page grow from 4 to 6, shrink to 1 and grow to 10. A typed "0" is stored
  // as 1, so caption 0 stays visible, and 10 uses up all the caption entries.
  const Case SwitchCases[] = {{"6", 6, {0, 1, 2, 3, 4, 5}}, {"0", 1, {0}}, {"10", 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}};
  auto* Qty = dynamic_cast<TEEEIntFeld*>(EESwitch().KeptOne(TEESwitch::IdSwitchQty));
  ASSERT_NE(Qty, nullptr);
  for (const Case& C : SwitchCases) {
    SCOPED_TRACE(C.Typed);
    TypeInto(Qty, QString::fromLatin1(C.Typed));
    EXPECT_EQ(Bar->SwitchQty, C.Stored);
    // The field has to show what was stored and not what was typed: after "0" and Enter it reads
    // "1".
    EXPECT_EQ(Qty->ValueField->text(), QString::number(C.Stored));
    EXPECT_EQ(ShownItems(EESwitch().CaptionEntries()), C.Shown);
    // Hiding entries must not leave gaps, so the stacking is checked again after each change of
    // the count.
    ExpectStacked(SwitchListing);
  }

  auto* Icon = PlaceAt<TLXTrayIcon>(300, 40);
  Icon->SetPicQty(3);
  ShowPage(Icon);
  EXPECT_EQ(ShownItems(EETrayIcon().IconFileEntries()), (std::vector<int>{0, 1, 2}));
  ExpectStacked(TrayIconListing);
  // Starting at 3, the page shrinks to one icon file, grows to four and shrinks again. As on the
  // bar, "0" ends up as 1.
  const Case IconCases[] = {{"1", 1, {0}}, {"4", 4, {0, 1, 2, 3}}, {"0", 1, {0}}};
  auto* IconQty = EETrayIcon().KeptOne(TEETrayIcon::IdIconQty);
  for (const Case& C : IconCases) {
    SCOPED_TRACE(C.Typed);
    TypeInto(IconQty, QString::fromLatin1(C.Typed));
    EXPECT_EQ(Icon->IconQty, C.Stored);
    EXPECT_EQ(ShownItems(EETrayIcon().IconFileEntries()), C.Shown);
    ExpectStacked(TrayIconListing);
  }
  // Back on the bar, whose count the page follows again.
  ShowPage(Bar);
  // The last case left the bar at ten switches. Working on the icon page in between must not have
  // changed that.
  EXPECT_EQ(ShownItems(EESwitch().CaptionEntries()).size(), 10u);
}

TEST_F(SwitchPages, VerticalShowsTheNewSizeAndMovesTheFrame) {
  auto* Bar = PlaceAt<TLXSwitch>(40, 40);
  Bar->SetSwitchQty(3);
  ShowPage(Bar);
  ASSERT_EQ(SelectionCount, 1);
  const QSize Before = Bar->size();
  const QSize FrameBefore = SelectionFrames[0]->size();
  // The bar has to start out wider than high, otherwise the comparison after the turn would prove
  // nothing.
  ASSERT_GT(Before.width(), Before.height());
  // Item 1 of the orientation choice is vertical, item 0 horizontal. The page must reread the size
  // by itself, because the test does not show it again.
  Choose(EESwitch().KeptOne(TEESwitch::IdOrientation), 1);
  EXPECT_TRUE(Bar->IsVert);
  EXPECT_GT(Bar->height(), Bar->width());
  auto* Size = dynamic_cast<TEEEIntPaar*>(EESwitch().KeptOne(TEESwitch::IdSize));
  ASSERT_NE(Size, nullptr);
  EXPECT_EQ(Size->FirstField->text(), QString::number(Bar->width()));
  EXPECT_EQ(Size->SecondField->text(), QString::number(Bar->height()));
  // Differences are compared and not sizes, because the frame need not be as large as the bar.
  // Whatever the bar gains or loses in width and height, the frame must follow by the same amount.
  EXPECT_EQ(SelectionFrames[0]->size() - FrameBefore, Bar->size() - Before);
  // And back.
  Choose(EESwitch().KeptOne(TEESwitch::IdOrientation), 0);
  EXPECT_EQ(Bar->size(), Before);
  EXPECT_EQ(Size->SecondField->text(), QString::number(Before.height()));
}

TEST_F(SwitchPages, PositionRowsRedrawTheFrame) {
  auto* Out = PlaceAt<TLXNumericOut>(40, 40);
  ShowPage(Out);
  ASSERT_EQ(SelectionCount, 1);
  const QPoint FrameBefore = SelectionFrames[0]->pos();
  auto* Pos = dynamic_cast<TEEEIntPaar*>(NumericOutListing->Entries[6]);
  ASSERT_NE(Pos, nullptr);
  // The left value goes from 40 to 90, so the frame has to move by 90 - 40 = 50 to the right and
  // not at all downwards.
  TypeInto(Pos, QStringLiteral("90"));
  EXPECT_EQ(Out->x(), 90);
  EXPECT_EQ(SelectionFrames[0]->pos() - FrameBefore, QPoint(50, 0));
  // "Nur Ganzzahlen" is its box.
  auto* IntOnly = dynamic_cast<TEEEAuswahlFeld*>(NumericOutListing->Entries[9]);
  ASSERT_NE(IntOnly, nullptr);
  IntOnly->Check->click();
  EXPECT_TRUE(Out->IntOnly);
}

// ---------------------------------------------------------------- tray mode

TEST_F(SwitchPages, ARefusedTrayModeShowsUntickedAndKeepsTheClickOutput) {
  auto* First = PlaceAt<TLXTrayIcon>(40, 40);
  auto* Second = PlaceAt<TLXTrayIcon>(300, 40);
  // The name serves as a landmark for finding this icon's section in the saved file further down.
  Second->SetDenom("second");
  auto* Box = dynamic_cast<TEEEAuswahlFeld*>(EETrayIcon().KeptOne(TEETrayIcon::IdTrayMode));
  ASSERT_NE(Box, nullptr);
  TEEEintrag* Click = EETrayIcon().ClickOutputEntry();
  ASSERT_NE(Click, nullptr);

  ShowPage(First);
  EXPECT_FALSE(Click->isHidden());
  EXPECT_TRUE(EETrayIcon().NoTrayEntry()->isHidden()) << "the desktop has a notification area";
  // Remembered so that the entry can be shown to return to exactly this height, both after the
  // refusal and after the mode is given up.
  const int ClickTop = Click->y();
  Box->Check->click();
  EXPECT_TRUE(First->TrayModeActive);
  EXPECT_TRUE(TrayHeld);
  EXPECT_TRUE(Click->isHidden());
  ExpectStacked(TrayIconListing);

  // The second icon cannot take it while the first holds it.
  ShowPage(Second);
  // The same box widget serves both icons. It was ticked for the first one, so this fails if the
  // page keeps the old state when it loads the second.
  EXPECT_FALSE(Box->Check->isChecked());
  EXPECT_FALSE(Click->isHidden());
  Box->Check->click();
  EXPECT_FALSE(Second->TrayModeActive);
  // The click ticks the box at first. As the mode is refused, the page has to read the value back
  // and untick it, or it would claim a mode the icon does not have.
  EXPECT_FALSE(Box->Check->isChecked());
  EXPECT_FALSE(Click->isHidden());
  EXPECT_EQ(Click->y(), ClickTop);
  ExpectStacked(TrayIconListing);
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("tray.visu")));
  const QString File = Saved(Path("tray.visu"));
  const qsizetype SecondAt = File.indexOf(QStringLiteral("denom \"second\""));
  ASSERT_GE(SecondAt, 0) << File.toStdString();
  const qsizetype SectionEnd = File.indexOf(QLatin1Char('['), SecondAt);
  // Cuts from the name up to the next '[', which begins another section. If there is none, mid
  // gets -1 and takes the rest of the file.
  const QString SecondSection = File.mid(SecondAt, SectionEnd < 0 ? -1 : SectionEnd - SecondAt);
  EXPECT_TRUE(SecondSection.contains(QStringLiteral("trayMode false"))) << File.toStdString();
  // One match in the whole file: the first icon's. Together with the line above, this shows that
  // the refused request was not saved for the second.
  EXPECT_EQ(File.count(QStringLiteral("trayMode true")), 1) << File.toStdString();

  // Unticked on the first, its click output comes back in its place.
  ShowPage(First);
  EXPECT_TRUE(Box->Check->isChecked());
  EXPECT_TRUE(Click->isHidden());
  Box->Check->click();
  EXPECT_FALSE(First->TrayModeActive);
  EXPECT_FALSE(TrayHeld);
  EXPECT_FALSE(Click->isHidden());
  EXPECT_EQ(Click->y(), ClickTop);
  ExpectStacked(TrayIconListing);
}

// Without a notification area the tray mode is not taken, but the project
// keeps asking for it: the box shows that request ticked, also after the
// project is opened again, and unticking it clears the request. One line
// under the box, whole in every language, says why the mode is not taken.
TEST_F(SwitchPages, WithoutANotificationAreaTheBoxShowsTheKeptRequestAndClearsIt) {
  TrayHooks.Available = [] { return false; };
  auto* Icon = PlaceAt<TLXTrayIcon>(40, 40);
  ShowPage(Icon);
  auto* Box = dynamic_cast<TEEEAuswahlFeld*>(EETrayIcon().KeptOne(TEETrayIcon::IdTrayMode));
  ASSERT_NE(Box, nullptr);
  TEEEintrag* Click = EETrayIcon().ClickOutputEntry();
  Box->Check->click();
  // Three states are kept apart here: the icon is not in tray mode, nobody holds the mode, and
  // still the request is remembered and shown as a tick.
  EXPECT_FALSE(Icon->TrayModeActive);
  EXPECT_FALSE(TrayHeld);
  EXPECT_TRUE(Box->Check->isChecked());
  EXPECT_FALSE(Click->isHidden()) << "a click still sends";
  ExpectStacked(TrayIconListing);
  const std::string File = PathStd("kept.visu");
  ASSERT_TRUE(FileHandling->SaveAsFile(File));
  EXPECT_TRUE(Saved(Path("kept.visu")).contains(QStringLiteral("trayMode true")));

  FileHandling->New();
  ASSERT_TRUE(FileHandling->OpenFile(File));
  // New() discards the sheet's instruments, so the old pointer must not be used again. Set to
  // null, it can be filled only by an icon found in the opened project.
  Icon = nullptr;
  for (TLXElement* E : ActiveSheet->ElementList)
    if (auto* T = dynamic_cast<TLXTrayIcon*>(E)) Icon = T;
  ASSERT_NE(Icon, nullptr);
  ShowPage(Icon);
  EXPECT_FALSE(Icon->TrayModeActive);
  EXPECT_TRUE(Box->Check->isChecked()) << "the opened project's request";
  EXPECT_FALSE(EETrayIcon().NoTrayEntry()->isHidden());
  EXPECT_FALSE(Click->isHidden());
  Box->Check->click();
  EXPECT_FALSE(Box->Check->isChecked());
  // Starts as true, so a false afterwards must have been written by GetTrayMode and cannot be a
  // leftover.
  bool Asked = true;
  Icon->GetTrayMode(Asked);
  EXPECT_FALSE(Asked);
  ASSERT_TRUE(FileHandling->SaveAsFile(File));
  EXPECT_TRUE(Saved(Path("kept.visu")).contains(QStringLiteral("trayMode false")));
  ExpectStacked(TrayIconListing);

  struct Case {
    const char* Code;
    const char* Text;
  };
  const Case Cases[] = {{"de", "Kein Infobereich: hier kein Tray-Modus"},
                        {"en", "No notification area: no tray mode here"},
                        {"zh", "没有通知区域：此处无法使用托盘模式"}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Code);
    ASSERT_TRUE(Language->SetLanguage(C.Code));
    // Switching the language closes the page, so it is opened again before the note is measured.
    ShowPage(Icon);
    auto* Note = dynamic_cast<TEEEBeschreibung*>(EETrayIcon().NoTrayEntry());
    ASSERT_NE(Note, nullptr);
    EXPECT_FALSE(Note->isHidden());
    EXPECT_EQ(Note->y(), Box->y() + Box->height());
    QPlainTextEdit* Memo = Note->Memo;
    EXPECT_EQ(Memo->toPlainText(), QString::fromUtf8(C.Text));
    Memo->grab();  // lays the text out at the memo's width
    const QTextLayout* Layout = Memo->document()->firstBlock().layout();
    ASSERT_NE(Layout, nullptr);
    EXPECT_EQ(Layout->lineCount(), 1);
    // The line lies wholly inside the part of the memo the entry shows.
    const qreal Margin = Memo->document()->documentMargin();
    // The entry may cut the memo off at the bottom. With a memo at y 5 and 40 high in an entry 30
    // high, min(45, 30) - 5 leaves 25 visible pixels.
    const int Shown = std::min(Memo->y() + Memo->height(), Note->height()) - Memo->y();
    EXPECT_LE(Margin + Layout->lineAt(0).height(), Shown);
    // Height alone is not enough: text wider than the viewport would be cut off at the side
    // although it is a single line.
    EXPECT_LE(Margin + Layout->lineAt(0).naturalTextWidth(), Memo->viewport()->width());
  }
  Language->SetLanguage("de");
}

// ---------------------------------------------------------------- families and saving

TEST_F(SwitchPages, TheIconFileEntryStoresItsOwnIndex) {
  // Saving first gives the project a folder. The picture is put in the same one, which is why the
  // bare name "c.png" is expected later although the dialog returns a full path.
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("icons.visu")));
  QImage Picture(16, 16, QImage::Format_RGB32);
  Picture.fill(Qt::red);
  ASSERT_TRUE(Picture.save(Path("c.png")));
  auto* Icon = PlaceAt<TLXTrayIcon>(40, 40);
  // With three icons the entry for index 2 is shown and can be clicked; a fresh page shows the
  // first one alone.
  Icon->SetPicQty(3);
  ShowPage(Icon);
  auto* Entry = dynamic_cast<TEEEBildDatei*>(EETrayIcon().IconFileEntries()[2]);
  ASSERT_NE(Entry, nullptr);
  Dialogs.Files.push_back(Path("c.png"));
  // The entry may lie below the visible part of the page. The loop climbs to the nearest scroll
  // area and scrolls the arrow into view, so that the click can reach it.
  for (QWidget* P = Entry->parentWidget(); P; P = P->parentWidget())
    if (auto* Box = qobject_cast<QScrollArea*>(P)) {
      Box->ensureWidgetVisible(Entry->Arrow);
      break;
    }
  shelltest::Click(Entry->Arrow, {10, 10});
  ASSERT_EQ(Dialogs.FilesOffered.size(), 1u);
  EXPECT_EQ(Icon->IconFiles[2], "c.png");
  // The icon file entries differ in their index, so the neighbours are checked too: a lost index
  // would put the file in another slot.
  EXPECT_EQ(Icon->IconFiles[0], "");
  EXPECT_EQ(Icon->IconFiles[1], "");
  EXPECT_FALSE(Icon->IconPictures[2].isNull());
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("icons.visu")));
  const QString File = Saved(Path("icons.visu"));
  EXPECT_TRUE(File.contains(QStringLiteral("iconFile2 \"c.png\""))) << File.toStdString();
}

// As a new user tries it: four switches, a caption, vertical, Ctrl+S.
TEST_F(SwitchPages, ASwitchBarSetUpOnItsPageIsSaved) {
  // The project gets its file name here, so Ctrl+S at the end has a file to write to.
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("bar.visu")));
  auto* Bar = PlaceAt<TLXSwitch>(40, 40);
  ShowPage(Bar);
  TypeInto(EESwitch().KeptOne(TEESwitch::IdSwitchQty), QStringLiteral("4"));
  ASSERT_EQ(Bar->SwitchQty, 4);
  TEEEintrag* Caption3 = EESwitch().CaptionEntries()[3];
  // A fresh page hides this entry. It becomes visible through the 4 typed before, as a user would
  // see it.
  ASSERT_FALSE(Caption3->isHidden());
  TypeInto(Caption3, QStringLiteral("Auto"));
  EXPECT_EQ(Bar->Switches[3]->Caption(), QStringLiteral("Auto"));
  EXPECT_EQ(Bar->Switches[2]->Caption(), QString());
  const QSize Horizontal = Bar->size();
  Choose(EESwitch().KeptOne(TEESwitch::IdOrientation), 1);
  EXPECT_GT(Bar->height(), Bar->width());
  EXPECT_NE(Bar->size(), Horizontal);

  TEditPanel::ClearSelection();
  // The last input went to the page. The focus returns to the sheet so that Ctrl+S arrives there
  // as a shortcut and not in an entry.
  ActiveSheet->setFocus();
  Key(Qt::Key_S, Qt::ControlModifier);
  const QString File = Saved(Path("bar.visu"));
  EXPECT_TRUE(File.contains(QStringLiteral("switchQty 4"))) << File.toStdString();
  EXPECT_TRUE(File.contains(QStringLiteral("caption3 \"Auto\""))) << File.toStdString();
  EXPECT_TRUE(File.contains(QStringLiteral("orientation vert"))) << File.toStdString();
}

// ---------------------------------------------------------------- languages

TEST_F(SwitchPages, ALanguageSwitchRecaptionsTheChoicesAndNumberedEntries) {
  auto* Bar = PlaceAt<TLXSwitch>(40, 40);
  Bar->SetSwitchQty(6);
  ShowPage(Bar);
  ASSERT_TRUE(Language->SetLanguage("en"));
  auto* Mode = dynamic_cast<TEEEAuswahlbox*>(SwitchListing->Entries[6]);
  ASSERT_NE(Mode, nullptr);
  EXPECT_EQ(Mode->Choice->itemText(0), QStringLiteral("XOR - radio bar"));
  EXPECT_EQ(Mode->Choice->count(), 3);
  EXPECT_EQ(LabelText(EESwitch().CaptionEntries()[5]), QStringLiteral("Caption (=5)"));
  // The tray page is not open during the switch, yet its captions must change as well.
  EXPECT_EQ(LabelText(EETrayIcon().ClickOutputEntry()), QStringLiteral("Output (click)"));
  EXPECT_EQ(LabelText(EETrayIcon().IconFileEntries()[9]), QStringLiteral("Icon file (=9)"));
  // The switch closed the page; opened again, it shows the bar's six captions.
  EXPECT_TRUE(EditorPanel->isHidden());
  ShowPage(Bar);
  EXPECT_EQ(ShownItems(EESwitch().CaptionEntries()), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  ExpectStacked(SwitchListing);
  Language->SetLanguage("de");
  // Read without opening the page again: the language switch itself renews the captions.
  EXPECT_EQ(LabelText(EESwitch().CaptionEntries()[5]), QStringLiteral("Beschriftung (=5)"));
}

// The first two captions are the bar's data: a project made under another
// language holds the same texts as one made under German.
TEST_F(SwitchPages, NewBarsCaptionsAreTheSameInEveryLanguage) {
  // German comes last, so the loop ends in the language the other tests expect.
  for (const char* Code : {"en", "zh", "de"}) {
    SCOPED_TRACE(Code);
    ASSERT_TRUE(Language->SetLanguage(Code));
    // The bar of the previous round has to go, or its captions would be in the file as well.
    ActiveSheet->ClearElements();
    auto* Bar = PlaceAt<TLXSwitch>(40, 40);
    EXPECT_EQ(Bar->Switches[0]->Caption(), QStringLiteral("Aus"));
    EXPECT_EQ(Bar->Switches[1]->Caption(), QStringLiteral("Ein"));
    const std::string File = SavedFile(Path(QStringLiteral("lang_%1.visu").arg(QLatin1String(Code))));
    // The search text spans both lines, so the captions must follow each other directly and in
    // this order.
    EXPECT_NE(File.find("caption0 \"Aus\"\ncaption1 \"Ein\"\n"), std::string::npos) << File;
  }
}

TEST_F(SwitchPages, Pictures) {
  const QString Folder = qEnvironmentVariable("LUMATRA_SHOTS");
  // This test makes pictures and checks nothing, so it runs only when a folder is given.
  if (Folder.isEmpty()) GTEST_SKIP() << "LUMATRA_SHOTS names no folder";
  auto* Bar = PlaceAt<TLXSwitch>(40, 40);
  Bar->SetSwitchQty(6);
  for (const char* Code : {"de", "en"}) {
    Language->SetLanguage(Code);
    ShowPage(Bar);
    MainForm->PanelProperties->grab().save(Folder + QStringLiteral("/switchbar_page_%1.png").arg(QLatin1String(Code)));
  }
  Language->SetLanguage("de");
}

}  // namespace

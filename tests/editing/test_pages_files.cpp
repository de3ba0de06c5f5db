// The pages of the file recorder, the lookup table and the clock on the real
// main window in edit mode: real instruments selected by a click, values
// typed as a user types them, dialogs answered by a fake provider.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <optional>

#include "core/uConvert.h"
#include "core/uFileLoader.h"
#include "editing/pages/uEEClock.h"
#include "editing/pages/uEEFileRec.h"
#include "editing/pages/uEELUT.h"
#include "editing/page_test_helpers.h"
#include "editing/uEELXControls.h"
#include "editing/uEditMode.h"
#include "instruments/base/uCompileAndInit.h"
#include "instruments/kinds/clock/uLXClock.h"
#include "instruments/kinds/filerec/uLXFileRec.h"
#include "instruments/kinds/lut/uLXLUT.h"
#include "shell/EditFixture.h"
#include "shell/uFileHandling.h"
#include "shell/uLanguage.h"
#include "shell/uSheet.h"

#include "editor_fixture.h"

namespace {

// Set-up for pages that deal with files: it puts the project into the test's folder and answers
// file dialogs from a queue. Instruments are placed through the main form's menu function and
// selected by a click, after which the helpers type into the page's fields or tick its boxes. The
// project path, the dialog provider and the language are global, so TearDown has to put them back.
class FilesPages : public edtest::TPageEnv {
 protected:
  void SetUp() override {
    EditEnv::SetUp();
    // The real hooks: the fixture only counts them.
    SetEEDialogs(&Dialogs);
    OldProjectPath = TFileLoad::ProjectPath;
    // Files picked inside this folder are stored by their bare name, and relative names of tables
    // are found here.
    TFileLoad::ProjectPath = Folder();
  }
  void TearDown() override {
    // Dialogs is a member of this fixture and dies with it, so the provider must be taken out
    // before a later test could reach it.
    SetEEDialogs(nullptr);
    TFileLoad::ProjectPath = OldProjectPath;
    // The expected captions are German, and several tests leave the program in English.
    Language->SetLanguage("de");
    EditEnv::TearDown();
  }

  // An instrument of the kind as the menu places it, moved to X, Y.
  template <class T>
  static T* Place(std::string_view ClassName, int X = 100, int Y = 100) {
    // The count before adding is the index of the new instrument, provided that AddInstrument
    // appends to the list.
    const size_t Before = ActiveSheet->ElementList.size();
    MainForm->AddInstrument(ClassName);
    // Nothing was added, for instance for an unknown class name. Null comes back for this and for
    // a wrong type, so callers check it with ASSERT_NE.
    if (ActiveSheet->ElementList.size() <= Before) return nullptr;
    auto* E = dynamic_cast<T*>(ActiveSheet->ElementList[Before]);
    if (!E) return nullptr;
    E->SetPositionX(X);
    E->SetPositionY(Y);
    // The instrument was moved after it was placed, and Select clicks on its snapshot, which must
    // therefore be brought up to date first.
    Comp(E)->UpdateSnapshot();
    return E;
  }
  // A click on the instrument's snapshot, as a user selects it.
  static void Select(TLXElement* E) {
    // Drops the old selection first, so selecting the same instrument twice loads its page again;
    // several tests use this to read values back.
    Click(EmptySpot());
    Click(Mid(E));
    QCoreApplication::processEvents();
  }

  // Types Text into the field and presses Enter.
  static void Store(QLineEdit* Field, const QString& Text) {
    Field->setFocus(Qt::MouseFocusReason);
    // With everything selected, the first key replaces the old text instead of adding to it.
    Field->selectAll();
    // keyClicks with an empty string sends no key at all, so the selected text has to be deleted
    // explicitly.
    if (Text.isEmpty())
      QTest::keyClick(Field, Qt::Key_Delete);
    else
      QTest::keyClicks(Field, Text);
    QTest::keyClick(Field, Qt::Key_Return);
  }
  // Takes the first line edit within the entry. For a pair such as the size, pass the wanted field
  // itself to the overload above.
  static void Store(TEEEintrag* E, const QString& Text) {
    auto* Field = E ? E->findChild<QLineEdit*>() : nullptr;
    ASSERT_NE(Field, nullptr);
    Store(Field, Text);
  }
  static QString FieldText(TEEEintrag* E) {
    auto* Field = E ? E->findChild<QLineEdit*>() : nullptr;
    // The marker keeps a missing field apart from an empty one, which would otherwise look alike
    // in a comparison with an empty string.
    return Field ? Field->text() : QStringLiteral("<no field>");
  }
  static void Tick(QCheckBox* Box) {
    ASSERT_NE(Box, nullptr);
    // click() works on a hidden button too, so without this check a test could tick a box that no
    // user can reach.
    ASSERT_TRUE(Box->isVisibleTo(Box->window()));
    Box->click();
  }

  // Gives the numbers of the columns shown, not their indexes: with three channels the result is 2
  // and 3.
  static std::vector<int> VisibleColumns() { return ShownItems(EEFileRec().ColumnEntries()); }
  // The entry whose label reads Caption, first of the page.
  static TEEEintrag* EntryCaptioned(TEEListing* L, const QString& Caption) {
    // Looks at direct child labels only, and the first match in page order wins. Null means that
    // no entry has this caption in the current language.
    for (TEEEintrag* E : L->Entries)
      for (QLabel* Label : E->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (Label->text() == Caption) return E;
    return nullptr;
  }

  void WriteTable(const QString& Name, const std::string& Text) {
    ASSERT_TRUE(mainwintest::WriteFile(Path(Name), Text));
  }

  // Answers are queued in Files before the click, and each dialog that was asked for is noted in
  // FilesOffered.
  edtest::TFakeDialogs Dialogs;
  std::string OldProjectPath;
};

// ---------------------------------------------------------------- the tables

TEST_F(FilesPages, EachPageHasItsRowsDescriptionAndExactCaptions) {
  struct Case {
    TEEPage* Page;
    size_t Rows;
    int DescriptionHeight;
    QString Title;
  };
  const Case Cases[] = {{&EEFileRec(), 33, 320, QStringLiteral("Dateirekorder")},
                        {&EELUT(), 16, 320, QStringLiteral("Lookup-Tabelle")},
                        {&EEClock(), 20, 180, QStringLiteral("Getaktete Ausgabe")}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Page->Name);
    // A fatal failure inside the helper ends only the helper. The wrapper ends this test as well,
    // before the unchecked cast below touches a page that was not built properly.
    ASSERT_NO_FATAL_FAILURE(ExpectBuiltPage(C.Page, C.Rows, C.DescriptionHeight));
    const auto& E = C.Page->Listing()->Entries;
    EXPECT_EQ(static_cast<TEEETitelActive*>(E[0])->Caption->text(), C.Title);
  }
  // The check boxes' texts, the ones a sloppy build gets wrong.
  struct Box {
    TEEListing* Listing;
    const char* Caption;
    const char* BoxText;
  };
  const Box Boxes[] = {{FileRecListing, "Nummerierung", "Aufzeichnen"},
                       {FileRecListing, "Zeitstempel", "Aufzeichnen"},
                       {FileRecListing, "Dateiformat", "csv-kompatibel"},
                       {FileRecListing, "Dateizugriff", "gepuffert"},
                       {LUTListing, "Zwischenwerte", "linear interpolieren"},
                       {ClockListing, "Wert", "zeigen"},
                       {ClockListing, "Ausgabewert", "zeigen"},
                       {ClockListing, "Feste Kommastellen", ""},
                       {ClockListing, "Sendeanimation", "zeigen"}};
  for (const Box& B : Boxes) {
    SCOPED_TRACE(B.Caption);
    TEEEintrag* E = EntryCaptioned(B.Listing, QString::fromUtf8(B.Caption));
    ASSERT_NE(E, nullptr);
    auto* Check = E->findChild<QCheckBox*>();
    ASSERT_NE(Check, nullptr);
    EXPECT_EQ(Check->text(), QString::fromUtf8(B.BoxText));
    // A check-box row's text is shown in full, not cut at the box's edge.
    if (dynamic_cast<TEEEAuswahlFeld*>(E)) {
      // The width must reach the size hint, the space that Qt computes for the square and the full
      // text.
      EXPECT_GE(Check->width(), Check->sizeHint().width());
    }
  }
  // The clock's output keeps the kind's own captions.
  auto* Out = dynamic_cast<TEEEAusgangUAuswahl*>(EEClock().KeptOne(TEEClock::IdOutput));
  ASSERT_NE(Out, nullptr);
  EXPECT_EQ(Out->Caption->text(), QStringLiteral("Ausgang"));
  // Written with a capital here, unlike the clock's other boxes, so this text must come from a
  // different caption than theirs.
  EXPECT_EQ(Out->Check->text(), QStringLiteral("Zeigen"));
  // The recorder's columns 2..10, each with its number and its index.
  ASSERT_EQ(EEFileRec().ColumnEntries().size(), 9u);
  for (size_t I = 0; I < 9; ++I) {
    auto* In = dynamic_cast<TEEEEingang*>(EEFileRec().ColumnEntries()[I]);
    ASSERT_NE(In, nullptr);
    // Index 0 stands for column 2, so I = 8 gives column 10. Column 1 has no entry here, being the
    // recorder's own input.
    EXPECT_EQ(In->AccessorIndex, int(I) + 2);
    EXPECT_EQ(In->Caption->text(), QStringLiteral("Eingang Spalte %1").arg(I + 2));
  }
  auto* Mode = dynamic_cast<TEEEAuswahlbox*>(EEFileRec().KeptOne(TEEFileRec::IdTimeMode));
  ASSERT_NE(Mode, nullptr);
  ASSERT_EQ(Mode->Choice->count(), 3);
  EXPECT_EQ(Mode->Choice->itemText(0), QStringLiteral("Sekunden, relativ"));
  EXPECT_EQ(Mode->Choice->itemText(2), QStringLiteral("Uhrzeit"));
  // The sub-page holds the one value viewer and goes back to the table's page.
  ASSERT_NE(EELUT().TableListing(), nullptr);
  EXPECT_EQ(EELUT().TableListing()->Entries.size(), 1u);
  EXPECT_EQ(EELUT().TableListing()->BackTarget, LUTListing);
  // The row that opens the values must point at the same sub-page whose way back was checked
  // above.
  EXPECT_EQ(EELUT().TableLister()->SubListing, EELUT().TableListing());
}

TEST_F(FilesPages, ALanguageSwitchRecaptionsColumnsAndKeepsTheNameColour) {
  // Kept across the language switch, to compare the pointer afterwards.
  auto* Name = EELUT().KeptOne(TEELUT::IdName);
  ASSERT_NE(Name, nullptr);
  // A clock showing its decimals, then the table.
  auto* C = Place<TLXClock>("TLXClock", 400, 100);
  ASSERT_NE(C, nullptr);
  // Set before the clock is selected, so the page shows the decimals while loading and the switch
  // has something to hide.
  C->SetShowOutValue(true);
  Select(C);
  ASSERT_FALSE(EEClock().DecimalsEntry()->isHidden());
  auto* L = Place<TLXLUT>("TLXLUT");
  ASSERT_NE(L, nullptr);
  Select(L);
  ASSERT_EQ(CurrentListing, LUTListing);
  // $A5F5FA is $BBGGRR: red FA, green F5, blue A5.
  const QColor Yellow(0xFA, 0xF5, 0xA5);
  EXPECT_EQ(Name->Color(), TEELUT::NameColor);
  // Color() only tells what was set; the grabbed pixel near the corner shows that the entry is
  // really painted with it.
  EXPECT_EQ(Name->grab().toImage().pixelColor(2, 2), Yellow);
  ASSERT_TRUE(Language->SetLanguage("en"));
  EXPECT_EQ(EELUT().KeptOne(TEELUT::IdName), Name) << "re-captioned in place";
  EXPECT_EQ(Name->Color(), TEELUT::NameColor);
  EXPECT_EQ(Name->grab().toImage().pixelColor(2, 2), Yellow);
  // Entry 2 belongs to column 4, and the number must be added anew to the translated text.
  EXPECT_EQ(static_cast<TEEEEingang*>(EEFileRec().ColumnEntries()[2])->Caption->text(),
            ulxfilerec::srecinputs.Q() + QStringLiteral(" 4"));
  // Makes sure that the two languages differ here; with equal texts the check above would pass
  // without any re-captioning.
  EXPECT_NE(ulxfilerec::srecinputs.Q(), QStringLiteral("Eingang Spalte"));
  auto* Value = dynamic_cast<TEEEEingangUAuswahl*>(EEClock().KeptOne(TEEClock::IdFormula));
  ASSERT_NE(Value, nullptr);
  EXPECT_EQ(Value->Caption->text(), ulxclock::sclkvalue.Q());
  EXPECT_EQ(Value->Check->text(), slxshow.Q());
  EXPECT_NE(Value->Check->text(), QStringLiteral("zeigen"));
  // The rebuilt clock page hides its decimals until a clock is loaded.
  EXPECT_TRUE(EEClock().DecimalsEntry()->isHidden());
  EXPECT_TRUE(EEClock().FixedDecimalEntry()->isHidden());
  // Selecting the clock again must bring the decimals back from its own state, which the switch
  // left unchanged.
  Select(C);
  EXPECT_FALSE(EEClock().DecimalsEntry()->isHidden());
}

TEST_F(FilesPages, SelectingEachKindLoadsItsPageWithoutStoring) {
  struct Case {
    const char* Class;
    TEEPage* Page;
  };
  const Case Cases[] = {{"TLXFileRec", &EEFileRec()}, {"TLXLUT", &EELUT()}, {"TLXClock", &EEClock()}};
  // The instruments land at x 60, 310 and 560, so none covers the one to be clicked next.
  int X = 60;
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Class);
    auto* E = Place<TLXElement>(C.Class, X, 300);
    X += 250;
    ASSERT_NE(E, nullptr);
    // Reset after placing, so only the work of selecting and of opening the sub-pages is counted.
    EEAccessorProbe = {};
    Select(E);
    EXPECT_EQ(CurrentListing, C.Page->Listing());
    EXPECT_FALSE(C.Page->Listing()->ScrollBox->isHidden());
    // Sub-pages have entries of their own, so they are opened as well and must load without
    // storing, just like the main page.
    for (TEESubListing* S : C.Page->SubPages()) S->Show();
    TEESubListing::HideAll();
    EXPECT_EQ(EEAccessorProbe.SetterCalls, 0);
    EXPECT_EQ(EEAccessorProbe.GetterRefusals, 0);
    ExpectStacked(C.Page->Listing());
  }
}

// ---------------------------------------------------------------- the recorder

TEST_F(FilesPages, TheRecorderShowsItsColumnsUpToTheChannelCount) {
  auto* R = Place<TLXFileRec>("TLXFileRec");
  ASSERT_NE(R, nullptr);
  // Set on the instrument before it is selected, so the first check covers loading, and the table
  // below covers typing.
  R->SetChannelQty(3);
  Select(R);
  ASSERT_EQ(CurrentListing, FileRecListing);
  EXPECT_EQ(VisibleColumns(), (std::vector<int>{2, 3}));
  ExpectStacked(FileRecListing);
  struct Case {
    const char* Typed;
    std::vector<int> Visible;
    int Stored;
  };
  // With n channels the entries 2 to n are shown, so 10 gives nine and 1 gives none. A typed 0 is
  // raised to 1, and the field must show the 1 that was kept.
  const Case Cases[] = {{"10", {2, 3, 4, 5, 6, 7, 8, 9, 10}, 10}, {"0", {}, 1}, {"3", {2, 3}, 3}, {"1", {}, 1}};
  TEEEintrag* Qty = EEFileRec().KeptOne(TEEFileRec::IdChannelQty);
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Typed);
    Store(Qty, QString::fromLatin1(C.Typed));
    EXPECT_EQ(R->ChannelQty.load(), C.Stored);
    EXPECT_EQ(FieldText(Qty), QString::number(C.Stored));
    EXPECT_EQ(VisibleColumns(), C.Visible);
    ExpectStacked(FileRecListing);
  }
  // A recorder of one channel selected after one of ten shows none.
  auto* Ten = Place<TLXFileRec>("TLXFileRec", 400, 100);
  ASSERT_NE(Ten, nullptr);
  Ten->SetChannelQty(10);
  // Brings all nine entries into view, so the one-channel recorder selected next has to hide them
  // again.
  Select(Ten);
  EXPECT_EQ(VisibleColumns().size(), 9u);
  Select(R);
  EXPECT_EQ(VisibleColumns(), std::vector<int>{});
}

TEST_F(FilesPages, EachColumnEntryStoresItsOwnColumn) {
  auto* R = Place<TLXFileRec>("TLXFileRec");
  ASSERT_NE(R, nullptr);
  // All columns must be in use, as the entries above the channel count are hidden.
  R->SetChannelQty(10);
  Select(R);
  // Out of order on purpose of the check: column N sits at index N - 2 and gets "#" with N + 40,
  // so column 4 at index 2 gets "#44". An entry bound to a neighbour would store a visibly wrong
  // number.
  for (int N : {4, 2, 10}) {
    SCOPED_TRACE(N);
    Store(EEFileRec().ColumnEntries()[size_t(N - 2)], QStringLiteral("#%1").arg(N + 40));
    EXPECT_EQ(R->Columns[size_t(N)]->Source, "#" + std::to_string(N + 40));
  }
  // Neighbours untouched; the recorder's own input is column 1.
  for (int K : {3, 5, 9}) EXPECT_EQ(R->Columns[size_t(K)]->Source, "") << K;
  // The recorder's own input must not change when one of the further columns is typed.
  EXPECT_EQ(R->Source, "");
  // Shown again, each entry loads its own column.
  Select(R);
  // Index 2 is column 4, which was typed, and index 1 is column 3, which was not and must read
  // back empty.
  EXPECT_EQ(FieldText(EEFileRec().ColumnEntries()[2]), QStringLiteral("#44"));
  EXPECT_EQ(FieldText(EEFileRec().ColumnEntries()[1]), QString());
  ASSERT_TRUE(FileHandling->SaveAsFile(PathStd("columns.visu")));
  const std::string Saved = mainwintest::ReadFile(Path("columns.visu"));
  EXPECT_NE(Saved.find("source4 \"#44\""), std::string::npos) << Saved;
  EXPECT_NE(Saved.find("source10 \"#50\""), std::string::npos);
}

TEST_F(FilesPages, TheRecorderFileIsChosenInTheSaveDialogOrTyped) {
  auto* R = Place<TLXFileRec>("TLXFileRec");
  ASSERT_NE(R, nullptr);
  Select(R);
  auto* File = dynamic_cast<TEEEDateiauswahl*>(EEFileRec().KeptOne(TEEFileRec::IdFile));
  ASSERT_NE(File, nullptr);
  EXPECT_EQ(File->Caption->text(), QStringLiteral("Dateiname"));
  struct Case {
    const char* Name;
    // An empty optional means that the dialog is cancelled, or is not used at all when Typed has a
    // text.
    std::optional<QString> Answer;  // from the dialog; none: typed
    QString Typed;
    std::string Stored;
  };
  const std::string Outside = (QDir::tempPath() + QStringLiteral("/elsewhere/x.dat")).toStdString();
  // The cases run on the same recorder and build on each other: "cancelled" expects the "rec.dat"
  // that the first case stored. A chosen file inside the project folder is shortened to its name,
  // while a typed path is kept as it is, even inside that folder.
  const Case Cases[] = {
      {"in the project folder", Path("rec.dat"), {}, "rec.dat"},
      {"cancelled", std::nullopt, {}, "rec.dat"},
      {"outside", QString::fromStdString(Outside), {}, Outside},
      {"typed upward", std::nullopt, QStringLiteral("../x.dat"), "../x.dat"},
      {"typed into the folder", std::nullopt, Path("typed.dat"), PathStd("typed.dat")},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    if (!C.Typed.isEmpty()) {
      Store(File->Field, C.Typed);
    } else {
      const size_t Offered = Dialogs.FilesOffered.size();
      if (C.Answer)
        Dialogs.Files.push_back(*C.Answer);
      else
        Dialogs.Files.push_back(std::nullopt);
      ClickScrolledTo(File->Arrow);
      // One more request than before shows that the click opened exactly one dialog, and makes
      // back() below the right one.
      ASSERT_EQ(Dialogs.FilesOffered.size(), Offered + 1);
      const TEEFileDialog& D = Dialogs.FilesOffered.back();
      EXPECT_EQ(D.Title, QStringLiteral("Dateiname"));
      // It has to be the save dialog, because the recorder's file need not exist yet.
      EXPECT_TRUE(D.Save);
      EXPECT_EQ(D.InitialDir.toStdString(), Folder());
    }
    EXPECT_EQ(R->FileName, C.Stored);
    // The field must show the stored form, so a path chosen in the project folder appears there as
    // the bare name.
    EXPECT_EQ(File->Field->text().toStdString(), C.Stored);
  }
}

// Tried as a new user would: two settings typed, then Ctrl+S.
TEST_F(FilesPages, ARecorderOfThreeChannelsIsSavedWithItsThirdColumn) {
  auto* R = Place<TLXFileRec>("TLXFileRec");
  ASSERT_NE(R, nullptr);
  Select(R);
  ASSERT_EQ(CurrentListing, FileRecListing);
  Store(EEFileRec().KeptOne(TEEFileRec::IdChannelQty), QStringLiteral("3"));
  // Entry 1 is column 3, which became visible only through the channel count typed before it.
  TEEEintrag* Third = EEFileRec().ColumnEntries()[1];
  ASSERT_FALSE(Third->isHidden());
  EXPECT_EQ(static_cast<TEEEEingang*>(Third)->Caption->text(), QStringLiteral("Eingang Spalte 3"));
  Store(Third, QStringLiteral("#7"));
  TFileLoad::ProjectFile = PathStd("trial.visu");  // so Ctrl+S saves without asking
  // Ctrl+S is the sheet's, and edit mode takes every key while something is
  // selected: the user clicks beside the recorder first.
  Click(EmptySpot());
  ASSERT_EQ(SelectionCount, 0);
  // The form's own focus widget is taken, which Qt remembers even when the window is not the
  // active one, so the key finds a target in a test run as well.
  QWidget* Focus = MainForm->focusWidget();
  ASSERT_NE(Focus, nullptr);
  QTest::keyClick(Focus, Qt::Key_S, Qt::ControlModifier);
  const std::string Saved = mainwintest::ReadFile(Path("trial.visu"));
  EXPECT_NE(Saved.find("channelQty 3"), std::string::npos) << Saved;
  EXPECT_NE(Saved.find("source3 \"#7\""), std::string::npos) << Saved;
}

// ---------------------------------------------------------------- the clock

TEST_F(FilesPages, TheClockShowsItsDecimalsWithTheOutputValueAndItsNewHeight) {
  auto* C = Place<TLXClock>("TLXClock");
  ASSERT_NE(C, nullptr);
  C->SetShowInSource(false);
  // Together with the height of 40, this fixes the starting point that the first row of the table
  // describes.
  ASSERT_FALSE(C->ShowOutValue);
  ASSERT_EQ(C->height(), 40);
  Select(C);
  ASSERT_EQ(CurrentListing, ClockListing);
  TEEEIntPaar* Size = EEClock().SizeEntry();
  ASSERT_NE(Size, nullptr);
  auto* OutValue = dynamic_cast<TEEEAuswahlFeld*>(EEClock().KeptOne(TEEClock::IdOutValue));
  ASSERT_NE(OutValue, nullptr);
  ASSERT_EQ(SelectionCount, 1);
  struct Case {
    bool Shown;
    int Height;
  };
  // The first row is the state as loaded and needs no click. From then on each click flips the
  // output value, which adds 20 to the height or takes it away.
  const Case Cases[] = {{false, 40}, {true, 60}, {false, 40}, {true, 60}};
  bool First = true;
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Shown);
    if (!First) Tick(OutValue->Check);
    First = false;
    EXPECT_EQ(C->ShowOutValue, K.Shown);
    EXPECT_EQ(C->height(), K.Height);
    EXPECT_EQ(Size->SecondField->text(), QString::number(K.Height));
    EXPECT_FALSE(Size->SecondField->isEnabled());
    EXPECT_EQ(!EEClock().DecimalsEntry()->isHidden(), K.Shown);
    EXPECT_EQ(!EEClock().FixedDecimalEntry()->isHidden(), K.Shown);
    // The selection frame follows the new height at once.
    EXPECT_EQ(SelectionFrames[0]->geometry().height() - Comp(C)->height(),
              SelectionFrames[0]->geometry().width() - Comp(C)->width());
    EXPECT_EQ(Comp(C)->height(), K.Height);
    ExpectStacked(ClockListing);
  }
  // Loading another clock shows its own state: the entries follow on load.
  auto* Other = Place<TLXClock>("TLXClock", 400, 100);
  ASSERT_NE(Other, nullptr);
  Select(Other);
  EXPECT_TRUE(EEClock().DecimalsEntry()->isHidden());
  // This clock shows its input value but not its output value, so its height is 60 although its
  // decimals are hidden. Height alone does not tell which rows belong on the page.
  EXPECT_EQ(Size->SecondField->text(), QStringLiteral("60"));
  Select(C);
  EXPECT_FALSE(EEClock().DecimalsEntry()->isHidden());
  ExpectStacked(ClockListing);
}

TEST_F(FilesPages, TheClockNameAndShowBoxesRefreshTheHeightField) {
  auto* C = Place<TLXClock>("TLXClock");
  ASSERT_NE(C, nullptr);
  // The first click must switch the value off, so the clock has to start at its full height.
  ASSERT_EQ(C->height(), 60);
  Select(C);
  TEEEIntPaar* Size = EEClock().SizeEntry();
  struct Case {
    int Id;
    int Height;
  };
  // Formula off: 40; output off too: 40; output back: 40; formula back: 60.
  const Case Cases[] = {
      {TEEClock::IdFormula, 40}, {TEEClock::IdOutput, 40}, {TEEClock::IdOutput, 40}, {TEEClock::IdFormula, 60}};
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Id);
    // Name, output and value rows share this base type, through which their check box can be
    // reached alike.
    auto* E = dynamic_cast<TEEEZeichenUAuswahl*>(EEClock().KeptOne(K.Id));
    ASSERT_NE(E, nullptr);
    Tick(E->Check);
    EXPECT_EQ(C->height(), K.Height);
    // Field, instrument and snapshot are checked separately, since each of them could lag behind
    // the others.
    EXPECT_EQ(Size->SecondField->text(), QString::number(K.Height));
    EXPECT_EQ(Comp(C)->height(), K.Height);
  }
  // A typed name keeps the height and the field says so.
  Store(EEClock().KeptOne(TEEClock::IdName), QStringLiteral("Takt"));
  EXPECT_EQ(C->Denom, "Takt");
  EXPECT_EQ(Size->SecondField->text(), QStringLiteral("60"));
}

TEST_F(FilesPages, TypedValuesAreShownAsTheInstrumentKeepsThem) {
  // A German user's decimal comma.
  const char OldProcess = ProcessDecimalSeparator(), OldSetting = SettingDecimalSeparator();
  // Both separators are global for the process, so the old ones are kept and must be put back.
  SetProcessDecimalSeparator(',');
  SetSettingDecimalSeparator(',');
  // Restores in its destructor, so the separators also return when a fatal assertion leaves the
  // test early.
  struct TRestore {
    char P, S;
    ~TRestore() {
      SetProcessDecimalSeparator(P);
      SetSettingDecimalSeparator(S);
    }
  } Restore{OldProcess, OldSetting};
  auto* C = Place<TLXClock>("TLXClock");
  ASSERT_NE(C, nullptr);
  Select(C);
  TEEEintrag* Interval = EntryCaptioned(ClockListing, QStringLiteral("Takt in Sekunden"));
  ASSERT_NE(Interval, nullptr);
  struct Case {
    const char* Typed;
    double Stored;
    const char* Shown;
  };
  // Intervals below 0.1 are raised to it: "0,05" and "0" both become 0.1, while 2.5 stays. The
  // field must then show the kept value and not the typed one.
  const Case Cases[] = {{"0,05", 0.1, "0,1"}, {"2,5", 2.5, "2,5"}, {"0", 0.1, "0,1"}};
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Typed);
    Store(Interval, QString::fromLatin1(K.Typed));
    EXPECT_DOUBLE_EQ(C->Interval, K.Stored);
    EXPECT_EQ(FieldText(Interval), QString::fromLatin1(K.Shown));
  }
}

TEST_F(FilesPages, TheClockHeightStaysGreyWhenThePageIsSwitchedOffAndOn) {
  auto* C = Place<TLXClock>("TLXClock");
  ASSERT_NE(C, nullptr);
  Select(C);
  auto* Title = static_cast<TEEETitelActive*>(ClockListing->Entries[0]);
  TEEEIntPaar* Size = EEClock().SizeEntry();
  Tick(Title->Check);
  EXPECT_TRUE(C->Disabled);
  // The whole entry is disabled here, while the checks after the second click look at its two
  // fields one by one.
  EXPECT_FALSE(Size->isEnabled());
  Tick(Title->Check);
  EXPECT_FALSE(C->Disabled);
  EXPECT_TRUE(Size->isEnabled());
  EXPECT_TRUE(Size->FirstField->isEnabled());
  EXPECT_FALSE(Size->SecondField->isEnabled());
  // Typing a width still works; the height is the clock's.
  Store(Size->FirstField, QStringLiteral("150"));
  EXPECT_EQ(C->width(), 150);
  // The width was stored through the same pair, which must not touch the height.
  EXPECT_EQ(C->height(), 60);
}

// ---------------------------------------------------------------- the lookup table

class FilesLUTPage : public FilesPages {
 protected:
  void SetUp() override {
    FilesPages::SetUp();
    L = Place<TLXLUT>("TLXLUT");
    // After a fatal failure in SetUp gtest skips the test body, so the tests can use L and File
    // without checking them again.
    ASSERT_NE(L, nullptr);
    Select(L);
    ASSERT_EQ(CurrentListing, LUTListing);
    File = dynamic_cast<TEEEDateiOeffnen*>(EELUT().KeptOne(TEELUT::IdFile));
    ASSERT_NE(File, nullptr);
  }
  void TearDown() override {
    // Closed before the base class tears down, so no sub-page stays open into the next test.
    TEESubListing::HideAll();
    FilesPages::TearDown();
  }
  // Opens "Tabellenwerte" from the main page as a user does.
  // Back from the values to the table's page, as a user goes.
  static void Back() {
    // Does nothing when no sub-page is open, so it may be called at any time.
    if (OpenSubListing && BackButton) ClickScrolledTo(BackButton);
  }
  // Goes back to the main page if needed, then clicks the arrow, so each call is a fresh opening
  // of the values. Null means that the table's page was not shown, the sub-page did not open or
  // its entry is no viewer.
  TEEEArrayViewer* OpenValues() {
    Back();
    if (OpenSubListing || CurrentListing != LUTListing) return nullptr;
    ClickScrolledTo(EELUT().TableLister()->Arrow);
    return OpenSubListing == EELUT().TableListing() && !OpenSubListing->ScrollBox->isHidden()
               ? dynamic_cast<TEEEArrayViewer*>(EELUT().TableListing()->Entries.front())
               : nullptr;
  }
  static QStringList Column(TEEEArrayViewer* V, int C) {
    QStringList S;
    // A cell without an item counts as an empty text, so a gap shows up in the comparison instead
    // of crashing the test.
    for (int R = 0; R < V->Grid->rowCount(); ++R) S << (V->Grid->item(R, C) ? V->Grid->item(R, C)->text() : QString());
    return S;
  }

  TLXLUT* L = nullptr;
  TEEEDateiOeffnen* File = nullptr;
};

TEST_F(FilesLUTPage, TheValuesShowTheFileAndKeepTheLastReadWhenItGoes) {
  WriteTable(QStringLiteral("t3.txt"), "0 0\n10 100\n20 50\n");
  Store(File->Field, QStringLiteral("t3.txt"));
  ASSERT_EQ(L->FileName, "t3.txt");
  TEEEArrayViewer* V = OpenValues();
  ASSERT_NE(V, nullptr);
  EXPECT_EQ(V->Title->text(), QString::fromUtf8("Wertetabelle: Anforderungen erfüllt."));
  // One grid row for each line of the file, without a heading among them.
  EXPECT_EQ(V->Grid->rowCount(), 3);
  EXPECT_EQ(Column(V, 0), (QStringList{"0", "10", "20"}));
  EXPECT_EQ(Column(V, 1), (QStringList{"0", "100", "50"}));

  // Back, the file deleted, opened again: the error above the old rows.
  ASSERT_TRUE(QFile::remove(Path("t3.txt")));
  // OpenValues leaves the sub-page and opens it again, which is what makes the viewer look for the
  // file anew.
  V = OpenValues();
  ASSERT_NE(V, nullptr);
  EXPECT_EQ(V->Title->text(), QString::fromUtf8("Wertetabelle: Fehler beim Öffnen der Datei."));
  EXPECT_GE(V->Title->width(), V->Title->sizeHint().width()) << "the whole status line is shown";
  EXPECT_EQ(Column(V, 1), (QStringList{"0", "100", "50"}));

  // No name at all.
  Back();
  ASSERT_EQ(OpenSubListing, nullptr);
  // The file row is on the main page, hence the way back before typing.
  Store(File->Field, QString());
  EXPECT_EQ(L->FileName, "");
  V = OpenValues();
  ASSERT_NE(V, nullptr);
  EXPECT_EQ(V->Title->text(), QStringLiteral("Wertetabelle: Keine Datei angegeben!"));
}

TEST_F(FilesLUTPage, ALookAtTheValuesLeavesTheCompiledTableAlone) {
  WriteTable(QStringLiteral("k.txt"), "0 0\n10 100\n");
  Store(File->Field, QStringLiteral("k.txt"));
  // Without interpolation the lookup at 5, which lies between two rows, would not give the
  // straight-line values expected below.
  Tick(EntryCaptioned(LUTListing, QStringLiteral("Zwischenwerte"))->findChild<QCheckBox*>());
  ASSERT_TRUE(L->Interpolate.load());
  CompileAndInit();
  ASSERT_TRUE(L->TableValid);
  // 5 lies halfway between 0 and 10, so the result is halfway between 0 and 100.
  EXPECT_DOUBLE_EQ(L->Lookup(5), 50);
  // The file changes; the viewer shows the new rows, lookups keep the old.
  WriteTable(QStringLiteral("k.txt"), "0 0\n10 1000\n20 0\n");
  TEEEArrayViewer* V = OpenValues();
  ASSERT_NE(V, nullptr);
  EXPECT_EQ(V->Grid->rowCount(), 3);
  EXPECT_DOUBLE_EQ(L->Lookup(5), 50);
  // The compiled table still has its two rows, although the viewer has just read three.
  EXPECT_EQ(L->Table.X, (std::vector<double>{0, 10}));
  CompileAndInit();
  // Only compiling takes over the new file: halfway between 0 and 1000 is 500.
  EXPECT_DOUBLE_EQ(L->Lookup(5), 500);
}

TEST_F(FilesPages, Pictures) {
  const QString Folder = qEnvironmentVariable("LUMATRA_SHOTS");
  // Skipped unless the variable names a folder, since this test only writes pictures for people to
  // look at and does not compare them.
  if (Folder.isEmpty()) GTEST_SKIP() << "LUMATRA_SHOTS names no folder";
  auto* R = Place<TLXFileRec>("TLXFileRec");
  auto* C = Place<TLXClock>("TLXClock", 400, 100);
  ASSERT_NE(R, nullptr);
  ASSERT_NE(C, nullptr);
  R->SetChannelQty(3);
  C->SetShowOutValue(true);
  for (const char* Code : {"de", "en"}) {
    Language->SetLanguage(Code);
    // Selected again after each switch, so the page is filled anew in the new language before it
    // is grabbed.
    Select(R);
    MainForm->PanelProperties->grab().save(Folder + QStringLiteral("/filerec_page_%1.png").arg(QLatin1String(Code)));
    Select(C);
    MainForm->PanelProperties->grab().save(Folder + QStringLiteral("/clock_page_%1.png").arg(QLatin1String(Code)));
  }
}

TEST_F(FilesLUTPage, Pictures) {
  const QString Folder = qEnvironmentVariable("LUMATRA_SHOTS");
  if (Folder.isEmpty()) GTEST_SKIP() << "LUMATRA_SHOTS names no folder";
  // The second row uses decimal commas and a space between its two values, so the picture shows
  // fractions as well.
  WriteTable(QStringLiteral("shot.txt"), "0 0\n0,5 2,5\n1 10\n2 40\n5 250\n10 1000\n");
  Store(File->Field, QStringLiteral("shot.txt"));
  for (const char* Code : {"de", "en"}) {
    Language->SetLanguage(Code);
    Select(L);
    ASSERT_NE(OpenValues(), nullptr);
    MainForm->PanelProperties->grab().save(Folder + QStringLiteral("/lut_values_%1.png").arg(QLatin1String(Code)));
    // Returns to the table's main page, which is the next picture and also where the next round
    // has to start.
    Back();
    MainForm->PanelProperties->grab().save(Folder + QStringLiteral("/lut_page_%1.png").arg(QLatin1String(Code)));
  }
}

}  // namespace

// The channel table on the Edit page of the started window: the rows the
// project's definitions give, the comments and their round trip through the
// project file, and what a row click selects.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "core/uTerminal.h"
#include "editing/uChannelTable.h"
#include "shell/EditFixture.h"
#include "shell/uFileHandling.h"
#include "shell/uLanguage.h"
#include "shell/uMainForm.h"
#include "shell/uSheet.h"

namespace {

// Drives the global ChannelTable with probe instruments. The rows reflect the definitions as they
// were at the last Show, so a test defines its instruments first and shows the table afterwards.
class ChannelTableEnv : public edittest::EditEnv {
 protected:
  void SetUp() override {
    EditEnv::SetUp();
    // A fatal failure here skips the test body, which uses the pointer unchecked.
    ASSERT_NE(ChannelTable, nullptr);
  }

  // A probe instrument with a definition.
  static edittest::TProbeElement* Defined(uint32_t Mode, const std::string& Source, int X = 10) {
    // Mode and Source are set after the instrument was added; a table already shown does not pick
    // them up until its next Show.
    auto* E = Add(X, 10);
    E->ChannelMode = Mode;
    E->Source = Source;
    return E;
  }
  static std::vector<TChannelSet*>& Rows() { return ChannelTable->SetList.Items; }
  // Finds a row by channel number, null if the channel is not listed. Show replaces the rows, so
  // look a row up again after it instead of keeping the pointer.
  static TChannelSet* Row(uint32_t Channel) {
    for (TChannelSet* R : Rows())
      if (R->Channel == Channel) return R;
    return nullptr;
  }
  static void ClickRow(TChannelSet* R) { QTest::mouseClick(R, Qt::LeftButton, {}, QPoint(30, 10)); }
};

TEST_F(ChannelTableEnv, ShowListsEachUsedChannelOnceWithItsDirection) {
  struct Case {
    const char* Name;
    std::vector<std::pair<uint32_t, std::string>> Definitions;
    std::vector<std::pair<uint32_t, std::string>> Expected;  // channel, direction
  };
  using namespace uchanneltable;
  // A channel that is read and sent gets one row with the combined direction, and an incomplete
  // "#5+" or a plain "abc" gives no row. In the third case #0 is both sent and read, yet its row
  // says input only; counting the output would have given the combined text. "#7*#2" shows that
  // rows are ordered by number, not by place in the formula.
  const Case Cases[] = {
      {"read and sent", {{cmNumericIn, "#5"}, {cmOutput, "#5"}}, {{5, schtinputoutput.Str()}}},
      {"no valid definition", {{cmNumericIn, "#5+"}, {cmOutput, "abc"}}, {}},
      {"channel 0 is never sent on",
       {{cmOutput, "#0"}, {cmNumericIn, "#0+#3"}, {cmOutput, "#12"}},
       {{0, schtinput.Str()}, {3, schtinput.Str()}, {12, schtoutput.Str()}}},
      {"sorted by number",
       {{cmOutput, "#900"}, {cmNumericIn, "#7*#2"}},
       {{2, schtinput.Str()}, {7, schtinput.Str()}, {900, schtoutput.Str()}}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::vector<edittest::TProbeElement*> Made;
    for (const auto& [Mode, Source] : C.Definitions) Made.push_back(Defined(Mode, Source));
    ChannelTable->Show();
    EXPECT_FALSE(MainForm->PanelChannelArea->isHidden());
    // Fatal, because the loop below indexes Expected by the row number.
    ASSERT_EQ(Rows().size(), C.Expected.size());
    for (size_t I = 0; I < Rows().size(); ++I) {
      EXPECT_EQ(Rows()[I]->Channel, C.Expected[I].first);
      EXPECT_EQ(Rows()[I]->ChannelLabel->text(), QStringLiteral("#%1").arg(C.Expected[I].first));
      EXPECT_EQ(Rows()[I]->DirectionLabel->text().toStdString(), C.Expected[I].second);
      // The title takes the first 26 pixels and each row another 26, so the third row starts at 26
      // + 26 * 2 = 78.
      EXPECT_EQ(Rows()[I]->y(), 26 + 26 * int(I));
    }
    EXPECT_EQ(ChannelTable->Title->y(), 0);
    // The next case must not find these definitions, or its rows would add up with the old ones.
    for (auto* E : Made) delete E;
  }
  ChannelTable->Hide();
  EXPECT_TRUE(MainForm->PanelChannelArea->isHidden());
}

TEST_F(ChannelTableEnv, TheHeaderFollowsTheLanguageTheRowsTheNextShow) {
  Defined(cmNumericIn, "#5");
  ChannelTable->Show();
  ASSERT_TRUE(Language->SetLanguage("en"));
  EXPECT_EQ(ChannelTable->Title->LblTitel->text(), QStringLiteral("Channels in use"));
  EXPECT_EQ(ChannelTable->Title->LblKommentar->text(), QStringLiteral("Comment"));
  // The row was built before the switch and keeps its German text, while the title above has
  // already changed. The next Show builds the row in English.
  EXPECT_EQ(Row(5)->DirectionLabel->text(), QStringLiteral("ein"));
  ChannelTable->Show();
  EXPECT_EQ(Row(5)->DirectionLabel->text(), QStringLiteral("in"));
  Language->SetLanguage("de");
  // The title changes back without another Show.
  EXPECT_EQ(ChannelTable->Title->LblTitel->text(), QString::fromUtf8("Verwendete Kanäle"));
}

TEST_F(ChannelTableEnv, CommentsAreCutAtAWholeCharacterAndSurviveSaveAndLoad) {
  struct Case {
    uint32_t Channel;
    std::string Typed, Kept;
  };
  // 30 bytes of one-byte characters, so the cut at 26 keeps exactly a to z.
  const std::string Ascii30 = "abcdefghijklmnopqrstuvwxyz0123";
  // 25 bytes and a two-byte character across the 26-byte limit.
  const std::string Split = "abcdefghijklmnopqrstuvwxy\xC3\xA4z";
  const Case Cases[] = {
      {4, Ascii30, Ascii30.substr(0, 26)}, {9, Split, Split.substr(0, 25)}, {11, "Sollwert", "Sollwert"}};
  std::string Sources;
  // Joins the channels to "#4+#9+#11", so a single instrument brings all three rows.
  for (const Case& C : Cases) Sources += (Sources.empty() ? "#" : "+#") + std::to_string(C.Channel);
  Defined(cmNumericIn, Sources);
  MainForm->ButtonKanallisteClick();
  for (const Case& C : Cases) {
    TChannelSet* R = Row(C.Channel);
    ASSERT_NE(R, nullptr) << C.Channel;
    R->CommentEdit->setFocus();
    R->CommentEdit->setText(QString::fromStdString(C.Typed));
    // Return commits the edit; after it the field and the channel store both have to hold the
    // shortened text.
    QTest::keyClick(R->CommentEdit, Qt::Key_Return);
    EXPECT_EQ(R->CommentEdit->text().toStdString(), C.Kept);
    EXPECT_EQ(Terminal->Kanal[C.Channel].Comment, C.Kept);
  }
  // A fresh show takes the comments from the channel store.
  ChannelTable->Show();
  ASSERT_NE(Row(9), nullptr);
  EXPECT_EQ(Row(9)->CommentEdit->text().toStdString(), Cases[1].Kept);
  // A comment on a channel no instrument uses is kept as well.
  Terminal->Kanal[600].Comment = "frei";
  const std::string File = PathStd("comments.visu");
  ASSERT_TRUE(FileHandling->SaveAsFile(File));
  QFile F(QString::fromStdString(File));
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  const QByteArray Text = F.readAll();
  EXPECT_TRUE(Text.contains("LXCHANNELCOMMENT"));
  // A comment is saved as the channel number, a space and the text.
  EXPECT_TRUE(Text.contains(QByteArray::fromStdString("4 " + Cases[0].Kept)));
  // Empties the comments first, so that what is found after OpenFile comes from the file and is
  // not left over.
  FileHandling->New();
  EXPECT_TRUE(Terminal->Kanal[4].Comment.empty());
  ASSERT_TRUE(FileHandling->OpenFile(File));
  for (const Case& C : Cases) EXPECT_EQ(Terminal->Kanal[C.Channel].Comment, C.Kept) << C.Channel;
  EXPECT_EQ(Terminal->Kanal[600].Comment, "frei");
}

TEST_F(ChannelTableEnv, ARowClickSelectsTheInstrumentsOnItsChannel) {
  auto* Reader = Defined(cmNumericIn, "#5", 10);
  auto* Sender = Defined(cmOutput, "#5", 120);
  auto* Other = Defined(cmNumericIn, "#6", 230);
  // Read only by a hidden sub-element: its instrument is selected.
  Other->Sub->Source = "#8";
  ChannelTable->Show();
  struct Case {
    uint32_t Channel;
    std::vector<TLXElement*> Selected;
  };
  // The selection is compared as a list, so the order counts: Reader was made before Sender.
  // Channel 6 comes last on purpose of the checks below, which need row 6 highlighted and row 5
  // not.
  const Case Cases[] = {{5, {Reader, Sender}}, {8, {Other}}, {6, {Other}}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Channel);
    TChannelSet* R = Row(C.Channel);
    ASSERT_NE(R, nullptr);
    ClickRow(R);
    EXPECT_EQ(Selected(), C.Selected);
    EXPECT_EQ(HighlightedRow, R);
    EXPECT_EQ(R->RowColor(), R->SelectedColor);
  }
  // The highlight moved on to row 6, so row 5 is back to the plain colour.
  EXPECT_EQ(Row(5)->RowColor(), ChRowColor);
  // Hover colours a row unless it is the highlighted one.
  QEvent Enter(QEvent::Enter), Leave(QEvent::Leave);
  // Sent straight to the row, so the result does not depend on where the real pointer is.
  QCoreApplication::sendEvent(Row(5), &Enter);
  EXPECT_EQ(Row(5)->RowColor(), Row(5)->HoverColor);
  QCoreApplication::sendEvent(Row(5), &Leave);
  EXPECT_EQ(Row(5)->RowColor(), ChRowColor);
  QCoreApplication::sendEvent(Row(6), &Enter);
  EXPECT_EQ(Row(6)->RowColor(), Row(6)->SelectedColor);
  // A click in the comment counts as a click on the row.
  QTest::mouseClick(Row(5)->CommentEdit, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(HighlightedRow, Row(5));
  ChannelTable->Hide();
  // Hide also drops the global pointer to the highlighted row.
  EXPECT_EQ(HighlightedRow, nullptr);
}

TEST_F(ChannelTableEnv, ClicksAfterADeleteOrAFreshShowTouchNothingFreed) {
  auto* Reader = Defined(cmNumericIn, "#5", 10);
  Defined(cmNumericIn, "#7", 120);
  ChannelTable->Show();
  ClickRow(Row(5));
  ASSERT_EQ(Selected(), std::vector<TLXElement*>{Reader});
  // "Entfernen": the instrument goes; the rows stay as they were shown.
  TEditPanel::DeleteSelection();
  // Deletions put off with deleteLater wait for the event loop. Delivering them here destroys such
  // objects now, so the next click really meets a row whose instrument is gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_NE(Row(5), nullptr);
  ClickRow(Row(5));
  // The row of the deleted instrument is still there and clickable, but finds nothing to select.
  EXPECT_TRUE(Selected().empty());
  // Show, click, show, click: the first highlighted row is gone in between.
  ClickRow(Row(7));
  ChannelTable->Show();
  // Show replaced the row that was highlighted, so the pointer must be null and not refer to the
  // old one.
  EXPECT_EQ(HighlightedRow, nullptr);
  ASSERT_NE(Row(7), nullptr);
  // No instrument uses channel 5 any more, so the fresh rows leave it out.
  EXPECT_EQ(Row(5), nullptr);
  ClickRow(Row(7));
  EXPECT_EQ(Selected().size(), 1u);
}

TEST_F(ChannelTableEnv, Pictures) {
  const QString Folder = qEnvironmentVariable("LUMATRA_SHOTS");
  // Runs on request only: without the variable the test counts as skipped, not failed.
  if (Folder.isEmpty()) GTEST_SKIP() << "LUMATRA_SHOTS names no folder";
  Defined(cmNumericIn, "#1+#3", 10);
  Defined(cmOutput, "#3", 120);
  Defined(cmOutput, "#12", 230);
  Terminal->Kanal[1].Comment = "Sollwert";
  Terminal->Kanal[12].Comment = "Temperatur Kessel";
  MainForm->ButtonKanallisteClick();
  // Row 3 is selected and row 12 gets the hover colour, so one picture shows both states.
  ClickRow(Row(3));
  QEvent Enter(QEvent::Enter);
  QCoreApplication::sendEvent(Row(12), &Enter);
  MainForm->PanelChannelArea->grab().save(Folder + QStringLiteral("/channel_table.png"));
}

}  // namespace

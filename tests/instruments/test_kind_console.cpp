// The console: line forms with a fixed clock, colour ranges read back from
// the document, numbering across connects, the queue's limit, and a peer's
// markup over a real TCP connection shown as plain text.
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextFragment>
#include <thread>

#include "core/uDataLossNotify.h"
#include "core/uFormatSettings.h"
#include "core/uTerminalRun.h"
#include "instruments/base/uCompileAndInit.h"
#include "instruments/kinds/console/uLXConsole.h"
#include "instruments/kind_net_fixture.h"
#include "ports/uBlockSocket.h"
#include "ports/uLXPorts.h"
#include "ports/uPortKinds.h"
#include "ports/uTCPConnectionPort.h"

namespace {

// One run of text in a line and its colour (-1: no colour of its own).
struct TextRun {
  std::string Text;
  long Colour;
  // Comparing member by member lets whole vectors of runs be checked with one EXPECT_EQ.
  bool operator==(const TextRun&) const = default;
};

// GoogleTest prints runs through this operator when a comparison fails; colours come out in hex,
// as the tests write them.
std::ostream& operator<<(std::ostream& Os, const TextRun& R) {
  return Os << '"' << R.Text << "\"/" << std::hex << R.Colour;
}

class Console : public KindEnv {
 protected:
  void SetUp() override {
    KindEnv::SetUp();
    // The formats are global, so they are saved before the change and put back in TearDown.
    OldFormats = FormatSettings;
    FormatSettings.ShortDateFormat = "DD.MM.YYYY";
    FormatSettings.LongTimeFormat = "hh:nn.ss";
    TLXConsole::TickSource = [this] { return Tick; };
    // The clock stands at 5 March 2024, 14:07:09. With the formats above, in which "nn" is the
    // minutes, it reads 05.03.2024/14:07.09.
    TLXConsole::ClockSource = [] { return EncodeDateTime({2024, 3, 5, 14, 7, 9, 0}); };
    DataLossNotify.Reset();
    UseSeparator(',');
    C = static_cast<TLXConsole*>(TLXConsole::ElemCreate());
    // Nothing is compiled in these tests, so the definition is declared valid by hand; with
    // DefValid false the console queues no values at all.
    C->DefValid = true;
  }
  void TearDown() override {
    // The tick source holds a pointer to this fixture and is static, so it must be cleared before
    // the fixture goes away.
    TLXConsole::TickSource = nullptr;
    TLXConsole::ClockSource = nullptr;
    FormatSettings = OldFormats;
    DataLossNotify.Reset();
    KindEnv::TearDown();
  }

  std::vector<std::string> Lines() const {
    std::vector<std::string> Out;
    // An empty QTextDocument still has one block. Without this check an empty console would look
    // like one with a single empty line.
    if (C->MemoLines() == 0) return Out;
    for (QTextBlock B = C->Memo->document()->begin(); B.isValid(); B = B.next()) Out.push_back(B.text().toStdString());
    return Out;
  }
  // Qt joins neighbouring text of the same format into one fragment, so each entry is a stretch of
  // one colour. A fragment without a foreground property gets -1, which tells "no colour set" from
  // a colour that happens to equal the font's.
  std::vector<TextRun> Runs(const QTextBlock& B) const {
    std::vector<TextRun> Out;
    for (auto It = B.begin(); !It.atEnd(); ++It) {
      const QTextFragment F = It.fragment();
      const QTextCharFormat Fmt = F.charFormat();
      long Col = -1;
      if (Fmt.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor Q = Fmt.foreground().color();
        Col = long(MakeTColor(Q.red(), Q.green(), Q.blue()));
      }
      Out.push_back({F.text().toStdString(), Col});
    }
    return Out;
  }
  std::vector<TextRun> LastRuns() const { return Runs(C->Memo->document()->lastBlock()); }

  TFormatSettings OldFormats;
  int64_t Tick = 100000;
  TLXConsole* C = nullptr;
};

TEST_F(Console, NewConsole) {
  EXPECT_EQ(C->size(), QSize(400, 250));
  EXPECT_EQ(C->Kind, 23u);
  // The memo keeps 6 pixels free on each side: 400 - 12 = 388 and 250 - 12 = 238.
  EXPECT_EQ(C->Memo->geometry(), QRect(6, 6, 388, 238));
  EXPECT_TRUE(C->Memo->isReadOnly());
  // isVisibleTo asks whether the label would show along with the console; isVisible would be false
  // anyway while the window is not shown.
  EXPECT_FALSE(C->CaptionLabel->isVisibleTo(C));
  EXPECT_EQ(C->CaptionLabel->textFormat(), Qt::PlainText);
  TFLFont F;
  C->GetFont(F);
  EXPECT_EQ(F.Name, "Lucida Console") << "the face asked for is kept";
  EXPECT_EQ(F.Size, 10);
  EXPECT_EQ(F.Color, 0xECFFFFu);
  // The requested name is kept even where the font is not installed, so QFontInfo is asked what is
  // really used.
  EXPECT_TRUE(QFontInfo(C->Memo->font()).fixedPitch()) << "a monospace face stands in";
  TColor B;
  C->GetBckGndColor(B);
  EXPECT_EQ(B, 0x474747u);
  EXPECT_EQ(C->Frame->BrushColor(), 0xF0F0F0u);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Console, LineForms) {
  struct Row {
    bool Ordinal, Timestamp;
    int Mode;
    bool Numeric;
    double Value;
    const char* Text;
    std::vector<TextRun> Want;
  };
  // The number and the time share one run in the tag colour, trailing blank included; the value
  // follows in the font colour. A line with neither is written without a colour of its own, hence
  // the -1 in the last two rows.
  constexpr long Tag = 0x808080, Font = 0xECFFFF;
  const Row Rows[] = {
      {true, false, 0, true, 3.5, "", {{"1 ", Tag}, {"3,5", Font}}},
      {true, false, 0, false, 0, "Hallo", {{"1 ", Tag}, {"Hallo", Font}}},
      {false, true, 0, true, 2, "", {{"1,50 ", Tag}, {"2", Font}}},
      {false, true, 1, true, 2, "", {{"05.03.2024/14:07.09 ", Tag}, {"2", Font}}},
      {false, true, 2, true, -0.25, "", {{"14:07.09 ", Tag}, {"-0,25", Font}}},
      {true, true, 0, false, 0, "x", {{"1 1,50 ", Tag}, {"x", Font}}},
      {false, false, 0, true, 1e20, "", {{"1E20", -1}}},
      {false, false, 0, false, 0, "bare", {{"bare", -1}}},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Want.back().Text);
    // The reset empties the list and restarts number and time, so each row of the table begins
    // with number 1, and the 1500 ms added below read as 1,50.
    C->ResetToInitial();
    C->SetOrdinal(R.Ordinal);
    C->SetTimestamp(R.Timestamp);
    C->SetTimeMode(R.Mode);
    Tick += 1500;
    if (R.Numeric)
      C->SetValue(R.Value);
    else
      C->SetText(R.Text);
    // SetValue and SetText only queue a row; it enters the memo with this pass.
    C->UpdateDisplay();
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(LastRuns(), R.Want);
  }
}

TEST_F(Console, RelativeTimeFromWholeMilliseconds) {
  struct Row {
    int64_t Ms;
    const char* Want;
  };
  // Hundredths are rounded half up from whole milliseconds: 1004 gives 1,00 and 1005 gives 1,01.
  // As a double, 1.005 lies just below the half and would come out as 1,00. Rounding may carry
  // into the seconds: 59995 gives 60,00.
  const Row Rows[] = {{0, "0,00"}, {1005, "1,01"}, {1004, "1,00"}, {1500, "1,50"}, {59995, "60,00"}, {7, "0,01"}};
  for (const Row& R : Rows) EXPECT_EQ(FormatRelativeTime(R.Ms, ','), R.Want) << R.Ms;
  EXPECT_EQ(FormatRelativeTime(1005, '.'), "1.01");
  C->SetTimestamp(true);
  // Two roundings follow each other: 1004.5 becomes 1005 ms, and that becomes 1,01.
  EXPECT_EQ(C->FormatTimeStamp(1004.5), "1,01") << "the cell's milliseconds round half up first";
  // 7 is none of the modes 0 to 2 used in the line forms, and gives an empty stamp.
  C->SetTimeMode(7);
  EXPECT_EQ(C->FormatTimeStamp(1000), "");
}

TEST_F(Console, NumberingAndTimeGoOnAcrossConnects) {
  C->SetOrdinal(true);
  C->SetTimestamp(true);
  C->StreamStart();
  for (int I = 1; I <= 3; ++I) {
    Tick += 1000;
    C->SetValue(I);
  }
  // The time runs on after the last value until the stop: 3 x 1000 + 250 gives the 3250 ms
  // expected in Elapsed.
  Tick += 250;
  C->StreamStop();  // shows what is queued, then freezes the time
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1 1,00 1", "2 2,00 2", "3 3,00 3"}));
  EXPECT_EQ(C->Elapsed, 3250u);
  Tick += 60000;  // disconnected time does not count
  C->StreamStart();
  Tick += 100;
  // The count goes on from the frozen time: 3250 + 100 = 3350 ms, shown as 3,35, with the number
  // 4.
  C->SetValue(4);
  C->UpdateDisplay();
  EXPECT_EQ(Lines().back(), "4 3,35 4");

  // The value reset empties the list and starts again at 1 and 0.
  C->ResetToInitial();
  EXPECT_TRUE(Lines().empty());
  // The reset must not end a running stream: the next value is still taken, numbered 1 and stamped
  // 20 ms after the reset.
  EXPECT_TRUE(C->Started);
  Tick += 20;
  C->SetValue(9);
  C->UpdateDisplay();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1 0,02 9"}));
}

TEST_F(Console, KeepsAtMostMaxLineQtyLines) {
  int V = 0;
  // A limit below 1 is raised to 1, so the newest line stays visible.
  C->SetMaxLineQty(0);
  EXPECT_EQ(C->MaxLineQty, 1);
  for (int I = 0; I < 3; ++I) {
    C->SetValue(++V);
    C->UpdateDisplay();
    EXPECT_EQ(Lines(), (std::vector<std::string>{std::to_string(V)}));
  }
  C->SetMaxLineQty(3);
  // The values 4 to 8 come in a single pass, and the limit also holds within it: 6, 7 and 8
  // remain.
  for (int I = 0; I < 5; ++I) C->SetValue(++V);
  C->UpdateDisplay();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"6", "7", "8"}));
  // The document itself has to be trimmed, with no empty block left at the end.
  EXPECT_EQ(C->Memo->document()->blockCount(), 3);
}

TEST_F(Console, RowsBeyondTheLimitAreLostAndReported) {
  // The queue takes a hundred rows between two passes. These just fit; the 150 further down do
  // not.
  for (int I = 0; I < 100; ++I) C->SetValue(I);
  EXPECT_FALSE(DataLossNotify.RecvLoss.load());
  C->UpdateDisplay();
  EXPECT_EQ(C->LineCount, 100);
  for (int I = 0; I < 150; ++I) C->SetValue(I);
  EXPECT_TRUE(DataLossNotify.RecvLoss.load());
  // The loss is only flagged while values are queued; ShowPending then turns the flag into the
  // raised notice.
  DataLossNotify.ShowPending();
  EXPECT_TRUE(DataLossNotify.Raised[dlnRecvLoss]);
  EXPECT_EQ(DataLossNoticeText(dlnRecvLoss).Str(), "Paketverlust (Empfang)");
  C->UpdateDisplay();
  // The overfull queue may let one row more than a hundred through, so both 200 and 201 are
  // accepted. The memo itself stays at 200 lines, which is why it is checked apart from LineCount.
  EXPECT_LE(C->LineCount, 201);
  EXPECT_GE(C->LineCount, 200);
  EXPECT_EQ(Lines().size(), 200u);
  EXPECT_NE(Lines().back(), "149") << "the first rows are kept, the excess dropped";
}

TEST_F(Console, RowsFromAnotherThreadArriveWholeAndInOrder) {
  // The hand-moved tick is taken away here, so the stamps are not predictable and the checks at
  // the end leave the time out.
  TLXConsole::TickSource = nullptr;
  C->SetOrdinal(true);
  C->SetTimestamp(true);
  C->SetMaxLineQty(1000);
  constexpr int Bursts = 20, PerBurst = 50;
  // Shown carries the progress from the pass to the sender: a new burst of 50 begins only after
  // the burst before is in the memo, which keeps the queue under its hundred.
  std::atomic<int> Shown{0};
  std::thread Sender([&] {
    for (int B = 0; B < Bursts; ++B) {
      for (int I = 0; I < PerBurst; ++I) {
        // The lock is held for one value at a time and released between values, so passes can run
        // in the middle of a burst.
        std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
        if (I % 2)
          C->SetText("t" + std::to_string(B * PerBurst + I));
        else
          C->SetValue(B * PerBurst + I);
      }
      // The next burst waits for the pass, so the buffer never overflows.
      while (Shown.load() < (B + 1) * PerBurst) std::this_thread::yield();
    }
  });
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // The passes run on the test's own thread, since the memo is a widget and may only be
        // touched there.
        C->UpdateDisplay();
        Shown.store(C->LineCount);
        return C->LineCount == Bursts * PerBurst;
      },
      20000));
  Sender.join();
  EXPECT_FALSE(DataLossNotify.RecvLoss.load());
  const std::vector<std::string> L = Lines();
  ASSERT_EQ(L.size(), size_t(Bursts * PerBurst));
  for (int I = 0; I < Bursts * PerBurst; ++I) {
    const std::string Want = (I % 2 ? "t" : "") + std::to_string(I);
    // Only the start and the end of a line are compared, because the time stands between them. For
    // I = 1 the line has to begin with "2 " and end in "t1".
    ASSERT_EQ(L[size_t(I)].substr(0, std::to_string(I + 1).size() + 1), std::to_string(I + 1) + " ") << I;
    ASSERT_EQ(L[size_t(I)].substr(L[size_t(I)].size() - Want.size()), Want) << I;
  }
}

TEST_F(Console, InvalidDefinitionQueuesNothing) {
  C->DefValid = false;
  C->SetValue(1);
  C->SetText("a");
  C->UpdateDisplay();
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(C->LineCount, 0);
}

TEST_F(Console, CaptionAndLayout) {
  C->SetDenom("Log");
  C->SetSource("5");
  C->SetShowSource(true);
  // The caption is the name, then "=" and the source. With the name hidden the "=" stays, giving
  // "=5".
  EXPECT_EQ(C->CaptionLabel->text(), QStringLiteral("=5"));
  EXPECT_TRUE(C->CaptionLabel->isVisibleTo(C));
  // A visible caption takes its height plus 5 pixels from the top of the memo: the memo moves down
  // by H and loses H in height, so its lower edge stays put.
  const int H = C->CaptionLabel->height() + 5;
  EXPECT_EQ(C->Memo->geometry(), QRect(6, 6 + H, 388, 238 - H));
  EXPECT_EQ(C->CaptionLabel->geometry().topLeft(), QPoint(11, 9));
  C->SetShowName(true);
  EXPECT_EQ(C->CaptionLabel->text(), QStringLiteral("Log=5"));
  C->SetShowName(false);
  C->SetShowSource(false);
  EXPECT_FALSE(C->CaptionLabel->isVisibleTo(C));
  C->setGeometry(0, 0, 300, 100);
  // Without a caption the 6-pixel border is back on each side: 300 - 12 = 288 and 100 - 12 = 88.
  EXPECT_EQ(C->Memo->geometry(), QRect(6, 6, 288, 88));
}

// The memo scrolls only up and down: the rest of a line wider than the
// console comes on the lines below, also where it has no blank.
TEST_F(Console, ALineWiderThanTheConsoleWrapsToItsWidth) {
  std::string NoBlank, Words;
  for (int I = 0; I < 300; ++I) NoBlank += char('a' + I % 26);
  while (Words.size() < 300) Words += "word" + std::to_string(Words.size()) + " ";
  // Both texts are brought to exactly 300 characters, the number counted again from the wrapped
  // lines below; the last word may be cut.
  Words.resize(300);
  // The width of the viewport and the visibility of the scroll bars are only meaningful once the
  // window is on the screen.
  C->window()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(C->window()));
  for (const std::string& Line : {NoBlank, Words}) {
    SCOPED_TRACE(Line.substr(0, 10));
    C->ResetToInitial();
    C->SetText(Line);
    C->UpdateDisplay();
    // Wrapping is a matter of layout only: in the document the text remains one line, so it counts
    // once towards the line limit.
    ASSERT_EQ(Lines(), std::vector<std::string>{Line});
    QTextDocument* Doc = C->Memo->document();
    const QTextBlock B = Doc->firstBlock();
    Doc->documentLayout()->blockBoundingRect(B);  // lays the block out
    const QTextLayout* L = B.layout();
    ASSERT_NE(L, nullptr);
    EXPECT_GT(L->lineCount(), 1);
    const int Room = C->Memo->viewport()->width();
    int Shown = 0;
    for (int I = 0; I < L->lineCount(); ++I) {
      const QTextLine Row = L->lineAt(I);
      EXPECT_LE(Row.naturalTextWidth(), Room) << I;
      // Adding up the pieces shows that wrapping neither drops nor repeats a character.
      Shown += Row.textLength();
    }
    EXPECT_EQ(Shown, 300) << "every character on one of the lines";
    EXPECT_FALSE(C->Memo->horizontalScrollBar()->isVisible());
    EXPECT_EQ(C->Memo->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(C->Memo->verticalScrollBar()->isVisible());
  }
}

TEST_F(Console, SavedKeysInOrderAndLoadedBack) {
  C->SetOrdinal(true);
  C->SetTimeMode(1);
  C->SetSeparator(" | ");
  C->SetMaxLineQty(0);
  C->SetBckGndColor(0x102030);
  const std::string Text = Save(QStringLiteral("console.lmt"));
  const char* Keys[] = {"disabled", "denom",      "source",      "showName",   "showSource", "position",
                        "size",     "maxLineQty", "ordinal",     "timestamp",  "timeMode",   "separator",
                        "font",     "fTagColor",  "bckGndColor", "frameColor", "framewidth"};
  size_t At = Text.find("LXCONSOLE");
  ASSERT_NE(At, std::string::npos);
  for (const char* K : Keys) {
    // Each search starts behind the key found before, so the order is checked along with the
    // presence. The line break in front and the blank behind keep a key from matching inside a
    // longer word.
    const size_t Next = Text.find(std::string("\n") + K + " ", At);
    ASSERT_NE(Next, std::string::npos) << K << " after " << At;
    At = Next + 1;
  }
  EXPECT_NE(Text.find("font name=\"Lucida Console\""), std::string::npos) << Text;
  Load(QStringLiteral("console.lmt"));
  auto* L = Only<TLXConsole>();
  ASSERT_NE(L, nullptr);
  EXPECT_TRUE(L->Ordinal.load());
  EXPECT_EQ(L->TimeMode.load(), 1);
  // The blanks around the bar have to survive the file, as they are part of what stands between
  // the cells.
  EXPECT_EQ(L->Separator, " | ");
  EXPECT_EQ(L->MaxLineQty, 1);
  TColor B;
  L->GetBckGndColor(B);
  EXPECT_EQ(B, 0x102030u);
}

// A TCP connection port to a peer on 127.0.0.1 and the real 400-ms pass.
class ConsoleNet : public KindNetEnv {
 protected:
  void SetUp() override {
    KindNetEnv::SetUp();
    OpenPort();
  }
  static bool Shows(TLXConsole* C, int Lines) {
    // qWaitFor keeps the event loop turning, so port events and the timed pass run while the test
    // waits; after 10 s it gives up and returns false.
    return QTest::qWaitFor([&] { return C->MemoLines() >= Lines; }, 10000);
  }
};

TEST_F(ConsoleNet, PeerMarkupIsShownAsPlainText) {
  auto* C = static_cast<TLXConsole*>(TLXConsole::ElemCreate());
  C->SetSource("#5");
  ConnectPeer();
  // The test compiles nothing itself, so connecting must have left a valid definition.
  ASSERT_TRUE(C->DefValid);
  const std::string Markup = "<b>x</b><img src=file:///etc/hostname>";
  // In a command, S after the channel number marks a text and F a number; the semicolon ends it.
  ASSERT_TRUE(Peer.SendString("#5S" + Markup + ";"));
  ASSERT_TRUE(Shows(C, 1));
  // The tags must come back letter for letter. Text taken as HTML would have lost them here and
  // left a bold x and an image.
  EXPECT_EQ(C->Memo->document()->toPlainText().toStdString(), Markup);
  // Formats are checked for the whole document and again for each fragment of the first line, so
  // an image would be noticed in either place.
  for (const QTextFormat& F : C->Memo->document()->allFormats()) EXPECT_FALSE(F.isImageFormat());
  for (auto It = C->Memo->document()->begin().begin(); !It.atEnd(); ++It)
    EXPECT_FALSE(It.fragment().charFormat().isImageFormat());
}

TEST_F(ConsoleNet, FormulaGetsNumbersSingleChannelGetsTextsToo) {
  UseSeparator(',');
  auto* Formula = static_cast<TLXConsole*>(TLXConsole::ElemCreate());
  Formula->SetSource("#8*2");
  auto* Single = static_cast<TLXConsole*>(TLXConsole::ElemCreate());
  Single->SetSource("#8");
  auto* Invalid = static_cast<TLXConsole*>(TLXConsole::ElemCreate());
  Invalid->SetSource("#8+");
  ConnectPeer();
  EXPECT_FALSE(Invalid->DefValid);
  // One stream feeds three consoles. The single channel shows all three entries, the formula skips
  // the text and shows 1.5 x 2 = 3 and 2 x 2 = 4, and the definition that does not compile shows
  // nothing.
  ASSERT_TRUE(Peer.SendString("#8F1,5;#8Sabc;#8F2;"));
  ASSERT_TRUE(Shows(Single, 3));
  ASSERT_TRUE(Shows(Formula, 2));
  EXPECT_EQ(Single->Memo->document()->toPlainText().toStdString(), "1,5\nabc\n2");
  EXPECT_EQ(Formula->Memo->document()->toPlainText().toStdString(), "3\n4");
  EXPECT_EQ(Invalid->MemoLines(), 0);
}

}  // namespace

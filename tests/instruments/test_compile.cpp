// Compiling each channel mode, evaluating on received commands, and what a
// compile leaves of skipped elements.
#include <QWidget>
#include <thread>

#include "compile_fixture.h"
#include "core/uDataLossNotify.h"

namespace {

// Mode, Definition and RegisterDeps are put on the element before the compile; the other fields
// are what the compile must leave on it.
struct CompileRow {
  uint32_t Mode;
  const char* Definition;
  bool RegisterDeps;
  bool Valid;
  bool Empty;
  // Filled per channel, not per occurrence: "#3+#3" registers channel 3 once although its channel
  // list has two entries. "#5+#3" is expected as {3, 5}, so the order in the definition does not
  // show here.
  std::vector<uint32_t> Receivers;
  std::vector<uint32_t> Senders;
  // 0 stands both for "sends nothing" and for a valid "#0"; the Senders column tells the two
  // apart.
  uint32_t OutChannel;
  int ChannelsAfter;  // entries of the channel list after the compile
  int Computed;       // mode 4: DefComputed (0/1); -1 not checked
};

// An invalid definition such as "#3+" keeps its channel list entry but registers no receiver. With
// RegisterDeps off, "#3*2" is still valid and lists its channel, again without a receiver.
TEST_F(CompileTest, EachChannelModeCompilesAndRegisters) {
  const std::vector<CompileRow> Table = {
      // Numeric input by formula.
      {cmNumericIn, "#3*2", true, true, false, {3}, {}, 0, 1, -1},
      {cmNumericIn, "#3+#3", true, true, false, {3}, {}, 0, 2, -1},
      {cmNumericIn, "#5+#3", true, true, false, {3, 5}, {}, 0, 2, -1},
      {cmNumericIn, "2*3", true, true, false, {}, {}, 0, 0, -1},
      {cmNumericIn, "#3*2", false, true, false, {}, {}, 0, 1, -1},
      {cmNumericIn, "#3+", true, false, false, {}, {}, 0, 1, -1},
      {cmNumericIn, "#3 $", true, false, false, {}, {}, 0, 1, -1},
      {cmNumericIn, "", true, false, true, {}, {}, 0, 0, -1},
      {cmNumericIn, "   ", true, false, true, {}, {}, 0, 0, -1},
      // Text input: exactly one channel, blanks around it allowed.
      {cmTextIn, "#4", true, true, false, {4}, {}, 0, 1, -1},
      {cmTextIn, "  #4 ", true, true, false, {4}, {}, 0, 1, -1},
      {cmTextIn, "#4", false, true, false, {}, {}, 0, 1, -1},
      {cmTextIn, "(#4)", true, false, false, {}, {}, 0, 1, -1},
      {cmTextIn, "#4+#5", true, false, false, {}, {}, 0, 2, -1},
      {cmTextIn, "4", true, false, false, {}, {}, 0, 0, -1},
      {cmTextIn, "", true, false, true, {}, {}, 0, 0, -1},
      // Output: one channel, a sender whatever RegisterDeps says; the
      // channel list is always emptied.
      {cmOutput, "#7", true, true, false, {}, {7}, 7, 0, -1},
      {cmOutput, "#7", false, true, false, {}, {7}, 7, 0, -1},
      {cmOutput, "#0", true, true, false, {}, {0}, 0, 0, -1},
      {cmOutput, "#7+1", true, false, false, {}, {}, 0, 0, -1},
      {cmOutput, "#7#8", true, false, false, {}, {}, 0, 0, -1},
      {cmOutput, "", true, false, true, {}, {}, 0, 0, -1},
      // Numbers by formula, texts when a single channel.
      {cmNumericText, "#8", true, true, false, {8}, {}, 0, 1, 0},
      {cmNumericText, "#8*1", true, true, false, {8}, {}, 0, 1, 1},
      {cmNumericText, "(#8)", true, true, false, {8}, {}, 0, 1, 1},
      {cmNumericText, "5", true, true, false, {}, {}, 0, 0, 1},
      {cmNumericText, "#8", false, true, false, {}, {}, 0, 1, 0},
      {cmNumericText, "#8+", true, false, false, {}, {}, 0, 1, -1},
  };
  for (const CompileRow& R : Table) {
    SCOPED_TRACE(std::string("mode ") + std::to_string(R.Mode) + " '" + R.Definition + "'");
    TRecordingElement* E = Add(R.Mode, R.Definition);
    E->RegisterDeps = R.RegisterDeps;
    // A preset that no row expects. Finding 0 afterwards proves that the compile wrote the field,
    // also for input modes and for definitions that fail.
    E->OutChannel = 99;
    CompileAndInit();
    EXPECT_EQ(E->DefValid, R.Valid);
    EXPECT_EQ(E->DefEmpty, R.Empty);
    EXPECT_EQ(ReceiverChannels(E), R.Receivers);
    EXPECT_EQ(SenderChannels(E), R.Senders);
    EXPECT_EQ(E->OutChannel, R.OutChannel);
    EXPECT_EQ(E->Channels.Count, R.ChannelsAfter);
    if (R.Computed >= 0) {
      EXPECT_EQ(E->DefComputed, R.Computed == 1);
    }
    // Freed before the next row, so that a later compile does not meet this element again.
    E->Free();
  }
}

TEST_F(CompileTest, ChannelModeZeroIsNotCompiled) {
  TRecordingElement* E = Add(cmNoChannel, "#9");
  // Both flags true is a combination no row of the table above ends with, so finding it unchanged
  // shows that the compile passed the element by.
  E->DefValid = true;
  E->DefEmpty = true;
  CompileAndInit();
  EXPECT_TRUE(E->DefValid);
  EXPECT_TRUE(E->DefEmpty);
  EXPECT_TRUE(ReceiverChannels(E).empty());
  EXPECT_TRUE(E->Tokens.empty());
}

TEST_F(CompileTest, ReceivedValuesAreEvaluatedOncePerChange) {
  TRecordingElement* Twice = Add(cmNumericIn, "#3*2");
  TRecordingElement* Sum = Add(cmNumericIn, "#3+#3");
  TRecordingElement* Ans = Add(cmNumericIn, "ans()+#3");
  // ans() needs a known start. The value is set once more after the compile, and the record is
  // emptied so that just the received commands count.
  Ans->InitialValue = 100;
  CompileAndInit();
  Ans->SetValue(100);
  Ans->Values.clear();
  EXPECT_TRUE(Receive("#3F5;"));
  // The decimal comma is accepted: this is 1.5, which gives 3 for both #3*2 and #3+#3.
  EXPECT_TRUE(Receive("#3F1,5;"));
  EXPECT_EQ(Twice->Values, (std::vector<double>{10, 3}));
  // Channel 3 occurs twice in the formula but is registered once, so a command yields one value,
  // 5+5=10, and not two.
  EXPECT_EQ(Sum->Values, (std::vector<double>{10, 3}));
  // "ans" is the element's value before the evaluation.
  EXPECT_EQ(Ans->Values, (std::vector<double>{105, 106.5}));
  // A text on the channel evaluates no formula of mode 1.
  EXPECT_TRUE(Receive("#3Shallo;"));
  EXPECT_EQ(Twice->Values.size(), 2u);
  EXPECT_TRUE(Twice->Texts.empty());
}

TEST_F(CompileTest, TextsReachModeTwoAndSingleChannelModeFour) {
  TRecordingElement* Label = Add(cmTextIn, "#4");
  // Brackets make this an expression, which text mode rejects. The element therefore gets no
  // receiver and stays without texts below.
  TRecordingElement* Bracketed = Add(cmTextIn, "(#4)");
  TRecordingElement* Single = Add(cmNumericText, "#8");
  TRecordingElement* Formula = Add(cmNumericText, "#8*1");
  CompileAndInit();
  ASSERT_TRUE(Label->DefValid);
  ASSERT_FALSE(Bracketed->DefValid);
  // After the channel number, S introduces a text and F a number; the semicolon ends the command,
  // so the text may contain blanks.
  EXPECT_TRUE(Receive("#4Shallo Welt;"));
  // The command is accepted, but a number on the channel leaves a text-mode element untouched:
  // neither Texts nor Values grows.
  EXPECT_TRUE(Receive("#4F12;"));
  EXPECT_EQ(Label->Texts, (std::vector<std::string>{"hallo Welt"}));
  EXPECT_TRUE(Label->Values.empty());
  EXPECT_TRUE(Bracketed->Texts.empty());

  EXPECT_TRUE(Receive("#8Seins;"));
  EXPECT_TRUE(Receive("#8F2;"));
  // With a lone channel, mode 4 hands on whichever form arrives. The formula #8*1 has no use for
  // "eins" and yields a value for the 2 alone.
  EXPECT_EQ(Single->Texts, (std::vector<std::string>{"eins"}));
  EXPECT_EQ(Single->Values, (std::vector<double>{2}));
  EXPECT_TRUE(Formula->Texts.empty());
  EXPECT_EQ(Formula->Values, (std::vector<double>{2}));
}

TEST_F(CompileTest, CalculateTextHandsTheChannelTextOnlyWhereItBelongs) {
  struct Row {
    uint32_t Mode;
    const char* Definition;
    bool Takes;
  };
  const std::vector<Row> Table = {
      {cmTextIn, "#6", true},         {cmTextIn, "#6+#6", false}, {cmNumericText, "#6", true},
      {cmNumericText, "#6/2", false}, {cmNumericIn, "#6", false}, {cmOutput, "#6", false},
      {cmNumericText, "#6+", false},
  };
  {
    // Channel contents are guarded by the value lock. The block releases it again before the
    // compiles start.
    std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
    // Written directly instead of through Receive, so nothing is evaluated yet. It is set once for
    // all rows, so the test relies on a compile leaving channel texts in place.
    Terminal->Kanal[6].Text = "sechs";
  }
  for (const Row& R : Table) {
    SCOPED_TRACE(R.Definition);
    TRecordingElement* E = Add(R.Mode, R.Definition);
    CompileAndInit();
    {
      // Both routines are called with the lock held, as the caller's duty. Calling Calculate as
      // well shows that it adds no second text.
      std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
      CalculateText(E);
      Calculate(E);
    }
    // For a lone channel in mode 4, Calculate may deliver a number, but that goes to Values and is
    // not looked at here.
    EXPECT_EQ(E->Texts, R.Takes ? std::vector<std::string>{"sechs"} : std::vector<std::string>{});
    E->Free();
  }
}

TEST_F(CompileTest, AnElementWithoutRegisteredDependenciesIsEvaluatedOnlyOnRequest) {
  TRecordingElement* E = Add(cmNumericIn, "#2+1");
  E->RegisterDeps = false;
  CompileAndInit();
  ASSERT_TRUE(E->DefValid);
  // False means that no element was registered for the channel. The 4 is stored all the same,
  // which is why the request below yields 4+1=5.
  EXPECT_FALSE(Receive("#2F4;"));
  EXPECT_TRUE(E->Values.empty());
  Terminal->CalculateElement(E);
  EXPECT_EQ(E->Values, (std::vector<double>{5}));
}

TEST_F(CompileTest, InvalidOrOutputDefinitionsAreNeverEvaluated) {
  TRecordingElement* Bad = Add(cmNumericIn, "#2+");
  TRecordingElement* Out = Add(cmOutput, "#2");
  TRecordingElement* Text = Add(cmTextIn, "#2");
  CompileAndInit();
  // Three different reasons for no number: the first definition failed to compile, the second
  // names a channel to send on, and the third takes texts instead of numbers.
  for (TRecordingElement* E : {Bad, Out, Text}) Terminal->CalculateElement(E);
  EXPECT_TRUE(Bad->Values.empty());
  EXPECT_TRUE(Out->Values.empty());
  EXPECT_TRUE(Text->Values.empty());
}

TEST_F(CompileTest, EveryElementOfEverySheetIsCompiledInOrder) {
  TRecordingElement* First = Add(cmNumericIn, "#1");
  auto* Nested = First->CreateNested<TRecordingElement>(cmNumericIn, "Sub");
  // CreateNested receives a mode and a name, so the definition has to be set before the compile.
  Nested->Source = "#1*2";
  THostSheet* Second = AddSheet();
  auto* Other = new TRecordingElement(Second, cmNumericIn, "#1*3");
  CompileAndInit();
  EXPECT_TRUE(Nested->DefValid);
  EXPECT_TRUE(Other->DefValid);
  // One command reaches all three elements across both sheets: 2, 2*2=4 and 2*3=6.
  EXPECT_TRUE(Receive("#1F2;"));
  EXPECT_EQ(First->Values, (std::vector<double>{2}));
  EXPECT_EQ(Nested->Values, (std::vector<double>{4}));
  EXPECT_EQ(Other->Values, (std::vector<double>{6}));
  // The receiver order is the walk order: sheet 1 with its sub-element, then sheet 2.
  const auto& R = Terminal->Kanal[1].Receivers.Items;
  ASSERT_EQ(R.size(), 3u);
  EXPECT_EQ(R[0], First);
  EXPECT_EQ(R[1], Nested);
  EXPECT_EQ(R[2], Other);
}

TEST_F(CompileTest, RecompilingReplacesTheRegistrations) {
  TRecordingElement* E = Add(cmNumericIn, "#1");
  TRecordingElement* B = Add(cmOutput, "#2");
  CompileAndInit();
  E->Source = "#5";
  B->Source = "#6";
  CompileAndInit();
  // The whole list is compared, so a leftover registration on channel 1 would fail here just as a
  // missing one on channel 5 would.
  EXPECT_EQ(ReceiverChannels(E), (std::vector<uint32_t>{5}));
  EXPECT_EQ(SenderChannels(B), (std::vector<uint32_t>{6}));
  EXPECT_EQ(B->OutChannel, 6u);
}

TEST_F(CompileTest, NothingIsCompiledWhileConnected) {
  TRecordingElement* E = Add(cmNumericIn, "#1");
  CompileAndInit();
  Terminal->SetConnected(true);
  // Serves as a marker: a compile that really runs clears this flag, so finding it still set shows
  // that the call returned without doing its work.
  DataLossNotify.RecvLoss = true;
  // Invalid on purpose. Had it been compiled, DefValid would turn false and the receiver on
  // channel 1 would be gone.
  E->Source = "#1+";
  CompileAndInit();
  EXPECT_TRUE(E->DefValid);
  EXPECT_EQ(ReceiverChannels(E), (std::vector<uint32_t>{1}));
  EXPECT_TRUE(DataLossNotify.RecvLoss.load());
  Terminal->SetConnected(false);
  // The same source is compiled once the connection is down, and now both the valid flag and the
  // loss flag change.
  CompileAndInit();
  EXPECT_FALSE(E->DefValid);
  EXPECT_FALSE(DataLossNotify.RecvLoss.load());
}

TEST_F(CompileTest, MemoryFunctionsStartOverAtEveryCompile) {
  // count() numbers the evaluations from 1 and last() returns the channel value of the previous
  // evaluation, 0 at first. The factor 1000 keeps both readable in one number: 3+2*1000=2003.
  TRecordingElement* E = Add(cmNumericIn, "count()+last(#1)*1000");
  E->RegisterDeps = false;
  CompileAndInit();
  // One instance for each of the two memory functions in the definition.
  EXPECT_EQ(MemFunctionInstances.size(), 2u);
  for (double V : {1.0, 2.0, 3.0}) {
    {
      std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
      Terminal->Kanal[1].Value = V;
    }
    Terminal->CalculateElement(E);
  }
  EXPECT_EQ(E->Values, (std::vector<double>{1, 1002, 2003}));
  CompileAndInit();
  // Fresh instances, not more of them.
  EXPECT_EQ(MemFunctionInstances.size(), 2u);
  Terminal->CalculateElement(E);
  EXPECT_EQ(E->Values.back(), 1);
  Terminal->CalculateElement(E);
  // The channel still holds 3 after the compile, so the second evaluation with fresh instances
  // gives 2+3*1000=3002.
  EXPECT_EQ(E->Values.back(), 3002);
  // The value-reset button resets without freeing.
  TMemFunction::ResetAll();
  Terminal->CalculateElement(E);
  EXPECT_EQ(E->Values.back(), 1);
  EXPECT_EQ(MemFunctionInstances.size(), 2u);
}

// A disabled element keeps its flags, but the memory-function instances its
// old code called are freed by the compile: nothing of that code may run.
TEST_F(CompileTest, ADisabledElementKeepsItsFlagsAndRunsNoStaleCode) {
  // Two memory functions, so the old code depends on two instances that the later compile frees.
  TRecordingElement* E = Add(cmNumericIn, "seqmax(#1)+floatavg(#1;3)");
  TRecordingElement* Bad = Add(cmNumericIn, "#1+");
  CompileAndInit();
  ASSERT_TRUE(E->DefValid);
  ASSERT_FALSE(Bad->DefValid);
  EXPECT_TRUE(Receive("#1F3;"));
  ASSERT_EQ(E->Values.size(), 1u);

  E->Disabled = true;
  Bad->Disabled = true;
  // The definitions are exchanged so that compiling either element would turn its flags: the valid
  // one gets an empty source, the failed one a valid source.
  E->Source = "";
  Bad->Source = "#1";
  CompileAndInit();
  EXPECT_TRUE(MemFunctionInstances.empty());
  EXPECT_TRUE(E->DefValid);
  EXPECT_FALSE(E->DefEmpty);
  EXPECT_FALSE(Bad->DefValid);
  // Emptying the code is what makes the direct Calculate call below harmless, since the element is
  // still flagged valid.
  EXPECT_EQ(E->Code.Count(), 0);
  EXPECT_TRUE(ReceiverChannels(E).empty());
  // Neither a received value nor the instrument's own request evaluates it.
  EXPECT_FALSE(Receive("#1F4;"));
  Terminal->CalculateElement(E);
  {
    std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
    Calculate(E);
  }
  // Still the single value from before the element was disabled.
  EXPECT_EQ(E->Values.size(), 1u);

  // Enabled again, it compiles from its current definition.
  E->Disabled = false;
  E->Source = "seqmin(#1)";
  CompileAndInit();
  EXPECT_TRUE(Receive("#1F4;"));
  // The new instance starts without history: a minimum that still knew the earlier 3 would give 3
  // here.
  EXPECT_EQ(E->Values.back(), 4);
}

TEST_F(CompileTest, ValuesFromSeveralThreadsAreEvaluatedUnderTheValueLock) {
  // count() reads and changes shared state, so overlapping evaluations would lose counts. The term
  // 0*#1 adds the dependency on channel 1 without changing the result.
  TRecordingElement* E = Add(cmNumericIn, "count()+0*#1");
  CompileAndInit();
  constexpr int PerThread = 2000;
  std::vector<std::thread> Threads;
  for (int T = 0; T < 4; ++T)
    Threads.emplace_back([T] {
      // The threads send separate ranges, 0 to 1999, 2000 to 3999 and so on, so no number is
      // repeated.
      for (int I = 0; I < PerThread; ++I) Receive("#1F" + std::to_string(T * PerThread + I) + ";");
    });
  // Values is a plain vector and may be read here only after the threads have ended.
  for (auto& T : Threads) T.join();
  ASSERT_EQ(E->Values.size(), 4u * PerThread);
  // The last entry equals the number of commands, 4*2000=8000, only if counting and storing happen
  // as one step under the lock.
  EXPECT_EQ(E->Values.back(), 4.0 * PerThread);
}

TEST_F(CompileTest, HiddenAndDisabledElementsAreHiddenOnTheRunPage) {
  TRecordingElement* Plain = Add(cmNumericIn, "#1");
  TRecordingElement* Hidden = Add(cmNumericIn, "#1");
  TRecordingElement* Off = Add(cmNumericIn, "#1");
  Hidden->HideInRun = true;
  Off->Disabled = true;
  auto* Nested = Plain->CreateNested<TRecordingElement>(cmNumericIn, "Sub");
  Nested->HideInRun = true;
  SetHiddenElementsVisible(false);
  // isHidden() reports the widget's own state, so the result does not depend on whether its parent
  // window is shown.
  EXPECT_FALSE(Plain->isHidden());
  EXPECT_TRUE(Hidden->isHidden());
  EXPECT_TRUE(Off->isHidden());
  EXPECT_TRUE(Nested->isHidden());
  SetHiddenElementsVisible(true);
  EXPECT_FALSE(Hidden->isHidden());
  EXPECT_FALSE(Off->isHidden());
  // Sub-elements are left out of the switch: this one stays hidden although the elements on the
  // sheet itself appear again.
  EXPECT_TRUE(Nested->isHidden());
}

}  // namespace

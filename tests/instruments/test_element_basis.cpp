/*
 * Puts plain elements on a test host and checks the behaviour that instruments inherit: defaults,
 * setter limits, the value and text slots, compile-state frames, the display and stream passes,
 * and destruction. TTestElement records handler calls in Log and redraws in Draws, so both order
 * and number can be compared. Storing a value or text marks the display as pending; UpdateDisplay
 * draws and clears the mark, and RefreshDisplays does this for the list that BuildDisplayList must
 * have built before. Global hooks report creation, changes and new looks to the outside, and the
 * tests assign them before the action they watch.
 */
#include <QPointer>
#include <climits>
#include <functional>

#include "common/special_values.h"
#include "instruments/base/uControlDispatch.h"
#include "instruments/element_fixture.h"
#include "widgets/uGuiDispatcher.h"

namespace {

using ElementBasis = ElementEnv;

TEST_F(ElementBasis, NewElementStartsAsTheBaseSetsIt) {
  // Constructed without a parent: the element places itself on the client area of the active sheet
  // and enters that sheet's element list.
  auto* E = new TTestElement();
  EXPECT_EQ(E->Kind, 0u);
  EXPECT_EQ(E->FrameWidth, 6);
  EXPECT_EQ(E->FrameColor, 0xC0C0C0);
  EXPECT_EQ(E->Frame->PenColor(), 0xC0C0C0);
  EXPECT_EQ(E->Frame->PenWidth(), 6);
  EXPECT_EQ(E->Frame->BrushColor(), clWhite);
  EXPECT_TRUE(E->RegisterDeps);
  EXPECT_FALSE(E->Disabled);
  EXPECT_FALSE(E->IsNested);
  EXPECT_EQ(E->geometry(), QRect(0, 0, 0, 0));
  EXPECT_EQ(E->parentWidget(), TestHost()->Active->Client());
  EXPECT_TRUE(E->EditComp.isNull());
  ASSERT_EQ(TestHost()->Active->ElementList.size(), 1u);
  EXPECT_EQ(TestHost()->Active->ElementList[0], E);
  // The frame follows the panel.
  E->resize(120, 40);
  EXPECT_EQ(E->Frame->geometry(), QRect(0, 0, 120, 40));
}

// Positions have an upper limit of 9000 and no lower one; sizes run from 0 to 9000. Too large an
// input is ignored and leaves the old value, while a negative size is raised to 0.
TEST_F(ElementBasis, PositionAndSizeLimits) {
  // Start is applied to both axes before the setters run, so an ignored input shows up as Start.
  struct Case {
    const char* What;
    int Start, Input, Expected;
  };
  const Case Cases[] = {
      {"position 9000 taken", 10, 9000, 9000},
      {"position 9001 ignored", 10, 9001, 10},
      {"position -20 taken", 10, -20, -20},
      // Kept, though the shown widget stops short of it: a move that far
      // overflows Qt's sums.
      {"position -2147483648 kept", 0, INT_MIN, INT_MIN},
      {"position -16777217 kept", 9000, MinPlacedPosition - 1, MinPlacedPosition - 1},
      {"position -16777216 taken", 0, MinPlacedPosition, MinPlacedPosition},
      {"size -5 becomes 0", 50, -5, 0},
      {"size 9001 ignored", 50, 9001, 50},
      {"size 9000 taken", 50, 9000, 9000},
  };
  auto* E = new TTestElement();
  // The placement limit concerns a shown widget, so a hidden one would not exercise it.
  ASSERT_TRUE(E->isVisible());
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    // The row's text selects the setters: a size row has to begin with "size", otherwise it is run
    // as a position.
    const bool IsSize = std::string(C.What).rfind("size", 0) == 0;
    E->setGeometry(C.Start, C.Start, IsSize ? C.Start : 300, IsSize ? C.Start : 300);
    QCoreApplication::processEvents();
    int X = 0, Y = 0;
    if (IsSize) {
      E->SetSizeX(C.Input);
      E->SetSizeY(C.Input);
      E->GetSizeX(X);
      E->GetSizeY(Y);
    } else {
      E->SetPositionX(C.Input);
      E->SetPositionY(C.Input);
      E->GetPositionX(X);
      E->GetPositionY(Y);
    }
    EXPECT_EQ(X, C.Expected);
    EXPECT_EQ(Y, C.Expected);
    QCoreApplication::processEvents();
    if (!IsSize) {
      // The getter and the widget may differ. For INT_MIN the getter returns INT_MIN, whereas the
      // widget stands at MinPlacedPosition, -16777216.
      EXPECT_EQ(E->pos(), QPoint(std::max(C.Expected, MinPlacedPosition), std::max(C.Expected, MinPlacedPosition)));
    }
  }
  // Moved from there, the widget's own position counts again.
  E->SetPositionX(INT_MIN);
  // Moved through Qt and not through the setter: the remembered INT_MIN must give way to the real
  // position, or the getter would go on reporting it.
  E->move(-30, E->y());
  int X = 0;
  E->GetPositionX(X);
  EXPECT_EQ(X, -30);
  // An equal size is not set again: no resize handler runs.
  E->InstallPanelResize();
  E->resize(30, 30);
  // The plain resize above already ran the handler, so its entry is removed before counting.
  E->Log.clear();
  E->SetSizeX(30);
  EXPECT_TRUE(E->Log.empty());
  E->SetSizeX(31);
  // Exactly one entry: 31 differs from 30, so the size is set and the handler runs once.
  EXPECT_EQ(E->Log, std::vector<std::string>{"resize"});
}

TEST_F(ElementBasis, NameAndDefinitionAreCutAndAnnounced) {
  // The hook records whether it was given an edit companion. No creation hook is set here, so the
  // plain "changed" is expected.
  ElementChangedHook = [](QWidget* Comp, TLXElement* E) {
    static_cast<TTestElement*>(E)->Log.push_back(Comp ? "changed+comp" : "changed");
  };
  auto* E = new TTestElement();
  E->SetDenom(std::string(40, 'n'));
  EXPECT_EQ(E->Denom, std::string(32, 'n'));
  E->SetSource(std::string(300, 's'));
  EXPECT_EQ(E->Source, std::string(255, 's'));
  // Each setter first runs the element's own handler and then the changed hook.
  EXPECT_EQ(E->Log, (std::vector<std::string>{"caption", "changed", "definition", "changed"}));
  // The limits count characters, never split one, and one beyond the Basic
  // Multilingual Plane counts as one.
  const std::string Umlauts = "Außentemperatur Südseite Gebäude";  // 32 characters, 35 bytes
  const std::string A31 = std::string(31, 'a');
  // One input goes through both setters: a name is cut to 32 characters, a definition to 255.
  struct Row {
    std::string Text, Name, Definition;
  };
  // With 31 letters before it, "ä" is character 32 although it ends at byte 33: the name keeps it
  // and drops the "b". Likewise 13 of the three-byte characters take 39 bytes and still fit a
  // name.
  const Row Rows[] = {
      {Umlauts, Umlauts, Umlauts},
      {Umlauts + "!", Umlauts, Umlauts + "!"},
      {A31 + "äb", A31 + "ä", A31 + "äb"},
      {Times("温", 13), Times("温", 13), Times("温", 13)},
      {Times("温", 256), Times("温", 32), Times("温", 255)},
      {Times("ü", 300), Times("ü", 32), Times("ü", 255)},
      {A31 + "🌡b", A31 + "🌡", A31 + "🌡b"},
      {std::string(254, 'a') + "🌡b", std::string(32, 'a'), std::string(254, 'a') + "🌡"},
  };
  for (const Row& R : Rows) {
    // The element is reused from row to row, so a shorter text must replace a longer one
    // completely.
    E->SetDenom(R.Text);
    EXPECT_EQ(E->Denom, R.Name) << R.Text;
    E->SetSource(R.Text);
    EXPECT_EQ(E->Source, R.Definition) << R.Text;
  }
}

TEST_F(ElementBasis, ColourAndFrameSettersNotifyWhereTheyShould) {
  ElementChangedHook = [](QWidget*, TLXElement* E) { static_cast<TTestElement*>(E)->Log.push_back("changed"); };
  auto* E = new TTestElement();
  E->SetBckGndColor(0x123456);
  TColor C = 0;
  E->GetBckGndColor(C);
  EXPECT_EQ(C, 0x123456);
  E->SetFrameColor(0x00FF00);
  EXPECT_EQ(E->FrameColor, 0x00FF00);
  EXPECT_EQ(E->Frame->PenColor(), 0x00FF00);
  E->SetFrameWidth(-3);  // a narrow negative frame is kept
  EXPECT_EQ(E->FrameWidth, -3);
  // The two colours give one notice each. The width adds a "resize" entry ahead of its notice.
  EXPECT_EQ(E->Log, (std::vector<std::string>{"changed", "changed", "resize", "changed"}));
  E->Log.clear();
  E->SetDisabled(true);
  E->SetInitialValue(4.5);
  // Disabling and setting the initial value give no notice; the initial value does go straight
  // into Value, as the next check shows.
  EXPECT_TRUE(E->Log.empty());
  EXPECT_EQ(E->Value.load(), 4.5);
}

TEST_F(ElementBasis, InitValRoundsHalvesToEven) {
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Values beyond the int range
  // stop at its ends; the lower one is written as a subtraction because 2147483648 does not fit an
  // int.
  const std::pair<double, int> Cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4, 2}, {1e300, 2147483647}, {-1e300, -2147483647 - 1}};
  auto* E = new TTestElement();
  for (const auto& [In, Out] : Cases) {
    E->SetInitialValue(In);
    int V = 0;
    E->GetInitVal(V);
    EXPECT_EQ(V, Out) << In;
  }
  // The integer setter writes both the stored initial value and the current value.
  E->SetInitVal(7);
  EXPECT_EQ(E->InitialValue, 7.0);
  EXPECT_EQ(E->Value.load(), 7.0);
}

TEST_F(ElementBasis, ValueTextAndDisplayFlags) {
  auto* E = new TTestElement();
  E->SetValue(3.25);
  EXPECT_TRUE(E->ValueIsNumeric.load());
  EXPECT_TRUE(E->DisplayPending.load());
  EXPECT_EQ(E->Draws, 0);  // storing draws nothing
  // A text turns the numeric flag off, so a reader can tell which of the two slots was filled
  // last.
  E->SetText("abc");
  EXPECT_FALSE(E->ValueIsNumeric.load());
  EXPECT_EQ(E->GetText(), "abc");
  E->UpdateDisplay();
  EXPECT_FALSE(E->DisplayPending.load());
  // Reset goes through both slots.
  E->InitialValue = -1.0;
  E->ResetToInitial();
  // Unlike SetValue, a reset draws at once: the initial value has been drawn and nothing is left
  // pending.
  EXPECT_EQ(E->LastDrawn, -1.0);
  EXPECT_FALSE(E->DisplayPending.load());
}

TEST_F(ElementBasis, AttachedElementHandsOnInOrder) {
  auto* Owner = new TTestElement();
  auto* A = Owner->CreateNested<TAttachedLXElement>(cmNumericText, "LXTestCntrl");
  std::vector<std::string> Events;
  A->OnValue = [&](TLXElement* S) { Events.push_back("value " + std::to_string(int(S->Value.load()))); };
  A->OnText = [&](TLXElement* S) { Events.push_back("text " + S->GetText()); };
  A->OnReset = [&](TLXElement*) { Events.push_back("reset"); };
  A->SetValue(5);
  A->SetText("go");
  A->InitialValue = 9;
  A->ResetToInitial();
  // A reset first hands on the initial value like a normal value and then raises its own event, so
  // it adds two entries.
  EXPECT_EQ(Events, (std::vector<std::string>{"value 5", "text go", "value 9", "reset"}));
  // Unassigned events are skipped.
  A->OnValue = nullptr;
  A->SetValue(1);
  // The count stays at four: SetValue without a handler adds nothing and does not fail.
  EXPECT_EQ(Events.size(), 4u);
  EXPECT_TRUE(A->IsNested);
  EXPECT_FALSE(A->IsDisplay);
  EXPECT_EQ(A->TypeName, "LXTestCntrl");
  EXPECT_EQ(A->parentWidget(), Owner);
}

// The flags are set by hand instead of by a compile, so the choice of colour is tested alone.
struct FrameCase {
  const char* What;
  bool Nested, Disabled, Valid, Empty;
  TColor Expected;
};

TEST_F(ElementBasis, CompileStateFrames) {
  // The lowest byte of a colour is red: 0x2222BD is blue 0x22, green 0x22 and red 0xBD. Disabled
  // outranks a valid definition, as the first row shows.
  const FrameCase Cases[] = {
      {"disabled with a valid definition: grey", false, true, true, false, 0xC0C0C0},
      {"valid: green", false, false, true, false, 0x85C47D},
      {"empty: grey", false, false, false, true, 0xC0C0C0},
      {"failed: red", false, false, false, false, 0x2222BD},
      {"nested never changes", true, false, false, false, 0x00AA00},
  };
  for (const FrameCase& C : Cases) {
    SCOPED_TRACE(C.What);
    auto* E = new TTestElement();
    // A colour that no compile state uses, so both "unchanged" and "restored" can be recognised.
    E->SetFrameColor(0x00AA00);
    E->IsNested = C.Nested;
    E->Disabled = C.Disabled;
    E->DefValid = C.Valid;
    E->DefEmpty = C.Empty;
    E->ShowCompileState();
    EXPECT_EQ(E->Frame->PenColor(), C.Expected);
    E->HideCompileState();
    EXPECT_EQ(E->Frame->PenColor(), 0x00AA00);
    // Showing a state touches the pen alone. FrameColor keeps the configured colour, and hiding
    // takes the pen back to it.
    EXPECT_EQ(E->FrameColor, 0x00AA00);
    E->Free();
  }
}

TEST_F(ElementBasis, ShowCompileStatesOnlyWhenAllowed) {
  auto* Valid = new TTestElement();
  Valid->DefValid = true;
  auto* Hidden = new TTestElement();
  Hidden->HideInRun = true;
  Hidden->DefValid = true;
  // Brings the element by hand into the state it has on the run page, so that its appearing and
  // disappearing can be observed.
  Hidden->hide();

  struct Case {
    const char* What;
    bool Option, Connected, Edit;
  };
  // Each row breaks exactly one of the three conditions: the option must be on, the terminal
  // disconnected and edit mode off.
  const Case Refused[] = {
      {"option off", false, false, false}, {"connected", true, true, false}, {"edit mode", true, false, true}};
  for (const Case& C : Refused) {
    SCOPED_TRACE(C.What);
    ShowCompileStateOption = C.Option;
    Terminal->SetConnected(C.Connected);
    Host->EditMode = C.Edit;
    TLXElement::ShowCompileStates();
    EXPECT_FALSE(CompileStatesShown);
    EXPECT_EQ(Valid->Frame->PenColor(), 0xC0C0C0);
    EXPECT_TRUE(Hidden->isHidden());
  }
  ShowCompileStateOption = true;
  Terminal->SetConnected(false);
  Host->EditMode = false;
  // Without shown states, hiding changes nothing.
  TLXElement::HideCompileStates();
  // Hiding acts on states that were shown before; the refused calls above left CompileStatesShown
  // false.
  EXPECT_TRUE(Hidden->isHidden());

  TLXElement::ShowCompileStates();
  EXPECT_TRUE(CompileStatesShown);
  EXPECT_EQ(Valid->Frame->PenColor(), 0x85C47D);
  EXPECT_FALSE(Hidden->isHidden());  // shown so its frame can be seen
  TLXElement::HideCompileStates();
  EXPECT_FALSE(CompileStatesShown);
  EXPECT_EQ(Valid->Frame->PenColor(), 0xC0C0C0);
  // The element that was shown for its frame is hidden again along with the state colours.
  EXPECT_TRUE(Hidden->isHidden());
}

TEST_F(ElementBasis, DisplayListAndRefresh) {
  auto* D1 = new TTestElement();
  D1->IsDisplay = true;
  auto* NotDisplay = new TTestElement();
  // The second sheet is selected before D2 is created, because new elements go to the active
  // sheet.
  Host->AddSheet();
  Host->SelectSheet(1);
  auto* D2 = new TTestElement();
  D2->IsDisplay = true;
  Host->SelectSheet(0);
  auto* D3 = new TTestElement();  // created later, on the first sheet
  D3->IsDisplay = true;

  TLXElement::BuildDisplayList();
  // The order follows the sheets and not the creation: D3 was made last but comes before D2.
  EXPECT_EQ(DisplayList, (std::vector<TLXElement*>{D1, D3, D2}));

  D1->SetValue(1.5);
  // This value becomes pending too, but the element is not in the display list, so the refresh
  // passes it by.
  NotDisplay->SetValue(2.0);
  D2->SetText("t");
  TLXElement::RefreshDisplays();
  EXPECT_EQ(D1->Draws, 1);
  EXPECT_EQ(D1->LastDrawn, 1.5);
  EXPECT_EQ(D2->Draws, 1);
  EXPECT_EQ(D2->LastText, "t");
  EXPECT_EQ(D3->Draws, 0);  // nothing pending
  EXPECT_EQ(NotDisplay->Draws, 0);
  TLXElement::RefreshDisplays();
  EXPECT_EQ(D1->Draws, 1);  // drawn once per new value

  // A deleted element leaves the list at once.
  D3->Free();
  // The list is correct without another BuildDisplayList: the element removes itself, and the
  // order of the rest stays.
  EXPECT_EQ(DisplayList, (std::vector<TLXElement*>{D1, D2}));
}

// An element whose redraw deletes another display element of the same pass.
class TKillerElement : public TTestElement {
 public:
  using TTestElement::TTestElement;
  // A QPointer turns null when its object is deleted, so a second redraw does not free the victim
  // again.
  QPointer<TLXElement> Victim;
  // Draws first and deletes afterwards, so the list shrinks while RefreshDisplays is still going
  // through it.
  void UpdateDisplay() override {
    TTestElement::UpdateDisplay();
    if (Victim) Victim->Free();
  }
};

TEST_F(ElementBasis, RefreshSkipsAnElementDeletedDuringThePass) {
  auto* Killer = new TKillerElement();
  Killer->IsDisplay = true;
  auto* Victim = new TTestElement();
  Victim->IsDisplay = true;
  Killer->Victim = Victim;
  TLXElement::BuildDisplayList();
  Killer->SetValue(1);
  // The victim has a value pending and stands behind the killer in the list. A pass that went on
  // with the old entries would draw a destroyed object.
  Victim->SetValue(1);
  TLXElement::RefreshDisplays();  // must not draw the freed element
  EXPECT_EQ(DisplayList, std::vector<TLXElement*>{Killer});
}

TEST_F(ElementBasis, StreamsReachEnabledStreamElements) {
  auto* S = new TTestElement();
  S->IsStream = true;
  auto* Off = new TTestElement();
  Off->IsStream = true;
  Off->Disabled = true;
  auto* NoStream = new TTestElement();
  // Both calls are static and go through the elements themselves: an element must be a stream and
  // enabled to be started or stopped.
  TLXElement::StartStreams();
  TLXElement::StopStreams();
  EXPECT_EQ(S->Log, (std::vector<std::string>{"start", "stop"}));
  EXPECT_TRUE(Off->Log.empty());
  EXPECT_TRUE(NoStream->Log.empty());
}

TEST_F(ElementBasis, EditCompanionComesFromTheHookAndGoesWithTheElement) {
  // Watches the companion from outside and turns null once the companion is deleted.
  QPointer<QWidget> Comp;
  ElementCreatedHook = [&](TLXElement*) {
    Comp = new QWidget();
    return Comp.data();
  };
  ElementChangedHook = [](QWidget* C, TLXElement* E) {
    static_cast<TTestElement*>(E)->Log.push_back(C ? "with companion" : "without");
  };
  auto* E = new TTestElement();
  // The companion is requested explicitly; this is the call that runs the creation hook and stores
  // the widget it returns.
  E->AcquireEditComp();
  ASSERT_FALSE(Comp.isNull());
  EXPECT_EQ(E->EditComp, Comp);
  E->NotifyChanged();
  EXPECT_EQ(E->Log, std::vector<std::string>{"with companion"});
  E->Free();
  // The element owns the companion: freeing the element deletes it, so the hook's supplier must
  // not delete it as well.
  EXPECT_TRUE(Comp.isNull());
}

TEST_F(ElementBasis, UpdateHookOnlyWhileConnected) {
  std::vector<uint32_t> Pages;
  ElementUpdateHook = [&](uint32_t Page) { Pages.push_back(Page); };
  auto* E = new TTestElement();
  E->WebPage = 7;
  E->NotifyUpdateHook();
  Terminal->SetConnected(true);
  E->NotifyUpdateHook();
  Terminal->SetConnected(false);
  // A single entry, from the call made while connected; it carries the element's WebPage.
  EXPECT_EQ(Pages, std::vector<uint32_t>{7});
}

// Whatever changes an element's look tells the web visualisation, while
// connected and only then, so that no kind has to remember it.
TEST_F(ElementBasis, EveryChangeOfTheLookCallsTheUpdateHook) {
  // Needed for the row whose command comes from another thread and has to be brought to the GUI
  // thread.
  InstallGuiDispatcher();
  struct Case {
    const char* Change;
    std::function<void(TTestElement*)> Make;
    // Without a connection the expected number is 0 for every row.
    int Calls;  // while connected
  };
  const Case Cases[] = {
      {"redraw", [](TTestElement* E) { E->UpdateDisplay(); }, 1},
      {"reset", [](TTestElement* E) { E->ResetToInitial(); }, 1},
      {"a setter", [](TTestElement* E) { E->SetBckGndColor(0x0000FF); }, 1},
      {"a stream starts", [](TTestElement*) { TLXElement::StartStreams(); }, 1},
      {"a command on the GUI thread", [](TTestElement* E) { DispatchControl(E, [] {}); }, 1},
      {"a command from a port thread",
       [](TTestElement* E) {
         bool Ran = false;
         // The thread has ended before the wait begins; the command itself runs later in the event
         // loop, so Ran is set on the GUI thread.
         std::thread([E, &Ran] { DispatchControl(E, [&Ran] { Ran = true; }); }).join();
         ASSERT_TRUE(QTest::qWaitFor([&] { return Ran; }, 10000));
       },
       1},
      {"a send flash, at its start and its end",
       [](TTestElement* E) {
         // The flash deletes itself when it is over, and the QPointer turning null ends the wait.
         // By then both of its calls have been made.
         QPointer<TAnim> A = new TAnim(E, E->width(), TAnim::BarHeight, akSent);
         ASSERT_TRUE(QTest::qWaitFor([&] { return A.isNull(); }, 10000));
       },
       2},
  };
  for (bool Connected : {false, true}) {
    for (const Case& C : Cases) {
      SCOPED_TRACE(std::string(C.Change) + (Connected ? ", connected" : ""));
      std::vector<uint32_t> Pages;
      auto* E = new TTestElement();
      // Set for every row but needed by the stream row, since StartStreams skips other elements.
      E->IsStream = true;
      E->WebPage = 7;
      E->resize(100, 40);
      // Assigned after the element is set up, so that creating and resizing it are not counted.
      ElementUpdateHook = [&](uint32_t Page) { Pages.push_back(Page); };
      Terminal->SetConnected(Connected);
      C.Make(E);
      Terminal->SetConnected(false);
      // Cleared before the element is freed and before Pages, which the hook refers to, goes out
      // of scope.
      ElementUpdateHook = nullptr;
      // The expected list holds Calls entries of page 7: {7, 7} for the send flash while
      // connected, an empty list while not.
      EXPECT_EQ(Pages, std::vector<uint32_t>(Connected ? std::size_t(C.Calls) : 0u, 7u));
      E->Free();
    }
  }
}

TEST_F(ElementBasis, DestroyingAnInstrumentTakesItsSubElementsOffTheSheet) {
  auto* First = new TTestElement();
  auto* Owner = new TTestElement();
  TLXElement* Sub1 = Owner->CreateNested(cmOutput, "Out");
  auto* Sub2 = Owner->CreateNested<TAttachedLXElement>(cmNumericText, "Cntrl");
  auto* Last = new TTestElement();
  // Sub-elements are listed on the sheet as well, directly behind their owner here because they
  // were created before Last.
  EXPECT_EQ(TestHost()->Active->ElementList, (std::vector<TLXElement*>{First, Owner, Sub1, Sub2, Last}));
  Owner->Free();
  EXPECT_EQ(TestHost()->Active->ElementList, (std::vector<TLXElement*>{First, Last}));
}

TEST_F(ElementBasis, DestroyedInstrumentIsReachedByNothing) {
  // Static, so the lambda below can use it without a capture; it therefore has to be emptied at
  // the start of the test.
  static std::vector<TLXElement*> Calculated;
  Calculated.clear();
  Terminal->Hooks.Calculate = [](TLXElement* E) { Calculated.push_back(E); };
  auto* Keep = new TTestElement();
  auto* Owner = new TTestElement();
  TLXElement* Out = Owner->CreateNested(cmOutput, "Out");
  Owner->IsDisplay = true;
  // From here the owner is entered wherever it can be reached: receivers, a sender through its
  // sub-element, the display list and two pending events.
  Terminal->AddReceiver(5, Keep);
  Terminal->AddReceiver(5, Owner);
  Terminal->AddReceiver(6, Owner);
  Terminal->AddSender(7, Out);
  TLXElement::BuildDisplayList();
  Owner->PostAsyncTrigger(1);
  TAnim::Post(Owner, akSent);

  QPointer<TLXElement> Gone = Owner;
  // Copied while the element still exists, for the lookup after its end.
  const uint64_t Serial = Owner->Serial;
  Owner->Free();
  EXPECT_TRUE(Gone.isNull());
  // Owner and Out are dangling from here on: their addresses may be searched for but not
  // dereferenced.
  EXPECT_FALSE(InChannelLists(Owner));
  EXPECT_FALSE(InChannelLists(Out));
  EXPECT_EQ(DisplayList.size(), 0u);
  EXPECT_EQ(TLXElement::FindBySerial(Serial), nullptr);
  // The pending events find no element and are dropped.
  ProcessPosted();
  // Channel 5 still has Keep as a receiver and reports true. Channel 6 has lost its only one and
  // reports false.
  EXPECT_TRUE(Terminal->ProcessCommand("#5F1;", nullptr, true));
  EXPECT_FALSE(Terminal->ProcessCommand("#6F1;", nullptr, true));
  EXPECT_EQ(Calculated, std::vector<TLXElement*>{Keep});
  EXPECT_EQ(TestHost()->SheetOf(Owner), -1);
}

TEST_F(ElementBasis, HiddenElementsFollowTheRunPage) {
  auto* Plain = new TTestElement();
  auto* Off = new TTestElement();
  Off->Disabled = true;
  auto* Hide = new TTestElement();
  Hide->HideInRun = true;
  TLXElement* Nested = Plain->CreateNested(cmOutput, "Out");
  // Disabled too, so that the last check can tell a skipped sub-element from one that merely had
  // no reason to be hidden.
  Nested->Disabled = true;
  SetHiddenElementsVisible(false);
  EXPECT_FALSE(Plain->isHidden());
  EXPECT_TRUE(Off->isHidden());
  EXPECT_TRUE(Hide->isHidden());
  SetHiddenElementsVisible(true);
  EXPECT_FALSE(Off->isHidden());
  EXPECT_FALSE(Hide->isHidden());
  EXPECT_TRUE(Nested->isHidden());  // sub-elements stay as they are
}

}  // namespace

/*
 * Pins down the table of element kinds and the schemas made from it, so that a changed number,
 * section name or default size fails a check. The first tests read the static table and look rows
 * up by type name; the next one registers builders and records the order in which RegisterSchemas
 * calls them. The last two build a schema for a test kind out of the shared entries, then clone,
 * save, load and parse elements through it. That schema has to exist before such an element is
 * made, because the element looks it up by name.
 */
#include <QTemporaryDir>
#include <algorithm>
#include <set>

#include "core/uLoadSaveProgress.h"
#include "instruments/base/uLXElementKinds.h"
#include "instruments/element_fixture.h"

namespace {

TEST(ElementKinds, TableHoldsEachKindOnce) {
  // A multiset keeps repeats, so the kind numbers can be counted; the plain sets drop them, which
  // the size comparisons further down rely on.
  std::multiset<uint32_t> Numbers;
  std::set<std::string_view> TypeNames, Sections, Ids;
  for (const TElementKindInfo& K : ElementKinds) {
    Numbers.insert(K.Kind);
    TypeNames.insert(K.TypeName);
    Sections.insert(K.Section);
    Ids.insert(K.Id);
    EXPECT_LE(K.TypeName.size(), MaxTypeNameLength) << K.TypeName;
    EXPECT_LE(K.Section.size(), FLMaxNameLength) << K.Section;
    EXPECT_LE(K.ChannelMode, 4u) << K.TypeName;
  }
  // The in/out forwarder and the clock share kind 0, 12 stays unused, and
  // every other number up to the highest is taken once: a new kind takes the
  // next free number.
  EXPECT_EQ(Numbers.count(0), 2u);
  EXPECT_EQ(Numbers.count(12), 0u);
  // The multiset is sorted, so its last entry is the highest number. The loop below then grows
  // with the table and finds any gap a new kind leaves.
  const uint32_t Highest = *Numbers.rbegin();
  EXPECT_GE(Highest, 23u);
  for (uint32_t N = 1; N <= Highest; ++N)
    if (N != 12) {
      EXPECT_EQ(Numbers.count(N), 1u) << N;
    }
  // A repeated name would collapse in the set and leave it smaller than the table.
  EXPECT_EQ(TypeNames.size(), ElementKinds.size());
  EXPECT_EQ(Sections.size(), ElementKinds.size());
  EXPECT_EQ(Ids.size(), ElementKinds.size());

  // The schemas are built once each.
  std::vector<std::string_view> Order(SchemaOrder.begin(), SchemaOrder.end());
  // TypeNames iterates in ascending order, while SchemaOrder is in build order, so a sorted copy
  // is compared. The four-iterator std::equal also compares lengths: a type listed twice or left
  // out fails.
  std::sort(Order.begin(), Order.end());
  EXPECT_TRUE(std::equal(Order.begin(), Order.end(), TypeNames.begin(), TypeNames.end()));
}

TEST(ElementKinds, RowsAsTheKindsNeedThem) {
  struct Row {
    std::string_view Type;
    uint32_t Kind;
    std::string_view Section;
    bool Anim;
    uint32_t Mode;
    bool Display, Stream;
    int W, H, Frame;
  };
  const Row Rows[] = {
      {"LXInOut", 0, "LXINOUT", false, 4, false, true, 160, 60, 4},
      {"LXClock", 0, "LXCLOCK", true, 3, false, true, 160, 60, 4},
      {"LXAnalogDisp", 1, "LXANALOGDISP", true, 1, true, false, 200, 40, 6},
      {"LXTimeChart", 3, "LXTIMECHART", false, 1, true, true, 300, 200, 6},
      {"LXRemoteLabel", 5, "LXREMOTELABEL", false, 2, true, false, 200, 40, 6},
      {"LXButton", 8, "LXBUTTON", true, 3, false, false, 100, 50, 6},
      {"LXLed", 9, "LXLED", false, 1, true, false, 50, 50, 6},
      {"LXFileRec", 10, "LXFILEREC", false, 4, true, true, 160, 40, 4},
      {"LXBarGraph", 13, "LXBarGraph", true, 1, true, false, 50, 100, 6},
      {"LXBeep", 16, "LXBEEP", false, 1, false, true, 160, 40, 4},
      {"LXLUT", 18, "LXLUT", false, 0, false, true, 160, 40, 4},
      {"LXBmpSlider", 21, "LXBmpSlider", true, 3, false, false, 72, 231, 6},
      {"LXTrayIcon", 22, "LXTrayIcon", true, 1, true, true, 160, 40, 4},
      {"LXConsole", 23, "LXCONSOLE", false, 4, true, true, 400, 250, 6},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(std::string(R.Type));
    const TElementKindInfo* K = FindElementKind(R.Type);
    // Fatal on purpose: the checks below dereference K.
    ASSERT_NE(K, nullptr);
    EXPECT_EQ(K->Kind, R.Kind);
    // The comparison is case-sensitive. LXBarGraph keeps its mixed case as a section name where
    // LXCONSOLE is all capitals, so neither spelling can be normalised unnoticed.
    EXPECT_EQ(K->Section, R.Section);
    EXPECT_EQ(K->AnimBase, R.Anim);
    EXPECT_EQ(K->ChannelMode, R.Mode);
    EXPECT_EQ(K->IsDisplay, R.Display);
    EXPECT_EQ(K->IsStream, R.Stream);
    EXPECT_EQ(K->Width, R.W);
    EXPECT_EQ(K->Height, R.H);
    EXPECT_EQ(K->FrameWidth, R.Frame);
  }
  // Only the time chart evaluates its own definitions.
  const TElementKindInfo* Chart = FindElementKind("LXTimeChart");
  // Chart needs no null check of its own, since the loop above has already asserted that
  // LXTimeChart is found. The same holds for LXFileRec and LXClock below.
  EXPECT_FALSE(Chart->RegisterDeps);
  EXPECT_EQ(Chart->SubKinds[0].TypeName, "LXTimeChrtCH");
  EXPECT_EQ(Chart->SubKinds[0].Count, 10);
  EXPECT_EQ(Chart->SubKinds[0].FirstNumber, 1);
  EXPECT_FALSE(Chart->SubKinds[0].Registered);
  EXPECT_TRUE(Chart->SubKinds[1].Attached);
  EXPECT_EQ(Chart->SubKinds[1].ChannelMode, 4u);
  const TElementKindInfo* Rec = FindElementKind("LXFileRec");
  EXPECT_EQ(Rec->SubKinds[0].Count, 9);
  EXPECT_EQ(Rec->SubKinds[0].FirstNumber, 2);
  EXPECT_EQ(FindElementKind("LXClock")->SubKinds[0].Registered, false);
  EXPECT_EQ(FindElementKind("LXSwitch")->SubKinds[0].ChannelMode, 1u);
  EXPECT_EQ(FindElementKind("LXNoSuchKind"), nullptr);
}

// At namespace scope so that the builders below can reach it without capturing anything.
std::vector<std::string> Built;

TEST(ElementKinds, SchemasAreBuiltInTheFixedOrder) {
  // Static storage outlives a run, so a repeated run in one process would otherwise start with the
  // old names.
  Built.clear();
  EXPECT_FALSE(RegisterElementKind("LXNoSuchKind", nullptr, [] {}));
  // Registered in another order than they are built.
  ASSERT_TRUE(RegisterElementKind("LXConsole", nullptr, [] { Built.push_back("console"); }));
  ASSERT_TRUE(RegisterElementKind("LXInOut", nullptr, [] { Built.push_back("inout"); }));
  ASSERT_TRUE(RegisterElementKind("LXAnalogDisp", nullptr, [] { Built.push_back("analog"); }));
  ASSERT_TRUE(RegisterElementKind("LXSwitch", nullptr, [] { Built.push_back("switch"); }));
  TLXElement::RegisterSchemas();
  EXPECT_EQ(Built, (std::vector<std::string>{"analog", "switch", "inout", "console"}));
  // The registrations outlast this test; null builders for the same four names keep a later
  // RegisterSchemas from appending to Built.
  for (std::string_view Name : {"LXConsole", "LXInOut", "LXAnalogDisp", "LXSwitch"})
    RegisterElementKind(Name, nullptr, nullptr);
}

// A kind with every shared entry, the way a kind's BuildSchema adds them.
TLXElement* MakeSharedKind() {
  auto* E = new TTestAnimElement();
  E->LXFileLoadSet = TFileLoad::SetNamed("LXTESTKIND");
  return E;
}

// Create has to come first: the Add calls name no set and extend the one just created. Their order
// becomes the order of the entries, which the test below compares key by key.
void BuildSharedSchema() {
  TFLSet::Create("LXTESTKIND", [] { return static_cast<TFLObject*>(MakeSharedKind()); });
  AddDisabledEntry();
  AddDenomEntry();
  AddSourceEntry(sKeyInSource);
  AddPositionEntry();
  AddSizeEntry();
  AddBckGndColorEntry();
  AddFrameColorEntry();
  AddFrameWidthEntry();
  AddShowAnimEntry();
  AddInitValEntry();
}

using ElementSchema = ElementEnv;

TEST_F(ElementSchema, SharedEntriesCopyAndReadBack) {
  BuildSharedSchema();
  TFLSet* Set = TFileLoad::SetNamed("LXTESTKIND");
  ASSERT_NE(Set, nullptr);
  std::vector<std::string> Keys;
  for (const auto& Entry : Set->Entries) Keys.push_back(Entry->Key);
  EXPECT_EQ(Keys, (std::vector<std::string>{"disabled", "denom", "inSource", "position", "size", "bckGndColor",
                                            "frameColor", "framewidth", "showAnim", "initVal"}));

  // The downcast holds because MakeSharedKind creates a TTestAnimElement.
  auto* A = static_cast<TTestAnimElement*>(MakeSharedKind());
  A->SetDisabled(true);
  A->SetDenom("Pumpe");
  A->SetSource("#5*2");
  A->setGeometry(30, 40, 150, 60);
  // The three bytes of each colour differ, so swapped channels would show up in the checks.
  A->SetBckGndColor(0x102030);
  A->SetFrameColor(0x405060);
  A->SetFrameWidth(3);
  A->SetShowAnim(false);
  A->SetInitVal(-4);

  // The copy a Clone makes: everything but the position.
  auto* B = static_cast<TTestAnimElement*>(A->CloneInto(MakeSharedKind()));
  EXPECT_TRUE(B->Disabled);
  EXPECT_EQ(B->Denom, "Pumpe");
  EXPECT_EQ(B->Source, "#5*2");
  // The size is copied but the position is not: the clone stays at 0, 0 although A lies at 30, 40.
  EXPECT_EQ(B->geometry(), QRect(0, 0, 150, 60));
  EXPECT_EQ(B->Frame->BrushColor(), 0x102030);
  EXPECT_EQ(B->FrameColor, 0x405060);
  EXPECT_EQ(B->FrameWidth, 3);
  EXPECT_FALSE(B->ShowAnim.load());
  EXPECT_EQ(B->InitialValue, -4.0);

  // Written and read back through the project file.
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  TestHost()->RegisterProjectFile();
  // B goes before the save, so that A alone is written; A goes after it, so that the single
  // element found after loading can only come from the file.
  B->Free();
  TFileLoad::ProjectFile = Dir.filePath("kind.visu").toStdString();
  ASSERT_TRUE(TFileLoad::SaveProject());
  A->Free();
  TestHost()->FirstSheetFree = true;
  ASSERT_TRUE(TFileLoad::LoadProjectFrom(TFileLoad::ProjectFile, Dir.path().toStdString() + "/"));
  // Guards the access to element 0 below.
  ASSERT_EQ(TestHost()->Active->ElementList.size(), 1u);
  auto* C = static_cast<TTestAnimElement*>(TestHost()->Active->ElementList[0]);
  EXPECT_TRUE(C->Disabled);
  EXPECT_EQ(C->Denom, "Pumpe");
  EXPECT_EQ(C->Source, "#5*2");
  // Unlike the clone, the loaded element has its position back, since the file carries the
  // position entry.
  EXPECT_EQ(C->geometry(), QRect(30, 40, 150, 60));
  EXPECT_EQ(C->FrameColor, 0x405060);
  EXPECT_EQ(C->FrameWidth, 3);
  EXPECT_FALSE(C->ShowAnim.load());
  EXPECT_EQ(C->InitialValue, -4.0);
  // The hooks are static and would otherwise carry over into the next test.
  TFileLoad::Hooks = TFileLoadHooks();
}

TEST_F(ElementSchema, OutOfRangeFileValuesLeaveTheElementAsItWas) {
  BuildSharedSchema();
  TFLSet* Set = TFileLoad::SetNamed("LXTESTKIND");
  auto* E = static_cast<TTestAnimElement*>(MakeSharedKind());
  E->setGeometry(10, 20, 100, 50);
  // ParseLine is given no element; the entries reach E through this global, which therefore has to
  // be set before parsing and cleared afterwards.
  FLObject = E;
  const std::string Lines[] = {"position x=9001 y=-20", "size x=-5 y=9001", "denom \"" + std::string(40, 'x') + "\""};
  for (const std::string& Line : Lines) {
    int Index = 0;
    Set->ParseLine(Line, Index);
  }
  FLObject = nullptr;
  // Each coordinate is judged by itself. x=9001 is refused and 10 stays, while y=-20 is accepted;
  // width -5 ends up as 0, and height 9001 is refused so that 50 stays.
  EXPECT_EQ(E->geometry(), QRect(10, -20, 0, 50));
  // Text that is too long is cut, not refused: 32 of the 40 characters remain.
  EXPECT_EQ(E->Denom, std::string(32, 'x'));
}

}  // namespace

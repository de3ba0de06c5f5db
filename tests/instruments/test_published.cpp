// Lookup tables published as formula functions, with name clashes.
#include "compile_fixture.h"

namespace {

class PublishedTest : public CompileTest {
 protected:
  // Compiles a numeric element with Definition and evaluates it once.
  struct Result {
    bool Valid;
    double Value;
  };
  Result Evaluate(const std::string& Definition) {
    TRecordingElement* E = Add(cmNumericIn, Definition);
    E->RegisterDeps = false;
    CompileAndInit();
    Terminal->CalculateElement(E);
    Result R{E->DefValid, E->Values.empty() ? -1.0 : E->Values.back()};
    E->Free();
    return R;
  }
};

TEST_F(PublishedTest, AValidTableIsCallableWithOneArgument) {
  TFactorTable* T = AddTable("kennl", 10);
  {
    std::lock_guard<std::recursive_mutex> Guard(Terminal->ValueLock);
    Terminal->Kanal[3].Value = 0.5;
  }
  const Result R = Evaluate("kennl(5)+KENNL(#3)");
  EXPECT_TRUE(R.Valid);
  EXPECT_EQ(R.Value, 55);
  EXPECT_TRUE(T->DefValid);
  EXPECT_EQ(T->Prepared, 1);
  EXPECT_FALSE(Evaluate("kennl(1;2)").Valid);
  EXPECT_FALSE(Evaluate("kennl()").Valid);
  // The name must end where the table's name ends.
  EXPECT_FALSE(Evaluate("kennl2(1)").Valid);
  ASSERT_EQ(DynaFunctionList.size(), 1u);
  EXPECT_EQ(DynaFunctionList[0], &T->FunctionDef);
}

TEST_F(PublishedTest, ClashingNamesAreNotPublished) {
  struct Row {
    std::vector<const char*> Names;  // tables in element order
    std::vector<bool> DefValid;      // afterwards
    const char* Call;                // a formula calling "kennl"
    bool CallValid;
  };
  const std::vector<Row> Table = {
      {{"kennl", "kennl"}, {false, false}, "kennl(1)", false},
      {{"kennl", "kennl", "kennl"}, {false, false, false}, "kennl(1)", false},
      {{"Kennl", "kENNL"}, {false, false}, "kennl(1)", false},
      {{"kennl", "other", "kennl"}, {false, true, false}, "other(1)", true},
      // A name that begins another one is no clash: the lexer tells them apart.
      {{"kennlinie", "kennl"}, {true, true}, "kennl(1)+kennlinie(1)", true},
      // Equal after the cut to 20 characters: the lexer could not tell them apart.
      {{"abcdefghijklmnopqrst_1", "abcdefghijklmnopqrst_2"}, {false, false}, "abcdefghijklmnopqrst(1)", false},
  };
  for (const Row& R : Table) {
    SCOPED_TRACE(R.Names[0] + std::string(" / ") + R.Call);
    std::vector<TFactorTable*> Tables;
    for (const char* N : R.Names) Tables.push_back(AddTable(N, 2));
    for (TFactorTable* T : Tables) T->DefValid = !R.DefValid[0];  // must be overwritten
    EXPECT_EQ(Evaluate(R.Call).Valid, R.CallValid);
    for (size_t I = 0; I < Tables.size(); ++I) EXPECT_EQ(Tables[I]->DefValid, R.DefValid[I]) << I;
    for (TFactorTable* T : Tables) T->Free();
  }
}

TEST_F(PublishedTest, DisabledOrFailedTablesAreLeftAlone) {
  TFactorTable* Off = AddTable("aus", 2);
  Off->Disabled = true;
  TFactorTable* Broken = AddTable("kaputt", 2);
  Broken->FileOK = false;
  // A disabled or broken table does not clash with a valid one either.
  TFactorTable* Same = AddTable("kaputt", 3);
  Off->DefValid = true;
  Broken->DefValid = true;
  EXPECT_FALSE(Evaluate("aus(1)").Valid);
  EXPECT_EQ(Evaluate("kaputt(1)").Value, 3);
  EXPECT_EQ(Off->Prepared, 0);
  EXPECT_EQ(Broken->Prepared, 2);
  EXPECT_TRUE(Off->DefValid);
  EXPECT_TRUE(Broken->DefValid);
  EXPECT_TRUE(Same->DefValid);
  EXPECT_FALSE(Broken->TableValid);
}

TEST_F(PublishedTest, LongNamesArePublishedUnderTheirFirstTwentyCharacters) {
  TFactorTable* T = AddTable("temperaturkennlinie_links", 4);
  EXPECT_EQ(Evaluate("temperaturkennlinie_(2)").Value, 8);
  EXPECT_EQ(T->FunctionDef.Name, "temperaturkennlinie_");
  EXPECT_FALSE(Evaluate("temperaturkennlinie_links(2)").Valid);
  // Characters, not bytes: "ü", the 20th character, takes bytes 20 and 21.
  TFactorTable* U = AddTable("abcdefghijklmnopqrsüx", 3);
  EXPECT_EQ(Evaluate("abcdefghijklmnopqrsü(2)").Value, 6);
  EXPECT_EQ(U->FunctionDef.Name, "abcdefghijklmnopqrsü");
  TFactorTable* Zh = AddTable("温度曲线左侧温度曲线左侧温度曲线左侧温度曲线左侧", 5);  // 24 characters
  EXPECT_EQ(Evaluate("温度曲线左侧温度曲线左侧温度曲线左侧温度(2)").Value, 10);
  EXPECT_EQ(Zh->FunctionDef.Name, "温度曲线左侧温度曲线左侧温度曲线左侧温度");
}

TEST_F(PublishedTest, BuiltInAndMemoryFunctionNamesComeFirst) {
  AddTable("sin", 100);
  AddTable("count", 100);
  EXPECT_EQ(Evaluate("sin(0)").Value, 0);
  EXPECT_EQ(Evaluate("count()").Value, 1);
  EXPECT_FALSE(Evaluate("count(5)").Valid);
}

TEST_F(PublishedTest, NamesThatCanNeverBeCalledAreNotPublished) {
  TFactorTable* Empty = AddTable("", 2);
  TFactorTable* Blank = AddTable(" kennl", 2);
  TFactorTable* Good = AddTable("kennl", 3);
  Empty->DefValid = true;
  Blank->DefValid = true;
  EXPECT_EQ(Evaluate("kennl(1)").Value, 3);
  EXPECT_FALSE(Empty->DefValid);
  EXPECT_FALSE(Blank->DefValid);
  EXPECT_TRUE(Good->DefValid);
  ASSERT_EQ(DynaFunctionList.size(), 1u);
  EXPECT_EQ(DynaFunctionList[0], &Good->FunctionDef);
}

TEST_F(PublishedTest, ChangesTakeEffectAtTheNextCompile) {
  TFactorTable* T = AddTable("alt", 2);
  TRecordingElement* E = Add(cmNumericIn, "alt(#1)");
  CompileAndInit();
  EXPECT_TRUE(E->DefValid);
  T->Denom = "neu";
  EXPECT_TRUE(Receive("#1F3;"));
  EXPECT_EQ(E->Values.back(), 6);
  CompileAndInit();
  EXPECT_FALSE(E->DefValid);
  E->Source = "neu(#1)";
  CompileAndInit();
  EXPECT_TRUE(Receive("#1F4;"));
  EXPECT_EQ(E->Values.back(), 8);
  // Tables on later sheets are published as well.
  THostSheet* Second = AddSheet();
  new TFactorTable(Second, "tabelle", 5);
  E->Source = "tabelle(#1)";
  CompileAndInit();
  EXPECT_TRUE(Receive("#1F1;"));
  EXPECT_EQ(E->Values.back(), 5);
}

}  // namespace

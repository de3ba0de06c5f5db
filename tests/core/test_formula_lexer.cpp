// The lexer's tokens and channel lists, and the lookup points the stateful and
// published functions fill.
#include <memory>

#include "formula_fixture.h"

namespace {

// The tokens as text: "i:5", "r:1.5", "s:abc", "o:+", "f:sin", "#5".
std::string TokenText(const TTokenList& Tokens) {
  std::string Text;
  for (const auto& T : Tokens) {
    if (!Text.empty()) Text += ' ';
    switch (T->TokenType) {
      // Each cast relies on TokenType naming the token's real class; a mismatch would read the
      // object as the wrong type.
      case ttInteger: Text += "i:" + std::to_string(static_cast<const TIntToken&>(*T).Value); break;
      case ttReal: {
        char Buf[32];
        // %g drops trailing zeros, so 12.0 prints as r:12 and only the prefix tells it from the
        // integer i:12.
        std::snprintf(Buf, sizeof Buf, "r:%g", static_cast<const TRealToken&>(*T).Value);
        Text += Buf;
        break;
      }
      case ttString: Text += "s:" + static_cast<const TStringToken&>(*T).Value; break;
      case ttOperator: Text += "o:" + OperatorTable[static_cast<const TOperatorToken&>(*T).OpIndex].Name; break;
      case ttFunction: Text += "f:" + static_cast<const TFunctionToken&>(*T).Def->Name; break;
      case ttChannel: Text += "#" + std::to_string(static_cast<const TChannelToken&>(*T).Channel); break;
      default: Text += "?";
    }
  }
  return Text;
}

// Joins the numbers with commas in list order and keeps duplicates, so #5+#5 gives 5,5 and an
// empty list gives an empty text.
std::string ChannelText(const TIntList& L) {
  std::string Text;
  for (int I = 0; I < L.Count; ++I) Text += (I ? "," : "") + std::to_string(L.Items[size_t(I)]);
  return Text;
}

// A stand-in memory-function kind: each instance counts its own calls.
class TCounter : public TFunctionDefins {
 public:
  TCounter() {
    Name = "count";
    // The lambda captures nothing and finds its counter through Self, the address of this
    // instance, so a copied or moved counter would still count in the original. Incrementing
    // before the push makes the first call yield 1.
    Method = {[](void* Self, uint32_t) { UPNStack.Push(++static_cast<TCounter*>(Self)->Calls); }, this};
  }
  double Calls = 0;
};

// A stand-in published function: a table that doubles its argument.
class TDoubler : public TFunctionDefins {
 public:
  explicit TDoubler(std::string N) {
    Name = std::move(N);
    // Exactly one argument is accepted, which is why kennl(1;2) is expected to be invalid below.
    MinArgs = MaxArgs = 1;
    Method = {[](void*, uint32_t) { UPNStack.Push(2 * UPNStack.Pop()); }, this};
  }
};

}  // namespace

// The table pins down rules that are easy to break. A comma between digits is a decimal point, so
// max(1,2) has the single argument 1.2. Number prefixes are lower case only: 0X1F yields the
// integer 0 and then fails at X. The longer name wins, so datetime is not read as date. Inside a
// string a slash escapes a quote and is otherwise kept, and either kind of quote closes it.
TEST_F(FormulaTest, LexerTokens) {
  struct Case {
    const char* Definition;
    bool Valid;
    // For an invalid definition this lists the tokens read before the failure, since they stay in
    // the list: order gives o:or and then fails at the rest.
    const char* Tokens;
    const char* Channels;
  } Cases[] = {
      {"#5*2+sin(#6)", true, "#5 o:* i:2 o:+ f:sin o:( #6 o:)", "5,6"},
      {"#5", true, "#5", "5"},
      {"#5   ", true, "#5", "5"},
      {"#5+#5", true, "#5 o:+ #5", "5,5"},
      {"#0999", true, "#999", "999"},
      {"#1000", false, "", ""},
      {"#", false, "", ""},
      {"# 5", false, "", ""},
      {"1+#", false, "i:1 o:+", ""},
      {"0x1F 0xff", true, "i:31 i:255", ""},
      {"0X1F", false, "i:0", ""},
      {"0b101", true, "i:5", ""},
      {"0b2", false, "i:0", ""},
      {"1.5 1,5 12 12.0", true, "r:1.5 r:1.5 i:12 r:12", ""},
      {"max(1,2)", true, "f:max o:( r:1.2 o:)", ""},
      {"1e5", false, "i:1", ""},
      {"SIN(#1) sin(#1)", true, "f:sin o:( #1 o:) f:sin o:( #1 o:)", "1,1"},
      {"sinx", false, "f:sin", ""},
      {"datetime date time", true, "f:datetime f:date f:time", ""},
      {"AND", false, "", ""},
      {"order", false, "o:or", ""},
      {"== = /= <= < >= > / mod", true, "o:== o:= o:/= o:<= o:< o:>= o:> o:/ o:mod", ""},
      {"bitand bitor bitxor bitnot", true, "o:bitand o:bitor o:bitxor f:bitnot", ""},
      {"'a/'b'", true, "s:a'b", ""},
      {"'abc\"+1", true, "s:abc o:+ i:1", ""},
      {"\"x/\"y/'z\"", true, "s:x\"y'z", ""},
      {"'a/b'", true, "s:a/b", ""},
      {"''", true, "s:", ""},
      {"'abc", false, "", ""},
      {"1\t+\t2", true, "i:1 o:+ i:2", ""},
      {"1\n+2", false, "i:1", ""},
      {"1+\xC3\xA4", false, "i:1 o:+", ""},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Definition);
    TCompiled C;
    Lex(C, K.Definition);
    EXPECT_EQ(C.Valid, K.Valid);
    EXPECT_FALSE(C.Empty);
    EXPECT_EQ(TokenText(C.Tokens), K.Tokens);
    EXPECT_EQ(ChannelText(C.Channels), K.Channels);
  }
}

// Blanks and control characters alone make a definition empty, which is neither valid nor an
// error. The same line break after a token is refused, as 1\n+2 shows in the table above.
TEST_F(FormulaTest, LexerEmptyDefinitions) {
  for (const char* Definition : {"", " ", "   ", "\t", " \r\n\x01"}) {
    SCOPED_TRACE(Definition);
    TCompiled C;
    Lex(C, Definition);
    EXPECT_TRUE(C.Empty);
    EXPECT_FALSE(C.Valid);
    EXPECT_TRUE(C.Tokens.empty());
    EXPECT_TRUE(Errors.empty());
  }
}

// Lexing the same definition again starts from empty lists.
TEST_F(FormulaTest, LexerClearsBeforeEachRun) {
  TCompiled C;
  Lex(C, "#1+#2");
  Lex(C, "#3");
  EXPECT_EQ(TokenText(C.Tokens), "#3");
  EXPECT_EQ(ChannelText(C.Channels), "3");
  // Clear takes no argument yet empties C's list, so the lexer still works on the lists of the
  // last Lex call.
  TLexer::Clear();
  EXPECT_TRUE(C.Tokens.empty());
}

// Memory-function kinds come after the built-ins, and every occurrence gets an
// instance of its own.
TEST_F(FormulaTest, MemoryFunctionFactories) {
  TCounter Kind;
  // Held by pointer because the vector may move its elements as it grows, while each counter's
  // Method keeps the address of its instance.
  std::vector<std::unique_ptr<TCounter>> Instances;
  TLexer::MemFunctionFactories.push_back({&Kind, [&] {
                                            Instances.push_back(std::make_unique<TCounter>());
                                            return Instances.back().get();
                                          }});
  TCompiled C;
  Compile(C, "count()*10 + COUNT()");
  ASSERT_TRUE(C.Valid);
  ASSERT_EQ(Instances.size(), 2u);
  // Each occurrence counts alone: 1*10+1 is 11, then 2*10+2 is 22. One shared counter would give
  // 1*10+2, that is 12, on the first run.
  EXPECT_EQ(Run(C), 11.0);
  EXPECT_EQ(Run(C), 22.0);
  EXPECT_EQ(Instances[0]->Calls, 2.0);
  EXPECT_EQ(Instances[1]->Calls, 2.0);

  // A built-in name wins over a kind of the same name.
  TCounter Shadow;
  Shadow.Name = "sin";
  // Put at the very front of the factories, so only the built-ins being searched earlier can keep
  // this one from being called.
  TLexer::MemFunctionFactories.insert(TLexer::MemFunctionFactories.begin(), {&Shadow, [&] {
                                                                               ADD_FAILURE() << "built-in not first";
                                                                               return &Shadow;
                                                                             }});
  Compile(C, "sin(0)");
  EXPECT_TRUE(C.Valid);
}

// Published names are compared with both sides folded, must end at a
// character that cannot continue a name, and come after every other name.
TEST_F(FormulaTest, PublishedFunctions) {
  // The name k begins both kennl and kurve_a, so the cases also show that a short name does not
  // match the start of a longer one.
  TDoubler Kennl("kennl"), Mixed("Kurve_A"), Sin("sin"), Short("k");
  const std::vector<TFunctionDefins*> Published = {&Kennl, &Mixed, &Sin, &Short};
  // The lexer gets a pointer to this local vector, so the vector and the doublers must outlive
  // every Compile and Run here.
  TLexer::PublishedFunctions = &Published;
  struct Case {
    const char* Definition;
    bool Valid;
    double Result;
  } Cases[] = {
      {"kennl(5)", true, 10},  {"KENNL(#1)", true, 6},   {"kurve_a(1)+Kurve_A(2)", true, 6},
      {"k(4)", true, 8},       {"kennl(1;2)", false, 0}, {"kennlx(1)", false, 0},
      {"kennl_(1)", false, 0}, {"kennl9(1)", false, 0},  {"sin(0)", true, 0},
      {"kennl", false, 0},
  };
  ChannelValues[1] = 3;
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Definition);
    TCompiled C;
    Compile(C, K.Definition);
    EXPECT_EQ(C.Valid, K.Valid);
    // An invalid definition is not run, so its Result of 0 in the table is only a filler.
    if (K.Valid && C.Valid) {
      EXPECT_EQ(Run(C), K.Result);
    }
  }
  // "sin" stays the built-in.
  TCompiled C;
  Lex(C, "sin(0)");
  // The result cannot tell the two apart, as sin(0) and twice 0 are both 0, so the definition
  // itself is compared. The index 6 ties this to the order of FunctionDefins.
  EXPECT_EQ(static_cast<TFunctionToken&>(*C.Tokens[0]).Def, FunctionDefins[6]);
}

// A name that matches zero characters would make the lexer stand still.
TEST_F(FormulaTest, EmptyNamesNeverMatch) {
  TCounter NoName;
  NoName.Name.clear();
  TDoubler Unnamed("");
  const std::vector<TFunctionDefins*> Published = {&Unnamed, nullptr};
  TLexer::PublishedFunctions = &Published;
  TLexer::MemFunctionFactories.push_back({&NoName, [&]() -> TFunctionDefins* { return &NoName; }});
  // Null entries, here and in Published, must be skipped without being dereferenced.
  TLexer::MemFunctionFactories.push_back({nullptr, nullptr});
  for (const char* Definition : {"x", "(", "?", "_"}) {
    TCompiled C;
    Lex(C, Definition);
    // The bracket is a token by itself, and the lexer does not check that it is closed; the other
    // three texts match no name and must fail.
    EXPECT_EQ(C.Valid, std::string(Definition) == "(") << Definition;
  }
}

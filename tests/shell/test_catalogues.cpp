// Every text the program can show is in each built-in catalogue.
#include <gtest/gtest.h>

#include <string>

#include "core/uPoCatalog.h"
#include "core/uResString.h"

namespace {

// A .po entry to paste into the catalogue that lacks it.
std::string PoStub(const TResString& S) {
  auto Quote = [](const std::string& T) {
    std::string Q;
    for (char C : T) {
      if (C == '"' || C == '\\') Q += '\\';
      if (C == '\n') {
        Q += "\\n";
      } else if (C == '\r') {
        Q += "\\r";
      } else {
        Q += C;
      }
    }
    return '"' + Q + '"';
  };
  return std::string("#: ") + S.Key() + "\nmsgctxt " + Quote(S.Key()) + "\nmsgid " + Quote(S.German()) + "\nmsgstr " +
         Quote(S.German()) + "\n\n";
}

}  // namespace

TEST(Catalogues, HoldEveryTextOfTheProgram) {
  ASSERT_FALSE(ResStringRegistry().empty());
  // An empty German text could not be a catalogue entry (its msgid would
  // make it the header).
  for (const TResString* S : ResStringRegistry()) EXPECT_NE(*S->German(), 0) << S->Key();
  for (const char* Code : CatalogueCodes) {
    SCOPED_TRACE(Code);
    const TPoCatalog* Cat = BuiltInCatalogue(std::string("Lumatra.") + Code);
    ASSERT_NE(Cat, nullptr) << "the catalogue cannot be read";
    std::string Missing, Stale;
    for (const TResString* S : ResStringRegistry()) {
      const TPoCatalog::TEntry* E = Cat->Entry(S->Key());
      if (!E) {
        Missing += PoStub(*S);
        continue;
      }
      // The source text is the code's German text: a changed German text
      // must be translated again.
      if (E->Source != S->German()) Stale += PoStub(*S);
      if (std::string(Code) == "de" && !E->Translation.empty()) {
        EXPECT_EQ(E->Translation, S->German()) << S->Key();
      }
      EXPECT_FALSE(E->Translation.empty()) << S->Key() << " has no translation";
    }
    EXPECT_TRUE(Missing.empty()) << "missing entries:\n" << Missing;
    EXPECT_TRUE(Stale.empty()) << "entries whose German text changed:\n" << Stale;
  }
}

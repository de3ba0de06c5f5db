/*
 * Runs small gettext texts through TPoCatalog and checks which key finds which text, then checks
 * how built-in catalogues are found by name. One table drives the parser: a row is parsed into a
 * fresh catalogue, and then either the error and the empty catalogue are checked or one key is
 * looked up. A second test adds fragments to a single catalogue, where the order counts: the
 * broken fragment comes last and must find two good ones in place.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/uPoCatalog.h"

namespace {

struct Row {
  const char* Name;
  std::string Text;
  bool Parses;
  const char* Key;       // looked up when it parses; nullptr: nothing
  const char* Expected;  // nullptr: the key is missing
};

// The entry with the empty msgid carries gettext's metadata. It ends in a blank line so that a row
// can append an entry, and looking up the empty key must find nothing.
const std::string Header =
    "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: en\\n\"\n\n";

}  // namespace

// An entry's key is its msgctxt, or failing that the name in its "#:" comment: given both
// other.key and a.b, a.b wins. One bad entry fails the whole text, even when a complete one
// follows it, as the row with a msgid but no msgstr shows.
TEST(PoCatalog, ReadsEntriesByKey) {
  const Row Rows[] = {
      {"msgctxt is the key", "msgctxt \"a.b\"\nmsgid \"Hallo\"\nmsgstr \"Hello\"\n", true, "a.b", "Hello"},
      {"reference comment without msgctxt", "#: ulangstrings.sok\nmsgid \"OK\"\nmsgstr \"Fine\"\n", true,
       "ulangstrings.sok", "Fine"},
      {"msgctxt wins over the reference", "#: other.key\nmsgctxt \"a.b\"\nmsgid \"X\"\nmsgstr \"Y\"\n", true, "a.b",
       "Y"},
      {"the header is no entry", Header, true, "", nullptr},
      {"header, then an entry", Header + "msgctxt \"k\"\nmsgid \"Eins\"\nmsgstr \"One\"\n", true, "k", "One"},
      {"multi-line strings join", "msgctxt \"k\"\nmsgid \"\"\n\"Zeile \"\n\"zwei\"\nmsgstr \"\"\n\"line \"\n\"two\"\n",
       true, "k", "line two"},
      {"escapes", "msgctxt \"k\"\nmsgid \"a\"\nmsgstr \"q\\\"uote\\\\slash\\nline\\ttab\"\n", true, "k",
       "q\"uote\\slash\nline\ttab"},
      {"comments of every kind", "# translator\n#, fuzzy\n#. extracted\nmsgctxt \"k\"\nmsgid \"a\"\nmsgstr \"b\"\n",
       true, "k", "b"},
      {"an empty msgstr falls back to the German text", "msgctxt \"k\"\nmsgid \"Schließen\"\nmsgstr \"\"\n", true, "k",
       "Schließen"},
      {"CR LF lines",
       "msgctxt \"k\"\r\nmsgid \"a\"\r\nmsgstr \"b\"\r\n\r\nmsgctxt \"m\"\r\nmsgid \"c\"\r\nmsgstr \"d\"\r\n", true,
       "m", "d"},
      {"UTF-8 text", "msgctxt \"k\"\nmsgid \"Über\"\nmsgstr \"关于 Lumatra\"\n", true, "k", "关于 Lumatra"},
      {"byte order mark", "\xEF\xBB\xBFmsgctxt \"k\"\nmsgid \"a\"\nmsgstr \"b\"\n", true, "k", "b"},
      {"entries without blank lines between",
       "msgctxt \"k\"\nmsgid \"a\"\nmsgstr \"b\"\nmsgctxt \"m\"\nmsgid \"c\"\nmsgstr \"d\"\n", true, "k", "b"},
      {"plural forms take the first",
       "msgctxt \"k\"\nmsgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\nmsgstr[1] \"bs\"\n", true, "k", "b"},
      {"missing key", "msgctxt \"k\"\nmsgid \"a\"\nmsgstr \"b\"\n", true, "x", nullptr},
      {"a broken line", "msgctxt \"k\"\nmsgid \"a\"\nmsgstr b\n", false, nullptr, nullptr},
      {"an unknown keyword", "msgctxt \"k\"\nmsgtext \"a\"\n", false, nullptr, nullptr},
      {"an unterminated string", "msgctxt \"k\"\nmsgid \"a\nmsgstr \"b\"\n", false, nullptr, nullptr},
      {"an unknown escape", "msgctxt \"k\"\nmsgid \"a\"\nmsgstr \"\\q\"\n", false, nullptr, nullptr},
      {"msgstr without msgid", "msgctxt \"k\"\nmsgstr \"b\"\n", false, nullptr, nullptr},
      {"msgid without msgstr", "msgctxt \"k\"\nmsgid \"a\"\n\nmsgctxt \"m\"\nmsgid \"c\"\nmsgstr \"d\"\n", false,
       nullptr, nullptr},
      {"a string outside an entry", "\"loose\"\n", false, nullptr, nullptr},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    TPoCatalog Cat;
    std::string Error;
    ASSERT_EQ(Cat.Parse(R.Text, &Error), R.Parses) << Error;
    if (!R.Parses) {
      // A refused text leaves no entries, and its message has to name a line, so that the fault
      // can be found in a long file.
      EXPECT_EQ(Cat.Count(), 0u);
      EXPECT_NE(Error.find("line "), std::string::npos);
      continue;
    }
    const std::string* Found = Cat.Find(R.Key);
    // Find answers a missing key with null, which a caller can tell from a text that is empty.
    if (!R.Expected) {
      EXPECT_EQ(Found, nullptr);
    } else {
      ASSERT_NE(Found, nullptr);
      EXPECT_EQ(*Found, R.Expected);
    }
  }
}

// Add is all or nothing: the third fragment breaks only in its msgstr, after its key and msgid,
// and still the count stays 2 and "c" is unknown.
TEST(PoCatalog, FragmentsAddUpAndABrokenOneChangesNothing) {
  TPoCatalog Cat;
  ASSERT_TRUE(Cat.Add("msgctxt \"a\"\nmsgid \"A\"\nmsgstr \"1\"\n"));
  ASSERT_TRUE(Cat.Add("msgctxt \"b\"\nmsgid \"B\"\nmsgstr \"2\"\n"));
  EXPECT_FALSE(Cat.Add("msgctxt \"c\"\nmsgid \"C\"\nmsgstr 3\n"));
  EXPECT_EQ(Cat.Count(), 2u);
  EXPECT_EQ(*Cat.Find("a"), "1");
  EXPECT_EQ(*Cat.Find("b"), "2");
  EXPECT_EQ(Cat.Find("c"), nullptr);
}

TEST(PoCatalog, BuiltInCataloguesExistOnlyForTheThreeLanguages) {
  for (const char* Code : CatalogueCodes) EXPECT_NE(BuiltInCatalogue(std::string("Lumatra.") + Code), nullptr) << Code;
  // The name must be the prefix plus one known code and nothing more: a bare code, the prefix
  // alone or a path behind a valid code gives null.
  for (const char* Name : {"Lumatra.xx", "Lumatra.", "Lumatra", "de", "Lumatra.de/../en", ""})
    EXPECT_EQ(BuiltInCatalogue(Name), nullptr) << Name;
  // The same catalogue every time: texts keep pointing into it.
  EXPECT_EQ(BuiltInCatalogue("Lumatra.en"), BuiltInCatalogue("Lumatra.en"));
}

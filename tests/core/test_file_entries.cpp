// Typed entries of the sectioned text format: value text to setter, value to
// written line, matching of lines to entries, and copying between objects.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/uConvert.h"
#include "file_test_support.h"

namespace {

// Tests the typed entries that tie one line of a section to one value of an object. The fixture
// registers a sample section whose provider hands out Object: Load sends a line through the reader
// into Object, and Save goes the other way through a real file. TSample counts its setter calls in
// Calls, so a refused value can be told from one that was set. SaveSet and ParseLine work on the
// global FLObject, which a test must set before calling them directly.
class FileEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFileLoad();
    Set = BuildSampleSet("LXSAMPLE", [this] { return &Object; });
  }
  void TearDown() override { ResetFileLoad(); }

  void Load(const std::string& Line) { LoadText("LXSAMPLE\n" + Line + "\n"); }

  // The lines SaveSet writes for Object, through a real file.
  std::string Save() {
    // Lives until the file has been read for the return value, then removes the folder.
    QTemporaryDir Dir;
    TFileLoad::ProjectFile = (Dir.path() + "/p.visu").toStdString();
    EXPECT_TRUE(TFileLoad::OpenWrite());
    FLObject = &Object;
    Set->SaveSet();
    EXPECT_TRUE(TFileLoad::CloseWrite());
    return ReadBytes(QString::fromStdString(TFileLoad::ProjectFile));
  }

  TSample Object;
  TFLSet* Set = nullptr;
};

// One line for the reader. Where Called is false, Expect is the value a fresh TSample starts with,
// such as 111 for decimal or -1 for minScale.
struct ReadCase {
  const char* Line;
  const char* Key;  // whose setter counts
  bool Called;
  const char* Expect;  // the value afterwards, as the check below renders it
};

// Turns the value behind Key into text, so that one table can hold every type. A font's parts are
// joined by slashes with the style letters in the order b, i, s, u: Sans, size 10, red, bold and
// underlined gives Sans/10/255/bu. An unknown key gives "?", which no case expects.
std::string Render(const TSample& S, const std::string& Key) {
  if (Key == "decimal") return std::to_string(S.Decimal);
  if (Key == "minScale") return FloatToStrComma(S.MinScale);
  if (Key == "showName") return S.ShowName ? "true" : "false";
  if (Key == "color") return std::to_string(S.Color);
  if (Key == "position") return std::to_string(S.X) + "," + std::to_string(S.Y);
  if (Key == "caption") return S.Caption;
  if (Key == "font") {
    std::string T = S.Font.Name + "/" + std::to_string(S.Font.Size) + "/" + std::to_string(S.Font.Color) + "/";
    T += S.Font.Bold ? "b" : "";
    T += S.Font.Italic ? "i" : "";
    T += S.Font.StrikeOut ? "s" : "";
    T += S.Font.Underline ? "u" : "";
    return T;
  }
  if (Key == "decimalSeparator") return std::to_string(S.Sep);
  return "?";
}

// Some limits to keep: 2147483648 is one more than a 32-bit integer holds and is refused, while
// $FFFFFFFF is taken bit by bit and becomes -1. A single quote mark counts as both first and last
// and gives an empty text. In a font line, "size=5 x" inside the quoted name must not be taken for
// the size. A font colour that is missing or unreadable becomes 536870912, which is $20000000.
const ReadCase kReadCases[] = {
    // integer: optional "-" and digits only
    {"decimal 2", "decimal", true, "2"},
    {"decimal -7", "decimal", true, "-7"},
    {"decimal  2", "decimal", false, "111"},
    {"decimal +5", "decimal", false, "111"},
    {"decimal 5 ", "decimal", false, "111"},
    {"decimal 2147483648", "decimal", false, "111"},
    {"decimal", "decimal", false, "111"},
    {"decimal ", "decimal", false, "111"},
    {"decimalX 3", "decimal", false, "111"},
    {"Decimal 3", "decimal", false, "111"},
    // real: "," or ".", blanks around tolerated
    {"minScale 2,5", "minScale", true, "2,5"},
    {"minScale  2,5", "minScale", true, "2,5"},
    {"minScale 2.5", "minScale", true, "2,5"},
    {"minScale -0,25", "minScale", true, "-0,25"},
    {"minScale 1E3", "minScale", true, "1000"},
    {"minScale 1,2,3", "minScale", false, "-1"},
    {"minScale abc", "minScale", false, "-1"},
    // Boolean: the value must begin with "true" or "false"
    {"showName true", "showName", true, "true"},
    {"showName truex", "showName", true, "true"},
    {"showName True", "showName", false, "false"},
    {"showName 1", "showName", false, "false"},
    // colour: "$" hexadecimal or decimal
    {"color $000000FF", "color", true, "255"},
    {"color 255", "color", true, "255"},
    {"color $FFFFFFFF", "color", true, "-1"},
    {"color $20000000", "color", true, "536870912"},
    {"color red", "color", false, "291"},
    // integer pair
    {"position x=10 y=20", "position", true, "10,20"},
    {"position x=10,y=20", "position", true, "10,20"},
    {"position x=10 y=20z", "position", true, "10,20"},
    {"position x=-5 y=3", "position", true, "-5,3"},
    {"position x=5 y=-3", "position", true, "5,-3"},
    {"position x=10  y=20", "position", false, "-99,-99"},
    {"position x=10", "position", false, "-99,-99"},
    {"position x=10 y=", "position", false, "-99,-99"},
    {"position x=1 y=-", "position", false, "-99,-99"},
    {"position x=- y=3", "position", false, "-99,-99"},
    {"position y=1 x=2", "position", false, "-99,-99"},
    {"position x=99999999999 y=1", "position", false, "-99,-99"},
    // string: between the first and the last quote
    {"caption \"Sheet 1\"", "caption", true, "Sheet 1"},
    {"caption \"\"", "caption", true, ""},
    {"caption \"", "caption", true, ""},
    {"caption \"a\"b\"", "caption", true, "a\"b"},
    {"caption \"  padded  \"", "caption", true, "  padded  "},
    {"caption Sheet 1", "caption", false, "init"},
    {"caption \"open", "caption", false, "init"},
    // font: each part that is present; the setter runs in any case
    {"font name=\"Sans\" size=10 color=$000000FF style=bold,underline", "font", true, "Sans/10/255/bu"},
    {"font name=\"Sans\" size=10 color=$000000FF", "font", true, "Sans/10/255/"},
    {"font name=\"\" size=12 color=$00000000", "font", true, "default/12/0/"},
    {"font size=12", "font", true, "default/0/536870912/"},
    {"font style=italic,strikeout", "font", true, "default/0/536870912/is"},
    {"font name=\"size=5 x\" size=7 color=1", "font", true, "size=5 x/7/1/"},
    {"font name=\"Sans\" size=x color=blue", "font", true, "Sans/0/536870912/"},
    // enumeration: the name ignoring case
    {"decimalSeparator KOMMA", "decimalSeparator", true, "2"},
    {"decimalSeparator System", "decimalSeparator", true, "0"},
    {"decimalSeparator comma", "decimalSeparator", false, "1"},
    {"decimalSeparator komma ", "decimalSeparator", false, "1"},
};

TEST_F(FileEntries, ValueTextReachesSetterOnlyWhenItParses) {
  for (const ReadCase& C : kReadCases) {
    SCOPED_TRACE(C.Line);
    // A fresh object resets the values and the call counts, so the cases do not affect each other.
    Object = TSample();
    Load(C.Line);
    EXPECT_EQ(CallCount(Object, C.Key), C.Called ? 1 : 0);
    EXPECT_EQ(Render(Object, C.Key), C.Expect);
    // No other setter ran.
    int Others = 0;
    // Adds up the calls under other keys, which catches a line that reached the wrong entry as
    // well.
    for (const auto& [Key, N] : Object.Calls)
      if (Key != C.Key) Others += N;
    EXPECT_EQ(Others, 0);
  }
}

struct WriteCase {
  const char* Name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*Prepare)(TSample&);
  const char* Line;  // the line of the entry the case changes
};

// Line breaks and tabs in a text become one blank each, so "\r\t" gives two. Otherwise the
// LXSAMPLE inside that caption would start a line and be read as a header. Inner quotes are
// written as they are, since the reader goes by the last quote. An enumeration value without a
// name leaves the key alone on its line, which the reader refuses.
const WriteCase kWriteCases[] = {
    {"negative integer", [](TSample& S) { S.Decimal = -5; }, "decimal -5\n"},
    {"real with comma", [](TSample& S) { S.MinScale = 12.5; }, "minScale 12,5\n"},
    {"negative real", [](TSample& S) { S.MinScale = -0.25; }, "minScale -0,25\n"},
    {"whole real", [](TSample& S) { S.MinScale = 3; }, "minScale 3\n"},
    {"bool", [](TSample& S) { S.ShowName = true; }, "showName true\n"},
    {"colour", [](TSample& S) { S.Color = 0xC0C0C0; }, "color $00C0C0C0\n"},
    {"pair", [](TSample& S) { S.X = -5, S.Y = 3; }, "position x=-5 y=3\n"},
    {"text", [](TSample& S) { S.Caption = "Sheet 1"; }, "caption \"Sheet 1\"\n"},
    {"text with quote", [](TSample& S) { S.Caption = "a\"b"; }, "caption \"a\"b\"\n"},
    {"text with trailing blanks", [](TSample& S) { S.Caption = "end  "; }, "caption \"end  \"\n"},
    {"text with line break", [](TSample& S) { S.Caption = "one\nLXSAMPLE\r\tx"; }, "caption \"one LXSAMPLE  x\"\n"},
    {"font",
     [](TSample& S) {
       S.Font.Name = "Sans";
       S.Font.Size = 10;
       S.Font.Color = clRed;
       S.Font.Bold = S.Font.Underline = true;
     },
     "font name=\"Sans\" size=10 color=$000000FF style=bold,underline\n"},
    {"font all styles", [](TSample& S) { S.Font.Bold = S.Font.Italic = S.Font.StrikeOut = S.Font.Underline = true; },
     "font name=\"default\" size=0 color=$20000000 style=bold,italic,strikeout,underline\n"},
    {"enumeration", [](TSample& S) { S.Sep = 2; }, "decimalSeparator komma\n"},
    {"enumeration out of range", [](TSample& S) { S.Sep = 3; }, "decimalSeparator\n"},
    {"enumeration negative", [](TSample& S) { S.Sep = -1; }, "decimalSeparator\n"},
};

TEST_F(FileEntries, ValueIsWrittenAsItsText) {
  for (const WriteCase& C : kWriteCases) {
    SCOPED_TRACE(C.Name);
    Object = TSample();
    C.Prepare(Object);
    const std::string Text = Save();
    // The line break in front ties the match to the start of a line. This works for the first
    // entry too, because the section header stands before it.
    EXPECT_NE(Text.find("\n" + std::string(C.Line)), std::string::npos) << Text;
  }
}

// source3 holds 6 but is missing from the text because its entry is not marked for saving. The
// other values are the sample's starting ones; color 291 appears as $00000123.
TEST_F(FileEntries, SectionIsWrittenInDeclarationOrderWithSavedEntriesOnly) {
  Object.Sources[1] = 4;
  Object.Sources[2] = 5;
  Object.Sources[3] = 6;
  EXPECT_EQ(Save(),
            "LXSAMPLE\n"
            "decimal 111\n"
            "minScale -1\n"
            "showName false\n"
            "color $00000123\n"
            "position x=-99 y=-99\n"
            "caption \"init\"\n"
            "font name=\"default\" size=0 color=$20000000\n"
            "decimalSeparator point\n"
            "source1 4\n"
            "source2 5\n");
}

TEST_F(FileEntries, LinesMayComeInAnyOrderAndUnknownKeysAreIgnored) {
  LoadText("LXSAMPLE\ncolor 3\ndecimal 1\nx 9\nminScale 2\n");
  EXPECT_EQ(Object.Color, 3);
  EXPECT_EQ(Object.Decimal, 1);
  EXPECT_EQ(Object.MinScale, 2.0);
  // One count per key that was set; the line "x 9" reached no setter.
  EXPECT_EQ(Object.Calls.size(), 3u);
}

// The third line does not parse, so it neither calls the setter nor disturbs the 2 set before it.
TEST_F(FileEntries, LaterLineOfADuplicatedKeyWins) {
  LoadText("LXSAMPLE\ndecimal 1\ndecimal 2\ndecimal x\n");
  EXPECT_EQ(Object.Decimal, 2);
  EXPECT_EQ(CallCount(Object, "decimal"), 2);
}

// The lines come out of order, yet each value must land in the element its key names.
TEST_F(FileEntries, IndexedEntriesShareOneAccessorPair) {
  LoadText("LXSAMPLE\nsource2 20\nsource1 10\nsource3 30\n");
  EXPECT_EQ(Object.Sources[1], 10);
  EXPECT_EQ(Object.Sources[2], 20);
  EXPECT_EQ(Object.Sources[3], 30);  // loading ignores the save flag
}

TEST_F(FileEntries, ValueCopyCopiesEveryEntryWhateverItsSaveFlag) {
  TSample Source;
  Source.Decimal = 7;
  Source.MinScale = 0.5;
  Source.ShowName = true;
  Source.Color = clGreen;
  Source.X = -3;
  Source.Y = 4;
  Source.Caption = "copy";
  Source.Font.Name = "Mono";
  Source.Font.Italic = true;
  Source.Sep = 2;
  Source.Sources[1] = 1;
  Source.Sources[2] = 2;
  Source.Sources[3] = 3;  // its entry is not saved
  TSample Dest;
  Set->ValueCopy(&Dest, &Source);
  EXPECT_TRUE(Dest == Source);
  // The two objects stay in these globals after the copy, where a setter can look up what is being
  // copied.
  EXPECT_EQ(ValueCopySource, &Source);
  EXPECT_EQ(ValueCopyDest, &Dest);
  // source3 went through its setter although Save would leave it out.
  EXPECT_EQ(CallCount(Dest, "source3"), 1);
}

// The wrong class is tried as source, as destination and as the object being loaded. ParseLine
// still moves Index to 1: the key matches, and only the assignment is dropped.
TEST_F(FileEntries, EntriesLeaveObjectsOfAnotherClassAlone) {
  TOther Other;
  TSample Dest;
  Set->ValueCopy(&Dest, &Other);
  EXPECT_TRUE(Dest.Calls.empty());
  Set->ValueCopy(&Other, &Dest);
  EXPECT_EQ(Other.Decimal, 5);
  FLObject = &Other;
  int Index = 0;
  Set->ParseLine("decimal 9", Index);
  EXPECT_EQ(Other.Decimal, 5);
  EXPECT_EQ(Index, 1);
}

TEST_F(FileEntries, KeysAndNamesAreCutTo16Characters) {
  TFLSet* Long = TFLSet::Create("LXABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(Long->Name, "LXABCDEFGHIJKLMN");
  // The entry is not told its set; it joins the one created last, here Long. Entries must
  // therefore be created right after their own set.
  TFLEInteger* E = TFLEInteger::Create("abcdefghijklmnopqrstu");
  EXPECT_EQ(E->Key, "abcdefghijklmnop");
  EXPECT_EQ(CurrFLEInteger, E);
  EXPECT_EQ(Long->Entries.size(), 1u);
  EXPECT_TRUE(E->Save);
  EXPECT_EQ(E->Index, 0);
}

// Index names the entry expected next, and a hit leaves it one past the entry found. decimal is
// entry 0 and gives 1; color is entry 3, found by searching, and gives 4. An unknown key leaves
// Index alone. Even from 99, beyond the end, the search finds minScale at 1 and gives 2.
TEST_F(FileEntries, ParseLineTriesTheExpectedEntryFirstThenSearches) {
  FLObject = &Object;
  int Index = 0;
  Set->ParseLine("decimal 1", Index);
  EXPECT_EQ(Index, 1);
  Set->ParseLine("color 2", Index);
  EXPECT_EQ(Index, 4);
  Set->ParseLine("nothing 3", Index);
  EXPECT_EQ(Index, 4);
  Index = 99;
  Set->ParseLine("minScale 1", Index);
  EXPECT_EQ(Index, 2);
}

}  // namespace

/*
 * Turns settings of objects into text lines of the form key, blank, value, and back. Create calls
 * at start-up build sets and append typed entries to the set created last. To save, the caller
 * puts the object into FLObject and SaveSet asks each entry for its text; to load, LoadSet gets an
 * object from the provider and hands each line up to the next header to the entry with the
 * matching key. Values reach the objects through the bound getters and setters. Lines go through
 * TFileLoad unless a derived set overrides the line methods.
 */
#include "core/uFileLoader.h"

#include <algorithm>

#include "core/uConvert.h"

// Owns the sets. The order matters: TFileLoad::FindSet takes the first set whose name the header
// begins with, so a name that extends another one has to be registered before the shorter one.
std::vector<std::unique_ptr<TFLSet>> FLSetList;
TFLSet* CurrFLSet = nullptr;
TFLEInteger* CurrFLEInteger = nullptr;
TFLEReal* CurrFLEReal = nullptr;
TFLEBool* CurrFLEBool = nullptr;
TFLEColor* CurrFLEColor = nullptr;
TFLEIntXY* CurrFLEIntXY = nullptr;
TFLEString* CurrFLEString = nullptr;
TFLEFont* CurrFLEFont = nullptr;
TFLEEnum* CurrFLEEnum = nullptr;
// The object being saved or loaded. SaveSet and ParseLine work on it directly, so it must be set
// before either runs; LoadSet does that itself.
TFLObject* FLObject = nullptr;
TFLObject* ValueCopySource = nullptr;
TFLObject* ValueCopyDest = nullptr;

namespace {

// Entries made while no set exists still need an owner.
std::vector<std::unique_ptr<TFLEintrag>>& OrphanEntries() {
  // Being a local static, the list exists from the first call on. SaveSet and ParseLine look only
  // at their own set's entries, so an entry kept here is neither written nor read.
  static std::vector<std::unique_ptr<TFLEintrag>> List;
  return List;
}

template <class E>
E* AppendEntry(E* Entry, E*& Current) {
  // Ownership is taken before push_back, which may throw. The raw pointer handed back for chaining
  // Bind is valid only as long as the owning list keeps the entry.
  std::unique_ptr<TFLEintrag> Owned(Entry);
  if (CurrFLSet)
    CurrFLSet->Entries.push_back(std::move(Owned));
  else
    OrphanEntries().push_back(std::move(Owned));
  Current = Entry;
  return Entry;
}

bool IsBlankChar(char C) { return C == ' ' || C == '\t'; }

size_t NextBlank(std::string_view Text, size_t From) {
  for (size_t I = From; I < Text.size(); ++I)
    if (IsBlankChar(Text[I])) return I;
  return std::string_view::npos;
}

bool SameNoCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I) {
    char X = A[I], Y = B[I];
    // Only A to Z are folded; other bytes, such as those of UTF-8 umlauts, must match exactly.
    if (X >= 'A' && X <= 'Z') X = char(X - 'A' + 'a');
    if (Y >= 'A' && Y <= 'Z') Y = char(Y - 'A' + 'a');
    if (X != Y) return false;
  }
  return true;
}

bool IsDigitChar(char C) { return C >= '0' && C <= '9'; }

// From Pos: an optional "-" and a run of digits; returns the end of the run.
size_t SignedDigitRun(std::string_view Text, size_t Pos) {
  // A Pos behind the end comes back unchanged and a lone "-" counts as a run, so the caller has to
  // check the range and whether the number parses.
  size_t I = Pos;
  if (I < Text.size() && Text[I] == '-') ++I;
  while (I < Text.size() && IsDigitChar(Text[I])) ++I;
  return I;
}

}  // namespace

// ---------------------------------------------------------------- entries

TFLEintrag::TFLEintrag(std::string_view KeyText) : Key(KeyText.substr(0, FLMaxNameLength)) {}

void TFLEintrag::ValueCopy(TFLObject*, TFLObject*) {}

std::string_view TFLEintrag::ValueText(std::string_view Line) const {
  // For key "decimal" and line "decimal 3" Start is 8 and the result is "3". The view points into
  // Line and must not outlive it.
  const size_t Start = Key.size() + 1;
  return Start < Line.size() ? Line.substr(Start) : std::string_view();
}

TFLEInteger* TFLEInteger::Create(std::string_view Key) { return AppendEntry(new TFLEInteger(Key), CurrFLEInteger); }

std::string TFLEInteger::ValueToText(TFLObject* Object) {
  // Stays 0 when there is no getter or the object is of another class, so the line is written all
  // the same.
  int Value = 0;
  GetValue(Object, Value);
  return std::to_string(Value);
}

void TFLEInteger::TextToValue(TFLObject* Object, std::string_view Line) {
  bool OK = false;
  const int Value = StrToIntCheck(ValueText(Line), OK);
  if (OK) SetValue(Object, Value);
}

TFLEReal* TFLEReal::Create(std::string_view Key) { return AppendEntry(new TFLEReal(Key), CurrFLEReal); }

std::string TFLEReal::ValueToText(TFLObject* Object) {
  double Value = 0.0;
  GetValue(Object, Value);
  return FloatToStrComma(Value);
}

void TFLEReal::TextToValue(TFLObject* Object, std::string_view Line) {
  bool OK = false;
  const double Value = StrToFloatCheck(ValueText(Line), OK);
  if (OK) SetValue(Object, Value);
}

TFLEBool* TFLEBool::Create(std::string_view Key) { return AppendEntry(new TFLEBool(Key), CurrFLEBool); }

std::string TFLEBool::ValueToText(TFLObject* Object) {
  bool Value = false;
  GetValue(Object, Value);
  return BoolToText(Value);
}

void TFLEBool::TextToValue(TFLObject* Object, std::string_view Line) {
  bool OK = false;
  const bool Value = StrToBoolCheck(ValueText(Line), OK);
  if (OK) SetValue(Object, Value);
}

TFLEColor* TFLEColor::Create(std::string_view Key) { return AppendEntry(new TFLEColor(Key), CurrFLEColor); }

std::string TFLEColor::ValueToText(TFLObject* Object) {
  TColor Value = 0;
  GetValue(Object, Value);
  return ColorToText(Value);
}

void TFLEColor::TextToValue(TFLObject* Object, std::string_view Line) {
  bool OK = false;
  const int Value = StrToIntTry(ValueText(Line), OK);
  if (OK) SetValue(Object, Value);
}

TFLEString* TFLEString::Create(std::string_view Key) { return AppendEntry(new TFLEString(Key), CurrFLEString); }

// Every text goes between quotes, one holding a quote too: the reader takes
// what lies between the first and the last quote. Control characters become
// blanks when the line is written.
std::string TFLEString::ValueToText(TFLObject* Object) {
  std::string Value;
  GetValue(Object, Value);
  return '"' + Value + '"';
}

void TFLEString::TextToValue(TFLObject* Object, std::string_view Line) {
  const std::string_view Value = ValueText(Line);
  // A value without both quotes leaves the object as it is. A lone quote passes as first and last
  // at once and gives an empty text.
  if (Value.empty() || Value.front() != '"' || Value.back() != '"') return;
  SetValue(Object, Value.size() < 2 ? std::string() : std::string(Value.substr(1, Value.size() - 2)));
}

TFLEFont* TFLEFont::Create(std::string_view Key) { return AppendEntry(new TFLEFont(Key), CurrFLEFont); }

std::string TFLEFont::ValueToText(TFLObject* Object) {
  TFLFont Font;
  GetValue(Object, Font);
  std::string Text =
      "name=\"" + Font.Name + "\" size=" + std::to_string(Font.Size) + " color=" + ColorToText(Font.Color);
  std::string Styles;
  // The words are joined by commas without blanks, because the reader ends the style part at the
  // first blank.
  const auto AddStyle = [&Styles](bool On, const char* Word) {
    if (!On) return;
    if (!Styles.empty()) Styles += ',';
    Styles += Word;
  };
  AddStyle(Font.Bold, "bold");
  AddStyle(Font.Italic, "italic");
  AddStyle(Font.StrikeOut, "strikeout");
  AddStyle(Font.Underline, "underline");
  if (!Styles.empty()) Text += " style=" + Styles;
  return Text;
}

void TFLEFont::TextToValue(TFLObject* Object, std::string_view Line) {
  const std::string_view Value = ValueText(Line);
  if (Value.empty()) return;
  // Starts from the defaults of TFLFont, not from the object's present font: a part missing in the
  // line, or one that does not parse, resets that property when the whole font is set at the end.
  TFLFont Font;
  // The other parts are looked for behind the face, so a face holding
  // "size=" or the like does not pass for them.
  size_t Rest = 0;
  const size_t NamePos = Value.find("name=\"");
  if (NamePos != std::string_view::npos) {
    const size_t Begin = NamePos + 6;
    const size_t End = Value.find('"', Begin);
    if (End != std::string_view::npos) {
      if (End > Begin) Font.Name = std::string(Value.substr(Begin, End - Begin));
      Rest = End + 1;
    }
  }
  bool OK = false;
  // In 'name="Arial" size=10 color=0' the face ends at 11, so Rest is 12; "size=" is found at 13
  // and the digits run from 18 up to the blank at 20.
  const size_t SizePos = Value.find("size=", Rest);
  if (SizePos != std::string_view::npos) {
    const size_t Begin = SizePos + 5;
    const size_t End = NextBlank(Value, Begin);
    if (End != std::string_view::npos) {
      const int Size = StrToIntCheck(Value.substr(Begin, End - Begin), OK);
      if (OK) Font.Size = Size;
    }
  }
  const size_t ColorPos = Value.find("color=", Rest);
  if (ColorPos != std::string_view::npos) {
    const size_t Begin = ColorPos + 6;
    // NextBlank gives npos, the largest size_t, when the part ends the line; the minimum then
    // picks the end of the text.
    const size_t End = std::min(NextBlank(Value, Begin), Value.size());
    const int Color = StrToIntTry(Value.substr(Begin, End - Begin), OK);
    if (OK) Font.Color = Color;
  }
  const size_t StylePos = Value.find("style=", Rest);
  if (StylePos != std::string_view::npos) {
    const size_t Begin = StylePos + 6;
    const size_t End = std::min(NextBlank(Value, Begin), Value.size());
    const std::string_view Words = Value.substr(Begin, End - Begin);
    Font.Bold = Words.find("bold") != std::string_view::npos;
    Font.Italic = Words.find("italic") != std::string_view::npos;
    Font.StrikeOut = Words.find("strikeout") != std::string_view::npos;
    Font.Underline = Words.find("underline") != std::string_view::npos;
  }
  SetValue(Object, Font);
}

TFLEEnum* TFLEEnum::Create(std::string_view Key) { return AppendEntry(new TFLEEnum(Key), CurrFLEEnum); }

std::string TFLEEnum::ValueToText(TFLObject* Object) {
  int Value = -1;
  GetValue(Object, Value);
  // An index without a name gives an empty text. WriteLine strips the blank behind the key, so the
  // line is the bare key, which ParseLine matches to no entry: loading then leaves the property
  // alone.
  if (Value < 0 || size_t(Value) >= Names.size()) return std::string();
  return Names[size_t(Value)];
}

void TFLEEnum::TextToValue(TFLObject* Object, std::string_view Line) {
  const std::string_view Value = ValueText(Line);
  // The whole value must equal a name, and the first match wins. An unknown name does not call the
  // setter.
  for (size_t I = 0; I < Names.size(); ++I) {
    if (SameNoCase(Names[I], Value)) {
      SetValue(Object, int(I));
      return;
    }
  }
}

TFLEIntXY* TFLEIntXY::Create(std::string_view Key) { return AppendEntry(new TFLEIntXY(Key), CurrFLEIntXY); }

bool TFLEIntXY::Get(TFLObject* Object, int& X, int& Y) const {
  if (!GetX || !GetY) return false;
  SelectIndex();
  if (!GetX(Object, X)) return false;
  // IndexedPropertyIndex is shared, and the first accessor may have run code that changed it, so
  // it is selected again before the second one.
  SelectIndex();
  return GetY(Object, Y);
}

void TFLEIntXY::Set(TFLObject* Object, int X, int Y) const {
  SelectIndex();
  if (SetX) SetX(Object, X);
  SelectIndex();
  if (SetY) SetY(Object, Y);
}

std::string TFLEIntXY::ValueToText(TFLObject* Object) {
  int X = 0, Y = 0;
  Get(Object, X, Y);
  return "x=" + std::to_string(X) + " y=" + std::to_string(Y);
}

// 'x=10 y=20': X from the third character, one character that is no digit,
// "y", one character, then Y. Each number may carry a "-", so a negative
// position written before reads back.
bool TFLEIntXY::ParsePair(std::string_view Value, int& X, int& Y) {
  if (Value.empty() || Value[0] != 'x') return false;
  const size_t XBegin = 2;
  const size_t XEnd = SignedDigitRun(Value, XBegin);
  // For 'x=10 y=20' XEnd is 4, the blank; "y" stands at 5 and Y begins at 7. The bounds are tested
  // first, so a value as short as "x" is refused here.
  if (XEnd >= Value.size() || XEnd + 1 >= Value.size() || Value[XEnd + 1] != 'y') return false;
  const size_t YBegin = XEnd + 3;
  if (YBegin > Value.size()) return false;
  const size_t YEnd = SignedDigitRun(Value, YBegin);
  bool OKX = false, OKY = false;
  const int NewX = StrToIntCheck(Value.substr(XBegin, XEnd - XBegin), OKX);
  const int NewY = StrToIntCheck(Value.substr(YBegin, YEnd - YBegin), OKY);
  if (!OKX || !OKY) return false;
  X = NewX;
  Y = NewY;
  return true;
}

void TFLEIntXY::TextToValue(TFLObject* Object, std::string_view Line) {
  int X = 0, Y = 0;
  if (ParsePair(ValueText(Line), X, Y)) Set(Object, X, Y);
}

void TFLEIntXY::ValueCopy(TFLObject* Dest, TFLObject* Source) {
  int X = 0, Y = 0;
  // Needs both getters to succeed; otherwise Dest keeps both coordinates instead of receiving half
  // a pair.
  if (Get(Source, X, Y)) Set(Dest, X, Y);
}

// ---------------------------------------------------------------- sets

TFLSet* TFLSet::Create(std::string_view Name, TObjectProvider Provider) {
  // The constructor is protected, so std::make_unique cannot call it. The raw CurrFLSet stays
  // valid when FLSetList grows, since only the owning pointers move.
  std::unique_ptr<TFLSet> Set(new TFLSet());
  Set->SetName(Name);
  Set->ObjectProvider = std::move(Provider);
  CurrFLSet = Set.get();
  FLSetList.push_back(std::move(Set));
  return CurrFLSet;
}

// "LXCHANNELCOMMENT" has exactly 16 characters and just fits. A longer name is cut, and SetNamed
// would no longer find it by its full text.
void TFLSet::SetName(std::string_view Text) { Name = std::string(Text.substr(0, FLMaxNameLength)); }

void TFLSet::SetCustomIO(std::function<void()> Writer, std::function<void(std::string& Line)> Reader) {
  CustomIO = true;
  CustomWriter = std::move(Writer);
  CustomReader = std::move(Reader);
}

void TFLSet::SaveSet() {
  PutLine(Name);
  if (CustomIO) {
    // Without a writer the section consists of its header alone.
    if (CustomWriter) CustomWriter();
    return;
  }
  for (const auto& Entry : Entries) {
    if (!Entry->Save) continue;
    PutLine(Entry->Key + ' ' + Entry->ValueToText(FLObject));
  }
}

void TFLSet::LoadSet() {
  FLObject = ObjectProvider ? ObjectProvider() : nullptr;
  ReadSection(FLObject);
}

void TFLSet::ReadSection(TFLObject* Object) {
  // A set whose provider made nothing has nothing to fill: its lines go.
  const bool Skip = !Object && !(CustomIO && !ObjectProvider);
  int Index = 0;
  std::string Line;
  while (GetLine(Line)) {
    if (Line.empty()) continue;
    // The test looks only at the first character, so no key and no line of a custom writer may
    // begin with "L": it would end the section early.
    if (TFileLoad::IsHeader(Line)) {
      // LoadLines must read this header again to find the next set; without the step back that
      // section would be lost.
      UngetLine(Line);
      return;
    }
    if (Skip) continue;
    if (CustomIO) {
      if (CustomReader) CustomReader(Line);
    } else {
      ParseLine(Line, Index);
    }
  }
}

void TFLSet::ParseLine(std::string_view Line, int& Index) {
  const auto Matches = [this, Line](size_t I) {
    const std::string& Key = Entries[I]->Key;
    // The blank behind the key keeps a key from matching a longer one that begins with it.
    return Line.size() > Key.size() && Line.compare(0, Key.size(), Key) == 0 && Line[Key.size()] == ' ';
  };
  // Lines normally come in entry order, so the expected entry is tried first. This also lets
  // entries sharing a key each get their own line, where the search below would stop at the first
  // of them.
  if (Index >= 0 && size_t(Index) < Entries.size() && Matches(size_t(Index))) {
    Entries[size_t(Index)]->TextToValue(FLObject, Line);
    ++Index;
    return;
  }
  for (size_t I = 0; I < Entries.size(); ++I) {
    if (Matches(I)) {
      Entries[I]->TextToValue(FLObject, Line);
      // Goes on behind the entry found: a line matching entry 5 while 2 was expected makes 6 the
      // next guess. An unknown key leaves Index unchanged and its line is dropped.
      Index = int(I) + 1;
      return;
    }
  }
}

void TFLSet::ValueCopy(TFLObject* Dest, TFLObject* Source) {
  // Both are set before the first entry runs, so code called by the accessors can see both ends of
  // the copy.
  ValueCopySource = Source;
  ValueCopyDest = Dest;
  for (const auto& Entry : Entries) Entry->ValueCopy(Dest, Source);
}

void TFLSet::PutLine(std::string_view Line) { TFileLoad::WriteLine(Line); }

bool TFLSet::GetLine(std::string& Line) { return TFileLoad::ReadLine(Line); }

// The text is ignored: the reader only moves its index back by one, so this must follow directly
// on the GetLine that delivered the line.
void TFLSet::UngetLine(const std::string&) { TFileLoad::UnreadLine(); }

/*
 * Reads translation catalogues in .po form into a map from key to source text and translation, and
 * loads the built-in ones from the Qt resources. Parse goes through the text line by line,
 * collects the strings of one entry and stores them when a blank line, a new entry or the end of
 * the text closes it. Add parses a fragment separately and merges it, and BuiltInCatalogue builds
 * a language by adding its fragments one after another and caching the result.
 */
#include "core/uPoCatalog.h"

#include <QDir>
#include <QFile>
#include <map>
#include <memory>
#include <vector>

namespace {

// A carriage return is cut off at the end only, which is where lines ending in CR LF leave it
// after the split at the line feed.
std::string_view Trim(std::string_view S) {
  while (!S.empty() && (S.front() == ' ' || S.front() == '\t')) S.remove_prefix(1);
  while (!S.empty() && (S.back() == ' ' || S.back() == '\t' || S.back() == '\r')) S.remove_suffix(1);
  return S;
}

// Reads one quoted string with C escapes; false when it is not one.
bool Unquote(std::string_view S, std::string& Out) {
  S = Trim(S);
  // The size test keeps a single quote character from counting as both the opening and the closing
  // one.
  if (S.size() < 2 || S.front() != '"' || S.back() != '"') return false;
  S = S.substr(1, S.size() - 2);
  for (size_t I = 0; I < S.size(); ++I) {
    const char C = S[I];
    if (C == '"') return false;  // an unescaped quote inside
    if (C != '\\') {
      // Appends to Out without clearing it, which is how continuation lines extend a field. On
      // failure Out may hold part of the string.
      Out += C;
      continue;
    }
    // A backslash as the last character has escaped the closing quote, so the string is not
    // complete.
    if (++I == S.size()) return false;
    switch (S[I]) {
      case 'n': Out += '\n'; break;
      case 't': Out += '\t'; break;
      case 'r': Out += '\r'; break;
      case '"': Out += '"'; break;
      case '\\': Out += '\\'; break;
      case '\'': Out += '\''; break;
      case '?': Out += '?'; break;
      case 'a': Out += '\a'; break;
      default: return false;
    }
  }
  return true;
}

// The field that a following line holding only a string continues. IdPlural and StrOther mark
// strings that are checked but not kept.
enum class TField { None, Ctxt, Id, IdPlural, Str, StrOther };

}  // namespace

bool TPoCatalog::Parse(std::string_view Text, std::string* Error) {
  FEntries.clear();
  if (Text.substr(0, 3) == "\xEF\xBB\xBF") Text.remove_prefix(3);

  std::string Ref, Ctxt, Id, Str;
  bool HasId = false, HasStr = false;
  TField Field = TField::None;
  std::unordered_map<std::string, TEntry> Entries;

  // Closes the current entry. With nothing collected it succeeds, so repeated blank lines do no
  // harm, but a msgctxt, msgid or msgstr without its partners fails. An entry with an empty msgid
  // or without a key is dropped silently, and of two entries with the same key the later one wins.
  auto Flush = [&]() -> bool {
    if (HasId || HasStr || !Ctxt.empty()) {
      if (!HasId || !HasStr) return false;  // half an entry
      const std::string& Key = Ctxt.empty() ? Ref : Ctxt;
      if (!Id.empty() && !Key.empty()) Entries[Key] = TEntry{Id, Str};
    }
    Ref.clear(), Ctxt.clear(), Id.clear(), Str.clear();
    HasId = HasStr = false;
    Field = TField::None;
    return true;
  };

  size_t LineNo = 0;
  auto Fail = [&](const char* What) {
    if (Error) *Error = "line " + std::to_string(LineNo) + ": " + What;
    return false;
  };

  while (!Text.empty()) {
    ++LineNo;
    const size_t End = Text.find('\n');
    const std::string_view Line = Trim(Text.substr(0, End));
    Text.remove_prefix(End == std::string_view::npos ? Text.size() : End + 1);

    if (Line.empty()) {
      if (!Flush()) return Fail("incomplete entry");
      continue;
    }
    if (Line.front() == '#') {
      // A comment after the strings begins the next entry.
      if (HasStr && !Flush()) return Fail("incomplete entry");
      if (Line.substr(0, 2) == "#:" && Ref.empty()) {
        // Only the first word of the first reference comment becomes the key: "#: a b" gives "a",
        // and a later "#:" line of the same entry is ignored.
        std::string_view R = Trim(Line.substr(2));
        R = R.substr(0, R.find(' '));
        Ref.assign(R);
      }
      continue;
    }
    if (Line.front() == '"') {
      std::string* Target = Field == TField::Ctxt  ? &Ctxt
                            : Field == TField::Id  ? &Id
                            : Field == TField::Str ? &Str
                                                   : nullptr;
      std::string Ignored;
      if (Field == TField::None) return Fail("string outside an entry");
      if (!Unquote(Line, Target ? *Target : Ignored)) return Fail("bad string");
      continue;
    }
    const size_t Blank = Line.find_first_of(" \t");
    if (Blank == std::string_view::npos) return Fail("keyword without string");
    const std::string_view Word = Line.substr(0, Blank);
    const std::string_view Rest = Line.substr(Blank);
    std::string Value;
    if (!Unquote(Rest, Value)) return Fail("bad string");
    if (Word == "msgctxt") {
      // Flush clears Ctxt, so it has to run before the new value is stored.
      if ((HasStr || HasId) && !Flush()) return Fail("incomplete entry");
      Ctxt = std::move(Value);
      Field = TField::Ctxt;
    } else if (Word == "msgid") {
      if (HasStr && !Flush()) return Fail("incomplete entry");
      if (HasId) return Fail("second msgid");
      Id = std::move(Value);
      HasId = true;
      Field = TField::Id;
    } else if (Word == "msgid_plural") {
      if (!HasId) return Fail("msgid_plural without msgid");
      Field = TField::IdPlural;
    } else if (Word == "msgstr" || Word == "msgstr[0]") {
      // In a plural entry msgstr[0] serves as the translation; the forms with higher numbers must
      // come after it and are dropped.
      if (!HasId || HasStr) return Fail("msgstr without msgid");
      Str = std::move(Value);
      HasStr = true;
      Field = TField::Str;
    } else if (Word.substr(0, 7) == "msgstr[") {
      if (!HasStr) return Fail("msgstr without msgid");
      Field = TField::StrOther;
    } else {
      return Fail("unknown keyword");
    }
  }
  // The last entry need not be followed by a blank line. FEntries is filled only after this check,
  // so a failed parse leaves it empty.
  if (!Flush()) return Fail("incomplete entry");
  FEntries = std::move(Entries);
  return true;
}

bool TPoCatalog::Add(std::string_view Text, std::string* Error) {
  TPoCatalog Part;
  if (!Part.Parse(Text, Error)) return false;
  // A key that already exists takes the text of the new fragment. Pointers handed out by Find
  // survive the insertion, since unordered_map does not move its elements, but then show the new
  // text.
  for (auto& [Key, E] : Part.FEntries) FEntries[Key] = std::move(E);
  return true;
}

const TPoCatalog::TEntry* TPoCatalog::Entry(std::string_view Key) const {
  const auto It = FEntries.find(std::string(Key));
  return It == FEntries.end() ? nullptr : &It->second;
}

const std::string* TPoCatalog::Find(std::string_view Key) const {
  const TEntry* E = Entry(Key);
  if (!E) return nullptr;
  // Flush stores no entry with an empty source, so the returned text is never empty.
  return E->Translation.empty() ? &E->Source : &E->Translation;
}

// The catalogues sit in a static library; naming them keeps the linker
// from dropping them.
static void InitCatalogueResources() { Q_INIT_RESOURCE(catalogues); }

const TPoCatalog* BuiltInCatalogue(const std::string& Name) {
  // The comma expression runs the registration once, on the first call, before any resource folder
  // is read.
  static const bool Initialised = (InitCatalogueResources(), true);
  (void)Initialised;
  static std::map<std::string, std::unique_ptr<TPoCatalog>> Loaded;
  if (auto It = Loaded.find(Name); It != Loaded.end()) return It->second.get();
  const std::string Prefix = "Lumatra.";
  if (Name.size() <= Prefix.size() || Name.compare(0, Prefix.size(), Prefix) != 0) return nullptr;
  // A language code names a folder: letters only.
  for (size_t I = Prefix.size(); I < Name.size(); ++I)
    if (!((Name[I] >= 'a' && Name[I] <= 'z') || (Name[I] >= 'A' && Name[I] <= 'Z'))) return nullptr;
  const QDir Folder(QStringLiteral(":/po/") + QString::fromStdString(Name.substr(Prefix.size())));
  // Sorting by name fixes the merge order, and with it which fragment wins when two hold the same
  // key.
  const QStringList Files = Folder.entryList({QStringLiteral("*.po")}, QDir::Files, QDir::Name);
  if (Files.isEmpty()) return nullptr;
  auto Cat = std::make_unique<TPoCatalog>();
  for (const QString& File : Files) {
    QFile F(Folder.filePath(File));
    if (!F.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray Bytes = F.readAll();
    // One bad fragment discards the whole language. The failure is not cached, so the next call
    // tries again.
    if (!Cat->Add(std::string_view(Bytes.constData(), size_t(Bytes.size())))) return nullptr;
  }
  return Loaded.emplace(Name, std::move(Cat)).first->second.get();
}

#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

// A gettext .po catalogue read from memory (UTF-8). Entries are found by
// their key: the msgctxt, or without one the first reference comment
// ("#: key"). The header entry (empty msgid) is not an entry.
class TPoCatalog {
 public:
  struct TEntry {
    std::string Source;       // msgid: the German text
    std::string Translation;  // msgstr; empty = not translated
  };

  // False (and the catalogue left empty) on any line that is not .po;
  // Error then names the line.
  bool Parse(std::string_view Text, std::string* Error = nullptr);
  // Adds a further fragment; on failure the catalogue stays as it was.
  bool Add(std::string_view Text, std::string* Error = nullptr);

  // The text to show for Key: the translation, or the source text when the
  // translation is empty; nullptr when the key is missing. The pointer
  // stays valid as long as the catalogue.
  const std::string* Find(std::string_view Key) const;
  const TEntry* Entry(std::string_view Key) const;
  size_t Count() const { return FEntries.size(); }

 private:
  std::unordered_map<std::string, TEntry> FEntries;
};

// The built-in catalogues "Lumatra.de", "Lumatra.en", "Lumatra.zh": every
// fragment :/po/<code>/*.po of the language. Parsed once and kept until the
// end, since texts point into them; nullptr when there is none or a fragment
// cannot be read. GUI thread.
const TPoCatalog* BuiltInCatalogue(const std::string& Name);
inline constexpr const char* CatalogueCodes[] = {"de", "en", "zh"};

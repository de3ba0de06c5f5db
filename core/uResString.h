#pragma once
#include <atomic>
#include <string>
#include <vector>

class QString;

// A user-visible text: its catalogue key ("module.identifier" or
// "form.component.property", lower case) and its German default. The
// language switch points it at a catalogue's translation; reading never
// locks, so port threads may read texts while the GUI thread switches.
class TResString {
 public:
  // Registers the text; keys are unique.
  TResString(const char* Key, const char* German);
  TResString(const TResString&) = delete;
  TResString& operator=(const TResString&) = delete;

  const char* Key() const { return FKey; }
  const char* German() const { return FGerman; }
  // The text in the current language.
  std::string Str() const;
  QString Q() const;

  // Text must outlive every reader (catalogues are kept until the end);
  // nullptr restores the German default.
  void SetCurrent(const std::string* Text) { FCurrent.store(Text, std::memory_order_release); }

 private:
  const char* FKey;
  const char* FGerman;
  std::atomic<const std::string*> FCurrent{nullptr};
};

// Every text the linked program can show, in registration order.
const std::vector<TResString*>& ResStringRegistry();
// Nullptr when no text has that key.
TResString* FindResString(std::string_view Key);

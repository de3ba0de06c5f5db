#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/uSettingLoader.h"

inline constexpr std::string_view sGlobalSettingsSection = "LXGLOBALGENERAL";
inline constexpr std::string_view sSettingsVersion = "V1.8";
// The language code while none was chosen.
inline constexpr std::string_view sNoLanguage = "nn";

// What the settings reach in the shell; the start-up fills these.
struct TGlobalSettingsHooks {
  std::function<std::string()> GetLanguage;                        // the current language code
  std::function<void(const std::string& Code)> SetLanguage;        // switch the user interface
  std::function<void(const std::string& Folder)> SetDialogFolder;  // open/save dialogs start there
  std::function<std::string(const std::string& Path)> MakeRelative;
  std::function<std::string(const std::string& Path)> MakeAbsolute;
  std::function<void()> SelectRunPage;
};

// The program's own settings outside every project.
class TGlobalSettings : public TFLObject {
 public:
  int DecimalSeparatorIndex = 0;  // 0 system, 1 point, 2 comma
  char DecimalSeparator = '.';    // what FloatToStrSep writes
  bool AutoLoadProject = false;
  bool StartInRunMode = false;
  std::vector<std::string> DecimalSeparatorNames{"system", "point", "komma"};
  TSLSet* Section = nullptr;

  static inline TGlobalSettingsHooks Hooks;

  // Creates GlobalSettings (again) and registers its section.
  static void Init();
  void RegisterSettings();
  void SetDecimalSeparator(int Index);
  void SetLangUserChoice(const std::string& Code);
  // After the settings file was read at start-up: reopens the last project
  // when so configured and enters the Run page when so configured.
  static void ApplyOnStart();

  // Accessors of the entries.
  std::string GetVersion() const { return std::string(sSettingsVersion); }
  void SetVersion(const std::string&) {}
  std::string GetLanguage() const;
  std::string GetProjectPath() const;
  void SetProjectPath(const std::string& Path);
  std::string GetLastProjectFile() const;
  void SetLastProjectFile(const std::string& Path);
  int GetDecimalSeparatorIndex() const { return DecimalSeparatorIndex; }

 private:
  // The last project as the settings file holds it (its two entries as
  // written): a project whose name the file cannot hold as it is leaves
  // them as they were.
  mutable std::string HeldPath, HeldFile;
  // Takes the open project's names into HeldPath and HeldFile when the
  // file can hold both as they are.
  void HoldProject() const;
};

extern TGlobalSettings* GlobalSettings;

#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/uFileLoader.h"

// The program's own settings file, in the sectioned text format.
inline constexpr std::string_view sSettingsFileName = "lumatra.settings";

// A set of the settings file: its entries read and write Owner.
class TSLSet : public TFLSet {
 public:
  TFLObject* Owner = nullptr;

  // A new settings-file set, appended to SLSetList; it becomes CurrFLSet.
  static TSLSet* Create(std::string_view Name, TFLObject* Owner);
  void LoadSet() override;

 protected:
  TSLSet() = default;
  void PutLine(std::string_view Line) override;
  bool GetLine(std::string& Line) override;
  void UngetLine(const std::string& Line) override;
};

class TSettingLoad {
 public:
  static inline std::vector<std::unique_ptr<TSLSet>> SLSetList;
  // The folder of the program; empty: the folder of the executable.
  static inline std::string ProgramFolder;
  // The user's folder for the settings when the program's folder cannot be
  // written; empty: $XDG_CONFIG_HOME/lumatra, else ~/.config/lumatra.
  static inline std::string ConfigFolder;

  static void Init();
  // Writes every set; false (nothing reported to the user) when the file
  // could not be written, in which case the previous file stays.
  static bool SaveSettings();
  // Reads the settings file; a missing or unreadable file loads nothing.
  static void LoadSettings();

  static bool OpenWrite();
  static bool OpenRead();
  // Ends reading or writing; false when a written file could not be committed.
  static bool CloseFile();
  static void WriteLine(std::string_view Line);
  static bool ReadLine(std::string& Line);
  // Pushes one line back; a second push replaces the first.
  static void UnreadLine(const std::string& Line);

  // The settings file in the program's folder when that folder can be
  // written, otherwise in the user's configuration folder.
  static std::string SettingsFileForWriting();
  // The file written last: the program's folder first when it is writable,
  // then the configuration folder, then a read-only copy in the program's folder.
  static std::string SettingsFileForReading();
  static std::string EffectiveProgramFolder();
  static std::string EffectiveConfigFolder();
};

/*
 * Keeps the program-wide settings in one instance, binds them to entries of the settings file and
 * puts them into effect. Init has to run before the file is read. The setters then pass the
 * separator, language and folder on at once, but only note the project file; ApplyOnStart opens it
 * afterwards. The project getters take their values from TFileLoad, not from a setting of their
 * own.
 */
#include "core/uGlobalSettings.h"

#include <memory>

#include "core/uConvert.h"
#include "core/uHook.h"

TGlobalSettings* GlobalSettings = nullptr;

namespace {
std::unique_ptr<TGlobalSettings>& SettingsInstance() {
  static std::unique_ptr<TGlobalSettings> Owned;
  return Owned;
}
}  // namespace

void TGlobalSettings::Init() {
  // The section refers to the old instance: it goes first.
  TSettingLoad::Init();
  SettingsInstance() = std::make_unique<TGlobalSettings>();
  GlobalSettings = SettingsInstance().get();
  GlobalSettings->RegisterSettings();
  // A fresh instance has index 0, "system", so it takes over the separator already in force.
  GlobalSettings->DecimalSeparator = ProcessDecimalSeparator();
}

void TGlobalSettings::RegisterSettings() {
  using T = TGlobalSettings;
  Section = TSLSet::Create(sGlobalSettingsSection, this);
  TFLEString::Create("lxVersion")->Bind<T>(&T::GetVersion, &T::SetVersion);
  TFLEString::Create("language")->Bind<T>(&T::GetLanguage, &T::SetLangUserChoice);
  TFLEString::Create("projectPath")->Bind<T>(&T::GetProjectPath, &T::SetProjectPath);
  TFLEString::Create("lastProjectFile")->Bind<T>(&T::GetLastProjectFile, &T::SetLastProjectFile);
  TFLEEnum::Create("decimalSeparator")->Bind<T>(&T::GetDecimalSeparatorIndex, &T::SetDecimalSeparator)->Names =
      DecimalSeparatorNames;
  TFLEBool::Create<T>("autoLoadProject", &T::AutoLoadProject, [](T& S, bool V) { S.AutoLoadProject = V; });
  TFLEBool::Create<T>("startInRunMode", &T::StartInRunMode, [](T& S, bool V) { S.StartInRunMode = V; });
}

void TGlobalSettings::SetDecimalSeparator(int Index) {
  // An index outside the three choices changes nothing, so the index and the separators derived
  // from it stay in step.
  if (Index < 0 || Index > 2) return;
  DecimalSeparatorIndex = Index;
  // "System" keeps the separator in force: the system's at start-up, the
  // last choice after another one until the next start.
  DecimalSeparator = Index == 0 ? ProcessDecimalSeparator() : Index == 1 ? '.' : ',';
  SetSettingDecimalSeparator(DecimalSeparator);
  SetProcessDecimalSeparator(DecimalSeparator);
}

void TGlobalSettings::SetLangUserChoice(const std::string& Code) {
  // Only the first two characters count: "de-DE" selects "de". The code for "none chosen" leaves
  // the interface language alone.
  const std::string Lang = Code.substr(0, 2);
  if (Lang == sNoLanguage) return;
  CallIfSet(Hooks.SetLanguage, Lang);
}

std::string TGlobalSettings::GetLanguage() const {
  return Hooks.GetLanguage ? Hooks.GetLanguage() : std::string(sNoLanguage);
}

void TGlobalSettings::HoldProject() const {
  const std::string& File = TFileLoad::LastProjectFile();
  // Both names must pass before either is replaced, so HeldPath and HeldFile always come from the
  // same call and never mix two projects here.
  if (!TFileLoad::KeepsText(TFileLoad::ProjectPath) || !TFileLoad::KeepsText(File)) return;
  HeldPath = TFileLoad::ProjectPath;
  HeldFile = Hooks.MakeRelative ? Hooks.MakeRelative(File) : File;
}

std::string TGlobalSettings::GetProjectPath() const {
  HoldProject();
  return HeldPath;
}

void TGlobalSettings::SetProjectPath(const std::string& Path) {
  // Held even when empty, while an empty path leaves TFileLoad and the dialogs as they are.
  HeldPath = Path;
  if (Path.empty()) return;
  TFileLoad::ProjectPath = Path;
  CallIfSet(Hooks.SetDialogFolder, Path);
}

std::string TGlobalSettings::GetLastProjectFile() const {
  HoldProject();
  return HeldFile;
}

void TGlobalSettings::SetLastProjectFile(const std::string& Path) {
  HeldFile = Path;
  if (Path.empty()) return;
  // HeldFile keeps the text as read; the loader gets the absolute form when the hook is set.
  TFileLoad::ProjectFile = Hooks.MakeAbsolute ? Hooks.MakeAbsolute(Path) : Path;
}

void TGlobalSettings::ApplyOnStart() {
  if (!GlobalSettings) return;
  const auto ClearProject = [] {
    if (TFileLoad::Hooks.ClearProject) TFileLoad::Hooks.ClearProject();
  };
  if (!GlobalSettings->AutoLoadProject) {
    TFileLoad::ProjectFile.clear();
  } else if (!TFileLoad::ProjectFile.empty()) {
    // A copy, put back after ClearProject, so that LoadProject gets the name whatever the hook
    // does to ProjectFile.
    const std::string File = TFileLoad::ProjectFile;
    ClearProject();
    TFileLoad::ProjectFile = File;
    if (!TFileLoad::LoadProject()) {
      TFileLoad::ProjectFile.clear();
      // Stopped for the program's end: the end frees what was read.
      if (TFileLoad::LoadStopped) return;
      ClearProject();
    }
  }
  // Also reached after an ordinary failed load; only a stopped one returns earlier and skips the
  // Run page.
  if (GlobalSettings->StartInRunMode && Hooks.SelectRunPage) Hooks.SelectRunPage();
}

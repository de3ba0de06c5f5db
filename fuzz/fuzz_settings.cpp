// Feeds arbitrary bytes as "lumatra.settings" to the settings reader with the
// program's own settings section and a second section of every entry kind,
// then checks that what was read writes a file that reads back into the
// same file.
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/uConvert.h"
#include "core/uGlobalSettings.h"

namespace {

struct TExtra : TFLObject {
  int Integer = 0;
  double Real = 0;
  bool Flag = false;
  TColor Color = 0;
  int X = 0, Y = 0;
  std::string Text;
  TFLFont Font;
  int Choice = 0;
};

std::unique_ptr<QTemporaryDir> Dir;  // removed again at the end of the run
std::string FileName;
std::string Language;
TExtra* Extra = nullptr;

void Register() {
  using T = TExtra;
  TGlobalSettings::Hooks = TGlobalSettingsHooks();
  TGlobalSettings::Hooks.GetLanguage = [] { return Language; };
  TGlobalSettings::Hooks.SetLanguage = [](const std::string& Code) { Language = Code; };
  TGlobalSettings::Init();
  static TExtra Instance;
  Instance = TExtra();
  Extra = &Instance;
  TSLSet::Create("LXGLOBALEXTRA", Extra);
  TFLEInteger::Create("integer")->Bind<T>(&T::Integer, [](T& O, int V) { O.Integer = V; });
  TFLEReal::Create("real")->Bind<T>(&T::Real, [](T& O, double V) { O.Real = V; });
  TFLEBool::Create<T>("flag", &T::Flag, [](T& O, bool V) { O.Flag = V; });
  TFLEColor::Create("color")->Bind<T>(&T::Color, [](T& O, TColor V) { O.Color = V; });
  TFLEIntXY::Create("position")
      ->Bind<T>(
          &T::X, [](T& O, int V) { O.X = V; }, &T::Y, [](T& O, int V) { O.Y = V; });
  TFLEString::Create("text")->Bind<T>(&T::Text, [](T& O, const std::string& V) { O.Text = V; });
  TFLEFont::Create("font")->Bind<T>(&T::Font, [](T& O, const TFLFont& V) { O.Font = V; });
  TFLEEnum::Create("choice")->Bind<T>(&T::Choice, [](T& O, int V) { O.Choice = V; })->Names = {"one", "Two"};
}

// Everything the settings reach, back to the start.
void Reset() {
  Language = std::string(sNoLanguage);
  TFileLoad::ProjectFile.clear();
  TFileLoad::ProjectPath.clear();
  SetProcessDecimalSeparator(0);
  SetSettingDecimalSeparator(0);
  Register();
}

void WriteFile(const uint8_t* Data, size_t Size) {
  std::FILE* F = std::fopen(FileName.c_str(), "wb");
  if (F == nullptr) std::abort();
  if (Size > 0 && std::fwrite(Data, 1, Size, F) != Size) std::abort();
  std::fclose(F);
}

std::string ReadFile() {
  std::string Bytes;
  std::FILE* F = std::fopen(FileName.c_str(), "rb");
  if (F == nullptr) std::abort();
  char Buffer[4096];
  size_t N;
  while ((N = std::fread(Buffer, 1, sizeof Buffer, F)) > 0) Bytes.append(Buffer, N);
  std::fclose(F);
  return Bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Dir == nullptr) {
    // In memory when the system has it: the reader is the subject, not the disk.
    const QString Shm = QStringLiteral("/dev/shm");
    Dir = QFileInfo(Shm).isWritable() ? std::make_unique<QTemporaryDir>(Shm + QStringLiteral("/lumatra-fuzz-XXXXXX"))
                                      : std::make_unique<QTemporaryDir>();
    if (!Dir->isValid()) std::abort();
    TSettingLoad::ProgramFolder = Dir->path().toStdString();
    FileName = TSettingLoad::ProgramFolder + "/" + std::string(sSettingsFileName);
  }
  Reset();
  WriteFile(Data, Size);
  TSettingLoad::LoadSettings();
  if (!TSettingLoad::SaveSettings()) std::abort();
  const std::string First = ReadFile();

  Reset();
  TSettingLoad::LoadSettings();
  if (!TSettingLoad::SaveSettings()) std::abort();
  if (ReadFile() != First) std::abort();
  return 0;
}

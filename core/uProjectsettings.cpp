#include "core/uProjectsettings.h"

#include <memory>

TProjectGeneralSettings* ProjectGeneralSettings = nullptr;

namespace {

// Owns the object; ProjectGeneralSettings only points to it and must not be deleted.
std::unique_ptr<TProjectGeneralSettings>& Instance() {
  static std::unique_ptr<TProjectGeneralSettings> Owned;
  return Owned;
}

// V is deduced from both arguments, so the default must have exactly the getter's type:
// std::string() works, a plain literal would not compile.
template <class V>
V GetOr(const std::function<V()>& Getter, V Default) {
  return Getter ? Getter() : Default;
}

template <class F, class V>
void SetIf(const F& Setter, const V& Value) {
  if (Setter) Setter(Value);
}

}  // namespace

void TProjectGeneralSettings::Init() {
  // A set registered before refers to the old instance; it asks the global.
  Instance() = std::make_unique<TProjectGeneralSettings>();
  // The new object starts with an empty Access, so owners have to bind their functions after Init,
  // and again after each further call.
  ProjectGeneralSettings = Instance().get();
  RegisterFileSet();
}

void TProjectGeneralSettings::RegisterFileSet() {
  using T = TProjectGeneralSettings;
  // The lambda reads the global whenever it is called and captures no object, so it finds the
  // current instance even after another Init.
  TFLSet::Create(sFLGeneralSection, [] { return static_cast<TFLObject*>(ProjectGeneralSettings); });
  // SetVersion ignores its value, so the version always reads as sProjectVersion, whatever was
  // set.
  TFLEString::Create("version")->Bind<T>(&T::GetVersion, &T::SetVersion);
  TFLEBool::Create<T>("showCompileState", &T::GetShowCompileState, &T::SetShowCompileState);
  TFLEBool::Create<T>("consoleActive", &T::GetConsoleActive, &T::SetConsoleActive);
  TFLEBool::Create<T>("consoleRecActive", &T::GetConsoleRecActive, &T::SetConsoleRecActive);
  TFLEString::Create("consoleRecFile")->Bind<T>(&T::GetConsoleRecFile, &T::SetConsoleRecFile);
  TFLEFont::Create("consoleFont")->Bind<T>(&T::GetConsoleFont, &T::SetConsoleFont);
  TFLEColor::Create("consoleBackColor")->Bind<T>(&T::GetConsoleBackColor, &T::SetConsoleBackColor);
}

bool TProjectGeneralSettings::GetShowCompileState() const { return GetOr(Access.GetShowCompileState, true); }
void TProjectGeneralSettings::SetShowCompileState(bool Value) { SetIf(Access.SetShowCompileState, Value); }
bool TProjectGeneralSettings::GetConsoleActive() const { return GetOr(Access.GetConsoleActive, false); }
void TProjectGeneralSettings::SetConsoleActive(bool Value) { SetIf(Access.SetConsoleActive, Value); }
bool TProjectGeneralSettings::GetConsoleRecActive() const { return GetOr(Access.GetConsoleRecActive, false); }
void TProjectGeneralSettings::SetConsoleRecActive(bool Value) { SetIf(Access.SetConsoleRecActive, Value); }
std::string TProjectGeneralSettings::GetConsoleRecFile() const {
  return GetOr(Access.GetConsoleRecFile, std::string());
}
void TProjectGeneralSettings::SetConsoleRecFile(const std::string& Value) { SetIf(Access.SetConsoleRecFile, Value); }
TFLFont TProjectGeneralSettings::GetConsoleFont() const { return GetOr(Access.GetConsoleFont, TFLFont()); }
void TProjectGeneralSettings::SetConsoleFont(const TFLFont& Value) { SetIf(Access.SetConsoleFont, Value); }
TColor TProjectGeneralSettings::GetConsoleBackColor() const { return GetOr(Access.GetConsoleBackColor, clWhite); }
void TProjectGeneralSettings::SetConsoleBackColor(TColor Value) { SetIf(Access.SetConsoleBackColor, Value); }

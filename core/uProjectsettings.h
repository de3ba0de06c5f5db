#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/uFLFont.h"
#include "core/uFileLoader.h"
#include "core/uTColor.h"

inline constexpr std::string_view sProjectVersion = "V1.8";

// Where the values of the general section live (the element base's
// compile-state option, the console page and its text view). Their owners
// bind these at start-up; the setters also update the owners' controls.
// An unbound getter gives the default, an unbound setter drops the value.
struct TProjectGeneralAccess {
  std::function<bool()> GetShowCompileState;
  std::function<void(bool)> SetShowCompileState;
  std::function<bool()> GetConsoleActive;
  std::function<void(bool)> SetConsoleActive;
  std::function<bool()> GetConsoleRecActive;
  std::function<void(bool)> SetConsoleRecActive;
  std::function<std::string()> GetConsoleRecFile;
  std::function<void(const std::string&)> SetConsoleRecFile;
  std::function<TFLFont()> GetConsoleFont;
  std::function<void(const TFLFont&)> SetConsoleFont;
  std::function<TColor()> GetConsoleBackColor;
  std::function<void(TColor)> SetConsoleBackColor;
};

// The settings a project carries that belong to no sheet, port or
// instrument: the first section of every project file.
class TProjectGeneralSettings : public TFLObject {
 public:
  TProjectGeneralAccess Access;

  // Creates ProjectGeneralSettings (again) and registers its section.
  static void Init();
  static void RegisterFileSet();

  std::string GetVersion() const { return std::string(sProjectVersion); }
  void SetVersion(const std::string&) {}
  bool GetShowCompileState() const;
  void SetShowCompileState(bool Value);
  bool GetConsoleActive() const;
  void SetConsoleActive(bool Value);
  bool GetConsoleRecActive() const;
  void SetConsoleRecActive(bool Value);
  std::string GetConsoleRecFile() const;
  void SetConsoleRecFile(const std::string& Value);
  TFLFont GetConsoleFont() const;
  void SetConsoleFont(const TFLFont& Value);
  TColor GetConsoleBackColor() const;
  void SetConsoleBackColor(TColor Value);
};

extern TProjectGeneralSettings* ProjectGeneralSettings;

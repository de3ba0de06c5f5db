#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class TEmbeddedModalFormItem;

// Texts of the dialog (German defaults).
namespace uglobalsettingsform {
inline constexpr char sgssystem[] = "System";
inline constexpr char sgspunkt[] = "Punkt";
inline constexpr char sgskomma[] = "Komma";
inline constexpr char ssgbearb[] = "Bearbeiten";
inline constexpr char ssgausf[] = "Ausführen";
inline constexpr char label1[] = "Dezimaltrenner";
inline constexpr char label2[] = "Beim Programmstart";
inline constexpr char checkboxloadlastproject[] = "Letztes Projekt laden";
inline constexpr char label3[] = "Modus nach Programmstart";
}  // namespace uglobalsettingsform

// The dialog in which the user edits three of the global settings: the
// decimal separator, reloading the last project and the page after start.
// Shown inside the main window through GlobalSettingsItem.
class TFormGlobalSettings : public QWidget {
  Q_OBJECT
 public:
  enum : int { ModeEdit = 0, ModeRun = 1 };

  explicit TFormGlobalSettings(QWidget* Parent = nullptr);

  QLabel* Label1 = nullptr;
  QComboBox* ComboBoxDecSep = nullptr;
  QLabel* Label2 = nullptr;
  QCheckBox* CheckBoxLoadLastProject = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* ComboBoxModeOnStart = nullptr;

  // Refills both lists in the current language, keeping the choices.
  void LangUpdate();
  // The dialog shows the settings as they are.
  void LoadFromSettings();
  // The settings take what the dialog shows (after OK).
  void ApplyToSettings();
};

extern TFormGlobalSettings* FormGlobalSettings;
extern TEmbeddedModalFormItem* GlobalSettingsItem;

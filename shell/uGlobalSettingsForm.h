#pragma once
#include <QWidget>

#include "core/uResString.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TEmbeddedModalFormItem;

// Texts of the dialog (German defaults).
namespace uglobalsettingsform {
inline TResString sgssystem{"uglobalsettingsform.sgssystem", "System"};
inline TResString sgspunkt{"uglobalsettingsform.sgspunkt", "Punkt"};
inline TResString sgskomma{"uglobalsettingsform.sgskomma", "Komma"};
inline TResString ssgbearb{"uglobalsettingsform.ssgbearb", "Bearbeiten"};
inline TResString ssgausf{"uglobalsettingsform.ssgausf", "Ausführen"};
inline TResString label1{"tformglobalsettings.label1.caption", "Dezimaltrenner"};
inline TResString label2{"tformglobalsettings.label2.caption", "Beim Programmstart"};
inline TResString checkboxloadlastproject{"tformglobalsettings.checkboxloadlastproject.caption",
                                          "Letztes Projekt laden"};
inline TResString label3{"tformglobalsettings.label3.caption", "Modus nach Programmstart"};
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

/*
 * Builds the form for three global settings (decimal separator, loading of the last project, start
 * mode) and carries them between its widgets and GlobalSettings. LoadFromSettings fills the
 * widgets and ApplyToSettings writes them back, so a changed widget alters no setting until the
 * latter runs. LangUpdate refills the combo boxes in the current language.
 */
#include "shell/uGlobalSettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "core/uGlobalSettings.h"
#include "widgets/uLangBind.h"

TFormGlobalSettings* FormGlobalSettings = nullptr;
TEmbeddedModalFormItem* GlobalSettingsItem = nullptr;

namespace {

QLabel* MakeLabel(QWidget* Parent, const char* Name, const TResString& Caption, QPoint Pos) {
  auto* Label = new QLabel(Parent);
  Label->setObjectName(QString::fromLatin1(Name));
  LangBindLabel(Label, Caption);
  Label->move(Pos);
  return Label;
}

// Clearing the box loses its selection, so the index is kept and set again: with item 2 chosen,
// item 2 is chosen again under its new text. An empty box gives -1 and ends with nothing selected.
void Refill(QComboBox* Box, std::initializer_list<const TResString*> Items) {
  const int Index = Box->currentIndex();
  Box->clear();
  for (const TResString* Item : Items) Box->addItem(Item->Q());
  Box->setCurrentIndex(Index);
}

}  // namespace

TFormGlobalSettings::TFormGlobalSettings(QWidget* Parent) : QWidget(Parent) {
  using namespace uglobalsettingsform;
  setObjectName(QStringLiteral("FormGlobalSettings"));
  resize(420, 150);
  Label1 = MakeLabel(this, "Label1", label1, QPoint(16, 20));
  ComboBoxDecSep = new QComboBox(this);
  ComboBoxDecSep->setObjectName(QStringLiteral("ComboBoxDecSep"));
  ComboBoxDecSep->setGeometry(230, 16, 170, 26);
  Label2 = MakeLabel(this, "Label2", label2, QPoint(16, 62));
  CheckBoxLoadLastProject = new QCheckBox(this);
  LangBindText(CheckBoxLoadLastProject, checkboxloadlastproject);
  CheckBoxLoadLastProject->setObjectName(QStringLiteral("CheckBoxLoadLastProject"));
  CheckBoxLoadLastProject->setGeometry(230, 58, 180, 26);
  Label3 = MakeLabel(this, "Label3", label3, QPoint(16, 104));
  ComboBoxModeOnStart = new QComboBox(this);
  ComboBoxModeOnStart->setObjectName(QStringLiteral("ComboBoxModeOnStart"));
  ComboBoxModeOnStart->setGeometry(230, 100, 170, 26);
  LangUpdate();
  // The first fill leaves both boxes without a selection, so the defaults are set after
  // LangUpdate.
  ComboBoxDecSep->setCurrentIndex(0);
  ComboBoxModeOnStart->setCurrentIndex(ModeEdit);
}

void TFormGlobalSettings::LangUpdate() {
  using namespace uglobalsettingsform;
  // The position of an item is the value stored, so the order here must match
  // DecimalSeparatorIndex, and below it ModeEdit and ModeRun.
  Refill(ComboBoxDecSep, {&sgssystem, &sgspunkt, &sgskomma});
  Refill(ComboBoxModeOnStart, {&ssgbearb, &ssgausf});
}

void TFormGlobalSettings::LoadFromSettings() {
  if (!GlobalSettings) return;
  ComboBoxDecSep->setCurrentIndex(GlobalSettings->DecimalSeparatorIndex);
  ComboBoxModeOnStart->setCurrentIndex(GlobalSettings->StartInRunMode ? ModeRun : ModeEdit);
  CheckBoxLoadLastProject->setChecked(GlobalSettings->AutoLoadProject);
}

void TFormGlobalSettings::ApplyToSettings() {
  if (!GlobalSettings) return;
  // The separator goes through a setter, while the other two are plain assignments.
  GlobalSettings->SetDecimalSeparator(ComboBoxDecSep->currentIndex());
  GlobalSettings->StartInRunMode = ComboBoxModeOnStart->currentIndex() == ModeRun;
  GlobalSettings->AutoLoadProject = CheckBoxLoadLastProject->isChecked();
}

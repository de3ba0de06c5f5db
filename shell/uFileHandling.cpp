#include "shell/uFileHandling.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

#include "core/uFileLoader.h"
#include "core/uTerminal.h"
#include "core/uTextScan.h"
#include "editing/uEditMode.h"
#include "editing/uPropertyEditor.h"
#include "ports/uLXPorts.h"
#include "shell/uMainForm.h"
#include "shell/uRunSheet.h"
#include "shell/uSheet.h"
#include "shell/uSheetSelect.h"
#include "shell/uSheetTabs.h"
#include "widgets/uTabBar.h"

TFileHandling* FileHandling = nullptr;

namespace {

// Only '/' separates folders here; a backslash is a character of a name.
bool IsSeparator(char C) { return C == '/'; }

QString Text(const char* S) { return QString::fromUtf8(S); }

bool IsInside(const QWidget* Area, const QWidget* W) { return W && (W == Area || Area->isAncestorOf(W)); }

QString AppTitle;

}  // namespace

TFileHandling::TFileHandling()
    : DialogFolder(QDir::currentPath()),
      OpenTitle(ufilehandling::sfileopen.Q()),
      SaveTitle(ufilehandling::sfilesave.Q()) {}

// ---------------------------------------------------------------- commands

void TFileHandling::New() {
  // Hiding the sheet that has the focus would pass it on to a ribbon button.
  const bool FocusOnSheets = RunSheet && MainForm && IsInside(RunSheet, MainForm->focusWidget());
  if (Terminal) {
    Terminal->Disconnect();
    Terminal->ResetValues();
    Terminal->ClearComments();
  }
  // The selection goes before any instrument is freed.
  TEditPanel::ClearSelection();
  TPropertyEditor::Clear();
  if (ActiveSheet) ActiveSheet->hide();
  TLXPort::FreeAll();
  for (int I = int(SheetList.size()) - 1; I >= 1; --I) TSheet::SheetDelete(nullptr, I);
  if (SheetTabs) SheetTabs->Clear();
  if (!SheetList.empty()) {
    TSheet* First = SheetList.front();
    First->ClearElements();
    ActiveSheet = First;
    First->Background->Clear();
    First->show();
    // The next loaded sheet section fills it instead of adding a sheet.
    FirstSheetFree = true;
  }
  TFileLoad::ProjectFile.clear();
  if (TabBar) TabBar->SelectTab(TSheetSelect::PageEdit);
  SetWindowTitle(false);
  if (FocusOnSheets && ActiveSheet) ActiveSheet->setFocus(Qt::OtherFocusReason);
}

void TFileHandling::Open() {
  QFileDialog Dialog(MainForm, OpenTitle, DialogFolder, ufilehandling::sfilter.Q());
  Dialog.setAcceptMode(QFileDialog::AcceptOpen);
  Dialog.setFileMode(QFileDialog::ExistingFile);
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return;
  // The window paints where the dialog was before the load takes its picture
  // and keeps the event loop waiting.
  if (MainForm) MainForm->repaint();
  OpenFile(Dialog.selectedFiles().front().toStdString());
}

bool TFileHandling::OpenFile(const std::string& FileName) {
  // The file is read completely before the project is emptied: a file that
  // cannot be read leaves the open project as it is.
  if (!TFileLoad::LoadProjectFrom(FileName, ExtractDir(FileName))) {
    // Stopped because the program ends: nothing to tell.
    if (!TFileLoad::LoadStopped) ShowFileError(ufilehandling::sfilemsgopenerror);
    return false;
  }
  if (TabBar) TabBar->SelectTab(TSheetSelect::PageEdit);
  TSheet::SelectTab(0);
  SetWindowTitle(true);
  TSheet::EditPanelToFront();
  return true;
}

void TFileHandling::SaveAs() {
  QFileDialog Dialog(MainForm, SaveTitle, DialogFolder, ufilehandling::sfilter.Q());
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  Dialog.setFileMode(QFileDialog::AnyFile);
  Dialog.setDefaultSuffix(Text(ufilehandling::sextension));
  Dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty()) {
    SaveAsFile(Dialog.selectedFiles().front().toStdString());
    return;
  }
  ClosePropertyEditor();
}

bool TFileHandling::SaveAsFile(const std::string& FileName) {
  TFileLoad::ProjectFile = FileName;
  TFileLoad::ProjectPath = ExtractDir(FileName);
  const bool OK = TFileLoad::SaveProject();
  SetWindowTitle(true);
  if (!OK) ShowFileError(ufilehandling::sfilemsgsaveerror);
  ClosePropertyEditor();
  return OK;
}

void TFileHandling::Save() {
  if (TFileLoad::ProjectFile.empty()) {
    SaveAs();
    return;
  }
  if (!TFileLoad::SaveProject()) ShowFileError(ufilehandling::sfilemsgsaveerror);
  ClosePropertyEditor();
}

void TFileHandling::LangUpdate() {
  OpenTitle = ufilehandling::sfileopen.Q();
  SaveTitle = ufilehandling::sfilesave.Q();
  SetWindowTitle(!TFileLoad::ProjectFile.empty());
}

void TFileHandling::ShowFileError(const TResString& Message) {
  QMessageBox::information(MainForm, ApplicationTitle(), Message.Q());
}

void TFileHandling::ClosePropertyEditor() { TPropertyEditor::Clear(); }

// ---------------------------------------------------------------- title

QString TFileHandling::WindowTitle(bool WithFile) {
  const QString App = Text(sAppTitle);
  if (!WithFile) return App;
  const std::string& File = TFileLoad::ProjectFile;
  const std::string Dir = ExtractDir(File);
  const QString Name = QString::fromStdString(CutText(StripExtension(File.substr(Dir.size())), MaxTitleName));
  return Name + QStringLiteral(" - ") + App;
}

QString TFileHandling::ApplicationTitle() { return AppTitle.isEmpty() ? Text(sAppTitle) : AppTitle; }

void TFileHandling::SetWindowTitle(bool WithFile) {
  AppTitle = WindowTitle(WithFile);
  // Qt adds a set display name to every window title that does not end with
  // it, the file dialogs' "Öffnen" too. An empty one adds nothing.
  QGuiApplication::setApplicationDisplayName(QString());
  if (MainForm) MainForm->setWindowTitle(AppTitle);
}

// ---------------------------------------------------------------- paths

std::string TFileHandling::ExtractDir(const std::string& Path) {
  for (size_t I = Path.size(); I > 0; --I)
    if (IsSeparator(Path[I - 1])) return Path.substr(0, I);
  return std::string();
}

std::string TFileHandling::MakeRelative(const std::string& Path) {
  const std::string Dir = ExtractDir(Path);
  if (!Dir.empty() && Dir == TFileLoad::ProjectPath) return Path.substr(Dir.size());
  return Path;
}

std::string TFileHandling::MakeAbsolute(const std::string& Path) {
  if (Path.empty()) return Path;
  if (ExtractDir(Path).empty()) return TFileLoad::ProjectPath + Path;
  return Path;
}

std::string TFileHandling::StripExtension(const std::string& Name) {
  const size_t Dot = Name.rfind('.');
  return Dot == std::string::npos ? Name : Name.substr(0, Dot);
}

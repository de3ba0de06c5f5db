#include "shell/uCmdArgs.h"

#include <QMessageBox>
#include <string>

#include "core/uCloseRequest.h"
#include "core/uFileAccess.h"
#include "core/uFileLoader.h"
#include "core/uTerminal.h"
#include "shell/uFileHandling.h"
#include "shell/uLanguage.h"
#include "shell/uWindowMode.h"
#include "shell/uMainForm.h"
#include "shell/uSheet.h"
#include "shell/uSheetSelect.h"
#include "widgets/uTabBar.h"

namespace {

bool EndsWith(std::string_view S, std::string_view End) {
  return S.size() >= End.size() && S.substr(S.size() - End.size()) == End;
}

void SelectPage(int Page) {
  if (TabBar) TabBar->SelectTab(Page);
}

}  // namespace

bool TCmdArgs::HasOption(std::string_view Option) {
  for (const std::string& Arg : Args) {
    if (Arg.size() < Option.size()) continue;
    bool Match = true;
    for (size_t I = 0; I < Option.size() && Match; ++I) {
      char C = Arg[I];
      if (C >= 'A' && C <= 'Z') C = char(C - 'A' + 'a');
      Match = C == Option[I];
    }
    if (Match) return true;
  }
  return false;
}

Qt::WindowStates TCmdArgs::WindowState() {
  Qt::WindowStates State = Qt::WindowNoState;
  if (HasOption("-windowmaximized")) State |= Qt::WindowMaximized;
  if (HasOption("-windowminimized")) State |= Qt::WindowMinimized;
  return State;
}

void TCmdArgs::ProjectNames(const std::string& Arg, int Fd, std::string& File, std::string& Folder) {
  // The settings file remembers the folder, and a later start from
  // elsewhere must find it: the name does not depend on the working folder
  // or on a folder that can go away.
  File = TFileAccess::OpenedName(Fd, Arg);
  if (File.empty()) File = TFileAccess::Absolute(Arg);
  if (File.empty()) File = Arg;
  Folder = TFileHandling::ExtractDir(File);
}

void TCmdArgs::Proceed() {
  // The program is to end (a reload at start was stopped for it).
  if (Args.empty() || TCloseRequest::Asked()) return;
  // Each present option switches in this order, so the last wins.
  for (const char* Code : {"de", "en", "zh"})
    if (Language && HasOption(std::string("-lang=") + Code)) Language->SetLanguage(Code);
  if (WindowMode) {
    if (HasOption("-windowmaximized")) WindowMode->Maximize();
    if (HasOption("-windowminimized")) WindowMode->Minimize();
    if (HasOption("-fullscreen")) WindowMode->FullScreen();
    // Full screen, once entered, is not left for full window.
    if (HasOption("-fullwindow")) WindowMode->FullWindow();
  }
  const std::string& First = Args.front();
  // An empty first argument counts as no project and no option.
  if (!First.empty() && First.front() == '-') return;
  if (EndsWith(First, ".visu")) {
    // Whether the name opens, and which file, is the system's answer for
    // the name as typed (a relative one against the working folder as the
    // system holds it); the load reads that very file.
    const int Fd = TFileAccess::OpenRegular(First, TFileAccess::MaxProjectBytes);
    std::string File, Folder;
    ProjectNames(First, Fd, File, Folder);
    // A project that cannot be read leaves the one open as it was.
    if (TFileLoad::LoadProjectFrom(Fd, File, Folder)) {
      SelectPage(TSheetSelect::PageEdit);
      TSheet::SelectTab(0);
      TFileHandling::SetWindowTitle(true);
      TSheet::EditPanelToFront();
    } else if (!TFileLoad::LoadStopped) {
      QMessageBox::information(MainForm, TFileHandling::ApplicationTitle(),
                               sCmdOpenError.Q() + QLatin1Char('"') + QString::fromStdString(File) + QLatin1Char('"'));
    }
    // Asked to end during the load or while the message waited: nothing
    // after it starts.
    if (TCloseRequest::Asked()) return;
  }
  if (HasOption("-windowminimized")) {
    SelectPage(TSheetSelect::PageRun);
    // A tray icon of the project switched tray mode on: start in the tray.
    // Hidden straight from the icon: un-minimising first would have the
    // window manager map the window again for a moment. The icon's click
    // shows it restored.
    if (WindowMode && WindowMode->TrayMode && MainForm) WindowMode->HideToTray();
  }
  if (HasOption("-runmode")) SelectPage(TSheetSelect::PageRun);
  if (HasOption("-connect")) {
    SelectPage(TSheetSelect::PageRun);
    if (Terminal) Terminal->Connect();
  }
}

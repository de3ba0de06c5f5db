#include "shell/uCmdArgs.h"

#include <QDir>
#include <QMessageBox>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/uCloseRequest.h"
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

// Appends the parts of Path between its slashes to Ahead, last part first.
void PushParts(std::vector<std::string>& Ahead, std::string_view Path) {
  const std::size_t Before = Ahead.size();
  while (!Path.empty()) {
    const std::size_t Slash = std::min(Path.find('/'), Path.size());
    if (Slash > 0) Ahead.emplace_back(Path.substr(0, Slash));
    Path.remove_prefix(std::min(Slash + 1, Path.size()));
  }
  std::reverse(Ahead.begin() + std::ptrdiff_t(Before), Ahead.end());
}

// Whether the system goes up at every ".." of the absolute Folder: each
// one must follow a folder it finds. Otherwise it refuses every name in
// Folder (a missing part, a file, a link loop before the "..").
bool UpResolves(const std::string& Folder) {
  const std::size_t Up = Folder.rfind("/..");
  if (Up == std::string::npos) return true;
  const std::size_t End = Up + 3;
  if (End < Folder.size() && Folder[End] != '/') return UpResolves(Folder.substr(0, Up));  // "/..x" is a name
  char* Found = ::realpath(Folder.substr(0, End).c_str(), nullptr);
  std::free(Found);
  return Found != nullptr;
}

// An absolute folder without "." and ".." parts, ending in "/", that names
// the folder the system finds under Folder. The system goes up from where
// a link leads, not from the folder holding the link, so a link followed by
// ".." gives way to its target; other links stay as the user wrote them.
// Only for a folder whose ".." parts the system resolves (UpResolves).
std::string CleanFolder(std::string_view Folder) {
  constexpr int MaxLinks = 40;  // as many as the system follows in one name
  std::vector<std::string> Kept;
  std::vector<std::string> Ahead;  // the next part last
  PushParts(Ahead, Folder);
  const auto Joined = [&Kept] {
    std::string Path;
    for (const std::string& Part : Kept) Path.append("/").append(Part);
    return Path;
  };
  int Links = 0;
  while (!Ahead.empty()) {
    std::string Part = std::move(Ahead.back());
    Ahead.pop_back();
    if (Part == ".") continue;
    if (Part != "..") {
      Kept.push_back(std::move(Part));
      continue;
    }
    if (Kept.empty()) continue;  // the root is its own parent
    std::error_code Error;
    const std::string Target = Links < MaxLinks ? std::filesystem::read_symlink(Joined(), Error).native() : "";
    Kept.pop_back();
    if (Error || Target.empty()) continue;
    ++Links;
    if (Target.front() == '/') Kept.clear();
    Ahead.emplace_back("..");
    PushParts(Ahead, Target);
  }
  return Joined() + "/";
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

void TCmdArgs::ProjectNames(const std::string& Arg, std::string& File, std::string& Folder) {
  // The settings file remembers the folder, and a later start from
  // elsewhere must find it: a relative name is taken against the working
  // folder, and no part of it may depend on a folder that can go away.
  const std::string Full = !Arg.empty() && Arg.front() == '/' ? Arg : QDir::currentPath().toStdString() + "/" + Arg;
  const std::size_t Slash = Full.rfind('/');
  const std::string Dir = Full.substr(0, Slash);
  // A name the system refuses stays as it was typed, so that opening it
  // fails as the system's open() does instead of finding another file.
  File = UpResolves(Dir) ? CleanFolder(Dir) + Full.substr(Slash + 1) : Full;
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
    std::string File, Folder;
    ProjectNames(First, File, Folder);
    // A project that cannot be read leaves the one open as it was.
    if (TFileLoad::LoadProjectFrom(File, Folder)) {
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

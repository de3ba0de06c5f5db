#pragma once
#include <QString>
#include <string>

#include "core/uResString.h"

// The program's name: the window title without a project.
inline constexpr char sAppTitle[] = "Lumatra";

// Resource strings of the project commands (German defaults).
namespace ufilehandling {
inline TResString sfileopen{"ufilehandling.sfileopen", "Öffnen"};
inline TResString sfilesave{"ufilehandling.sfilesave", "Speichern unter"};
inline TResString sfilemsgopenerror{"ufilehandling.sfilemsgopenerror", "Fehler beim Öffnen der Datei."};
inline TResString sfilemsgsaveerror{"ufilehandling.sfilemsgsaveerror",
                                    "Fehler beim Speichern: Datei kann nicht geöffnet werden."};
inline TResString sfilter{"ufilehandling.sfilter", "Lumatra Projekt (*.visu)"};
inline constexpr char sextension[] = "visu";
}  // namespace ufilehandling

// The four project commands (New, Open, Save, Save as), the window title and
// the path helpers with which every file name a project keeps is stored
// relative to the project's folder when it lies there. The project file is
// read and written by TFileLoad; its ProjectFile and ProjectPath are the
// current project. GUI thread only.
class TFileHandling {
 public:
  // Longest project name shown in the title.
  static constexpr int MaxTitleName = 32;

  // The dialogs start in the process's working folder.
  TFileHandling();

  // Where the open and save dialogs start.
  QString DialogFolder;
  QString OpenTitle;
  QString SaveTitle;

  // A new, empty project on the Edit page, disconnected.
  void New();
  // Asks for a project file and opens it; a cancelled dialog changes nothing.
  void Open();
  // Saves to the current file, or asks for one when there is none.
  void Save();
  // Asks for a file and saves to it.
  void SaveAs();
  // Open and Save as once the file is chosen. A file that cannot be read
  // leaves the open project as it was and says so; false then.
  bool OpenFile(const std::string& FileName);
  bool SaveAsFile(const std::string& FileName);
  // After a language change: dialog titles and the window title anew.
  void LangUpdate();

  // The application's and the main window's title, with the project's name
  // (cut to MaxTitleName characters) or without.
  static void SetWindowTitle(bool WithFile);
  static QString WindowTitle(bool WithFile);
  // The application's title as SetWindowTitle set it: the caption of the
  // simple message boxes.
  static QString ApplicationTitle();
  // A path in the project's folder as its bare name; any other unchanged.
  static std::string MakeRelative(const std::string& Path);
  // A bare name (no folder part) in the project's folder; empty stays
  // empty, any other path unchanged.
  static std::string MakeAbsolute(const std::string& Path);
  // The folder part including the last separator ("/" or "\"); empty when
  // the path has no separator.
  static std::string ExtractDir(const std::string& Path);
  // Everything before the last "."; the name unchanged when it has none.
  static std::string StripExtension(const std::string& Name);

 private:
  // The simple message box, for file errors only.
  static void ShowFileError(const TResString& Text);
  static void ClosePropertyEditor();
};

// The one instance, made by the start-up.
extern TFileHandling* FileHandling;

#pragma once
#include <qnamespace.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/uResString.h"

// The command line, applied once at the first idle moment after the
// settings file and the last project were handled, so it wins over them.
// A first argument ending in ".visu" is opened as the project; "-runmode"
// then enters the Run page and "-connect" enters it and connects. Nothing
// of that happens when the first argument is an option.
class TCmdArgs {
 public:
  // The arguments after the program's name; the entry fills them.
  static inline std::vector<std::string> Args;

  static void Proceed();
  // Some argument begins with Option, its letters A to Z compared as lower
  // case (options are written in lower case).
  static bool HasOption(std::string_view Option);
  // The window state the window options ask for: the entry shows the window
  // in it, so a window started minimised never shows up normal first.
  static Qt::WindowStates WindowState();
  // The project file and folder for a first argument that the system
  // opened as Fd: the opened file's own name, absolute and without "." or
  // ".." parts. For a name it refused (Fd -1), or a file it gives no name
  // for, the argument as typed, a relative one after the working folder's
  // name where the system gives that.
  static void ProjectNames(const std::string& Arg, int Fd, std::string& File, std::string& Folder);
};

// The message for a project on the command line that cannot be opened; the
// file name in double quotes follows.
inline TResString sCmdOpenError{"ucmdargs.scmdopenerror", "Fehler beim Öffnen der Datei "};

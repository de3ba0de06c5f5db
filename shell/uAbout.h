#pragma once
#include <QWidget>

#include "core/uResString.h"

class QLabel;
class QPlainTextEdit;
class TEmbeddedModalFormItem;
class TRunningCheetah;

// Texts of the about box (German defaults).
namespace uabout {
inline TResString saboutlumatra{"uabout.saboutlumatra", "Über Lumatra"};
inline TResString saboutversion{"uabout.saboutversion", "Version: "};
inline TResString saboutdate{"uabout.saboutdate", "Datum: "};
inline TResString sproduct1{"uabout.sproduct1", "Beobachten und Bedienen von Geräten über ein Kanalprotokoll"};
inline TResString sproduct2{"uabout.sproduct2", "Schnittstellen: serielle Leitung, TCP, UDP und HTTP"};
inline TResString slibs{"uabout.slibs",
                        "Lumatra verwendet diese Bibliotheken:\n"
                        "Qt 6 (Core, Gui, Widgets) – GNU LGPL Version 3\n"
                        "libcurl – curl-Lizenz (MIT-ähnlich)\n"
                        "GNU C-Bibliothek (glibc) – GNU LGPL Version 2.1\n"
                        "GCC-Laufzeitbibliotheken (libstdc++, libgcc) – GNU GPL Version 3 mit GCC-Laufzeitausnahme"};
inline TResString slibsdoc{"uabout.slibsdoc",
                           "Die Lizenztexte liegen unter /usr/share/doc/<Paket>/copyright, zum Beispiel "
                           "/usr/share/doc/libqt6core6/copyright, /usr/share/doc/libcurl4/copyright, "
                           "/usr/share/doc/libc6/copyright und /usr/share/doc/libstdc++6/copyright."};
inline TResString snowarranty{
    "uabout.snowarranty",
    "Lumatra wird ohne jede Gewährleistung bereitgestellt, weder ausdrücklich noch stillschweigend, "
    "auch nicht für die Marktreife oder die Eignung für einen bestimmten Zweck. Die Nutzung erfolgt "
    "auf eigene Gefahr; soweit das Gesetz es zulässt, wird für Schäden aus der Nutzung nicht gehaftet."};
inline TResString sdevices{"uabout.sdevices",
                           "Lumatra sendet Befehle an angeschlossene Geräte. Prüfen Sie Projekte, Formeln und "
                           "Schnittstellen, bevor Sie sich mit Anlagen verbinden, deren Verhalten Menschen oder Sachen "
                           "gefährden kann."};
inline TResString caption{"tformabout.caption", "Über Lumatra"};
inline TResString label1{"tformabout.label1.caption", "Lumatra"};
}  // namespace uabout

// The about box: product name, version and build date, the libraries the
// program uses with their licences, and the program's notices, with the
// running animal in the top right corner. Shown inside the main window
// through AboutItem.
class TFormAbout : public QWidget {
  Q_OBJECT
 public:
  static constexpr char ProgramDate[] = "15.12.2021";
  // Pixel size of MemoLibs: readable on every screen, whatever its
  // resolution (a small point size is a few pixels on a low-resolution one).
  static constexpr int LibsPixelSize = 12;

  explicit TFormAbout(QWidget* Parent = nullptr);

  QLabel* Label1 = nullptr;
  QPlainTextEdit* MemoVersion = nullptr;
  QPlainTextEdit* MemoLibs = nullptr;
  QPlainTextEdit* MemoLizenz = nullptr;
  TRunningCheetah* RunningCheetah1 = nullptr;

  // The three memos anew, in the current language.
  void FillTexts();
  // What the first line of MemoVersion names: the toolkit the program runs
  // on, read at run time.
  static QString VersionLine();
};

extern TFormAbout* FormAbout;
extern TEmbeddedModalFormItem* AboutItem;

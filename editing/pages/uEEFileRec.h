/*
 * Declares the file recorder's captions and its page, with access to the column entries as a
 * group. Umlauts are written directly in the literals here, so the file has to stay in UTF-8.
 */
#pragma once
#include "core/uResString.h"
#include "editing/uEEPage.h"

namespace ulxfilerec {
inline const TResString srectitel{"ulxfilerec.srectitel", "Dateirekorder"};
inline const TResString srecchqty{"ulxfilerec.srecchqty", "Anzahl Kanäle"};
// FileRecRows adds the tail " %1" for the column number, giving "Eingang Spalte 2"; the caption
// itself therefore ends without a space.
inline const TResString srecinputs{"ulxfilerec.srecinputs", "Eingang Spalte"};
inline const TResString srecfilename{"ulxfilerec.srecfilename", "Dateiname"};
inline const TResString srecnummerier{"ulxfilerec.srecnummerier", "Nummerierung"};
// Box text of both the numbering and the timestamp row, so a change shows in two places.
inline const TResString srecaufzeich{"ulxfilerec.srecaufzeich", "Aufzeichnen"};
inline const TResString sreczeitstemp{"ulxfilerec.sreczeitstemp", "Zeitstempel"};
inline const TResString srectimemode{"ulxfilerec.srectimemode", "Zeitformat"};
// These three captions are reached through the array in the source file, which fixes their order;
// their order here has no effect.
inline const TResString srectimerelative{"ulxfilerec.srectimerelative", "Sekunden, relativ"};
inline const TResString srectimedatetime{"ulxfilerec.srectimedatetime", "Datum und Uhrzeit"};
inline const TResString srectimetime{"ulxfilerec.srectimetime", "Uhrzeit"};
inline const TResString srecfileaccess{"ulxfilerec.srecfileaccess", "Dateizugriff"};
inline const TResString srecbuffered{"ulxfilerec.srecbuffered", "gepuffert"};
inline const TResString srecfiletype{"ulxfilerec.srecfiletype", "Dateiformat"};
inline const TResString sreccsv{"ulxfilerec.sreccsv", "csv-kompatibel"};
inline const TResString sreconrun{"ulxfilerec.sreconrun", "Beim Ausführen"};
inline const TResString srechide{"ulxfilerec.srechide", "ausblenden"};
// Quotes the option "csv-kompatibel" by its caption, so the two wordings belong together. The text
// also tells users when data is lost or kept: opening the project or resetting the values
// overwrites the file, while connecting again appends to it.
inline const TResString srecdescr{
    "ulxfilerec.srecdescr",
    "Schreibt eingehende Werte in Datei. Es werden sowohl numerische Werte (F) als auch Zeichenketten (S) "
    "verarbeitet. Optional können die Werte durchnummeriert werden und/oder mit einem Zeitstempel (in Sekunden) "
    "versehen werden. Nach dem Öffnen des Projekts und nach \"Werte zurücksetzen\" wird die Datei überschrieben. "
    "Ansonsten werden bei mehrmaligem Verbinden die Werte jeweils angehängt.\r"
    "Gepufferter Dateizugriff ermöglicht höhere Datenraten, die Daten werden aber häufig erst beim Trennen der "
    "Verbindung vollständig geschrieben.\r"
    "Die Option \"csv-kompatibel\" ermöglicht eine Spaltentrennung beim Öffnen der Datei mit Tabellenkalkulationen."};
}  // namespace ulxfilerec

// The file recorder's page: columns 2..10 show up to the channel count.
class TEEFileRec final : public TEEPage {
 public:
  // IdColumns stands for a whole family of up to nine entries, columns 2 to 10, which is why
  // ColumnEntries returns a vector. The other ids mark one row each. The count rule on the
  // IdChannelQty row refers to IdColumns, so the two rows depend on each other.
  enum : int { IdChannelQty = 1, IdColumns = 2, IdFile = 3, IdTimeMode = 4 };
  TEEFileRec();
  // The column entries of columns 2..10.
  const std::vector<TEEEintrag*>& ColumnEntries() const { return Kept(IdColumns); }
  // The time-format captions in the current language.
  static QStringList TimeModeNames();
};

TEEFileRec& EEFileRec();
void RegisterFileRecPage();

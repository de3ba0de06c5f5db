/*
 * Holds the German captions and help texts for the time chart and the XY chart, as constants that
 * other code passes on by address. Every entry pairs a key, built from its namespace and its own
 * name, with the text. The two namespaces stay separate even where captions agree, so
 * "Nachkommastellen" exists under ulxtimechart.smchdecimal and again under
 * ulxxychart.sxychdecimal, and either can change alone. Being inline, a constant is one object
 * with one address in the whole program, so rows and caption tables may keep pointers to it.
 */
#pragma once
#include "core/uResString.h"
#include "editing/pages/uEEPageTexts.h"

// Captions and help texts of the chart and analog display pages.

namespace ulxtimechart {
inline const TResString smchtitel{"ulxtimechart.smchtitel", "Zeitdiagramm"};
// Umlauts in these texts are written as UTF-8 bytes in hex escapes, such as \xC3\xA4 for the a
// umlaut, so the source encoding does not affect them.
inline const TResString smchanzkurven{"ulxtimechart.smchanzkurven", "Anzahl Kurven"};
inline const TResString smchin{"ulxtimechart.smchin", "Eingang Kurve"};
inline const TResString smchperiode{"ulxtimechart.smchperiode", "Abtastperiode/Sek"};
inline const TResString smchscalex{"ulxtimechart.smchscalex", "Zeitskala X"};
inline const TResString smchscaley{"ulxtimechart.smchscaley", "Werteskala Y"};
inline const TResString smchspacing{"ulxtimechart.smchspacing", "Skalenteilung"};
inline const TResString smchzeitx{"ulxtimechart.smchzeitx", "Zeit X"};
inline const TResString smchvaly{"ulxtimechart.smchvaly", "Wert Y"};
inline const TResString smchtimedate{"ulxtimechart.smchtimedate", "Uhrzeit und Datum"};
inline const TResString smchachseinst{"ulxtimechart.smchachseinst", "Achseneinstellungen"};
inline const TResString smchcurvebackcol{"ulxtimechart.smchcurvebackcol", "Kurvenhintergrund"};
// A hex escape swallows every hex digit after it, so a literal is closed and reopened where the
// next letter is a to f: "\xC3\xBC" "ber" keeps the b out of the escape. In "m\xC3\xB6glich" the g
// ends it by itself. The limit of 6 Y axes is plain text here, while AxisSettingsRows takes its
// count from MaxAxes, so both must change together.
inline const TResString smchdescr{
    "ulxtimechart.smchdescr",
    "Zeichnet Zahlenwerte (\"F\") auf, die sich aus der in Eingang definierten "
    "Berechnungsvorschrift bestimmen. Die Aufzeichnung erfolgt in Intervallen "
    "definiert in \"Abtastperiode\" (in Sekunden) aus dem internen Speicher, es ist "
    "keine Aktualisierung \xC3\xBC"
    "ber den Eingang in gleichem Ma\xC3\x9F"
    "e erforderlich. Es sind "
    "bis zu 10 Kurven mit mit bis zu 6 Y-Achsen m\xC3\xB6glich.\r\nBsp: Eingang \"#5\" f\xC3\xBChrt "
    "mit Befehl \"#5F12,3;\" zur Aufzeichnung von \"12,3\""};
// Ends without a space: CurveRows puts Tail(" ") between a curve title and its number, and a space
// here would double it.
inline const TResString smchkurveneinst{"ulxtimechart.smchkurveneinst", "Einstellungen Kurve"};
inline const TResString smchkuvenfarbe{"ulxtimechart.smchkuvenfarbe", "Kurvenfabe"};
inline const TResString smchkurvenstaerke{"ulxtimechart.smchkurvenstaerke", "Linienst\xC3\xA4rke"};
inline const TResString smchyachse{"ulxtimechart.smchyachse", "Y-Achse"};
inline const TResString smchtachseinst{"ulxtimechart.smchtachseinst", "Einstellungen Zeitachse"};
inline const TResString smchanzyachsen{"ulxtimechart.smchanzyachsen", "Anzahl Y-Achsen"};
// The trailing space is part of the caption, so a number appended directly still stands apart, as
// in "Einstellungen Y-Achse 2". A joint that starts with a space would give two.
inline const TResString smchyachseinst{"ulxtimechart.smchyachseinst", "Einstellungen Y-Achse "};
inline const TResString smchachtitel{"ulxtimechart.smchachtitel", "Achsentitel"};
inline const TResString smchdecimal{"ulxtimechart.smchdecimal", "Nachkommastellen"};
inline const TResString smchfixeddecim{"ulxtimechart.smchfixeddecim", "Feste Kommastellen"};
inline const TResString smchachsfarbe{"ulxtimechart.smchachsfarbe", "Achsfarbe"};
inline const TResString smchskalenfont{"ulxtimechart.smchskalenfont", "Skalenbeschriftung"};
inline const TResString smchtitelfont{"ulxtimechart.smchtitelfont", "Titelschriftart"};
// Row caption and box text are separate entries: a Check row takes one for its left side and one
// beside the box, here "Anordnung" and "linksseitig".
inline const TResString smchanordnung{"ulxtimechart.smchanordnung", "Anordnung"};
inline const TResString smchlinks{"ulxtimechart.smchlinks", "linksseitig"};
// The commands quoted here are what a user types at the remote end, so they must match the
// instrument's own command names and stay untranslated. The order matters too: the number goes
// first and the command that uses it second, as in #7F200; and then #7SXMax; for a maximum of 200.
inline const TResString smchsteuerkanaldescr{
    "ulxtimechart.smchsteuerkanaldescr",
    "\xC3\x9C"
    "ber den Steuerkanal kann das Diagramm von der Gegenstelle aus zur\xC3\xBC"
    "ckgesetzt "
    "werden.\r\nDer Befehl 'clear' l\xC3\xB6scht alle Kurven, beh\xC3\xA4lt jedoch die Zeit seit "
    "Aufzeichnungsbeginn. Der Befehl 'Reset' l\xC3\xB6scht die Kurven und setzt die Zeit "
    "auf null zur\xC3\xBC"
    "ck.\r\nBsp.: Befehl #7SReset; mit Eingang #7\r\n\r\nDie Diagrammgrenzen "
    "k\xC3\xB6nnen mit den Befehlen 'XMin','XMax', 'YMin' und 'YMax' eingestellt werden, "
    "die Skalenteilung mit 'XSpacing' und 'YSpacing'. Die gew\xC3\xBCnschten Werte m\xC3\xBCssen "
    "als Zahl (F) an den gleichen Eingang geschickt werden bevor der Befehl selbst "
    "abgesetzt wird. \r\nDie Sequenz #7F200; #7SXMax; mit Eingang #7 setzt die "
    "Zeitachse auf den Max-Wert 200."};
}  // namespace ulxtimechart

namespace ulxxychart {
// The XY chart's set repeats most time chart captions under its own keys; the axis wording
// differs, for instance "X-Achse" here against "Zeitskala X" there.
inline const TResString sxychtitel{"ulxxychart.sxychtitel", "XY-Diagramm"};
inline const TResString sxychanzkurven{"ulxxychart.sxychanzkurven", "Anzahl Kurven"};
inline const TResString sxychscalex{"ulxxychart.sxychscalex", "X-Achse"};
inline const TResString sxychscaley{"ulxxychart.sxychscaley", "Y-Achse"};
inline const TResString sxychspacing{"ulxxychart.sxychspacing", "Skalenteilung"};
inline const TResString sxychzeitx{"ulxxychart.sxychzeitx", "X"};
inline const TResString sxychvaly{"ulxxychart.sxychvaly", "Y"};
inline const TResString sxychkurvenlinie{"ulxxychart.sxychkurvenlinie", "Kurvenlinie"};
inline const TResString sxychachseinst{"ulxxychart.sxychachseinst", "Achseneinstellungen"};
inline const TResString sxychsteuerkanal{"ulxxychart.sxychsteuerkanal", "Steuerkanal"};
inline const TResString sxychcurvebackcol{"ulxxychart.sxychcurvebackcol", "Kurvenhintergrund"};
// The text tells the user that input X triggers a point and the Y inputs are passive. To plot (2,
// 5), the 5 must be sent to Y before the 2 goes to X; in the reverse order the point would take
// the previous Y value.
inline const TResString sxychdescr{
    "ulxxychart.sxychdescr",
    "XY-Diagramm zur Anzeige von Punkten.\r\nDie Koordinaten ergeben sich aus den "
    "Eing\xC3\xA4ngen X und Y. Ein Punkt wird immer dann eingetragen, wenn im Eingang X ein "
    "neuer Wert eingeht. Alle Y-Kan\xC3\xA4le sind passiv. D.h. es muss zuerst der Y-Wert "
    "gesendet werden (die Y-Werte) und anschlie\xC3\x9F"
    "end der X-Wert. \xC3\x9C"
    "ber den Steuerkanal "
    "kann die Anzeige gel\xC3\xB6scht werden."};
inline const TResString sxychkurveneinst{"ulxxychart.sxychkurveneinst", "Einstellungen Kurve"};
inline const TResString sxychkuvenfarbe{"ulxxychart.sxychkuvenfarbe", "Kurvenfabe"};
inline const TResString sxychkurvenstaerke{"ulxxychart.sxychkurvenstaerke", "Linienst\xC3\xA4rke"};
inline const TResString sxychyachse{"ulxxychart.sxychyachse", "Y-Achse"};
// Help for a curve sub-page. CurveRows adds its description row when TTexts::CurveDescr is set and
// takes the height from CurveDescrHeight, so a longer text may need a larger number there.
inline const TResString sxychcurvesettingdescr{
    "ulxxychart.sxychcurvesettingdescr",
    "Im Feld Werteachse erfolgt die Zuordnung zu den Y-Achsen. Es k\xC3\xB6nnen bis zu 6 "
    "Y-Achsen im Untermen\xC3\xBC Achseneinstellungen angelegt werden."};
inline const TResString sxychxachseinst{"ulxxychart.sxychxachseinst", "Einstellungen X-Achse"};
inline const TResString sxychanzyachsen{"ulxxychart.sxychanzyachsen", "Anzahl Y-Achsen"};
// Carries its own trailing space, like the time chart's caption, so the joint passed with it must
// not add another.
inline const TResString sxychyachseinst{"ulxxychart.sxychyachseinst", "Einstellungen Y-Achse "};
inline const TResString sxychachtitel{"ulxxychart.sxychachtitel", "Achsentitel"};
inline const TResString sxychanordnung{"ulxxychart.sxychanordnung", "Anordnung"};
inline const TResString sxychlinks{"ulxxychart.sxychlinks", "linksseitig"};
inline const TResString sxychdecimal{"ulxxychart.sxychdecimal", "Nachkommastellen"};
inline const TResString sxychfixeddecim{"ulxxychart.sxychfixeddecim", "Feste Kommastellen"};
inline const TResString sxychachsfarbe{"ulxxychart.sxychachsfarbe", "Achsfarbe"};
inline const TResString sxychskalenfont{"ulxxychart.sxychskalenfont", "Skalenbeschriftung"};
inline const TResString sxychtitelfont{"ulxxychart.sxychtitelfont", "Titelschriftart"};
// Not interchangeable with the time chart's help: here 'Clear' and 'Reset' act alike, whereas
// there 'clear' keeps the elapsed time and 'Reset' sets it to zero. The closing example likewise
// names the X axis instead of the time axis.
inline const TResString sxychsteuerkanaldescr{
    "ulxxychart.sxychsteuerkanaldescr",
    "\xC3\x9C"
    "ber den Steuerkanal kann das Diagramm von der Gegenstelle aus zur\xC3\xBC"
    "ckgesetzt "
    "werden.\r\nDie Befehle 'Clear' und 'Reset' l\xC3\xB6schen alle Werte im Diagramm. Beide "
    "Befehle verhalten sich gleich.\r\nBsp.: Befehl #7SReset; mit Eingang #7\r\n\r\nDie "
    "Diagrammgrenzen k\xC3\xB6nnen mit den Befehlen 'XMin','XMax', 'YMin' und 'YMax' "
    "eingestellt werden, die Skalenteilung mit 'XSpacing' und 'YSpacing'. Die "
    "gew\xC3\xBCnschten Werte m\xC3\xBCssen als Zahl (F) an den gleichen Eingang geschickt werden "
    "bevor der Befehl selbst abgesetzt wird. \r\nDie Sequenz #7F200; #7SXMax; mit "
    "Eingang #7 setzt die X-Achse auf den Max-Wert 200."};
}  // namespace ulxxychart

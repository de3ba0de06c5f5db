/*
 * Supplies the texts of the bargraph's page and its class, whose ids link the row list, the mode
 * rule and the entry lookups. The mode rule works on the same two channel rows that the class
 * hands out, so an entry fetched here may be one that the current mode hides.
 */
#pragma once
#include "core/uResString.h"
#include "editing/pages/uEEPageTexts.h"
#include "editing/uEEPage.h"

namespace ulxbargraph {
inline TResString sbartitel{"ulxbargraph.sbartitel", "Balkenanzeige"};
inline TResString sbarscalemarks{"ulxbargraph.sbarscalemarks", "Skalenbeschriftung"};
inline TResString sbarscalelimits{"ulxbargraph.sbarscalelimits", "Skalenbereich"};
inline TResString sbarsteps{"ulxbargraph.sbarsteps", "Anzahl Stufen"};
inline TResString sbarstepclear{"ulxbargraph.sbarstepclear", "Stufenabstand"};
inline TResString sbarframeclear{"ulxbargraph.sbarframeclear", "Randabstand"};
inline TResString sbarclearx{"ulxbargraph.sbarclearx", "X="};
inline TResString sbarcleary{"ulxbargraph.sbarcleary", "Y="};
inline TResString sbarlighteffect{"ulxbargraph.sbarlighteffect", "Leuchteffekt"};
// Used twice on the page, as the caption of a colour row and as the text beside the first
// "Leuchteffekt" box, so its wording has to suit both. The shadow colour's text is shared in the
// same way.
inline TResString sbarlightcol{"ulxbargraph.sbarlightcol", "Leuchtfarbe"};
inline TResString sbardarkcol{"ulxbargraph.sbardarkcol", "Schattenfarbe"};
inline TResString sbarbackgnd{"ulxbargraph.sbarbackgnd", "Balkenhintergrund"};
inline TResString sbardescr{"ulxbargraph.sbardescr",
                            "Die Balkenanzeige kann als Anzeigeinstrument oder zur Ausgabe verwendet werden "
                            "(entsprechend Modus einstellen). Bei Verwendung als Ausgabe wird der Wert bei "
                            "Loslassen der Maustaste gesendet.\r\n"
                            "Dieses Instrument verarbeitet und sendet als Zahlenwert (\"F\") formatierte Werte. "};
}  // namespace ulxbargraph

// The bargraph's page. The mode shows the channel rows it needs: the input,
// the output or both; the page follows it on every load.
class TEEBarGraph final : public TEEPage {
 public:
  // Counting on from 1, IdInput is 2 and IdOutput is 3; the values only need to differ within this
  // page.
  enum : int { IdName = 1, IdInput, IdOutput, IdMode, IdOrientation, IdSize, IdMarks };

  TEEBarGraph();

  TEEEintrag* InputEntry() const { return KeptOne(IdInput); }
  TEEEintrag* OutputEntry() const { return KeptOne(IdOutput); }
};

TEEBarGraph& EEBarGraph();
void RegisterBarGraphPage();

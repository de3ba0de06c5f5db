/*
 * Declares the bitmap slider's page, its texts and the ids by which three of its rows are found
 * again. The row builder puts an id on a row with Keep, and the accessors look up the built entry
 * by the same id, so the two sides must agree on it.
 */
#pragma once
#include "core/uResString.h"
#include "editing/uEEPage.h"

// The bitmap slider's property page.

namespace ulxbmpslider {
inline TResString sbmpslititel{"ulxbmpslider.sbmpslititel", "Bitmap-Schieberegler"};
inline TResString sbmpslihintergr{"ulxbmpslider.sbmpslihintergr", "Hintergrund"};
inline TResString sbmpslischieber{"ulxbmpslider.sbmpslischieber", "Schieber"};
inline TResString sbmpslihtgrmark{"ulxbmpslider.sbmpslihtgrmark", "Hintergr. markiert"};
inline TResString sbmpslimark{"ulxbmpslider.sbmpslimark", "Schieber markiert"};
inline TResString sbmpsliversatzanschl{"ulxbmpslider.sbmpsliversatzanschl", "Versatz Anschlag"};
inline TResString sbmpsliunterer{"ulxbmpslider.sbmpsliunterer", "unterer"};
inline TResString sbmpslioberer{"ulxbmpslider.sbmpslioberer", "oberer"};
inline TResString sbmpsliachsversatz{"ulxbmpslider.sbmpsliachsversatz", "Achsenversatz"};
inline TResString sbmpslislidersteps{"ulxbmpslider.sbmpslislidersteps", "Schritte Schieber"};
inline TResString sbmpslilimits{"ulxbmpslider.sbmpslilimits", "Skalenbereich"};
inline TResString sbmpslidescr{
    "ulxbmpslider.sbmpslidescr",
    "Die Bitmap-Instrumente können durch die zugewiesenen Bilddateien eine beliebige Gestalt annehmen. Die Größe "
    "bestimmt sich aus der Bitmap.\r"
    "Schieberegler sendet beim Loslassen der Maus die aktuelle Stellung als Zahlenwert (\"F\")."};
}  // namespace ulxbmpslider

// Derives from TEEPage directly, as the slider has no mode row. Its ids are therefore separate
// from those of TEEBmpModePage: the value 1 means the orientation here and the mode there.
class TEEBMPSlider final : public TEEPage {
 public:
  // Row ids of the entries the facade reaches.
  enum : int { IdOrientation = 1, IdSize = 2, IdFirstPicture = 3 };

  TEEBMPSlider();

  // Can be null before the page is built, so a caller has to check it; ChoiceItems does so through
  // its dynamic_cast.
  TEEEintrag* OrientationEntry() const { return KeptOne(IdOrientation); }
  TEEEintrag* SizeEntry() const { return KeptOne(IdSize); }
  TEEEintrag* FirstPictureEntry() const { return KeptOne(IdFirstPicture); }
  // The orientation captions in the current language, as the box lists them.
  QStringList ChoiceList() const;
};

// The one page builder of the kind.
TEEBMPSlider& EEBMPSlider();
void RegisterBMPSliderPage();

#pragma once
#include <vector>

#include "core/uResString.h"
#include "editing/uEEPage.h"

namespace ulxpicture {
inline const TResString spictitel{"ulxpicture.spictitel", "Bildanzeige"};
inline const TResString spicmodus{"ulxpicture.spicmodus", "Bildmodus"};
inline const TResString spicmfit{"ulxpicture.spicmfit", "Einpassen"};
inline const TResString spicmstretch{"ulxpicture.spicmstretch", "Strecken"};
inline const TResString spicmfixedwidth{"ulxpicture.spicmfixedwidth", "Feste Breite"};
inline const TResString spicmfixedheight{"ulxpicture.spicmfixedheight", "Feste Höhe"};
inline const TResString spicmorigsize{"ulxpicture.spicmorigsize", "Originalgröße"};
inline const TResString spicpicqty{"ulxpicture.spicpicqty", "Anzahl Bilder"};
inline const TResString spicfile{"ulxpicture.spicfile", "Bilddatei"};
inline const TResString spicinitval{"ulxpicture.spicinitval", "Anfangswert"};
inline const TResString spicdescr{
    "ulxpicture.spicdescr",
    "Bildanzeige für die Formate PNG, BMP und JPG. Es können bis zu 10 Bilder hinterlegt werden. Jedem Bild ist ein "
    "Index zugeordnet über welchen es über den Eingang angewählt werden kann. Ein Eingangswert von 0 blendet das "
    "Instrument aus, ein Wert von 1 zeigt Bild 1 usw.. Zwischenwerte werden aufgerundet.\r"
    "Das Instrument ist genauso zur statischen Anzeige eines Bildes geeignet. Der Eingang bleibt in diesem Fall frei."};
}  // namespace ulxpicture

class TEEEIntPaar;

// The picture's page: as many files shown as the picture uses, and the size
// field its view mode computes greyed out.
class TEEPicture : public TEEPage {
 public:
  enum : int { IdViewMode = 1, IdSize = 2, IdPicQty = 3, IdFiles = 4 };
  TEEPicture();
  TEEEIntPaar* SizeEntry() const;
  // The picture-file entries 1 to 10, in order.
  const std::vector<TEEEintrag*>& FileEntries() const { return Kept(IdFiles); }

  // Greys out the size field the element's view mode computes, showing the
  // computed value.
  void ApplyViewMode(TFLObject* Element);
  // ApplyViewMode, then the selection frames follow the new size.
  void ViewModeChanged(TFLObject* Element);
  // Shows the files 1 .. the element's count and restacks the page.
  void PicQtyChanged(TFLObject* Element);
};

TEEPicture& EEPicture();
void RegisterPicturePage();

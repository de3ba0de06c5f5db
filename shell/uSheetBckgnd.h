#pragma once
#include <QImage>
#include <QSize>
#include <cstdint>
#include <string>

#include "core/uFLAccessors.h"
#include "core/uResString.h"
#include "core/uTColor.h"

class QPainter;
class QRect;
class TSheet;
class TSheetBckgnd;
class TEEListing;
class TEEPage;

// Texts of the background's property page.
namespace usheetbckgnd {
inline TResString ssbktitel{"usheetbckgnd.ssbktitel", "Blatthintergrund"};
inline TResString ssbfarbe{"usheetbckgnd.ssbfarbe", "Farbe"};
inline TResString ssbkmodus{"usheetbckgnd.ssbkmodus", "Bildmodus"};
inline TResString ssbkmstretch{"usheetbckgnd.ssbkmstretch", "Strecken"};
inline TResString ssbkmfixwidth{"usheetbckgnd.ssbkmfixwidth", "Feste Breite"};
inline TResString ssbkmfixheight{"usheetbckgnd.ssbkmfixheight", "Feste Höhe"};
inline TResString ssbkmorig{"usheetbckgnd.ssbkmorig", "Originalgröße"};
inline TResString ssbkpicfile{"usheetbckgnd.ssbkpicfile", "Bilddatei"};
inline TResString ssbkdescr{"usheetbckgnd.ssbkdescr",
                            "Hintergrundfarben und Hintergrundbild.\r"
                            "Die Einstellungen beziehen sich nur auf das aktuelle Blatt. "
                            "Weitere Blätter werden getrennt eingestellt."};
// The mode captions in mode order.
inline const TResString* const ModeCaptions[] = {&ssbkmstretch, &ssbkmfixwidth, &ssbkmfixheight, &ssbkmorig};
}  // namespace usheetbckgnd

// The width and height fields of the background's property page: whether
// each can be edited and the number it shows.
struct TSizeFieldState {
  bool WidthEnabled = false;
  bool HeightEnabled = false;
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const TSizeFieldState&) const = default;
};

// The two fields as the property page provides them.
class TSizeFields {
 public:
  virtual ~TSizeFields() = default;
  virtual void Show(const TSizeFieldState& State) = 0;
};

// The property page's size fields; none until the page exists.
inline TSizeFields* SizeEntry = nullptr;
// The background's property page; null until it is first built.
extern TEEListing* BackgroundListing;

// The background painted into Area (the client area of its sheet or of the
// sheet's edit overlay): the colour, then the picture 1:1 at the top left,
// cut at the edges.
void PaintSheetBackground(QPainter& P, const TSheetBckgnd& B, const QRect& Area);

// A sheet's background: a colour and an optional picture, scaled once when
// its settings change and painted 1:1 at the sheet's top left corner.
// The property editor edits it like an instrument. GUI thread only.
class TSheetBckgnd : public TFLObject {
 public:
  static constexpr TColor DefaultColor = 0xE9DCD1;
  enum : int32_t { pmStretch = 0, pmFixWidth = 1, pmFixHeight = 2, pmOrig = 3 };
  static constexpr int32_t MaxPicExtent = 9000;

  TSheetBckgnd();

  QImage Picture;  // as loaded from PicFile
  // Picture scaled to DrawWidth x DrawHeight, or its top left part that the
  // sheet shows; what is painted. Made when it is painted after a change, so
  // the settings of a load scale it once, and no larger than it shows.
  mutable QImage Bitmap;
  TSheet* Sheet = nullptr;
  int32_t DrawWidth = 0;
  int32_t DrawHeight = 0;
  TColor Color = DefaultColor;   // file key "bckColor"
  std::string PicFile;           // file key "picFile"
  int32_t PicWidth = 0;          // file key "picWidth"
  int32_t PicHeight = 0;         // file key "picHeight"
  int32_t PicMode = pmFixWidth;  // file key "picMode"

  // New project: the defaults again, the selected tab in the default colour.
  void Clear();
  // Loads PicFile (a bare name from the project's folder); a picture that
  // cannot be loaded leaves none.
  void LoadPicture();
  // The drawn size; the picture of that size is made when painted.
  void ResizePicture();
  // Bitmap for an area of Need at the top left, made now when a change left
  // it to be made or it is smaller than the area shows of it.
  const QImage& DrawnBitmap(QSize Need = QSize(MaxPicExtent, MaxPicExtent)) const;

  TColor GetColor() const { return Color; }
  void SetColor(TColor Value);
  // SetColor, then the selected tab takes the active sheet's colour.
  void SetColorAndTab(TColor Value);
  // The property page reads the mode when it shows: its fields follow.
  int32_t GetPicMode() const {
    UpdateSizeEntry();
    return PicMode;
  }
  void SetPicMode(int32_t Value);
  std::string GetPicFile() const { return PicFile; }
  void SetPicFile(const std::string& Value);
  int32_t GetPicWidth() const { return PicWidth; }
  int32_t GetPicHeight() const { return PicHeight; }
  void SetPicWidth(int32_t Value);
  void SetPicHeight(int32_t Value);
  // What the size fields show: the drawn size where the mode computes it.
  int32_t GetShownWidth() const;
  int32_t GetShownHeight() const;
  TSizeFieldState SizeFields() const;
  // The property page's size fields follow the mode and sizes.
  void UpdateSizeEntry() const;
  // Largest drawn picture; a bigger one is not made.
  static constexpr int64_t MaxDrawPixels = int64_t(MaxPicExtent) * MaxPicExtent;

  // Builds the property page, or re-captions it in place once it exists.
  static void BuildEditListing();
  // The page's table and entries.
  static TEEPage& EditPage();

 private:
  void Repaint();
  bool FBitmapWanted = false;  // a picture and a size that can be drawn
  mutable bool FBitmapDue = false;
};
